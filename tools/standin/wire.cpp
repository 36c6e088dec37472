/*
 * Builds and reads fixed-length frames byte by byte with shifts, so the layout does not depend on
 * the host's byte order. Header numbers go high byte first; LittleEndian serves fields laid out
 * the other way. Nothing here keeps state or checks offsets, so callers must stay inside the
 * frame.
 */
#include "wire.h"

#include <QStringEncoder>

namespace mj::standin {

int CommandOf(const WireFrame &f) { return f[wire_at::kCmdHigh] * 256 + f[wire_at::kCmdLow]; }

WireFrame FrameOf(int cmd) {
  WireFrame f{};
  Put16(f, wire_at::kCmdHigh, cmd);
  return f;
}

int Get16(const WireFrame &f, int at) {
  return f[static_cast<std::size_t>(at)] * 256 + f[static_cast<std::size_t>(at) + 1];
}

// Keeps only the low 16 bits: -1 is stored as FF FF, 0x12345 as 23 45.
void Put16(WireFrame &f, int at, int v) {
  f[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  f[static_cast<std::size_t>(at) + 1] = static_cast<std::uint8_t>(v & 0xFF);
}

TagBytes TagOf(const WireFrame &f) { return {f[wire_at::kTag], f[wire_at::kTag + 1]}; }

bool IsLeaveFrame(const WireFrame &f) {
  return CommandOf(f) == wire_cmd::kLeave && ValueOf(f, 0) == 0 && ValueOf(f, 1) == 0 && ValueOf(f, 2) == 0 &&
         ValueOf(f, 3) == 0;
}

bool ClientTakesTag(int cmdLow) { return cmdLow != 29 && (cmdLow < 71 || cmdLow > 99); }

QByteArray BigEndian16(int v) {
  const auto u = static_cast<std::uint16_t>(v);
  QByteArray out(2, '\0');
  out[0] = static_cast<char>(u >> 8);
  out[1] = static_cast<char>(u & 0xFF);
  return out;
}

// Width must be 0 to 8, since a shift by 64 is undefined; 0x1234 at width 4 gives 34 12 00 00.
QByteArray LittleEndian(quint64 v, int width) {
  QByteArray out(width, '\0');
  for (int i = 0; i < width; ++i) {
    out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  return out;
}

std::optional<QByteArray> GbkText(const QString &text) {
  QStringEncoder enc("GBK", QStringConverter::Flag::Stateless);
  if (!enc.isValid()) {
    return std::nullopt;
  }
  // Converting to QByteArray runs the encoder; with auto, hasError below would be asked too early.
  QByteArray out = enc.encode(text);
  if (enc.hasError()) {
    return std::nullopt;
  }
  return out;
}

std::optional<QByteArray> ByteText(const QString &text) {
  QByteArray out;
  out.reserve(text.size());
  for (QChar c : text) {
    // Surrogate halves lie above 0xFF, so they are refused too.
    if (c.unicode() > 0xFF) {
      return std::nullopt;
    }
    out.append(static_cast<char>(c.unicode()));
  }
  return out;
}

QString DescribeFrame(const WireFrame &f) {
  const QByteArray raw(reinterpret_cast<const char *>(f.data()), kFrameLen);
  return QStringLiteral("cmd=%1 seat=%2 tag=%3,%4 hex=%5")
      .arg(CommandOf(f))
      .arg(f[wire_at::kSeat])
      .arg(f[wire_at::kTag])
      .arg(f[wire_at::kTag + 1])
      .arg(QString::fromLatin1(raw.toHex()));
}

}  // namespace mj::standin
