// A props plug-in that always has frames queued, run through the session's
// 50 ms tick against a fake socket: the table's own frames of a round (a
// prize-pool request, discards, claims, heartbeats, the continue) all reach
// the server, each within a few ticks, and the plug-in's frames go out too,
// in order, none lost.
#include "hands/claim_senders.h"
#include "hands/own_hand.h"
#include "rewards/props_link.h"
#include "rewards/props_step.h"
#include "rewards/reward_frames.h"
#include "rewards/ui/table_props_ports.h"
#include "support/session_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace mj {
namespace {

constexpr std::uint8_t kFloodMark = 0xEE;

// Queues a frame for the server on every ask, forever.
class FloodingPlugin : public NullPropsPlugin {
 public:
  int given = 0;
  bool Initdll(const PropsStart &, QString &) override { return true; }
  int CheckSendBuff() override { return 100; }
  PropsItem GetSendBuff() override {
    PropsItem item;
    item.kind = PropsItem::kFrame;
    item.bytes = QByteArray(kFrameSize, '\0');
    item.bytes[frame_pos::kCmd] = 45;
    item.bytes[100] = static_cast<char>(kFloodMark);
    const std::int32_t n = given++;
    std::memcpy(item.bytes.data() + 16, &n, sizeof n);
    return item;
  }
  bool SetUserinfo(const PropsUserInfo &) override { return true; }
};

bool IsFlood(const Frame &f) { return f[frame_pos::kCmd] == 45 && f[100] == kFloodMark; }

std::int32_t FloodNumber(const Frame &f) {
  std::int32_t n = 0;
  std::memcpy(&n, f.data() + 16, sizeof n);
  return n;
}

// The tick's props step as the application runs it.
struct PropsHooks : testing::CountingHooks {
  std::function<void()> step;
  void PropsStep() override {
    ++propsSteps;
    step();
  }
};

struct FloodFixture : testing::SessionFixture {
  FloodingPlugin plugin;
  PropsLink link{&plugin, [] { return true; }, [] { return PropsStart{}; }};
  TablePropsPorts propsPorts{d, PropsTableWindow{[](int) {}, [](int) {}, [] { return nullptr; }}, clock};
  PropsHooks propsHooks;
  // The own frames queued, with the tick each was queued in.
  std::vector<std::pair<Frame, int>> own;
  int tick = 0;

  FloodFixture() {
    propsHooks.step = [this] {
      if (link.Ready() || d.settle.ResultPending != 0) RunPropsStep(d, link, propsPorts);
    };
    ports.hooks = &propsHooks;
    LogIn();
    link.InitGameDll();
  }

  // Runs a sender of the table; its frame must find room in the ring.
  void Own(const std::function<void()> &send) {
    const std::int32_t before = d.net.SendRing.Waiting();
    send();
    ASSERT_EQ(d.net.SendRing.Waiting(), before + kFrameSize) << "the table's frame was refused at tick " << tick;
    Frame f{};
    const std::int32_t start = (d.net.SendRing.writePos + kRingSize - kFrameSize) % kRingSize;
    for (int i = 0; i < kFrameSize; ++i) f[static_cast<std::size_t>(i)] = d.net.SendRing.At(start + i);
    own.emplace_back(f, tick);
  }
};

TEST(PropsFlood, TheTablesOwnFramesOfARoundAllReachTheServer) {
  FloodFixture f;
  ASSERT_EQ(f.link.State(), 1);
  const int sentAtStart = static_cast<int>(f.socket.sent.size());
  // Which tick each frame reached the socket in.
  std::vector<int> sentTick;
  for (f.tick = 0; f.tick < 600; ++f.tick) {
    const int t = f.tick;
    if (t == 10) f.Own([&] {
        Frame req = PrizePoolReqFrame();
        SendFrame(f.d, req);
      });
    if (t % 40 == 20) f.Own([&] { SendDiscard(f.d, 0x11 + t / 40); });
    if (t % 200 == 20) f.Own([&] { f.session->HeartbeatTimer(); });
    if (t == 150 || t == 400) f.Own([&] {
        f.d.claim.OpSent = 0;
        SendPass(f.d);
      });
    if (t == 300) f.Own([&] { SendHu(f.d); });
    if (t == 580) f.Own([&] { SendMsg(f.d, ContinueMsg(f.d.custom[0].seat)); });
    if (::testing::Test::HasFatalFailure()) return;
    f.Tick();
    sentTick.resize(f.socket.sent.size() - static_cast<std::size_t>(sentAtStart), t);
  }

  const std::vector<Frame> all = f.Sent();
  const std::vector<Frame> wire(all.begin() + sentAtStart, all.end());
  std::vector<std::pair<Frame, int>> ownOut;
  std::vector<std::int32_t> floodOut;
  for (std::size_t i = 0; i < wire.size(); ++i) {
    if (IsFlood(wire[i])) {
      floodOut.push_back(FloodNumber(wire[i]));
    } else {
      ownOut.emplace_back(wire[i], sentTick[i]);
    }
  }
  // Every own frame went out, in order, within a few ticks of being queued.
  ASSERT_EQ(ownOut.size(), f.own.size());
  for (std::size_t i = 0; i < f.own.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ownOut[i].first, f.own[i].first);
    EXPECT_LE(ownOut[i].second - f.own[i].second, kPluginFramesWaiting + 2);
  }
  // The plug-in had its share: its frames went out in order, none lost; the
  // rest of what it was asked for waits in the ring or for a place.
  ASSERT_GT(floodOut.size(), 500u);
  for (std::size_t i = 0; i < floodOut.size(); ++i) ASSERT_EQ(floodOut[i], static_cast<std::int32_t>(i));
  const int waiting = f.d.net.SendRing.Waiting() / kFrameSize + (f.d.net.PluginFrameWaiting ? 1 : 0);
  EXPECT_EQ(f.plugin.given, static_cast<int>(floodOut.size()) + waiting);
  EXPECT_LE(waiting, kPluginFramesWaiting + 1);
}

}  // namespace
}  // namespace mj
