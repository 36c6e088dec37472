// Stand-ins for the tournament panels and the ticker while the table has
// none of them: each step is logged and nothing
// is shown; the panels answer that nothing of theirs is on screen.
#pragma once

#include "match/match_drawing.h"
#include "match/match_env.h"

namespace mj {

class NotShownMatchDrawing final : public MatchDrawing {
 public:
  void HideMatchUi() override;
  void ShowMatchStrips() override;
  bool DrawMatchPage(std::int16_t &page) override;
  void ShowMatchDetail(std::int16_t row) override;
  void RefreshShownDetail(std::int32_t id) override;
  void RefreshSignUpDetail(std::int32_t id) override;
  void RankListChanged(std::int32_t id) override;
  bool RankStripShown() const override { return false; }
  bool RankPanelShown() const override { return false; }
  void SetRankMatch(std::int32_t id) override;
  void ShowRankStrip(std::int32_t id) override;
  void HideRankStrip() override;
  void RankRoundStarted(const QString &startText) override;
  void HideRankRefresh() override;
  void HideRankTimeLeft() override;
  void ShowRankFigures(std::int32_t id) override;
  void FillEmptyPrizeLine() override;
  void HideMatchPanels() override;
  bool MatchPanelShown() const override { return false; }
  std::int16_t MatchPanelPage() const override { return 1; }
  std::int16_t FirstLineRow() const override { return 0; }
  void ShowGoodsButton() override;
  std::int16_t GoodsPageTag() override { return 1; }
  void ShowGoodsPage(std::int16_t page) override;
  void ShowCash(int p, const QString &text) override;
};

class NotShownTicker final : public TickerPort {
 public:
  void AddTicker(const QString &text, std::uint32_t fore, std::uint32_t shade, int pri) override;
};

}  // namespace mj
