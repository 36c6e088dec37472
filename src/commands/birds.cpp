/*
 * Turns the two bird codes into faces and marker places, counting seats from the banker's
 * position, and records codes and seats in the table state.
 */
#include "commands/birds.h"

#include "session/client_data.h"
#include "session/hand_helpers.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBirds, "mj.commands.birds")

namespace mj {

BirdsShow PlanBirds(ClientData &d, int first, int second) {
  static constexpr double kLeft[4] = {104, 144, 464, 770};
  static constexpr double kTop[4] = {568, 112, 112, 112};
  TableState &t = d.table;
  t.BirdTiles[0] = static_cast<std::int16_t>(first & 0xFF);
  t.BirdTiles[1] = static_cast<std::int16_t>(second & 0xFF);
  if (t.BirdTiles[1] == 0) t.BirdTiles[1] = t.BirdTiles[0];
  // Stays 0, the local position, when no player is marked as banker.
  int bankerPos = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    if (d.custom[i].isBanker != 0) {
      bankerPos = TablePosition(d.custom[0].seat, d.custom[i].seat);
      break;
    }
  }
  BirdsShow show;
  for (std::size_t b = 0; b < 2; ++b) {
    const int code = t.BirdTiles[b];
    if (!IsValidTile(code)) {
      qCWarning(lcBirds) << "bird" << b << "is no tile:" << code << "; no face and no marker";
      continue;
    }
    show.picIndex[b] = PicIndex(kOwnHandBlock, code);
    // Ranks 1, 5 and 9 point at the banker and other ranks step backwards from there: banker at 1
    // and rank 3 give (1 + 4 - 2) % 4 = 3. Adding 4 keeps the sum from going negative.
    const int q = (bankerPos + 4 - (TileRank(code) - 1) % 4) % 4;
    show.marked[b] = true;
    show.marker[b] = QPointF(kLeft[q] * t.scale.x, kTop[q] * t.scale.y);
    t.BirdSeat[b] = static_cast<std::int16_t>(q);
  }
  return show;
}

}  // namespace mj
