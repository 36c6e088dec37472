// The table's video chat rules over fakes: the send throttle, remote
// frames and their first-frame timers, the transport's login and peers,
// the video icons, switching video off, the preview, the tool buttons'
// hover pictures and tooltips, snapshots, the album and the enlarge toggle.
#include "social/video_chat.h"

#include "platform/video_frames.h"
#include "support/fake_video_windows.h"
#include "support/stub_props.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

namespace mj {
namespace {

// Stands in for the table's widgets: setters record what the rules asked for and getters answer
// from fields a test can set. SetVisible writes shown and Visible reads it back, so the rules see
// their own earlier changes. Tests write shown directly when a starting state should leave no
// entry in calls.
class FakeView : public VideoChatView {
 public:
  std::map<std::pair<VideoEl, int>, bool> shown;
  std::map<std::pair<VideoEl, int>, bool> enabled;
  QStringList calls;  // "show vshow 1", "hide Tou 0", "raise Tou 0", "draw 1"
  std::vector<std::pair<int, QByteArray>> draws;
  std::map<int, int> pictures;  // button -> entry
  // Counts calls, not buttons, so loading the same picture twice is noticed.
  int pictureLoads = 0;
  QString tipText;
  QPointF tipAt;
  double tipWidth = 0;
  bool information = false;
  QStringList sysmsg;
  QSize paneSize{116, 95};
  QSize nameSize{100, 100};

  // Indexed by the enum's value, so the names must stay in the order of VideoEl. A reordered enum
  // would put wrong names in calls, and an added element without a name would read past the end.
  static QString Name(VideoEl e) {
    static const char *kNames[] = {"vcap1", "vshow", "PicLocal", "ImgKuang", "ImgShow", "Tou", "Tiplbl"};
    return QString::fromLatin1(kNames[static_cast<int>(e)]);
  }
  // An element that was never touched counts as hidden, and looking it up adds no entry to the
  // map.
  bool Shown(VideoEl e, int k) const {
    auto it = shown.find({e, k});
    return it != shown.end() && it->second;
  }
  bool Visible(VideoEl e, int k) override { return Shown(e, k); }
  void SetVisible(VideoEl e, int k, bool on) override {
    shown[{e, k}] = on;
    calls << QStringLiteral("%1 %2 %3").arg(on ? "show" : "hide", Name(e)).arg(k);
  }
  void Raise(VideoEl e, int k) override { calls << QStringLiteral("raise %1 %2").arg(Name(e)).arg(k); }
  void SetEnabled(VideoEl e, int k, bool on) override {
    enabled[{e, k}] = on;
    calls << QStringLiteral("%1 %2 %3").arg(on ? "enable" : "disable", Name(e)).arg(k);
  }
  // Answers true for any bytes, so short text frames can stand for pictures in the drawing tests.
  bool DrawPane(int k, const QByteArray &frame) override {
    draws.emplace_back(k, frame);
    return true;
  }
  QSize PaneSize(int) override { return paneSize; }
  QSize OwnNameSize() override { return nameSize; }
  void SetButtonPicture(int i, int entry) override {
    pictures[i] = entry;
    ++pictureLoads;
  }
  // Positions repeat every four buttons. Button 3 starts at 4 + 20 * 3 = 64 and ends at 80, the
  // numbers the tooltip test adds up.
  QRectF ButtonRect(int i) override { return QRectF(4 + 20 * (i % 4), 1, 16, 14); }
  // Only the own seat has an area here. Its left edge, 9, is added to a button's position to place
  // the tooltip.
  QRectF AreaRect(int k) override { return k == 0 ? QRectF(9, 742, 87, 17) : QRectF(); }
  void SetTip(const QString &text, QPointF bottomLeft, double width) override {
    tipText = text;
    tipAt = bottomLeft;
    tipWidth = width;
  }
  bool InformationVisible() override { return information; }
  void PushSysMsg(const QString &text) override { sysmsg << text; }
};

// Never fires by itself: a test calls the matching Timer_ method of the chat instead. Stop leaves
// interval and starts alone, so a test can still see how often the timer was started.
struct FakeTimer : VideoTimer {
  bool running = false;
  int interval = -1;
  int starts = 0;
  void Start(int ms) override {
    running = true;
    interval = ms;
    ++starts;
  }
  void Stop() override { running = false; }
};

// Logs what the plug-in is told, with flags written as 0 or 1. The inherited state decides whether
// the plug-in is active; tests set it to 0 to check that nothing is sent.
class FakeProps : public testing::StubProps {
 public:
  bool previewShown = true;
  QStringList calls;  // "rec 2 0 3", "preview 2 1"
  void rec_state(int kind, bool off, int k) override { calls << QStringLiteral("rec %1 %2 %3").arg(kind).arg(off).arg(k); }
  // previewShown is the plug-in's answer, so a test can play one that refuses the preview. The
  // last argument is checked on every call.
  bool ShowMhVideo(std::int16_t seat, bool show, std::int16_t n) override {
    EXPECT_EQ(n, 0);
    calls << QStringLiteral("preview %1 %2").arg(seat).arg(show);
    return previewShown;
  }
};

// Not a decodable picture, but enough wherever the bytes are only kept, passed on and compared.
// The number tells one frame from another.
QByteArray Frame(int n) { return QByteArray("frame ") + QByteArray::number(n); }
// A real bitmap, needed for snapshots, where the drawable port decodes the frame before a file is
// written.
QByteArray PatternFrame() { return ImageToBmpFrame(VideoTestPattern()); }

// Wires one VideoChat to the fakes. The chat is also the event receiver of the transport and the
// camera, so camera.Capture runs the whole path of an own frame. chat is declared last and so
// destroyed first, before the fakes and timers it holds pointers to.
struct Fixture {
  ClientData d;
  FakeVideoTransport peers;
  FakeVideoCamera camera;
  FakeProps props;
  FakeView view;
  testing::FakeVideoWindows windows;
  std::array<FakeTimer, 3> vshow;
  FakeTimer zoom;
  QTemporaryDir dir;
  QDateTime now{QDate(2027, 3, 7), QTime(9, 5, 2)};
  std::vector<QUrl> opened;
  std::unique_ptr<VideoChat> chat;

