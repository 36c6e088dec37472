// The typed line: Enter's throttle and watching test, the whisper form, the
// cut at 100 characters, and Backspace into a whisper prefix.
#include "social/chat_keys.h"
#include "social/chat_line.h"

#include "session/client_data.h"
#include "session/text.h"
#include "support/tile_steps.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing_support::TakeSent;

// Reads the i-th two-byte number, high byte first, from byte 8 on. Value 1 sits in bytes 10 and
// 11, so 0 and 8 there give 8; value 3 ends at byte 15, just before the text.
int Value(const Frame &f, int i) { return (f[static_cast<std::size_t>(8 + 2 * i)] << 8) | f[static_cast<std::size_t>(9 + 2 * i)]; }
QString Text(const Frame &f) { return DoubleByteText(f, 16, 216, LeadAtFieldEnd::TakesNextByte); }

// The last non-zero byte of the text field.
int TextEnd(const Frame &f) {
  // 15 is the byte before the field, returned when the text is empty. The loop runs through the
  // whole field, so a zero in the middle does not end the search.
  int last = 15;
  for (int i = 16; i <= 216; ++i) {
    if (f[static_cast<std::size_t>(i)] != 0) last = i;
  }
  return last;
}

// Starts each test logged in (flags use -1 for true), in seat 4 and under the name A, which is why
// sent lines begin with "A".
struct ChatKeysTest : testing::Test {
  ClientData d;
  void SetUp() override {
    d.session.LoggedIn = -1;
    d.custom[0].seat = 4;
    d.Detail[0].username = QStringLiteral("A");
  }
  // Sets prefix and seat together, the pair that an avatar click leaves behind.
  void Whisper(const QString &target, std::int16_t seat) {
    d.whisper.WhisperPrefix = QStringLiteral("你对") + target + QStringLiteral("说: ");
    d.whisper.WhisperSeat = seat;
  }
};

TEST_F(ChatKeysTest, Throttle) {
  // Enter on an empty box closes the gate and sends nothing.
  ChatKeyOutcome out = ChatEnter(d, QString());
  // ChatEnter only asks for the timer. The test plays the part of its expiry by calling ChatTimer.
  EXPECT_TRUE(out.startTimer);
  EXPECT_FALSE(out.clearBox);
  EXPECT_EQ(d.whisper.ChatAllowed, 0);
  EXPECT_TRUE(TakeSent(d).empty());
  // Within the 800 ms: the notice, and the text is lost.
  out = ChatEnter(d, QStringLiteral("hello"));
  EXPECT_TRUE(out.clearBox);
  EXPECT_FALSE(out.startTimer);
  EXPECT_TRUE(out.logChanged);
  EXPECT_EQ(d.Talk.Text1, QStringList{kChatTooFast});
  EXPECT_EQ(d.Talk.TopIndex, 0);
  EXPECT_TRUE(TakeSent(d).empty());
  // An empty box while closed: nothing at all.
  out = ChatEnter(d, QString());
  EXPECT_FALSE(out.clearBox || out.startTimer || out.logChanged);
  // The timer opens the gate again.
  ChatTimer(d);
  out = ChatEnter(d, QStringLiteral("hello"));
  EXPECT_TRUE(out.clearBox && out.startTimer);
  const std::vector<Frame> sent = TakeSent(d);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][3], 19);
  EXPECT_EQ(sent[0][6], 4);
  // Value 1 carries the whisper's target seat; 0 marks a line for everybody.
  EXPECT_EQ(Value(sent[0], 0), 0);
  EXPECT_EQ(Value(sent[0], 1), 0);
  EXPECT_EQ(Value(sent[0], 3), 0);
  EXPECT_EQ(Text(sent[0]), QStringLiteral("A说道: hello"));
  // A typed line carries no sender name.
  for (int i = 217; i < 233; ++i) EXPECT_EQ(sent[0][static_cast<std::size_t>(i)], 0);
}

