#include "support/test_paths.h"
#include "media/picture_format.h"
#include "media/ui/animation.h"
#include "media/ui/apng.h"
#include "media/ui/i_pic.h"
#include "media/ui/elided_text.h"
#include "media/ui/inode_pic.h"
#include "media/ui/move_word.h"
#include "media/ui/picture_loader.h"
#include "support/image_compare.h"
#include "support/pump.h"

#include <gtest/gtest.h>

#include <tuple>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>

namespace mj {
namespace {

// Counts a signal's emissions and keeps the first argument of the last.
struct Counter {
  int count = 0;
  double last = 0;
  template <typename Sender, typename Signal>
  Counter(Sender *sender, Signal signal) {
    QObject::connect(sender, signal, [this](auto... args) {
      ++count;
      if constexpr (sizeof...(args) > 0) last = static_cast<double>(std::get<0>(std::tuple(args...)));
    });
  }
};

QPixmap Solid(QSize size, QColor colour) {
  QPixmap p(size);
  p.fill(colour);
  return p;
}

// Pixels of exactly this colour in the image (for flat fills; rendered text
// is counted with test::CountInk).
int CountColour(const QImage &image, QColor colour) {
  int n = 0;
  const QImage img = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == colour;
  }
  return n;
}

TEST(MoveWordWidget, ScrollsAndReportsTheEnd) {
  moveWord ticker;
  ticker.resize(300, 30);
  ticker.SetFontSize(5);
  EXPECT_EQ(ticker.FontSize(), 8);
  ticker.SetFontSize(30);
  EXPECT_EQ(ticker.FontSize(), 24);
  ticker.SetFontSize(12);
  EXPECT_EQ(ticker.FontSize(), 12);
  ticker.SetSpeed(50);

  Counter ended(&ticker, &moveWord::EndShow);
  EXPECT_EQ(ticker.Add(QStringLiteral("   ")), 0);
  EXPECT_FALSE(ticker.Timer().isActive());
  EXPECT_EQ(ticker.Add(QStringLiteral("hello")), 1);
  EXPECT_TRUE(ticker.Timer().isActive());
  EXPECT_EQ(ticker.Timer().interval(), 50);

  const int textWidth = QFontMetrics(ticker.font()).horizontalAdvance(QStringLiteral("hello  "));
  const int total = (textWidth + 300) / 6 + 1;
  int drawn = 0;
  while (ended.count == 0 && drawn < 10000) {
    ticker.Tick();
    if (ended.count == 0) ++drawn;
  }
  EXPECT_EQ(drawn, total + 1);
  ASSERT_EQ(ended.count, 1);
  EXPECT_EQ(ended.last, 1.0);
}

// Once the last message has left and nothing waits, the scroll timer rests
// (an idle ticker wakes nobody); the next message brings it back, within
// one step of its rhythm, at the interval fixed by the first message.
TEST(MoveWordWidget, TheScrollTimerRestsWhileNothingScrolls) {
  moveWord ticker;
  ticker.resize(12, 30);
  ticker.SetSpeed(2);
  Counter ended(&ticker, &moveWord::EndShow);
  ticker.Add(QStringLiteral("a"));
  ticker.Add(QStringLiteral("b"));
  ASSERT_TRUE(ticker.Timer().isActive());
  // Both messages scroll through on the timer alone, then it stops.
  ASSERT_TRUE(test::PumpUntil([&] { return ended.count == 2 && !ticker.Timer().isActive(); }));
  EXPECT_EQ(ended.last, 2.0);
  EXPECT_EQ(ticker.Queue().Held(), 0);

  ticker.SetSpeed(500);  // the running interval stays the first one's
  EXPECT_EQ(ticker.Add(QStringLiteral("c")), 3);
  EXPECT_TRUE(ticker.Timer().isActive());
  EXPECT_LE(ticker.Timer().interval(), 2);
  ASSERT_TRUE(test::PumpUntil([&] { return ended.count == 3 && !ticker.Timer().isActive(); }));
  EXPECT_EQ(ended.last, 3.0);
}

TEST(MoveWordWidget, ShadeOnlyWhenBold) {
  const std::uint32_t fore = 0x00FF00;   // green
  const std::uint32_t shade = 0xFF0000;  // blue
  for (bool bold : {false, true}) {
    moveWord ticker;
    ticker.resize(200, 30);
    ticker.SetFontBold(bold);
    ticker.Add(QStringLiteral("WWWW"), fore, shade);
    for (int i = 0; i < 10; ++i) ticker.Tick();
    // The ticker's background is red.
    EXPECT_GT(test::CountInk(ticker.Canvas(), QColor(0, 255, 0), Qt::red), 0) << bold;
    EXPECT_EQ(test::CountInk(ticker.Canvas(), QColor(0, 0, 255), Qt::red) > 0, bold) << bold;
  }
}

// A new ticker is red, draws its text at size 18 and steps every 100 ms; a
// background picture gives it its size and shows behind the text.
TEST(MoveWordWidget, CreationDefaultsAndTheBackgroundPicture) {
  moveWord ticker, told;
  for (moveWord *t : {&ticker, &told}) t->resize(200, 30);
  EXPECT_EQ(CountColour(ticker.Canvas(), Qt::red), 200 * 30);
  told.SetFontSize(18);
  for (moveWord *t : {&ticker, &told}) {
    t->Add(QStringLiteral("WWWW"), 0x00FF00);
    for (int i = 0; i < 10; ++i) t->Tick();
  }
  EXPECT_EQ(ticker.Timer().interval(), 100);
  EXPECT_GT(test::CountInk(ticker.Canvas(), QColor(0, 255, 0), Qt::red), 0);
  EXPECT_EQ(test::CompareImages(ticker.Canvas(), told.Canvas()), QString());

  moveWord pictured;
  pictured.resize(200, 30);
  pictured.SetBackPic(Solid(QSize(120, 24), Qt::blue));
  EXPECT_EQ(pictured.size(), QSize(120, 24));
  EXPECT_EQ(CountColour(pictured.Canvas(), Qt::blue), 120 * 24);
  pictured.Add(QStringLiteral("WWWW"), 0x00FF00);
  for (int i = 0; i < 10; ++i) pictured.Tick();
  const QImage &shown = pictured.Canvas();
  EXPECT_GT(test::CountInk(shown, QColor(0, 255, 0), Qt::blue), 0);
  EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::blue)) << "behind the text, left of it";
}

class SheetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(RegisterPictureResources(mj::test::BinDir())); }
  PictureLoader loader{1};
};

TEST_F(SheetTest, DigitsAndPausing) {
  APNG sheet(loader);
  sheet.resize(38, 53);
  EXPECT_EQ(sheet.LoadAnimation(801, 0, 0, 1, 10), 0);
  sheet.Pause(7);
  EXPECT_EQ(sheet.CurrentSourceRect(), QRect(0, 371, 38, 53));
  EXPECT_FALSE(sheet.Running());

  sheet.Start();
  EXPECT_TRUE(sheet.Running());
  EXPECT_EQ(sheet.Interval(), 40);
  sheet.Tick();
  sheet.Tick();
  sheet.Pause();
  EXPECT_EQ(sheet.FrameIndex(), 9) << "pausing keeps the cell reached";
  sheet.Start(0, 100);
  EXPECT_EQ(sheet.FrameIndex(), 0);
  EXPECT_EQ(sheet.Interval(), 100);
  sheet.Start(-1, 0);
  EXPECT_EQ(sheet.Interval(), 100) << "no interval given: the last one stays";
  sheet.Pause(25);
  EXPECT_EQ(sheet.CurrentSourceRect(), QRect(0, 265, 38, 53));
  EXPECT_EQ(sheet.FrameIndex(), 5);

  // A missing sheet or an empty grid leaves the loaded sheet.
  sheet.LoadAnimation(999, 0, 0, 1, 1);
  sheet.LoadAnimation(803, 0, 0, 4, 0);
  EXPECT_EQ(sheet.Grid().countY, 10);
  EXPECT_EQ(sheet.Grid().sheetHeight, 530);
  sheet.LoadAnimation(803, 5, 6, 4, 4);
  EXPECT_EQ(sheet.Grid().CellWidth(), 350);
  EXPECT_EQ(sheet.Grid().left, 5);
  EXPECT_EQ(sheet.FrameIndex(), 5) << "loading keeps the frame";
}

