#include "session/whisper.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

const QString kA = QStringLiteral("A");
const QString kB = QStringLiteral("B");

TEST(Whisper, ClicksThatDoNothing) {
  struct Case {
    const char *what;
    bool loggedIn;
    int seat;
    QString name;
  };
  const std::vector<Case> cases = {
      {"own avatar", true, 0, kA},
      {"empty seat", true, 2, QString()},
      {"before login", false, 2, kA},
      {"no such seat", true, 4, kA},
      {"negative seat", true, -1, kA},
  };
  for (const Case &c : cases) {
    WhisperState s;
    s.WhisperSeat = 4;
    s.WhisperPrefix = QStringLiteral("你对C说: ");
    EXPECT_FALSE(AvatarClick(s, c.loggedIn, c.seat, c.name, 8, QStringLiteral("hello")).has_value()) << c.what;
    EXPECT_EQ(s.WhisperSeat, 4) << c.what;
    EXPECT_EQ(s.WhisperPrefix, QStringLiteral("你对C说: ")) << c.what;
  }
}

TEST(Whisper, PrefixGoesInFrontAndIsReplaced) {
  WhisperState s;
  EXPECT_EQ(AvatarClick(s, true, 1, kA, 2, QStringLiteral("hello")), QStringLiteral("你对A说: hello"));
  EXPECT_EQ(s.WhisperSeat, 2);
  EXPECT_EQ(s.WhisperPrefix, QStringLiteral("你对A说: "));

  // Another player: the old prefix is replaced, not stacked.
  EXPECT_EQ(AvatarClick(s, true, 3, kB, 8, QStringLiteral("你对A说: hello")), QStringLiteral("你对B说: hello"));
  EXPECT_EQ(s.WhisperSeat, 8);
  EXPECT_EQ(s.WhisperPrefix, QStringLiteral("你对B说: "));

  // The same player twice keeps one prefix.
  EXPECT_EQ(AvatarClick(s, true, 3, kB, 8, QStringLiteral("你对B说: hello")), QStringLiteral("你对B说: hello"));
}

TEST(Whisper, EmptyBoxGetsJustThePrefix) {
  WhisperState s;
  s.WhisperPrefix = QStringLiteral("你对A说: ");
  EXPECT_EQ(AvatarClick(s, true, 2, kB, 4, QString()), QStringLiteral("你对B说: "));
}

TEST(Whisper, TypedTextIsNeverCut) {
  // The old prefix appears only later in the text: nothing is removed from
  // the front.
  WhisperState s;
  s.WhisperPrefix = QStringLiteral("你对A说: ");
  EXPECT_EQ(AvatarClick(s, true, 2, kB, 4, QStringLiteral("xy你对A说: hi")), QStringLiteral("你对B说: xy你对A说: hi"));
  // A shorter text than the prefix stays whole.
  s.WhisperPrefix = QStringLiteral("你对A说: ");
  EXPECT_EQ(AvatarClick(s, true, 2, kB, 4, QStringLiteral("ok")), QStringLiteral("你对B说: ok"));
}

}  // namespace
}  // namespace mj
