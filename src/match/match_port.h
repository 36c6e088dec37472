// The tournament part as the server commands reach it. Until tournaments
// are built the empty interface takes the frames and knows no scores.
#pragma once

#include "session/frame.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace mj {

struct MatchScore {
  std::int32_t match_score = 0;
  std::int32_t match_sort = 0;
};

class MatchPort {
 public:
  virtual ~MatchPort() = default;
  // Command 47, the match information.
  virtual void MsgDecode_47(const Frame &msg) { (void)msg; }
  // Commands 72 to 99.
  virtual void MsgDecode_Match(const Frame &msg) { (void)msg; }
  // The kind of match room; 1 or less for ordinary rooms.
  virtual int MatchType() const { return 0; }
  // Resets every tournament record.
  virtual void initMatchData() {}
  // The tournament score and rank of a player, when the match list holds him.
  virtual std::optional<MatchScore> ScoreOf(const QString &username) const {
    (void)username;
    return std::nullopt;
  }
};

}  // namespace mj
