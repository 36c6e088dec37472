// What a prompt brings to the front, over an open panel, in the real client
// against the stand-in: a panel of the stakes room (purchase, rules, prize
// list) or of the tournament room (match, rank) is opened by its button
// before the round.
// - The claim row: the right-hand seat's peng shows its claim word over the
//   panel, and at the player's prompt the claim buttons come over it: a
//   click of the mouse on the peng button where it lies over the panel sends
//   the peng, which the stand-in takes and confirms; the panel stays open.
// - The clock: at the prompt of each seat in turn the clock picture and its
//   seconds show over the panel wherever they lie on it, in the window's
//   own picture as in its stacking.
// - The choice pictures: a chi with three ways to make it and a gang prompt
//   with two kongs show their choice pictures over the panel, and a click on
//   one where it lies over the panel sends that chi or kong; the panel stays
//   open.
// With MJ_SNAP_DIR set the table is saved there at each prompt
// (claims-over-<case>.png, clock-over-<case>-<seat>.png,
// choices-over-<case>.png).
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

#include <cstdlib>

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

// After bob's discard, a prompt of each seat in turn: bob's on the player's
// right, cat's opposite, dan's on the left, then the player's own, each
// after the player's chat line. 60 seconds each, so that none runs out
// while the test looks.
const char *kEverySeatPrompted = R"(
send 6 seat=2 aux=5 v=1,0,0,0 @100=60
expect 19 seat=1 timeout=60000
send 6 seat=4 aux=6 v=1,0,0,0 @100=60
expect 19 seat=1 timeout=60000
send 6 seat=8 aux=7 v=1,0,0,0 @100=60
expect 19 seat=1 timeout=60000
send 6 seat=1 aux=8 v=1,0,0,0 @100=60
wait 60000
)";

// After bob's discard, cat and dan draw and discard; dan, on the player's
// left, lets go of a 4 tiao, which the player may take with the 2 and 3,
// the 3 and 5 or the 5 and 6 tiao: a chi with three ways.
const char *kThePlayerMayChiThreeWays = R"(
send 5 seat=4 v=0,1,0,0
send 2 seat=4 v=0,0,0,0x48
send 5 seat=8 v=0,1,0,0
send 2 seat=8 v=0,0,0,0x24
send 6 seat=1 aux=5 v=5,0,0,0 @100=60
expect 7 seat=1 aux=5 v=4,*,*,* tag=held timeout=60000
wait 60000
)";

// The player is the banker, dealt as kEveBankerDealt says but for the last
// draw, the fourth 3 tong beside his four 1 tiao: the prompt offers both
// concealed kongs.
QString ThePlayerMayKongTwice() {
  QString dealt = QString::fromUtf8(test::kEveBankerDealt);
  dealt.replace(QStringLiteral("send 5 seat=1 v=0,1,0,0x88"), QStringLiteral("send 5 seat=1 v=0,1,0,0x83"));
  return dealt + QStringLiteral(R"(
send 6 seat=1 aux=5 v=33,0,0,0 @16=2,0x21,0x83 @100=60
expect 7 seat=1 aux=5 v=32,*,*,* tag=held timeout=60000
wait 60000
)");
}

// The room of the case, then the round that 'play' plays once the player's
// chat line has come.
QString RoomScript(const PanelCase &c, const QString &play) {
  QString s;
  if (c.room == Room::Stakes) {
    s = test::ToolScript(QStringLiteral("stakes.script"));
    s.truncate(s.indexOf(QStringLiteral("# One round")));
  } else {
    s = test::MatchRoomScript();
  }
  return s + QString::fromUtf8(kRoundAfterTheChatLine) + play;
}

// The stand-in playing the case's room and then 'play', and the client on
// a screen of the case's size logged in to it.
void StartInRoom(test::ClientOnStandin &run, const PanelCase &c, const QString &play) {
  for (const char *f : {"match.xml", "tmp.xml", "userinfo.ini"})
    run.removeAtEnd.append(WritableFolder() + QLatin1Char('/') + QLatin1String(f));
  ASSERT_TRUE(run.server.Start(RoomScript(c, play), 0, test::MatchRoomServeArgs()));
  ASSERT_EQ(run.client.Start(test::DirectLine(QStringLiteral("player1"), QStringLiteral("t"), run.server.port)), -1);
}

