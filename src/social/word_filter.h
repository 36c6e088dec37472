// The chat word filter: a fixed, built-in list of banned words that are
// deleted from typed and received chat lines.
#pragma once

#include <QString>
#include <QStringList>

namespace mj {

// The banned words in the order they are removed: four personal names, an
// organisation, three forms of one insult, a longer insult before the
// shorter one it begins with, two words for pornography (one of them an
// everyday colour word) after a single character, and two English swear
// words in lower case.
const QStringList &BannedChatWords();

// The text with every occurrence of every banned word deleted, word by word
// in the list's order (exact, case-sensitive); each word is looked for in
// the text the earlier words left. Never fails.
QString FilterChat(QString text);

}  // namespace mj
