/*
 * These tests follow a match configuration from its announcement by command 80 to the loaded
 * records and the drawn list. MatchConfigMsg takes the digest, the address and the room values
 * from the frame, reads a local file at once if its digest fits, and otherwise starts a transfer.
 * The fake downloader holds that transfer until the test calls Complete or Fail, so a test can
 * change state in between. A received body goes to tmp.xml, and with the right digest it takes the
 * announced name and is read. Flags shows the resulting state as one text, and the drawing fake
 * records the calls made to the display.
 */
#include "match/match_config_road.h"

#include "support/config_road_fixture.h"
#include "support/fake_config_downloader.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing::ConfigRoadFixture;
using testing::DigestOf;
using testing::MatchConfigFrame;
using testing::SmallMatchConfig;

// The name is what follows the last slash, trimmed, and it must end in .xml in either case.
// Escapes such as %20 are kept as they are. Names with a backslash, a colon, a control character
// or a leading dot give an empty result, as does an address with a query or fragment after the
// name. tmp.xml is refused in any spelling because downloads are stored under that name first.
TEST(MatchConfigRoad, FileNamesFromAddresses) {
  const std::pair<const char *, const char *> cases[] = {
      {"http://h/a/cfg.xml", "cfg.xml"},
      {"cfg.xml", "cfg.xml"},
      {"http://h/ cfg.xml ", "cfg.xml"},
      {"http://h/CFG.XML", "CFG.XML"},
      {"http://h/a%20b.xml", "a%20b.xml"},
      {"http://h/", ""},
      {"", ""},
      {"http://h/cfg.xml?v=2", ""},
      {"http://h/cfg.xml#top", ""},
      {"http://h/..\\..\\x.xml", ""},
      {"http://h/c:x.xml", ""},
      {"http://h/.cfg.xml", ""},
      {"http://h/..", ""},
      {"http://h/.xml", ""},
      {"http://h/cfg.txt", ""},
      {"http://h/cfg", ""},
      {"http://h/tmp.xml", ""},
      {"http://h/TMP.Xml", ""},
      {"http://h/jadetask.xml", ""},
      {"http://h/JadeTask.XML", ""},
      {"http://h/a\x01.xml", ""},
  };
  for (const auto &[address, name] : cases)
    EXPECT_EQ(MatchFileNameOf(QString::fromUtf8(address)), QString::fromUtf8(name)) << address;
}

// The downloader is a base so that it exists before the road takes it.
struct FakeHolder {
  FakeConfigDownloader fake;
};
struct Road : FakeHolder, ConfigRoadFixture<FakeConfigDownloader> {
  Road() : ConfigRoadFixture(fake) {}
};

TEST(MatchConfigRoad, CommandEightyReadsDigestAddressAndRoomValues) {
  struct Case {
    const char *what;
    std::uint8_t direction;
    std::uint32_t base;
    std::int16_t wantDirection;
    double wantBase;
  };
  // A direction of 0 becomes 2 and a base of 0 becomes 200. The base is unsigned on the wire, and
  // the largest value must arrive as 4294967295, not as -1.
  const Case cases[] = {{"zeros", 0, 0, 2, 200.0},
                        {"direction 1", 1, 10000, 1, 10000.0},
                        {"largest base", 2, 0xFFFFFFFFu, 2, 4294967295.0}};
  for (const Case &c : cases) {
    Road r;
    // An earlier match list is pretended here, since a new announcement has to discard it: the
    // matches must be sent again for the new configuration.
    r.m.MatchListGot = true;
    r.m.CurMatchNum = 3;
    r.d.session.LeaveRequested = 0;
    // Two blanks and 30 digits fill the 32 bytes of the digest field. The blanks are removed from
    // the stored digest, and those around the address go too.
    r.road.MatchConfigMsg(MatchConfigFrame("  0123456789abcdef0123456789abcd", " http://h/c.xml ", c.direction, c.base));
    EXPECT_EQ(r.d.table.direction, c.wantDirection) << c.what;
    EXPECT_EQ(r.d.table.roombase, c.wantBase) << c.what;
    EXPECT_FALSE(r.m.MatchListGot);
    EXPECT_EQ(r.m.CurMatchNum, 0);
    EXPECT_EQ(r.m.MatchCfgUrl, QStringLiteral("http://h/c.xml"));
    EXPECT_EQ(r.m.Md5_Server, QStringLiteral("0123456789abcdef0123456789abcd"));
    EXPECT_EQ(r.m.MatchFileName, QStringLiteral("c.xml"));
    EXPECT_EQ(r.fake.started, QStringList{QStringLiteral("http://h/c.xml")});
    EXPECT_TRUE(r.m.MatchCfgLoading);
  }
}

