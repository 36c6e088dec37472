/*
 * Builds and sends the operation messages that answer a prompt. Apart from the pass and the win, a
 * sender checks its indexes first, then writes the meld into the local player's slots, and only
 * then sends, so a refusal leaves the hand and OpSent untouched. Send sets OpSent to -1, which
 * makes a later SendPass do nothing.
 */
#include "hands/claim_senders.h"

#include "session/client_data.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcClaims, "mj.hands.claims")

namespace mj {

namespace {

constexpr std::int16_t TileOpFlag = 0x2000;

std::size_t I(int i) { return static_cast<std::size_t>(i); }

MsgInfo OperationRecord(const ClientData &d, std::int16_t op) {
  MsgInfo rec;
  rec.cmd = 7;
  rec.seat = d.custom[0].seat;
  rec.Value[0] = op;
  return rec;
}

// The meld slots' first entry, or -1 when the slots lie outside the hand.
int MeldSlot(const Player &me) {
  // Checking both ends covers the middle slot too.
  const int s = me.meldEnd - 2;
  return IsHandIndex(s) && IsHandIndex(me.meldEnd) ? s : -1;
}

bool Refuse(const char *what, int a, int b = 0) {
  qCWarning(lcClaims) << what << "not sent: hand index" << a << b << "or meld slot outside the hand";
  return false;
}

// SendHu does not go through here, because this step marks the prompt as answered.
void Send(ClientData &d, MsgInfo rec) {
  SendMsg(d, rec);
  d.claim.OpSent = -1;
}

// Copies three entries into the meld slots with the meld's state, then
// sends the tile of the first slot three times.
void SendThree(ClientData &d, std::int16_t op, std::int16_t state, int p, std::int16_t valueTile) {
  Player &me = d.custom[0];
  const int s = me.meldEnd - 2;
  for (int i = 0; i < 3; ++i) {
    me.hand[I(s + i)] = me.hand[I(p + i)];
    me.hand[I(s + i)].state = state;
  }
  MsgInfo rec = OperationRecord(d, op);
  const std::int16_t v = OpTileValue(valueTile);
  rec.Value[1] = rec.Value[2] = rec.Value[3] = v;
  Send(d, rec);
}

}  // namespace

// Keeps the low 12 bits and sets the flag: 0x15 becomes 0x2015.
std::int16_t OpTileValue(int tile) { return static_cast<std::int16_t>((tile & 0xFFF) | TileOpFlag); }

bool SendPass(ClientData &d) {
  if (d.claim.OpSent != 0) return false;
  Send(d, OperationRecord(d, OpPass));
  return true;
}

// The slots hold the two own tiles first and the claimed tile last, and the message repeats that
// order, so its values need not rise by rank.
bool SendChi(ClientData &d, int a, int b) {
  Player &me = d.custom[0];
  const int s = MeldSlot(me);
  if (s < 0 || !IsHandIndex(a) || !IsHandIndex(b)) return Refuse("chow", a, b);
  me.hand[I(s)] = me.hand[I(a)];
  me.hand[I(s + 1)] = me.hand[I(b)];
  me.hand[I(s + 2)] = HandEntry{StateChi, d.table.CurTile, d.session.CurTileImg};
  me.hand[I(s)].state = me.hand[I(s + 1)].state = StateChi;
  MsgInfo rec = OperationRecord(d, OpChi);
  for (int i = 0; i < 3; ++i) rec.Value[I(1 + i)] = OpTileValue(me.hand[I(s + i)].tile);
  Send(d, rec);
  return true;
}

bool SendPeng(ClientData &d, int tile) {
  Player &me = d.custom[0];
  const int s = MeldSlot(me);
  int pair = -1;
  // The last start index leaves room for i + 1: first 0 and count 13 give 11. With fewer than two
  // tiles the loop does not run.
  const int last = std::min<int>(me.first + me.count - 2, kHandEntries - 2);
  for (int i = std::max<int>(me.first, 0); i <= last; ++i) {
    // Only low bytes are compared, so higher bits in a code don't hide a pair. The two copies must
    // be adjacent, so the hand has to be sorted.
    if ((me.hand[I(i)].tile & 0xFF) == (tile & 0xFF) && (me.hand[I(i + 1)].tile & 0xFF) == (tile & 0xFF)) {
      pair = i;
      break;
    }
  }
  if (pair < 0) {
    qCWarning(lcClaims) << "peng not sent: no pair of" << tile << "among the concealed tiles";
    return false;
  }
  if (s < 0) return Refuse("peng", pair);
  me.hand[I(s)] = me.hand[I(pair)];
  me.hand[I(s + 1)] = me.hand[I(pair + 1)];
  me.hand[I(s + 2)] = HandEntry{StatePeng, static_cast<std::int16_t>(tile & 0xFF), d.session.CurTileImg};
  me.hand[I(s)].state = me.hand[I(s + 1)].state = StatePeng;
  MsgInfo rec = OperationRecord(d, OpPeng);
  rec.Value[1] = rec.Value[2] = rec.Value[3] = OpTileValue(me.hand[I(s)].tile);
  Send(d, rec);
  return true;
}

namespace {
// Does not check that the tiles are equal; the caller must pass the start of a real run. Three
// entries are copied even for a concealed kong, and the message's operation bit tells the kinds
// apart.
bool SendKong(ClientData &d, int p, std::int16_t op, std::int16_t state, const char *what) {
  const Player &me = d.custom[0];
  if (MeldSlot(me) < 0 || !IsHandIndex(p) || !IsHandIndex(p + 2)) return Refuse(what, p);
  const std::int16_t tile = me.hand[I(p)].tile;
  SendThree(d, op, state, p, tile);
  return true;
}
}  // namespace

bool SendExposedGang(ClientData &d, int p) {
  return SendKong(d, p, OpExposedGang, StateExposedGang, "exposed kong");
}

bool SendConcealedGang(ClientData &d, int p) {
  return SendKong(d, p, OpConcealedGang, StateConcealedGang, "concealed kong");
}

bool SendAddedGang(ClientData &d, int p) {
  Player &me = d.custom[0];
  const int s = MeldSlot(me);
  if (s < 0 || !IsHandIndex(p)) return Refuse("added kong", p);
  // Only the first slot is filled, and only Value[3] carries the tile, since a single tile joins
  // the peng.
  me.hand[I(s)] = me.hand[I(p)];
  me.hand[I(s)].state = StateAddedGang;
  MsgInfo rec = OperationRecord(d, OpAddedGang);
  rec.Value[3] = OpTileValue(me.hand[I(s)].tile);
  Send(d, rec);
  return true;
}

void SendHu(ClientData &d) { SendMsg(d, OperationRecord(d, OpHu)); }

}  // namespace mj
