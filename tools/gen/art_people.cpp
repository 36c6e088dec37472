/*
 * Draws cartoon avatars, small icon buttons, looping emoticons and a one-shot celebration burst
 * with QPainter. The three entry points at the end turn a picture id into a variant number and
 * pass a drawing lambda to Paint; an id outside their ranges gives a null image or an empty list.
 * Avatars take their colours and features from LookOf, while an emoticon frame is composed from
 * small shape helpers and depends on a loop position t instead of stored state. The helpers mostly
 * leave their pen and brush set on the shared painter, so the next shape must choose its own, and
 * later shapes cover earlier ones.
 */
#include "art_people.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>

#include "art_paint.h"

namespace art {

namespace {

// ---- avatars -----------------------------------------------------------

struct Look {
  QColor skin, hair, clothes, bg;
  // The same number means a different cut for each sex: 3 is a buzz cut for a man and a bun for a
  // woman.
  int hairStyle;  // 0-4, by sex
  bool glasses;
  bool beard;
};

// The lookups reduce their indexes with the literals 3, 5 and 10, not with size(). A colour added
// to a table is not picked until its modulo changes too, and with one removed an index could run
// past the end.
const std::array<QColor, 3> kSkins = {QColor(255, 221, 190), QColor(240, 196, 160),
                                      QColor(205, 150, 110)};
const std::array<QColor, 5> kHairs = {QColor(30, 26, 24), QColor(80, 50, 30), QColor(140, 80, 40),
                                      QColor(60, 60, 70), QColor(170, 110, 50)};
const std::array<QColor, 10> kClothes = {
    QColor(40, 110, 200), QColor(200, 50, 50),  QColor(40, 150, 90),  QColor(230, 150, 30),
    QColor(120, 60, 170), QColor(30, 140, 160), QColor(220, 90, 140), QColor(90, 90, 100),
    QColor(170, 40, 90),  QColor(60, 160, 60)};
const std::array<QColor, 10> kBacks = {
    QColor(150, 200, 240), QColor(250, 210, 160), QColor(190, 230, 190), QColor(230, 200, 240),
    QColor(250, 235, 170), QColor(180, 220, 230), QColor(250, 200, 210), QColor(210, 210, 220),
    QColor(240, 220, 200), QColor(200, 235, 210)};

// Derives a look from i alone, so the same person comes out the same on each run. The multipliers
// 3 and 7 share no factor with the table sizes 5 and 10, so ten men get ten different clothes
// colours, and so do ten women. Man 6 gets skin 0, hair 18 % 5 = 3, clothes 42 % 10 = 2, hair
// style 1 and the beard. i must not be negative, as a negative remainder would index before the
// tables.
Look LookOf(bool female, int i) {
  Look l;
  l.skin = kSkins[i % 3];
  l.hair = kHairs[(i * 3 + (female ? 1 : 0)) % 5];
  l.clothes = kClothes[(i * 7 + (female ? 3 : 0)) % 10];
  l.bg = kBacks[(i + (female ? 5 : 0)) % 10];
  l.hairStyle = i % 5;
  // Men 3 and 8 share the buzz cut and the hair colour (9 % 5 and 24 % 5 are both 4); skin and
  // clothes still tell them apart.
  l.glasses = !female && (i == 3 || i == 8);
  l.beard = !female && i == 6;
  return l;
}

// Paints from back to front: frame, hanging hair, body, neck, collar, head, top hair, face. Each
// layer hides the rough edges of the one before, so the blocks cannot be reordered freely.
void Avatar(QPainter &p, QSizeF s, bool female, int i) {
  const Look l = LookOf(female, i);
  const qreal w = s.width(), h = s.height();
  // Positions are fractions of width and height and stretch with the picture. Line widths and
  // frame corners use u, the shorter side, so they stay even when the picture is not square.
  auto P = [&](qreal x, qreal y) { return QPointF(w * x, h * y); };
  const qreal u = std::min(w, h);
  // Frame and background.
  const QRectF frame(1, 1, w - 2, h - 2);
  QRadialGradient bg(P(0.5, 0.35), u * 0.8);
  bg.setColorAt(0, Lighter(l.bg, 0.5));
  bg.setColorAt(1, l.bg);
  p.setPen(QPen(QColor(190, 140, 60), std::max<qreal>(1.2, u * 0.03)));
  p.setBrush(bg);
  p.drawRoundedRect(frame, u * 0.12, u * 0.12);
  // The clip cuts off the shoulders, which run down to 1.05 of the height, and keeps hair within
  // the frame. It is set after the frame is drawn, so that the frame's own line is not cut, and
  // lasts until the restore at the end.
  p.save();
  QPainterPath clip;
  clip.addRoundedRect(frame.adjusted(1, 1, -1, -1), u * 0.11, u * 0.11);
  p.setClipPath(clip);

  const QPointF head = P(0.5, 0.45);
  // Half-axes of the head. Hair and features are placed in multiples of them from the head's
  // centre, so changing these two rescales the whole face together.
  const qreal rx = w * 0.23, ry = h * 0.245;
  const QPen line(Darker(l.skin, 0.45), u * 0.015);
  // Long hair falls behind the shoulders.
  if (female && (l.hairStyle == 0 || l.hairStyle == 2 || l.hairStyle == 4)) {
    // Styles 1 and 3, the bob and the bun, have nothing hanging behind, so they skip this block.
    p.setPen(Qt::NoPen);
    p.setBrush(l.hair);
    p.drawRoundedRect(QRectF(head.x() - rx * 1.25, head.y() - ry * 0.7, rx * 2.5, ry * 2.3), rx * 0.6,
                      rx * 0.6);
  }
  // Shoulders and collar.
  QPainterPath body;
  body.moveTo(P(0.08, 1.05));
  body.cubicTo(P(0.1, 0.78), P(0.3, 0.72), P(0.5, 0.72));
  body.cubicTo(P(0.7, 0.72), P(0.9, 0.78), P(0.92, 1.05));
  body.closeSubpath();
  QLinearGradient bodyG(P(0, 0.72), P(0, 1));
  bodyG.setColorAt(0, Lighter(l.clothes, 0.15));
  bodyG.setColorAt(1, Darker(l.clothes, 0.2));
  p.setPen(QPen(Darker(l.clothes, 0.4), u * 0.015));
  p.setBrush(bodyG);
  p.drawPath(body);
  // Neck.
  p.setPen(Qt::NoPen);
  p.setBrush(Darker(l.skin, 0.08));
  p.drawRect(QRectF(head.x() - rx * 0.38, head.y() + ry * 0.7, rx * 0.76, ry * 0.55));
  // Collar: a V for men, a round neckline for women.
  p.setBrush(female ? Lighter(l.clothes, 0.5) : QColor(250, 250, 250));
  QPainterPath collar;
  if (female) {
    collar.addEllipse(QRectF(head.x() - rx * 0.55, h * 0.71, rx * 1.1, h * 0.07));
  } else {
    collar.moveTo(P(0.4, 0.73));
    collar.lineTo(P(0.5, 0.86));
    collar.lineTo(P(0.6, 0.73));
    collar.closeSubpath();
  }
  p.drawPath(collar);
  // Ears and head.
  p.setPen(line);
  p.setBrush(l.skin);
  p.drawEllipse(QPointF(head.x() - rx, head.y() + ry * 0.1), rx * 0.18, ry * 0.2);
  p.drawEllipse(QPointF(head.x() + rx, head.y() + ry * 0.1), rx * 0.18, ry * 0.2);
  QRadialGradient skinG(head - QPointF(rx * 0.3, ry * 0.3), rx * 1.6);
  skinG.setColorAt(0, Lighter(l.skin, 0.25));
  skinG.setColorAt(1, l.skin);
  p.setBrush(skinG);
  p.drawEllipse(head, rx, ry);
  // Hair on top.
  p.setPen(QPen(Darker(l.hair, 0.3), u * 0.012));
  p.setBrush(l.hair);
  QPainterPath hair;
  // The box the hair styles are built on: slightly wider than the skull, from 1.12 ry above the
  // head's centre to 0.18 ry below it.
  const QRectF top(head.x() - rx * 1.08, head.y() - ry * 1.12, rx * 2.16, ry * 1.3);
  if (!female) {
    switch (l.hairStyle) {
      case 1:  // spiky: a short crop with tufts standing up
        hair.moveTo(top.left(), top.bottom());
        // A cubic with both handles at one height rises three quarters of the way to them: 0.75 x
        // (1.3 + 0.4) ry = 1.275 ry above the hair's lower edge. The crown thus almost fills the
        // box and clears the skull, and the curve after it returns across the forehead as the
        // hairline.
        hair.cubicTo(top.left(), top.top() - ry * 0.4, top.right(), top.top() - ry * 0.4, top.right(), top.bottom());
        hair.quadTo(head.x(), top.top() + ry * 0.45, top.left(), top.bottom());
        // k - 2 runs from -2 to 2, so the tufts are symmetric about the middle. Outer ones start
        // lower, are shorter and lean outwards: for k = 0 the tuft stands 0.72 rx left of centre,
        // its base 0.14 ry below the box's top, its tip another 0.12 rx further left.
        for (int k = 0; k < 5; ++k) {
          const qreal x = head.x() + (k - 2) * rx * 0.36;
          const qreal base = top.top() + ry * (0.02 + 0.06 * std::abs(k - 2));
          QPainterPath tuft;
          tuft.moveTo(x - rx * 0.2, base + ry * 0.15);
          tuft.lineTo(x + rx * 0.12 * (k - 2) / 2.0, base - ry * (0.3 - 0.04 * std::abs(k - 2)));
          tuft.lineTo(x + rx * 0.2, base + ry * 0.15);
          tuft.closeSubpath();
          // Merging the outlines instead of adding subpaths keeps the pen from drawing the tuft's
          // base across the hair.
          hair = hair.united(tuft);
        }
        break;
      case 2:  // side parting
        hair.moveTo(top.left(), top.bottom());
        hair.cubicTo(top.left() - rx * 0.05, top.top() - ry * 0.4, top.right(), top.top() - ry * 0.45, top.right(),
                     top.bottom() - ry * 0.1);
        hair.quadTo(head.x() + rx * 0.1, top.top() + ry * 0.45, head.x() - rx * 0.4, top.top() + ry * 0.55);
        hair.quadTo(top.left() + rx * 0.2, top.top() + ry * 0.7, top.left(), top.bottom());
        break;
      case 3:  // buzz cut
        hair.addEllipse(QRectF(top.left() + rx * 0.05, top.top() + ry * 0.12, top.width() - rx * 0.1,
                               top.height() * 0.8));
        // The lambda is called on the spot to build the cutting shape. Cutting at half the box's
        // height, 0.47 ry above the head's centre, leaves just a cap of the ellipse and a straight
        // hairline.
        hair = hair.subtracted([&] {
          QPainterPath cut;
          cut.addRect(QRectF(top.left() - 1, top.top() + top.height() * 0.5, top.width() + 2, top.height()));
          return cut;
        }());
        break;
      case 4:  // curls
        for (int k = 0; k < 7; ++k) {
          // Angles from pi to 2 pi have a negative sine, which is upwards on the painter's y axis,
          // so the seven curls lie 30 degrees apart over the top of the head from left to right.
          const qreal a = M_PI + k * M_PI / 6;
          hair.addEllipse(QPointF(head.x() + std::cos(a) * rx * 0.85, head.y() - ry * 0.35 + std::sin(a) * ry * 0.75),
                          rx * 0.32, rx * 0.32);
        }
        break;
      default:  // short crop
        hair.moveTo(top.left(), top.bottom());
        hair.cubicTo(top.left(), top.top() - ry * 0.4, top.right(), top.top() - ry * 0.4, top.right(), top.bottom());
        hair.quadTo(head.x(), top.top() + ry * 0.45, top.left(), top.bottom());
        break;
    }
  } else {
    switch (l.hairStyle) {
      case 1:  // bob with a fringe
        hair.addRoundedRect(QRectF(top.left() - rx * 0.1, top.top(), top.width() + rx * 0.2, ry * 1.9), rx * 0.9,
                            rx * 0.9);
        // Takes an oval window for the face out of the rounded block. It starts 0.45 ry above the
        // head's centre, and what remains above it is the fringe.
        hair = hair.subtracted([&] {
          QPainterPath face;
          face.addEllipse(QRectF(head.x() - rx * 0.82, head.y() - ry * 0.45, rx * 1.64, ry * 1.6));
          return face;
        }());
        break;
      case 3:  // bun
        // Adds just the knot above the crown; the fall through then draws the same parted top that
        // styles 0, 2 and 4 use.
        hair.addEllipse(QPointF(head.x(), top.top() - ry * 0.05), rx * 0.45, ry * 0.35);
        [[fallthrough]];
      default:  // long hair's top, parted in the middle
        hair.moveTo(top.left(), top.bottom() + ry * 0.4);
        hair.cubicTo(top.left() - rx * 0.05, top.top() - ry * 0.55, top.right() + rx * 0.05, top.top() - ry * 0.55,
                     top.right(), top.bottom() + ry * 0.4);
        hair.quadTo(head.x() + rx * 0.5, top.top() + ry * 0.5, head.x(), top.top() + ry * 0.35);
        hair.quadTo(head.x() - rx * 0.5, top.top() + ry * 0.5, top.left(), top.bottom() + ry * 0.4);
        break;
    }
    // Style 2 gets one bunch of hair at the right, style 4 one on each side; both come on top of
    // the parted top from the default case.
    if (l.hairStyle == 2) hair.addEllipse(QPointF(head.x() + rx * 1.25, head.y() - ry * 0.5), rx * 0.3, ry * 0.45);
    if (l.hairStyle == 4) {
      hair.addEllipse(QPointF(head.x() - rx * 1.2, head.y() + ry * 0.4), rx * 0.28, ry * 0.5);
      hair.addEllipse(QPointF(head.x() + rx * 1.2, head.y() + ry * 0.4), rx * 0.28, ry * 0.5);
    }
  }
  p.drawPath(hair);
  if (female) {
    // A hair clip.
    p.setPen(Qt::NoPen);
    // The clip never has the colour of the clothes: (i + 2) and (7i + 3) agree modulo 10 only if
    // 6i ends in 9, and 6i is even.
    p.setBrush(kClothes[(i + 2) % 10]);
    p.drawEllipse(QPointF(head.x() + rx * 0.6, head.y() - ry * 0.7), rx * 0.14, rx * 0.14);
  }
  // Face.
  const qreal ey = head.y() + ry * 0.05;
  p.setPen(QPen(Darker(l.hair, 0.2), u * 0.018, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(head.x() - rx * 0.6, ey - ry * 0.3), QPointF(head.x() - rx * 0.2, ey - ry * 0.34));
  p.drawLine(QPointF(head.x() + rx * 0.2, ey - ry * 0.34), QPointF(head.x() + rx * 0.6, ey - ry * 0.3));
  // Draws both eyes with one set of offsets; side mirrors what must point outwards, such as the
  // lash. The highlight is not multiplied by side, so both eyes appear lit from the same upper
  // left as the skin.
  for (qreal side : {-1.0, 1.0}) {
    const QPointF e(head.x() + side * rx * 0.4, ey);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(e, rx * 0.17, ry * 0.14);
    p.setBrush(QColor(40, 30, 30));
    p.drawEllipse(e + QPointF(0, ry * 0.01), rx * 0.1, ry * 0.11);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(e + QPointF(-rx * 0.04, -ry * 0.04), rx * 0.035, rx * 0.035);
    if (female) {
      p.setPen(QPen(QColor(40, 30, 30), u * 0.012));
      p.drawLine(e + QPointF(side * rx * 0.15, -ry * 0.08), e + QPointF(side * rx * 0.24, -ry * 0.16));
      // The lash needed a pen; without this reset the blush would get a dark outline.
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(255, 120, 120, 90));
      p.drawEllipse(e + QPointF(side * rx * 0.1, ry * 0.35), rx * 0.16, ry * 0.08);
    }
  }
  if (l.glasses) {
    p.setPen(QPen(QColor(40, 40, 50), u * 0.018));
    // Nearly transparent white, because the glasses are drawn over the finished eyes.
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(head.x() - rx * 0.7, ey - ry * 0.18, rx * 0.58, ry * 0.36), 3, 3);
    p.drawRoundedRect(QRectF(head.x() + rx * 0.12, ey - ry * 0.18, rx * 0.58, ry * 0.36), 3, 3);
    p.drawLine(QPointF(head.x() - rx * 0.12, ey), QPointF(head.x() + rx * 0.12, ey));
  }
  // Nose and smile.
  p.setPen(QPen(Darker(l.skin, 0.3), u * 0.014, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(head.x(), ey + ry * 0.15), QPointF(head.x() - rx * 0.06, ey + ry * 0.3));
  if (l.beard) {
    p.setPen(Qt::NoPen);
    p.setBrush(l.hair);
    QPainterPath beard;
    // A crescent: the first curve sags below the mouth to the chin, the second returns along a
    // shallower line. It is drawn before the mouth, which would otherwise be partly covered.
    beard.moveTo(head.x() - rx * 0.8, ey + ry * 0.3);
    beard.quadTo(head.x(), head.y() + ry * 1.4, head.x() + rx * 0.8, ey + ry * 0.3);
    beard.quadTo(head.x(), ey + ry * 0.75, head.x() - rx * 0.8, ey + ry * 0.3);
    p.drawPath(beard);
  }
  QPainterPath mouth;
  mouth.moveTo(head.x() - rx * 0.3, ey + ry * 0.45);
  mouth.quadTo(head.x(), ey + ry * 0.72, head.x() + rx * 0.3, ey + ry * 0.45);
  p.setPen(QPen(QColor(170, 60, 60), u * 0.018, Qt::SolidLine, Qt::RoundCap));
  // The path stays open: the brush fills it as if closed, while the pen follows the lower curve
  // and leaves the upper edge without a line.
  p.setBrush(female ? QColor(230, 90, 100) : QColor(200, 90, 90, 120));
  p.drawPath(mouth);
  p.restore();
}

// ---- emoticons ---------------------------------------------------------

const QColor kFace(255, 214, 60);
const QColor kFaceDark(200, 140, 20);
const QColor kBrown(90, 50, 20);

// The gradient's centre lies to the upper left, which makes the disc look like a lit ball. The rim
// stays kFaceDark whatever the tint.
void FaceDisc(QPainter &p, QPointF c, qreal r, const QColor &tint = kFace) {
  QRadialGradient g(c - QPointF(r * 0.35, r * 0.4), r * 1.4);
  g.setColorAt(0, Lighter(tint, 0.55));
  g.setColorAt(0.6, tint);
  g.setColorAt(1, Darker(tint, 0.2));
  p.setPen(QPen(kFaceDark, r * 0.05));
  p.setBrush(g);
  p.drawEllipse(c, r, r);
}

// open scales the height: 1 is normal, 1.3 wide open. Below 0.2 the eye becomes a round-capped
// stroke, which is how callers get a closed eye by passing 0.1.
void Eye(QPainter &p, QPointF c, qreal r, qreal open = 1.0) {
  if (open < 0.2) {
    p.setPen(QPen(kBrown, r * 0.45, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c - QPointF(r, 0), c + QPointF(r, 0));
    return;
  }
  p.setPen(Qt::NoPen);
  p.setBrush(kBrown);
  p.drawEllipse(c, r * 0.8, r * open);
  p.setBrush(Qt::white);
  p.drawEllipse(c + QPointF(-r * 0.25, -r * 0.35 * open), r * 0.28, r * 0.28 * open);
}

// An eye closed by laughing: an upward arc with the same stroke width as a closed Eye. The brush
// must be off, or the arc would be filled with the last colour used.
void HappyEye(QPainter &p, QPointF c, qreal r) {
  QPainterPath a;
  a.moveTo(c + QPointF(-r, r * 0.3));
  a.quadTo(c + QPointF(0, -r * 1.1), c + QPointF(r, r * 0.3));
  p.setPen(QPen(kBrown, r * 0.45, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(a);
}

// w is half the mouth's width. A quadratic curve reaches half way to its control point, so the
// control at 2 x depth makes the mouth dip by exactly depth; a negative depth turns it into a
// frown. An open mouth is closed along the top and gets a tongue.
void Smile(QPainter &p, QPointF c, qreal w, qreal depth, bool open) {
  QPainterPath m;
  m.moveTo(c + QPointF(-w, 0));
  m.quadTo(c + QPointF(0, depth * 2), c + QPointF(w, 0));
  if (open) {
    m.closeSubpath();
    p.setPen(QPen(kBrown, w * 0.12));
    p.setBrush(QColor(160, 30, 40));
    p.drawPath(m);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 110, 120));
    p.drawEllipse(c + QPointF(0, depth * 0.75), w * 0.4, depth * 0.3);
  } else {
    p.setPen(QPen(kBrown, w * 0.16, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(m);
  }
}

// Two mirrored curves run from the tip at 0.9 r below c to the notch at 0.35 r above it and back,
// so c lies inside the heart rather than at its edge.
void Heart(QPainter &p, QPointF c, qreal r, const QColor &col) {
  QPainterPath h;
  h.moveTo(c + QPointF(0, r * 0.9));
  h.cubicTo(c + QPointF(-r * 1.4, -r * 0.1), c + QPointF(-r * 0.6, -r * 1.1), c + QPointF(0, -r * 0.35));
  h.cubicTo(c + QPointF(r * 0.6, -r * 1.1), c + QPointF(r * 1.4, -r * 0.1), c + QPointF(0, r * 0.9));
  p.setPen(QPen(Darker(col, 0.35), r * 0.1));
  p.setBrush(col);
  p.drawPath(h);
}

// c is the centre of the round part: the point reaches 1.6 r above it but the bottom just r below,
// so leave more room on top when placing a drop.
void Drop(QPainter &p, QPointF c, qreal r, const QColor &col) {
  QPainterPath d;
  d.moveTo(c + QPointF(0, -r * 1.6));
  d.quadTo(c + QPointF(r * 1.1, r * 0.2), c + QPointF(0, r));
  d.quadTo(c + QPointF(-r * 1.1, r * 0.2), c + QPointF(0, -r * 1.6));
  p.setPen(QPen(Darker(col, 0.3), r * 0.12));
  p.setBrush(col);
  p.drawPath(d);
}

// Moves the origin to c first, so the hand turns about its palm; angle is in degrees, clockwise.
// Save and restore keep the turn from reaching later shapes. The thumb is on the right at angle 0.
void Hand(QPainter &p, QPointF c, qreal r, qreal angle) {
  p.save();
  p.translate(c);
  p.rotate(angle);
  p.setPen(QPen(kFaceDark, r * 0.08));
  p.setBrush(kFace);
  p.drawRoundedRect(QRectF(-r * 0.5, -r * 0.2, r, r * 0.9), r * 0.3, r * 0.3);
  for (int k = 0; k < 4; ++k)
    p.drawRoundedRect(QRectF(-r * 0.5 + k * r * 0.25, -r * 0.75, r * 0.22, r * 0.7), r * 0.1, r * 0.1);
  p.drawRoundedRect(QRectF(r * 0.35, -r * 0.05, r * 0.5, r * 0.22), r * 0.1, r * 0.1);
  p.restore();
}

// The thumb is drawn after the fist and overlaps it, so the joint lies on the front of the hand. r
// is half the overall scale, not a radius: the fist is r wide.
void Thumb(QPainter &p, QPointF c, qreal r) {
  p.setPen(QPen(kFaceDark, r * 0.08));
  p.setBrush(kFace);
  p.drawRoundedRect(QRectF(c.x() - r * 0.5, c.y() - r * 0.1, r, r * 0.8), r * 0.2, r * 0.2);
  p.drawRoundedRect(QRectF(c.x() - r * 0.42, c.y() - r * 0.95, r * 0.34, r * 1.0), r * 0.17, r * 0.17);
}

// Draws a single letter in a box of side r centred on c; the caller repeats it. alpha goes to both
// colours so that letter and outline fade together.
void Zzz(QPainter &p, QPointF c, qreal r, int alpha) {
  DrawText(p, QRectF(c.x() - r / 2, c.y() - r / 2, r, r), QStringLiteral("Z"), QColor(60, 110, 220, alpha),
           QColor(255, 255, 255, alpha), r * 0.12);
}

// One frame of emoticon 'e' (1-18); t in [0, 1) runs once round the loop.
void Emoticon(QPainter &p, QSizeF s, int e, qreal t) {
  const qreal u = std::min(s.width(), s.height());
  // A full sine period per loop, so movement driven by it joins up at the restart. Where the code
  // takes its absolute value, the movement happens twice per loop.
  const qreal wave = std::sin(t * 2 * M_PI);
  QPointF c(s.width() / 2, s.height() / 2 + u * 0.04);
  const qreal r = u * 0.36;
  const qreal er = r * 0.13;
  const QPointF le = c + QPointF(-r * 0.38, -r * 0.18), re = c + QPointF(r * 0.38, -r * 0.18);
  const QPointF mouth = c + QPointF(0, r * 0.35);
  switch (e) {
    case 1:  // smile, bouncing
      // le, re and mouth were worked out from c before this shift, so the bounce has to place eyes
      // and mouth anew from the moved centre; using them here would leave the features behind.
      c.ry() -= std::abs(wave) * u * 0.08;
      FaceDisc(p, c, r);
      Eye(p, c + QPointF(-r * 0.38, -r * 0.18), er);
      Eye(p, c + QPointF(r * 0.38, -r * 0.18), er);
      Smile(p, c + QPointF(0, r * 0.3), r * 0.45, r * 0.2, false);
      break;
    case 2: {  // laughing, shaking, tears of joy
      p.save();
      // Shifting to c, turning and shifting back rotates about the face's centre instead of the
      // picture's corner. The tears are drawn inside the same transform and swing along, up to 12
      // degrees each way.
      p.translate(c);
      p.rotate(wave * 12);
      p.translate(-c);
      FaceDisc(p, c, r);
      HappyEye(p, le, er * 1.4);
      HappyEye(p, re, er * 1.4);
      Smile(p, mouth - QPointF(0, r * 0.08), r * 0.5, r * 0.28, true);
      const qreal fall = t * r * 0.6;
      Drop(p, le + QPointF(-r * 0.25, r * 0.25 + fall), er * 0.9, QColor(120, 190, 255));
      Drop(p, re + QPointF(r * 0.25, r * 0.25 + fall), er * 0.9, QColor(120, 190, 255));
      p.restore();
      break;
    }
    case 3: {  // crying: tears run down
      FaceDisc(p, c, r);
      Eye(p, le, er, 0.1);
      Eye(p, re, er, 0.1);
      Smile(p, mouth + QPointF(0, r * 0.15), r * 0.3, -r * 0.15, false);
      for (int k = 0; k < 2; ++k) {
        // Two tears per eye, half a loop apart: at t = 0.75 the second is at 1.25, wrapped to
        // 0.25. One tear is therefore always on its way when the other starts again.
        const qreal tt = std::fmod(t + k * 0.5, 1.0);
        Drop(p, le + QPointF(0, r * 0.2 + tt * r * 0.9), er * 0.8, QColor(100, 170, 255, 230));
        Drop(p, re + QPointF(0, r * 0.2 + tt * r * 0.9), er * 0.8, QColor(100, 170, 255, 230));
      }
      break;
    }
    case 4: {  // angry: red face pulses, steam
      // (wave + 1) / 2 turns the sine's range of -1 to 1 into a mixing share from 0 to 1.
      FaceDisc(p, c, r, Mix(QColor(255, 120, 60), QColor(230, 40, 30), (wave + 1) / 2));
      p.setPen(QPen(kBrown, er * 0.5, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(le + QPointF(-er * 1.5, -er * 2.2), le + QPointF(er * 1.2, -er * 1.0));
      p.drawLine(re + QPointF(er * 1.5, -er * 2.2), re + QPointF(-er * 1.2, -er * 1.0));
      Eye(p, le, er);
      Eye(p, re, er);
      Smile(p, mouth + QPointF(0, r * 0.12), r * 0.3, -r * 0.12, false);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(255, 255, 255, 200));
      const qreal rise = t * r * 0.5;
      p.drawEllipse(c + QPointF(-r * 0.95, -r * 0.8 - rise), r * 0.14, r * 0.1);
      p.drawEllipse(c + QPointF(r * 0.95, -r * 0.8 - rise), r * 0.14, r * 0.1);
      break;
    }
    case 5: {  // in love: heart eyes, a heart floats up
      FaceDisc(p, c, r);
      const qreal beat = 1.0 + 0.2 * std::abs(wave);
      Heart(p, le, er * 1.8 * beat, QColor(235, 40, 70));
      Heart(p, re, er * 1.8 * beat, QColor(235, 40, 70));
      Smile(p, mouth, r * 0.4, r * 0.18, true);
      // Fading hides the jump back to the start: in the last of 13 frames t is 12/13 and the
      // fill's alpha is down to 19.
      Heart(p, c + QPointF(r * 0.9, -r * 0.6 - t * r * 0.6), er * 1.3, QColor(255, 90, 120, int(255 * (1 - t))));
      break;
    }
    case 6: {  // cool: sunglasses with a sweeping glint
      FaceDisc(p, c, r);
      p.setPen(QPen(QColor(20, 20, 20), r * 0.05));
      p.setBrush(QColor(30, 30, 40));
      p.drawRoundedRect(QRectF(le.x() - er * 2.2, le.y() - er * 1.4, er * 4.4, er * 2.8), er, er);
      p.drawRoundedRect(QRectF(re.x() - er * 2.2, re.y() - er * 1.4, er * 4.4, er * 2.8), er, er);
      p.drawLine(le + QPointF(er * 2.2, 0), re - QPointF(er * 2.2, 0));
      p.setPen(QPen(QColor(255, 255, 255, 200), er * 0.5, Qt::SolidLine, Qt::RoundCap));
      // The glint's foot moves from -1.5 er towards +1.5 er, within the lens's half-width of 2.2
      // er, so the stroke stays on the glass.
      const qreal gx = -er * 1.5 + t * er * 3.0;
      p.drawLine(le + QPointF(gx, er * 0.8), le + QPointF(gx + er * 0.8, -er * 0.8));
      p.drawLine(re + QPointF(gx, er * 0.8), re + QPointF(gx + er * 0.8, -er * 0.8));
      Smile(p, mouth + QPointF(r * 0.08, 0), r * 0.3, r * 0.1, false);
      break;
    }
    case 7: {  // sleepy: Zzz rising
      FaceDisc(p, c, r);
      Eye(p, le, er, 0.1);
      Eye(p, re, er, 0.1);
      p.setPen(QPen(kBrown, r * 0.05));
      p.setBrush(QColor(160, 30, 40));
      p.drawEllipse(mouth + QPointF(0, r * 0.05), r * 0.1 * (1 + 0.3 * wave), r * 0.1 * (1 + 0.3 * wave));
      // Three letters a third of a loop apart, each growing from 0.25 r to 0.45 r while it fades
      // out. As one vanishes the next takes its place, so the stream has no visible restart.
      for (int k = 0; k < 3; ++k) {
        const qreal tt = std::fmod(t + k / 3.0, 1.0);
        Zzz(p, c + QPointF(r * (0.7 + tt * 0.4), -r * (0.5 + tt * 0.7)), r * (0.25 + tt * 0.2), int(255 * (1 - tt)));
      }
      break;
    }
    case 8: {  // surprised: the mouth opens wide
      FaceDisc(p, c, r);
      Eye(p, le, er * 1.2, 1.3);
      Eye(p, re, er * 1.2, 1.3);
      // open goes from 0.08 to 0.20, which makes the mouth's vertical radius 0.12 r to 0.30 r at a
      // fixed width.
      const qreal open = 0.08 + 0.12 * (wave + 1) / 2;
      p.setPen(QPen(kBrown, r * 0.05));
      p.setBrush(QColor(160, 30, 40));
      p.drawEllipse(mouth + QPointF(0, r * 0.05), r * 0.13, r * open * 1.5);
      break;
    }
    case 9: {  // dizzy: spiral eyes and circling stars
      FaceDisc(p, c, r);
      for (QPointF e2 : {le, re}) {
        QPainterPath sp;
        // The spiral is 24 short straight pieces: the angle grows by 0.55 a step, about 2.1 turns
        // in total, and the radius from 0 to 1.6 er. Adding a full turn over the loop spins it
        // without a jump.
        for (int k = 0; k <= 24; ++k) {
          const qreal a = k * 0.55 + t * 2 * M_PI;
          const qreal rr = er * 1.6 * k / 24;
          const QPointF pt = e2 + QPointF(std::cos(a) * rr, std::sin(a) * rr);
          k == 0 ? sp.moveTo(pt) : sp.lineTo(pt);
        }
        p.setPen(QPen(kBrown, er * 0.3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(sp);
      }
      Smile(p, mouth, r * 0.3, r * 0.06, false);
      for (int k = 0; k < 3; ++k) {
        const qreal a = t * 2 * M_PI + k * 2 * M_PI / 3;
        // A circle flattened to 0.8 r by 0.2 r above the head makes the three stars seem to orbit
        // it in depth.
        const QPointF st = c + QPointF(std::cos(a) * r * 0.8, -r * 1.0 + std::sin(a) * r * 0.2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 230, 80));
        p.drawPath(StarPath(st, er));
      }
      break;
    }
    case 10: {  // wink
      FaceDisc(p, c, r);
      Eye(p, le, er);
      // With 25 frames the eye is open in frames 0 to 12 and shut in the other 12.
      Eye(p, re, er, t < 0.5 ? 1.0 : 0.1);
      Smile(p, mouth, r * 0.4, r * 0.16, false);
      break;
    }
    case 11: {  // kiss: a heart flies off the lips
      FaceDisc(p, c, r);
      HappyEye(p, le, er * 1.2);
      Eye(p, re, er, 0.1);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(220, 50, 80));
      p.drawEllipse(mouth + QPointF(r * 0.05, 0), r * 0.08, r * 0.11);
      Heart(p, mouth + QPointF(r * (0.2 + t * 0.7), -t * r * 0.9), er * (0.8 + t), QColor(240, 60, 90, int(255 * (1 - t * 0.7))));
      break;
    }
    case 12: {  // sweat: a drop slides down the temple
      FaceDisc(p, c, r);
      Eye(p, le, er);
      Eye(p, re, er);
      Smile(p, mouth, r * 0.3, r * 0.02, false);
      Drop(p, c + QPointF(r * 0.75, -r * 0.6 + t * r * 0.6), er * 1.1, QColor(130, 200, 255));
      break;
    }
    case 13: {  // shy: blushing cheeks pulse
      FaceDisc(p, c, r);
      HappyEye(p, le, er * 1.1);
      HappyEye(p, re, er * 1.1);
      Smile(p, mouth, r * 0.2, r * 0.1, false);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(255, 90, 110, int(90 + 90 * (wave + 1) / 2)));
      p.drawEllipse(le + QPointF(-r * 0.05, r * 0.3), r * 0.18, r * 0.1);
      p.drawEllipse(re + QPointF(r * 0.05, r * 0.3), r * 0.18, r * 0.1);
      break;
    }
    case 14: {  // thumbs up, pumping
      // The face is smaller and moved left to make room for the thumb. The eyes shift by different
      // amounts, 0.15 r and 0.25 r, which moves them left with the disc and also brings them
      // closer together to suit its size.
      FaceDisc(p, c - QPointF(r * 0.2, 0), r * 0.85);
      HappyEye(p, le - QPointF(r * 0.15, 0), er);
      HappyEye(p, re - QPointF(r * 0.25, 0), er);
      Smile(p, mouth - QPointF(r * 0.2, r * 0.05), r * 0.3, r * 0.15, true);
      Thumb(p, c + QPointF(r * 0.75, r * 0.4 - std::abs(wave) * r * 0.3), r * 0.6);
      break;
    }
    case 15: {  // bye: a waving hand
      FaceDisc(p, c - QPointF(r * 0.2, 0), r * 0.85);
      Eye(p, le - QPointF(r * 0.15, 0), er);
      Eye(p, re - QPointF(r * 0.25, 0), er);
      Smile(p, mouth - QPointF(r * 0.2, r * 0.05), r * 0.3, r * 0.12, false);
      Hand(p, c + QPointF(r * 0.85, -r * 0.2), r * 0.55, wave * 25);
      break;
    }
    case 16: {  // money: spinning coin eyes
      FaceDisc(p, c, r);
      for (QPointF e2 : {le, re}) {
        // The coin's width follows the cosine, so it looks like a turning disc. The floor of 0.15
        // keeps a sliver visible when it is edge on, and the sign is left out while the coin is
        // too narrow to carry it.
        const qreal squeeze = std::abs(std::cos(t * 2 * M_PI));
        p.setPen(QPen(QColor(150, 100, 10), er * 0.2));
        p.setBrush(QColor(255, 200, 40));
        p.drawEllipse(e2, er * 1.6 * std::max(0.15, squeeze), er * 1.6);
        if (squeeze > 0.5)
          DrawText(p, QRectF(e2.x() - er, e2.y() - er, er * 2, er * 2), QStringLiteral("$"), QColor(150, 90, 0));
      }
      Smile(p, mouth, r * 0.45, r * 0.22, true);
      break;
    }
    case 17: {  // applause: two hands clapping
      FaceDisc(p, c - QPointF(0, r * 0.2), r * 0.8);
      HappyEye(p, le - QPointF(0, r * 0.2), er);
      HappyEye(p, re - QPointF(0, r * 0.2), er);
      Smile(p, mouth - QPointF(0, r * 0.25), r * 0.3, r * 0.15, true);
      // The hands are closest when wave is 0, at the start and middle of the loop, which gives two
      // claps; the gap varies between 0.1 r and 0.45 r.
      const qreal gap = r * (0.1 + 0.35 * std::abs(wave));
      Hand(p, c + QPointF(-gap - r * 0.25, r * 0.75), r * 0.45, 20);
      Hand(p, c + QPointF(gap + r * 0.25, r * 0.75), r * 0.45, -20);
      break;
    }
    default: {  // a bomb with a sparking fuse
      const QPointF b = c + QPointF(0, r * 0.15);
      QRadialGradient g(b - QPointF(r * 0.3, r * 0.3), r * 1.2);
      g.setColorAt(0, QColor(110, 110, 120));
      g.setColorAt(1, QColor(20, 20, 25));
      p.setPen(Qt::NoPen);
      p.setBrush(g);
      p.drawEllipse(b, r * 0.8, r * 0.8);
      p.setBrush(QColor(60, 60, 70));
      p.drawRect(QRectF(b.x() - r * 0.2, b.y() - r * 0.98, r * 0.4, r * 0.25));
      p.setPen(QPen(QColor(170, 120, 60), r * 0.06));
      p.setBrush(Qt::NoBrush);
      // The fuse's end, shared by the fuse curve and the sparks, so the two stay joined.
      const QPointF tip = b + QPointF(r * 0.55, -r * 1.3);
      QPainterPath fuse;
      fuse.moveTo(b + QPointF(0, -r * 0.98));
      fuse.quadTo(b + QPointF(r * 0.1, -r * 1.4), tip);
      p.drawPath(fuse);
      for (int k = 0; k < 8; ++k) {
        // The sparks make half a turn per loop. That moves each ray four places on, and since four
        // is even the alternating colours line up again at the restart. Adding k to the phase of
        // the length makes the rays flicker out of step.
        const qreal a = k * M_PI / 4 + t * M_PI;
        const qreal len = r * (0.15 + 0.15 * std::abs(std::sin(t * 6 * M_PI + k)));
        p.setPen(QPen(k % 2 ? QColor(255, 220, 60) : QColor(255, 120, 30), r * 0.05, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(tip, tip + QPointF(std::cos(a) * len, std::sin(a) * len));
      }
      Eye(p, b + QPointF(-r * 0.25, -r * 0.05), er * 0.9);
      Eye(p, b + QPointF(r * 0.25, -r * 0.05), er * 0.9);
      Smile(p, b + QPointF(0, r * 0.3), r * 0.2, -r * 0.05, false);
      break;
    }
  }
}

// The range holds 685 - 668 + 1 = 18 ids, which must agree with the 18 frame counts and with the
// cases in Emoticon.
constexpr int kFirstEmoticon = 668;
constexpr int kLastEmoticon = 685;

// Frames of emoticon 1-18, from 5 to 43 as the inventory lists them.
int EmoticonFrames(int e) {
  static constexpr int kFrames[18] = {5, 7, 9, 11, 13, 16, 18, 20, 22, 25, 27, 29, 31, 34, 36, 38, 40, 43};
  // The clamp keeps the index inside the table: 0 would give 5 frames and 30 would give 43.
  return kFrames[std::clamp(e, 1, 18) - 1];
}

// The celebration burst: rings of sparks and a "胡" that grows in.
void Celebration(QPainter &p, QSizeF s, int frame, int frames) {
  // Counts from 1/frames to exactly 1, since the burst ends on its full size instead of returning
  // to the first frame. frames must not be 0.
  const qreal t = (frame + 1) / qreal(frames);
  const QPointF c(s.width() / 2, s.height() / 2);
  const qreal R = std::min(s.width(), s.height()) * 0.48;
  static const QColor kSpark[4] = {QColor(255, 220, 60), QColor(255, 90, 60), QColor(120, 220, 255),
                                   QColor(255, 140, 220)};
  for (int ring = 0; ring < 2; ++ring) {
    // The second ring lags by 0.3. With 13 frames it is still skipped in frame 1 (0.215 - 0.3 is
    // clamped to 0) and first appears in frame 2.
    const qreal rt = std::clamp(t * 1.4 - ring * 0.3, 0.0, 1.0);
    if (rt <= 0) continue;
    for (int k = 0; k < 16; ++k) {
      // Sparks are 22.5 degrees apart, and the second ring is turned by half of that so its sparks
      // fly between those of the first.
      const qreal a = k * M_PI / 8 + ring * M_PI / 16;
      const qreal d = R * (0.2 + 0.75 * rt);
      const QPointF pt = c + QPointF(std::cos(a) * d, std::sin(a) * d);
      const QColor col = kSpark[(k + ring) % 4];
      QColor faded = col;
      // Alpha falls to 0.3, not to 0, so the sparks are still visible in the last frame.
      faded.setAlphaF(1.0 - rt * 0.7);
      p.setPen(QPen(faded, R * 0.035, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(pt, c + QPointF(std::cos(a) * d * 0.8, std::sin(a) * d * 0.8));
      p.setPen(Qt::NoPen);
      p.setBrush(faded);
      p.drawEllipse(pt, R * 0.03, R * 0.03);
    }
  }
  // The sign reaches full size and strength at half time, while the sparks are still flying
  // outwards.
  const qreal grow = std::min(1.0, t * 2.0);
  const qreal box = R * 0.9 * (0.4 + 0.6 * grow);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 20, 20, int(230 * grow)));
  p.drawEllipse(c, box * 0.62, box * 0.62);
  DrawText(p, QRectF(c.x() - box / 2, c.y() - box / 2, box, box).adjusted(box * 0.15, box * 0.15, -box * 0.15, -box * 0.15),
           QStringLiteral("胡"), QColor(255, 230, 120, int(255 * grow)), QColor(120, 0, 0, int(255 * grow)),
           box * 0.05);
}

}  // namespace

// Ids 191 to 200 are the men and 401 to 410 the women; both map to i from 0 to 9, the range LookOf
// is built for. Id 405, for instance, is woman 4.
QImage DrawAvatar(int id, QSize size, int scale) {
  const bool male = id >= 191 && id <= 200;
  const bool female = id >= 401 && id <= 410;
  if (!male && !female) return {};
  const int i = male ? id - 191 : id - 401;
  return Paint(size, scale, [&](QPainter &p, QSizeF s) { Avatar(p, s, female, i); });
}

// The id encodes three choices: odd ids are the hover state, the upper two of each four are orange
// instead of blue, and ids from 664 show a speech bubble instead of a face. So 663 is an orange
// face with the hover ring, 666 an orange bubble without it.
QImage DrawEmoticonIcon(int id, QSize size, int scale) {
  if (id < 660 || id > 667) return {};
  const bool hover = id % 2 == 0 ? false : true;
  return Paint(size, scale, [&](QPainter &p, QSizeF s) {
    const qreal u = std::min(s.width(), s.height());
    const QRectF r(0.5, 0.5, s.width() - 1.5, s.height() - 1.5);
    GlossPanel(p, r, u * 0.25, (id - 660) % 4 >= 2 ? QColor(255, 170, 40) : QColor(70, 130, 200),
               QColor(255, 255, 255, 180));
    const QPointF c = r.center();
    if (id < 664) {
      FaceDisc(p, c, u * 0.3);
      Eye(p, c + QPointF(-u * 0.1, -u * 0.05), u * 0.04);
      Eye(p, c + QPointF(u * 0.1, -u * 0.05), u * 0.04);
      Smile(p, c + QPointF(0, u * 0.08), u * 0.13, u * 0.06, false);
    } else {
      QPainterPath b;
      b.addRoundedRect(QRectF(c.x() - u * 0.32, c.y() - u * 0.26, u * 0.64, u * 0.42), u * 0.12, u * 0.12);
      QPainterPath tail;
      tail.moveTo(c.x() - u * 0.12, c.y() + u * 0.14);
      tail.lineTo(c.x() - u * 0.2, c.y() + u * 0.32);
      tail.lineTo(c.x() + u * 0.02, c.y() + u * 0.14);
      p.setPen(QPen(QColor(60, 60, 80), u * 0.04));
      p.setBrush(QColor(255, 255, 255));
      // The tail starts inside the bubble, 0.02 u above its lower edge, so the union gives one
      // outline with no line across the joint.
      p.drawPath(b.united(tail));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(60, 60, 80));
      for (int k = -1; k <= 1; ++k) p.drawEllipse(QPointF(c.x() + k * u * 0.14, c.y() - u * 0.05), u * 0.04, u * 0.04);
    }
    if (hover) {
      p.setPen(QPen(QColor(255, 240, 150), u * 0.06));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(r.adjusted(u * 0.03, u * 0.03, -u * 0.03, -u * 0.03), u * 0.22, u * 0.22);
    }
  });
}

// Returns the frames in playing order. Id 670 is emoticon 3 with 9 frames, drawn at t = 0, 1/9 up
// to 8/9; t = 1 is left out because it would repeat the start of the loop.
std::vector<QImage> DrawAnimation(int id, QSize size, int scale) {
  std::vector<QImage> frames;
  if (id >= kFirstEmoticon && id <= kLastEmoticon) {
    const int e = id - kFirstEmoticon + 1;
    const int n = EmoticonFrames(e);
    for (int f = 0; f < n; ++f)
      frames.push_back(Paint(size, scale, [&](QPainter &p, QSizeF s) { Emoticon(p, s, e, f / qreal(n)); }));
  } else if (id == 420) {
    // Passed on as frames too, so the burst's timing adapts if this count changes.
    constexpr int n = 13;
    for (int f = 0; f < n; ++f)
      frames.push_back(Paint(size, scale, [&](QPainter &p, QSizeF s) { Celebration(p, s, f, n); }));
  }
  return frames;
}

}  // namespace art
