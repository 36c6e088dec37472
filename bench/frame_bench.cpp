// Frame encode, ring queue and take, and decode, against a plain 272-byte copy.
#include "session/client_data.h"
#include "session/frame_reader.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// The baseline for the other figures: one copy of mj::kFrameSize bytes between two stack frames,
// with no ring or decoding.
void BM_PlainCopy272(benchmark::State &state) {
  mj::Frame src{}, dst{};
  src[3] = 7;
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), mj::kFrameSize);
    // Without this and the clobber below, the compiler could drop the copy, as nothing reads dst.
    benchmark::DoNotOptimize(dst);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainCopy272);

void BM_EncodeMsg(benchmark::State &state) {
  QString chat;
  mj::EncodeContext ctx{chat, 0, 3, {1, 2}, QStringLiteral("player")};
  mj::MsgInfo m;
  m.cmd = 7;
  m.seat = 2;
  m.Value = {32, 0x2000 | 0x25, 0, 0};
  for (auto _ : state) {
    auto f = mj::EncodeMsg(m, ctx);
    benchmark::DoNotOptimize(f);
  }
}
BENCHMARK(BM_EncodeMsg);

// Each pass queues one frame and then runs one send step, so queued frames do not pile up from
// pass to pass.
void BM_QueueAndTake(benchmark::State &state) {
  mj::ClientData d;
  mj::Frame f{};
  f[3] = 24;
  for (auto _ : state) {
    mj::SendFrame(d, f);
    // Set again on each pass, so every SendStep starts from the same tick.
    d.net.SendTick = 1;
    auto out = mj::SendStep(d.net, true, 0);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_QueueAndTake);

void BM_ArriveAndDecode(benchmark::State &state) {
  mj::NetRings net;
  mj::Frame f{}, msg{};
  f[3] = 17;
  f[8] = 0xFF;
  mj::MsgInfo rinfo;
  std::array<QString, 4> roster;
  for (auto _ : state) {
    // Each read is paired with one arrival, so the ring has a fresh frame to decode.
    mj::OnDataArrival(net, f);
    mj::ReadFrameAndHandleChat(net.RecvRing, msg, rinfo, roster, {});
    benchmark::DoNotOptimize(rinfo);
  }
}
BENCHMARK(BM_ArriveAndDecode);

}  // namespace
