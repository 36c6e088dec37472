/*
 * Packs a VideoMsg into one length-prefixed block of bytes and cuts a received stream back into
 * messages. EncodeVideoMsg builds the body first, because the length in front can only be written
 * once the body is complete. On the way in, Feed appends raw bytes to a buffer, and Next waits for
 * a whole block there and passes its body to DecodeVideoBody. Both directions share the slot and
 * name checks. A bad length or body puts the reader into a broken state that it never leaves.
 */
#include "social/video_wire.h"

#include <QStringDecoder>
#include <QtEndian>

namespace mj {

namespace {

bool ValidSlot(int slot) { return slot >= 1 && slot <= kVideoSlotMax; }
bool Valid16(int v) { return v >= -32768 && v <= 32767; }

// High byte first, in two's complement: -2 becomes FF FE.
void Put16(QByteArray &out, int v) {
  const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
  out.append(static_cast<char>(u >> 8));
  out.append(static_cast<char>(u & 0xff));
}

int Get16(QByteArrayView b, qsizetype at) {
  // The bytes go through uint8 because a plain char may be signed, and a low byte of 0x80 or more
  // would then overwrite the high byte with sign bits. The last cast brings the sign back: FF FE
  // gives -2.
  const auto u = static_cast<std::uint16_t>((static_cast<std::uint8_t>(b[at]) << 8) | static_cast<std::uint8_t>(b[at + 1]));
  return static_cast<std::int16_t>(u);
}

// A name from its bytes, or nothing when they are not a valid name.
std::optional<QString> NameFrom(QByteArrayView bytes) {
  if (bytes.isEmpty() || bytes.size() > kVideoNameMaxBytes) return std::nullopt;
  // Stateless makes a sequence cut off at the end an error instead of something kept for a later
  // call. ConvertInitialBom keeps a leading byte order mark in the text, so ValidVideoName gets to
  // see it.
  QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString name = dec.decode(bytes);
  if (dec.hasError() || !ValidVideoName(name)) return std::nullopt;
  return name;
}

}  // namespace

bool ValidVideoName(const QString &name) {
  // The limit counts UTF-8 bytes, not characters: 21 Chinese characters of three bytes each take
  // 63 and fit, 22 take 66 and do not.
  const QByteArray utf8 = name.toUtf8();
  if (utf8.isEmpty() || utf8.size() > kVideoNameMaxBytes) return false;
  for (const QChar c : name) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
  }
  // A lone surrogate has no UTF-8 form.
  return QString::fromUtf8(utf8) == name;
}

QByteArray EncodeVideoMsg(const VideoMsg &m) {
  QByteArray body;
  body.append(static_cast<char>(m.kind));
  const bool slotted = m.kind != VideoMsgKind::Login && m.kind != VideoMsgKind::LoginResult && m.kind != VideoMsgKind::Video;
  if (slotted) {
    if (!ValidSlot(m.slot)) return {};
    body.append(static_cast<char>(m.slot));
  }
  switch (m.kind) {
    case VideoMsgKind::Login:
    case VideoMsgKind::Request:
      if (!ValidVideoName(m.name)) return {};
      body.append(m.name.toUtf8());
      break;
    case VideoMsgKind::LoginResult:
    case VideoMsgKind::FrameKind:
    case VideoMsgKind::PeerState:
      if (!Valid16(m.value)) return {};
      Put16(body, m.value);
      break;
    case VideoMsgKind::Drop: break;
    case VideoMsgKind::Format:
      // Unlike Video and Data, a format record may be empty.
      if (m.data.size() > kVideoFormatMaxBytes) return {};
      body.append(m.data);
      break;
    case VideoMsgKind::Video: {
      if (m.receivers.empty() || m.receivers.size() > static_cast<std::size_t>(kVideoSlotMax) || m.data.isEmpty()) return {};
      body.append(static_cast<char>(m.receivers.size()));
      // One bit per slot finds duplicates. Slot 16 uses bit 16, so a 16-bit mask would be too
      // narrow, and ValidSlot has to run before the shift.
      std::uint32_t seen = 0;
      for (const int s : m.receivers) {
        if (!ValidSlot(s) || (seen & (1u << s))) return {};
        seen |= 1u << s;
        body.append(static_cast<char>(s));
      }
      // The body already holds the kind, the count and the slots. With two receivers that is 4
      // bytes, which leaves 1048572 for the data.
      if (body.size() + m.data.size() > kVideoWireMaxBody) return {};
      body.append(m.data);
      break;
    }
    case VideoMsgKind::Data:
      if (m.data.isEmpty() || body.size() + m.data.size() > kVideoWireMaxBody) return {};
      body.append(m.data);
      break;
    default: return {};
  }
  QByteArray out(4, '\0');
  // The length does not count its own four bytes: Drop for slot 3 goes out as 00 00 00 02 04 03.
  qToBigEndian(static_cast<quint32>(body.size()), out.data());
  return out + body;
}

