/*
 * Keeps the banned words in a list built once, on first use, and strips them one after another
 * from a copy of the chat line.
 */
#include "social/word_filter.h"

namespace mj {

const QStringList &BannedChatWords() {
  static const QStringList words = {
      QStringLiteral("张三"),     QStringLiteral("李四"),     QStringLiteral("王五"),   QStringLiteral("赵六"),
      QStringLiteral("天地会"),   QStringLiteral("他妈的"),   QStringLiteral("她妈的"), QStringLiteral("你妈的"),
      QStringLiteral("王八羔子"), QStringLiteral("王八"),     QStringLiteral("淫"),     QStringLiteral("色情"),
      QStringLiteral("黄色"),     QStringLiteral("fuck"),     QStringLiteral("shit"),
  };
  return words;
}

QString FilterChat(QString text) {
  // A deletion can form a later word: "shfuckit" becomes "shit", which is then removed too.
  for (const QString &word : BannedChatWords()) text.remove(word, Qt::CaseSensitive);
  return text;
}

}  // namespace mj
