// What the tournament decoder asks of the tournament panels on the table:
// the strips, the match list page, the detail box and the rank list. The
// decoder keeps the records; the panels read them when asked to draw.
#pragma once

#include <QString>
#include <cstdint>

namespace mj {

class MatchDrawing {
 public:
  virtual ~MatchDrawing() = default;
  // Each time a configuration file is taken, before it is read: both
  // panels, the strips, the strip button, the pop-up, the sign-up controls,
  // the rank list and the refresh button back to their empty, hidden
  // starting state, the strip and its button at their first places.
  virtual void ResetMatchUi() = 0;
  // The tournament display goes off: both strips and the open button are
  // hidden and disabled.
  virtual void HideMatchUi() = 0;
  // The match list was built: the strips appear with captions made from the
  // match name.
  virtual void ShowMatchStrips() = 0;
  // Draws page `page` of the match list; page receives the page shown. A
  // list announced anew is first linked to its definitions and split. False
  // when no match is announced, when a match has no definition (nothing on
  // the panel changes) or when there is no row.
  virtual bool DrawMatchPage(std::int16_t &page) = 0;
  // Fills the detail box for display row `row`, or empties it.
  virtual void ShowMatchDetail(std::int16_t row) = 0;
  // After a round of match `id` changed: when the match panel is open, the
  // page is redrawn and the detail box it shows follows.
  virtual void RefreshShownDetail(std::int32_t id) = 0;
  // The short form after a sign-up reply for match `id`.
  virtual void RefreshSignUpDetail(std::int32_t id) = 0;
  // Command 79 brought a batch of match `id`'s rank list starting at place
  // `first`: the rank panel belongs to that match; when open, a batch
  // starting within the first page redraws page 1, a later one only renews
  // the page count; the rank strip comes up.
  virtual void RankListChanged(std::int32_t id, std::int32_t first) = 0;

  // The rank strip and the rank panel, as the match-state commands move
  // them.
  virtual bool RankStripShown() const = 0;
  virtual bool RankPanelShown() const = 0;
  // The rank panel now belongs to match `id` (the list's Tag).
  virtual void SetRankMatch(std::int32_t id) = 0;
  // The rank strip visible, enabled and in front; the rank panel now
  // belongs to match `id`.
  virtual void ShowRankStrip(std::int32_t id) = 0;
  // The rank strip hidden and disabled; an open rank panel closes.
  virtual void HideRankStrip() = 0;
  // A round the player takes part in has started while the rank panel is
  // open: its refresh button back to normal (picture 1552), the panel
  // emptied, the round's start text shown, then the panel closed.
  virtual void RankRoundStarted(const QString &startText) = 0;
  // The rank panel's refresh button hidden and disabled.
  virtual void HideRankRefresh() = 0;
  // The time-left line of an open rank panel hidden.
  virtual void HideRankTimeLeft() = 0;
  // The own place, score and gap to the leader of match `id`'s coming
  // round shown on the rank panel.
  virtual void ShowRankFigures(std::int32_t id) = 0;
  // The finished round's prize line reads "无" when it is empty.
  virtual void FillEmptyPrizeLine() = 0;
  // Leaving the table or logging in: both strips hidden and disabled, both
  // panels hidden, the open button hidden and disabled; no record changes.
  virtual void HideMatchPanels() = 0;

  // The match list panel is open.
  virtual bool MatchPanelShown() const = 0;
  // The list page it shows (its Tag).
  virtual std::int16_t MatchPanelPage() const = 0;
  // The display row of the page's first coming round (the first list
  // line's row unless a finished round's pop-up stands there); 0: none.
  virtual std::int16_t FirstLineRow() const = 0;

  // The goods button appears, enabled and in front, when it was hidden or
  // disabled.
  virtual void ShowGoodsButton() = 0;
  // The page the goods window last showed (its Tag; "1" when new). Asking
  // creates the window, hidden, when it does not exist yet.
  virtual std::int16_t GoodsPageTag() = 0;
  // Refills the goods window with page `page` of the goods slots.
  virtual void ShowGoodsPage(std::int16_t page) = 0;
  // The coin label of table position p (0 = the local player).
  virtual void ShowCash(int p, const QString &text) = 0;
};

}  // namespace mj
