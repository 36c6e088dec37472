// The table's bar, keyboard and pointer on the real window, offscreen: the
// continue after a result on a fake clock, the boss key, Esc's confirmation,
// typing on the table, hover pictures and tooltips.
#include "app/main_form.h"
#include "commands/ui/surface_result_view.h"
#include "match/ui/table_match_side.h"
#include "media/ui/tip_text.h"
#include "rewards/table_rewards.h"
#include "support/command_fixture.h"
#include "support/table_form.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mj {
namespace {

using testing::ServerFrame;

class RewardHooks : public testing::CountingHooks {
 public:
  TableRewards *rewards = nullptr;
  MainForm *form = nullptr;
  void PeriodicWork() override { rewards->PeriodicWork(); }
  void BossKey() override { form->input()->TimeoutBossKey(); }
};

struct InputFormFixture : testing::CommandFixture {
  FakePictureSource pictures;
  PictureIds ids;
  std::unique_ptr<MainForm> form;
  std::unique_ptr<SurfaceResultView> result;
  std::unique_ptr<TableRewards> rewards;
  RewardHooks rewardHooks;
  QTemporaryDir dir;

  InputFormFixture() {
    form = testing::ShownTableForm(d, pictures, ids, true);
    result = std::make_unique<SurfaceResultView>(d, *form, pictures, ids, ChromePictures{});
    rewards = std::make_unique<TableRewards>(d, clock);
    DispatcherPorts p = Ports();
    p.result = result.get();
    p.rewards = rewards.get();
    p.historyPath = [this] { return dir.filePath(QStringLiteral("info.mh")); };
    dispatcher = std::make_unique<Dispatcher>(*session, p);
    rewardHooks.rewards = rewards.get();
    rewardHooks.form = form.get();
    ports.hooks = &rewardHooks;
    RoundSettlement &settle = dispatcher->settlement();
    form->onBarButton = [&settle](int b) {
      if (b == 2) settle.ContinueButton();
    };
    form->onMinimizeLobby = [this] { session->MinimizeLobbyOrEnd(); };
    form->inputView().Register(SideWin::Score, SideWindowEntry{[this] { return result->scoreIfMade(); }, {}, {}, {}});
    LogIn();
    const std::array<std::uint8_t, 4> seats{2, 1, 8, 4};
    for (std::size_t i = 0; i < 4; ++i) d.custom[i].seat = seats[i];
  }

  // A won round: the four results and settlements.
  void FinishRound() {
    d.session.RoundNo = 1;
    d.RoundRunning = -1;
    const std::array<int, 4> seats{2, 1, 8, 4};
    const std::array<int, 4> finals{300, -100, -100, -100};
    for (std::size_t i = 0; i < 4; ++i) {
      const int v = finals[i];
      Receive(ServerFrame(9, {{6, seats[i]}, {11, v < 0 ? 0 : 1}, {16, std::abs(v) & 0xFF}, {17, std::abs(v) >> 8}}));
    }
    for (std::size_t i = 0; i < 4; ++i) {
      const int v = finals[i];
      Receive(ServerFrame(17, {{6, seats[i]}, {11, 100}, {15, 1}, {27, std::abs(v) & 0xFF}, {28, std::abs(v) >> 8},
                               {35, v < 0 ? 3 : 0}}));
    }
  }

  // A point of the table surface with none of its controls over it.
  QPoint Bare() const {
    for (int y = 10; y < form->surface().height(); y += 7) {
      for (int x = 10; x < form->surface().width(); x += 7) {
        if (form->surface().childAt(QPoint(x, y)) == nullptr) return {x, y};
      }
    }
    return {};
  }

  int ContinuesSent() const {
    int n = 0;
    for (const Frame &f : Sent()) n += f[3] == 16 && f[15] == 1 ? 1 : 0;
    return n;
  }

  static void Press(QWidget *w, QPoint at = QPoint(2, 2)) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
  }
  static void Move(QWidget *w, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
  }
  static void Key(QWidget *w, int key, const QString &text = QString()) {
    w->setFocus();
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &e);
  }
};

TEST(TableInputForm, ContinueAfterAResultLeavesTwoSecondsLater) {
  InputFormFixture f;
  f.FinishRound();
  ASSERT_FALSE(f.d.table.ButtonFlags[2]);  // the result freed the button
  const std::int64_t pressed = f.clock.ms;
  InputFormFixture::Press(f.form->surface().AnNiu(2));
  EXPECT_TRUE(f.form->surface().OK(0)->isVisible());
  EXPECT_TRUE(f.d.table.ButtonFlags[2]);
  while (f.clock.ms - pressed < 1950) {
    f.Tick();
    ASSERT_EQ(f.ContinuesSent(), 0) << "at " << f.clock.ms - pressed << " ms";
  }
  f.Tick(2);  // the 2000 ms tick queues it, the next writes it
  EXPECT_EQ(f.ContinuesSent(), 1);
  // A second press before the next round's end does nothing more.
  InputFormFixture::Press(f.form->surface().AnNiu(2));
  f.Tick(60);
  EXPECT_EQ(f.ContinuesSent(), 1);
}

