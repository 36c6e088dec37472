// What the round's flow drives on the table window beside the shared
// records: the wall and dice, the badges, the claim buttons and the clock,
// the moving tiles. The application binds it to the widgets; tests pass a
// recording one.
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
  virtual bool SoundOn() = 0;
  virtual void PlaySound(int index) = 0;

  // Round start.
  virtual void CloseExitDialog() = 0;
  virtual void ResetTableAndBuildWall() = 0;
  virtual void AnimateWallBuild() = 0;
  virtual void RollStartDice(int bankerPos, std::array<std::int16_t, 4> dice) = 0;
  // The dice-doubling badge with the sum and the faces (0-5) of the second
  // roll; the room rule labels hidden.
  virtual void ShowDiceBadge(int sum, int face1, int face2) = 0;
  // The badge hidden; the room rule labels hidden and brought to the front.
  virtual void HideDiceBadge() = 0;
  // The wealth badge's number as shown.
  virtual QString WealthCaption() const = 0;
  virtual void ShowWealthBadge(bool on) = 0;
  // The compass, the banker's picture and wind label shown; the label names
  // wind, or keeps its text when wind is empty.
  virtual void ShowBankerMarks(const QString &wind) = 0;

  // The claim buttons hidden, disabled, on their unavailable pictures.
  virtual void CloseClaimButtons() = 0;
  // The own prompt's row of six buttons.
  virtual void ShowClaimButtons(const ClaimLights &lights) = 0;
  virtual ClockAnchors Anchors() const = 0;
  // Moves the clock picture and its number (shown by the session's view)
  // and brings them to the front, over an open panel too.
  virtual void PlaceClock(const ClockPlace &place) = 0;

  // Deal, draws, discards.
  virtual void HidePropButtons() = 0;
  virtual void HideBirdMarkers() = 0;
  virtual void HideMatchTime() = 0;
  virtual void HideScoreWindow() = 0;
  // The Score and the Hero window both hidden, as the continue button hides
  // them.
  virtual void HideResultWindows() = 0;
  virtual void DealTiles(std::uint8_t seat, int count, const std::array<std::int16_t, 4> &tiles) = 0;
  virtual void DaPai(std::uint8_t seat, int tile) = 0;
  virtual void DealTilesWatch(std::uint8_t seat, int count, const std::array<std::int16_t, 4> &tiles) = 0;
  virtual void DaPaiWatch(std::uint8_t seat, int tile) = 0;
  // A watching client's announced claim (command 7, not an opening hand).
  virtual void ShowPlayerOperationWatch(std::int16_t op, std::uint8_t seat,
                                        const std::array<std::int16_t, 3> &tiles) = 0;
  // The tile pictures follow their record.
  virtual void ShowTiles() = 0;
  // The kong draw's die rolls and stops on face (1-6).
  virtual void RollDiceAnimation(int face) = 0;
};

// The round view of a dispatcher that drives no table (its port left unset):
// sound is off, every step does nothing and the anchors are empty.
class NullRoundView : public RoundView {
 public:
  bool SoundOn() override { return false; }
  void PlaySound(int) override {}
  void CloseExitDialog() override {}
  void ResetTableAndBuildWall() override {}
  void AnimateWallBuild() override {}
  void RollStartDice(int, std::array<std::int16_t, 4>) override {}
  void ShowDiceBadge(int, int, int) override {}
  void HideDiceBadge() override {}
  QString WealthCaption() const override { return {}; }
  void ShowWealthBadge(bool) override {}
  void ShowBankerMarks(const QString &) override {}
  void CloseClaimButtons() override {}
  void ShowClaimButtons(const ClaimLights &) override {}
  ClockAnchors Anchors() const override { return {}; }
  void PlaceClock(const ClockPlace &) override {}
  void HidePropButtons() override {}
  void HideBirdMarkers() override {}
  void HideMatchTime() override {}
  void HideScoreWindow() override {}
  void HideResultWindows() override {}
  void DealTiles(std::uint8_t, int, const std::array<std::int16_t, 4> &) override {}
  void DaPai(std::uint8_t, int) override {}
  void DealTilesWatch(std::uint8_t, int, const std::array<std::int16_t, 4> &) override {}
  void DaPaiWatch(std::uint8_t, int) override {}
  void ShowPlayerOperationWatch(std::int16_t, std::uint8_t, const std::array<std::int16_t, 3> &) override {}
  void ShowTiles() override {}
  void RollDiceAnimation(int) override {}
};

}  // namespace mj
