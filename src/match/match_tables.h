// Look-ups and rebuilds over the tournament tables: finding a match by its
// id, the room kind, the display rows of the match list, a match's prize
// table at its current jade rate, and the order of two round start texts.
#pragma once

#include "match/match_records.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace mj {

// Index (1 .. AllMatchNum) of the first definition with that id; 0 when id
// is 0 or none has it.
std::int16_t GetAllMatchIndex(const MatchRecords &m, std::int32_t id);
// Index (1 .. CurMatchNum) of the first announced match with that id; 0 when
// id is 0 or none has it.
std::int16_t GetCurMatchIndex(const MatchRecords &m, std::int32_t id);

// The kind of match room of match `id`: the first definition's mtype, 1
// when the table is empty or lacks the id.
std::int32_t GetMatchType(const MatchRecords &m, std::int32_t id);

// Rebuilds the display rows: per announced match a coming-round row when it
// has a start text, then a finished-round row when its last round has a
// champion to show. The rows do not carry the match's rank list.
void splitMatchInfo(MatchRecords &m);

// Rebuilds the prize table of the first announced match with that id from
// its definition, the jade items multiplied by rate (by the match's own
// PrizeBase when rate is 0). False, with nothing changed, for an id below 1
// or unknown, a start text that is not empty and not the match's coming
// round, or a match not linked to a definition.
bool SetCurMatchPrize(MatchRecords &m, std::int32_t id, std::int32_t rate, const QString &startText);

// Seconds from round text a to round text b, positive when b is later. Both
// are read as the time texts of the given room kind (a time of day for kind
// 1, "MM-dd hh:mm:ss" otherwise). Empty when either text is no such time.
std::optional<std::int64_t> RoundSecondsBetween(const QString &a, const QString &b, int matchType);

}  // namespace mj
