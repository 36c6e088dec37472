// What the dispatcher drives outside the shared records: the table surface
// with its seat panels and the seats' video. The application binds it to the
// widgets; tests pass fakes. Every step is one the real view must carry out.
#pragma once

#include "commands/birds.h"
#include "match/match_port.h"
#include "session/user_detail.h"
#include "table/seat_profile.h"

#include <QString>
#include <array>
#include <cstdint>

namespace mj {

class TableView {
 public:
  virtual ~TableView() = default;

  // Seat panels, by table position 0-3.
  virtual void ShowSeatPanel(int p, const SeatProfile &prof) = 0;
  virtual void ShowReadyMark(int p) = 0;
  virtual void HideReadyMarks() = 0;
  virtual bool ReadyMarkShown(int p) const = 0;
  // The seat's name line is empty (no player there).
  virtual bool NameLineEmpty(int p) const = 0;
  // The avatar hidden and disabled (the props plug-in took the player).
  virtual void HideAvatar(int p) = 0;
  // Every avatar picture emptied.
  virtual void ClearAvatars() = 0;
  virtual void ShowMatchScore(int p, const MatchScore &s) = 0;
  // A watching client's four stored profiles (decoded, with the seat bytes
  // of their frames) are placed and shown.
  virtual void ShowWatchedSeats(const std::array<UserDetail, 4> &parsed,
                                const std::array<std::uint8_t, 4> &seatBytes) = 0;

  // The button bar's continue button shows "continue".
  virtual void ContinueButtonShowsContinue() = 0;
  // Command 41: the first three bar buttons get their pictures (they stay
  // enabled and are never drawn greyed; the bar's flags rule them), the
  // wind label with its character and the banker's mark shown.
  virtual void ShowBankerWind(const QString &wind) = 0;
  virtual void FlipWindTile(int seatIndex) = 0;
  virtual void ShowCompass() = 0;
  // Room rule labels 0-2.
  virtual void ShowRuleLabel(int i) = 0;
  // The wealth badge and its number.
  virtual void ShowWealth(std::int64_t smallest, int pointSize) = 0;
  virtual void HideWealth() = 0;
  virtual void StartCountdownAnimation() = 0;
  virtual void StopCountdownAnimation() = 0;
  virtual void ClearChat() = 0;
  virtual void CloseOtherExit() = 0;
  virtual void HideMatchPanels() = 0;
  // Brings the table window back to its normal state with the focus.
  virtual void RestoreTableWindow() = 0;
  virtual void SysMsgLine0(const QString &text) = 0;

  // A seat's panel emptied: ready mark and member badge hidden, avatar
  // picture removed, name, coins, level and tournament labels empty.
  virtual void ClearSeatPanel(int p) = 0;
  // A seat's video hidden: remote pane, picture, frame, video-on button and
  // its enlarged window (positions 1-3).
  virtual void HideSeatVideo(int p) = 0;
  // The remote video panes reset on a seat-bit profile: picture, button,
  // frame and pane hidden, the enlarged window closed.
  virtual void ResetSeatVideo(int p) = 0;
  // After a joining player differs from the previous one: the seat's video
  // hidden and its avatar shown in front.
  virtual void VideoToAvatar(int p) = 0;
  // The plug-in took the seat's video state: pane and frame hidden.
  virtual void HideVideoPane(int p) = 0;
  // The own camera over the own avatar; true when a capture device works,
  // else the missing device is reported in the message box.
  virtual bool StartOwnCamera() = 0;
  // A line into the two-line message box (newest below).
  virtual void PushSysMsgLine(const QString &text) = 0;
  virtual bool TableMinimised() const = 0;
  // The table's tile pictures follow their record.
  virtual void SyncTiles() = 0;
  // The special tile's upright face (0-179) in the box beside the wall.
  virtual void ShowSpecialTileUpright(int face) = 0;
  // Shows the avatar of a seat (the plug-in let it go).
  virtual void ShowAvatar(int p) = 0;
  // The claim buttons chi to pass (and bu when withBu) disabled, hidden
  // and greyed.
  virtual void ResetClaimBar(bool withBu) = 0;
  // Command 8: the bird picture, the birds' faces and markers.
  virtual void ShowBirds(const BirdsShow &birds) = 0;
  // The restart countdown's clock picture, then its number, brought to the
  // front (an open panel stays above them).
  virtual void BringRestartClockToFront() = 0;
};

// The start countdown animation of command 13 stopped when it runs (the
// round's start, its deal, a departure and the reconnection end it).
inline void StopCountdownAni(TableView &table, std::int16_t &countdownAniOn) {
  if (countdownAniOn == 0) return;
  table.StopCountdownAnimation();
  countdownAniOn = 0;
}

// The table view of a dispatcher that drives no table (its ports left
// unset): every step does nothing and the queries answer "nothing shown".
class NullTableView : public TableView {
 public:
  void ShowSeatPanel(int, const SeatProfile &) override {}
  void ShowReadyMark(int) override {}
  void HideReadyMarks() override {}
  bool ReadyMarkShown(int) const override { return false; }
  bool NameLineEmpty(int) const override { return true; }
  void HideAvatar(int) override {}
  void ClearAvatars() override {}
  void ShowMatchScore(int, const MatchScore &) override {}
  void ShowWatchedSeats(const std::array<UserDetail, 4> &, const std::array<std::uint8_t, 4> &) override {}
  void ContinueButtonShowsContinue() override {}
  void ShowBankerWind(const QString &) override {}
  void FlipWindTile(int) override {}
  void ShowCompass() override {}
  void ShowRuleLabel(int) override {}
  void ShowWealth(std::int64_t, int) override {}
  void HideWealth() override {}
  void StartCountdownAnimation() override {}
  void StopCountdownAnimation() override {}
  void ClearChat() override {}
  void CloseOtherExit() override {}
  void HideMatchPanels() override {}
  void RestoreTableWindow() override {}
  void SysMsgLine0(const QString &) override {}
  void ClearSeatPanel(int) override {}
  void HideSeatVideo(int) override {}
  void ResetSeatVideo(int) override {}
  void VideoToAvatar(int) override {}
  void HideVideoPane(int) override {}
  bool StartOwnCamera() override { return false; }
  void PushSysMsgLine(const QString &) override {}
  bool TableMinimised() const override { return false; }
  void SyncTiles() override {}
  void ShowSpecialTileUpright(int) override {}
  void ShowAvatar(int) override {}
  void ResetClaimBar(bool) override {}
  void ShowBirds(const BirdsShow &) override {}
  void BringRestartClockToFront() override {}
};
}  // namespace mj
