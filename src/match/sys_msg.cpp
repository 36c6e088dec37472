/*
 * Sends a system notice to both the chat log and the table's message box, with the blank check
 * kept in the outer of two calls.
 */
#include "match/sys_msg.h"

#include "social/one_line.h"

#include <QLoggingCategory>

namespace mj {

Q_LOGGING_CATEGORY(lcSysMsg, "mj.match.sysmsg")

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
  // Only an empty text stops here; one made of spaces still goes to both places.
  if (text.isEmpty()) return;
  qCDebug(lcSysMsg).noquote() << "system line:" << OneLineText(text);
  talk.AddWrapped(text, 44);
  lines.PushSysMsgLine(OneLineText(text).left(45));
}

}  // namespace mj
