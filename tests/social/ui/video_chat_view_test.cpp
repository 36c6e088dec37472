// The table's video chat over the real table window, offscreen: a seat's
// first frame shows its video area and the timer draws it; the seat-off
// button hides it again; the tool buttons' hover pictures and tooltip; a
// snapshot file and its notice; the settings' switch closes the windows.
#include "commands/ui/surface_table_view.h"
#include "platform/video_frames.h"
#include "social/ui/chat_bar_windows.h"
#include "social/ui/video_chat_view.h"
#include "social/ui/video_windows_view.h"
#include "support/chat_form_fixture.h"
#include "support/fake_video_windows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>

namespace mj {
namespace {

struct VideoViewFixture : testing::ChatFormFixture {
  FakeVideoCamera camera;
  FakeVideoTransport peers;
  NullPropsPlugin props;
  QTemporaryDir dir;
  testing::FakeVideoWindows windows;
  std::vector<QUrl> opened;
  std::unique_ptr<ChatBarWindows> bar;
  std::unique_ptr<TableVideoChat> video;

  VideoViewFixture() {
    // The chat bar without sound: its settings window shares the video
    // elements.
    ChatBarPorts cp;
    cp.camera = &camera;
    cp.peers = &peers;
    cp.props = &props;
    bar = std::make_unique<ChatBarWindows>(d, *form, form->surface(), pictures, cp);
    TableVideoPorts vp;
    vp.peers = &peers;
    vp.camera = &camera;
    vp.props = &props;
    vp.photoFolder = dir.filePath(QStringLiteral("photo"));
    vp.openFolder = [this](const QUrl &u) { opened.push_back(u); };
    vp.now = [] { return QDateTime(QDate(2027, 1, 11), QTime(1, 0, 0)); };
    bar->videoPanes().ids = &ids;
    video = std::make_unique<TableVideoChat>(d, form->surface(), bar->videoPanes(), vp);
    video->SetWindows(&windows);
    peers.SetEvents(&video->rules());
    camera.SetEvents(&video->rules());
  }
  ~VideoViewFixture() {
    peers.SetEvents(nullptr);
    camera.SetEvents(nullptr);
  }
  TableSurface &t() { return form->surface(); }
  bool Shows(QWidget *w) { return w != nullptr && w->isVisibleTo(&t()); }
  static void Send(QWidget *w, QEvent::Type type, QPoint at) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }
};

TEST(VideoChatView, ARemoteFrameShowsTheSeatAndTheSeatOffButtonHidesIt) {
  VideoViewFixture f;
  TableSurface &t = f.t();
  EXPECT_FALSE(f.Shows(t.vshow(1)));
  EXPECT_FALSE(f.Shows(t.ImCmd(4)));
  f.peers.names[1] = QStringLiteral("p1");
  f.peers.states[1] = 15;
  const QByteArray frame = ImageToBmpFrame(VideoTestPattern());
  f.video->rules().DataArrival(1, frame);
  for (QWidget *w : std::initializer_list<QWidget *>{t.ImgKuang(1), t.PicLocal(1), t.vshow(1), t.ImCmd(4), t.ImCmd(7)}) {
    EXPECT_TRUE(f.Shows(w)) << w->objectName().toStdString();
  }
  EXPECT_FALSE(f.Shows(t.vshow(2)));
  // The pane shows before its picture: the 30 ms timer draws it.
  EXPECT_TRUE(t.vshow(1)->picture().isNull());
  ASSERT_TRUE(f.video->vshowTimer(1).running());
  EXPECT_EQ(f.video->vshowTimer(1).interval(), kVideoFirstFrameMs);
  f.video->rules().Timer_Vshow_Timer(1);
  EXPECT_FALSE(f.video->vshowTimer(1).running());
  const QImage &shown = t.vshow(1)->picture();
  ASSERT_EQ(shown.size(), kVideoFrameSize);
  EXPECT_EQ(shown.pixel(5, 60), VideoTestBarColour(0));
  EXPECT_EQ(shown.pixel(155, 60), VideoTestBarColour(7));
  // A frame the pane cannot draw leaves its picture.
  f.video->rules().DataArrival(1, QByteArray("no picture"));
  EXPECT_EQ(t.vshow(1)->picture().size(), kVideoFrameSize);

  // The seat's video-off button, clicked.
  f.Send(t.ImCmd(4), QEvent::MouseButtonPress, QPoint(3, 3));
  for (QWidget *w : std::initializer_list<QWidget *>{t.ImgKuang(1), t.PicLocal(1), t.vshow(1), t.ImCmd(4)}) {
    EXPECT_FALSE(f.Shows(w));
  }
  EXPECT_TRUE(f.Shows(t.ImgShow(1)));
  EXPECT_EQ(f.d.commands.VideoSeatNo[0], -1);
  // Its icon, clicked, turns it back on.
  f.Send(t.ImgShow(1), QEvent::MouseButtonPress, QPoint(3, 3));
  EXPECT_EQ(f.d.commands.VideoSeatNo[0], 0);
  EXPECT_TRUE(f.Shows(t.vshow(1)));
  EXPECT_TRUE(f.video->vshowTimer(1).running());
}

TEST(VideoChatView, HoverPicturesAndTheTooltip) {
  VideoViewFixture f;
  TableSurface &t = f.t();
  t.PicLocal(0)->show();
  EXPECT_EQ(t.ImCmd(1)->picId(), 851);
  f.Send(t.ImCmd(1), QEvent::MouseMove, QPoint(3, 3));
  EXPECT_EQ(t.ImCmd(1)->picId(), 855);
  QLabel *tip = t.Tiplbl();
  ASSERT_TRUE(f.Shows(tip));
  EXPECT_EQ(tip->text(), QStringLiteral("放大"));
  // Right of the button, inside the own video area's strip.
  const QRect b = t.ImCmd(1)->geometry();
  EXPECT_EQ(tip->geometry().topLeft(), QPoint(b.right() + 1 + t.PicLocal(0)->x(), t.PicLocal(0)->y() + 10));
  EXPECT_EQ(tip->width(), 28);
  // Over the area off the buttons: the tooltip goes, the picture returns.
  const QPoint off(t.PicLocal(0)->width() - 2, t.PicLocal(0)->height() / 2);
  ASSERT_EQ(t.PicLocal(0)->childAt(off), nullptr);
  f.Send(t.PicLocal(0), QEvent::MouseMove, off);
  EXPECT_FALSE(f.Shows(tip));
  EXPECT_EQ(t.ImCmd(1)->picId(), 851);
}

TEST(VideoChatView, ASnapshotIsWrittenAndNoticed) {
  VideoViewFixture f;
  TableSurface &t = f.t();
  t.PicLocal(0)->show();
  f.camera.Capture(ImageToBmpFrame(VideoTestPattern()));
  // The own frame shows over the own avatar.
  EXPECT_EQ(t.vcap1()->picture().size(), kVideoFrameSize);
  // The message box empty (the layout's camera start wrote into it).
  t.Sysmsg(0)->clear();
  t.Sysmsg(1)->clear();
  f.Send(t.ImCmd(2), QEvent::MouseButtonPress, QPoint(3, 3));
  const QDir photos(f.dir.filePath(QStringLiteral("photo")));
  ASSERT_EQ(photos.entryList(QDir::Files), QStringList{QStringLiteral("2027111100.bmp")});
  const QImage saved(photos.filePath(QStringLiteral("2027111100.bmp")));
  EXPECT_EQ(saved.size(), kVideoFrameSize);
  EXPECT_EQ(saved.pixel(155, 60), VideoTestBarColour(7));
  EXPECT_EQ(t.Sysmsg(0)->text(), kVideoSnapshotNotice);
  EXPECT_TRUE(t.Sysmsg(1)->text().isEmpty());
  // With both lines in use, the lower one moves up.
  t.Sysmsg(0)->setText(QStringLiteral("a"));
  t.Sysmsg(1)->setText(QStringLiteral("b"));
  f.Send(t.ImCmd(2), QEvent::MouseButtonPress, QPoint(3, 3));
  EXPECT_EQ(t.Sysmsg(0)->text(), QStringLiteral("b"));
  EXPECT_EQ(t.Sysmsg(1)->text(), kVideoSnapshotNotice);
  EXPECT_EQ(photos.entryList(QDir::Files).size(), 2);
}

TEST(VideoChatView, EnlargeAndTheSettingsSwitchReachTheWindows) {
  VideoViewFixture f;
  TableSurface &t = f.t();
  t.PicLocal(0)->show();
  f.Send(t.ImCmd(1), QEvent::MouseButtonPress, QPoint(3, 3));
  EXPECT_EQ(f.windows.calls, QStringList{QStringLiteral("open 0")});
  EXPECT_TRUE(f.video->zoomTimer().running());
  EXPECT_EQ(f.video->zoomTimer().interval(), kVideoZoomMs);
  f.bar->videoPanes().HideVideoWindows();
  EXPECT_EQ(f.windows.calls.last(), QStringLiteral("close 0"));
}

TEST(VideoChatView, ASeatLeftClosesItsEnlargedWindow) {
  VideoViewFixture f;
  SurfaceTableView seats(f.d, *f.form, f.pictures, f.ids);
  seats.closeVideoWindow = [&f](int p) { f.video->rules().CloseVideoWindow(p); };
  f.windows.open = {true, true, true, true};
  f.t().vshow(2)->show();
  seats.HideSeatVideo(2);
  seats.ResetSeatVideo(3);
  EXPECT_FALSE(f.Shows(f.t().vshow(2)));
  EXPECT_EQ(f.windows.calls, (QStringList{QStringLiteral("close 2"), QStringLiteral("close 3")}));
}

TEST(VideoChatView, TheRealWindowsOpenAndTheZoomDrawsTheSeatsLastFrame) {
  VideoViewFixture f;
  TableSurface &t = f.t();
  VideoWindows real(*f.form, f.pictures, f.ids, f.d.table.scale, [&f](int w) { f.video->rules().StartZoom(w); });
  f.video->SetWindows(&real);
  f.peers.names[1] = QStringLiteral("p1");
  f.peers.states[1] = 15;
  f.video->rules().DataArrival(1, ImageToBmpFrame(VideoTestPattern()));
  f.Send(t.ImCmd(5), QEvent::MouseButtonPress, QPoint(3, 3));
  ASSERT_NE(real.window(1), nullptr);
  EXPECT_TRUE(real.Visible(1));
  EXPECT_EQ(f.d.video.VideoZoomWin, 1);
  ASSERT_TRUE(f.video->zoomTimer().running());
  EXPECT_TRUE(real.window(1)->pane()->picture().isNull());
  f.video->rules().Timer_Zoom_Timer();
  EXPECT_EQ(real.window(1)->pane()->picture().size(), kVideoFrameSize);
  // Enlarge again closes it.
  f.Send(t.ImCmd(5), QEvent::MouseButtonPress, QPoint(3, 3));
  EXPECT_FALSE(real.Visible(1));
  f.video->SetWindows(nullptr);
}

}  // namespace
}  // namespace mj
