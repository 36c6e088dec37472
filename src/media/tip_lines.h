// The lines a tooltip shows its text in: a short text reads on one line, a
// longer one is broken where a reader expects a line to end.
#pragma once

#include <QStringList>
#include <QStringView>

namespace mj {

// A text of up to this many characters stays on one line; a longer one is
// filled into lines of up to this many.
inline constexpr qsizetype kTipLineChars = 40;
// A word longer than a line stands whole on a line of its own up to this
// many characters; only a longer one (no word a person reads) is cut.
inline constexpr qsizetype kTipWordChars = 80;
// A tooltip shows at most this many lines; a text that needs more ends
// with "…" on the last.
inline constexpr qsizetype kTipMaxLines = 12;

// The lines of a tooltip's text (none for an empty text). A line feed in
// the text ends a line; other control characters show as blanks. Lines end
// only where a word ends: at blanks (which the break drops), after Chinese
// closing punctuation (，。、；：！？ and closing brackets) and before a
// Chinese opening bracket. A run of letters and digits and a run of Chinese
// characters with no punctuation in it are each one word, never broken
// (the text carries nothing that says where one Chinese word ends).
QStringList TipLines(QStringView text);

}  // namespace mj
