// Random server frames, after an accepted login, through the dispatcher with
// views that only keep what a player would see of the seats.
#include "hands/timeout_action.h"
#include "session/frame_reader.h"
#include "session/hand_helpers.h"
#include "support/session_fixture.h"
#include "support/tile_steps.h"
#include "table/deal.h"
#include "table/discard_display.h"
#include "watch/watch_claims.h"
#include "watch/watch_round.h"

#include "reused_rig.h"
#include "fuzzer_defaults.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

using namespace mj;

// The seat panels' name lines and ready marks.
struct SeatsView : NullTableView {
  std::array<QString, 4> names;
  std::array<bool, 4> ready{};
  void ShowSeatPanel(int p, const SeatProfile &prof) override {
    if (p < 0 || p > 3) __builtin_trap();
    names[static_cast<std::size_t>(p)] = NameLine(prof);
  }
  void ShowReadyMark(int p) override {
    if (p < 0 || p > 3) __builtin_trap();
    ready[static_cast<std::size_t>(p)] = true;
  }
  void HideReadyMarks() override { ready.fill(false); }
  bool ReadyMarkShown(int p) const override { return ready[static_cast<std::size_t>(p)]; }
  bool NameLineEmpty(int p) const override { return names[static_cast<std::size_t>(p)].isEmpty(); }
  void HideAvatar(int p) override {
    if (p < 0 || p > 3) __builtin_trap();
  }
  void FlipWindTile(int s) override {
    if (s < 0 || s > 3) __builtin_trap();
  }
};

// The round's tiles move on the shared records as on the table; every new
// round lays the wall out again.
struct TilesView : NullRoundView, WatchClaimPorts {
  ClientData &d;
  explicit TilesView(ClientData &data) : d(data) {}
  void ResetTableAndBuildWall() override {
    const std::array<std::uint8_t, 4> seats{d.custom[0].seat, d.custom[1].seat, d.custom[2].seat, d.custom[3].seat};
    testing_support::SetUpTable(d, 1.0, IsSeatBit(d.custom[0].seat) ? d.custom[0].seat : 1);
    for (std::size_t p = 0; p < 4; ++p) d.custom[p].seat = seats[p];
  }
  void RollStartDice(int p, std::array<std::int16_t, 4> dice) override {
    if (p < 0 || p > 3) __builtin_trap();
    for (std::int16_t v : dice) {
      if (v < 1 || v > 6) __builtin_trap();
    }
  }
  void ShowDiceBadge(int sum, int a, int b) override {
    if (sum < 2 || sum > 12 || a < 0 || a > 5 || b < 0 || b > 5) __builtin_trap();
  }
  void RollDiceAnimation(int face) override {
    if (face < 1 || face > 6) __builtin_trap();
  }
  void DealTiles(std::uint8_t seat, int count, const std::array<std::int16_t, 4> &tiles) override {
    if (!IsSeatBit(seat)) __builtin_trap();
    mj::DealTiles(d, *this, seat, count, tiles);
  }
  void DaPai(std::uint8_t seat, int tile) override {
    if (!IsSeatBit(seat)) __builtin_trap();
    mj::DaPai(d, *this, seat, tile);
  }
  // A watching client's displays.
  void DealTilesWatch(std::uint8_t seat, int count, const std::array<std::int16_t, 4> &tiles) override {
    if (!IsSeatBit(seat) || (count != 1 && count != 4)) __builtin_trap();
    mj::DealTilesWatch(d, seat, count, tiles);
  }
  void DaPaiWatch(std::uint8_t seat, int tile) override {
    if (!IsSeatBit(seat)) __builtin_trap();
    mj::DaPaiWatch(d, *this, seat, tile);
  }
  void ShowPlayerOperationWatch(std::int16_t op, std::uint8_t seat, const std::array<std::int16_t, 3> &tiles) override {
    if (!IsSeatBit(seat)) __builtin_trap();
    mj::ShowPlayerOperationWatch(d, *this, op, seat, tiles);
  }
  void ShowWord(int p, int column) override {
    if (p < 1 || p > 3 || column < -1 || column > 8) __builtin_trap();
  }
  void HideWord(int p) override {
    if (p < 1 || p > 3) __builtin_trap();
  }
  void RaiseWordAnchor() override {}
  void StopVoice() override {}
  void MarkWinner(int p) override {
    if (p < 0 || p > 3) __builtin_trap();
  }
  void WaitSeconds(double) override {}
  void PlayVoice(const QString &) override {}
  bool SoundOn() override { return true; }
};

