/*
 * Pins down how the jade task file becomes its two tables, levels and tasks. Most tests hand a
 * document to ReadJadeTask as bytes; the last goes through GetJadeTask and a real path. Entry 0 of
 * both tables is an empty placeholder, so a section with n="2" gives three entries and a table
 * without data has size 1. Errors are contained at three depths: a bad entry stays empty, a bad
 * count empties its own table, and a malformed document empties both.
 */
#include "rewards/jade_task.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mj {
namespace {

// Wraps sections in the root element, so a test writes only the part it is about.
QByteArray Doc(const char *body) { return QByteArray("<?xml version=\"1.0\"?><jade>") + body + "</jade>"; }

JadeTask Task(std::int32_t id, const char *des, const char *des2, std::vector<std::int32_t> a,
              std::vector<std::int32_t> b) {
  JadeTask t;
  t.id = id;
  t.des = QString::fromUtf8(des);
  t.des2 = QString::fromUtf8(des2);
  // The count must be taken before the next line moves the vector away; afterwards its size could
  // not be relied on.
  t.prizeCount = static_cast<std::int16_t>(a.size());
  t.prizeA = std::move(a);
  t.prizeB = std::move(b);
  return t;
}

TEST(JadeTaskFile, ReadsLevelsAndTasks) {
  // Numbers are read leniently: halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives
  // 4, and blanks around an id are skipped. A colour may be decimal or hexadecimal after &H, whose
  // ampersand has to be escaped in XML. A prize list is split into two parallel vectors, so
  // 3:500;7:2 gives {3, 7} and {500, 2}.
  const JadeTables t = ReadJadeTask(Doc(
      "<rank n=\"3\"><lvl1 color=\"255\" mutiple=\"2.5\"/><lvl3 color=\"&amp;HFF0000\" mutiple=\"3.5\"/></rank>"
      "<task n=\"2\"><task_1 id=\"7\" des=\"连胜三局\" des2=\"&lt;b&gt;\" prize=\"3:500;7:2\"/>"
      "<task_2 id=\" 8 \" des=\"\" des2=\"x\" prize=\"1: 2.5\"/></task>"));
  ASSERT_EQ(t.JadeRanks.size(), 4u);
  EXPECT_EQ(t.JadeRanks[0], JadeRank{});
  EXPECT_EQ(t.JadeRanks[1], (JadeRank{1, 255, 2}));
  EXPECT_EQ(t.JadeRanks[2], JadeRank{});  // no element: stays empty
  EXPECT_EQ(t.JadeRanks[3], (JadeRank{3, 0xFF0000, 4}));
  ASSERT_EQ(t.JadeTasks.size(), 3u);
  EXPECT_EQ(t.JadeTasks[0], JadeTask{});
  EXPECT_EQ(t.JadeTasks[1], Task(7, "连胜三局", "<b>", {3, 7}, {500, 2}));
  EXPECT_EQ(t.JadeTasks[2], Task(8, "", "x", {1}, {2}));
}

TEST(JadeTaskFile, OnlyATaskSection) {
  const JadeTables t = ReadJadeTask(
      Doc("<task n=\"2\"><task_2 id=\"2\" des=\"b\" des2=\"\" prize=\"1:1\"/><task_1 id=\"1\" des=\"a\" des2=\"\" "
          "prize=\"1:1\"/></task>"));
  EXPECT_EQ(t.JadeRanks.size(), 1u);
  ASSERT_EQ(t.JadeTasks.size(), 3u);
  EXPECT_EQ(t.JadeTasks[1].des, QStringLiteral("a"));
  EXPECT_EQ(t.JadeTasks[2].des, QStringLiteral("b"));
}

// A bad level or task is left empty; the others are read.
TEST(JadeTaskFile, BadEntriesStayEmpty) {
  // Each bad entry stands before a good second one, so a reader that stopped at the first error
  // would fail on entry 2.
  struct Case {
    const char *what;
    const char *entry;
  };
  // The limit for mutiple holds after rounding: 255.5 becomes 256, which no longer fits a byte.
  const Case ranks[] = {
      {"no color", "<lvl1 mutiple=\"1\"/>"},
      {"no mutiple", "<lvl1 color=\"1\"/>"},
      {"color not a number", "<lvl1 color=\"red\" mutiple=\"1\"/>"},
      {"empty color", "<lvl1 color=\"\" mutiple=\"1\"/>"},
      {"color with a tail", "<lvl1 color=\"12px\" mutiple=\"1\"/>"},
      {"color beyond 32 bits", "<lvl1 color=\"99999999999\" mutiple=\"1\"/>"},
      {"mutiple above a byte", "<lvl1 color=\"1\" mutiple=\"255.5\"/>"},
      {"negative mutiple", "<lvl1 color=\"1\" mutiple=\"-1\"/>"},
  };
  for (const Case &c : ranks) {
    const JadeTables t = ReadJadeTask(
        Doc((QByteArray("<rank n=\"2\">") + c.entry + "<lvl2 color=\"5\" mutiple=\"6\"/></rank>").constData()));
    ASSERT_EQ(t.JadeRanks.size(), 3u) << c.what;
    EXPECT_EQ(t.JadeRanks[1], JadeRank{}) << c.what;
    EXPECT_EQ(t.JadeRanks[2], (JadeRank{2, 5, 6})) << c.what;
  }
  // A missing attribute spoils a task, while an empty des or des2 is fine. One bad prize item
  // drops the whole task, not just that item: 1:1;7 does not keep the 1:1. The value 3000000000 is
  // above the signed 32-bit maximum of 2147483647.
  const Case tasks[] = {
      {"no id", "<task_1 des=\"\" des2=\"\" prize=\"1:1\"/>"},
      {"id not a number", "<task_1 id=\"x\" des=\"\" des2=\"\" prize=\"1:1\"/>"},
      {"no des", "<task_1 id=\"1\" des2=\"\" prize=\"1:1\"/>"},
      {"no des2", "<task_1 id=\"1\" des=\"\" prize=\"1:1\"/>"},
      {"no prize", "<task_1 id=\"1\" des=\"\" des2=\"\"/>"},
      {"empty prize", "<task_1 id=\"1\" des=\"\" des2=\"\" prize=\"\"/>"},
      {"an item without a colon", "<task_1 id=\"1\" des=\"\" des2=\"\" prize=\"1:1;7\"/>"},
      {"a trailing separator", "<task_1 id=\"1\" des=\"\" des2=\"\" prize=\"1:1;\"/>"},
      {"a prize beyond 32 bits", "<task_1 id=\"1\" des=\"\" des2=\"\" prize=\"1:3000000000\"/>"},
  };
  for (const Case &c : tasks) {
    const JadeTables t = ReadJadeTask(Doc(
        (QByteArray("<task n=\"2\">") + c.entry + "<task_2 id=\"2\" des=\"d\" des2=\"\" prize=\"4:5\"/></task>")
            .constData()));
    ASSERT_EQ(t.JadeTasks.size(), 3u) << c.what;
    EXPECT_EQ(t.JadeTasks[1], JadeTask{}) << c.what;
    EXPECT_EQ(t.JadeTasks[2], Task(2, "d", "", {4}, {5})) << c.what;
  }
}

// The count of 256 is valid and makes 257 entries, but a level is stored in a byte, so the last
// one cannot be filled.
TEST(JadeTaskFile, LevelsAboveAByteStayEmpty) {
  const JadeTables t = ReadJadeTask(
      Doc("<rank n=\"256\"><lvl255 color=\"1\" mutiple=\"1\"/><lvl256 color=\"1\" mutiple=\"1\"/></rank>"));
  ASSERT_EQ(t.JadeRanks.size(), 257u);
  EXPECT_EQ(t.JadeRanks[255].lvl, 255);
  EXPECT_EQ(t.JadeRanks[256], JadeRank{});
}

// A count that is missing or out of 0 .. 32767 leaves its table at its one
// empty entry; the other table is read.
TEST(JadeTaskFile, BadCountsKeepTheTableEmpty) {
  // The text 1e9 is read as a full number and is then out of range; it is not cut to 1, which
  // would have given two entries.
  for (const char *n : {"", " n=\"-1\"", " n=\"32768\"", " n=\"1e9\""}) {
    const JadeTables t = ReadJadeTask(
        Doc((QByteArray("<rank") + n + "><lvl1 color=\"1\" mutiple=\"1\"/></rank>"
             "<task n=\"1\"><task_1 id=\"1\" des=\"\" des2=\"\" prize=\"1:1\"/></task>")
                .constData()));
    EXPECT_EQ(t.JadeRanks.size(), 1u) << n;
    EXPECT_EQ(t.JadeTasks.size(), 2u) << n;
  }
  // Lenient counts: blanks skipped, the leading number taken, halves to even.
  EXPECT_EQ(ReadJadeTask(Doc("<rank n=\" 2 \"/>")).JadeRanks.size(), 3u);
  // 2.5 rounds to 2, which makes three entries with the placeholder.
  EXPECT_EQ(ReadJadeTask(Doc("<rank n=\"2.5\"/>")).JadeRanks.size(), 3u);
  // Text without a leading number leaves only the placeholder.
  EXPECT_EQ(ReadJadeTask(Doc("<rank n=\"abc\"/>")).JadeRanks.size(), 1u);
}

TEST(JadeTaskFile, UnreadableDocumentsGiveEmptyTables) {
  // The third document breaks off after a complete task. That task is dropped as well, so a
  // document counts as a whole or not at all. The fourth has two root elements, which XML does not
  // allow.
  for (const char *bytes : {"", "not xml", "<jade><task n=\"1\"><task_1 id=\"1\" des=\"\" des2=\"\" prize=\"1:1\"/>",
                            "<jade/><second/>"}) {
    const JadeTables t = ReadJadeTask(QByteArray(bytes));
    EXPECT_EQ(t.JadeRanks.size(), 1u) << bytes;
    EXPECT_EQ(t.JadeTasks.size(), 1u) << bytes;
  }
  // The first section of a name counts; sections of other names are skipped.
  const JadeTables t = ReadJadeTask(Doc("<other n=\"5\"/><task n=\"1\"/><task n=\"4\"/>"));
  // Two entries come from the first task section with n="1"; the later n="4" would have given
  // five.
  EXPECT_EQ(t.JadeTasks.size(), 2u);
}

TEST(JadeTaskFile, GbkFilesAndEntities) {
  // The header names GB2312 while the bytes are made with GB18030, which encodes these characters
  // the same way.
  QByteArray gbk = QByteArray("<?xml version=\"1.0\" encoding=\"GB2312\"?><jade><task n=\"1\"><task_1 id=\"1\" des=\"") +
                   QStringEncoder("GB18030").encode(QStringLiteral("胡牌十次")) +
                   "\" des2=\"\" prize=\"1:1\"/></task></jade>";
  EXPECT_EQ(ReadJadeTask(gbk).JadeTasks[1].des, QStringLiteral("胡牌十次"));

  // A file that refers to an external entity is not read at all.
  QTemporaryDir dir;
  // The file exists and can be read, so an empty table comes from refusing the entity and not from
  // a missing target.
  QFile secret(dir.filePath(QStringLiteral("secret.txt")));
  ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
  secret.write("SECRET");
  secret.close();
  const QByteArray ext = "<?xml version=\"1.0\"?><!DOCTYPE jade [<!ENTITY s SYSTEM \"file://" +
                         QFile::encodeName(secret.fileName()) +
                         "\">]><jade><task n=\"1\"><task_1 id=\"1\" des=\"&s;\" des2=\"\" prize=\"1:1\"/></task></jade>";
  EXPECT_EQ(ReadJadeTask(ext).JadeTasks.size(), 1u);

  // Entities that expand beyond Qt's limit: the file is not read.
  QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE jade [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
  char prev = 'a';
  // Each entity from b to k refers eight times to the one before it. Ten such levels make &k;
  // stand for 8^10 = 1073741824 copies of a, from a document of a few hundred bytes.
  for (char c = 'b'; c <= 'k'; ++c) {
    bomb += QByteArray("<!ENTITY ") + c + " \"" + QByteArray("&") + prev + ";" + QByteArray("&") + prev + ";" +
            QByteArray("&") + prev + ";" + QByteArray("&") + prev + ";" + QByteArray("&") + prev + ";" +
            QByteArray("&") + prev + ";" + QByteArray("&") + prev + ";" + QByteArray("&") + prev + ";\">";
    prev = c;
  }
  bomb += "]><jade><task n=\"1\"><task_1 id=\"1\" des=\"&k;\" des2=\"\" prize=\"1:1\"/></task></jade>";
  EXPECT_EQ(ReadJadeTask(bomb).JadeTasks.size(), 1u);
}

TEST(JadeTaskFile, FromThePath) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QString::fromLatin1(kJadeTaskFileName));
  // No file, a folder in its place: empty tables.
  EXPECT_EQ(GetJadeTask(path).JadeTasks.size(), 1u);
  ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(kJadeTaskFileName)));
  EXPECT_EQ(GetJadeTask(path).JadeTasks.size(), 1u);
  // The folder has to go first, since the file below takes the same name.
  ASSERT_TRUE(QDir(dir.path()).rmdir(QString::fromLatin1(kJadeTaskFileName)));

  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Doc("<task n=\"1\"><task_1 id=\"3\" des=\"\" des2=\"\" prize=\"1:1\"/></task>"));
  f.close();
  EXPECT_EQ(GetJadeTask(path).JadeTasks[1].id, 3);

  // Larger than the cap: not read.
  ASSERT_TRUE(f.open(QIODevice::Append));
  // Blanks after the root element are still valid XML, and the same file was read just before.
  // Only its size, now above the cap, can be the reason that it is refused.
  f.write(QByteArray(kJadeTaskMaxBytes, ' '));
  f.close();
  EXPECT_EQ(GetJadeTask(path).JadeTasks.size(), 1u);
}

}  // namespace
}  // namespace mj
