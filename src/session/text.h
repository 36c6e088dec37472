// Text in the system code page (GBK) on the wire and in files, and the text
// helpers of the chat log and the result lists.
//
// Received texts are read by one of three rules, fixed per field:
//  - byte text: one character per byte (a byte of 128 or more stays a
//    character of its own), up to the first zero byte or the field's end;
//  - double-byte text: a byte below 128 is one character, a byte of 128 or
//    more and the next byte are one double-byte character; the text ends at a
//    zero byte where a character would start, or at the field's end;
//  - double-byte pairs: consecutive byte pairs, each one double-byte
//    character, up to the first pair whose first byte is zero.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

namespace mj {

// The GBK bytes of one character (a UTF-16 unit or surrogate pair at pos),
// one or two bytes; a character GBK cannot represent becomes '?'. The number
// of UTF-16 units taken goes to *consumed.
QByteArray GbkOfChar(QStringView text, qsizetype pos, qsizetype *consumed = nullptr);

// The whole text in GBK, converted character by character.
QByteArray ToGbk(QStringView text);

// True when the character at pos has a single-byte code in the system code
// page (a character without any code counts as the single-byte '?'). False
// for a position outside the text.
bool IsSingleByteChar(QStringView text, qsizetype pos = 0);

// True when every character of text has a code of one byte in the code page
// (a character without any code has none).
bool AllSingleByteCodes(QStringView text);

// Byte text: one character per byte (the byte's value as the character
// code), up to the first zero byte or maxLen bytes. Roster names, the chat
// sender's name and user names all use it, so one account name read from any
// of them compares equal.
QString ByteCharText(const unsigned char *bytes, int maxLen);
QString ByteCharText(std::span<const std::uint8_t> buf, int begin, int end);

// What a double-byte character that starts on a field's last byte does.
enum class LeadAtFieldEnd {
  StandsAlone,   // it is a character by itself ('?')
  TakesNextByte  // its second byte is the byte after the field
};

// Double-byte text of buf[begin, end). A pair that is not one GBK character
// reads as '?'. Positions outside buf are never read: a field cut by the
// buffer's end ends there, and a lead byte with no next byte stands alone.
QString DoubleByteText(std::span<const std::uint8_t> buf, int begin, int end, LeadAtFieldEnd rule);

// Double-byte pairs of buf[begin, end): at most (end - begin) / 2 characters.
// A pair that is not one GBK double-byte character reads as '?'.
QString DoubleBytePairText(std::span<const std::uint8_t> buf, int begin, int end);

// Breaks text into lines of at most width display columns (a double-byte
// character that crosses the limit stays on its line) and appends each, led
// by one blank, to list. The text ends before its first NUL character. Lines
// break anywhere; nothing is trimmed. Width 1 or less gives one character per
// line.
void AddWrappedLines(QStringList &list, QStringView text, int width);

// text preceded by as many blanks as it has characters fewer than width;
// never cut.
QString PadRight(QStringView text, int width);

}  // namespace mj