TEST_F(SheetTest, SheetIsDecodedWhenFirstDrawn) {
  PictureLoader own{1};
  EXPECT_EQ(own.PictureSize(801, QStringLiteral("CUSTOM")), QSize(38, 530));
  EXPECT_FALSE(own.PictureSize(999, QStringLiteral("CUSTOM")).isValid());
  EXPECT_EQ(own.CachedCount(), 0) << "sizes come from the headers";
  APNG sheet(own);
  sheet.resize(38, 53);
  sheet.LoadAnimation(801, 0, 0, 1, 10);
  EXPECT_EQ(sheet.Grid().sheetHeight, 530);
  EXPECT_EQ(own.CachedCount(), 0);
  sheet.Pause(3);
  QImage drawn(38, 53, QImage::Format_ARGB32_Premultiplied);
  drawn.fill(Qt::transparent);
  sheet.render(&drawn);
  EXPECT_EQ(own.CachedCount(), 1);
  // The drawn cell is the sheet's fourth.
  const QImage cell = own.LoadGifResPicture(801, QStringLiteral("CUSTOM")).toImage().copy(0, 159, 38, 53);
  EXPECT_EQ(drawn.convertToFormat(QImage::Format_ARGB32), cell.convertToFormat(QImage::Format_ARGB32));

  // The cell is drawn at the place the sheet was loaded with, nothing else.
  sheet.resize(50, 70);
  sheet.LoadAnimation(801, 5, 6, 1, 10);
  QImage placed(50, 70, QImage::Format_ARGB32_Premultiplied);
  placed.fill(Qt::transparent);
  sheet.render(&placed);
  EXPECT_EQ(placed.copy(5, 6, 38, 53).convertToFormat(QImage::Format_ARGB32),
            cell.convertToFormat(QImage::Format_ARGB32));
  {
    QPainter clear(&placed);
    clear.setCompositionMode(QPainter::CompositionMode_Source);
    clear.fillRect(QRect(5, 6, 38, 53), Qt::transparent);
  }
  EXPECT_EQ(CountColour(placed, Qt::transparent), 50 * 70);
}

TEST_F(SheetTest, ZeroIntervalNeverRuns) {
  APNG sheet(loader);
  sheet.Start(-1, 0);
  EXPECT_EQ(sheet.Interval(), 0);
  EXPECT_EQ(sheet.FrameIndex(), 0);
  EXPECT_TRUE(sheet.findChild<QTimer *>() == nullptr || !sheet.findChild<QTimer *>()->isActive());
}

// A running sheet arms its frame timer only while it can be seen: hidden
// (itself or its parent) it wakes nobody, shown again it runs on from its
// frame, at its interval; paused, it stays unarmed when shown.
TEST_F(SheetTest, TheFrameTimerRunsOnlyWhileTheSheetCanBeSeen) {
  QWidget parent;
  parent.resize(100, 100);
  APNG sheet(loader, &parent);
  sheet.LoadAnimation(804, 0, 0, 1, 10);
  sheet.Start(3, 10000);
  EXPECT_TRUE(sheet.Running());
  EXPECT_FALSE(sheet.TimerArmed());
  parent.show();
  EXPECT_TRUE(sheet.TimerArmed());
  EXPECT_EQ(sheet.FrameIndex(), 3);
  sheet.Tick();
  EXPECT_EQ(sheet.FrameIndex(), 4);
  sheet.hide();
  EXPECT_FALSE(sheet.TimerArmed());
  sheet.show();
  EXPECT_TRUE(sheet.TimerArmed());
  EXPECT_EQ(sheet.FrameIndex(), 4);
  parent.hide();
  EXPECT_FALSE(sheet.TimerArmed());
  sheet.Pause();
  parent.show();
  EXPECT_FALSE(sheet.TimerArmed());
  EXPECT_FALSE(sheet.Running());
  // Ten cells: the frame wraps as before.
  for (int i = 0; i < 6; ++i) sheet.Tick();
  EXPECT_EQ(sheet.FrameIndex(), 0);
}

TEST_F(SheetTest, PaintsTheCellOnly) {
  QWidget parent;
  parent.resize(100, 100);
  APNG sheet(loader, &parent);
  sheet.setGeometry(0, 0, 100, 100);
  sheet.LoadAnimation(804, 10, 20, 1, 10);
  sheet.Pause(3);
  const QImage shot = sheet.grab().toImage();
  EXPECT_EQ(shot.size(), QSize(100, 100));
}

