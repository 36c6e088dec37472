// Leaving the table on the real table window, offscreen, through the
// application's hooks: what the player saw of the table's results, its
// claim word and its seat change is gone, ready for the next table.
#include "app/app_hooks.h"
#include "commands/ui/surface_result_view.h"
#include "rewards/props_link.h"
#include "session/lobby.h"
#include "rewards/table_rewards.h"
#include "support/chat_form_fixture.h"
#include "support/scripted_props.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace mj {
namespace {

// A left click, pressed and released at the widget's centre.
void ClickCentre(QWidget *w) {
  const QPoint at = w->rect().center();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

struct LeaveFixture : testing::ChatFormFixture {
  QTemporaryDir dir;
  std::unique_ptr<SurfaceResultView> result;

  LeaveFixture() {
    result = std::make_unique<SurfaceResultView>(d, *form, pictures, ids, pictures.ForChrome());
    BuildDispatcher(nullptr);
  }

  // The dispatcher over the real result windows, with this props link (null:
  // none).
  void BuildDispatcher(PropsPort *props) {
    DispatcherPorts p;
    p.result = result.get();
    p.props = props;
    p.historyPath = [this] { return dir.filePath(QStringLiteral("info.mh")); };
    dispatcher = std::make_unique<Dispatcher>(*session, p);
    appHooks->settlement = &dispatcher->settlement();
    RoundSettlement &settle = dispatcher->settlement();
    result->onShuffleTick = [&settle] { settle.ShuffleTick(); };
  }

  // A round's result on the windows, as the settlement leaves them.
  void ShowAResult() {
    ResultLists lists;
    HistoryRows rows;
    std::array<QString, 4> names;
    for (std::size_t i = 0; i < 4; ++i) {
      lists.State[i] = {QStringLiteral("初始金币：100")};
      lists.State[i + 4] = {QStringLiteral("最终分：%1金币").arg(i)};
      rows.Grade[i] = {QStringLiteral("%1").arg(i)};
      rows.sumScore[i] = QString::number(i);
      names[i] = QStringLiteral("p%1").arg(i);
    }
    rows.Num = {QStringLiteral("1")};
    d.settle.score = lists;
    d.settle.hero = rows;
    result->ShowScore(lists, names, {1, 2, 3, 4}, true);
    result->ShowHistory(rows);
    result->ToggleHero();
  }
};

TEST(LeaveTable, TheResultWindowsAreEmptiedAndHidden) {
  LeaveFixture f;
  f.ShowAResult();
  ScoreWindow &score = f.result->score();
  HeroWindow &hero = f.result->hero();
  ASSERT_TRUE(score.isVisible() && hero.isVisible());
  ASSERT_FALSE(score.Tou(0)->pixmap().isNull());
  f.session->LeaveTableReset();
  EXPECT_FALSE(score.isVisible());
  EXPECT_FALSE(hero.isVisible());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(score.State(i)->count(), 0) << i;
    EXPECT_EQ(score.State(i + 4)->count(), 0) << i;
    EXPECT_TRUE(score.ID(i)->text().isEmpty()) << i;
    EXPECT_TRUE(score.Tou(i)->pixmap().isNull()) << i;
    EXPECT_EQ(hero.Grade(i)->count(), 0) << i;
    EXPECT_TRUE(hero.sumScore(i)->text().isEmpty()) << i;
    EXPECT_TRUE(hero.ID(i)->text().isEmpty()) << i;
  }
  EXPECT_EQ(hero.Num()->count(), 0);
  // The next table's history starts empty.
  EXPECT_TRUE(f.d.settle.hero.Num.isEmpty());
}

TEST(LeaveTable, TheClaimWordGoes) {
  LeaveFixture f;
  TableSurface &t = f.form->surface();
  for (int seat = 0; seat < 3; ++seat) {  // the anchors beside the other seats
    SCOPED_TRACE(seat);
    t.Speak(seat)->show();
    t.Words()->show();
    f.session->LeaveTableReset();
    EXPECT_FALSE(t.Speak(seat)->isVisibleTo(&t));
    EXPECT_FALSE(t.Words()->isVisibleTo(&t));
  }
}

// The lobby's connect-again after a table was left: the new-round button
// shows its own picture again and is no longer locked, and the clock of a
// countdown is gone.
TEST(LeaveTable, TheLobbysConnectAgainPutsTheNewRoundButtonBackAndTakesTheClockAway) {
  LeaveFixture f;
  f.ports.view = f.form.get();
  f.LogIn();
  f.session->OnLobbyMessage(lobby_msg::kLeft);
  TableSurface &t = f.form->surface();
  PicLabel *button = t.AnNiu(2);
  const int newRound = f.ids.BtnPicId[4];
  const int other = f.ids.BtnPicId[5];
  ASSERT_NE(other, newRound);
  button->SetPicture(f.pictures.Picture(other), other);
  f.d.table.ButtonFlags[2] = true;
  f.form->ShowCountdown(3, true);
  ASSERT_TRUE(t.Number()->isVisibleTo(&t) && t.Time_Img()->isVisibleTo(&t));

  f.session->OnLobbyMessage(lobby_msg::kConnect);
  EXPECT_EQ(button->picId(), newRound);
  EXPECT_FALSE(f.d.table.ButtonFlags[2]);
  EXPECT_FALSE(t.Number()->isVisibleTo(&t));
  EXPECT_FALSE(t.Time_Img()->isVisibleTo(&t));
}

// Leaving the table after rounds were played: the window goes down, the
// system messages are gone, and the new-round button is locked and shows
// its first-start picture under the pointer (the next table starts from
// its first round); a click on it shows no ready mark, keeps its picture
// and sends nothing.
TEST(LeaveTable, TheTableLeftAfterRoundsIsDownEmptyAndItsNewRoundButtonLocked) {
  LeaveFixture f;
  f.ports.view = f.form.get();
  RoundSettlement &settle = f.dispatcher->settlement();
  f.form->onBarButton = [&settle](int b) {
    if (b == 2) settle.ContinueButton();
  };
  f.form->WatchTableInput();
  f.LogIn();
  TableSurface &t = f.form->surface();
  f.d.session.RoundNo = 3;
  f.d.session.StartHint = 0;
  f.d.table.ButtonFlags[2] = false;  // a round's end unlocked it
  f.form->AddSysMsgLine(0, QStringLiteral("第三局结束"));
  f.form->AddSysMsgLine(1, QStringLiteral("欢迎"));
  ASSERT_FALSE(f.form->isMinimized());

  f.session->OnLobbyMessage(lobby_msg::kLeft);
  EXPECT_TRUE(f.form->isMinimized());
  EXPECT_TRUE(t.Sysmsg(0)->text().isEmpty());
  EXPECT_TRUE(t.Sysmsg(1)->text().isEmpty());
  f.socket.sent.clear();
  PicLabel *button = t.AnNiu(2);
  const QPoint at = button->rect().center();
  QMouseEvent move(QEvent::MouseMove, QPointF(at), button->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(button, &move);
  EXPECT_EQ(button->picId(), f.ids.BtnPicId[5]);
  const int picture = button->picId();
  ClickCentre(button);
  EXPECT_EQ(button->picId(), picture);
  EXPECT_FALSE(t.OK(0)->isVisibleTo(&t));
  EXPECT_TRUE(f.socket.sent.isEmpty());
}

TEST(LeaveTable, ClosingTheSessionStopsTheSeatChange) {
  LeaveFixture f;
  f.result->PlaceSeatChange();
  f.result->ShowSeatChange(QStringLiteral("正在随机换座中.."), QString());
  f.d.commands.ShuffleShown = -1;
  auto *lbl = f.form->surface().findChild<QLabel *>(QStringLiteral("LblShuffle"));
  auto *img = f.form->surface().findChild<QWidget *>(QStringLiteral("ImgShuffle"));
  ASSERT_TRUE(lbl != nullptr && img != nullptr);
  ASSERT_TRUE(lbl->isVisible() && f.result->seatChangeTimer().isActive());
  f.session->CloseGameSession();
  EXPECT_FALSE(lbl->isVisible());
  EXPECT_FALSE(img->isVisible());
  EXPECT_FALSE(f.result->seatChangeTimer().isActive());
  EXPECT_EQ(f.d.commands.ShuffleShown, 0);
}

}  // namespace
}  // namespace mj

