// The client, in this process, against the stand-in, with a player's mouse
// on its table: every press and release goes to the control of the window
// that lies under the pointer, as the window system would send it.
// - The right button passes an open prompt only over the bare table and
//   over the tiles that pass their clicks on (a meld, the discard in the
//   middle); over an own tile outside the turn, or over a seat's name, it
//   does nothing.
// - After the banker's command the send, chat-log and continue buttons are
//   drawn as live buttons with their new pictures and act: send sends, the
//   chat log opens and closes, continue waits for the round's end.
// - The exit confirmation, cancelled and opened again across the moments of
//   the game, always shows the lines of that moment.
// - Esc while the start dice roll opens it before the deal, whether the key
//   goes in during a throw or during a wait that holds the thread, and it
//   stays until the player closes it.
// - After the automatic play's discard every own tile shows its own face,
//   and a click on a tile discards the tile it shows.
#include "app/client_app.h"
#include "session/hand_helpers.h"
#include "support/client_on_standin.h"
#include "support/standin_scripts.h"
#include "table/wall.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QInputDevice>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <array>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace mj {
namespace {

using test::PumpUntil;

// A click of 'button' at 'at' in 'target' (its middle by default): the
// press and the release go to the control of the window under the pointer,
// which must be 'target' itself.
::testing::AssertionResult ClickAt(QWidget *target, Qt::MouseButton button, std::optional<QPoint> at = {}) {
  if (target == nullptr) return ::testing::AssertionFailure() << "no control";
  const QPoint local = at.value_or(target->rect().center());
  QWidget *window = target->window();
  QWidget *hit = window->childAt(target->mapTo(window, local));
  if (hit == nullptr) hit = window;
  if (hit != target) {
    auto f = ::testing::AssertionFailure() << "the pointer is over";
    for (QWidget *w = hit; w != nullptr && w != window; w = w->parentWidget()) {
      const QRect g = w->geometry();
      f << " " << w->metaObject()->className() << " '" << w->objectName().toStdString() << "' " << g.x() << ","
        << g.y() << " " << g.width() << "x" << g.height() << " in";
    }
    return f << " the window";
  }
  const QPointF p(local);
  QMouseEvent press(QEvent::MouseButtonPress, p, target->mapToGlobal(p), button, button, Qt::NoModifier);
  QCoreApplication::sendEvent(hit, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, p, target->mapToGlobal(p), button, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(hit, &release);
  return ::testing::AssertionSuccess();
}

// A point of 'w' that no other control of its window covers.
std::optional<QPoint> Uncovered(QWidget *w) {
  QWidget *window = w->window();
  for (int y = 1; y < w->height(); y += 2) {
    for (int x = 1; x < w->width(); x += 2) {
      if (window->childAt(w->mapTo(window, QPoint(x, y))) == w) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

// A point of the table surface with none of its controls over it.
std::optional<QPoint> BareFelt(const TableSurface &t) {
  for (int y = t.height() / 3; y < t.height(); y += 5) {
    for (int x = t.width() / 3; x < t.width(); x += 5) {
      if (t.childAt(QPoint(x, y)) == nullptr) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

void Key(QWidget *w, int key) {
  w->setFocus();
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

class PlayerClicks : public ::testing::Test {
 protected:
  test::ClientOnStandin run;
  ClientData &d() { return run.client.data(); }
  TableSurface &t() { return run.client.form().surface(); }
  std::string Log() { return run.server.lines.join('\n').toStdString(); }
  // Eve seated, then the parts of the play in turn.
  ::testing::AssertionResult Start(std::initializer_list<const char *> play) {
    QString script = QString::fromUtf8(test::kSeatedEve);
    for (const char *part : play) script += QString::fromUtf8(part);
    return run.Start(script, QStringLiteral("eve"), QStringLiteral("t"));
  }
  bool Done() {
    return run.server.WaitLine(QStringLiteral("DONE"), 30000) && run.server.IndexOf(QStringLiteral("FAIL")) < 0;
  }
  // Eve seated and logged in, the table holding the keyboard; then eve the
  // banker (dice 3, 4 and 2, 5): the round start, its countdown, the deal
  // (in the order of the stand-in's play), and a pause while the countdown
  // ends.
  ::testing::AssertionResult StartEveBankerWithCountdown() {
    const QByteArray dealt(test::kEveBankerDealt);
    const qsizetype deal = dealt.indexOf("send 1 ");
    const QByteArray play = dealt.left(deal) + "send 13 v=2,0,0,0\n" + dealt.mid(deal) + "wait 8000\n";
    if (auto started = Start({play.constData()}); !started) return started;
    if (!PumpUntil([&] { return d().session.LoggedIn != 0 && d().ProfileCount == 0; }, 20000)) {
      return ::testing::AssertionFailure() << "no login\n" << Log();
    }
    t().setFocus();
    return ::testing::AssertionSuccess();
  }
};

// ------------------------------------------------------------ the right button

// Eve at seat 1, bob the banker at seat 2 (kBobDiscardsThreeTiao). Three
// prompts offer eve peng or pass: on bob's 3 tiao, on cat's 9 tiao after
// cat's peng, on dan's 8 tiao. Each is passed once, and only by the clicks
// the test means to pass.
const char *kThreePrompts = R"(
send 6 seat=1 aux=5 v=9,0,0,0 @100=30
expect 7 seat=1 aux=5 v=1,0,0,0 tag=held timeout=30000
send 7 seat=4 v=8,0x23,0x23,0x23
send 2 seat=4 v=0,0,0,0x29
send 6 seat=1 aux=6 v=9,0,0,0 @100=30
expect 7 seat=1 aux=6 v=1,0,0,0 tag=held timeout=30000
send 5 seat=8 v=0,1,0,0
send 2 seat=8 v=0,0,0,0x28
send 6 seat=1 aux=7 v=9,0,0,0 @100=30
expect 7 seat=1 aux=7 v=1,0,0,0 tag=held timeout=30000
wait 1000
)";

TEST_F(PlayerClicks, TheRightButtonPassesOnlyOverTheBareTableAndTheTilesThatPassTheirClicksOn) {
  ASSERT_TRUE(Start({test::kBobDiscardsThreeTiao, kThreePrompts}));
  PicLabel *peng = t().Operation(1);
  PicLabel *pass = t().Operation(4);
  // A prompt is open until it is answered (the phase then stays above 0
  // until the next one).
  auto nextPrompt = [&] {
    return PumpUntil(
        [&] {
          return d().session.PromptPhase == 0 && d().claim.OpSent == 0 && peng->isVisibleTo(&t()) &&
                 peng->isEnabled() && pass->isEnabled();
        },
        30000);
  };
  auto stillOpen = [&](const char *what) {
    EXPECT_EQ(d().session.PromptPhase, 0) << what;
    EXPECT_EQ(d().claim.OpSent, 0) << what;
    EXPECT_TRUE(pass->isVisibleTo(&t()) && pass->isEnabled()) << what;
    EXPECT_TRUE(peng->isVisibleTo(&t()) && peng->isEnabled()) << what;
  };
  // A pass by a tile picture's press leaves the phase as it is.
  auto passed = [&](const char *what, int phase) {
    EXPECT_EQ(d().session.PromptPhase, phase) << what;
    EXPECT_EQ(d().claim.OpSent, -1) << what;
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(t().Operation(i)->isVisibleTo(&t())) << what << " button " << i;
  };

  ASSERT_TRUE(nextPrompt()) << Log();
  const Player &me = d().custom[0];
  ASSERT_EQ(me.count, 13);
  EXPECT_EQ(d().MyTurn, 0);
  // An own tile outside the own turn, with either button: nothing.
  PicLabel *own = t().MJ_Image(me.hand[static_cast<std::size_t>(me.first + 4)].img);
  ASSERT_TRUE(ClickAt(own, Qt::RightButton));
  stillOpen("right button on an own tile");
  ASSERT_TRUE(ClickAt(own, Qt::LeftButton));
  stillOpen("left button on an own tile");
  EXPECT_EQ(me.count, 13);
  // The seats' names: nothing.
  for (int p = 0; p < 4; ++p) {
    ASSERT_FALSE(t().Nid(p)->text().isEmpty()) << p;
    ASSERT_TRUE(ClickAt(t().Nid(p), Qt::RightButton)) << p;
    stillOpen("right button on a name");
  }
  // The bare felt passes.
  const std::optional<QPoint> felt = BareFelt(t());
  ASSERT_TRUE(felt.has_value());
  ASSERT_TRUE(ClickAt(&t(), Qt::LeftButton, felt));
  stillOpen("left button on the felt");
  ASSERT_TRUE(ClickAt(&t(), Qt::RightButton, felt));
  passed("right button on the felt", 1);

  // Cat's peng lies on the table; a click on it passes the next prompt.
  ASSERT_TRUE(nextPrompt()) << Log();
  const Player &cat = d().custom[2];
  int meld = -1;
  for (int i = 0; i < kHandEntries && meld < 0; ++i) {
    if (cat.hand[static_cast<std::size_t>(i)].state == StatePeng) meld = cat.hand[static_cast<std::size_t>(i)].img;
  }
  ASSERT_GE(meld, 0);
  ASSERT_TRUE(ClickAt(t().MJ_Image(meld), Qt::RightButton));
  passed("right button on a meld", 0);

  // The discard in the middle passes the last one.
  ASSERT_TRUE(nextPrompt()) << Log();
  PicLabel *discard = t().MJ_Image(d().session.CurTileImg);
  ASSERT_NE(discard, nullptr);
  // It blinks a while: the click comes when it shows, where no other
  // control lies over it.
  ASSERT_TRUE(PumpUntil([&] { return discard->isVisibleTo(&t()); }, 10000));
  const std::optional<QPoint> open = Uncovered(discard);
  ASSERT_TRUE(open.has_value());
  ASSERT_TRUE(ClickAt(discard, Qt::RightButton, open));
  passed("right button on the discard", 0);
  EXPECT_TRUE(Done()) << Log();
}

// ------------------------------------------------------------ the bar after command 41

// A round with bob the banker dealt, then its end: a drawn round, four
// results without coins.
const char *kDealtThenDrawn = R"(
send 4 seat=2 v=3,4,2,5
send 1 v=0,12,0,0 @16=1,2,2,2,3,2,4,2,5,2,6,2,7,2,8,2,9,2,1,4,2,4,3,4
wait 2500
send 9 seat=1
send 9 seat=2
send 9 seat=4
send 9 seat=8
)";

// The banker's command, then eve's chat line, and after the round eve
// continues.
const char *kBankerCommand = R"(
send 41 seat=2 v=1,2,0,0
expect 19 seat=1 v=0,0,0,0 timeout=30000
)";
const char *kContinued = R"(
expect 16 seat=1 v=0,0,0,1 timeout=30000
wait 500
)";

TEST_F(PlayerClicks, AfterTheBankersCommandSendChatLogAndContinueAreLiveButtons) {
  ASSERT_TRUE(Start({kBankerCommand, kDealtThenDrawn, kContinued}));
  ASSERT_TRUE(PumpUntil([&] { return t().Zhuang()->isVisible() && !t().Zhuang()->text().isEmpty(); }, 20000))
      << Log();
  PictureIds ids;
  InitPictureIds(ids, d().table.scale.x);
  for (int k = 0; k < 3; ++k) {
    PicLabel *b = t().AnNiu(k);
    EXPECT_TRUE(b->isEnabled()) << "button " << k << " is drawn greyed";
    EXPECT_EQ(b->picId(), ids.BtnPicId[static_cast<std::size_t>(2 * k + 1)]) << k;
  }
  // Send: the typed line goes out and the box empties.
  QLineEdit *chat = t().Chat();
  chat->setText(QStringLiteral("hi"));
  ASSERT_TRUE(ClickAt(t().AnNiu(0), Qt::LeftButton));
  EXPECT_TRUE(chat->text().isEmpty());
  // Chat log: opens, then closes.
  ASSERT_TRUE(ClickAt(t().AnNiu(1), Qt::LeftButton));
  ASSERT_NE(run.client.chatBar().talkIfMade(), nullptr);
  EXPECT_TRUE(run.client.chatBar().talkIfMade()->isVisible());
  ASSERT_TRUE(ClickAt(t().AnNiu(1), Qt::LeftButton));
  EXPECT_FALSE(run.client.chatBar().talkIfMade()->isVisible());

  // Continue, during the round: locked.
  ASSERT_TRUE(PumpUntil([&] { return d().RoundRunning != 0 && d().custom[0].count == 12; }, 20000)) << Log();
  ASSERT_TRUE(d().table.ButtonFlags[2]);
  ASSERT_TRUE(ClickAt(t().AnNiu(2), Qt::LeftButton));
  EXPECT_FALSE(t().OK(0)->isVisible());
  EXPECT_EQ(d().settle.ContinuePressed, 0);
  // After the round's end it readies the player, and the continue goes out.
  ASSERT_TRUE(PumpUntil([&] { return !d().table.ButtonFlags[2] && d().session.RestartOn; }, 20000)) << Log();
  ASSERT_TRUE(ClickAt(t().AnNiu(2), Qt::LeftButton));
  EXPECT_TRUE(t().OK(0)->isVisible());
  EXPECT_FALSE(d().session.RestartOn);
  EXPECT_TRUE(d().table.ButtonFlags[2]);
  EXPECT_TRUE(Done()) << Log();
  // Nothing went out for the locked click: the one continue follows the
  // round's results.
  EXPECT_GT(run.server.IndexOf(QStringLiteral("RECV cmd=16 ")), run.server.IndexOf(QStringLiteral("SEND cmd=9 ")))
      << Log();
}

// ------------------------------------------------------------ the exit confirmation

// Between rounds, the start countdown (its three pictures take 6 s), a
// round, and its end.
const char *kCountdown = R"(
wait 2500
send 13 v=2,0,0,0
wait 7500
)";
const char *kPause = R"(
wait 2500
)";

TEST_F(PlayerClicks, TheExitConfirmationOpenedAgainAfterACancelShowsTheLinesOfTheMoment) {
  ASSERT_TRUE(Start({kCountdown, kDealtThenDrawn, kPause}));
  ExitDialog *dlg = run.client.form().exitDialog();
  ASSERT_NE(dlg, nullptr);
  enum class Open { Button, Esc };
  struct Lines {
    bool question, running, starting;
  };
  auto openAndCancel = [&](Open how, Lines want, const char *moment) {
    if (how == Open::Button) {
      ASSERT_TRUE(ClickAt(t().AnNiu(8), Qt::LeftButton)) << moment;
    } else {
      Key(&t(), Qt::Key_Escape);
    }
    ASSERT_TRUE(dlg->isVisible()) << moment;
    EXPECT_EQ(!dlg->question()->isHidden(), want.question) << moment;
    EXPECT_EQ(!dlg->runningWarning()->isHidden(), want.running) << moment;
    EXPECT_EQ(!dlg->startingWarning()->isHidden(), want.starting) << moment;
    EXPECT_EQ(dlg->question()->text(), QStringLiteral("您真的要退出吗？")) << moment;
    ASSERT_TRUE(ClickAt(dlg->rejectButton(), Qt::LeftButton)) << moment;
    EXPECT_FALSE(dlg->isVisible()) << moment;
  };

  ASSERT_TRUE(PumpUntil([&] { return d().session.LoggedIn != 0 && d().ProfileCount == 0; }, 20000)) << Log();
  for (Open how : {Open::Button, Open::Esc}) openAndCancel(how, {true, false, false}, "between rounds");

  ASSERT_TRUE(PumpUntil([&] { return d().commands.CountdownAniOn != 0; }, 20000)) << Log();
  for (Open how : {Open::Button, Open::Esc}) openAndCancel(how, {false, false, true}, "start countdown");

  // The countdown has shown its pictures.
  ASSERT_TRUE(PumpUntil(
      [&] { return d().RoundRunning != 0 && d().custom[0].count == 12 && d().commands.CountdownAniOn == 0; }, 20000))
      << Log();
  for (Open how : {Open::Button, Open::Esc}) openAndCancel(how, {true, true, false}, "round");

  ASSERT_TRUE(PumpUntil([&] { return d().RoundRunning == 0 && d().session.RestartOn; }, 20000)) << Log();
  for (Open how : {Open::Button, Open::Esc}) openAndCancel(how, {true, false, false}, "round's end");
  EXPECT_TRUE(Done()) << Log();
}

// Esc while the wall is being built: the window keeps taking its keys
// through the build's waits, so the confirmation opens there and then, with
// the lines of that moment (the round runs), and stays open over the deal.
// The start countdown that follows plays on over the deal: Esc then warns
// of the start, until the countdown has shown its pictures. With MJ_SNAP_DIR
// set the table and the confirmation that warns of the start are saved.
TEST_F(PlayerClicks, EscWhileTheWallIsBuiltOpensTheExitConfirmationThereAndThen) {
  ASSERT_TRUE(StartEveBankerWithCountdown());
  ExitDialog *dlg = run.client.form().exitDialog();
  ASSERT_NE(dlg, nullptr);
  const auto wallShown = [&] {
    int n = 0;
    for (int i = 0; i < kWallTiles; ++i) n += t().MJ_Image(i) != nullptr && t().MJ_Image(i)->isVisibleTo(&t());
    return n;
  };
  // The key goes in as the window system's keys do: queued, taken by the
  // first wait that handles the window's events.
  bool pressed = false;
  int wallAtPress = -1;
  int wallWhenOpen = -1;
  QTimer poll;
  poll.setInterval(1);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    const int wall = wallShown();
    if (!pressed && d().RoundRunning != 0 && d().custom[0].count == 0 && wall > 0 && wall < kWallTiles / 2) {
      pressed = true;
      wallAtPress = wall;
      QCoreApplication::postEvent(&t(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    } else if (pressed && wallWhenOpen < 0 && dlg->isVisible()) {
      wallWhenOpen = d().custom[0].count == 0 ? wall : kWallTiles + 1;
    }
  });
  poll.start();
  ASSERT_TRUE(PumpUntil([&] { return d().custom[0].count == 14; }, 20000)) << Log();
  poll.stop();
  ASSERT_TRUE(pressed) << "the wall was never seen half built";
  EXPECT_GE(wallWhenOpen, wallAtPress) << "opened only after the deal";
  EXPECT_LT(wallWhenOpen, kWallTiles) << "opened after the wall was built";
  ASSERT_TRUE(dlg->isVisible());
  EXPECT_FALSE(dlg->question()->isHidden());
  EXPECT_FALSE(dlg->runningWarning()->isHidden());
  EXPECT_EQ(dlg->runningWarning()->text(), QStringLiteral("游戏正在进行，逃跑会扣分！"));
  EXPECT_TRUE(dlg->startingWarning()->isHidden());
  ASSERT_TRUE(ClickAt(dlg->rejectButton(), Qt::LeftButton));
  EXPECT_FALSE(dlg->isVisible());

  // The countdown, sent after the round start, still runs with the tiles
  // dealt and shows its pictures over the table: Esc warns of the start.
  ASSERT_NE(d().commands.CountdownAniOn, 0) << "the deal cut the start countdown";
  const auto countdownPicture = [&] {
    for (int i = 1; i <= 3; ++i) {
      const QWidget *pic = run.client.form().findChild<QWidget *>(QStringLiteral("Picture_ani%1").arg(i));
      if (pic != nullptr && pic->isVisible()) return true;
    }
    return false;
  };
  ASSERT_TRUE(PumpUntil(countdownPicture, 10000));
  ASSERT_NE(d().commands.CountdownAniOn, 0);
  Key(&t(), Qt::Key_Escape);
  ASSERT_TRUE(dlg->isVisible());
  EXPECT_TRUE(dlg->question()->isHidden());
  EXPECT_TRUE(dlg->runningWarning()->isHidden());
  EXPECT_FALSE(dlg->startingWarning()->isHidden());
  EXPECT_EQ(dlg->startingWarning()->text(), QStringLiteral("游戏马上开始，请不要退出，退出会被托管扣分！"));
  // With MJ_SNAP_DIR set the table and the confirmation are saved there
  // (esc-countdown-table.png, esc-countdown-dialog.png).
  if (const QString dir = qEnvironmentVariable("MJ_SNAP_DIR"); !dir.isEmpty()) {
    ASSERT_TRUE(QDir().mkpath(dir));
    EXPECT_TRUE(run.client.form().grab().save(dir + QStringLiteral("/esc-countdown-table.png")));
    EXPECT_TRUE(dlg->grab().save(dir + QStringLiteral("/esc-countdown-dialog.png")));
  }
  ASSERT_TRUE(ClickAt(dlg->rejectButton(), Qt::LeftButton));
  // Its pictures shown, it goes; Esc warns of the running round again.
  ASSERT_TRUE(PumpUntil([&] { return d().commands.CountdownAniOn == 0; }, 20000)) << Log();
  EXPECT_FALSE(countdownPicture());
  Key(&t(), Qt::Key_Escape);
  ASSERT_TRUE(dlg->isVisible());
  EXPECT_FALSE(dlg->runningWarning()->isHidden());
  EXPECT_TRUE(dlg->startingWarning()->isHidden());
  ASSERT_TRUE(ClickAt(dlg->rejectButton(), Qt::LeftButton));
  EXPECT_TRUE(Done()) << Log();
}

// Esc while the banker's start dice roll. Each throw's frames pause with
// the window's events handled; the pauses after a throw hold the thread, so
// a key pressed then waits for the next frame pause, or for the round
// start's return to the main loop, which handles the window's events before
// its next tick hands on the next frame. So the confirmation opens before
// the deal whenever the key goes in, with the lines of that moment (the
// round runs, the start countdown has not come yet), and nothing but the
// player closes it: it stays over the deal and the start countdown.
enum class DiceMoment { Throw, AfterFirstThrow, AfterLastThrow };

struct EscAtDice {
  const char *name;
  DiceMoment moment;
  int openThrow;        // the throw under way or last shown when it opens
  bool openOverDice;    // the dice are on the table when it opens
};

void PrintTo(const EscAtDice &c, std::ostream *os) { *os << c.name; }

class EscWhileTheStartDiceRoll : public PlayerClicks, public ::testing::WithParamInterface<EscAtDice> {};

TEST_P(EscWhileTheStartDiceRoll, OpensTheExitConfirmationBeforeTheDealAndLeavesItToThePlayer) {
  const EscAtDice c = GetParam();
  ASSERT_TRUE(StartEveBankerWithCountdown());
  ExitDialog *dlg = run.client.form().exitDialog();
  ASSERT_NE(dlg, nullptr);
  QWindow *window = run.client.form().windowHandle();
  ASSERT_NE(window, nullptr);
  // The key goes in through the window system, as a keyboard presses it,
  // and on to the control holding the keyboard (the table). During a frame
  // pause it is pressed on the window's own thread, at the moment the look
  // below sees the throw's frame: it is taken then, whatever a loaded
  // machine does to other threads. Inside a wait that holds the window's
  // thread it can only come from another thread: it goes into the window
  // system's queue, which the window takes in when its events are next
  // handled; that press returns once the window has taken it.
  // The keyboard the press comes from is made here, on the window's
  // thread, as the window system makes it: made on the presser's thread it
  // could have no parent there and would never go.
  ASSERT_NE(QInputDevice::primaryKeyboard(), nullptr);
  std::thread presser;
  std::atomic<bool> presserDone{false};
  std::atomic<int> beats{0};
  const auto pressEsc = [&](bool inWait) {
    if (!inWait) {
      // Delivered at once, inside the frame pause that shows this frame.
      qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      presserDone = true;
      return;
    }
    presser = std::thread([&] {
      // In a wait that holds the thread (0.6 s): the window's events have
      // stopped being handled for 0.2 s ('beats' counts the looks below,
      // which run whenever they are handled). A frame pause that a loaded
      // machine holds up for a moment is not taken for the wait.
      using Clock = std::chrono::steady_clock;
      for (int seen = beats;;) {
        const Clock::time_point since = Clock::now();
        while (beats == seen && Clock::now() - since < std::chrono::milliseconds(200)) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (beats == seen) break;
        seen = beats;
      }
      QTest::keyPress(window, Qt::Key_Escape);
      presserDone = true;
    });
  };
  const std::array<std::array<int, 2>, 2> faces = {{{3, 4}, {2, 5}}};
  const auto showsFaces = [&](int throwNo) {
    for (int i = 0; i < 2; ++i) {
      const int face = faces[static_cast<std::size_t>(throwNo - 1)][static_cast<std::size_t>(i)];
      if (t().Sai_Image(i)->picId() != t().SZ_Image(face - 1)->picId()) return false;
    }
    return true;
  };

  // What the player sees, looked at whenever the window's events are
  // handled: inside the frame pauses too, never inside the waits that hold
  // the thread.
  int throwNo = 0;
  bool firstDone = false;
  bool pressed = false;
  int openThrow = -1;
  bool openOverDice = false;
  int openTiles = -1;
  int openCountdown = -1;
  bool closedMeanwhile = false;
  QTimer poll;
  poll.setInterval(1);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    ++beats;
    // The dice are hidden between the throws inside the waits, unseen
    // here: the second throw is known by its frames after the first one's
    // last faces.
    const bool shown = t().Sai_Image(0)->isVisibleTo(&t());
    if (shown && d().custom[0].count == 0) {
      if (throwNo == 0) throwNo = 1;
      if (throwNo == 1 && firstDone && !showsFaces(1)) throwNo = 2;
      if (throwNo == 1 && showsFaces(1)) firstDone = true;
    }
    if (!pressed && shown) {
      if (c.moment == DiceMoment::Throw && throwNo == 1 && !showsFaces(1)) {
        pressed = true;
        pressEsc(false);
      } else if ((c.moment == DiceMoment::AfterFirstThrow && throwNo == 1 && showsFaces(1)) ||
                 (c.moment == DiceMoment::AfterLastThrow && throwNo == 2 && showsFaces(2))) {
        // The last faces are up: the wait that follows holds the thread.
        pressed = true;
        pressEsc(true);
      }
    }
    if (openThrow < 0 && dlg->isVisible()) {
      openThrow = throwNo;
      openOverDice = shown;
      openTiles = d().custom[0].count;
      openCountdown = d().commands.CountdownAniOn;
    } else if (openThrow >= 0 && !dlg->isVisible()) {
      closedMeanwhile = true;
    }
  });
  poll.start();
  // The deal, the draws (eve holds 14) and the start countdown's three
  // pictures, gone again.
  bool countdownSeen = false;
  const bool over = PumpUntil(
      [&] {
        countdownSeen = countdownSeen || d().commands.CountdownAniOn != 0;
        return d().custom[0].count == 14 && countdownSeen && d().commands.CountdownAniOn == 0;
      },
      20000);
  poll.stop();
  if (presser.joinable()) {
    EXPECT_TRUE(PumpUntil([&] { return presserDone.load(); }, 5000)) << "the window never took the key";
    presser.join();
  }
  ASSERT_TRUE(over) << Log();
  ASSERT_TRUE(pressed) << "the dice were never seen at that moment";
  ASSERT_GE(openThrow, 0) << "the confirmation never opened";
  EXPECT_EQ(openTiles, 0) << "opened only after the deal";
  EXPECT_EQ(openThrow, c.openThrow);
  EXPECT_EQ(openOverDice, c.openOverDice);
  // The round runs; the start countdown comes after the round start.
  EXPECT_EQ(openCountdown, 0);
  EXPECT_FALSE(closedMeanwhile) << "the confirmation closed with no key or click";
  ASSERT_TRUE(dlg->isVisible());
  EXPECT_FALSE(dlg->question()->isHidden());
  EXPECT_FALSE(dlg->runningWarning()->isHidden());
  EXPECT_TRUE(dlg->startingWarning()->isHidden());
  ASSERT_TRUE(ClickAt(dlg->rejectButton(), Qt::LeftButton));
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_TRUE(Done()) << Log();
}

INSTANTIATE_TEST_SUITE_P(
    Moments, EscWhileTheStartDiceRoll,
    ::testing::Values(
        // Taken by the frame pause under way: it opens over the rolling dice.
        EscAtDice{"DuringTheFirstThrow", DiceMoment::Throw, 1, true},
        // Held by the waits between the throws: the second throw's first
        // frame pause takes it.
        EscAtDice{"InTheWaitAfterTheFirstThrow", DiceMoment::AfterFirstThrow, 2, true},
        // Held by the wait after the last throw: taken once the round start
        // has returned, with the dice gone and before the next frame.
        EscAtDice{"InTheWaitAfterTheLastThrow", DiceMoment::AfterLastThrow, 2, false}),
    [](const ::testing::TestParamInfo<EscAtDice> &info) { return std::string(info.param.name); });

// ------------------------------------------------------------ the automatic play

// Eve the banker with 14 tiles: the first prompt runs out under the
// automatic play, which passes and discards (the stand-in confirms the
// tile it got); eve draws 9 tiao, and at her next prompt she clicks the
// 3 tong she sees.
const char *kAutoThenClick = R"(
send 6 seat=1 aux=5 v=1,0,0,0 @100=1
expect 7 seat=1 aux=5 v=1,0,0,0 tag=held timeout=20000
expect 2 seat=1 aux=5 v=0,0,0,* tag=held timeout=5000
send 2 seat=1 @15=recv:15,1
wait 1000
send 5 seat=2 v=0,1,0,0
send 2 seat=2 v=0,0,0,0x81
send 5 seat=1 v=0,1,0,0x29
send 6 seat=1 aux=6 v=1,0,0,0 @100=30
expect 7 seat=1 aux=6 v=1,0,0,0 tag=held timeout=30000
expect 2 seat=1 aux=6 v=0,0,0,0x4083 tag=held timeout=5000
send 2 seat=1 v=0,0,0,0x83
wait 1000
)";

