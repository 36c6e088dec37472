// The 272-byte frame: layout, the message header record and the client's own
// session frames (login, reconnect, heartbeat, continue, chat).
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace mj {

constexpr int kFrameSize = 272;
using Frame = std::array<std::uint8_t, kFrameSize>;

// Byte offsets inside a frame.
namespace frame_pos {
constexpr int kCmdHigh = 2;
constexpr int kCmd = 3;
constexpr int kRes1 = 5;
constexpr int kSeat = 6;
constexpr int kAux = 7;
constexpr int kValues = 8;  // four 16-bit values, high byte first
constexpr int kPayload = 16;
constexpr int kTag0 = 260;
constexpr int kTag1 = 261;
constexpr int kUid = 268;  // reconnect frame: user id, low byte first
constexpr int kLoginName = 16;
constexpr int kLoginToken = 32;
constexpr int kChatText = 16;
constexpr int kChatName = 217;
}  // namespace frame_pos

constexpr int kMaxChatChars = 100;
constexpr int kMaxLoginNameChars = 16;

// The message header record.
struct MsgInfo {
  std::int16_t cmd = 0;
  std::uint8_t res1 = 0;
  std::uint8_t seat = 0;
  std::uint8_t aux = 0;
  std::array<std::int16_t, 4> Value{};
};

using SessionTagBytes = std::array<std::uint8_t, 2>;

// What the encoder reads beside the record. ChatText is emptied by a chat
// frame.
struct EncodeContext {
  QString &ChatText;
  std::int16_t IsGang = 0;
  std::uint8_t ActionTag = 0;
  SessionTagBytes SessionTag{};
  QString ownName;
};

// Encodes a header record into a frame. Returns nothing for a chat frame
// whose text is empty (nothing is to be sent then).
std::optional<Frame> EncodeMsg(const MsgInfo &rec, EncodeContext &ctx);

// True when a received frame with this command number hands its tag over.
bool TakesSessionTag(int cmd);

// Why a login frame could not be built.
enum class LoginFrameError { None, NameTooLong, NameNotSingleByte, TokenNotSingleByte, TokenTooLong };

// Builds the login frame (command 18). Refuses a name over 16 characters, a
// name or token character without a single-byte code, and a token that would
// reach the tag bytes: such a frame would be sent corrupted.
std::optional<Frame> BuildLoginFrame(const QString &name, const QString &token,
                                     LoginFrameError *error = nullptr);

// Turns the login frame, in place, into the reconnect frame (command 28).
void MakeReconnectFrame(Frame &buf, SessionTagBytes tag, std::uint32_t myUid);

// Header value k (0-3): its low byte, or its 16 bits, high byte first.
inline std::uint8_t ValueLow(const Frame &f, int k) {
  return f[static_cast<std::size_t>(frame_pos::kValues + 2 * k + 1)];
}
inline std::int16_t ValueWord(const Frame &f, int k) {
  const auto at = static_cast<std::size_t>(frame_pos::kValues + 2 * k);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((f[at] << 8) | f[at + 1]));
}
// The seat value: the low four bits of byte 6.
inline std::uint8_t SeatNibble(const Frame &f) { return f[frame_pos::kSeat] & 0x0F; }

// Writes the session tag into bytes 260-261.
inline void StampTag(Frame &f, SessionTagBytes tag) {
  f[frame_pos::kTag0] = tag[0];
  f[frame_pos::kTag1] = tag[1];
}

MsgInfo HeartbeatMsg(std::uint8_t ownSeat);
MsgInfo ContinueMsg(std::uint8_t ownSeat);
// The leave frame of closing a session: command 16, all values and the tag 0.
Frame LeaveFrame(std::uint8_t ownSeat);

}  // namespace mj
