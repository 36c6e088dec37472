// Renders the artwork into PNG sheets for people to judge at a glance:
//   tile-sampler.png  every tile in every orientation at scale 1 and 0.78125,
//                     plus the tiles at the sizes the table shows them;
//   art-overview.png  every other picture with its id or name;
//   art-animations.png every frame of the animated pictures;
//   table-mock.png    a table in mid-round composed from the pictures.
// Usage: mj-artpreview [output folder]   (default: docs)
//        mj-artpreview --crop IN OUT X Y W H ZOOM   (a magnified part of a sheet)
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "art.h"
#include "art_paint.h"

namespace {

constexpr int kHiDpi = 2;
const QColor kFelt(22, 96, 52);
const QColor kPanel(38, 42, 52);

struct Item {
  QString label;
  QImage img;  // device pixels; shown at logical size img / kHiDpi * zoom
};

// Sizes of the inventory ids this preview shows (first id, last id, size).
struct Range {
  int first, last;
  QSize size;
};
const std::vector<Range> kRanges = {
    {101, 102, {48, 30}},     {103, 120, {55, 31}},     {123, 125, {82, 80}},     {126, 129, {77, 77}},
    {130, 133, {70, 29}},     {134, 137, {64, 26}},     {139, 140, {50, 69}},     {141, 155, {50, 71}},
    {156, 158, {70, 28}},     {161, 176, {50, 55}},     {191, 191, {85, 90}},     {192, 192, {87, 92}},
    {193, 200, {85, 90}},     {381, 398, {43, 24}},     {401, 410, {85, 90}},     {420, 420, {150, 143}},
    {421, 422, {79, 26}},     {423, 424, {223, 32}},    {425, 430, {313, 293}},   {450, 451, {55, 31}},
    {560, 561, {93, 29}},     {579, 580, {28, 30}},     {581, 582, {97, 33}},     {600, 605, {24, 24}},
    {660, 663, {21, 22}},     {664, 667, {27, 25}},     {668, 685, {85, 85}},     {765, 770, {81, 21}},
    {771, 776, {30, 15}},     {777, 777, {1024, 768}},  {778, 785, {78, 49}},     {786, 786, {47, 43}},
    {801, 801, {38, 530}},    {802, 802, {603, 345}},   {803, 803, {1400, 1400}}, {804, 804, {22, 290}},
    {805, 805, {418, 83}},    {810, 829, {100, 100}},   {830, 831, {78, 25}},     {846, 849, {83, 17}},
    {850, 857, {16, 14}},     {858, 864, {17, 16}},     {870, 870, {175, 138}},   {871, 871, {276, 215}},
    {872, 872, {434, 341}},   {873, 873, {137, 108}},   {874, 874, {216, 168}},   {875, 875, {339, 266}},
    {876, 876, {124, 87}},    {877, 878, {50, 69}},     {900, 911, {38, 31}},     {912, 923, {31, 31}},
    {1510, 1511, {94, 36}},   {1512, 1513, {93, 29}},   {1514, 1515, {25, 25}},   {1516, 1519, {60, 24}},
    {1520, 1520, {85, 32}},   {1521, 1521, {60, 24}},   {1522, 1523, {324, 52}},  {1524, 1528, {60, 24}},
    {1529, 1534, {13, 13}},   {1535, 1540, {46, 24}},   {1541, 1541, {60, 24}},   {1542, 1543, {60, 40}},
    {1544, 1549, {70, 26}},   {1550, 1551, {16, 16}},   {1552, 1554, {47, 23}},   {1555, 1559, {60, 24}},
    {1560, 1561, {93, 29}},   {1562, 1565, {22, 36}},   {1566, 1566, {60, 24}},   {1567, 1571, {40, 40}},
    {1572, 1573, {97, 33}},   {1574, 1587, {40, 40}},   {1640, 1643, {43, 17}},   {1644, 1647, {71, 30}},
    {1648, 1651, {43, 17}},   {1652, 1659, {71, 30}},   {1810, 1818, {79, 79}},   {1820, 1828, {90, 67}},
    {1830, 1838, {79, 79}},   {1840, 1848, {90, 67}},
};

// Checks one picture drawn at 1x and 2x (and 1x once more): the sizes match
// the request, the format is ARGB32, something is drawn and a second drawing
// gives the same pixels. Reports a problem on 'out' and returns false.
bool Check(QTextStream &out, const QString &what, QSize size, const QImage &x1, const QImage &x1again,
           const QImage &x2) {
  QString problem;
  if (x1.size() != size || x2.size() != size * kHiDpi)
    problem = QString("size %1x%2 / %3x%4").arg(x1.width()).arg(x1.height()).arg(x2.width()).arg(x2.height());
  else if (x1.format() != QImage::Format_ARGB32 || x2.format() != QImage::Format_ARGB32)
    problem = "not ARGB32";
  else if (x1 != x1again)
    problem = "not the same twice";
  else {
    bool drawn = false;
    for (int y = 0; y < x2.height() && !drawn; ++y)
      for (int x = 0; x < x2.width() && !drawn; ++x) drawn = qAlpha(x2.pixel(x, y)) != 0;
    if (!drawn) problem = "empty";
  }
  if (!problem.isEmpty()) out << "PROBLEM " << what << ": " << problem << "\n";
  return problem.isEmpty();
}

QImage Sheet(int w, int h, const QColor &bg) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(bg);
  return img;
}

