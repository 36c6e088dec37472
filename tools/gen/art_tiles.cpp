/*
 * Paints mahjong tiles as layered vector pictures. DrawTile decodes a picture index into a seat
 * block, a view of the tile and, for face-up tiles, a suit and rank, then hands a fresh canvas to
 * one of the body painters. A body painter lays the shadow first, stacks rounded layers from back
 * to front, and passes the rectangle left over to DrawTileFace, which picks the suit's painter.
 * Faces are laid out in fractions of that rectangle, so the same layout serves different sizes and
 * turns. DrawSmallTile and DrawWindTile reuse the upright body on a painter supplied by the
 * caller.
 */
#include "art_tiles.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>

#include "art_paint.h"

namespace art {

namespace {

// Palette of the tile set.
const QColor kIvoryTop(255, 253, 244);
const QColor kIvoryBottom(238, 229, 204);
const QColor kIvorySide(214, 200, 160);
const QColor kBack(22, 112, 168);
const QColor kBamboo(22, 132, 64);
const QColor kBambooDark(8, 78, 36);
const QColor kRed(200, 28, 30);
const QColor kBlue(26, 70, 170);
const QColor kInk(20, 24, 40);

// One block holds 7 indices without a picture, the standing back (7), the lying back (8) and 27
// faces (9 to 35): 7 + 2 + 27 = 36. DrawTile's arithmetic depends on this layout.
constexpr int kBlockSize = 36;
// Blocks 0 to 3 double as the table side for lying tiles; block 4 draws its faces upright instead.
constexpr int kOwnHandBlock = 4;

// A position as fractions of a rectangle, measured from its top left corner: {0.5, 0.5} is the
// centre.
struct Pt {
  qreal x, y;
};

// With left 10 and width 40, x = 0.75 gives 10 + 40 * 0.75 = 40.
QPointF At(const QRectF &r, Pt p) { return {r.left() + r.width() * p.x, r.top() + r.height() * p.y}; }

// ---- circles ---------------------------------------------------------

void Dot(QPainter &p, QPointF c, qreal r, const QColor &col) {
  // The circles are painted from the outside in, each covering the middle of the one before. For r
  // = 10 this leaves a coloured ring from 10 to 6.8, an ivory ring down to 5, and a coloured disc
  // with a lighter centre of 1.6. The minimum pen width keeps the outline from fading on small
  // tiles.
  p.setPen(QPen(Darker(col, 0.35), std::max<qreal>(0.6, r * 0.12)));
  p.setBrush(col);
  p.drawEllipse(c, r, r);
  p.setPen(Qt::NoPen);
  p.setBrush(kIvoryTop);
  p.drawEllipse(c, r * 0.68, r * 0.68);
  p.setBrush(col);
  p.drawEllipse(c, r * 0.5, r * 0.5);
  p.setBrush(Lighter(col, 0.85));
  p.drawEllipse(c, r * 0.16, r * 0.16);
}

// Works like Dot, from the largest circle to the smallest, so the order of the drawing steps
// decides which rings stay visible.
void BigDot(QPainter &p, QPointF c, qreal r) {
  p.setPen(QPen(Darker(kBlue, 0.3), r * 0.05));
  p.setBrush(kBlue);
  p.drawEllipse(c, r, r);
  p.setPen(Qt::NoPen);
  p.setBrush(kIvoryTop);
  p.drawEllipse(c, r * 0.84, r * 0.84);
  p.setBrush(kRed);
  p.drawEllipse(c, r * 0.72, r * 0.72);
  // A ring of ivory petals on the red band.
  p.setBrush(kIvoryTop);
  // Twelve petals, 30 degrees apart. Centred at 0.6 r with radius 0.075 r they span 0.525 r to
  // 0.675 r, which lies inside the red band between 0.46 r and 0.72 r.
  for (int i = 0; i < 12; ++i) {
    const qreal a = i * M_PI / 6;
    p.drawEllipse(QPointF(c.x() + std::cos(a) * r * 0.6, c.y() + std::sin(a) * r * 0.6), r * 0.075,
                  r * 0.075);
  }
  p.setBrush(kIvoryTop);
  p.drawEllipse(c, r * 0.46, r * 0.46);
  p.setBrush(kBamboo);
  p.drawEllipse(c, r * 0.36, r * 0.36);
  p.setBrush(kIvoryTop);
  p.drawEllipse(c, r * 0.14, r * 0.14);
}

// Each rank fills a list of dot centres and a relative radius, and the loop at the end paints
// them. Rank 1 has its own ornament and returns before that loop.
void CircleFace(QPainter &p, const QRectF &r, int rank) {
  struct D {
    Pt at;
    QColor col;
  };
  const QColor B = kBlue, R = kRed, G = kBamboo;
  std::vector<D> dots;
  qreal rad = 0;  // as a fraction of the face's smaller side
  switch (rank) {
    case 1:
      BigDot(p, At(r, {0.5, 0.5}), std::min(r.width(), r.height()) * 0.47);
      return;
    case 2:
      dots = {{{0.5, 0.26}, G}, {{0.5, 0.74}, B}};
      rad = 0.3;
      break;
    case 3:
      dots = {{{0.24, 0.18}, B}, {{0.5, 0.5}, R}, {{0.76, 0.82}, G}};
      rad = 0.22;
      break;
    case 4:
      dots = {{{0.27, 0.26}, B}, {{0.73, 0.26}, G}, {{0.27, 0.74}, G}, {{0.73, 0.74}, B}};
      rad = 0.23;
      break;
    case 5:
      dots = {{{0.25, 0.2}, B}, {{0.75, 0.2}, G}, {{0.5, 0.5}, R}, {{0.25, 0.8}, G}, {{0.75, 0.8}, B}};
      rad = 0.2;
      break;
    case 6:
      dots = {{{0.28, 0.17}, G}, {{0.72, 0.17}, G}, {{0.28, 0.55}, R}, {{0.72, 0.55}, R},
              {{0.28, 0.84}, R}, {{0.72, 0.84}, R}};
      rad = 0.2;
      break;
    case 7:
      dots = {{{0.2, 0.12}, G}, {{0.5, 0.24}, G}, {{0.8, 0.36}, G}, {{0.28, 0.62}, R},
              {{0.72, 0.62}, R}, {{0.28, 0.87}, R}, {{0.72, 0.87}, R}};
      rad = 0.17;
      break;
    case 8:
      for (int i = 0; i < 4; ++i) {
        // Four rows at 0.13, 0.377, 0.624 and 0.871 of the height, each adding a left and a right
        // dot.
        const qreal y = 0.13 + i * 0.247;
        dots.push_back({{0.28, y}, B});
        dots.push_back({{0.72, y}, B});
      }
      rad = 0.19;
      break;
    // Rank 9, and also any rank outside 1 to 8, gets the three by three grid with one colour per
    // row.
    default: {
      const std::array<QColor, 3> rows{B, R, G};
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
          dots.push_back({{0.18 + col * 0.32, 0.17 + row * 0.33}, rows[row]});
      rad = 0.16;
      break;
    }
  }
  // Keep the dots round and inside the face whatever its proportions.
  const qreal side = std::min(r.width(), r.height() * 0.8);
  // The radius comes from the smaller of the width and 80% of the height. A 40 by 50 face gives
  // 40, so the dots of rank 9 have radius 6.4; a 40 by 30 face gives 24 and radius 3.84.
  for (const D &d : dots) Dot(p, At(r, d.at), side * rad, d.col);
}

// ---- bamboo ----------------------------------------------------------

void Stick(QPainter &p, QPointF c, qreal len, qreal w, qreal angle, const QColor &col) {
  // Moving the origin to the stick's centre before rotating makes it turn about its own middle,
  // and the rest can then be drawn as if it stood upright. The restore at the end undoes both, so
  // the next stick starts from the face's coordinates.
  p.save();
  p.translate(c);
  p.rotate(angle);
  const QRectF body(-w / 2, -len / 2, w, len);
  // The gradient runs across the width, dark at both edges and light just left of the middle,
  // which makes the flat shape look round.
  QLinearGradient g(body.topLeft(), body.topRight());
  g.setColorAt(0, Darker(col, 0.25));
  g.setColorAt(0.45, Lighter(col, 0.25));
  g.setColorAt(1, Darker(col, 0.3));
  const QColor dark = Darker(col, 0.5);
  p.setPen(QPen(dark, std::max<qreal>(0.5, w * 0.1)));
  p.setBrush(g);
  p.drawRoundedRect(body, w * 0.42, w * 0.42);
  // Nodes: flared rings at both ends and in the middle.
  p.setPen(Qt::NoPen);
  // The rings are 1.2 w wide on a body of width w, so they stick out by 0.1 w on each side.
  p.setBrush(dark);
  for (qreal y : {-len / 2 + w * 0.45, 0.0, len / 2 - w * 0.45})
    p.drawRoundedRect(QRectF(-w * 0.6, y - w * 0.14, w * 1.2, w * 0.28), w * 0.12, w * 0.12);
  // The shine along the stick.
  p.setBrush(QColor(255, 255, 255, 110));
  // The shine comes in two pieces, ending 0.3 w short of the centre and 0.7 w short of the ends,
  // so that it misses the nodes. Each piece is len / 2 - w long, so a stick must be at least twice
  // as long as it is wide; BambooFace limits the width accordingly.
  p.drawRoundedRect(QRectF(-w * 0.12, -len / 2 + w * 0.7, w * 0.2, len / 2 - w * 1.0), w * 0.1,
                    w * 0.1);
  p.drawRoundedRect(QRectF(-w * 0.12, w * 0.3, w * 0.2, len / 2 - w * 1.0), w * 0.1, w * 0.1);
  p.restore();
}

// The one of bamboo: a bird on a bamboo twig.
void Bird(QPainter &p, const QRectF &r) {
  auto P = [&](qreal x, qreal y) { return At(r, {x, y}); };
  // Positions stretch with the face, but radii and pen widths come from its shorter side, so the
  // head and eye stay round in a face of other proportions.
  const qreal u = std::min(r.width(), r.height());
  p.save();
  // Tail feathers fanning up to the right.
  const QColor tail = kBamboo;
  // The feather tips land at (0.84, 0.10), (0.92, 0.26) and (1.00, 0.42), so the last one just
  // reaches the right edge of the face. The tail comes before the body, which is then painted over
  // the feathers' roots.
  for (int i = 0; i < 3; ++i) {
    QPainterPath f;
    f.moveTo(P(0.62, 0.58));
    const qreal ex = 0.84 + 0.08 * i, ey = 0.1 + 0.16 * i;
    f.quadTo(P(ex - 0.25, ey + 0.05), P(ex, ey));
    f.quadTo(P(ex - 0.05, ey + 0.18), P(0.66, 0.66));
    f.closeSubpath();
    p.setPen(QPen(kBambooDark, u * 0.025));
    // The middle feather is blue, the outer two green.
    p.setBrush(i == 1 ? kBlue : tail);
    p.drawPath(f);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(P(ex - 0.05, ey + 0.04), u * 0.045, u * 0.045);
  }
  // Body.
  QPainterPath body;
  body.moveTo(P(0.3, 0.42));
  body.cubicTo(P(0.2, 0.62), P(0.4, 0.8), P(0.62, 0.72));
  body.cubicTo(P(0.74, 0.66), P(0.7, 0.5), P(0.56, 0.44));
  body.cubicTo(P(0.48, 0.4), P(0.38, 0.36), P(0.3, 0.42));
  p.setPen(QPen(kBambooDark, u * 0.03));
  p.setBrush(kBamboo);
  p.drawPath(body);
  // Red breast and a darker wing.
  p.setPen(Qt::NoPen);
  p.setBrush(kRed);
  p.drawEllipse(P(0.33, 0.58), u * 0.1, u * 0.13);
  p.setBrush(kBambooDark);
  QPainterPath wing;
  wing.moveTo(P(0.44, 0.52));
  wing.quadTo(P(0.62, 0.46), P(0.68, 0.64));
  wing.quadTo(P(0.54, 0.66), P(0.44, 0.52));
  p.drawPath(wing);
  // Head, crest, eye and beak.
  p.setPen(QPen(kBambooDark, u * 0.03));
  p.setBrush(kBamboo);
  p.drawEllipse(P(0.3, 0.3), u * 0.13, u * 0.13);
  p.setPen(Qt::NoPen);
  p.setBrush(kRed);
  QPainterPath crest;
  crest.moveTo(P(0.26, 0.2));
  crest.quadTo(P(0.28, 0.04), P(0.4, 0.1));
  crest.quadTo(P(0.34, 0.16), P(0.36, 0.22));
  p.drawPath(crest);
  p.setBrush(QColor(230, 150, 20));
  QPainterPath beak;
  beak.moveTo(P(0.2, 0.28));
  beak.lineTo(P(0.06, 0.34));
  beak.lineTo(P(0.2, 0.36));
  p.drawPath(beak);
  p.setBrush(kIvoryTop);
  p.drawEllipse(P(0.28, 0.28), u * 0.045, u * 0.045);
  p.setBrush(kInk);
  // The pupil sits slightly left of the white's centre, so the bird looks towards its beak.
  p.drawEllipse(P(0.27, 0.28), u * 0.025, u * 0.025);
  // Legs on a twig.
  p.setPen(QPen(kRed, u * 0.035, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(P(0.44, 0.72), P(0.4, 0.88));
  p.drawLine(P(0.54, 0.72), P(0.56, 0.88));
  // The twig is drawn after the legs so that it covers their lower ends.
  p.setPen(QPen(QColor(120, 80, 30), u * 0.05, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(P(0.12, 0.9), P(0.88, 0.88));
  p.restore();
}

// Collects stick centres, angles and colours by rank, then draws them all with one common length
// and width. Rank 1 is the bird and skips this.
void BambooFace(QPainter &p, const QRectF &r, int rank) {
  if (rank == 1) {
    Bird(p, r);
    return;
  }
  struct S {
    Pt at;
    qreal angle;
    bool red;
  };
  std::vector<S> sticks;
  qreal len = 0.45;  // of the face height
  switch (rank) {
    case 2:
      sticks = {{{0.5, 0.25}, 0, false}, {{0.5, 0.75}, 0, false}};
      break;
    case 3:
      sticks = {{{0.5, 0.25}, 0, false}, {{0.28, 0.75}, 0, false}, {{0.72, 0.75}, 0, false}};
      break;
    case 4:
      sticks = {{{0.28, 0.25}, 0, false}, {{0.72, 0.25}, 0, false}, {{0.28, 0.75}, 0, false},
                {{0.72, 0.75}, 0, false}};
      break;
    case 5:
      sticks = {{{0.2, 0.25}, 0, false}, {{0.8, 0.25}, 0, false}, {{0.5, 0.5}, 0, true},
                {{0.2, 0.75}, 0, false}, {{0.8, 0.75}, 0, false}};
      break;
    case 6:
      for (qreal y : {0.25, 0.75})
        for (qreal x : {0.2, 0.5, 0.8}) sticks.push_back({{x, y}, 0, false});
      break;
    case 7:
      // Three rows have to fit instead of two, so the sticks shrink from 45% to 29% of the face
      // height.
      len = 0.29;
      sticks.push_back({{0.5, 0.16}, 0, true});
      for (qreal y : {0.5, 0.83})
        for (qreal x : {0.2, 0.5, 0.8}) sticks.push_back({{x, y}, 0, false});
      break;
    case 8:
      // Positive angles turn clockwise. The inner sticks of the upper row lean together at the
      // top, those of the lower row at the bottom, while the outer ones stay upright.
      sticks = {{{0.13, 0.25}, 0, false},   {{0.38, 0.25}, 22, false}, {{0.62, 0.25}, -22, false},
                {{0.87, 0.25}, 0, false},   {{0.13, 0.75}, 0, false},  {{0.38, 0.75}, -22, false},
                {{0.62, 0.75}, 22, false},  {{0.87, 0.75}, 0, false}};
      break;
    // Takes rank 9 and any rank without a case of its own. The middle column is red; comparing
    // with 0.5 is exact because x is taken from the same literal.
    default:
      len = 0.29;
      for (qreal y : {0.16, 0.5, 0.84})
        for (qreal x : {0.2, 0.5, 0.8}) sticks.push_back({{x, y}, 0, x == 0.5});
      break;
  }
  const qreal L = r.height() * len;
  // The width is capped both by the length, which keeps the proportions Stick needs, and by the
  // face width, which keeps neighbours apart. On a 40 by 50 face, rank 2 has L = 22.5 and W =
  // min(11.25, 10.4) = 10.4, and rank 9 has L = 14.5 and W = min(6.09, 8) = 6.09. Rank 8 has the
  // tightest width cap because four sticks share a row.
  const qreal W = std::min(L * (rank <= 5 ? 0.5 : 0.42), r.width() * (rank == 8 ? 0.16 : rank >= 6 ? 0.2 : 0.26));
  for (const S &s : sticks) Stick(p, At(r, s.at), L, W, s.angle, s.red ? kRed : kBamboo);
}

// ---- characters ------------------------------------------------------

void CharacterFace(QPainter &p, const QRectF &r, int rank) {
  static const char16_t *const kNumerals[9] = {u"一", u"二", u"三", u"四", u"五",
                                               u"六", u"七", u"八", u"九"};
  // The clamp keeps the table index within 0 to 8, so a rank below 1 shows the first numeral and
  // one above 9 the last.
  const QString numeral = QString::fromUtf16(kNumerals[std::clamp(rank, 1, 9) - 1]);
  // The numeral gets the upper 42% of the height and the second character the lower 50%, leaving a
  // gap of 8% between them.
  const QRectF top(r.left() + r.width() * 0.06, r.top(), r.width() * 0.88, r.height() * 0.42);
  const QRectF bottom(r.left(), r.top() + r.height() * 0.5, r.width(), r.height() * 0.5);
  const qreal ow = std::max<qreal>(0.4, r.height() * 0.012);
  DrawText(p, top, numeral, kInk, kInk, ow, 1.35, QStringLiteral("四"));
  DrawText(p, bottom, QStringLiteral("万"), kRed, Darker(kRed, 0.3), ow, 1.35);
}

// ---- tile bodies -----------------------------------------------------

qreal Radius(const QRectF &b) { return std::min(b.width(), b.height()) * 0.14; }

// Uses the same corner radius as FillRounded, so a shadow made from this path matches the outline
// of the body above it.
QPainterPath Rounded(const QRectF &b) {
  QPainterPath path;
  path.addRoundedRect(b, Radius(b), Radius(b));
  return path;
}

// Without a pen argument the layer has no outline. The pen and brush stay set on the painter
// afterwards, so callers that go on drawing directly must set their own.
void FillRounded(QPainter &p, const QRectF &b, const QBrush &brush, const QPen &pen = Qt::NoPen) {
  p.setPen(pen);
  p.setBrush(brush);
  p.drawRoundedRect(b, Radius(b), Radius(b));
}

// The gradient is fixed to the coordinates of r, so it has to be built from the same rectangle
// that it fills.
QLinearGradient Vertical(const QRectF &r, const QColor &top, const QColor &bottom) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  return g;
}

QLinearGradient IvoryFace(const QRectF &r) {
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, kIvoryTop);
  g.setColorAt(1, kIvoryBottom);
  return g;
}

// The body area (without the shadow margin) and the shadow under it.
QRectF BodyWithShadow(QPainter &p, QSizeF size) {
  // The shadow takes 5% of the shorter side, at least 1, from the right and bottom. A 50 by 70
  // tile has sm = 2.5 and a body of 47.5 by 67.5. The body starts at the painter's origin, so a
  // tile placed elsewhere needs a translation first. Callers must paint the body after this call,
  // or the shadow would lie over it.
  const qreal sm = std::max<qreal>(1.0, std::min(size.width(), size.height()) * 0.05);
  const QRectF body(0, 0, size.width() - sm, size.height() - sm);
  SoftShadow(p, Rounded(body.adjusted(sm * 0.5, sm * 0.5, 0, 0)), QPointF(sm * 0.6, sm * 0.6),
             sm * 0.5, 110);
  return body;
}

void FaceRotated(QPainter &p, const QRectF &face, int degrees, Suit suit, int rank) {
  p.save();
  p.translate(face.center());
  p.rotate(degrees);
  // A quarter turn swaps the sides: a 60 by 30 area is painted as a 30 by 60 face, which fills the
  // area exactly once rotated. This fit holds only for multiples of 90 degrees.
  const bool turned = degrees % 180 != 0;
  const qreal w = turned ? face.height() : face.width();
  const qreal h = turned ? face.width() : face.height();
  DrawTileFace(p, QRectF(-w / 2, -h / 2, w, h), suit, rank);
  p.restore();
}

// How much of a face-up tile's picture, from its top, stays visible where
// the table lays such tiles overlapping: the discard rows and the side
// seats' melds cover the lower part of each tile with the next one (the
// bottom rows by 18 of 50 design pixels, the side columns by 17 of 35, the
// top rows by 14 of 36). The face lies within that part and the tile's front
// edge fills the rest, so every face stays readable. By table side.
constexpr std::array<qreal, 4> kFaceShare = {0.62, 0.49, 0.58, 0.49};

// A face-up tile lying on the table, seen from the bottom of the screen: the
// face on top, the tile's front edge (ivory then the coloured back) below it.
// The side seats' tiles lie crosswise; the next column covers a few pixels
// of their long ends, which the face keeps clear.
void LyingFaceUp(QPainter &p, QSizeF size, int side, Suit suit, int rank) {
  static constexpr int kTurn[4] = {0, 90, 180, 270};
  const QRectF b = BodyWithShadow(p, size);
  // Masking with 3 keeps the index into both four-entry tables in range.
  const qreal faceH = size.height() * kFaceShare[static_cast<std::size_t>(side & 3)];
  const QPen edge(Darker(kIvorySide, 0.45), std::max<qreal>(0.5, b.height() * 0.015));
  FillRounded(p, b, Vertical(b, Lighter(kBack, 0.15), Darker(kBack, 0.3)), edge);
  // The three layers share their top edge and get shorter, so only the lower strip of each earlier
  // one stays visible. For a 40 by 50 tile of side 0 the body is 48 high and the face 31; the
  // ivory ends at 31 + 17 * 0.55 = 40.35, and the coloured back shows below that.
  const QRectF ivory(b.left(), b.top(), b.width(), faceH + (b.height() - faceH) * 0.55);
  FillRounded(p, ivory, Vertical(ivory, kIvorySide, Darker(kIvorySide, 0.15)));
  const QRectF face(b.left(), b.top(), b.width(), faceH);
  FillRounded(p, face, IvoryFace(face), QPen(Darker(kIvorySide, 0.3), edge.widthF()));
  const qreal pad = std::min(face.width(), face.height()) * 0.08;
  // Odd sides are the crosswise seats; their left and right margins grow to 17% of the face width.
  const qreal ends = (side & 1) ? face.width() * 0.17 : pad;
  FaceRotated(p, face.adjusted(ends, pad, -ends, -pad), kTurn[side & 3], suit, rank);
}

// The own hand's tile standing upright, seen from the front, with 'paint'
// drawing its face into the rectangle given.
template <typename Paint>
void StandingTile(QPainter &p, QSizeF size, Paint paint) {
  // The coloured body is painted first and the ivory front starts t lower, which leaves a strip of
  // the back visible along the top edge. The paint callback runs last, so its picture lies above
  // all the layers, and it must set its own pen and brush.
  const QRectF b = BodyWithShadow(p, size);
  const qreal t = b.height() * 0.085;
  const QPen edge(Darker(kIvorySide, 0.45), std::max<qreal>(0.5, b.height() * 0.012));
  FillRounded(p, b, Vertical(b, Lighter(kBack, 0.2), Darker(kBack, 0.2)), edge);
  const QRectF face(b.left(), b.top() + t, b.width(), b.height() - t);
  FillRounded(p, face, IvoryFace(face), QPen(Darker(kIvorySide, 0.3), edge.widthF()));
  // A faint shade along the bottom edge gives the tile its thickness.
  QRectF shade(face.left(), face.bottom() - t * 0.8, face.width(), t * 0.8);
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(shade, QColor(0, 0, 0, 0), QColor(120, 100, 60, 70)));
  p.drawRoundedRect(shade, Radius(face), Radius(face));
  const qreal pad = face.width() * 0.09;
  // The additional inset of half of t at the bottom lifts the picture away from the shaded edge.
  paint(face.adjusted(pad, pad, -pad, -pad - t * 0.5));
}

void StandingFace(QPainter &p, QSizeF size, Suit suit, int rank) {
  StandingTile(p, size, [&](const QRectF &r) { DrawTileFace(p, r, suit, rank); });
}

// A tile lying face down (a wall tile): the coloured back on top.
void LyingBack(QPainter &p, QSizeF size) {
  const QRectF b = BodyWithShadow(p, size);
  const qreal t = std::min(b.height(), b.width()) * 0.2;
  const QPen edge(Darker(kBack, 0.5), std::max<qreal>(0.5, b.height() * 0.015));
  // Ivory, dark back and top face share their upper edge and end at different heights. With a 40
  // by 50 body t is 8: the top face is 42 high, followed by 4 of dark back and 4 of ivory.
  FillRounded(p, b, Vertical(b, kIvorySide, Darker(kIvorySide, 0.2)), edge);
  const QRectF back(b.left(), b.top(), b.width(), b.height() - t * 0.5);
  FillRounded(p, back, Vertical(back, kBack, Darker(kBack, 0.35)));
  const QRectF top(b.left(), b.top(), b.width(), b.height() - t);
  FillRounded(p, top, Vertical(top, Lighter(kBack, 0.3), kBack), edge);
  // Gloss.
  QRectF gl = top.adjusted(top.width() * 0.12, top.height() * 0.1, -top.width() * 0.12,
                           -top.height() * 0.5);
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(gl, QColor(255, 255, 255, 90), QColor(255, 255, 255, 0)));
  p.drawRoundedRect(gl, Radius(gl), Radius(gl));
}

// A standing tile seen from behind (the far side and the own hand's back) or
// from the side (the two side seats; 'side' 1 left, 3 right).
void StandingBack(QPainter &p, QSizeF size, int side) {
  const QRectF b = BodyWithShadow(p, size);
  const QPen edge(Darker(kBack, 0.5), std::max<qreal>(0.5, std::min(b.width(), b.height()) * 0.03));
  // Only 1 and 3 give the side view. The other values, including the own hand's block 4 passed by
  // DrawTile, fall through to the view from behind.
  if (side == 1 || side == 3) {
    // Seen from the side: the ivory front and the coloured back as two layers.
    FillRounded(p, b, Vertical(b, Lighter(kBack, 0.2), Darker(kBack, 0.25)), edge);
    // Half of the width becomes ivory: the left half for side 1, the right half for side 3. The
    // coloured fill underneath supplies the other half.
    const qreal split = b.width() * 0.5;
    const QRectF ivory = side == 1 ? QRectF(b.left(), b.top(), split, b.height())
                                   : QRectF(b.right() - split, b.top(), split, b.height());
    FillRounded(p, ivory, Vertical(ivory, kIvoryTop, kIvorySide));
    const QRectF top(b.left(), b.top(), b.width(), b.height() * 0.22);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawRoundedRect(top, Radius(top), Radius(top));
    return;
  }
  FillRounded(p, b, Vertical(b, Lighter(kBack, 0.25), Darker(kBack, 0.3)), edge);
  const qreal t = b.height() * 0.12;
  // The rim is 1.6 t tall although the back starts at t. The overlap lets ivory show behind the
  // rounded upper corners of the back instead of the layer below.
  const QRectF rim(b.left(), b.top(), b.width(), t * 1.6);
  FillRounded(p, rim, Vertical(rim, kIvoryTop, kIvorySide));
  const QRectF back(b.left(), b.top() + t, b.width(), b.height() - t);
  FillRounded(p, back, Vertical(back, Lighter(kBack, 0.25), Darker(kBack, 0.3)));
  QRectF gl = back.adjusted(back.width() * 0.15, back.height() * 0.06, -back.width() * 0.5,
                            -back.height() * 0.1);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 55));
  p.drawRoundedRect(gl, Radius(gl), Radius(gl));
}

}  // namespace