// Where 'w' and 'panel' meet, every 3rd pixel outside 'skip' (where a
// control shown with w lies over it): the control the window finds under
// the pointer there is w. The count of points looked at goes to 'met'.
void ExpectOnTopOver(TableSurface &table, QWidget *w, QWidget *panel, const char *what, int &met,
                     const QRegion &skip = QRegion()) {
  const QRect both = w->geometry() & panel->geometry();
  for (int y = both.top(); y <= both.bottom(); y += 3) {
    for (int x = both.left(); x <= both.right(); x += 3) {
      if (skip.contains(QPoint(x, y))) continue;
      ++met;
      QWidget *at = table.childAt(x, y);
      if (at == w) continue;
      ADD_FAILURE() << what << " under " << (at != nullptr ? at->objectName().toStdString() : "nothing") << " ("
                    << (at != nullptr ? at->metaObject()->className() : "") << ") at " << x << "," << y;
      return;
    }
  }
}

// Where 'w' lies on the panel, outside 'skip': of w's own fully opaque
// pixels there (w drawn alone), how many the window's picture shows as w
// draws them, within a few levels, and how many were looked at.
struct PixelsSeen {
  int looked = 0;
  int same = 0;
};
PixelsSeen OwnPixelsOverPanel(QWidget &window, TableSurface &table, QWidget *w, QWidget *panel,
                              const QRegion &skip = QRegion()) {
  PixelsSeen seen;
  const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // w's own painting on nothing (no window background).
  QImage own(w->size(), QImage::Format_ARGB32_Premultiplied);
  own.fill(Qt::transparent);
  w->render(&own, QPoint(), QRegion(), QWidget::DrawChildren);
  if (shot.size() != window.size()) {
    ADD_FAILURE() << "the pictures are not at one pixel a point";
    return seen;
  }
  const QPoint origin = table.mapTo(&window, QPoint(0, 0));
  const QRect both = w->geometry() & panel->geometry();
  const auto near = [](int a, int b) { return std::abs(a - b) <= 8; };
  for (int y = both.top(); y <= both.bottom(); ++y) {
    for (int x = both.left(); x <= both.right(); ++x) {
      if (skip.contains(QPoint(x, y))) continue;
      const QRgb o = own.pixel(x - w->x(), y - w->y());
      if (qAlpha(o) != 255) continue;
      ++seen.looked;
      const QRgb p = shot.pixel(origin + QPoint(x, y));
      if (near(qRed(o), qRed(p)) && near(qGreen(o), qGreen(p)) && near(qBlue(o), qBlue(p))) ++seen.same;
    }
  }
  return seen;
}

// Once the room is ready, the case's panel opened by its button (or its
// strip); 'panel' is the open panel.
void OpenPanel(test::ClientOnStandin &run, const PanelCase &c, QWidget *&panel) {
  ClientApp &client = run.client;
  const auto log = [&] { return run.server.lines.join('\n').toStdString(); };
  panel = nullptr;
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
  ASSERT_TRUE(panel->isVisibleTo(&client.form().surface()));
}

// The player's chat line, which lets the stand-in's script go on; typed
// once the client takes a line again (it drops one typed too soon after
// the last).
void SayHello(ClientApp &client) {
  ASSERT_TRUE(PumpUntil([&] { return client.data().whisper.ChatAllowed != 0; }, 10000));
  QLineEdit *chat = client.form().surface().Chat();
  chat->setText(QStringLiteral("你好"));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(chat, &enter);
}