// A digest of 32 characters leaves no room for an end mark, so its length has to come from the
// field and not from a zero byte. It is also stored in the case it was sent in.
TEST(MatchConfigRoad, DigestFillingItsFieldIsTakenWhole) {
  Road r;
  const QByteArray digest(32, 'A');
  r.road.MatchConfigMsg(MatchConfigFrame(digest, "http://h/c.xml"));
  EXPECT_EQ(r.m.Md5_Server, QString::fromLatin1(digest));
}

// The address is read before the digest. An empty address therefore leaves the old digest alone,
// while a blank digest still lets the new address be stored. Both hide the display, and no
// transfer starts for the blank digest.
TEST(MatchConfigRoad, EmptyAddressOrDigestSwitchesTheDisplayOff) {
  Road r;
  r.m.Md5_Server = QStringLiteral("old");
  r.m.MatchCfgOk = r.m.MatchListOk = r.m.MatchCfgLoading = true;
  r.road.MatchConfigMsg(MatchConfigFrame("abc", "", 0, 0x2710));
  EXPECT_EQ(r.drawing.calls, QStringList{QStringLiteral("hide")});
  EXPECT_FALSE(r.m.MatchCfgOk);
  EXPECT_TRUE(r.m.MatchListOk && r.m.MatchCfgLoading) << "only the controls and MatchCfgOk";
  EXPECT_EQ(r.m.Md5_Server, QStringLiteral("old")) << "the digest is not read";
  EXPECT_EQ(r.d.table.direction, 2) << "the room values follow at byte 49";
  EXPECT_EQ(r.d.table.roombase, 10000.0);

  Road e;
  e.road.MatchConfigMsg(MatchConfigFrame("   ", "http://h/c.xml"));
  EXPECT_EQ(e.drawing.calls, QStringList{QStringLiteral("hide")});
  EXPECT_EQ(e.m.MatchCfgUrl, QStringLiteral("http://h/c.xml"));
  EXPECT_TRUE(e.fake.started.isEmpty());
}

TEST(MatchConfigRoad, AddressWithoutEndKeepsTheRoomValues) {
  Road r;
  r.d.table.direction = 1;
  r.d.table.roombase = 300;
  const QByteArray address = "http://h/" + QByteArray(208 - 9, 'a');
  Frame f = MatchConfigFrame("d", address, 2, 9);
  f[256] = 0xAA;  // no zero byte where the address stopped
  r.road.MatchConfigMsg(f);
  EXPECT_EQ(r.m.MatchCfgUrl.size(), 208);
  // The frame carries direction 2 and base 9, so the old values 1 and 300 prove that the room
  // values were not read once the end mark was missing.
  EXPECT_EQ(r.d.table.direction, 1);
  EXPECT_EQ(r.d.table.roombase, 300.0);
  EXPECT_TRUE(r.fake.started.isEmpty()) << "no .xml name";
  EXPECT_FALSE(r.m.MatchListOk);

  // A double-byte character begun on byte 255 takes byte 256: the end mark
  // is byte 257 and the room values follow it.
  Road wide;
  Frame g = MatchConfigFrame("d", "http://h/" + QByteArray(207 - 9, 'a'), 1, 300);
  // The first two bytes form one character at 255 and 256, which makes the text 208 characters
  // long from 209 bytes. The zero at 257 ends it. The direction starts at byte 259, and the base
  // at 261 is stored low byte first: 0xBC and 0x02 give 700.
  const std::uint8_t tail[] = {0xB0, 0xA1, 0, 1, 2, 0, 0xBC, 0x02, 0, 0};  // direction 2, base 700
  for (int i = 0; i < 10; ++i) g[static_cast<std::size_t>(255 + i)] = tail[i];
  wide.road.MatchConfigMsg(g);
  EXPECT_EQ(wide.m.MatchCfgUrl.size(), 208);
  EXPECT_EQ(wide.d.table.direction, 2);
  EXPECT_EQ(wide.d.table.roombase, 700.0);

  // An address naming no file takes down a list shown before.
  Road shown;
  shown.m.MatchListOk = true;
  shown.road.MatchConfigMsg(MatchConfigFrame("0123", "http://h/"));
  EXPECT_TRUE(shown.fake.started.isEmpty());
  EXPECT_TRUE(shown.m.MatchFileName.isEmpty());
  EXPECT_FALSE(shown.m.MatchListOk);
}

