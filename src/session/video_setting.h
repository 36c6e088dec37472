// The video switch kept in vidiosetting.ini.
#pragma once

#include <QString>
#include <cstdint>

namespace mj {

struct VideoSetting {
  std::int16_t VideoOn = -1;  // -1 on, 0 off
  bool unreadable = false;    // the stored value was empty or not a number
};

// Video is off only when the stored value reads as the number 0; an empty or
// unreadable value counts as on, so a damaged file never stops the client.
VideoSetting VideoSettingFromValue(const QString &value);

// The setting kept in the file at path: read when it is a regular file;
// written with video on when nothing is there; anything else in its place (a
// FIFO, a folder) is neither read nor replaced, and video stays on.
VideoSetting LoadVideoSetting(const QString &path);

}  // namespace mj
