// The system code page (GBK) on the wire and in files.
#pragma once

#include <QByteArray>
#include <QString>

namespace mj {

// The GBK bytes of one character (a UTF-16 unit or surrogate pair at pos),
// one or two bytes; a character GBK cannot represent becomes '?'.
QByteArray GbkOfChar(QStringView text, qsizetype pos, qsizetype *consumed = nullptr);

// The whole text in GBK, converted character by character.
QByteArray ToGbk(QStringView text);

// True when the character at pos has a single-byte code in the system code page.
bool IsSingleByteChar(QStringView text, qsizetype pos);

}  // namespace mj

namespace mj {

// One character per byte, up to the first zero byte or maxLen bytes: the rule
// shared by roster names, the chat sender's name and user names, so the same
// account name read from any of them compares equal.
QString ByteCharText(const unsigned char *bytes, int maxLen);

}  // namespace mj
