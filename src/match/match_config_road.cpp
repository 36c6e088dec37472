/*
 * Takes an announced address and digest through to loaded match definitions. MatchConfigMsg stores
 * both in the shared match records, and StartRoad then reads the local copy when its digest fits,
 * or starts a download that ends in Completed or Failed. Completed writes the answer to the
 * download's own file, checks it, moves it over the configuration file and reads it. If command 74
 * arrived in the meantime, it also builds the match list. MatchCfgOk, MatchCfgLoading and
 * MatchListOk carry the outcome to the command handlers, whose gates test them.
 */
#include "match/match_config_road.h"

#include "match/match_config_file.h"
#include "match/match_frame.h"
#include "match/match_list.h"
#include "session/md5.h"
#include "session/regular_file.h"
#include "session/text.h"

#include <QFile>
#include <QLoggingCategory>

#include <algorithm>

namespace mj {

Q_LOGGING_CATEGORY(lcMatchRoad, "mj.match.road")

namespace {

// The 32 digest characters fill bytes 16 to 47, so the address text begins right behind them at
// 48.
constexpr int kDigestFirst = 16;
constexpr int kDigestBytes = 32;
constexpr int kAddressFirst = 48;

// Where the address text starting at first stops: at its zero byte, or past
// the window when none ends it (a double-byte character begun on the
// window's last byte takes the byte after it).
int AddressStop(const Frame &msg, int first) {
  // A byte of 0x80 or more opens a two-byte character, so k steps over its partner and never tests
  // it as a terminator. For the bytes 61 C4 E3 00, k moves by 1, then by 2, and stops on the zero.
  int k = first;
  while (k <= kMatchTextEnd) {
    if (msg[k] == 0) return k;
    k += msg[k] >= 0x80 ? 2 : 1;
  }
  return k;
}

}  // namespace

QString MatchFileNameOf(QStringView address) {
  // Without a slash lastIndexOf gives -1, so mid(0) takes the whole address as the name.
  const qsizetype slash = address.lastIndexOf(u'/');
  const QString name = address.mid(slash + 1).trimmed().toString();
  if (name.size() <= 4 || !name.endsWith(u".xml", Qt::CaseInsensitive) || name.startsWith(u'.')) return {};
  // The name is appended to the folder to form a path, so a separator or colon in it could lead
  // outside that folder.
  for (QChar c : name) {
    if (c.unicode() < 0x20 || c == u'\\' || c == u':' || c == u'?' || c == u'#' || c == u'/' || c.unicode() == 0x7F)
      return {};
  }
  // A configuration file called "tmp.xml" would be the download file itself, and Completed would
  // remove it just before the rename.
  if (name.compare(u"tmp.xml", Qt::CaseInsensitive) == 0 || name.compare(u"jadetask.xml", Qt::CaseInsensitive) == 0)
    return {};
  return name;
}

MatchConfigRoad::MatchConfigRoad(MatchEnv &env, ConfigDownloader &downloader, QString folder)
    : env_(env), downloader_(downloader), folder_(std::move(folder)) {
  downloader_.onCompleted = [this](const ConfigReply &reply) { Completed(reply); };
  downloader_.onFailed = [this](const QString &why) { Failed(why); };
}

MatchConfigRoad::~MatchConfigRoad() {
  // Both callbacks capture this, so they are detached before Cancel; nothing the cancelled
  // transfer reports can then reach the object being destroyed.
  downloader_.onCompleted = nullptr;
  downloader_.onFailed = nullptr;
  downloader_.Cancel();
}

QString MatchConfigRoad::ConfigPath() const { return folder_ + u'/' + env_.m.MatchFileName; }
QString MatchConfigRoad::DownloadPath() const { return folder_ + u'/' + QString::fromUtf16(kMatchDownloadName); }

void MatchConfigRoad::MatchConfigMsg(const Frame &msg) {
  MatchRecords &m = env_.m;
  // A transfer still running for an earlier announcement is dropped.
  if (downloader_.Running()) {
    downloader_.Cancel();
    m.MatchCfgLoading = false;
  }
  // Completed builds the list only when this flag is set, so a command 74 from before the
  // announcement must not count.
  m.MatchListGot = false;
  m.CurMatchNum = 0;
  m.MatchCfgUrl.clear();

  const int k = AddressStop(msg, kAddressFirst);
  m.MatchCfgUrl = ReadFrameText(msg, kAddressFirst);
  // The table fields sit at fixed distances behind the terminating zero: direction at k + 2 (0
  // means 2) and a little-endian base at k + 4. The bytes F4 01 00 00 give a roombase of 500, and
  // four zeros give 200. If the stop is not a zero byte, both keep their former values.
  if (msg[k] == 0) {
    TableState &t = env_.d.table;
    t.direction = msg[k + 2] == 0 ? 2 : msg[k + 2];
    const std::uint32_t base = static_cast<std::uint32_t>(msg[k + 4]) | static_cast<std::uint32_t>(msg[k + 5]) << 8 |
                               static_cast<std::uint32_t>(msg[k + 6]) << 16 |
                               static_cast<std::uint32_t>(msg[k + 7]) << 24;
    t.roombase = base == 0 ? 200.0 : static_cast<double>(base);
  }
  m.MatchCfgUrl = m.MatchCfgUrl.trimmed();
  if (m.MatchCfgUrl.isEmpty()) {
    m.MatchCfgOk = false;
    env_.drawing.HideMatchUi();
    return;
  }
  m.Md5_Server = ByteCharText(msg.data() + kDigestFirst, kDigestBytes).trimmed();
  if (m.Md5_Server.isEmpty()) {
    m.MatchCfgOk = false;
    env_.drawing.HideMatchUi();
    return;
  }
  StartRoad();
}

bool MatchConfigRoad::GetMatchFileName() {
  MatchRecords &m = env_.m;
  if (m.MatchCfgUrl.isEmpty() || m.Md5_Server.isEmpty()) {
    m.MatchCfgOk = false;
    m.MatchFileName.clear();
    m.MatchListOk = false;
    return false;
  }
  m.MatchFileName = MatchFileNameOf(m.MatchCfgUrl);
  if (m.MatchFileName.isEmpty()) {
    qCInfo(lcMatchRoad) << "the configuration address names no usable file";
    m.MatchListOk = false;
    return false;
  }
  return true;
}

// A missing file answers false just as a differing digest does, so StartRoad downloads in both
// cases.
bool MatchConfigRoad::checkMd5() {
  MatchRecords &m = env_.m;
  if (m.Md5_Server.isEmpty() || m.MatchFileName.isEmpty() || !IsOwnRegularFile(ConfigPath())) {
    m.MatchListOk = false;
    return false;
  }
  return Md5OfFile(ConfigPath()).compare(m.Md5_Server, Qt::CaseInsensitive) == 0;
}

void MatchConfigRoad::StartRoad() {
  MatchRecords &m = env_.m;
  if (!GetMatchFileName()) return;
  if (checkMd5()) {
    env_.drawing.ResetMatchUi();
    // A failed read starts no download, because the local bytes already carry the announced
    // digest.
    if (GetAllMatch(m, env_.d.table.direction, folder_)) {
      m.MatchCfgOk = true;
      m.MatchCfgRead = true;
    } else {
      m.MatchCfgOk = false;
      m.MatchListOk = false;
    }
    return;
  }
  // Set before Start, so that a failure reported from inside Start is not overwritten. The flag
  // also lets handlers behind GateB work while the file arrives.
  m.MatchCfgLoading = true;
  if (!downloader_.Start(m.MatchCfgUrl)) Fail("the address is not an http or https address");
}

void MatchConfigRoad::Fail(const char *why) {
  qCInfo(lcMatchRoad) << "configuration not installed:" << why;
  MatchRecords &m = env_.m;
  m.MatchCfgOk = false;
  m.MatchCfgLoading = false;
  m.MatchListOk = false;
}

void MatchConfigRoad::Failed(const QString &why) {
  qCInfo(lcMatchRoad) << "download failed:" << why;
  Fail("no complete answer");
}

void MatchConfigRoad::Completed(const ConfigReply &reply) {
  MatchRecords &m = env_.m;
  if (reply.status == 404 || reply.header.toLower().contains("404 not found")) {
    Fail("not found");
    return;
  }
  const QString tmp = DownloadPath();
  QString error;
  if (!ReplaceOwnFile(tmp, reply.body, &error)) {
    qCInfo(lcMatchRoad) << "cannot write the download:" << error;
    Fail("the download could not be stored");
    return;
  }
  if (env_.d.session.LeaveRequested != 0) {
    Fail("the table was left while the file arrived");
    return;
  }
  // Checked before it replaces anything: a wrong file stays in tmp.xml.
  if (Md5OfFile(tmp).compare(m.Md5_Server, Qt::CaseInsensitive) != 0) {
    Fail("the download's digest differs");
    return;
  }
  const QString target = ConfigPath();
  // QFile::rename does not overwrite an existing file, so the old configuration has to go first.
  // This is done only after the new file's digest has matched.
  if (!RemoveOwnFile(target) || !QFile::rename(tmp, target)) {
    Fail("the download could not be put in place");
    return;
  }
  if (!checkMd5()) {
    Fail("the installed file's digest differs");
    return;
  }
  env_.drawing.ResetMatchUi();
  if (!GetAllMatch(m, env_.d.table.direction, folder_)) {
    Fail("the file could not be read");
    return;
  }
  m.MatchCfgOk = true;
  m.MatchCfgRead = true;
  m.MatchCfgLoading = false;
  if (!m.MatchListGot) return;  // command 74 builds the list when it comes
  if (!BuildMatchList(env_)) {
    Fail("the match list could not be built");
    return;
  }
  // The rank strip comes up for the last listed match the player is signed
  // up for and playing in; the detail box shows the first line's match.
  const int n = std::min<int>(m.CurMatchNum, static_cast<int>(m.CurMatch.size()) - 1);
  // Entry 0 of CurMatch is a placeholder, so matches are counted from 1 and n is at most size - 1.
  for (int i = 1; i <= n; ++i) {
    const CurMatchRec &c = m.CurMatch[static_cast<std::size_t>(i)];
    if (!c.StratTime.isEmpty() && c.CMstate == 1 && c.CPstate == 1) env_.drawing.ShowRankStrip(c.CId);
  }
  env_.drawing.ShowMatchDetail(env_.drawing.FirstLineRow());
}

}  // namespace mj
