/*
 * Drives the tournament panels through the calls a table makes, such as clicks, hovers, drags,
 * keys, zoom ends and record changes, and reads the outcome from the shared panel state, the
 * recorded requests and the view's change count. Announced matches live in CurMatch, while the
 * page and the detail box draw from the display rows in CurMatchShow. A test that alters a match
 * therefore calls Split again before it expects the panels to show the change. Opening a panel
 * takes two steps, the strip's click and then ZoomEnded, and the strip counts as busy in between.
 */
#include "match_panels_fixture.h"

#include <optional>

namespace mj::testing {
namespace {

// ---- The match list page ----

TEST_F(PanelsTest, PagesClampToTheListAndShowTheirRows) {
  // Twelve coming rounds starting at 10:00, 10:01 and so on to 10:11 fill pages of 5, 5 and 2
  // lines.
  ManyMatches(12);
  struct Case {
    std::int16_t asked, shown;
    int firstRow, lines;
  };
  // The page asked for is held between 1 and the last page. Asking for 7 gives page 3, whose first
  // row is (3 - 1) * 5 + 1 = 11 with two lines left; 0 and -2 both give page 1.
  for (const Case c : {Case{7, 3, 11, 2}, Case{3, 3, 11, 2}, Case{0, 1, 1, 5}, Case{-2, 1, 1, 5}, Case{2, 2, 6, 5}}) {
    SCOPED_TRACE(c.asked);
    // DrawMatchPage takes the page by reference and writes back the one it drew, so it needs a
    // variable of its own.
    std::int16_t page = c.asked;
    ASSERT_TRUE(p.DrawMatchPage(page));
    EXPECT_EQ(page, c.shown);
    EXPECT_EQ(s.match.Pic_matchDetail.tag, QString::number(c.shown));
    EXPECT_EQ(s.LblshowPage[0].caption, QString::number(c.shown) + "/3");
    EXPECT_EQ(s.LblshowPage[0].tag, "3");
    for (int j = 0; j < 5; ++j) {
      const auto &line = s.match.lines[j];
      EXPECT_EQ(line.ImgMatch.visible, j < c.lines) << j;
      // The start label's tag carries the display row that the line stands for. Unused lines must
      // have an empty tag, otherwise a number from an earlier page would still be there for a
      // click to find.
      EXPECT_EQ(line.LblMathStart.tag, j < c.lines ? QString::number(c.firstRow + j) : QString()) << j;
    }
    EXPECT_TRUE(s.ImgUppage[0].visible && s.ImgUppage[0].enabled && s.ImgDownpage[0].visible);
    EXPECT_EQ(s.ImgUppage[0].picture, matchpic::kMatchUp);
    EXPECT_EQ(s.ImgDownpage[0].picture, matchpic::kMatchDown);
  }
}

// A page drawn after one of several pages, with a finished round's pop-up
// and a row in the detail box: one page hides the paging, its buttons grey
// and disabled, the pop-up empty; no rows at all leave no page, an empty
// detail box and the paging as on one page.
TEST_F(PanelsTest, OnePageHidesThePagingAndNoRowsLeaveNoPage) {
  // Each pass begins again from twelve rows, because Split rebuilds what the previous pass cut
  // down. Page 2 starts at row 6, which is the row put into the detail box.
  ManyMatches(12);
  for (const int rows : {5, 0}) {
    SCOPED_TRACE(rows);
    Split();
    std::int16_t page = 2;
    ASSERT_TRUE(p.DrawMatchPage(page));
    p.ShowMatchDetail(6);
    ASSERT_FALSE(s.match.LblShowName.caption.isEmpty());
    // The hover changes the arrow's picture and tag first, so the grey picture and the tag 0
    // checked below can only come from the redraw.
    p.OnButtonHover(HoverButton::UpMatch);
    for (PanelControl &l : s.match.LblInfoLMatch) l = PanelControl{QStringLiteral("x"), "", 0, true, true};
    // The count and the vector shrink together. The vector keeps one entry more than there are
    // rows, because entry 0 is unused.
    m.CurMatchShowNum = static_cast<std::int16_t>(rows);
    m.CurMatchShow.resize(static_cast<std::size_t>(rows) + 1);
    page = 1;
    EXPECT_EQ(p.DrawMatchPage(page), rows > 0);
    EXPECT_FALSE(s.ImgUppage[0].visible || s.ImgDownpage[0].visible || s.LblshowPage[0].visible);
    EXPECT_FALSE(s.ImgUppage[0].enabled || s.ImgDownpage[0].enabled);
    EXPECT_EQ(s.LblshowPage[0].caption, "1/1");
    EXPECT_EQ(s.ImgUppage[0].picture, matchpic::kMatchUpGrey);
    EXPECT_EQ(s.ImgDownpage[0].picture, matchpic::kMatchDownGrey);
    EXPECT_EQ(s.ImgUppage[0].tag, "0");
    for (const PanelControl &l : s.match.LblInfoLMatch) EXPECT_FALSE(l.visible || !l.caption.isEmpty());
    EXPECT_EQ(s.match.Pic_matchDetail.tag, rows > 0 ? "1" : "");
    EXPECT_EQ(s.match.lines[0].ImgMatch.visible, rows > 0);
  }
  // No rows: the detail box is empty too.
  EXPECT_TRUE(s.match.LblShowName.caption.isEmpty());
  for (const PanelControl &v : s.match.LblShowInfo) EXPECT_TRUE(v.caption.isEmpty());
  EXPECT_FALSE(s.match.ImgSign.visible || s.match.ImgShowSign.visible);
  std::int16_t page = 1;

  // No announced match: nothing changes at all.
  s.match.Pic_matchDetail.tag = "4";
  // Having no announced matches differs from having no display rows. With no rows the panel was
  // emptied above; here the call returns before it touches anything, and the tag 4 survives.
  m.CurMatchNum = 0;
  EXPECT_FALSE(p.DrawMatchPage(page));
  EXPECT_EQ(s.match.Pic_matchDetail.tag, "4");
}

// The countdown and the sign-up count appear together or not at all. They need time left above
// zero and phase 0, which counts down to the start, or phase 1, which counts down to the end.
// Phase 2 blanks both even with 61 seconds left. Zero parts are left out of the text: 3600 seconds
// read as one hour, with no minutes.
TEST_F(PanelsTest, ComingRoundLineByCountdownAndPhase) {
  const int k = AddDef(7, QStringLiteral("周赛"));
  AddMatch(70, k, StartText(10, 0, 0));
  Split();
  struct Case {
    std::int32_t left;
    int cp;
    const char *leftText;
    const char *numText;
  };
  for (const Case c : {Case{0, 0, "", ""}, Case{-3, 1, "", ""}, Case{61, 0, "距离开赛时间：1分1秒", "9人已报名"},
                       Case{3600, 1, "距离结束时间：1小时", "9人已报名"}, Case{61, 2, "", ""}}) {
    SCOPED_TRACE(c.left);
    // These values go straight into the display row. A Split here would overwrite them with the
    // match's own.
    m.CurMatchShow[1].LeftSeconds = c.left;
    m.CurMatchShow[1].CPstate = static_cast<std::uint8_t>(c.cp);
    m.CurMatchShow[1].SignUpCount = 9;
    std::int16_t page = 1;
    p.DrawMatchPage(page);
    const auto &line = s.match.lines[0];
    EXPECT_EQ(line.LblMathName.caption, "云雀周赛");
    // The tag holds the definition's id, 7, and not the match's id, 70.
    EXPECT_EQ(line.LblMathName.tag, "7");
    EXPECT_EQ(line.LblMathStart.caption, "10:00:00");
    EXPECT_EQ(line.LblMathLeft.caption, QString::fromUtf8(c.leftText));
    EXPECT_EQ(line.LblMathNum.caption, QString::fromUtf8(c.numText));
    EXPECT_TRUE(line.LblMathName.visible && line.LblMathStart.visible && line.LblMathLeft.visible &&
                line.LblMathNum.visible);
  }
}

TEST_F(PanelsTest, FinishedRoundPopUpShowsPlaceAndPrizeOrAbsence) {
  const int k = AddDef(7, QStringLiteral("周赛"));
  auto &c = AddMatch(70, k, QString());
  c.CLastFlg = true;
  c.LStratTime = StartText(9, 0, 0);
  c.ChampionName = QStringLiteral("冠军");
  c.ChampionPrize = QStringLiteral("500金币");
  c.LastPrizeTable = {{"第1名", "A", ""}, {"第2-3名", "B", ""}, {"第4-10名", "C", ""}};
  struct Case {
    QString myRound;
    std::int16_t place;
    const char *placeText;
    const char *prize;
  };
  // Place 3 falls in the row for 2 to 3 and wins B. Place 11 lies past the last range, 4 to 10,
  // and wins nothing. In the third case the player's round began at 8:00 while the finished one
  // began at 9:00, so the place 2 belongs to another round and the player counts as absent.
  for (const Case &cs : {Case{StartText(9, 0, 0), 3, "第3名", "B"}, Case{StartText(9, 0, 0), 11, "第11名", "无"},
                         Case{StartText(8, 0, 0), 2, "未参赛", "未参赛"}}) {
    SCOPED_TRACE(cs.place);
    m.CurMatch[1].MyRoundTime = cs.myRound;
    m.CurMatch[1].MyPlace = cs.place;
    // Split copies the round time and place just set on the match into its display row; the page
    // draws from that copy.
    Split();
    std::int16_t page = 1;
    p.DrawMatchPage(page);
    const auto &pop = s.match.LblInfoLMatch;
    EXPECT_TRUE(s.match.LMatchShow.visible);
    EXPECT_EQ(s.match.popupLine, 0);
    EXPECT_EQ(pop[0].caption, "云雀周赛");
    EXPECT_EQ(pop[0].tag, "7");
    EXPECT_EQ(pop[1].caption, "09:00:00");
    // This tag is the display row's number, as on a list line, while the name's tag above is the
    // definition's id.
    EXPECT_EQ(pop[1].tag, "1");
    EXPECT_EQ(pop[2].caption, "已结束");
    EXPECT_EQ(pop[3].caption, QString::fromUtf8(cs.placeText));
    EXPECT_EQ(pop[4].caption, QString::fromUtf8(cs.prize));
    EXPECT_EQ(pop[5].caption, "冠军");
    EXPECT_EQ(pop[6].caption, "500金币");
    // The line beneath the pop-up stays blank, so the round is not written twice.
    EXPECT_TRUE(s.match.lines[0].LblMathName.caption.isEmpty());
  }
}

// A finished round's pop-up covers its own line and the two below it: no
// other row is put there, and one that would reach past the page's last
// line opens the next page.
TEST_F(PanelsTest, AFinishedRoundTakesTheLinesItsPopUpCovers) {
  const int k = AddDef(7, QStringLiteral("周赛"));
  for (int i = 0; i < 2; ++i) {
    // The reference points into the CurMatch vector, so it has to be used up before the next
    // AddMatch, whose push_back may move the entries.
    auto &c = AddMatch(70 + i, k, StartText(11, i, 0));
    c.CLastFlg = true;
    c.LStratTime = StartText(9, i, 0);
  }
  Split();  // rows: coming, finished, coming, finished
  std::int16_t page = 1;
  p.DrawMatchPage(page);
  EXPECT_EQ(s.LblshowPage[0].caption, "1/2");
  EXPECT_EQ(s.match.popupLine, 1);
  EXPECT_EQ(s.match.LblInfoLMatch[1].caption, "09:00:00");
  EXPECT_EQ(s.match.lines[0].LblMathStart.caption, "11:00:00");
  for (int j = 1; j <= 3; ++j) EXPECT_TRUE(s.match.lines[j].LblMathStart.caption.isEmpty()) << j;
  EXPECT_EQ(s.match.lines[4].LblMathStart.caption, "11:01:00");
  page = 2;
  p.DrawMatchPage(page);
  EXPECT_EQ(s.match.popupLine, 0);
  EXPECT_EQ(s.match.LblInfoLMatch[1].caption, "09:01:00");
  EXPECT_FALSE(s.match.lines[1].ImgMatch.visible);

  // Three coming rounds, then a finished one: it would reach past line 4.
  AddMatch(72, k, StartText(12, 0, 0));
  auto &late = AddMatch(73, k, QString());
  late.CLastFlg = true;
  late.LStratTime = StartText(9, 3, 0);
  // Clearing these flags removes the finished rows of the first two matches, leaving their coming
  // rounds as rows 1 and 2.
  m.CurMatch[1].CLastFlg = m.CurMatch[2].CLastFlg = false;
  Split();  // rows: coming, coming, coming, finished
  page = 1;
  p.DrawMatchPage(page);
  EXPECT_EQ(s.LblshowPage[0].caption, "1/2");
  EXPECT_FALSE(s.match.LMatchShow.visible);
  EXPECT_FALSE(s.match.lines[3].ImgMatch.visible);
  page = 2;
  p.DrawMatchPage(page);
  EXPECT_TRUE(s.match.LMatchShow.visible);
  EXPECT_EQ(s.match.popupLine, 0);
}

// The detail box of a page shows the page's first coming round, also when
// a finished round's pop-up stands on the first lines; a page with no
// coming round leaves the box empty, its captions hidden with it.
TEST_F(PanelsTest, APageShowsItsFirstComingRoundAndAnEmptyBoxNoCaptions) {
  const int k = AddDef(7, QStringLiteral("周赛"));
  auto &done = AddMatch(70, k, QString());
  done.CLastFlg = true;
  done.LStratTime = StartText(9, 0, 0);
  AddMatch(71, k, StartText(11, 0, 0));
  AddMatch(72, k, StartText(12, 0, 0));
  auto &last = AddMatch(73, k, QString());
  last.CLastFlg = true;
  last.LStratTime = StartText(9, 30, 0);
  Split();  // rows: finished, coming, coming, finished
  OpenMatchPanel();
  EXPECT_EQ(s.match.popupLine, 0);
  EXPECT_EQ(s.match.lines[3].LblMathStart.caption, "11:00:00");
  // Row 1 is the finished round in the pop-up; the answer is the first coming row, 2.
  EXPECT_EQ(p.FirstLineRow(), 2);
  EXPECT_EQ(s.match.LblShowInfo[0].caption, "11:00:00");
  for (const auto &tip : s.match.LblShowTip) EXPECT_TRUE(tip.visible);
  EXPECT_TRUE(s.match.LblPrizeTip.visible);

  // The argument chooses the pager: 0 is the match panel's and 1 the rank panel's.
  p.OnNextPage(0);  // page 2: the last finished round alone
  EXPECT_EQ(s.LblshowPage[0].caption, "2/2");
  EXPECT_TRUE(s.match.LMatchShow.visible);
  // Zero means that the page has no coming round, which is why the detail box is emptied and its
  // captions hidden.
  EXPECT_EQ(p.FirstLineRow(), 0);
  EXPECT_TRUE(s.match.LblShowName.caption.isEmpty());
  for (const auto &tip : s.match.LblShowTip) EXPECT_FALSE(tip.visible);
  EXPECT_FALSE(s.match.LblPrizeTip.visible);
  EXPECT_FALSE(s.match.ImgSign.visible);
}

// A list announced anew (its matches not linked yet) is linked to the
// configuration by the page's drawing; a match the configuration does not
// hold leaves the panel as it was and the page is not drawn.
TEST_F(PanelsTest, AFreshListIsLinkedByThePageAndAnUnknownMatchIsReported) {
  // Index 0 means not linked yet. Linking compares the match's id with the definitions' ids, so
  // both matches, announced under id 7, must come to share definition k.
  const int k = AddDef(7, QStringLiteral("周赛"));
  AddMatch(7, 0, StartText(10, 0, 0));
  AddMatch(7, 0, StartText(11, 0, 0));
  Split();
  std::int16_t page = 1;
  ASSERT_TRUE(p.DrawMatchPage(page));
  EXPECT_EQ(m.CurMatch[1].AllMatchIdx, k);
  EXPECT_EQ(m.CurMatch[2].AllMatchIdx, k);
  EXPECT_EQ(s.match.lines[0].LblMathName.caption, "云雀周赛");
  EXPECT_EQ(s.match.lines[1].LblMathName.caption, "云雀周赛");
  // Linking also supplies the tournament's name to the strip and to the panel's heading; this test
  // never sets CurMatchName itself.
  EXPECT_EQ(s.ImgShowMatch.caption, "云雀周赛");
  EXPECT_EQ(s.match.ImgMatchListName.caption, "周赛");

  // Announced anew with a match the configuration does not hold.
  m.CurMatch.assign(1, CurMatchRec{});
  AddMatch(7, 0, StartText(12, 0, 0));
  AddMatch(99, 0, StartText(13, 0, 0));
  Split();
  page = 1;
  EXPECT_FALSE(p.DrawMatchPage(page));
  EXPECT_EQ(m.CurMatch[1].AllMatchIdx, k) << "the matches before it stay linked";
  EXPECT_EQ(m.CurMatch[2].AllMatchIdx, 0);
  EXPECT_EQ(s.match.lines[0].LblMathStart.caption, StartText(10, 0, 0)) << "the panel is untouched";
  EXPECT_TRUE(s.match.lines[1].LblMathName.visible);
}

// Ranges include both ends, so 2 and 3 give B and 10 gives C. Rows without a readable place are
// passed over, and place 1 gives A although the malformed row before it also begins with 1. A
// place in no row gives no value at all, which a caller can tell from an empty prize.
TEST(PrizeOfPlace, PlaceTextsAndRanges) {
  // Three places joined never match, even before the rows that do.
  const PrizeTable t = {{"第1-2-3名", "D", ""}, {"第", "x", ""}, {"第名", "y", ""}, {"第1名", "A", ""},
                        {"第2-3名", "B", ""}, {"第4-10名", "C", ""}};
  struct Case {
    std::int32_t place;
    std::optional<QString> prize;
  };
  for (const Case &c : {Case{1, "A"}, Case{2, "B"}, Case{3, "B"}, Case{10, "C"}, Case{11, std::nullopt}, Case{0, std::nullopt}})
    EXPECT_EQ(PrizeOfPlace(t, c.place), c.prize) << c.place;
}

// ---- The detail box ----

TEST_F(PanelsTest, DetailBoxByPhase) {
  const int k = AddDef(7, QStringLiteral("周赛"));
  AddMatch(70, k, StartText(10, 0, 0));
  Split();
  struct Case {
    int cm, cp;
    bool button;
    int stamp;  // 0 = none shown
  };
  // Being signed up decides first: with CMstate 1 the sign-up stamp shows in phase 0 and in phase
  // 1. Otherwise phase 0 offers the button, phase 1 shows the running stamp, phase 2 the ended
  // stamp and phase 3 neither. In no case do the button and a stamp appear together.
  for (const Case c : {Case{1, 0, false, matchpic::kSignStamp}, Case{1, 1, false, matchpic::kSignStamp},
                       Case{0, 0, true, 0}, Case{0, 1, false, matchpic::kRunningStamp},
                       Case{0, 2, false, matchpic::kEndedStamp}, Case{0, 3, false, 0}}) {
    SCOPED_TRACE(c.cm * 10 + c.cp);
    m.CurMatchShow[1].CMstate = static_cast<std::uint8_t>(c.cm);
    m.CurMatchShow[1].CPstate = static_cast<std::uint8_t>(c.cp);
    // A click on the button leaves it disabled, so showing a round has to enable it again or the
    // next match could not be signed up for.
    s.match.ImgSign.enabled = false;  // an earlier click
    p.ShowMatchDetail(1);
    const auto &mp = s.match;
    EXPECT_EQ(mp.LblShowName.caption, "云雀周赛");
    // The tag is the index of the match in CurMatch, which is what the sign-up click later looks
    // up.
    EXPECT_EQ(mp.LblShowName.tag, "1");
    EXPECT_EQ(mp.LblShowInfo[0].caption, "10:00:00");
    // These texts come from the fixture's data: the limits 4 and 64 of the definition, and the
    // round's 1800 seconds, which make 30 minutes.
    EXPECT_EQ(mp.LblShowInfo[1].caption, "4-64");
    EXPECT_EQ(mp.LblShowInfo[2].caption, "30分");
    EXPECT_EQ(mp.LblShowInfo[3].caption, "100金币");
    EXPECT_EQ(mp.LblNote.caption, "说明周赛");
    EXPECT_TRUE(mp.LblNote.visible);
    EXPECT_TRUE(mp.LblPrizeTip.visible);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(mp.LblShowTip[i].visible && mp.LblShowInfo[i].visible) << i;
    EXPECT_EQ(mp.ImgSign.visible, c.button);
    EXPECT_TRUE(mp.ImgSign.enabled);
    if (c.button) {
      EXPECT_EQ(mp.ImgSign.picture, matchpic::kSignButton);
      EXPECT_EQ(mp.ImgSign.tag, "0");
    }
    EXPECT_EQ(mp.ImgShowSign.visible, c.stamp != 0);
    if (c.stamp) {
      EXPECT_EQ(mp.ImgShowSign.picture, c.stamp);
    }
  }
}

// Three rows exist. Row 2 has no definition and row 3 is a finished round, while 0, 4 and -1 lie
// outside the list. All five must leave an empty box, not the previous round's text.
TEST_F(PanelsTest, DetailBoxStaysEmptyForRowsItCannotShow) {
  const int k = AddDef(7, QStringLiteral("周赛"));
  AddMatch(70, k, StartText(10, 0, 0));
  AddMatch(71, 0, StartText(11, 0, 0));  // not in the configuration
  auto &done = AddMatch(72, k, QString());
  done.CLastFlg = true;
  done.LStratTime = StartText(9, 0, 0);
  Split();
  // A proper round is shown first, so that there is something to empty.
  p.ShowMatchDetail(1);
  for (const std::int16_t row : {0, 2, 3, 4, -1}) {
    SCOPED_TRACE(row);
    s.match.ImgSign.enabled = false;
    p.ShowMatchDetail(row);
    EXPECT_TRUE(s.match.LblShowName.caption.isEmpty());
    EXPECT_TRUE(s.match.LblShowName.tag.isEmpty());
    EXPECT_FALSE(s.match.ImgSign.visible || s.match.ImgShowSign.visible || s.match.LblShowLeftTime.visible);
    EXPECT_TRUE(s.match.ImgSign.enabled);
  }
}

TEST_F(PanelsTest, DetailTagNamesTheAnnouncedMatchAndSignUpSendsItsId) {
  // Match 70 has no row, so display row 1 belongs to the second announced match. The tag must
  // therefore be 2, the index in CurMatch, and the request must carry the id 71. Using the row
  // number as the index would sign the player up for match 70.
  const int k = AddDef(7, QStringLiteral("周赛"));
  AddMatch(70, k, QString());  // no coming round: no row
  AddMatch(71, k, StartText(10, 0, 0));
  Split();
  p.ShowMatchDetail(1);
  EXPECT_EQ(s.match.LblShowName.tag, "2");
  // Refused by a full send ring: the button stays to be pressed again.
  req.refused = {72};
  p.OnSignClick();
  EXPECT_TRUE(s.match.ImgSign.enabled);
  EXPECT_NE(s.match.ImgSign.picture, matchpic::kSignedButton);
  req.refused.clear();
  // Once the request is queued the button is disabled and gets the tag 2, its waiting mark, so a
  // second press cannot send it again.
  p.OnSignClick();
  ASSERT_EQ(req.sent.size(), 1u);
  EXPECT_EQ(req.sent[0], std::make_pair(72, 71));
  EXPECT_FALSE(s.match.ImgSign.enabled);
  EXPECT_EQ(s.match.ImgSign.picture, matchpic::kSignedButton);
  EXPECT_EQ(s.match.ImgSign.tag, "2");
}

// Two matches exist, so only the tags 1 and 2 name one. Every other text, including an empty one
// and one that is no number, must send nothing and leave the button enabled.
TEST_F(PanelsTest, SignUpWithATagNamingNoMatchSendsNothing) {
  ManyMatches(2);
  for (const char *tag : {"", "0", "3", "-1", "x"}) {
    s.match.LblShowName.tag = tag;
    s.match.ImgSign.enabled = true;
    p.OnSignClick();
    EXPECT_TRUE(req.sent.empty()) << tag;
    EXPECT_TRUE(s.match.ImgSign.enabled) << tag;
  }
}

// A prize line is the place, a colon and the prize. The row's own table is used first, and the row
// with an empty place adds no text to the lines.
TEST_F(PanelsTest, PrizeLinesFromTheRowThenTheConfiguredTable) {
  const int k = AddDef(7, QStringLiteral("周赛"));
  AddMatch(70, k, StartText(10, 0, 0));
  m.CurMatch[1].PrizeTable = {{"第1名", "500金币+150个翡翠", "150"}, {"第2名", "300金币", ""}, {"", "", ""}};
  Split();
  p.ShowMatchDetail(1);
  // A reference to the panel's own vector, so it follows when ShowMatchDetail changes the lines.
  auto &lines = s.match.LblPrizeInfo;
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].caption, "第1名: 500金币+150个翡翠");
  EXPECT_EQ(lines[1].caption, "第2名: 300金币");
  EXPECT_TRUE(lines[0].visible && lines[1].visible);
  lines.resize(3);  // a line left from an earlier box
  lines[2].visible = true;
  lines[2].caption = "old";

