/*
 * Drives the animated GIF control ucAniGIF through loading, playing, painting, mouse input and
 * remote loads. GIFs are built in memory in plain colours and the control sits on a green window,
 * so one grabbed pixel tells whether a frame is drawn: red for frame 1, green for nothing. Time is
 * not waited for: tests read the delay the control has armed and call DelayedBuild and
 * AdvanceFrame themselves. A load first builds one frame and leaves the rest to DelayedBuild,
 * unless SetDelayAnimation(0) was called before it. Remote loads run against a local HTTP server
 * and end in one of two signals.
 */
#include "support/test_paths.h"
#include "media/gif_fixture.h"
#include "media/picture_format.h"
#include "media/picture_inventory.h"
#include "media/ui/ani_gif.h"
#include "media/ui/picture_loader.h"
#include "platform/network_config_downloader.h"
#include "support/pump.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

namespace mj {
namespace {

using gif_fixture::Build;
using gif_fixture::Frame;
using gif_fixture::Gif;
using gif_fixture::Patterned;

// Every pixel gets the same palette index; index 1 is the red that the pixel checks look for. The
// delay is in hundredths of a second, so the default of 10 is 100 ms.
Frame Solid(int w, int h, int index, int delayCs = 10) {
  Frame f = Patterned(0, 0, w, h, [index](int, int) { return index; });
  f.delayCs = delayCs;
  return f;
}

QByteArray ThreeFrames(int delayCs = 10) {
  Gif g;
  g.frames = {Solid(4, 4, 1, delayCs), Solid(4, 4, 2, delayCs), Solid(4, 4, 3, delayCs)};
  return Build(g);
}

// A window painted green all over, the place the control sits on.
class Backdrop : public QWidget {
 public:
  Backdrop() { resize(200, 200); }

 protected:
  void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::green); }
};

// Records a signal's emissions with their arguments.
struct Spy {
  QList<QVariantList> calls;
  // The lambda keeps a pointer to this Spy, and the connection lasts as long as the sender. A Spy
  // must therefore stay where it was built, and its sender must not emit once it is gone.
  template <typename Sender, typename Signal>
  Spy(Sender *sender, Signal signal) {
    // Arguments are stored in signal order, so at(0) is the first one.
    QObject::connect(sender, signal, [this](auto... args) { calls.append(QVariantList{QVariant::fromValue(args)...}); });
  }
  qsizetype count() const { return calls.size(); }
  // Needs at least one recorded call, which is why the tests assert the count before they read it.
  const QVariantList &last() const { return calls.last(); }
  void clear() { calls.clear(); }
};

void Click(QWidget *w, Qt::MouseButton button, QPoint at) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // On the press the button is among those held; on the release it no longer is, as with a real
    // mouse.
    QMouseEvent e(type, at, w->mapToGlobal(at), button, type == QEvent::MouseButtonPress ? button : Qt::NoButton,
                  Qt::NoModifier);
    // sendEvent delivers at once, so the control's signals have been recorded when Click returns.
    QCoreApplication::sendEvent(w, &e);
  }
}


TEST(AniGif, PlaysOnItsTimer) {
  ucAniGIF gif;
  gif.resize(4, 4);
  // A delay of 3 hundredths is 30 ms, below the default minimum of 50 ms, so the clamp shows in
  // the armed delay.
  ASSERT_TRUE(gif.LoadAnimatedGIF_Array(ThreeFrames(3)));
  EXPECT_EQ(gif.ArmedDelay(), GifPlayer::kDelayedBuildMs) << "the other frames are built later";
  gif.DelayedBuild();
  EXPECT_EQ(gif.ArmedDelay(), 50) << "the minimum frame delay";
  gif.AdvanceFrame();
  EXPECT_EQ(gif.CurrentFrame(), 2);
  // The new minimum counts from the next frame on: with 10 ms allowed, the GIF's own 30 ms is
  // armed.
  gif.SetMinFrameDelay(10);
  gif.AdvanceFrame();
  EXPECT_EQ(gif.ArmedDelay(), 30);

  Spy ended(&gif, &ucAniGIF::LoopsEnded);
  gif.SetLoops(1);
  gif.SetAction(4);
  // One loop of three frames is used up by three advances. The control then reports the end once,
  // drops its frames and leaves the timer unarmed, which ArmedDelay shows as -1.
  for (int i = 0; i < 3; ++i) gif.AdvanceFrame();
  EXPECT_EQ(ended.count(), 1);
  EXPECT_EQ(gif.FrameCount(), 0);
  EXPECT_EQ(gif.ArmedDelay(), -1);
}

