/*
 * Feeds goods and coin command frames to their handlers and checks what the panels then show. The
 * handlers reach the panels through a MatchEnv built over the fixture's records, and the results
 * are read back from the panel state.
 */
#include "match/match_goods.h"
#include "match/match_panels_fixture.h"
#include "match/recording_match_env.h"

namespace mj::testing {
namespace {

// The panels answering the goods and coin commands.
class PanelsGoodsTest : public PanelsTest {
 protected:
  match_testing::RecordingLines lines;
  match_testing::RecordingTicker ticker;
  match_testing::RecordingRewards rewards;
  match_testing::NoConfig config;
  // Declared after the doubles it is given, because members are constructed in order of
  // declaration.
  MatchEnv env{m, d, lines, ticker, clock, rewards, p, config};

  PanelsGoodsTest() {
    // Entry 0 is unused, so one kind of goods needs two entries while GoodsNum is 1.
    m.GoodsList.resize(2);
    m.GoodsList[1].id = 3;
    m.GoodsList[1].na = QStringLiteral("香烟");
    m.GoodsNum = 1;
  }
};

// Tags are text read as 16-bit numbers: an empty one reads as 0, and 99999 is held at 32767.
TEST_F(PanelsGoodsTest, PanelTagsAnswerTheCountersRefresh) {
  EXPECT_FALSE(p.MatchPanelShown());
  s.match.Pic_matchDetail.visible = true;
  s.match.Pic_matchDetail.tag = QStringLiteral("3");
  s.match.lines[0].LblMathStart.tag = QStringLiteral("11");
  EXPECT_TRUE(p.MatchPanelShown());
  EXPECT_EQ(p.MatchPanelPage(), 3);
  EXPECT_EQ(p.FirstLineRow(), 11);
  s.match.Pic_matchDetail.tag.clear();
  s.match.lines[0].LblMathStart.tag = QStringLiteral("99999");
  EXPECT_EQ(p.MatchPanelPage(), 0);
  EXPECT_EQ(p.FirstLineRow(), 32767);
}

TEST_F(PanelsGoodsTest, GoodsCommandFillsTheWindowAndShowsTheButton) {
  EXPECT_FALSE(p.goods().Bank.visible);
  Frame f{};
  f[3] = 85;
  f[16] = 1;
  match_testing::PutLe(f, 17, 3, 2);
  match_testing::PutLe(f, 19, 1000000, 4);  // two slots: 999999 and 1
  p.goods().tag = QStringLiteral("5");       // a page past the last shows the last
  MyGoodsMsg(env, f);
  const GoodsWindowState &g = p.goods();
  EXPECT_TRUE(g.Bank.visible);
  EXPECT_TRUE(g.Bank.enabled);
  EXPECT_FALSE(g.visible);  // refreshed, not opened
  EXPECT_EQ(g.tag, "1");
  EXPECT_EQ(g.items[0].caption, "999999");
  EXPECT_EQ(g.items[1].caption, "1");
  EXPECT_EQ(g.items[1].tooltip, QStringLiteral("香烟"));
  EXPECT_EQ(g.LblshowPage.caption, "1/1");
  // The button shown once stays as it is: no further change for it.
  const int changes = view.changes;
  p.ShowGoodsButton();
  EXPECT_EQ(view.changes, changes);
}

// Ten coins held plus the five put into the frame make the 15 shown. Cash has positions 0 to 3, so
// 4 and -1 must change nothing.
TEST_F(PanelsGoodsTest, CoinCommandsSetTheCoinLabels) {
  d.Detail[0].ucoin = 10;
  Frame f{};
  f[3] = 91;
  match_testing::PutLe(f, 17, 5, 8);
  CoinTextMsg(env, f);
  EXPECT_EQ(s.Cash[0], QStringLiteral("15金币"));
  p.ShowCash(4, QStringLiteral("x"));  // no such position
  p.ShowCash(-1, QStringLiteral("x"));
  EXPECT_EQ(s.Cash, (std::array<QString, 4>{QStringLiteral("15金币"), {}, {}, {}}));
}

}  // namespace
}  // namespace mj::testing