  // The row's first place empty: its later rows are written, then the
  // configured table rewrites the lines.
  m.CurMatchShow[1].PrizeTable = {{"", "x", ""}, {"第2名", "300金币", ""}};
  p.ShowMatchDetail(1);
  EXPECT_EQ(lines[0].caption, "第1名: 翡翠奖励×50");
  EXPECT_EQ(lines[1].caption, "第2名: 300金币");
  EXPECT_TRUE(lines[2].caption.isEmpty());
  EXPECT_TRUE(lines[2].visible);
}

TEST_F(PanelsTest, ChoosingALineShowsItsRowOnlyWhenItHasADefinition) {
  const int k = AddDef(7, QStringLiteral("周赛"));
  AddMatch(70, k, StartText(10, 0, 0));
  AddMatch(71, 0, StartText(11, 0, 0));
  Split();
  std::int16_t page = 1;
  p.DrawMatchPage(page);
  s.match.lines[1].LblMathStart.tag = "2";
  p.OnLineClick(1);
  EXPECT_TRUE(s.match.LblShowName.caption.isEmpty());
  p.OnLineClick(0);
  EXPECT_EQ(s.match.LblShowName.caption, "云雀周赛");
  p.OnLineClick(7);
  p.OnLineClick(-1);
  EXPECT_EQ(s.match.LblShowName.caption, "云雀周赛");
}

