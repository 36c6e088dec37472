// The round's flow on the real table window, offscreen: the claim buttons a
// prompt lights, the clock beside the awaited seat, the dice badge.
#include "app/app_hooks.h"
#include "commands/ui/result_windows.h"
#include "commands/ui/surface_round_view.h"
#include "hands/claim_state.h"
#include "support/form_view_fixture.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using RoundViewFixture = test::FormViewFixture<SurfaceRoundView>;

// Whether a stands above b among their parent's children.
bool Above(const QWidget *a, const QWidget *b) {
  const QObjectList &order = a->parent()->children();  // bottom to top
  return order.indexOf(a) > order.indexOf(b);
}

TEST(RoundViews, PromptShowsTheWholeRowWithTheOfferedButtonsLit) {
  RoundViewFixture f(QSize(1280, 1024));
  ClaimLights lights;
  lights.enabled[4] = true;
  lights.picture[4] = 13;
  lights.enabled[3] = true;
  lights.picture[3] = 21;
  TableSurface &t = f.form->surface();
  for (int i = 0; i < 6; ++i) t.Operation(i)->lower();  // under what the round raised
  f.view->ShowClaimButtons(lights);
  for (int i = 0; i < 6; ++i) {
    PicLabel *op = t.Operation(i);
    EXPECT_TRUE(f.Shown(op)) << i;
    EXPECT_TRUE(Above(op, t.Zhuang())) << i;
    EXPECT_EQ(op->isEnabled(), i == 3 || i == 4) << i;
    EXPECT_EQ(op->picId(), f.ids.OpPicId[static_cast<std::size_t>(lights.picture[static_cast<std::size_t>(i)])]) << i;
  }
  f.view->CloseClaimButtons();
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(f.Shown(t.Operation(i))) << i;
    EXPECT_FALSE(t.Operation(i)->isEnabled()) << i;
    EXPECT_EQ(t.Operation(i)->picId(), f.ids.OpPicId[static_cast<std::size_t>(i < 5 ? 3 * i : 18)]) << i;
  }
}

TEST(RoundViews, ClockStandsBesideTheAwaitedSeatAtBothScales) {
  for (QSize screen : {QSize(1280, 1024), QSize(800, 600)}) {
    RoundViewFixture f(screen);
    TableSurface &t = f.form->surface();
    const ClockAnchors a = f.view->Anchors();
    EXPECT_EQ(a.host, t.Host()->geometry());
    for (int pos : {1, 2, 3}) {
      const ClockPlace p = PlaceClock(false, pos, a, f.data.table.scale);
      t.Number()->lower();
      t.Time_Img()->lower();
      f.view->PlaceClock(p);
      f.form->ShowCountdown(7, false);
      EXPECT_EQ(t.Time_Img()->pos(), p.timeImg) << pos;
      EXPECT_EQ(t.Number()->pos(), p.number) << pos;
      EXPECT_TRUE(f.Shown(t.Time_Img()));
      EXPECT_EQ(t.Number()->text(), "7");
      // The clock stands over the table, its seconds over its picture.
      EXPECT_TRUE(Above(t.Time_Img(), t.Host())) << pos;
      EXPECT_TRUE(Above(t.Number(), t.Time_Img())) << pos;
    }
    f.form->HideCountdown();
    EXPECT_FALSE(f.Shown(t.Time_Img()));
  }
}

TEST(RoundViews, DiceBadgeShowsTheSecondRoll) {
  RoundViewFixture f(QSize(1280, 1024));
  TableSurface &t = f.form->surface();
  for (int i = 0; i < 3; ++i) t.lbfont(i)->show();
  f.view->ShowDiceBadge(7, 1, 4);
  EXPECT_EQ(t.lblDifen()->text(), "7");
  EXPECT_TRUE(f.Shown(t.lblDifen()));
  EXPECT_TRUE(f.Shown(t.imgBeishu()));
  EXPECT_TRUE(f.Shown(t.imgsezi(0)));
  EXPECT_TRUE(f.Shown(t.imgsezi(1)));
  EXPECT_EQ(t.imgsezi(0)->picId(), f.ids.DicePicId[1]);
  EXPECT_EQ(t.imgsezi(1)->picId(), f.ids.DicePicId[4]);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.Shown(t.lbfont(i))) << "the badge takes the rule labels' place";
  f.view->HideDiceBadge();
  EXPECT_FALSE(f.Shown(t.lblDifen()));
  EXPECT_FALSE(f.Shown(t.imgBeishu()));
  EXPECT_FALSE(f.Shown(t.imgsezi(0)));
  EXPECT_FALSE(f.Shown(t.imgsezi(1)));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(f.Shown(t.lbfont(i)));
    // Shown again by a profile, the rule labels stand over the badge.
    EXPECT_TRUE(Above(t.lbfont(i), t.imgBeishu())) << i;
    EXPECT_TRUE(Above(t.lbfont(i), t.lblDifen())) << i;
  }
}

TEST(RoundViews, WealthBadgeShowsOrHidesWithItsFactor) {
  RoundViewFixture f(QSize(1024, 768));
  TableSurface &t = f.form->surface();
  for (const bool on : {true, false}) {
    f.view->ShowWealthBadge(on);
    EXPECT_EQ(f.Shown(t.Imgwealth()), on);
    EXPECT_EQ(f.Shown(t.lbwealth()), on);
  }
}

