// The table's video chat over the real table window, offscreen: a seat's
// first frame shows its video area and the timer draws it; the seat-off
// button hides it again; the tool buttons' hover pictures and tooltip; a
// snapshot file and its notice; the settings' switch closes the windows;
// a member's own strip at the three screen sizes, clicked and hovered
// through the window as a player does.
#include "commands/ui/surface_table_view.h"
#include "platform/video_frames.h"
#include "rewards/ui/reward_windows.h"
#include "social/ui/chat_bar_windows.h"
#include "social/ui/video_chat_view.h"
#include "social/ui/video_windows_view.h"
#include "support/chat_form_fixture.h"
#include "support/fake_video_windows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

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

  explicit VideoViewFixture(const testing::FormSetup &setup = {}) : ChatFormFixture(setup) {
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
  // Right of the button, standing on the own badge's top edge.
  const QRect b = t.ImCmd(1)->geometry();
  EXPECT_EQ(tip->geometry().left(), b.right() + 1 + t.PicLocal(0)->x());
  EXPECT_EQ(tip->geometry().bottom() + 1, t.img_vip(0)->y());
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

// A member at the own seat with the own camera on, the badge blinking over
// the own video strip, on a screen of the given size: the mouse moves and
// clicks through the table window, so each event reaches the widget on top
// at that point, as a player's does.
struct OwnStripFixture : VideoViewFixture {
  SurfaceTableView seats;
  std::unique_ptr<RewardWindows> rewards;
  VideoWindows enlarged;

  explicit OwnStripFixture(QSize screen)
      : VideoViewFixture(Screen(screen)),
        seats(d, *form, pictures, ids),
        enlarged(*form, pictures, ids, d.table.scale, [this](int w) { video->rules().StartZoom(w); }) {
    form->WatchTableInput();
    rewards = AttachRewardWindows(d, t(), *form, pictures, form->inputView(), {}, [](const QUrl &) {}, [] { return QString(); });
    video->SetWindows(&enlarged);
    SeatProfile member;
    member.username = QStringLiteral("p0");
    member.face = QStringLiteral("m1");
    member.vip = 1;
    d.Detail[0].vip = 1;
    t().ShowSeatPanel(0, member);
    // The camera found at the layout, switched on by the own video icon,
    // one frame captured.
    d.table.VideoDevice = true;
    video->rules().ImgShow_Click(0);
    camera.Capture(ImageToBmpFrame(VideoTestPattern()));
    Blink();
  }
  ~OwnStripFixture() { video->SetWindows(nullptr); }
  static testing::FormSetup Screen(QSize screen) {
    testing::FormSetup s;
    s.screen = screen;
    return s;
  }

  // Half a second of the badge's blink: its picture steps and it comes to
  // the front.
  void Blink() {
    for (int i = 0; i < 10; ++i) seats.BadgeStep();
  }
  QWindow *window() const { return form->windowHandle(); }
  // A widget's rectangle in the window.
  QRect InWindow(const QWidget *w) const { return QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size()); }
  void MoveTo(QPoint at) { QTest::mouseMove(window(), at); }
  void ClickAt(QPoint at) { QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, at); }
  QWidget *On(QPoint at) const { return form->childAt(at); }
  QLabel *tip() { return t().Tiplbl(); }

  // With MJ_SNAP_DIR set: the window, and the own seat's corner four times
  // enlarged, into that folder.
  void Snap(const QString &name) {
    const QByteArray dir = qgetenv("MJ_SNAP_DIR");
    if (dir.isEmpty()) return;
    const QString folder = QString::fromLocal8Bit(dir);
    QDir().mkpath(folder);
    const QPixmap all = form->grab();
    all.save(folder + QStringLiteral("/%1.png").arg(name));
    const QRect strip = InWindow(t().PicLocal(0));
    const QRect corner(0, strip.top() - 90, 180, 120);
    all.copy(corner).scaled(corner.size() * 4).save(folder + QStringLiteral("/%1-x4.png").arg(name));
  }
};

class OwnVideoStrip : public ::testing::TestWithParam<QSize> {};

