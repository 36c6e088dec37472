// Small painting kit shared by the artwork: canvases, the one art font,
// outlined text fitted into a box, soft shadows and glossy panels.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QString>

namespace art {

// A transparent canvas of 'size' logical pixels at 'scale' device pixels per
// logical pixel; a painter on it works in logical pixels.
QImage NewCanvas(QSize size, int scale);
// Hands a finished canvas back as plain ARGB32 with a pixel ratio of 1.
QImage Finish(QImage img);
// The picture with straight (not premultiplied) alpha, each channel rounded
// exactly with integers. QImage's own conversion divides by alpha with the
// processor's approximate reciprocal on x86 (one Newton step after rcpps),
// whose last bits differ between processor models: semi-transparent pixels
// would then round one level apart from machine to machine.
QImage StraightAlpha(const QImage &image);
// Antialiased painter on the canvas.
void Begin(QPainter &p, QImage &img);

// Runs paint(QPainter &, QSizeF logicalSize) on a fresh canvas and hands the
// finished picture back.
template <typename F>
QImage Paint(QSize size, int scale, F &&paint) {
  QImage img = NewCanvas(size, scale);
  QPainter p;
  Begin(p, img);
  paint(p, QSizeF(size));
  p.end();
  return Finish(img);
}

// The bundled CJK font file; every text of the artwork is drawn from its
// outlines. OutlineFontLoaded() tells whether it could be read.
inline constexpr const char *kOutlineFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
bool OutlineFontLoaded();

// The outline of 'text' in the bundled font, scaled to fit 'box' (centred);
// 'stretch' lets the glyphs be widened or narrowed by up to that factor to
// fill the box. The outlines are read from the font file itself at its design
// size without hinting, so the same text gives the same shape on any machine.
// With 'ref' set, the scale and the centre come from the outline of 'ref'
// (e.g. "九"), so that short glyphs like "一" keep their place in the cell.
QPainterPath TextPath(const QString &text, const QRectF &box, qreal stretch = 1.0,
                      const QString &ref = QString());
// The outline of one line of 'text' in the bundled font at 'pixelSize',
// from the font file alone as above, centred in 'box' by its advance and
// the font's ascent and descent, as a label lays out its line.
QPainterPath TextLine(const QString &text, qreal pixelSize, const QRectF &box);
// Fills 'text' fitted into 'box', with an optional outline drawn beneath.
void DrawText(QPainter &p, const QRectF &box, const QString &text, const QColor &fill,
              const QColor &outline = QColor(0, 0, 0, 0), qreal outlineWidth = 0,
              qreal stretch = 1.0, const QString &ref = QString());

// Fills a text outline, with an optional outline drawn beneath.
void FillText(QPainter &p, const QPainterPath &path, const QColor &fill,
              const QColor &outline = QColor(0, 0, 0, 0), qreal outlineWidth = 0);

QColor Mix(const QColor &a, const QColor &b, qreal t);
QColor Lighter(const QColor &c, qreal t);  // towards white
QColor Darker(const QColor &c, qreal t);   // towards black

// A soft shadow of 'shape' moved by 'offset', 'spread' pixels wide.
void SoftShadow(QPainter &p, const QPainterPath &shape, QPointF offset, qreal spread,
                int alpha = 90);

// A rounded panel with a vertical gradient, a light top gloss and a border.
void GlossPanel(QPainter &p, const QRectF &r, qreal radius, const QColor &base,
                const QColor &border, bool gloss = true);

// A five-pointed star centred on 'c' with outer radius 'r'.
QPainterPath StarPath(QPointF c, qreal r);

// A round gem: soft shadow, a radial gradient of 'col' lit from the upper
// left and a rim of 'rimWidth' in 'rim'. 'light' is how much lighter the lit
// side is.
void GemDisc(QPainter &p, QPointF c, qreal radius, const QColor &col, const QColor &rim, qreal rimWidth,
             qreal light = 0.4);

// A speech bubble filling 'size' whose tail points to table side 'side'
// (0 down, 1 left, 2 up, 3 right); an oval body when 'oval', else a rounded
// rectangle. '*body' receives the body's rectangle.
QPainterPath SpeechBubble(QSizeF size, int side, bool oval, QRectF *body);

// Button state shared by the captioned buttons.
enum class BtnState { Normal, Hover, Pressed, Disabled };
// A captioned button filling 'size' in the colour 'base'.
void CaptionButton(QPainter &p, QSizeF size, const QString &caption, const QColor &base,
                   BtnState state);

}  // namespace art