TEST(IPicWidget, CaptionOnPicture) {
  iPic pic;
  pic.SetFontSize(7);
  EXPECT_EQ(pic.FontSize(), 8);
  pic.SetFontSize(13);
  EXPECT_EQ(pic.FontSize(), 12);
  pic.SetFontSize(10);
  EXPECT_EQ(pic.FontSize(), 10);

  pic.setText(QStringLiteral("99"));
  EXPECT_EQ(CountColour(pic.Canvas(), Qt::transparent), pic.width() * pic.height()) << "no picture, nothing drawn";
  pic.SetBackPic(Solid(QSize(64, 64), QColor(0, 0, 128)));
  EXPECT_EQ(pic.size(), QSize(64, 64));
  const QColor navy(0, 0, 128);
  EXPECT_EQ(test::CountInk(pic.Canvas(), Qt::white, navy), 0) << "writing the picture draws no caption";
  pic.refresh();
  const QImage canvas = pic.Canvas();
  EXPECT_GT(test::CountInk(canvas, Qt::white, navy), 0);
  // The caption sits in the bottom-right corner.
  const QImage topLeft = canvas.copy(0, 0, 32, 32);
  EXPECT_EQ(test::CountInk(topLeft, Qt::white, navy), 0);
}

// Writing the caption or the font size redraws at once, the caption in bold
// over the picture.
TEST(IPicWidget, CaptionAndSizeWritesRedrawInBold) {
  const QColor navy(0, 0, 128);
  iPic pic;
  pic.SetBackPic(Solid(QSize(64, 64), navy));
  pic.setText(QStringLiteral("88"));
  const int small = test::CountInk(pic.Canvas(), Qt::white, navy);
  EXPECT_GT(small, 0);
  EXPECT_EQ(pic.Canvas().pixelColor(0, 0), navy) << "over the picture";
  pic.SetFontSize(12);
  const int large = test::CountInk(pic.Canvas(), Qt::white, navy);
  EXPECT_GT(large, small);

  QImage regular(64, 64, QImage::Format_ARGB32_Premultiplied);
  regular.fill(navy);
  QFont font = pic.font();
  font.setPointSize(12);
  font.setBold(false);
  {
    QPainter p(&regular);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QPoint(10, 40), QStringLiteral("88"));
  }
  EXPECT_GT(large, test::CountInk(regular, Qt::white, navy)) << "bold";
}

TEST(IPicWidget, LoaderTarget) {
  ASSERT_TRUE(RegisterPictureResources(mj::test::BinDir()));
  PictureLoader loader(1);
  iPic pic;
  EXPECT_EQ(loader.LoadGifRes(810, QStringLiteral("GIF"), &pic), 1);
  EXPECT_EQ(pic.size(), QSize(100, 100));
}

TEST(IPicWidget, MouseMoveOnlyWhenEnabled) {
  iPic pic;
  pic.resize(20, 20);
  Counter moves(&pic, &iPic::MouseMove);
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 6), QPointF(5, 6), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&pic, &move);
  const int enabledMoves = moves.count;
  EXPECT_GE(enabledMoves, 1);
  pic.setEnabled(false);
  QCoreApplication::sendEvent(&pic, &move);
  EXPECT_EQ(moves.count, enabledMoves);
}

