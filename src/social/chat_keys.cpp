/*
 * Handles sending, throttling and whisper editing for the chat box, with its state kept in
 * ClientData's whisper record. ChatEnter closes the ChatAllowed gate and asks the caller to start
 * the timer; ChatTimer opens it again. A Backspace takes two calls in order: ChatBackspace saves
 * the text and marks a cut before the box changes, then ChatChanged carries the cut out.
 */
#include "social/chat_keys.h"

#include "session/client_data.h"
#include "social/chat_line.h"

namespace mj {

bool SendChatLine(ClientData &d, const QString &boxText) {
  WhisperState &w = d.whisper;
  const std::optional<ChatLine> line =
      ComposeChatLine(ChatBox{boxText, w.WhisperPrefix, w.WhisperSeat, d.Detail[0].username});
  if (!line) return false;
  d.ChatText = line->text;
  // WhisperSeat keeps its value: it only counts together with a prefix.
  w.WhisperPrefix.clear();
  // The frame has no text of its own, so ChatText must be filled before this call.
  SendMsg(d, ChatLineMsg(d.custom[0].seat, *line));
  return true;
}

bool ChatKeyTyped(ClientData &d) {
  if (d.session.LoggedIn == 0 || d.Talk.Text1.size() <= kChatLogMaxLines) return false;
  d.Talk.Clear();
  return true;
}

ChatKeyOutcome ChatEnter(ClientData &d, const QString &boxText) {
  ChatKeyOutcome out;
  if (d.session.LoggedIn == 0 || d.IsWatching != 0) return out;
  WhisperState &w = d.whisper;
  if (w.ChatAllowed == 0) {
    if (boxText.isEmpty()) return out;
    // Too fast: the line is lost.
    d.Talk.AddLine(kChatTooFast);
    out.logChanged = true;
    out.clearBox = true;
    return out;
  }
  // The gate closes even when nothing is sent below.
  w.ChatAllowed = 0;
  out.startTimer = true;
  out.clearBox = SendChatLine(d, boxText);
  return out;
}

void ChatBackspace(ClientData &d, const QString &boxText, int caret) {
  WhisperState &w = d.whisper;
  if (d.session.LoggedIn == 0 || w.WhisperPrefix.isEmpty()) return;
  w.ChatBeforeBackspace = boxText;
  // With the prefix "你对Bob说: " (8 characters), a caret at 8 already counts, since Backspace there
  // would eat the prefix's last character.
  if (caret <= w.WhisperPrefix.size()) w.WhisperCutPending = -1;
}

std::optional<QString> ChatChanged(ClientData &d) {
  WhisperState &w = d.whisper;
  if (w.WhisperCutPending == 0) return std::nullopt;
  w.WhisperCutPending = 0;
  // The cut works on the text saved before the Backspace, so the whole prefix goes and what was
  // typed behind it survives.
  const QString text = w.ChatBeforeBackspace.mid(w.WhisperPrefix.size());
  w.WhisperPrefix.clear();
  w.WhisperName.clear();
  w.WhisperSeat = 0;
  return text;
}

void ChatTimer(ClientData &d) { d.whisper.ChatAllowed = -1; }

}  // namespace mj
