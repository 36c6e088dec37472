// Feeds the stand-in's table arbitrary answers of a client, some shaped
// like real ones (the open prompt's tag, tiles of the client's hand), then
// plays the round out: the table never gets stuck, never takes a tile that
// is not in the wall and keeps every hand's size.
#include "table.h"

#include <cstddef>
#include <cstdint>

namespace {

using mj::standin::TableEngine;

void Check(const TableEngine &e) {
  if (e.WallLeft() < 0 || e.FrontTaken() + e.TailTaken() + e.WallLeft() != mj::standin::kWallSize) {
    __builtin_trap();
  }
  for (int s = 0; s < 4; ++s) {
    const std::size_t size = e.Concealed(s).size() + 3 * static_cast<std::size_t>(e.MeldCount(s));
    if (size != 13 && size != 14) {
      __builtin_trap();
    }
  }
}

void Drain(TableEngine &e) {
  while (e.NextFrame()) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace mj::standin;
  if (size < 2) {
    return 0;
  }
  TableOptions o;
  o.seed = data[0];
  o.clientSeat = 1 << (data[1] & 3);
  o.banker = (data[1] & 4) != 0 ? o.clientSeat : 0;
  o.rounds = (data[1] >> 3) & 3;  // 0: one round without settlement
  TableEngine e(o);
  Drain(e);
  const int client = TableEngine::SeatIndex(o.clientSeat);
  for (std::size_t pos = 2; pos + 8 <= size && !e.Over(); pos += 8) {
    const std::uint8_t *p = data + pos;
    if (p[0] == 0xFF) {
      e.ClientTimedOut();
    } else if (p[0] == 0xFE) {
      // The client's continue, from its seat or another.
      WireFrame f = FrameOf(16);
      f[wire_at::kSeat] = (p[1] & 1) != 0 ? static_cast<std::uint8_t>(o.clientSeat) : p[2];
      f[15] = 1;
      e.ClientFrame(f);
    } else {
      const int cmd = (p[0] & 1) != 0 ? 7 : 2;
      WireFrame f = FrameOf(cmd);
      f[wire_at::kSeat] = (p[0] & 2) != 0 ? static_cast<std::uint8_t>(o.clientSeat) : p[1];
      f[wire_at::kAux] = (p[0] & 4) != 0 ? static_cast<std::uint8_t>(e.ActionTag()) : p[2];
      const std::vector<int> &hand = e.Concealed(client);
      const int tile = hand.empty() ? p[3] : hand[p[3] % hand.size()];
      if ((p[0] & 8) != 0) {
        // Shaped: an operation bit and the tile, flagged as the client flags it.
        const int flag = cmd == 2 ? kTileDiscardFlag : kTileOpFlag;
        PutValue(f, 0, cmd == 2 ? 0 : 1 << (p[4] & 7));
        for (int k = 1; k <= 3; ++k) {
          PutValue(f, k, (p[5] >> k & 1) != 0 || cmd == 2 ? flag | tile : 0);
        }
      } else {
        for (int k = 0; k < 4; ++k) {
          PutValue(f, k, p[4 + k % 4] * 256 + p[(5 + k) % 8]);
        }
      }
      f[16] = p[6] & 3;
      e.ClientFrame(f);
    }
    e.TakeViolations();
    Drain(e);
    Check(e);
  }
  for (int guard = 0; guard < 4000 && !e.Over(); ++guard) {
    if (e.AwaitingClient()) {
      e.ClientTimedOut();
    }
    Drain(e);
  }
  if (!e.Over()) {
    __builtin_trap();
  }
  Check(e);
  return 0;
}
