// The tournament panels' logic over the tournament records and the panel
// state: drawing the match list page, the detail box and the rank list, the
// strips, the clicks, hover, drag and key rules of the panels, and the
// tournament clock that ticks the countdowns once a second.
#pragma once

#include "match/goods_pages.h"
#include "match/match_drawing.h"
#include "match/match_panel_state.h"
#include "match/match_records.h"
#include "match/match_requests.h"
#include "session/client_data.h"
#include "session/session_ports.h"

#include <cstdint>
#include <optional>

namespace mj {

enum class MatchPanelId { Match, Rank };

// What the widgets implement to follow the panel state.
class MatchPanelsView {
 public:
  virtual ~MatchPanelsView() = default;
  // The state changed: repaint from it.
  virtual void PanelsChanged() = 0;
  // Grow `panel` into view from its strip (ten steps, at least 20 ms each,
  // on a timer) and then call MatchPanels::ZoomEnded. The panel is centred
  // in the table area at 620 x 400 panel pixels.
  virtual void ZoomPanel(MatchPanelId panel) = 0;
  // The coin label of table position p (0 = the local player) reads `text`.
  virtual void ShowCash(int p, const QString &text) = 0;
  // The goods button on the table: shown, enabled and in front when it is
  // hidden or disabled.
  virtual void ShowGoodsButton() = 0;
};

// The buttons with a hover picture.
enum class HoverButton {
  CloseMatch, CloseRank, UpMatch, UpRank, DownMatch, DownRank, Row, Sign, Refresh, OpenMatchBtn
};

// A drag step: move the panel by (dx, dy).
struct PanelMove {
  double dx = 0;
  double dy = 0;
};

// The rank list's page: the result of DrawSortList.
struct RankPage {
  bool multiPage = false;
  QString curPage;
  QString pages;
  QString pageText;
};

// Draws the page of `list` (entries from 1) that holds `start` into
// `drawing`; start is moved to the first entry of a page (a start at or
// beyond the last entry, or one inside a page, moves to the last page).
// An empty list clears the drawing and returns nullopt.
std::optional<RankPage> DrawSortList(const MatchRecords &m, const std::vector<NameNum> &list, std::int32_t &start,
                                     RankDrawing &drawing);

// The prize text of place `place` in a finished round's table ("第1名",
// "第2-3名" name the rows); empty when no row names it.
std::optional<QString> PrizeOfPlace(const PrizeTable &table, std::int32_t place);

class MatchPanels final : public MatchDrawing {
 public:
  MatchPanels(MatchRecords &m, ClientData &d, Clock &clock, MatchRequests &requests, MatchPanelsView &view,
              double scaleX);

  const MatchPanelState &state() const { return s_; }
  MatchPanelState &state() { return s_; }

  // MatchDrawing.
  // The panels' empty starting state, each time a configuration file is
  // taken: everything hidden, captions empty, no page shown.
  void ResetMatchUi() override;
  void HideMatchUi() override;
  void ShowMatchStrips() override;
  bool DrawMatchPage(std::int16_t &page) override;
  void ShowMatchDetail(std::int16_t row) override;
  void RefreshShownDetail(std::int32_t id) override;
  void RefreshSignUpDetail(std::int32_t id) override;
  void RankListChanged(std::int32_t id, std::int32_t first) override;
  bool RankStripShown() const override { return s_.ImgShowSort.visible; }
  bool RankPanelShown() const override { return s_.rank.Pic_sortDetail.visible; }
  void SetRankMatch(std::int32_t id) override;
  // The rank strip comes up for match `id` (the rank panel's match).
  void ShowRankStrip(std::int32_t id) override;
  void HideRankStrip() override;
  void RankRoundStarted(const QString &startText) override;
  void HideRankRefresh() override;
  void HideRankTimeLeft() override;
  void ShowRankFigures(std::int32_t id) override;
  void FillEmptyPrizeLine() override;
  void HideMatchPanels() override;