TEST_F(PanelsTest, ShownDetailFollowsTheRoundItShows) {
  // Rows 1 to 7 are matches 100 to 106, starting one minute apart from 10:00.
  ManyMatches(7);
  OpenMatchPanel();
  p.OnLineClick(2);  // row 3, match 102
  ASSERT_EQ(s.match.LblShowInfo[0].caption, "10:02:00");
  // Signing up alters the match, and Split carries the change into the rows. The box still shows
  // the button until a refresh names its own match, 102.
  m.CurMatch[3].CMstate = 1;
  Split();
  p.RefreshSignUpDetail(103);  // another match: left alone
  EXPECT_TRUE(s.match.ImgSign.visible);
  p.RefreshSignUpDetail(102);
  EXPECT_TRUE(s.match.ImgShowSign.visible);
  EXPECT_FALSE(s.match.ImgSign.visible);

  // The round it showed is gone: the first line's row is shown.
  m.CurMatch[3].StratTime = StartText(12, 0, 0);
  Split();
  // The box looks for its round by the start time it shows. Match 102 has moved from 10:02 to
  // 12:00, so nothing fits any more and the box falls back to the round on the first line, 10:00.
  p.RefreshShownDetail(102);
  EXPECT_EQ(s.match.LblShowInfo[0].caption, "10:00:00");

  // Another match changed: the box stays on its row.
  p.OnLineClick(1);
  p.RefreshShownDetail(104);
  EXPECT_EQ(s.match.LblShowInfo[0].caption, "10:01:00");

  // Closed panel: nothing.
  p.OnCloseList(0);
  // The text x stands in for whatever the closed panel last held; a refresh that ignored the
  // panel's visibility would overwrite it.
  s.match.LblShowName.caption = "x";
  p.RefreshShownDetail(101);
  EXPECT_EQ(s.match.LblShowName.caption, "x");
}

