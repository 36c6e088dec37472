// The stake each account last applied, kept in "userinfo.ini" (section
// "user": "num" entries, each a "usernameN" and a "chipN"). The file is one
// of the client's own: only a regular file at its name is read (a FIFO, a
// device or a folder there is never opened to wait or read without end, a
// link reads as no file), at most the INI size limit of it, once per
// look-up or save; a save replaces it whole.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace mj {

class UserChipFile {
 public:
  // path: the file's full path in the writable folder.
  explicit UserChipFile(QString path) : path_(std::move(path)) {}
  const QString &path() const { return path_; }

  // The account's saved stake, at least 1: 1 without a file or an entry,
  // with a saved value below 1 or a file that cannot be read; a saved value
  // above the 16-bit range reads 32767.
  std::int16_t GetUserChip(const QString &account) const;
  // Saves chip for the account: its first entry's chip rewritten, or a new
  // entry appended ("num", then the name, then the chip). A file that
  // cannot be read (not a regular file, too large) is left as it is and the
  // stake not saved; a link at the name is replaced.
  void SaveUserChip(const QString &account, std::int16_t chip) const;

  // What the look-ups and saves of this object cost so far: reads of the
  // file, the bytes they took, and passes over its text.
  struct Counts {
    int reads = 0;
    qint64 bytesRead = 0;
    int parses = 0;
  };
  const Counts &counts() const { return counts_; }

 private:
  // The number of entries, the index (1..) of the account's first, 0 when
  // none, and that entry's stored chip.
  struct Found {
    std::int32_t count = 0;
    std::int32_t index = 0;
    QString chip;
  };
  std::optional<QByteArray> Read() const;
  Found Find(QByteArrayView content, const QString &account) const;
  QString path_;
  mutable Counts counts_;
};

}  // namespace mj
