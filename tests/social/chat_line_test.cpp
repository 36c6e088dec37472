/*
 * Turns the contents of a chat box into the line that is sent, and that line into a message. A
 * table of boxes goes through ComposeChatLine, each with the text and target seat it must give, or
 * nullopt where nothing is to be sent. A second test passes finished lines to ChatLineMsg and
 * reads back the fields that carry the sender's seat and the target.
 */
#include "social/chat_line.h"

#include "social/word_filter.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(ChatLine, Composition) {
  const QString prefix = QStringLiteral("你对老张说: ");
  // Taken from the list itself, so the filtered cases hold whatever word stands there; the list
  // needs at least 14 entries.
  const QString banned = BannedChatWords()[13];
  struct Case {
    const char *what;
    QString text, prefix;
    std::int16_t seat;
    std::optional<ChatLine> line;
  };
  const Case cases[] = {
      {"public", QStringLiteral("abc"), QString(), 0, ChatLine{QStringLiteral("阿明说道: abc"), 0}},
      {"whisper", prefix + QStringLiteral("xyz"), prefix, 4, ChatLine{QStringLiteral("阿明对老张说: xyz"), 4}},
      {"blanks only", QStringLiteral("   "), QString(), 0, std::nullopt},
      {"empty", QString(), QString(), 0, std::nullopt},
      {"only the prefix", prefix, prefix, 4, std::nullopt},
      {"the prefix and blanks", QStringLiteral(" ") + prefix + QStringLiteral("  "), prefix, 4, std::nullopt},
      {"filtered empty", banned + banned, QString(), 0, std::nullopt},
      {"filtered inside", QStringLiteral("a ") + banned + QStringLiteral(" b"), QString(), 0,
       ChatLine{QStringLiteral("阿明说道: a  b"), 0}},
      // A prefix the player edited away no longer whispers.
      {"prefix gone", QStringLiteral("你对老说: hi"), prefix, 4, ChatLine{QStringLiteral("阿明说道: 你对老说: hi"), 0}},
      // Text typed in front of the prefix is kept, not cut instead of it.
      {"text before the prefix", QStringLiteral("hey ") + prefix + QStringLiteral("yo"), prefix, 4,
       ChatLine{QStringLiteral("阿明对老张说: hey yo"), 4}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ComposeChatLine(ChatBox{c.text, c.prefix, c.seat, QStringLiteral("阿明")}), c.line);
  }
}

TEST(ChatLine, MessageCarriesTheWhisperTarget) {
  const MsgInfo m = ChatLineMsg(2, ChatLine{QStringLiteral("x"), 8});
  EXPECT_EQ(m.cmd, 19);
  EXPECT_EQ(m.seat, 2);
  EXPECT_EQ(m.Value[0], 0);
  // The line's seat travels in Value[1]: 8 names a whisper's target, 0 a public line.
  EXPECT_EQ(m.Value[1], 8);
  EXPECT_EQ(ChatLineMsg(2, ChatLine{QStringLiteral("x"), 0}).Value[1], 0);
}

}  // namespace
}  // namespace mj