TEST_F(ChatKeysTest, NotSent) {
  struct Case {
    const char *what;
    QString box;
    bool watching;
    bool loggedIn;
    bool whisper;
  };
  const QString prefix = QStringLiteral("你对B说: ");
  for (const Case &c : {Case{"watching", "hi", true, true, true}, Case{"before the login", "hi", false, false, true},
                        Case{"the prefix only, with blanks", "  " + prefix + "   ", false, true, true},
                        Case{"blanks only", "   ", false, true, false},
                        Case{"the filter leaves nothing", "fuck", false, true, true}}) {
    d.IsWatching = c.watching ? -1 : 0;
    d.session.LoggedIn = c.loggedIn ? -1 : 0;
    // The gate is opened again for each row. Closed, it would answer with the notice and clear the
    // box, hiding the reason under test.
    d.whisper.ChatAllowed = -1;
    d.whisper.WhisperPrefix = c.whisper ? prefix : QString();
    const ChatKeyOutcome out = ChatEnter(d, c.box);
    EXPECT_FALSE(out.clearBox) << c.what;
    EXPECT_TRUE(TakeSent(d).empty()) << c.what;
    // A line that was not sent must leave the whisper prefix in place, just as it leaves the box.
    EXPECT_EQ(d.whisper.WhisperPrefix, c.whisper ? prefix : QString()) << c.what;
  }
}

TEST_F(ChatKeysTest, WhisperThenPublic) {
  Whisper(QStringLiteral("B"), 8);
  EXPECT_TRUE(ChatEnter(d, d.whisper.WhisperPrefix + QStringLiteral("hi")).clearBox);
  std::vector<Frame> sent = TakeSent(d);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Text(sent[0]), QStringLiteral("A对B说: hi"));
  EXPECT_EQ(Value(sent[0], 1), 8);
  // A whisper lasts for one line: sending it drops the prefix, so the next line goes to everybody.
  EXPECT_TRUE(d.whisper.WhisperPrefix.isEmpty());
  // The first line closed the gate; without this call the second would bring the notice and no
  // frame.
  ChatTimer(d);
  EXPECT_TRUE(ChatEnter(d, QStringLiteral("all")).clearBox);
  sent = TakeSent(d);
  EXPECT_EQ(Value(sent[0], 1), 0);
  EXPECT_EQ(Text(sent[0]), QStringLiteral("A说道: all"));
}

TEST_F(ChatKeysTest, CutAtAHundredCharacters) {
  struct Case {
    const char *what;
    QString chatText;  // the whole text, name in front
    int lastByte;
  };
  // "A说道: " is five characters, seven bytes; 95 more fill the hundred.
  for (const Case &c : {Case{"only single-byte characters", QString(120, u'x'), 115},
                        Case{"only double-byte characters", QString(120, u'中'), 215},
                        Case{"a typed single-byte line", "A说道: " + QString(120, u'x'), 16 + 7 + 95 - 1},
                        Case{"a typed double-byte line", "A说道: " + QString(120, u'中'), 16 + 7 + 190 - 1}}) {
    // The text goes straight to SendMsg, so neither the gate nor the added name plays a part, and
    // the cut is tested alone.
    d.ChatText = c.chatText;
    MsgInfo info;
    info.cmd = 19;
    ASSERT_TRUE(SendMsg(d, info));
    const std::vector<Frame> sent = TakeSent(d);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(TextEnd(sent[0]), c.lastByte) << c.what;
    EXPECT_EQ(Text(sent[0]).size(), 100) << c.what;
    // Even the longest text, 100 pairs, ends at 215, so byte 216 stays zero.
    EXPECT_EQ(sent[0][216], 0);
  }
  // Through Enter the name goes in front and the whole is cut.
  ASSERT_TRUE(ChatEnter(d, QString(120, u'x')).clearBox);
  const std::vector<Frame> sent = TakeSent(d);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Text(sent[0]), "A说道: " + QString(95, u'x'));
}

