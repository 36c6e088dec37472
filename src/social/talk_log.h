// The chat log's lines: what the chat log window shows, bounded so that a
// flood of lines cannot grow it without end.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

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

}  // namespace mj