// A line of text centred in 'r', drawn from the font file's outlines as the
// pictures' own texts are, so a sheet comes out the same whatever font
// libraries the machine has.
void Label(QPainter &p, const QRectF &r, const QString &text, qreal px = 11) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  art::FillText(p, art::TextLine(text, px, r), QColor(235, 235, 225));
  p.restore();
}

// Lays items out in rows of at most 'width' pixels; returns the sheet.
QImage Contact(const QString &title, const std::vector<Item> &items, int width, qreal zoom) {
  const int gap = 10, labelH = 16, titleH = 34;
  // First pass: positions.
  struct Placed {
    QRect cell;
    QSize shown;
  };
  std::vector<Placed> placed;
  int x = gap, y = titleH, rowH = 0;
  for (const Item &it : items) {
    QSize shown = it.img.isNull() ? QSize(40, 20)
                                  : QSize(qRound(it.img.width() / double(kHiDpi) * zoom),
                                          qRound(it.img.height() / double(kHiDpi) * zoom));
    // Big pictures (table surfaces, sprite sheets) are shown reduced.
    if (shown.width() > 512 || shown.height() > 400) shown.scale(512, 400, Qt::KeepAspectRatio);
    const int cw = std::max(shown.width(), 56);
    const int ch = shown.height() + labelH;
    if (x + cw > width - gap) {
      x = gap;
      y += rowH + gap;
      rowH = 0;
    }
    placed.push_back({QRect(x, y, cw, ch), shown});
    x += cw + gap;
    rowH = std::max(rowH, ch);
  }
  QImage sheet = Sheet(width, y + rowH + gap, kPanel);
  QPainter p(&sheet);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::Antialiasing);
  Label(p, QRectF(0, 4, width, titleH - 8), title, 18);
  for (size_t i = 0; i < items.size(); ++i) {
    const Placed &pl = placed[i];
    const QRect pic(pl.cell.left() + (pl.cell.width() - pl.shown.width()) / 2, pl.cell.top(),
                    pl.shown.width(), pl.shown.height());
    p.fillRect(pic, kFelt);
    if (!items[i].img.isNull()) p.drawImage(pic, items[i].img);
    Label(p, QRectF(pl.cell.left() - 4, pl.cell.bottom() - labelH + 2, pl.cell.width() + 8, labelH),
          items[i].label, 10);
  }
  return sheet;
}

// Tile picture sizes of the inventory: a block's standing back has the
// block's face size, its wall tile the size the wall shows on that side.
QSize TileSize(int block, int k) {
  static const QSize faces[5] = {{50, 58}, {59, 46}, {34, 37}, {59, 46}, {50, 77}};
  static const QSize walls[5] = {{36, 50}, {48, 35}, {30, 36}, {48, 35}, {36, 50}};
  return k == 8 ? walls[block] : faces[block];
}

