// What the tournament decoder's blocks work with: the records, the shared
// client records, the message lines, the ticker, the clock, the rewards side
// and the panels. Built once by the tournament module and handed to every
// block.
#pragma once

#include "match/match_drawing.h"
#include "match/match_records.h"
#include "match/sys_msg.h"
#include "rewards/rewards_hooks.h"
#include "session/client_data.h"
#include "session/session_ports.h"

#include <QString>
#include <cstdint>

namespace mj {

// The scrolling ticker on the table (colours red in the low byte).
class TickerPort {
 public:
  virtual ~TickerPort() = default;
  virtual void AddTicker(const QString &text, std::uint32_t fore, std::uint32_t shade, int pri) = 0;
};

// The configuration file's road: command 80 and the download it starts.
class MatchConfigPort {
 public:
  virtual ~MatchConfigPort() = default;
  virtual void MatchConfigMsg(const Frame &msg) = 0;
};

struct MatchEnv {
  MatchRecords &m;
  ClientData &d;
  SysMsgLines &lines;
  TickerPort &ticker;
  Clock &clock;
  RewardsHooks &rewards;
  MatchDrawing &drawing;
  MatchConfigPort &config;

  void SysMsg(const QString &text) { AddSysMsg(d.Talk, lines, text); }
  // Ticks are kept as 32-bit millisecond counts, as the records hold them.
  std::int32_t Tick() { return static_cast<std::int32_t>(clock.MonotonicMs()); }
};

}  // namespace mj
