// Text from outside (other players, the server, local files) kept on one
// line: it can never start a line of its own in the chat log or break a
// line in the message box, a speech bubble, a name or a tooltip.
#pragma once

#include <QString>
#include <QStringView>

namespace mj {

// The text with every control character (U+0001 to U+001F, DEL, the C1
// controls U+0080 to U+009F) and the Unicode line and paragraph separators
// replaced by a blank. A NUL is kept: texts end at it where they are shown.
QString OneLineText(QStringView text);

}  // namespace mj
