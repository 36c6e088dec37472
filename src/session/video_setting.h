// The video switch kept in vidiosetting.ini, and the start of the video
// transport that it decides.
#pragma once

#include "platform/video.h"
#include "session/session_state.h"

#include <QString>
#include <cstdint>

namespace mj {

struct VideoSetting {
  std::int16_t VideoOn = -1;  // -1 on, 0 off
  bool unreadable = false;    // the stored value was empty or not a number
  // The CA file the video relay's certificate is checked against (key
  // "relaycafile"); empty: the system's trust store.
  QString relayCaFile;
};

// The video relay's port on the game server's host.
constexpr int kVideoRelayPort = 8888;
// Peer slots of the transport: one for each other seat.
constexpr int kVideoPeerSlots = 3;

// Video is off only when the stored value reads as the number 0; an empty or
// unreadable value counts as on, so a damaged file never stops the client.
VideoSetting VideoSettingFromValue(const QString &value);

// The setting kept in the file at path: read when it is a regular file;
// written with video on when nothing is there; anything else in its place (a
// FIFO, a folder) is neither read nor replaced, and video stays on.
VideoSetting LoadVideoSetting(const QString &path);

// The transport is given the relay's address (the game server's host), its
// port and the slot count, in this order, then logs in under the account
// name; the answer comes as a login result (2: logged in).
void LogInVideoTransport(VideoTransport &peers, const QString &serverIp, const QString &ownName);

// The start of video, once per process, after the setting has been read:
// when video is on, VideoIniState is set and the transport logs in. A relay
// that cannot be reached or refuses answers with a login result other than
// 2; the table runs on without video.
void StartVideoTransport(SessionState &s, VideoTransport &peers, const QString &serverIp, const QString &ownName);

}  // namespace mj
