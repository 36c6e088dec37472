// The match list's display rows and the prize table of each announced
// match. A match is held again and again; the list shows up to two rows per
// match: its coming round and its last finished round.
#pragma once

#include "match/match_records.h"

#include <QString>
#include <cstdint>

namespace mj {

// Rebuilds CurMatchShow from CurMatch: per match, a copy for the coming
// round when its start text is set (CLastFlg false), then a copy for the
// last finished round when LStratTime is set and CLastFlg is (start text
// LStratTime, CLastFlg true, both states and the sign-up count 0).
void splitMatchInfo(MatchRecords &m);

// Rebuilds the prize table of the first CurMatch entry with CId id from its
// definition's table, every jade amount multiplied by base (the entry's own
// PrizeBase when base is 0) and reworded as the amount and "个翡翠". False,
// changing nothing, when id is below 1, no entry has it, startText is not
// empty and is not the entry's StratTime, or the entry is not linked to a
// definition.
bool SetCurMatchPrize(MatchRecords &m, std::int32_t id, std::int32_t base, const QString &startText);

// One row's prize text with the jade item of count jadeText (column 2)
// reworded for rate m: every "翡翠奖励×" & jadeText, in any letter case,
// becomes the truncated product and "个翡翠". A count of 0 or less, or one
// that is not a number, leaves the text as it is.
QString RateJadePrize(const QString &prizeText, const QString &jadeText, std::int32_t rate);

}  // namespace mj