TEST(TableInputForm, F1OnTheTableHidesMinimisesAndTellsTheLobby) {
  InputFormFixture f;
  InputFormFixture::Press(f.form->surface().AnNiu(7));
  ASSERT_NE(f.form->rulesWindow(), nullptr);
  ASSERT_TRUE(f.form->rulesWindow()->isVisible());
  InputFormFixture::Press(f.form->surface().AnNiu(8));
  ASSERT_TRUE(f.form->exitDialog()->isVisible());
  f.result->score().show();
  const int before = f.lobby.minimizes;
  InputFormFixture::Key(&f.form->surface(), Qt::Key_F1);
  EXPECT_FALSE(f.form->rulesWindow()->isVisible());
  EXPECT_FALSE(f.form->exitDialog()->isVisible());
  EXPECT_FALSE(f.result->score().isVisible());
  EXPECT_TRUE(f.form->isMinimized());
  // The window's handler and the table's each minimise the lobby.
  EXPECT_EQ(f.lobby.minimizes - before, 2);
  EXPECT_EQ(f.d.session.BossKey, -1);
  EXPECT_EQ(f.d.session.CountdownStart, 0);
  EXPECT_TRUE(f.ended.empty());
}

// F1 on either system-message list is the lists' boss key: the countdowns
// restart from 0 while the table is hidden.
TEST(TableInputForm, F1OnEitherMessageListIsTheListsBossKey) {
  for (int i = 0; i < 2; ++i) {
    InputFormFixture f;
    f.d.session.CountdownStart = 8;
    InputFormFixture::Key(f.form->surface().Sysmsg(i), Qt::Key_F1);
    EXPECT_EQ(f.d.session.BossKey, -1) << i;
    EXPECT_EQ(f.d.session.CountdownStart, 0) << i;
  }
}

TEST(TableInputForm, TimeoutRuleRunsTheTablesF1) {
  InputFormFixture f;
  f.d.session.TimeoutLimit = 1;
  f.d.session.CountdownOn = true;
  f.d.session.CountdownSecs = 0;
  f.d.session.PromptCountdown = -1;
  f.d.session.PromptPhase = 0;
  const int before = f.lobby.minimizes;
  f.Tick(25);
  EXPECT_EQ(f.d.session.BossKey, -1);
  EXPECT_TRUE(f.form->isMinimized());
  EXPECT_EQ(f.lobby.minimizes - before, 1);
}

TEST(TableInputForm, EscDuringTheStartCountdownWarnsOfTrusteePlay) {
  InputFormFixture f;
  f.d.commands.CountdownAniOn = -1;
  InputFormFixture::Key(&f.form->surface(), Qt::Key_Escape);
  ExitDialog *dlg = f.form->exitDialog();
  ASSERT_TRUE(dlg->isVisible());
  EXPECT_TRUE(dlg->question()->isHidden());
  EXPECT_TRUE(dlg->runningWarning()->isHidden());
  EXPECT_FALSE(dlg->startingWarning()->isHidden());
  EXPECT_EQ(dlg->startingWarning()->text(), QStringLiteral("游戏马上开始，请不要退出，退出会被托管扣分！"));
  InputFormFixture::Key(&f.form->surface(), Qt::Key_Escape);
  EXPECT_FALSE(dlg->isVisible());
  // During a round, seated: the running warning.
  f.d.commands.CountdownAniOn = 0;
  f.d.RoundRunning = -1;
  InputFormFixture::Press(f.form->surface().AnNiu(8));
  EXPECT_FALSE(dlg->runningWarning()->isHidden());
}

TEST(TableInputForm, TypingOnTheTableMovesTheFocusToTheChatBox) {
  InputFormFixture f;
  QLineEdit *chat = f.form->surface().Chat();
  chat->setText(QStringLiteral("hi"));
  chat->setCursorPosition(0);
  InputFormFixture::Key(&f.form->surface(), Qt::Key_A, QStringLiteral("a"));
  EXPECT_EQ(f.form->focusWidget(), chat);
  EXPECT_EQ(chat->cursorPosition(), 2);
  EXPECT_EQ(chat->text(), QStringLiteral("hi"));  // the letter is not put in
  // Alt then C on the table: nothing breaks without a chat log window yet.
  InputFormFixture::Key(&f.form->surface(), Qt::Key_Alt);
  InputFormFixture::Key(&f.form->surface(), Qt::Key_C, QStringLiteral("c"));
  EXPECT_EQ(f.d.table.AltCKeys, (std::array<std::int16_t, 2>{0, 0}));
}

