// The kind of room and its view at start-up, and command 47: the match
// value and up to four players' match scores and places.
#pragma once

#include "match/match_port.h"
#include "match/match_records.h"
#include "session/client_data.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace mj {

// What the room kind and command 47 change on the table window.
class MatchRoomView {
 public:
  virtual ~MatchRoomView() = default;
  // The ordinary room: the stake area, coins and levels shown; the
  // match-info panel, every seat's match score and place labels and the
  // tournament clock label (emptied) hidden.
  virtual void ShowOrdinaryRoom() = 0;
  // The match value of command 47 in the match-info panel.
  virtual void ShowMatchValue(std::int32_t value) = 0;
};

// Sets up the table window for room kind `type`; rooms are ordinary while
// the kind is 1 or less (no other kind has a view of its own).
void ShowMainFormByMatchType(int type, MatchRoomView &view);

struct MatchInfoRecord {
  std::int32_t value = 0;
  int count = 0;  // 0 .. 4
  std::array<MatchScoreRec, 4> scores{};
};

// Command 47 checked: empty when the count is above 4 or a number read has
// its top bit set.
std::optional<MatchInfoRecord> DecodeMatchInfo(const Frame &msg);

// Stores the scores (entries past the count keep theirs), shows the match
// value and forgets the seating: the roster count, every seat bit and
// every roster name.
void MsgDecode_47(MatchRecords &m, ClientData &d, MatchRoomView &view, const Frame &msg);

// The first stored score whose name equals username exactly.
std::optional<MatchScore> ScoreOf(const MatchRecords &m, const QString &username);

}  // namespace mj
