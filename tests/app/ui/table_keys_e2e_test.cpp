// The client, in this process, against the stand-in: the table's keys work
// from the moment the table shows, without a click on it first. The key
// goes where the window system sends it once the window is active: to the
// control with the focus (the window itself when none has it).
#include "app/client_app.h"
#include "session/ui/exit_dialogs.h"
#include "support/client_on_standin.h"
#include "support/standin_scripts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace mj {
namespace {

using test::PumpUntil;

// The window made active as a window manager makes it, then a key pressed:
// where it goes is up to the focus the window gave itself.
QWidget *ActivateAndFocused(QWidget &window) {
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) return nullptr;
  QWidget *focus = QApplication::focusWidget();
  return focus != nullptr ? focus : QApplication::activeWindow();
}

void PressKey(QWidget &window, Qt::Key key, const std::string &moment) {
  QWidget *to = ActivateAndFocused(window);
  ASSERT_NE(to, nullptr) << moment << ": the table window did not become active";
  QTest::keyClick(to, key);
}

// The table up to its seated players, a pause, the round's start (its dice
// roll), and the session kept open.
QString SeatedThenRound() {
  return QString::fromLatin1(test::kSeatedEve) + QStringLiteral("send 4 seat=1 v=3,4,2,5\nwait 600000\n");
}

TEST(TableKeysEndToEnd, EscOpensTheExitConfirmationFromTheMomentTheTableShows) {
  enum class Moment { Opened, Seated, FirstDice };
  struct Case {
    const char *name;
    Moment moment;
    QSize screen;
  };
  // The window opened, at each of the client's sizes (a small screen, the
  // design size, the design size on a larger screen); then an idle table
  // and the first dice at the design size.
  const Case cases[] = {
      {"opened, 800 x 600", Moment::Opened, QSize(800, 600)},
      {"opened, 1024 x 768", Moment::Opened, QSize(1024, 768)},
      {"opened, 1280 x 1024", Moment::Opened, QSize(1280, 1024)},
      {"seated at an idle table", Moment::Seated, QSize(1280, 1024)},
      {"during the first dice", Moment::FirstDice, QSize(1280, 1024)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    test::ClientOnStandin run(c.screen);
    ASSERT_TRUE(run.Start(SeatedThenRound(), QStringLiteral("eve"), QStringLiteral("token123")));
    ClientApp &client = run.client;
    MainForm &form = client.form();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ClientData &d = client.data();
    TableSurface &t = form.surface();
    if (c.moment == Moment::Seated) {
      ASSERT_TRUE(PumpUntil([&] { return t.Zhuang()->isVisibleTo(&t); }, 20000))
          << run.server.lines.join('\n').toStdString();
    } else if (c.moment == Moment::FirstDice) {
      ASSERT_TRUE(PumpUntil([&] { return d.RoundRunning != 0; }, 20000)) << run.server.lines.join('\n').toStdString();
    }
    ExitDialog *dlg = form.exitDialog();
    ASSERT_FALSE(dlg->isVisible());
    PressKey(form, Qt::Key_Escape, c.name);
    EXPECT_TRUE(dlg->isVisible());
    // A second Esc on the table closes it again.
    PressKey(form, Qt::Key_Escape, c.name);
    EXPECT_FALSE(dlg->isVisible());
  }
}

TEST(TableKeysEndToEnd, ALetterTypedOnTheTableAsItShowsGoesToTheChatBox) {
  test::ClientOnStandin run(QSize(1280, 1024));
  ASSERT_TRUE(run.Start(SeatedThenRound(), QStringLiteral("eve"), QStringLiteral("token123")));
  MainForm &form = run.client.form();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  TableSurface &t = form.surface();
  ASSERT_TRUE(PumpUntil([&] { return t.Zhuang()->isVisibleTo(&t); }, 20000));
  QLineEdit *chat = form.surface().Chat();
  ASSERT_NE(chat, nullptr);
  ASSERT_NE(QApplication::focusWidget(), chat);
  PressKey(form, Qt::Key_A, "seated");
  EXPECT_EQ(QApplication::focusWidget(), chat);
  EXPECT_TRUE(chat->text().isEmpty());  // the letter itself is not put in
  // In the chat box Esc is the box's: no confirmation.
  PressKey(form, Qt::Key_Escape, "chat");
  EXPECT_FALSE(form.exitDialog()->isVisible());
}

}  // namespace
}  // namespace mj
