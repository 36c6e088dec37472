// The dispatcher's table view over the real table window, offscreen: the
// countdown animation and the member badges as a player sees them.
#include "commands/birds.h"
#include "commands/ui/surface_table_view.h"
#include "session/hand_helpers.h"
#include "support/form_view_fixture.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using ViewFixture = test::FormViewFixture<SurfaceTableView>;

// The birds of a round with the banker at the bottom: rank 2 points at the
// right seat, rank 1 at the bottom one. The frame and both upright tiles
// show, and each marker stands at its seat's place (design pixels scaled
// across and down apart at 1280 x 1024) above the tiles: the right seat's
// marker overlaps the second bird tile in the frame.
TEST(TableViews, BirdsShowTheirTilesAndMarkTheirSeats) {
  ViewFixture f(QSize(1280, 1024));
  TableSurface &t = f.form->surface();
  f.data.table.scale = Scale{1.25, 1024.0 / 768};
  f.data.custom[0].seat = 1;
  f.data.custom[0].isBanker = -1;
  f.view->ShowBirds(PlanBirds(f.data, 0x22, 0x41));
  EXPECT_TRUE(f.Shown(t.MoHe()));
  for (int b = 0; b < 2; ++b) EXPECT_TRUE(f.Shown(t.imgPiZi(b))) << b;
  EXPECT_EQ(t.imgPiZi(0)->picId(), PicIndex(kOwnHandBlock, 0x22));
  EXPECT_EQ(t.imgPiZi(1)->picId(), PicIndex(kOwnHandBlock, 0x41));
  const QPoint at[2] = {QPoint(963, 149), QPoint(130, 757)};
  const QObjectList &order = t.children();  // bottom to top
  for (int b = 0; b < 2; ++b) {
    QWidget *marker = t.img_picNiao(b);
    EXPECT_TRUE(f.Shown(marker)) << b;
    EXPECT_EQ(marker->pos(), at[b]) << b;
    for (int tile = 0; tile < 2; ++tile) EXPECT_GT(order.indexOf(marker), order.indexOf(t.imgPiZi(tile))) << b;
    EXPECT_GT(order.indexOf(marker), order.indexOf(t.MoHe())) << b;
  }
  EXPECT_TRUE(t.img_picNiao(0)->geometry().intersects(t.imgPiZi(1)->geometry()));
}

TEST(TableViews, CountdownPicturesShowInTurnAtBothScales) {
  struct Case {
    QSize screen;
    QRect place;
  };
  for (const Case c : {Case{QSize(1280, 1024), QRect(458, 370, 111, 133)}, Case{QSize(800, 600), QRect(358, 289, 87, 104)}}) {
    ViewFixture f(c.screen);
    CountdownAnimation &ani = f.view->countdown();
    f.view->StartCountdownAnimation();
    EXPECT_TRUE(ani.Timer_ani().isActive());
    EXPECT_EQ(ani.Timer_ani().interval(), 1500);
    for (int tick = 1; tick <= 3; ++tick) {
      ani.Render();  // a tick of Timer_ani
      for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(f.Shown(ani.Picture_ani(i)), i == tick) << tick << " " << i;
        EXPECT_EQ(ani.Picture_ani(i)->geometry(), c.place);
      }
    }
    f.view->StopCountdownAnimation();
    EXPECT_FALSE(ani.Timer_ani().isActive());
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(f.Shown(ani.Picture_ani(i)));
  }
}

