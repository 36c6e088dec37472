// The dispatcher's session commands: login and reconnection results, the
// session's end, the tag take-over, the countdown animation.
#include "support/command_fixture.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using testing::CommandFixture;
using testing::ServerFrame;
using testing::SessionFixture;

// Each record is first given a value that differs from what the login must leave, so a record the
// login skips keeps its old value and fails its check below.
TEST(Dispatcher, AcceptedLoginJoinsTheTable) {
  CommandFixture f;
  f.d.commands.RoundBase = {1, 2, 3, 4};
  f.d.whisper.WhisperSeat = 4;
  f.d.whisper.WhisperPrefix = QStringLiteral("你对x说: ");
  // What the last stay at a table left.
  NetRings &n = f.d.net;
  SessionState &st = f.d.session;
  n.HoldFlag1 = n.HoldFlag2 = -1;
  // One non-zero byte is enough: the checks compare the whole held frames with an empty Frame, so
  // a login that cleared just the hold flags would fail.
  n.HeldFrame1[3] = 45;
  n.HeldFrame2[3] = 44;
  st.RoundPlayed = -1;
  st.LeaveRequested = -1;
  f.d.ResultShown = -1;
  st.RoundStartSeen = 1;
  st.SeatChangeDone = 0;
  st.RoundNo = 5;
  st.StartHint = 0;
  f.session->StartConnection();
  f.socket.MakeConnected();
  f.Tick(4);
  // Byte 15 = 1 accepts the login. Byte 11 gives the countdown start by its low four bits: 0x3A
  // becomes 0x0A, ten. Byte 9 is taken whole as the timeout limit, and bytes 260 and 261 become
  // the session tag in that order.
  Frame ok = ServerFrame(18, {{15, 1}, {11, 0x3A}, {9, 2}, {260, 0x55}, {261, 0x66}});
  const char *url = "http://ads.example/x";
  // The address goes in from byte 16 on. Its 20 characters end at byte 35, and the loop stops at
  // the terminating zero without copying it.
  for (int i = 0; url[i] != 0; ++i) ok[16 + i] = static_cast<std::uint8_t>(url[i]);
  f.Receive(ok);
  EXPECT_EQ(f.d.session.LoggedIn, -1);
  EXPECT_EQ(f.d.session.TableJoined, -1);
  EXPECT_FALSE(f.d.session.LoginWait);
  EXPECT_EQ(f.d.session.CountdownStart, 0x0A);
  EXPECT_EQ(f.d.session.TimeoutLimit, 2);
  EXPECT_EQ(f.d.session.ShuffleAdUrl, QStringLiteral("http://ads.example/x.gamead"));
  EXPECT_EQ(f.lobby.posted.back(), 771);
  EXPECT_TRUE(f.timers.IsRunning(SessionTimer::KeepAlive));
  EXPECT_EQ((std::array<std::uint8_t, 2>{0x55, 0x66}), f.d.SessionTag);
  EXPECT_EQ(f.hooks.resets, 1);
  EXPECT_EQ(f.view.lines[0].last(), QStringLiteral("连接服务器成功！"));
  EXPECT_TRUE(f.ended.empty());
  // The per-session records start again: round totals, whisper, chat box,
  // other-exit dialog, tournament records.
  EXPECT_EQ(f.d.commands.RoundBase, (std::array<double, 4>{}));
  EXPECT_EQ(f.d.whisper.WhisperSeat, 0);
  EXPECT_TRUE(f.d.whisper.WhisperPrefix.isEmpty());
  EXPECT_EQ(f.table.chatCleared, 1);
  EXPECT_EQ(f.table.otherExitClosed, 1);
  EXPECT_EQ(f.match.inits, 1);
  EXPECT_EQ(n.HoldFlag1, 0);
  EXPECT_EQ(n.HoldFlag2, 0);
  EXPECT_EQ(n.HeldFrame1, Frame{});
  EXPECT_EQ(n.HeldFrame2, Frame{});
  EXPECT_EQ(st.RoundPlayed, 0);
  EXPECT_EQ(st.LeaveRequested, 0);
  EXPECT_EQ(f.d.ResultShown, 0);
  EXPECT_EQ(st.RoundStartSeen, 0);
  EXPECT_EQ(st.SeatChangeDone, -1);
  EXPECT_EQ(st.RoundNo, 0);
  EXPECT_EQ(st.StartHint, -1);
  // A table already cleared is not cleared again.
  f.Receive(ok);
  EXPECT_EQ(f.hooks.resets, 1);
  // A trustee's countdowns restart from one second whatever the frame says.
  st.TrusteeFlag = -1;
  f.Receive(ok);
  // The same frame gave ten above; with the trustee flag set, its byte 11 no longer counts.
  EXPECT_EQ(st.CountdownStart, 1);
}

