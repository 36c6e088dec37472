/*
 * Turns raw 272-byte command frames into plain records by reading fixed byte positions. The
 * decoders keep no state between calls and depend on no call order. Those returning an optional
 * give nothing when a check fails, while the others always fill a record. Two helpers work on
 * decoded values: one names a seat's wind, the other picks the table position for a profile.
 */
#include "commands/records.h"

#include "session/hand_helpers.h"
#include "session/text.h"
#include "social/one_line.h"

#include <algorithm>

namespace mj {

std::optional<RosterRecord> DecodeRoster(const Frame &f) {
  const std::uint8_t seat = SeatNibble(f);
  if (!IsSeatBit(seat)) return std::nullopt;
  return RosterRecord{seat};
}

CountdownAniRecord DecodeCountdownAni(const Frame &f) { return CountdownAniRecord{ValueLow(f, 0) == 2}; }

LoginResultRecord DecodeLoginResult(const Frame &f) {
  LoginResultRecord r;
  r.result = f[15];
  r.timeoutLimit = f[9];
  // Just the low four bits count, so the start lies in 0 to 15: a byte of 0x2A gives 10.
  r.countdownStart = f[11] & 0x0F;
  r.adUrl = ByteCharText(f, 16, 116);
  return r;
}

SessionClosedRecord DecodeSessionClosed(const Frame &f) {
  return SessionClosedRecord{DoubleByteText(f, 16, 216, LeadAtFieldEnd::TakesNextByte)};
}

ReadyMarkRecord DecodeReadyMark(const Frame &f) { return ReadyMarkRecord{f[15] == 1, ByteCharText(f, 16, 32)}; }

std::optional<OperationDoneRecord> DecodeOperationDone(const Frame &f) {
  OperationDoneRecord r;
  r.seat = SeatNibble(f);
  if (!IsSeatBit(r.seat)) return std::nullopt;
  r.op = static_cast<std::int16_t>(ValueLow(f, 0));
  for (int k = 0; k < 3; ++k) r.tiles[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(ValueLow(f, k + 1));
  r.kind = f[frame_pos::kPayload];
  if (r.kind == 3) {
    // The count byte is capped at the array's 14 places, so a larger count cannot write past the
    // end. A zero byte stops the copy sooner: count 14 with byte 25 zero keeps the five tiles from
    // bytes 20 to 24.
    const int n = std::min<int>(f[19], static_cast<int>(r.shown.size()));
    while (r.shownCount < n && f[static_cast<std::size_t>(20 + r.shownCount)] > 0) {
      r.shown[static_cast<std::size_t>(r.shownCount)] = f[static_cast<std::size_t>(20 + r.shownCount)];
      ++r.shownCount;
    }
    return r;
  }
  // The meld's tiles must be tiles where the claim lays them out.
  const bool meld = r.op == 4 || r.op == 8;
  const bool kong = r.op == 16 || r.op == 32 || r.op == 64;
  // A red dragon (&H15) is laid aside with operation 64.
  const bool redDragon = r.op == 64 && r.tiles[2] == 0x15;
  // A kong needs just its third tile checked, a meld all three. Other operations pass with their
  // tiles unchecked.
  if ((meld || kong) && !IsValidTile(r.tiles[2]) && !redDragon) return std::nullopt;
  if (meld && !(IsValidTile(r.tiles[0]) && IsValidTile(r.tiles[1]))) return std::nullopt;
  return r;
}

BankerWindRecord DecodeBankerWind(const Frame &f) {
  BankerWindRecord r;
  r.seat = SeatNibble(f);
  r.seatIsBit = IsSeatBit(r.seat);
  r.info = {static_cast<std::int16_t>(ValueLow(f, 0)), static_cast<std::int16_t>(ValueLow(f, 1))};
  // Captures the record by reference, so replacing a bad tile with 0 also sets its odd flag.
  const auto special = [&r](int t) -> std::int16_t {
    if (t == 0 || t == 0x15 || IsValidTile(t)) return static_cast<std::int16_t>(t);
    r.odd = true;
    return 0;
  };
  r.special = special(ValueLow(f, 2));
  r.special2 = special(ValueLow(f, 3));
  // Joined with the old value so that a mark set by either special tile survives.
  r.odd = r.odd || !r.seatIsBit;
  return r;
}

// The seat must be a single bit, as seatIsBit reports, because its bit index picks the character:
// 4 has index 2, the third one.
QString WindOfSeat(std::uint8_t seat) {
  static const QString kWinds = QStringLiteral("北西南东");
  return kWinds.mid(BitIndex(seat), 1);
}

std::optional<ProfileRecord> DecodeProfile(const Frame &f) {
  ProfileRecord r;
  r.seat = SeatNibble(f);
  if (r.seat != 0 && r.seat != 15 && !IsSeatBit(r.seat)) return std::nullopt;
  r.uid = OneLineText(ByteCharText(f, 168, 184));
  r.ready = f[208] == 1;
  // Low byte first: 16, 39, 0, 0 gives 10000. Each byte is widened to unsigned before the shift,
  // so a top byte of 128 or more stays a large positive amount.
  r.wealth = static_cast<std::uint32_t>(f[234]) | (static_cast<std::uint32_t>(f[235]) << 8) |
             (static_cast<std::uint32_t>(f[236]) << 16) | (static_cast<std::uint32_t>(f[237]) << 24);
  r.rule0 = f[238] == 1;
  r.rule2 = f[240] == 1;
  r.propsMayStart = f[255] == 0;
  ParseUserDetail(r.detail, f);
  return r;
}

std::optional<ProfileTarget> TargetOfProfile(std::uint8_t seat, std::uint8_t ownSeat, int othersPresent,
                                             const std::array<bool, 4> &nameLineEmpty) {
  if (seat == 15) return ProfileTarget{0, false};
  if (IsSeatBit(seat)) {
    if (seat == ownSeat) return ProfileTarget{0, true};
    return ProfileTarget{TablePosition(ownSeat, seat), false};
  }
  if (seat != 0) return std::nullopt;
  if (othersPresent <= 0) return ProfileTarget{1, false};
  for (int i = 1; i <= 3; ++i) {
    if (nameLineEmpty[static_cast<std::size_t>(i)]) return ProfileTarget{i, false};
  }
  return std::nullopt;
}

// The id fills the frame's last four bytes, low byte first, and is read only when value 3 is 2.
std::optional<std::uint32_t> NewBankerUid(const Frame &f) {
  if (ValueLow(f, 3) != 2) return std::nullopt;
  return static_cast<std::uint32_t>(f[268]) | (static_cast<std::uint32_t>(f[269]) << 8) |
         (static_cast<std::uint32_t>(f[270]) << 16) | (static_cast<std::uint32_t>(f[271]) << 24);
}

std::optional<PlayerLeftRecord> DecodePlayerLeft(const Frame &f) {
  const bool raised = f[8] == 1;
  // Lowering a zero byte would wrap to character 0xFFFF, so this check must come before the
  // subtraction below. A raised 66 becomes 65, "A".
  if (raised && f[16] == 0) return std::nullopt;
  PlayerLeftRecord rec;
  rec.name = QChar(static_cast<char16_t>(raised ? f[16] - 1 : f[16]));
  rec.name += ByteCharText(f, 17, 32);
  rec.name = OneLineText(rec.name);  // compared with the seats' names, kept on one line
  rec.restartSecs = f[11] == 1 ? 10 : 15;
  return rec;
}

}  // namespace mj
