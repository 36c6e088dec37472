#include "session/video_setting.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(VideoSetting, OffOnlyForZero) {
  struct Case { const char *value; std::int16_t on; bool unreadable; };
  const Case cases[] = {{"0", 0, false}, {" 0 ", 0, false}, {"0.0", 0, false}, {"1", -1, false},
                        {"2", -1, false}, {"", -1, true},  {"abc", -1, true},  {"1x", -1, true}};
  for (const Case &c : cases) {
    const VideoSetting s = VideoSettingFromValue(QString::fromLatin1(c.value));
    EXPECT_EQ(s.VideoOn, c.on) << c.value;
    EXPECT_EQ(s.unreadable, c.unreadable) << c.value;
  }
}

}  // namespace
}  // namespace mj
