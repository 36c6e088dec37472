// Received chat over the real table window, offscreen, driven through the
// session's tick: the emoticon at its seat and the chat line in the message
// box and the log.
#include "media/picture_inventory.h"
#include "support/chat_form_fixture.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

struct ChatViewFixture : testing::ChatFormFixture {
  static Frame Chat(std::uint8_t seatBit, int kind, int number, const QByteArray &text, const QByteArray &name) {
    Frame f{};
    f[3] = 19;
    f[6] = seatBit;
    f[9] = static_cast<std::uint8_t>(kind);
    f[15] = static_cast<std::uint8_t>(number);
    std::copy(text.begin(), text.end(), f.begin() + 16);
    std::copy(name.begin(), name.end(), f.begin() + 217);
    return f;
  }
  bool Shown(QWidget *w) const { return w->isVisibleTo(&form->surface()); }
};

TEST(ChatView, EmoticonPlaysAtTheSendersSeatForThreeSeconds) {
  ChatViewFixture f;
  ucAniGIF *place = f.form->surface().ucAni_BBQS(1);
  ASSERT_NE(place, nullptr);
  EXPECT_FALSE(f.Shown(place));
  f.Receive(ChatViewFixture::Chat(1, 3, 5, "", "p1"));
  EXPECT_TRUE(f.Shown(place));
  EXPECT_EQ(place->geometry(), QRect(197, 341, 65, 65));
  ASSERT_NE(FindPicture(672), nullptr);
  EXPECT_EQ(place->FrameCount(), FindPicture(672)->frames);
  EXPECT_EQ(place->CurrentFrame(), 1);
  for (int i : {0, 2, 3}) EXPECT_EQ(f.form->surface().ucAni_BBQS(i)->FrameCount(), 0);
  EXPECT_EQ(f.d.session.ChatBlinkCount, 8);
  // No line: an emoticon writes nothing to the log.
  EXPECT_TRUE(f.d.Talk.Text1.isEmpty());

  f.Tick(58);
  EXPECT_EQ(place->FrameCount(), FindPicture(672)->frames);
  f.Tick(2);
  EXPECT_EQ(place->FrameCount(), 0);
  EXPECT_FALSE(f.Shown(place));
  EXPECT_EQ(f.d.session.DBQS_flag, 0);
}

TEST(ChatView, LinesReachTheBoxAndTheLog) {
  ChatViewFixture f;
  f.Receive(ChatViewFixture::Chat(8, 0, 0, "p2: hello <b>x</b>", ""));
  EXPECT_EQ(f.d.session.ChatBlinkCount, 8);
  EXPECT_EQ(f.d.Talk.Text1.last(), QStringLiteral(" p2: hello <b>x</b>"));
  QLabel *lower = f.form->surface().Sysmsg(1);
  EXPECT_EQ(lower->text(), QStringLiteral("p2: hello <b>x</b>"));
  EXPECT_EQ(lower->textFormat(), Qt::PlainText);
  // Three lines in a row leave the second and the third.
  f.Receive(ChatViewFixture::Chat(8, 0, 0, "two", ""));
  f.Receive(ChatViewFixture::Chat(2, 0, 0, "three", ""));
  EXPECT_EQ(f.form->SysMsgText(0), QStringLiteral("two"));
  EXPECT_EQ(f.form->SysMsgText(1), QStringLiteral("three"));
  // Leaving empties the log.
  f.session->LeaveTableReset();
  EXPECT_TRUE(f.d.Talk.Text1.isEmpty());
}

}  // namespace
}  // namespace mj