// All tiles of every block at the given zoom, plus the table's display sizes.
QImage TileSampler(qreal zoom, const QString &title) {
  const int pad = 12;
  const int width = qRound(1500 * std::max(zoom, 0.8));
  std::vector<QImage> rows;
  QImage head = Sheet(width, 36, kFelt);
  {
    QPainter p(&head);
    Label(p, QRectF(0, 0, width, 36), title, 18);
  }
  rows.push_back(head);
  static const char *const kBlockNames[5] = {"bottom seat (lying)", "left seat", "far seat",
                                             "right seat", "own hand (standing)"};
  for (int block = 0; block < 5; ++block) {
    // One row per suit, the two backs in front of the first row.
    const QSize fs = TileSize(block, 9);
    const int rowH = qRound((std::max(fs.height(), TileSize(block, 7).height()) + 6) * zoom) + 4;
    QImage band = Sheet(width, 22 + 3 * rowH, kFelt);
    QPainter p(&band);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    Label(p, QRectF(pad, 2, 400, 18), QString("block %1: %2").arg(block).arg(kBlockNames[block]));
    for (int s = 0; s < 3; ++s) {
      int x = pad;
      const int y = 22 + s * rowH;
      if (s == 0) {
        for (int k : {7, 8}) {
          const QSize sz = TileSize(block, k);
          const QImage img = art::Draw(201 + 36 * block + k, sz, 1);
          p.drawImage(QRectF(x, y, sz.width() * zoom, sz.height() * zoom), img);
          x += qRound(sz.width() * zoom) + 4;
        }
      }
      x = pad + qRound(140 * zoom);
      for (int rank = 1; rank <= 9; ++rank) {
        const int k = 9 + 9 * s + rank - 1;
        const QImage img = art::Draw(201 + 36 * block + k, fs, 1);
        p.drawImage(QRectF(x, y, fs.width() * zoom, fs.height() * zoom), img);
        x += qRound(fs.width() * zoom) + 2;
      }
      // The same row as the table shows it: discards and walls are stretched.
      static const QSize shown[5] = {{36, 50}, {48, 35}, {30, 36}, {48, 35}, {48, 78}};
      x += 24;
      for (int rank = 1; rank <= 9; ++rank) {
        const int k = 9 + 9 * s + rank - 1;
        const QImage img = art::Draw(201 + 36 * block + k, fs, 1);
        const QSizeF d(shown[block].width() * zoom, shown[block].height() * zoom);
        p.drawImage(QRectF(QPointF(x, y), QSizeF(qRound(d.width()), qRound(d.height()))), img);
        x += qRound(d.width());
      }
    }
    rows.push_back(band);
  }
  int h = 0;
  for (const QImage &r : rows) h += r.height();
  QImage out = Sheet(width, h, kFelt);
  QPainter p(&out);
  int y = 0;
  for (const QImage &r : rows) {
    p.drawImage(0, y, r);
    y += r.height();
  }
  return out;
}

// The inventory size of an id (tiles and the ranges above).
QSize InventorySize(int id) {
  if (id >= 201 && id <= 380) return TileSize((id - 201) / 36, (id - 201) % 36);
  for (const Range &r : kRanges)
    if (id >= r.first && id <= r.last) return r.size;
  return {40, 40};
}