TEST(AniGif, HidingPausesAndShowingResumes) {
  Backdrop backdrop;
  ucAniGIF gif(&backdrop);
  gif.resize(4, 4);
  // With all frames built during the load, the timer is armed with the frame delay of 100 ms and
  // not with the wait for the delayed build.
  gif.SetDelayAnimation(0);
  ASSERT_TRUE(gif.LoadAnimatedGIF_Array(ThreeFrames()));
  backdrop.show();
  EXPECT_EQ(gif.Action(), 1);
  // Hiding moves the action from 1, playing, to 2, paused, and disarms the timer. Showing restores
  // both without a call from the owner.
  gif.hide();
  EXPECT_EQ(gif.Action(), 2);
  EXPECT_EQ(gif.ArmedDelay(), -1);
  gif.show();
  EXPECT_EQ(gif.Action(), 1);
  EXPECT_EQ(gif.ArmedDelay(), 100);
}

TEST(AniGif, DrawnScaledOverWhatLiesBeneath) {
  Gif g;
  // The left two columns are red and the right two use index 0, which the next line makes
  // transparent.
  Frame f = Patterned(0, 0, 4, 2, [](int x, int) { return x < 2 ? 1 : 0; });
  f.transparent = 0;
  g.frames = {f};
  Backdrop backdrop;
  ucAniGIF gif(&backdrop);
  gif.setGeometry(10, 10, 40, 40);
  ASSERT_TRUE(gif.LoadAnimatedGIF_Array(Build(g)));
  // The 4 x 2 picture in a 40 x 40 control is scaled by 10, so the control itself shrinks to 40 x
  // 20.
  EXPECT_EQ(gif.size(), QSize(40, 20)) << "fitted keeping the aspect ratio";
  EXPECT_EQ(gif.ActualWidth(), 4);
  const QImage shot = backdrop.grab().toImage();
  // Window point (15, 15) is (5, 5) in the control and falls on GIF column 0, which is red. Point
  // (45, 15) falls on column 3, which is transparent, and (15, 35) lies below the shrunken
  // control.
  EXPECT_EQ(shot.pixelColor(15, 15), QColor(Qt::red));
  EXPECT_EQ(shot.pixelColor(45, 15), QColor(Qt::green)) << "a transparent pixel is a hole";
  EXPECT_EQ(shot.pixelColor(15, 35), QColor(Qt::green));

  // Resized, it fits again.
  backdrop.show();
  // The width of 20 is now the tighter limit: a scale of 5 gives 20 x 10, and the point at y = 25
  // is outside the control.
  gif.resize(20, 40);
  EXPECT_EQ(gif.size(), QSize(20, 10));
  EXPECT_EQ(backdrop.grab().toImage().pixelColor(15, 25), QColor(Qt::green));

  // Clipping and filling keep the control's size at a load; clipping draws
  // at the GIF's own size.
  ucAniGIF clipped(&backdrop);
  clipped.setGeometry(100, 100, 40, 40);
  clipped.SetStretch(0);
  ucAniGIF filled(&backdrop);
  filled.setGeometry(100, 150, 40, 40);
  filled.SetStretch(2);
  for (ucAniGIF *c : {&clipped, &filled}) {
    // A child created after its parent was shown stays hidden until it is shown itself, and a
    // hidden child is missing from the grab.
    c->show();
    ASSERT_TRUE(c->LoadAnimatedGIF_Array(Build(g)));
    EXPECT_EQ(c->size(), QSize(40, 40));
  }
  const QImage after = backdrop.grab().toImage();
  // Clipped, the picture covers only 4 x 2 pixels, so (1, 1) inside the control is red and (10, 1)
  // is bare.
  EXPECT_EQ(after.pixelColor(101, 101), QColor(Qt::red));
  EXPECT_EQ(after.pixelColor(110, 101), QColor(Qt::green));
  // This point is (10, 35) in the control. Filling scales by 10 across and 20 down, which lands on
  // column 1, row 1, in red; a fitted picture would end at y = 20 and leave it green.
  EXPECT_EQ(after.pixelColor(110, 185), QColor(Qt::red)) << "filled: stretched over the whole control";
}