TEST(RoundViews, BankerMarksNameTheRoundsBanker) {
  RoundViewFixture f(QSize(1280, 1024));
  TableSurface &t = f.form->surface();
  t.Zhuang()->lower();  // under whatever the last round left above it
  f.view->ShowBankerMarks(QStringLiteral("西"));
  EXPECT_TRUE(f.Shown(t.ZhiNan()));
  EXPECT_TRUE(f.Shown(t.Host()));
  EXPECT_TRUE(f.Shown(t.Zhuang()));
  EXPECT_EQ(t.Zhuang()->text(), QStringLiteral("西"));
  EXPECT_TRUE(Above(t.Zhuang(), t.Host()));
  EXPECT_TRUE(Above(t.Zhuang(), t.ZhiNan()));
  // No banker found: the label keeps what it said.
  f.view->ShowBankerMarks(QString());
  EXPECT_EQ(t.Zhuang()->text(), QStringLiteral("西"));
}

TEST(RoundViews, TimeoutClosesEveryClaimButtonAndChooser) {
  RoundViewFixture f(QSize(1280, 1024));
  TableSurface &t = f.form->surface();
  AppHooks hooks(f.data, *f.form, f.pictures, f.ids);
  ClaimLights lights;
  lights.enabled[4] = true;
  f.view->ShowClaimButtons(lights);
  t.Gang(0)->show();
  t.Chi(5)->show();
  f.data.custom[0].seat = 1;
  f.data.custom[0].count = 13;  // another seat's discard: pass only
  hooks.TimeoutAction();
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(f.Shown(t.Operation(i))) << i;
  EXPECT_FALSE(f.Shown(t.Gang(0)));
  EXPECT_FALSE(f.Shown(t.Chi(5)));
  ASSERT_TRUE(f.data.net.SendRing.HasFrame());
  const Frame pass = f.data.net.SendRing.Take();
  EXPECT_EQ(pass[3], 7);
  EXPECT_EQ(pass[9], OpPass);
  EXPECT_FALSE(f.data.net.SendRing.HasFrame());
}

// A deal takes the last round's bird markers and the tournament's time line
// off the table: both markers, and the time line's text with it.
TEST(RoundViews, TheDealTakesTheBirdsAndTheMatchTimeAway) {
  RoundViewFixture f(QSize(1024, 768));
  TableSurface &t = f.form->surface();
  t.img_picNiao(0)->show();
  t.img_picNiao(1)->show();
  t.lbl_matchtime()->setText(QStringLiteral("12:30"));
  t.lbl_matchtime()->show();
  f.view->HideBirdMarkers();
  f.view->HideMatchTime();
  EXPECT_FALSE(f.Shown(t.img_picNiao(0)));
  EXPECT_FALSE(f.Shown(t.img_picNiao(1)));
  EXPECT_FALSE(f.Shown(t.lbl_matchtime()));
  // Shown again by the tournament clock, it starts empty.
  t.lbl_matchtime()->show();
  EXPECT_TRUE(t.lbl_matchtime()->text().isEmpty());
}

// The draw after an opening-hand win hides the Score window alone; a
// spectator's round start hides it and the Hero window, as the continue
// button does.
TEST(RoundViews, RoundStepsHideTheirResultWindows) {
  struct Case {
    const char *step;
    void (RoundView::*hide)();
    bool heroStays;
  };
  const Case cases[] = {{"draw after an opening-hand win", &RoundView::HideScoreWindow, true},
                        {"spectator's round start", &RoundView::HideResultWindows, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.step);
    RoundViewFixture f(QSize(1024, 768));
    ScoreWindow &score = f.results->score();
    HeroWindow &hero = f.results->hero();
    score.show();
    hero.show();
    (f.view.get()->*c.hide)();
    EXPECT_FALSE(score.isVisible());
    EXPECT_EQ(hero.isVisible(), c.heroStays);
  }
}

// The result windows shrink with the table on a small screen and keep the
// design size on the others; they and their lists lie within the table.
TEST(RoundViews, ResultWindowsFollowTheTablesScale) {
  struct Case {
    QSize screen;
    QSize score, hero;
  };
  const Case cases[] = {{QSize(800, 600), QSize(500, 344), QSize(422, 297)},
                        {QSize(1024, 768), QSize(640, 440), QSize(540, 380)},
                        {QSize(1280, 1024), QSize(640, 440), QSize(540, 380)}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.screen.width());
    RoundViewFixture f(c.screen);
    const QSize table = f.form->surface().size();
    for (auto [w, expected] : {std::pair<QWidget *, QSize>{&f.results->score(), c.score},
                               std::pair<QWidget *, QSize>{&f.results->hero(), c.hero}}) {
      EXPECT_EQ(w->size(), expected) << w->objectName().toStdString();
      EXPECT_LE(w->width(), table.width() * 2 / 3);
      EXPECT_LE(w->height(), table.height() * 2 / 3);
      for (QWidget *child : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        EXPECT_TRUE(w->rect().contains(child->geometry())) << child->objectName().toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace mj
