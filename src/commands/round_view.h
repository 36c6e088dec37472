// What the round's flow drives on the table window beside the shared
// records: the wall and dice, the badges, the claim buttons and the clock,
// the moving tiles. The application binds it to the widgets; tests pass a
// recording one. Each default does nothing (the spectator displays log).
#pragma once

#include "commands/round_rules.h"

#include <QString>
#include <array>
#include <cstdint>

namespace mj {

class RoundView {
 public:
  virtual ~RoundView() = default;

  // Sound effects: SoundFile(index) once, at the wave volume 3000. Called
  // only while the game sounds are on.
  virtual bool SoundOn() { return false; }
  virtual void PlaySound(int index) { (void)index; }

  // Round start.
  virtual void CloseExitDialog() {}
  virtual void ResetTableAndBuildWall() {}
  virtual void AnimateWallBuild() {}
  virtual void RollStartDice(int bankerPos, std::array<std::int16_t, 4> dice) { (void)bankerPos, (void)dice; }
  // The dice-doubling badge with the sum and the faces (0-5) of the second
  // roll; the room rule labels hidden.
  virtual void ShowDiceBadge(int sum, int face1, int face2) { (void)sum, (void)face1, (void)face2; }
  // The badge hidden; the room rule labels hidden and brought to the front.
  virtual void HideDiceBadge() {}
  // The wealth badge's number as shown.
  virtual QString WealthCaption() const { return QString(); }
  virtual void ShowWealthBadge(bool on) { (void)on; }
  // The compass, the banker's picture and wind label shown; the label names
  // wind, or keeps its text when wind is empty.
  virtual void ShowBankerMarks(const QString &wind) { (void)wind; }

  // The claim buttons hidden, disabled, on their unavailable pictures.
  virtual void CloseClaimButtons() {}
  // The own prompt's row of six buttons.
  virtual void ShowClaimButtons(const ClaimLights &lights) { (void)lights; }
  virtual ClockAnchors Anchors() const { return {}; }
  // Moves the clock picture and its number (shown by the session's view).
  virtual void PlaceClock(const ClockPlace &place) { (void)place; }

  // Deal, draws, discards.
  virtual void HidePropButtons() {}
  virtual void HideBirdMarkers() {}
  virtual void HideMatchTime() {}
  virtual void HideScoreWindow() {}
  virtual void DealTiles(std::uint8_t seat, int count, const std::array<std::int16_t, 4> &tiles) {
    (void)seat, (void)count, (void)tiles;
  }
  virtual void DaPai(std::uint8_t seat, int tile) { (void)seat, (void)tile; }
  virtual void DealTilesWatch(std::uint8_t seat, int count, const std::array<std::int16_t, 4> &tiles);
  virtual void DaPaiWatch(std::uint8_t seat, int tile);
  // A watching client's announced claim (command 7, not an opening hand).
  virtual void ShowPlayerOperationWatch(std::int16_t op, std::uint8_t seat, const std::array<std::int16_t, 3> &tiles);
  // The tile pictures follow their record.
  virtual void ShowTiles() {}
  // The kong draw's die rolls and stops on face (1-6).
  virtual void RollDiceAnimation(int face) { (void)face; }
};

}  // namespace mj
