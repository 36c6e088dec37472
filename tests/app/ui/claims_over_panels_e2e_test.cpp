// The claim row over an open panel, in the real client against the stand-in:
// a panel of the stakes room (purchase, rules, prize list) or of the
// tournament room (match, rank) is opened by its button before the round;
// the right-hand seat's peng shows its claim word over the panel, and at the
// player's prompt the claim buttons come over it: a click of the mouse on
// the peng button where it lies over the panel sends the peng, which the
// stand-in takes and confirms; the panel stays open. With
// MJ_SNAP_DIR set the table at the prompt is saved there
// (claims-over-<case>.png).
#include "app/client_app.h"
#include "match/ui/match_panel_widgets.h"
#include "media/ui/inode_pic.h"
#include "platform/app_folders.h"
#include "support/client_on_standin.h"
#include "support/match_room_script.h"
#include "support/standin_scripts.h"
#include "table/ui/pic_label.h"
#include "table/ui/table_surface.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegion>
#include <QTest>
#include <QWindow>

#include <optional>
#include <ostream>
#include <string>

namespace mj {
namespace {

using test::PumpUntil;

enum class Room { Stakes, Match };

struct PanelCase {
  const char *name;
  Room room;
  const char *button;  // the stakes room's button, or the tournament strip
  const char *panel;   // the panel's object name in the stakes room
  MatchPanelId matchPanel;
  QSize screen;
  bool wordMeetsPanel;  // the right-hand seat's claim word lies partly on the panel
};

void PrintTo(const PanelCase &c, std::ostream *os) { *os << c.name; }

// After the room: what a panel asks the room for when it opens (the rank
// list, the prize records) goes unanswered, and the player's chat line lets
// the round start. Bob (seat 2,
// on the player's right) is the banker and discards a 3 tiao; cat discards
// an 8 tong, which bob pengs (his claim word), and bob discards the second
// 3 tiao, which the player, holding two, is offered to peng. The peng the
// player sends is confirmed.
const char *kRoundAfterTheChatLine = R"(
ignore 24,79,94
expect 19 seat=1 timeout=60000
)";
const char *kBobPengsThenThePlayerMayPeng = R"(
send 5 seat=4 v=0,1,0,0
send 2 seat=4 v=0,0,0,0x48
send 7 seat=2 v=8,0x48,0x48,0x48
send 2 seat=2 v=0,0,0,0x23
send 6 seat=1 aux=5 v=9,0,0,0 @100=30
expect 7 seat=1 aux=5 v=8,0x2023,0x2023,0x2023 tag=held timeout=30000
send 7 seat=1 v=8,0x23,0x23,0x23
wait 60000
)";

QString RoomScript(const PanelCase &c) {
  QString s;
  if (c.room == Room::Stakes) {
    s = test::ToolScript(QStringLiteral("stakes.script"));
    s.truncate(s.indexOf(QStringLiteral("# One round")));
  } else {
    s = test::MatchRoomScript();
  }
  return s + QString::fromUtf8(kRoundAfterTheChatLine) + QString::fromUtf8(test::kBobDiscardsThreeTiao) +
         QString::fromUtf8(kBobPengsThenThePlayerMayPeng);
}

// Where 'w' and 'panel' meet, every 3rd pixel: the control the window
// finds under the pointer there is w. The count of points looked at goes
// to 'met'.
void ExpectOnTopOver(TableSurface &table, QWidget *w, QWidget *panel, const char *what, int &met) {
  const QRect both = w->geometry() & panel->geometry();
  for (int y = both.top(); y <= both.bottom(); y += 3) {
    for (int x = both.left(); x <= both.right(); x += 3) {
      ++met;
      QWidget *at = table.childAt(x, y);
      if (at == w) continue;
      ADD_FAILURE() << what << " under " << (at != nullptr ? at->objectName().toStdString() : "nothing") << " at "
                    << x << "," << y;
      return;
    }
  }
}

class ClaimsOverPanelsEndToEnd : public ::testing::TestWithParam<PanelCase> {};

