/*
 * Checks how the client leaves a table, answers the lobby and shuts down, mainly by the order of
 * the steps. The functions under test do their work through operation interfaces; Ops implements
 * all of them, logs each action by name and answers queries from plain fields that a test sets
 * beforehand. FakeLobbyLink stands for the lobby and keeps the records sent to it. Most tests run
 * one function per table row and compare the whole log, so an added, dropped or moved step fails.
 * The tests on ClientData and the video transport check state as well.
 */
#include "platform/qt_video_transport.h"
#include "session/leave.h"
#include "support/fake_lobby_link.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

using Log = QStringList;

// Records every operation by name; the queries answer from its fields.
struct Ops : ExitOps, CloseSessionOps, ShutdownOps {
  Log log;
  // The queries return these fields as they stand, and no action changes them. A test that sets
  // connected therefore still sees a connected socket after CloseGameSession.
  bool connected = false;
  bool loginCarried = true;
  bool props = false;
  bool video = false;
  bool music = false, sound = false, capture = false;
  // Empty until SendRaw runs, so a test can tell that no frame was sent as well as compare its
  // bytes.
  std::optional<Frame> sentFrame;

  void Do(const QString &what) { log << what; }
  // LeaveOps
  bool SocketConnected() override { return connected; }
  void StopWatchdog() override { Do("StopWatchdog"); }
  void CloseGameSession() override { Do("CloseGameSession"); }
  void LeaveTableReset() override { Do("LeaveTableReset"); }
  void ConnectAgain() override { Do("ConnectAgain"); }
  void EndProgram() override { Do("EndProgram"); }
  // ExitOps
  bool PropsActive() override { return props; }
  void PropsBeforeLeave() override { Do("PropsBeforeLeave"); }
  void ClearTableCleared() override { Do("ClearTableCleared"); }
  void ResetRoundState2() override { Do("ResetRoundState2"); }
  void ResetTableAndBuildWall() override { Do("ResetTableAndBuildWall"); }
  void CloseDialog() override { Do("CloseDialog"); }
  void MinimiseMainWindow() override { Do("MinimiseMainWindow"); }
  void StopCountdownAnimation() override { Do("StopCountdownAnimation"); }
  // CloseSessionOps
  bool VideoOn() override { return video; }
  bool LoginFrameCarried() override { return loginCarried; }
  // The seat number becomes part of the logged name, so the log also shows which seats were
  // dropped and in what order.
  void DropVideoSeat(int seat) override { Do(QStringLiteral("DropVideoSeat%1").arg(seat)); }
  void ClearVideoFrames() override { Do("ClearVideoFrames"); }
  void SendRaw(const Frame &f) override {
    sentFrame = f;
    Do("SendRaw");
  }
  void ResetLoopFlags() override { Do("ResetLoopFlags"); }
  void StopTimersAndEmoticons() override { Do("StopTimersAndEmoticons"); }
  // The wait is logged and not carried out, which keeps the tests fast and makes its length
  // checkable.
  void Delay(int ms) override { Do(QStringLiteral("Delay%1").arg(ms)); }
  void MarkTableLeft() override { Do("MarkTableLeft"); }
  // ShutdownOps
  void DetachLobbyMessages() override { Do("DetachLobbyMessages"); }
  void StopVideoTransport() override { Do("StopVideoTransport"); }
  bool MusicOn() override { return music; }
  void StopMusic() override { Do("StopMusic"); }
  bool SoundOn() override { return sound; }
  void StopWave() override { Do("StopWave"); }
  bool CaptureStarted() override { return capture; }
  void ReleaseCamera() override { Do("ReleaseCamera"); }
  void CloseVideoAndSpeechWindows() override { Do("CloseVideoAndSpeechWindows"); }
  void ExitProps(int code) override { Do(QStringLiteral("ExitProps%1").arg(code)); }
  void ReleaseProps() override { Do("ReleaseProps"); }
  void CloseAllWindows() override { Do("CloseAllWindows"); }
  void Quit() override { Do("Quit"); }
};

