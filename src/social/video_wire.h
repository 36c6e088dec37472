// The messages between a client's video transport and the video relay, and
// their wire form. Pure: it turns messages into bytes and bytes into checked
// messages.
//
// Every message is a 4-byte big-endian length, then that many bytes: a kind
// byte and the kind's fields. 16-bit numbers are big-endian and signed;
// names are UTF-8; a slot is one byte.
//
//   kind  name        direction        fields
//   1     Login       client -> relay  name
//   2     LoginResult relay -> client  code (16-bit; 2 = logged in)
//   3     Request     client -> relay  slot, name
//   4     Drop        client -> relay  slot
//   5     Format      both             slot, bytes (opaque)
//   6     FrameKind   both             slot, kind (16-bit)
//   7     Video       client -> relay  count, count distinct slots, bytes
//   8     PeerState   relay -> client  slot, state (16-bit)
//   9     Data        relay -> client  slot, bytes
//
// Format and FrameKind name the sender's slot on the way to the relay and
// the receiver's slot on the way back. A message longer than
// kVideoWireMaxBody, or one whose fields do not fit its kind, breaks the
// stream: the connection is to be closed.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace mj {

enum class VideoMsgKind : std::uint8_t {
  Login = 1,
  LoginResult = 2,
  Request = 3,
  Drop = 4,
  Format = 5,
  FrameKind = 6,
  Video = 7,
  PeerState = 8,
  Data = 9,
};

// Bounds of the wire.
constexpr qsizetype kVideoWireMaxBody = 1 << 20;  // kind byte and fields
constexpr qsizetype kVideoNameMaxBytes = 64;      // a login name, in UTF-8
constexpr int kVideoSlotMax = 16;                 // slots are 1 .. this
constexpr qsizetype kVideoFormatMaxBytes = 1024;  // a camera's format record

// Login results besides 2.
constexpr int kVideoLoginOk = 2;
constexpr int kVideoLoginNameTaken = 3;  // another connection holds the name

struct VideoMsg {
  VideoMsgKind kind = VideoMsgKind::Login;
  int slot = 0;            // Request, Drop, Format, FrameKind, PeerState, Data
  int value = 0;           // LoginResult's code, FrameKind's kind, PeerState's state
  QString name;            // Login, Request
  std::vector<int> receivers;  // Video: the sender's slots to copy it to
  QByteArray data;         // Format, Video, Data
};

// Whether a name can travel: 1 to kVideoNameMaxBytes bytes of UTF-8, no
// control characters.
bool ValidVideoName(const QString &name);

// The message with its length in front; empty when it cannot be sent (a
// field out of its range, or the whole too long).
QByteArray EncodeVideoMsg(const VideoMsg &msg);

// The message a body (kind byte and fields, without the length) holds, or
// nothing when the body does not fit its kind.
std::optional<VideoMsg> DecodeVideoBody(QByteArrayView body);

// Cuts a received byte stream into messages.
class VideoWireReader {
 public:
  enum class Result { NeedMore, Message, Broken };

  // Takes bytes that arrived. Once broken, bytes are ignored.
  void Feed(QByteArrayView bytes);
  // The next whole message into 'out', NeedMore when it has not fully
  // arrived, Broken (for good) when the stream is malformed or too long.
  Result Next(VideoMsg &out);
  bool broken() const { return broken_; }
  // Bytes held that do not yet make a message.
  qsizetype Buffered() const { return buf_.size() - pos_; }

 private:
  QByteArray buf_;
  qsizetype pos_ = 0;
  bool broken_ = false;
};

}  // namespace mj
