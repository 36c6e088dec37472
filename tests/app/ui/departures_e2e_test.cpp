// The client, in this process, against the stand-in: seated at the demo
// table, it gets a round in progress from four seat-layout frames, a
// player leaving (seat emptied, the continue request ten seconds later), a
// new roster, and then the notice that another seat left, which ends the
// game at this table. With MJ_SNAP_DIR set the laid-out table is saved
// there as table-seat-layout.png, every seat still filled: the stand-in
// sends the departure only once the player has said a line at the table,
// which the test does after the picture.
#include "app/client_app.h"
#include "support/client_on_standin.h"
#include "support/still_pictures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>

namespace mj {
namespace {

using test::PumpUntil;
using test::StandinProcess;

QString Script() {
  return test::SeatedDemoScript() + QStringLiteral(R"(
wait 800
send 40 seat=1 @7=3 v=0,12,0,100 @16=0x20,0x21,0x20,0x21,0x20,0x21,0x10,0x25,0x10,0x26,0x10,0x27,0x10,0x28
send 40 seat=2 @7=2 v=0,12,0,100 @16=0x10,0x31,0x10,0x32,0x10,0x33,0x10,0x34
send 40 seat=4 @7=4 v=0,12,0,100 @16=0x20,0x45,0x20,0x45,0x20,0x45,0x10,0x41,0x10,0x42
send 40 seat=8 @7=1 v=0,12,0,100 @16=0x20,0x88,0x20,0x88,0x20,0x88,0x10,0x81
# The player's line at the table: the test has seen the layout.
expect 19 timeout=120000 seat=1 v=0,0,0,0
send 21 @11=1 @16=text:"xiaoli"
expect 16 timeout=20000 v=0,0,0,1
send 3 seat=1 @16=text:"player1"
send 3 seat=2 @16=text:"newbie"
send 3 seat=4 @16=text:"laozhang"
send 3 seat=8 @16=text:"dongfang"
wait 500
send 16 seat=11 v=0,0,0,1
expect-close timeout=15000
)");
}

TEST(DeparturesEndToEnd, LayoutLeavingRosterAndTheEnd) {
  test::ClientOnStandin run;
  ASSERT_TRUE(run.Start(Script(), QStringLiteral("player1"), QStringLiteral("token123")));
  StandinProcess &server = run.server;
  ClientApp &client = run.client;
  TableSurface &t = client.form().surface();
  ClientData &d = client.data();
  const QString names[4] = {QStringLiteral("player1"), QStringLiteral("dongfang"), QStringLiteral("laozhang"),
                            QStringLiteral("xiaoli")};
  const auto everySeatFilled = [&] {
    for (int p = 0; p < 4; ++p) {
      if (d.custom[static_cast<std::size_t>(p)].name != names[p] || !t.Nid(p)->text().endsWith(names[p])) return false;
    }
    return true;
  };
  // The four seat frames laid out: the group is complete.
  ASSERT_TRUE(PumpUntil([&] { return d.table.WatchReady == -1 && d.ProfileCount == 0 && d.table.ImgCursor > 10; },
                        20000))
      << server.lines.join('\n').toStdString();
  EXPECT_EQ(d.custom[0].count, 4);
  // The laid peng ends just before the next meld's three entries.
  EXPECT_EQ(d.custom[0].hand[static_cast<std::size_t>(d.custom[0].meldEnd - 3)].state, StatePeng);
  EXPECT_TRUE(t.MJ_Image(d.table.TailCount)->isVisibleTo(&t));
  const QByteArray dir = qgetenv("MJ_SNAP_DIR");
  if (!dir.isEmpty()) {
    test::SettleForPicture(d.table, t);
    // The moment of the picture: laid out, every seat filled, nobody gone.
    ASSERT_TRUE(everySeatFilled()) << server.lines.join('\n').toStdString();
    ASSERT_FALSE(d.session.RestartOn);
    ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(dir)));
    EXPECT_TRUE(t.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/table-seat-layout.png")));
  }
  EXPECT_TRUE(everySeatFilled());
  EXPECT_FALSE(d.session.RestartOn);

  // The player says a line; the stand-in then sends the departure.
  QLineEdit *chat = t.Chat();
  chat->setText(QStringLiteral("你好"));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(chat, &enter);

  // xiaoli leaves: her seat (on the right of seat 1) is emptied at once.
  ASSERT_TRUE(PumpUntil([&] { return d.session.RestartOn; }, 10000)) << server.lines.join('\n').toStdString();
  EXPECT_TRUE(t.Nid(3)->text().isEmpty());
  EXPECT_TRUE(t.Sysmsg(0)->text().startsWith(QStringLiteral("xiaoli退出了游戏 ")));
  // The continue request ten seconds later, then the new roster and the
  // notice that laozhang left.
  ASSERT_TRUE(server.WaitLine(QStringLiteral("CLOSED"), 30000)) << server.lines.join('\n').toStdString();
  EXPECT_GE(server.IndexOf(QStringLiteral("DONE")), 0) << server.lines.join('\n').toStdString();
  EXPECT_TRUE(PumpUntil([&] { return t.Sysmsg(1)->text() == QStringLiteral("请您退出重新开始游戏."); }, 5000));
  EXPECT_TRUE(t.Sysmsg(0)->text().startsWith(QStringLiteral("laozhang,退出了游戏！ ")));
  EXPECT_TRUE(d.custom[1].name.isEmpty());
}

}  // namespace
}  // namespace mj
