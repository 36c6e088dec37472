// The stand-in's own view of the 272-byte frame: where the header fields lie,
// how numbers and texts are laid out, and the one-line log form of a frame.
// Written apart from the client's codec on purpose, so each side checks the
// other.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace mj::standin {

constexpr int kFrameLen = 272;
using WireFrame = std::array<std::uint8_t, kFrameLen>;
using TagBytes = std::array<std::uint8_t, 2>;

// Byte offsets of the header and the session tag.
namespace wire_at {
constexpr int kCmdHigh = 2;
constexpr int kCmdLow = 3;
constexpr int kRes1 = 5;
constexpr int kSeat = 6;
constexpr int kAux = 7;
constexpr int kValue0 = 8;  // four 16-bit values, high byte first
constexpr int kTag = 260;
}  // namespace wire_at

// Commands the engine itself knows of the client's frames.
namespace wire_cmd {
constexpr int kLeave = 16;      // with its four values 0; 16 with value 3 = 1 is the continue
constexpr int kLogin = 18;
constexpr int kHeartbeat = 24;
constexpr int kReconnect = 28;
}  // namespace wire_cmd

// The command number as the sender wrote it in bytes 2 (high) and 3 (low).
int CommandOf(const WireFrame &f);
// A frame of zeros with the command in bytes 2 and 3.
WireFrame FrameOf(int cmd);
// The 16-bit number at 'at', high byte first (0 .. 65535).
int Get16(const WireFrame &f, int at);
// Writes v as a 16-bit number at 'at', high byte first.
void Put16(WireFrame &f, int at, int v);
// Value k (0..3) of the header: the 16-bit number at byte 8 + 2k.
inline int ValueOf(const WireFrame &f, int k) { return Get16(f, 8 + 2 * k); }
inline void PutValue(WireFrame &f, int k, int v) { Put16(f, 8 + 2 * k, v); }
TagBytes TagOf(const WireFrame &f);
// The client's leave frame: command 16 with its four values 0.
bool IsLeaveFrame(const WireFrame &f);

// True when the client takes over the tag of a frame the server sends with
// this low command byte: every command except 29 and 71 to 99.
bool ClientTakesTag(int cmdLow);

// A 16-bit two's-complement number, high byte first (-32768 .. 65535).
QByteArray BigEndian16(int v);
// The low 'width' bytes of v, lowest byte first.
QByteArray LittleEndian(quint64 v, int width);

// Text in the system code page (GBK): one byte per ASCII character, two per
// double-byte character. Nothing when a character has no GBK code.
std::optional<QByteArray> GbkText(const QString &text);
// Byte text: one byte per character, each character's code below 256.
std::optional<QByteArray> ByteText(const QString &text);

// "cmd=24 seat=1 tag=12,34 hex=<544 lowercase hex digits>"
QString DescribeFrame(const WireFrame &f);

}  // namespace mj::standin
