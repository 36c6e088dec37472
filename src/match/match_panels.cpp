// Drawing the panels: the match list page, the detail box, the rank list
// and the strips. The clicks are in match_panel_input.cpp, the clock in
// match_panel_clock.cpp.
#include "match/match_frame.h"
#include "match/match_list.h"
#include "match/match_panel_layout.h"
#include "match/match_panels.h"

#include "session/number_text.h"

#include <QStringList>

#include <algorithm>

namespace mj {

namespace {

// Turns the tournament records into the state of the panel controls, which the view repaints when
// told that it changed. Rows run from a display row to its definition and then into list lines,
// the detail box or the finished-round pop-up. Tags carry numbers between calls: the page shown,
// the display row behind a line and the page counts. A list redraw empties the detail box, so a
// caller that wants the box kept must save its texts first and fill it again afterwards. Records
// are counted from 1, and 0 means that nothing was found.
const QString kBrand = QStringLiteral("云雀");
// Shared by the drawing and by the page count in RankListChanged, so both split the list at the
// same places.
constexpr int kRanksPerPage = 10;
// Prize lines the detail box grows to at most; a longer table shows its
// first rows.
constexpr int kMaxPrizeLines = 64;

// The tag survives, so code that needs it gone has to clear it separately.
void Clear(PanelControl &c) {
  c.caption.clear();
  c.visible = false;
}

// A list line's texts emptied and its frame back to the normal picture.
void EmptyLine(MatchListLine &line) {
  // The start label's tag and the visible flags are not touched here; DrawMatchPage resets those
  // itself, because FirstLineRow reads that tag as a row number.
  line.LblMathName.tag.clear();
  line.LblMathName.caption.clear();
  line.LblMathStart.caption.clear();
  line.LblMathLeft.caption.clear();
  line.LblMathNum.caption.clear();
  line.ImgMatch.picture = matchpic::kRowNormal;
  line.ImgMatch.tag = QStringLiteral("0");
}

// The number text of a score.
QString ScoreText(double v) { return QString::number(v, 'g', 15); }

}  // namespace

// Reads back a number that a control keeps as text in its tag.
std::int32_t TagNumber(const QString &tag) { return RoundHalfEven32(NumericValue(tag)); }

// The records, clock, requests and view are held by reference and must outlive this object. The
// view must already accept PanelsChanged, since the reset at the end of the body calls it.
MatchPanels::MatchPanels(MatchRecords &m, ClientData &d, Clock &clock, MatchRequests &requests,
                         MatchPanelsView &view, double scaleX)
    : m_(m), d_(d), clock_(clock), requests_(requests), view_(view), scaleX_(scaleX) {
  static const char16_t *const kTips[4] = {u"开赛时间：", u"人数限制：", u"比赛时长：", u"报名费用："};
  // Set once here: later resets switch these captions' visibility but leave their text alone.
  for (int i = 0; i < 4; ++i) s_.match.LblShowTip[i].caption = QString::fromUtf16(kTips[i]);
  s_.match.LblPrizeTip.caption = QStringLiteral("比赛奖励：");
  s_.ImgShowMatch.enabled = s_.ImgShowSort.enabled = false;
  s_.ImgOpenMatchBtn.enabled = false;
  s_.ImgOpenMatchBtn.picture = matchpic::kStripButtonShown;
  s_.match.ImgMatchListName.picture = matchpic::kListTitle;
  ResetMatchUi();
}

// Index 0 counts as no definition. Both the announced count and the real vector size bound the
// index, so a count ahead of its data gives null. The pointer goes stale when AllMatch is resized.
const AllMatchRec *MatchPanels::Def(std::int32_t k) const {
  if (k < 1 || k > m_.AllMatchNum || k >= static_cast<std::int32_t>(m_.AllMatch.size())) return nullptr;
  return &m_.AllMatch[k];
}

// Same 1-based bounds as Def, over the display rows; FindShownRow relies on the null past the end
// to stop its loop.
const CurMatchRec *MatchPanels::ShowRow(std::int32_t r) const {
  if (r < 1 || r > m_.CurMatchShowNum || r >= static_cast<std::int32_t>(m_.CurMatchShow.size())) return nullptr;
  return &m_.CurMatchShow[r];
}

std::int16_t MatchPanels::CurIndexOf(std::int32_t id) const {
  // Entry 0 is not searched. An empty vector gives -1 here, so the loop does not run and the
  // answer is 0.
  const int n = std::min<int>(m_.CurMatchNum, static_cast<int>(m_.CurMatch.size()) - 1);
  for (int i = 1; i <= n; ++i)
    if (m_.CurMatch[i].CId == id) return static_cast<std::int16_t>(i);
  return 0;
}

// Hands out the record inside CurMatch itself, so the pointer must not be kept across a change of
// that vector's size.
CurMatchRec *MatchPanels::CurById(std::int32_t id) {
  const std::int16_t i = CurIndexOf(id);
  return i > 0 ? &m_.CurMatch[i] : nullptr;
}

// Must build the same text as the name captions in ShowRowDetail, because FindShownRow compares
// the two for equality. Without a definition only the prefix remains.
QString MatchPanels::MatchTitle(const CurMatchRec &row) const {
  const AllMatchRec *a = Def(row.AllMatchIdx);
  return kBrand + (a ? a->na : QString());
}

// In the paired controls index 0 belongs to the match list and index 1 to the rank list. The view
// is told once, after all fields are set.
void MatchPanels::ResetMatchUi() {
  auto &mp = s_.match;
  auto &rp = s_.rank;
  mp.Pic_matchDetail.visible = mp.zooming = false;
  mp.Pic_matchDetail.tag.clear();
  rp.Pic_sortDetail.visible = rp.zooming = false;
  rp.Pic_sortDetail.tag.clear();
  s_.ImgShowMatch.visible = s_.ImgShowSort.visible = false;
  s_.ImgShowMatch.caption = kBrand;
  s_.ImgShowMatch.tag = QStringLiteral("0");
  s_.ImgShowSort.caption = QStringLiteral(" ");
  s_.ImgShowSort.tag = QStringLiteral("0");
  s_.ImgShowMatchLeft = 3 * scaleX_;
  // The left margin scales but the offset to the button does not: a scale of 1 gives 3 and 97, a
  // scale of 2 gives 6 and 100.
  s_.ImgOpenMatchBtnLeft = s_.ImgShowMatchLeft + 94;
  s_.ImgOpenMatchBtn.visible = s_.ImgOpenMatchBtn.enabled = false;
  mp.LMatchShow.visible = false;
  for (auto &l : mp.LblInfoLMatch) Clear(l);
  for (int i = 0; i < 2; ++i) {
    s_.ImgUppage[i].enabled = s_.ImgDownpage[i].enabled = false;
    s_.ImgUppage[i].tag = s_.ImgDownpage[i].tag = QStringLiteral("0");
    s_.LblshowPage[i].caption = QStringLiteral("1/1");
    s_.ImgCloseList[i].tag = QStringLiteral("0");
    s_.ImgCloseList[i].picture = matchpic::kCloseNormal;
    s_.ImgCloseList[i].visible = true;
  }
  s_.ImgUppage[1].visible = s_.ImgDownpage[1].visible = s_.LblshowPage[1].visible = false;
  s_.ImgUppage[0].picture = matchpic::kMatchUpGrey;
  s_.ImgDownpage[0].picture = matchpic::kMatchDownGrey;
  s_.ImgUppage[1].picture = matchpic::kRankUp;
  s_.ImgDownpage[1].picture = matchpic::kRankDown;
  mp.ImgSign.visible = mp.ImgShowSign.visible = false;
  rp.LblSortInfo[0].tag.clear();
  mp.ImgMatchListName.visible = true;
  mp.ImgMatchListName.caption = kBrand;
  for (auto &line : mp.lines) EmptyLine(line);
  mp.LblShowName.caption.clear();
  for (auto &t : mp.LblShowTip) t.visible = false;
  for (auto &v : mp.LblShowInfo) v.caption.clear();
  for (auto &p : mp.LblPrizeInfo) Clear(p);
  mp.LblPrizeTip.visible = false;
  mp.LblNote.caption.clear();
  mp.LblShowLeftTime.caption.clear();
  rp.ListSortTag.clear();
  rp.list = RankDrawing{};
  for (auto &l : rp.LblSortInfo) l.caption.clear();
  rp.ImgRefresh.tag = QStringLiteral("2");
  rp.ImgRefresh.picture = matchpic::kRefreshGrey;
  rp.ImgRefresh.enabled = rp.ImgRefresh.visible = false;
  Changed();
}

// Touches the strips and their button; an open panel keeps its own visible flag.
void MatchPanels::HideMatchUi() {
  s_.ImgShowMatch.visible = s_.ImgShowSort.visible = false;
  s_.ImgShowMatch.enabled = s_.ImgShowSort.enabled = false;
  s_.ImgOpenMatchBtn.visible = s_.ImgOpenMatchBtn.enabled = false;
  Changed();
}

// The rank strip is not raised here; RankListChanged does that when ranks arrive.
void MatchPanels::ShowMatchStrips() {
  s_.ImgShowMatch.caption = kBrand + m_.CurMatchName;
  s_.match.ImgMatchListName.caption = m_.CurMatchName;
  s_.ImgShowMatch.visible = s_.ImgShowMatch.enabled = true;
  s_.ImgOpenMatchBtn.tag = QStringLiteral("0");
  s_.ImgOpenMatchBtn.visible = s_.ImgOpenMatchBtn.enabled = true;
  s_.ImgOpenMatchBtn.picture = matchpic::kStripButtonShown;
  Changed();
}

// Rows are tried in table order and the first that fits wins. A row that names the place but has
// an empty prize returns that empty text, which differs from nullopt.
std::optional<QString> PrizeOfPlace(const PrizeTable &table, std::int32_t place) {
  for (const PrizeRow &row : table) {
    const QString &s = row[0];
    if (s.size() <= 2) continue;
    // Drops the first and last characters around the number: "第2-3名" becomes "2-3", which splits
    // into 2 and 3 and so covers places 2 and 3.
    const QString t = s.mid(1, s.size() - 2);
    if (t.isEmpty()) continue;
    const QStringList parts = t.split(u'-');
    if (parts.size() == 1) {
      // One number must equal the place, two are an inclusive range, and a label with more dashes
      // is passed over.
      if (NumericValue(parts[0]) == place) return row[1];
    } else if (parts.size() == 2) {
      if (NumericValue(parts[0]) <= place && place <= NumericValue(parts[1])) return row[1];
    }
  }
  return std::nullopt;
}

// The page is read and written: the caller gets back the number really drawn. False means that no
// page was drawn, and the early exits before the row count is known leave the old page standing.
bool MatchPanels::DrawMatchPage(std::int16_t &page) {
  if (m_.CurMatchNum == 0) return false;
  // A list announced anew is linked to its definitions first; a match
  // without one leaves the panel as it is.
  const bool fresh = m_.CurMatch.size() < 2 || m_.CurMatch[1].AllMatchIdx <= 0;
  const bool linked = LinkCurMatches(m_);
  if (fresh && m_.CurMatch.size() >= 2 && m_.CurMatch[1].AllMatchIdx > 0) {
    s_.ImgShowMatch.caption = kBrand + m_.CurMatchName;
    s_.match.ImgMatchListName.caption = m_.CurMatchName;
  }
  if (!linked) {
    // The strip captions may have changed just above even though the list could not be drawn.
    if (fresh) Changed();
    return false;
  }
  auto &mp = s_.match;
  // The page's starting state.
  s_.ImgUppage[0].visible = s_.ImgDownpage[0].visible = s_.LblshowPage[0].visible = false;
  s_.LblshowPage[0].caption = QStringLiteral("1/1");
  s_.ImgUppage[0].enabled = s_.ImgDownpage[0].enabled = false;
  s_.ImgUppage[0].tag = s_.ImgDownpage[0].tag = QStringLiteral("0");
  s_.ImgUppage[0].picture = matchpic::kMatchUpGrey;
  s_.ImgDownpage[0].picture = matchpic::kMatchDownGrey;
  mp.LMatchShow.visible = false;
  for (auto &l : mp.LblInfoLMatch) Clear(l);
  for (auto &line : mp.lines) {
    EmptyLine(line);
    // Clears the row number of the former page, so that FirstLineRow cannot pick up a line that is
    // now empty.
    line.LblMathStart.tag.clear();
    line.LblMathName.visible = line.LblMathStart.visible = false;
    line.LblMathLeft.visible = line.LblMathNum.visible = false;
    line.ImgMatch.visible = false;
  }
  // The detail box empties; its row Tag stays for the caller to read.
  EmptyDetailBox();

  // Bounded by the vector as well as the count; entry 0 is left out.
  const int rows = std::min<int>(m_.CurMatchShowNum, static_cast<int>(m_.CurMatchShow.size()) - 1);
  if (rows <= 0) {
    mp.Pic_matchDetail.tag.clear();
    Changed();
    return false;
  }
  const MatchPagePlan plan = PlanMatchPages(m_.CurMatchShow, rows);
  const int pages = static_cast<int>(plan.size());
  // Past the last page: straight to it rather than one page at a time.
  page = static_cast<std::int16_t>(std::clamp<int>(page, 1, pages));
  // Remembers the page for MatchPanelPage and for the redraw in RefreshShownDetail.
  mp.Pic_matchDetail.tag = NumberText(page);

  for (const MatchPageLine &at : plan[static_cast<std::size_t>(page - 1)]) {
    const int r = at.row;
    const CurMatchRec &row = m_.CurMatchShow[r];
    const AllMatchRec *def = Def(row.AllMatchIdx);
    const QString name = def ? def->na : QString();
    const QString idText = NumberText(def ? def->id : 0);
    MatchListLine &line = mp.lines[at.line];
    line.ImgMatch.visible = true;
    if (!row.CLastFlg) {
      line.LblMathName.tag = idText;
      line.LblMathName.caption = kBrand + name;
      line.LblMathStart.caption = row.StratTime;
      // The display row behind this line. Finished rounds keep theirs on the pop-up instead, which
      // is how FirstLineRow skips them.
      line.LblMathStart.tag = NumberText(r);
      // With no time left, or in another state, both the countdown and the sign-up count stay
      // empty although their labels are shown.
      if (row.LeftSeconds >= 1 && (row.CPstate == 0 || row.CPstate == 1)) {
        line.LblMathLeft.caption = (row.CPstate == 0 ? QStringLiteral("距离开赛时间：") : QStringLiteral("距离结束时间：")) +
                                   TimeNumToStr(row.LeftSeconds, false, m_.G_MatchType);
        line.LblMathNum.caption = NumberText(row.SignUpCount) + QStringLiteral("人已报名");
      }
      line.LblMathName.visible = line.LblMathStart.visible = true;
      line.LblMathLeft.visible = line.LblMathNum.visible = true;
    } else {
      auto &p = mp.LblInfoLMatch;
      // The page has a single pop-up, so the last finished row on it decides the contents and the
      // position.
      mp.popupLine = at.line;
      p[0].caption = kBrand + name;
      p[0].tag = idText;
      p[1].caption = row.MyRoundTime;
      p[1].tag = NumberText(r);
      // The player's own result counts only if it belongs to the round that just finished; equal
      // start times are the test. Otherwise the place and prize read as not taken part.
      const bool played = row.MyRoundTime == row.LStratTime;
      if (!played) p[1].caption = row.LStratTime;
      p[2].caption = QStringLiteral("已结束");
      if (!played) {
        p[3].caption = p[4].caption = QStringLiteral("未参赛");
      } else {
        p[3].caption = QStringLiteral("第") + NumberText(row.MyPlace) + QStringLiteral("名");
        // The fallback word appears when no row names the place; an empty prize text in a matching
        // row is kept.
        p[4].caption = PrizeOfPlace(row.LastPrizeTable, row.MyPlace).value_or(QStringLiteral("无"));
      }
      p[5].caption = row.ChampionName;
      p[6].caption = row.ChampionPrize;
      for (auto &l : p) l.visible = true;
      mp.LMatchShow.visible = true;
    }
  }

  // The total page count is kept as a tag and reused in the caption below, such as "2/3".
  s_.LblshowPage[0].tag = NumberText(pages);
  const bool several = pages > 1;
  s_.ImgUppage[0].visible = s_.ImgDownpage[0].visible = s_.LblshowPage[0].visible = several;
  s_.ImgUppage[0].enabled = s_.ImgDownpage[0].enabled = several;
  if (several) {
    s_.ImgUppage[0].tag = s_.ImgDownpage[0].tag = QStringLiteral("0");
    s_.ImgUppage[0].picture = matchpic::kMatchUp;
    s_.ImgDownpage[0].picture = matchpic::kMatchDown;
  }
  s_.LblshowPage[0].caption = NumberText(page) + u'/' + s_.LblshowPage[0].tag;
  Changed();
  return true;
}

// The name label's tag is kept, unlike in ResetDetailBox. The prize list also keeps its length, so
// its lines are reused.
void MatchPanels::EmptyDetailBox() {
  auto &mp = s_.match;
  mp.ImgShowSign.visible = mp.ImgSign.visible = false;
  mp.LblShowName.caption.clear();
  for (auto &v : mp.LblShowInfo) v.caption.clear();
  for (auto &p : mp.LblPrizeInfo) p.caption.clear();
  mp.LblNote.caption.clear();
  Clear(mp.LblShowLeftTime);
  // No captions over an empty box: showing a row brings them back.
  for (auto &t : mp.LblShowTip) t.visible = false;
  mp.LblPrizeTip.visible = false;
}

void MatchPanels::ResetDetailBox() {
  EmptyDetailBox();
  s_.match.ImgSign.enabled = true;
  s_.match.LblShowName.tag.clear();
}

// Existing lines are overwritten in place and the list only grows, so the caller must empty the
// old captions beforehand.
void MatchPanels::FillPrizeLines(const PrizeTable &table, bool skipEmptyPlace) {
  auto &lines = s_.match.LblPrizeInfo;
  const int n = std::min<int>(static_cast<int>(table.size()), kMaxPrizeLines);
  for (int j = 0; j < n; ++j) {
    const PrizeRow &row = table[j];
    if (skipEmptyPlace && row[0].isEmpty()) continue;
    if (static_cast<int>(lines.size()) < j + 1) lines.resize(j + 1);
    lines[j].caption = row[0] + QStringLiteral(": ") + row[1];
    lines[j].visible = true;
  }
}

// Does not notify the view, so that RefreshShownDetail can combine it with a page redraw; callers
// do that themselves. A row out of range, such as 0, leaves the box empty.
void MatchPanels::ShowRowDetail(std::int16_t k) {
  auto &mp = s_.match;
  ResetDetailBox();
  const CurMatchRec *row = ShowRow(k);
  const AllMatchRec *a = row ? Def(row->AllMatchIdx) : nullptr;
  // A finished round's row leaves the box empty: its result is in the pop-up
  // over its list line and in the rank panel.
  if (!a || row->CLastFlg) return;
  const std::int16_t cur = CurIndexOf(row->CId);
  // Holds the position in CurMatch, not the display row; RefreshShownDetail takes a positive
  // number as a sign that the box shows a round.
  mp.LblShowName.tag = cur > 0 ? NumberText(cur) : QString();
  mp.LblShowName.caption = kBrand + a->na;
  mp.LblShowInfo[0].caption = row->StratTime;
  mp.LblShowInfo[1].caption = NumberText(a->utl) + u'-' + NumberText(a->ut);
  mp.LblShowInfo[2].caption = row->StrDuration;
  mp.LblShowInfo[3].caption = a->exText;
  mp.LblNote.caption = a->des;
  mp.LblNote.visible = true;
  for (int i = 0; i < 4; ++i) mp.LblShowTip[i].visible = mp.LblShowInfo[i].visible = true;
  mp.LblPrizeTip.visible = true;
  // CMstate 1 shows its stamp whatever CPstate is. With CMstate 0, CPstate 0 offers the button and
  // 1 or 2 show a stamp; other pairs show neither.
  if (row->CMstate == 1) {
    mp.ImgShowSign.picture = matchpic::kSignStamp;
    mp.ImgShowSign.visible = true;
  } else if (row->CMstate == 0 && row->CPstate == 0) {
    mp.ImgSign.picture = matchpic::kSignButton;
    mp.ImgSign.tag = QStringLiteral("0");
    mp.ImgSign.visible = true;
  } else if (row->CMstate == 0 && (row->CPstate == 1 || row->CPstate == 2)) {
    mp.ImgShowSign.picture = row->CPstate == 1 ? matchpic::kRunningStamp : matchpic::kEndedStamp;
    mp.ImgShowSign.visible = true;
  }
  FillPrizeLines(row->PrizeTable, true);
  // The definition's table steps in when the first line is still empty after the round's own
  // table. Element 0 is read unconditionally, so the prize list must hold at least one line.
  if (mp.LblPrizeInfo[0].caption.isEmpty()) FillPrizeLines(a->PrizeTable, false);
}

void MatchPanels::ShowMatchDetail(std::int16_t row) {
  ShowRowDetail(row);
  Changed();
}

// Finds a round by its texts rather than its number, so it is still found after the rows have
// moved. Finished rounds and rows without a definition are passed over, and the first match wins.
std::int16_t MatchPanels::FindShownRow(const QString &nameText, const QString &startText) const {
  for (int i = 1; ShowRow(i); ++i) {
    const CurMatchRec &r = m_.CurMatchShow[i];
    if (!Def(r.AllMatchIdx)) continue;
    if (nameText == MatchTitle(r) && startText == r.StratTime && !r.CLastFlg) return static_cast<std::int16_t>(i);
  }
  return 0;
}

void MatchPanels::RefreshShownDetail(std::int32_t id) {
  auto &mp = s_.match;
  if (!mp.Pic_matchDetail.visible || m_.CurMatchShowNum == 0) return;
  // Copied before the redraw, because DrawMatchPage empties both captions.
  const QString nameText = mp.LblShowName.caption;
  const QString startText = mp.LblShowInfo[0].caption;
  const bool boxShown = TagNumber(mp.LblShowName.tag) > 0;
  // Clamped before narrowing to 16 bits, where a larger number would otherwise wrap.
  std::int16_t page = static_cast<std::int16_t>(std::clamp(TagNumber(mp.Pic_matchDetail.tag), -32768, 32767));
  DrawMatchPage(page);
  if (!startText.isEmpty() && !nameText.isEmpty() && boxShown) {
    // The page's redraw emptied the box: the round it showed is shown again
    // whichever match changed, and the first line's row when it is gone.
    (void)id;
    const std::int16_t row = FindShownRow(nameText, startText);
    if (row > 0) {
      ShowRowDetail(row);
    } else {
      ShowRowDetail(FirstLineRow());
    }
  } else {
    // When no coming round is on the page this passes 0, which leaves the box empty.
    ShowRowDetail(FirstLineRow());
  }
  Changed();
}

// Refills the box without redrawing the list, and only if the round it shows carries this id.
void MatchPanels::RefreshSignUpDetail(std::int32_t id) {
  auto &mp = s_.match;
  if (!mp.Pic_matchDetail.visible || mp.LblShowName.caption.isEmpty() || m_.CurMatchShowNum <= 0) return;
  const std::int16_t row = FindShownRow(mp.LblShowName.caption, mp.LblShowInfo[0].caption);
  if (row > 0 && m_.CurMatchShow[row].CId == id) ShowMatchDetail(row);
}

std::optional<RankPage> DrawSortList(const MatchRecords &m, const std::vector<NameNum> &list, std::int32_t &start,
                                     RankDrawing &drawing) {
  // Entry 0 is not a rank, so a list of 26 elements holds 25 ranks; an empty vector gives -1 and
  // is treated as no ranks.
  const std::int32_t u = static_cast<std::int32_t>(list.size()) - 1;
  drawing = RankDrawing{};
  if (u <= 0) return std::nullopt;
  // Rounds up: 25 ranks make 3 pages and 20 make 2.
  const std::int32_t p = u / kRanksPerPage + (u % kRanksPerPage != 0 ? 1 : 0);
  // With 25 ranks, a start of 25 or of 0 moves to 21, the last page's first entry. The next line
  // sends 5 to 21 as well, while 11 stands.
  if (start < 1 || start >= u) start = (p - 1) * kRanksPerPage + 1;
  if ((start - 1) % kRanksPerPage != 0) start = (p - 1) * kRanksPerPage + 1;
  RankPage page;
  page.pages = NumberText(p);
  page.curPage = NumberText((start - 1) / kRanksPerPage + 1);
  page.pageText = page.curPage + u'/' + page.pages;
  page.multiPage = p > 1;

  drawing.drawn = true;
  drawing.headColor = m.ListHeadColor;
  const double w0 = m.ListColWidth[0], w1 = m.ListColWidth[1];
  drawing.columns = {m.ListLeft, w0 + m.ListLeft, w0 + m.ListLeft + w1};
  drawing.headTop = m.ListTop;
  for (int r = 0; r < kRanksPerPage; ++r) {
    const std::int32_t idx = start + r;
    RankLine line;
    // Row 0 sits one row height below the heading: a top of 30 and a height of 20 give 50, then
    // 70.
    line.top = (r + 1) * static_cast<double>(m.ListRowHeight) + m.ListTop;
    // The first three places have their own colours and the rest share the fourth.
    line.color = idx <= 3 ? m.ListColors[idx - 1] : m.ListColors[3];
    line.place = NumberText(idx);
    line.name = list[idx].name;
    line.score = NumberText(list[idx].num);
    drawing.rows.push_back(line);
    // Ends a short last page: with 25 ranks, the page from 21 gets five rows.
    if (idx >= u) break;
  }
  return page;
}

// A missing page and a single page are treated alike: the paging controls hide and their texts are
// left as they were.
void MatchPanels::ApplyRankPaging(const std::optional<RankPage> &page) {
  const bool several = page && page->multiPage;
  s_.ImgUppage[1].visible = s_.ImgUppage[1].enabled = several;
  s_.ImgDownpage[1].visible = s_.ImgDownpage[1].enabled = several;
  s_.LblshowPage[1].visible = several;
  if (several) {
    // The current page number is kept on the first own-result label, where RankListChanged reads
    // it back.
    s_.rank.LblSortInfo[0].tag = page->curPage;
    s_.LblshowPage[1].tag = page->pages;
    s_.LblshowPage[1].caption = page->pageText;
  }
}

// The start is a copy, so the correction that DrawSortList makes to it does not reach the caller.
void MatchPanels::DrawRankPage(const CurMatchRec &match, std::int32_t start) {
  ApplyRankPaging(DrawSortList(m_, match.RankList, start, s_.rank.list));
}

void MatchPanels::ShowOwnLines(const CurMatchRec &match) {
  auto &rp = s_.rank;
  // Place 0 means unranked; otherwise the place stands before the sign-up count, for example
  // "5/120".
  rp.LblSortInfo[0].caption = match.MyPlace == 0 ? QStringLiteral("无排名")
                                                 : NumberText(match.MyPlace) + u'/' + NumberText(match.SignUpCount);
  rp.LblSortInfo[1].caption = ScoreText(match.MyScore);
  // Entry 1 is the leader: 1500 against an own score of 1200 shows "300". The leader himself, or
  // an empty list, shows "0".
  rp.LblSortInfo[2].caption = match.RankList.size() > 1 && match.MyPlace != 1
                                  ? ScoreText(match.RankList[1].num - match.MyScore)
                                  : QStringLiteral("0");
  for (int i = 0; i < 3; ++i) rp.LblSortInfo[i].visible = true;
}

// An unknown id changes nothing. A known one is remembered and raises the strip even while the
// panel is hidden, but the rows and own figures are redrawn only when it is open.
void MatchPanels::RankListChanged(std::int32_t id, std::int32_t first) {
  const CurMatchRec *match = CurById(id);
  if (!match) return;
  auto &rp = s_.rank;
  rp.ListSortTag = NumberText(id);
  if (rp.Pic_sortDetail.visible) {
    // A batch that starts within the first page redraws page 1, whichever
    // page was shown (a shorter list drops its old rows); a later batch
    // leaves the page shown and only renews the page count.
    if (first <= kRanksPerPage) {
      DrawRankPage(*match, 1);
    } else {
      const std::int32_t u = static_cast<std::int32_t>(match->RankList.size()) - 1;
      // Must round up the same way as DrawSortList, or the count shown would differ from the pages
      // drawn.
      const std::int32_t pages = u / kRanksPerPage + (u % kRanksPerPage != 0 ? 1 : 0);
      s_.LblshowPage[1].tag = NumberText(pages);
      s_.LblshowPage[1].caption = rp.LblSortInfo[0].tag + u'/' + s_.LblshowPage[1].tag;
    }
    ShowOwnLines(*match);
  }
  s_.ImgShowSort.visible = s_.ImgShowSort.enabled = true;
  Changed();
}

namespace {
// Limits the value before narrowing: 40000 becomes 32767 instead of wrapping to a negative row or
// page.
std::int16_t Tag16(const QString &tag) { return static_cast<std::int16_t>(std::clamp(TagNumber(tag), -32768, 32767)); }
}  // namespace

std::int16_t MatchPanels::MatchPanelPage() const { return Tag16(s_.match.Pic_matchDetail.tag); }

// Zero means that no line holds a coming round, and ShowRowDetail accepts it as an empty box.
std::int16_t MatchPanels::FirstLineRow() const {
  // The page's first coming round: a finished round's pop-up may stand on
  // the first lines.
  for (const MatchListLine &line : s_.match.lines)
    if (!line.LblMathStart.tag.isEmpty()) return Tag16(line.LblMathStart.tag);
  return 0;
}

// Updates the stored state and then calls the view's own method for this button, so no general
// repaint is requested.
void MatchPanels::ShowGoodsButton() {
  goods_.Bank.visible = goods_.Bank.enabled = true;
  view_.ShowGoodsButton();
}

std::int16_t MatchPanels::GoodsPageTag() { return Tag16(goods_.tag); }

void MatchPanels::ShowGoodsPage(std::int16_t page) {
  // The qualifier is needed: inside the class the plain name would find this method and not the
  // free function that fills the window.
  mj::ShowGoodsPage(m_, goods_, page);
  Changed();
}

void MatchPanels::ShowCash(int p, const QString &text) {
  // Positions outside the table are ignored, so neither the array nor the view sees them.
  if (p < 0 || p >= static_cast<int>(s_.Cash.size())) return;
  s_.Cash[static_cast<std::size_t>(p)] = text;
  view_.ShowCash(p, text);
}

}  // namespace mj