std::optional<VideoMsg> DecodeVideoBody(QByteArrayView b) {
  if (b.isEmpty() || b.size() > kVideoWireMaxBody) return std::nullopt;
  VideoMsg m;
  const auto kind = static_cast<std::uint8_t>(b[0]);
  if (kind < 1 || kind > 9) return std::nullopt;
  m.kind = static_cast<VideoMsgKind>(kind);
  qsizetype at = 1;
  const bool slotted = m.kind != VideoMsgKind::Login && m.kind != VideoMsgKind::LoginResult && m.kind != VideoMsgKind::Video;
  if (slotted) {
    if (b.size() < 2 || !ValidSlot(static_cast<std::uint8_t>(b[1]))) return std::nullopt;
    m.slot = static_cast<std::uint8_t>(b[1]);
    at = 2;
  }
  const QByteArrayView rest = b.sliced(at);
  switch (m.kind) {
    case VideoMsgKind::Login:
    case VideoMsgKind::Request: {
      auto name = NameFrom(rest);
      if (!name) return std::nullopt;
      m.name = *name;
      return m;
    }
    case VideoMsgKind::LoginResult:
    case VideoMsgKind::FrameKind:
    case VideoMsgKind::PeerState:
      // The size must match exactly, so extra bytes after the number are refused too.
      if (rest.size() != 2) return std::nullopt;
      m.value = Get16(rest, 0);
      return m;
    case VideoMsgKind::Drop:
      if (!rest.isEmpty()) return std::nullopt;
      return m;
    case VideoMsgKind::Format:
      if (rest.size() > kVideoFormatMaxBytes) return std::nullopt;
      m.data = rest.toByteArray();
      return m;
    case VideoMsgKind::Video: {
      if (rest.isEmpty()) return std::nullopt;
      const int n = static_cast<std::uint8_t>(rest[0]);
      // The rest needs the count byte, n slots and at least one data byte: for n = 2 that is 4
      // bytes.
      if (n < 1 || n > kVideoSlotMax || rest.size() < 1 + n + 1) return std::nullopt;
      std::uint32_t seen = 0;
      for (int i = 0; i < n; ++i) {
        const int s = static_cast<std::uint8_t>(rest[1 + i]);
        if (!ValidSlot(s) || (seen & (1u << s))) return std::nullopt;
        seen |= 1u << s;
        m.receivers.push_back(s);
      }
      m.data = rest.sliced(1 + n).toByteArray();
      return m;
    }
    case VideoMsgKind::Data:
      if (rest.isEmpty()) return std::nullopt;
      m.data = rest.toByteArray();
      return m;
  }
  return std::nullopt;
}

void VideoWireReader::Feed(QByteArrayView bytes) {
  if (broken_ || bytes.isEmpty()) return;
  // What has been handed out is dropped before the buffer grows.
  if (pos_ > 0) {
    buf_.remove(0, pos_);
    pos_ = 0;
  }
  buf_.append(bytes);
}

// To be called repeatedly until it returns something other than Message, since one Feed may bring
// several messages. 'out' is written only together with Message.
VideoWireReader::Result VideoWireReader::Next(VideoMsg &out) {
  if (broken_) return Result::Broken;
  const qsizetype have = buf_.size() - pos_;
  if (have < 4) return Result::NeedMore;
  const quint32 len = qFromBigEndian<quint32>(buf_.constData() + pos_);
  // Checked before the body has arrived, so a bad length ends the stream at once instead of
  // letting the buffer grow towards it.
  if (len == 0 || len > static_cast<quint32>(kVideoWireMaxBody)) {
    broken_ = true;
    buf_.clear();
    pos_ = 0;
    return Result::Broken;
  }
  // Nothing is consumed here; the next call reads the same length again.
  if (have - 4 < static_cast<qsizetype>(len)) return Result::NeedMore;
  // The view points into buf_, but the decoded message holds its own copies, so the buffer may be
  // cleared below before the message is handed out.
  auto msg = DecodeVideoBody(QByteArrayView(buf_).sliced(pos_ + 4, len));
  if (!msg) {
    broken_ = true;
    buf_.clear();
    pos_ = 0;
    return Result::Broken;
  }
  pos_ += 4 + static_cast<qsizetype>(len);
  if (pos_ == buf_.size()) {
    buf_.clear();
    pos_ = 0;
  }
  out = std::move(*msg);
  return Result::Message;
}

}  // namespace mj