  bool MatchPanelShown() const override { return s_.match.Pic_matchDetail.visible; }
  std::int16_t MatchPanelPage() const override;
  std::int16_t FirstLineRow() const override;
  void ShowGoodsButton() override;
  std::int16_t GoodsPageTag() override;
  void ShowGoodsPage(std::int16_t page) override;
  void ShowCash(int p, const QString &text) override;

  // The goods window and its button on the table.
  const GoodsWindowState &goods() const { return goods_; }
  GoodsWindowState &goods() { return goods_; }

  // The first display row that the detail box's name and start texts name
  // (a coming round), 0 when none.
  std::int16_t FindShownRow(const QString &nameText, const QString &startText) const;

  // Clicks.
  void OnMatchStripClick();
  void OnRankStripClick();
  // The zoom of `panel` ended; stopped: it was cut short and the panel
  // stays hidden. A panel hidden meanwhile (Esc, a click on the table)
  // stays hidden too.
  void ZoomEnded(MatchPanelId panel, bool stopped);
  // A zoom stops, with its panel hidden, once the player is leaving the
  // table.
  bool ZoomMustStop() const { return d_.session.LeaveRequested != 0; }
  void OnOpenMatchBtnClick();
  void OnCloseList(int index);
  void OnNextPage(int index);
  void OnPrevPage(int index);
  void OnRefreshClick();
  void OnSignClick();
  void OnLineClick(int line);

  // Hover, drag and keys. Mouse button 1 is the left one.
  void OnButtonHover(HoverButton button, int line = 0);
  std::optional<PanelMove> OnMatchPanelMove(int buttons, double x, double y);
  std::optional<PanelMove> OnRankPanelMove(int buttons, double x, double y);
  void OnPanelPress(MatchPanelId panel, int button, double x, double y);
  std::optional<PanelMove> OnPanelRelease(MatchPanelId panel, int button, double x, double y);
  void OnPanelKey(MatchPanelId panel, int key);
  // The mouse over the table background: the strip button's normal picture.
  void OnTableMouseMove();
  // Esc on the table, a click on the table, the boss key: both panels hide.
  void HidePanels();
  // Leaving the table: strips, panels and the strip button hide.
  void HideAll();

  // The tournament clock, from every main-loop tick; works once a second.
  void RefreshLeftTime();

 private:
  void Changed() { view_.PanelsChanged(); }
  const AllMatchRec *Def(std::int32_t k) const;
  const CurMatchRec *ShowRow(std::int32_t r) const;
  CurMatchRec *CurById(std::int32_t id);
  std::int16_t CurIndexOf(std::int32_t id) const;
  QString MatchTitle(const CurMatchRec &row) const;
  void DrawRankPage(const CurMatchRec &match, std::int32_t start);
  void ApplyRankPaging(const std::optional<RankPage> &page);
  // The own place, score and gap to the leader on the rank panel.
  void ShowOwnLines(const CurMatchRec &match);
  // The detail box's texts emptied and its captions hidden.
  void EmptyDetailBox();
  // As EmptyDetailBox, and the box names no match and its sign-up button
  // is usable again.
  void ResetDetailBox();
  void FillPrizeLines(const PrizeTable &table, bool skipEmptyPlace);
  void ShowRowDetail(std::int16_t row);
  void ClockStrip(std::int32_t now, std::int32_t serverDay);
  void ClockOpenPanel(std::int32_t now);
  std::int32_t Now() const { return static_cast<std::int32_t>(clock_.MonotonicMs()); }

  MatchRecords &m_;
  ClientData &d_;
  Clock &clock_;
  MatchRequests &requests_;
  MatchPanelsView &view_;
  double scaleX_;
  MatchPanelState s_;
  GoodsWindowState goods_;
  // The ServerTimeTick the clock last started from: the first call after a
  // fresh server time steps at once.
  std::int32_t clockBase_ = 0;
};

}  // namespace mj