// With watching on and the gate closed, ChatEnter would send nothing. SendChatLine passes both
// lines, one right after the other, and still refuses an empty one.
TEST_F(ChatKeysTest, ChatButtonSendsWithoutThrottleOrWatchingTest) {
  d.IsWatching = -1;
  d.whisper.ChatAllowed = 0;
  EXPECT_TRUE(SendChatLine(d, QStringLiteral("one")));
  EXPECT_TRUE(SendChatLine(d, QStringLiteral("two")));
  EXPECT_EQ(TakeSent(d).size(), 2u);
  EXPECT_FALSE(SendChatLine(d, QString()));
}

TEST_F(ChatKeysTest, BackspaceIntoThePrefix) {
  Whisper(QStringLiteral("B"), 8);
  const QString prefix = d.whisper.WhisperPrefix;
  d.whisper.WhisperName = QStringLiteral("abc");
  const QString box = prefix + QStringLiteral("abc");
  struct Case {
    int caret;
    bool watching;
    bool cuts;
  };
  // The prefix has 6 characters and the box 9. At caret 7 Backspace would take the "a", at 9 the
  // "c", so nothing is cut; at 6 it would bite into the prefix, and at 2 as well, even while
  // watching.
  for (const Case &c : {Case{static_cast<int>(prefix.size()) + 1, false, false}, Case{static_cast<int>(box.size()), false, false},
                        Case{static_cast<int>(prefix.size()), false, true}, Case{2, true, true}}) {
    Whisper(QStringLiteral("B"), 8);
    d.IsWatching = c.watching ? -1 : 0;
    // Two steps: ChatBackspace sees text and caret, and ChatChanged then hands out the
    // replacement. "abc" has to be taken from the box here, because the third row leaves
    // WhisperName empty and the fourth still expects "abc".
    ChatBackspace(d, box, c.caret);
    const std::optional<QString> now = ChatChanged(d);
    EXPECT_EQ(now.has_value(), c.cuts) << c.caret;
    if (!c.cuts) continue;
    EXPECT_EQ(*now, QStringLiteral("abc"));
    EXPECT_TRUE(d.whisper.WhisperPrefix.isEmpty());
    EXPECT_TRUE(d.whisper.WhisperName.isEmpty());
    EXPECT_EQ(d.whisper.WhisperSeat, 0);
    // The change that the new text makes does nothing more.
    EXPECT_FALSE(ChatChanged(d).has_value());
  }
  // Without a prefix Backspace is an ordinary key.
  d.whisper.WhisperPrefix.clear();
  ChatBackspace(d, QStringLiteral("abc"), 1);
  EXPECT_FALSE(ChatChanged(d).has_value());
}

TEST_F(ChatKeysTest, AKeyEmptiesALogOfMoreThanAHundredLines) {
  for (int i = 0; i < 100; ++i) d.Talk.Text1.append(QStringLiteral("x"));
  // Exactly 100 lines are still kept; the 101st makes the next key empty the whole log.
  EXPECT_FALSE(ChatKeyTyped(d));
  d.Talk.Text1.append(QStringLiteral("y"));
  // Before the login is accepted a key does nothing at all.
  d.session.LoggedIn = 0;
  EXPECT_FALSE(ChatKeyTyped(d));
  EXPECT_EQ(d.Talk.Text1.size(), 101);
  d.session.LoggedIn = -1;
  EXPECT_TRUE(ChatKeyTyped(d));
  EXPECT_TRUE(d.Talk.Text1.isEmpty());
}

TEST_F(ChatKeysTest, AvatarClickKeepsTheTypedTextAsWhisperName) {
  std::optional<QString> box = AvatarClick(d.whisper, true, 2, QStringLiteral("B"), 8, QStringLiteral("hello"));
  ASSERT_TRUE(box);
  EXPECT_EQ(d.whisper.WhisperName, QStringLiteral("hello"));
  // The box now reads "你对B说: hello". The old prefix comes off before the new one goes on, so
  // WhisperName stays "hello" and does not take in B's prefix.
  box = AvatarClick(d.whisper, true, 3, QStringLiteral("C"), 1, *box);
  EXPECT_EQ(*box, QStringLiteral("你对C说: hello"));
  EXPECT_EQ(d.whisper.WhisperName, QStringLiteral("hello"));
}

}  // namespace
}  // namespace mj
