/*
 * Loads the video switch and the relay's CA file from an ini file, and logs the transport in when
 * video is on. StartVideoTransport looks at SessionState and not at the loaded VideoSetting, so
 * the value has to be copied there first.
 */
#include "session/video_setting.h"

#include "session/ini_file.h"
#include "session/regular_file.h"

#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcVideoSetting, "mj.session.video")

namespace mj {

VideoSetting VideoSettingFromValue(const QString &value) {
  bool ok = false;
  const double v = value.trimmed().toDouble(&ok);
  VideoSetting s;
  s.unreadable = !ok;
  // "0" and " 0.0 " give 0, while "2", "abc" and an empty value give -1.
  s.VideoOn = (ok && v == 0) ? 0 : -1;
  return s;
}

VideoSetting LoadVideoSetting(const QString &path) {
  const QString section = QStringLiteral("vidiosetting");
  const QString key = QStringLiteral("vidiovalue");
  classIniFile ini;
  ini.INIFileName(path);
  // Checked before the keys are read, since opening a FIFO can wait endlessly for a writer.
  if (IsOwnRegularFile(path)) {
    VideoSetting setting = VideoSettingFromValue(ini.GetIniKey(section, key));
    if (setting.unreadable) {
      qCWarning(lcVideoSetting) << "the video setting is not a number; video stays on";
    }
    setting.relayCaFile = ini.GetIniKey(section, QStringLiteral("relaycafile")).trimmed();
    return setting;
  }
  // A link is replaced by the write (never followed); anything else that is
  // not a regular file is left.
  if (IsOtherThanRegularFile(path) && !QFileInfo(path).isSymLink()) {
    qCWarning(lcVideoSetting) << "the video setting is not a regular file; video stays on";
  } else {
    ini.WriteIniKey(section, key, QStringLiteral("1"));
  }
  // The defaults are returned whether or not the write succeeded.
  return VideoSetting{};
}

void LogInVideoTransport(VideoTransport &peers, const QString &serverIp, const QString &ownName) {
  peers.SetHostAddress(serverIp);
  peers.SetHostPort(kVideoRelayPort);
  peers.SetPeerCount(kVideoPeerSlots);
  peers.Login(ownName);
}

void StartVideoTransport(SessionState &s, VideoTransport &peers, const QString &serverIp, const QString &ownName) {
  // With video off, VideoIniState keeps its value and the transport is not touched.
  if (s.VideoOn == 0) return;
  s.VideoIniState = -1;
  LogInVideoTransport(peers, serverIp, ownName);
}

}  // namespace mj