TEST(LobbyCalls, RestoreAndMinimiseByCaption) {
  struct Case {
    const char *caption;
    bool lobby;
    bool restoreEnds, minimiseEnds;
    QList<LobbyRecord> sent;
  };
  const LobbyRecord restore{274, 61728, 0}, minimise{274, 61472, 0};
  // An empty caption means no lobby is looked for: nothing is sent and neither call asks to end. A
  // caption of blanks divides the two: restore treats it like an empty one, while minimise looks
  // for the lobby, sends its record if it is there and returns true if it is gone.
  const Case cases[] = {
      {"Lobby", true, false, false, {restore, minimise}},
      {"Lobby", false, true, true, {}},
      {"", false, false, false, {}},
      {"", true, false, false, {}},
      {"  ", false, false, true, {}},  // blanks: only the minimise looks for the lobby
      {"  ", true, false, false, {minimise}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string("caption '") + c.caption + "' lobby " + (c.lobby ? "up" : "gone"));
    // Both calls share one link, so the sent list also fixes the order, restore before minimise.
    FakeLobbyLink link;
    link.present = c.lobby;
    EXPECT_EQ(RestoreLobbyOrEnd(QString::fromUtf8(c.caption), link), c.restoreEnds);
    EXPECT_EQ(MinimizeLobbyOrEnd(QString::fromUtf8(c.caption), link), c.minimiseEnds);
    EXPECT_EQ(link.sent, c.sent);
  }
}

