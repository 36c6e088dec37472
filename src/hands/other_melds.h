// Another seat's claim (table positions 1-3): its word and voice, its hand
// bookkeeping, and its meld laid out beside the seat on the tile picture
// record; then the side columns' stacking pass.
#pragma once

#include "hands/own_melds.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>

namespace mj {

struct ClientData;

// The word bubble's column and the voice ending of an announced operation;
// column -1 and an empty ending for an operation with neither.
struct ClaimWord {
  int column = -1;
  QString ending;
  bool operator==(const ClaimWord &) const = default;
};
ClaimWord WordOfOperation(std::int16_t op, std::uint8_t kind, const MeldTiles &tiles, int specialTile);

// The word bubble's anchor Speak(p - 1) (81 x 81 pixels) for position p
// (1-3); tou2 is the opposite seat's avatar. The word picture stands 0.17
// of the anchor's width right of it and 0.24 of its height below.
QPointF SpeakAnchor(int p, double sx, double sy, const QRectF &tou2);
constexpr double kSpeakSize = 81;
QPointF WordsPlace(const QPointF &anchor);

// The meld part for position p (1-3), by operation: bookkeeping and layout.
void OtherSeatMeld(ClientData &d, int p, std::int16_t op, const MeldTiles &tiles);

// The stacking pass after every announcement: position 1's concealed
// pictures brought to the front in row order, position 3's sent to the back.
void SideColumnsPass(ClientData &d);

}  // namespace mj