// Save and restore keep pen, brush and transform changes made by the suit painters from reaching
// the caller. The face is drawn without any tile body or background.
void DrawTileFace(QPainter &p, const QRectF &r, Suit suit, int rank) {
  p.save();
  switch (suit) {
    case Suit::Bamboo:
      BambooFace(p, r, rank);
      break;
    case Suit::Characters:
      CharacterFace(p, r, rank);
      break;
    case Suit::Circles:
      CircleFace(p, r, rank);
      break;
  }
  p.restore();
}

void DrawSmallTile(QPainter &p, const QRectF &r, Suit suit, int rank) {
  p.save();
  // The body painters start at the origin, so the painter is moved to the corner of r and only the
  // size is passed on.
  p.translate(r.topLeft());
  StandingFace(p, r.size(), suit, rank);
  p.restore();
}

QImage DrawTile(int picIndex, QSize size, int scale) {
  // Valid indices run from 0 to 179. Anything outside, an empty size, or one of the first seven
  // indices of a block yields a null image, which callers have to expect.
  if (picIndex < 0 || picIndex >= 5 * kBlockSize || size.isEmpty()) return {};
  const int block = picIndex / kBlockSize;
  const int k = picIndex % kBlockSize;
  if (k < 7) return {};
  QImage img = NewCanvas(size, scale);
  QPainter p;
  Begin(p, img);
  const QSizeF sz(size);
  // The block number serves as the side here. The lying back below ignores it and looks the same
  // in every block.
  if (k == 7) {
    StandingBack(p, sz, block);
  } else if (k == 8) {
    LyingBack(p, sz);
  } else {
    // Faces come in runs of nine per suit. Index 100 is block 2 with k = 28, so s = 19 / 9 = 2 and
    // rank = 19 % 9 + 1 = 2: the two of circles, lying for side 2 and turned by 180 degrees.
    const int s = (k - 9) / 9;
    const int rank = (k - 9) % 9 + 1;
    const Suit suit = s == 0 ? Suit::Bamboo : s == 1 ? Suit::Characters : Suit::Circles;
    if (block == kOwnHandBlock) {
      StandingFace(p, sz, suit, rank);
    } else {
      LyingFaceUp(p, sz, block, suit, rank);
    }
  }
  // The painter has to let go of the image before Finish works on it.
  p.end();
  return Finish(img);
}

void DrawWindTile(QPainter &p, QSizeF size, const QString &wind) {
  StandingTile(p, size, [&](const QRectF &r) {
    // Trimming 18% at the top and bottom leaves the glyph the middle 64% of the face's height.
    const QRectF glyph = r.adjusted(0, r.height() * 0.18, 0, -r.height() * 0.18);
    DrawText(p, glyph, wind, kBlue, Darker(kBlue, 0.4), std::max<qreal>(0.4, r.height() * 0.015), 1.2);
  });
}

}  // namespace art
