// The table scene's round variables and the start values the layout passes
// give to state of neighbouring parts. Part of the client's shared records.
#pragma once

#include <array>
#include <cstdint>

#include "table/tile_pictures.h"

namespace mj {

// The layout scale: both 1.0, or both 0.78125 on a screen smaller than the
// 1024 x 768 design.
struct Scale {
  double x = 1.0;
  double y = 1.0;
  bool Small() const { return x < 1.0; }
};

// A seat's hand row origin (x0, y0), the place of its next discard (x1, y1)
// and the start of its discard rows (x2, y2); pixels.
struct SeatRows {
  std::int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const SeatRows &) const = default;
};

struct TableState {
  Scale scale;

  // Tile sizes per wall side (0 bottom, 1 left, 2 top, 3 right), pixels.
  std::array<std::int16_t, 4> TileW{36, 48, 30, 48};
  std::array<std::int16_t, 4> TileH{50, 35, 36, 35};

  // The wall: 1 while a position still holds its tile.
  std::array<std::uint8_t, 108> WallPresent{};
  std::int16_t WallFront = 0;
  std::int16_t WallBack = 0;
  std::array<std::int16_t, 2> WallBreak{-1, -1};
  std::array<std::int16_t, 2> GangDrawTiles{-1, -1};
  // Draws taken from the wall's tail while watching, since the wall was laid
  // (the wall's reset sets 0, each tail take adds 1). Kept as a count only:
  // nothing decides on it now. It used to choose which stacks at the tail
  // were laid out again after a take (five pairs on the first, one on later
  // odd takes); that re-lay moved pictures already taken into the hands, so
  // the stacks now stay as built and only the special tile moves.
  std::int16_t TailTakeCount = 0;
  std::array<std::int16_t, 2> BirdSeat{-1, -1};
  std::array<std::int16_t, 2> BirdTiles{};
  std::uint8_t DrawCount = 0;
  std::int16_t AfterGang = 0;  // -1 from a shown kong to the draw after it
  std::int16_t DiceVal = 0;
  std::array<std::uint8_t, 4> DrawMark{};
  std::uint8_t HasOpeningWin = 0;
  std::uint8_t OpeningWinFlag2 = 0;

  // The claimable tile in the middle: its code and the table position of
  // the seat whose discard (or kong-draw tiles) lie there.
  std::int16_t CurTile = 0;
  std::uint8_t LastTileByte = 0;
  // The discard-row slot filled last (x, y).
  std::int16_t DealStep = 0;
  std::int16_t WallBound = 0;

  // Every table tile picture's place, face and visibility.
  TilePictures tiles;

  // Claimed discards and the tiles taken from the wall's end.
  std::array<std::int16_t, 16> StackImgA{};
  std::array<std::int16_t, 16> StackImgB{};
  std::array<std::uint8_t, 16> StackImgC{};
  std::uint8_t StackCount = 0;
  std::array<std::int16_t, 5> EndTiles{};
  std::array<std::int16_t, 5> EndTileSlot{};
  std::uint8_t EndTileCount = 0;

  // Props glue round flags.
  std::int16_t PropLeaving = 0;
  std::int16_t PropRoundOn = 0;
  std::int16_t ChestPhase = 0;
  std::int16_t PropRoundGuard = 0;

  // Wealth factor of the room and per table position.
  std::int64_t WealthRate = 0;  // read unsigned from 32 bits
  std::array<std::int64_t, 4> SeatWealth{};

  // Member-badge animation.
  std::array<std::int16_t, 4> VipBlinkCount{};
  std::array<std::int16_t, 4> VipBlinkFrame{};
  bool VipBlinkOn = false;

  // Button bar: a true flag makes the bar ignore clicks on that button.
  std::array<bool, 9> ButtonFlags{};
  std::array<std::int16_t, 9> AnNiuHover{};
  // The Alt-then-C keys seen on the table (1 each), shared with the chat log.
  std::array<std::int16_t, 2> AltCKeys{};
  // The props plug-in's video preview: 1 + its seat (0 none), and the flag
  // that one was asked for.
  std::int16_t PreviewSeat = 0;
  std::int16_t PreviewSeat2 = 0;

  std::int16_t CountProfiles = 0;
  double roombase = 200.0;
  std::int16_t direction = 0;

  // A capture device is present and usable.
  bool VideoDevice = false;

  // The seat layout of a round in progress (four frames, one per seat):
  // each seat's discard count, the wall pictures taken from WallFront on,
  // the cycle's largest front and smallest tail values, the picture of the
  // face-up tile on the wall's tail (-1: the wall has none; only a seat
  // layout lays one, and every new wall starts without it), and -1 once a
  // layout frame was handled.
  std::array<std::int16_t, 4> SeatLayoutMode{};
  std::int16_t ImgCursor = 0;
  std::int16_t WallFrontSaved = 0;
  std::int16_t WallBackSaved = 0;
  std::int16_t TailCount = -1;
  std::int16_t WatchReady = 0;
  // The wall pointers the round's start set (-1: no round started yet); a
  // seat layout group counts the wall it describes from them.
  std::int16_t RoundWallFront = -1;
  std::int16_t RoundWallBack = -1;
};

}  // namespace mj
