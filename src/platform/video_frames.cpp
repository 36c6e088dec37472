/*
 * Turns video pictures between BMP bytes, JPEG bytes and QImage, and draws the test bars. Both
 * decoding directions pass through ReadChecked, which refuses anything over 640 x 480 before its
 * pixels are decoded. Failed decoding comes back as a null image or empty bytes.
 */
#include "platform/video_frames.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace mj {

namespace {

bool FitsFrame(QSize s) {
  return s.isValid() && s.width() <= kVideoFrameMaxWidth && s.height() <= kVideoFrameMaxHeight;
}

// Reads a picture of the given format, measuring it first.
QImage ReadChecked(const QByteArray &bytes, const char *format) {
  QBuffer buf;
  buf.setData(bytes);
  if (!buf.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buf, format);
  // With detection off, bytes that are not of the named format fail here rather than reach another
  // decoder.
  reader.setAutoDetectImageFormat(false);
  reader.setDecideFormatFromContent(false);
  // A size the reader cannot tell is invalid, so it is refused too.
  if (!reader.canRead() || !FitsFrame(reader.size())) return {};
  QImage img = reader.read();
  if (img.isNull() || !FitsFrame(img.size())) return {};
  return img;
}

}  // namespace

QImage BmpFrameToImage(const QByteArray &bmp) { return ReadChecked(bmp, "bmp"); }

QByteArray ImageToBmpFrame(const QImage &image) {
  QByteArray out;
  QBuffer buf(&out);
  buf.open(QIODevice::WriteOnly);
  // RGB888 makes the file 24 bits per pixel whatever the image held.
  image.convertToFormat(QImage::Format_RGB888).save(&buf, "BMP");
  return out;
}

QByteArray BmpFrameToJpeg(const QByteArray &bmp) {
  const QImage img = BmpFrameToImage(bmp);
  if (img.isNull()) return {};
  QByteArray out;
  QBuffer buf(&out);
  buf.open(QIODevice::WriteOnly);
  QImageWriter writer(&buf, "jpeg");
  writer.setQuality(kVideoJpegQuality);
  if (!writer.write(img.convertToFormat(QImage::Format_RGB888))) return {};
  return out;
}

QByteArray JpegToBmpFrame(const QByteArray &jpeg) {
  if (jpeg.isEmpty() || jpeg.size() > kVideoWirePictureMaxBytes) return {};
  const QImage img = ReadChecked(jpeg, "jpeg");
  if (img.isNull()) return {};
  return ImageToBmpFrame(img);
}

QRgb VideoTestBarColour(int i) {
  static constexpr QRgb kBars[8] = {0xffffffff, 0xffffff00, 0xff00ffff, 0xff00ff00,
                                    0xffff00ff, 0xffff0000, 0xff0000ff, 0xff000000};
  return kBars[static_cast<unsigned>(i) % 8];
}

QImage VideoTestPattern(QSize size) {
  QImage img(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
    // At width 160 a bar is 20 pixels: x = 19 gives bar 0, x = 20 bar 1.
    for (int x = 0; x < size.width(); ++x) line[x] = VideoTestBarColour(x * 8 / size.width());
  }
  return img;
}

}  // namespace mj
