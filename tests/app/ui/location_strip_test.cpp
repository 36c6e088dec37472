// The location strip of the client as the lobby starts it, on screens of
// several sizes: the room caption of the lobby's line in its font, on the
// chat buttons' centre line inside the strip, the prize-list button showing
// only its own shape over the strip, and the room name's tooltip in lines a
// person reads.
#include "app/client_app.h"
#include "media/ui/tip_text.h"
#include "support/pump.h"
#include "support/resting_pointer.h"
#include "table/ui/pic_label.h"
#include "table/ui/table_surface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTcpServer>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace mj {
namespace {

using testing::Rest;
using testing::ShownTip;
using testing::ShownTipText;

constexpr QSize kScreens[] = {QSize(1280, 1024), QSize(1024, 768), QSize(800, 600)};
// The prize-list button's picture.
constexpr int kPrizeListPicture = 581;

// The client started from the lobby's line with 'room' as its room caption
// (field 5), fitted to a screen of the given size, connected to a server
// that takes the connection and says nothing.
class StartedClient {
 public:
  StartedClient(QSize screen, const QString &room) : client(1.0, {}, screen) {
    qputenv("MJ_TEST_AUTOCLOSE_BOXES", "1");
    started = server.listen(QHostAddress::LocalHost, 0) &&
              client.Start(QStringLiteral("amy$t$127.0.0.1$%1$%2$0$$0$$$1$$Table$0$0$")
                               .arg(server.serverPort())
                               .arg(room)) == -1;
  }
  ~StartedClient() { client.form().close(); }
  StartedClient(const StartedClient &) = delete;
  StartedClient &operator=(const StartedClient &) = delete;

  TableSurface &surface() { return client.form().surface(); }