TEST(LobbyMessages, Reactions) {
  struct Case {
    const char *name;
    std::int32_t msg;
    bool lobby, loginWait, round, connected;
    Log ops;
    QList<std::int32_t> posted;
    bool handled = true;
  };
  // Message 1125 is answered with 1125 during a round and with 1024 otherwise. For 771 an awaited
  // login comes first and gives 1126, then a running round gives 1125, and only an idle client
  // leaves. Message 1024 leaves even during a round; the watchdog and session steps are added when
  // the socket is connected. Without a lobby 771 does nothing, while 1024 still resets the table
  // and just posts nothing.
  const Case cases[] = {
      {"1125 in a round", 1125, true, false, true, true, {}, {1125}},
      {"1125 without a round", 1125, true, false, false, true, {}, {1024}},
      {"1125 without lobby", 1125, false, false, true, true, {}, {}},
      {"771 while the login answer is awaited", 771, true, true, false, true, {}, {1126}},
      {"771 in a round", 771, true, false, true, true, {}, {1125}},
      {"771 idle and connected: leave",
       771, true, false, false, true,
       {"StopWatchdog", "CloseGameSession", "LeaveTableReset"}, {1024}},
      {"771 without lobby does nothing", 771, false, false, false, true, {}, {}},
      {"1024 with the socket closed", 1024, true, false, true, false, {"LeaveTableReset"}, {1024}},
      {"1024 connected", 1024, true, false, false, true,
       {"StopWatchdog", "CloseGameSession", "LeaveTableReset"}, {1024}},
      {"1024 without lobby still leaves", 1024, false, false, false, false, {"LeaveTableReset"}, {}},
      {"22 connects again", 22, true, false, false, false, {"ConnectAgain"}, {}},
      {"other messages are not ours", 274, true, false, false, true, {}, {}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Ops ops;
    ops.connected = c.connected;
    FakeLobbyLink link;
    link.present = c.lobby;
    // The return value tells whether the message belongs to this handler; 274 yields false and
    // leaves both the log and the link empty.
    EXPECT_EQ(HandleLobbyMessage(c.msg, {c.loginWait, c.round}, link, ops), c.handled);
    EXPECT_EQ(ops.log, c.ops);
    EXPECT_EQ(link.SentMessages(), c.posted);
    // The table left is news the lobby must get; the rest answers a question
    // it may ask again, and gives way first when the lobby reads nothing.
    const LobbyRecordKind kind =
        c.ops.contains("LeaveTableReset") ? LobbyRecordKind::kNews : LobbyRecordKind::kAnswer;
    // One kind is expected for each posted message, so a case that posts nothing expects an empty
    // list.
    EXPECT_EQ(link.kinds, QList<LobbyRecordKind>(c.posted.size(), kind));
  }
}

TEST(ExitConfirmation, Paths) {
  // These five steps are common to each path and run in this order; the cases list just what comes
  // before and after them.
  const Log reset{"ClearTableCleared", "LeaveTableReset", "ResetRoundState2", "ResetTableAndBuildWall",
                  "CloseDialog"};
  struct Case {
    const char *name;
    const char *caption;
    // The socket is asked about after CloseGameSession, and StopWatchdog follows only if it is
    // still connected.
    bool lobby, props, connectedAfterClose;
    Log head;  // before the reset
    Log tail;  // after it
    QList<LobbyRecord> sent;
  };
  const LobbyRecord restore{274, 61728, 0};
  // The empty caption ends the program here, although RestoreLobbyOrEnd returns false for it, so
  // ConfirmExit has to treat it separately. With a blank caption the window is minimised but no
  // record goes out.
  const Case cases[] = {
      {"lobby there", "Lobby", true, false, false, {"CloseGameSession"},
       {"MinimiseMainWindow", "StopCountdownAnimation"}, {restore}},
      {"props and a socket still open", "Lobby", true, true, true,
       {"PropsBeforeLeave", "CloseGameSession", "StopWatchdog"},
       {"MinimiseMainWindow", "StopCountdownAnimation"}, {restore}},
      {"lobby gone: end after the reset", "Lobby", false, false, false, {"CloseGameSession"}, {"EndProgram"}, {}},
      {"no lobby caption: end", "", true, false, false, {"CloseGameSession"}, {"EndProgram"}, {}},
      {"blank caption: minimised, nothing asked", " ", true, false, false, {"CloseGameSession"},
       {"MinimiseMainWindow", "StopCountdownAnimation"}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Ops ops;
    ops.props = c.props;
    ops.connected = c.connectedAfterClose;
    FakeLobbyLink link;
    link.present = c.lobby;
    std::int16_t leaveRequested = 0;
    ConfirmExit(QString::fromUtf8(c.caption), leaveRequested, link, ops);
    // The flag starts at 0 and is set to -1, the value this code uses for true in its integer
    // flags.
    EXPECT_EQ(leaveRequested, -1);
    EXPECT_EQ(ops.log, c.head + reset + c.tail);
    EXPECT_EQ(link.sent, c.sent);
  }
}

// A request to end from outside leaves the table as the exit does, then
// ends, whether or not a lobby could take the screen back.
TEST(EndRequest, LeavesTheTableThenEnds) {
  const Log reset{"ClearTableCleared", "LeaveTableReset", "ResetRoundState2", "ResetTableAndBuildWall",
                  "CloseDialog"};
  struct Case {
    const char *name;
    bool props, connectedAfterClose;
    Log head;
  };
  const Case cases[] = {
      {"plain", false, false, {"CloseGameSession"}},
      {"props and a socket still open", true, true, {"PropsBeforeLeave", "CloseGameSession", "StopWatchdog"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Ops ops;
    ops.props = c.props;
    ops.connected = c.connectedAfterClose;
    std::int16_t leaveRequested = 0;
    // No caption or link is passed, so the lobby cannot influence the outcome. The steps before
    // the reset match those of ConfirmExit, and EndProgram is the one step after it.
    EndOnRequest(leaveRequested, ops);
    EXPECT_EQ(leaveRequested, -1);
    EXPECT_EQ(ops.log, c.head + reset + Log{"EndProgram"});
  }
}

TEST(OtherExit, OkResetsWithoutLeaveFrameAndCancelKeepsTheTable) {
  Ops ops;
  FakeLobbyLink link;
  // Unlike ConfirmExit, this path does not call CloseGameSession, so no leave frame is sent, and
  // the countdown animation is not stopped.
  OtherExitOk(QStringLiteral("Lobby"), link, ops);
  EXPECT_EQ(ops.log, (Log{"ClearTableCleared", "LeaveTableReset", "ResetRoundState2", "ResetTableAndBuildWall",
                          "CloseDialog", "MinimiseMainWindow"}));
  // The one record sent carries message 274, the same as the restore record above.
  EXPECT_EQ(link.SentMessages(), (QList<std::int32_t>{274}));

  Ops alone;
  FakeLobbyLink none;
  none.present = false;
  OtherExitOk(QStringLiteral("Lobby"), none, alone);
  // With the lobby gone the program ends instead of being minimised.
  EXPECT_EQ(alone.log.last(), "EndProgram");

  Ops cancel;
  std::int16_t tableClosed = 0, roundRunning = -1;
  bool watchdog = true;
  // The three variables are changed through the argument, so it has to refer to them and not hold
  // copies. Cancelling marks the round as not running and clears the watchdog flag, yet logs no
  // action but closing the dialog.
  OtherExitCancel({tableClosed, roundRunning, watchdog}, cancel);
  EXPECT_EQ(tableClosed, -1);
  EXPECT_EQ(roundRunning, 0);
  EXPECT_FALSE(watchdog);
  EXPECT_EQ(cancel.log, Log{"CloseDialog"});
}

TEST(CloseSession, LeaveFrameOnlyWhileConnectedAndTheWaitAfterIt) {
  ClientData d;
  d.custom[0].seat = 4;
  Ops ops;
  ops.connected = true;
  ops.video = true;
  // With video on, seats 1 to 3 are dropped and seat 0 is left out. The leave frame goes out
  // before the wait, and the table is marked as left after it. This call passes true and waits 800
  // ms; the calls below pass false and wait 400.
  CloseGameSession(d, true, ops);
  EXPECT_EQ(ops.log, (Log{"DropVideoSeat1", "DropVideoSeat2", "DropVideoSeat3", "ClearVideoFrames", "SendRaw",
                          "ResetLoopFlags", "StopTimersAndEmoticons", "Delay800", "MarkTableLeft"}));
  ASSERT_TRUE(ops.sentFrame);
  // The frame takes the seat from custom[0], so it has to be built before LeaveTableResetData sets
  // the seats to 0.
  EXPECT_EQ(*ops.sentFrame, LeaveFrame(4));
  EXPECT_EQ((*ops.sentFrame)[3], 16);
  EXPECT_EQ((*ops.sentFrame)[6], 4);

  // Not connected, or connected on a connection that has carried no login
  // or reconnect frame yet (nobody is seated by it): no leave frame, the
  // rest as always.
  for (const bool connected : {false, true}) {
    SCOPED_TRACE(connected ? "connected before its login" : "not connected");
    Ops closed;
    closed.connected = connected;
    closed.loginCarried = false;
    // Video is off here, so no seat is dropped, but ClearVideoFrames still runs.
    CloseGameSession(d, false, closed);
    EXPECT_EQ(closed.log, (Log{"ClearVideoFrames", "ResetLoopFlags", "StopTimersAndEmoticons", "Delay400",
                               "MarkTableLeft"}));
    EXPECT_FALSE(closed.sentFrame);
  }
}

TEST(CloseSession, ResetDataEmptiesSeatsAndRoundFlags) {
  ClientData d;
  d.RoundRunning = -1;
  d.ResultShown = -1;
  // Both pending flags are set so that the check below proves each one was cleared.
  d.net.SendPending = d.net.RecvPending = true;
  for (int i = 0; i < 4; ++i) {
    d.custom[i].name = QStringLiteral("p%1").arg(i);
    d.custom[i].seat = static_cast<std::uint8_t>(1 << i);
  }
  d.ReconnectBuf[3] = 18;
  // Every field gets a value other than its empty one, since a field that was empty from the start
  // would prove nothing about the reset.
  for (UserDetail &u : d.Detail) {
    u.username = QStringLiteral("name");
    u.face = QStringLiteral("w2");
    u.ucoin = 5000;
    u.cardValue3 = 9;
    u.vip = 3;
    u.uid = QStringLiteral("uid");
    u.nick = QStringLiteral("nick");
    u.voiceLang = QStringLiteral("27");
    u.watchNo = 77;
  }
  LeaveTableResetData(d);
  EXPECT_EQ(d.RoundRunning, 0);
  EXPECT_EQ(d.ResultShown, 0);
  EXPECT_FALSE(d.net.SendPending || d.net.RecvPending);
  for (const Player &p : d.custom) {
    EXPECT_TRUE(p.name.isEmpty());
    EXPECT_EQ(p.seat, 0);
  }
  EXPECT_EQ(d.ReconnectBuf[3], 18) << "the frame for the next connection is kept";
  for (const UserDetail &u : d.Detail) {
    EXPECT_TRUE(u.username.isEmpty() && u.face.isEmpty());
    EXPECT_EQ(u.ucoin, 0);
    EXPECT_EQ(u.cardValue3, 0u);
    EXPECT_EQ(u.vip, 0);
    // The reset is partial: name, face, coins, cardValue3 and vip are emptied, while uid, nick,
    // voiceLang and watchNo outlive the table.
    EXPECT_EQ(u.uid, QStringLiteral("uid"));
    EXPECT_EQ(u.nick, QStringLiteral("nick"));
    EXPECT_EQ(u.voiceLang, QStringLiteral("27"));
    EXPECT_EQ(u.watchNo, 77);
  }
}

TEST(Shutdown, Order) {
  Ops ops;
  ops.sound = true;
  ops.props = true;
  Shutdown(ops);
  // StopWave and ExitProps1 appear because sound and props are on. The music and camera steps are
  // skipped, while ReleaseProps runs in both cases.
  EXPECT_EQ(ops.log, (Log{"DetachLobbyMessages", "StopVideoTransport", "StopWave", "CloseVideoAndSpeechWindows",
                          "ExitProps1", "ReleaseProps", "CloseAllWindows", "Quit"}));
  Ops all;
  all.music = all.capture = true;
  Shutdown(all);
  // Sound and props are off in this run, so StopWave and ExitProps1 are missing, yet ReleaseProps
  // still comes before the windows are closed.
  EXPECT_EQ(all.log, (Log{"DetachLobbyMessages", "StopVideoTransport", "StopMusic", "ReleaseCamera",
                          "CloseVideoAndSpeechWindows", "ReleaseProps", "CloseAllWindows", "Quit"}));
}

// The end's video step: logged out, then the slots released; a transport
// that never reached a relay takes both without a word.
TEST(Shutdown, TheVideoTransportLogsOutThenReleasesItsSlots) {
  FakeVideoTransport fake;
  fake.RequestPeer(2, QStringLiteral("bob"));
  // The request above is recorded too; clearing the list leaves just the calls made by
  // EndVideoTransport.
  fake.calls.clear();
  EndVideoTransport(fake);
  EXPECT_EQ(fake.calls, (std::vector<QString>{QStringLiteral("logout"), QStringLiteral("stop")}));

  // Collects the login codes and ignores the other events. It is declared before the transport
  // that points to it, so it is destroyed after it.
  struct Results : VideoTransportEvents {
    void LoginResult(int code) override { codes.push_back(code); }
    void PeerReady(int, int) override {}
    void DataArrival(int, const QByteArray &) override {}
    std::vector<int> codes;
  } results;
  QtVideoTransport never;
  never.SetEvents(&results);
  // Slot 1 gets a name first, so the empty name below shows that the slot was really released.
  never.RequestPeer(1, QStringLiteral("bob"));
  EndVideoTransport(never);
  EXPECT_EQ(never.PeerName(1), QString());
  // Logging out without an earlier login must not report a login result.
  EXPECT_TRUE(results.codes.empty());
}

}  // namespace
}  // namespace mj
