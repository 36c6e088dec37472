/*
 * Plays a four-seat mahjong table in memory: it deals, moves for three seats by itself and turns
 * what happens into frames for the fourth, the client. Frames gather in out_ and leave one at a
 * time through NextFrame, whose first call also starts the round. StartTurn, Discard, OfferClaims
 * and Resolve call one another until the client must answer or the round ends, so one answer can
 * queue many frames. ClientFrame acts on a discard or operation only once that queue has drained
 * and the action tag matches; ClientTimedOut moves on in the client's place. Mistakes in the
 * client's frames are collected for TakeViolations while the game goes on.
 */
#include "table.h"

#include <algorithm>
#include <array>
#include <functional>

namespace mj::standin {

namespace {

// The suits stand in the high four bits of a tile code and the rank in the low four, so 0x45 is
// rank 5 of suit 4. Ascending order matters here: it makes FullTileSet come out sorted, which
// IsFullWall depends on.
constexpr std::array<int, 3> kSuits = {2, 4, 8};

int SuitOf(int code) { return (code >> 4) & 0x0F; }
int RankOf(int code) { return code & 0x0F; }

// 0..26 for a tile code, -1 for anything else.
int FaceIndex(int code) {
  if (!IsTileCode(code)) {
    return -1;
  }
  const int suit = SuitOf(code);
  // Suits 2, 4 and 8 become blocks of nine faces: 0x45 gives 1 * 9 + 5 - 1 = 13.
  const int s = suit == 2 ? 0 : (suit == 4 ? 1 : 2);
  return s * 9 + RankOf(code) - 1;
}

QString Hex(int v) { return QStringLiteral("0x%1").arg(v, 2, 16, QLatin1Char('0')); }

// Sets of three from the counts, lowest face first.
bool AllSets(std::array<int, 27> &c, int from) {
  int i = from;
  while (i < 27 && c[static_cast<std::size_t>(i)] == 0) {
    ++i;
  }
  if (i == 27) {
    return true;
  }
  auto at = [&c](int k) -> int & { return c[static_cast<std::size_t>(k)]; };
  if (at(i) >= 3) {
    at(i) -= 3;
    const bool ok = AllSets(c, i);
    at(i) += 3;
    if (ok) {
      return true;
    }
  }
  // A run may not cross into the next suit: i % 9 is rank - 1, so 6 (rank 7) is the last face that
  // can start one.
  if (i % 9 <= 6 && at(i + 1) > 0 && at(i + 2) > 0) {
    --at(i);
    --at(i + 1);
    --at(i + 2);
    const bool ok = AllSets(c, i);
    ++at(i);
    ++at(i + 1);
    ++at(i + 2);
    return ok;
  }
  return false;
}

}  // namespace

bool IsTileCode(int code) {
  const int suit = SuitOf(code);
  // Bits above the low eight make a code invalid, so a value that still carries a flag is rejected
  // here.
  return (code & ~0xFF) == 0 && (suit == 2 || suit == 4 || suit == 8) && RankOf(code) >= 1 && RankOf(code) <= 9;
}

std::vector<int> FullTileSet() {
  std::vector<int> out;
  out.reserve(kWallSize);
  for (int suit : kSuits) {
    for (int rank = 1; rank <= 9; ++rank) {
      for (int copy = 0; copy < 4; ++copy) {
        out.push_back(suit * 16 + rank);
      }
    }
  }
  return out;
}

bool IsFullWall(const std::vector<int> &tiles) {
  std::vector<int> sorted = tiles;
  std::sort(sorted.begin(), sorted.end());
  return sorted == FullTileSet();
}

bool IsWinningHand(const std::vector<int> &tiles) {
  // Melds are not part of the tiles passed in. Each set laid down takes three off the count, so a
  // complete hand has 14, 11, 8, 5 or 2 tiles here.
  if (tiles.size() % 3 != 2) {
    return false;
  }
  std::array<int, 27> c{};
  for (int t : tiles) {
    const int f = FaceIndex(t);
    if (f < 0) {
      return false;
    }
    ++c[static_cast<std::size_t>(f)];
  }
  // Even counts are enough, so four alike pass as two pairs. Fourteen tiles also mean that the
  // seat has laid down no meld.
  if (tiles.size() == 14 && std::all_of(c.begin(), c.end(), [](int n) { return n % 2 == 0; })) {
    return true;  // seven pairs
  }
  // Each face held at least twice is tried as the pair, and the rest must then split into sets of
  // three. The two tiles are put back before the next try.
  for (std::size_t pair = 0; pair < c.size(); ++pair) {
    if (c[pair] >= 2) {
      c[pair] -= 2;
      const bool ok = AllSets(c, 0);
      c[pair] += 2;
      if (ok) {
        return true;
      }
    }
  }
  return false;
}

// The sequence depends on the seed alone, so a table with the same options and the same client
// answers plays out the same way again.
std::uint64_t TableRandom::Next() {
  // splitmix64
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// n must be above 0, as it is the divisor.
int TableRandom::Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

std::vector<int> ShuffledWall(std::uint64_t seed) {
  TableRandom r(seed);
  std::vector<int> wall = FullTileSet();
  // Each place from the end down is swapped with a random one at or below it. Below(i + 1) can
  // return i itself, which leaves the tile where it is.
  for (int i = kWallSize - 1; i > 0; --i) {
    std::swap(wall[static_cast<std::size_t>(i)], wall[static_cast<std::size_t>(r.Below(i + 1))]);
  }
  return wall;
}

TableEngine::TableEngine(TableOptions options)
    : options_(std::move(options)), random_(options_.seed ^ 0x5DEECE66DULL) {
  wall_ = options_.wall.empty() ? ShuffledWall(options_.seed) : options_.wall;
  client_ = SeatIndex(options_.clientSeat);
  if (client_ < 0) {
    client_ = 0;
  }
  // Banker 0 asks for a random seat. That draw comes before the dice in the same generator, so
  // fixing the banker also changes the dice for a given seed.
  banker_ = options_.banker == 0 ? random_.Below(4) : SeatIndex(options_.banker);
  if (banker_ < 0) {
    banker_ = 0;
  }
}

// Frames and options name a seat by one bit (1, 2, 4, 8), the engine by an index from 0 to 3.
// Anything else, such as 0 or 3, gives -1, which the constructor replaces with seat 0.
int TableEngine::SeatIndex(int seatBit) {
  switch (seatBit) {
    case 1:
      return 0;
    case 2:
      return 1;
    case 4:
      return 2;
    case 8:
      return 3;
    default:
      return -1;
  }
}

std::optional<WireFrame> TableEngine::NextFrame() {
  if (!started_) {
    started_ = true;
    StartRound();
  }
  if (out_.empty()) {
    return std::nullopt;
  }
  WireFrame f = out_.front();
  out_.pop_front();
  return f;
}

bool TableEngine::AwaitingClient() const {
  // While frames are still queued the client cannot have seen the prompt, so the phase alone does
  // not mean that an answer is due.
  return started_ && out_.empty() &&
         (phase_ == Phase::ClientTurn || phase_ == Phase::ClientClaim || phase_ == Phase::WaitContinue);
}

// The last frames of the game must be fetched before the table counts as over.
bool TableEngine::Over() const { return phase_ == Phase::Over && out_.empty(); }

QStringList TableEngine::TakeViolations() {
  QStringList v;
  v.swap(violations_);
  return v;
}

int TableEngine::TakeFront() {
  // SeatLayoutGroup needs to know which end the latest tile came from in order to put it back in
  // its counts. The index is not checked here: later draws, gangs and birds depend on a WallLeft()
  // test made beforehand.
  lastTakeFromTail_ = false;
  return wall_[static_cast<std::size_t>(front_++)];
}
int TableEngine::TakeTail() {
  lastTakeFromTail_ = true;
  return wall_[static_cast<std::size_t>(back_--)];
}

int TableEngine::NextTag() {
  // Tags run from 1 to 255 and then start at 1 again, so they fit one byte and 0 is not handed
  // out.
  tag_ = tag_ >= 255 ? 1 : tag_ + 1;
  return tag_;
}

// ---- the round ----

void TableEngine::StartRound() {
  std::array<int, 4> dice{};
  for (int &d : dice) {
    d = 1 + random_.Below(6);
  }
  WireFrame start = FrameOf(4);
  start[wire_at::kSeat] = static_cast<std::uint8_t>(Bit(banker_));
  for (int k = 0; k < 4; ++k) {
    PutValue(start, k, dice[static_cast<std::size_t>(k)]);
  }
  Emit(start);
  if (options_.countdown) {
    WireFrame countdown = FrameOf(13);
    countdown[wire_at::kSeat] = static_cast<std::uint8_t>(Bit(banker_));
    PutValue(countdown, 0, 2);
    Emit(countdown);
  }

  // Three packets of four to every seat from the banker on; the client
  // sees its own twelve tiles in one deal frame.
  for (int packet = 0; packet < 3; ++packet) {
    // Three packets of four to four seats take 48 tiles; the five single draws below bring that to
    // 53.
    for (int k = 0; k < 4; ++k) {
      Seat &s = seats_[static_cast<std::size_t>((banker_ + k) % 4)];
      for (int i = 0; i < 4; ++i) {
        s.concealed.push_back(TakeFront());
      }
    }
  }
  WireFrame deal = FrameOf(1);
  PutValue(deal, 1, 12);
  const std::vector<int> &mine = seats_[static_cast<std::size_t>(client_)].concealed;
  for (int i = 0; i < 12; ++i) {
    // Each tile takes two bytes, rank first and then suit: a first tile 0x45 puts 5 in byte 16 and
    // 4 in byte 17. Twelve tiles fill bytes 16 to 39.
    deal[static_cast<std::size_t>(16 + 2 * i)] = static_cast<std::uint8_t>(RankOf(mine[static_cast<std::size_t>(i)]));
    deal[static_cast<std::size_t>(17 + 2 * i)] = static_cast<std::uint8_t>(SuitOf(mine[static_cast<std::size_t>(i)]));
  }
  Emit(deal);

  // Single draws bring every seat to 13 and the banker to 14.
  for (int k = 0; k < 5; ++k) {
    const int seat = (banker_ + k) % 4;
    const int t = TakeFront();
    seats_[static_cast<std::size_t>(seat)].concealed.push_back(t);
    SendDraw(seat, t);
  }
  StartTurn(banker_, false);
}

void TableEngine::SendDraw(int seat, int tile) {
  WireFrame f = FrameOf(5);
  f[wire_at::kSeat] = static_cast<std::uint8_t>(Bit(seat));
  PutValue(f, 1, 1);
  // For another seat the tile is sent as 0, so the client learns that a tile was drawn but not
  // which.
  PutValue(f, 3, IsClient(seat) ? tile : 0);
  if (IsClient(seat)) {
    // Kept for ClientTimedOut, which prefers to discard this tile.
    lastDrawn_ = tile;
  }
  Emit(f);
}

void TableEngine::StartTurn(int seat, bool afterClaim) {
  // After a peng or chi no tile was drawn, so the seat may neither win nor declare a gang and only
  // owes a discard.
  const bool canWin = !afterClaim && IsWinningHand(Concealed(seat));
  std::vector<int> concealedGangs;
  std::vector<int> addedGangs;
  // A gang takes a replacement from the wall's tail, so none is offered once the wall is empty.
  if (!afterClaim && WallLeft() > 0) {
    concealedGangs = ConcealedGangTiles(seat);
    addedGangs = AddedGangTiles(seat);
  }
  int ops = op::kPass;
  if (canWin) {
    ops |= op::kHu;
  }
  if (!concealedGangs.empty()) {
    ops |= op::kConcealedGang;
  }
  if (!addedGangs.empty()) {
    ops |= op::kAddedGang;
  }
  std::vector<int> gangs = concealedGangs;
  gangs.insert(gangs.end(), addedGangs.begin(), addedGangs.end());
  // The prompt lists three gang tiles at most. The cut list is also what goes into gangTiles_, so
  // a tile that was not listed is refused later.
  if (gangs.size() > 3) {
    gangs.resize(3);
  }

  WireFrame prompt = FrameOf(6);
  prompt[wire_at::kSeat] = static_cast<std::uint8_t>(Bit(seat));
  prompt[wire_at::kAux] = static_cast<std::uint8_t>(NextTag());
  PutValue(prompt, 0, ops);
  prompt[16] = static_cast<std::uint8_t>(gangs.size());
  for (std::size_t i = 0; i < gangs.size(); ++i) {
    prompt[17 + i] = static_cast<std::uint8_t>(gangs[i]);
  }
  prompt[100] = static_cast<std::uint8_t>(options_.seconds);
  // The prompt goes out for whichever seat is on turn, and each one uses up a tag; only the
  // client's own makes the engine wait.
  Emit(prompt);

  if (IsClient(seat)) {
    phase_ = Phase::ClientTurn;
    offered_ = ops;
    gangTiles_ = gangs;
    // A pass on the client's own turn leaves this prompt open, so the flag has to start afresh
    // here for a second pass to be noticed.
    passSeen_ = false;
    return;
  }
  // The other seats move at once: a win first, then a concealed gang, then an added one, otherwise
  // a discard. These calls lead back into StartTurn for the next seat, and each new turn uses up a
  // wall tile or a claimed discard, so the chain ends.
  if (canWin) {
    Win(seat, true);
  } else if (!concealedGangs.empty()) {
    DoGangOnTurn(seat, op::kConcealedGang, concealedGangs.front(), 1);
  } else if (!addedGangs.empty()) {
    DoGangOnTurn(seat, op::kAddedGang, addedGangs.front(), 1);
  } else {
    Discard(seat, ChooseDiscard(seat));
  }
}

void TableEngine::Discard(int seat, int tile) {
  Remove(seat, tile, 1);
  // Counts the discards lying before this seat; Resolve takes one off again when the tile is
  // claimed.
  ++seats_[static_cast<std::size_t>(seat)].discardsLying;
  WireFrame f = FrameOf(2);
  f[wire_at::kSeat] = static_cast<std::uint8_t>(Bit(seat));
  PutValue(f, 3, tile);
  Emit(f);
  OfferClaims(seat, tile);
}

void TableEngine::OfferClaims(int discarder, int tile) {
  // Leaving the client's phase first means that a further answer to the prompt just used counts as
  // unprompted.
  phase_ = Phase::Playing;
  discarder_ = discarder;
  discard_ = tile;
  for (int s = 0; s < 4; ++s) {
    // Every slot is cleared for each discard, so no claim on an earlier tile survives. The
    // client's slot stays empty until its answer is accepted, which lets a pass or a timeout go
    // straight to Resolve.
    claims_[static_cast<std::size_t>(s)] = Claim{};
    if (s != discarder && !IsClient(s)) {
      claims_[static_cast<std::size_t>(s)] = BestClaim(s, discarder, tile);
    }
  }
  // The client is asked even when another seat holds a stronger claim; Resolve weighs them
  // afterwards. With nothing to claim there is no prompt and play goes on at once.
  const int ops = IsClient(discarder) ? 0 : ClaimOptions(client_, discarder, tile);
  if (ops == 0) {
    Resolve();
    return;
  }
  WireFrame prompt = FrameOf(6);
  prompt[wire_at::kSeat] = static_cast<std::uint8_t>(Bit(client_));
  prompt[wire_at::kAux] = static_cast<std::uint8_t>(NextTag());
  PutValue(prompt, 0, ops | op::kPass);
  if ((ops & op::kExposedGang) != 0) {
    prompt[16] = 1;
    prompt[17] = static_cast<std::uint8_t>(tile);
  }
  prompt[100] = static_cast<std::uint8_t>(options_.seconds);
  Emit(prompt);
  phase_ = Phase::ClientClaim;
  offered_ = ops | op::kPass;
  gangTiles_ = (ops & op::kExposedGang) != 0 ? std::vector<int>{tile} : std::vector<int>{};
  passSeen_ = false;
}

// Hu before gang and peng before chi; among equals the seat next in turn.
void TableEngine::Resolve() {
  // Seats are looked at from the one after the discarder, and a later claim must rank strictly
  // higher to replace an earlier one. If seat 2 discards and seats 3 and 1 both claim hu, seat 3
  // gets it.
  phase_ = Phase::Playing;
  auto rank = [](int opBit) {
    switch (opBit) {
      case op::kHu:
        return 3;
      case op::kExposedGang:
      case op::kPeng:
        return 2;
      case op::kChi:
        return 1;
      default:
        return 0;
    }
  };
  const Claim *best = nullptr;
  for (int k = 1; k < 4; ++k) {
    const Claim &c = claims_[static_cast<std::size_t>((discarder_ + k) % 4)];
    if (c.op != 0 && (best == nullptr || rank(c.op) > rank(best->op))) {
      best = &c;
    }
  }
  const int tile = discard_;
  if (best == nullptr) {
    // The round is drawn only after the last discard has gone unclaimed, so that discard can still
    // win.
    if (WallLeft() <= 0) {
      Drawn();
      return;
    }
    const int next = (discarder_ + 1) % 4;
    const int t = TakeFront();
    seats_[static_cast<std::size_t>(next)].concealed.push_back(t);
    SendDraw(next, t);
    StartTurn(next, false);
    return;
  }
  // Copied because best points into claims_, which the StartTurn calls below can lead to being
  // rewritten for the next discard.
  const Claim c = *best;
  Seat &s = seats_[static_cast<std::size_t>(c.seat)];
  // The claimed tile no longer lies before the discarder, which the discard count in
  // SeatLayoutGroup must show.
  --seats_[static_cast<std::size_t>(discarder_)].discardsLying;
  switch (c.op) {
    case op::kHu:
      // The winning tile is announced here because Win announces only self-drawn wins.
      Announce(c.seat, op::kHu, 0, 0, tile, 0);
      Win(c.seat, false);
      return;
    case op::kExposedGang: {
      Announce(c.seat, op::kExposedGang, tile, tile, tile, c.kind);
      // Three tiles leave the hand and the discard is the fourth. With the replacement from the
      // tail, 13 tiles become 11, again a size that can win, so the turn starts as one after a
      // draw.
      Remove(c.seat, tile, 3);
      s.melds.push_back({op::kExposedGang, tile});
      const int t = TakeTail();
      s.concealed.push_back(t);
      SendDraw(c.seat, t);
      StartTurn(c.seat, false);
      return;
    }
    case op::kPeng:
      Announce(c.seat, op::kPeng, tile, tile, tile, 0);
      Remove(c.seat, tile, 2);
      s.melds.push_back({op::kPeng, tile});
      // No tile is drawn: 13 less 2 leaves 11, and the coming discard brings the hand to 10.
      StartTurn(c.seat, true);
      return;
    case op::kChi: {
      // The chow is announced as a run, lowest tile first.
      std::array<int, 3> run{c.a, c.b, tile};
      std::sort(run.begin(), run.end());
      Announce(c.seat, op::kChi, run[0], run[1], run[2], 0);
      Remove(c.seat, c.a, 1);
      Remove(c.seat, c.b, 1);
      s.melds.push_back({op::kChi, tile, c.a, c.b});
      StartTurn(c.seat, true);
      return;
    }
    default:
      return;
  }
}

void TableEngine::DoGangOnTurn(int seat, int opBit, int tile, int kind) {
  Seat &s = seats_[static_cast<std::size_t>(seat)];
  if (opBit == op::kConcealedGang) {
    Announce(seat, opBit, tile, tile, tile, kind);
    Remove(seat, tile, 4);
    s.melds.push_back({opBit, tile});
  } else {
    // An added gang names its tile in value 3 alone, while a concealed one repeats it in values 1
    // to 3. ClientTurnAnswer expects the same shapes from the client.
    Announce(seat, opBit, 0, 0, tile, kind);
    Remove(seat, tile, 1);
    for (Meld &m : s.melds) {
      if (m.op == op::kPeng && m.tile == tile) {
        // The peng is changed in place rather than joined by a new meld, so AddedGangTiles does
        // not offer it again.
        m.op = op::kAddedGang;
        break;
      }
    }
  }
  const int t = TakeTail();
  s.concealed.push_back(t);
  SendDraw(seat, t);
  StartTurn(seat, false);
}

std::vector<WireFrame> TableEngine::SeatLayoutGroup(bool beforeClientDraw) const {
  // Before the client's draw is sent, its tile is still in the wall.
  const bool withhold = beforeClientDraw && !seats_[static_cast<std::size_t>(client_)].concealed.empty();
  const int front = FrontTaken() - (withhold && !lastTakeFromTail_ ? 1 : 0);
  const int tail = TailTaken() - (withhold && lastTakeFromTail_ ? 1 : 0);
  std::vector<WireFrame> group;
  for (int k = 0; k < 4; ++k) {
    const int seat = (client_ + k) % 4;
    // A copy, so that leaving out the drawn tile does not touch the real hand.
    Seat s = seats_[static_cast<std::size_t>(seat)];
    if (k == 0 && withhold) s.concealed.pop_back();
    WireFrame f = FrameOf(40);
    f[wire_at::kSeat] = static_cast<std::uint8_t>(Bit(seat));
    f[wire_at::kAux] = static_cast<std::uint8_t>(std::max(0, s.discardsLying));
    PutValue(f, 1, front);
    // The index of the last tile still in the wall: with 108 tiles and two taken from the tail it
    // is 105.
    PutValue(f, 3, kWallSize - 1 - tail);
    int at = 16;
    auto pair = [&](int tag, int tile) {
      if (at + 1 >= 16 + 48) return;  // 24 pairs at most
      f[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(tag);
      f[static_cast<std::size_t>(at + 1)] = static_cast<std::uint8_t>(tile);
      at += 2;
    };
    for (const Meld &m : s.melds) {
      if (m.op == op::kChi) {
        for (int t : {m.a, m.b, m.tile}) pair(0x20, t);
        continue;
      }
      const bool gang = m.op == op::kExposedGang || m.op == op::kConcealedGang || m.op == op::kAddedGang;
      for (int i = 0; i < (gang ? 4 : 3); ++i) pair(0x20, m.tile);
    }
    for (int t : s.concealed) pair(0x10, t);
    group.push_back(f);
  }
  return group;
}

void TableEngine::Announce(int seat, int opBit, int t1, int t2, int t3, int kind) {
  WireFrame f = FrameOf(7);
  f[wire_at::kSeat] = static_cast<std::uint8_t>(Bit(seat));
  PutValue(f, 0, opBit);
  PutValue(f, 1, t1);
  PutValue(f, 2, t2);
  PutValue(f, 3, t3);
  f[16] = static_cast<std::uint8_t>(kind);
  Emit(f);
}

void TableEngine::Win(int seat, bool selfDrawn) {
  if (selfDrawn) {
    Announce(seat, op::kHu, 0, 0, 0, 0);
  }
  outcome_ = QStringLiteral("win seat=%1 by=%2").arg(Bit(seat)).arg(selfDrawn ? QStringLiteral("self") : QStringLiteral("discard"));
  // Settle and NextRound read the winner, and ShowHandsAndBirds ends the round before it returns,
  // so these must be set first.
  winner_ = seat;
  selfDrawn_ = selfDrawn;
  ShowHandsAndBirds(true);
}

void TableEngine::Drawn() {
  outcome_ = QStringLiteral("drawn");
  // Without a winner Settle pays nothing and NextRound moves the banker on by one seat.
  winner_ = -1;
  ShowHandsAndBirds(false);
}

// The other seats' concealed tiles, four a frame from value 3 down, then
// the two birds from the wall's front after a win.
void TableEngine::ShowHandsAndBirds(bool birds) {
  for (int k = 1; k < 4; ++k) {
    const int seat = (client_ + k) % 4;
    const std::vector<int> &tiles = Concealed(seat);
    // A hand of 13 takes four frames, the last holding a single tile in value 3.
    for (std::size_t i = 0; i < tiles.size(); i += 4) {
      WireFrame f = FrameOf(15);
      f[wire_at::kSeat] = static_cast<std::uint8_t>(Bit(seat));
      for (std::size_t j = 0; j < 4 && i + j < tiles.size(); ++j) {
        PutValue(f, static_cast<int>(3 - j), tiles[i + j]);
      }
      Emit(f);
    }
  }
  if (birds && WallLeft() > 0) {
    WireFrame f = FrameOf(8);
    PutValue(f, 3, TakeFront());
    // When just one tile was left, the second bird is 0.
    PutValue(f, 2, WallLeft() > 0 ? TakeFront() : 0);
    Emit(f);
  }
  EndRound();
}

// ---- the round's end ----

WireFrame ResultFrame(int seatBit, qint64 coins) {
  WireFrame f = FrameOf(9);
  f[wire_at::kSeat] = static_cast<std::uint8_t>(seatBit);
  f[11] = 1;  // the amount stands as it is
  // A loss is sent in two's complement, so -1 becomes eight bytes of 0xFF. The settlement details
  // write amounts differently, as a size and a sign.
  const QByteArray amount = LittleEndian(static_cast<quint64>(coins), 8);
  std::copy(amount.begin(), amount.end(), f.begin() + 16);
  return f;
}

namespace {

// Cell k of the settlement details lies in frame byte k + 14.
void PutCell(WireFrame &f, int cell, int v) { f[static_cast<std::size_t>(cell + 14)] = static_cast<std::uint8_t>(v); }

// Eight cells hold the size of the amount, lowest byte first, and a ninth the sign. For -300 at
// cell 13, cells 13 and 14 are 0x2C and 0x01, cells 15 to 20 are 0 and cell 21 is 3.
void PutCellAmount(WireFrame &f, int low, qint64 v) {
  const quint64 m = static_cast<quint64>(v < 0 ? -v : v);
  for (int k = 0; k < 8; ++k) PutCell(f, low + k, static_cast<int>((m >> (8 * k)) & 0xFF));
  PutCell(f, low + 8, v < 0 ? 3 : 0);
}

}  // namespace

WireFrame SettleFrame(int seatBit, int base, const SettleCells &c) {
  WireFrame f = FrameOf(17);
  f[wire_at::kSeat] = static_cast<std::uint8_t>(seatBit);
  PutValue(f, 1, base);
  PutValue(f, 3, 1);  // coins
  PutCell(f, 10, c.dealtIn ? 1 : 0);
  PutCell(f, 11, c.bankerWon ? 1 : 0);
  PutCell(f, 12, c.selfDrawn ? 1 : 0);
  PutCellAmount(f, 13, c.finalScore);
  // The score above ends at cell 21 and the title may fill cells 22 to 37. Eight characters of two
  // bytes each just fit; a title that cannot be encoded is left out.
  if (const std::optional<QByteArray> title = GbkText(c.title.left(8))) {
    for (qsizetype k = 0; k < title->size() && k < 16; ++k) PutCell(f, 22 + static_cast<int>(k), static_cast<std::uint8_t>(title->at(k)));
  }
  if (c.winScore != 0) {
    PutCell(f, 42, c.sevenPairs ? 0x20 : 0x02);
    PutCellAmount(f, 55, c.winScore);
  }
  return f;
}

void TableEngine::EndRound() {
  // Without a number of rounds the game stops after the hands are shown, with no amounts and no
  // continue query.
  if (options_.rounds <= 0) {
    phase_ = Phase::Over;
    return;
  }
  Settle();
  ++settled_;
  // The continue query: no wealth factor; a re-seating shown at once when
  // the options ask for it.
  WireFrame q = FrameOf(16);
  if (options_.reseat) {
    PutValue(q, 1, 1);
    PutValue(q, 2, 1);
  }
  PutValue(q, 3, 0);
  Emit(q);
  // The query also goes out after the last round, but then nothing waits for an answer.
  phase_ = settled_ >= options_.rounds ? Phase::Over : Phase::WaitContinue;
}

// A self-drawn win takes the base from every other seat; a win on a
// discard takes three times the base from the discarder.
void TableEngine::Settle() {
  // With a base of 100, a self-drawn win gives the winner 300 and costs the others 100 each; a win
  // on a discard costs the discarder alone 300. The four amounts add up to 0.
  lastCoins_ = {};
  const qint64 base = options_.base;
  if (winner_ >= 0) {
    for (int s = 0; s < 4; ++s) {
      if (s == winner_) continue;
      const qint64 pay = selfDrawn_ ? base : (s == discarder_ ? 3 * base : 0);
      lastCoins_[static_cast<std::size_t>(s)] = -pay;
      lastCoins_[static_cast<std::size_t>(winner_)] += pay;
    }
  }
  // All four results go out before the first settlement details, and a drawn round sends four
  // zeros.
  for (int s = 0; s < 4; ++s) Emit(ResultFrame(Bit(s), lastCoins_[static_cast<std::size_t>(s)]));
  if (winner_ < 0) return;  // a drawn round has no settlement details
  for (int s = 0; s < 4; ++s) {
    SettleCells c;
    c.finalScore = lastCoins_[static_cast<std::size_t>(s)];
    const QString &title = options_.titles[static_cast<std::size_t>(s)];
    c.title = !title.isEmpty() ? title : s == client_ ? QStringLiteral("新手") : QStringLiteral("雀士");
    if (s == winner_) {
      c.winScore = c.finalScore;
      c.selfDrawn = selfDrawn_;
      c.bankerWon = s == banker_;
    }
    c.dealtIn = !selfDrawn_ && s == discarder_ && s != winner_;
    Emit(SettleFrame(Bit(s), options_.base, c));
  }
}

// The winner, or the next seat after a drawn round, deals the next round.
void TableEngine::NextRound() {
  // This has to come before winner_ is reset below.
  banker_ = winner_ >= 0 ? winner_ : (banker_ + 1) % 4;
  WireFrame nb = FrameOf(16);
  nb[wire_at::kSeat] = static_cast<std::uint8_t>(Bit(banker_));
  PutValue(nb, 3, 2);
  const QByteArray uid = LittleEndian(200000 + static_cast<quint64>(client_), 4);
  // Bytes 268 to 271 hold 200000 plus the client's seat index, lowest byte first.
  std::copy(uid.begin(), uid.end(), nb.begin() + 268);
  Emit(nb);
  // Adding the number of settled rounds gives each round its own shuffle that can still be
  // repeated: seed 7 deals the second round from seed 8. A wall given in the options is dealt
  // again unchanged.
  wall_ = options_.wall.empty() ? ShuffledWall(options_.seed + static_cast<std::uint64_t>(settled_)) : options_.wall;
  front_ = 0;
  back_ = kWallSize - 1;
  // Everything that belongs to one round is cleared before StartRound deals. The action tag, the
  // settled count and the random generator carry on, so tags and dice do not start over.
  seats_ = {};
  outcome_.clear();
  winner_ = -1;
  selfDrawn_ = false;
  offered_ = 0;
  gangTiles_.clear();
  passSeen_ = false;
  lastDrawn_ = 0;
  discarder_ = -1;
  discard_ = 0;
  claims_ = {};
  phase_ = Phase::Playing;
  StartRound();
}

// ---- rules ----

int TableEngine::Count(int seat, int tile) const {
  const std::vector<int> &c = Concealed(seat);
  return static_cast<int>(std::count(c.begin(), c.end(), tile));
}

void TableEngine::Remove(int seat, int tile, int n) {
  std::vector<int> &c = seats_[static_cast<std::size_t>(seat)].concealed;
  for (int i = 0; i < n; ++i) {
    // Takes the first match and keeps the order of the rest, so the newest tile stays last. If
    // fewer than n are held, it removes those it finds without complaint.
    const auto it = std::find(c.begin(), c.end(), tile);
    if (it != c.end()) {
      c.erase(it);
    }
  }
}

std::vector<int> TableEngine::ConcealedGangTiles(int seat) const {
  std::vector<int> out;
  for (int t : Concealed(seat)) {
    // The second test keeps a tile held four times from being listed four times.
    if (Count(seat, t) == 4 && std::find(out.begin(), out.end(), t) == out.end()) {
      out.push_back(t);
    }
  }
  return out;
}

std::vector<int> TableEngine::AddedGangTiles(int seat) const {
  std::vector<int> out;
  for (const Meld &m : seats_[static_cast<std::size_t>(seat)].melds) {
    if (m.op == op::kPeng && Count(seat, m.tile) > 0) {
      out.push_back(m.tile);
    }
  }
  return out;
}

std::vector<std::pair<int, int>> TableEngine::ChiPairs(int seat, int tile) const {
  std::vector<std::pair<int, int>> out;
  const int r = RankOf(tile);
  // lo is the lowest rank of a possible run containing the tile. For 0x45 the pairs are 0x43 with
  // 0x44, 0x44 with 0x46, and 0x46 with 0x47; for 0x41 only 0x42 with 0x43 stays within ranks 1 to
  // 9.
  for (int lo = r - 2; lo <= r; ++lo) {
    if (lo < 1 || lo + 2 > 9) {
      continue;
    }
    std::vector<int> need;
    for (int k = lo; k <= lo + 2; ++k) {
      if (k != r) {
        need.push_back(tile - r + k);
      }
    }
    if (Count(seat, need[0]) > 0 && Count(seat, need[1]) > 0) {
      out.emplace_back(need[0], need[1]);
    }
  }
  return out;
}

int TableEngine::ClaimOptions(int seat, int discarder, int tile) const {
  int ops = 0;
  // The win is tested on a copy of the hand with the discard added; the discard does not join the
  // real hand.
  std::vector<int> with = Concealed(seat);
  with.push_back(tile);
  if (IsWinningHand(with)) {
    ops |= op::kHu;
  }
  const int n = Count(seat, tile);
  // Three held tiles allow both gang and peng. Only the gang needs a tile left in the wall, for
  // its replacement.
  if (n >= 3 && WallLeft() > 0) {
    ops |= op::kExposedGang;
  }
  if (n >= 2) {
    ops |= op::kPeng;
  }
  // Chi is open just to the seat that plays next after the discarder.
  if (seat == (discarder + 1) % 4 && !ChiPairs(seat, tile).empty()) {
    ops |= op::kChi;
  }
  return ops;
}

TableEngine::Claim TableEngine::BestClaim(int seat, int discarder, int tile) const {
  // A seat other than the client takes the strongest claim open to it and does not weigh whether
  // it helps the hand. For chi that is the run with the lowest tiles.
  const int ops = ClaimOptions(seat, discarder, tile);
  Claim c;
  c.seat = seat;
  if ((ops & op::kHu) != 0) {
    c.op = op::kHu;
  } else if ((ops & op::kExposedGang) != 0) {
    c.op = op::kExposedGang;
  } else if ((ops & op::kPeng) != 0) {
    c.op = op::kPeng;
  } else if ((ops & op::kChi) != 0) {
    c.op = op::kChi;
    const auto pair = ChiPairs(seat, tile).front();
    c.a = pair.first;
    c.b = pair.second;
  }
  return c;
}

// The tile with the fewest partners: alike tiles count most, then
// neighbours in the suit. Ties go to the tile taken last.
int TableEngine::ChooseDiscard(int seat) const {
  const std::vector<int> &c = Concealed(seat);
  // The hand must not be empty.
  int best = c.back();
  int bestScore = 1 << 20;
  for (auto it = c.rbegin(); it != c.rend(); ++it) {
    const int t = *it;
    const int r = RankOf(t);
    // Holding 0x22, 0x23, 0x23 and 0x25, tile 0x23 scores 3 + 2 + 1 = 6, 0x22 scores 2 and 0x25
    // scores 1, so 0x25 goes. A neighbour counts once however many copies are held.
    int score = 3 * (Count(seat, t) - 1);
    for (int d : {-2, -1, 1, 2}) {
      if (r + d >= 1 && r + d <= 9 && Count(seat, t + d) > 0) {
        score += (d == -1 || d == 1) ? 2 : 1;
      }
    }
    if (score < bestScore) {
      bestScore = score;
      best = t;
    }
  }
  return best;
}

// ---- the client's answers ----

void TableEngine::ClientFrame(const WireFrame &f) {
  const int cmd = CommandOf(f);
  // The client's continue (command 16, value 3 = 1) after the query.
  if (cmd == 16 && f[15] == 1) {
    if (!AwaitingContinue()) {
      Violation(QStringLiteral("a continue while no continue query waits"));
      return;
    }
    // A wrong seat is noted, but the continue still counts and the next round starts.
    if (f[wire_at::kSeat] != Bit(client_)) {
      Violation(QStringLiteral("the continue names seat %1, the client sits at seat %2").arg(f[wire_at::kSeat]).arg(Bit(client_)));
    }
    NextRound();
    return;
  }
  // Other commands do not concern the table and are passed over without a violation.
  if (cmd != 2 && cmd != 7) {
    return;
  }
  // From here on a frame that fails a check is noted and dropped. The prompt stays open, so the
  // client can still answer it properly until ClientTimedOut is called.
  if (f[wire_at::kSeat] != Bit(client_)) {
    Violation(QStringLiteral("command %1 names seat %2, the client sits at seat %3")
                  .arg(cmd)
                  .arg(f[wire_at::kSeat])
                  .arg(Bit(client_)));
    return;
  }
  // Waiting for a continue also counts as awaiting the client, but no discard or operation fits
  // there.
  if (!AwaitingClient() || phase_ == Phase::WaitContinue) {
    Violation(QStringLiteral("command %1 with action tag %2 while no prompt waits for the client")
                  .arg(cmd)
                  .arg(f[wire_at::kAux]));
    return;
  }
  if (f[wire_at::kAux] != tag_) {
    Violation(QStringLiteral("command %1 carries action tag %2, the open prompt's is %3")
                  .arg(cmd)
                  .arg(f[wire_at::kAux])
                  .arg(tag_));
    return;
  }
  if (phase_ == Phase::ClientTurn) {
    ClientTurnAnswer(cmd, f);
  } else if (cmd == 2) {
    Violation(QStringLiteral("discard while the prompt only offers a claim on seat %1's discard").arg(Bit(discarder_)));
  } else {
    ClientClaimAnswer(f);
  }
}

bool TableEngine::TileValuesFlagged(const WireFrame &f, int flag) {
  for (int k = 1; k <= 3; ++k) {
    const int v = ValueOf(f, k);
    // The top four bits must equal the flag and the remaining twelve be a plain tile code. Were
    // the flag 0x1000, 0x1045 would pass and 0x1145 would not. Zero means no tile and is accepted,
    // so callers that need a tile must check for it themselves.
    if (v != 0 && ((v & 0xF000) != flag || !IsTileCode(v & 0xFFF))) {
      Violation(QStringLiteral("command %1: value %2 is %3, not a tile with the flag %4")
                    .arg(CommandOf(f))
                    .arg(k)
                    .arg(Hex(v), Hex(flag)));
      return false;
    }
  }
  return true;
}

void TableEngine::ClientTurnAnswer(int cmd, const WireFrame &f) {
  if (cmd == 2) {
    const int v = ValueOf(f, 3);
    if (v == 0) {
      Violation(QStringLiteral("discard without a tile"));
      return;
    }
    if (ValueOf(f, 0) != 0 || ValueOf(f, 1) != 0 || ValueOf(f, 2) != 0) {
      Violation(QStringLiteral("discard with values 0 to 2 not zero"));
      return;
    }
    if (!TileValuesFlagged(f, kTileDiscardFlag)) {
      return;
    }
    const int tile = v & 0xFF;
    if (Count(client_, tile) == 0) {
      Violation(QStringLiteral("discard of tile %1, which the client does not hold").arg(Hex(tile)));
      return;
    }
    Discard(client_, tile);
    return;
  }
  const int opBit = ValueOf(f, 0);
  // A pass declines the offered win or gang but does not end the turn: the discard must follow
  // under the same action tag.
  if (opBit == op::kPass) {
    if (ValueOf(f, 1) != 0 || ValueOf(f, 2) != 0 || ValueOf(f, 3) != 0 || f[16] != 0) {
      Violation(QStringLiteral("pass with tiles"));
    }
    if (passSeen_) {
      Violation(QStringLiteral("a second pass for the prompt with action tag %1").arg(tag_));
    }
    passSeen_ = true;
    return;  // the discard is still due
  }
  // The second test also refuses several operations combined in one value, which could otherwise
  // pass for sharing one offered bit.
  if ((offered_ & opBit) == 0 || (opBit != op::kHu && opBit != op::kConcealedGang && opBit != op::kAddedGang)) {
    Violation(QStringLiteral("operation %1, which the prompt with action tag %2 did not offer").arg(opBit).arg(tag_));
    return;
  }
  if (!TileValuesFlagged(f, kTileOpFlag)) {
    return;
  }
  if (opBit == op::kHu) {
    Win(client_, true);
    return;
  }
  const int t1 = ValueOf(f, 1) & 0xFF;
  const int t2 = ValueOf(f, 2) & 0xFF;
  const int t3 = ValueOf(f, 3) & 0xFF;
  const bool listed = std::find(gangTiles_.begin(), gangTiles_.end(), t3) != gangTiles_.end();
  // A concealed gang must name its tile three times with all four copies in hand; an added one
  // names it in value 3 alone and needs a copy in hand. Either must also be among the tiles the
  // prompt listed.
  const bool shape = opBit == op::kConcealedGang ? (t1 == t3 && t2 == t3 && Count(client_, t3) == 4)
                                                 : (t1 == 0 && t2 == 0 && Count(client_, t3) > 0);
  if (!listed || !shape) {
    Violation(QStringLiteral("gang %1 of tiles %2,%3,%4 does not match the tiles offered or held")
                  .arg(opBit)
                  .arg(Hex(t1), Hex(t2), Hex(t3)));
    return;
  }
  if (f[16] > 1) {
    Violation(QStringLiteral("gang with byte 16 = %1 (0 or 1 expected)").arg(f[16]));
  }
  DoGangOnTurn(client_, opBit, t3, f[16] == 1 ? 1 : 0);
}

void TableEngine::ClientClaimAnswer(const WireFrame &f) {
  const int opBit = ValueOf(f, 0);
  // A power of two has no bit in common with the number below it, so 4 & 3 is 0, while a combined
  // value such as 6 gives 6 & 5 = 4 and is refused. A value of 0 fails the first test.
  if ((offered_ & opBit) == 0 || (opBit & (opBit - 1)) != 0) {
    Violation(QStringLiteral("operation %1, which the prompt with action tag %2 did not offer").arg(opBit).arg(tag_));
    return;
  }
  if (opBit == op::kPass) {
    if (ValueOf(f, 1) != 0 || ValueOf(f, 2) != 0 || ValueOf(f, 3) != 0 || f[16] != 0) {
      Violation(QStringLiteral("pass with tiles"));
    }
    // The client's slot in claims_ is still empty, so the other seats' claims decide, or the next
    // seat draws.
    Resolve();
    return;
  }
  if (!TileValuesFlagged(f, kTileOpFlag)) {
    return;
  }
  const int t1 = ValueOf(f, 1) & 0xFF;
  const int t2 = ValueOf(f, 2) & 0xFF;
  const int t3 = ValueOf(f, 3) & 0xFF;
  Claim c;
  c.seat = client_;
  c.op = opBit;
  bool ok = true;
  switch (opBit) {
    case op::kHu:
      // A win on a discard names no tiles, since the tile can only be the open discard.
      ok = t1 == 0 && t2 == 0 && t3 == 0;
      break;
    case op::kChi: {
      const auto pairs = ChiPairs(client_, discard_);
      ok = t3 == discard_ && std::any_of(pairs.begin(), pairs.end(), [&](const auto &p) {
             // The two tiles from the hand may come in either order.
             return (p.first == t1 && p.second == t2) || (p.first == t2 && p.second == t1);
           });
      c.a = t1;
      c.b = t2;
      break;
    }
    case op::kPeng:
    case op::kExposedGang:
      // How many copies are held need not be counted again: ClaimOptions did so before offering
      // the operation, and the hand has not changed since.
      ok = t1 == discard_ && t2 == discard_ && t3 == discard_;
      c.kind = f[16] == 1 ? 1 : 0;
      break;
    default:
      ok = false;
  }
  if (!ok) {
    Violation(QStringLiteral("claim %1 of tiles %2,%3,%4 does not fit the discard %5 and the tiles held")
                  .arg(opBit)
                  .arg(Hex(t1), Hex(t2), Hex(t3), Hex(discard_)));
    return;
  }
  if (opBit != op::kExposedGang && f[16] != 0) {
    Violation(QStringLiteral("claim %1 with byte 16 = %2").arg(opBit).arg(f[16]));
  }
  // An accepted answer is still only a claim: if the client asks for chi and another seat for
  // peng, Resolve gives the tile to the other seat.
  claims_[static_cast<std::size_t>(client_)] = c;
  Resolve();
}

void TableEngine::ClientTimedOut() {
  // A timeout that comes while frames are still queued, or when no answer is due, changes nothing.
  if (!AwaitingClient()) {
    return;
  }
  if (phase_ == Phase::WaitContinue) {
    Violation(QStringLiteral("no continue after round %1; the stand-in went on for the client").arg(settled_));
    NextRound();
    return;
  }
  Violation(QStringLiteral("no answer to the prompt with action tag %1; the stand-in played for the client").arg(tag_));
  if (phase_ == Phase::ClientClaim) {
    // Silence on a claim counts as a pass.
    Resolve();
    return;
  }
  const std::vector<int> &c = Concealed(client_);
  // On its own turn the client gets a plain discard, even if the prompt offered a win. The last
  // drawn tile goes if it is still in hand, otherwise the last tile of the hand.
  Discard(client_, Count(client_, lastDrawn_) > 0 ? lastDrawn_ : c.back());
}

}  // namespace mj::standin