// The special tiles: none (-1 or 0), a tile, or the red dragon.
bool ValidSpecial(int t) { return t == -1 || t == 0 || t == 0x15 || IsValidTile(t); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  return mj::fuzzing::AddDefaultFlags(argc, argv, {mj::fuzzing::kRareFeatureThreshold, mj::fuzzing::kNoFunctionNames});
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static int argc = 1;
  static char arg0[] = "fuzz";
  static char *argv[] = {arg0, nullptr};
  static QCoreApplication app(argc, argv);
  // The log lines are still built, but not written out: writing them took
  // a tenth of the fuzzer's time.
  static const QtMessageHandler quiet = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
  (void)quiet;

  // The records after a login, one set for each setting of the first byte's
  // two low bits: they are in force when the login is handled.
  struct LoggedIn {
    SeatsView seats, seatsAfterLogin;
    std::unique_ptr<TilesView> tiles;
    DispatcherPorts dp;
    fuzzing::ReusedRig rig;
    explicit LoggedIn(std::uint8_t flags)
        : rig([&](testing::SessionRig &f) {
            ClientData &d = f.d;
            d.custom[0].name = QStringLiteral("me");
            d.IsWatching = (flags & 1) ? -1 : 0;
            d.Prop_swicth = (flags & 2) ? 1 : 0;
            tiles = std::make_unique<TilesView>(d);
            dp.table = &seats;
            dp.round = tiles.get();
            dp.random = [] { return 0.5; };
            f.dispatcher = std::make_unique<Dispatcher>(*f.session, dp);
            f.LogIn();  // a real login frame through the tick
            seatsAfterLogin = seats;
          }) {}
    testing::SessionRig &Start() { return rig.Start(dp); }
    void SetBack() {
      rig.SetBack();
      seats = seatsAfterLogin;
    }
  };
  static std::array<std::unique_ptr<LoggedIn>, 4> loggedIn;
  const std::uint8_t flags = size > 0 ? data[0] & 3 : 0;
  if (!loggedIn[flags]) loggedIn[flags] = std::make_unique<LoggedIn>(flags);
  testing::SessionRig &f = loggedIn[flags]->Start();
  const fuzzing::SetBackOnExit setBack(*loggedIn[flags]);
  ClientData &d = f.d;
  // Some inputs answer every open prompt of their own as the countdown does.
  const bool timeouts = size > 0 && (data[0] & 4) != 0;

  auto dispatch = [&](const Frame &frame) {
    d.Msg = frame;
    d.Rinfo = DecodeHeader(frame);
    f.dispatcher->ProcessServerMsg();
  };

  for (std::size_t at = 1; at < size; at += kFrameSize) {
    Frame frame{};
    std::copy_n(data + at, std::min<std::size_t>(kFrameSize, size - at), frame.begin());
    dispatch(frame);
    if (timeouts && d.session.PromptCountdown != 0 && d.session.PromptPhase < 2) {
      d.session.PromptPhase = 3;
      TimeoutAction(d);
    }
    while (d.net.SendRing.HasFrame()) (void)d.net.SendRing.Take();  // what the client answered goes out
    // The table surface applies the stacking steps and drops them.
    d.table.tiles.zops.clear();
    const TableState &t = d.table;
    if (t.WallFront < 0 || t.WallFront > 107 || t.WallBack < 0 || t.WallBack > 107) __builtin_trap();
    if (t.DiceVal < 0 || t.DiceVal > 6) __builtin_trap();
    for (std::int16_t a : d.claim.OpAllowed) {
      if (a != 0 && a != 2) __builtin_trap();
    }
    const CommandState &c = d.commands;
    if (c.OthersPresent < 0 || c.OthersPresent > 3) __builtin_trap();
    if (!ValidSpecial(d.SpecialTile) || !ValidSpecial(c.SpecialTile2)) __builtin_trap();
    if (c.BankerSeat != 0 && !IsSeatBit(c.BankerSeat)) __builtin_trap();
    for (const Player &p : d.custom) {
      if (p.seat != 0 && !IsSeatBit(p.seat)) __builtin_trap();
      if (p.name.size() > 64) __builtin_trap();
    }
    for (const UserDetail &u : d.Detail) {
      if (u.voiceNo != 0 && u.voiceNo != 2) __builtin_trap();
    }
    if (d.table.WealthRate < 0 || d.table.WealthRate > 0xFFFFFFFFLL) __builtin_trap();
  }
  return 0;
}
