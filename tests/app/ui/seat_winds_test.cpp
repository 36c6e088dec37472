// The winds the table shows once every seat is taken, read off the pictures
// themselves: the tile turned up in the middle shows the local seat's wind,
// and the compass shows the local seat's wind at its bottom and each other
// seat's wind on the side where that seat sits. Seat bit 1 is 北, 2 西,
// 4 南 and 8 东.
//
// Which wind a picture shows is found by its glyph: the ink on the picture
// is matched against the outlines of the four wind characters, taken from
// the font file the pictures were drawn with, each fitted to the ink's
// bounds; the closest outline names the wind.
#include "support/test_paths.h"
#include "commands/ui/surface_table_view.h"
#include "support/chat_form_fixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>

namespace mj {
namespace {

// The font the picture generator draws its characters with.
constexpr const char *kArtFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const std::array<QString, 4> kWinds{QStringLiteral("东"), QStringLiteral("南"), QStringLiteral("西"),
                                    QStringLiteral("北")};

const QRawFont &ArtFont() {
  static const QRawFont font(QString::fromLatin1(kArtFont), 200, QFont::PreferNoHinting);
  return font;
}

QPainterPath Outline(const QString &text) {
  QPainterPath path;
  for (quint32 glyph : ArtFont().glyphIndexesForString(text)) path.addPath(ArtFont().pathForGlyph(glyph));
  return path;
}

// The wind whose outline best covers the ink inside 'box' of 'picture',
// with how well it and the next best cover it (intersection over union).
struct Reading {
  QString wind;
  double best = 0, next = 0;
};

Reading ReadWind(const QImage &picture, const QRect &box, const std::function<bool(QRgb)> &ink) {
  const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
  std::vector<bool> mask(static_cast<std::size_t>(box.width() * box.height()));
  QRect bounds;
  for (int y = 0; y < box.height(); ++y) {
    for (int x = 0; x < box.width(); ++x) {
      const QPoint at = box.topLeft() + QPoint(x, y);
      if (!img.rect().contains(at) || !ink(img.pixel(at))) continue;
      mask[static_cast<std::size_t>(y * box.width() + x)] = true;
      bounds |= QRect(x, y, 1, 1);
    }
  }
  std::vector<std::pair<double, QString>> scores;
  for (const QString &wind : kWinds) {
    QImage drawn(box.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(0);
    const QPainterPath path = Outline(wind);
    const QRectF pb = path.boundingRect();
    if (!bounds.isEmpty() && !pb.isEmpty()) {
      QTransform t;
      t.translate(bounds.left(), bounds.top());
      t.scale(bounds.width() / pb.width(), bounds.height() / pb.height());
      t.translate(-pb.left(), -pb.top());
      QPainter p(&drawn);
      p.setRenderHint(QPainter::Antialiasing);
      p.fillPath(t.map(path), Qt::black);
    }
    int both = 0, either = 0;
    for (int y = 0; y < box.height(); ++y) {
      for (int x = 0; x < box.width(); ++x) {
        const bool a = mask[static_cast<std::size_t>(y * box.width() + x)];
        const bool b = qAlpha(drawn.pixel(x, y)) > 127;
        both += a && b;
        either += a || b;
      }
    }
    scores.emplace_back(either > 0 ? static_cast<double>(both) / either : 0.0, wind);
  }
  std::sort(scores.begin(), scores.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
  return {scores[0].second, scores[0].first, scores[1].first};
}

// A reading that names its wind clearly.
::testing::AssertionResult Shows(const Reading &r, const QString &wind) {
  if (r.wind != wind) {
    return ::testing::AssertionFailure() << "shows " << r.wind.toStdString() << " (" << r.best << "), not "
                                         << wind.toStdString();
  }
  if (r.best < 0.45 || r.best - r.next < 0.1) {
    return ::testing::AssertionFailure() << "reads " << r.wind.toStdString() << " too faintly: " << r.best << " against "
                                         << r.next;
  }
  return ::testing::AssertionSuccess();
}

// The standing tile's character: blue ink on its face.
Reading ReadWindTile(const QImage &tile) {
  const QRect face(qRound(tile.width() * 0.12), qRound(tile.height() * 0.25), qRound(tile.width() * 0.76),
                   qRound(tile.height() * 0.6));
  return ReadWind(tile, face, [](QRgb c) { return qAlpha(c) > 128 && qRed(c) < 120 && qBlue(c) > qRed(c) + 40; });
}

// The compass's characters at its bottom, right, top and left: white on
// the bottom's red mark, gold on the dark dial elsewhere.
std::array<Reading, 4> ReadCompass(const QImage &compass) {
  const double d = std::min(compass.width(), compass.height());
  const QPointF centre(compass.width() / 2.0, compass.height() / 2.0);
  const double radius = d * 0.46;
  const QPointF sides[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  std::array<Reading, 4> out;
  for (int i = 0; i < 4; ++i) {
    const QPointF at = centre + sides[i] * (radius * 0.6);
    const double size = radius * 0.42 + (i == 0 ? 2 : 0);
    const QRect box = QRectF(at.x() - size / 2, at.y() - size / 2, size, size).toAlignedRect();
    if (i == 0) {
      out[0] = ReadWind(compass, box,
                        [](QRgb c) { return qAlpha(c) > 128 && std::min({qRed(c), qGreen(c), qBlue(c)}) > 190; });
    } else {
      out[static_cast<std::size_t>(i)] = ReadWind(compass, box, [](QRgb c) {
        return qAlpha(c) > 128 && qRed(c) > 185 && qGreen(c) > 150 && qBlue(c) < qRed(c) - 60;
      });
    }
  }
  return out;
}

// The waits of the table's animations: each lets the test look at the
// table mid-animation.
class LookingWaits : public Waits {
 public:
  std::function<void()> onWait;
  void Delay(double) override {}
  void WaitSeconds(double) override {
    if (onWait) onWait();
  }
};

// The real table window at 1024 x 768 with the committed pictures, its
// animations' waits given to the test, its dispatcher's table view over it.
struct WindTable : testing::ChatFormFixture {
  std::unique_ptr<SurfaceTableView> tableView;

  explicit WindTable(LookingWaits &waits) : ChatFormFixture({QSize(1024, 768), &waits, [] { return 0.6; }}) {
    // Only the own seat's bit is known.
    for (std::size_t k = 1; k < 4; ++k) d.custom[k].seat = 0;
    ports.view = form.get();
    tableView = std::make_unique<SurfaceTableView>(d, *form, pictures, ids);
    DispatcherPorts p;
    p.table = tableView.get();
    BuildSession(p);
  }
};

TEST(SeatWinds, TheTurnedTileAndTheCompassShowEachSeatsWind) {
  ASSERT_TRUE(ArtFont().isValid()) << "the pictures' font " << kArtFont << " is not installed";
  // By the own seat bit: the own wind, then the compass's bottom, right,
  // top and left (the own seat, then table positions 3, 2 and 1).
  const struct {
    std::uint8_t own;
    std::array<const char16_t *, 4> compass;
  } cases[] = {
      {1, {u"北", u"西", u"南", u"东"}},
      {2, {u"西", u"南", u"东", u"北"}},
      {4, {u"南", u"东", u"北", u"西"}},
      {8, {u"东", u"北", u"西", u"南"}},
  };
  const char *side[4] = {"bottom", "right", "top", "left"};
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << "own seat bit " << int(c.own));
    LookingWaits waits;
    WindTable f(waits);
    f.LogIn();
    f.d.custom[0].seat = c.own;
    TableSurface &t = f.form->surface();
    // What the middle of the table shows at each wait of the wind tile.
    std::vector<QImage> turned;
    waits.onWait = [&] {
      for (int i = 0; i < 4; ++i) {
        PicLabel *tile = t.MJ_Image(i);
        if (tile->isVisibleTo(&t) && tile->picId() != 7) turned.push_back(tile->pixmap().toImage());
      }
    };
    // The batch's last profile, the own one: every seat is taken.
    f.d.table.CountProfiles = -1;
    f.d.ProfileCount = 3;
    f.Receive(testing::ServerFrame(20, {{6, c.own}, {255, 1}}));
    waits.onWait = nullptr;

    const QString own = QString::fromUtf16(c.compass[0]);
    ASSERT_EQ(turned.size(), 1u) << "one tile is turned up, for one wait";
    EXPECT_TRUE(Shows(ReadWindTile(turned[0]), own)) << "the turned tile";

    PicLabel *compass = t.ZhiNan();
    ASSERT_TRUE(compass->isVisibleTo(&t));
    const QString file = mj::test::SourcePath(QStringLiteral("resources/pictures/GIF/%1@2x.gif")).arg(compass->picId());
    const QImage committed(file);
    ASSERT_FALSE(committed.isNull()) << file.toStdString();
    const std::array<Reading, 4> read = ReadCompass(committed);
    for (int s = 0; s < 4; ++s) {
      EXPECT_TRUE(Shows(read[static_cast<std::size_t>(s)], QString::fromUtf16(c.compass[static_cast<std::size_t>(s)])))
          << "the compass's " << side[s] << " (picture " << compass->picId() << ")";
    }
  }
}

}  // namespace
}  // namespace mj
