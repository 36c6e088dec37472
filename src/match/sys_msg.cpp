#include "match/sys_msg.h"

#include "session/text.h"
#include "social/one_line.h"

#include <QLoggingCategory>

namespace mj {

Q_LOGGING_CATEGORY(lcSysMsg, "mj.match.sysmsg")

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

bool IsBlank(QStringView text) {
  for (QChar c : text) {
    if (c != u' ') return false;
  }
  return true;
}

void AddSysMsg(TalkLog &talk, SysMsgLines &lines, const QString &text) {
  if (IsBlank(text)) return;
  AddPropSysMsg(talk, lines, text);
}

void AddPropSysMsg(TalkLog &talk, SysMsgLines &lines, const QString &text) {
  if (text.isEmpty()) return;
  qCDebug(lcSysMsg).noquote() << "system line:" << OneLineText(text);
  talk.AddWrapped(text, 44);
  lines.PushSysMsgLine(OneLineText(text).left(45));
}

}  // namespace mj
