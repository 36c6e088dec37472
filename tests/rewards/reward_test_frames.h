// Frames for the rewards tests: a server command 95 and the frames the
// client queued.
#pragma once

#include "session/client_data.h"
#include "session/text.h"

#include <array>
#include <utility>
#include <vector>

namespace mj::testing {

// Command 95 of the kind with its GBK text (from byte 19 for kinds 7 and 8)
// and the ticker colour in bytes 9-11.
inline Frame PrizeNoticeFrame(int kind, const QString &text, std::array<std::uint8_t, 3> rgb = {0, 0, 0}) {
  Frame f{};
  f[3] = 95;
  f[9] = rgb[0];
  f[10] = rgb[1];
  f[11] = rgb[2];
  f[16] = static_cast<std::uint8_t>(kind & 0xFF);
  f[17] = static_cast<std::uint8_t>(kind >> 8);
  const int first = (kind == 7 || kind == 8) ? 19 : 18;
  const QByteArray bytes = ToGbk(text);
  for (int i = 0; i < bytes.size() && first + i < 256; ++i)
    f[static_cast<std::size_t>(first + i)] = static_cast<std::uint8_t>(bytes[i]);
  return f;
}

// Writes records into a command 94 the way the server lays them out. A
// record that does not fit is cut at the frame's end (nothing is written
// past it) and `spilled` says so; the record count still counts it, as a
// server that overfills the frame would.
struct ListFrame {
  Frame f{};
  int r = 19;
  bool spilled = false;
  ListFrame(int kind = 4, int news = 0) {
    f[3] = 94;
    f[16] = static_cast<std::uint8_t>(kind);
    f[17] = static_cast<std::uint8_t>(news);
  }
  void Put(int at, std::uint8_t b) {
    if (at >= 0 && at < static_cast<int>(f.size())) {
      f[static_cast<std::size_t>(at)] = b;
    } else {
      spilled = true;
    }
  }
  void Long(int at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) Put(at + k, static_cast<std::uint8_t>(v >> (8 * k)));
  }
  void Bytes(int at, const QByteArray &b) {
    for (int i = 0; i < b.size(); ++i) Put(at + i, static_cast<std::uint8_t>(b[i]));
  }
  ListFrame &Add(std::uint32_t key, const QByteArray &name, const QByteArray &nick, std::uint16_t cigarettes,
                 std::uint32_t coins, std::vector<std::pair<std::uint16_t, std::uint32_t>> items, std::uint8_t kind,
                 std::uint32_t time = 0) {
    Long(r, key);
    Bytes(r + 4, name);
    Long(r + 20, time);
    Bytes(r + 24, nick);
    Put(r + 48, static_cast<std::uint8_t>(cigarettes));
    Put(r + 49, static_cast<std::uint8_t>(cigarettes >> 8));
    Long(r + 50, coins);
    Put(r + 54, static_cast<std::uint8_t>(items.size()));
    int at = r + 55;
    for (const auto &[id, count] : items) {
      Put(at, static_cast<std::uint8_t>(id));
      Put(at + 1, static_cast<std::uint8_t>(id >> 8));
      Long(at + 2, count);
      at += 6;
    }
    Put(at, kind);
    r = at + 1;
    ++f[18];
    return *this;
  }
};

// The frames queued on the send ring, taken off it.
inline std::vector<Frame> TakeSent(ClientData &d) {
  std::vector<Frame> out;
  while (d.net.SendRing.HasFrame()) out.push_back(d.net.SendRing.Take());
  return out;
}

}  // namespace mj::testing
