// The round's flow over the table window's widgets.
#pragma once

#include "commands/round_view.h"
#include "commands/ui/surface_result_view.h"
#include "media/picture_ids.h"
#include "table/ui/picture_source.h"
#include "table/ui/table_surface.h"
#include "watch/ui/watch_surface.h"

#include <functional>

namespace mj {

class SurfaceRoundView : public RoundView {
 public:
  // The Score window that a draw hides belongs to the round's end.
  SurfaceRoundView(TableSurface &surface, PictureSource &pictures, const PictureIds &ids, SurfaceResultView &results)
      : surface_(surface), pictures_(pictures), ids_(ids), results_(results) {}

  // Closes the exit question when it is shown (the window owns it).
  std::function<void()> closeExitDialog;

  // Plays SoundFile(i) once at the wave volume 3000; soundOn tells whether
  // the game sounds are on.
  std::function<void(int)> playSound;
  std::function<bool()> soundOn;
  // The watching client's displays; none: they are skipped.
  WatchSurface *watch = nullptr;

  bool SoundOn() override { return soundOn && soundOn(); }
  void PlaySound(int index) override {
    if (playSound) playSound(index);
  }
  void CloseExitDialog() override {
    if (closeExitDialog) closeExitDialog();
  }
  void ResetTableAndBuildWall() override { surface().ResetTableAndBuildWall(); }
  void AnimateWallBuild() override { surface().AnimateWallBuild(); }
  void RollStartDice(int bankerPos, std::array<std::int16_t, 4> dice) override {
    surface().RollStartDice(bankerPos, dice);
  }
  void ShowDiceBadge(int sum, int face1, int face2) override;
  void HideDiceBadge() override;
  QString WealthCaption() const override { return surface().lbwealth()->text(); }
  void ShowWealthBadge(bool on) override;
  void ShowBankerMarks(const QString &wind) override;
  void CloseClaimButtons() override { surface().CloseClaimButtons(); }
  void ShowClaimButtons(const ClaimLights &lights) override;
  ClockAnchors Anchors() const override;
  void PlaceClock(const ClockPlace &place) override;
  // The props display cleared at a round's first deal (the props rules).
  void HidePropButtons() override {
    if (hidePropButtons) hidePropButtons();
  }
  std::function<void()> hidePropButtons;
  void HideBirdMarkers() override;
  void HideMatchTime() override;
  void HideScoreWindow() override { results_.HideScore(); }
  void HideResultWindows() override { results_.HideResultWindows(); }
  void DealTiles(std::uint8_t seat, int count, const std::array<std::int16_t, 4> &tiles) override {
    surface().DealTiles(seat, count, tiles);
  }
  void DaPai(std::uint8_t seat, int tile) override { surface().DaPai(seat, tile); }
  void DealTilesWatch(std::uint8_t seat, int count, const std::array<std::int16_t, 4> &tiles) override {
    if (watch != nullptr) watch->DealTilesWatch(seat, count, tiles);
  }
  void DaPaiWatch(std::uint8_t seat, int tile) override {
    if (watch != nullptr) watch->DaPaiWatch(seat, tile);
  }
  void ShowPlayerOperationWatch(std::int16_t op, std::uint8_t seat, const std::array<std::int16_t, 3> &tiles) override {
    if (watch != nullptr) watch->ShowPlayerOperationWatch(op, seat, tiles);
  }
  void ShowTiles() override { surface().SyncTiles(); }
  void RollDiceAnimation(int face) override { surface().RollKongDie(face); }

 private:
  TableSurface &surface() const { return surface_; }
  void Load(PicLabel *target, int resId);

  TableSurface &surface_;
  PictureSource &pictures_;
  const PictureIds &ids_;
  SurfaceResultView &results_;
};

}  // namespace mj