void Press(QWidget *w, QEvent::Type type) {
  QMouseEvent e(type, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

TEST(InodePicWidget, HoverAndSelect) {
  inode_pic button;
  button.resize(90, 30);
  button.init();
  Counter moves(&button, &inode_pic::MouseMove);
  Counter downs(&button, &inode_pic::MouseDown);
  Counter ups(&button, &inode_pic::MouseUp);
  Counter selected(&button, &inode_pic::ItemSelected);
  Counter doubles(&button, &inode_pic::DblClick);

  Press(&button, QEvent::MouseMove);
  EXPECT_EQ(moves.count, 1);
  EXPECT_EQ(button.iState(), 0) << "no mouse-over picture";

  button.SetMouseOriPic(Solid(QSize(90, 30), Qt::red));
  button.SetMouseInPic(Solid(QSize(90, 30), Qt::green));
  Press(&button, QEvent::MouseMove);
  EXPECT_EQ(button.iState(), 1);
  EXPECT_EQ(button.Canvas().pixelColor(5, 5), QColor(Qt::green));
  button.MouseOut();
  EXPECT_EQ(button.iState(), 0);
  EXPECT_EQ(button.Canvas().pixelColor(5, 5), QColor(Qt::red));

  Press(&button, QEvent::MouseButtonPress);
  EXPECT_EQ(button.iState(), 0) << "no selected picture";
  EXPECT_EQ(selected.count, 1);
  button.SetISelectPic(Solid(QSize(90, 30), Qt::blue));
  Press(&button, QEvent::MouseButtonPress);
  EXPECT_EQ(button.iState(), 2);
  button.MouseOut();
  EXPECT_EQ(button.iState(), 2);

  button.SetINotPic(Solid(QSize(90, 30), Qt::gray));
  button.SetEnabled(false);
  EXPECT_EQ(button.Canvas().pixelColor(5, 5), QColor(Qt::gray));
  const int movesBefore = moves.count;
  const int downsBefore = downs.count;
  const int upsBefore = ups.count;
  const int selectedBefore = selected.count;
  Press(&button, QEvent::MouseMove);
  Press(&button, QEvent::MouseButtonPress);
  Press(&button, QEvent::MouseButtonRelease);
  Press(&button, QEvent::MouseButtonDblClick);
  EXPECT_EQ(moves.count, movesBefore);
  EXPECT_EQ(downs.count, downsBefore);
  EXPECT_EQ(ups.count, upsBefore);
  EXPECT_EQ(selected.count, selectedBefore);
  EXPECT_EQ(doubles.count, 1);
  EXPECT_EQ(button.iState(), 2) << "the state is kept while disabled";
}

// A window painted yellow all over, the place the button sits on.
class YellowWindow : public QWidget {
 public:
  YellowWindow() { resize(120, 60); }

 protected:
  void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::yellow); }
};

// A 90 x 30 button at (10, 10) with its four pictures: normal red, mouse
// over green, selected blue, disabled grey.
void SetUpFourPictures(inode_pic &button) {
  button.setGeometry(10, 10, 90, 30);
  button.init();
  button.SetMouseOriPic(Solid(QSize(90, 30), Qt::red));
  button.SetMouseInPic(Solid(QSize(90, 30), Qt::green));
  button.SetISelectPic(Solid(QSize(90, 30), Qt::blue));
  button.SetINotPic(Solid(QSize(90, 30), Qt::gray));
}

// The owner writes the state: the button shows that state's picture at once
// (no refresh called), any byte is kept, and one outside 0..2 shows none of
// the pictures while the caption stays. Read from what the window shows.
TEST(InodePicWidget, TheOwnersStateWriteIsShownAtOnce) {
  YellowWindow window;
  inode_pic button(&window);
  SetUpFourPictures(button);
  window.show();
  auto shown = [&] { return window.grab().toImage().pixelColor(14, 14); };
  ASSERT_EQ(shown(), QColor(Qt::red));

  const struct {
    std::uint8_t state;
    QColor colour;
  } cases[] = {{2, Qt::blue}, {1, Qt::green}, {0, Qt::red}, {3, Qt::yellow}, {255, Qt::yellow}, {2, Qt::blue}};
  for (const auto &c : cases) {
    SCOPED_TRACE(int{c.state});
    button.SetIState(c.state);
    EXPECT_EQ(button.iState(), c.state);
    EXPECT_EQ(shown(), c.colour);
  }

  // Selected stays selected under the pointer's hover rules until the owner
  // writes the state back.
  button.MouseOut();
  Press(&button, QEvent::MouseMove);
  EXPECT_EQ(shown(), QColor(Qt::blue));
  button.SetIState(0);
  EXPECT_EQ(shown(), QColor(Qt::red));

  // A state without a picture keeps the caption; a disabled button shows
  // its disabled picture whatever the state.
  button.SetIColor(0x0000FF);  // red caption
  button.SetICaption(QStringLiteral("比赛"));
  button.SetIState(7);
  const QImage shot = window.grab().toImage().copy(button.geometry());
  EXPECT_GT(test::CountInk(shot, Qt::red, Qt::yellow), 0) << "the caption";
  EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::yellow)) << "no picture";
  button.SetEnabled(false);
  EXPECT_EQ(shown(), QColor(Qt::gray));
  EXPECT_EQ(button.iState(), 7);
  button.SetEnabled(true);
  EXPECT_EQ(shown(), QColor(Qt::yellow));
}