// The login result's advertisement address opens the first pane and gives
// the seat change's pane its address; an empty one opens nothing.
TEST(Dispatcher, LoginAddressOpensTheAdPaneOnlyWhenThereIsOne) {
  // The url is what the frame carries, opened is the list of pages the view must have been asked
  // for, and second is the address kept for the seat change.
  struct Case {
    QByteArray url;
    QStringList opened;
    QString second;
  };
  // An address that fills its whole 100-byte field is taken whole.
  const QByteArray full = QByteArrayLiteral("http://ads.example/") + QByteArray(81, 'a');
  // The seat change's address appends ".gamead" directly, whatever the
  // address ends with.
  const Case cases[] = {
      {"http://ads.example/p?q=1", {QStringLiteral("http://ads.example/p?q=1")},
       QStringLiteral("http://ads.example/p?q=1.gamead")},
      {"http://ads.example/ad", {QStringLiteral("http://ads.example/ad")}, QStringLiteral("http://ads.example/ad.gamead")},
      {"http://ads.example/", {QStringLiteral("http://ads.example/")}, QStringLiteral("http://ads.example/.gamead")},
      {full, {QString::fromLatin1(full)}, QString::fromLatin1(full) + QStringLiteral(".gamead")},
      {"", {}, QString()},
  };
  // A new fixture for each case keeps adPages free of the page opened by the case before.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.url.constData());
    CommandFixture f;
    f.session->StartConnection();
    f.socket.MakeConnected();
    f.Tick(4);
    // The address field is bytes 16 to 115. The 'z' at 116 lies just behind it, so a reader that
    // looks for a terminating zero past the field would add a 'z' to the 100-character address.
    Frame ok = ServerFrame(18, {{15, 1}, {116, 'z'}});
    for (int i = 0; i < c.url.size(); ++i) ok[16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c.url[i]);
    f.Receive(ok);
    ASSERT_EQ(f.d.session.LoggedIn, -1);
    EXPECT_EQ(f.view.adPages, c.opened);
    EXPECT_EQ(f.d.session.ShuffleAdUrl, c.second);
  }
}

TEST(Dispatcher, RefusedLoginTellsTheLobbyAndEnds) {
  // Result 2 has a line of its own. 0 and 7 share the other one, which shows that values without a
  // meaning of their own are refused like 0.
  struct Case { int result; const char *line; };
  const Case cases[] = {{2, "启动游戏失败，请重新在大厅就座后进入游戏！"}, {0, "验证错误，请重新登陆游戏！"},
                        {7, "验证错误，请重新登陆游戏！"}};
  for (const Case &cs : cases) {
    SessionFixture f;
    f.session->StartConnection();
    f.socket.MakeConnected();
    f.Tick(4);
    // Connecting may already have posted messages to the lobby, so the count is taken here and the
    // check looks just at what the refusal adds: the single message 22.
    const std::size_t before = f.lobby.posted.size();
    f.Receive(ServerFrame(18, {{15, cs.result}}));
    EXPECT_EQ(std::vector<int>(f.lobby.posted.begin() + static_cast<std::ptrdiff_t>(before), f.lobby.posted.end()),
              std::vector<int>{22})
        << cs.result;
    EXPECT_EQ(f.lobby.restores, 1) << cs.result;
    EXPECT_EQ(f.ended.size(), 1u) << cs.result;
    EXPECT_EQ(f.view.lines[0].last(), QString::fromUtf8(cs.line));
    EXPECT_EQ(f.d.session.LoggedIn, 0);
  }
}

// The leave is requested after the connection is up, so it must be the login result that clears
// it, whether accepted (1) or refused (2 and 0).
TEST(Dispatcher, EveryLoginResultEndsALeaveUnderWay) {
  for (int result : {1, 2, 0}) {
    CommandFixture f;
    f.session->StartConnection();
    f.socket.MakeConnected();
    f.Tick(4);
    f.d.session.LeaveRequested = -1;
    f.Receive(ServerFrame(18, {{15, result}}));
    EXPECT_EQ(f.d.session.LeaveRequested, 0) << result;
  }
}

TEST(Dispatcher, TagIsNotTakenFromReconnectAndTournamentCommands) {
  SessionFixture f;
  f.LogIn();
  // Set after LogIn, because an accepted login stores a tag of its own.
  f.d.SessionTag = {1, 2};
  // 71 and 99 have the neighbours 70 and 100 in the second loop, which do hand over their tag, so
  // testing for a range of commands in place of the exact numbers would fail here.
  for (int cmd : {29, 71, 99}) {
    // Byte 15 = 1 makes command 29 an accepted reconnection; a refused one would end the session.
    f.Receive(ServerFrame(cmd, {{15, 1}, {260, 9}, {261, 9}}));
    EXPECT_EQ((std::array<std::uint8_t, 2>{1, 2}), f.d.SessionTag) << cmd;
  }
  for (int cmd : {70, 100, 5}) {
    // The command number doubles as the first tag byte, so each pass expects a different tag and
    // one left over from the pass before is noticed.
    f.Receive(ServerFrame(cmd, {{260, static_cast<int>(cmd)}, {261, 3}}));
    EXPECT_EQ((std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(cmd), 3}), f.d.SessionTag) << cmd;
  }
}

