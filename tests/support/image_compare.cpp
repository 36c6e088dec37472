/*
 * Compares pictures by decoded pixels and words the result as text, where an empty string or list
 * means agreement. Folders are matched by relative path, files of the same name are read frame by
 * frame, and each pair of frames is measured in premultiplied ARGB. Pixel comparison weighs the
 * counts of differing pixels against the picture's size, while area comparison averages blocks and
 * judges the worst area. CountInk works on a single picture and measures how far each pixel lies
 * between two colours.
 */
#include "support/image_compare.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace mj::test {
namespace {

// More frames than any picture of the client has; a reader that keeps
// answering past it is treated as broken rather than looped on.
constexpr int kMaxFrames = 1000;

// Takes the largest of the four differences, not their sum: 8 levels off in both red and blue is a
// gap of 8.
int ChannelGap(QRgb a, QRgb b) {
  return std::max({std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

QString SizeText(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

QByteArray Bytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Asks the image reader for the format; a file that cannot be opened has none and so counts as no
// picture.
bool IsPicture(const QString &path) { return !QImageReader::imageFormat(path).isEmpty(); }

}  // namespace

ImageDifference DiffImages(const QImage &a, const QImage &b, const ImageTolerance &tolerance) {
  ImageDifference d;
  // The untouched result has zero counts, just like a perfect match, so callers must compare the
  // sizes themselves first.
  if (a.size() != b.size()) return d;
  // One shared 32-bit format lets the rows be read as QRgb, and premultiplying makes fully
  // transparent pixels equal whatever colour they carried.
  const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < pa.height(); ++y) {
    const auto *ra = reinterpret_cast<const QRgb *>(pa.constScanLine(y));
    const auto *rb = reinterpret_cast<const QRgb *>(pb.constScanLine(y));
    for (int x = 0; x < pa.width(); ++x) {
      const int gap = ChannelGap(ra[x], rb[x]);
      d.worst = std::max(d.worst, gap);
      if (gap > tolerance.channel) {
        if (d.beyondChannel == 0) d.first = QPoint(x, y);
        ++d.beyondChannel;
      }
      // With the default limits a gap of 60 counts in both totals, a gap of 20 in beyondChannel
      // alone.
      d.beyondNear += gap > tolerance.near;
    }
  }
  return d;
}

QString CompareImages(const QImage &got, const QImage &want, const ImageTolerance &tolerance) {
  // Two null pictures have equal sizes and no differing pixels, so without this test they would
  // pass as a match.
  if (got.isNull() || want.isNull()) return QStringLiteral("no picture to compare");
  if (got.size() != want.size()) {
    return QStringLiteral("size %1, expected %2").arg(SizeText(got.size()), SizeText(want.size()));
  }
  const ImageDifference d = DiffImages(got, want, tolerance);
  const qint64 pixels = static_cast<qint64>(got.width()) * got.height();
  // The share is rounded down before the floor is added: 64x64 is 4096 pixels, so the defaults
  // allow 2 + 20 = 22 beyond 'channel' and 2 + 2 = 4 beyond 'near'.
  auto allowed = [pixels](int floor, double share) {
    return floor + static_cast<qint64>(std::floor(static_cast<double>(pixels) * share));
  };
  if (d.beyondChannel <= allowed(tolerance.nearFloor, tolerance.nearShare) &&
      d.beyondNear <= allowed(tolerance.farFloor, tolerance.farShare)) {
    return {};
  }
  return QStringLiteral("%1 of %2 pixels differ by more than %3 levels, %4 by more than %5 (up to %6, the first at %7,%8)")
      .arg(d.beyondChannel)
      .arg(pixels)
      .arg(tolerance.channel)
      .arg(d.beyondNear)
      .arg(tolerance.near)
      .arg(d.worst)
      .arg(d.first.x())
      .arg(d.first.y());
}

AreaDifference DiffImagesByArea(const QImage &a, const QImage &b, const AreaTolerance &tolerance) {
  AreaDifference d;
  const int block = tolerance.block, side = tolerance.block * tolerance.area;
  if (a.size() != b.size() || a.isNull() || block < 1 || tolerance.area < 1) return d;
  const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Both divisions round up so that a partial block or area at the right edge gets its own entry:
  // a width of 130 with the defaults gives 33 blocks and 3 areas.
  const int blocksWide = (pa.width() + block - 1) / block;
  const int areasWide = (blocksWide + tolerance.area - 1) / tolerance.area;
  // One row of blocks at a time: the channel sums of both pictures (a last
  // partial block averages what it holds), and the count of each area of
  // the current row of areas.
  std::vector<std::array<qint64, 8>> sums(static_cast<std::size_t>(blocksWide));
  std::vector<int> counts(static_cast<std::size_t>(areasWide));
  for (int top = 0; top < pa.height(); top += block) {
    // Counts carry over from one row of blocks to the next and restart only where a new row of
    // areas begins, every 64 pixels with the defaults.
    if (top % side == 0) std::fill(counts.begin(), counts.end(), 0);
    std::fill(sums.begin(), sums.end(), std::array<qint64, 8>{});
    const int rows = std::min(block, pa.height() - top);
    for (int y = top; y < top + rows; ++y) {
      const auto *ra = reinterpret_cast<const QRgb *>(pa.constScanLine(y));
      const auto *rb = reinterpret_cast<const QRgb *>(pb.constScanLine(y));
      for (int x = 0; x < pa.width(); ++x) {
        auto &c = sums[static_cast<std::size_t>(x / block)];
        c[0] += qAlpha(ra[x]), c[1] += qRed(ra[x]), c[2] += qGreen(ra[x]), c[3] += qBlue(ra[x]);
        c[4] += qAlpha(rb[x]), c[5] += qRed(rb[x]), c[6] += qGreen(rb[x]), c[7] += qBlue(rb[x]);
      }
    }
    for (int bx = 0; bx < blocksWide; ++bx) {
      const auto &c = sums[static_cast<std::size_t>(bx)];
      // The pixels this block really holds, at least one: at a width of 130 the last block of 4
      // starts at 128 and has 2 columns.
      const qint64 n = static_cast<qint64>(std::min(block, pa.width() - bx * block)) * rows;
      int gap = 0;
      for (std::size_t i = 0; i < 4; ++i) {
        // Adding n / 2 rounds each average to the nearest level: a sum of 40 over 16 pixels gives
        // 3, not 2.
        gap = std::max(gap, static_cast<int>(std::abs((c[i] + n / 2) / n - (c[i + 4] + n / 2) / n)));
      }
      d.worst = std::max(d.worst, gap);
      if (gap <= tolerance.channel) continue;
      ++d.blocks;
      int &count = counts[static_cast<std::size_t>(bx / tolerance.area)];
      // Strictly greater, so among areas with equal counts the first to reach that count is kept.
      // Its rectangle is clipped because edge areas can reach past the picture.
      if (++count > d.worstArea) {
        d.worstArea = count;
        d.worstAreaRect = QRect((bx / tolerance.area) * side, (top / side) * side, side, side).intersected(pa.rect());
      }
    }
  }
  return d;
}

QString CompareImagesByArea(const QImage &got, const QImage &want, const AreaTolerance &tolerance) {
  if (got.isNull() || want.isNull()) return QStringLiteral("no picture to compare");
  if (got.size() != want.size()) {
    return QStringLiteral("size %1, expected %2").arg(SizeText(got.size()), SizeText(want.size()));
  }
  const AreaDifference d = DiffImagesByArea(got, want, tolerance);
  // Only the fullest area decides; the total over the whole picture serves the message alone.
  if (d.worstArea <= tolerance.perArea) return {};
  const QRect r = d.worstAreaRect;
  const QString what = tolerance.block == 1 ? QStringLiteral("%1 pixels").arg(d.blocks)
                                            : QStringLiteral("%1 averages of %2x%2 pixels").arg(d.blocks).arg(tolerance.block);
  return QStringLiteral("%1 differ by more than %2 levels (up to %3), %4 of them in the area %5x%6 at %7,%8")
      .arg(what)
      .arg(tolerance.channel)
      .arg(d.worst)
      .arg(d.worstArea)
      .arg(r.width())
      .arg(r.height())
      .arg(r.x())
      .arg(r.y());
}

std::vector<QImage> ReadFrames(const QString &path, QString *error) {
  std::vector<QImage> frames;
  QImageReader reader(path);
  const int count = reader.imageCount();
  if (count > kMaxFrames) {
    if (error) *error = QStringLiteral("%1 frames").arg(count);
    return {};
  }
  // A count of zero or less still tries one read, so an unreadable file fails below with the
  // reader's reason.
  for (int i = 0; i < std::max(1, count); ++i) {
    QImage frame = reader.read();
    if (frame.isNull()) {
      if (error) *error = QStringLiteral("frame %1 unreadable: %2").arg(i + 1).arg(reader.errorString());
      // Frames already read are dropped, since an empty list is how callers recognise failure.
      return {};
    }
    frames.push_back(std::move(frame));
  }
  return frames;
}

QString ComparePictureFiles(const QString &got, const QString &want, const ImageTolerance &tolerance) {
  // The expected file alone decides how both are compared, so a broken picture in 'got' is
  // reported as unreadable, not compared by bytes.
  if (!IsPicture(want)) {
    return Bytes(got) == Bytes(want) ? QString() : QStringLiteral("contents differ");
  }
  QString error;
  const std::vector<QImage> wanted = ReadFrames(want, &error);
  if (wanted.empty()) return QStringLiteral("expected picture unreadable (%1)").arg(error);
  const std::vector<QImage> made = ReadFrames(got, &error);
  if (made.empty()) return QStringLiteral("unreadable (%1)").arg(error);
  // Equal counts are required before the loop, which uses one index for both lists.
  if (made.size() != wanted.size()) {
    return QStringLiteral("%1 frames, expected %2").arg(made.size()).arg(wanted.size());
  }
  for (std::size_t i = 0; i < made.size(); ++i) {
    const QString problem = CompareImages(made[i], wanted[i], tolerance);
    if (!problem.isEmpty()) {
      return made.size() == 1 ? problem : QStringLiteral("frame %1: %2").arg(i + 1).arg(problem);
    }
  }
  return {};
}

QStringList FilesUnder(const QString &root) {
  QStringList out;
  QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) out << QDir(root).relativeFilePath(it.next());
  // Directory iteration has no fixed order; sorting keeps the problem lists built from this
  // repeatable.
  out.sort();
  return out;
}

QStringList ComparePictureFolders(const QString &got, const QString &want, const ImageTolerance &tolerance) {
  const QStringList made = FilesUnder(got);
  const QStringList wanted = FilesUnder(want);
  const QSet<QString> madeSet(made.begin(), made.end());
  const QSet<QString> wantedSet(wanted.begin(), wanted.end());
  QStringList problems;
  // Missing and differing files are reported first, in sorted order, then the extra ones.
  for (const QString &name : wanted) {
    if (!madeSet.contains(name)) {
      problems << name + QStringLiteral(": missing");
      continue;
    }
    const QString problem = ComparePictureFiles(got + u'/' + name, want + u'/' + name, tolerance);
    if (!problem.isEmpty()) problems << name + QStringLiteral(": ") + problem;
  }
  for (const QString &name : made) {
    if (!wantedSet.contains(name)) problems << name + QStringLiteral(": extra file");
  }
  return problems;
}

int CountInk(const QImage &image, const QColor &ink, const QColor &background, double coverage, int channel) {
  const QImage img = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QRgb i = qPremultiply(ink.rgba());
  const QRgb b = qPremultiply(background.rgba());
  const double d[4] = {double(qAlpha(i) - qAlpha(b)), double(qRed(i) - qRed(b)), double(qGreen(i) - qGreen(b)),
                       double(qBlue(i) - qBlue(b))};
  const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2] + d[3] * d[3];
  // Ink and background that are equal once premultiplied give no direction to measure along, and
  // dd would divide by zero below.
  if (dd == 0) return 0;
  int n = 0;
  for (int y = 0; y < img.height(); ++y) {
    const auto *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = row[x];
      const double v[4] = {double(qAlpha(p) - qAlpha(b)), double(qRed(p) - qRed(b)), double(qGreen(p) - qGreen(b)),
                           double(qBlue(p) - qBlue(b))};
      // How far along the way from the background to the ink, and how far off that way.
      const double t = (v[0] * d[0] + v[1] * d[1] + v[2] * d[2] + v[3] * d[3]) / dd;
      double off = 0;
      for (int c = 0; c < 4; ++c) off = std::max(off, std::abs(v[c] - t * d[c]));
      // For black ink on white, a grey of 128 has t = 127/255, about 0.5, and no offset, so it
      // counts at the default 0.4. Pure red has t = 2/3 but lies 170 levels off the line, so it
      // does not.
      n += t >= coverage && off <= channel;
    }
  }
  return n;
}

}  // namespace mj::test
