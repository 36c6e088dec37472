// The panels' buttons when the pointer goes back onto the table.
#include "match/match_table_hover.h"

#include <gtest/gtest.h>

#include <functional>

namespace mj {
namespace {

// One button in one panel situation. The button is named by a function because the state it lives
// in is created anew for each case.
struct HoverCase {
  const char *name;
  std::function<PanelControl &(MatchPanelState &)> button;
  int hoverPicture;
  int normalPicture;  // 0: the picture stays the hover one
  bool matchOpen;
  bool rankOpen;
  bool enabled;
};

TEST(PanelHoversFromTable, EachButtonByItsRule) {
  // The explicit return type matters: without it the lambda would deduce a plain value and hand
  // back a copy, and the test would no longer change the button inside the state.
  const auto up = [](int i) { return [i](MatchPanelState &s) -> PanelControl & { return s.ImgUppage[i]; }; };
  const auto down = [](int i) { return [i](MatchPanelState &s) -> PanelControl & { return s.ImgDownpage[i]; }; };
  const auto close = [](int i) { return [i](MatchPanelState &s) -> PanelControl & { return s.ImgCloseList[i]; }; };
  const auto refresh = [](MatchPanelState &s) -> PanelControl & { return s.rank.ImgRefresh; };
  // Index 0 belongs to the match panel and 1 to the rank panel. Close buttons go back to normal
  // even with both panels shut; page and refresh buttons need their own panel open and must be
  // enabled.
  const HoverCase cases[] = {
      {"close of the match panel, panels shut", close(0), 1515, matchpic::kCloseNormal, false, false, true},
      {"close of the rank panel, panels shut", close(1), 1515, matchpic::kCloseNormal, false, false, true},
      {"match page up, panel open", up(0), 1536, matchpic::kMatchUp, true, false, true},
      {"match page down, panel open", down(0), 1539, matchpic::kMatchDown, true, false, true},
      {"match page up, panel shut", up(0), 1536, 0, false, true, true},
      {"match page up, disabled", up(0), 1536, 0, true, false, false},
      {"rank page up, panel open", up(1), 1530, matchpic::kRankUp, false, true, true},
      {"rank page down, panel open", down(1), 1533, matchpic::kRankDown, false, true, true},
      {"rank page down, panel shut", down(1), 1533, 0, true, false, true},
      {"refresh, panel open", refresh, 1553, matchpic::kRefresh, false, true, true},
      {"refresh waiting (disabled)", refresh, matchpic::kRefreshGrey, 0, false, true, false},
  };
  for (const HoverCase &c : cases) {
    SCOPED_TRACE(c.name);
    MatchPanelState s;
    // Tag "1" marks a hovered button and "0" one that is not. Clearing the close buttons first
    // leaves the button under test to decide the return value.
    for (auto &b : s.ImgCloseList) b.tag = QStringLiteral("0");
    s.match.Pic_matchDetail.visible = c.matchOpen;
    s.rank.Pic_sortDetail.visible = c.rankOpen;
    PanelControl &b = c.button(s);
    b.tag = QStringLiteral("1");
    b.picture = c.hoverPicture;
    b.visible = true;
    b.enabled = c.enabled;
    // The return value reports whether a picture was changed, so the 0 in normalPicture also
    // stands for an expected false.
    EXPECT_EQ(ResetPanelHoversFromTable(s), c.normalPicture != 0);
    EXPECT_EQ(b.picture, c.normalPicture != 0 ? c.normalPicture : c.hoverPicture);
    // A button that is passed over keeps its hover tag along with its picture, so the two stay in
    // step.
    EXPECT_EQ(b.tag, c.normalPicture != 0 ? QStringLiteral("0") : QStringLiteral("1"));
    // A second pass changes nothing: the normal picture is loaded once.
    EXPECT_FALSE(ResetPanelHoversFromTable(s));
  }
}

}  // namespace
}  // namespace mj
