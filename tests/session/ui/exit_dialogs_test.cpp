/*
 * Checks the texts, pictures, sizes and button behaviour of the exit, other-exit and reconnect
 * dialogs. Real widgets are built and sent mouse events directly, so a QApplication must exist
 * before these tests run. FakePictures is used where a test asks which picture is shown; the other
 * tests pass an empty ChromePictures.
 */
#include "session/ui/exit_dialogs.h"

#include "chrome_fakes.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(ExitDialog, TextsAndButtons) {
  testing::FakePictures pics;
  ExitDialog d(pics.pictures());
  EXPECT_EQ(d.question()->text(), QStringLiteral("您真的要退出吗？"));
  EXPECT_EQ(d.runningWarning()->text(), QStringLiteral("游戏正在进行，逃跑会扣分！"));
  EXPECT_EQ(d.startingWarning()->text(), QStringLiteral("游戏马上开始，请不要退出，退出会被托管扣分！"));
  EXPECT_EQ(d.acceptButton()->size(), QSize(65, 30));
  EXPECT_EQ(d.rejectButton()->size(), QSize(65, 30));
  // Compared by cache key, so this tells which picture the button holds, not how it looks.
  EXPECT_TRUE(pics.Shows(d.acceptButton()->picture(), QStringLiteral("gif130")));
  EXPECT_TRUE(pics.Shows(d.rejectButton()->picture(), QStringLiteral("gif132")));
  EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(ExitDialog, LoadShowsTheRunningWarningWhenSeated) {
  struct Case {
    bool running, watching, shuffle;
    bool warning, background;
  };
  // The warning needs a running game that is not just being watched; shuffle only takes the
  // background away.
  const std::vector<Case> cases = {
      {true, false, false, true, true},
      {true, true, false, false, true},
      {false, false, false, false, true},
      {true, false, true, true, false},
  };
  for (const Case &c : cases) {
    ExitDialog d(ChromePictures{});
    d.Load(c.running, c.watching, c.shuffle);
    // The dialog itself is not shown, so isVisible would be false for its labels in either case;
    // isHidden reports the label's own setting.
    EXPECT_EQ(!d.runningWarning()->isHidden(), c.warning) << c.running << c.watching;
    EXPECT_EQ(d.backgroundShown(), c.background);
    EXPECT_TRUE(d.startingWarning()->isHidden());
  }
}

TEST(ExitDialog, ButtonsCallTheirCallbacksOrHide) {
  ExitDialog d(ChromePictures{});
  QStringList calls;
  d.onAccept = [&] { calls << QStringLiteral("confirm"); };
  d.show();
  testing::Click(d.acceptButton());
  EXPECT_EQ(calls, QStringList{QStringLiteral("confirm")});
  // Accepting does not close the dialog; that is left to the callback.
  EXPECT_TRUE(d.isVisible());
  testing::Click(d.rejectButton());
  EXPECT_FALSE(d.isVisible()) << "no cancel callback: the dialog hides";
  d.show();
  d.onReject = [&] { calls << QStringLiteral("cancel"); };
  // Both events go straight to the button, but 200, 200 lies outside its 65 by 30 area. The count
  // stays at the one earlier confirm.
  testing::Click(d.rejectButton(), {200, 200});
  EXPECT_EQ(calls.size(), 1) << "released outside the button: no click";
}

TEST(OtherExitDialog, ShowsTheDispatchersTextPlain) {
  testing::FakePictures pics;
  OtherExitDialog d(pics.pictures());
  const QString text = QStringLiteral("玩家<b>A</b>退出了游戏！游戏结束！");
  d.SetText(text);
  EXPECT_EQ(d.message()->text(), text);
  // With Qt's automatic format the label could take the b tags in the message as markup and hide
  // them.
  EXPECT_EQ(d.message()->textFormat(), Qt::PlainText);
  EXPECT_EQ(d.acceptButton()->size(), QSize(70, 30));
  EXPECT_TRUE(pics.Shows(d.acceptButton()->picture(), chrome_picture::kOtherExitOk));
}

TEST(ReconnectDialog, Texts) {
  ReconnectDialog d(ChromePictures{});
  EXPECT_EQ(d.question()->text(), QStringLiteral("网络断开，需要重连吗？"));
  EXPECT_EQ(d.timeLabel()->text(), QStringLiteral("30 秒后自动重连"));
  d.SetTimeText(dialog_text::ReconnectSeconds(1));
  EXPECT_EQ(d.timeLabel()->text(), QStringLiteral("1 秒后自动重连"));
  EXPECT_EQ(d.acceptButton()->size(), QSize(65, 30));
}

TEST(ChoiceDialogs, LinesStayInsideAndAboveTheButtons) {
  ExitDialog d(ChromePictures{});
  // Load does not bring up this line, so it is shown by hand to check the three labels together.
  d.startingWarning()->show();
  d.Load(true, false, false);
  d.show();
  for (QLabel *l : {d.question(), d.runningWarning(), d.startingWarning()}) {
    EXPECT_TRUE(d.rect().contains(l->geometry())) << l->text().toStdString();
    EXPECT_LE(l->geometry().bottom(), d.acceptButton()->y());
  }
}

}  // namespace
}  // namespace mj
