/*
 * These tests check how a match configuration file becomes MatchRecords, and what a damaged or
 * oversized file leaves behind. Most of them build XML in memory: MatchElement and Goods make
 * numbered entries, Matches wraps the match entries in a counted section, and Doc adds the root
 * before ReadAllMatch parses the bytes. The filled lists are indexed from 1, so a size is the
 * count plus one and slot 0 stays spare. Other tests call the fee, prize, picture and number
 * functions directly, and one goes through GetAllMatch with real files in a temporary folder. The
 * last tests load files past the size bounds, counting log warnings and the prize rows that
 * survive.
 */
#include "match/match_config_file.h"

#include "match/match_decoder.h"
#include "match_fakes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <optional>

namespace mj {
namespace {

// A match element with all ten attributes; `extra` replaces or adds some.
QByteArray MatchElement(int k, const QByteArray &attrs = {}) {
  QByteArray e = "<m" + QByteArray::number(k);
  // The id is the text "10" followed by k, so element 1 has id 101 and element 12 has id 1012.
  // Several tests rely on this to tell which entry landed in which slot.
  const QByteArray defaults[][2] = {{"id", "10" + QByteArray::number(k)}, {"na", "Cup"}, {"rm", "daily"},
                                    {"mtype", "1"}, {"ex", "g:500"}, {"ut", "64"}, {"utl", "8"},
                                    {"des", "note"}, {"rl", "rules"}, {"pz", "1;g:1000"}};
  for (const auto &d : defaults) {
    // The leading blank and the equals sign keep the names apart: overriding " ut=" leaves the
    // default utl in place. Without this test an overridden attribute would appear twice, which is
    // not well-formed XML.
    if (!attrs.contains(" " + d[0] + "=")) e += " " + d[0] + "=\"" + d[1] + "\"";
  }
  // The extra attributes go last, so a caller that passes pz at the end knows the element closes
  // right after it. The huge prize test depends on that to lengthen the field.
  return e + attrs + "/>";
}

QByteArray Doc(const QByteArray &inner) { return "<?xml version=\"1.0\"?><cfg>" + inner + "</cfg>"; }
QByteArray Matches(int n, const QByteArray &body) {
  return "<matchinfo n=\"" + QByteArray::number(n) + "\">" + body + "</matchinfo>";
}
// Goods entry gK with goods id `id`.
QByteArray Goods(int k, const QByteArray &id, const QByteArray &more = " price=\"10\"") {
  // The name is built from the id, not from k: Goods(1, "3") is entry g1 with id 3 and name N3.
  // Passing `more` replaces the default price, so a test can leave the price out or add the second
  // price column.
  return "<g" + QByteArray::number(k) + " id=\"" + id + "\" na=\"N" + id + "\" des=\"d\" un=\"U\" sid=\"0\"" + more + "/>";
}

// Slot 0 is spare, so three goods need four slots. Entry 2 has id 0 on purpose: an item whose
// goods part is not a number is expected to resolve to it, as the "G:7" fee case shows.
MatchRecords WithCatalogue() {
  MatchRecords m;
  m.GoodsNum = 3;
  m.GoodsList.resize(4);
  m.GoodsList[1].id = 3;
  m.GoodsList[1].na = QStringLiteral("香烟");
  m.GoodsList[1].un = QStringLiteral("支");
  m.GoodsList[2].id = 0;
  m.GoodsList[2].na = QStringLiteral("零");
  m.GoodsList[2].un = QStringLiteral("个");
  // A second entry of id 3: the first one names the goods.
  m.GoodsList[3].id = 3;
  m.GoodsList[3].na = QStringLiteral("雪茄");
  m.GoodsList[3].un = QStringLiteral("根");
  return m;
}

// The file has neither an item nor a room_chip section, so the goods and stake limits put in
// beforehand must survive the load. A reader that cleared them first would fail the checks at the
// end.
TEST(MatchConfigFile, SmallestFileLoadsAndKeepsGoodsAndStakeLimits) {
  MatchRecords m = WithCatalogue();
  m.RoomChipNum = 1;
  m.RoomChip.resize(2);
  m.RoomChip[1] = {QStringLiteral("other"), 5};
  ASSERT_TRUE(ReadAllMatch(m, 1, Doc(Matches(1, MatchElement(1)))));
  EXPECT_EQ(m.AllMatchNum, 1);
  ASSERT_EQ(m.AllMatch.size(), 2u);
  const AllMatchRec &r = m.AllMatch[1];
  EXPECT_EQ(r.id, 101);
  EXPECT_EQ(r.na, QStringLiteral("Cup"));
  EXPECT_EQ(r.rm, QStringLiteral("daily"));
  EXPECT_EQ(r.mtype, 1);
  // The fee "g:500" is shown as a coin amount; the g stands for coins and needs no catalogue
  // entry.
  EXPECT_EQ(r.exText, QStringLiteral("500金币"));
  EXPECT_EQ(r.ut, 64);
  EXPECT_EQ(r.utl, 8);
  EXPECT_EQ(r.des, QStringLiteral("note"));
  EXPECT_EQ(r.rl, QStringLiteral("rules"));
  ASSERT_EQ(r.PrizeTable.size(), 1u);
  EXPECT_EQ(r.PrizeTable[0][1], QStringLiteral("1000金币"));
  EXPECT_EQ(m.GoodsNum, 3);
  EXPECT_EQ(m.GoodsList[1].na, QStringLiteral("香烟"));
  EXPECT_EQ(m.RoomChipNum, 1);
  EXPECT_EQ(m.RoomChip[1].num, 5);
}

// Entries are found by their numbered tag, not by position: roomchipnum3 comes before roomchipnum1
// and m2 before m1, yet both land in their own slots. The goods section also repeats g1, and the
// first one wins, so its id stays 3 and not 5.
TEST(MatchConfigFile, SectionsAndEntries) {
  MatchRecords m;
  const QByteArray file = Doc("<other/><room_chip n=\"3\"><roomchipnum3 id=\"other\" num=\"9\"/>"
                              "<roomchipnum1 id=\"2\" num=\" 1 5 \"/></room_chip>"
                              "<item n=\"2\">" + Goods(1, "3") + Goods(2, "21") + Goods(1, "5") + Goods(3, "4") + "</item>"
                              "<item n=\"0\"/>" +
                              Matches(2, MatchElement(2, " id=\"7\" ex=\"g:100;3:2\" pz=\"1;g:1000;1:5|2;3:2\"") +
                                             MatchElement(1)));
  ASSERT_TRUE(ReadAllMatch(m, 1, file));
  // The first section of a name counts; g3 is past the count.
  EXPECT_EQ(m.GoodsNum, 2);
  // The section announces two goods, so g3 is left out and the list has 2 + 1 slots. The later
  // empty item section with count 0 must not reset this.
  ASSERT_EQ(m.GoodsList.size(), 3u);
  EXPECT_EQ(m.GoodsList[1].id, 3);
  EXPECT_EQ(m.GoodsList[1].picture, 1567);
  EXPECT_EQ(m.GoodsList[1].price, 10);
  EXPECT_EQ(m.GoodsList[2].picture, 786);
  EXPECT_EQ(m.RoomChipNum, 3);
  ASSERT_EQ(m.RoomChip.size(), 4u);
  EXPECT_EQ(m.RoomChip[1].name, QStringLiteral("2"));
  // Blanks inside a number are dropped, so " 1 5 " is read as 15.
  EXPECT_EQ(m.RoomChip[1].num, 15);
  // No roomchipnum2 is in the file. A gap in the stake limits leaves an empty entry, whereas a
  // missing goods or match entry makes the whole load fail.
  EXPECT_TRUE(m.RoomChip[2].name.isEmpty());
  EXPECT_EQ(m.RoomChip[2].num, 0);
  EXPECT_EQ(m.RoomChip[3].name, QStringLiteral("other"));
  // Document order does not matter; the fee and prizes use the new catalogue.
  EXPECT_EQ(m.AllMatch[1].id, 101);
  EXPECT_EQ(m.AllMatch[2].id, 7);
  // The fee puts the count straight before the name, giving 2N3. The prize text below also puts
  // the unit between them, giving 2UN3.
  EXPECT_EQ(m.AllMatch[2].exText, QStringLiteral("100金币+2N3"));
  ASSERT_EQ(m.AllMatch[2].PrizeTable.size(), 2u);
  // The third column repeats the count of goods 1, here 5, and stays empty for a row without that
  // goods.
  EXPECT_EQ(m.AllMatch[2].PrizeTable[0], (PrizeRow{QStringLiteral("第1名"), QStringLiteral("1000金币+翡翠奖励×5"), "5"}));
  EXPECT_EQ(m.AllMatch[2].PrizeTable[1], (PrizeRow{QStringLiteral("第2名"), "2UN3", ""}));
}

// Ids 1 to 20 map to 1567 plus the id, for example 4 to 1571 and 20 to 1587. Id 3 is the exception
// and maps to 1567 itself. Ids outside that range, zero and negatives included, share picture 786.
TEST(MatchConfigFile, GoodsPictures) {
  const std::pair<int, int> cases[] = {{1, 1568}, {2, 1569}, {3, 1567}, {4, 1571}, {20, 1587}, {21, 786}, {0, 786}, {-4, 786}};
  for (const auto &[id, picture] : cases) EXPECT_EQ(GoodsPicture(id), picture) << id;
}

// Direction 2 reads pricenorth, while 0 and 1 read price. The column in use must be present: a
// file with just the other one fails to load instead of giving a price of 0.
TEST(MatchConfigFile, PriceColumnFollowsDirection) {
  const QByteArray north = Doc("<item n=\"1\">" + Goods(1, "5", " pricenorth=\"30\"") + "</item>" + Matches(1, MatchElement(1)));
  MatchRecords m;
  EXPECT_TRUE(ReadAllMatch(m, 2, north));
  EXPECT_EQ(m.GoodsList[1].price, 30);
  MatchRecords other;
  EXPECT_FALSE(ReadAllMatch(other, 1, north)) << "price is missing";
  EXPECT_EQ(other.AllMatchNum, 0);
  const QByteArray both = Doc("<item n=\"1\">" + Goods(1, "5", " price=\"7\" pricenorth=\"30\"") + "</item>" + Matches(1, MatchElement(1)));
  for (const auto &[direction, price] : {std::pair{0, 7}, std::pair{1, 7}, std::pair{2, 30}}) {
    MatchRecords r;
    ASSERT_TRUE(ReadAllMatch(r, static_cast<std::int16_t>(direction), both));
    EXPECT_EQ(r.GoodsList[1].price, price) << direction;
  }
}

// The goods section is taken over before the matches are looked at, and a failure there does not
// undo it. A caller that gets false can therefore still hold new goods next to an empty match
// list. Both a count of 0 and a missing matchinfo section count as failure.
TEST(MatchConfigFile, NoMatchesFailsAfterGoodsWereRead) {
  for (const QByteArray &tail : {QByteArray(Matches(0, "")), QByteArray()}) {
    MatchRecords m;
    EXPECT_FALSE(ReadAllMatch(m, 1, Doc("<item n=\"1\">" + Goods(1, "3") + "</item>" + tail)));
    EXPECT_EQ(m.GoodsNum, 1);
    EXPECT_EQ(m.AllMatchNum, 0);
    // The one remaining element is the spare slot 0.
    EXPECT_EQ(m.AllMatch.size(), 1u);
  }
}

// Two kinds of bad item behave differently. An item that is not exactly two parts, such as an
// empty one, "x" or "g:1:2", ends the text, and what came before it stays. An item with an unknown
// goods id, such as "9:1", is skipped and reading goes on. A coin amount of 0 is still shown.
// Uppercase G is not the coin mark, so "G:7" falls to goods id 0.
TEST(MatchConfigFile, EntryFeeTexts) {
  const MatchRecords m = WithCatalogue();
  const std::pair<const char *, QString> cases[] = {
      {"", ""},
      {"g:500;3:2", QStringLiteral("500金币+2香烟")},
      {"g:100;;3:1", QStringLiteral("100金币")},
      {"g:100;x;3:1", QStringLiteral("100金币")},
      {"g:0", QStringLiteral("0金币")},
      {" g:5 ; 3:1 ", QStringLiteral("5金币+1香烟")},
      {"9:1;g:5", QStringLiteral("5金币")},
      {"G:7", QStringLiteral("7零")},
      {"g:1:2;g:3", ""},
  };
  for (const auto &[ex, text] : cases) EXPECT_EQ(BuildExText(QString::fromUtf8(ex), m), text) << ex;
}

// Rows are split at bars and items at semicolons, with the place as the first item. A row without
// a place or without any semicolon becomes an empty row but still takes its position, so
// "1;g:100|2;g:50|" gives three rows. A coin prize of 0 is skipped here, unlike in the entry fee.
// With several items of goods 1, the text lists them all but the third column keeps the last
// count: "1;1:2;1:7" gives 7.
TEST(MatchConfigFile, PrizeTables) {
  const MatchRecords m = WithCatalogue();
  struct Case {
    const char *pz;
    PrizeTable rows;
  };
  const QString first = QStringLiteral("第1名");
  const Case cases[] = {
      {"1;g:1000;1:5", {{first, QStringLiteral("1000金币+翡翠奖励×5"), "5"}}},
      {"1;g:100|2;g:50|", {{first, QStringLiteral("100金币"), ""}, {QStringLiteral("第2名"), QStringLiteral("50金币"), ""}, {}}},
      {"3;g:0;g:20", {{QStringLiteral("第3名"), QStringLiteral("20金币"), ""}}},
      {"1;9:1:2;g:5", {{first, "", ""}}},
      {"1;3:2", {{first, QStringLiteral("2支香烟"), ""}}},
      {"1;1:2;1:7", {{first, QStringLiteral("翡翠奖励×2+翡翠奖励×7"), "7"}}},
      {"1;", {{first, "", ""}}},
      {"1", {{}}},
      {";g:1|2;g:2", {{}, {}}},
      {" |1;g:1", {{}, {}}},
      {"1-3;G:4;77:1", {{QStringLiteral("第1-3名"), QStringLiteral("4个零"), ""}}},
  };
  // Whole tables are compared, so a lost or additional empty row fails a case just as a wrong text
  // does.
  for (const Case &c : cases) EXPECT_EQ(BuildPrizeTable(QString::fromUtf8(c.pz), m), c.rows) << c.pz;
}

// The lenient reading drops blanks, even between digits, stops at the first character that does
// not fit and gives 0 when nothing was read. The strict one accepts blanks around the number but
// refuses inner blanks, trailing letters and empty text. Both return no value when the result does
// not fit the field, so leniency does not extend to overflow.
TEST(MatchConfigFile, LenientAndStrictNumbers) {
  using N = std::optional<std::int32_t>;
  struct Case {
    const char *text;
    NumberField field;
    N lenient, strict;
  };
  const NumberField S = NumberField::Short, L = NumberField::Long;
  // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and .5 gives 0. Hexadecimal
  // digits fill the 16 bits of a Short, so &hFFFF is -1, while decimal 32768 is out of range.
  // &H123456789 has nine digits and does not fit 32 bits.
  const Case cases[] = {
      {"12", S, 12, 12},
      {" 1 2\t\n", S, 12, std::nullopt},
      {" 12 ", S, 12, 12},
      {"12abc", S, 12, std::nullopt},
      {"abc", S, 0, std::nullopt},
      {"", S, 0, std::nullopt},
      {"2.5", S, 2, 2},
      {"3.5", S, 4, 4},
      {"-2.5", S, -2, -2},
      {"1e3", S, 1000, 1000},
      {"&H10", S, 16, 16},
      {"&hFFFF", S, -1, -1},
      {"&O17", S, 15, 15},
      {"&H1G", S, 1, std::nullopt},
      {"32767", S, 32767, 32767},
      {"32768", S, std::nullopt, std::nullopt},
      {"-32768", S, -32768, -32768},
      {"70000", L, 70000, 70000},
      {"2147483647", L, 2147483647, 2147483647},
      {"2147483648", L, std::nullopt, std::nullopt},
      {"1e400", L, std::nullopt, std::nullopt},
      {"&H123456789", L, std::nullopt, std::nullopt},
      {"+7", L, 7, 7},
      {".5", L, 0, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(LenientNumber(QString::fromUtf8(c.text), c.field), c.lenient) << "lenient " << c.text;
    EXPECT_EQ(StrictNumber(QString::fromUtf8(c.text), c.field), c.strict) << "strict " << c.text;
  }
}

// GB18030 extends GBK, which extends GB2312, and these characters have the same bytes in all
// three. One encoder can therefore produce the bytes for each declared name. The file also leaves
// rm, des and rl empty, which is accepted: those attributes have to be present but may hold
// nothing.
TEST(MatchConfigFile, GbkFileReadsItsChineseTexts) {
  const QString name = QStringLiteral("新手赛");
  const QString goods = QStringLiteral("香烟");
  for (const char *encoding : {"gb2312", "GBK", "gb18030"}) {
    QStringEncoder toGbk("GB18030");
    // A QStringEncoder made from a name is invalid when Qt has no such codec in this build.
    // Stopping here keeps that from looking like a reader error.
    ASSERT_TRUE(toGbk.isValid());
    // The three-argument arg call replaces the place markers in one pass, so a text that was put
    // in is not searched for markers again.
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><cfg><item n=\"1\"><g1 id=\"3\" na=\"%2\" des=\"\" un=\"支\" sid=\"0\" price=\"1\"/></item>"
                                        "<matchinfo n=\"1\"><m1 id=\"1\" na=\"%3\" rm=\"\" mtype=\"1\" ex=\"3:2\" ut=\"1\" utl=\"1\" des=\"\" rl=\"\" pz=\"1;3:1\"/></matchinfo></cfg>")
                             .arg(QString::fromLatin1(encoding), goods, name);
    const QByteArray bytes = toGbk.encode(text);
    MatchRecords m;
    ASSERT_TRUE(ReadAllMatch(m, 1, bytes)) << encoding;
    EXPECT_EQ(m.AllMatch[1].na, name);
    EXPECT_EQ(m.AllMatch[1].exText, QStringLiteral("2香烟"));
    EXPECT_EQ(m.AllMatch[1].PrizeTable[0][1], QStringLiteral("1支香烟"));
  }
}

// Any of these inputs must make the load fail as a whole; no partly read match list may stay. The
// entries range from broken XML to well-formed files whose counts, attributes or numbers are not
// acceptable.
TEST(MatchConfigFile, MalformedFilesFailWithNoMatches) {
  // Each entity repeats the one before it ten times, so &f; stands for 100,000 copies of the text
  // of a. The load has to fail instead of expanding it into the name.
  const QByteArray bomb =
      "<?xml version=\"1.0\"?><!DOCTYPE cfg [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
      "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
      "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]><cfg>" +
      Matches(1, MatchElement(1, " na=\"&f;\"")) + "</cfg>";
  // The name refers to an entity whose text lies in another file on disk. The load must fail, not
  // pull that text in.
  const QByteArray external = "<?xml version=\"1.0\"?><!DOCTYPE cfg [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><cfg>" +
                              Matches(1, MatchElement(1, " na=\"&e;\"")) + "</cfg>";
  // The mtype cases show that this field is read strictly: "x1" and the empty text would both pass
  // as 0 under the lenient reading. The count 40000 is above 32767 and fails, whereas a count that
  // fits 16 bits but exceeds the entry bounds is cut down, as a later test shows.
  const std::pair<const char *, QByteArray> cases[] = {
      {"empty", ""},
      {"not xml", "hello"},
      {"unclosed", "<cfg>" + Matches(1, MatchElement(1))},
      {"two roots", Doc(Matches(1, MatchElement(1))) + "<x/>"},
      {"entity bomb", bomb},
      {"external entity", external},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-nothing\"?><cfg>" + Matches(1, MatchElement(1)) + "</cfg>"},
      {"missing m2", Doc(Matches(2, MatchElement(1)))},
      {"missing attribute", Doc(Matches(1, "<m1 id=\"1\"/>"))},
      {"negative count", Doc(Matches(-1, MatchElement(1)))},
      {"count too large", Doc(Matches(40000, MatchElement(1)))},
      {"number too large", Doc(Matches(1, MatchElement(1, " ut=\"3000000000\"")))},
      {"mtype not a number", Doc(Matches(1, MatchElement(1, " mtype=\"x1\"")))},
      {"mtype empty", Doc(Matches(1, MatchElement(1, " mtype=\"\"")))},
      {"mtype too large", Doc(Matches(1, MatchElement(1, " mtype=\"40000\"")))},
      {"empty pz", Doc(Matches(1, MatchElement(1, " pz=\"\"")))},
      {"missing goods entry", Doc("<item n=\"2\">" + Goods(1, "1") + "</item>" + Matches(1, MatchElement(1)))},
      {"bad room chip number", Doc("<room_chip n=\"1\"><roomchipnum1 id=\"1\" num=\"9e99\"/></room_chip>" + Matches(1, MatchElement(1)))},
  };
  for (const auto &[what, bytes] : cases) {
    MatchRecords m;
    // The records start with one match from an earlier load, so the checks below prove that a
    // failure clears old matches and does not merely add none.
    m.AllMatchNum = 1;
    m.AllMatch.resize(2);
    EXPECT_FALSE(ReadAllMatch(m, 1, bytes)) << what;
    EXPECT_EQ(m.AllMatchNum, 0) << what;
    EXPECT_EQ(m.AllMatch.size(), 1u) << what;
  }
}

// The steps share one MatchRecords and one folder, and their order matters: the link is tried
// after a successful load, so the final count of 0 shows that the failure cleared that match.
TEST(MatchConfigFile, ReadsTheNamedFileOfTheFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  MatchRecords m;
  EXPECT_FALSE(GetAllMatch(m, 1, dir.path())) << "no name";
  // A name of blanks only names no file, even one of that name.
  m.MatchFileName = QStringLiteral("  ");
  // The file really exists under the blank name and holds a good configuration. The refusal can
  // then come from the name alone and not from a file that was not found.
  QFile blanks(dir.filePath(m.MatchFileName));
  ASSERT_TRUE(blanks.open(QIODevice::WriteOnly));
  blanks.write(Doc(Matches(1, MatchElement(1))));
  blanks.close();
  EXPECT_FALSE(GetAllMatch(m, 1, dir.path())) << "blanks only";
  m.MatchFileName = QStringLiteral("cfg.xml");
  EXPECT_FALSE(GetAllMatch(m, 1, dir.path())) << "no file";
  QFile f(dir.filePath(QStringLiteral("cfg.xml")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Doc(Matches(1, MatchElement(1))));
  f.close();
  EXPECT_TRUE(GetAllMatch(m, 1, dir.path()));
  EXPECT_EQ(m.AllMatchNum, 1);
  // QFile::link does not replace an existing file, so the good file has to go before a link can
  // take its name.
  ASSERT_TRUE(QFile::remove(f.fileName()));
  ASSERT_TRUE(QFile::link(QStringLiteral("/etc/hostname"), f.fileName()));
  EXPECT_FALSE(GetAllMatch(m, 1, dir.path())) << "a link is not the client's file";
  EXPECT_EQ(m.AllMatchNum, 0);
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub.xml")));
  m.MatchFileName = QStringLiteral("sub.xml");
  EXPECT_FALSE(GetAllMatch(m, 1, dir.path())) << "a folder";
}

// ------------------------------------------------- what a file may make

// Warnings of the configuration reader while one is installed.
class ConfigWarnings {
 public:
  ConfigWarnings() {
    // Qt takes a plain function as handler, so the counter has to be static. It is reset here so
    // that a later instance does not start with the warnings of an earlier one.
    count_ = 0;
    previous_ = qInstallMessageHandler(&Handle);
  }
  ~ConfigWarnings() { qInstallMessageHandler(previous_); }
  int count() const { return count_; }

 private:
  static void Handle(QtMsgType type, const QMessageLogContext &context, const QString &) {
    // Both the level and the logging category must match, so warnings from Qt itself or from other
    // parts of the program do not change the count.
    if (type == QtWarningMsg && QLatin1String(context.category) == QLatin1String("mj.match.config")) ++count_;
  }
  static inline int count_ = 0;
  QtMessageHandler previous_;
};

// Prize rows kept in the definitions, the announced matches (coming and
// finished rounds) and the display rows, and the characters their texts
// hold (shared texts counted each time).
struct Kept {
  std::size_t rows = 0;
  std::size_t chars = 0;
};
// Adds up every prize table reachable from the records. Spare slots are walked too, but their
// empty tables add nothing. A text shared between tables is counted once per table, so the sum is
// an upper limit on what is really stored.
Kept KeptPrizes(const MatchRecords &m) {
  Kept k;
  const auto add = [&k](const PrizeTable &t) {
    k.rows += t.size();
    for (const PrizeRow &r : t)
      for (const QString &s : r) k.chars += static_cast<std::size_t>(s.size());
  };
  for (const AllMatchRec &a : m.AllMatch) add(a.PrizeTable);
  for (const auto *table : {&m.CurMatch, &m.CurMatchShow}) {
    for (const CurMatchRec &c : *table) {
      add(c.PrizeTable);
      add(c.LastPrizeTable);
    }
  }
  return k;
}

// A file at the size limit whose one match has about 4.19 million prize
// rows, then a match list naming that match 18 times, the player's states,
// the round's end and its champion: every table stays within its bound.
TEST(MatchConfigFile, AHugePrizeFieldStaysBoundedThroughTheMatchList) {
  const QByteArray head = "<?xml version=\"1.0\"?><cfg><matchinfo n=\"1\">";
  const QByteArray tail = "\"/></matchinfo></cfg>";
  QByteArray element = MatchElement(1, " id=\"5\" pz=\"1;g:100;3:2|2;g:50");
  element.chop(2);  // the element ends with the prize field
  // The bars fill exactly what the head, the element and the tail leave free, so the file sits on
  // the size limit and is not refused for its length. The tail then supplies the closing quote
  // that the element lacks. Each bar begins another, empty, prize row.
  const qsizetype pipes = kMatchConfigMaxBytes - head.size() - element.size() - tail.size();
  const QByteArray file = head + element + QByteArray(pipes, '|') + tail;
  ASSERT_EQ(file.size(), kMatchConfigMaxBytes);
  ASSERT_GT(pipes, 4'190'000);

  testing::MatchEnvFixture f;
  f.m.GoodsNum = 1;
  f.m.GoodsList.resize(2);
  f.m.GoodsList[1].id = 3;
  f.m.GoodsList[1].na = QStringLiteral("香烟");
  f.m.GoodsList[1].un = QStringLiteral("支");
  {
    // The inner scope ends before the match commands are decoded, so the count covers this load
    // alone. Millions of dropped rows must still give a single warning.
    ConfigWarnings warnings;
    ASSERT_TRUE(ReadAllMatch(f.m, 1, file));
    EXPECT_EQ(warnings.count(), 1);
  }
  ASSERT_EQ(f.m.AllMatchNum, 1);
  const PrizeTable &rows = f.m.AllMatch[1].PrizeTable;
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kConfigMaxPrizeRows));
  EXPECT_EQ(rows[0], (PrizeRow{QStringLiteral("第1名"), QStringLiteral("100金币+2支香烟"), QString()}));
  EXPECT_EQ(rows[1], (PrizeRow{QStringLiteral("第2名"), QStringLiteral("50金币"), QString()}));
  EXPECT_EQ(rows[2], PrizeRow{});
  EXPECT_LE(f.m.AllMatch[1].pz.size(), kConfigMaxText);

