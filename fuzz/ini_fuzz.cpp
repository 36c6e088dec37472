// The INI reader and writer on arbitrary file bytes: whatever the file
// holds, a value written reads back.
#include "session/ini_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QByteArrayView content(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  (void)mj::IniValue(content, u"juNum:7", u"count( 0 )( 12 )");
  const QString v = mj::IniValue(content, u"s", u"k");
  if (v.startsWith(u' ') || v.contains(QChar(u'\0'))) {
    __builtin_trap();
  }
  const QByteArray out = mj::IniWithValue(content, u"S", u"K", u"value");
  if (mj::IniValue(out, u"s", u"k") != QStringLiteral("value")) {
    __builtin_trap();
  }
  return 0;
}
