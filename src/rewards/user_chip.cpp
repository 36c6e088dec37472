#include "rewards/user_chip.h"

#include "session/ini_file.h"
#include "session/number_text.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>
#include <limits>

Q_LOGGING_CATEGORY(lcUserChip, "mj.rewards.userchip")

namespace mj {
namespace {

const QString kSection = QStringLiteral("user");

QString Key(const char *stem, std::int32_t i) { return QString::fromLatin1(stem) + NumberText(i); }

}  // namespace

UserChipFile::Found UserChipFile::Find(const QString &account) const {
  Found f;
  QFile file(path_);
  if (file.size() > kIniFileMaxBytes || !file.open(QIODevice::ReadOnly)) return f;
  const QByteArray content = file.readAll();
  f.count = RoundHalfEven32(NumericValue(IniValue(content, kSection, QStringLiteral("num"))));
  const std::int32_t searched = std::min(f.count, kMaxEntries);
  if (f.count > kMaxEntries) qCWarning(lcUserChip) << "userinfo.ini claims" << f.count << "entries; searching" << kMaxEntries;
  for (std::int32_t i = 1; i <= searched; ++i) {
    if (IniValue(content, kSection, Key("username", i)) == account) {
      f.index = i;
      break;
    }
  }
  return f;
}

std::int16_t UserChipFile::GetUserChip(const QString &account) const {
  if (!QFileInfo::exists(path_)) return 1;
  const Found f = Find(account);
  if (f.index == 0) return 1;
  classIniFile ini;
  ini.INIFileName(path_);
  const std::int32_t chip = RoundHalfEven32(NumericValue(ini.GetIniKey(kSection, Key("chip", f.index))));
  return static_cast<std::int16_t>(std::clamp(chip, 1, 32767));
}

void UserChipFile::SaveUserChip(const QString &account, std::int16_t chip) const {
  const Found f = Find(account);
  classIniFile ini;
  ini.INIFileName(path_);
  if (f.index > 0) {
    ini.WriteIniKey(kSection, Key("chip", f.index), NumberText(chip));
    return;
  }
  // A count past the 32-bit range cannot grow; below 0 it counts as none.
  const std::int32_t n = std::max(f.count, 0);
  if (n == std::numeric_limits<std::int32_t>::max()) {
    qCWarning(lcUserChip) << "userinfo.ini holds no room for another entry";
    return;
  }
  ini.WriteIniKey(kSection, QStringLiteral("num"), NumberText(n + 1));
  ini.WriteIniKey(kSection, Key("username", n + 1), account);
  ini.WriteIniKey(kSection, Key("chip", n + 1), NumberText(chip));
}

}  // namespace mj
