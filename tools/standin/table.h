// The stand-in's table: one round of mahjong played by three seats of its
// own against the client's seat, as frames to send and frames to check.
// Pure logic: no clock and no socket; the play step feeds it the client's
// frames and tells it when the client let a prompt run out. Its rules only
// need to be plausible; what is under test is how the client answers.
#pragma once

#include "wire.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace mj::standin {

// Tile codes: the suit bit (2 tiao, 4 wan, 8 tong) in bits 4-7 and the rank
// 1..9 in bits 0-3; four copies of each of the 27 faces make the wall.
constexpr int kWallSize = 108;
bool IsTileCode(int code);
// The 108 tiles in suit and rank order.
std::vector<int> FullTileSet();
// True when the tiles are the 108 of a wall in any order.
bool IsFullWall(const std::vector<int> &tiles);
// True when the tiles (a multiple of three plus two) form sets of three
// (three alike or a run in one suit) and one pair, or seven pairs.
bool IsWinningHand(const std::vector<int> &tiles);

// A small seeded generator of our own, so a seed gives the same wall with
// every compiler and library.
class TableRandom {
 public:
  explicit TableRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  // A number from 0 to n - 1 (n > 0).
  int Below(int n);

 private:
  std::uint64_t state_;
};

// The wall shuffled from a seed.
std::vector<int> ShuffledWall(std::uint64_t seed);

// Operation bits of prompts and claims.
namespace op {
constexpr int kPass = 1;
constexpr int kChi = 4;
constexpr int kPeng = 8;
constexpr int kExposedGang = 16;
constexpr int kConcealedGang = 32;
constexpr int kAddedGang = 64;
constexpr int kHu = 128;
}  // namespace op

// Flags ORed into the tile values the client sends.
constexpr int kTileOpFlag = 0x2000;
constexpr int kTileDiscardFlag = 0x4000;

struct TableOptions {
  std::uint64_t seed = 1;
  std::vector<int> wall;  // the wall front to tail; empty: shuffled from the seed
  int clientSeat = 1;     // the client's seat bit
  int banker = 0;         // the banker's seat bit; 0: chosen by the seed
  int seconds = 10;       // the prompts' countdown (frame byte 100)
  // Each round's start countdown (command 13, value 0 = 2) is sent after
  // the round start and before the deal, as a server may.
  bool countdown = false;
  // Rounds played with their settlement: 0 plays one round and ends with
  // the hands shown; N settles every round (results, settlement details,
  // the continue query) and starts the next one, under a new banker, once
  // the client continues, N rounds in all.
  int rounds = 0;
  int base = 100;  // the room's base stake of the settlement
  // Every continue query asks for a re-seating (byte 11) and shows the
  // seat change at once (byte 13).
  bool reseat = false;
  // The level titles the settlement details give seats 1, 2, 4 and 8, in
  // that order (the titles of the seats' profiles, so that no title
  // changes at a settlement); empty: the client's seat 新手, the others 雀士.
  std::array<QString, 4> titles;
};

// The settlement's frames, written apart from the client's decoders: a
// seat's result (command 9, a 64-bit two's-complement amount lowest byte
// first) and its details (command 17, cells from byte 16 on).
WireFrame ResultFrame(int seatBit, qint64 coins);
struct SettleCells {
  qint64 finalScore = 0;
  qint64 winScore = 0;  // the first win's score (0: no win line)
  bool selfDrawn = false;
  bool dealtIn = false;  // this seat's discard was won on
  bool bankerWon = false;
  bool sevenPairs = false;
  QString title;  // the level title, up to eight double-byte characters
};
WireFrame SettleFrame(int seatBit, int base, const SettleCells &cells);

class TableEngine {
 public:
  explicit TableEngine(TableOptions options);

  // The next frame to send (session tag left zero), or nothing while the
  // table waits for the client or the round is over and sent.
  std::optional<WireFrame> NextFrame();
  // A prompt to the client has been handed out and waits for its answer.
  bool AwaitingClient() const;
  // The round is over and every frame of it has been handed out.
  bool Over() const;

  // A frame from the client. Commands 2 and 7 are answers and are checked;
  // other commands are not the table's business.
  void ClientFrame(const WireFrame &f);
  // The client left the open prompt unanswered: the table answers for it
  // (a pass, and on its turn the discard of its last tile).
  void ClientTimedOut();

  // What the client did wrong since the last call, one line each.
  QStringList TakeViolations();

  // The table as it stands, as a seat layout group (command 40), one frame
  // per seat from the client's on: the meld tiles (tag 0x20) and the
  // concealed ones (0x10) in pairs from byte 16, the discards lying in the
  // seat's row (byte 7), the tiles taken from the wall's front (value 1)
  // and 107 less those taken from its tail (value 3). beforeClientDraw:
  // the table as it was before the client's last draw (its tile the last
  // one taken), for a group sent ahead of that draw's frame.
  std::vector<WireFrame> SeatLayoutGroup(bool beforeClientDraw = false) const;