TEST(AniGif, ClickAnywhereEvenWhenEmpty) {
  Backdrop backdrop;
  ucAniGIF gif(&backdrop);
  gif.setGeometry(0, 0, 30, 30);
  backdrop.show();
  Spy clicks(&gif, &ucAniGIF::Click);
  Spy downs(&gif, &ucAniGIF::MouseDown);
  Spy ups(&gif, &ucAniGIF::MouseUp);
  Spy moves(&gif, &ucAniGIF::MouseMove);
  // Two opposite corners and one inner point of the 30 x 30 control, with no GIF loaded: the whole
  // area takes clicks, not just drawn pixels.
  for (QPoint p : {QPoint(0, 0), QPoint(29, 29), QPoint(15, 3)}) Click(&gif, Qt::LeftButton, p);
  EXPECT_EQ(clicks.count(), 3);
  ASSERT_EQ(downs.count(), 3);
  // Argument 0 is the button, 1 for the left one; arguments 2 and 3 are x and y within the
  // control.
  EXPECT_EQ(downs.last().at(0).toInt(), 1);
  EXPECT_FLOAT_EQ(downs.last().at(2).toFloat(), 15.0f);
  ASSERT_EQ(ups.count(), 3);
  EXPECT_FLOAT_EQ(ups.last().at(3).toFloat(), 3.0f);
  QMouseEvent move(QEvent::MouseMove, QPointF(7.5, 8.5), gif.mapToGlobal(QPointF(7.5, 8.5)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&gif, &move);
  ASSERT_EQ(moves.count(), 1);
  // Positions are reported in whole pixels: 7.5 becomes 7 and 8.5 becomes 8.
  EXPECT_FLOAT_EQ(moves.last().at(2).toFloat(), 7.0f);
  EXPECT_FLOAT_EQ(moves.last().at(3).toFloat(), 8.0f);
  Click(&gif, Qt::RightButton, QPoint(5, 5));
  EXPECT_EQ(clicks.count(), 3) << "the right button does not click";
}

// The pointer over the control: one of the standard kinds, or its own icon;
// an unknown kind is ignored, and taking the icon away gives the ordinary
// pointer back.
TEST(AniGif, MousePointerAndIcon) {
  ucAniGIF gif;
  gif.SetMousePointer(2);
  EXPECT_EQ(gif.cursor().shape(), Qt::CrossCursor);
  // The cross pointer set before must survive all three unknown kinds.
  for (int unknown : {16, 98, -1}) gif.SetMousePointer(unknown);
  EXPECT_EQ(gif.cursor().shape(), Qt::CrossCursor);
  QPixmap icon(16, 16);
  icon.fill(Qt::magenta);
  // The icon is handed over first; kind 99 then selects it.
  gif.SetMouseIcon(icon);
  gif.SetMousePointer(99);
  EXPECT_EQ(gif.cursor().shape(), Qt::BitmapCursor);
  // Removing the icon while it is in use also sets the pointer kind back to 0.
  gif.SetMouseIcon(QPixmap());
  EXPECT_EQ(gif.cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(gif.MousePointer(), 0);
}

TEST(AniGif, ReportOver) {
  ucAniGIF gif;
  gif.resize(4, 4);
  Spy over(&gif, &ucAniGIF::reportOver);
  // The signal comes from painting, and grab forces a paint without a visible window.
  gif.grab();
  ASSERT_EQ(over.count(), 1) << "nothing loaded: 0 equals the frames found";
  EXPECT_EQ(over.last().at(0).toInt(), 0);

  gif.SetDelayAnimation(0);
  ASSERT_TRUE(gif.LoadAnimatedGIF_Array(ThreeFrames()));
  over.clear();
  // Frames 1 and 2 are painted without a report. It comes when the current frame number equals the
  // number of frames found, here at frame 3.
  gif.grab();
  gif.AdvanceFrame();
  gif.grab();
  EXPECT_EQ(over.count(), 0);
  gif.AdvanceFrame();
  gif.grab();
  ASSERT_EQ(over.count(), 1);
  EXPECT_EQ(over.last().at(0).toInt(), 3);

  // Clearing sets the current frame to 0 but keeps the count of 3 from the last parse, so the two
  // differ and nothing is reported. Before the first load both were 0, which is why that paint did
  // report.
  gif.ClearAnimatedGIF();
  over.clear();
  gif.grab();
  EXPECT_EQ(over.count(), 0) << "after a clear the last parse still counts 3 frames";
  EXPECT_EQ(gif.FrameCount(), 0);
}

TEST(AniGif, LoadsFromArrays) {
  ucAniGIF gif;
  gif.resize(8, 8);
  EXPECT_FALSE(gif.LoadAnimatedGIF_Array(QByteArrayView()));
  EXPECT_FALSE(gif.LoadAnimatedGIF_Array(QByteArray("GIF89a but not a picture")));
  EXPECT_EQ(gif.FrameCount(), 0);
  EXPECT_TRUE(gif.LoadAnimatedGIF_Array(ThreeFrames()));
  EXPECT_EQ(gif.FrameCount(), 3);
  // Once every frame is built the control lets go of the GIF's bytes, so the empty array that
  // follows has nothing to fall back on and the old frames are cleared as well.
  gif.DelayedBuild();
  EXPECT_FALSE(gif.LoadAnimatedGIF_Array(QByteArrayView())) << "the bytes of the last build are gone";
  EXPECT_EQ(gif.FrameCount(), 0);
}

QByteArray WriteFile(const QString &name, const QByteArray &bytes) {
  QFile file(name);
  // The file is closed, and so written out, when it goes out of scope; the loads that follow read
  // it complete.
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  return bytes;
}

TEST(AniGif, LoadsFromFiles) {
  QTemporaryDir dir;
  const QString good = dir.filePath(QStringLiteral("a.gif"));
  WriteFile(good, ThreeFrames());
  const QString missing = dir.filePath(QStringLiteral("missing.gif"));
  const QString fifo = dir.filePath(QStringLiteral("fifo.gif"));
  // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString tooLarge = dir.filePath(QStringLiteral("large.gif"));
  // The file starts with a whole, valid GIF, so only its size can be the reason to refuse it.
  WriteFile(tooLarge, ThreeFrames() + QByteArray(ConfigDownloader::kMaxBytes, '\0'));
  const QString notAGif = dir.filePath(QStringLiteral("text.gif"));
  WriteFile(notAGif, "GIF89a but not a picture");

  Backdrop backdrop;
  ucAniGIF gif(&backdrop);
  gif.setGeometry(0, 0, 8, 8);
  backdrop.show();
  EXPECT_TRUE(gif.LoadAnimatedGIF_File(good));
  EXPECT_EQ(gif.FrameCount(), 3);
  EXPECT_EQ(backdrop.grab().toImage().pixelColor(2, 2), QColor(Qt::red)) << "frame 1 on show";

  // A file that cannot be read leaves the bytes held: until the frames are
  // all built, the same GIF loads again; after that nothing is held.
  EXPECT_TRUE(gif.LoadAnimatedGIF_File(missing));
  EXPECT_EQ(gif.FrameCount(), 3);
  // Building the remaining frames releases the held bytes. From here on a missing file fails,
  // although the same name loaded successfully a few lines earlier.
  gif.DelayedBuild();
  const struct {
    const char *what;
    QString name;
  } refused[] = {
      {"missing", missing},
      {"a FIFO, refused at once and never waited on", fifo},
      {"a folder", dir.path()},
      {"larger than a download may bring", tooLarge},
      {"no picture", notAGif},
  };
  // After each refusal the control must be empty as well: no frames, and the green window visible
  // where frame 1 was red.
  for (const auto &c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(gif.LoadAnimatedGIF_File(c.name));
    EXPECT_EQ(gif.FrameCount(), 0);
    EXPECT_EQ(backdrop.grab().toImage().pixelColor(2, 2), QColor(Qt::green)) << "nothing drawn";
  }
}

// What a remote load reported, and what the control shows after it.
struct RemoteOutcome {
  int completes = 0;
  int failures = 0;
  float width = -1;
  float height = -1;
};

struct RemoteFixture {
  TestHttpServer http;
  Backdrop backdrop;
  // The window owns the control as its child. A test may delete the control earlier, which also
  // takes it out of the window's children.
  ucAniGIF *gif = new ucAniGIF(&backdrop);
  RemoteOutcome out;
  bool cancel = false;

  RemoteFixture() {
    gif->setGeometry(0, 0, 8, 8);
    // The handler gets the stated width and height and a flag to write to. The control reads the
    // flag after the signal returns, so it has to be set inside the handler.
    QObject::connect(gif, &ucAniGIF::RemoteLoadComplete, [this](float w, float h, bool *c) {
      ++out.completes;
      out.width = w;
      out.height = h;
      if (cancel) *c = true;
    });
    QObject::connect(gif, &ucAniGIF::RemoteLoadFailure, [this] { ++out.failures; });
    backdrop.show();
  }
  // Starts a remote load and runs events until it reported (the bound only
  // keeps a broken build from hanging).
  void Load(const QString &address) {
    // The count is taken before the load starts because a refused address reports while the call
    // is still running.
    const int before = out.completes + out.failures;
    gif->LoadAnimatedGIF_Remote(address);
    test::PumpUntil([&] { return out.completes + out.failures > before; }, 20000);
  }
  // Point (2, 2) is inside the picture even after 40 x 30 has been fitted to 8 x 6.
  QColor Shown() { return backdrop.grab().toImage().pixelColor(2, 2); }
};

// A two-frame GIF that states a logical screen of 40 x 30.
QByteArray StatedSizeGif(const std::string &signature = "GIF89a") {
  Gif g;
  g.signature = signature;
  g.screenWidth = 40;
  g.screenHeight = 30;
  g.frames = {Solid(40, 30, 1), Solid(40, 30, 2)};
  return Build(g);
}

TEST(AniGif, RemoteLoadsOverHttp) {
  RemoteFixture f;
  ASSERT_TRUE(f.http.Listen());
  using Answer = TestHttpServer::Answer;
  const QByteArray good = StatedSizeGif();
  f.http.Serve(QStringLiteral("/a.gif"), good);
  f.http.Serve(QStringLiteral("/upper.gif"), StatedSizeGif("GIF87A"));
  // 14 and 15 bytes are the two sides of the shortest answer accepted as a GIF. Both contain the
  // signature and the stated size, so length is what separates them.
  f.http.Serve(QStringLiteral("/short.gif"), good.first(14));
  f.http.Serve(QStringLiteral("/header.gif"), good.first(15));
  // Only the six signature bytes differ from the good GIF, so a refusal can only be due to them.
  f.http.Serve(QStringLiteral("/gif88a.gif"), QByteArray("GIF88a") + good.mid(6));
  // Error answers whose bodies are whole GIFs: the status alone refuses them.
  f.http.Set(QStringLiteral("/missing.gif"), Answer::NotFound, good);
  f.http.Set(QStringLiteral("/error.gif"), Answer::ErrorPage, good);
  // One byte over the default download limit.
  f.http.Set(QStringLiteral("/huge.gif"), Answer::Huge, {}, ConfigDownloader::kMaxBytes + 1);
  // The 20 bytes sent would pass the length check, so it is the broken transfer that has to make
  // this load fail.
  f.http.Set(QStringLiteral("/cut.gif"), Answer::CutBody, good.first(20));
  f.http.Set(QStringLiteral("/to-a.gif"), Answer::Redirect, f.http.Url(QStringLiteral("/a.gif")).toLatin1());
  f.http.Set(QStringLiteral("/to-ftp.gif"), Answer::Redirect, "ftp://127.0.0.1/a.gif");
  const struct {
    const char *path;
    bool complete;  // RemoteLoadComplete with 40 x 30, else RemoteLoadFailure
    int frames;     // frames on show afterwards
  } cases[] = {
      {"/a.gif", true, 2},
      {"/upper.gif", true, 2},          // the signature is read in any letter case
      {"/header.gif", true, 0},         // 15 bytes pass the checks; the load finds no frame
      {"/short.gif", false, 0},         // 14 bytes
      {"/gif88a.gif", false, 0},
      {"/missing.gif", false, 0},       // 404
      {"/unknown.gif", false, 0},       // 404 with the server's page
      {"/error.gif", false, 0},         // 500
      {"/huge.gif", false, 0},          // over the download's cap
      {"/cut.gif", false, 0},           // the connection closed before the body's end
      {"/to-a.gif", true, 2},           // a redirect is followed
      {"/to-ftp.gif", false, 0},        // but only to http or https
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    // Frames and counters are cleared before each case, so neither a picture nor a report from the
    // case before can pass for this one's.
    f.gif->ClearAnimatedGIF();
    f.out = {};
    f.Load(f.http.Url(QString::fromLatin1(c.path)));
    EXPECT_EQ(f.out.completes, c.complete ? 1 : 0);
    EXPECT_EQ(f.out.failures, c.complete ? 0 : 1);
    if (c.complete) {
      // The size comes from the GIF's header, so it is reported even for the 15-byte answer in
      // which no frame is found.
      EXPECT_FLOAT_EQ(f.out.width, 40.0f);
      EXPECT_FLOAT_EQ(f.out.height, 30.0f);
    }
    EXPECT_EQ(f.gif->FrameCount(), c.frames);
    EXPECT_EQ(f.Shown(), c.frames > 0 ? QColor(Qt::red) : QColor(Qt::green));
    if (c.frames > 0) {
      EXPECT_EQ(f.gif->ActualWidth(), 40);
      // 40 x 30 into 8 x 8 gives a scale of 0.2, hence 8 x 6.
      EXPECT_EQ(f.gif->size(), QSize(8, 6)) << "fitted again, keeping the aspect ratio";
    }
  }
}

TEST(AniGif, RemoteLoadsRefuseOtherAddressesAtOnce) {
  RemoteFixture f;
  ASSERT_TRUE(f.http.Listen());
  f.http.Serve(QStringLiteral("/a.gif"), StatedSizeGif());
  const QString port = QString::number(f.http.Port());
  for (const QString &address : {QStringLiteral("ftp://127.0.0.1:%1/a.gif").arg(port),
                                 QStringLiteral("file:///etc/hostname"), QStringLiteral("a.gif"),
                                 QStringLiteral("http://")}) {
    SCOPED_TRACE(address.toStdString());
    f.out = {};
    // No events are run before the checks, so the failure has to be reported within the call
    // itself. The list has two foreign schemes, a name without a scheme and an address without a
    // host.
    f.gif->LoadAnimatedGIF_Remote(address);
    EXPECT_EQ(f.out.failures, 1) << "reported before the call returns";
    EXPECT_EQ(f.out.completes, 0);
  }
  EXPECT_EQ(f.http.Requests(QStringLiteral("/a.gif")), 0);
  // An empty path does nothing at all.
  f.out = {};
  f.gif->LoadAnimatedGIF_Remote(QString());
  // Events are run here so that a report queued for later would be counted too.
  QCoreApplication::processEvents();
  EXPECT_EQ(f.out.failures + f.out.completes, 0);
}

TEST(AniGif, RemoteLoadCancelledByItsHandler) {
  RemoteFixture f;
  ASSERT_TRUE(f.http.Listen());
  f.http.Serve(QStringLiteral("/a.gif"), StatedSizeGif());
  f.cancel = true;
  f.Load(f.http.Url(QStringLiteral("/a.gif")));
  // Cancelling still counts as a completed load: the signal carries the size, no failure follows,
  // and the control stays empty.
  EXPECT_EQ(f.out.completes, 1);
  EXPECT_EQ(f.out.failures, 0);
  EXPECT_FLOAT_EQ(f.out.width, 40.0f);
  EXPECT_EQ(f.gif->FrameCount(), 0);
  EXPECT_EQ(f.Shown(), QColor(Qt::green)) << "nothing loaded";
  f.cancel = false;
  // The same address is loaded again without the cancel, which shows that a cancelled load leaves
  // the control usable.
  f.Load(f.http.Url(QStringLiteral("/a.gif")));
  EXPECT_EQ(f.gif->FrameCount(), 2);
  EXPECT_EQ(f.Shown(), QColor(Qt::red));
}

// A download the owner gives (here with a small cap) takes the control's
// loads; a control that goes away with a transfer running hears nothing.
TEST(AniGif, RemoteLoadsThroughTheGivenDownload) {
  RemoteFixture f;
  ASSERT_TRUE(f.http.Listen());
  const QByteArray good = StatedSizeGif();
  f.http.Serve(QStringLiteral("/a.gif"), good);
  f.http.Set(QStringLiteral("/silent.gif"), TestHttpServer::Answer::NoAnswer);
  QNetworkAccessManager network;
  // The limit is one byte below the size of the GIF, and the next downloader's limit is exactly
  // that size. An answer as long as the limit is therefore still accepted.
  f.gif->SetDownloader(std::make_unique<NetworkConfigDownloader>(network, good.size() - 1));
  f.Load(f.http.Url(QStringLiteral("/a.gif")));
  EXPECT_EQ(f.out.failures, 1) << "over the given cap";
  f.gif->SetDownloader(std::make_unique<NetworkConfigDownloader>(network, good.size()));
  f.Load(f.http.Url(QStringLiteral("/a.gif")));
  EXPECT_EQ(f.out.completes, 1);
  EXPECT_EQ(f.gif->FrameCount(), 2);

  f.gif->LoadAnimatedGIF_Remote(f.http.Url(QStringLiteral("/silent.gif")));
  // The control is deleted only after the server has seen the request, so a transfer is really
  // under way. The server never answers it.
  ASSERT_TRUE(test::PumpUntil([&] { return f.http.Requests(QStringLiteral("/silent.gif")) == 1; }, 20000));
  delete f.gif;
  f.gif = nullptr;
  // Gives leftover events of the dropped transfer a chance to run; the counts below must not have
  // moved.
  QCoreApplication::processEvents();
  EXPECT_EQ(f.out.failures, 1);
  EXPECT_EQ(f.out.completes, 1);
}

TEST(AniGif, EmoticonBytesFollowTheDensity) {
  // The resources have to be registered before a loader can find the emoticon by its number.
  ASSERT_TRUE(RegisterPictureResources(mj::test::BinDir()));
  for (int scale : {1, 2}) {
    PictureLoader loader(scale);
    ucAniGIF gif;
    gif.resize(85, 85);
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(loader.LoadGifResBytes(670, QStringLiteral("GIF"))));
    // The loader picks the picture for the density: 85 pixels wide at scale 1 and 170 at scale 2.
    // The control stays at 85 x 85, so the drawing scale becomes 85/170 = 0.5 in the second round.
    EXPECT_EQ(gif.ActualWidth(), 85 * scale);
    EXPECT_EQ(gif.size(), QSize(85, 85));
    EXPECT_FLOAT_EQ(gif.Player().ScaleX(), 1.0f / static_cast<float>(scale));
  }
  // An unknown resource number gives empty bytes.
  EXPECT_TRUE(PictureLoader(1).LoadGifResBytes(99999, QStringLiteral("GIF")).isEmpty());
}

}  // namespace
}  // namespace mj
