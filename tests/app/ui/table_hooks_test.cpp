// The steps the session and the dispatcher hand to the table, through the
// application's hooks and the dispatcher's table view over the real table
// window, offscreen: what a player sees (or the plug-in, the video
// transport and the sound device are told) after each step.
#include "app/app_hooks.h"
#include "commands/ui/surface_result_view.h"
#include "commands/ui/surface_table_view.h"
#include "match/tournament_module.h"
#include "match/ui/surface_match_room_view.h"
#include "match/ui/table_match_side.h"
#include "media/ui/inode_pic.h"
#include "platform/video.h"
#include "rewards/props_link.h"
#include "social/ui/chat_bar_windows.h"
#include "social/ui/video_chat_view.h"
#include "support/chat_form_fixture.h"
#include "support/fake_sound_device.h"
#include "support/scripted_props.h"
#include "support/table_clicks.h"
#include "table/wall.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace mj {
namespace {

// The plug-in's connection reports and its save before a leave, recorded.
class RecordingProps : public testing::ScriptedProps {
 public:
  // Both bools are written as 1 or 0, so a lost connection of kind 3 at position 0 reads
  // "rec_state 3 0 0". The cases look for the whole string, so a change of wording or argument
  // order here has to be made there too.
  void rec_state(int kind, bool on, int position) override {
    calls << QStringLiteral("rec_state %1 %2 %3").arg(kind).arg(on ? 1 : 0).arg(position);
  }
  void UpdataMyProp(bool on) override { calls << QStringLiteral("UpdataMyProp %1").arg(on ? 1 : 0); }
};

// Left, top, width and height are each rounded on their own. The right edge is therefore the
// rounded left plus the rounded width: left 10.4 and width 20.4 give 10 and 20, though the exact
// edge at 30.8 would round to 31.
QRect Rounded(const QRectF &r) {
  return QRect(static_cast<int>(std::lround(r.left())), static_cast<int>(std::lround(r.top())),
               static_cast<int>(std::lround(r.width())), static_cast<int>(std::lround(r.height())));
}

// The table window with the parts the client gives its hooks and its
// dispatcher: the chat bar, the video chat, the props link, the round's
// end, the tournament side and the game sounds.
struct WiredTable : testing::ChatFormFixture {
  // The same path names the prompt sound, exists on the fake device and is compared with the
  // played buffers, so the three cannot drift apart.
  static inline const QString kPromptWave = QStringLiteral("/sounds/prompt.wav");
  QTemporaryDir dir;
  // Members are built in the order they are declared: the sound output takes the device and the
  // props link takes the plug-in's address, so each of those two stands before its user.
  // Destruction runs the other way round.
  FakeSoundDevice device;
  SoundOutput sound{device};
  RecordingProps plugin;
  PropsLink props{&plugin, [] { return true; }, [] { return PropsStart{}; }};
  FakeVideoTransport peers;
  FakeVideoCamera camera;
  NoRewards noRewards;
  // These parts need the fixture's form and ports that point at the members above, so the
  // constructor's body builds them. Being declared last, they are destroyed first, while the fakes
  // they point at still exist.
  std::unique_ptr<ChatBarWindows> bar;
  std::unique_ptr<TableVideoChat> video;
  std::unique_ptr<SurfaceTableView> tableView;
  std::unique_ptr<SurfaceResultView> result;
  std::unique_ptr<SurfaceMatchRoomView> matchRoom;
  std::unique_ptr<TableMatchSide> matchSide;
  std::unique_ptr<TournamentModule> tournament;