TEST_P(ClaimsOverPanelsEndToEnd, ThePengIsTakenWithAClickOverTheOpenPanel) {
  const PanelCase c = GetParam();
  test::ClientOnStandin run(c.screen);
  for (const char *f : {"match.xml", "tmp.xml", "userinfo.ini"})
    run.removeAtEnd.append(WritableFolder() + QLatin1Char('/') + QLatin1String(f));
  ASSERT_TRUE(run.server.Start(RoomScript(c), 0, test::MatchRoomServeArgs()));
  ClientApp &client = run.client;
  ASSERT_EQ(client.Start(test::DirectLine(QStringLiteral("player1"), QStringLiteral("t"), run.server.port)), -1);
  const auto log = [&] { return run.server.lines.join('\n').toStdString(); };
  TableSurface &table = client.form().surface();
  ClientData &d = client.data();

  // The room ready, the panel opened by its button.
  QWidget *panel = nullptr;
  if (c.room == Room::Stakes) {
    auto *owned = client.form().findChild<QLabel *>(QStringLiteral("Lb_mysmoke"));
    ASSERT_NE(owned, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return owned->text() == QStringLiteral("10"); }, 30000)) << log();
    panel = client.form().findChild<QWidget *>(QLatin1String(c.panel));
    auto *button = client.form().findChild<QWidget *>(QLatin1String(c.button));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
  } else {
    MatchPanelWidgets &widgets = client.matchSide().ui().widgets();
    const MatchPanelWidgets::Controls &mc = widgets.controls();
    inode_pic *strip = c.matchPanel == MatchPanelId::Match ? mc.ImgShowMatch : mc.ImgShowSort;
    ASSERT_TRUE(PumpUntil([&] { return strip->isVisible(); }, 30000)) << log();
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    panel = widgets.Panel(c.matchPanel);
    ASSERT_TRUE(PumpUntil(
        [&] { return panel != nullptr && panel->isVisible() && !widgets.Zoom(c.matchPanel).Busy(); }, 5000));
  }
  ASSERT_TRUE(panel->isVisibleTo(&table));

  // The player's line starts the round.
  QLineEdit *chat = table.Chat();
  chat->setText(QStringLiteral("你好"));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(chat, &enter);

  // Up to the prompt: wherever the claim word lies on the panel it shows.
  PicLabel *peng = table.Operation(1);
  PicLabel *words = table.Words();
  ASSERT_NE(words, nullptr);
  int wordOnPanel = 0;
  bool wordShown = false;
  ASSERT_TRUE(PumpUntil(
      [&] {
        if (words->isVisibleTo(&table)) {
          wordShown = true;
          if (wordOnPanel == 0) ExpectOnTopOver(table, words, panel, "the claim word", wordOnPanel);
        }
        return peng != nullptr && peng->isVisibleTo(&table) && peng->isEnabled();
      },
      30000))
      << log();
  EXPECT_TRUE(wordShown);
  EXPECT_EQ(wordOnPanel > 0, c.wordMeetsPanel) << wordOnPanel;
  ASSERT_TRUE(panel->isVisibleTo(&table));

  // The whole row shows over the panel, the peng button among it.
  int rowOnPanel = 0;
  for (int i = 0; i < 6; ++i) {
    const std::string what = "claim button " + std::to_string(i);
    ExpectOnTopOver(table, table.Operation(i), panel, what.c_str(), rowOnPanel);
  }
  if (const QByteArray dir = qgetenv("MJ_SNAP_DIR"); !dir.isEmpty()) {
    ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(dir)));
    EXPECT_TRUE(client.form().grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/claims-over-") +
                                          QLatin1String(c.name) + QStringLiteral(".png")));
  }
  const QRect pengOnPanel = peng->geometry() & panel->geometry();
  ASSERT_FALSE(pengOnPanel.isEmpty()) << "the peng button lies off the panel";

  // A click on the window where the peng button lies over the panel.
  QWindow *window = client.form().windowHandle();
  ASSERT_NE(window, nullptr);
  const QPoint at = table.mapTo(&client.form(), pengOnPanel.center());
  ASSERT_EQ(client.form().childAt(at), peng);
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_TRUE(run.server.WaitLine(QStringLiteral("RECV cmd=7 "), 10000)) << log();
  ASSERT_TRUE(PumpUntil([&] { return d.custom[0].meldEnd == 6; }, 10000)) << log();
  EXPECT_LT(run.server.IndexOf(QStringLiteral("FAIL")), 0) << log();
  EXPECT_LT(run.server.IndexOf(QStringLiteral("violation")), 0) << log();
  // The panel stays open through the claim: the press was the button's,
  // not the table's.
  EXPECT_TRUE(panel->isVisibleTo(&table));
}

constexpr QSize k1280(1280, 1024);
constexpr QSize k1024(1024, 768);
constexpr QSize k800(800, 600);

INSTANTIATE_TEST_SUITE_P(
    EveryPanelAndScreen, ClaimsOverPanelsEndToEnd,
    ::testing::Values(
        PanelCase{"purchase_1280", Room::Stakes, "Img_buy_bt", "Pic_buy", MatchPanelId::Match, k1280, false},
        PanelCase{"purchase_1024", Room::Stakes, "Img_buy_bt", "Pic_buy", MatchPanelId::Match, k1024, false},
        PanelCase{"purchase_800", Room::Stakes, "Img_buy_bt", "Pic_buy", MatchPanelId::Match, k800, false},
        PanelCase{"rules_1280", Room::Stakes, "Img_yan", "Pic_chipinfo", MatchPanelId::Match, k1280, false},
        PanelCase{"rules_1024", Room::Stakes, "Img_yan", "Pic_chipinfo", MatchPanelId::Match, k1024, false},
        PanelCase{"rules_800", Room::Stakes, "Img_yan", "Pic_chipinfo", MatchPanelId::Match, k800, false},
        PanelCase{"prizes_1280", Room::Stakes, "bt_prizesort", "Pic_prizesort", MatchPanelId::Match, k1280, true},
        PanelCase{"prizes_1024", Room::Stakes, "bt_prizesort", "Pic_prizesort", MatchPanelId::Match, k1024, true},
        PanelCase{"prizes_800", Room::Stakes, "bt_prizesort", "Pic_prizesort", MatchPanelId::Match, k800, true},
        PanelCase{"match_1280", Room::Match, "", "", MatchPanelId::Match, k1280, true},
        PanelCase{"match_1024", Room::Match, "", "", MatchPanelId::Match, k1024, true},
        PanelCase{"match_800", Room::Match, "", "", MatchPanelId::Match, k800, true},
        PanelCase{"rank_1280", Room::Match, "", "", MatchPanelId::Rank, k1280, true},
        PanelCase{"rank_1024", Room::Match, "", "", MatchPanelId::Rank, k1024, true},
        PanelCase{"rank_800", Room::Match, "", "", MatchPanelId::Rank, k800, true}),
    [](const ::testing::TestParamInfo<PanelCase> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mj