// The box's round is found among the coming rounds only: a finished round
// of another match with the same name and time, listed first, is passed over.
TEST_F(PanelsTest, ShownDetailIsFoundAmongComingRoundsOnly) {
  // Both rows carry the same name and the same time, 11:00, so a search that did not skip finished
  // rounds would stop at row 1 and leave the box without the stamp.
  const int k = AddDef(7, QStringLiteral("周赛"));
  auto &done = AddMatch(70, k, QString());
  done.CLastFlg = true;
  done.LStratTime = StartText(11, 0, 0);
  AddMatch(71, k, StartText(11, 0, 0));
  Split();  // rows: 70 finished at 11:00, 71 coming at 11:00
  OpenMatchPanel();
  p.ShowMatchDetail(2);
  ASSERT_EQ(s.match.LblShowInfo[0].caption, "11:00:00");
  ASSERT_TRUE(s.match.ImgSign.visible);
  m.CurMatch[2].CMstate = 1;
  Split();
  p.RefreshSignUpDetail(71);
  EXPECT_TRUE(s.match.ImgShowSign.visible);
  EXPECT_FALSE(s.match.ImgSign.visible);
}
// ---- The rank list ----

TEST(DrawSortList, PagesStartsAndColours) {
  MatchRecords m;
  // Builds a list whose entry 0 is unused, so that an index equals a place. Scores fall from 999
  // for p1.
  const auto list = [](int n) {
    std::vector<NameNum> l(1);
    for (int i = 1; i <= n; ++i) l.push_back({QStringLiteral("p%1").arg(i), 1000 - i});
    return l;
  };
  struct Case {
    int entries;
    std::int32_t start, movedTo;
    const char *pageText;
    bool multi;
    int rows;
  };
  // A page holds ten places, and the start is written back as the first place of the page drawn.
  // Starts 1 and 11 already begin a page and stay. With 25 entries, 15 moves forward to 21 and 25
  // moves back to 21, where the last page begins with five rows.
  for (const Case c : {Case{10, 1, 1, "1/1", false, 10}, Case{11, 11, 11, "2/2", true, 1}, Case{25, 11, 11, "2/3", true, 10},
                       Case{25, 25, 21, "3/3", true, 5}, Case{25, 15, 21, "3/3", true, 5}, Case{1, 1, 1, "1/1", false, 1}}) {
    SCOPED_TRACE(c.entries * 100 + c.start);
    RankDrawing drawing;
    std::int32_t start = c.start;
    const auto page = DrawSortList(m, list(c.entries), start, drawing);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(start, c.movedTo);
    EXPECT_EQ(page->pageText, c.pageText);
    EXPECT_EQ(page->multiPage, c.multi);
    ASSERT_EQ(static_cast<int>(drawing.rows.size()), c.rows);
    EXPECT_EQ(drawing.rows[0].place, QString::number(c.movedTo));
    EXPECT_EQ(drawing.rows[0].name, QStringLiteral("p%1").arg(c.movedTo));
  }
  RankDrawing drawing;
  std::int32_t start = 1;
  DrawSortList(m, list(25), start, drawing);
  // The first three places have colours of their own, and from the fourth on all share one. Rows
  // stand 28 apart, at 96 and then 124.
  const std::uint32_t expected[5] = {0xE5FF, 0xFF03, 0xFFFE00, 0xFFFFFF, 0xFFFFFF};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(drawing.rows[i].color, expected[i]) << i;
  EXPECT_EQ(drawing.headColor, 0xFFFE00u);
  EXPECT_EQ(drawing.columns, (std::array<double, 3>{25, 80, 240}));
  EXPECT_DOUBLE_EQ(drawing.rows[0].top, 96);
  EXPECT_DOUBLE_EQ(drawing.rows[1].top, 124);
  EXPECT_EQ(drawing.rows[0].score, "999");

  // The drawing still holds the 25 entries from above. An empty list must give no page and also
  // mark that drawing as not drawn.
  EXPECT_FALSE(DrawSortList(m, list(0), start, drawing).has_value());
  EXPECT_FALSE(drawing.drawn);
}

// A rank strip set up for one match with 25 ranked players, p1 with 99 points down to p25 with 75.
// The player is tenth with 90, like p10. The coming round starts at 10:00 and the player's own
// round at 8:00, so a test can tell which of the two is shown.
struct RankPanelTest : PanelsTest {
  CurMatchRec *match = nullptr;
  RankPanelTest() {
    const int k = AddDef(7, QStringLiteral("周赛"));
    // The pointer goes into the CurMatch vector, so a test using this fixture must not add another
    // match while it still needs it.
    match = &AddMatch(70, k, StartText(10, 0, 0));
    for (int i = 1; i <= 25; ++i) match->RankList.push_back({QStringLiteral("p%1").arg(i), 100 - i});
    match->MyScore = 90;
    match->MyPlace = 10;
    match->MyRoundTime = StartText(8, 0, 0);
    Split();
    p.ShowRankStrip(70);
  }
  // Opens the panel to its end. ZoomEnded is what makes it visible and frees the strip again.
  void Open() {
    p.OnRankStripClick();
    p.ZoomEnded(MatchPanelId::Rank, false);
  }
};