  WiredTable() {
    sound.SoundFile[AppHooks::kPromptSound] = kPromptWave;
    device.files.insert(kPromptWave);
    sound.InitSound();
    // The chat bar holds the table's video elements.
    ChatBarPorts cp;
    cp.props = &props;
    cp.peers = &peers;
    cp.camera = &camera;
    bar = std::make_unique<ChatBarWindows>(d, *form, form->surface(), pictures, cp);
    // The panes get their picture ids before the video chat is built over them.
    bar->videoPanes().ids = &ids;
    TableVideoPorts vp;
    vp.peers = &peers;
    vp.camera = &camera;
    vp.props = &props;
    // Photos and the round history go under the temporary folder, which QTemporaryDir removes with
    // the fixture, so no case finds another's files.
    vp.photoFolder = dir.filePath(QStringLiteral("photo"));
    video = std::make_unique<TableVideoChat>(d, form->surface(), bar->videoPanes(), vp);
    tableView = std::make_unique<SurfaceTableView>(d, *form, pictures, ids);
    result = std::make_unique<SurfaceResultView>(d, *form, pictures, ids, pictures.ForChrome());
    result->PlaceSeatChange();
    matchRoom = std::make_unique<SurfaceMatchRoomView>(form->surface());
    matchSide = std::make_unique<TableMatchSide>(d, form->surface(), pictures, clock, d.table.scale.x, d.table.scale.y);
    // These values are matched by position, not by name: the sixth is left null, and swapping two
    // entries of compatible types would still compile.
    TournamentPorts mp{&bar->sysMsgLines(), &matchSide->ticker(), &clock,  &noRewards,
                       &matchSide->panels(),  nullptr,               matchRoom.get(), &matchSide->records()};
    tournament = std::make_unique<TournamentModule>(d, mp);
    // The two need each other: the module's ports point into the match side, so the match side is
    // built first and is given the module afterwards.
    matchSide->SetModule(*tournament);
    tableView->hideMatchPanels = [this] { tournament->HideMatchPanels(); };

    // The hooks get plain pointers and keep nothing alive. Each hook set in this constructor has
    // its line in the destructor, and a new one needs the same.
    appHooks->chatBar = bar.get();
    appHooks->video = &video->rules();
    appHooks->commandsView = tableView.get();
    appHooks->props = &props;
    appHooks->playSound = [this](int i) { sound.PlayGameSound(i); };
    // There are two ways to put the tournament panels away: the table view's callback goes
    // straight to the module, while this hook has the match side leave the table.
    appHooks->hideMatchPanels = [this] { matchSide->LeaveTable(); };

    // The session shows its countdowns and boxes on the real window.
    qputenv("MJ_TEST_AUTOCLOSE_BOXES", "1");
    // The view is in the ports before BuildSession runs, so the session has the real window from
    // its start.
    ports.view = form.get();
    DispatcherPorts p;
    p.table = tableView.get();
    p.match = &matchSide->port();
    p.props = &props;
    p.peers = &peers;
    p.result = result.get();
    p.historyPath = [this] { return dir.filePath(QStringLiteral("info.mh")); };
    BuildSession(p);
    // The settlement is reached through the dispatcher, so its hook and the shuffle tick can be
    // wired only once BuildSession is done.
    RoundSettlement &settle = dispatcher->settlement();
    appHooks->settlement = &settle;
    // The capture refers to the settlement object, not to the local name, so it stays good after
    // the constructor returns, for as long as the dispatcher keeps that settlement.
    result->onShuffleTick = [&settle] { settle.ShuffleTick(); };
  }
  // The hooks reach nothing of this table after it goes.
  ~WiredTable() {
    // A destructor's body runs before the members are destroyed, so the hooks are already empty
    // when the chat bar, the video chat and the views go.
    appHooks->chatBar = nullptr;
    appHooks->video = nullptr;
    appHooks->commandsView = nullptr;
    appHooks->props = nullptr;
    appHooks->settlement = nullptr;
    appHooks->playSound = nullptr;
    appHooks->hideMatchPanels = nullptr;
  }