// Byte 15 = 2 marks the new-banker frame. With 1 there, the id in bytes 268 to 271 is ignored and
// MyUid stays 0.
TEST(Dispatcher, NewBankerCarriesTheUserIdLowByteFirst) {
  SessionFixture f;
  f.LogIn();
  f.Receive(ServerFrame(16, {{6, 15}, {15, 1}, {268, 1}, {269, 2}, {270, 3}, {271, 4}}));
  EXPECT_EQ(f.d.MyUid, 0u);  // not a new-banker frame
  // FF 80 01 C0, lowest byte first, is 0xC00180FF. Bytes with the top bit set show that none is
  // sign-extended on the way and that the id stays unsigned.
  f.Receive(ServerFrame(16, {{15, 2}, {268, 0xFF}, {269, 0x80}, {270, 0x01}, {271, 0xC0}}));
  EXPECT_EQ(f.d.MyUid, 0xC00180FFu);
}

TEST(Dispatcher, AcceptedReconnectionStopsTheCountdownAnimation) {
  CommandFixture f;
  f.LogIn();
  f.Receive(ServerFrame(13, {{9, 1}}));  // not a start
  EXPECT_EQ(f.table.aniStarts, 0);
  EXPECT_EQ(f.d.commands.CountdownAniOn, 0);
  f.Receive(ServerFrame(13, {{9, 2}}));
  // A second start frame starts the animation again even though it is already on, hence two starts
  // but a single stop later.
  f.Receive(ServerFrame(13, {{9, 2}}));
  EXPECT_EQ(f.table.aniStarts, 2);
  EXPECT_EQ(f.d.commands.CountdownAniOn, -1);
  // Login flag, send flag and recorded plug-in states are put back first, so what the checks find
  // afterwards was set by the reconnection frame.
  f.d.session.LoggedIn = 0;
  f.d.net.SendPending = false;
  f.hooks.pluginStates.clear();
  f.Receive(ServerFrame(29, {{15, 1}}));
  EXPECT_EQ(f.table.aniStops, 1);
  EXPECT_EQ(f.d.commands.CountdownAniOn, 0);
  EXPECT_EQ(f.d.session.Reconnected, -1);
  EXPECT_EQ(f.d.session.LoggedIn, -1);
  EXPECT_TRUE(f.d.net.SendPending);  // the queued frames go out again
  EXPECT_EQ(f.hooks.pluginStates, std::vector<bool>{true});
}

TEST(Dispatcher, RefusedReconnectionEnds) {
  SessionFixture f;
  // The view now keeps a box open until AnswerBox, which lets the test look at the state before
  // and after the OK.
  f.view.holdBoxes = true;
  f.LogIn();
  f.Receive(ServerFrame(29, {{15, 0}}));
  EXPECT_EQ(f.view.boxes, QStringList{QStringLiteral("重连服务器失败，退出后请重新入座！")});
  // The lobby comes back and the program ends after the box's OK.
  EXPECT_EQ(f.lobby.restores, 0);
  EXPECT_TRUE(f.ended.empty());
  f.view.AnswerBox();
  EXPECT_EQ(f.lobby.restores, 1);
  EXPECT_EQ(f.ended, std::vector<int>{5});
}

TEST(Dispatcher, SessionClosedShowsTheServersTextClearsTheAvatarsAndStopsTheLoop) {
  CommandFixture f;
  f.LogIn();
  // The text starts at byte 16. One single-byte letter before two double-byte characters puts the
  // pairs on odd offsets, so decoding must go by the lead byte and not by position.
  Frame closing = ServerFrame(22);
  const QByteArray gbk = QByteArrayLiteral("\xC4\xE3\xBA\xC3");  // 你好
  closing[16] = 'A';
  for (int i = 0; i < gbk.size(); ++i) closing[17 + i] = static_cast<std::uint8_t>(gbk[i]);
  // The flag must be -1 here, or the 0 expected at the end would prove no change.
  ASSERT_EQ(f.d.session.TableCleared, -1);
  f.Receive(closing);
  EXPECT_EQ(f.view.otherExit, QStringList{QStringLiteral("A你好")});
  EXPECT_EQ(f.waits.waits, std::vector<double>{2.0});
  EXPECT_EQ(f.d.session.SessionClosed, -1);
  EXPECT_FALSE(f.d.session.WatchdogOn);
  EXPECT_FALSE(f.timers.IsRunning(SessionTimer::KeepAlive));
  EXPECT_EQ(f.table.avatarsCleared, 1);
  EXPECT_EQ(f.socket.state, kSockClosed);
  EXPECT_EQ(f.d.session.TableCleared, 0);
}

}  // namespace
}  // namespace mj
