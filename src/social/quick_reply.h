// Quick replies: two lists of ready-made phrases read from chat.ini beside
// the program. A phrase goes to the table by its number (every client shows
// its own list's entry); phrases of the first list are also heard in the
// sender's own voice.
#pragma once

#include "session/user_detail.h"

#include <QString>
#include <QStringList>

namespace mj {

struct ClientData;

// The phrase lists: [Phrase1] and [Phrase2], keys num and 1 .. num.
struct PhraseLists {
  QStringList List1;
  QStringList List2;
};

// The receivers keep only the low byte of a phrase number, so a list holds
// at most this many phrases.
constexpr int kMaxPhrases = 255;

// The leading decimal number of a text (after blanks, with an optional
// sign), 0 when there is none.
int LeadingNumber(const QString &text);

// The lists of the file at path; a missing file gives two empty lists. A
// missing key gives an empty phrase; a num above kMaxPhrases reads that
// many, below 0 none.
PhraseLists LoadChatPhrases(const QString &path);

// The sender's voice file code of phrase 'number' (from 1) of the first
// list: "v", voice language and kind, sex and voice number, "01" and the
// number with at least two digits.
QString PhraseVoiceCode(const UserDetail &own, int number);

// Sends phrase 'index' (from 0) of list 1 or 2 as a chat message of kind 1
// or 2. A whisper prefix that stands in the chat box makes it a whisper to
// that seat; the prefix is cleared in every case (the caller empties the
// box). Not throttled, not filtered, also while watching. Returns false,
// doing nothing, before the login was accepted or for an index outside the
// list.
bool SendPhrase(ClientData &d, const PhraseLists &lists, int list, int index, const QString &chatBoxText);

}  // namespace mj
