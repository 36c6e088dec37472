/*
 * Escapes text for a single log line and thins out repeated records by counting them per kind.
 */
#include "session/log_text.h"

namespace mj {

namespace {
bool NeedsEscape(char32_t c) {
  const QChar::Category cat = QChar::category(c);
  return cat == QChar::Other_Control || cat == QChar::Other_Format || cat == QChar::Separator_Line ||
         cat == QChar::Separator_Paragraph || cat == QChar::Other_Surrogate;
}
}  // namespace

QString LogSafe(QStringView text, qsizetype maxChars) {
  QString out;
  out.reserve(std::min(text.size(), maxChars) + 8);
  qsizetype shown = 0;
  for (qsizetype i = 0; i < text.size();) {
    // Counts source characters, a surrogate pair or an escape as one, so the result can be longer
    // than maxChars. A text of exactly maxChars gets no dots.
    if (shown++ >= maxChars) {
      out += QStringLiteral("...");
      break;
    }
    char32_t c = text[i].unicode();
    qsizetype n = 1;
    // A surrogate without its partner stays single and is escaped below by its category.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      n = 2;
    }
    // Doubled so that a backslash and n in the text differ from an escaped line break.
    if (c == u'\\') {
      out += QStringLiteral("\\\\");
    } else if (c == u'\n') {
      out += QStringLiteral("\\n");
    } else if (c == u'\r') {
      out += QStringLiteral("\\r");
    } else if (c == u'\t') {
      out += QStringLiteral("\\t");
    } else if (NeedsEscape(c)) {
      out += QStringLiteral("\\u{%1}").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'));
    } else {
      out += text.sliced(i, n);
    }
    i += n;
  }
  return out;
}

std::int64_t RepeatCounter::Note(std::int64_t kind) {
  auto it = counts_.find(kind);
  if (it == counts_.end()) {
    if (counts_.size() >= kMaxKinds) {
      // Adds at most one entry beyond kMaxKinds; try_emplace keeps a shared count already there.
      it = counts_.try_emplace(kOtherKinds, 0).first;
    } else {
      it = counts_.emplace(kind, 0).first;
    }
  }
  const std::int64_t n = ++it->second;
  for (std::int64_t p = 1; p <= n; p *= 10) {
    if (p == n) return n;
    // Stops before p * 10 could overflow.
    if (p > INT64_MAX / 10) break;
  }
  return 0;
}

}  // namespace mj
