/*
 * Both ways of adding append to Text1 first and then call Bound, which cuts the oldest lines,
 * counts them in Dropped and scrolls to the last.
 */
#include "social/talk_log.h"

#include "session/text.h"
#include "social/one_line.h"

namespace mj {

void TalkLog::AddWrapped(QStringView text, int width) {
  AddWrappedLines(Text1, OneLineText(text), width);
  Bound();
}

void TalkLog::AddLine(const QString &line) {
  Text1.append(line);
  Bound();
}

void TalkLog::Bound() {
  const qsizetype over = Text1.size() - kChatLogKeptLines;
  if (over > 0) {
    Text1.remove(0, over);
    Dropped += over;
  }
  if (!Text1.isEmpty()) TopIndex = static_cast<int>(Text1.size()) - 1;
}

}  // namespace mj
