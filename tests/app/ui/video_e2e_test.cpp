// Video between the seats with the real client in this process: the
// transport's login at start-up and its end against a video relay on
// loopback, through the game's SOCKS5 proxy when there is one; two clients with the camera test pattern, each at its own
// stand-in table where the other joins, see each other. With MJ_SNAP_DIR
// set the first client's table is saved there as video-seats.png.
#include "app/client_app.h"
#include "platform/app_folders.h"
#include "platform/video_frames.h"
#include "social/ui/video_windows_view.h"
#include "social/video_chat.h"
#include "support/client_on_standin.h"
#include "support/standin_scripts.h"
#include "support/still_pictures.h"
#include "support/video_relay.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QApplication>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace mj {
namespace {

using test::ClientOnStandin;
using test::DemoScript;
using test::PumpUntil;

// The seated demo table, with its first profiles in.
bool Seated(ClientApp &client) {
  return PumpUntil([&] { return client.form().surface().OK(3)->isVisibleTo(&client.form().surface()); }, 20000);
}

TEST(VideoEndToEnd, TheClientLogsInToTheRelayAtStartAndOutAtItsEnd) {
  test::VideoRelayForClients relay;
  ASSERT_TRUE(relay.ok());
  std::optional<ClientOnStandin> run(std::in_place);
  ASSERT_TRUE(run->Start(DemoScript(), QStringLiteral("player1"), QStringLiteral("token123")));
  if (run->client.data().session.VideoOn == 0) {
    GTEST_SKIP() << "vidiosetting.ini beside the test programs switches video off";
  }
  EXPECT_EQ(run->client.data().session.VideoIniState, -1);
  ASSERT_TRUE(PumpUntil([&] { return relay.server.hub().Holds(QStringLiteral("player1")); }, 20000));
  const ClientData &d = run->client.data();
  EXPECT_TRUE(PumpUntil([&] { return d.video.P2PLoggedIn == -1 && d.commands.VideoReady == -1; }));
  ASSERT_TRUE(Seated(run->client));
  run.reset();
  EXPECT_TRUE(PumpUntil([&] { return relay.server.hub().Connections() == 0; }));
}

// A relay whose certificate the client does not trust is a refused login:
// nobody is logged in there, and the table plays on.
TEST(VideoEndToEnd, AnUntrustedRelayLeavesVideoOffAndPlayGoesOn) {
  test::VideoRelayForClients relay;
  test::VideoRelayForClients other;  // its certificate is the one trusted
  ASSERT_TRUE(relay.ok() && other.ok());
  qputenv("MJ_TEST_VIDEO_PORT", QByteArray::number(relay.server.Port()));
  ClientOnStandin run;
  ASSERT_TRUE(run.Start(DemoScript(), QStringLiteral("player1"), QStringLiteral("token123")));
  ASSERT_TRUE(Seated(run.client));
  EXPECT_FALSE(relay.server.hub().Holds(QStringLiteral("player1")));
  EXPECT_EQ(run.client.data().commands.VideoReady, 0);
  EXPECT_EQ(run.client.data().video.P2PLoggedIn, 0);
}

// With a SOCKS5 proxy on the lobby's line the relay connection goes through
// it too: when the proxy goes, so does the relay's connection.
TEST(VideoEndToEnd, TheRelayConnectionGoesThroughTheGamesProxy) {
  if (test::MicrosocksProcess::Program().isEmpty()) GTEST_SKIP() << "microsocks is not installed";
  test::VideoRelayForClients relay;
  ASSERT_TRUE(relay.ok());
  test::MicrosocksProcess proxy;
  ASSERT_TRUE(proxy.Start({QStringLiteral("-u"), QStringLiteral("u1"), QStringLiteral("-P"), QStringLiteral("secret")}));
  ClientOnStandin run;
  ASSERT_TRUE(run.server.Start(DemoScript()));
  ASSERT_EQ(run.client.Start(QStringLiteral("erin$tok$127.0.0.1$%1$Room$5$127.0.0.1$%2$u1$secret$1$$Table$0$0$")
                                 .arg(run.server.port)
                                 .arg(proxy.port)),
            -1);
  if (run.client.data().session.VideoOn == 0) {
    GTEST_SKIP() << "vidiosetting.ini beside the test programs switches video off";
  }
  ASSERT_TRUE(PumpUntil([&] { return relay.server.hub().Holds(QStringLiteral("erin")); }, 20000));
  proxy.Stop();
  EXPECT_TRUE(PumpUntil([&] { return relay.server.hub().Connections() == 0; }));
  EXPECT_TRUE(PumpUntil([&] { return run.client.data().video.P2PLoggedIn == 0; }));
}

// An environment variable set for the life of the object.
class EnvSwitch {
 public:
  EnvSwitch(const char *name, const QByteArray &value) : name_(name), had_(qEnvironmentVariableIsSet(name)),
                                                         before_(qgetenv(name)) {
    qputenv(name, value);
  }
  ~EnvSwitch() {
    if (had_) {
      qputenv(name_, before_);
    } else {
      qunsetenv(name_);
    }
  }
  EnvSwitch(const EnvSwitch &) = delete;
  EnvSwitch &operator=(const EnvSwitch &) = delete;

