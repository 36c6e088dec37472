// The chat box's keys: Enter sends the typed line (at most one every
// 800 ms, never while watching), Backspace reaching into a whisper prefix
// removes the whole prefix and ends the whisper.
#pragma once

#include <QString>
#include <optional>

namespace mj {

struct ClientData;

inline const QString kChatTooFast = QStringLiteral("（发送消息太快！）");
constexpr int kChatThrottleMs = 800;
// A key typed in the box empties a log that holds more lines than this.
constexpr int kChatLogMaxLines = 100;

// Sends the box's line (filtered, the name or the whisper form in front)
// without the throttle and the watching test, as the bar's chat button
// does. Returns true when the line went: the box is then to be emptied and
// the whisper prefix has been cleared. False: nothing sent, the box keeps
// its text.
bool SendChatLine(ClientData &d, const QString &boxText);

// What a key in the box leads to.
struct ChatKeyOutcome {
  bool clearBox = false;     // the box is emptied
  bool startTimer = false;   // the throttle's timer starts
  bool logChanged = false;   // the chat log changed
};

// Any key typed while logged in: a log of more than 100 lines is emptied.
// Enter (not while watching): the throttle, then the line.
ChatKeyOutcome ChatEnter(ClientData &d, const QString &boxText);
// Backspace before it takes effect, the caret at 'caret' characters.
void ChatBackspace(ClientData &d, const QString &boxText, int caret);
// Any key typed while logged in, before Enter or Backspace.
bool ChatKeyTyped(ClientData &d);
// The box's text changed: after a Backspace into the prefix, the box's new
// text (the caret goes to its end); otherwise nothing.
std::optional<QString> ChatChanged(ClientData &d);
// The throttle's timer ran out.
void ChatTimer(ClientData &d);

}  // namespace mj
