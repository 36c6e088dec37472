// The panels' clicks, hover pictures, drag and keys.
#include "match/match_panels.h"
#include "match/match_table_hover.h"

#include "session/number_text.h"

#include <algorithm>
#include <cmath>

namespace mj {

namespace {

constexpr int kLeftButton = 1;
constexpr int kEscKey = 27;
constexpr double kDragThreshold = 5;

// Values outside 16 bits stop at the limit, so 40000 becomes 32767 instead of wrapping to a
// negative page or row.
std::int16_t Short(std::int32_t v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

// Hover on: Tag "1" and the hover picture, unless already there. True when
// something changed.
bool HoverOn(PanelControl &c, int hoverPicture) {
  // The tag alone decides, so repeated mouse moves over a button already at "1" report no change
  // and cause no further update.
  if (c.tag == QStringLiteral("1")) return false;
  c.tag = QStringLiteral("1");
  c.picture = hoverPicture;
  return true;
}

// Back to normal when the rule allows it; a disabled button keeps its
// waiting picture.
bool HoverOff(PanelControl &c, int normalPicture, bool needsEnabledAndVisible) {
  // A waiting button carries tag "2", which the "0" test below would let through; this guard is
  // what keeps its grey or signed picture.
  if (needsEnabledAndVisible && !(c.enabled && c.visible)) return false;
  if (c.tag == QStringLiteral("0")) return false;
  c.tag = QStringLiteral("0");
  c.picture = normalPicture;
  return true;
}

}  // namespace

void MatchPanels::OnMatchStripClick() {
  if (m_.MatchPanelBusy != 0) return;
  // Zero means idle, so a clock reading of 0 is stored as 1 to keep the guard above working.
  m_.MatchPanelBusy = Now() != 0 ? Now() : 1;
  auto &mp = s_.match;
  // A click while the panel is open closes it. No zoom runs on this path, so the busy mark has to
  // be released here.
  if (mp.Pic_matchDetail.visible) {
    mp.Pic_matchDetail.visible = false;
    m_.MatchPanelBusy = 0;
    Changed();
    return;
  }
  // Only one of the two panels stays open. Clearing the flag as well makes a rank zoom still under
  // way end hidden, because ZoomEnded tests it.
  s_.rank.Pic_sortDetail.visible = false;
  s_.rank.zooming = false;
  std::int16_t page = Short(TagNumber(mp.Pic_matchDetail.tag));
  DrawMatchPage(page);
  ShowRowDetail(FirstLineRow());
  // The strip stays busy until the zoom has ended.
  mp.Pic_matchDetail.visible = false;
  // Must be set before ZoomPanel: ZoomEnded shows the panel only if this is still true. Closing or
  // hiding the panel during the zoom clears it, and the panel then stays hidden.
  mp.zooming = true;
  Changed();
  view_.ZoomPanel(MatchPanelId::Match);
}

void MatchPanels::OnRankStripClick() {
  if (m_.RankPanelBusy != 0) return;
  m_.RankPanelBusy = Now() != 0 ? Now() : 1;
  auto &rp = s_.rank;
  // Each early exit must go through this, or the strip would ignore further clicks. The path that
  // starts the zoom leaves the mark set for ZoomEnded to clear.
  const auto done = [&] {
    m_.RankPanelBusy = 0;
    Changed();
  };
  if (rp.Pic_sortDetail.visible) {
    rp.Pic_sortDetail.visible = false;
    return done();
  }
  const std::int32_t id = TagNumber(rp.ListSortTag);
  CurMatchRec *match = id > 0 ? CurById(id) : nullptr;
  if (!match) return done();
  // The gap is the score in RankList[1] minus the own score: 120 against 85 shows 35. In first
  // place, or with no entry at index 1, it shows 0. Fifteen significant digits in 'g' format leave
  // no trailing zeros.
  rp.LblSortInfo[2].caption = match->RankList.size() > 1 && match->MyPlace != 1
                                  ? QString::number(match->RankList[1].num - match->MyScore, 'g', 15)
                                  : QStringLiteral("0");
  const AllMatchRec *a = Def(match->AllMatchIdx);
  rp.LblSortInfo[4].caption = QStringLiteral("比赛规则：") + (a ? a->rl : QString());
  rp.ImgRefresh.tag = QStringLiteral("2");
  rp.ImgRefresh.picture = matchpic::kRefreshGrey;
  rp.ImgRefresh.enabled = false;
  if (match->CPstate == 1) {
    // A non-zero tick means a request has already been sent, so reopening the panel does not send
    // a second one. Clearing the tag of label 0 makes the shown page read as 0 until a page is
    // drawn.
    if (m_.RankRefreshTick == 0) {
      m_.RankRefreshTick = Now() != 0 ? Now() : 1;
      rp.LblSortInfo[0].tag.clear();
      requests_.SendCmd79(match->CId);
    }
    rp.ImgRefresh.visible = true;
    rp.LblSortTime.caption = match->StratTime;
  } else {
    // Outside state 1 no rank request is kept pending; the zero lets a later opening in state 1
    // send a new one.
    m_.RankRefreshTick = 0;
    rp.ImgRefresh.visible = false;
    rp.LblSortTime.caption = match->MyRoundTime;
  }
  rp.LblSortTime.visible = true;
  rp.LblSortInfo[3].caption.clear();
  rp.LblSortInfo[3].visible = false;
  s_.match.Pic_matchDetail.visible = false;
  s_.match.zooming = false;
  // The panel grows with an empty list, so rows of a previously shown match do not appear during
  // the zoom; ZoomEnded draws the first page.
  rp.list = RankDrawing{};
  rp.zooming = true;
  Changed();
  view_.ZoomPanel(MatchPanelId::Rank);
}

// Ends the zoom begun by a strip click and releases that strip's busy mark, whether the zoom
// finished or was stopped. Until this call arrives, further clicks on the strip do nothing.
void MatchPanels::ZoomEnded(MatchPanelId panel, bool stopped) {
  if (panel == MatchPanelId::Match) {
    s_.match.Pic_matchDetail.visible = s_.match.zooming && !stopped;
    s_.match.zooming = false;
    m_.MatchPanelBusy = 0;
  } else {
    auto &rp = s_.rank;
    rp.Pic_sortDetail.visible = rp.zooming && !stopped;
    rp.zooming = false;
    // The list is drawn once the panel stands at full size.
    const std::int32_t id = TagNumber(rp.ListSortTag);
    // The match is looked up again by its id, since the one found at the click may be gone by the
    // time the zoom ends.
    const CurMatchRec *match = id > 0 ? CurById(id) : nullptr;
    if (match && rp.Pic_sortDetail.visible) DrawRankPage(*match, 1);
    m_.RankPanelBusy = 0;
  }
  Changed();
}

void MatchPanels::OnOpenMatchBtnClick() {
  auto &btn = s_.ImgOpenMatchBtn;
  btn.tag = QStringLiteral("0");
  if (s_.ImgShowMatch.visible) {
    btn.picture = matchpic::kStripButtonHidden;
    s_.ImgShowMatch.visible = false;
    // With the strip hidden the button takes the strip's own left edge. Shown, it stands 94 pixels
    // further right, and that distance is not scaled: at scale 1 the button is at 3 or 97, at
    // scale 0.5 at 1.5 or 95.5.
    s_.ImgOpenMatchBtnLeft = 3 * scaleX_;
  } else {
    btn.picture = matchpic::kStripButtonShown;
    s_.ImgShowMatchLeft = 3 * scaleX_;
    s_.ImgOpenMatchBtnLeft = s_.ImgShowMatchLeft + 94;
    s_.ImgShowMatch.visible = true;
  }
  Changed();
}

void MatchPanels::OnCloseList(int index) {
  // Clearing zooming too keeps a panel closed in mid-zoom from being shown by ZoomEnded.
  if (index == 0) s_.match.Pic_matchDetail.visible = s_.match.zooming = false;
  if (index == 1) s_.rank.Pic_sortDetail.visible = s_.rank.zooming = false;
  if (index == 0 || index == 1) Changed();
}

void MatchPanels::OnNextPage(int index) {
  if (index == 1) {
    const std::int32_t id = TagNumber(s_.rank.ListSortTag);
    const CurMatchRec *match = id > 0 ? CurById(id) : nullptr;
    const std::int32_t cur = TagNumber(s_.rank.LblSortInfo[0].tag);
    if (!match || cur >= TagNumber(s_.LblshowPage[1].tag)) return;
    // DrawRankPage takes the first place to draw, not a page number. With ten places to a page,
    // going on from page 2 passes 2 * 10 + 1 = 21.
    DrawRankPage(*match, cur * 10 + 1);
  } else if (index == 0) {
    auto &mp = s_.match;
    const std::int32_t cur = TagNumber(mp.Pic_matchDetail.tag);
    if (cur >= TagNumber(s_.LblshowPage[0].tag)) return;
    std::int16_t page = Short(cur + 1);
    DrawMatchPage(page);
    // The detail box is refilled after the page is drawn, so that it follows the new page instead
    // of a row that has left the list.
    ShowRowDetail(FirstLineRow());
  } else {
    return;
  }
  Changed();
}

void MatchPanels::OnPrevPage(int index) {
  if (index == 1) {
    const std::int32_t id = TagNumber(s_.rank.ListSortTag);
    const CurMatchRec *match = id > 0 ? CurById(id) : nullptr;
    const std::int32_t cur = TagNumber(s_.rank.LblSortInfo[0].tag);
    // This also stops paging while the tag is cleared for a pending refresh, as the page then
    // reads as 0.
    if (!match || cur <= 1) return;
    // The previous page starts two pages' worth of places before the end of this one: from page 3,
    // (3 - 2) * 10 + 1 = 11.
    DrawRankPage(*match, (cur - 2) * 10 + 1);
  } else if (index == 0) {
    auto &mp = s_.match;
    const std::int32_t cur = TagNumber(mp.Pic_matchDetail.tag);
    if (cur <= 1) return;
    std::int16_t page = Short(cur - 1);
    DrawMatchPage(page);
    ShowRowDetail(FirstLineRow());
  } else {
    return;
  }
  Changed();
}

void MatchPanels::OnRefreshClick() {
  const std::int32_t id = TagNumber(s_.rank.ListSortTag);
  const CurMatchRec *match = id > 0 ? CurById(id) : nullptr;
  if (!match || match->CPstate != 1) return;
  auto &rp = s_.rank;
  // Unlike opening the panel, a click restarts the tick and sends at once, even if a tick is set.
  // Disabling the button below is what holds back repeated requests.
  m_.RankRefreshTick = Now() != 0 ? Now() : 1;
  rp.LblSortInfo[0].tag.clear();
  requests_.SendCmd79(match->CId);
  rp.ImgRefresh.enabled = false;
  rp.ImgRefresh.tag = QStringLiteral("2");
  rp.ImgRefresh.picture = matchpic::kRefreshGrey;
  Changed();
}

void MatchPanels::OnSignClick() {
  auto &sign = s_.match.ImgSign;
  // The Tag names a CurMatch entry; after the list was rebuilt it may name
  // none, and then nothing is signed up and the button stays usable.
  const std::int32_t n = TagNumber(s_.match.LblShowName.tag);
  // Entries count from 1, so a vector of size 4 holds 1 to 3. The count and the vector size are
  // both checked before indexing.
  if (n < 1 || n > m_.CurMatchNum || n >= static_cast<std::int32_t>(m_.CurMatch.size())) return;
  // A refused request leaves the button as it was, to be pressed again.
  if (!requests_.SendCmd72(m_.CurMatch[n].CId)) return;
  sign.enabled = false;
  sign.picture = matchpic::kSignedButton;
  // Tag "2" together with enabled = false makes HoverOff leave the signed picture alone when the
  // mouse moves on.
  sign.tag = QStringLiteral("2");
  Changed();
}

void MatchPanels::OnLineClick(int line) {
  if (line < 0 || line >= static_cast<int>(s_.match.lines.size())) return;
  // The line's tag holds its display row, which differs from the line number on later pages or
  // below a finished round.
  const std::int32_t row = TagNumber(s_.match.lines[line].LblMathStart.tag);
  const CurMatchRec *r = ShowRow(row);
  if (!r || !Def(r->AllMatchIdx)) return;
  ShowMatchDetail(Short(row));
}

void MatchPanels::OnButtonHover(HoverButton button, int line) {
  auto &mp = s_.match;
  bool changed = false;
  switch (button) {
    case HoverButton::CloseMatch:
    case HoverButton::CloseRank:
      changed = HoverOn(s_.ImgCloseList[button == HoverButton::CloseMatch ? 0 : 1], matchpic::kCloseHover);
      break;
    case HoverButton::UpMatch:
    case HoverButton::UpRank: {
      const int i = button == HoverButton::UpMatch ? 0 : 1;
      // The match panel's pictures lie six ids above the rank panel's: i = 0 gives 1536
      // (kMatchUpHover), i = 1 gives 1530 (kRankUpHover). The down buttons follow the same pattern
      // with 1539 and 1533.
      changed = s_.ImgUppage[i].visible && HoverOn(s_.ImgUppage[i], 1530 + 6 * (1 - i));
      break;
    }
    case HoverButton::DownMatch:
    case HoverButton::DownRank: {
      const int i = button == HoverButton::DownMatch ? 0 : 1;
      changed = HoverOn(s_.ImgDownpage[i], 1533 + 6 * (1 - i));
      break;
    }
    case HoverButton::Row: {
      if (line < 0 || line >= static_cast<int>(mp.lines.size())) return;
      PanelControl &img = mp.lines[line].ImgMatch;
      // Compared as a number, so an empty tag counts as 0 and the first hover still changes the
      // picture.
      if (TagNumber(img.tag) == 1) return;
      img.tag = QStringLiteral("1");
      img.picture = matchpic::kRowHover;
      changed = true;
      break;
    }
    case HoverButton::Sign:
      changed = HoverOn(mp.ImgSign, matchpic::kSignHover);
      break;
    case HoverButton::Refresh:
      changed = HoverOn(s_.rank.ImgRefresh, matchpic::kRefreshHover);
      break;
    case HoverButton::OpenMatchBtn:
      changed = HoverOn(s_.ImgOpenMatchBtn, s_.ImgShowMatch.visible ? matchpic::kStripButtonShownHover
                                                                    : matchpic::kStripButtonHiddenHover);
      break;
  }
  if (changed) Changed();
}

// A move over the panel itself means the mouse has left its buttons, so their hover pictures are
// reset first. The result is a drag offset, or nothing when no drag applies.
std::optional<PanelMove> MatchPanels::OnMatchPanelMove(int buttons, double x, double y) {
  auto &mp = s_.match;
  bool changed = false;
  for (auto &line : mp.lines) {
    if (TagNumber(line.ImgMatch.tag) != 0) {
      line.ImgMatch.tag = QStringLiteral("0");
      line.ImgMatch.picture = matchpic::kRowNormal;
      changed = true;
    }
  }
  changed |= HoverOff(mp.ImgSign, matchpic::kSignButton, true);
  changed |= HoverOff(s_.ImgUppage[0], matchpic::kMatchUp, true);
  changed |= HoverOff(s_.ImgDownpage[0], matchpic::kMatchDown, true);
  changed |= HoverOff(s_.ImgCloseList[0], matchpic::kCloseNormal, false);
  if (changed) Changed();
  // The left button must be the only one held, and five pixels along either axis are enough.
  // Pressed at (100, 50) and now at (103, 56), the move is (3, 6).
  if (mp.ImgShowSign.tag == QStringLiteral("1") && buttons == kLeftButton &&
      (std::abs(x - s_.DragStartX) >= kDragThreshold || std::abs(y - s_.DragStartY) >= kDragThreshold))
    return PanelMove{x - s_.DragStartX, y - s_.DragStartY};
  return std::nullopt;
}

std::optional<PanelMove> MatchPanels::OnRankPanelMove(int buttons, double x, double y) {
  auto &rp = s_.rank;
  // During a drag this returns before the hover resets, even below the threshold.
  if (rp.Pic_sortDetail.tag == QStringLiteral("1") && buttons == kLeftButton) {
    if (std::abs(x - s_.DragStartX) >= kDragThreshold || std::abs(y - s_.DragStartY) >= kDragThreshold)
      return PanelMove{x - s_.DragStartX, y - s_.DragStartY};
    return std::nullopt;
  }
  bool changed = HoverOff(s_.ImgCloseList[1], matchpic::kCloseNormal, false);
  changed |= HoverOff(s_.ImgUppage[1], matchpic::kRankUp, true);
  changed |= HoverOff(s_.ImgDownpage[1], matchpic::kRankDown, true);
  changed |= HoverOff(rp.ImgRefresh, matchpic::kRefresh, true);
  if (changed) Changed();
  return std::nullopt;
}

void MatchPanels::OnPanelPress(MatchPanelId panel, int button, double x, double y) {
  if (button != kLeftButton) return;
  (panel == MatchPanelId::Match ? s_.match.ImgShowSign.tag : s_.rank.Pic_sortDetail.tag) = QStringLiteral("1");
  // The press point stays fixed for the whole drag; moves and the release are measured from it.
  s_.DragStartX = x;
  s_.DragStartY = y;
}

std::optional<PanelMove> MatchPanels::OnPanelRelease(MatchPanelId panel, int button, double x, double y) {
  if (button != kLeftButton) return std::nullopt;
  (panel == MatchPanelId::Match ? s_.match.ImgShowSign.tag : s_.rank.Pic_sortDetail.tag).clear();
  // No threshold applies here: a release two pixels from the press point still returns that
  // offset.
  return PanelMove{x - s_.DragStartX, y - s_.DragStartY};
}

void MatchPanels::OnPanelKey(MatchPanelId panel, int key) {
  if (key != kEscKey) return;
  PanelControl &p = panel == MatchPanelId::Match ? s_.match.Pic_matchDetail : s_.rank.Pic_sortDetail;
  // During a zoom the panel is not yet visible, so Esc has no effect then.
  if (!p.visible) return;
  p.visible = false;
  Changed();
}

void MatchPanels::OnTableMouseMove() {
  auto &btn = s_.ImgOpenMatchBtn;
  // An empty tag is not "0", so the first move over the table also sets the picture.
  if (btn.tag == QStringLiteral("0")) return;
  btn.tag = QStringLiteral("0");
  btn.picture = s_.ImgShowMatch.visible ? matchpic::kStripButtonShown : matchpic::kStripButtonHidden;
  Changed();
}

void MatchPanels::HidePanels() {
  // The busy marks stay as they are; a zoom still running releases its own in ZoomEnded and, with
  // the flag cleared, leaves the panel hidden.
  s_.match.Pic_matchDetail.visible = s_.match.zooming = false;
  s_.rank.Pic_sortDetail.visible = s_.rank.zooming = false;
  Changed();
}

void MatchPanels::HideAll() {
  HidePanels();
  s_.ImgShowMatch.visible = s_.ImgShowSort.visible = false;
  s_.ImgOpenMatchBtn.visible = false;
  Changed();
}

// Being outside the class, this cannot announce the change itself; the caller must act on a true
// result. Paging and refresh buttons are reset only while their panel is open, the close buttons
// in either case.
bool ResetPanelHoversFromTable(MatchPanelState &s) {
  bool changed = false;
  for (auto &close : s.ImgCloseList) changed |= HoverOff(close, matchpic::kCloseNormal, false);
  if (s.match.Pic_matchDetail.visible) {
    changed |= HoverOff(s.ImgUppage[0], matchpic::kMatchUp, true);
    changed |= HoverOff(s.ImgDownpage[0], matchpic::kMatchDown, true);
  }
  if (s.rank.Pic_sortDetail.visible) {
    changed |= HoverOff(s.ImgUppage[1], matchpic::kRankUp, true);
    changed |= HoverOff(s.ImgDownpage[1], matchpic::kRankDown, true);
    changed |= HoverOff(s.rank.ImgRefresh, matchpic::kRefresh, true);
  }
  return changed;
}

}  // namespace mj
