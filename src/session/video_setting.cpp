#include "session/video_setting.h"

namespace mj {

VideoSetting VideoSettingFromValue(const QString &value) {
  bool ok = false;
  const double v = value.trimmed().toDouble(&ok);
  VideoSetting s;
  s.unreadable = !ok;
  s.VideoOn = (ok && v == 0) ? 0 : -1;
  return s;
}

}  // namespace mj
