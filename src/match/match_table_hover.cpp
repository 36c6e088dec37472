/*
 * Puts hovered panel buttons back to their normal pictures by changing the panel state only; the
 * result tells the caller whether anything needs redrawing.
 */
#include "match/match_table_hover.h"

namespace mj {

namespace {

bool Reset(PanelControl &c, int normalPicture, bool needsEnabledAndVisible) {
  if (needsEnabledAndVisible && !(c.enabled && c.visible)) return false;
  // Tag "0" marks a button already showing its normal picture, so it does not count as a change.
  if (c.tag == QStringLiteral("0")) return false;
  c.tag = QStringLiteral("0");
  c.picture = normalPicture;
  return true;
}

}  // namespace

bool ResetPanelHoversFromTable(MatchPanelState &s) {
  bool changed = false;
  // The |= form calls Reset for every button, even after an earlier one has reported a change.
  for (auto &close : s.ImgCloseList) changed |= Reset(close, matchpic::kCloseNormal, false);
  if (s.match.Pic_matchDetail.visible) {
    changed |= Reset(s.ImgUppage[0], matchpic::kMatchUp, true);
    changed |= Reset(s.ImgDownpage[0], matchpic::kMatchDown, true);
  }
  if (s.rank.Pic_sortDetail.visible) {
    changed |= Reset(s.ImgUppage[1], matchpic::kRankUp, true);
    changed |= Reset(s.ImgDownpage[1], matchpic::kRankDown, true);
    changed |= Reset(s.rank.ImgRefresh, matchpic::kRefresh, true);
  }
  return changed;
}

}  // namespace mj
