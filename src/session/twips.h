// Twips, the coordinate unit of the main window's chrome and side windows:
// 15 twips to a pixel. The table itself is laid out in pixels.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QtMath>

namespace mj {

constexpr int kTwipsPerPixel = 15;

constexpr int PixelsToTwips(int px) { return px * kTwipsPerPixel; }
inline int TwipsToPixels(double tw) { return qRound(tw / kTwipsPerPixel); }

inline QPoint TwipsToPixels(QPointF tw) { return {TwipsToPixels(tw.x()), TwipsToPixels(tw.y())}; }
inline QSize TwipsToPixels(QSize tw) { return {TwipsToPixels(tw.width()), TwipsToPixels(tw.height())}; }
inline QRect TwipsToPixels(const QRectF &tw) {
  return {TwipsToPixels(tw.x()), TwipsToPixels(tw.y()), TwipsToPixels(tw.width()), TwipsToPixels(tw.height())};
}
inline QPoint PixelsToTwips(QPoint px) { return px * kTwipsPerPixel; }
inline QSize PixelsToTwips(QSize px) { return px * kTwipsPerPixel; }
inline QRect PixelsToTwips(const QRect &px) {
  return {px.x() * kTwipsPerPixel, px.y() * kTwipsPerPixel, px.width() * kTwipsPerPixel,
          px.height() * kTwipsPerPixel};
}

}  // namespace mj
