/*
 * Checks on a real QLineEdit that an avatar click rewrites both text and caret, and that focus
 * events sent to the edit reach the WhisperState it was tied to.
 */
#include "session/ui/whisper_chat.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>

namespace mj {
namespace {

TEST(WhisperChat, AvatarClickRewritesTheBox) {
  QLineEdit chat;
  WhisperState s;
  chat.setText(QStringLiteral("hello"));
  // The caret starts at the front, so finding it at the end later shows that the click moved it.
  chat.setCursorPosition(0);
  ASSERT_TRUE(ApplyAvatarClick(chat, s, true, 1, QStringLiteral("A"), 2));
  EXPECT_EQ(chat.text(), QStringLiteral("你对A说: hello"));
  EXPECT_EQ(chat.cursorPosition(), chat.text().size());
  ASSERT_TRUE(ApplyAvatarClick(chat, s, true, 2, QStringLiteral("B"), 4));
  EXPECT_EQ(chat.text(), QStringLiteral("你对B说: hello"));
  EXPECT_EQ(s.WhisperSeat, 4);
  // Seat 0 is refused, so B stays addressed.
  EXPECT_FALSE(ApplyAvatarClick(chat, s, true, 0, QStringLiteral("Me"), 1));
  EXPECT_EQ(chat.text(), QStringLiteral("你对B说: hello"));
}

TEST(WhisperChat, FocusIsRecorded) {
  QLineEdit chat;
  WhisperState s;
  new ChatFocusTracker(&chat, s);
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(&chat, &in);
  EXPECT_EQ(s.ChatFocus, -1);
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(&chat, &out);
  EXPECT_EQ(s.ChatFocus, 0);
}

}  // namespace
}  // namespace mj