TEST_F(PlayerClicks, AfterTheAutomaticDiscardEveryOwnTileShowsItsFaceAndAClickDiscardsTheTileShown) {
  ASSERT_TRUE(Start({test::kEveBankerDealt, kAutoThenClick}));
  // Nothing in the client switches the automatic play on: the test does,
  // once seated.
  ASSERT_TRUE(PumpUntil([&] { return d().session.LoggedIn != 0; }, 20000)) << Log();
  d().session.TrusteeFlag = -1;
  const Player &me = d().custom[0];
  auto facesShown = [&](const char *when) {
    for (int i = me.first; i < me.first + me.count; ++i) {
      const HandEntry &e = me.hand[static_cast<std::size_t>(i)];
      PicLabel *w = t().MJ_Image(e.img);
      ASSERT_NE(w, nullptr) << when;
      EXPECT_EQ(w->picId(), PicIndex(kOwnHandBlock, e.tile)) << when << ": entry " << i << " holds " << e.tile;
    }
  };
  // The automatic discard, confirmed by the stand-in.
  ASSERT_TRUE(PumpUntil([&] { return me.count == 13 && run.server.IndexOf(QStringLiteral("RECV cmd=2 ")) >= 0; },
                        20000))
      << Log();
  facesShown("after the automatic discard");
  d().session.TrusteeFlag = 0;

  // The next turn: the player clicks the 3 tong the table shows.
  ASSERT_TRUE(PumpUntil([&] { return d().MyTurn != 0 && me.count == 14; }, 20000)) << Log();
  facesShown("at the next turn");
  PicLabel *shown = nullptr;
  for (int i = me.first; i < me.first + me.count && shown == nullptr; ++i) {
    PicLabel *w = t().MJ_Image(me.hand[static_cast<std::size_t>(i)].img);
    if (w->picId() == PicIndex(kOwnHandBlock, 0x83)) shown = w;
  }
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(ClickAt(shown, Qt::LeftButton));
  EXPECT_TRUE(Done()) << Log();
  ASSERT_TRUE(PumpUntil([&] { return me.count == 13; }, 5000));
  facesShown("after the click");
}

}  // namespace
}  // namespace mj
