/*
 * Converts text to GBK one character at a time, and bytes to text by a simpler rule. ToGbk
 * advances by the length GbkOfChar reports, so a surrogate pair is taken as one character.
 * ByteCharText does no GBK decoding: a two-byte character comes out as two characters.
 */
#include "session/gbk.h"

#include <QStringEncoder>

namespace mj {

QByteArray GbkOfChar(QStringView text, qsizetype pos, qsizetype *consumed) {
  qsizetype len = 1;
  if (pos + 1 < text.size() && text.at(pos).isHighSurrogate() && text.at(pos + 1).isLowSurrogate()) {
    len = 2;
  }
  if (consumed != nullptr) {
    *consumed = len;
  }
  const QChar c = text.at(pos);
  if (len == 1 && c.unicode() < 0x80) {
    return QByteArray(1, static_cast<char>(c.unicode()));
  }
  QStringEncoder enc("GBK", QStringConverter::Flag::Stateless);
  QByteArray out = enc.encode(text.mid(pos, len));
  // Each character has its own encoder, so a failure costs one '?' and leaves the rest of the text
  // intact.
  if (enc.hasError() || out.isEmpty() || out.size() > 2) {
    return QByteArray(1, '?');
  }
  return out;
}

QByteArray ToGbk(QStringView text) {
  QByteArray out;
  out.reserve(text.size() * 2);
  for (qsizetype i = 0; i < text.size();) {
    qsizetype n = 1;
    out += GbkOfChar(text, i, &n);
    i += n;
  }
  return out;
}

bool IsSingleByteChar(QStringView text, qsizetype pos) {
  if (pos < 0 || pos >= text.size()) {
    return false;
  }
  return text.at(pos).unicode() < 0x80;
}

}  // namespace mj

namespace mj {

QString ByteCharText(const unsigned char *bytes, int maxLen) {
  QString out;
  for (int i = 0; i < maxLen && bytes[i] != 0; ++i) {
    out += QChar(static_cast<char16_t>(bytes[i]));
  }
  return out;
}

}  // namespace mj