namespace mj {
namespace {

// The rewards object is the one the table's hooks reach: leaving the table
// puts its stake area and prize lists back to the start.
TEST(LeaveTable, TheStakeAreaStartsAgain) {
  LeaveFixture f;
  TableRewards rewards(f.d, f.clock);
  f.appHooks->rewards = &rewards;
  rewards.stake().SetChipText(QStringLiteral("abc"));  // nothing owned: the panel is offered
  f.d.settle.g_buy_smoke_num = 5;
  f.d.settle.g_can_buy_flg = 1;
  rewards.PrizeListButton();
  ASSERT_TRUE(rewards.lists().popupVisible);
  f.session->LeaveTableReset();
  EXPECT_EQ(rewards.stake().chipText(), QString());
  EXPECT_FALSE(rewards.lists().popupVisible);
  EXPECT_EQ(f.d.settle.g_buy_smoke_num, 0);
  EXPECT_EQ(f.d.settle.g_can_buy_flg, 0);
}

}  // namespace
}  // namespace mj

namespace mj {
namespace {

// The props link over a scripted plug-in, reached by the dispatcher (which
// starts it at a table's profiles) and by the table's hooks.
struct PropsLeaveFixture : LeaveFixture {
  testing::ScriptedProps plugin;
  PropsLink link{&plugin, [this] { return d.session.LoggedIn != 0; }, [] { return PropsStart{}; }};

