// mj-picgen: draws every picture of the client's inventory, at 1x and 2x,
// and writes them with the resource list the build compiles.
//
//   mj-picgen <output folder>
//
// Each picture comes from the art module when it has art for the id, and is
// otherwise a labelled placeholder. The same inputs give the same bytes.
#include "art.h"
#include "art_paint.h"
#include "gif_writer.h"
#include "media/picture_inventory.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QTextStream>
#include <cstdio>

namespace {

using mj::PictureEntry;
using mj::PictureFormat;

QString TileLabel(int id) {
  const int k = (id - 201) % 36;
  if (k == 7) return QStringLiteral("背");
  if (k == 8) return QStringLiteral("墙");
  static const char *const kSuits[] = {"", "条", "万", "筒"};
  return QString::number(k % 9 + 1) + QString::fromUtf8(kSuits[k / 9]);
}

// A caption saying what the picture shows.
QString LabelFor(const PictureEntry &e, int id) {
  static const char *const kBar[] = {"聊天", "开始", "继续", "设置", "隐藏", "成绩", "历史", "规则", "退出"};
  static const char *const kDlg[] = {"确定", "确定", "取消", "取消", "关", "开", "普通话", "方言"};
  static const char *const kWords[] = {"补", "吃", "碰", "杠", "暗杠", "杠", "杠", "开杠", "胡"};
  if (id >= 208 && id <= 380) return TileLabel(id);
  if (id >= 103 && id <= 120) return QString::fromUtf8(kBar[(id - 103) / 2]);
  if (id >= 381 && id <= 398) return QString::fromUtf8(kBar[(id - 381) / 2]);
  if (id >= 130 && id <= 137) return QString::fromUtf8(kDlg[id - 130]);
  if (id >= 600 && id <= 605) return QString::number(id - 599);
  if (id >= 161 && id <= 166) return QString::number(id - 160);
  if (id >= 1810 && id <= 1848) return QString::fromUtf8(kWords[(id - 1810) % 10]);
  return QString::fromUtf8(e.label);
}

QColor BaseColour(int id) { return QColor::fromHsv((id * 47) % 360, 110, 200); }

// Draws text centred in rect, as large as fits, from the font's outlines.
void DrawFitted(QPainter &p, const QRectF &rect, const QString &text, const QColor &colour) {
  const qreal h = std::max<qreal>(4, std::min(rect.height() * 0.6, 40.0));
  const QRectF box(rect.left() + 1, rect.center().y() - h / 2, std::max<qreal>(1, rect.width() - 2), h);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  art::DrawText(p, box, text, colour);
  p.restore();
}

QImage NewCanvas(QSize size, int scale) {
  QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  return image;
}

// A labelled placeholder; frame > 0 marks the frames of an animation.
QImage Placeholder(const PictureEntry &e, int id, int scale, int frame, int frames) {
  const QSize size(e.width, e.height);
  QImage image = NewCanvas(size, scale);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QRectF r(0, 0, size.width(), size.height());
  p.fillRect(r, BaseColour(id));
  p.setPen(QPen(BaseColour(id).darker(180), 1));
  p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
  const bool small = size.height() < 24;
  QRectF labelRect = small ? r : QRectF(0, 0, r.width(), r.height() * 0.62);
  DrawFitted(p, labelRect, LabelFor(e, id), Qt::black);
  if (!small) DrawFitted(p, QRectF(0, r.height() * 0.62, r.width(), r.height() * 0.36), QString::number(id),
                         QColor(40, 40, 40));
  if (frames > 1) {
    // A marker that runs round the edge, so the animation visibly moves.
    const qreal t = static_cast<qreal>(frame) / frames;
    const qreal x = 3 + (r.width() - 9) * t;
    p.fillRect(QRectF(x, r.height() - 6, 6, 4), Qt::white);
  }
  return image;
}

// A sprite sheet: each cell labelled with its cell number (digits for the
// digit sheets), on a transparent background.
QImage SheetPlaceholder(const PictureEntry &e, int id, int scale) {
  QImage image = NewCanvas(QSize(e.width, e.height), scale);
  QPainter p(&image);
  const int cw = e.width / e.cellsX;
  const int ch = e.height / e.cellsY;
  const QString label = QString::fromUtf8(e.label);
  const bool digits = label == QStringLiteral("0123456789");
  for (int i = 0; i < e.cellsX * e.cellsY; ++i) {
    const QRectF cell((i % e.cellsX) * cw, (i / e.cellsX) * ch, cw, ch);
    QColor fill = BaseColour(id + i);
    fill.setAlpha(digits ? 0 : 200);
    p.fillRect(cell, fill);
    p.setPen(QPen(QColor(255, 220, 0, 255), 1));
    if (!digits) p.drawRect(cell.adjusted(0.5, 0.5, -0.5, -0.5));
    const QString text = digits ? QString::number(i) : label + QString::number(i);
    DrawFitted(p, cell, text, digits ? QColor(255, 210, 0) : Qt::black);
  }
  return image;
}

QByteArray Encode(const QImage &image, const char *format, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  // Straight alpha made here, not by the writer's own conversion (see
  // art::StraightAlpha).
  QImage plain = art::StraightAlpha(image);
  if (format == QByteArray("jpeg")) {
    // A JPEG keeps no transparency: what the picture leaves clear (a
    // button's rounded corners) shows the table's felt near its right edge,
    // where the JPEG buttons stand, not black.
    QImage ground(plain.size(), QImage::Format_RGB32);
    ground.fill(QColor(19, 92, 52));
    QPainter p(&ground);
    p.drawImage(0, 0, plain);
    p.end();
    plain = ground;
  }
  if (!writer.write(plain)) return {};
  return bytes;
}

bool WriteFile(const QString &path, const QByteArray &bytes) {
  if (bytes.isEmpty()) return false;
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Frame delay of the animations, in hundredths of a second.
constexpr int kFrameDelayCs = 10;

// The art module's pictures must have the inventory's size at the scale
// (and an animation its frame count); anything else is refused loudly, as
// the client and its tests rely on those sizes.
bool FitsInventory(const std::vector<QImage> &frames, const PictureEntry &e, int id, int scale) {
  const QSize want = QSize(e.width, e.height) * scale;
  for (const QImage &f : frames) {
    if (f.size() != want) {
      std::fprintf(stderr, "mj-picgen: art for %d @%dx is %dx%d, expected %dx%d\n", id, scale, f.width(),
                   f.height(), want.width(), want.height());
      return false;
    }
  }
  if (static_cast<int>(frames.size()) != e.frames) {
    std::fprintf(stderr, "mj-picgen: art for %d has %zu frames, expected %d\n", id, frames.size(), e.frames);
    return false;
  }
  return true;
}

// The picture's frames: the art module's, or placeholders.
std::vector<QImage> DrawPicture(const PictureEntry &e, int id, int scale, bool *ok) {
  const QSize size(e.width, e.height);
  std::vector<QImage> frames;
  if (e.frames > 1) {
    frames = art::DrawFrames(id, size, scale);
  } else if (QImage image = art::Draw(id, size, scale); !image.isNull()) {
    frames.push_back(image);
  }
  if (!frames.empty()) {
    *ok = FitsInventory(frames, e, id, scale);
    return frames;
  }
  *ok = true;
  for (int i = 0; i < e.frames; ++i) {
    frames.push_back(e.format == PictureFormat::Png ? SheetPlaceholder(e, id, scale)
                                                    : Placeholder(e, id, scale, i, e.frames));
  }
  return frames;
}

QByteArray MakePicture(const PictureEntry &e, int id, int scale) {
  bool ok = false;
  const std::vector<QImage> frames = DrawPicture(e, id, scale, &ok);
  if (!ok) return {};
  switch (e.format) {
    case PictureFormat::Png: return Encode(frames.front(), "png", -1);
    case PictureFormat::Jpeg: return Encode(frames.front(), "jpeg", 88);
    case PictureFormat::Gif: break;
  }
  return picgen::EncodeGif(frames, kFrameDelayCs, e.frames > 1);
}

const char *Extension(PictureFormat f) {
  switch (f) {
    case PictureFormat::Gif: return "gif";
    case PictureFormat::Jpeg: return "jpg";
    case PictureFormat::Png: return "png";
  }
  return "";
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: mj-picgen <output folder>\n");
    return 2;
  }
  if (!art::OutlineFontLoaded()) {
    std::fprintf(stderr, "mj-picgen: cannot load the font %s\n", art::kOutlineFontFile);
    return 1;
  }

  const QDir out(QString::fromLocal8Bit(argv[1]));
  if (!out.mkpath(QStringLiteral("GIF")) || !out.mkpath(QStringLiteral("CUSTOM")) ||
      !out.mkpath(QStringLiteral("NAMED"))) {
    std::fprintf(stderr, "mj-picgen: cannot create %s\n", argv[1]);
    return 1;
  }

  QString qrc;
  QTextStream list(&qrc);
  list << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/pictures\">\n";
  int written = 0;
  for (const PictureEntry &e : mj::PictureInventory()) {
    const QString type = mj::PictureResourceType(e);
    for (int id = e.first; id <= e.last; ++id) {
      for (int scale : {1, 2}) {
        const QString alias = type + u'/' + QString::number(id) + (scale == 2 ? QStringLiteral("@2x") : QString());
        const QString file = alias + u'.' + QString::fromLatin1(Extension(e.format));
        if (!WriteFile(out.filePath(file), MakePicture(e, id, scale))) {
          std::fprintf(stderr, "mj-picgen: cannot write %s\n", qPrintable(file));
          return 1;
        }
        list << "  <file alias=\"" << alias << "\">" << file << "</file>\n";
        ++written;
      }
    }
  }
  // The windows' own pictures, by name (PNG).
  for (const art::NamedPicture &n : art::NamedPictures()) {
    for (int scale : {1, 2}) {
      const QImage image = art::DrawNamed(n.name, n.size, scale);
      if (image.isNull() || image.size() != n.size * scale) {
        std::fprintf(stderr, "mj-picgen: no picture of the right size for %s\n", qPrintable(n.name));
        return 1;
      }
      const QString alias = QStringLiteral("NAMED/") + n.name + (scale == 2 ? QStringLiteral("@2x") : QString());
      const QString file = alias + QStringLiteral(".png");
      if (!WriteFile(out.filePath(file), Encode(image, "PNG", -1))) {
        std::fprintf(stderr, "mj-picgen: cannot write %s\n", qPrintable(file));
        return 1;
      }
      list << "  <file alias=\"" << alias << "\">" << file << "</file>\n";
      ++written;
    }
  }
  list << "</qresource>\n</RCC>\n";
  list.flush();
  if (!WriteFile(out.filePath(QStringLiteral("pictures.qrc")), qrc.toUtf8())) {
    std::fprintf(stderr, "mj-picgen: cannot write pictures.qrc\n");
    return 1;
  }
  std::printf("mj-picgen: %d files in %s\n", written, argv[1]);
  return 0;
}