TEST_F(RankPanelTest, OpeningARunningMatchAsksOnceAndShowsTheFirstPage) {
  // Phase 1 is a round being played, the state in which opening the panel asks the server for the
  // list and offers the refresh button.
  match->CPstate = 1;
  s.rank.LblSortInfo[0].tag = "2";
  p.OnRankStripClick();
  EXPECT_TRUE(s.rank.LblSortInfo[0].tag.isEmpty()) << "the page of the list asked for is not known yet";
  p.ZoomEnded(MatchPanelId::Rank, false);
  EXPECT_EQ(req.Count(79), 1);
  EXPECT_TRUE(s.rank.Pic_sortDetail.visible);
  EXPECT_EQ(m.RankPanelBusy, 0);
  // The leader has 99 points and the player 90, so the gap is 9.
  EXPECT_EQ(s.rank.LblSortInfo[2].caption, "9");
  EXPECT_EQ(s.rank.LblSortInfo[4].caption, "比赛规则：规则周赛");
  EXPECT_TRUE(s.rank.ImgRefresh.visible);
  EXPECT_FALSE(s.rank.ImgRefresh.enabled);
  EXPECT_EQ(s.rank.ImgRefresh.picture, matchpic::kRefreshGrey);
  EXPECT_EQ(s.rank.LblSortTime.caption, "10:00:00");
  EXPECT_EQ(s.LblshowPage[1].caption, "1/3");
  EXPECT_TRUE(s.ImgUppage[1].visible && s.ImgDownpage[1].enabled);
  ASSERT_EQ(s.rank.list.rows.size(), 10u);

  p.OnCloseList(1);
  // Closing and opening again does not restart the wait: 15000 ms are short of the 15500 needed,
  // so the request count stays at one.
  clock.ms += 15000;
  Open();
  EXPECT_EQ(req.Count(79), 1);  // within 15.5 s: no second request
}

TEST_F(RankPanelTest, OpeningAMatchNotRunningShowsTheLastRoundWithoutRefresh) {
  // Any value but 0 will do here; opening a match that is not being played has to clear a wait
  // left over from before.
  m.RankRefreshTick = 5;
  Open();
  EXPECT_EQ(req.Count(79), 0);
  EXPECT_EQ(m.RankRefreshTick, 0);
  EXPECT_FALSE(s.rank.ImgRefresh.visible);
  // With no round in play the time line shows the player's last round, 8:00, and not the coming
  // one at 10:00.
  EXPECT_EQ(s.rank.LblSortTime.caption, "08:00:00");
  p.OnRefreshClick();
  EXPECT_EQ(req.Count(79), 0);
}

// The rank strip opens the panel (a second click while it grows is
// dropped) and closes it; opening puts the refresh button into its waiting
// state, shows the time line and empties the time left.
TEST_F(RankPanelTest, StripTogglesAndStaysBusyUntilTheZoomEnds) {
  // The controls start as the opposite of what opening should leave, so each check below shows a
  // real change.
  s.rank.ImgRefresh = PanelControl{"", "0", matchpic::kRefresh, true, true};
  s.rank.LblSortInfo[3] = PanelControl{QStringLiteral("剩余5分钟"), "", 0, true, true};
  ExpectStripToggles(MatchPanelId::Rank, [this] {
    EXPECT_EQ(s.rank.ImgRefresh.tag, "2");
    EXPECT_EQ(s.rank.ImgRefresh.picture, matchpic::kRefreshGrey);
    EXPECT_FALSE(s.rank.ImgRefresh.enabled || s.rank.ImgRefresh.visible) << "not playing: no refresh";
    EXPECT_TRUE(s.rank.LblSortTime.visible);
    EXPECT_TRUE(s.rank.LblSortInfo[3].caption.isEmpty());
    EXPECT_FALSE(s.rank.LblSortInfo[3].visible);
  });
}

TEST_F(RankPanelTest, GapIsZeroForTheLeaderAndAnEmptyList) {
  // The scores alone would give 99 - 90 = 9, but the player in first place has no one ahead.
  match->MyPlace = 1;
  Open();
  EXPECT_EQ(s.rank.LblSortInfo[2].caption, "0");
  p.OnCloseList(1);
  match->MyPlace = 3;
  // One entry means an empty list, since entry 0 is unused. With no leader to compare with, the
  // gap is 0 again, and neither list nor paging is shown.
  match->RankList.resize(1);
  Open();
  EXPECT_EQ(s.rank.LblSortInfo[2].caption, "0");
  EXPECT_FALSE(s.rank.list.drawn);
  EXPECT_FALSE(s.ImgUppage[1].visible || s.LblshowPage[1].visible);
}

// None of these tags names an announced match. The strip must not be left busy, because no zoom
// would follow to free it and later clicks would be dropped.
TEST_F(RankPanelTest, NoMatchForTheStripLeavesItUsable) {
  for (const char *tag : {"", "0", "99"}) {
    s.rank.ListSortTag = tag;
    p.OnRankStripClick();
    EXPECT_FALSE(s.rank.Pic_sortDetail.visible) << tag;
    EXPECT_EQ(m.RankPanelBusy, 0) << tag;
    EXPECT_TRUE(view.zooms.empty());
  }
}

TEST_F(RankPanelTest, PagingStopsAtBothEnds) {
  // The 25 places make three pages, starting at 1, 11 and 21.
  Open();
  p.OnPrevPage(1);
  EXPECT_EQ(s.LblshowPage[1].caption, "1/3");
  p.OnNextPage(1);
  p.OnNextPage(1);
  EXPECT_EQ(s.LblshowPage[1].caption, "3/3");
  EXPECT_EQ(s.rank.list.rows.front().place, "21");
  p.OnNextPage(1);
  EXPECT_EQ(s.LblshowPage[1].caption, "3/3");
  p.OnPrevPage(1);
  EXPECT_EQ(s.LblshowPage[1].caption, "2/3");
  EXPECT_EQ(s.rank.list.rows.front().place, "11");
  // There are only two pagers, 0 and 1, so 2 must move neither.
  p.OnNextPage(2);
  EXPECT_EQ(s.LblshowPage[1].caption, "2/3");
}

TEST_F(RankPanelTest, ElevenEntriesShowPagingTenDoNot) {
  // Eleven entries with the unused entry 0 are ten ranked places, exactly one page. The eleventh
  // place added below makes the second.
  match->RankList.resize(11);
  Open();
  EXPECT_FALSE(s.ImgUppage[1].visible || s.ImgDownpage[1].visible || s.LblshowPage[1].visible);
  p.OnCloseList(1);
  match->RankList.push_back({"p11", 1});
  Open();
  EXPECT_TRUE(s.LblshowPage[1].visible);
  EXPECT_EQ(s.LblshowPage[1].caption, "1/2");
}

TEST_F(RankPanelTest, ABatchRedrawsTheFirstPageOrRenewsTheCount) {
  match->SignUpCount = 40;
  Open();
  match->RankList.push_back({"p26", 1});
  // The second argument is the place from which the batch begins. Page 1 is on show and there are
  // now 26 places, still three pages; the figures are renewed as well, place 10 of 40 signed up.
  p.RankListChanged(70, 26);
  EXPECT_EQ(s.LblshowPage[1].caption, "1/3");
  EXPECT_EQ(s.rank.LblSortInfo[0].caption, "10/40");
  EXPECT_EQ(s.rank.LblSortInfo[1].caption, "90");
  p.OnNextPage(1);
  for (int i = 0; i < 10; ++i) match->RankList.push_back({"q", 0});
  // Ten more make 36 places and four pages. The batch begins at 27, beyond page 1, so the player
  // stays on page 2 and only the page count changes.
  p.RankListChanged(70, 27);
  EXPECT_EQ(s.LblshowPage[1].caption, "2/4");
  EXPECT_EQ(s.rank.list.rows.front().place, "11");
  match->MyPlace = 0;
  p.RankListChanged(70, 27);
  EXPECT_EQ(s.rank.LblSortInfo[0].caption, "无排名");

  // A batch from place 10 still starts within page 1: page 1 is drawn again.
  p.RankListChanged(70, 10);
  EXPECT_EQ(s.rank.list.rows.front().place, "1");
  // Forty places make four whole pages; the strip comes back with a batch.
  p.OnNextPage(1);
  match->RankList.resize(41);
  s.ImgShowSort.visible = s.ImgShowSort.enabled = false;
  p.RankListChanged(70, 31);
  EXPECT_EQ(s.LblshowPage[1].caption, "2/4");
  EXPECT_TRUE(s.ImgShowSort.visible);
  EXPECT_TRUE(s.ImgShowSort.enabled);
}

