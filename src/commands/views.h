// What the dispatcher drives outside the shared records: the table surface
// with its seat panels, the handlers that later parts bring, the video
// blocks. The application binds them to the widgets; tests pass fakes.
#pragma once

#include "commands/birds.h"
#include "commands/routing.h"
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
  virtual void ShowSeatPanel(int p, const SeatProfile &prof) { (void)p, (void)prof; }
  virtual void ShowReadyMark(int p) { (void)p; }
  virtual void HideReadyMarks() {}
  virtual bool ReadyMarkShown(int p) const { (void)p; return false; }
  // The seat's name line is empty (no player there).
  virtual bool NameLineEmpty(int p) const { (void)p; return true; }
  // The avatar hidden and disabled (the props plug-in took the player).
  virtual void HideAvatar(int p) { (void)p; }
  // Every avatar picture emptied.
  virtual void ClearAvatars() {}
  virtual void ShowMatchScore(int p, const MatchScore &s) { (void)p, (void)s; }
  // A watching client's four stored profiles (decoded, with the seat bytes
  // of their frames) are placed and shown.
  virtual void ShowWatchedSeats(const std::array<UserDetail, 4> &parsed, const std::array<std::uint8_t, 4> &seatBytes) {
    (void)parsed, (void)seatBytes;
  }

  // The button bar's continue button shows "continue".
  virtual void ContinueButtonShowsContinue() {}
  // Command 41: the first three bar buttons disabled and greyed, the wind
  // label with its character and the banker's mark shown.
  virtual void ShowBankerWind(const QString &wind) { (void)wind; }
  virtual void FlipWindTile(int seatIndex) { (void)seatIndex; }
  virtual void ShowCompass() {}
  // Room rule labels 0-2.
  virtual void ShowRuleLabel(int i) { (void)i; }
  // The wealth badge and its number.
  virtual void ShowWealth(std::int64_t smallest, int pointSize) { (void)smallest, (void)pointSize; }
  virtual void HideWealth() {}
  virtual void StartCountdownAnimation() {}
  virtual void StopCountdownAnimation() {}
  // Hides the seat-change display and its advertisement pane.
  virtual void StopSeatChange() {}
  virtual void ClearChat() {}
  virtual void CloseOtherExit() {}
  virtual void HideMatchPanels() {}
  // Brings the table window back to its normal state with the focus.
  virtual void RestoreTableWindow() {}
  virtual void SysMsgLine0(const QString &text) { (void)text; }

  // A seat's panel emptied: ready mark and member badge hidden, avatar
  // picture removed, name, coins, level and tournament labels empty.
  virtual void ClearSeatPanel(int p) { (void)p; }
  // A seat's video hidden: remote pane, picture, frame, video-on button and
  // its enlarged window (positions 1-3).
  virtual void HideSeatVideo(int p) { (void)p; }
  // The remote video panes reset on a seat-bit profile: picture, button,
  // frame and pane hidden, the enlarged window closed.
  virtual void ResetSeatVideo(int p) { (void)p; }
  // After a joining player differs from the previous one: the seat's video
  // hidden and its avatar shown in front.
  virtual void VideoToAvatar(int p) { (void)p; }
  // The plug-in took the seat's video state: pane and frame hidden.
  virtual void HideVideoPane(int p) { (void)p; }
  // The own camera over the own avatar; true when a capture device works,
  // else the missing device is reported in the message box.
  virtual bool StartOwnCamera() { return false; }
  // A line into the two-line message box (newest below).
  virtual void PushSysMsgLine(const QString &text) { (void)text; }
  virtual bool TableMinimised() const { return false; }
  // The table's tile pictures follow their record.
  virtual void SyncTiles() {}
  // The special tile's upright face (0-179) in the box beside the wall.
  virtual void ShowSpecialTileUpright(int face) { (void)face; }
  // Shows the avatar of a seat (the plug-in let it go).
  virtual void ShowAvatar(int p) { (void)p; }
  // The claim buttons chi to pass (and bu when withBu) disabled, hidden
  // and greyed.
  virtual void ResetClaimBar(bool withBu) { (void)withBu; }
  // Command 8: the bird picture, the birds' faces and markers.
  virtual void ShowBirds(const BirdsShow &birds) { (void)birds; }
};

// The handlers that later parts bring, and the video blocks of the profile
// command. Each default only logs that it did nothing.
class LaterCommands {
 public:
  virtual ~LaterCommands() = default;
  // A command whose handler is not there yet; the frame is in Msg/Rinfo.
  virtual void Handle(Route r);
  // Command 16 by its kind (Value(3)); the new banker's user id is taken
  // before.
  virtual void RoundEnd(int kind);
  // The profile command's video blocks 1-5, for table position p.
  virtual void VideoBlock(int block, int p);
};

}  // namespace mj
