// The INI file object: string values by section and key in a file of the
// Windows profile format, in the system code page (GBK).
//
// Reading behaves like the profile functions: section and key names compare
// without regard to case, names and values lose surrounding blanks, a value
// in matching single or double quotes loses them, the first matching section
// and key count, and a missing file, section or key reads as empty. Writing
// changes or adds one line and keeps every other line byte for byte.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace mj {

// The longest value a read returns, in bytes of the code page.
constexpr int kIniValueMaxBytes = 1023;
// A file larger than this is neither read nor rewritten.
constexpr qsizetype kIniFileMaxBytes = 4 * 1024 * 1024;

// The value stored under key in section of an INI file's bytes: trimmed,
// quotes removed, cut at kIniValueMaxBytes on a character boundary, NUL
// characters removed; empty when missing.
QString IniValue(QByteArrayView content, QStringView section, QStringView key);

// One section of an INI file's bytes, gone through once: the first section
// of that name, and in it the first line of each key. For a file asked for
// many keys, where IniValue would go through the whole text for each.
class IniSection {
 public:
  IniSection(QByteArrayView content, QStringView section);
  // What IniValue gives for the key.
  QString Value(QStringView key) const;
  // Calls f with each key's name (trimmed, as written), once per key, in
  // the order of the file.
  void ForEachKey(const std::function<void(const QString &key)> &f) const;

 private:
  struct Key {
    QString name;
    QString value;  // trimmed, quotes not yet removed
  };
  std::vector<Key> keys_;
  QHash<QString, qsizetype> byName_;  // case-folded name -> keys_ index
};

// The file's bytes after writing value under key in section: the key's line
// replaced, or a new line at the end of the section, or a new section at the
// end of the file. Line breaks and NULs inside the three texts become blanks
// and nothing, so a value can never add a line of its own.
QByteArray IniWithValue(QByteArrayView content, QStringView section, QStringView key, QStringView value);

// The same for several keys of one section at once, as if IniWithValue were
// applied to each pair in order, with the file read once (a file ending in a
// lone carriage return keeps it on the rewritten line).
QByteArray IniWithValues(QByteArrayView content, QStringView section,
                         const std::vector<std::pair<QString, QString>> &values);

class classIniFile {
 public:
  // Sets the file's full path; nothing is opened or kept open.
  void INIFileName(const QString &New_IniPath) { path_ = New_IniPath; }
  const QString &iniFileName() const { return path_; }

  // The value, or an empty text when the file, section or key is missing.
  QString GetIniKey(const QString &strSection, const QString &strKey) const;

  // Writes the value, creating the file, section or key as needed. A failed
  // write is logged and otherwise goes unnoticed, as with the profile
  // functions. The file is replaced as a whole only once the new content is
  // completely written.
  void WriteIniKey(const QString &strSection, const QString &strKey, const QString &strValue);

 private:
  QString path_;
};

}  // namespace mj
