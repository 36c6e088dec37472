#include "match/match_config_file.h"

#include "session/regular_file.h"

#include <QLoggingCategory>

namespace mj {

Q_LOGGING_CATEGORY(lcMatchConfig, "mj.match.config")

namespace {

// A failed read of one value: what and where, for the log.
struct ReadError {
  QString what;
};

const QXmlStreamAttributes &Entry(const XmlSection &s, const QString &name) {
  const auto it = s.entries.constFind(name);
  if (it == s.entries.cend()) throw ReadError{QStringLiteral("missing element ") + name};
  return *it;
}

QString Text(const QXmlStreamAttributes &a, QStringView name) {
  const QString key = name.toString();
  if (!a.hasAttribute(key)) throw ReadError{QStringLiteral("missing attribute ") + key};
  return a.value(key).toString();
}

std::int32_t Number(const QXmlStreamAttributes &a, QStringView name, NumberField field) {
  const auto v = LenientNumber(Text(a, name), field);
  if (!v) throw ReadError{QStringLiteral("number out of range: ") + name.toString()};
  return *v;
}

// The section's count: 0 .. 32767.
std::int16_t Count(const XmlSection &s) {
  const std::int32_t n = Number(s.attrs, u"n", NumberField::Short);
  if (n < 0) throw ReadError{QStringLiteral("negative count")};
  return static_cast<std::int16_t>(n);
}

// The first catalogue entry (1 .. GoodsNum) whose id the key reads as.
const GoodsRec *FindGoods(const MatchRecords &m, QStringView key) {
  const double id = LenientValue(key);
  const int n = std::min<int>(m.GoodsNum, static_cast<int>(m.GoodsList.size()) - 1);
  for (int k = 1; k <= n; ++k)
    if (m.GoodsList[k].id == id) return &m.GoodsList[k];
  return nullptr;
}

void Append(QString &text, const QString &item) {
  if (!text.isEmpty()) text += u'+';
  text += item;
}

}  // namespace

std::int16_t GoodsPicture(std::int32_t id) {
  if (id == 1) return 1568;
  if (id == 2) return 1569;
  if (id == 3) return 1567;
  if (id >= 4 && id <= 20) return static_cast<std::int16_t>(1567 + id);
  return 786;
}

QString BuildExText(const QString &ex, const MatchRecords &m) {
  QString text;
  if (ex.isEmpty()) return text;
  for (const QString &raw : ex.split(u';')) {
    const QString item = raw.trimmed();
    if (item.isEmpty()) break;
    const QStringList kv = item.split(u':');
    if (kv.size() != 2) break;
    if (kv[0] == u"g") {
      Append(text, kv[1] + QStringLiteral("金币"));
    } else if (const GoodsRec *g = FindGoods(m, kv[0])) {
      Append(text, kv[1] + g->na);
    }
  }
  return text;
}

PrizeTable BuildPrizeTable(const QString &pz, const MatchRecords &m) {
  const QStringList rows = pz.split(u'|');
  PrizeTable table(static_cast<std::size_t>(rows.size()));
  for (qsizetype j = 0; j < rows.size(); ++j) {
    const QString part = rows[j].trimmed();
    if (part.isEmpty()) break;
    const QStringList items = part.split(u';');
    if (items.size() < 2 || items[0].isEmpty()) break;
    PrizeRow &row = table[static_cast<std::size_t>(j)];
    row[0] = QStringLiteral("第") + items[0] + QStringLiteral("名");
    row[1].clear();
    if (items[1].isEmpty()) break;
    for (qsizetype i = 1; i < items.size(); ++i) {
      const QStringList kv = items[i].split(u':');
      if (kv.size() != 2) break;
      if (LenientValue(kv[1]) <= 0) continue;
      if (kv[0] == u"g") {
        Append(row[1], kv[1] + QStringLiteral("金币"));
      } else if (LenientValue(kv[0]) == 1) {
        Append(row[1], QStringLiteral("翡翠奖励×") + kv[1]);
        row[2] = kv[1];
      } else if (const GoodsRec *g = FindGoods(m, kv[0])) {
        Append(row[1], kv[1] + g->un + g->na);
      }
    }
  }
  return table;
}

bool ReadAllMatch(MatchRecords &m, std::int16_t direction, QByteArrayView document) {
  m.AllMatch.assign(1, AllMatchRec{});
  m.AllMatchNum = 0;
  QString error;
  const std::optional<XmlSections> doc =
      ReadXmlSections(document, {QStringLiteral("item"), QStringLiteral("room_chip"), QStringLiteral("matchinfo")}, &error);
  if (!doc) {
    qCInfo(lcMatchConfig) << "configuration file not read:" << error;
    return false;
  }
  const auto section = [&](const char *name) -> const XmlSection * {
    const auto it = doc->constFind(QLatin1String(name));
    return it == doc->cend() ? nullptr : &*it;
  };
  try {
    if (const XmlSection *item = section("item")) {
      const XmlSection &s = *item;
      m.GoodsNum = Count(s);
      m.GoodsList.assign(static_cast<std::size_t>(m.GoodsNum) + 1, GoodsRec{});
      for (int k = 1; k <= m.GoodsNum; ++k) {
        const QXmlStreamAttributes &a = Entry(s, QStringLiteral("g%1").arg(k));
        GoodsRec &g = m.GoodsList[k];
        g.id = Number(a, u"id", NumberField::Long);
        g.na = Text(a, u"na");
        g.des = Text(a, u"des");
        g.un = Text(a, u"un");
        g.picture = static_cast<std::int16_t>(Number(a, u"sid", NumberField::Short));
        g.price = Number(a, direction == 2 ? u"pricenorth" : u"price", NumberField::Long);
        g.picture = GoodsPicture(g.id);
      }
    }
    if (const XmlSection *roomChip = section("room_chip")) {
      const XmlSection &s = *roomChip;
      m.RoomChipNum = Count(s);
      m.RoomChip.assign(static_cast<std::size_t>(m.RoomChipNum) + 1, NameNum{});
      for (int k = 1; k <= m.RoomChipNum; ++k) {
        const auto it = s.entries.constFind(QStringLiteral("roomchipnum%1").arg(k));
        if (it == s.entries.cend()) continue;  // the slot stays empty
        m.RoomChip[k].name = Text(*it, u"id");
        m.RoomChip[k].num = Number(*it, u"num", NumberField::Long);
      }
    }
    const XmlSection *matchInfo = section("matchinfo");
    if (matchInfo == nullptr) return false;
    const XmlSection &s = *matchInfo;
    const std::int16_t n = Count(s);
    if (n == 0) return false;
    std::vector<AllMatchRec> all(static_cast<std::size_t>(n) + 1);
    for (int k = 1; k <= n; ++k) {
      const QXmlStreamAttributes &a = Entry(s, QStringLiteral("m%1").arg(k));
      AllMatchRec &r = all[k];
      r.id = Number(a, u"id", NumberField::Long);
      r.na = Text(a, u"na");
      r.rm = Text(a, u"rm");
      const auto mtype = StrictNumber(Text(a, u"mtype"), NumberField::Short);
      if (!mtype) throw ReadError{QStringLiteral("mtype is not a number")};
      r.mtype = static_cast<std::int16_t>(*mtype);
      r.ex = Text(a, u"ex");
      r.exText = BuildExText(r.ex, m);
      r.ut = Number(a, u"ut", NumberField::Long);
      r.utl = Number(a, u"utl", NumberField::Long);
      r.des = Text(a, u"des");
      r.rl = Text(a, u"rl");
      r.pz = Text(a, u"pz");
      if (r.pz.isEmpty()) throw ReadError{QStringLiteral("empty pz")};
      r.PrizeTable = BuildPrizeTable(r.pz, m);
    }
    m.AllMatch = std::move(all);
    m.AllMatchNum = n;
    return true;
  } catch (const ReadError &e) {
    qCInfo(lcMatchConfig) << "configuration file not read:" << e.what;
    m.AllMatch.assign(1, AllMatchRec{});
    m.AllMatchNum = 0;
    return false;
  }
}

bool GetAllMatch(MatchRecords &m, std::int16_t direction, const QString &folder) {
  m.AllMatch.assign(1, AllMatchRec{});
  m.AllMatchNum = 0;
  if (m.MatchFileName.trimmed().isEmpty()) return false;
  const QString path = folder + u'/' + m.MatchFileName;
  if (!IsOwnRegularFile(path)) return false;
  const std::optional<QByteArray> bytes = ReadOwnFile(path, kMatchConfigMaxBytes);
  if (!bytes) return false;
  return ReadAllMatch(m, direction, *bytes);
}

}  // namespace mj