// The tick after the third picture's 1.5 s ends the countdown: its pictures
// go and the exit keys no longer warn of a start.
// The banker's wind: the first three bar buttons show their used pictures
// and stay enabled controls (the bar's flags rule what they do), the
// banker's picture shows and the wind label stands over it.
TEST(TableViews, BankerWindShowsOverTheBankersPicture) {
  ViewFixture f(QSize(1024, 768));
  TableSurface &t = f.form->surface();
  t.Zhuang()->lower();
  f.view->ShowBankerWind(QStringLiteral("东"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(t.AnNiu(i)->picId(), f.ids.BtnPicId[static_cast<std::size_t>(2 * i + 1)]) << i;
    EXPECT_TRUE(t.AnNiu(i)->isEnabled()) << i;
  }
  EXPECT_TRUE(f.Shown(t.Host()));
  EXPECT_TRUE(f.Shown(t.Zhuang()));
  EXPECT_EQ(t.Zhuang()->text(), QStringLiteral("东"));
  const QObjectList &order = t.children();  // bottom to top
  EXPECT_GT(order.indexOf(t.Zhuang()), order.indexOf(t.Host()));
}

// Started over the table, the pictures stand above what was raised there
// before, in their order.
TEST(TableViews, CountdownPicturesStandOnTop) {
  ViewFixture f(QSize(1024, 768));
  TableSurface &t = f.form->surface();
  CountdownAnimation &ani = f.view->countdown();
  t.Zhuang()->raise();
  f.view->StartCountdownAnimation();
  const QObjectList &order = t.children();  // bottom to top
  EXPECT_GT(order.indexOf(ani.Picture_ani(1)), order.indexOf(t.Zhuang()));
  EXPECT_GT(order.indexOf(ani.Picture_ani(2)), order.indexOf(ani.Picture_ani(1)));
  EXPECT_GT(order.indexOf(ani.Picture_ani(3)), order.indexOf(ani.Picture_ani(2)));
}

TEST(TableViews, TheCountdownGoesWithItsWarningOnceItHasShownItsPictures) {
  ViewFixture f(QSize(1024, 768));
  CountdownAnimation &ani = f.view->countdown();
  f.view->StartCountdownAnimation();
  f.data.commands.CountdownAniOn = -1;
  for (int tick = 1; tick <= 3; ++tick) {
    ani.Render();
    EXPECT_TRUE(f.Shown(ani.Picture_ani(tick))) << tick;
    EXPECT_EQ(f.data.commands.CountdownAniOn, -1) << tick;
    EXPECT_TRUE(ani.Timer_ani().isActive()) << tick;
  }
  ani.Render();
  EXPECT_EQ(f.data.commands.CountdownAniOn, 0);
  EXPECT_FALSE(ani.Timer_ani().isActive());
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(f.Shown(ani.Picture_ani(i))) << i;
}

TEST(TableViews, CountdownPicturesAreDecodedWhenTheAnimationFirstPlays) {
  NamedRecorder pictures;
  pictures.namedSize = QSize(30, 36);
  QWidget surface;
  CountdownAnimation ani(&surface, pictures);
  EXPECT_EQ(pictures.named.size(), 0) << "a table that never counts down decodes nothing";
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(ani.Picture_ani(i)->pixmap().isNull());
  ani.Start(AniRect{10, 20, 30, 36});
  EXPECT_EQ(pictures.named.size(), 3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(ani.Picture_ani(i)->pixmap().size(), QSize(30, 36)) << i;
  ani.Stop();
  ani.Start(AniRect{10, 20, 60, 72});
  EXPECT_EQ(pictures.named.size(), 3) << "kept for the next countdown";
  // Each picture fills its place, to the far corner.
  ani.Render();
  const QImage shown = ani.Picture_ani(1)->grab().toImage();
  ASSERT_EQ(shown.size(), QSize(60, 72));
  EXPECT_EQ(shown.pixelColor(59, 71), QColor(Qt::darkGreen));
}

TEST(TableViews, BadgeStepBlinksTheBadgesThePanelSwitchedOn) {
  ViewFixture f(QSize(1280, 1024));
  SeatProfile member;
  member.vip = 2;
  member.face = QStringLiteral("m1");
  f.data.Detail[1].vip = 2;
  f.view->ShowSeatPanel(1, member);
  f.view->ShowSeatPanel(2, SeatProfile{});
  PicLabel *badge = f.form->surface().img_vip(1);
  ASSERT_TRUE(f.Shown(badge));
  EXPECT_EQ(badge->picId(), 904);
  EXPECT_FALSE(f.Shown(f.form->surface().img_vip(2)));
  std::vector<int> pictures;
  for (int tick = 0; tick < 40; ++tick) {
    f.view->BadgeStep();
    if (pictures.empty() || pictures.back() != badge->picId()) pictures.push_back(badge->picId());
  }
  EXPECT_EQ(pictures, (std::vector<int>{904, 906, 907, 904, 905}));
  EXPECT_FALSE(f.Shown(f.form->surface().img_vip(2)));
  // Switched off, the badges stand still.
  f.data.table.VipBlinkOn = false;
  for (int tick = 0; tick < 20; ++tick) f.view->BadgeStep();
  EXPECT_EQ(badge->picId(), 905);
  // A level outside 1 to 6 takes the badge down at its next step.
  f.data.table.VipBlinkOn = true;
  f.data.Detail[1].vip = 7;
  for (int tick = 0; tick < 9; ++tick) f.view->BadgeStep();
  EXPECT_TRUE(f.Shown(badge));
  f.view->BadgeStep();
  EXPECT_FALSE(f.Shown(badge));
}

// Each blink step leaves the blinking badges above the table's other
// widgets, in seat order, whether something was raised over them meanwhile
// or they stood on top already.
TEST(TableViews, BlinkingBadgesStayOnTopInSeatOrder) {
  ViewFixture f(QSize(1280, 1024));
  TableSurface &t = f.form->surface();
  for (int seat : {1, 3}) {
    SeatProfile member;
    member.vip = 2;
    f.data.Detail[static_cast<std::size_t>(seat)].vip = 2;
    f.view->ShowSeatPanel(seat, member);
  }
  PicLabel *one = t.img_vip(1);
  PicLabel *three = t.img_vip(3);
  ASSERT_EQ(one->parent(), &t);
  ASSERT_EQ(three->parent(), &t);
  const auto tail = [&t] {
    const QObjectList &c = t.children();
    return std::vector<QObject *>{c.at(c.size() - 2), c.at(c.size() - 1)};
  };
  const std::vector<QObject *> inSeatOrder{one, three};
  QWidget *other = t.Tou(0);
  ASSERT_NE(other, nullptr);
  for (int round = 0; round < 4; ++round) {
    // Rounds 0 and 2: another widget comes over the badges; rounds 1 and 3:
    // they are on top already (round 1 in the reverse order).
    if (round % 2 == 0) other->raise();
    if (round == 1) one->raise();
    const int before = one->picId();
    for (int tick = 0; tick < 10; ++tick) f.view->BadgeStep();
    EXPECT_NE(one->picId(), before) << round;
    EXPECT_EQ(tail(), inSeatOrder) << round;
  }
}

}  // namespace
}  // namespace mj
