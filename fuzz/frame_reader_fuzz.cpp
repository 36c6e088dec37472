// Feeds arbitrary bytes through the receive ring and the frame reader in
// arbitrary chunk sizes: every whole frame must be read exactly once and the
// ring positions must stay in range. Chat frames go through the chat
// handling, whose sender position must be a table position.
#include "session/chat_relay.h"
#include "session/client_data.h"
#include "session/frame_reader.h"
#include "session/rings.h"

#include "reused_records.h"
#include "fuzzer_defaults.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  return mj::fuzzing::AddDefaultFlags(argc, argv, {mj::fuzzing::kRareFeatureThreshold, mj::fuzzing::kNoFunctionNames});
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  // The log lines are still built, but not written out.
  static const QtMessageHandler quiet = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
  (void)quiet;
  static mj::fuzzing::Reused<mj::NetRings> rings;
  static mj::fuzzing::Reused<mj::ClientData> records;
  mj::NetRings &net = rings.Live();
  const mj::fuzzing::SetBackOnExit ringsBack(rings);
  mj::Frame msg{};
  mj::MsgInfo rinfo;
  std::array<QString, 4> roster;
  struct Chat : mj::ChatRelayPort {
    void PushSysMsgLine(const QString &) override {}
    bool PropsActive() override { return true; }
    QString Phrase(int, int index) override { return QString::number(index); }
  } chatPort;
  mj::ClientData &chatData = records.Live();
  const mj::fuzzing::SetBackOnExit recordsBack(records);
  chatData.custom[0].seat = data[0] & 0x0F;
  chatData.Detail[0].username = QStringLiteral("a");
  const auto chat = [&](const mj::Frame &m, mj::MsgInfo &r) {
    mj::HandleChatFrame(chatData, m, r, chatPort);
    if (!mj::DecodeChatFrame(m).props && r.seat > 3) std::abort();
  };
  const std::size_t chunk = static_cast<std::size_t>(data[0]) * 8 + 1;
  std::size_t pos = 1;
  std::size_t framesRead = 0;
  const std::int16_t resultShown = static_cast<std::int16_t>(size % 3 == 0 ? -1 : 0);
  std::int64_t now = 0;
  mj::RecvHooks hooks;
  hooks.readFrame = [&] {
    mj::ReadFrameAndHandleChat(net.RecvRing, msg, rinfo, roster, chat);
    if (rinfo.seat > 15 || rinfo.cmd < 0 || rinfo.cmd > 255) std::abort();
  };
  hooks.lastCmd = [&] { return int(rinfo.cmd); };
  hooks.lastSeat = [&] { return int(rinfo.seat); };
  hooks.dispatch = [&] { ++framesRead; };
  hooks.playerLeftHeld = [](int) {};
  while (pos < size || net.RecvRing.HasFrame()) {
    const std::size_t n = std::min(chunk, size - pos);
    if (n > 0) {
      const std::size_t fit = std::min<std::size_t>(n, static_cast<std::size_t>(net.RecvRing.Room()));
      mj::OnDataArrival(net, std::span(data + pos, fit));
      pos += fit;
    }
    for (int t = 0; t < 3; ++t) {
      ++net.RecvTick;
      now += 50;
      mj::ReceiveStep(net, resultShown, now, hooks);
      if (net.RecvRing.readPos < 0 || net.RecvRing.readPos >= mj::kRingSize) std::abort();
    }
    if (now > 60'000'000) std::abort();  // the hold must never block for ever
  }
  if (framesRead != (size - 1) / mj::kFrameSize) {
    std::abort();
  }
  for (const QString &name : roster) {
    (void)name.size();
  }
  return 0;
}
