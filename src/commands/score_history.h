// The score history of the current table: every round's result lists kept
// under the round's number in an INI file, so a past round's screen can be
// shown again while the player stays at the table.
#pragma once

#include "commands/settlement.h"

#include <QString>

namespace mj {

// The largest line count a list is loaded with; a count outside 0 to this
// leaves that list as it is.
constexpr int kMaxHistoryLines = 200;

// The section of a round: "juNum:7".
QString HistorySection(int juNum);

// Writes the eight lists and the four colours under round juNum. The file is
// written once, as a whole; a failure is logged and otherwise ignored.
void SaveScoreHistory(const QString &path, const ResultLists &lists, int juNum);

// Reads round juNum back into the lists: colours black and name labels red
// first, then every list by its stored count (lines lose their blanks; an
// empty line comes back as one blank), then the colours. Round 0 does
// nothing; a missing count ends the loading there.
void LoadScoreHistory(const QString &path, ResultLists &lists, int juNum);

}  // namespace mj
