#include "social/word_filter.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

TEST(FilterChat, ListHasItsFifteenWordsInOrder) {
  const QStringList &w = BannedChatWords();
  ASSERT_EQ(w.size(), 15);
  // The longer insult stands before the two characters it begins with.
  EXPECT_TRUE(w[8].startsWith(w[9]));
  EXPECT_EQ(w[10].size(), 1);
  EXPECT_EQ(w[13], QStringLiteral("fuck"));
  EXPECT_EQ(w[14], QStringLiteral("shit"));
}

TEST(FilterChat, Cases) {
  const QStringList &w = BannedChatWords();
  struct Case {
    QString in, out;
  };
  const Case cases[] = {
      {QString(), QString()},
      {w[0] + w[5] + w[12], QString()},
      {QStringLiteral("oh Fuck no"), QStringLiteral("oh Fuck no")},
      {QStringLiteral("oh fuck no"), QStringLiteral("oh  no")},
      {w[8] + w[9], QString()},
      {QStringLiteral("fu ck"), QStringLiteral("fu ck")},
      {QStringLiteral("ＦＵＣＫ"), QStringLiteral("ＦＵＣＫ")},
      // A single-character entry goes wherever it stands.
      {QStringLiteral("a") + w[10] + QStringLiteral("b"), QStringLiteral("ab")},
      // Removing an earlier entry joins a later one, which is then caught.
      {QStringLiteral("sh") + w[0] + QStringLiteral("it"), QString()},
      // A word joined by removing a later entry stays.
      {QStringLiteral("fu") + w[14] + QStringLiteral("ck"), QStringLiteral("fuck")},
      {QStringLiteral("你好 hi"), QStringLiteral("你好 hi")},
  };
  for (const Case &c : cases) EXPECT_EQ(FilterChat(c.in), c.out) << c.in.toStdString();
}

}  // namespace
}  // namespace mj