  // These fields put the records in the state of a configuration that was announced, fetched and
  // read, so that the commands below can build the list from it.
  f.m.MatchCfgUrl = QStringLiteral("http://127.0.0.1/m.xml");
  f.m.Md5_Server = QStringLiteral("00112233445566778899aabbccddeeff");
  f.m.MatchCfgOk = true;
  f.m.MatchCfgRead = true;
  testing::MatchFrame list(82);
  list.U8(16, 18);
  for (int i = 0; i < 18; ++i) {
    // The count is at byte 16 and the entries follow from byte 17, 14 bytes apart. The eighteenth
    // starts at 17 + 14 * 17 = 255. All of them name match 5 with the same time, so each one
    // refers to the same large definition.
    const int b = 17 + 14 * i;
    list.U32(b, 5).U32(b + 4, testing::At(10, 0)).U32(b + 8, 1800).U16(b + 12, 2);
  }
  MsgDecode_Match(f.env, list);
  ASSERT_EQ(f.m.CurMatchNum, 18);
  MsgDecode_Match(f.env, testing::MatchFrame(74).U8(16, 1).U32(17, 5).U32(21, testing::At(10, 0)));
  ASSERT_TRUE(f.m.MatchListOk);
  ASSERT_EQ(f.m.CurMatchShowNum, 18);
  MsgDecode_Match(f.env, testing::MatchFrame(75).U32(16, 5).U32(20, testing::At(10, 0)).U8(24, 2));
  MsgDecode_Match(f.env, testing::MatchFrame(89).U32(16, 5).U32(20, testing::At(10, 0)).Text(24, "w").Text(56, "p"));
  // The finished round keeps its own prize table, and it must respect the same row limit as the
  // definition.
  EXPECT_EQ(f.Cur(1).LastPrizeTable.size(), static_cast<std::size_t>(kConfigMaxPrizeRows));
  EXPECT_EQ(f.Cur(1).LastPrizeTable[0][1], QStringLiteral("100金币+2支香烟"));
  ASSERT_GE(f.m.CurMatchShowNum, 1);

