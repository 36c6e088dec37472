/*
 * Checks reading and writing of INI text, first on byte arrays and then through classIniFile on
 * real files. IniValue looks up a key, IniWithValue returns the content with one key changed, and
 * IniWithValues does so for several keys in one pass. Content is GBK bytes while names and values
 * are QString, so the helpers U and G build both sides from UTF-8 literals. The file tests set a
 * path with INIFileName before they read or write, and compare the bytes on disk as well as the
 * values read back.
 */
#include "session/ini_file.h"

#include "session/text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mj {
namespace {

QString U(const char *utf8) { return QString::fromUtf8(utf8); }
QByteArray G(const char *utf8) { return ToGbk(U(utf8)); }

TEST(IniRead, BehavesLikeTheProfileFunctions) {
  struct Case {
    const char *what;
    QByteArray content;
    const char *section;
    const char *key;
    QString value;
  };
  const QByteArray video("[vidiosetting]\r\nvidiovalue=1\r\n");
  // An empty QString equals a null one, so the cases that expect QString() do not tell a missing
  // key from an empty value. The NUL case passes its length because a plain literal would end at
  // the first NUL.
  const Case cases[] = {
      {"plain", video, "vidiosetting", "vidiovalue", U("1")},
      {"names without case", "[Video]\r\nVidioValue = 1 \r\n", "VIDEO", "vidiovalue", U("1")},
      {"blanks around names and values", "  [ sec ]  \r\n\t key \t=   some value   \r\n", "sec", "key", U("some value")},
      {"blanks around the asked names", video, " vidiosetting\t", "  vidiovalue ", U("1")},
      {"missing key", video, "vidiosetting", "other", QString()},
      {"missing section", video, "other", "vidiovalue", QString()},
      {"empty file", QByteArray(), "s", "k", QString()},
      {"key line without '='", "[s]\r\nk\r\n", "s", "k", QString()},
      {"value holds '='", "[s]\r\nk = a = b\r\n", "s", "k", U("a = b")},
      {"double quotes removed", "[s]\r\nk=\"x y\"\r\n", "s", "k", U("x y")},
      {"single quotes removed", "[s]\r\nk='x'\r\n", "s", "k", U("x")},
      // The buffer is trimmed with the value's NUL still in it: blanks before
      // the NUL stay, blanks at the start go.
      {"blanks inside quotes", "[s]\r\nk=\"  x  \"\r\n", "s", "k", U("x  ")},
      {"unmatched quote kept", "[s]\r\nk=\"x\r\n", "s", "k", U("\"x")},
      {"empty quotes", "[s]\r\nk=''\r\n", "s", "k", QString()},
      {"NULs removed", QByteArray("[s]\r\nk=a\0b\0\r\n", 12), "s", "k", U("ab")},
      {"score history keys", "[juNum:7]\r\ncount( 0 )=2\r\ncount( 0 )( 12 )=line twelve\r\ncount( 3 ) ForeColor=255\r\n",
       "juNum:7", "count( 0 )( 12 )", U("line twelve")},
      {"key with blanks inside", "[juNum:7]\r\ncount( 3 ) ForeColor=255\r\n", "JUNUM:7", "COUNT( 3 ) FORECOLOR", U("255")},
      {"similar key does not match", "[juNum:7]\r\ncount( 0 )( 1 )=x\r\n", "juNum:7", "count( 0 )", QString()},
      {"first matching section only", "[a]\r\nk=1\r\n[A]\r\nk=2\r\n", "a", "k", U("1")},
      {"first matching key only", "[a]\r\nk=1\r\nK=2\r\n", "a", "k", U("1")},
      {"keys before any section belong to none", "k=1\r\n[a]\r\n", "a", "k", QString()},
      {"line feeds only", "[a]\nk=1\n", "a", "k", U("1")},
      {"no final line break", "[a]\r\nk=1", "a", "k", U("1")},
      {"header without ']' is no section", "[a\r\nk=1\r\n", "a", "k", QString()},
      {"GBK names and value", G("[节]\r\n名=你好\r\n"), "节", "名", U("你好")},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(IniValue(c.content, U(c.section), U(c.key)), c.value) << c.what;
  }
}

TEST(IniRead, LongValuesAreCutAt1023BytesOnACharacterBoundary) {
  struct Case {
    QString stored;
    QString read;
  };
  // The limit counts GBK bytes, and each of these Chinese characters takes two. One letter and 511
  // characters make 1 + 1022 = 1023 bytes. Two letters and 510 characters make 1022, and the next
  // byte would be half a character, so the value ends there.
  const Case cases[] = {
      {QString(1023, u'a'), QString(1023, u'a')},
      {QString(1100, u'a'), QString(1023, u'a')},
      {U("a") + U("你").repeated(600), U("a") + U("你").repeated(511)},   // exactly 1023 bytes
      {U("aa") + U("你").repeated(600), U("aa") + U("你").repeated(510)},  // half a character is dropped
  };
  for (const Case &c : cases) {
    const QByteArray content = "[s]\r\nk=" + ToGbk(c.stored) + "\r\n";
    const QString got = IniValue(content, u"s", u"k");
    EXPECT_EQ(got, c.read) << c.stored.size();
    // The result is encoded again because its length in characters says little: the third case has
    // 512 characters but 1023 bytes.
    EXPECT_LE(ToGbk(got).size(), kIniValueMaxBytes);
  }
}

TEST(IniWrite, ChangesOneLineAndKeepsTheOthers) {
  const QByteArray file =
      "; written by hand\r\n[Sec]\r\nKey = old\r\nother=1\r\n\r\n[T]\r\nx=2\r\n";
  struct Case {
    const char *what;
    QByteArray content;
    const char *section;
    const char *key;
    QString value;
    QByteArray out;
  };
  // A replaced line keeps the key as the file spells it but loses the blanks around '='. A new key
  // goes after the last line of its section that is not blank, so the blank line before [T] stays
  // where it was. Added lines follow the file's own line breaks, and an empty file gets CR LF.
  // Each CR or LF inside a value turns into one blank, so CR LF leaves two; otherwise the value
  // could start a section of its own.
  const Case cases[] = {
      {"replaces the value, keeps the key's spelling", file, "sec", "KEY", U("new"),
       "; written by hand\r\n[Sec]\r\nKey=new\r\nother=1\r\n\r\n[T]\r\nx=2\r\n"},
      {"new key after the section's last line", file, "SEC", "k2", U("v"),
       "; written by hand\r\n[Sec]\r\nKey = old\r\nother=1\r\nk2=v\r\n\r\n[T]\r\nx=2\r\n"},
      {"new key in the last section", file, "t", "y", U("3"),
       "; written by hand\r\n[Sec]\r\nKey = old\r\nother=1\r\n\r\n[T]\r\nx=2\r\ny=3\r\n"},
      {"new section at the end", file, "juNum:7", "count( 0 )( 12 )", U("line"),
       file + "[juNum:7]\r\ncount( 0 )( 12 )=line\r\n"},
      {"empty file", QByteArray(), "s", "k", U("v"), "[s]\r\nk=v\r\n"},
      {"file without a final line break", "[s]\r\na=1", "s", "b", U("2"), "[s]\r\na=1\r\nb=2\r\n"},
      {"new section after a file without a final break", "[s]\r\na=1", "t", "b", U("2"),
       "[s]\r\na=1\r\n[t]\r\nb=2\r\n"},
      {"replacing the last line keeps its missing break", "[s]\r\na=1", "s", "a", U("9"), "[s]\r\na=9"},
      {"file ending in a lone carriage return", "[s]\r\na=1\r", "s", "b", U("2"), "[s]\r\na=1\r\r\nb=2\r\n"},
      {"line feed files stay so", "[s]\na=1\n", "s", "b", U("2"), "[s]\na=1\nb=2\n"},
      {"asked names are trimmed", "[s]\r\na=1\r\n", " s ", " b ", U("2"), "[s]\r\na=1\r\nb=2\r\n"},
      {"empty value", "[s]\r\na=1\r\n", "s", "a", QString(), "[s]\r\na=\r\n"},
      {"GBK value", QByteArray(), "s", "k", U("你好"), "[s]\r\nk=\xC4\xE3\xBA\xC3\r\n"},
      {"a value never adds lines", QByteArray(), "s", "k", U("a\r\n[evil]\nx=1"), "[s]\r\nk=a  [evil] x=1\r\n"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(IniWithValue(c.content, U(c.section), U(c.key), c.value), c.out) << c.what;
  }
}

TEST(IniWrite, WhatIsWrittenReadsBack) {
  const QString values[] = {U("1"), U("你好 世界"), QString(300, u'x'), U("  padded  ")};
  QByteArray content = "[other]\r\nk=keep\r\n";
  for (const QString &v : values) {
    // The content is carried from round to round, so each write after the first replaces an
    // existing value, shorter or longer than the new one.
    content = IniWithValue(content, u"s", u"k", v);
    // Blanks at the ends are written but trimmed on reading, so a padded value does not come back
    // as it was given.
    EXPECT_EQ(IniValue(content, u"s", u"k"), v.trimmed());
    EXPECT_EQ(IniValue(content, u"other", u"k"), U("keep"));
  }
}

// Writing several keys at once gives the bytes that writing them one by
// one gives, whatever the file looks like.
TEST(IniWrite, SeveralKeysAtOnceMatchOneByOne) {
  const QByteArray contents[] = {
      QByteArray(),
      "[s]\r\na=1\r\n",
      "[s]\r\na=1",                      // no final break
      "[s]\r\n\r\n[t]\r\nb=2\r\n",  // empty section before another
      "[t]\nb=2\n[S]\nA=1\n\n\nc=3\n[s]\na=9\n",  // line feeds, case, blanks, a second [s]
      "[t]\r\nb=2",                      // no such section, no final break
  };
  // The list repeats names on purpose: "a" and "A" are one key, as are " new1 " and "NEW1". The
  // later value has to win, while a new key keeps its first spelling and place.
  const std::vector<std::pair<QString, QString>> values = {
      {U("a"), U("x")}, {U(" new1 "), U("y")}, {U("c"), U("z")}, {U("new2"), U("你好")},
      {U("A"), U("again")}, {U("NEW1"), U("later")}, {U("k"), U("a\r\n[evil]")},
  };
  for (const QByteArray &content : contents) {
    // The reference result: each write sees the outcome of the one before it.
    QByteArray oneByOne = content;
    for (const auto &[k, v] : values) oneByOne = IniWithValue(oneByOne, u"s", k, v);
    EXPECT_EQ(IniWithValues(content, u"s", values), oneByOne) << content.toStdString();
  }
  // An empty list returns the content byte for byte; not even the missing final break is added.
  EXPECT_EQ(IniWithValues("[s]\r\na=1", u"s", {}), QByteArray("[s]\r\na=1"));
  // A file ending in a lone carriage return keeps it on the rewritten line.
  const QByteArray cr = IniWithValues("[s]\r\na=1\r", u"s", values);
  // The CR belongs to the line's content and not to its break, so a=again is followed by that CR
  // and then by CR LF. New keys follow in the order of their first mention, new1 with its last
  // value.
  EXPECT_EQ(cr, QByteArray("[s]\r\na=again\r\r\nnew1=later\r\nc=z\r\nnew2=\xC4\xE3\xBA\xC3\r\nk=a  [evil]\r\n"));
  EXPECT_EQ(IniValue(cr, u"s", u"new1"), U("later"));
}

// Each test gets its own temporary folder, which is removed with the fixture, so no file carries
// over between tests.
class IniFileTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(IniFileTest, MissingFileReadsEmptyAndWriteCreatesIt) {
  classIniFile ini;
  ini.INIFileName(Path("vidiosetting.ini"));
  EXPECT_EQ(ini.GetIniKey(U("vidiosetting"), U("vidiovalue")), QString());
  ini.WriteIniKey(U("vidiosetting"), U("vidiovalue"), U("1"));
  EXPECT_EQ(ini.GetIniKey(U("vidiosetting"), U("vidiovalue")), U("1"));
  QFile f(Path("vidiosetting.ini"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file is opened here separately from ini, so the bytes must have reached the disk by the
  // time WriteIniKey returns.
  EXPECT_EQ(f.readAll(), QByteArray("[vidiosetting]\r\nvidiovalue=1\r\n"));
}

TEST_F(IniFileTest, ScoreHistoryShapesRoundTrip) {
  classIniFile ini;
  ini.INIFileName(Path("info.mh"));
  // The names written here begin alike, so a lookup that matched prefixes would mix them up. The
  // last read asks for a section that was not written.
  ini.WriteIniKey(U("juNum:3"), U("count( 0 )"), U("2"));
  ini.WriteIniKey(U("juNum:3"), U("count( 0 )( 0 )"), U("   header"));
  ini.WriteIniKey(U("juNum:3"), U("count( 0 )( 1 )"), QString());
  ini.WriteIniKey(U("juNum:3"), U("count( 0 ) ForeColor"), U("255"));
  ini.WriteIniKey(U("juNum:4"), U("count( 0 )"), U("5"));
  EXPECT_EQ(ini.GetIniKey(U("juNum:3"), U("count( 0 )")), U("2"));
  EXPECT_EQ(ini.GetIniKey(U("juNum:3"), U("count( 0 )( 0 )")), U("header"));
  EXPECT_EQ(ini.GetIniKey(U("juNum:3"), U("count( 0 )( 1 )")), QString());
  EXPECT_EQ(ini.GetIniKey(U("juNum:3"), U("count( 0 ) ForeColor")), U("255"));
  EXPECT_EQ(ini.GetIniKey(U("juNum:4"), U("count( 0 )")), U("5"));
  EXPECT_EQ(ini.GetIniKey(U("juNum:5"), U("count( 0 )")), QString());
}

TEST_F(IniFileTest, NoPathOrNoFolderDoesNothing) {
  classIniFile none;
  none.WriteIniKey(U("s"), U("k"), U("v"));
  EXPECT_EQ(none.GetIniKey(U("s"), U("k")), QString());

  classIniFile lost;
  lost.INIFileName(Path("no/such/folder/x.ini"));
  lost.WriteIniKey(U("s"), U("k"), U("v"));
  EXPECT_FALSE(QFile::exists(Path("no/such/folder/x.ini")));
  EXPECT_EQ(lost.GetIniKey(U("s"), U("k")), QString());
  // The failed write must leave nothing behind, neither part of the folder path nor a temporary
  // file.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

TEST_F(IniFileTest, OversizedFileIsNeitherReadNorReplaced) {
  // The section and key lines take 10 bytes, so the file is 10 bytes over the limit. The key
  // stands at the very start: a reader that merely cut the file at the limit would still find it.
  const QByteArray big = "[s]\r\nk=v\r\n" + QByteArray(kIniFileMaxBytes, ';');
  {
    // The inner scope closes the file, which flushes its bytes before ini looks at it.
    QFile f(Path("big.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(big);
  }
  classIniFile ini;
  ini.INIFileName(Path("big.ini"));
  EXPECT_EQ(ini.GetIniKey(U("s"), U("k")), QString());
  ini.WriteIniKey(U("s"), U("k"), U("w"));
  QFile f(Path("big.ini"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // A rewrite from the empty content that the reader reports would have destroyed the file, so all
  // bytes are compared.
  EXPECT_EQ(f.readAll(), big);
}

}  // namespace
}  // namespace mj