void Snap(ClientApp &client, const QString &name) {
  const QByteArray dir = qgetenv("MJ_SNAP_DIR");
  if (dir.isEmpty()) return;
  ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(dir)));
  EXPECT_TRUE(
      client.form().grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// A click of the mouse on the window where 'w' lies over the panel outside
// 'skip', in the middle of the largest part: the window finds w there.
void ClickOverPanel(ClientApp &client, QWidget *w, QWidget *panel, const QRegion &skip = QRegion()) {
  TableSurface &table = client.form().surface();
  QRect onPanel;
  for (const QRect &r : QRegion(w->geometry() & panel->geometry()) - skip) {
    if (r.width() * r.height() > onPanel.width() * onPanel.height()) onPanel = r;
  }
  ASSERT_FALSE(onPanel.isEmpty()) << w->objectName().toStdString() << " lies off the panel";
  QWindow *window = client.form().windowHandle();
  ASSERT_NE(window, nullptr);
  const QPoint at = table.mapTo(&client.form(), onPanel.center());
  ASSERT_EQ(client.form().childAt(at), w);
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

class ClaimsOverPanelsEndToEnd : public ::testing::TestWithParam<PanelCase> {};

TEST_P(ClaimsOverPanelsEndToEnd, ThePengIsTakenWithAClickOverTheOpenPanel) {
  const PanelCase c = GetParam();
  test::ClientOnStandin run(c.screen);
  ASSERT_NO_FATAL_FAILURE(StartInRoom(
      run, c, QString::fromUtf8(test::kBobDiscardsThreeTiao) + QString::fromUtf8(kBobPengsThenThePlayerMayPeng)));
  ClientApp &client = run.client;
  const auto log = [&] { return run.server.lines.join('\n').toStdString(); };
  TableSurface &table = client.form().surface();
  ClientData &d = client.data();

  // The room ready, the panel opened by its button; the player's line
  // starts the round.
  QWidget *panel = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenPanel(run, c, panel));
  ASSERT_NO_FATAL_FAILURE(SayHello(client));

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
  Snap(client, QStringLiteral("claims-over-") + QLatin1String(c.name));

  // A click on the window where the peng button lies over the panel.
  ASSERT_NO_FATAL_FAILURE(ClickOverPanel(client, peng, panel));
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

// The clock over the panel at a prompt of each seat; 'meets' has bit p set
// for each table position p (0 the player, 1 right, 2 opposite, 3 left)
// whose clock lies partly on the panel.
struct ClockCase {
  PanelCase panel;
  unsigned meets;
};

void PrintTo(const ClockCase &c, std::ostream *os) { *os << c.panel.name; }

class ClockOverPanelsEndToEnd : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockOverPanelsEndToEnd, EverySeatsClockShowsOverTheOpenPanel) {
  const PanelCase c = GetParam().panel;
  test::ClientOnStandin run(c.screen);
  ASSERT_NO_FATAL_FAILURE(
      StartInRoom(run, c, QString::fromUtf8(test::kBobDiscardsThreeTiao) + QString::fromUtf8(kEverySeatPrompted)));
  ClientApp &client = run.client;
  const auto log = [&] { return run.server.lines.join('\n').toStdString(); };
  TableSurface &table = client.form().surface();
  QWidget *panel = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenPanel(run, c, panel));
  ASSERT_NO_FATAL_FAILURE(SayHello(client));

  QWidget *clock = table.Time_Img();
  QLabel *number = table.Number();
  const struct {
    int position;
    const char *name;
  } seats[] = {{1, "right"}, {2, "opposite"}, {3, "left"}, {0, "own"}};
  QPoint last(-1, -1);
  unsigned meets = 0;
  for (const auto &s : seats) {
    SCOPED_TRACE(s.name);
    // The prompt has moved the clock beside the seat and shows it.
    ASSERT_TRUE(PumpUntil(
        [&] { return clock->isVisibleTo(&table) && number->isVisibleTo(&table) && clock->pos() != last; }, 30000))
        << log();
    last = clock->pos();
    EXPECT_EQ(client.data().session.PromptCountdown, s.position == 0 ? -1 : 0);
    ASSERT_TRUE(panel->isVisibleTo(&table));
    // Where the clock lies on the panel the window finds it, its seconds
    // over its picture, and shows their pixels.
    int met = 0;
    ExpectOnTopOver(table, number, panel, "the seconds", met);
    ExpectOnTopOver(table, clock, panel, "the clock", met, number->geometry());
    const PixelsSeen digits = OwnPixelsOverPanel(client.form(), table, number, panel);
    const PixelsSeen face = OwnPixelsOverPanel(client.form(), table, clock, panel, number->geometry());
    EXPECT_EQ(digits.same, digits.looked) << "pixels of the seconds the window shows over the panel";
    EXPECT_EQ(face.same, face.looked) << "pixels of the clock the window shows over the panel";
    if (met > 0) {
      meets |= 1U << s.position;
      EXPECT_GT(face.looked, 0);
    }
    if (!(number->geometry() & panel->geometry()).isEmpty()) {
      EXPECT_GT(digits.looked, 0);
    }
    ASSERT_NO_FATAL_FAILURE(
        Snap(client, QStringLiteral("clock-over-") + QLatin1String(c.name) + QLatin1Char('-') + QLatin1String(s.name)));
    if (s.position != 0) {
      ASSERT_NO_FATAL_FAILURE(SayHello(client));
    }
  }
  EXPECT_EQ(meets, GetParam().meets);
  EXPECT_LT(run.server.IndexOf(QStringLiteral("FAIL")), 0) << log();
  EXPECT_TRUE(panel->isVisibleTo(&table));
}

