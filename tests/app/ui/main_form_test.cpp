// The table window as a player sees it, offscreen.
#include "app/main_form.h"
#include "support/real_boxes.h"
#include "support/stub_props.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <optional>

namespace mj {
namespace {

struct FormFixture {
  ClientData data;
  FakePictureSource pictures;
  PictureIds ids;
  std::unique_ptr<MainForm> form;

  explicit FormFixture(PropsPort *props = nullptr) {
    InitPictureIds(ids, 1.0);
    TablePorts ports;
    ports.pictures = &pictures;
    ports.ids = &ids;
    form = std::make_unique<MainForm>(data, data.table, ports, ChromePictures{});
    form->Fit(FitWindowToScreen(QSize(1024, 768)));
    form->surface().LayoutTableControls();
    form->surface().LayoutTableControls2();
    form->SetProps(props);
    form->WatchTableInput();
    form->show();
  }

  static void Click(QWidget *w) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
  }
};

// The window's own title band and buttons stand only where the window
// leaves room for its frame; a window that fills the screen is all table,
// with no stray button over the seats.
TEST(MainForm, TitleButtonsStandOnlyInAFramedWindow) {
  const struct {
    QSize screen;
    bool framed;
  } cases[] = {{QSize(800, 600), false}, {QSize(1024, 768), false}, {QSize(1280, 1024), true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.screen.width());
    FormFixture f;
    f.form->Fit(FitWindowToScreen(c.screen));
    f.form->surface().LayoutTableControls();
    const WindowChrome &chrome = f.form->chrome();
    for (QWidget *w : std::initializer_list<QWidget *>{chrome.minimiseButton(), chrome.closeButton(),
                                                        chrome.caption(), chrome.dragArea()}) {
      EXPECT_EQ(w->isVisible(), c.framed) << w->metaObject()->className();
    }
    // What the pointer finds at the top-left corner and over the left
    // player's avatar.
    for (QPoint at : {QPoint(4, 4), QPoint(30, 12), f.form->surface().Tou(1)->mapTo(f.form.get(), QPoint(20, 20))}) {
      QWidget *under = f.form->childAt(at);
      EXPECT_NE(under, chrome.minimiseButton()) << at.x() << "," << at.y();
      EXPECT_NE(under, chrome.closeButton()) << at.x() << "," << at.y();
    }
    if (c.framed) {
      EXPECT_EQ(f.form->childAt(chrome.minimiseButton()->geometry().center()), chrome.minimiseButton());
      EXPECT_GT(chrome.minimiseButton()->x(), f.form->width() / 2);
    }
  }
}

// In a framed window the table surface leaves a bare border of the window
// around it: the right button released there passes an open prompt that
// offers the pass, as over the bare table; the left button does nothing.
TEST(MainForm, TheRightButtonOnTheWindowsBareBorderPasses) {
  FormFixture f;
  f.form->Fit(FitWindowToScreen(QSize(1280, 1024)));
  f.form->surface().LayoutTableControls();
  f.form->surface().LayoutTableControls2();
  ClientData &d = f.data;
  d.session.LoggedIn = -1;
  d.session.PromptPhase = 0;
  d.claim.OpAllowed[4] = 2;
  TableSurface &t = f.form->surface();
  for (int i = 0; i < 6; ++i) t.Operation(i)->show();
  t.Operation(4)->setEnabled(true);
  // A point of the border: beside the table, over nothing but the window's
  // own background.
  const QRect table = t.geometry();
  std::optional<QPoint> border;
  for (int x = 0; x < table.left() && !border; ++x) {
    const QPoint at(x, table.center().y());
    if (f.form->childAt(at) == f.form->chrome().surface()) border = at;
  }
  ASSERT_TRUE(border.has_value()) << "no bare border left of the table at " << table.left();
  QWidget *under = f.form->chrome().surface();
  const QPoint local = under->mapFrom(f.form.get(), *border);
  const auto click = [&](Qt::MouseButton b) {
    const QPointF at(local);
    QMouseEvent press(QEvent::MouseButtonPress, at, under->mapToGlobal(at), b, b, Qt::NoModifier);
    QCoreApplication::sendEvent(under, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, under->mapToGlobal(at), b, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(under, &release);
  };
  click(Qt::LeftButton);
  EXPECT_FALSE(d.net.SendRing.HasFrame());
  EXPECT_EQ(d.session.PromptPhase, 0);
  click(Qt::RightButton);
  ASSERT_TRUE(d.net.SendRing.HasFrame());
  const Frame pass = d.net.SendRing.Take();
  EXPECT_EQ(pass[frame_pos::kCmd], 7);
  EXPECT_EQ(pass[9], 1);  // the pass
  EXPECT_EQ(d.session.PromptPhase, 1);
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(t.Operation(i)->isVisibleTo(&t)) << i;
}

TEST(MainForm, SessionLinesAreShownAsPlainTextAndCut) {
  FormFixture f;
  f.form->ClearSysMsg();
  const QString markup = QStringLiteral("<b>bold</b> and <a href='x'>link</a>");
  f.form->AddSysMsgLine(0, markup);
  f.form->AddSysMsgLine(1, QString(60, QLatin1Char('x')));
  EXPECT_EQ(f.form->surface().Sysmsg(0)->textFormat(), Qt::PlainText);
  EXPECT_EQ(f.form->SysMsgText(0), markup);
  EXPECT_EQ(f.form->SysMsgText(1).size(), 45);
}

TEST(MainForm, CountdownShowsTheClockAndTheNumberInItsColour) {
  FormFixture f;
  f.form->ShowCountdown(7, false);
  EXPECT_TRUE(f.form->surface().Number()->isVisible());
  EXPECT_TRUE(f.form->surface().Time_Img()->isVisible());
  EXPECT_EQ(f.form->surface().Number()->text(), QStringLiteral("7"));
  EXPECT_TRUE(f.form->surface().Number()->styleSheet().contains(QStringLiteral("#00ff00")));
  f.form->ShowCountdown(5, true);
  EXPECT_TRUE(f.form->surface().Number()->styleSheet().contains(QStringLiteral("#ff0000")));
  f.form->HideCountdown();
  EXPECT_FALSE(f.form->surface().Number()->isVisible());
  EXPECT_FALSE(f.form->surface().Time_Img()->isVisible());
}

// The countdown's steps show its seconds where the clock stands among the
// table's controls: a panel opened after the prompt brought the clock over
// the panels stays above the whole clock through the steps, until the next
// prompt brings the clock over it again.
TEST(MainForm, CountdownStepsLeaveTheClockWhereItStands) {
  FormFixture f;
  TableSurface &t = f.form->surface();
  auto *panel = new QLabel(&t);
  panel->setGeometry(t.rect());
  panel->hide();
  t.KeepOnTop(panel);
  t.BringClockToFront(TableSurface::ClockFront::Prompt);
  f.form->ShowCountdown(8, false);
  const QPoint onNumber = t.Number()->geometry().center();
  const QPoint onClock = t.Time_Img()->geometry().topLeft() + QPoint(4, 4);
  panel->show();
  for (int secs = 7; secs >= 3; --secs) {
    f.form->ShowCountdown(secs, secs <= 5);
    EXPECT_EQ(t.childAt(onNumber), panel) << secs;
    EXPECT_EQ(t.childAt(onClock), panel) << secs;
  }
  t.BringClockToFront(TableSurface::ClockFront::Prompt);
  f.form->ShowCountdown(8, false);
  EXPECT_EQ(t.childAt(onNumber), t.Number());
  EXPECT_EQ(t.childAt(onClock), t.Time_Img());
}

TEST(MainForm, ExitButtonAsksAndTheAnswerReachesTheSession) {
  FormFixture f;
  int confirmed = 0;
  f.form->onExitConfirmed = [&] { ++confirmed; };
  FormFixture::Click(f.form->surface().AnNiu(8));
  ASSERT_TRUE(f.form->exitDialog()->isVisible());
  f.form->exitDialog()->onReject();
  EXPECT_FALSE(f.form->exitDialog()->isVisible());
  EXPECT_EQ(confirmed, 0);
  FormFixture::Click(f.form->surface().AnNiu(8));
  f.form->exitDialog()->onAccept();
  EXPECT_EQ(confirmed, 1);
  EXPECT_FALSE(f.form->exitDialog()->isVisible());
}

TEST(MainForm, OtherExitShowsTheServersTextCentred) {
  FormFixture f;
  f.form->ShowOtherExit(QStringLiteral("玩家<i>x</i>退出了游戏！游戏结束！"));
  QWidget *dlg = f.form->otherExitDialog();
  ASSERT_TRUE(dlg->isVisible());
  const QRect me = f.form->frameGeometry();
  EXPECT_NEAR(dlg->x() + dlg->width() / 2, me.left() + me.width() / 2, 1);
  EXPECT_NEAR(dlg->y() + dlg->height() / 2, me.top() + me.height() / 2, 1);
}

TEST(MainForm, RulesButtonOpensTheRulesWindowOnce) {
  FormFixture f;
  EXPECT_EQ(f.form->rulesWindow(), nullptr);
  FormFixture::Click(f.form->surface().AnNiu(7));
  RulesWindow *first = f.form->rulesWindow();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  first->hide();
  FormFixture::Click(f.form->surface().AnNiu(7));
  EXPECT_EQ(f.form->rulesWindow(), first);
  EXPECT_TRUE(first->isVisible());
}

TEST(MainForm, EscWithTheRulesOpenClosesThemAndAsksNothing) {
  FormFixture f;
  FormFixture::Click(f.form->surface().AnNiu(7));
  ASSERT_TRUE(f.form->rulesWindow()->isVisible());
  auto esc = [&] {
    f.form->surface().setFocus();
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&f.form->surface(), &e);
  };
  esc();
  EXPECT_FALSE(f.form->rulesWindow()->isVisible());
  EXPECT_FALSE(f.form->exitDialog()->isVisible());
  esc();
  EXPECT_TRUE(f.form->exitDialog()->isVisible());
}

TEST(MainForm, AvatarClickStartsAWhisperOnlyWhenLoggedIn) {
  FormFixture f;
  f.data.custom[2].name = QStringLiteral("laozhang");  // the roster's account name
  f.data.Detail[2].username = QStringLiteral("老张");    // the profile's user name
  f.data.custom[2].seat = 4;
  FormFixture::Click(f.form->surface().Tou(2));
  EXPECT_TRUE(f.form->surface().Chat()->text().isEmpty());
  f.data.session.LoggedIn = -1;
  FormFixture::Click(f.form->surface().Tou(2));
  EXPECT_EQ(f.form->surface().Chat()->text(), QStringLiteral("你对老张说: "));
  EXPECT_EQ(f.data.whisper.WhisperSeat, 4);
}

// The props plug-in's keys, in the order it was told them.
class KeyProps : public testing::StubProps {
 public:
  std::vector<int> keys;
  void SetKeyDown(std::int16_t &key) override { keys.push_back(key); }
};

// After a click on an avatar the player types on behind the whisper's
// prefix. While the chat box has the keys, F2 to F6 reach the props plug-in
// only through the box's own handler, not the window's as well.
TEST(MainForm, AvatarClickHandsTheKeysToTheChatBox) {
  KeyProps props;
  FormFixture f(&props);
  f.data.session.LoggedIn = -1;
  f.data.Detail[1].username = QStringLiteral("A");
  f.data.custom[1].seat = 1;
  QLineEdit *chat = f.form->surface().Chat();
  chat->setText(QStringLiteral("hello"));
  f.form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.form.get()));
  ASSERT_NE(QApplication::focusWidget(), chat);
  FormFixture::Click(f.form->surface().Tou(1));
  ASSERT_EQ(QApplication::focusWidget(), chat);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("!"));
  EXPECT_EQ(chat->text(), QStringLiteral("你对A说: hello!"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
  EXPECT_EQ(props.keys, std::vector<int>{114});
  // On the table the window's handler passes it on.
  f.form->surface().setFocus(Qt::MouseFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
  EXPECT_EQ(props.keys, (std::vector<int>{114, 114}));
}

// Boxes asked for over and over open one at a time: an equal one joins the
// open or waiting box, a different one opens after the OK of the box
// before it, and what was to follow a box runs at its OK and not before.
// The proxy's failure box goes by itself when it is taken down, and the
// next box opens in its place.
TEST(MainForm, BoxesOpenOneAtATimeAndTheNextAfterTheOk) {
  test::RealBoxes real;
  FormFixture f;
  QStringList ran;
  auto step = [&ran](const QString &name) { return [&ran, name] { ran.append(name); }; };
  const BoxMessage failed{QStringLiteral("重连失败，请检查您的网络！"), QString(), BoxKind::Notice};
  const BoxMessage proxy{QStringLiteral("通过代理连接主站失败！"), QString(), BoxKind::ProxyFailure};
  const BoxMessage watching{QStringLiteral("<b>有用户退出</b>，旁观结束！"), QString(), BoxKind::Notice};
  f.form->MessageBox(failed, step("restore"));
  for (int i = 0; i < 200; ++i) f.form->MessageBox(proxy, {});
  f.form->MessageBox(watching, step("end"));
  f.form->MessageBox(failed, step("restore again"));
  EXPECT_TRUE(test::OneBoxSays(failed.text));
  EXPECT_TRUE(ran.isEmpty());

  test::ClickOk();
  ASSERT_TRUE(test::PumpUntil([] { return test::OneBoxSays(QStringLiteral("通过代理连接主站失败！")); }));
  EXPECT_EQ(ran, (QStringList{"restore", "restore again"}));

  // An attempt through the proxy got through: its box goes without a click.
  f.form->TakeDownMessages(BoxKind::ProxyFailure);
  ASSERT_TRUE(test::PumpUntil([&] { return test::OneBoxSays(watching.text); }));
  EXPECT_EQ(ran.size(), 2);

  // A box asked for by what follows an OK opens after it.
  f.form->MessageBox(watching, [&] {
    ran.append(QStringLiteral("end again"));
    f.form->MessageBox(failed, {});
  });
  test::ClickOk();
  ASSERT_TRUE(test::PumpUntil([&] { return test::OneBoxSays(failed.text); }));
  EXPECT_EQ(ran, (QStringList{"restore", "restore again", "end", "end again"}));
  test::ClickOk();
  ASSERT_TRUE(test::PumpUntil([] { return test::BoxesOnScreen().isEmpty(); }));
  EXPECT_EQ(f.form->openBox(), nullptr);

  // Boxes dropped at the end run nothing and leave nothing on screen.
  f.form->MessageBox(failed, step("never"));
  f.form->MessageBox(watching, step("never"));
  EXPECT_TRUE(test::OneBoxSays(failed.text));
  f.form->DropMessages();
  ASSERT_TRUE(test::PumpUntil([] { return test::BoxesOnScreen().isEmpty(); }));
  EXPECT_FALSE(ran.contains(QStringLiteral("never")));
}

}  // namespace
}  // namespace mj