// The owner's init starts a button afresh whatever it showed before: a
// disabled button takes clicks again, none of its old pictures or pointer
// comes back on the next redraw, hover or press, and a caption written after
// it is drawn at the button's own size. Read from what the window shows.
TEST(InodePicWidget, InitStartsTheButtonAfresh) {
  YellowWindow window;
  inode_pic button(&window);
  SetUpFourPictures(button);
  button.SetIFontSize(20);
  button.SetIColor(0xFF0000);  // blue
  button.SetEnabled(false);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  button.SetMouseIcon(Solid(QSize(16, 16), Qt::magenta));  // applied by the next redraw
  auto shown = [&] { return window.grab().toImage().pixelColor(14, 14); };
  ASSERT_EQ(shown(), QColor(Qt::gray));
  Counter downs(&button, &inode_pic::MouseDown);
  Counter ups(&button, &inode_pic::MouseUp);
  Counter selected(&button, &inode_pic::ItemSelected);

  button.init();
  EXPECT_EQ(shown(), QColor(Qt::yellow)) << "cleared at once";
  button.refresh();
  EXPECT_EQ(shown(), QColor(Qt::yellow)) << "no normal picture, and not the disabled one";
  EXPECT_NE(button.cursor().shape(), Qt::BitmapCursor) << "no pointer of its own";
  const QPoint middle(55, 25);  // the button's middle, in the window
  QTest::mouseMove(window.windowHandle(), middle);
  EXPECT_EQ(button.iState(), 0);
  EXPECT_EQ(shown(), QColor(Qt::yellow)) << "no mouse-over picture";
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, middle);
  EXPECT_EQ(downs.count, 1);
  EXPECT_EQ(ups.count, 1);
  EXPECT_EQ(selected.count, 1);
  EXPECT_EQ(button.iState(), 0);
  EXPECT_EQ(shown(), QColor(Qt::yellow)) << "no selected picture";

  // The caption in black, 宋体 at 10 points, whatever the button had before:
  // drawn as by a button told those by hand.
  EXPECT_EQ(button.iFontSize(), 10);
  EXPECT_EQ(button.iFont(), QStringLiteral("宋体"));
  EXPECT_EQ(button.iColor(), 0u);
  inode_pic told;
  told.resize(90, 30);
  told.SetIFontName(QStringLiteral("宋体"));
  told.SetIFontSize(10);
  told.SetIColor(0);
  for (inode_pic *b : {&button, &told}) b->SetICaption(QStringLiteral("比赛"));
  EXPECT_GT(test::CountInk(button.Canvas(), Qt::black, Qt::transparent), 0);
  EXPECT_EQ(test::CompareImages(button.Canvas(), told.Canvas()), QString());

  // A pointer given after init is the button's own from its next redraw.
  button.SetMouseIcon(Solid(QSize(16, 16), Qt::magenta));
  button.refresh();
  EXPECT_EQ(button.cursor().shape(), Qt::BitmapCursor);
}

// Before its owner's init a button takes presses and carries its stored
// defaults: the caption "1" in white at size 10, drawn once a font is named.
TEST(InodePicWidget, ANewButtonCarriesItsStoredDefaults) {
  inode_pic stored, told;
  Counter downs(&stored, &inode_pic::MouseDown);
  Press(&stored, QEvent::MouseButtonPress);
  EXPECT_EQ(downs.count, 1);
  for (inode_pic *b : {&stored, &told}) {
    b->resize(90, 30);
    b->SetIFontName(QStringLiteral("宋体"));
  }
  told.SetIFontSize(10);
  told.SetIColor(0xFFFFFF);
  told.SetICaption(QStringLiteral("1"));
  stored.refresh();
  EXPECT_GT(test::CountInk(stored.Canvas(), Qt::white, Qt::transparent), 0);
  EXPECT_EQ(test::CompareImages(stored.Canvas(), told.Canvas()), QString());
}

// The normal picture shows as soon as it is written, the button taking its
// size when asked to; a resized button stretches its picture over the new
// area.
TEST(InodePicWidget, TheNormalPictureFillsTheButton) {
  YellowWindow window;
  inode_pic button(&window);
  button.resize(90, 30);
  button.init();
  window.show();
  button.SetMouseOriPic(Solid(QSize(40, 20), Qt::red), true);
  EXPECT_EQ(button.size(), QSize(40, 20));
  EXPECT_EQ(CountColour(button.Canvas(), Qt::red), 40 * 20);
  button.SetMouseOriPic(Solid(QSize(10, 10), Qt::green));
  EXPECT_EQ(button.size(), QSize(40, 20)) << "kept by a plain write";
  EXPECT_EQ(CountColour(button.Canvas(), Qt::green), 40 * 20);
  button.resize(120, 40);
  EXPECT_EQ(CountColour(button.Canvas(), Qt::green), 120 * 40);
}

