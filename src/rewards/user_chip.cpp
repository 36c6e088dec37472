#include "rewards/user_chip.h"

#include "session/ini_file.h"
#include "session/number_text.h"
#include "session/regular_file.h"

#include <QLoggingCategory>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcUserChip, "mj.rewards.userchip")

namespace mj {
namespace {

const QString kSection = QStringLiteral("user");
constexpr QLatin1StringView kNameStem("username");

QString Key(const char *stem, std::int32_t i) { return QString::fromLatin1(stem) + NumberText(i); }

// The entry number of a key named as Key("username", i) names entry i (the
// name compared without regard to case): i written plainly, 1 or more; 0
// for any other key.
std::int32_t NameEntry(QStringView key) {
  if (!key.startsWith(kNameStem, Qt::CaseInsensitive)) return 0;
  const QStringView digits = key.sliced(kNameStem.size());
  if (digits.isEmpty() || digits.size() > 10 || digits.front() == u'0') return 0;
  qint64 v = 0;
  for (const QChar c : digits) {
    if (c < u'0' || c > u'9') return 0;
    v = v * 10 + (c.unicode() - u'0');
  }
  return v <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(v) : 0;
}

}  // namespace

std::optional<QByteArray> UserChipFile::Read() const {
  std::optional<QByteArray> bytes = ReadOwnFile(path_, kIniFileMaxBytes);
  if (bytes) {
    ++counts_.reads;
    counts_.bytesRead += bytes->size();
  }
  return bytes;
}

UserChipFile::Found UserChipFile::Find(QByteArrayView content, const QString &account) const {
  ++counts_.parses;
  const IniSection users(content, kSection);
  Found f;
  f.count = RoundHalfEven32(NumericValue(users.Value(QStringLiteral("num"))));
  // The first entry 1 .. count with the account's name: the section's keys
  // are gone through once, whatever count the file claims.
  users.ForEachKey([&](const QString &key) {
    const std::int32_t i = NameEntry(key);
    if (i < 1 || i > f.count || (f.index > 0 && i > f.index)) return;
    if (users.Value(key) == account) f.index = i;
  });
  if (f.index > 0) f.chip = users.Value(Key("chip", f.index));
  return f;
}

std::int16_t UserChipFile::GetUserChip(const QString &account) const {
  const std::optional<QByteArray> bytes = Read();
  if (!bytes) return 1;
  const Found f = Find(*bytes, account);
  if (f.index == 0) return 1;
  const std::int32_t chip = RoundHalfEven32(NumericValue(f.chip));
  return static_cast<std::int16_t>(std::clamp(chip, 1, 32767));
}

void UserChipFile::SaveUserChip(const QString &account, std::int16_t chip) const {
  // A file that cannot be read whole is never overwritten.
  const std::optional<QByteArray> bytes = Read();
  if (!bytes) {
    qCWarning(lcUserChip) << "userinfo.ini cannot be read; the stake is not saved";
    return;
  }
  const Found f = Find(*bytes, account);
  std::vector<std::pair<QString, QString>> values;
  if (f.index > 0) {
    values.emplace_back(Key("chip", f.index), NumberText(chip));
  } else {
    // A count past the 32-bit range cannot grow; below 0 it counts as none.
    const std::int32_t n = std::max(f.count, 0);
    if (n == std::numeric_limits<std::int32_t>::max()) {
      qCWarning(lcUserChip) << "userinfo.ini holds no room for another entry";
      return;
    }
    values.emplace_back(QStringLiteral("num"), NumberText(n + 1));
    values.emplace_back(Key("username", n + 1), account);
    values.emplace_back(Key("chip", n + 1), NumberText(chip));
  }
  ++counts_.parses;  // the rewrite goes through the text once more
  QString error;
  if (!ReplaceOwnFile(path_, IniWithValues(*bytes, kSection, values), &error)) {
    qCWarning(lcUserChip) << "userinfo.ini not written:" << error;
  }
}

}  // namespace mj
