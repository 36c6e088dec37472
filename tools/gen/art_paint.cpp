/*
 * Builds text outlines, shapes and shaded surfaces with QPainter for the rest of the artwork. A
 * picture starts as a premultiplied canvas, is painted in logical pixels through a painter set up
 * by Begin, and leaves as straight-alpha ARGB32. Text becomes a path first: one cached raw font
 * supplies glyph outlines in font units, which are then scaled into place and filled like other
 * shapes. Larger pieces such as the captioned button are layered from the smaller ones, so the
 * order of the calls decides what covers what. The helpers that change the painter's pen, brush or
 * transform save and restore its state around their work.
 */
#include "art_paint.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QRawFont>
#include <algorithm>
#include <cmath>

namespace art {

QImage NewCanvas(QSize size, int scale) {
  // A scale below 1 counts as 1. A 10 x 5 canvas at scale 2 holds 20 x 10 device pixels.
  const int s = std::max(1, scale);
  QImage img(size.width() * s, size.height() * s, QImage::Format_ARGB32_Premultiplied);
  // A new QImage's pixels are uninitialised, so it must be cleared before anything is blended onto
  // it.
  img.fill(Qt::transparent);
  img.setDevicePixelRatio(s);
  return img;
}

QImage StraightAlpha(const QImage &image) {
  if (image.pixelFormat().premultiplied() != QPixelFormat::Premultiplied) {
    // Nothing to divide: Qt's conversion of a straight format only widens.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // The conversion carries the source's pixel ratio along, so it is reset here; the image built
    // by the loop below starts at 1 anyway.
    out.setDevicePixelRatio(1);
    return out;
  }
  // Between premultiplied formats Qt only widens or copies, never divides.
  const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage out(src.size(), QImage::Format_ARGB32);
  for (int y = 0; y < src.height(); ++y) {
    const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
    auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
    for (int x = 0; x < src.width(); ++x) {
      const int a = qAlpha(in[x]);
      // c * 255 / a, rounded to nearest; a premultiplied channel never exceeds
      // its alpha, the clamp only guards against one that does.
      auto straight = [a](int c) { return std::min(255, (c * 255 + a / 2) / a); };
      // Alpha 0 has to be caught before the division. For alpha 128 and a stored channel of 64 the
      // result is (64 * 255 + 64) / 128 = 128.
      line[x] = a == 0 ? 0u : a == 255 ? in[x] : qRgba(straight(qRed(in[x])), straight(qGreen(in[x])), straight(qBlue(in[x])), a);
    }
  }
  return out;
}

QImage Finish(QImage img) { return StraightAlpha(img); }

void Begin(QPainter &p, QImage &img) {
  // The painter keeps a pointer to the image, so the image must outlive the painting up to
  // p.end().
  p.begin(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::TextAntialiasing);
}

namespace {

// The art font's outlines, read straight from the shipped font file at its
// design size (one pixel per font unit) without hinting: the shapes and the
// advances come from the file alone, not from the machine's font
// configuration, its font matching or its text shaping.
const QRawFont &OutlineFont() {
  static const QRawFont font = [] {
    QRawFont f(QString::fromLatin1(kOutlineFontFile), 100, QFont::PreferNoHinting);
    // The 100 used for loading is provisional: the units per em are known only once the file is
    // open. An invalid font is returned as it is, so callers have to test isValid().
    if (f.isValid()) f.setPixelSize(f.unitsPerEm());
    return f;
  }();
  return font;
}

// The outline of 'text' on a base line through the origin, glyph after
// glyph by the font's own (kerned) advances; 'advance', when given, gets
// the pen's travel along the line.
QPainterPath Outline(const QString &text, qreal *advance = nullptr) {
  const QRawFont &font = OutlineFont();
  QPainterPath path;
  // Leaves '*advance' untouched, so a caller must set it beforehand.
  if (!font.isValid()) return path;
  const QList<quint32> glyphs = font.glyphIndexesForString(text);
  const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
  QPointF pen;
  for (qsizetype i = 0; i < glyphs.size(); ++i) {
    path.addPath(font.pathForGlyph(glyphs[i]).translated(pen));
    // value() yields a zero step if there are fewer advances than glyphs, where indexing would run
    // past the end.
    pen += advances.value(i);
  }
  if (advance != nullptr) *advance = pen.x();
  return path;
}

}  // namespace

bool OutlineFontLoaded() { return OutlineFont().isValid() && !Outline(QStringLiteral("国")).isEmpty(); }

QPainterPath TextPath(const QString &text, const QRectF &box, qreal stretch, const QString &ref) {
  const QPainterPath raw = Outline(text);
  QRectF b = raw.boundingRect();
  if (!ref.isEmpty()) {
    // Only the size and the vertical centre are taken from 'ref'; the horizontal centre stays that
    // of the text itself. The text's own width then no longer limits the scale, so a text wider
    // than 'ref' can reach beyond the box.
    const qreal cx = b.center().x();
    b = Outline(ref).boundingRect();
    b.moveCenter(QPointF(cx, b.center().y()));
  }
  // Keeps the divisions below away from zero; blank text without a 'ref' ends here with an empty
  // path.
  if (b.isEmpty() || box.isEmpty()) return {};
  qreal sx = box.width() / b.width();
  qreal sy = box.height() / b.height();
  // An outline of 50 x 20 in a box of 100 x 20 gives sx = 2, sy = 1 and s = 1; with a stretch of
  // 1.15 sx is cut to 1.15 and sy stays 1, so the text comes out 57.5 wide.
  const qreal s = std::min(sx, sy);
  // Uniform fit, then widen or narrow the short side by at most 'stretch'.
  sx = std::min(sx, s * stretch);
  sy = std::min(sy, s * stretch);
  QTransform t;
  // The transform applies to points from the last call to the first: the outline's centre goes to
  // the origin, is scaled there, then moves to the box's centre.
  t.translate(box.center().x(), box.center().y());
  t.scale(sx, sy);
  t.translate(-b.center().x(), -b.center().y());
  return t.map(raw);
}

QPainterPath TextLine(const QString &text, qreal pixelSize, const QRectF &box) {
  const QRawFont &font = OutlineFont();
  if (!font.isValid() || font.unitsPerEm() <= 0) return {};
  qreal advance = 0;
  const QPainterPath raw = Outline(text, &advance);
  const qreal s = pixelSize / font.unitsPerEm();
  QTransform t;
  // Ascent and descent are in font units here because the font is set to one pixel per unit. With
  // 1000 units per em, ascent 900, descent 100 and a pixel size of 20, the base line lies 8 below
  // the centre, so the line spans 10 above to 10 below it.
  t.translate(box.center().x() - advance * s / 2, box.center().y() + (font.ascent() - font.descent()) * s / 2);
  t.scale(s, s);
  return t.map(raw);
}

void DrawText(QPainter &p, const QRectF &box, const QString &text, const QColor &fill,
              const QColor &outline, qreal outlineWidth, qreal stretch, const QString &ref) {
  FillText(p, TextPath(text, box, stretch, ref), fill, outline, outlineWidth);
}

void FillText(QPainter &p, const QPainterPath &path, const QColor &fill, const QColor &outline,
              qreal outlineWidth) {
  p.save();
  // A pen of width 0 would still draw a one-pixel line in Qt, so no outline means skipping this
  // pass. The stroke is centred on the path, and the fill drawn afterwards covers its inner half,
  // leaving half of 'outlineWidth' visible around the glyphs.
  if (outlineWidth > 0 && outline.alpha() > 0) {
    p.setPen(QPen(outline, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(outline);
    p.drawPath(path);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPath(path);
  p.restore();
}

QColor Mix(const QColor &a, const QColor &b, qreal t) {
  t = std::clamp(t, 0.0, 1.0);
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                          a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t,
                          a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

QColor Lighter(const QColor &c, qreal t) {
  // White takes the alpha of 'c', so mixing changes the colour but not the transparency.
  QColor w(255, 255, 255, c.alpha());
  return Mix(c, w, t);
}

QColor Darker(const QColor &c, qreal t) {
  QColor k(0, 0, 0, c.alpha());
  return Mix(c, k, t);
}

void SoftShadow(QPainter &p, const QPainterPath &shape, QPointF offset, qreal spread, int alpha) {
  p.save();
  p.translate(offset);
  const int steps = 4;
  for (int i = steps; i >= 1; --i) {
    // Half of each stroke lies outside the shape: a spread of 4 gives widths 8, 6, 4 and 2,
    // reaching 4, 3, 2 and 1 beyond the edge. Where they overlap near the edge the shadow darkens.
    // Each has a fifth of 'alpha' in whole numbers, 18 for 90.
    const qreal w = spread * i / steps * 2;
    p.setPen(QPen(QColor(0, 0, 0, alpha / (steps + 1)), w, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, alpha));
  p.drawPath(shape);
  p.restore();
}

QPainterPath StarPath(QPointF c, qreal r) {
  QPainterPath star;
  for (int i = 0; i < 10; ++i) {
    // Starts straight up, as y grows downwards, and turns 36 degrees per point; even points are
    // tips, odd ones the notches between them.
    const qreal a = -M_PI / 2 + i * M_PI / 5;
    const qreal rr = i % 2 ? r * 0.45 : r;
    const QPointF pt(c.x() + std::cos(a) * rr, c.y() + std::sin(a) * rr);
    i == 0 ? star.moveTo(pt) : star.lineTo(pt);
  }
  star.closeSubpath();
  return star;
}

void GemDisc(QPainter &p, QPointF c, qreal radius, const QColor &col, const QColor &rim, qreal rimWidth,
             qreal light) {
  QPainterPath disc;
  disc.addEllipse(c, radius, radius);
  SoftShadow(p, disc, QPointF(radius * 0.04, radius * 0.06), radius * 0.04, 95);
  // The far rim lies about 1.46 radii from this off-centre light, past the gradient's 1.4, so the
  // lower right reaches the full dark colour.
  QRadialGradient g(c - QPointF(radius * 0.3, radius * 0.35), radius * 1.4);
  g.setColorAt(0, Lighter(col, light));
  g.setColorAt(1, Darker(col, 0.22));
  p.save();
  p.setPen(QPen(rim, rimWidth));
  p.setBrush(g);
  p.drawPath(disc);
  p.restore();
}

QPainterPath SpeechBubble(QSizeF s, int side, bool oval, QRectF *bodyOut) {
  // The tail's length comes off the side it points to: an oval bubble 50 high with its tail down
  // gives up 9 and keeps 41 for the body before the inset.
  const qreal tail = (side % 2 == 0 ? s.height() : s.width()) * (oval ? 0.18 : 0.16);
  QRectF body(0, 0, s.width(), s.height());
  switch (side) {
    case 0: body.setBottom(s.height() - tail); break;
    case 1: body.setLeft(tail); break;
    case 2: body.setTop(tail); break;
    default: body.setRight(s.width() - tail); break;
  }
  body.adjust(2, 2, -3, -3);
  QPainterPath path;
  const qreal rr = std::min(body.width(), body.height()) * 0.25;
  oval ? path.addEllipse(body) : path.addRoundedRect(body, rr, rr);
  // The tail starts inside the body so that the two join without a seam.
  const QPointF c = body.center();
  const qreal k = std::min(body.width(), body.height()) * (oval ? 0.16 : 0.12);
  // An oval curves away from its rectangle's side, so the tail's base must sit deeper to start
  // inside it; a flat side needs only one pixel of overlap.
  const qreal in = oval ? k : 1;
  QPainterPath t;
  switch (side) {
    case 0:
      t.moveTo(c.x() - k, body.bottom() - in);
      // The tip is shifted 1.8 k sideways, beyond the base's half width k, which makes the tail
      // slant.
      t.lineTo(c.x() - k * 1.8, s.height() - 2);
      t.lineTo(c.x() + k, body.bottom() - in);
      break;
    case 1:
      t.moveTo(body.left() + in, c.y() - k);
      t.lineTo(2, c.y() + k * 1.8);
      t.lineTo(body.left() + in, c.y() + k);
      break;
    case 2:
      t.moveTo(c.x() - k, body.top() + in);
      t.lineTo(c.x() + k * 1.8, 2);
      t.lineTo(c.x() + k, body.top() + in);
      break;
    default:
      t.moveTo(body.right() - in, c.y() - k);
      t.lineTo(s.width() - 3, c.y() + k * 1.8);
      t.lineTo(body.right() - in, c.y() + k);
      break;
  }
  t.closeSubpath();
  if (bodyOut) *bodyOut = body;
  // Uniting leaves one contour, so a pen drawn along it does not cross the tail's base.
  return path.united(t);
}

void GlossPanel(QPainter &p, const QRectF &r, qreal radius, const QColor &base,
                const QColor &border, bool gloss) {
  p.save();
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, Lighter(base, 0.35));
  g.setColorAt(0.5, base);
  g.setColorAt(1, Darker(base, 0.25));
  // The pen is centred on the edge of 'r', so half the border falls outside it; a height of 60
  // gives a border 2 wide.
  p.setPen(QPen(border, std::max<qreal>(1.0, r.height() / 30)));
  p.setBrush(g);
  p.drawRoundedRect(r, radius, radius);
  if (gloss) {
    QRectF top(r.left() + r.width() * 0.06, r.top() + r.height() * 0.06, r.width() * 0.88,
               r.height() * 0.42);
    QLinearGradient gl(top.topLeft(), top.bottomLeft());
    gl.setColorAt(0, QColor(255, 255, 255, 150));
    gl.setColorAt(1, QColor(255, 255, 255, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(gl);
    p.drawRoundedRect(top, radius * 0.8, radius * 0.8);
  }
  p.restore();
}

void CaptionButton(QPainter &p, QSizeF size, const QString &caption, const QColor &base,
                   BtnState state) {
  QColor c = base;
  QColor text(255, 255, 255);
  // Taken from 'base' rather than 'c', so the caption's outline keeps its colour under hover and
  // press.
  QColor outline = Darker(base, 0.55);
  if (state == BtnState::Hover) c = Lighter(base, 0.25);
  if (state == BtnState::Pressed) c = Darker(base, 0.2);
  if (state == BtnState::Disabled) {
    const int g = qGray(base.rgb());
    c = QColor(g, g, g);
    text = QColor(235, 235, 235);
    outline = QColor(90, 90, 90);
  }
  const qreal m = std::max<qreal>(1.0, size.height() / 14);
  // A height of 42 gives m = 3: the face starts 1.5 from the top left and ends 3 short of the
  // bottom right, where the shadow falls. Pressing shifts it 1.5 into that margin.
  QRectF r(m * 0.5, m * 0.5, size.width() - m * 1.5, size.height() - m * 1.5);
  if (state == BtnState::Pressed) r.translate(m * 0.5, m * 0.5);
  const qreal radius = std::min(r.height(), r.width()) * 0.3;
  QPainterPath shape;
  shape.addRoundedRect(r, radius, radius);
  if (state != BtnState::Pressed) SoftShadow(p, shape, QPointF(m * 0.5, m * 0.6), m * 0.5, 80);
  GlossPanel(p, r, radius, c, Darker(c, 0.45), state != BtnState::Pressed);
  if (state == BtnState::Hover) {
    p.save();
    p.setPen(QPen(QColor(255, 240, 160, 220), m));
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen's width, so the ring's outer edge meets the edge of 'r'.
    p.drawRoundedRect(r.adjusted(m * 0.5, m * 0.5, -m * 0.5, -m * 0.5), radius, radius);
    p.restore();
  }
  const qreal ph = r.height() * 0.62;
  const qreal pw = r.width() * 0.8;
  // Measured from 'r' after its shift, so the caption moves along with a pressed face.
  QRectF box(r.center().x() - pw / 2, r.center().y() - ph / 2, pw, ph);
  // A lone sign or character keeps the proportions of a full-height glyph.
  const QString ref = caption.size() != 1 ? QString() : caption[0].unicode() < 128 ? QStringLiteral("8") : QStringLiteral("国");
  DrawText(p, box, caption, text, outline, std::max<qreal>(1.0, r.height() / 10), 1.15, ref);
}

}  // namespace art