// Where the clocks meet the panels: the opposite seat's clock meets the
// stake rules and the match and rank panels at every size; at 800 the
// right-hand seat's meets the prize list and the match and rank panels too.
// No clock meets the purchase panel, and neither the left-hand seat's nor
// the player's own meets any panel.
INSTANTIATE_TEST_SUITE_P(
    EveryPanelAClockMeets, ClockOverPanelsEndToEnd,
    ::testing::Values(
        ClockCase{{"rules_1280", Room::Stakes, "Img_yan", "Pic_chipinfo", MatchPanelId::Match, k1280, false}, 0b0100},
        ClockCase{{"rules_1024", Room::Stakes, "Img_yan", "Pic_chipinfo", MatchPanelId::Match, k1024, false}, 0b0100},
        ClockCase{{"rules_800", Room::Stakes, "Img_yan", "Pic_chipinfo", MatchPanelId::Match, k800, false}, 0b0100},
        ClockCase{{"prizes_800", Room::Stakes, "bt_prizesort", "Pic_prizesort", MatchPanelId::Match, k800, true},
                  0b0010},
        ClockCase{{"match_1280", Room::Match, "", "", MatchPanelId::Match, k1280, true}, 0b0100},
        ClockCase{{"match_800", Room::Match, "", "", MatchPanelId::Match, k800, true}, 0b0110},
        ClockCase{{"rank_800", Room::Match, "", "", MatchPanelId::Rank, k800, true}, 0b0110}),
    [](const ::testing::TestParamInfo<ClockCase> &info) { return std::string(info.param.panel.name); });

// A choice of chi or gang over the panel.
enum class Choice { Chi, Gang };

struct ChoiceCase {
  Choice choice;
  PanelCase panel;
};

void PrintTo(const ChoiceCase &c, std::ostream *os) {
  *os << (c.choice == Choice::Chi ? "chi_" : "gang_") << c.panel.name;
}

