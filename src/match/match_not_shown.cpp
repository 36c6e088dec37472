/*
 * Takes the place of the panels and the ticker, writing a debug line for a requested drawing step
 * instead of showing it. No state is kept, so calls may come in any order. The one answer with an
 * effect is that of the page drawing, which lets the list building go on.
 */
#include "match/match_not_shown.h"

#include <QLoggingCategory>

// A second category object under the same name as lcMatch, so a logging rule for "mj.match"
// governs both.
Q_LOGGING_CATEGORY(lcMatchNotShown, "mj.match")

namespace mj {

namespace {

void NotShown(const char *what) { qCDebug(lcMatchNotShown) << "drawing" << what << "not shown yet"; }

}  // namespace

void NotShownMatchDrawing::HideMatchUi() { NotShown("HideMatchUi"); }
void NotShownMatchDrawing::ShowMatchStrips() { NotShown("ShowMatchStrips"); }
// The list is built without panels: a page counts as drawn so that the
// records follow the server.
bool NotShownMatchDrawing::DrawMatchPage(std::int16_t &page) {
  NotShown("DrawMatchPage");
  // Page 1 together with true makes BuildMatchList set MatchListOk; a false here would clear the
  // configuration and list flags instead.
  page = 1;
  return true;
}
void NotShownMatchDrawing::ShowMatchDetail(std::int16_t) { NotShown("ShowMatchDetail"); }
void NotShownMatchDrawing::RefreshShownDetail(std::int32_t) { NotShown("RefreshShownDetail"); }
void NotShownMatchDrawing::RefreshSignUpDetail(std::int32_t) { NotShown("RefreshSignUpDetail"); }
void NotShownMatchDrawing::RankListChanged(std::int32_t) { NotShown("RankListChanged"); }
void NotShownMatchDrawing::ShowGoodsButton() { NotShown("ShowGoodsButton"); }
void NotShownMatchDrawing::ShowGoodsPage(std::int16_t) { NotShown("ShowGoodsPage"); }
void NotShownMatchDrawing::ShowCash(int, const QString &) { NotShown("ShowCash"); }
void NotShownMatchDrawing::SetRankMatch(std::int32_t) { NotShown("SetRankMatch"); }
void NotShownMatchDrawing::ShowRankStrip(std::int32_t) { NotShown("ShowRankStrip"); }
void NotShownMatchDrawing::HideRankStrip() { NotShown("HideRankStrip"); }
void NotShownMatchDrawing::RankRoundStarted(const QString &) { NotShown("RankRoundStarted"); }
void NotShownMatchDrawing::HideRankRefresh() { NotShown("HideRankRefresh"); }
void NotShownMatchDrawing::HideRankTimeLeft() { NotShown("HideRankTimeLeft"); }
void NotShownMatchDrawing::ShowRankFigures(std::int32_t) { NotShown("ShowRankFigures"); }
void NotShownMatchDrawing::FillEmptyPrizeLine() { NotShown("FillEmptyPrizeLine"); }
void NotShownMatchDrawing::HideMatchPanels() { NotShown("HideMatchPanels"); }

void NotShownTicker::AddTicker(const QString &text, std::uint32_t, std::uint32_t, int) {
  // Without noquote the text would be logged in quotation marks with special characters escaped.
  // The colours and priority have no use here.
  qCDebug(lcMatchNotShown).noquote() << "ticker not shown yet:" << text;
}

}  // namespace mj
