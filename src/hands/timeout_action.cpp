/*
 * Answers for the player in two steps: a pass unless OpSent marks an answer as given, then a
 * discard of the last concealed tile. The discard is sent first, then the same hand entry is laid
 * in the middle locally, and the result tells the caller which steps happened.
 */
#include "hands/timeout_action.h"

#include "hands/claim_senders.h"
#include "hands/own_hand.h"
#include "session/client_data.h"
#include "session/hand_helpers.h"
#include "table/tile_moves.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTimeout, "mj.hands.timeout")

namespace mj {

TimeoutResult TimeoutAction(ClientData &d) {
  TimeoutResult r;
  if (d.claim.OpSent == 0) r.passSent = SendPass(d);
  const Player &me = d.custom[0];
  // A count of 14, 11, 8, 5 or 2 leaves no remainder and may discard; 13 gives 11 % 3 = 2 and
  // stops here.
  if ((me.count - 2) % 3 != 0 || d.claim.NoAutoDiscard != 0) {
    qCInfo(lcTimeout) << "countdown ran out:" << (r.passSent ? "passed" : "already answered");
    return r;
  }
  TableState &t = d.table;
  d.MyTurn = 0;
  const QSize middle = DiscardTileSize(t.scale, 0);
  SetSideSize(t, 0, middle);
  const int k = me.first + me.count - 1;
  if (k < 0 || k >= kHandEntries) {
    qCWarning(lcTimeout) << "no discard: the last concealed entry" << k << "lies outside the hand";
    return r;
  }
  const HandEntry &e = me.hand[static_cast<std::size_t>(k)];
  SendDiscard(d, e.tile);
  r.discarded = true;
  d.claim.isMyClickMJ = static_cast<std::int16_t>(e.tile & 0xFF);
  d.session.CurTileImg = e.img;
  t.LastTileByte = 0;
  TilePictures &tp = t.tiles;
  tp.ShowFace(e.img, PicIndex(0, e.tile & 0xFF));
  tp.MoveToMiddle(e.img, middle.width(), middle.height());
  tp.Back(e.img);
  qCInfo(lcTimeout) << "countdown ran out:" << (r.passSent ? "passed," : "already answered,") << "discarded" << e.tile;
  return r;
}

}  // namespace mj
