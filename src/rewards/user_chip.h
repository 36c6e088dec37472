// The stake each account last applied, kept in "userinfo.ini" (section
// "user": "num" entries, each a "usernameN" and a "chipN").
#pragma once

#include <QString>
#include <cstdint>

namespace mj {

class UserChipFile {
 public:
  // path: the file's full path in the writable folder.
  explicit UserChipFile(QString path) : path_(std::move(path)) {}

  // The account's saved stake, at least 1: 1 without a file or an entry
  // or with a saved value below 1; a saved value above the 16-bit range
  // reads 32767.
  std::int16_t GetUserChip(const QString &account) const;
  // Saves chip for the account: its first entry's chip rewritten, or a new
  // entry appended ("num", then the name, then the chip).
  void SaveUserChip(const QString &account, std::int16_t chip) const;

  // Entries past this many are not searched: the count comes from a file
  // anyone may edit, and a huge one must not stall the table.
  static constexpr int kMaxEntries = 10000;

 private:
  // The number of entries and the index (1..) of the account's first, 0
  // when none.
  struct Found {
    std::int32_t count = 0;
    std::int32_t index = 0;
  };
  Found Find(const QString &account) const;
  QString path_;
};

}  // namespace mj
