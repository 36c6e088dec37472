/*
 * Drives a PlayerCardPresenter with seat numbers and made-up player data, then reads back the
 * position and labels of the card it manages. The first accepted hover creates the card. Hide
 * keeps that object for a later hover to fill again, while Unload drops it, so window() is null
 * until the next hover. The fixture's anchor supplies the table geometry, which a test may change
 * between hovers.
 */
#include "session/ui/player_card_window.h"

#include "chrome_fakes.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

PlayerCardInfo Info(const QString &name, double level = 1) {
  PlayerCardInfo i;
  i.username = name;
  i.sex = 1;
  i.title = QStringLiteral("上海");
  i.cardAmount = 300;
  i.memberLevel = level;
  i.cardValue1 = 5;
  return i;
}

struct CardFixture : ::testing::Test {
  testing::FakePictures pics;
  // Must stay declared before the presenter, which is built with a callback that reads it. The
  // lambda captures this, not a copy, so a changed scaleX counts at the next hover.
  PlayerCardAnchor anchor{{100, 50}, {8, 20, 1024, 768}, 1.0};
  PlayerCardPresenter presenter{pics.pictures(), [this] { return anchor; }};
};

TEST_F(CardFixture, HoverShowsTheCardOverTheSeatsThird) {
  presenter.AvatarHover(2, Info(QStringLiteral("Bob")));
  PlayerCardWindow *card = presenter.window();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->isVisible());
  EXPECT_EQ(card->size(), QSize(220, 330));
  // Twips: left 1500 + 120 + 5120, top 750 + 300 + 1267.2.
  EXPECT_EQ(card->pos(), QPoint(449, 154));
  EXPECT_EQ(card->valueLabel(0)->text(), QStringLiteral("Bob"));
  EXPECT_EQ(card->valueLabel(1)->text(), QStringLiteral("男"));
  EXPECT_EQ(card->valueLabel(4)->text(), QStringLiteral("初级会员"));
  EXPECT_EQ(card->captionLabel(2)->text(), QStringLiteral("所 在 地"));
  EXPECT_TRUE(card->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(card->windowFlags() & Qt::FramelessWindowHint);
  for (int row = 0; row < kPlayerCardRows; ++row) {
    EXPECT_EQ(card->valueLabel(row)->textFormat(), Qt::PlainText);
    EXPECT_EQ(card->valueLabel(row)->x(), 128);
    EXPECT_EQ(card->captionLabel(row)->y(), 40 + 32 * row);
  }
}

TEST_F(CardFixture, PlacementPerSeatAndScreen) {
  struct Case {
    int seat;
    double scaleX;
    QPoint expect;
  };
  // Left is 100 + 8 plus thirds of the 1024 width: 449.33 gives 449 at seat 2 and 790.67 gives 791
  // at seat 3, so the result is rounded, not cut. For seat 0 the smaller scale moves the top from
  // 393 to 300 and leaves the left alone.
  const std::vector<Case> cases = {
      {1, 1.0, {108, 154}}, {2, 1.0, {449, 154}}, {3, 1.0, {791, 154}},
      {0, 1.0, {108, 393}}, {0, 0.78125, {108, 300}},
  };
  for (const Case &c : cases) {
    anchor.scaleX = c.scaleX;
    presenter.AvatarHover(c.seat, Info(QStringLiteral("P")));
    EXPECT_EQ(presenter.window()->pos(), c.expect) << c.seat << " " << c.scaleX;
    // A card that is still up is not refilled, so each case starts from a hidden one.
    presenter.Hide();
  }
}

TEST_F(CardFixture, StaysUntilTheMousePassesOverTheTable) {
  presenter.AvatarHover(1, Info(QStringLiteral("Ann")));
  presenter.AvatarHover(3, Info(QStringLiteral("Cid")));
  EXPECT_EQ(presenter.window()->valueLabel(0)->text(), QStringLiteral("Ann")) << "not refilled while up";
  presenter.Hide();  // the mouse over the table
  EXPECT_FALSE(presenter.window()->isVisible());
  presenter.AvatarHover(3, Info(QStringLiteral("Cid"), 9));
  EXPECT_EQ(presenter.window()->valueLabel(0)->text(), QStringLiteral("Cid"));
  // Level 9 writes no text, so the label still holds what level 1 wrote for Ann; hiding did not
  // clear it.
  EXPECT_EQ(presenter.window()->valueLabel(4)->text(), QStringLiteral("初级会员")) << "unknown level keeps the text";
}

TEST_F(CardFixture, EmptySeatShowsNothing) {
  presenter.AvatarHover(2, PlayerCardInfo{});
  EXPECT_EQ(presenter.window(), nullptr);
  presenter.AvatarHover(7, Info(QStringLiteral("X")));
  EXPECT_EQ(presenter.window(), nullptr);
}

TEST_F(CardFixture, BossKeyHidesOrUnloads) {
  presenter.AvatarHover(0, Info(QStringLiteral("Me")));
  presenter.Hide();
  EXPECT_FALSE(presenter.window()->isVisible());
  presenter.Unload();
  EXPECT_EQ(presenter.window(), nullptr);
  // The next hover makes a new card.
  presenter.AvatarHover(0, Info(QStringLiteral("Me")));
  ASSERT_NE(presenter.window(), nullptr);
  EXPECT_TRUE(presenter.window()->isVisible());
}

TEST_F(CardFixture, NamesAreShownAsPlainText) {
  const QString name = QStringLiteral("<img src=x><b>Eve</b>");
  presenter.AvatarHover(1, Info(name));
  QLabel *l = presenter.window()->valueLabel(0);
  EXPECT_EQ(l->text(), name);
  // A QLabel left at its default AutoText could render this name as rich text, and text() returns
  // the raw string either way, so the format is checked as well.
  EXPECT_EQ(l->textFormat(), Qt::PlainText);
  EXPECT_LE(l->geometry().right(), presenter.window()->width()) << "a long name stays inside the card";
}

}  // namespace
}  // namespace mj