  // Either flag set to false leaves that port null, as on a table without enlarged windows or
  // without a camera. The fake objects exist all the same, so the SetEvents calls below stay
  // valid.
  explicit Fixture(bool withWindows = true, bool withCamera = true) {
    for (std::size_t k = 0; k < 4; ++k) d.custom[k].name = QStringLiteral("p%1").arg(k);
    VideoChatPorts p;
    p.peers = &peers;
    p.camera = withCamera ? &camera : nullptr;
    p.props = &props;
    p.view = &view;
    p.windows = withWindows ? &windows : nullptr;
    // Timer 0 belongs to seat 1 and timer 2 to seat 3; the own seat has no first-frame timer.
    for (std::size_t i = 0; i < 3; ++i) p.vshowTimers[i] = &vshow[i];
    p.zoomTimer = &zoom;
    // Reads the field at each call, so a test can move the clock between two snapshots.
    p.now = [this] { return now; };
    // Decodes for real, unlike DrawPane of the fake view, so a text frame fails here.
    p.drawable = [](const QByteArray &f) { return !BmpFrameToImage(f).isNull(); };
    // Only a path: the folder does not exist until a snapshot or the album button makes it.
    p.photoFolder = dir.filePath(QStringLiteral("photo"));
    p.openFolder = [this](const QUrl &u) { opened.push_back(u); };
    chat = std::make_unique<VideoChat>(d, std::move(p));
    peers.SetEvents(chat.get());
    camera.SetEvents(chat.get());
  }
  // Slot s holds seat s's player at the given state.
  void Peer(int s, int state) {
    peers.names[static_cast<std::size_t>(s)] = d.custom[static_cast<std::size_t>(s)].name;
    peers.states[static_cast<std::size_t>(s)] = state;
  }
  // The own frames sent to slot s, by their number.
  std::vector<int> SentTo(int s, int frames, int first = 1) {
    // The transport's log is cleared before each capture, so a match belongs to frame n alone;
    // entries made earlier are lost. Passing first lets a test number its frames on across several
    // calls.
    std::vector<int> sent;
    for (int n = first; n < first + frames; ++n) {
      peers.calls.clear();
      camera.Capture(Frame(n));
      for (const QString &c : peers.calls) {
        if (c == QStringLiteral("video %1").arg(s)) sent.push_back(n);
      }
    }
    return sent;
  }
  // Sorted by name, and empty when the folder does not exist, so a test for no file needs no
  // folder.
  QStringList Photos() { return QDir(dir.filePath(QStringLiteral("photo"))).entryList(QDir::Files, QDir::Name); }
};

// ------------------------------------------------------------ own frames

TEST(VideoSendThrottle, FramesPerPeerState) {
  // Full rate is state 15. At the other sending states the counter climbs by one per frame: from 0
  // it reaches 23 at frame 23, so frame 24 goes, and after that one frame in 21 goes, 24 + 21 =
  // 45. The first three frames go at once, so that the peer soon has a picture.
  struct Case {
    int state;
    std::int16_t counter;
    std::vector<int> sent;  // of frames 1-50
  };
  std::vector<int> every(50);
  for (int i = 0; i < 50; ++i) every[static_cast<std::size_t>(i)] = i + 1;
  const Case cases[] = {
      {15, 0, every},
      {12, 0, {1, 2, 3, 24, 45}},
      {10, 0, {1, 2, 3, 24, 45}},
      {16, 0, {1, 2, 3, 24, 45}},
      {12, 22, {2, 23, 44}},  // the counter reaches 23 at the first frame
      {9, 0, {}},
      {0, 0, {}},
  };
  for (const Case &c : cases) {
    // A new fixture for each case, because the counter would otherwise carry over from the case
    // before.
    Fixture f;
    f.Peer(2, c.state);
    // The arrays for the other seats start at seat 1, so index 1 is slot 2.
    f.d.commands.VideoSeatOn[1] = c.counter;
    EXPECT_EQ(f.SentTo(2, 50), c.sent) << "state " << c.state << " counter " << c.counter;
  }
}

TEST(VideoSendThrottle, TheCounterBelongsToTheSlotAcrossStateChanges) {
  Fixture f;
  f.Peer(1, 12);
  f.Peer(3, 15);
  EXPECT_EQ(f.SentTo(1, 5), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(f.d.commands.VideoSeatOn[0], 5);
  // At full rate every frame goes and the counter waits.
  f.peers.states[1] = 15;
  // Frames 6 to 15. The numbering goes on from the call before, so the numbers below can be
  // followed across the state changes.
  EXPECT_EQ(f.SentTo(1, 10, 6).size(), 10u);
  EXPECT_EQ(f.d.commands.VideoSeatOn[0], 5);
  // Disconnected: nothing goes, the counter stays.
  f.peers.states[1] = 0;
  EXPECT_TRUE(f.SentTo(1, 4, 16).empty());
  // Below full rate again: the counter goes on from 5 and sends once it
  // has reached 23, 18 frames later.
  f.peers.states[1] = 12;
  // Frame 20 takes the counter to 6 and frame 37 to 23, so frame 38 goes. The next would be 38 +
  // 21 = 59, past frame 49, the last one captured.
  EXPECT_EQ(f.SentTo(1, 30, 20), (std::vector<int>{38}));
  // Slot 3 at full rate took every frame; its counter was never touched.
  EXPECT_EQ(f.d.commands.VideoSeatOn[2], 0);
}

TEST(VideoOwnFrame, KeptDrawnOverTheAvatarAndInTheOpenWindow) {
  Fixture f;
  f.camera.Capture(Frame(1));
  EXPECT_EQ(f.d.video.VideoFrame0, Frame(1));
  ASSERT_EQ(f.view.draws.size(), 1u);
  EXPECT_EQ(f.view.draws[0], std::make_pair(0, Frame(1)));
  // The frame is drawn over the avatar in any case, but into the enlarged window only while that
  // is open.
  EXPECT_TRUE(f.windows.draws.empty());
  f.windows.open[0] = true;
  // Window 1 is open as well, to show that an own frame goes to window 0 alone.
  f.windows.open[1] = true;
  f.camera.Capture(Frame(2));
  ASSERT_EQ(f.windows.draws.size(), 1u);
  // The last value is true for a frame that has just arrived; the zoom timer's redraw passes
  // false.
  EXPECT_EQ(f.windows.draws[0], std::make_tuple(0, Frame(2), true));
}

// ------------------------------------------------------ the other seats

TEST(VideoRemoteFrames, WhichSeatTakesAFrame) {
  // The frame comes in on slot 1, but the seat is found by the peer's name. In the first case slot
  // 1 carries player b, who sits at position 2, so seat 2 takes the frame.
  struct Case {
    const char *what;
    std::array<const char *, 4> names;  // custom 0-3
    const char *peer;
    int state;
    int seatOff;  // 1-3, 0 none
    int seat;     // 0: dropped
  };
  const Case cases[] = {
      {"by name", {"me", "a", "b", "c"}, "b", 15, 0, 2},
      {"same name twice: the lower position", {"me", "a", "b", "b"}, "b", 15, 0, 2},
      {"no seat of that name", {"me", "a", "b", "c"}, "x", 15, 0, 0},
      {"a nameless peer and an empty seat", {"me", "a", "", "c"}, "", 15, 0, 0},
      {"names compare exactly", {"me", "a", "B", "c"}, "b", 15, 0, 0},
      {"state 10 is enough", {"me", "a", "b", "c"}, "b", 10, 0, 2},
      {"below state 10", {"me", "a", "b", "c"}, "b", 9, 0, 0},
      {"seat switched off", {"me", "a", "b", "c"}, "b", 15, 2, 0},
      {"another seat switched off", {"me", "a", "b", "c"}, "b", 15, 1, 2},
  };
  for (const Case &c : cases) {
    Fixture f;
    for (std::size_t k = 0; k < 4; ++k) f.d.custom[k].name = QString::fromUtf8(c.names[k]);
    f.peers.names[1] = QString::fromUtf8(c.peer);
    f.peers.states[1] = c.state;
    // -1 marks a seat whose video is switched off.
    if (c.seatOff > 0) f.d.commands.VideoSeatNo[static_cast<std::size_t>(c.seatOff - 1)] = -1;
    f.chat->DataArrival(1, Frame(7));
    for (int k = 1; k <= 3; ++k) {
      const bool taken = k == c.seat;
      // Keeping and showing go together: a dropped frame is not stored and does not bring up the
      // pane.
      EXPECT_EQ(f.d.commands.VideoFrame[static_cast<std::size_t>(k - 1)], taken ? Frame(7) : QByteArray()) << c.what;
      EXPECT_EQ(f.view.Shown(VideoEl::vshow, k), taken) << c.what;
    }
  }
}

TEST(VideoRemoteFrames, FirstFrameSetsThePaneUpAndItsTimerDrawsIt) {
  for (int k = 1; k <= 3; ++k) {
    // A new fixture for each seat, so that the timers and the call log show this seat's first
    // frame alone.
    Fixture f;
    f.Peer(k, 15);
    f.chat->DataArrival(k, Frame(1));
    // Compared as a list, so the order counts: the pane is raised only after the surround and the
    // video area are shown.
    EXPECT_EQ(f.view.calls, QStringList({QStringLiteral("show ImgKuang %1").arg(k), QStringLiteral("show PicLocal %1").arg(k),
                                         QStringLiteral("show vshow %1").arg(k), QStringLiteral("raise vshow %1").arg(k)}));
    EXPECT_EQ(f.props.calls, QStringList{QStringLiteral("rec 2 0 %1").arg(k)});
    EXPECT_EQ(f.d.commands.VideoSeatState[static_cast<std::size_t>(k - 1)], -1);
    // Not drawn yet: the seat's own timer, 30 ms, draws it.
    EXPECT_TRUE(f.view.draws.empty());
    for (int j = 1; j <= 3; ++j) {
      const FakeTimer &t = f.vshow[static_cast<std::size_t>(j - 1)];
      EXPECT_EQ(t.running, j == k);
      if (j == k) { EXPECT_EQ(t.interval, kVideoFirstFrameMs); }
    }
    f.chat->Timer_Vshow_Timer(k);
    EXPECT_FALSE(f.vshow[static_cast<std::size_t>(k - 1)].running);
    ASSERT_EQ(f.view.draws.size(), 1u);
    EXPECT_EQ(f.view.draws[0], std::make_pair(k, Frame(1)));
    // Later frames are drawn at once, without setting the pane up again.
    f.view.calls.clear();
    f.props.calls.clear();
    f.chat->DataArrival(k, Frame(2));
    EXPECT_TRUE(f.view.calls.isEmpty());
    EXPECT_TRUE(f.props.calls.isEmpty());
    EXPECT_EQ(f.view.draws.back(), std::make_pair(k, Frame(2)));
    // Still one start: the second frame found the pane showing and did not set the timer again.
    EXPECT_EQ(f.vshow[static_cast<std::size_t>(k - 1)].starts, 1);
  }
}

TEST(VideoRemoteFrames, AShownPaneIsDrawnAtOnceAndTheOpenWindowToo) {
  Fixture f;
  f.props.state = 0;  // the plug-in is told nothing
  f.Peer(3, 12);
  // Written directly rather than through SetVisible, so calls stays empty. With the pane already
  // showing, the first-frame setup is skipped, and with it the timer and the change to
  // VideoSeatState.
  f.view.shown[{VideoEl::vshow, 3}] = true;
  f.windows.open[3] = true;
  f.chat->DataArrival(3, Frame(4));
  EXPECT_TRUE(f.view.calls.isEmpty());
  EXPECT_EQ(f.d.commands.VideoSeatState[2], 0);
  EXPECT_FALSE(f.vshow[2].running);
  EXPECT_EQ(f.view.draws, (std::vector<std::pair<int, QByteArray>>{{3, Frame(4)}}));
  EXPECT_EQ(f.windows.draws, (std::vector<std::tuple<int, QByteArray, bool>>{{3, Frame(4), true}}));
  EXPECT_TRUE(f.props.calls.isEmpty());
}

TEST(VideoRemoteFrames, TheTimerDrawsOnlyWhileTheVideoAreaShows) {
  Fixture f;
  f.d.commands.VideoFrame[1] = Frame(9);
  // The timer can run out after the area was hidden. The kept frame must then not be drawn.
  f.chat->Timer_Vshow_Timer(2);
  EXPECT_TRUE(f.view.draws.empty());
  // The timer looks at the video area PicLocal, not at the pane itself: vshow is still not shown
  // here, and the frame is drawn.
  f.view.shown[{VideoEl::PicLocal, 2}] = true;
  f.chat->Timer_Vshow_Timer(2);
  EXPECT_EQ(f.view.draws, (std::vector<std::pair<int, QByteArray>>{{2, Frame(9)}}));
}

// -------------------------------------------------------- the transport

TEST(VideoTransportEventsTest, LoginResult) {
  Fixture f;
  f.chat->LoginResult(2);
  // These flags hold -1 for true and 0 for false.
  EXPECT_EQ(f.d.video.P2PLoggedIn, -1);
  EXPECT_EQ(f.d.commands.VideoReady, -1);
  // Another code: not logged in; the ready flag is left as it was.
  f.chat->LoginResult(0);
  EXPECT_EQ(f.d.video.P2PLoggedIn, 0);
  EXPECT_EQ(f.d.commands.VideoReady, -1);
  // A second fixture, because the ready flag of the first is already set and could not show that
  // code 3 leaves it at 0.
  Fixture g;
  g.chat->LoginResult(3);
  EXPECT_EQ(g.d.video.P2PLoggedIn, 0);
  EXPECT_EQ(g.d.commands.VideoReady, 0);
}

TEST(VideoTransportEventsTest, PeerReadySendsFormatKindAndTheLastFrame) {
  for (int code : {0, 10, 12, 13, 14, 15, 16}) {
    Fixture f;
    f.camera.SetFrameKind(2);
    // A new peer gets the last own frame at once, after the format and the kind, and need not wait
    // for the next capture.
    f.d.video.VideoFrame0 = Frame(1);
    f.chat->PeerReady(2, code);
    // Only 14 and 15 of these codes start the exchange. In the kind entry the slot comes first,
    // then the camera's frame kind.
    const QStringList expected = code == 14 || code == 15
                                     ? QStringList{QStringLiteral("format 2"), QStringLiteral("kind 2 2"), QStringLiteral("video 2")}
                                     : QStringList{};
    EXPECT_EQ(QStringList(f.peers.calls.begin(), f.peers.calls.end()), expected) << code;
  }
  // No own frame yet: format and kind only.
  Fixture f;
  f.chat->PeerReady(1, 15);
  EXPECT_EQ(QStringList(f.peers.calls.begin(), f.peers.calls.end()),
            (QStringList{QStringLiteral("format 1"), QStringLiteral("kind 1 0")}));
}

// ----------------------------------------------------------- video icons

TEST(VideoIcons, TheOwnIconRestartsTheCamera) {
  Fixture f;
  f.d.table.VideoDevice = true;
  f.chat->ImgShow_Click(0);
  EXPECT_EQ(f.camera.calls, std::vector<QString>{QStringLiteral("open")});
  EXPECT_EQ(f.view.calls, (QStringList{"show vcap1 0", "show PicLocal 0", "raise vcap1 0", "raise PicLocal 0",
                                       "hide ImgShow 0", "hide Tou 0", "disable Tou 0"}));
  EXPECT_EQ(f.props.calls, QStringList{"rec 2 0 0"});
}

// The camera port and the device flag are both needed, and each pass takes one of them away.
TEST(VideoIcons, WithoutACameraTheOwnIconIsInert) {
  for (bool withCamera : {false, true}) {
    Fixture f(true, withCamera);
    f.d.table.VideoDevice = !withCamera;  // a camera port but no device, or a device flag without a camera
    f.chat->ImgShow_Click(0);
    EXPECT_TRUE(f.camera.calls.empty());
    EXPECT_TRUE(f.view.calls.isEmpty());
    EXPECT_TRUE(f.props.calls.isEmpty());
  }
}

TEST(VideoIcons, SeatOffDropsFramesAndTheIconTurnsItBackOn) {
  Fixture f;
  f.Peer(2, 15);
  f.chat->DataArrival(2, Frame(1));
  f.windows.open[2] = true;
  f.view.calls.clear();
  f.props.calls.clear();
  // Buttons are numbered four to a seat, so 8 is 2 * 4 + 0, the first button of seat 2. For seats
  // 1 to 3 that button switches the video off; for the own seat, button 0 is the album.
  f.chat->ImCmd_Click(8);
  EXPECT_EQ(f.d.commands.VideoSeatNo[1], -1);
  EXPECT_EQ(f.view.calls, (QStringList{"hide PicLocal 2", "hide vshow 2", "hide ImgKuang 2", "show ImgShow 2"}));
  EXPECT_EQ(f.props.calls, QStringList{"rec 2 1 2"});
  EXPECT_EQ(f.windows.calls, QStringList{"close 2"});
  // Frames are dropped; a second click changes nothing.
  f.chat->DataArrival(2, Frame(2));
  // The frame from before the switch-off is kept, and is what the timer draws once the icon turns
  // the seat on again.
  EXPECT_EQ(f.d.commands.VideoFrame[1], Frame(1));
  f.view.calls.clear();
  f.chat->ImCmd_Click(8);
  EXPECT_TRUE(f.view.calls.isEmpty());
  // The icon: the seat's frames are taken again, the last kept one drawn by
  // the timer.
  f.props.calls.clear();
  f.chat->ImgShow_Click(2);
  EXPECT_EQ(f.d.commands.VideoSeatNo[1], 0);
  EXPECT_EQ(f.props.calls, QStringList{"rec 2 0 2"});
  EXPECT_EQ(f.view.calls, (QStringList{"show ImgKuang 2", "show PicLocal 2", "show vshow 2", "raise vshow 2"}));
  EXPECT_TRUE(f.vshow[1].running);
  f.chat->Timer_Vshow_Timer(2);
  EXPECT_EQ(f.view.draws.back(), std::make_pair(2, Frame(1)));
}

TEST(VideoIcons, SeatOffWithAHiddenPaneTellsThePluginNothing) {
  Fixture f;
  // No frame has come, so the pane was never shown and there is no recording state to report. The
  // seat is still marked as off, so later frames will be dropped.
  f.chat->ImCmd_Click(4);
  EXPECT_EQ(f.d.commands.VideoSeatNo[0], -1);
  EXPECT_TRUE(f.props.calls.isEmpty());
  EXPECT_TRUE(f.windows.calls.isEmpty());
}

TEST(VideoIcons, OwnVideoOff) {
  for (int state : {0, 1}) {
    Fixture f;
    f.props.state = state;
    f.d.table.VideoDevice = true;
    f.view.shown[{VideoEl::vcap1, 0}] = true;
    f.chat->ImCmd_Click(3);
    EXPECT_EQ(f.camera.calls, std::vector<QString>{QStringLiteral("stop")});
    // The avatar comes back whether or not the plug-in is active. An active one has it hidden
    // again as the last step, so that entry must stay at the end of the list.
    QStringList expected{"hide vcap1 0", "hide PicLocal 0", "hide Tiplbl 0", "show ImgShow 0", "show Tou 0",
                         "raise Tou 0",  "raise ImgShow 0", "raise Tou 0"};
    if (state > 0) expected << "hide Tou 0";
    EXPECT_EQ(f.view.calls, expected);
    EXPECT_EQ(f.props.calls, state > 0 ? QStringList{"rec 2 1 0"} : QStringList{});
    // The device stays, so the own icon can start it again.
    EXPECT_TRUE(f.d.table.VideoDevice);
  }
  // Nothing captures, or the camera picture is hidden already: nothing.
  for (bool device : {false, true}) {
    Fixture f;
    f.d.table.VideoDevice = device;
    // Each pass leaves just one condition unmet: first no device with the picture showing, then a
    // device with the picture hidden.
    f.view.shown[{VideoEl::vcap1, 0}] = !device;
    f.chat->ImCmd_Click(3);
    EXPECT_TRUE(f.camera.calls.empty());
    EXPECT_TRUE(f.view.calls.isEmpty());
  }
}

// --------------------------------------------------------------- preview

TEST(VideoPreview, OnceUntilThePointerCrossesTheBackground) {
  Fixture f;
  f.d.Detail[2].username = QStringLiteral("u2");
  f.chat->vshow_MouseMove(2, QPointF(10, 10));
  EXPECT_EQ(f.props.calls, QStringList{"preview 2 1"});
  // PreviewSeat holds the seat plus one, so that 0 can mean none: seat 2 gives 3, and the own seat
  // gives 1.
  EXPECT_EQ(f.d.table.PreviewSeat, 3);
  // The latch that makes further moves ask for nothing, whichever pane they cross. It stays at -1
  // until EndVideoPreview clears it.
  EXPECT_EQ(f.d.table.PreviewSeat2, -1);
  f.chat->vshow_MouseMove(2, QPointF(11, 10));
  f.chat->vshow_MouseMove(1, QPointF(11, 10));
  EXPECT_EQ(f.props.calls.size(), 1);
  EndVideoPreview(f.d.table, f.props);
  // The seat comes back out of PreviewSeat: 3 - 1 = 2.
  EXPECT_EQ(f.props.calls.last(), QStringLiteral("preview 2 0"));
  EXPECT_EQ(f.d.table.PreviewSeat, 0);
  EXPECT_EQ(f.d.table.PreviewSeat2, 0);
  f.chat->vshow_MouseMove(2, QPointF(10, 10));
  EXPECT_EQ(f.props.calls.last(), QStringLiteral("preview 2 1"));
}

TEST(VideoPreview, WhenThePaneAsksForNone) {
  struct Case {
    const char *what;
    // The fake pane is 116 by 95. The edge positions themselves already count as outside, so x =
    // 0, x = 116 and y = 95 ask for nothing.
    QPointF at;
    bool information;
    const char *username;
  };
  const Case cases[] = {
      {"on the left edge", QPointF(0, 10), false, "u"},
      {"on the right edge", QPointF(116, 10), false, "u"},
      {"on the bottom edge", QPointF(10, 95), false, "u"},
      {"the player card shows", QPointF(10, 10), true, "u"},
      {"no player", QPointF(10, 10), false, ""},
  };
  for (const Case &c : cases) {
    Fixture f;
    f.view.information = c.information;
    f.d.Detail[1].username = QString::fromUtf8(c.username);
    f.chat->vshow_MouseMove(1, c.at);
    EXPECT_TRUE(f.props.calls.isEmpty()) << c.what;
    // The latch stays clear too, so a later move inside the pane can still ask for the preview.
    EXPECT_EQ(f.d.table.PreviewSeat2, 0) << c.what;
  }
}

TEST(VideoPreview, ARefusingPluginAndTheOwnName) {
  Fixture f;
  f.props.previewShown = false;
  f.d.Detail[3].username = QStringLiteral("u3");
  f.chat->vshow_MouseMove(3, QPointF(5, 5));
  EXPECT_EQ(f.props.calls, QStringList{"preview 3 1"});
  EXPECT_EQ(f.d.table.PreviewSeat, 0);
  // Set even though the plug-in refused, so it is not asked again on every move over the pane.
  EXPECT_EQ(f.d.table.PreviewSeat2, -1);
  EndVideoPreview(f.d.table, f.props);
  // With no preview recorded the plug-in is not told of an end, but the latch is cleared, which
  // the next request needs.
  EXPECT_EQ(f.props.calls.size(), 1);
  // The own name: no card or name test.
  f.view.information = true;
  f.chat->Proponeself_MouseMove(QPointF(50.4, 50));
  // The own seat has no username here and the player card is showing, yet the request goes out as
  // seat 0.
  EXPECT_EQ(f.props.calls.last(), QStringLiteral("preview 0 1"));
  EXPECT_EQ(f.d.table.PreviewSeat, 1);
  // An inactive plug-in is told nothing, and nothing is left to end.
  Fixture g;
  g.props.state = 0;
  g.chat->Proponeself_MouseMove(QPointF(50, 50));
  EXPECT_EQ(g.d.table.PreviewSeat2, -1);
  EXPECT_EQ(g.d.table.PreviewSeat, 0);
  // Set by hand, as if a preview were left over from before the plug-in became inactive. Ending it
  // clears the field without a call.
  g.d.table.PreviewSeat = 2;
  EndVideoPreview(g.d.table, g.props);
  EXPECT_TRUE(g.props.calls.isEmpty());
  EXPECT_EQ(g.d.table.PreviewSeat, 0);
}

// ---------------------------------------------------------- tool buttons

TEST(VideoButtons, PicturesAndTooltips) {
  // Each run of four is one seat. Seats 1 to 3 share the same pictures; the own seat differs at
  // its first and fourth button, which do other work there. The entry is the offset from 850, so
  // 863 is entry 13.
  const int normal[16] = {863, 851, 852, 853, 850, 851, 852, 858, 850, 851, 852, 858, 850, 851, 852, 858};
  const int hover[16] = {864, 855, 856, 857, 854, 855, 856, 859, 854, 855, 856, 859, 854, 855, 856, 859};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(850 + VideoButtonPictureEntry(i, false), normal[i]) << i;
    EXPECT_EQ(850 + VideoButtonPictureEntry(i, true), hover[i]) << i;
  }
  // 16 is one past the last button and has no picture.
  EXPECT_EQ(VideoButtonPictureEntry(16, false), -1);
  EXPECT_EQ(VideoButtonTooltip(0), QStringLiteral("像册"));
  EXPECT_EQ(VideoButtonTooltip(1), QStringLiteral("放大"));
  EXPECT_EQ(VideoButtonTooltip(2), QStringLiteral("拍照"));
  EXPECT_EQ(VideoButtonTooltip(3), QStringLiteral("视频开关"));
  EXPECT_TRUE(VideoButtonTooltip(4).isEmpty());
}

TEST(VideoButtons, HoverFlagsAndTheTooltip) {
  Fixture f;
  // Button 9 is the second button of seat 2. Its hover picture is entry 855 - 850 = 5, and it
  // brings no tooltip, which only the own buttons 0 to 3 have.
  f.chat->ImCmd_MouseMove(9);
  EXPECT_EQ(f.d.video.VideoBtnHover[9], -1);
  EXPECT_EQ(f.view.pictures[9], 5);
  EXPECT_FALSE(f.view.Shown(VideoEl::Tiplbl, 0));
  // A set flag does not load the picture again.
  f.chat->ImCmd_MouseMove(9);
  EXPECT_EQ(f.view.pictureLoads, 1);
  // The own buttons place and fill the tooltip on every move: right of
  // the button, standing on the own badge's top edge.
  f.chat->ImCmd_MouseMove(3);
  EXPECT_EQ(f.view.tipText, QStringLiteral("视频开关"));
  // The button's left edge 64, its width 16 and the area's left edge 9 give 89. The y is the
  // tooltip's bottom edge.
  EXPECT_EQ(f.view.tipAt, QPointF(64 + 16 + 9, 730));
  EXPECT_EQ(f.view.tipWidth, 54);
  EXPECT_TRUE(f.view.Shown(VideoEl::Tiplbl, 0));
  EXPECT_EQ(f.view.calls.last(), QStringLiteral("raise Tiplbl 0"));
  f.chat->ImCmd_MouseMove(0);
  EXPECT_EQ(f.view.tipText, QStringLiteral("像册"));
  EXPECT_EQ(f.view.tipAt, QPointF(4 + 16 + 9, 730));
  EXPECT_EQ(f.view.tipWidth, 28);
  f.chat->ImCmd_MouseMove(0);
  // One load each for buttons 9, 3 and 0. The second move over button 0 loads nothing, and moving
  // from 3 to 0 does not put the picture of 3 back: that waits for PicLocal_MouseMove.
  EXPECT_EQ(f.view.pictureLoads, 3);
  // The tooltip is placed and raised again on each of the three moves over own buttons, also when
  // the picture is not reloaded.
  EXPECT_EQ(f.view.calls.filter(QStringLiteral("raise Tiplbl")).size(), 3);
  // Off the buttons: the tooltip goes and the set buttons show their normal
  // pictures.
  f.chat->PicLocal_MouseMove();
  EXPECT_FALSE(f.view.Shown(VideoEl::Tiplbl, 0));
  EXPECT_EQ(f.view.pictures[9], 1);
  EXPECT_EQ(f.view.pictures[3], 3);
  EXPECT_EQ(f.view.pictures[0], 13);
  // Three hover loads and three normal ones, one for each flag that was set.
  EXPECT_EQ(f.view.pictureLoads, 6);
  for (std::int16_t h : f.d.video.VideoBtnHover) EXPECT_EQ(h, 0);
  f.chat->PicLocal_MouseMove();
  // With the flags cleared, another move off the buttons has nothing to restore.
  EXPECT_EQ(f.view.pictureLoads, 6);
}

TEST(VideoButtons, TheTooltipAtTheSmallScale) {
  Fixture f;
  f.d.table.scale = Scale{0.78125, 0.78125};
  f.chat->ImCmd_MouseMove(3);
  // 54 * 0.78125 = 42.1875 wide, with the bottom edge at 730 * 0.78125 = 570.3125. The x is not
  // checked, because the fake's button and area rectangles do not scale.
  EXPECT_DOUBLE_EQ(f.view.tipWidth, 54 * 0.78125);
  EXPECT_DOUBLE_EQ(f.view.tipAt.y(), 730 * 0.78125);
}

TEST(VideoButtons, TheFourthButtonOfAnotherSeatDoesNothing) {
  Fixture f;
  // The fourth buttons of seats 1 to 3, each 4 * seat + 3.
  for (int i : {7, 11, 15}) f.chat->ImCmd_Click(i);
  EXPECT_TRUE(f.view.calls.isEmpty());
  EXPECT_TRUE(f.windows.calls.isEmpty());
  EXPECT_TRUE(f.Photos().isEmpty());
}

// ------------------------------------------------------------- snapshots

TEST(VideoSnapshots, Names) {
  struct Case {
    QDateTime at;
    const char *name;
  };
  // The parts are joined without leading zeros, so different times can give the same name: 2027,
  // 1, 11, 1, 0, 0 and 2027, 11, 1, 1, 0, 0 both read 2027111100. Saving must therefore cope with
  // a name that is taken.
  const Case cases[] = {
      {QDateTime(QDate(2027, 1, 11), QTime(1, 0, 0)), "2027111100"},
      {QDateTime(QDate(2027, 11, 1), QTime(1, 0, 0)), "2027111100"},
      {QDateTime(QDate(2027, 3, 7), QTime(9, 5, 2)), "202737952"},
      {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), "20261231235959"},
  };
  for (const Case &c : cases) EXPECT_EQ(SnapshotBaseName(c.at), QString::fromLatin1(c.name));
}

TEST(VideoSnapshots, WrittenUnchangedAndATakenNameGetsASuffix) {
  Fixture f;
  const QByteArray own = PatternFrame();
  // Another size than the own frame, so the two files cannot hold the same bytes and the check
  // below shows which frame went where.
  const QByteArray seat1 = ImageToBmpFrame(VideoTestPattern(QSize(80, 60)));
  f.d.video.VideoFrame0 = own;
  f.d.commands.VideoFrame[0] = seat1;
  f.now = QDateTime(QDate(2027, 1, 11), QTime(1, 0, 0));
  f.chat->ImCmd_Click(2);
  ASSERT_EQ(f.Photos(), QStringList{"2027111100.bmp"});
  EXPECT_EQ(f.view.sysmsg, QStringList{kVideoSnapshotNotice});
  // The same name later: the first file stays, the second gets a suffix.
  f.now = QDateTime(QDate(2027, 11, 1), QTime(1, 0, 0));
  // Button 6 is 4 * 1 + 2, the snapshot of seat 1. Clicked twice at the same clock time, it takes
  // the suffixes 2 and 3.
  f.chat->ImCmd_Click(6);
  f.chat->ImCmd_Click(6);
  // The plain name comes last because the minus sign sorts before the full stop.
  EXPECT_EQ(f.Photos(), (QStringList{"2027111100-2.bmp", "2027111100-3.bmp", "2027111100.bmp"}));
  auto read = [&](const QString &name) {
    QFile file(f.dir.filePath(QStringLiteral("photo/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  };
  // Compared byte for byte: the kept frame is written as it came, not encoded again.
  EXPECT_EQ(read("2027111100.bmp"), own);
  EXPECT_EQ(read("2027111100-2.bmp"), seat1);
  EXPECT_EQ(f.view.sysmsg.size(), 3);
}

TEST(VideoSnapshots, NoPictureNoFileNoNotice) {
  struct Case {
    const char *what;
    QByteArray frame;
  };
  // One pixel too wide, while the height is just at the limit.
  const QImage tooLarge = VideoTestPattern(QSize(641, 480));
  const Case cases[] = {
      {"no frame yet", QByteArray()},
      {"not a picture", QByteArray("not a picture")},
      {"larger than 640 x 480", ImageToBmpFrame(tooLarge)},
  };
  for (const Case &c : cases) {
    Fixture f;
    f.d.commands.VideoFrame[2] = c.frame;
    // Button 14 is 4 * 3 + 2, the snapshot of seat 3, whose frame is kept at index 2.
    f.chat->ImCmd_Click(14);
    EXPECT_TRUE(f.Photos().isEmpty()) << c.what;
    EXPECT_TRUE(f.view.sysmsg.isEmpty()) << c.what;
  }
}

TEST(VideoSnapshots, AFolderThatCannotBeMadeGivesNoNotice) {
  Fixture f;
  // A plain file under the folder's name, so the folder cannot be created.
  QFile blocker(f.dir.filePath(QStringLiteral("photo")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  f.d.video.VideoFrame0 = PatternFrame();
  f.chat->ImCmd_Click(2);
  EXPECT_TRUE(f.view.sysmsg.isEmpty());
  // The album button needs the folder as well, and opens nothing when it cannot be made.
  f.chat->ImCmd_Click(0);
  EXPECT_TRUE(f.opened.empty());
}

// A link at the snapshot's name or at the folder: nothing is written
// through it, outside the writable folder nothing changes.
TEST(VideoSnapshots, NeverWrittenThroughALink) {
  QTemporaryDir outside;
  const QString decoy = outside.filePath(QStringLiteral("decoy.bmp"));
  {
    QFile d(decoy);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write("decoy");
  }
  // The System filter also lists links whose target does not exist, so a stray one would be
  // noticed.
  auto outsideNames = [&] { return QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System); };
  // At the file: the decoy and a dangling link; the snapshot takes the next name.
  for (const QString &target : {decoy, outside.filePath(QStringLiteral("made.bmp"))}) {
    // The second target does not exist, so a test that follows the link would take the name as
    // free, and writing there would create made.bmp outside. The link itself has to count as a
    // taken name.
    Fixture f;
    ASSERT_TRUE(QDir(f.dir.path()).mkdir(QStringLiteral("photo")));
    // The name the fixture's clock gives: 2027, 3, 7, 9, 5, 2.
    ASSERT_TRUE(QFile::link(target, f.dir.filePath(QStringLiteral("photo/202737952.bmp"))));
    f.d.video.VideoFrame0 = PatternFrame();
    f.chat->ImCmd_Click(2);
    EXPECT_TRUE(f.Photos().contains(QStringLiteral("202737952-2.bmp")));
    EXPECT_TRUE(QFileInfo(f.dir.filePath(QStringLiteral("photo/202737952.bmp"))).isSymLink());
    // The link and the new snapshot, nothing else.
    EXPECT_EQ(QDir(f.dir.filePath(QStringLiteral("photo"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 2);
    EXPECT_EQ(f.view.sysmsg, QStringList{kVideoSnapshotNotice});
    EXPECT_EQ(outsideNames(), QStringList{QStringLiteral("decoy.bmp")});
  }
  // At the folder: no snapshot, no album.
  ASSERT_TRUE(QDir(outside.path()).mkdir(QStringLiteral("album")));
  // One target exists and one does not. Neither a write into album nor the making of gone may
  // happen through the link.
  for (const QString &target : {outside.filePath(QStringLiteral("album")), outside.filePath(QStringLiteral("gone"))}) {
    Fixture f;
    ASSERT_TRUE(QFile::link(target, f.dir.filePath(QStringLiteral("photo"))));
    f.d.video.VideoFrame0 = PatternFrame();
    f.chat->ImCmd_Click(2);
    f.chat->ImCmd_Click(0);
    EXPECT_TRUE(f.view.sysmsg.isEmpty());
    EXPECT_TRUE(f.opened.empty());
    EXPECT_TRUE(QDir(outside.filePath(QStringLiteral("album"))).isEmpty());
    EXPECT_EQ(outsideNames(), (QStringList{QStringLiteral("album"), QStringLiteral("decoy.bmp")}));
  }
  QFile d(decoy);
  ASSERT_TRUE(d.open(QIODevice::ReadOnly));
  // Read after all the passes, so it covers each way the file could have been overwritten.
  EXPECT_EQ(d.readAll(), "decoy");
}

TEST(VideoSnapshots, TheAlbumMakesItsFolderAndOpensIt) {
  Fixture f;
  const QString folder = f.dir.filePath(QStringLiteral("photo"));
  f.chat->ImCmd_Click(0);
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_EQ(f.opened, std::vector<QUrl>{QUrl::fromLocalFile(folder)});
  // The folder now exists already, which must not keep it from being opened again.
  f.chat->ImCmd_Click(0);
  EXPECT_EQ(f.opened.size(), 2u);
}

// ------------------------------------------------------ enlarged windows

TEST(VideoWindowsToggle, EnlargeOpensOrClosesAndTheZoomTimerDraws) {
  Fixture f;
  f.d.video.VideoFrame0 = Frame(0);
  f.d.commands.VideoFrame[1] = Frame(2);
  for (int w = 0; w <= 3; ++w) {
    // Reset for each window, so a running timer can only come from this click.
    f.zoom = FakeTimer();
    // The second button of each seat: 1, 5, 9 and 13 for windows 0 to 3.
    f.chat->ImCmd_Click(4 * w + 1);
    EXPECT_EQ(f.windows.calls.last(), QStringLiteral("open %1").arg(w));
    EXPECT_EQ(f.d.video.VideoZoomWin, w);
    EXPECT_TRUE(f.zoom.running);
    EXPECT_EQ(f.zoom.interval, kVideoZoomMs);
  }
  // The timer redraws the last window opened with its seat's last frame.
  f.d.video.VideoZoomWin = 2;
  f.chat->Timer_Zoom_Timer();
  EXPECT_FALSE(f.zoom.running);
  // Window 2 takes the frame at index 1. Only the redraw for the window in VideoZoomWin is made,
  // though all four are open.
  EXPECT_EQ(f.windows.draws, (std::vector<std::tuple<int, QByteArray, bool>>{{2, Frame(2), false}}));
  // A size step of the own window.
  f.chat->StartZoom(0);
  EXPECT_EQ(f.d.video.VideoZoomWin, 0);
  f.chat->Timer_Zoom_Timer();
  // Window 0 has no entry in VideoFrame; its picture is the own frame, kept apart in VideoFrame0.
  EXPECT_EQ(std::get<1>(f.windows.draws.back()), Frame(0));
  // A second click closes the window; the timer is not started again.
  f.zoom = FakeTimer();
  f.chat->ImCmd_Click(5);
  EXPECT_EQ(f.windows.calls.last(), QStringLiteral("close 1"));
  EXPECT_EQ(f.zoom.starts, 0);
  // A closed window or an unknown number is not drawn.
  const std::size_t drawn = f.windows.draws.size();
  // Window 1 was closed by the click above, so a timer that runs out late finds nothing to draw.
  f.d.video.VideoZoomWin = 1;
  f.chat->Timer_Zoom_Timer();
  f.d.video.VideoZoomWin = 7;
  f.chat->Timer_Zoom_Timer();
  EXPECT_EQ(f.windows.draws.size(), drawn);
}

TEST(VideoWindowsToggle, WithoutWindowsNothingHappens) {
  // The windows port is null, so each of these calls has to cope without it, and enlarge must not
  // start the timer either.
  Fixture f(false);
  f.chat->ImCmd_Click(1);
  f.chat->Timer_Zoom_Timer();
  f.chat->CloseVideoWindows();
  EXPECT_FALSE(f.zoom.running);
}

// --------------------------------------------------------------- leaving

TEST(VideoLeaving, DropVideoSeatAndTheFrames) {
  Fixture f;
  f.windows.open = {true, true, true, false};
  CommandState &c = f.d.commands;
  // All three seats start with the same values, so the checks show that only index 1, seat 2, is
  // reset.
  c.VideoSeatState = {-1, -1, -1};
  c.VideoSeatNo = {-1, -1, -1};
  c.VideoSeatOn = {5, 5, 5};
  c.VideoFrame = {Frame(1), Frame(2), Frame(3)};
  f.chat->DropVideoSeat(2);
  EXPECT_EQ(c.VideoSeatState, (std::array<std::int16_t, 3>{-1, 0, -1}));
  EXPECT_EQ(c.VideoSeatNo, (std::array<std::int16_t, 3>{-1, 0, -1}));
  EXPECT_EQ(c.VideoSeatOn, (std::array<std::int16_t, 3>{5, 0, 5}));
  EXPECT_EQ(f.view.calls, (QStringList{"hide PicLocal 2", "hide ImgShow 2", "hide ImgKuang 2", "hide vshow 2"}));
  EXPECT_EQ(f.peers.calls, std::vector<QString>{QStringLiteral("drop 2")});
  EXPECT_TRUE(f.d.custom[2].name.isEmpty());
  EXPECT_EQ(f.windows.calls, QStringList{"close 2"});
  f.chat->ClearVideoFrames();
  for (const QByteArray &fr : c.VideoFrame) EXPECT_TRUE(fr.isEmpty());
  // The settings' video switch closes the windows still open.
  f.windows.calls.clear();
  f.chat->CloseVideoWindows();
  // Window 2 was closed when its seat was dropped and window 3 was never open, so neither is
  // closed again.
  EXPECT_EQ(f.windows.calls, (QStringList{"close 0", "close 1"}));
}

}  // namespace
}  // namespace mj
