/*
 * Chooses the table window's view for a room kind and turns command 47 into stored scores. A frame
 * is first decoded into a separate record, and only a complete one is copied into the shared
 * records, from which scores are later looked up by player name.
 */
#include "match/match_room.h"

#include "match/match_frame.h"
#include "match/match_log.h"

namespace mj {

void ShowMainFormByMatchType(int type, MatchRoomView &view) {
  if (type > 1) {
    qCWarning(lcMatch) << "room kind" << type << "has no view of its own; the ordinary one is shown";
  }
  view.ShowOrdinaryRoom();
}

std::optional<MatchInfoRecord> DecodeMatchInfo(const Frame &msg) {
  MatchInfoRecord rec;
  const auto value = ReadFrameLong(msg, 16);
  const auto count = ReadFrameLong(msg, 24);
  // A count of 4 is the most that the score array holds, so this check must come before the loop.
  if (!value || !count || *value < 0 || *count < 0 || *count > 4) {
    qCWarning(lcMatch) << "command 47 dropped: a count above 4 or a number with its top bit set";
    return std::nullopt;
  }
  rec.value = *value;
  rec.count = *count;
  for (int k = 0; k < rec.count; ++k) {
    // Each player takes 28 bytes, starting at byte 28: the name in the first 16, the score at
    // offset 20 and the place at offset 24. For k = 2 the block starts at byte 84 and the score at
    // 104.
    const int b = 28 + 28 * k;
    MatchScoreRec &s = rec.scores[static_cast<std::size_t>(k)];
    // One character a byte, up to the first zero byte.
    for (int i = 0; i < 16 && msg[static_cast<std::size_t>(b + i)] != 0; ++i) {
      s.username += QChar(msg[static_cast<std::size_t>(b + i)]);
    }
    const auto score = ReadFrameLong(msg, b + 20);
    const auto sort = ReadFrameLong(msg, b + 24);
    if (!score || !sort || *score < 0 || *sort < 0) {
      qCWarning(lcMatch) << "command 47 dropped: a score or place with its top bit set";
      return std::nullopt;
    }
    s.match_score = *score;
    s.match_sort = *sort;
  }
  return rec;
}

void MsgDecode_47(MatchRecords &m, ClientData &d, MatchRoomView &view, const Frame &msg) {
  const auto rec = DecodeMatchInfo(msg);
  // A refused frame ends here, so the scores, the shown value and the seating all stay as they
  // were.
  if (!rec) return;
  for (int k = 0; k < rec->count; ++k) {
    m.MatchScores[static_cast<std::size_t>(k)] = rec->scores[static_cast<std::size_t>(k)];
  }
  view.ShowMatchValue(rec->value);
  d.ProfileCount = 0;
  for (int i = 0; i < 4; ++i) {
    d.custom[static_cast<std::size_t>(i)].seat = 0;
    d.RosterNames[static_cast<std::size_t>(i)].clear();
  }
}

std::optional<MatchScore> ScoreOf(const MatchRecords &m, const QString &username) {
  for (const MatchScoreRec &s : m.MatchScores) {
    if (s.username == username) return MatchScore{s.match_score, s.match_sort};
  }
  return std::nullopt;
}

}  // namespace mj
