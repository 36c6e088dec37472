#include "session/text.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <atomic>
#include <optional>

namespace mj {

namespace {

const QChar kUnknownChar = QLatin1Char('?');

// Creating a GBK converter costs far more than converting one character, and
// the answer for a byte pair or a character never changes: each one is
// worked out once and kept (a cache of a pure function, shared by all
// threads; two threads that work out the same answer store the same value).
constexpr std::uint32_t kKnown = 1u << 31;

// One double-byte character from its two bytes, or '?' when the pair is not
// exactly one GBK character. A fresh decoder each time: a decoder kept across
// pairs would hold back an incomplete sequence and shift every later one.
char32_t DecodePair(std::uint8_t lead, std::uint8_t trail) {
  const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  QStringDecoder dec("GBK", QStringConverter::Flag::Stateless);
  const QString s = dec.decode(QByteArrayView(bytes, 2));
  if (dec.hasError() || s.contains(QChar::ReplacementCharacter)) {
    return kUnknownChar.unicode();
  }
  if (s.size() == 1 && !s.at(0).isSurrogate()) {
    return s.at(0).unicode();
  }
  if (s.size() == 2 && s.at(0).isHighSurrogate() && s.at(1).isLowSurrogate()) {
    return QChar::surrogateToUcs4(s.at(0), s.at(1));
  }
  return kUnknownChar.unicode();
}

// The character of a double-byte pair, or '?'.
char32_t PairCode(std::uint8_t lead, std::uint8_t trail) {
  if (lead < 0x80) {
    return kUnknownChar.unicode();
  }
  // Indexed by the lead's low seven bits and the trail.
  static std::array<std::atomic<std::uint32_t>, 0x8000> decoded{};
  std::atomic<std::uint32_t> &slot = decoded[static_cast<std::size_t>((lead & 0x7F) << 8 | trail)];
  std::uint32_t known = slot.load(std::memory_order_relaxed);
  if (known == 0) {
    known = kKnown | DecodePair(lead, trail);
    slot.store(known, std::memory_order_relaxed);
  }
  return known & ~kKnown;
}

void AppendCode(QString &out, char32_t c) {
  if (QChar::requiresSurrogates(c)) {
    out += QChar(QChar::highSurrogate(c));
    out += QChar(QChar::lowSurrogate(c));
  } else {
    out += QChar(static_cast<char16_t>(c));
  }
}

// The GBK code of text.mid(pos, len) when it has one of one or two bytes.
std::optional<QByteArray> EncodeChar(QStringView text, qsizetype pos, qsizetype len) {
  QStringEncoder enc("GBK", QStringConverter::Flag::Stateless);
  QByteArray out = enc.encode(text.mid(pos, len));
  if (enc.hasError() || out.isEmpty() || out.size() > 2) {
    return std::nullopt;
  }
  return out;
}

// A code as kept: kKnown, the length (0 for none) in bits 16 and 17, the
// bytes in the low 16 bits (the first byte high).
std::uint32_t KeptCode(const std::optional<QByteArray> &code) {
  if (!code) {
    return kKnown;
  }
  std::uint32_t bytes = 0;
  for (const char b : *code) {
    bytes = bytes << 8 | static_cast<std::uint8_t>(b);
  }
  return kKnown | static_cast<std::uint32_t>(code->size()) << 16 | bytes;
}

int KeptLength(std::uint32_t kept) { return static_cast<int>(kept >> 16 & 3); }

void AppendKeptBytes(QByteArray &out, std::uint32_t kept) {
  const int len = KeptLength(kept);
  for (int i = 0; i < len; ++i) {
    out += static_cast<char>(kept >> (8 * (len - 1 - i)) & 0xFF);
  }
}

// The GBK code of the character at pos as kept (length 0 when it has none
// of one or two bytes).
std::uint32_t GbkCode(QStringView text, qsizetype pos, qsizetype *consumed) {
  qsizetype len = 1;
  if (pos + 1 < text.size() && text.at(pos).isHighSurrogate() && text.at(pos + 1).isLowSurrogate()) {
    len = 2;
  }
  if (consumed != nullptr) {
    *consumed = len;
  }
  const QChar c = text.at(pos);
  if (len == 1 && c.unicode() < 0x80) {
    return kKnown | 1u << 16 | c.unicode();
  }
  if (c.isSurrogate()) {
    return KeptCode(EncodeChar(text, pos, len));  // rare: not kept
  }
  static std::array<std::atomic<std::uint32_t>, 0x10000> encoded{};
  std::atomic<std::uint32_t> &slot = encoded[c.unicode()];
  std::uint32_t kept = slot.load(std::memory_order_relaxed);
  if (kept == 0) {
    kept = KeptCode(EncodeChar(text, pos, len));
    slot.store(kept, std::memory_order_relaxed);
  }
  return kept;
}

// Bytes the character at pos takes in GBK: a character without a code is
// sent as '?', one byte.
int GbkLength(QStringView text, qsizetype pos, qsizetype *consumed) {
  const int len = KeptLength(GbkCode(text, pos, consumed));
  return len == 0 ? 1 : len;
}

void AppendGbk(QByteArray &out, QStringView text, qsizetype pos, qsizetype *consumed) {
  const std::uint32_t kept = GbkCode(text, pos, consumed);
  if (KeptLength(kept) == 0) {
    out += '?';
  } else {
    AppendKeptBytes(out, kept);
  }
}

// Clamps a field [begin, end) to the buffer.
void ClampField(std::span<const std::uint8_t> buf, int &begin, int &end) {
  const int size = static_cast<int>(buf.size());
  begin = std::clamp(begin, 0, size);
  end = std::clamp(end, begin, size);
}

}  // namespace

QByteArray GbkOfChar(QStringView text, qsizetype pos, qsizetype *consumed) {
  QByteArray out;
  AppendGbk(out, text, pos, consumed);
  return out;
}

QByteArray ToGbk(QStringView text) {
  QByteArray out;
  out.reserve(text.size() * 2);
  for (qsizetype i = 0; i < text.size();) {
    qsizetype n = 1;
    AppendGbk(out, text, i, &n);
    i += n;
  }
  return out;
}

bool IsSingleByteChar(QStringView text, qsizetype pos) {
  if (pos < 0 || pos >= text.size()) {
    return false;
  }
  return GbkLength(text, pos, nullptr) == 1;
}

bool AllSingleByteCodes(QStringView text) {
  for (qsizetype i = 0; i < text.size();) {
    qsizetype n = 1;
    if (KeptLength(GbkCode(text, i, &n)) != 1) {
      return false;
    }
    i += n;
  }
  return true;
}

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
  const auto first = buf.begin() + begin;
  const auto length = std::find(first, buf.begin() + end, 0) - first;
  if (length == 0) {
    return out;
  }
  out.reserve(length);  // a character a byte at most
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
      AppendCode(out, PairCode(b, buf[p + 1]));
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
    AppendCode(out, PairCode(buf[p], buf[p + 1]));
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
    col += GbkLength(text, i, &n);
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
