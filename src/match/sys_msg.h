// The system-message list: a notice goes to the chat log and to the two-line
// message box on the table.
#pragma once

#include "social/talk_log.h"

#include <QString>
#include <QStringView>

namespace mj {

// The two-line message box: a new line goes below, the lower line moves up.
class SysMsgLines {
 public:
  virtual ~SysMsgLines() = default;
  virtual void PushSysMsgLine(const QString &text) = 0;
};

// The text is empty or holds only blanks.
bool IsBlank(QStringView text);

// A blank text does nothing; any other goes whole to the log (wrapped at 44
// columns) and by its first 45 characters to the message box.
void AddSysMsg(TalkLog &talk, SysMsgLines &lines, const QString &text);
// The props plug-in's texts: as AddSysMsg, blank texts included.
void AddPropSysMsg(TalkLog &talk, SysMsgLines &lines, const QString &text);

}  // namespace mj