  // The definition, 18 matches with their coming and finished rounds, and
  // at most two display rows each: 109 tables of at most 64 rows.
  const Kept kept = KeptPrizes(f.m);
  // Recorded properties go into the test report, which lets the real totals be followed even while
  // the limits below hold.
  RecordProperty("prize_rows_kept", static_cast<int>(kept.rows));
  RecordProperty("prize_chars_kept", static_cast<int>(kept.chars));
  const std::size_t tables = 1 + 2 * 18 + 2 * 2 * 18;
  EXPECT_LE(kept.rows, tables * kConfigMaxPrizeRows);
  // A row has three texts, each within the limit for a built line, hence the factor 3.
  EXPECT_LE(kept.chars, kept.rows * 3 * kConfigMaxLineText);
}

// Sections, rows, items and texts past their bounds: the first entries are
// kept and the load logs once.
TEST(MatchConfigFile, EntriesPastTheBoundsAreNotKept) {
  QByteArray matches, goods, chips;
  // Matches, goods and prize rows run a few entries past their bounds, and the stake limits
  // announce 32767. All of this happens in one load, which must still succeed and log once.
  for (int k = 1; k <= kConfigMaxMatches + 10; ++k) matches += MatchElement(k);
  for (int k = 1; k <= kConfigMaxGoods + 10; ++k) goods += Goods(k, QByteArray::number(k));
  QByteArray pz = "1;g:1";
  for (int j = 2; j <= kConfigMaxPrizeRows + 6; ++j) pz += "|" + QByteArray::number(j) + ";g:1";
  MatchRecords m;
  {
    ConfigWarnings warnings;
    ASSERT_TRUE(ReadAllMatch(
        m, 1,
        Doc("<item n=\"" + QByteArray::number(kConfigMaxGoods + 10) + "\">" + goods + "</item>" +
            "<room_chip n=\"32767\"><roomchipnum1 id=\"other\" num=\"9\"/></room_chip>" +
            Matches(kConfigMaxMatches + 10, matches).replace("pz=\"1;g:1000\"", "pz=\"" + pz + "\""))));
    EXPECT_EQ(warnings.count(), 1);
  }
  EXPECT_EQ(m.AllMatchNum, kConfigMaxMatches);
  EXPECT_EQ(m.AllMatch.size(), static_cast<std::size_t>(kConfigMaxMatches) + 1);
  // The last slot holds the entry whose number equals the bound, which shows that the surplus was
  // cut from the end.
  EXPECT_EQ(m.AllMatch.back().id, ("10" + QByteArray::number(kConfigMaxMatches)).toInt());
  EXPECT_EQ(m.GoodsNum, kConfigMaxGoods);
  EXPECT_EQ(m.GoodsList.size(), static_cast<std::size_t>(kConfigMaxGoods) + 1);
  EXPECT_EQ(m.RoomChipNum, kConfigMaxRoomChips);
  EXPECT_EQ(m.RoomChip.size(), static_cast<std::size_t>(kConfigMaxRoomChips) + 1);
  EXPECT_EQ(m.RoomChip[1].num, 9);
  const PrizeTable &rows = m.AllMatch[1].PrizeTable;
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kConfigMaxPrizeRows));
  EXPECT_EQ(rows.back()[0], QStringLiteral("第%1名").arg(kConfigMaxPrizeRows));

  // Texts: one as read keeps its first characters, never half of a pair of
  // surrogates; one built for a line keeps the first items that fit.
  const QString longName = QString(kConfigMaxText - 1, u'a') + QStringLiteral("\U0001F600");
  QByteArray manyItems = "1";
  for (int i = 0; i < 200; ++i) manyItems += ";g:7";
  MatchRecords t;
  {
    ConfigWarnings warnings;
    ASSERT_TRUE(ReadAllMatch(t, 1,
                             Doc(Matches(1, MatchElement(1, " na=\"" + longName.toUtf8() + "\" ex=\"" +
                                                                manyItems.mid(2) + "\" pz=\"" + manyItems + "\"")))));
    EXPECT_EQ(warnings.count(), 1);
  }
  EXPECT_EQ(t.AllMatch[1].na, QString(kConfigMaxText - 1, u'a'));
  EXPECT_LE(t.AllMatch[1].exText.size(), kConfigMaxLineText);
  EXPECT_TRUE(t.AllMatch[1].exText.startsWith(QStringLiteral("7金币+7金币+")));
  const PrizeRow &row = t.AllMatch[1].PrizeTable[0];
  EXPECT_LE(row[1].size(), kConfigMaxLineText);
  EXPECT_TRUE(row[1].startsWith(QStringLiteral("7金币+7金币+")));

  // A file within every bound logs nothing.
  ConfigWarnings warnings;
  MatchRecords w;
  ASSERT_TRUE(ReadAllMatch(w, 1, Doc(Matches(1, MatchElement(1)))));
  EXPECT_EQ(warnings.count(), 0);
}

}  // namespace
}  // namespace mj