// Each of the four buttons and the badge answers a click where the player
// sees it, and each button's tooltip shows whole: its text inside its box,
// the box on the screen and above the blinking badge.
TEST_P(OwnVideoStrip, AMemberReachesEachButtonTheBadgeAndEachTip) {
  OwnStripFixture f(GetParam());
  TableSurface &t = f.t();
  ASSERT_EQ(f.form->size().width(), std::min(GetParam().width(), 1040));
  ASSERT_TRUE(f.Shows(t.PicLocal(0)));
  ASSERT_TRUE(f.Shows(t.img_vip(0)));
  const QRect badge = f.InWindow(t.img_vip(0));
  const QString size = QStringLiteral("%1x%2").arg(GetParam().width()).arg(GetParam().height());

  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const QRect b = f.InWindow(t.ImCmd(i));
    // The pointer at the button's middle and at each of its corners brings
    // its hover picture and its tooltip (from the next button, so the tip
    // changes).
    for (const QPoint at : {b.center(), b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight()}) {
      f.MoveTo(f.InWindow(t.ImCmd((i + 1) % 4)).center());
      f.MoveTo(at);
      ASSERT_EQ(f.On(at), t.ImCmd(i)) << at.x() << "," << at.y();
      EXPECT_EQ(t.ImCmd(i)->picId(), f.ids.VideoBtnPicId[static_cast<std::size_t>(VideoButtonPictureEntry(i, true))]);
      ASSERT_TRUE(f.Shows(f.tip()));
      EXPECT_EQ(f.tip()->text(), VideoButtonTooltip(i));
    }
    f.MoveTo(b.center());
    f.Snap(QStringLiteral("strip-%1-tip%2").arg(size).arg(i));
    // The blink brings the badge forward; the tip stays clear of it and
    // stays the widget on top over its whole box.
    f.Blink();
    const QRect box = f.InWindow(f.tip());
    EXPECT_FALSE(box.intersects(badge)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    for (const QPoint at : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight(), box.center()}) {
      EXPECT_EQ(f.On(at), f.tip()) << at.x() << "," << at.y();
    }
    // On the screen: inside the window, which fits the screen.
    EXPECT_TRUE(f.form->rect().contains(box)) << box.bottom() << " " << f.form->height();
    EXPECT_LE(f.form->height(), GetParam().height());
    // The text reads whole inside the box.
    const QFontMetrics fm(f.tip()->font());
    const QRect inside = f.tip()->contentsRect();
    EXPECT_LE(fm.horizontalAdvance(f.tip()->text()), inside.width()) << f.tip()->text().toStdString();
    EXPECT_LE(fm.height(), inside.height());
  }

  // The clicks, at each button's middle and the badge's.
  const QPoint album = f.InWindow(t.ImCmd(0)).center();
  const QPoint enlarge = f.InWindow(t.ImCmd(1)).center();
  const QPoint snapshot = f.InWindow(t.ImCmd(2)).center();
  const QPoint off = f.InWindow(t.ImCmd(3)).center();
  f.ClickAt(album);
  ASSERT_EQ(f.opened.size(), 1u);
  EXPECT_EQ(f.opened[0], QUrl::fromLocalFile(f.dir.filePath(QStringLiteral("photo"))));
  f.ClickAt(enlarge);
  EXPECT_TRUE(f.enlarged.Visible(0));
  t.Sysmsg(0)->clear();
  t.Sysmsg(1)->clear();
  f.ClickAt(snapshot);
  EXPECT_EQ(QDir(f.dir.filePath(QStringLiteral("photo"))).entryList(QDir::Files).size(), 1);
  EXPECT_EQ(t.Sysmsg(0)->text(), kVideoSnapshotNotice);
  f.Blink();
  f.ClickAt(badge.center());
  MemberWindow *card = f.rewards->memberIfMade();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->isVisible());
  card->hide();
  f.Blink();
  f.ClickAt(off);
  EXPECT_FALSE(f.Shows(t.vcap1()));
  EXPECT_FALSE(f.Shows(t.PicLocal(0)));
  EXPECT_FALSE(f.Shows(f.tip()));
  EXPECT_TRUE(f.Shows(t.Tou(0)));
  EXPECT_EQ(f.camera.calls.back(), QStringLiteral("stop"));
}

// The pointer that leaves a button in one quick move, with no stop on the
// strip around it: the tip and the lit picture go at once, wherever it went.
// With MJ_SNAP_DIR set the window after each move to the table's middle is
// saved there (strip-WxH-leftN.png).
TEST_P(OwnVideoStrip, ATipAndTheLitButtonGoWhenThePointerLeavesQuickly) {
  OwnStripFixture f(GetParam());
  TableSurface &t = f.t();
  ASSERT_TRUE(f.Shows(t.PicLocal(0)));
  const QRect strip = f.InWindow(t.PicLocal(0));
  const QPoint middle = f.form->rect().center();
  // The pointer comes in over the table.
  f.MoveTo(middle);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const QRect b = f.InWindow(t.ImCmd(i));
    // Off to the table's middle, and just above the strip over the button.
    for (const QPoint away : {middle, QPoint(b.center().x(), strip.top() - 3)}) {
      f.MoveTo(b.center());
      ASSERT_EQ(f.On(b.center()), t.ImCmd(i));
      ASSERT_TRUE(f.Shows(f.tip()));
      ASSERT_EQ(t.ImCmd(i)->picId(),
                f.ids.VideoBtnPicId[static_cast<std::size_t>(VideoButtonPictureEntry(i, true))]);
      ASSERT_FALSE(strip.contains(away));
      f.MoveTo(away);
      if (away == middle) {
        f.Snap(QStringLiteral("strip-%1x%2-left%3").arg(GetParam().width()).arg(GetParam().height()).arg(i));
      }
      EXPECT_FALSE(f.Shows(f.tip())) << away.x() << "," << away.y();
      for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(t.ImCmd(j)->picId(),
                  f.ids.VideoBtnPicId[static_cast<std::size_t>(VideoButtonPictureEntry(j, false))])
            << j << " after " << away.x() << "," << away.y();
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, OwnVideoStrip,
                         ::testing::Values(QSize(1280, 1024), QSize(1024, 768), QSize(800, 600)),
                         [](const ::testing::TestParamInfo<QSize> &p) {
                           return std::to_string(p.param.width()) + "x" + std::to_string(p.param.height());
                         });

}  // namespace
}  // namespace mj
