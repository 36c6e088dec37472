#include "session/text.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <optional>

namespace mj {

namespace {

const QChar kUnknownChar = QLatin1Char('?');

// One double-byte character from its two bytes, or '?' when the pair is not
// exactly one GBK character. A fresh decoder each time: a decoder kept across
// pairs would hold back an incomplete sequence and shift every later one.
QString PairChar(std::uint8_t lead, std::uint8_t trail) {
  if (lead < 0x80) {
    return QString(kUnknownChar);
  }
  const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  QStringDecoder dec("GBK", QStringConverter::Flag::Stateless);
  const QString s = dec.decode(QByteArrayView(bytes, 2));
  const bool oneChar = s.size() == 1 || (s.size() == 2 && s.at(0).isHighSurrogate() && s.at(1).isLowSurrogate());
  if (dec.hasError() || !oneChar || s.contains(QChar::ReplacementCharacter)) {
    return QString(kUnknownChar);
  }
  return s;
}

// The GBK code of the character at pos, or nothing when it has none of one
// or two bytes.
std::optional<QByteArray> GbkCode(QStringView text, qsizetype pos, qsizetype *consumed) {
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
  if (enc.hasError() || out.isEmpty() || out.size() > 2) {
    return std::nullopt;
  }
  return out;
}

// Clamps a field [begin, end) to the buffer.
void ClampField(std::span<const std::uint8_t> buf, int &begin, int &end) {
  const int size = static_cast<int>(buf.size());
  begin = std::clamp(begin, 0, size);
  end = std::clamp(end, begin, size);
}

}  // namespace

QByteArray GbkOfChar(QStringView text, qsizetype pos, qsizetype *consumed) {
  std::optional<QByteArray> code = GbkCode(text, pos, consumed);
  return code ? *code : QByteArray(1, '?');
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
  return GbkOfChar(text, pos).size() == 1;
}

bool AllSingleByteCodes(QStringView text) {
  for (qsizetype i = 0; i < text.size();) {
    qsizetype n = 1;
    const std::optional<QByteArray> code = GbkCode(text, i, &n);
    if (!code || code->size() != 1) {
      return false;
    }
    i += n;
  }
  return true;
}

int DisplayWidth(QStringView text) { return static_cast<int>(ToGbk(text).size()); }

QString ByteCharText(const unsigned char *bytes, int maxLen) {
  QString out;
  for (int i = 0; i < maxLen && bytes[i] != 0; ++i) {
    out += QChar(static_cast<char16_t>(bytes[i]));
  }
  return out;
}

QString ByteCharText(std::span<const std::uint8_t> buf, int begin, int end) {
  ClampField(buf, begin, end);
  return ByteCharText(buf.data() + begin, end - begin);
}

QString DoubleByteText(std::span<const std::uint8_t> buf, int begin, int end, LeadAtFieldEnd rule) {
  ClampField(buf, begin, end);
  QString out;
  int p = begin;
  while (p < end && buf[p] != 0) {
    const std::uint8_t b = buf[p];
    if (b < 0x80) {
      out += QChar(static_cast<char16_t>(b));
      ++p;
      continue;
    }
    const bool trailInField = p + 1 < end;
    const bool trailAfterField =
        !trailInField && rule == LeadAtFieldEnd::TakesNextByte && p + 1 < static_cast<int>(buf.size());
    if (trailInField || trailAfterField) {
      out += PairChar(b, buf[p + 1]);
    } else {
      out += kUnknownChar;
    }
    p += 2;
  }
  return out;
}

QString DoubleBytePairText(std::span<const std::uint8_t> buf, int begin, int end) {
  ClampField(buf, begin, end);
  QString out;
  for (int p = begin; p + 1 < end && buf[p] != 0; p += 2) {
    out += PairChar(buf[p], buf[p + 1]);
  }
  return out;
}

void AddWrappedLines(QStringList &list, QStringView text, int width) {
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  if (nul >= 0) {
    text = text.first(nul);
  }
  int col = 0;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size();) {
    qsizetype n = 1;
    col += static_cast<int>(GbkOfChar(text, i, &n).size());
    i += n;
    if (col >= width || i == text.size()) {
      QString line(1, QLatin1Char(' '));
      line.append(text.sliced(start, i - start));
      list.append(line);
      start = i;
      col = 0;
    }
  }
}

QString PadRight(QStringView text, int width) {
  const qsizetype k = width - text.size();
  if (k <= 0) {
    return text.toString();
  }
  QString out(k, QLatin1Char(' '));
  out.append(text);
  return out;
}

}  // namespace mj
