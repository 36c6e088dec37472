// The rank strip, the rank panel and the pop-up's prize line as the
// match-state commands move them.
#include "match_panels_fixture.h"

namespace mj {
namespace {

using RankSteps = testing::PanelsTest;

// The match id given to ShowRankStrip is expected back as text in ListSortTag, and SetRankMatch
// replaces it while the strip stays up. Hiding the strip must take an open panel along with it.
TEST_F(RankSteps, StripComesAndGoesWithItsPanel) {
  EXPECT_FALSE(p.RankStripShown());
  p.ShowRankStrip(12);
  EXPECT_TRUE(p.RankStripShown());
  EXPECT_TRUE(s.ImgShowSort.enabled);
  EXPECT_EQ(s.rank.ListSortTag, QStringLiteral("12"));
  p.SetRankMatch(13);
  EXPECT_EQ(s.rank.ListSortTag, QStringLiteral("13"));
  // The panel is switched on by hand, with no click and no zoom, so that what follows depends on
  // HideRankStrip alone.
  s.rank.Pic_sortDetail.visible = true;
  EXPECT_TRUE(p.RankPanelShown());
  p.HideRankStrip();
  EXPECT_FALSE(s.ImgShowSort.visible || s.ImgShowSort.enabled);
  EXPECT_FALSE(p.RankPanelShown());
}

// Both runs start from the same list and button, and only the panel's visibility differs. A closed
// panel keeps its drawn list, grey button and empty time line. An open one is closed and its list
// emptied, yet the refresh button and the start time are left switched on.
TEST_F(RankSteps, RoundStartClosesAnOpenPanelEmptied) {
  for (bool open : {false, true}) {
    s.rank.Pic_sortDetail.visible = open;
    s.rank.list.drawn = true;
    s.rank.ImgRefresh = PanelControl{QString(), QStringLiteral("2"), matchpic::kRefreshGrey, false, false};
    s.rank.LblSortTime = PanelControl{};
    p.RankRoundStarted(QStringLiteral("10:00:00"));
    EXPECT_FALSE(s.rank.Pic_sortDetail.visible) << open;
    EXPECT_EQ(s.rank.list.drawn, !open) << open;
    EXPECT_EQ(s.rank.ImgRefresh.picture, open ? matchpic::kRefresh : matchpic::kRefreshGrey) << open;
    EXPECT_EQ(s.rank.ImgRefresh.visible && s.rank.ImgRefresh.enabled, open) << open;
    EXPECT_EQ(s.rank.LblSortTime.caption, open ? QStringLiteral("10:00:00") : QString()) << open;
    EXPECT_EQ(s.rank.LblSortTime.visible, open) << open;
  }
}

TEST_F(RankSteps, RefreshAndTimeLeftGoOff) {
  s.rank.ImgRefresh.visible = s.rank.ImgRefresh.enabled = true;
  p.HideRankRefresh();
  EXPECT_FALSE(s.rank.ImgRefresh.visible || s.rank.ImgRefresh.enabled);
  s.rank.LblSortInfo[3].visible = true;
  p.HideRankTimeLeft();  // the panel is closed: the line stays
  EXPECT_TRUE(s.rank.LblSortInfo[3].visible);
  s.rank.Pic_sortDetail.visible = true;
  p.HideRankTimeLeft();
  EXPECT_FALSE(s.rank.LblSortInfo[3].visible);
}

// The gap is the leader's score less the player's own and does not go below zero: 90 - 60 gives
// 30, 90 - 0 gives 90, and 95 against 90 gives 0 rather than -5. Place 0 means unranked, so the
// first line then drops the count of 120.
TEST_F(RankSteps, FiguresShowPlaceScoreAndGap) {
  AddDef(11, QStringLiteral("赛"));
  CurMatchRec &c = AddMatch(11, 1, QStringLiteral("10:00:00"));
  c.SignUpCount = 120;
  c.RankList.push_back({QStringLiteral("a"), 90});
  struct Case {
    std::int16_t place;
    double score;
    const char *line0, *line2;
  };
  for (const Case k : {Case{3, 60, "3/120", "30"}, Case{0, 0, "无排名", "90"}, Case{1, 95, "1/120", "0"}}) {
    m.CurMatch[1].MyPlace = k.place;
    m.CurMatch[1].MyScore = k.score;
    p.ShowRankFigures(11);
    EXPECT_EQ(s.rank.LblSortInfo[0].caption, QString::fromUtf8(k.line0));
    EXPECT_EQ(s.rank.LblSortInfo[1].caption, QString::number(k.score));
    EXPECT_EQ(s.rank.LblSortInfo[2].caption, QString::fromUtf8(k.line2));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(s.rank.LblSortInfo[i].visible);
  }
}

// Only an empty caption is replaced, so calling this after the prize is known leaves the prize
// alone.
TEST_F(RankSteps, EmptyPrizeLineReadsNone) {
  p.FillEmptyPrizeLine();
  EXPECT_EQ(s.match.LblInfoLMatch[4].caption, QStringLiteral("无"));
  s.match.LblInfoLMatch[4].caption = QStringLiteral("200金币");
  p.FillEmptyPrizeLine();
  EXPECT_EQ(s.match.LblInfoLMatch[4].caption, QStringLiteral("200金币"));
}

// The strips and their button must end up both hidden and disabled; for the two panels only
// visibility is checked.
TEST_F(RankSteps, LeavingHidesAndDisablesEverything) {
  for (PanelControl *c : {&s.ImgShowMatch, &s.ImgShowSort, &s.ImgOpenMatchBtn, &s.match.Pic_matchDetail,
                          &s.rank.Pic_sortDetail}) {
    c->visible = c->enabled = true;
  }
  p.HideMatchPanels();
  for (const PanelControl *c : {&s.ImgShowMatch, &s.ImgShowSort, &s.ImgOpenMatchBtn}) {
    EXPECT_FALSE(c->visible || c->enabled);
  }
  EXPECT_FALSE(s.match.Pic_matchDetail.visible || s.rank.Pic_sortDetail.visible);
}

}  // namespace
}  // namespace mj