  QTcpServer server;
  ClientApp client;
  bool started = false;
};

std::string Trace(QSize screen, const QString &room) {
  return std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + " " + room.toStdString();
}

// The width of what the label inks, drawn as it draws itself.
int InkWidth(QLabel *l) {
  QImage img(l->size(), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  l->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
  int lo = img.width();
  int hi = -1;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      if (qAlpha(img.pixel(x, y)) == 0) continue;
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
  }
  return hi < lo ? 0 : hi - lo + 1;
}

// The point size whose ink of 'text' in the label's font family is nearest
// to 'ink'.
int NearestPointSize(QLabel *l, const QString &text, int ink) {
  int best = 0;
  int bestGap = 1 << 20;
  for (int points = 5; points <= 14; ++points) {
    QFont f = l->font();
    f.setPointSize(points);
    const int gap = std::abs(QFontMetrics(f).boundingRect(text).width() - ink);
    if (gap < bestGap) {
      bestGap = gap;
      best = points;
    }
  }
  return best;
}

// The room caption of the lobby's line shows in the strip: 10 points on a
// screen below 1024 x 768, the table's 9 on a larger one, and 2 points less
// for a caption of more than 10 characters (one of 10 keeps its size); a
// caption too long for the strip ends in "…" and shows whole in its
// tooltip.
TEST(LocationStrip, TheLobbyLinesRoomCaptionShowsInTheStripInItsFont) {
  struct Case {
    QSize screen;
    QString room;
    int points;
  };
  const QString shortRoom = QStringLiteral("新手场");
  const QString tenCharacters = QStringLiteral("新手练习场第八号好友");
  const QString elevenCharacters = QStringLiteral("新手练习场第八号好友桌");
  const Case cases[] = {{QSize(800, 600), shortRoom, 10},       {QSize(800, 600), tenCharacters, 10},
                        {QSize(800, 600), elevenCharacters, 8}, {QSize(1024, 768), shortRoom, 9},
                        {QSize(1024, 768), tenCharacters, 9},   {QSize(1024, 768), elevenCharacters, 7},
                        {QSize(1280, 1024), tenCharacters, 9},  {QSize(1280, 1024), elevenCharacters, 7}};
  for (const Case &c : cases) {
    SCOPED_TRACE(Trace(c.screen, c.room));
    StartedClient run(c.screen, c.room);
    ASSERT_TRUE(run.started);
    TableSurface &t = run.surface();
    QLabel *location = t.Location();
    ASSERT_TRUE(location->isVisibleTo(&run.client.form()));
    EXPECT_TRUE(t.imgLocation()->geometry().contains(location->geometry().center()));
    const QString shown = location->text();
    ASSERT_FALSE(shown.isEmpty());
    if (shown != c.room) {
      ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
      EXPECT_TRUE(c.room.startsWith(shown.chopped(1))) << shown.toStdString();
      EXPECT_EQ(location->toolTip(), PlainTextTip(c.room));
    }
    EXPECT_EQ(location->font().pointSize(), c.points);
    // What the label draws has the width of the caption at that size.
    EXPECT_EQ(NearestPointSize(location, shown, InkWidth(location)), c.points);
  }
}

// The rows of the window (first and last) where the label's text is drawn:
// the window grabbed with the label and without it differ there.
std::pair<int, int> InkRows(QWidget *window, QLabel *label) {
  const QRect area(label->mapTo(window, QPoint(0, 0)), label->size());
  const QImage with = window->grab().toImage();
  label->hide();
  const QImage without = window->grab().toImage();
  label->show();
  int top = -1;
  int bottom = -1;
  for (int y = std::max(0, area.top()); y <= std::min(area.bottom(), with.height() - 1); ++y) {
    for (int x = std::max(0, area.left()); x <= std::min(area.right(), with.width() - 1); ++x) {
      if (with.pixel(x, y) == without.pixel(x, y)) continue;
      if (top < 0) top = y;
      bottom = y;
      break;
    }
  }
  return {top, bottom};
}

// The room caption stands on the centre line of the chat buttons beside it
// in the strip, and its glyphs stay clear of the strip's edges, at every
// screen size and for a caption in either of its font sizes. With
// MJ_SNAP_DIR set, the window is saved there at each size.
TEST(LocationStrip, TheRoomCaptionSitsOnTheButtonsCentreLineInsideTheStrip) {
  for (const QSize screen : kScreens) {
    for (const QString &room : {QStringLiteral("新手场"), QStringLiteral("新手练习场第八号好友桌")}) {
      SCOPED_TRACE(Trace(screen, room));
      StartedClient run(screen, room);
      ASSERT_TRUE(run.started);
      QWidget *window = &run.client.form();
      TableSurface &t = run.surface();
      const QString snapDir = QString::fromLocal8Bit(qgetenv("MJ_SNAP_DIR"));
      if (!snapDir.isEmpty()) {
        window->grab().save(QStringLiteral("%1/location-strip-%2-%3.png")
                                .arg(snapDir)
                                .arg(screen.width())
                                .arg(room.size()));
      }
      const auto [inkTop, inkBottom] = InkRows(window, t.Location());
      ASSERT_GE(inkTop, 0) << "the caption is drawn";
      const double inkCentre = (inkTop + inkBottom + 1) / 2.0;
      for (QWidget *button : {static_cast<QWidget *>(t.imgword1()), static_cast<QWidget *>(t.imgword2())}) {
        ASSERT_TRUE(button->isVisibleTo(window));
        const QRect b(button->mapTo(window, QPoint(0, 0)), button->size());
        // Fonts ink their glyphs a little differently inside their lines.
        EXPECT_NEAR(inkCentre, (b.top() + b.bottom() + 1) / 2.0, 2.0)
            << "ink rows " << inkTop << "-" << inkBottom << ", button rows " << b.top() << "-" << b.bottom();
      }
      // Clear of the strip's border lines, with a row of the strip between.
      const QRect strip(t.imgLocation()->mapTo(window, QPoint(0, 0)), t.imgLocation()->size());
      EXPECT_GE(inkTop, strip.top() + 3) << "strip rows " << strip.top() << "-" << strip.bottom();
      EXPECT_LE(inkBottom, strip.bottom() - 3) << "strip rows " << strip.top() << "-" << strip.bottom();
    }
  }
}

// The colours of two pixels differ by at most 'tolerance' in each of red,
// green and blue.
bool Alike(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

std::string Rgb(QRgb c) {
  return "(" + std::to_string(qRed(c)) + "," + std::to_string(qGreen(c)) + "," + std::to_string(qBlue(c)) + ")";
}

// The prize-list button over the strip shows only its rounded shape: at
// each of its four corners, outside the rounding, the window shows what the
// strip shows beside the button on the same row.
TEST(LocationStrip, ThePrizeListButtonShowsOnlyItsOwnShapeOverTheStrip) {
  for (const QSize screen : kScreens) {
    SCOPED_TRACE(Trace(screen, QString()));
    StartedClient run(screen, QStringLiteral("第八桌"));
    ASSERT_TRUE(run.started);
    QWidget &form = run.client.form();
    TableSurface &t = run.surface();
    PicLabel *button = nullptr;
    // The picture labels have no meta-object of their own: every QLabel is
    // looked at, and only a picture label is asked for its picture.
    for (QLabel *l : t.findChildren<QLabel *>()) {
      auto *p = dynamic_cast<PicLabel *>(l);
      if (p != nullptr && p->picId() == kPrizeListPicture && p->isVisibleTo(&form)) button = p;
    }
    ASSERT_NE(button, nullptr);
    const QImage shot = form.grab().toImage();
    const QRect b(button->mapTo(&form, QPoint(0, 0)), button->size());
    const QRect strip(t.imgLocation()->mapTo(&form, QPoint(0, 0)), t.imgLocation()->size());
    ASSERT_TRUE(strip.contains(b.adjusted(-1, 0, 1, 0))) << "the button lies on the strip";
    // The button itself differs from the strip.
    EXPECT_FALSE(Alike(shot.pixel(b.center()), shot.pixel(b.left() - 1, b.center().y()), 12));
    for (const int y : {b.top(), b.top() + 1, b.bottom() - 1, b.bottom()}) {
      const QRgb leftStrip = shot.pixel(b.left() - 1, y);
      const QRgb rightStrip = shot.pixel(b.right() + 1, y);
      for (const int dx : {0, 1}) {
        const QRgb left = shot.pixel(b.left() + dx, y);
        const QRgb right = shot.pixel(b.right() - dx, y);
        EXPECT_TRUE(Alike(left, leftStrip, 12)) << "row " << y - b.top() << " left +" << dx << " " << Rgb(left)
                                                << " beside " << Rgb(leftStrip);
        EXPECT_TRUE(Alike(right, rightStrip, 12)) << "row " << y - b.top() << " right -" << dx << " " << Rgb(right)
                                                  << " beside " << Rgb(rightStrip);
      }
    }
  }
}

// The room name too long for the strip shows whole in its tooltip when the
// pointer rests on it: a name of up to 40 characters on one line, a longer
// one in lines broken between words (after Chinese punctuation, never
// inside a run of Chinese characters without it), each line whole, the box
// as wide as its longest line.
TEST(LocationStrip, TheRoomNamesTooltipReadsInWholeLines) {
  struct Case {
    const char *name;
    QString room;
    QStringList lines;  // what the tooltip reads
  };
  const QString chinese = QStringLiteral("新手练习场第八号好友桌");
  const QString firstPhrase = QStringLiteral("云雀麻将全国城市联赛第十二届秋季大奖赛总决赛，");
  const QString secondPhrase = QStringLiteral("北方竹林花园友谊桌第八号贵宾包间欢迎高手");
  const QString oneRun = firstPhrase.chopped(1) + secondPhrase;
  const Case cases[] = {
      {"11 Chinese characters", chinese, {chinese}},
      {"42 Chinese characters in one run", oneRun, {oneRun}},
      {"43 Chinese characters with a comma", firstPhrase + secondPhrase, {firstPhrase, secondPhrase}},
      {"Latin words",
       QStringLiteral("The Northern Bamboo Garden Friendly Table Number Eight"),
       {QStringLiteral("The Northern Bamboo Garden Friendly"), QStringLiteral("Table Number Eight")}},
  };
  ASSERT_EQ(oneRun.size(), 42);
  for (const QSize screen : kScreens) {
    for (const Case &c : cases) {
      SCOPED_TRACE(Trace(screen, QString::fromUtf8(c.name)));
      StartedClient run(screen, c.room);
      ASSERT_TRUE(run.started);
      QWidget *window = &run.client.form();
      QLabel *location = run.surface().Location();
      ASSERT_TRUE(location->text().endsWith(QChar(0x2026))) << "cut in the strip";

      // A one-line tooltip's height first.
      QToolTip::showText(window->mapToGlobal(QPoint(10, 10)), PlainTextTip(QStringLiteral("x")), window);
      QLabel *tip = ShownTip();
      ASSERT_NE(tip, nullptr);
      const int oneLine = tip->height();
      QToolTip::hideText();

      const QPoint at = location->mapTo(window, QPoint(location->width() / 3, location->height() / 2));
      ASSERT_EQ(window->childAt(at), location);
      Rest(window, location, at);
      ASSERT_TRUE(QToolTip::isVisible());
      tip = ShownTip();
      ASSERT_NE(tip, nullptr);
      EXPECT_EQ(ShownTipText().toStdString(), c.lines.join(QLatin1Char('\n')).toStdString());
      const QFontMetrics fm(tip->font());
      int longest = 0;
      for (const QString &line : c.lines) longest = std::max(longest, fm.horizontalAdvance(line));
      const int shownLines = 1 + qRound(double(tip->height() - oneLine) / fm.height());
      EXPECT_EQ(shownLines, c.lines.size()) << tip->width() << " x " << tip->height();
      // Wide enough for its longest line, and no wider than it needs.
      EXPECT_GE(tip->contentsRect().width(), longest);
      EXPECT_LE(tip->width(), longest + 4 * fm.averageCharWidth());
      QToolTip::hideText();
    }
  }
}

}  // namespace
}  // namespace mj
