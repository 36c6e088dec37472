#include "match/sys_msg.h"

#include "session/text.h"

namespace mj {

void TalkLog::AddWrapped(QStringView text, int width) {
  AddWrappedLines(Text1, text, width);
  if (!Text1.isEmpty()) TopIndex = static_cast<int>(Text1.size()) - 1;
}

bool IsBlank(QStringView text) {
  for (QChar c : text) {
    if (c != u' ') return false;
  }
  return true;
}

void AddSysMsg(TalkLog &talk, SysMsgLines &lines, const QString &text) {
  if (IsBlank(text)) return;
  talk.AddWrapped(text, 44);
  lines.PushSysMsgLine(text.left(45));
}

}  // namespace mj
