#include "media/gif_fixture.h"
#include "media/picture_format.h"
#include "media/picture_inventory.h"
#include "media/ui/ani_gif.h"
#include "media/ui/picture_loader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QVariant>

namespace mj {
namespace {

using gif_fixture::Build;
using gif_fixture::Frame;
using gif_fixture::Gif;
using gif_fixture::Patterned;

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
  template <typename Sender, typename Signal>
  Spy(Sender *sender, Signal signal) {
    QObject::connect(sender, signal, [this](auto... args) { calls.append(QVariantList{QVariant::fromValue(args)...}); });
  }
  qsizetype count() const { return calls.size(); }
  const QVariantList &last() const { return calls.last(); }
  void clear() { calls.clear(); }
};

void Click(QWidget *w, Qt::MouseButton button, QPoint at) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, at, w->mapToGlobal(at), button, type == QEvent::MouseButtonPress ? button : Qt::NoButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }
}


TEST(AniGif, PlaysOnItsTimer) {
  ucAniGIF gif;
  gif.resize(4, 4);
  ASSERT_TRUE(gif.LoadAnimatedGIF_Array(ThreeFrames(3)));
  EXPECT_EQ(gif.ArmedDelay(), GifPlayer::kDelayedBuildMs) << "the other frames are built later";
  gif.DelayedBuild();
  EXPECT_EQ(gif.ArmedDelay(), 50) << "the minimum frame delay";
  gif.AdvanceFrame();
  EXPECT_EQ(gif.CurrentFrame(), 2);
  gif.SetMinFrameDelay(10);
  gif.AdvanceFrame();
  EXPECT_EQ(gif.ArmedDelay(), 30);

  Spy ended(&gif, &ucAniGIF::LoopsEnded);
  gif.SetLoops(1);
  gif.SetAction(4);
  for (int i = 0; i < 3; ++i) gif.AdvanceFrame();
  EXPECT_EQ(ended.count(), 1);
  EXPECT_EQ(gif.FrameCount(), 0);
  EXPECT_EQ(gif.ArmedDelay(), -1);
}

TEST(AniGif, HidingPausesAndShowingResumes) {
  Backdrop backdrop;
  ucAniGIF gif(&backdrop);
  gif.resize(4, 4);
  gif.SetDelayAnimation(0);
  ASSERT_TRUE(gif.LoadAnimatedGIF_Array(ThreeFrames()));
  backdrop.show();
  EXPECT_EQ(gif.Action(), 1);
  gif.hide();
  EXPECT_EQ(gif.Action(), 2);
  EXPECT_EQ(gif.ArmedDelay(), -1);
  gif.show();
  EXPECT_EQ(gif.Action(), 1);
  EXPECT_EQ(gif.ArmedDelay(), 100);
}

TEST(AniGif, DrawnScaledOverWhatLiesBeneath) {
  Gif g;
  Frame f = Patterned(0, 0, 4, 2, [](int x, int) { return x < 2 ? 1 : 0; });
  f.transparent = 0;
  g.frames = {f};
  Backdrop backdrop;
  ucAniGIF gif(&backdrop);
  gif.setGeometry(10, 10, 40, 40);
  ASSERT_TRUE(gif.LoadAnimatedGIF_Array(Build(g)));
  EXPECT_EQ(gif.size(), QSize(40, 20)) << "fitted keeping the aspect ratio";
  EXPECT_EQ(gif.ActualWidth(), 4);
  const QImage shot = backdrop.grab().toImage();
  EXPECT_EQ(shot.pixelColor(15, 15), QColor(Qt::red));
  EXPECT_EQ(shot.pixelColor(45, 15), QColor(Qt::green)) << "a transparent pixel is a hole";
  EXPECT_EQ(shot.pixelColor(15, 35), QColor(Qt::green));
}

TEST(AniGif, ClickAnywhereEvenWhenEmpty) {
  Backdrop backdrop;
  ucAniGIF gif(&backdrop);
  gif.setGeometry(0, 0, 30, 30);
  backdrop.show();
  Spy clicks(&gif, &ucAniGIF::Click);
  Spy downs(&gif, &ucAniGIF::MouseDown);
  for (QPoint p : {QPoint(0, 0), QPoint(29, 29), QPoint(15, 3)}) Click(&gif, Qt::LeftButton, p);
  EXPECT_EQ(clicks.count(), 3);
  ASSERT_EQ(downs.count(), 3);
  EXPECT_EQ(downs.last().at(0).toInt(), 1);
  EXPECT_FLOAT_EQ(downs.last().at(2).toFloat(), 15.0f);
  Click(&gif, Qt::RightButton, QPoint(5, 5));
  EXPECT_EQ(clicks.count(), 3) << "the right button does not click";
}

TEST(AniGif, ReportOver) {
  ucAniGIF gif;
  gif.resize(4, 4);
  Spy over(&gif, &ucAniGIF::reportOver);
  gif.grab();
  ASSERT_EQ(over.count(), 1) << "nothing loaded: 0 equals the frames found";
  EXPECT_EQ(over.last().at(0).toInt(), 0);

  gif.SetDelayAnimation(0);
  ASSERT_TRUE(gif.LoadAnimatedGIF_Array(ThreeFrames()));
  over.clear();
  gif.grab();
  gif.AdvanceFrame();
  gif.grab();
  EXPECT_EQ(over.count(), 0);
  gif.AdvanceFrame();
  gif.grab();
  ASSERT_EQ(over.count(), 1);
  EXPECT_EQ(over.last().at(0).toInt(), 3);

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
  gif.DelayedBuild();
  EXPECT_FALSE(gif.LoadAnimatedGIF_Array(QByteArrayView())) << "the bytes of the last build are gone";
  EXPECT_EQ(gif.FrameCount(), 0);
}

TEST(AniGif, EmoticonBytesFollowTheDensity) {
  ASSERT_TRUE(RegisterPictureResources(QStringLiteral(MJ_BIN_DIR)));
  for (int scale : {1, 2}) {
    PictureLoader loader(scale);
    ucAniGIF gif;
    gif.resize(85, 85);
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(loader.LoadGifResBytes(670, QStringLiteral("GIF"))));
    EXPECT_EQ(gif.ActualWidth(), 85 * scale);
    EXPECT_EQ(gif.size(), QSize(85, 85));
    EXPECT_FLOAT_EQ(gif.Player().ScaleX(), 1.0f / static_cast<float>(scale));
  }
  EXPECT_TRUE(PictureLoader(1).LoadGifResBytes(99999, QStringLiteral("GIF")).isEmpty());
}

}  // namespace
}  // namespace mj