  PropsLeaveFixture() {
    BuildDispatcher(&link);
    appHooks->props = &link;
    d.Prop_swicth = 1;
  }

  int Starts() const { return static_cast<int>(plugin.calls.filter(QStringLiteral("Initdll")).size()); }
};

TEST(LeaveTable, EveryLeavePathStopsThePlugInAndTheNextTableStartsItAgain) {
  struct Path {
    const char *name;
    std::function<void(PropsLeaveFixture &)> leave;
  };
  const Path paths[] = {
      {"lobby 771", [](PropsLeaveFixture &f) { f.session->OnLobbyMessage(lobby_msg::kLoggedIn); }},
      {"lobby 1024", [](PropsLeaveFixture &f) { f.session->OnLobbyMessage(lobby_msg::kLeft); }},
      {"confirmed exit", [](PropsLeaveFixture &f) { f.session->ConfirmExit(); }},
      {"continue after a closed session",
       [](PropsLeaveFixture &f) {
         f.Receive(testing::ServerFrame(22));
         f.dispatcher->settlement().ContinueButton();
       }},
  };
  for (const Path &path : paths) {
    SCOPED_TRACE(path.name);
    PropsLeaveFixture f;
    f.LogIn();
    Frame profile = testing::ServerFrame(20, {{6, 1}, {255, 0}});
    profile[16] = profile[168] = 'q';
    f.Receive(profile);
    ASSERT_EQ(f.Starts(), 1);
    ASSERT_EQ(f.link.State(), 1);
    ASSERT_TRUE(f.link.Ready());

    path.leave(f);
    EXPECT_EQ(f.plugin.calls.filter(QStringLiteral("exit")), QStringList{QStringLiteral("exit 0")});
    EXPECT_EQ(f.link.State(), 0);
    EXPECT_FALSE(f.link.Ready()) << "the main loop no longer polls it";

    // The lobby sends the player to another table: its first profile starts
    // the plug-in for the new player.
    f.session->OnLobbyMessage(lobby_msg::kConnect);
    f.socket.MakeConnected();
    f.Tick(4);
    f.Receive(testing::ServerFrame(18, {{15, 1}, {11, 8}}));
    f.Receive(profile);
    EXPECT_EQ(f.Starts(), 2);
    EXPECT_EQ(f.link.State(), 1);
    EXPECT_TRUE(f.link.Ready());
  }
}

}  // namespace
}  // namespace mj

namespace mj {
namespace {

// The game at this table ended for the client (the other-exit dialog came):
// the new-round button takes the tiles off the table first, even while the
// round the end cut short still locks it. A round start or a player's
// profile opens the table again, and the locked button then leaves the
// tiles alone.
TEST(LeaveTable, AfterTheGameEndedTheNewRoundButtonClearsTheTableFirst) {
  struct Case {
    const char *name;
    std::function<void(LeaveFixture &)> then;
    bool cleared;
  };
  const auto playersLeft = [](LeaveFixture &f) {
    f.Receive(testing::ServerFrame(16, {{6, 14}, {15, 1}}));  // seat bit 1 leaves
    ASSERT_EQ(f.view.otherExit.size(), 1);
  };
  const Case cases[] = {
      {"players left", playersLeft, true},
      {"players left, the dialog cancelled",
       [&](LeaveFixture &f) {
         playersLeft(f);
         f.session->OtherExitCancel();
       },
       true},
      {"the server closed the session",
       [](LeaveFixture &f) {
         f.Receive(testing::ServerFrame(22));
         ASSERT_EQ(f.view.otherExit.size(), 1);
       },
       true},
      {"players left, then a round started",
       [&](LeaveFixture &f) {
         playersLeft(f);
         f.Receive(testing::ServerFrame(4, {{6, 2}, {9, 1}, {11, 1}, {13, 1}, {15, 1}}));
       },
       false},
      {"players left, then a profile came",
       [&](LeaveFixture &f) {
         playersLeft(f);
         Frame profile = testing::ServerFrame(20, {{6, 1}, {255, 0}});
         profile[16] = profile[168] = 'q';
         f.Receive(profile);
       },
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LeaveFixture f;
    RoundSettlement &settle = f.dispatcher->settlement();
    f.form->onBarButton = [&settle](int b) {
      if (b == 2) settle.ContinueButton();
    };
    f.form->WatchTableInput();
    f.LogIn();
    c.then(f);
    if (::testing::Test::HasFatalFailure()) return;

    // Tiles on the table, and the new-round button locked by a round.
    TableSurface &t = f.form->surface();
    for (int i = 0; i < 4; ++i) f.d.table.tiles.ShowFace(i, i);
    t.SyncTiles();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(t.MJ_Image(i)->isVisibleTo(&t)) << i;
    f.d.table.ButtonFlags[2] = true;

    ClickCentre(t.AnNiu(2));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t.MJ_Image(i)->isVisibleTo(&t), !c.cleared) << i;
  }
}

}  // namespace
}  // namespace mj
