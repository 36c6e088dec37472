#include "media/tip_lines.h"

namespace mj {

namespace {

bool ClosesAPhrase(char16_t c) {
  switch (c) {
    case u'，': case u'。': case u'、': case u'；': case u'：': case u'！': case u'？': case u'…':
    case u'）': case u'》': case u'」': case u'』': case u'】': case u'〉': case u'〕': case u'］': case u'｝':
      return true;
    default:
      return false;
  }
}

bool OpensAPhrase(char16_t c) {
  switch (c) {
    case u'（': case u'《': case u'「': case u'『': case u'【': case u'〈': case u'〔': case u'［': case u'｛':
      return true;
    default:
      return false;
  }
}

// Characters that would end or move a line on their own show as blanks.
QChar Shown(QChar c) {
  const char16_t u = c.unicode();
  const bool control = (u < 0x20 && u != u'\n') || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
  return control ? QLatin1Char(' ') : c;
}

// A line may end before position i of the paragraph (0 < i < size).
bool BreakBefore(QStringView s, qsizetype i) {
  const QChar prev = s[i - 1];
  const QChar cur = s[i];
  if (cur.isSpace()) return false;
  if (prev.isSpace()) return true;
  if (ClosesAPhrase(prev.unicode()) && !ClosesAPhrase(cur.unicode())) return true;
  return OpensAPhrase(cur.unicode()) && !OpensAPhrase(prev.unicode());
}

QStringView RightTrimmed(QStringView s) {
  while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
  return s;
}

// Cuts a word longer than kTipWordChars into lines of that many characters
// (never between the halves of a surrogate pair) and returns what is left.
QStringView CutOverlong(QStringView word, QStringList &out) {
  while (word.size() > kTipWordChars) {
    qsizetype n = kTipWordChars;
    if (word[n - 1].isHighSurrogate()) --n;
    out.append(word.first(n).toString());
    word = word.sliced(n);
  }
  return word;
}

void FillParagraph(QStringView para, QStringList &out) {
  if (para.size() <= kTipLineChars) {
    out.append(RightTrimmed(para).toString());
    return;
  }
  QString line;
  const auto endLine = [&] {
    out.append(RightTrimmed(line).toString());
    line.clear();
  };
  qsizetype start = 0;
  for (qsizetype i = 1; i <= para.size(); ++i) {
    if (i < para.size() && !BreakBefore(para, i)) continue;
    // The word with the blanks after it.
    const QStringView word = para.sliced(start, i - start);
    start = i;
    QStringView bare = RightTrimmed(word);
    if (!line.isEmpty() && line.size() + bare.size() > kTipLineChars) endLine();
    if (line.isEmpty() && bare.size() > kTipWordChars) {
      bare = CutOverlong(bare, out);
      line = bare.toString();
      line += word.sliced(RightTrimmed(word).size());
      continue;
    }
    line += word;
  }
  if (!line.isEmpty()) endLine();
}

}  // namespace

QStringList TipLines(QStringView text) {
  QStringList lines;
  if (text.isEmpty()) return lines;
  QString shown(text.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i) shown[i] = Shown(text[i]);
  for (QStringView para : QStringView(shown).split(u'\n')) {
    FillParagraph(para, lines);
    if (lines.size() > kTipMaxLines) break;
  }
  if (lines.size() > kTipMaxLines) {
    lines.resize(kTipMaxLines);
    lines.last() += QChar(0x2026);
  }
  return lines;
}

}  // namespace mj
