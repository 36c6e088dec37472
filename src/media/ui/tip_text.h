// Tooltips: every tooltip the client sets goes through here. Its text is
// plain text, never read as markup, laid out in the lines of TipLines (a
// short text on one line, a longer one broken only where a word ends),
// which the tooltip shows as they are: it wraps none of them again.
#pragma once

#include <QString>

class QWidget;

namespace mj {

// The tooltip that shows text so (empty for an empty text).
QString PlainTextTip(const QString &text);

// The widget's tooltip shows text so; an empty text takes it away. When
// its old tooltip is on the screen, that one goes at once.
void SetTip(QWidget *w, const QString &text);

}  // namespace mj
