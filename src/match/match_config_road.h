// The configuration file's road: command 80 names the file by address and
// MD5 digest; the copy in the client's folder is read at once when it has
// that digest, otherwise the file is downloaded into "tmp.xml", checked, and
// only then put in place of the configuration file and read.
//
// Every way the road fails clears MatchCfgOk, MatchCfgLoading and
// MatchListOk, shows nothing and leaves the configuration file that was
// there untouched (a download that failed its check stays in "tmp.xml").
#pragma once

#include "match/match_env.h"
#include "platform/config_downloader.h"

#include <QString>

namespace mj {

// The download's own file in the folder.
inline constexpr char16_t kMatchDownloadName[] = u"tmp.xml";

// The local file name of a download address: its last "/"-separated piece,
// trimmed. Only a plain ".xml" name counts: no "/", "\", ":", "?", "#" or
// control character, no leading ".", and not one of the client's own files
// ("tmp.xml", "jadetask.xml", in any case); anything else gives "".
QString MatchFileNameOf(QStringView address);

class MatchConfigRoad : public MatchConfigPort {
 public:
  // env is only used once a command arrives (it may be built after the
  // road); folder is where the configuration and "tmp.xml" live.
  MatchConfigRoad(MatchEnv &env, ConfigDownloader &downloader, QString folder);
  ~MatchConfigRoad() override;

  // Command 80.
  void MatchConfigMsg(const Frame &msg) override;

  // Derives MatchFileName from MatchCfgUrl; false (flags cleared) when no
  // usable name results.
  bool GetMatchFileName();
  // The configuration file exists and its digest equals Md5_Server in any
  // letter case.
  bool checkMd5();

  QString ConfigPath() const;
  QString DownloadPath() const;

 private:
  void StartRoad();
  void Completed(const ConfigReply &reply);
  void Failed(const QString &why);
  // The road failed: the three flags are cleared.
  void Fail(const char *why);

  MatchEnv &env_;
  ConfigDownloader &downloader_;
  QString folder_;
};

}  // namespace mj