// The digest is announced in upper case to show that letter case does not matter in the
// comparison. No transfer is needed, so the file is read before MatchConfigMsg returns. The list
// flag stays 0 because no match states have come yet.
TEST(MatchConfigRoad, LocalCopyWithTheDigestIsReadAtOnce) {
  Road r;
  const QByteArray file = SmallMatchConfig(2);
  r.Write("c.xml", file);
  r.road.MatchConfigMsg(MatchConfigFrame(DigestOf(file).toUpper(), "http://h/c.xml"));
  EXPECT_TRUE(r.fake.started.isEmpty());
  EXPECT_EQ(r.Flags(), QStringLiteral("ok=1 read=1 loading=0 list=0"));
  EXPECT_EQ(r.m.AllMatchNum, 2);
  EXPECT_EQ(r.drawing.calls, QStringList{QStringLiteral("reset")}) << "the panels start empty for the file";
}

TEST(MatchConfigRoad, DownloadOutcomes) {
  const QByteArray good = SmallMatchConfig(1, "New");
  const QByteArray old = SmallMatchConfig(1, "Old");
  struct Case {
    const char *what;
    std::function<void(Road &)> finish;
    bool installed;
    QByteArray tmp;  // what tmp.xml holds afterwards, "<missing>" for none
  };
  // A 404, whether as status or as text in the headers, leaves no tmp.xml. Other bodies are stored
  // there first, even an error page or an empty one, and then fail the digest check. If the player
  // has left the table, a body with the right digest is stored as well but is not installed.
  const Case cases[] = {
      {"good file", [&](Road &r) { r.fake.Complete(200, good); }, true, "<missing>"},
      {"wrong digest", [](Road &r) { r.fake.Complete(200, "other"); }, false, "other"},
      {"404", [](Road &r) { r.fake.Complete(404, "gone"); }, false, "<missing>"},
      {"404 text in the header",
       [](Road &r) { r.fake.Complete(200, "page", "HTTP/1.1 200 OK\r\nX-Note: 404 NOT FOUND\r\n"); }, false, "<missing>"},
      {"500 page", [](Road &r) { r.fake.Complete(500, "<html>error</html>"); }, false, "<html>error</html>"},
      {"empty body", [](Road &r) { r.fake.Complete(200, ""); }, false, ""},
      {"transfer failed", [](Road &r) { r.fake.Fail(); }, false, "<missing>"},
      {"left the table meanwhile",
       [&](Road &r) {
         r.d.session.LeaveRequested = -1;
         r.fake.Complete(200, good);
       },
       false, good},
  };
  for (const Case &c : cases) {
    Road r;
    // The folder already has a c.xml with another digest, which forces the transfer. On failure
    // this older file must stay untouched and must not be loaded in place of the new one.
    r.Write("c.xml", old);
    r.road.MatchConfigMsg(MatchConfigFrame(DigestOf(good), "http://h/c.xml"));
    ASSERT_EQ(r.fake.running, QStringLiteral("http://h/c.xml")) << c.what;
    ASSERT_TRUE(r.m.MatchCfgLoading);
    // The configuration before was ready and its list shown: a failure
    // takes both down.
    if (!c.installed) r.m.MatchCfgOk = r.m.MatchListOk = true;
    c.finish(r);
    EXPECT_EQ(r.FileBytes("c.xml"), c.installed ? good : old) << c.what;
    EXPECT_EQ(r.FileBytes("tmp.xml"), c.tmp) << c.what;
    EXPECT_EQ(r.Flags(), c.installed ? QStringLiteral("ok=1 read=1 loading=0 list=0")
                                     : QStringLiteral("ok=0 read=0 loading=0 list=0"))
        << c.what;
    if (c.installed) {
      ASSERT_EQ(r.m.AllMatchNum, 1);
      EXPECT_EQ(r.m.AllMatch[1].na, QStringLiteral("New"));
    } else {
      EXPECT_EQ(r.m.AllMatchNum, 0) << c.what;
    }
    // The panels are put back to their starting state before an installed
    // file is read; otherwise the road shows nothing.
    EXPECT_EQ(r.drawing.calls, c.installed ? QStringList{QStringLiteral("reset")} : QStringList{}) << c.what;
  }
}

