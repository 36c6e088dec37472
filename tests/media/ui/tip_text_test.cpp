#include "media/tip_lines.h"
#include "media/ui/tip_text.h"

#include <gtest/gtest.h>

#include <QTextDocument>

namespace mj {
namespace {

// What a tooltip shows of its text: the text itself, never its markup, in
// the lines of TipLines.
TEST(PlainTextTip, ShowsTheTextItselfInItsLines) {
  const QString texts[] = {
      QStringLiteral("<b>bold</b> & <i>not</i>"),
      QStringLiteral("a  b   c"),
      QStringLiteral("The Northern Bamboo Garden Friendly Table <br> Number Eight &amp;"),
  };
  for (const QString &text : texts) {
    SCOPED_TRACE(text.toStdString());
    const QString tip = PlainTextTip(text);
    ASSERT_TRUE(Qt::mightBeRichText(tip));
    QTextDocument doc;
    doc.setHtml(tip);
    EXPECT_EQ(doc.toPlainText().toStdString(), TipLines(text).join(QChar(u'\n')).toStdString());
  }
  EXPECT_TRUE(PlainTextTip(QString()).isEmpty());
}

}  // namespace
}  // namespace mj