  // Views for tests and the log.
  static int SeatIndex(int seatBit);
  const std::vector<int> &Concealed(int seatIndex) const { return seats_[static_cast<std::size_t>(seatIndex)].concealed; }
  int MeldCount(int seatIndex) const { return static_cast<int>(seats_[static_cast<std::size_t>(seatIndex)].melds.size()); }
  int WallLeft() const { return back_ - front_ + 1; }
  int FrontTaken() const { return front_; }
  int TailTaken() const { return kWallSize - 1 - back_; }
  int ActionTag() const { return tag_; }
  int BankerIndex() const { return banker_; }
  // "win seat=2 by=discard", "win seat=1 by=self", "drawn"; empty while playing.
  const QString &Outcome() const { return outcome_; }
  // Rounds settled so far; the round being played counts from 1.
  int RoundsSettled() const { return settled_; }
  // The client's continue after a round's continue query is awaited.
  bool AwaitingContinue() const { return started_ && out_.empty() && phase_ == Phase::WaitContinue; }
  // Each seat's coins of the last settled round.
  const std::array<qint64, 4> &LastCoins() const { return lastCoins_; }

 private:
  struct Meld {
    int op = 0;
    int tile = 0;  // the tile of a peng or gang, the claimed tile of a chi
    int a = 0;     // a chi's two own tiles
    int b = 0;
  };
  struct Seat {
    std::vector<int> concealed;  // in the order taken
    std::vector<Meld> melds;
    int discardsLying = 0;  // discards in its row (claimed ones left it)
  };
  // One seat's claim on a discard.
  struct Claim {
    int seat = -1;
    int op = 0;  // 0: none
    int a = 0;   // chi: the two own tiles
    int b = 0;
    int kind = 1;  // gang: 1 gang, 0 bu (frame byte 16)
  };
  enum class Phase { Playing, ClientTurn, ClientClaim, WaitContinue, Over };

  int Bit(int seatIndex) const { return 1 << seatIndex; }
  bool IsClient(int seatIndex) const { return seatIndex == client_; }
  int TakeFront();
  int TakeTail();
  int NextTag();
  void Emit(const WireFrame &f) { out_.push_back(f); }
  void Violation(const QString &what) { violations_.append(what); }

  void StartRound();
  void SendDraw(int seat, int tile);
  void StartTurn(int seat, bool afterClaim);
  void Discard(int seat, int tile);
  void OfferClaims(int discarder, int tile);
  void Resolve();
  void DoGangOnTurn(int seat, int opBit, int tile, int kind);
  void Win(int seat, bool selfDrawn);
  void Drawn();
  void ShowHandsAndBirds(bool birds);
  void EndRound();
  void Settle();
  void NextRound();
  void Announce(int seat, int opBit, int t1, int t2, int t3, int kind);

  // Rules.
  int Count(int seat, int tile) const;
  void Remove(int seat, int tile, int n);
  std::vector<int> ConcealedGangTiles(int seat) const;
  std::vector<int> AddedGangTiles(int seat) const;
  std::vector<std::pair<int, int>> ChiPairs(int seat, int tile) const;
  Claim BestClaim(int seat, int discarder, int tile) const;
  int ChooseDiscard(int seat) const;
  int ClaimOptions(int seat, int discarder, int tile) const;

  // Client answers.
  void ClientTurnAnswer(int cmd, const WireFrame &f);
  void ClientClaimAnswer(const WireFrame &f);
  bool TileValuesFlagged(const WireFrame &f, int flag);

  TableOptions options_;
  TableRandom random_;
  std::vector<int> wall_;
  int front_ = 0;                // next front position
  int back_ = kWallSize - 1;     // next tail position
  std::array<Seat, 4> seats_;
  int client_ = 0;
  int banker_ = 0;
  int tag_ = 0;
  bool lastTakeFromTail_ = false;
  std::deque<WireFrame> out_;
  Phase phase_ = Phase::Playing;
  bool started_ = false;
  QStringList violations_;
  QString outcome_;
  int winner_ = -1;  // -1: drawn
  bool selfDrawn_ = false;
  int settled_ = 0;
  std::array<qint64, 4> lastCoins_{};

  // The open prompt to the client.
  int offered_ = 0;
  std::vector<int> gangTiles_;
  bool passSeen_ = false;
  int lastDrawn_ = 0;
  // The discard being claimed.
  int discarder_ = -1;
  int discard_ = 0;
  std::array<Claim, 4> claims_{};
};

}  // namespace mj::standin