// The address is still handed to the downloader, which is why it is listed as started, but no
// transfer runs. The road has to notice this within the same message; otherwise the loading flag
// would stay set with nothing left to clear it.
TEST(MatchConfigRoad, OnlyWebAddressesAreFetched) {
  for (const char *address : {"ftp://h/c.xml", "file:///tmp/c.xml", "c.xml"}) {
    Road r;
    r.road.MatchConfigMsg(MatchConfigFrame("0123", address));
    EXPECT_EQ(r.fake.started.size(), 1) << address;
    EXPECT_FALSE(r.fake.Running());
    EXPECT_EQ(r.Flags(), QStringLiteral("ok=0 read=0 loading=0 list=0")) << address;
    EXPECT_FALSE(r.Exists("tmp.xml"));
  }
}

// Just one transfer may be under way. The second announcement cancels the first, so a late answer
// for a.xml cannot be taken for b.xml.
TEST(MatchConfigRoad, SecondAnnouncementDropsTheRunningTransfer) {
  const QByteArray second = SmallMatchConfig(3);
  Road r;
  r.m.MatchListOk = true;
  r.road.MatchConfigMsg(MatchConfigFrame("0123", "http://h/a.xml"));
  EXPECT_FALSE(r.m.MatchListOk) << "no local copy: the list shown before goes";
  r.road.MatchConfigMsg(MatchConfigFrame(DigestOf(second), "http://h/b.xml"));
  EXPECT_EQ(r.fake.cancelled, 1);
  EXPECT_EQ(r.fake.running, QStringLiteral("http://h/b.xml"));
  r.fake.Complete(200, second);
  EXPECT_EQ(r.FileBytes("b.xml"), second);
  EXPECT_FALSE(r.Exists("a.xml"));
  EXPECT_EQ(r.m.AllMatchNum, 3);

  // A later announcement of a file already in place also ends a transfer.
  r.road.MatchConfigMsg(MatchConfigFrame("0123", "http://h/a.xml"));
  ASSERT_TRUE(r.fake.Running());
  r.road.MatchConfigMsg(MatchConfigFrame(DigestOf(second), "http://h/b.xml"));
  EXPECT_FALSE(r.fake.Running());
  EXPECT_EQ(r.Flags(), QStringLiteral("ok=1 read=1 loading=0 list=0"));
}

TEST(MatchConfigRoad, GoodDigestButUnreadableFileFails) {
  // The section announces one match but has no m1, so the digest fits while the reader refuses the
  // content. A matching digest shows that the file arrived as announced, not that it can be used.
  const QByteArray bad = "<cfg><matchinfo n=\"1\"/></cfg>";
  Road r;
  r.road.MatchConfigMsg(MatchConfigFrame(DigestOf(bad), "http://h/c.xml"));
  r.fake.Complete(200, bad);
  EXPECT_EQ(r.FileBytes("c.xml"), bad) << "installed, then not read";
  EXPECT_EQ(r.Flags(), QStringLiteral("ok=0 read=0 loading=0 list=0"));

  // The same file already in the folder: read at once, and the ready
  // configuration before it and its list go.
  Road local;
  local.Write("c.xml", bad);
  local.m.MatchCfgOk = local.m.MatchListOk = true;
  local.road.MatchConfigMsg(MatchConfigFrame(DigestOf(bad), "http://h/c.xml"));
  EXPECT_TRUE(local.fake.started.isEmpty());
  EXPECT_EQ(local.Flags(), QStringLiteral("ok=0 read=0 loading=0 list=0"));
}