class ChoicesOverPanelsEndToEnd : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoicesOverPanelsEndToEnd, AChoiceIsTakenWithAClickOverTheOpenPanel) {
  const ChoiceCase cc = GetParam();
  const PanelCase &c = cc.panel;
  const bool chi = cc.choice == Choice::Chi;
  test::ClientOnStandin run(c.screen);
  const QString play =
      chi ? QString::fromUtf8(test::kBobDiscardsThreeTiao) + QString::fromUtf8(kThePlayerMayChiThreeWays)
          : ThePlayerMayKongTwice();
  ASSERT_NO_FATAL_FAILURE(StartInRoom(run, c, play));
  ClientApp &client = run.client;
  const auto log = [&] { return run.server.lines.join('\n').toStdString(); };
  TableSurface &table = client.form().surface();
  QWidget *panel = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenPanel(run, c, panel));
  ASSERT_NO_FATAL_FAILURE(SayHello(client));

  // The chi or gang button, pressed where it lies.
  PicLabel *button = table.Operation(chi ? 0 : 2);
  ASSERT_TRUE(PumpUntil([&] { return button->isVisibleTo(&table) && button->isEnabled(); }, 30000)) << log();
  QWindow *window = client.form().windowHandle();
  ASSERT_NE(window, nullptr);
  const QPoint onButton = table.mapTo(&client.form(), button->geometry().center());
  ASSERT_EQ(client.form().childAt(onButton), button);
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, onButton);

  // Two pictures for each chi, one for each kong, each partly under the
  // next: wherever they lie on the panel they show.
  const int shown = chi ? 6 : 2;
  const auto picture = [&](int k) { return chi ? table.Chi(k) : table.Gang(k); };
  ASSERT_TRUE(PumpUntil(
      [&] {
        for (int k = 0; k < shown; ++k)
          if (!picture(k)->isVisibleTo(&table)) return false;
        return true;
      },
      10000))
      << log();
  ASSERT_TRUE(panel->isVisibleTo(&table));
  const auto above = [&](int k) {
    QRegion r;
    for (int j = k + 1; j < shown; ++j) r += picture(j)->geometry();
    return r;
  };
  int onPanel = 0;
  int first = -1;
  for (int k = 0; k < shown; ++k) {
    const std::string what = (chi ? "chi choice " : "gang choice ") + std::to_string(k);
    const int before = onPanel;
    ExpectOnTopOver(table, picture(k), panel, what.c_str(), onPanel, above(k));
    if (onPanel > before && first < 0) first = k;
  }
  ASSERT_GE(first, 0) << "no choice picture lies on the panel";
  const QString kind = chi ? QStringLiteral("chi_") : QStringLiteral("gang_");
  ASSERT_NO_FATAL_FAILURE(Snap(client, QStringLiteral("choices-over-") + kind + QLatin1String(c.name)));

  // A click on the first that lies on the panel, where it does, sends its
  // chi or kong.
  ASSERT_NO_FATAL_FAILURE(ClickOverPanel(client, picture(first), panel, above(first)));
  ASSERT_TRUE(run.server.WaitLine(QStringLiteral("RECV cmd=7 "), 10000)) << log();
  // The values of the frame (bytes 8-15): the chi of the picture's pair with
  // the 4 tiao, or the kong of the picture's tile.
  static const char *const kChis[3] = {"0004202220232024", "0004202320252024", "0004202520262024"};
  static const char *const kKongs[2] = {"0020208320832083", "0020202120212021"};
  const QString sent = run.server.lines.value(run.server.IndexOf(QStringLiteral("RECV cmd=7 ")));
  const QString values = sent.mid(sent.indexOf(QStringLiteral("hex=")) + 4 + 16, 16);
  EXPECT_EQ(values, QLatin1String(chi ? kChis[first / 2] : kKongs[first])) << sent.toStdString();
  EXPECT_LT(run.server.IndexOf(QStringLiteral("FAIL")), 0) << log();
  // The press was the picture's, not the table's: the panel stays open.
  EXPECT_TRUE(panel->isVisibleTo(&table));
}

INSTANTIATE_TEST_SUITE_P(
    ChiAndGang, ChoicesOverPanelsEndToEnd,
    ::testing::Values(
        ChoiceCase{Choice::Chi,
                   {"rules_1280", Room::Stakes, "Img_yan", "Pic_chipinfo", MatchPanelId::Match, k1280, false}},
        ChoiceCase{Choice::Chi, {"match_1024", Room::Match, "", "", MatchPanelId::Match, k1024, true}},
        ChoiceCase{Choice::Chi,
                   {"prizes_800", Room::Stakes, "bt_prizesort", "Pic_prizesort", MatchPanelId::Match, k800, true}},
        ChoiceCase{Choice::Gang,
                   {"purchase_1280", Room::Stakes, "Img_buy_bt", "Pic_buy", MatchPanelId::Match, k1280, false}},
        ChoiceCase{Choice::Gang, {"rank_1024", Room::Match, "", "", MatchPanelId::Rank, k1024, true}},
        ChoiceCase{Choice::Gang,
                   {"rules_800", Room::Stakes, "Img_yan", "Pic_chipinfo", MatchPanelId::Match, k800, false}}),
    [](const ::testing::TestParamInfo<ChoiceCase> &info) {
      return std::string(info.param.choice == Choice::Chi ? "chi_" : "gang_") + info.param.panel.name;
    });

}  // namespace
}  // namespace mj
