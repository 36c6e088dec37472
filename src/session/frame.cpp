/*
 * Builds the 272-byte frames the client sends. EncodeMsg turns a header record into a frame, adds
 * what the command needs and stamps the session tag last. BuildLoginFrame writes name and token
 * text directly, and MakeReconnectFrame later rewrites that same buffer. HeartbeatMsg and
 * ContinueMsg return records still to be encoded, while LeaveFrame returns a finished frame.
 */
#include "session/frame.h"

#include "session/text.h"

namespace mj {

namespace {

void PutValue(Frame &f, int index, std::int16_t v) {
  // The unsigned copy keeps the bit pattern of a negative value: -2 becomes 0xFFFE, stored as FF
  // then FE.
  const auto u = static_cast<std::uint16_t>(v);
  f[frame_pos::kValues + 2 * index] = static_cast<std::uint8_t>(u >> 8);
  f[frame_pos::kValues + 2 * index + 1] = static_cast<std::uint8_t>(u & 0xFF);
}

// Writes text from 'start' character by character; bytes past 'limit'
// (exclusive) are dropped. Returns the position after the last byte written.
int PutText(Frame &f, int start, int limit, QStringView text) {
  int p = start;
  for (qsizetype i = 0; i < text.size();) {
    qsizetype n = 1;
    const QByteArray b = GbkOfChar(text, i, &n);
    i += n;
    for (char c : b) {
      if (p < limit) {
        f[p] = static_cast<std::uint8_t>(c);
      }
      ++p;
    }
  }
  return p;
}

}  // namespace

std::optional<Frame> EncodeMsg(const MsgInfo &rec, EncodeContext &ctx) {
  Frame f{};
  f[frame_pos::kCmdHigh] = static_cast<std::uint8_t>((static_cast<std::uint16_t>(rec.cmd) >> 8) & 0xFF);
  f[frame_pos::kCmd] = static_cast<std::uint8_t>(rec.cmd & 0xFF);
  f[frame_pos::kRes1] = rec.res1;
  f[frame_pos::kSeat] = rec.seat;
  f[frame_pos::kAux] = rec.aux;
  for (int i = 0; i < 4; ++i) {
    PutValue(f, i, rec.Value[i]);
  }

  const int cmd = f[frame_pos::kCmd];
  if (cmd == 19) {
    if (ctx.ChatText.isEmpty()) {
      return std::nullopt;
    }
    if (ctx.ChatText.size() > kMaxChatChars) {
      ctx.ChatText.truncate(kMaxChatChars);
    }
    // The text takes at most 200 bytes, ending by byte 215; byte 216 stays 0.
    PutText(f, frame_pos::kChatText, frame_pos::kChatName - 1, ctx.ChatText);
    if (rec.Value[0] >= 1 && rec.Value[0] <= 3) {
      PutText(f, frame_pos::kChatName, kFrameSize, ctx.ownName);
    }
    // ChatText refers to the caller's string, so a second chat record without new text yields no
    // frame.
    ctx.ChatText.clear();
  }
  if (cmd == 2 || cmd == 7) {
    f[frame_pos::kAux] = ctx.ActionTag;
  }
  if (rec.cmd == 7 && (rec.Value[0] == 16 || rec.Value[0] == 32 || rec.Value[0] == 64)) {
    f[frame_pos::kPayload] = ctx.IsGang == 1 ? 1 : 0;
  }
  // Comes after the chat name, which may run to the frame's end, so text cannot overwrite the tag
  // in bytes 260 and 261.
  StampTag(f, ctx.SessionTag);
  return f;
}

bool TakesSessionTag(int cmd) { return !(cmd == 29 || (cmd >= 71 && cmd <= 99)); }

std::optional<Frame> BuildLoginFrame(const QString &name, const QString &token, LoginFrameError *error) {
  auto fail = [&](LoginFrameError e) -> std::optional<Frame> {
    if (error != nullptr) {
      *error = e;
    }
    return std::nullopt;
  };
  // The character checks come first: the length checks below count characters, which equal bytes
  // only once both texts have passed.
  if (!AllSingleByteCodes(name)) {
    return fail(LoginFrameError::NameNotSingleByte);
  }
  if (!AllSingleByteCodes(token)) {
    return fail(LoginFrameError::TokenNotSingleByte);
  }
  if (name.size() > kMaxLoginNameChars) {
    return fail(LoginFrameError::NameTooLong);
  }
  // A token of 228 characters still fits, since 32 + 228 = 260; one more would reach the tag.
  if (frame_pos::kLoginToken + token.size() > frame_pos::kTag0) {
    return fail(LoginFrameError::TokenTooLong);
  }
  Frame f{};
  f[frame_pos::kCmd] = 18;
  f[14] = 1;
  // Every character is one byte here, so the byte counts are the lengths.
  PutText(f, frame_pos::kLoginName, frame_pos::kLoginToken, name);
  PutText(f, frame_pos::kLoginToken, frame_pos::kTag0, token);
  if (error != nullptr) {
    *error = LoginFrameError::None;
  }
  return f;
}

// Name and token stay as the login frame left them; only command, tag and user id change. An id of
// 0x01020304 is stored as 04 03 02 01.
void MakeReconnectFrame(Frame &buf, SessionTagBytes tag, std::uint32_t myUid) {
  buf[frame_pos::kCmd] = 28;
  StampTag(buf, tag);
  for (int i = 0; i < 4; ++i) {
    buf[frame_pos::kUid + i] = static_cast<std::uint8_t>((myUid >> (8 * i)) & 0xFF);
  }
}

MsgInfo HeartbeatMsg(std::uint8_t ownSeat) {
  MsgInfo m;
  m.cmd = 24;
  m.seat = ownSeat;
  return m;
}

MsgInfo ContinueMsg(std::uint8_t ownSeat) {
  MsgInfo m;
  m.cmd = 16;
  m.seat = ownSeat;
  // Sets this apart from LeaveFrame, which has the same command with all values 0.
  m.Value[3] = 1;
  return m;
}

Frame LeaveFrame(std::uint8_t ownSeat) {
  Frame f{};
  f[frame_pos::kCmd] = 16;
  f[frame_pos::kSeat] = ownSeat;
  return f;
}

}  // namespace mj