TEST(TableInputForm, HoverPicturesTooltipsAndTheirReset) {
  InputFormFixture f;
  PicLabel *b5 = f.form->surface().AnNiu(5);
  InputFormFixture::Move(b5, QPoint(3, 3));
  EXPECT_EQ(b5->picId(), f.ids.BtnPicId[13]);
  EXPECT_EQ(b5->toolTip(), PlainTextTip(QStringLiteral("可以查看当前牌局详细结果")));
  // The pointer over a button passes through to the table: no reset there.
  EXPECT_EQ(f.d.table.AnNiuHover[5], -1);
  InputFormFixture::Move(&f.form->surface(), f.Bare());
  EXPECT_EQ(b5->picId(), f.ids.BtnPicId[12]);
  EXPECT_EQ(f.d.table.AnNiuHover[5], 0);
}

TEST(TableInputForm, PlayerCardFromNameCoinsAndLevelLabels) {
  InputFormFixture f;
  f.d.Detail[2].username = QStringLiteral("老张");
  for (QLabel *label : {f.form->surface().Nid(2), f.form->surface().Cash(2), f.form->surface().Level(2)}) {
    ASSERT_NE(label, nullptr);
    InputFormFixture::Move(label, QPoint(1, 1));
    ASSERT_NE(f.form->card().window(), nullptr);
    EXPECT_TRUE(f.form->card().window()->isVisible());
    InputFormFixture::Move(&f.form->surface(), f.Bare());
    EXPECT_FALSE(f.form->card().window()->isVisible());
  }
  // The card stays as it is while the pointer goes from one seat to the
  // next; only the table takes it down, and the next seat then fills it.
  f.d.Detail[3].username = QStringLiteral("小李");
  InputFormFixture::Move(f.form->surface().Nid(2), QPoint(1, 1));
  InputFormFixture::Move(f.form->surface().Nid(3), QPoint(1, 1));
  EXPECT_EQ(f.form->card().window()->valueLabel(0)->text(), QStringLiteral("老张"));
  InputFormFixture::Move(&f.form->surface(), f.Bare());
  EXPECT_FALSE(f.form->card().window()->isVisible());
  InputFormFixture::Move(f.form->surface().Nid(3), QPoint(1, 1));
  EXPECT_TRUE(f.form->card().window()->isVisible());
  EXPECT_EQ(f.form->card().window()->valueLabel(0)->text(), QStringLiteral("小李"));
}

// The tournament panel open on the real window: Esc reaches it through the
// window's own input and hides it; the bar's minimise button and the boss key
// take the window down with the panel inside it (neither lists the panels
// among the windows it hides, so the panel is as it was when the window
// comes back).
TEST(TableInputForm, TheTournamentPanelGoesWithEscTheBarsMinimiseAndF1) {
  enum class Way { Esc, Bar, F1 };
  for (const Way way : {Way::Esc, Way::Bar, Way::F1}) {
    SCOPED_TRACE(static_cast<int>(way));
    InputFormFixture f;
    TableMatchSide side(f.d, f.form->surface(), f.pictures, f.clock, 1.0, 1.0);
    side.JoinTable(f.form->inputView());
    side.panels().state().match.Pic_matchDetail.visible = true;
    side.ui().widgets().PanelsChanged();
    QWidget *panel = side.ui().widgets().controls().Pic_matchDetail;
    ASSERT_TRUE(panel->isVisible());
    switch (way) {
      case Way::Esc:
        InputFormFixture::Key(&f.form->surface(), Qt::Key_Escape);
        EXPECT_FALSE(panel->isVisible());
        EXPECT_FALSE(side.panels().state().match.Pic_matchDetail.visible);
        EXPECT_FALSE(f.form->isMinimized());
        break;
      case Way::Bar:
        InputFormFixture::Press(f.form->surface().AnNiu(bar::kMinimise));
        break;
      case Way::F1:
        InputFormFixture::Key(&f.form->surface(), Qt::Key_F1);
        break;
    }
    if (way != Way::Esc) {
      EXPECT_TRUE(f.form->isMinimized());
      EXPECT_TRUE(f.form->isAncestorOf(panel));
    }
    EXPECT_TRUE(f.ended.empty());
  }
}

}  // namespace
}  // namespace mj