// A table in mid-round composed from the pictures at their design places
// (each drawn at its own size and stretched as the table stretches it), to
// judge how they look together.
QImage TableMock() {
  QImage table = art::DrawNamed("Pic1", QSize(1024, 768), 1);
  QPainter p(&table);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  auto put = [&](int id, QRectF r) { p.drawImage(r, art::Draw(id, InventorySize(id), 1)); };
  auto tileId = [](int block, int suit, int rank) { return 201 + 36 * block + 9 * suit + rank - 1 + 9; };
  // Own hand: thirteen standing tiles and the drawn one.
  const int hand[14][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 5}, {1, 5}, {1, 7}, {1, 8}, {1, 9},
                           {2, 2}, {2, 3}, {2, 4}, {2, 6}, {2, 6}, {0, 9}};
  for (int k = 0; k < 14; ++k)
    put(tileId(4, hand[k][0], hand[k][1]), QRectF(170 + k * 48 + (k == 13 ? 16 : 0), 650, 48, 78));
  // The other hands: backs seen from the side and from behind.
  for (int k = 0; k < 13; ++k) {
    put(201 + 36 + 7, QRectF(88, 150 + k * 30, 35, 66));
    put(201 + 108 + 7, QRectF(900, 150 + k * 30, 35, 66));
    put(201 + 72 + 7, QRectF(320 + k * 30, 40, 30, 44));
  }
  // Walls: face-down tiles of each side.
  for (int k = 0; k < 12; ++k) {
    put(201 + 8, QRectF(300 + k * 36, 560, 36, 50));
    put(201 + 72 + 8, QRectF(340 + k * 30, 110, 30, 36));
  }
  for (int k = 0; k < 9; ++k) {
    put(201 + 36 + 8, QRectF(170, 200 + k * 35, 48, 35));
    put(201 + 108 + 8, QRectF(806, 200 + k * 35, 48, 35));
  }
  // Discards of every side, turned towards their seats.
  for (int k = 0; k < 8; ++k) {
    put(tileId(0, k % 3, k + 1), QRectF(370 + k * 36, 470, 36, 50));
    put(tileId(2, (k + 1) % 3, 9 - k), QRectF(390 + k * 30, 190, 30, 36));
  }
  for (int k = 0; k < 6; ++k) {
    put(tileId(1, k % 3, k + 2), QRectF(260, 250 + k * 35, 48, 35));
    put(tileId(3, (k + 2) % 3, k + 3), QRectF(716, 250 + k * 35, 48, 35));
  }
  // Claim buttons, countdown, compass, banker, dice, a word bubble.
  const int claim[6] = {139, 142, 144, 147, 151, 154};
  for (int k = 0; k < 6; ++k) put(claim[k], QRectF(308 + k * 50, 560 - 100, 50, 71));
  p.drawImage(QRectF(620, 475, 40, 40), art::DrawNamed("Time_Img", QSize(40, 40), 1));
  put(126, QRectF(8, 104, 80, 79));
  p.drawImage(QRectF(6, 193, 36, 36), art::DrawNamed("Host", QSize(36, 36), 1));
  put(163, QRectF(480, 330, 50, 55));
  put(165, QRectF(535, 330, 50, 55));
  put(1822, QRectF(140, 300, 90, 67));
  // Avatars and badges by the seats, the button bar at the bottom right.
  put(191, QRectF(20, 560, 85, 90));
  put(403, QRectF(20, 250, 85, 90));
  put(196, QRectF(930, 250, 85, 90));
  put(405, QRectF(700, 20, 85, 90));
  put(908, QRectF(20, 530, 38, 31));
  for (int k = 0; k < 8; ++k) put(103 + 2 * k, QRectF(560 + (k % 4) * 60, 20 + (k / 4) * 32, 55, 31));
  p.end();
  return table;
}

}  // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  // --crop IN OUT X Y W H ZOOM: a magnified part of a sheet, for close looks.
  if (argc == 9 && QString(argv[1]) == "--crop") {
    const QImage in(QString::fromLocal8Bit(argv[2]));
    const QRect r(atoi(argv[4]), atoi(argv[5]), atoi(argv[6]), atoi(argv[7]));
    const double z = atof(argv[8]);
    return in.copy(r).scaled(r.size() * z, Qt::KeepAspectRatio, Qt::FastTransformation)
                   .save(QString::fromLocal8Bit(argv[3]))
               ? 0
               : 1;
  }
  const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
  QDir().mkpath(outDir);
  QTextStream out(stdout);

  // Tile sampler: scale 1 above, the small-screen scale below.
  const QImage big = TileSampler(1.0, "Tiles at scale 1 (left: as drawn; right: as the table shows them)");
  const QImage small = TileSampler(0.78125, "Tiles at scale 0.78125");
  QImage sampler = Sheet(std::max(big.width(), small.width()), big.height() + small.height(), kFelt);
  {
    QPainter p(&sampler);
    p.drawImage(0, 0, big);
    p.drawImage(0, big.height(), small);
  }
  sampler.save(outDir + "/tile-sampler.png");
  out << "wrote " << outDir << "/tile-sampler.png\n";

  // Contact sheet of every other picture (drawn at 2x, shown at 1x).
  std::vector<Item> items;
  int missing = 0;
  int problems = 0;
  auto check = [&](const QString &what, QSize sz, auto draw) {
    // Tiny sizes must not upset the painters either.
    for (QSize tiny : {QSize(1, 1), QSize(3, 2)})
      if (draw(tiny, 1).size() != tiny) {
        out << "PROBLEM " << what << ": wrong size at " << tiny.width() << "x" << tiny.height() << "\n";
        ++problems;
      }
    const QImage x2 = draw(sz, kHiDpi);
    if (!Check(out, what, sz, draw(sz, 1), draw(sz, 1), x2)) ++problems;
    return x2;
  };
  for (int id = 201; id <= 380; ++id) {
    const int k = (id - 201) % 36, block = (id - 201) / 36;
    if (k < 7) {  // no picture at these offsets
      if (!art::Draw(id, TileSize(block, 9), 1).isNull()) {
        out << "PROBLEM " << id << ": a picture where there must be none\n";
        ++problems;
      }
      continue;
    }
    items.push_back({QString::number(id), check(QString::number(id), TileSize(block, k),
                                                [id](QSize s, int sc) { return art::Draw(id, s, sc); })});
  }
  for (const Range &r : kRanges) {
    for (int id = r.first; id <= r.last; ++id) {
      QSize sz = r.size;
      if (sz.isEmpty()) sz = QSize(200, 40);
      const std::vector<QImage> frames = art::DrawFrames(id, sz, kHiDpi);
      QImage img = art::Draw(id, sz, kHiDpi);
      if (!img.isNull())
        check(QString::number(id), sz, [id](QSize s, int sc) { return art::Draw(id, s, sc); });
      if (!frames.empty()) {
        const std::vector<QImage> a = art::DrawFrames(id, sz, 1), b = art::DrawFrames(id, sz, 1);
        if (a.size() != frames.size() || b.size() != frames.size()) {
          out << "PROBLEM " << id << ": frame counts differ between drawings\n";
          ++problems;
        } else {
          for (size_t f = 0; f < frames.size(); ++f)
            if (!Check(out, QString("%1 frame %2").arg(id).arg(f), sz, a[f], b[f], frames[f])) ++problems;
        }
      }
      if (img.isNull()) {
        ++missing;
        if (getenv("MJ_ART_LIST_MISSING")) out << "no art: " << id << "\n";
        continue;
      }
      QString label = QString::number(id);
      if (frames.size() > 1) label += QString(" (%1 fr)").arg(frames.size());
      items.push_back({label, img});
    }
  }
  for (const art::NamedPicture &n : art::NamedPictures()) {
    const QImage img = art::DrawNamed(n.name, n.size, kHiDpi);
    if (!img.isNull())
      check(n.name, n.size, [&n](QSize s, int sc) { return art::DrawNamed(n.name, s, sc); });
    if (img.isNull()) {
      ++missing;
      continue;
    }
    items.push_back({n.name, img});
  }
  // Every frame of the animated pictures, one row per picture.
  std::vector<Item> frames;
  for (int id : {420, 668, 669, 670, 671, 672, 673, 674, 675, 676, 677, 678, 679, 680, 681, 682, 683, 684, 685}) {
    const QSize sz = id == 420 ? QSize(150, 143) : QSize(85, 85);
    const std::vector<QImage> all = art::DrawFrames(id, sz, kHiDpi);
    for (size_t f = 0; f < all.size(); ++f)
      frames.push_back({QString("%1.%2").arg(id).arg(f), all[f]});
  }
  const QImage anim = Contact("Animated pictures, every frame (id.frame)", frames, 1600, 0.75);
  anim.save(outDir + "/art-animations.png");
  TableMock().save(outDir + "/table-mock.png");
  out << "wrote " << outDir << "/table-mock.png\n";
  out << "wrote " << outDir << "/art-animations.png\n";

  const QImage overview = Contact("Pictures (id or name), drawn at 2x, shown at 1x", items, 1600, 1.0);
  overview.save(outDir + "/art-overview.png");
  out << "wrote " << outDir << "/art-overview.png (" << items.size() << " pictures, " << missing
      << " without art)\n";
  if (problems > 0) out << problems << " pictures with problems\n";
  return problems > 0 ? 1 : 0;
}
