// The system-message list: a notice goes to the chat log and to the two-line
// message box on the table.
#pragma once

#include <QString>
#include <QStringList>

namespace mj {

// The chat log holds at most this many lines; past it the oldest go, so a
// flood of lines cannot grow it without end. Well above the 100 lines past
// which a key typed in the chat box empties it.
constexpr int kChatLogKeptLines = 500;

// The chat log's lines and the index of its top line in view.
struct TalkLog {
  QStringList Text1;
  int TopIndex = 0;
  // Lines the bound has taken from the top since the start (a view that
  // shows the log drops as many of its own).
  qint64 Dropped = 0;
  // Adds text, on one line, wrapped at width display columns and scrolls to
  // the last line.
  void AddWrapped(QStringView text, int width);
  // Adds one line as it is and scrolls to it.
  void AddLine(const QString &line);
  void Clear() {
    Text1.clear();
    TopIndex = 0;
  }

 private:
  void Bound();
};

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