 private:
  const char *name_;
  bool had_;
  QByteArray before_;
};

// Whether a picture shows the test pattern's bars, each sampled in its
// middle, within a small tolerance.
bool ShowsBars(const QImage &img) {
  if (img.isNull()) return false;
  for (int i = 0; i < 8; ++i) {
    const QRgb got = img.pixel(img.width() * (2 * i + 1) / 16, img.height() / 2);
    const QRgb want = VideoTestBarColour(i);
    if (std::max({std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)),
                  std::abs(qBlue(got) - qBlue(want))}) > 24) {
      return false;
    }
  }
  return true;
}

void Click(QWidget *w) {
  const QPointF at(2, 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

// The enlarged video window of a seat while it shows, else null (the two
// clients in one process: the first one found).
VideoWindow *ShownVideoWindow(int number) {
  for (QWidget *w : QApplication::topLevelWidgets()) {
    auto *v = qobject_cast<VideoWindow *>(w);
    if (v != nullptr && v->number() == number && v->isVisible()) return v;
  }
  return nullptr;
}

// The files of the snapshot folder (the client's writable folder's photo).
QStringList Photos() { return QDir(WritableFolder() + QStringLiteral("/photo")).entryList(QDir::Files); }

// Two clients in this process, amy and ben, each at its own stand-in table
// where the other joins as the first other player (table position 1), both
// sending the camera test pattern through the relay.
TEST(VideoSeatsEndToEnd, TwoPatternCamerasSeeEachOther) {
  test::VideoRelayForClients relay;
  ASSERT_TRUE(relay.ok());
  EnvSwitch pattern("MJ_TEST_CAMERA", "pattern");
  ClientOnStandin amy;
  ASSERT_TRUE(amy.Start(test::VideoTableScript(QStringLiteral("amy"), 1, QStringLiteral("ben")), QStringLiteral("amy"),
                        QStringLiteral("t")));
  if (amy.client.data().session.VideoOn == 0) {
    GTEST_SKIP() << "vidiosetting.ini beside the test programs switches video off";
  }
  // A second copy in this process takes its lock in a runtime folder of its
  // own.
  QTemporaryDir benRuntime;
  std::optional<ClientOnStandin> ben(std::in_place);
  {
    EnvSwitch own("XDG_RUNTIME_DIR", benRuntime.path().toLocal8Bit());
    ASSERT_TRUE(ben->Start(test::VideoTableScript(QStringLiteral("ben"), 2, QStringLiteral("amy")),
                           QStringLiteral("ben"), QStringLiteral("t")));
  }
  TableSurface &ta = amy.client.form().surface();
  TableSurface &tb = ben->client.form().surface();
  auto seesBars = [](TableSurface &t) { return t.vshow(1)->isVisibleTo(&t) && ShowsBars(t.vshow(1)->picture()); };
  ASSERT_TRUE(PumpUntil([&] { return seesBars(ta) && seesBars(tb); }, 30000))
      << amy.server.lines.join('\n').toStdString();
  // The own camera shows over the own avatar.
  for (ClientApp *c : {&amy.client, &ben->client}) {
    TableSurface &t = c->form().surface();
    EXPECT_TRUE(c->data().table.VideoDevice);
    EXPECT_TRUE(t.vcap1()->isVisibleTo(&t));
    EXPECT_TRUE(ShowsBars(t.vcap1()->picture()));
  }
  EXPECT_EQ(amy.client.data().custom[1].name, QStringLiteral("ben"));
  EXPECT_EQ(ben->client.data().custom[1].name, QStringLiteral("amy"));

  const QByteArray dir = qgetenv("MJ_SNAP_DIR");
  if (!dir.isEmpty()) {
    ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(dir)));
    test::SettleForPicture(amy.client.data().table, ta);
    EXPECT_TRUE(amy.client.form().grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/video-seats.png")));
  }

  // amy is a member: her badge blinks over the right part of her own
  // strip. The pointer, moved through her window onto each of the strip's
  // buttons, brings up that button's tip, in front of everything there.
  ASSERT_TRUE(ta.img_vip(0)->isVisibleTo(&ta));
  QWidget &form = amy.client.form();
  for (int i = 0; i < 4; ++i) {
    const QPoint at = ta.ImCmd(i)->mapTo(&form, ta.ImCmd(i)->rect().center());
    QTest::mouseMove(form.windowHandle(), at);
    EXPECT_EQ(form.childAt(at), ta.ImCmd(i)) << i;
    QLabel *tip = ta.Tiplbl();
    ASSERT_TRUE(tip->isVisibleTo(&ta)) << i;
    EXPECT_EQ(tip->text(), VideoButtonTooltip(i));
    EXPECT_EQ(form.childAt(tip->mapTo(&form, tip->rect().center())), tip) << i;
  }

  // A snapshot of ben's video: a 160 x 120 BMP file in the album.
  const QStringList before = Photos();
  Click(ta.ImCmd(1 * 4 + 2));
  const QStringList after = Photos();
  QStringList made;
  for (const QString &f : after) {
    if (!before.contains(f)) made << f;
  }
  ASSERT_EQ(made.size(), 1) << after.join(' ').toStdString();
  const QString photo = WritableFolder() + QStringLiteral("/photo/") + made[0];
  amy.removeAtEnd << photo;
  EXPECT_TRUE(photo.endsWith(QStringLiteral(".bmp")));
  QImage shot(photo, "BMP");
  EXPECT_EQ(shot.size(), kVideoFrameSize);
  EXPECT_TRUE(ShowsBars(shot));

  // Enlarged: ben's window opens and shows his video.
  Click(ta.ImCmd(1 * 4 + 1));
  VideoWindow *big = ShownVideoWindow(1);
  ASSERT_NE(big, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return ShowsBars(big->pane()->picture()); }));

  // Switching ben's video off hides it, closes his window and drops his
  // frames; the icon brings it back.
  Click(ta.ImCmd(1 * 4 + 0));
  EXPECT_EQ(amy.client.data().commands.VideoSeatNo[0], -1);
  EXPECT_FALSE(ta.vshow(1)->isVisibleTo(&ta));
  EXPECT_TRUE(ta.ImgShow(1)->isVisibleTo(&ta));
  EXPECT_TRUE(PumpUntil([] { return ShownVideoWindow(1) == nullptr; }));
  // Meanwhile amy's frames keep reaching ben, and his hers (both cameras
  // run at the same rate): three of them fill his kept frame again.
  QByteArray &kept = amy.client.data().commands.VideoFrame[0];
  QByteArray &bens = ben->client.data().commands.VideoFrame[0];
  kept.clear();
  for (int i = 0; i < 3; ++i) {
    bens.clear();
    ASSERT_TRUE(PumpUntil([&] { return !bens.isEmpty(); }));
  }
  EXPECT_TRUE(kept.isEmpty());
  EXPECT_FALSE(ta.vshow(1)->isVisibleTo(&ta));
  Click(ta.ImgShow(1));
  EXPECT_TRUE(ta.vshow(1)->isVisibleTo(&ta));
  EXPECT_TRUE(PumpUntil([&] { return !kept.isEmpty() && ShowsBars(ta.vshow(1)->picture()); }));

  ben.reset();
}