// However long the program has run: the millisecond counter's 32 bits turn
// negative after 24.8 days and wrap to 0 after 49.7.
TEST_F(RankPanelTest, RefreshWaitsForTheClock) {
  match->CPstate = 1;
  const std::int64_t twoPow31 = std::int64_t{1} << 31;
  // The starts place the counter's turns inside the waits. The second turns negative 5 seconds
  // into the first wait, the third is negative from the beginning, and the fourth wraps to 0 after
  // 20 seconds, during the second wait.
  for (const std::int64_t start : {std::int64_t{100000}, twoPow31 - 5000, twoPow31 + 5000, 2 * twoPow31 - 20000}) {
    SCOPED_TRACE(start);
    clock.ms = start;
    // Clears the wait left by the previous start, so that opening asks again.
    m.RankRefreshTick = 0;
    const int asked = req.Count(79);
    Open();
    // Must come before the clock moves on, because it ties the server time to the present tick.
    ClockAt(At(10, 5, 0));
    // 16000 ms pass the limit of 15500, so the button is ready again.
    clock.ms += 16000;
    p.RefreshLeftTime();
    EXPECT_EQ(m.RankRefreshTick, 0);
    EXPECT_TRUE(s.rank.ImgRefresh.enabled);
    EXPECT_EQ(s.rank.ImgRefresh.picture, matchpic::kRefresh);
    EXPECT_EQ(s.rank.ImgRefresh.tag, "0");
    p.OnRefreshClick();
    // One request came from opening the panel and one from this click.
    EXPECT_EQ(req.Count(79), asked + 2);
    EXPECT_FALSE(s.rank.ImgRefresh.enabled);
    EXPECT_EQ(s.rank.ImgRefresh.tag, "2");
    EXPECT_TRUE(s.rank.LblSortInfo[0].tag.isEmpty());
    // The click began a new wait: after 15 seconds the button is still grey, and one second more
    // makes 16 and frees it.
    clock.ms += 15000;
    p.RefreshLeftTime();
    EXPECT_FALSE(s.rank.ImgRefresh.enabled);
    clock.ms += 1000;
    p.RefreshLeftTime();
    EXPECT_TRUE(s.rank.ImgRefresh.enabled);
    p.OnCloseList(1);
  }
}

// ---- Strips, busy guards, zoom ----

TEST_F(PanelsTest, MatchStripTogglesAndStaysBusyUntilTheZoomEnds) {
  ManyMatches(12);
  // The panel's tag keeps the page last shown, so it opens on page 3, whose first row is 11 and
  // starts at 10:10.
  s.match.Pic_matchDetail.tag = "3";
  ExpectStripToggles(MatchPanelId::Match, [this] {
    EXPECT_EQ(s.LblshowPage[0].caption, "3/3");
    EXPECT_EQ(s.match.LblShowInfo[0].caption, "10:10:00");
  });
}

TEST_F(PanelsTest, AZoomStoppedOnLeavingLeavesThePanelHidden) {
  ManyMatches(2);
  p.OnMatchStripClick();
  EXPECT_TRUE(s.match.zooming);
  EXPECT_FALSE(p.ZoomMustStop());
  // The view is expected to ask ZoomMustStop while a panel grows. Leaving the table makes it
  // answer yes, and the view then reports the zoom as ended with the stopped flag set.
  d.session.LeaveRequested = -1;
  EXPECT_TRUE(p.ZoomMustStop());
  p.ZoomEnded(MatchPanelId::Match, true);
  EXPECT_FALSE(s.match.Pic_matchDetail.visible || s.match.zooming);
  // A stopped zoom has to free the strip too, or the panel could not be opened the next time.
  EXPECT_EQ(m.MatchPanelBusy, 0);
}

TEST_F(PanelsTest, APanelHiddenWhileItGrowsStaysHidden) {
  ManyMatches(2);
  p.ShowRankStrip(100);
  for (const MatchPanelId panel : {MatchPanelId::Match, MatchPanelId::Rank}) {
    if (panel == MatchPanelId::Match) {
      p.OnMatchStripClick();
    } else {
      p.OnRankStripClick();
    }
    // Hiding comes before the zoom's ordinary end, and that late end must not bring the panel
    // back. Both busy marks are summed, so neither strip may stay blocked.
    p.HidePanels();  // Esc on the table meanwhile
    p.ZoomEnded(panel, false);
    EXPECT_FALSE(s.match.Pic_matchDetail.visible || s.rank.Pic_sortDetail.visible);
    EXPECT_FALSE(s.rank.list.drawn);
    EXPECT_EQ(m.MatchPanelBusy + m.RankPanelBusy, 0);
  }
}

TEST_F(PanelsTest, OpeningOnePanelHidesTheOther) {
  ManyMatches(2);
  p.ShowRankStrip(100);
  p.OnRankStripClick();
  p.ZoomEnded(MatchPanelId::Rank, false);
  OpenMatchPanel();
  EXPECT_FALSE(s.rank.Pic_sortDetail.visible);
  // The other panel goes at the click itself, before the new one has finished growing.
  p.OnRankStripClick();
  EXPECT_FALSE(s.match.Pic_matchDetail.visible);
}

// Paging past either end changes nothing: not the page, not the line the
// player chose for the detail box.
TEST_F(PanelsTest, MatchPagingStopsAtBothEnds) {
  ManyMatches(12);
  OpenMatchPanel();
  p.OnLineClick(2);
  ASSERT_EQ(s.match.LblShowInfo[0].caption, "10:02:00");
  p.OnPrevPage(0);
  EXPECT_EQ(s.match.Pic_matchDetail.tag, "1");
  EXPECT_EQ(s.match.LblShowInfo[0].caption, "10:02:00");
  p.OnNextPage(0);
  p.OnNextPage(0);
  EXPECT_EQ(s.match.Pic_matchDetail.tag, "3");
  EXPECT_EQ(s.match.LblShowInfo[0].caption, "10:10:00");
  // The same check at the other end: page 3 holds rows 11 and 12, and the second of them, 10:11,
  // stays chosen.
  p.OnLineClick(1);
  ASSERT_EQ(s.match.LblShowInfo[0].caption, "10:11:00");
  p.OnNextPage(0);
  EXPECT_EQ(s.match.Pic_matchDetail.tag, "3");
  EXPECT_EQ(s.match.LblShowInfo[0].caption, "10:11:00");
}

TEST_F(PanelsTest, StripButtonSlidesTheStrip) {
  ManyMatches(1);
  m.CurMatchName = QStringLiteral("周赛");
  p.ShowMatchStrips();
  EXPECT_EQ(s.ImgShowMatch.caption, "云雀周赛");
  EXPECT_EQ(s.match.ImgMatchListName.caption, "周赛");
  EXPECT_TRUE(s.ImgOpenMatchBtn.visible && s.ImgOpenMatchBtn.enabled);
  // The button hides the strip and moves into its place, from 97 to 3; the next click brings both
  // back. Its picture differs between the two states.
  p.OnOpenMatchBtnClick();
  EXPECT_FALSE(s.ImgShowMatch.visible);
  EXPECT_EQ(s.ImgOpenMatchBtn.picture, matchpic::kStripButtonHidden);
  EXPECT_DOUBLE_EQ(s.ImgOpenMatchBtnLeft, 3);
  p.OnOpenMatchBtnClick();
  EXPECT_TRUE(s.ImgShowMatch.visible);
  EXPECT_EQ(s.ImgOpenMatchBtn.picture, matchpic::kStripButtonShown);
  EXPECT_DOUBLE_EQ(s.ImgOpenMatchBtnLeft, 97);
  p.HideMatchUi();
  EXPECT_FALSE(s.ImgShowMatch.visible || s.ImgShowMatch.enabled || s.ImgOpenMatchBtn.visible ||
               s.ImgOpenMatchBtn.enabled || s.ImgShowSort.visible);
}

// Only the margin of 3 is scaled. The button stands 94 pixels right of the strip at either scale,
// so here it is at 2.34375 + 94 = 96.34375.
TEST(MatchPanelsScale, StripsArePlacedInScaledPixels) {
  MatchRecords m;
  ClientData d;
  PanelClock clock;
  RecordingRequests req;
  RecordingPanelsView view;
  MatchPanels p{m, d, clock, req, view, 0.78125};
  EXPECT_DOUBLE_EQ(p.state().ImgShowMatchLeft, 3 * 0.78125);
  EXPECT_DOUBLE_EQ(p.state().ImgOpenMatchBtnLeft, 3 * 0.78125 + 94);
}

