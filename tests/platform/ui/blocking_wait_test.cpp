// The blocking wait runs nothing of the client under the event dispatcher
// the client really runs: glib's (what Qt takes by default) and Qt's own
// UNIX one (QT_NO_GLIB=1), offscreen and on an X display. A box is shown
// just before the wait; then, while the wait lasts, the lobby writes two
// records, the server a frame, another server connection closes, a call is
// queued, a timer comes due, and a key and a click arrive (on the X display
// through the X server itself). None runs inside the wait; each runs once
// after it.
//
// Each setting runs in a process of its own (the dispatcher is chosen when
// the application object is made): this test program, started again with
// the scenario's variable set.
#include "platform/lobby_link.h"
#include "platform/system_clock.h"
#include "platform/tcp_game_socket.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace mj {
namespace {

using test::PumpUntil;

constexpr const char *kScenarioVar = "MJ_BLOCKING_WAIT_SCENARIO";
constexpr const char *kExpectGlibVar = "MJ_BLOCKING_WAIT_EXPECT_GLIB";
const QString kCaption = QStringLiteral("大厅 blocking wait");

// What ran, and what of the client's work ran inside the wait (a paint
// may come inside it: that is the window system's work, not the client's).
struct Journal {
  bool inWait = false;
  QStringList ran;
  QStringList ranInside;
  void Note(const QString &what, bool paint = false) {
    ran << what;
    if (inWait && !paint) ranInside << what;
  }
};

class InputTarget : public QWidget {
 public:
  explicit InputTarget(Journal &journal) : journal_(journal) { setFocusPolicy(Qt::StrongFocus); }

 protected:
  void keyPressEvent(QKeyEvent *e) override {
    if (e->key() == Qt::Key_A) journal_.Note(QStringLiteral("key"));
  }
  void mousePressEvent(QMouseEvent *e) override {
    if (e->button() == Qt::LeftButton) journal_.Note(QStringLiteral("click"));
  }

 private:
  Journal &journal_;
};

class Box : public QWidget {
 public:
  explicit Box(Journal &journal) : journal_(journal) {}

 protected:
  void paintEvent(QPaintEvent *) override {
    if (!painted_) journal_.Note(QStringLiteral("box painted"), true);
    painted_ = true;
  }

 private:
  Journal &journal_;
  bool painted_ = false;
};

// The real clock, held still from the wait's first reading until the
// arrivals are all made, so the wait lasts past them however slow the
// machine is (a minute at most, then the test fails on what never came).
class HeldClock : public Clock {
 public:
  explicit HeldClock(std::atomic<bool> &released) : released_(released) {}
  double SecondsSinceMidnight() override { return real_.SecondsSinceMidnight(); }
  std::int64_t MonotonicMs() override {
    const std::int64_t now = real_.MonotonicMs();
    if (heldAt_ < 0) heldAt_ = now;
    if (!released_.load() && now - heldAt_ < 60000) return heldAt_;
    return now;
  }

