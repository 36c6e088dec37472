// The rank strip, the rank panel and the finished-round pop-up as the
// match-state commands move them.
#include "match/match_panels.h"

#include "session/number_text.h"

namespace mj {

void MatchPanels::SetRankMatch(std::int32_t id) {
  // Only the match is chosen here; the strip's visibility and an open panel's contents stay as
  // they are.
  s_.rank.ListSortTag = NumberText(id);
  Changed();
}

void MatchPanels::ShowRankStrip(std::int32_t id) {
  s_.ImgShowSort.visible = s_.ImgShowSort.enabled = true;
  s_.rank.ListSortTag = NumberText(id);
  Changed();
}

void MatchPanels::HideRankStrip() {
  s_.ImgShowSort.visible = s_.ImgShowSort.enabled = false;
  // With zooming cleared, a zoom still running cannot bring the panel back after the strip has
  // gone.
  s_.rank.Pic_sortDetail.visible = s_.rank.zooming = false;
  Changed();
}

void MatchPanels::RankRoundStarted(const QString &startText) {
  auto &rp = s_.rank;
  // A closed panel needs no reset, because OnRankStripClick sets these controls afresh when it
  // opens.
  if (!rp.Pic_sortDetail.visible) return;
  rp.ImgRefresh.tag = QStringLiteral("0");
  rp.ImgRefresh.picture = matchpic::kRefresh;
  rp.ImgRefresh.visible = rp.ImgRefresh.enabled = true;
  rp.list = RankDrawing{};
  rp.LblSortTime.caption = startText;
  rp.LblSortTime.visible = true;
  rp.Pic_sortDetail.visible = false;
  Changed();
}

void MatchPanels::HideRankRefresh() {
  s_.rank.ImgRefresh.visible = s_.rank.ImgRefresh.enabled = false;
  Changed();
}

void MatchPanels::HideRankTimeLeft() {
  auto &rp = s_.rank;
  // Both must be visible, so repeated calls announce a change just once.
  if (rp.Pic_sortDetail.visible && rp.LblSortInfo[3].visible) {
    rp.LblSortInfo[3].visible = false;
    Changed();
  }
}

void MatchPanels::ShowRankFigures(std::int32_t id) {
  const CurMatchRec *match = CurById(id);
  if (match == nullptr) return;
  ShowOwnLines(*match);
  Changed();
}

void MatchPanels::FillEmptyPrizeLine() {
  // Index 4 is the prize, second of the four results that start at 3. An existing text is kept;
  // only an empty one becomes "none".
  PanelControl &line = s_.match.LblInfoLMatch[4];
  if (!line.caption.isEmpty()) return;
  line.caption = QStringLiteral("无");
  Changed();
}

void MatchPanels::HideMatchPanels() {
  HideAll();
  // HideAll only makes these invisible. Disabling them as well means that showing them again must
  // also enable them, as ShowRankStrip does for its strip.
  s_.ImgShowMatch.enabled = s_.ImgShowSort.enabled = false;
  s_.ImgOpenMatchBtn.enabled = false;
  Changed();
}

}  // namespace mj
