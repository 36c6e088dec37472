// The match list's display rows and the prize table of each announced
// match. A match is held again and again; the list shows up to two rows per
// match: its coming round and its last finished round.
#pragma once

#include "match/match_records.h"
#include "match/match_tables.h"

#include <QString>
#include <cstdint>

namespace mj {

// One row's prize text with the jade item of count jadeText (column 2)
// reworded for rate m: every "翡翠奖励×" & jadeText, in any letter case,
// becomes the truncated product and "个翡翠". A count of 0 or less, or one
// that is not a number, leaves the text as it is.
QString RateJadePrize(const QString &prizeText, const QString &jadeText, std::int32_t rate);

}  // namespace mj