// The reset puts every control of the panels back into its empty starting
// state, whatever each showed before: everything it names is set, nothing
// is left from the last configuration.
TEST_F(PanelsTest, ResetEmptiesAndHidesEverything) {
  ManyMatches(12);
  OpenMatchPanel();
  // Every control showing, enabled and holding something.
  const PanelControl dirty{QStringLiteral("x"), QStringLiteral("1"), 99, true, true};
  for (PanelControl *c : {&s.ImgShowMatch, &s.ImgShowSort, &s.ImgOpenMatchBtn, &s.match.Pic_matchDetail,
                          &s.match.ImgMatchListName, &s.match.LblShowName, &s.match.LblNote, &s.match.LblPrizeTip,
                          &s.match.LblShowLeftTime, &s.match.ImgSign, &s.match.ImgShowSign, &s.match.LMatchShow,
                          &s.rank.Pic_sortDetail, &s.rank.ImgRefresh})
    *c = dirty;
  for (auto &line : s.match.lines)
    for (PanelControl *c : {&line.ImgMatch, &line.LblMathName, &line.LblMathStart, &line.LblMathLeft, &line.LblMathNum})
      *c = dirty;
  for (auto *group : {&s.match.LblShowTip, &s.match.LblShowInfo})
    for (PanelControl &c : *group) c = dirty;
  for (PanelControl &c : s.match.LblInfoLMatch) c = dirty;
  for (PanelControl &c : s.rank.LblSortInfo) c = dirty;
  s.match.LblPrizeInfo.assign(3, dirty);
  for (auto *group : {&s.ImgUppage, &s.ImgDownpage, &s.LblshowPage, &s.ImgCloseList})
    for (PanelControl &c : *group) c = dirty;
  s.ImgShowMatchLeft = s.ImgOpenMatchBtnLeft = 40;
  s.rank.ListSortTag = QStringLiteral("100");
  s.rank.list.drawn = true;
  s.rank.list.rows.resize(2);

  p.ResetMatchUi();

  // In the table an empty pair of braces means that the field is not checked, whereas this empty
  // string means that the text must be empty. Mixing them up would silently drop a check.
  const QString none;
  const struct {
    const char *name;
    const PanelControl &c;
    std::optional<QString> caption, tag;
    std::optional<int> picture;
    std::optional<bool> visible, enabled;
  } cases[] = {
      {"ImgShowMatch", s.ImgShowMatch, {}, {}, {}, false, {}},
      {"ImgShowSort", s.ImgShowSort, {}, {}, {}, false, {}},
      {"ImgOpenMatchBtn", s.ImgOpenMatchBtn, {}, {}, {}, false, false},
      {"Pic_matchDetail", s.match.Pic_matchDetail, {}, none, {}, false, {}},
      {"Pic_sortDetail", s.rank.Pic_sortDetail, {}, {}, {}, false, {}},
      {"LMatchShow", s.match.LMatchShow, {}, {}, {}, false, {}},
      {"ImgUppage(1)", s.ImgUppage[1], {}, QStringLiteral("0"), matchpic::kRankUp, false, false},
      {"ImgDownpage(1)", s.ImgDownpage[1], {}, QStringLiteral("0"), matchpic::kRankDown, false, false},
      {"LblshowPage(1)", s.LblshowPage[1], QStringLiteral("1/1"), {}, {}, false, {}},
      {"ImgSign", s.match.ImgSign, {}, {}, {}, false, {}},
      {"ImgShowSign", s.match.ImgShowSign, {}, {}, {}, false, {}},
      // The match panel's paging keeps its visibility.
      {"ImgUppage(0)", s.ImgUppage[0], {}, QStringLiteral("0"), matchpic::kMatchUpGrey, true, false},
      {"ImgDownpage(0)", s.ImgDownpage[0], {}, QStringLiteral("0"), matchpic::kMatchDownGrey, true, false},
      {"LblshowPage(0)", s.LblshowPage[0], QStringLiteral("1/1"), {}, {}, true, {}},
      {"ImgCloseList(0)", s.ImgCloseList[0], {}, QStringLiteral("0"), matchpic::kCloseNormal, {}, {}},
      {"ImgCloseList(1)", s.ImgCloseList[1], {}, QStringLiteral("0"), matchpic::kCloseNormal, {}, {}},
      {"LblSortInfo(0)", s.rank.LblSortInfo[0], none, none, {}, {}, {}},
      {"ImgMatchListName", s.match.ImgMatchListName, {}, {}, {}, true, {}},
      {"LblShowName", s.match.LblShowName, none, {}, {}, {}, {}},
      {"LblPrizeTip", s.match.LblPrizeTip, {}, {}, {}, false, {}},
      {"LblNote", s.match.LblNote, none, {}, {}, {}, {}},
      {"LblShowLeftTime", s.match.LblShowLeftTime, none, {}, {}, {}, {}},
      {"ImgRefresh", s.rank.ImgRefresh, {}, QStringLiteral("2"), matchpic::kRefreshGrey, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.caption) EXPECT_EQ(c.c.caption, *c.caption);
    if (c.tag) EXPECT_EQ(c.c.tag, *c.tag);
    if (c.picture) EXPECT_EQ(c.c.picture, *c.picture);
    if (c.visible) EXPECT_EQ(c.c.visible, *c.visible);
    if (c.enabled) EXPECT_EQ(c.c.enabled, *c.enabled);
  }
  for (const PanelControl &l : s.match.LblInfoLMatch) EXPECT_FALSE(l.visible || !l.caption.isEmpty());
  for (const PanelControl &l : s.match.LblPrizeInfo) EXPECT_FALSE(l.visible || !l.caption.isEmpty());
  for (const PanelControl &l : s.match.LblShowTip) EXPECT_FALSE(l.visible);
  for (const PanelControl &l : s.match.LblShowInfo) EXPECT_TRUE(l.caption.isEmpty());
  for (int i = 1; i < 5; ++i) EXPECT_TRUE(s.rank.LblSortInfo[i].caption.isEmpty()) << i;
  for (const auto &line : s.match.lines) {
    EXPECT_TRUE(line.LblMathName.tag.isEmpty());
    for (const PanelControl *c : {&line.LblMathName, &line.LblMathStart, &line.LblMathLeft, &line.LblMathNum})
      EXPECT_TRUE(c->caption.isEmpty());
    EXPECT_EQ(line.ImgMatch.picture, matchpic::kRowNormal);
    EXPECT_EQ(line.ImgMatch.tag, "0");
  }
  // The rank list: emptied, naming no match.
  EXPECT_TRUE(s.rank.ListSortTag.isEmpty());
  EXPECT_FALSE(s.rank.list.drawn);
  EXPECT_TRUE(s.rank.list.rows.empty());
  // The strip and its button back at the table's left edge.
  EXPECT_DOUBLE_EQ(s.ImgShowMatchLeft, 3);
  EXPECT_DOUBLE_EQ(s.ImgOpenMatchBtnLeft, 97);
}

// ---- Hover, drag, keys ----

TEST_F(PanelsTest, HoverLoadsEachPictureOnce) {
  ManyMatches(12);
  OpenMatchPanel();
  const int before = view.changes;
  // The second hover finds the tag already set and does nothing, so the view hears of one change.
  // The same holds for the two moves over the panel below: only the first restores the picture.
  p.OnButtonHover(HoverButton::DownMatch);
  p.OnButtonHover(HoverButton::DownMatch);
  EXPECT_EQ(s.ImgDownpage[0].picture, matchpic::kMatchDownHover);
  EXPECT_EQ(view.changes, before + 1);
  p.OnMatchPanelMove(0, 10, 10);
  p.OnMatchPanelMove(0, 11, 10);
  EXPECT_EQ(s.ImgDownpage[0].picture, matchpic::kMatchDown);
  EXPECT_EQ(view.changes, before + 2);

  struct Case {
    HoverButton b;
    int line;
    const PanelControl *c;
    int hover;
  };
  // All four buttons are left hovered together, and a single move over the panel must restore them
  // all, including a list line other than the first.
  for (const Case c : {Case{HoverButton::CloseMatch, 0, &s.ImgCloseList[0], matchpic::kCloseHover},
                       Case{HoverButton::UpMatch, 0, &s.ImgUppage[0], matchpic::kMatchUpHover},
                       Case{HoverButton::Row, 4, &s.match.lines[4].ImgMatch, matchpic::kRowHover},
                       Case{HoverButton::Sign, 0, &s.match.ImgSign, matchpic::kSignHover}}) {
    p.OnButtonHover(c.b, c.line);
    EXPECT_EQ(c.c->picture, c.hover);
    EXPECT_EQ(c.c->tag, "1");
  }
  p.OnMatchPanelMove(0, 0, 0);
  EXPECT_EQ(s.match.lines[4].ImgMatch.picture, matchpic::kRowNormal);
  EXPECT_EQ(s.ImgCloseList[0].picture, matchpic::kCloseNormal);
  EXPECT_EQ(s.match.ImgSign.picture, matchpic::kSignButton);
}

