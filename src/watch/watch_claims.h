// A watching client's display of an announced claim (command 7): the word
// bubble and voice beside the claiming seat with a two-second pause, the
// round's first win marked in the score window, the meld laid out at the
// seat, and the side seats' columns stacked again. The meld steps change
// the shared records and the tile picture record; the widgets follow.
#pragma once

#include "table/tile_moves.h"

#include <QString>
#include <array>
#include <cstdint>

namespace mj {

struct ClientData;

// What the claim display drives beyond the tile pictures.
class WatchClaimPorts : public TileStepPorts {
 public:
  // The claim word of position p (1-3): the bubble's anchor Speak(p - 1)
  // and the word picture placed beside the seat, the word shown in front;
  // column 0-8 loads WordPicId(p, column) first, -1 keeps the last picture.
  virtual void ShowWord(int p, int column) = 0;
  // Speak(p - 1) and the word hidden.
  virtual void HideWord(int p) = 0;
  // The seated claim's anchor Speak(WordSeat) in front when it is shown.
  virtual void RaiseWordAnchor() = 0;
  // Stops the voice or sound that is playing.
  virtual void StopVoice() = 0;
  // The round's first win: the score window's names green, position p's red.
  virtual void MarkWinner(int p) = 0;
};

// The word picture column and the voice ending of an announced operation,
// by the third tile (the red dragon &H15 and SpecialTile are told apart for
// an added kong); column -1 and no ending for an operation without a word.
struct WatchWord {
  int column = -1;
  QString ending;
  bool operator==(const WatchWord &) const = default;
};
WatchWord WatchWordOf(int op, int tile2, int specialTile);

// Where the word's anchor Speak(p - 1) goes for position p (1-3); tou2 is
// the top seat's avatar.
QPointF WatchSpeakAnchor(int p, double sx, double sy, const QRectF &tou2);

// op: the operation bit; seatBit: the claiming seat; tiles: the three
// announced codes. A meld that would use a hand entry outside 0-17, a
// MeldImg entry past 11 or a missing picture changes no record and moves
// nothing; the word, voice and pause still run.
void ShowPlayerOperationWatch(ClientData &d, WatchClaimPorts &ports, int op, std::uint8_t seatBit,
                              const std::array<std::int16_t, 3> &tiles);

}  // namespace mj
