// The dispatcher's views over the table window's widgets.
#pragma once

#include "commands/ui/countdown_animation.h"
#include "commands/views.h"
#include "media/picture_ids.h"
#include "session/client_data.h"
#include "session/ui/table_window.h"
#include "table/ui/picture_source.h"
#include "table/ui/table_surface.h"

#include <array>

namespace mj {

// Carries the dispatcher's table steps out on the widgets of one table window. The steps written
// inline hand over to the window's TableSurface, reached afresh through surface(), or to the
// window itself. The view owns only its countdown animation and its two callbacks, which start
// empty and are set from outside after construction.
class SurfaceTableView : public TableView {
 public:
  SurfaceTableView(ClientData &data, TableWindow &window, PictureSource &pictures, const PictureIds &ids);

  void ShowSeatPanel(int p, const SeatProfile &prof) override { surface().ShowSeatPanel(p, prof); }
  void ShowReadyMark(int p) override { surface().ShowReadyMark(p); }
  void HideReadyMarks() override;
  bool ReadyMarkShown(int p) const override;
  bool NameLineEmpty(int p) const override;
  void HideAvatar(int p) override;
  void ClearAvatars() override;
  void ShowMatchScore(int p, const MatchScore &s) override;
  void ShowWatchedSeats(const std::array<UserDetail, 4> &parsed, const std::array<std::uint8_t, 4> &seatBytes) override {
    // The shared seat records go along with the decoded profiles, so the surface works on the same
    // Detail array that the dispatcher keeps.
    surface().ShowUserDetail(parsed, seatBytes, data_.Detail);
  }
  void ContinueButtonShowsContinue() override;
  void ShowBankerWind(const QString &wind) override;
  void FlipWindTile(int seatIndex) override { surface().FlipWindTile(seatIndex); }
  void ShowCompass() override { surface().ShowCompass(); }
  void ShowRuleLabel(int i) override;
  void ShowWealth(std::int64_t smallest, int pointSize) override;
  void HideWealth() override;
  void StartCountdownAnimation() override;
  void StopCountdownAnimation() override;
  void ClearChat() override;
  void CloseOtherExit() override;
  // The tournament strips and panels belong to the tournament side, which
  // hides them through hideMatchPanels (unset: no tournament side, nothing
  // to hide).
  void HideMatchPanels() override {
    // Calling an empty std::function throws std::bad_function_call, hence the test before the
    // call.
    if (hideMatchPanels) hideMatchPanels();
  }
  void RestoreTableWindow() override;
  // This line goes to the window with line number 0, while PushSysMsgLine below goes to the
  // surface.
  void SysMsgLine0(const QString &text) override { window_.AddSysMsgLine(0, text); }
  void ClearSeatPanel(int p) override { surface().ClearSeatPanel(p); }
  // The seat's video and its enlarged window.
  void HideSeatVideo(int p) override;
  // Reset and hide are one step in this view, so a change to HideSeatVideo alters both.
  void ResetSeatVideo(int p) override { HideSeatVideo(p); }
  void VideoToAvatar(int p) override;
  void HideVideoPane(int p) override;
  bool StartOwnCamera() override { return surface().StartOwnCamera(); }
  void PushSysMsgLine(const QString &text) override { surface().PushSysMsgLine(text); }
  bool TableMinimised() const override { return window_.widget().isMinimized(); }
  void ShowAvatar(int p) override;
  void SyncTiles() override { surface().SyncTiles(); }
  void ShowSpecialTileUpright(int face) override { surface().ShowSpecialTileUpright(face); }
  void ResetClaimBar(bool withBu) override { surface().CloseClaimButtons(withBu); }
  // The record is unpacked here, which keeps the surface's interface free of BirdsShow.
  void ShowBirds(const BirdsShow &b) override { surface().ShowBirds(b.picIndex, b.marked, b.marker); }
  void BringRestartClockToFront() override { surface().BringClockToFront(TableSurface::ClockFront::Restart); }

  // The main loop's member-badge step.
  void BadgeStep();
  // Closes enlarged video window p (1-3); unset: there are none.
  std::function<void(int)> closeVideoWindow;
  // The tournament strips and panels, which the tournament side draws.
  std::function<void()> hideMatchPanels;
  // The reference points into this view and must not be kept beyond its life.
  CountdownAnimation &countdown() { return countdown_; }

 private:
  // A const method may still return a mutable surface, because window_ is a reference and
  // constness does not reach through it. The const queries rely on this.
  TableSurface &surface() const { return window_.surface(); }
  void LoadBtn(PicLabel *target, int index);

  // The four references are borrowed: the data, window, pictures and ids must outlive the view.
  ClientData &data_;
  TableWindow &window_;
  PictureSource &pictures_;
  const PictureIds &ids_;
  CountdownAnimation countdown_;
};

}  // namespace mj