// A spectator with a camera (the test pattern): the bottom seat is the
// watched player's, so the spectator's camera never shows there, and the
// relay knows the spectator by the spectator's own name only.
TEST(VideoSeatsEndToEnd, AWatchersCameraNeverStandsInTheWatchedSeat) {
  test::VideoRelayForClients relay;
  ASSERT_TRUE(relay.ok());
  EnvSwitch pattern("MJ_TEST_CAMERA", "pattern");
  ClientOnStandin run;
  ASSERT_TRUE(run.server.Start(test::ToolScript(QStringLiteral("watch.script"))));
  ASSERT_EQ(run.client.Start(QStringLiteral("watcher$token123$127.0.0.1$%1$Room$100003").arg(run.server.port)), -1);
  ClientData &d = run.client.data();
  if (d.session.VideoOn == 0) GTEST_SKIP() << "vidiosetting.ini beside the test programs switches video off";
  ASSERT_EQ(d.IsWatching, -1);
  ASSERT_TRUE(PumpUntil([&] { return d.table.WatchReady == -1 && d.custom[0].name == QStringLiteral("laozhang"); },
                        60000))
      << run.server.lines.join('\n').toStdString();
  ASSERT_TRUE(PumpUntil([&] { return relay.server.hub().Holds(QStringLiteral("watcher")); }, 20000));
  TableSurface &t = run.client.form().surface();
  EXPECT_FALSE(d.table.VideoDevice);
  EXPECT_FALSE(t.vcap1()->isVisibleTo(&t));
  EXPECT_FALSE(t.PicLocal(0)->isVisibleTo(&t));
  EXPECT_TRUE(d.video.VideoFrame0.isEmpty());  // no own frame was ever captured
  EXPECT_FALSE(relay.server.hub().Holds(QStringLiteral("laozhang")));
  // The own video icon starts nothing either.
  Click(t.ImgShow(0));
  EXPECT_FALSE(d.table.VideoDevice);
  EXPECT_FALSE(t.vcap1()->isVisibleTo(&t));
  EXPECT_TRUE(d.video.VideoFrame0.isEmpty());
}

// Without a camera the own video icon does nothing, and the table says so.
TEST(VideoSeatsEndToEnd, WithoutACameraTheOwnIconIsInert) {
  if (!QMediaDevices::videoInputs().isEmpty()) GTEST_SKIP() << "this machine has a camera";
  ClientOnStandin run;
  ASSERT_TRUE(run.Start(DemoScript(), QStringLiteral("player1"), QStringLiteral("token123")));
  ASSERT_TRUE(Seated(run.client));
  TableSurface &t = run.client.form().surface();
  EXPECT_FALSE(run.client.data().table.VideoDevice);
  const bool iconShown = t.ImgShow(0)->isVisibleTo(&t);
  Click(t.ImgShow(0));
  EXPECT_FALSE(run.client.data().table.VideoDevice);
  EXPECT_FALSE(t.vcap1()->isVisibleTo(&t));
  EXPECT_TRUE(t.Tou(0)->isVisibleTo(&t));
  EXPECT_EQ(t.ImgShow(0)->isVisibleTo(&t), iconShown);
}

}  // namespace
}  // namespace mj