TEST(InodePicWidget, CaptionDrawnOnlyOnRefresh) {
  inode_pic button;
  button.resize(90, 30);
  button.init();
  button.refresh();
  EXPECT_EQ(CountColour(button.Canvas(), Qt::transparent), 90 * 30) << "nothing after init";
  button.SetICaption(QStringLiteral("比赛"));
  button.SetIColor(0x0000FF);  // red, not drawn until the next refresh
  EXPECT_EQ(test::CountInk(button.Canvas(), Qt::red, Qt::transparent), 0);
  button.refresh();
  const int small = test::CountInk(button.Canvas(), Qt::red, Qt::transparent);
  EXPECT_GT(small, 0);
  // A larger size, too, waits for the next refresh.
  button.SetIFontSize(16);
  EXPECT_EQ(test::CountInk(button.Canvas(), Qt::red, Qt::transparent), small);
  button.refresh();
  EXPECT_GT(test::CountInk(button.Canvas(), Qt::red, Qt::transparent), small * 3 / 2);
}

// A caption wider than its button (a tournament's long name on its strip)
// is cut with "…" inside the button and shown whole in the tooltip; one that
// fits has none.
TEST(InodePicWidget, ACaptionTooWideIsCutAndShownWholeInTheTooltip) {
  inode_pic button;
  button.resize(90, 30);
  button.init();
  button.SetIColor(0x0000FF);
  const QString name = QStringLiteral("云雀翡翠大奖赛<b>");
  button.SetICaption(name);
  const QImage &canvas = button.Canvas();
  // No ink at the button's two edges: the text ends before them.
  EXPECT_EQ(test::CountInk(canvas.copy(0, 0, 2, 30), Qt::red, Qt::transparent), 0);
  EXPECT_EQ(test::CountInk(canvas.copy(88, 0, 2, 30), Qt::red, Qt::transparent), 0);
  EXPECT_GT(test::CountInk(canvas, Qt::red, Qt::transparent), 0);
  EXPECT_EQ(button.toolTip(), PlainTextTip(name));
  EXPECT_TRUE(button.toolTip().contains(QStringLiteral("&lt;b&gt;"))) << "plain text, never markup";
  button.SetICaption(QStringLiteral("比赛"));
  EXPECT_TRUE(button.toolTip().isEmpty());
  // An owner's own tooltip is left alone while the caption fits.
  button.setToolTip(QStringLiteral("own"));
  button.refresh();
  EXPECT_EQ(button.toolTip(), QStringLiteral("own"));
}

TEST(AnimationWidget, BindsPlaysAndRenders) {
  QWidget window;
  QTimer timer;
  QLabel a(&window), b(&window), c(&window);
  Animation ani;
  EXPECT_EQ(ani.Render(), 1) << "unbound";
  ani.SetControl(&timer, {&a, &b, &c}, 10, 20);
  for (QLabel *l : {&a, &b, &c}) {
    EXPECT_EQ(l->geometry(), QRect(20, 10, 100, 100));
    EXPECT_TRUE(l->isHidden());
    EXPECT_TRUE(l->hasScaledContents());
  }
  ani.Play(true);
  EXPECT_TRUE(timer.isActive());
  EXPECT_EQ(timer.interval(), 1000);
  std::vector<int> results;
  for (int i = 0; i < 5; ++i) results.push_back(ani.Render());
  EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 2, 2}));
  EXPECT_TRUE(a.isHidden());
  EXPECT_TRUE(b.isHidden());
  EXPECT_FALSE(c.isHidden());

  ani.SetControl(&timer, {&a, &b, &c}, 0, 0);
  ani.Play(true, 200, true);
  EXPECT_EQ(timer.interval(), 200);
  ani.Render();
  ani.Render();
  ani.Play(false);
  EXPECT_FALSE(timer.isActive());
  EXPECT_TRUE(a.isHidden() && b.isHidden() && c.isHidden());
  EXPECT_EQ(ani.Frame(), 2);
  ani.Play(true, 200, true);
  ani.Render();
  EXPECT_FALSE(c.isHidden()) << "continues where it stopped";
  ani.Render();
  EXPECT_FALSE(a.isHidden()) << "the fourth picture is the first again";
}

}  // namespace
}  // namespace mj
