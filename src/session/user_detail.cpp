/*
 * Decodes a profile frame into a UserDetail, reading each field at a fixed byte offset and
 * building numbers from little-endian bytes.
 */
#include "session/user_detail.h"

#include "session/text.h"
#include "social/one_line.h"

namespace mj {

namespace {

// Little-endian unsigned number of 'width' bytes, built from the most
// significant byte down as value * 256 + byte.
double UnsignedLE(const Frame &f, int begin, int width) {
  // A double is exact for whole numbers up to 2 to the 53rd; larger 8-byte values are rounded.
  // With width 2, the bytes 01 02 give 2 * 256 + 1 = 513.
  double v = 0;
  for (int k = width - 1; k >= 0; --k) {
    v = v * 256 + f[begin + k];
  }
  return v;
}

std::uint32_t Uint32LE(const Frame &f, int begin) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) {
    // The last byte is taken first and ends in the top eight bits: 01 00 00 80 gives 0x80000001.
    v = (v << 8) | f[begin + k];
  }
  return v;
}

}  // namespace

void ParseUserDetail(UserDetail &rec, const Frame &frame) {
  // Names and titles are shown on one line each.
  rec.uid = OneLineText(ByteCharText(frame, 168, 184));
  rec.username = OneLineText(DoubleByteText(frame, 16, 48, LeadAtFieldEnd::StandsAlone));
  rec.face = ByteCharText(frame, 48, 64);
  // Replaced here, so the face is not empty after a parse, even when the record held another one
  // before.
  if (rec.face.isEmpty()) {
    rec.face = kDefaultFace;
  }
  rec.sex = frame[64];
  rec.title = OneLineText(DoubleBytePairText(frame, 72, 80));
  rec.cardAmount = UnsignedLE(frame, 80, 8);
  rec.memberLevel = UnsignedLE(frame, 88, 8);
  rec.ucoin = UnsignedLE(frame, 96, 8);
  rec.detailNum1 = UnsignedLE(frame, 104, 8);
  rec.detailNum2 = UnsignedLE(frame, 128, 8);
  rec.detailNum3 = UnsignedLE(frame, 136, 8);
  rec.room = UnsignedLE(frame, 144, 8);
  rec.levelText = OneLineText(DoubleBytePairText(frame, 112, 128));
  rec.cardValue1 = Uint32LE(frame, 152);
  rec.cardValue2 = Uint32LE(frame, 156);
  rec.cardValue3 = Uint32LE(frame, 160);
  rec.cardValue4 = Uint32LE(frame, 164);
  rec.nick = OneLineText(DoubleBytePairText(frame, 184, 208));
  rec.voiceLang = ByteCharText(frame, 210, 218);
  rec.voiceKind = ByteCharText(frame, 218, 226);
  rec.watchNo = UnsignedLE(frame, 226, 8);
  rec.vip = frame[209];
}

}  // namespace mj
