/*
 * Reads an XML file into a table of levels and a table of tasks, keeping whatever can be used.
 * GetJadeTask checks and loads the file and passes the bytes to ReadJadeTask, which sizes each
 * table from its section's count and lets Fill read the entries one by one. The small readers
 * report a bad value by throwing BadEntry; Count and Fill catch it, so it costs one table or one
 * entry and does not reach the caller.
 */
#include "rewards/jade_task.h"

#include "session/log_text.h"
#include "session/regular_file.h"
#include "session/xml_file.h"

#include <QLoggingCategory>
#include <optional>

Q_LOGGING_CATEGORY(lcJadeTask, "mj.rewards.jadetask")

namespace mj {
namespace {

// The level is stored in eight bits.
constexpr int kMaxLevel = 255;

// Why an entry stays empty, for the log.
struct BadEntry {
  QString what;
};

QString Text(const QXmlStreamAttributes &a, const QString &key) {
  // Only absence is an error here; an attribute that is present but empty comes back as an empty
  // text.
  if (!a.hasAttribute(key)) throw BadEntry{QStringLiteral("missing attribute ") + key};
  return a.value(key).toString();
}

std::int32_t Strict32(const QXmlStreamAttributes &a, const QString &key) {
  const auto v = StrictNumber(Text(a, key), NumberField::Long);
  if (!v) throw BadEntry{key + QStringLiteral(" is not a number")};
  return *v;
}

std::int32_t Lenient(QStringView text, NumberField field, const QString &what) {
  const auto v = LenientNumber(text, field);
  if (!v) throw BadEntry{what + QStringLiteral(" out of range")};
  return *v;
}

// The section's count, 0 .. 32767; empty (logged) when it is not.
std::optional<int> Count(const XmlSection &s, const char *section) {
  // The Short range caps the count at 32767, which also bounds the memory the file can make a
  // table take.
  try {
    const std::int32_t n = Lenient(Text(s.attrs, QStringLiteral("n")), NumberField::Short, QStringLiteral("n"));
    if (n >= 0) return n;
    qCWarning(lcJadeTask) << "negative count of" << section << "; the table stays empty";
  } catch (const BadEntry &e) {
    qCWarning(lcJadeTask).noquote() << section << "count not read:" << e.what << "; the table stays empty";
  }
  return std::nullopt;
}

JadeRank ReadRank(const QXmlStreamAttributes &a, int k) {
  // Checked before the cast, which would turn level 256 into 0. With a count of 300, levels 1 to
  // 255 can still load and the later ones stay empty.
  if (k > kMaxLevel) throw BadEntry{QStringLiteral("level above 255")};
  JadeRank r;
  r.lvl = static_cast<std::uint8_t>(k);
  r.color = Strict32(a, QStringLiteral("color"));
  const std::int32_t m = Lenient(Text(a, QStringLiteral("mutiple")), NumberField::Short, QStringLiteral("mutiple"));
  if (m < 0 || m > 255) throw BadEntry{QStringLiteral("mutiple out of range")};
  r.mutiple = static_cast<std::uint8_t>(m);
  return r;
}

JadeTask ReadTask(const QXmlStreamAttributes &a) {
  JadeTask t;
  t.id = Strict32(a, QStringLiteral("id"));
  t.des = Text(a, QStringLiteral("des"));
  t.des2 = Text(a, QStringLiteral("des2"));
  const QString prize = Text(a, QStringLiteral("prize"));
  if (prize.isEmpty()) throw BadEntry{QStringLiteral("empty prize")};
  // "5:10;7:20" gives prizeA {5, 7}, prizeB {10, 20} and a count of 2. Empty parts are kept by the
  // split, so a trailing ";" yields an item without ":" and the whole task is rejected.
  const QStringList items = prize.split(u';');
  // prizeCount is a 16-bit signed number, so a longer list would not fit it.
  if (items.size() > 32767) throw BadEntry{QStringLiteral("too many prize items")};
  for (const QString &item : items) {
    const QStringList parts = item.split(u':');
    // Parts after the second are ignored: "5:10:3" reads as 5 and 10.
    if (parts.size() < 2) throw BadEntry{QStringLiteral("prize item without ':'")};
    t.prizeA.push_back(Lenient(parts[0], NumberField::Long, QStringLiteral("prize")));
    t.prizeB.push_back(Lenient(parts[1], NumberField::Long, QStringLiteral("prize")));
  }
  t.prizeCount = static_cast<std::int16_t>(items.size());
  return t;
}

// Fills entries 1 .. n of table from the section's entries prefix + k; a
// missing entry stays empty, a bad one too (logged).
template <typename Rec, typename Read>
void Fill(std::vector<Rec> &table, const XmlSection &s, const QString &prefix, Read read) {
  // The table's size sets the range, so it must be assigned before this call; entries numbered
  // above the count are not looked up.
  for (int k = 1; k < static_cast<int>(table.size()); ++k) {
    const auto it = s.entries.constFind(prefix + QString::number(k));
    if (it == s.entries.cend()) continue;
    try {
      // The record is assigned only once read has returned, so an entry that fails halfway leaves
      // no partly filled record behind.
      table[static_cast<std::size_t>(k)] = read(*it, k);
    } catch (const BadEntry &e) {
      qCWarning(lcJadeTask).noquote() << prefix + QString::number(k) << "left empty:" << e.what;
    }
  }
}

}  // namespace

JadeTables ReadJadeTask(QByteArrayView document) {
  JadeTables t;
  QString error;
  const std::optional<XmlSections> doc =
      ReadXmlSections(document, {QStringLiteral("rank"), QStringLiteral("task")}, &error);
  if (!doc) {
    qCWarning(lcJadeTask).noquote() << "jade task file not read:" << error;
    return t;
  }
  // The two sections are handled independently: a missing or bad "rank" does not keep "task" from
  // loading.
  if (const auto it = doc->constFind(QStringLiteral("rank")); it != doc->cend()) {
    if (const auto n = Count(*it, "rank")) {
      // One element more than the count, so that level k sits at index k.
      t.JadeRanks.assign(static_cast<std::size_t>(*n) + 1, JadeRank{});
      Fill(t.JadeRanks, *it, QStringLiteral("lvl"), [](const QXmlStreamAttributes &a, int k) { return ReadRank(a, k); });
    }
  }
  if (const auto it = doc->constFind(QStringLiteral("task")); it != doc->cend()) {
    if (const auto n = Count(*it, "task")) {
      t.JadeTasks.assign(static_cast<std::size_t>(*n) + 1, JadeTask{});
      Fill(t.JadeTasks, *it, QStringLiteral("task_"), [](const QXmlStreamAttributes &a, int) { return ReadTask(a); });
    }
  }
  return t;
}

JadeTables GetJadeTask(const QString &path) {
  QFile f;
  if (!OpenRegularFile(f, path)) {
    if (IsOtherThanRegularFile(path)) qCWarning(lcJadeTask).noquote() << "not a regular file:" << LogSafe(path);
    return {};
  }
  // Asking for one byte above the limit tells a file of exactly the limit from a larger one
  // without reading the rest.
  const QByteArray bytes = f.read(kJadeTaskMaxBytes + 1);
  if (bytes.size() > kJadeTaskMaxBytes || f.error() != QFileDevice::NoError) {
    qCWarning(lcJadeTask).noquote() << "too large or unreadable:" << LogSafe(path);
    return {};
  }
  return ReadJadeTask(bytes);
}

}  // namespace mj
