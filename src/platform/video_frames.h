// Video frames as the table keeps them (a 24-bit BMP file's bytes) and as
// they travel to the relay (JPEG). Every picture from outside is measured
// before it is decoded.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace mj {

constexpr int kVideoFrameMaxWidth = 640;
constexpr int kVideoFrameMaxHeight = 480;
// A received picture larger than this is not decoded.
constexpr qsizetype kVideoWirePictureMaxBytes = 64 * 1024;
constexpr int kVideoJpegQuality = 65;
// The camera's frame size.
constexpr QSize kVideoFrameSize{160, 120};

// The BMP frame as JPEG for the wire; empty when it is no BMP within
// 640 x 480.
QByteArray BmpFrameToJpeg(const QByteArray &bmp);
// A received JPEG as a 24-bit BMP frame; empty when it is larger than
// 64 KiB or 640 x 480, or not a JPEG.
QByteArray JpegToBmpFrame(const QByteArray &jpeg);
// The picture as a 24-bit BMP file's bytes.
QByteArray ImageToBmpFrame(const QImage &image);
// The picture a BMP frame holds; null when it is no BMP within 640 x 480.
QImage BmpFrameToImage(const QByteArray &bmp);

// Eight vertical colour bars (white, yellow, cyan, green, magenta, red,
// blue, black) for the test-pattern camera.
QImage VideoTestPattern(QSize size = kVideoFrameSize);
// The colour of bar i (0 to 7).
QRgb VideoTestBarColour(int i);

}  // namespace mj