  TableSurface &t() { return form->surface(); }
  SessionState &s() { return d.session; }
  // A failed ASSERT leaves only this helper. The case that called it goes on, and its later checks
  // may fail as well.
  void StartProps() {
    props.InitGameDll();
    ASSERT_GT(props.State(), 0);
  }
  // Visibility is asked relative to the table surface, so a control counts as shown even if the
  // window around the surface is hidden or minimised. A null widget counts as not shown.
  bool Shown(const QWidget *w) { return w != nullptr && w->isVisibleTo(&t()); }
  // A button or choice standing live, as a prompt leaves it.
  static void Live(QWidget *w) {
    w->setEnabled(true);
    w->show();
  }
  // One second of the clock, then a tick: the countdowns' step.
  void NextSecond() {
    // The cases store the clock's present seconds as the time of the last step and then call this.
    // The clock has to move before the tick, or the tick would find no second gone by.
    clock.Advance(1.0);
    Tick();
  }
  // Wall picture 0 somewhere the wall never puts it.
  void MoveWallPictureAway() {
    // The tile model is changed first, and SyncTiles carries it to the picture. The check that it
    // really stands at 1,1 gives the later comparison its meaning: a picture back in its planned
    // place was put there by the step.
    d.table.tiles.Move(0, 1, 1, 10, 10);
    t().SyncTiles();
    ASSERT_EQ(t().MJ_Image(0)->geometry(), QRect(1, 1, 10, 10));
  }
  // The claim word of table position p as the claim display shows it: the
  // tick hides it after two seconds.
  void ShowClaimWord(int p) {
    t().ShowClaimWord(p, 1);
    // Positions count from 1 here and WordSeat from 0, so position 1 is stored as 0. WordTick
    // starts at 0 to give the word its full two seconds.
    s().WordSeat = static_cast<std::int16_t>(p - 1);
    s().WordTick = 0;
    s().WordOn = true;
  }
  QRect PlannedWallPicture0() { return Rounded(PlanWall(d.table, d.custom[0].seat).rect[0]); }
};

struct HookCase {
  const char *step;
  std::function<void(WiredTable &)> run;
};

TEST(TableHooks, EachStepReachesWhatThePlayerSees) {
  const HookCase cases[] = {
      {"login step: the plug-in hears the connection is up",
       [](WiredTable &f) {
         f.StartProps();
         f.session->StartConnection();
         f.socket.MakeConnected();
         f.Tick(4);
         EXPECT_TRUE(f.plugin.calls.contains(QStringLiteral("rec_state 3 1 0"))) << f.plugin.calls.join(' ').toStdString();
       }},
      {"watchdog: the plug-in hears the connection is lost",
       [](WiredTable &f) {
         f.StartProps();
         f.LogIn();
         // What the login reported is thrown away, so the report found below can only come from
         // the lost connection.
         f.plugin.calls.clear();
         f.socket.DropConnection();
         f.Tick(40);
         EXPECT_TRUE(f.plugin.calls.contains(QStringLiteral("rec_state 3 0 0"))) << f.plugin.calls.join(' ').toStdString();
       }},
      {"blink step: the middle tile and the chat-log button",
       [](WiredTable &f) {
         f.LogIn();
         const int img = 50;
         f.d.table.tiles.Move(img, 400, 300, 36, 50);
         f.d.table.tiles.ShowFace(img, 3);
         f.t().SyncTiles();
         ASSERT_TRUE(f.Shown(f.t().MJ_Image(img)));
         PicLabel *chat = f.t().AnNiu(1);
         // The button must not show picture 3 yet, or the check after the first blink would prove
         // nothing.
         ASSERT_NE(chat->picId(), f.ids.BtnPicId[3]);
         f.s().CurTileImg = img;
         f.s().BlinkImg = -1;
         // The counts leave enough blinks for both looks below: after 8 ticks the tile is hidden
         // and the button has picture 3, after 16 the tile is back and the button has picture 2.
         f.s().BlinkCount = 4;
         f.s().ChatBlinkCount = 3;
         f.s().BlinkTick = 0;
         f.s().BlinkOn = true;
         f.Tick(8);
         EXPECT_FALSE(f.Shown(f.t().MJ_Image(img)));
         EXPECT_EQ(chat->picId(), f.ids.BtnPicId[3]);
         f.Tick(8);
         EXPECT_TRUE(f.Shown(f.t().MJ_Image(img)));
         EXPECT_EQ(chat->picId(), f.ids.BtnPicId[2]);
       }},
      {"claim countdown: the prompt sound in the last seconds",
       [](WiredTable &f) {
         f.LogIn();
         f.s().CountdownOn = true;
         // Flags of this kind use -1 for on and 0 for off. Here -1 makes it the countdown of the
         // player's own prompt.
         f.s().PromptCountdown = -1;
         // Starting from 6, one step shows 5, which is already among the seconds that sound the
         // prompt.
         f.s().CountdownSecs = 6;
         f.s().CountdownClock = f.clock.secs;
         f.NextSecond();
         EXPECT_EQ(f.t().Number()->text(), QStringLiteral("5"));
         bool played = false;
         // A buffer counts only if it holds the prompt's file and does not loop, so other sounds
         // loaded on the device cannot satisfy the check.
         for (const auto &b : f.device.buffers) played = played || (b.file == WiredTable::kPromptWave && !b.loop);
         EXPECT_TRUE(played);
       }},
      {"claim countdown runs out: every claim button and choice closes with its idle picture",
       [](WiredTable &f) {
         f.LogIn();
         for (int i = 0; i < 6; ++i) {
           WiredTable::Live(f.t().Operation(i));
           WiredTable::Live(f.t().Chi(i));
         }
         // There are six claim buttons and six chi choices but only five gang choices, hence the
         // separate loop.
         for (int i = 0; i < 5; ++i) WiredTable::Live(f.t().Gang(i));
         f.s().CountdownOn = true;
         f.s().PromptCountdown = -1;
         f.s().PromptPhase = 0;
         // With no seconds left, the next step is the one that runs out.
         f.s().CountdownSecs = 0;
         f.s().CountdownClock = f.clock.secs;
         f.NextSecond();
         for (int i = 0; i < 6; ++i) {
           EXPECT_FALSE(f.Shown(f.t().Operation(i))) << i;
           EXPECT_FALSE(f.t().Operation(i)->isEnabled()) << i;
           // The first five buttons have their idle pictures three apart, at 0, 3, 6, 9 and 12.
           // The sixth breaks the pattern: its picture is at 18, not at 3 * 5 = 15.
           EXPECT_EQ(f.t().Operation(i)->picId(), f.ids.OpPicId[static_cast<std::size_t>(i < 5 ? 3 * i : 18)]) << i;
           EXPECT_FALSE(f.Shown(f.t().Chi(i))) << i;
           EXPECT_FALSE(f.t().Chi(i)->isEnabled()) << i;
         }
         for (int i = 0; i < 5; ++i) {
           EXPECT_FALSE(f.Shown(f.t().Gang(i))) << i;
           EXPECT_FALSE(f.t().Gang(i)->isEnabled()) << i;
         }
       }},
      {"claim-word step: the bubble goes after two seconds",
       [](WiredTable &f) {
         f.LogIn();
         f.ShowClaimWord(1);
         ASSERT_TRUE(f.Shown(f.t().Words()));
         // Two seconds are 40 ticks of 50 ms: the word still stands after 39 and goes on the 40th.
         f.Tick(39);
         EXPECT_TRUE(f.Shown(f.t().Words()));
         f.Tick(1);
         EXPECT_FALSE(f.Shown(f.t().Words()));
       }},
      {"claim-word step: a shown anchor is brought to the front every tick",
       [](WiredTable &f) {
         f.LogIn();
         // The bubble beside table position 1, its anchor shown as the
         // window's definition may leave it, and a tile laid over it later.
         f.ShowClaimWord(1);
         // The anchors count from 0, so the one for position 1 is Speak(0).
         PicLabel *anchor = f.t().Speak(0);
         anchor->show();
         const QRect at = anchor->geometry();
         const int img = 50;
         f.d.table.tiles.Move(img, at.x(), at.y(), at.width(), at.height());
         f.d.table.tiles.ShowFace(img, 3);
         f.t().SyncTiles();
         f.t().MJ_Image(img)->raise();
         const QPoint middle = at.center();
         // childAt gives the topmost visible control at a point, so this proves the tile really
         // covers the anchor before the tick.
         ASSERT_EQ(f.t().childAt(middle), f.t().MJ_Image(img));
         f.Tick();
         QWidget *top = f.t().childAt(middle);
         // The bubble may overlap the anchor's middle, so either of them on top is accepted; the
         // tile is not.
         EXPECT_TRUE(top == anchor || top == f.t().Words()) << (top ? top->objectName().toStdString() : "none");
         EXPECT_TRUE(f.Shown(f.t().Words()));
       }},
      {"badge step: a member badge cycles its pictures",
       [](WiredTable &f) {
         f.LogIn();
         SeatProfile member;
         member.vip = 2;
         member.face = QStringLiteral("m1");
         f.d.Detail[1].vip = 2;
         f.tableView->ShowSeatPanel(1, member);
         f.d.table.VipBlinkOn = true;
         PicLabel *badge = f.t().img_vip(1);
         ASSERT_TRUE(f.Shown(badge));
         std::vector<int> pictures{badge->picId()};
         for (int i = 0; i < 40; ++i) {
           f.Tick();
           // Only a change from the last picture is noted, so the list holds the first picture
           // plus one entry for each change. Three entries mean at least two changes within 40
           // ticks, which a badge that changes once and stops would not reach.
           if (pictures.back() != badge->picId()) pictures.push_back(badge->picId());
         }
         EXPECT_GE(pictures.size(), 3u);
       }},
      {"restart countdown's end: the seat change starts",
       [](WiredTable &f) {
         f.LogIn();
         f.d.commands.ShuffleOn = -1;
         f.d.commands.ContinueQuery = 1;
         f.s().CountdownSecs = 0;
         f.s().RestartClock = f.clock.secs;
         f.s().RestartOn = true;
         f.NextSecond();
         auto *caption = f.t().findChild<QLabel *>(QStringLiteral("LblShuffle"));
         // The caption is looked up by its object name, and the check ends the case before a null
         // pointer is used.
         ASSERT_NE(caption, nullptr);
         EXPECT_TRUE(caption->isVisible());
         EXPECT_TRUE(f.result->seatChangeTimer().isActive());
         EXPECT_EQ(f.d.commands.ShuffleShown, -1);
       }},
      {"connect again: the new-round button takes clicks again",
       [](WiredTable &f) {
         f.LogIn();
         // A set flag means the button is held and takes no clicks. The case starts from that
         // state with picture 6, so both the flag and the picture have to change.
         f.d.table.ButtonFlags[2] = true;
         f.result->ContinueButtonPicture(6);
         ASSERT_EQ(f.t().AnNiu(2)->picId(), f.ids.BtnPicId[6]);
         f.session->OnLobbyMessage(lobby_msg::kConnect);
         EXPECT_EQ(f.t().AnNiu(2)->picId(), f.ids.BtnPicId[4]);
         EXPECT_FALSE(f.d.table.ButtonFlags[2]);
       }},
      {"closing the session: the remote seats' video goes",
       [](WiredTable &f) {
         f.LogIn();
         f.s().VideoOn = -1;
         for (int k = 1; k <= 3; ++k) {
           f.t().PicLocal(k)->show();
           // Frames are kept for the remote seats only, so seat k has index k - 1: seats 1 to 3
           // use 0 to 2, while custom also has the own seat at 0 and is indexed by k itself.
           f.d.commands.VideoFrame[static_cast<std::size_t>(k - 1)] = QByteArray("frame");
         }
         f.session->CloseGameSession();
         for (int k = 1; k <= 3; ++k) {
           EXPECT_FALSE(f.Shown(f.t().PicLocal(k))) << k;
           EXPECT_NE(std::find(f.peers.calls.begin(), f.peers.calls.end(), QStringLiteral("drop %1").arg(k)),
                     f.peers.calls.end())
               << k;
           EXPECT_TRUE(f.d.custom[static_cast<std::size_t>(k)].name.isEmpty()) << k;
           EXPECT_TRUE(f.d.commands.VideoFrame[static_cast<std::size_t>(k - 1)].isEmpty()) << k;
         }
       }},
      {"confirmed exit: the plug-in saves and the wall is built",
       [](WiredTable &f) {
         f.StartProps();
         f.LogIn();
         f.MoveWallPictureAway();
         // The plan is taken before the exit, from the table and own seat as they stand then, so
         // nothing the exit changes can affect the expected place.
         const QRect planned = f.PlannedWallPicture0();
         f.session->ConfirmExit();
         EXPECT_TRUE(f.plugin.calls.contains(QStringLiteral("UpdataMyProp 0"))) << f.plugin.calls.join(' ').toStdString();
         EXPECT_EQ(f.t().MJ_Image(0)->geometry(), planned);
       }},
      {"other exit's OK: the wall is built",
       [](WiredTable &f) {
         f.LogIn();
         f.MoveWallPictureAway();
         const QRect planned = f.PlannedWallPicture0();
         f.session->OtherExitOk();
         EXPECT_EQ(f.t().MJ_Image(0)->geometry(), planned);
       }},
      {"a profile: the player's tournament score and rank",
       [](WiredTable &f) {
         f.LogIn();
         auto &scores = f.matchSide->records().MatchScores;
         // Each entry is a player's name, score and rank. The two players differ in both numbers,
         // so a label filled from the wrong entry shows up.
         scores[0] = {QStringLiteral("q"), 1200, 3};
         scores[1] = {QStringLiteral("p0"), 800, 7};
         Frame profile = testing::ServerFrame(20, {{6, 1}, {255, 1}});
         // Both bytes are set to 'q' so that the profile from seat 1 matches the entry "q" above,
         // and its labels get 1200 and 3.
         profile[16] = profile[168] = 'q';
         f.Receive(profile);
         EXPECT_EQ(f.t().lbl_score(1)->text(), QStringLiteral("1200"));
         EXPECT_EQ(f.t().lbl_sort(1)->text(), QStringLiteral("3"));
         // The batch's last profile, the own one: the own labels.
         f.d.table.CountProfiles = -1;
         // Three profiles are already counted, so the next one is the fourth, one for each seat,
         // and completes the batch.
         f.d.ProfileCount = 3;
         f.Receive(testing::ServerFrame(20, {{6, 2}, {255, 1}}));
         EXPECT_EQ(f.t().lbl_score(0)->text(), QStringLiteral("800"));
         EXPECT_EQ(f.t().lbl_sort(0)->text(), QStringLiteral("7"));
       }},
      {"an accepted login: the tournament strip goes",
       [](WiredTable &f) {
         const auto &c = f.matchSide->ui().widgets().controls();
         // The strip is opened before the login, and checked to be up, so that its going can be
         // put down to the login.
         f.matchSide->panels().OnOpenMatchBtnClick();
         ASSERT_TRUE(f.Shown(c.ImgShowMatch));
         f.LogIn();
         EXPECT_FALSE(f.Shown(c.ImgShowMatch));
       }},
      {"another seat's claim: the bar closes but for its bu button",
       [](WiredTable &f) {
         f.LogIn();
         for (int i = 0; i < 6; ++i) WiredTable::Live(f.t().Operation(i));
         // The braces hold pairs of byte offset and value: seat 1 at offset 6, the claim at 9, and
         // the same tile, 0x21, at 11, 13 and 15.
         f.Receive(testing::ServerFrame(7, {{6, 1}, {9, 8}, {11, 0x21}, {13, 0x21}, {15, 0x21}}));
         for (int i = 0; i < 5; ++i) EXPECT_FALSE(f.Shown(f.t().Operation(i))) << i;
         EXPECT_TRUE(f.Shown(f.t().Operation(5)));
         EXPECT_TRUE(f.t().Operation(5)->isEnabled());
       }},
  };
  for (const HookCase &c : cases) {
    SCOPED_TRACE(c.step);
    // Each case gets a table of its own, gone before the next begins, so no state passes between
    // them. A failed ASSERT inside a case ends only that case's function, and the remaining ones
    // still run.
    WiredTable f;
    c.run(f);
  }
}

// ------------------------------------------------------ false-win notice

TEST(FalseWinNotice, MadeHiddenWithTheWindowAndTakenDownByTheTable) {
  struct Case {
    const char *what;
    std::function<void(testing::ChatFormFixture &)> act;
  };
  const Case cases[] = {
      {"a press on a tile",
       [](testing::ChatFormFixture &f) {
         TableSurface &t = f.form->surface();
         f.d.table.tiles.Move(40, 400, 300, 36, 50);
         f.d.table.tiles.ShowFace(40, 3);
         t.SyncTiles();
         test::Click(t.MJ_Image(40));
       }},
      {"the pass button",
       [](testing::ChatFormFixture &f) {
         // The press on pass is made as in a live prompt: logged in, phase 0, the operation
         // allowed, and the button both enabled and shown.
         f.d.session.LoggedIn = -1;
         f.d.session.PromptPhase = 0;
         f.d.claim.OpAllowed[4] = 2;
         PicLabel *pass = f.form->surface().Operation(4);
         pass->setEnabled(true);
         pass->show();
         test::Click(pass);
       }},
      {"the window minimised", [](testing::ChatFormFixture &f) { f.form->showMinimized(); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    testing::ChatFormFixture f;
    // The window has to be watching the table's input before the act, since the presses on a tile
    // and on the pass button come through it.
    f.form->WatchTableInput();
    ZhahuWindow &notice = f.form->zhahu();
    EXPECT_EQ(notice.parentWidget(), f.form.get());
    EXPECT_FALSE(notice.isVisible());
    notice.show();
    // Showing the window does not set the session's flag here, so the test sets it by hand. Both
    // must be cleared together, and both are checked after the act.
    f.d.session.ZhahuShown = -1;
    c.act(f);
    EXPECT_FALSE(notice.isVisible());
    EXPECT_EQ(f.d.session.ZhahuShown, 0);
  }
}

// The steps that clear the table's prompts take the notice down too: the
// end of an own prompt's countdown and a discard from the server. A
// countdown's step before its end, or the end of a countdown that belongs
// to no prompt, leaves it up.
TEST(FalseWinNotice, TakenDownWhenACountdownRunsOutOnAPromptAndByADiscard) {
  using Fixture = testing::ChatFormFixture;
  // One step of the claim countdown, on 'secs' seconds left.
  const auto countdownStep = [](Fixture &f, std::int16_t prompt, std::int16_t secs) {
    SessionState &s = f.d.session;
    s.CountdownOn = true;
    s.PromptCountdown = prompt;
    s.PromptPhase = 0;
    s.CountdownSecs = secs;
    // The step's time is stored before the clock advances, so exactly one countdown step is due: 0
    // seconds left runs out, 3 merely counts on.
    s.CountdownClock = f.clock.secs;
    f.clock.Advance(1.0);
    f.Tick();
  };
  struct Case {
    const char *what;
    std::function<void(Fixture &)> act;
    bool down;
  };
  const Case cases[] = {
      {"an own prompt's countdown runs out", [&](Fixture &f) { countdownStep(f, -1, 0); }, true},
      {"an own prompt's countdown steps on", [&](Fixture &f) { countdownStep(f, -1, 3); }, false},
      {"a countdown of no prompt runs out", [&](Fixture &f) { countdownStep(f, 0, 0); }, false},
      {"a discard from the server",
       [](Fixture &f) { f.Receive(testing::ServerFrame(2, {{6, 1}, {15, 0x23}})); }, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    // Unlike the test above, these steps come from the session, so it needs the real window as its
    // view before it is built.
    f.ports.view = f.form.get();
    f.BuildSession();
    f.form->WatchTableInput();
    f.LogIn();
    ZhahuWindow &notice = f.form->zhahu();
    notice.show();
    f.d.session.ZhahuShown = -1;
    c.act(f);
    EXPECT_EQ(notice.isVisible(), !c.down);
    // The flag has to agree with the window: 0 when the notice was taken down, still -1 when it
    // was left up.
    EXPECT_EQ(f.d.session.ZhahuShown, c.down ? 0 : -1);
  }
}

}  // namespace
}  // namespace mj
