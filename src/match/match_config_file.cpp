/*
 * Reads the tournament configuration from XML into the match records: the goods catalogue, the
 * room stake limits and the matches with their fee and prize texts. GetAllMatch fetches the file's
 * bytes and ReadAllMatch fills the records, goods first, since the fee and prize builders look
 * names up there. Small readers throw ReadError on a bad value, and ReadAllMatch catches it, so
 * one bad match refuses the whole match list. Content past the size limits is dropped instead,
 * noted in ConfigCuts and logged once.
 */
#include "match/match_config_file.h"

#include "session/regular_file.h"

#include <QLoggingCategory>

#include <algorithm>

namespace mj {

Q_LOGGING_CATEGORY(lcMatchConfig, "mj.match.config")

namespace {

// A failed read of one value: what and where, for the log.
struct ReadError {
  QString what;
};

const QXmlStreamAttributes &Entry(const XmlSection &s, const QString &name) {
  const auto it = s.entries.constFind(name);
  // Thrown rather than returned, so the callers can read value after value without checks;
  // ReadAllMatch is where it is caught.
  if (it == s.entries.cend()) throw ReadError{QStringLiteral("missing element ") + name};
  return *it;
}

// A text kept to at most max characters (a pair of surrogates is never
// split); cuts records that it cut.
QString Capped(QString text, qsizetype max, ConfigCuts *cuts) {
  if (text.size() <= max) return text;
  if (cuts != nullptr) cuts->texts = true;
  qsizetype n = max;
  // When the last unit kept is the first half of a surrogate pair, it goes too, so the result may
  // be one shorter than max.
  if (n > 0 && text.at(n - 1).isHighSurrogate()) --n;
  text.truncate(n);
  return text;
}

QString Text(const QXmlStreamAttributes &a, QStringView name) {
  const QString key = name.toString();
  // Tells a missing attribute, which fails the load, from an empty one, which is a valid text
  // here.
  if (!a.hasAttribute(key)) throw ReadError{QStringLiteral("missing attribute ") + key};
  return a.value(key).toString();
}

// A text attribute as kept: its first kConfigMaxText characters.
QString KeptText(const QXmlStreamAttributes &a, QStringView name, ConfigCuts &cuts) {
  return Capped(Text(a, name), kConfigMaxText, &cuts);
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

// The section's count, kept to max entries; dropped records the cut.
std::int16_t KeptCount(const XmlSection &s, int max, bool &dropped) {
  const std::int16_t n = Count(s);
  if (n <= max) return n;
  // Only sets the flag, never clears it. Entries past max are not looked up later, so an error in
  // one of them does not fail the load.
  dropped = true;
  return static_cast<std::int16_t>(max);
}

// A key and a count joined by ":" (exactly one colon).
struct KeyCount {
  QStringView key;
  QStringView count;
};
std::optional<KeyCount> SplitItem(QStringView item) {
  const qsizetype colon = item.indexOf(u':');
  // "3:20" splits into "3" and "20", while "3" and "3:20:1" are refused. Both halves are views
  // into the item, so its text must outlive them.
  if (colon < 0 || item.indexOf(u':', colon + 1) >= 0) return std::nullopt;
  return KeyCount{item.left(colon), item.mid(colon + 1)};
}

// The first catalogue entry (1 .. GoodsNum) whose id the key reads as.
const GoodsRec *FindGoods(const MatchRecords &m, QStringView key) {
  // Compared as a double, so a key that reads as a fraction matches no goods instead of being
  // rounded to a neighbour.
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

// Logs once, when it goes, what the load dropped to stay within the bounds.
struct CutsLog {
  // A reference, so the log sees what was cut after this object was made; the ConfigCuts must
  // outlive it.
  const ConfigCuts &cuts;
  explicit CutsLog(const ConfigCuts &c) : cuts(c) {}
  CutsLog(const CutsLog &) = delete;
  CutsLog &operator=(const CutsLog &) = delete;
  ~CutsLog() {
    if (!cuts.Any()) return;
    QStringList what;
    if (cuts.matches) what << QStringLiteral("matches past %1").arg(kConfigMaxMatches);
    if (cuts.goods) what << QStringLiteral("goods past %1").arg(kConfigMaxGoods);
    if (cuts.roomChips) what << QStringLiteral("room limits past %1").arg(kConfigMaxRoomChips);
    if (cuts.prizeRows) what << QStringLiteral("prize rows past %1").arg(kConfigMaxPrizeRows);
    if (cuts.items) what << QStringLiteral("fee or prize items past %1").arg(kConfigMaxItems);
    if (cuts.texts) what << QStringLiteral("texts past their length");
    qCWarning(lcMatchConfig) << "configuration file holds more than the client keeps; dropped:"
                             << what.join(QStringLiteral(", "));
  }
};

}  // namespace

std::int16_t GoodsPicture(std::int32_t id) {
  if (id == 1) return 1568;
  if (id == 2) return 1569;
  if (id == 3) return 1567;
  // The first three ids do not follow this sum: id 4 gives 1571 and id 20 gives 1587. Ids outside
  // 1 to 20 share one picture.
  if (id >= 4 && id <= 20) return static_cast<std::int16_t>(1567 + id);
  return 786;
}

// Turns a fee list such as "g:500;3:2" into a readable line: "500金币", then "+2" and the name of
// goods 3. Reading stops at the first empty or malformed item and keeps what came before; a
// well-formed item with unknown goods is merely left out.
QString BuildExText(QStringView ex, const MatchRecords &m, ConfigCuts *cuts) {
  QString text;
  if (ex.isEmpty()) return text;
  int walked = 0;
  for (const QStringView raw : ex.tokenize(u';')) {
    // Checked before each item, so a long list ends early. One item can still carry the text past
    // the limit, which is why it is capped again at the end.
    if (walked++ == kConfigMaxItems || text.size() >= kConfigMaxLineText) {
      if (cuts != nullptr) cuts->items = true;
      break;
    }
    const QStringView item = raw.trimmed();
    if (item.isEmpty()) break;
    const std::optional<KeyCount> kv = SplitItem(item);
    if (!kv) break;
    if (kv->key == u"g") {
      Append(text, kv->count.toString() + QStringLiteral("金币"));
    } else if (const GoodsRec *g = FindGoods(m, kv->key)) {
      Append(text, kv->count.toString() + g->na);
    }
  }
  return Capped(std::move(text), kConfigMaxLineText, cuts);
}

namespace {

// One placing row of a prize field into row. False when the row ends the
// prize parsing of its match.
bool ReadPrizeRow(QStringView part, const MatchRecords &m, PrizeRow &row, ConfigCuts *cuts) {
  // Reads "1;g:500;1:2" as label "第1名" and prizes "500金币+翡翠奖励×2", with "2" alone in the third
  // column. The first piece is the placing, the others are key and count pairs.
  part = part.trimmed();
  if (part.isEmpty()) return false;
  const auto items = part.tokenize(u';');
  auto it = items.begin();
  const QStringView label = *it;
  // Steps on to the first prize item; a part with a label and nothing after it ends the table.
  if (++it == items.end() || label.isEmpty()) return false;
  row[0] = Capped(QStringLiteral("第") + label.toString() + QStringLiteral("名"), kConfigMaxLineText, cuts);
  row[1].clear();
  // The label is already stored by now, so a row such as "4;" keeps its placing though it stops
  // the parsing.
  if ((*it).isEmpty()) return false;
  for (int walked = 0; it != items.end(); ++it, ++walked) {
    if (walked == kConfigMaxItems || row[1].size() >= kConfigMaxLineText) {
      if (cuts != nullptr) cuts->items = true;
      break;
    }
    const std::optional<KeyCount> kv = SplitItem(*it);
    // A malformed item ends this row's prizes but not the table: the row still returns true with
    // what it has gathered.
    if (!kv) break;
    // Skips a count of 0 or less without ending the row.
    if (LenientValue(kv->count) <= 0) continue;
    const QString count = Capped(kv->count.toString(), kConfigMaxLineText, cuts);
    if (kv->key == u"g") {
      Append(row[1], count + QStringLiteral("金币"));
    } else if (LenientValue(kv->key) == 1) {
      Append(row[1], QStringLiteral("翡翠奖励×") + count);
      row[2] = count;
    } else if (const GoodsRec *g = FindGoods(m, kv->key)) {
      Append(row[1], count + g->un + g->na);
    }
  }
  row[1] = Capped(std::move(row[1]), kConfigMaxLineText, cuts);
  return true;
}

}  // namespace

PrizeTable BuildPrizeTable(QStringView pz, const MatchRecords &m, ConfigCuts *cuts) {
  // One row per part, all empty, before any is read.
  const qsizetype parts = pz.count(u'|') + 1;
  if (parts > kConfigMaxPrizeRows && cuts != nullptr) cuts->prizeRows = true;
  PrizeTable table(static_cast<std::size_t>(std::min<qsizetype>(parts, kConfigMaxPrizeRows)));
  std::size_t j = 0;
  for (const QStringView part : pz.tokenize(u'|')) {
    // The rows from the first refused part on stay in the table, so its length follows the
    // separators and not the rows read.
    if (j == table.size() || !ReadPrizeRow(part, m, table[j], cuts)) break;
    ++j;
  }
  return table;
}

bool ReadAllMatch(MatchRecords &m, std::int16_t direction, QByteArrayView document) {
  // Emptied before anything can fail, so a false return never leaves the matches of an earlier
  // load.
  m.AllMatch.assign(1, AllMatchRec{});
  m.AllMatchNum = 0;
  QString error;
  // Names the three sections to collect. Goods and room limits may be absent from the document,
  // but matchinfo is required.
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
  // Declared before the log, because locals are destroyed in reverse order and the log's
  // destructor still reads it.
  ConfigCuts cuts;
  // Logged once, however the load ends.
  const CutsLog log{cuts};
  try {
    if (const XmlSection *item = section("item")) {
      const XmlSection &s = *item;
      m.GoodsNum = KeptCount(s, kConfigMaxGoods, cuts.goods);
      // One slot more than the count, as entries are numbered from 1. Goods and room limits go
      // straight into the records and are not undone if a later value fails.
      m.GoodsList.assign(static_cast<std::size_t>(m.GoodsNum) + 1, GoodsRec{});
      for (int k = 1; k <= m.GoodsNum; ++k) {
        const QXmlStreamAttributes &a = Entry(s, QStringLiteral("g%1").arg(k));
        GoodsRec &g = m.GoodsList[k];
        g.id = Number(a, u"id", NumberField::Long);
        g.na = KeptText(a, u"na", cuts);
        g.des = KeptText(a, u"des", cuts);
        g.un = KeptText(a, u"un", cuts);
        g.picture = static_cast<std::int16_t>(Number(a, u"sid", NumberField::Short));
        // Direction 2 takes its prices from a separate attribute, which must then be present; the
        // plain price is not a fallback.
        g.price = Number(a, direction == 2 ? u"pricenorth" : u"price", NumberField::Long);
        // The picture kept comes from the id. The sid read above still has to succeed, so an entry
        // without it fails the load.
        g.picture = GoodsPicture(g.id);
      }
    }
    if (const XmlSection *roomChip = section("room_chip")) {
      const XmlSection &s = *roomChip;
      m.RoomChipNum = KeptCount(s, kConfigMaxRoomChips, cuts.roomChips);
      m.RoomChip.assign(static_cast<std::size_t>(m.RoomChipNum) + 1, NameNum{});
      for (int k = 1; k <= m.RoomChipNum; ++k) {
        const auto it = s.entries.constFind(QStringLiteral("roomchipnum%1").arg(k));
        // Unlike goods and matches, a missing room limit is no error. GetRoomMaxChip reads an
        // empty name by its numeric value like the others.
        if (it == s.entries.cend()) continue;  // the slot stays empty
        m.RoomChip[k].name = KeptText(*it, u"id", cuts);
        m.RoomChip[k].num = Number(*it, u"num", NumberField::Long);
      }
    }
    const XmlSection *matchInfo = section("matchinfo");
    if (matchInfo == nullptr) return false;
    const XmlSection &s = *matchInfo;
    const std::int16_t n = KeptCount(s, kConfigMaxMatches, cuts.matches);
    if (n == 0) return false;
    // Built aside and moved in at the end, so the records never hold a half-read list.
    std::vector<AllMatchRec> all(static_cast<std::size_t>(n) + 1);
    for (int k = 1; k <= n; ++k) {
      const QXmlStreamAttributes &a = Entry(s, QStringLiteral("m%1").arg(k));
      AllMatchRec &r = all[k];
      r.id = Number(a, u"id", NumberField::Long);
      r.na = KeptText(a, u"na", cuts);
      r.rm = KeptText(a, u"rm", cuts);
      const auto mtype = StrictNumber(Text(a, u"mtype"), NumberField::Short);
      // Read strictly, unlike the other numbers: text that is not a number fails the load.
      if (!mtype) throw ReadError{QStringLiteral("mtype is not a number")};
      r.mtype = static_cast<std::int16_t>(*mtype);
      const QString ex = Text(a, u"ex");
      // Built from the full text, before the cap on the next line could cut an item in half. The
      // prize table below follows the same order.
      r.exText = BuildExText(ex, m, &cuts);
      r.ex = Capped(ex, kConfigMaxText, &cuts);
      r.ut = Number(a, u"ut", NumberField::Long);
      r.utl = Number(a, u"utl", NumberField::Long);
      r.des = KeptText(a, u"des", cuts);
      r.rl = KeptText(a, u"rl", cuts);
      const QString pz = Text(a, u"pz");
      // A match must state prizes; the fee text may be empty, which gives an empty line.
      if (pz.isEmpty()) throw ReadError{QStringLiteral("empty pz")};
      r.PrizeTable = BuildPrizeTable(pz, m, &cuts);
      r.pz = Capped(pz, kConfigMaxText, &cuts);
    }
    m.AllMatch = std::move(all);
    m.AllMatchNum = n;
    return true;
  } catch (const ReadError &e) {
    qCInfo(lcMatchConfig) << "configuration file not read:" << e.what;
    // Puts back the single placeholder slot and a count of 0, the state callers find after any
    // failed load.
    m.AllMatch.assign(1, AllMatchRec{});
    m.AllMatchNum = 0;
    return false;
  }
}

bool GetAllMatch(MatchRecords &m, std::int16_t direction, const QString &folder) {
  m.AllMatch.assign(1, AllMatchRec{});
  m.AllMatchNum = 0;
  // A blank name would make the path point at the folder. The trimming serves this test only; the
  // path uses the name as it stands.
  if (m.MatchFileName.trimmed().isEmpty()) return false;
  const QString path = folder + u'/' + m.MatchFileName;
  if (!IsOwnRegularFile(path)) return false;
  // Reads with a size limit, and a refused read ends here with the match list already emptied
  // above.
  const std::optional<QByteArray> bytes = ReadOwnFile(path, kMatchConfigMaxBytes);
  if (!bytes) return false;
  return ReadAllMatch(m, direction, *bytes);
}

}  // namespace mj
