// Random server frames, after an accepted login, through the dispatcher with
// views that only keep what a player would see of the seats.
#include "session/frame_reader.h"
#include "session/hand_helpers.h"
#include "support/session_fixture.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

using namespace mj;

// The seat panels' name lines and ready marks.
struct SeatsView : TableView {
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

// Logged no-ops stay quiet here.
struct QuietLater : LaterCommands {
  void Handle(Route) override {}
  void WatchTwin(Route) override {}
  void RoundEnd(int) override {}
  void VideoBlock(int b, int p) override {
    if (b < 1 || b > 5 || p < 0 || p > 3) __builtin_trap();
  }
};

bool ValidSpecial(int t) { return t == -1 || t == 0 || IsValidTile(t); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static int argc = 1;
  static char arg0[] = "fuzz";
  static char *argv[] = {arg0, nullptr};
  static QCoreApplication app(argc, argv);

  testing::SessionFixture f;
  ClientData &d = f.d;
  d.custom[0].name = QStringLiteral("me");
  // Some inputs run as a watching client or with the props plug-in offered.
  if (size > 0) {
    d.IsWatching = (data[0] & 1) ? -1 : 0;
    d.Prop_swicth = (data[0] & 2) ? 1 : 0;
  }
  SeatsView seats;
  QuietLater later;
  DispatcherPorts dp;
  dp.table = &seats;
  dp.later = &later;
  dp.random = [] { return 0.5; };
  f.dispatcher = std::make_unique<Dispatcher>(*f.session, dp);
  f.LogIn();  // a real login frame through the tick

  auto dispatch = [&](const Frame &frame) {
    d.Msg = frame;
    d.Rinfo = DecodeHeader(frame);
    f.dispatcher->ProcessServerMsg();
  };

  for (std::size_t at = 1; at < size; at += kFrameSize) {
    Frame frame{};
    std::copy_n(data + at, std::min<std::size_t>(kFrameSize, size - at), frame.begin());
    dispatch(frame);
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
