// Compares rendered pictures the way a player would see them: decoded
// pixels (every frame of an animation) that agree within a small tolerance,
// never the encoded bytes. Rasterising text, gradients and antialiased edges
// may round a level differently on another CPU or library build, while a
// moved, recoloured, resized or missing picture still shows up.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

namespace mj::test {

// How closely two renderings must agree. A pixel agrees when each of its
// premultiplied channels (alpha included) is within 'channel' levels.
// Rounding may put a few pixels further off: up to 'nearFloor' +
// 'nearShare' of a picture's pixels may be off by up to 'near' levels (a GIF
// palette shifts a little), and up to 'farFloor' + 'farShare' by more (an
// edge pixel crosses a threshold such as GIF transparency). A moved,
// recoloured or redrawn shape puts many pixels far off and fails.
struct ImageTolerance {
  int channel = 8;  // about 3 % of the range
  int near = 48;
  double nearShare = 0.005;
  int nearFloor = 2;
  double farShare = 0.0005;
  int farFloor = 2;
};

// Where two pictures of one size disagree.
struct ImageDifference {
  qint64 beyondChannel = 0;  // pixels off by more than 'channel'
  qint64 beyondNear = 0;     // pixels off by more than 'near'
  int worst = 0;             // the largest channel difference seen anywhere
  QPoint first{-1, -1};      // the first pixel beyond 'channel', in reading order
};
ImageDifference DiffImages(const QImage &a, const QImage &b, const ImageTolerance &tolerance = {});

// Empty when 'got' agrees with 'want'; otherwise what differs (size or
// pixels), in words.
QString CompareImages(const QImage &got, const QImage &want, const ImageTolerance &tolerance = {});

// How closely two large renderings (a sheet of many pictures, a window with
// its text) must agree, area by area. Text drawn with another build of the
// font libraries puts its antialiased edges a little differently (a level
// here, a gamma there, an edge pixel more or less): both pictures are first
// reduced to the averages of 'block' x 'block' pixels, where such edges
// average out, and an average agrees when each of its premultiplied
// channels is within 'channel' levels. The averages are then counted in
// areas of 'area' x 'area' of them, so that a change confined to one small
// picture of a sheet of millions of pixels is not lost in the whole: an
// area may hold at most 'perArea' averages that disagree. A block of 1
// compares pixel by pixel, for pictures drawn with no font library's
// rasteriser (only rounding then differs).
struct AreaTolerance {
  int block = 4;
  int channel = 32;  // about 12 % of the range
  int area = 16;     // 64 x 64 pixels with blocks of 4
  int perArea = 2;
};

// Where two pictures of one size disagree, area by area.
struct AreaDifference {
  qint64 blocks = 0;     // averages off by more than 'channel'
  int worstArea = 0;     // the most such averages in one area
  QRect worstAreaRect;   // that area, in pixels
  int worst = 0;         // the largest channel difference of an average
};
AreaDifference DiffImagesByArea(const QImage &a, const QImage &b, const AreaTolerance &tolerance = {});

// Empty when 'got' agrees with 'want' area by area; otherwise what differs
// (size, or where), in words.
QString CompareImagesByArea(const QImage &got, const QImage &want, const AreaTolerance &tolerance = {});

// Every frame of a picture file as the image reader composes it (one for a
// still picture). Empty, with the reason in 'error', when it cannot be read.
std::vector<QImage> ReadFrames(const QString &path, QString *error = nullptr);

// Empty when two files show the same picture: the same frame count, each
// frame agreeing as above. Files that are no pictures (a resource list)
// must be byte-identical.
QString ComparePictureFiles(const QString &got, const QString &want, const ImageTolerance &tolerance = {});

// Compares two folders of pictures, recursively: one line per problem,
// "<relative path>: <what differs>", covering missing and extra files.
QStringList ComparePictureFolders(const QString &got, const QString &want,
                                  const ImageTolerance &tolerance = {});

// The files under 'root' (recursively) as sorted relative paths.
QStringList FilesUnder(const QString &root);

// Pixels that show 'ink' laid over 'background' with at least 'coverage'
// (0-1) of its strength, within 'channel' levels on the premultiplied
// channels: rendered text counted without relying on any pixel being exactly
// its colour, as antialiasing and hinting differ between machines.
int CountInk(const QImage &image, const QColor &ink, const QColor &background, double coverage = 0.4,
             int channel = 32);

}  // namespace mj::test