// Each button's hover picture, loaded once however often the mouse moves
// over it, and whether a move over its panel puts the normal one back: the
// paging, sign-up and refresh buttons only while shown and enabled, the
// close buttons and the list lines always.
TEST_F(PanelsTest, EachButtonHoversOnceAndGoesBackByItsRule) {
  using enum HoverButton;
  using namespace matchpic;
  const struct {
    const char *name;
    HoverButton b;
    int line;
    PanelControl *c;
    MatchPanelId panel;
    int normal, hover;
    bool onlyShownAndEnabled;
  } cases[] = {
      {"ImgCloseList(0)", CloseMatch, 0, &s.ImgCloseList[0], MatchPanelId::Match, kCloseNormal, kCloseHover, false},
      {"ImgCloseList(1)", CloseRank, 0, &s.ImgCloseList[1], MatchPanelId::Rank, kCloseNormal, kCloseHover, false},
      {"ImgUppage(0)", UpMatch, 0, &s.ImgUppage[0], MatchPanelId::Match, kMatchUp, kMatchUpHover, true},
      {"ImgUppage(1)", UpRank, 0, &s.ImgUppage[1], MatchPanelId::Rank, kRankUp, kRankUpHover, true},
      {"ImgDownpage(0)", DownMatch, 0, &s.ImgDownpage[0], MatchPanelId::Match, kMatchDown, kMatchDownHover, true},
      {"ImgDownpage(1)", DownRank, 0, &s.ImgDownpage[1], MatchPanelId::Rank, kRankDown, kRankDownHover, true},
      {"ImgMatch(3)", Row, 3, &s.match.lines[3].ImgMatch, MatchPanelId::Match, kRowNormal, kRowHover, false},
      {"ImgSign", Sign, 0, &s.match.ImgSign, MatchPanelId::Match, kSignButton, kSignHover, true},
      {"ImgRefresh", Refresh, 0, &s.rank.ImgRefresh, MatchPanelId::Rank, kRefresh, kRefreshHover, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Shown and enabled, hidden, disabled when the mouse goes back to the panel.
    for (int state = 0; state < 3; ++state) {
      *c.c = PanelControl{"", "0", c.normal, true, true};
      // Taken again for each state, after the control was set by hand, so only the hover itself is
      // counted.
      const int before = view.changes;
      p.OnButtonHover(c.b, c.line);
      p.OnButtonHover(c.b, c.line);
      EXPECT_EQ(c.c->picture, c.hover);
      EXPECT_EQ(c.c->tag, "1");
      EXPECT_EQ(view.changes, before + 1) << "the hover picture loads once";
      // Changed only after the hover, because a hidden arrow would not take the hover picture in
      // the first place.
      c.c->visible = state != 1;
      c.c->enabled = state != 2;
      if (c.panel == MatchPanelId::Match) {
        p.OnMatchPanelMove(0, 5, 5);
      } else {
        p.OnRankPanelMove(0, 5, 5);
      }
      // State 0 is shown and enabled, 1 hidden, 2 disabled. A hidden list line still goes back to
      // normal, while a hidden sign-up button keeps its hover picture and the tag 1.
      const bool back = state == 0 || !c.onlyShownAndEnabled;
      EXPECT_EQ(c.c->picture, back ? c.normal : c.hover) << state;
      EXPECT_EQ(c.c->tag, back ? "0" : "1") << state;
    }
  }
}

TEST_F(PanelsTest, WaitingButtonsKeepTheirPictureAndHiddenArrowsDoNotHover) {
  ManyMatches(2);
  OpenMatchPanel();
  // A tag of 2 marks a button waiting for an answer. A move over the panel restores hovered
  // buttons, tag 1, and must leave this one with its own picture.
  p.OnSignClick();
  p.OnMatchPanelMove(0, 0, 0);
  EXPECT_EQ(s.match.ImgSign.picture, matchpic::kSignedButton);
  EXPECT_EQ(s.match.ImgSign.tag, "2");
  s.rank.Pic_sortDetail.visible = true;
  s.rank.ImgRefresh = PanelControl{"", "2", matchpic::kRefreshGrey, true, false};
  p.OnRankPanelMove(0, 0, 0);
  EXPECT_EQ(s.rank.ImgRefresh.picture, matchpic::kRefreshGrey);
  p.OnButtonHover(HoverButton::UpRank);
  EXPECT_NE(s.ImgUppage[1].tag, "1");
}

TEST_F(PanelsTest, DragMovesPastFivePixelsAndReleaseMovesTheRest) {
  struct Case {
    MatchPanelId panel;
    double x, y;
    bool moves;
  };
  // Five pixels along either axis and in either direction start a drag: 4 across and 3 down do
  // not, 5 across does, and neither 4 nor 5 up differs from that rule.
  for (const Case c : {Case{MatchPanelId::Match, 104, 103, false}, Case{MatchPanelId::Match, 105, 100, true},
                       Case{MatchPanelId::Rank, 100, 96, false}, Case{MatchPanelId::Rank, 100, 95, true}}) {
    p.OnPanelPress(c.panel, 1, 100, 100);
    // A move with another button than the left one held drags nothing.
    EXPECT_FALSE((c.panel == MatchPanelId::Match ? p.OnMatchPanelMove(2, 130, 130) : p.OnRankPanelMove(2, 130, 130)));
    const auto mv = c.panel == MatchPanelId::Match ? p.OnMatchPanelMove(1, c.x, c.y) : p.OnRankPanelMove(1, c.x, c.y);
    EXPECT_EQ(mv.has_value(), c.moves) << c.x << "," << c.y;
    if (mv) {
      EXPECT_DOUBLE_EQ(mv->dx, c.x - 100);
      EXPECT_DOUBLE_EQ(mv->dy, c.y - 100);
    }
    // The release reports the whole offset from the press point, even below five pixels and even
    // after a move was reported, so a small shift is not lost.
    const auto rel = p.OnPanelRelease(c.panel, 1, c.x, c.y);
    ASSERT_TRUE(rel.has_value());
    EXPECT_DOUBLE_EQ(rel->dx, c.x - 100);
    // Released: moves no longer drag.
    EXPECT_FALSE((c.panel == MatchPanelId::Match ? p.OnMatchPanelMove(1, 200, 200) : p.OnRankPanelMove(1, 200, 200)));
  }
  // Only the left button drags.
  p.OnPanelPress(MatchPanelId::Rank, 2, 0, 0);
  // The press came from another button, so a later move with the left one held has no drag to
  // continue.
  EXPECT_FALSE(p.OnRankPanelMove(1, 50, 50).has_value());
  EXPECT_FALSE(p.OnPanelRelease(MatchPanelId::Rank, 2, 50, 50).has_value());
}

TEST_F(PanelsTest, SmallRankDragKeepsTheHoverPictures) {
  s.rank.Pic_sortDetail.visible = true;
  p.OnButtonHover(HoverButton::CloseRank);
  p.OnPanelPress(MatchPanelId::Rank, 1, 10, 10);
  // Two pixels are too few to drag, but the left button is down, so the move does not count as
  // plain hovering and the close button stays lit until after the release.
  p.OnRankPanelMove(1, 12, 12);
  EXPECT_EQ(s.ImgCloseList[1].picture, matchpic::kCloseHover);
  p.OnPanelRelease(MatchPanelId::Rank, 1, 12, 12);
  p.OnRankPanelMove(0, 12, 12);
  EXPECT_EQ(s.ImgCloseList[1].picture, matchpic::kCloseNormal);
}

TEST_F(PanelsTest, EscHidesTheVisiblePanelOnly) {
  ManyMatches(2);
  OpenMatchPanel();
  const int before = view.changes;
  // Key 27 is Esc. It acts only on the panel it is sent to, and only while that panel is visible;
  // the 13 sent below must do nothing.
  p.OnPanelKey(MatchPanelId::Rank, 27);  // hidden: nothing
  EXPECT_EQ(view.changes, before);
  p.OnPanelKey(MatchPanelId::Match, 13);
  EXPECT_TRUE(s.match.Pic_matchDetail.visible);
  p.OnPanelKey(MatchPanelId::Match, 27);
  EXPECT_FALSE(s.match.Pic_matchDetail.visible);

  OpenMatchPanel();
  p.HidePanels();
  EXPECT_FALSE(s.match.Pic_matchDetail.visible);
}

TEST_F(PanelsTest, TableMoveResetsTheStripButtonOnce) {
  ManyMatches(1);
  p.ShowMatchStrips();
  // The strip is shown here, so the button uses the hover picture for that state.
  p.OnButtonHover(HoverButton::OpenMatchBtn);
  EXPECT_EQ(s.ImgOpenMatchBtn.picture, matchpic::kStripButtonShownHover);
  const int before = view.changes;
  p.OnTableMouseMove();
  p.OnTableMouseMove();
  EXPECT_EQ(s.ImgOpenMatchBtn.picture, matchpic::kStripButtonShown);
  EXPECT_EQ(view.changes, before + 1);
  // With the strip hidden, leaving the button must restore the hidden state's picture and not the
  // one for a shown strip.
  p.OnOpenMatchBtnClick();
  p.OnButtonHover(HoverButton::OpenMatchBtn);
  EXPECT_EQ(s.ImgOpenMatchBtn.picture, matchpic::kStripButtonHiddenHover);
  p.OnTableMouseMove();
  EXPECT_EQ(s.ImgOpenMatchBtn.picture, matchpic::kStripButtonHidden);

  p.HideAll();
  EXPECT_FALSE(s.ImgShowMatch.visible || s.ImgOpenMatchBtn.visible || s.ImgShowSort.visible);
}

}  // namespace
}  // namespace mj::testing
