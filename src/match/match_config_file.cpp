#include "match/match_config_file.h"

#include "session/number_text.h"
#include "session/regular_file.h"

#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace mj {

Q_LOGGING_CATEGORY(lcMatchConfig, "mj.match.config")

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The text without blanks, tabs and line breaks anywhere.
QString WithoutBlanks(QStringView text) {
  QString s;
  s.reserve(text.size());
  for (QChar c : text)
    if (!IsBlank(c)) s += c;
  return s;
}

// "&H..." or "&O..." at the start of s: the value, a 16-bit pattern read as
// a signed 16-bit number and a 32-bit pattern as a signed 32-bit one. Empty
// when s does not start that way; NaN when the digits do not fit 32 bits.
std::optional<double> BasedValue(QStringView s, bool wholeText) {
  if (s.size() < 2 || s[0] != u'&') return std::nullopt;
  const QChar kind = s[1].toUpper();
  int base = 0;
  if (kind == u'H') base = 16;
  else if (kind == u'O') base = 8;
  else return std::nullopt;
  std::uint64_t v = 0;
  qsizetype i = 2;
  for (; i < s.size(); ++i) {
    const char16_t c = s[i].toUpper().unicode();
    const int digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
    if (digit < 0 || digit >= base) break;
    v = v * base + static_cast<std::uint64_t>(digit);
    if (v > 0xFFFFFFFFull) return std::numeric_limits<double>::quiet_NaN();
  }
  if (wholeText && (i != s.size() || i == 2)) return std::numeric_limits<double>::quiet_NaN();
  if (v <= 0xFFFF) return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
  return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

std::optional<std::int32_t> Fit(double v, NumberField field) {
  if (!std::isfinite(v)) return std::nullopt;
  const double r = std::nearbyint(v);  // to nearest, ties to even
  const double lo = field == NumberField::Short ? -32768.0 : -2147483648.0;
  const double hi = field == NumberField::Short ? 32767.0 : 2147483647.0;
  if (r < lo || r > hi) return std::nullopt;
  return static_cast<std::int32_t>(r);
}

// Reading stopped at a huge value: NumericValue saturates to the largest
// double, which no field holds.
double LenientRaw(QStringView text) {
  const QString s = WithoutBlanks(text);
  if (const auto based = BasedValue(s, false)) return *based;
  return NumericValue(s);
}

// A root's direct child and its own direct children (the first element of
// each name counts).
struct Section {
  QXmlStreamAttributes attrs;
  QHash<QString, QXmlStreamAttributes> entries;
};

struct Document {
  std::optional<Section> item, roomChip, matchInfo;
};

bool IsGbName(QByteArray name) {
  name = name.toLower();
  return name == "gb2312" || name == "gbk" || name == "gb18030" || name == "cp936" || name == "x-gbk" ||
         name == "euc-cn" || name == "windows-936";
}

// The encoding named in the XML declaration, empty when there is none.
QByteArray DeclaredEncoding(QByteArrayView bytes) {
  const QByteArrayView head = bytes.first(std::min<qsizetype>(bytes.size(), 256));
  if (!head.startsWith("<?xml")) return {};
  const qsizetype end = head.indexOf("?>");
  static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._-]{1,40})[\"']"));
  const QString decl = QString::fromLatin1(head.first(end < 0 ? head.size() : end));
  const auto match = re.match(decl);
  return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

std::optional<Document> Parse(QByteArrayView bytes) {
  QXmlStreamReader r;
  r.setNamespaceProcessing(false);
  QString decoded;
  if (IsGbName(DeclaredEncoding(bytes))) {
    // Decoded here so that the file does not depend on which encodings the
    // XML reader itself knows; the declaration is then not looked at.
    QStringDecoder gbk("GB18030");
    if (!gbk.isValid()) gbk = QStringDecoder("GBK");
    if (!gbk.isValid()) return std::nullopt;
    decoded = gbk.decode(bytes);
    r.addData(decoded);
  } else {
    r.addData(bytes.toByteArray());
  }
  Document doc;
  bool root = false;
  int depth = 0;
  Section *cur = nullptr;
  while (!r.atEnd()) {
    const auto token = r.readNext();
    if (token == QXmlStreamReader::StartElement) {
      ++depth;
      const QString name = r.qualifiedName().toString();
      if (depth == 1) {
        root = true;
      } else if (depth == 2) {
        std::optional<Section> *slot = name == u"item"        ? &doc.item
                                       : name == u"room_chip" ? &doc.roomChip
                                       : name == u"matchinfo" ? &doc.matchInfo
                                                               : nullptr;
        cur = nullptr;
        if (slot != nullptr && !slot->has_value()) {
          slot->emplace();
          (*slot)->attrs = r.attributes();
          cur = &**slot;
        }
      } else if (depth == 3 && cur != nullptr && !cur->entries.contains(name)) {
        cur->entries.insert(name, r.attributes());
      }
    } else if (token == QXmlStreamReader::EndElement) {
      if (depth == 2) cur = nullptr;
      --depth;
    }
  }
  if (r.hasError() || !root) {
    qCInfo(lcMatchConfig) << "configuration file not read:" << r.errorString() << "at line" << r.lineNumber();
    return std::nullopt;
  }
  return doc;
}

// A failed read of one value: what and where, for the log.
struct ReadError {
  QString what;
};

const QXmlStreamAttributes &Entry(const Section &s, const QString &name) {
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
std::int16_t Count(const Section &s) {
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

double LenientValue(QStringView text) { return LenientRaw(text); }

std::optional<std::int32_t> LenientNumber(QStringView text, NumberField field) {
  return Fit(LenientRaw(text), field);
}

std::optional<std::int32_t> StrictNumber(QStringView text, NumberField field) {
  const QString s = text.toString().trimmed();
  if (s.isEmpty()) return std::nullopt;
  if (const auto based = BasedValue(s, true)) return Fit(*based, field);
  static const QRegularExpression re(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
  if (!re.match(s).hasMatch()) return std::nullopt;
  bool ok = false;
  const double v = s.toDouble(&ok);  // C locale: the decimal point is '.'
  if (!ok) return std::nullopt;
  return Fit(v, field);
}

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
  const std::optional<Document> doc = Parse(document);
  if (!doc) return false;
  try {
    if (doc->item) {
      const Section &s = *doc->item;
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
    if (doc->roomChip) {
      const Section &s = *doc->roomChip;
      m.RoomChipNum = Count(s);
      m.RoomChip.assign(static_cast<std::size_t>(m.RoomChipNum) + 1, NameNum{});
      for (int k = 1; k <= m.RoomChipNum; ++k) {
        const auto it = s.entries.constFind(QStringLiteral("roomchipnum%1").arg(k));
        if (it == s.entries.cend()) continue;  // the slot stays empty
        m.RoomChip[k].name = Text(*it, u"id");
        m.RoomChip[k].num = Number(*it, u"num", NumberField::Long);
      }
    }
    if (!doc->matchInfo) return false;
    const Section &s = *doc->matchInfo;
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