// Direction 0 gives the same price as 2 because the announcement turns 0 into 2 before the file is
// read. The reader on its own would use the other price column for 0.
TEST(MatchConfigRoad, PricesFollowTheAnnouncedDirection) {
  const QByteArray file = SmallMatchConfig();
  for (const auto &[direction, price] : {std::pair{1, 200}, std::pair{0, 250}, std::pair{2, 250}}) {
    Road r;
    r.road.MatchConfigMsg(MatchConfigFrame(DigestOf(file), "http://h/c.xml", static_cast<std::uint8_t>(direction)));
    r.fake.Complete(200, file);
    ASSERT_EQ(r.m.GoodsNum, 1);
    EXPECT_EQ(r.m.GoodsList[1].price, price) << direction;
  }
}

TEST(MatchConfigRoad, MatchStatesAlreadyInBuildTheList) {
  const QByteArray file = SmallMatchConfig();
  Road r;
  r.road.MatchConfigMsg(MatchConfigFrame(DigestOf(file), "http://h/c.xml"));
  // This has to be set after the announcement, which clears the flag.
  r.m.MatchListGot = true;  // command 74 came while the file arrived
  r.fake.Complete(200, file);
  EXPECT_EQ(r.FileBytes("c.xml"), file);
  // No announced match: the list cannot be built and the road fails.
  EXPECT_EQ(r.Flags(), QStringLiteral("ok=0 read=1 loading=0 list=0"));
}

// The download ends after the player's match states: the list is built,
// the rank strip comes up for the last match the player is signed up for and
// playing in, and the detail box shows the first line's match.
TEST(MatchConfigRoad, ListBuiltAfterTheDownloadRaisesTheRankStripAndTheDetail) {
  const QByteArray file = SmallMatchConfig(5);
  Road r;
  r.m.G_MatchType = 1;
  r.road.MatchConfigMsg(MatchConfigFrame(DigestOf(file), "http://h/c.xml"));
  // Commands 82 and 74 came while the file arrived: matches 1 to 5, the
  // player playing in 1 and 2, signed up only for 3; playing in 4 without
  // being signed up; signed up and playing in 5, which has no coming round.
  r.m.CurMatch.assign(1, CurMatchRec{});
  for (int id = 1; id <= 5; ++id) {
    CurMatchRec c;
    c.CId = id;
    // Matches 1 to 4 start at 10:01:00 to 10:04:00. An empty time means no coming round, which
    // keeps match 5 from raising the rank strip although both of its states are 1.
    c.StratTime = id == 5 ? QString() : QStringLiteral("10:0%1:00").arg(id);
    c.CMstate = id == 4 ? 0 : 1;
    c.CPstate = id == 3 ? 0 : 1;
    r.m.CurMatch.push_back(c);
  }
  r.m.CurMatchNum = 5;
  r.m.MatchListGot = true;
  r.drawing.pageDrawn = true;
  r.fake.Complete(200, file);
  EXPECT_EQ(r.Flags(), QStringLiteral("ok=1 read=1 loading=0 list=1"));
  // The calls must come in this order: panels reset, page and strips drawn, then a rank strip for
  // match 1 and again for match 2, which replaces it. Matches 3, 4 and 5 each miss one condition.
  // The detail box counts lines from 0.
  EXPECT_EQ(r.drawing.calls, (QStringList{QStringLiteral("reset"), QStringLiteral("page 1"), QStringLiteral("strips"),
                                          QStringLiteral("rank strip 1"), QStringLiteral("rank strip 2"),
                                          QStringLiteral("detail 0")}))
      << "the last playing match keeps the rank strip";
}

TEST(MatchConfigRoad, LinkAtTheConfigurationNameIsNotFollowed) {
  const QByteArray file = SmallMatchConfig();
  Road r;
  const QString outside = r.Path("outside.txt");
  r.Write("outside.txt", "keep");
  ASSERT_TRUE(QFile::link(outside, r.Path("c.xml")));
  // The announced digest is that of the link's target. If the link were followed, the file would
  // pass as a local copy and no transfer would start.
  r.road.MatchConfigMsg(MatchConfigFrame(DigestOf("keep"), "http://h/c.xml"));
  EXPECT_EQ(r.fake.started.size(), 1) << "a link is no local copy";
  r.fake.Complete(200, file);
  // The file behind the link must keep its bytes after the transfer has ended.
  EXPECT_EQ(r.FileBytes("outside.txt"), "keep");
}

}  // namespace
}  // namespace mj
