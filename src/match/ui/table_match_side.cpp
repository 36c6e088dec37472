/*
 * Owns the tournament's parts on the table and stands between the command dispatcher and the
 * tournament module. Commands and queries go on to the module set by SetModule; until then
 * commands are dropped, MatchType gives 0 and ScoreOf gives nothing.
 */
#include "match/ui/table_match_side.h"

#include "table/ui/table_surface.h"

namespace mj {

TableMatchSide::TableMatchSide(ClientData &d, TableSurface &surface, PictureSource &pictures, Clock &clock,
                               double scaleX, double scaleY)
    : surface_(surface),
      requests_(d),
      ui_(surface, pictures, clock, scaleX, scaleY),
      panels_(m_, d, clock, requests_, ui_.view(), scaleX),
      ticker_(surface, scaleX, scaleY) {
  // Bind waits for the constructor body because panels_ is built after ui_, whose view it needs.
  // Keep that member order.
  ui_.Bind(panels_, m_, panels_.goods());
}

void TableMatchSide::JoinTable(TableInputView &registry) { ui_.JoinTable(surface_, registry); }

void TableMatchSide::LeaveTable() {
  ui_.LeaveTable();
  panels_.HideMatchPanels();
  if (GoodsWindow *g = ui_.goods(); g != nullptr) g->hide();
}

void TableMatchSide::MsgDecode_47(const Frame &msg) {
  if (module_ != nullptr) module_->MsgDecode_47(msg);
}

void TableMatchSide::MsgDecode_Match(const Frame &msg) {
  if (module_ == nullptr) return;
  module_->MsgDecode_Match(msg);
  const std::uint8_t cmd = msg[frame_pos::kCmd];
  // The module has handled the command by now, so the refresh sees its changes.
  if (cmd == 85 || cmd == 86) ui_.GoodsChanged();
}

int TableMatchSide::MatchType() const { return module_ != nullptr ? module_->MatchType() : 0; }

void TableMatchSide::initMatchData() {
  if (module_ != nullptr) module_->initMatchData();
}

std::optional<MatchScore> TableMatchSide::ScoreOf(const QString &username) const {
  return module_ != nullptr ? module_->ScoreOf(username) : std::nullopt;
}

}  // namespace mj