 private:
  SystemClock real_;
  std::atomic<bool> &released_;
  std::int64_t heldAt_ = -1;
};

bool Spawn(const std::vector<std::string> &args) {
  std::string command;
  for (const std::string &a : args) command += "'" + a + "' ";
  return std::system(command.c_str()) == 0;
}

TEST(BlockingWaitScenario, NothingRunsInsideTheWaitAndEachRunsAfterIt) {
  if (!qEnvironmentVariableIsSet(kScenarioVar)) GTEST_SKIP() << "runs in the process the settings start";
  const bool x11 = QGuiApplication::platformName() == QStringLiteral("xcb");
  const QString dispatcher = QString::fromLatin1(QAbstractEventDispatcher::instance()->metaObject()->className());
  ASSERT_EQ(dispatcher.contains(QStringLiteral("Glib")), qEnvironmentVariable(kExpectGlibVar) == QStringLiteral("1"))
      << dispatcher.toStdString();
  std::printf("dispatcher %s on %s\n", qPrintable(dispatcher), qPrintable(QGuiApplication::platformName()));

  Journal journal;

  // The table window: on screen, active, the key's and the click's target.
  InputTarget table(journal);
  table.setGeometry(0, 0, 320, 240);
  table.show();
  table.activateWindow();
  table.setFocus();
  ASSERT_TRUE(PumpUntil([&] { return table.windowHandle()->isExposed() && QApplication::activeWindow() == &table; }));

  // The lobby, on the real link.
  QLocalServer lobby;
  ASSERT_TRUE(lobby.listen(LobbyEndpointPath(kCaption)));
  LocalLobbyLink link(kCaption);
  QObject::connect(&link, &LobbyLink::MessageReceived,
                   [&](const LobbyRecord &r) { journal.Note(QStringLiteral("lobby %1").arg(r.message)); });
  ASSERT_TRUE(link.Exists());
  ASSERT_TRUE(PumpUntil([&] { return lobby.hasPendingConnections(); }));
  QLocalSocket *lobbyEnd = lobby.nextPendingConnection();

  // The game server, on the real socket: one connection that gets a frame,
  // another that the server closes.
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  TcpGameSocket game;
  TcpGameSocket closing;
  QObject::connect(&game, &GameSocket::DataArrival, [&] {
    if (game.BytesAvailable() >= 272) journal.Note(QStringLiteral("game frame %1").arg(game.GetData(272).size()));
  });
  QObject::connect(&closing, &GameSocket::Disconnected, [&] { journal.Note(QStringLiteral("socket closed")); });
  game.Connect(QStringLiteral("127.0.0.1"), server.serverPort());
  ASSERT_TRUE(PumpUntil([&] { return game.State() == kSockConnected && server.hasPendingConnections(); }));
  QTcpSocket *gameEnd = server.nextPendingConnection();
  closing.Connect(QStringLiteral("127.0.0.1"), server.serverPort());
  ASSERT_TRUE(PumpUntil([&] { return closing.State() == kSockConnected && server.hasPendingConnections(); }));
  QTcpSocket *closingEnd = server.nextPendingConnection();
  const int lobbyFd = static_cast<int>(lobbyEnd->socketDescriptor());
  const int gameFd = static_cast<int>(gameEnd->socketDescriptor());
  const int closingFd = static_cast<int>(closingEnd->socketDescriptor());

  QObject sink;
  QTimer timer;
  timer.setSingleShot(true);
  timer.setInterval(20);
  QObject::connect(&timer, &QTimer::timeout, [&] { journal.Note(QStringLiteral("timer")); });

  // What arrives during the wait comes from another thread, as the system
  // delivers it: bytes on the descriptors, a call posted across threads,
  // and input through the X server (or, offscreen, where there is none,
  // posted to the window as the platform hands it on).
  std::atomic<bool> waiting{false};
  std::atomic<bool> arrived{false};
  std::atomic<bool> inputSent{false};
  QWindow *tableWindow = table.windowHandle();
  // Made here: an input event takes its device from the application's
  // thread.
  const QPointF at(50, 50);
  std::vector<std::unique_ptr<QEvent>> offscreenInput;
  offscreenInput.push_back(std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  offscreenInput.push_back(std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"));
  offscreenInput.push_back(
      std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  offscreenInput.push_back(
      std::make_unique<QMouseEvent>(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  std::thread arrivals([&] {
    while (!waiting.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const QByteArray records = EncodeLobbyRecord({1125, 0, 0}) + EncodeLobbyRecord({1024, 0, 0});
    bool ok = ::write(lobbyFd, records.constData(), static_cast<size_t>(records.size())) == records.size();
    const QByteArray frame(272, '\x01');
    ok = ok && ::write(gameFd, frame.constData(), static_cast<size_t>(frame.size())) == frame.size();
    ok = ok && ::shutdown(closingFd, SHUT_RDWR) == 0;
    QMetaObject::invokeMethod(&sink, [&] { journal.Note(QStringLiteral("queued call")); }, Qt::QueuedConnection);
    if (x11) {
      ok = ok && Spawn({"xdotool", "mousemove", "--sync", "50", "50", "click", "1", "key", "a"});
    } else {
      for (std::unique_ptr<QEvent> &e : offscreenInput) QCoreApplication::postEvent(tableWindow, e.release());
    }
    inputSent = ok;
    // The timer's 20 ms are over too.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    arrived = true;
  });

  // A box shown just before the wait, away from the click.
  Box box(journal);
  box.setAttribute(Qt::WA_ShowWithoutActivating);
  box.setGeometry(600, 500, 200, 100);
  timer.start();
  box.show();

  HeldClock clock(arrived);
  EventLoopWaits waits(clock);
  journal.inWait = true;
  waiting = true;
  waits.WaitSeconds(0.05);
  journal.inWait = false;
  arrivals.join();
  ASSERT_TRUE(inputSent.load()) << "a write, the close or the input (xdotool) failed";
  EXPECT_TRUE(journal.ranInside.isEmpty()) << "ran inside the wait: " << journal.ranInside.join(", ").toStdString();

  const QStringList expected{QStringLiteral("lobby 1125"), QStringLiteral("lobby 1024"),
                             QStringLiteral("game frame 272"), QStringLiteral("socket closed"),
                             QStringLiteral("queued call"), QStringLiteral("timer"),
                             QStringLiteral("key"), QStringLiteral("click"),
                             QStringLiteral("box painted")};
  EXPECT_TRUE(PumpUntil([&] {
    return std::all_of(expected.begin(), expected.end(), [&](const QString &e) { return journal.ran.contains(e); });
  }, 20000)) << "after the wait: " << journal.ran.join(", ").toStdString();
  // A moment more: nothing runs twice.
  PumpUntil([] { return false; }, 100);
  for (const QString &e : expected) EXPECT_EQ(journal.ran.count(e), 1) << e.toStdString();
  // The lobby's records keep their order.
  EXPECT_LT(journal.ran.indexOf(QStringLiteral("lobby 1125")), journal.ran.indexOf(QStringLiteral("lobby 1024")));
}

struct Setting {
  const char *name;
  bool glib;
  bool x11;
};

TEST(BlockingWait, NothingOfTheClientRunsInsideItWhateverTheDispatcherOrDisplay) {
  if (qEnvironmentVariableIsSet(kScenarioVar)) GTEST_SKIP() << "the scenario's own process";
  // An X display of the test's own, whatever the machine has.
  test::XvfbProcess xvfb;
  ASSERT_FALSE(test::XvfbProcess::Program().isEmpty()) << "Xvfb is not installed (tools/setup.sh installs it)";
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
      << "xdotool is not installed (tools/setup.sh installs it)";
  ASSERT_TRUE(xvfb.Start());
  for (const Setting s : {Setting{"glib, offscreen", true, false}, Setting{"UNIX, offscreen", false, false},
                          Setting{"glib, X display", true, true}, Setting{"UNIX, X display", false, true}}) {
    SCOPED_TRACE(s.name);
    test::LineProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kScenarioVar), QStringLiteral("1"));
    env.insert(QString::fromLatin1(kExpectGlibVar), s.glib ? QStringLiteral("1") : QStringLiteral("0"));
    if (s.glib) {
      env.remove(QStringLiteral("QT_NO_GLIB"));
    } else {
      env.insert(QStringLiteral("QT_NO_GLIB"), QStringLiteral("1"));
    }
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), s.x11 ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
    env.insert(QStringLiteral("DISPLAY"), xvfb.display);
    // No GL on the virtual display: the client draws none.
    env.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    child.proc.setProcessEnvironment(env);
    child.proc.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=BlockingWaitScenario.*")});
    ASSERT_TRUE(child.proc.waitForStarted(10000));
    ASSERT_TRUE(child.WaitFinished(60000));
    const QString output = child.lines.join('\n');
    EXPECT_EQ(child.proc.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.proc.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
  }
}

}  // namespace
}  // namespace mj
