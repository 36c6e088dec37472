// The remaining pictures: video icons and panes, the bird stamp, member
// cards, the full-screen cover and the PNG sprite sheets.
#include "art_extra.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "art_paint.h"
#include "art_tiles.h"

namespace art {

namespace {

const QColor kGold(240, 196, 80);
const QColor kGoldDark(150, 95, 20);

// ---- video tool icons (16 x 14) --------------------------------------------

void Camera(QPainter &p, const QRectF &r, const QColor &col) {
  // All measures are fractions of r, so the same shape serves at any icon size. The body takes the
  // left 62% of the width and the lens the remaining 38%.
  p.setPen(Qt::NoPen);
  p.setBrush(col);
  p.drawRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.2, r.width() * 0.62, r.height() * 0.6),
                    r.width() * 0.08, r.width() * 0.08);
  // The lens is a trapezoid that is narrow where it meets the body (42% to 58% of the height) and
  // wide at the right edge (20% to 80%). The path is left open because filling closes it, and
  // without a pen no missing edge shows.
  QPainterPath lens;
  lens.moveTo(r.left() + r.width() * 0.62, r.top() + r.height() * 0.42);
  lens.lineTo(r.right(), r.top() + r.height() * 0.2);
  lens.lineTo(r.right(), r.top() + r.height() * 0.8);
  lens.lineTo(r.left() + r.width() * 0.62, r.top() + r.height() * 0.58);
  p.drawPath(lens);
}

// Paints a plate and then a white glyph chosen by kind; hover changes nothing but the plate's
// colour. The glyph keeps to the inner rectangle, which at 16 x 14 measures 9.6 x 7.8: the
// half-pixel inset leaves 15 x 13, and the margins take 18% from each side and 20% from top and
// bottom.
void VideoIcon(QPainter &p, QSizeF s, int kind, bool hover) {
  const QRectF r(0.5, 0.5, s.width() - 1, s.height() - 1);
  GlossPanel(p, r, r.height() * 0.25, hover ? QColor(70, 140, 220) : QColor(50, 60, 80), QColor(200, 210, 230));
  const QRectF in = r.adjusted(r.width() * 0.18, r.height() * 0.2, -r.width() * 0.18, -r.height() * 0.2);
  const QColor ink(255, 255, 255);
  // The stroke follows the icon's height, 1.4 at a height of 14, and the lower limit of 1 keeps it
  // from fading away in smaller icons.
  const QPen pen(ink, std::max<qreal>(1.0, s.height() * 0.1), Qt::SolidLine, Qt::RoundCap);
  switch (kind) {
    case 0:  // video off: a camera struck through
      Camera(p, in, ink);
      p.setPen(QPen(QColor(240, 70, 60), pen.widthF() * 1.2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(in.bottomLeft(), in.topRight());
      break;
    case 1:  // enlarge: four corners pointing out
      p.setPen(pen);
      for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
          // The signs sx and sy pick the corner, and both strokes subtract them again, so they run
          // back towards the middle. For sx = 1 and sy = -1, the top right corner, one stroke goes
          // left and the other down.
          const QPointF c = in.center() + QPointF(sx * in.width() / 2, sy * in.height() / 2);
          p.drawLine(c, c - QPointF(sx * in.width() * 0.3, 0));
          p.drawLine(c, c - QPointF(0, sy * in.height() * 0.35));
        }
      break;
    case 2:  // snapshot: a photo camera
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      p.drawRoundedRect(QRectF(in.left(), in.top() + in.height() * 0.2, in.width(), in.height() * 0.8), 1.5, 1.5);
      p.drawRect(QRectF(in.left() + in.width() * 0.3, in.top(), in.width() * 0.35, in.height() * 0.25));
      // The lens has the colour of the plate's normal state, so it reads as a hole there; on the
      // blue hover plate it stays dark.
      p.setBrush(QColor(50, 60, 80));
      p.drawEllipse(QPointF(in.center().x(), in.top() + in.height() * 0.6), in.height() * 0.25, in.height() * 0.25);
      break;
    case 3:  // own video on or off: camera with a power ring
      Camera(p, in, ink);
      break;
    case 4:  // the album: a photo with a mountain
      p.setPen(QPen(ink, pen.widthF() * 0.8));
      p.setBrush(Qt::NoBrush);
      p.drawRect(in);
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      {
        // The outline has a high peak at 40% of the width and a lower one at 80%, with a dip
        // between them at 65%.
        QPainterPath m;
        m.moveTo(in.bottomLeft());
        m.lineTo(in.left() + in.width() * 0.4, in.top() + in.height() * 0.35);
        m.lineTo(in.left() + in.width() * 0.65, in.top() + in.height() * 0.7);
        m.lineTo(in.left() + in.width() * 0.8, in.top() + in.height() * 0.5);
        m.lineTo(in.bottomRight());
        p.drawPath(m);
      }
      break;
    default:  // a speaker
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      {
        QPainterPath sp;
        sp.moveTo(in.left(), in.top() + in.height() * 0.3);
        sp.lineTo(in.left() + in.width() * 0.25, in.top() + in.height() * 0.3);
        sp.lineTo(in.left() + in.width() * 0.55, in.top());
        sp.lineTo(in.left() + in.width() * 0.55, in.bottom());
        sp.lineTo(in.left() + in.width() * 0.25, in.top() + in.height() * 0.7);
        sp.lineTo(in.left(), in.top() + in.height() * 0.7);
        p.drawPath(sp);
      }
      // The pen must be set again because the speaker's body was filled with Qt::NoPen, which
      // would leave the sound wave invisible.
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
      // at -60 and spanning 120 degrees gives a wave that bulges to the right, evenly above and
      // below the middle.
      p.drawArc(QRectF(in.left() + in.width() * 0.4, in.top() + in.height() * 0.15, in.width() * 0.5,
                       in.height() * 0.7),
                -60 * 16, 120 * 16);
      break;
  }
}

// ---- video panes -----------------------------------------------------------

void VideoPane(QPainter &p, QSizeF s) {
  QLinearGradient g(0, 0, 0, s.height());
  g.setColorAt(0, QColor(46, 52, 64));
  g.setColorAt(1, QColor(16, 18, 24));
  p.fillRect(QRectF(0, 0, s.width(), s.height()), g);
  // A person's silhouette waiting for the picture.
  const qreal u = std::min(s.width(), s.height());
  // This is the centre of the head. Head and shoulders are measured in u, the shorter side, so a
  // wide pane does not stretch the figure.
  const QPointF c(s.width() / 2, s.height() * 0.45);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 35));
  p.drawEllipse(c, u * 0.16, u * 0.18);
  // The shoulders rise from the bottom edge to a point 0.24 u below the head's centre and fall
  // again as a mirror image. The head reaches down 0.18 u, and the gap matters because both fills
  // are translucent: where they overlapped, a brighter patch would show.
  QPainterPath body;
  body.moveTo(c.x() - u * 0.34, s.height());
  body.quadTo(c.x() - u * 0.32, c.y() + u * 0.22, c.x(), c.y() + u * 0.24);
  body.quadTo(c.x() + u * 0.32, c.y() + u * 0.22, c.x() + u * 0.34, s.height());
  p.drawPath(body);
  p.setPen(QPen(QColor(240, 196, 80, 160), std::max<qreal>(1.0, u * 0.012)));
  p.setBrush(Qt::NoBrush);
  // The half-pixel inset puts the middle of a one-pixel line on the centre of the outermost
  // pixels, so the border is neither cut off nor smeared over two rows.
  p.drawRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1));
}

// ---- the bird seat frame (124 x 87) ---------------------------------------

// It marks the seat a bird points at: a red frame open in the middle, so the
// tiles that lie there stay in view, with a small 抓鸟 tag on its top edge.
void BirdStamp(QPainter &p, QSizeF s) {
  const QColor red(205, 30, 30);
  const qreal line = std::max<qreal>(2.0, s.height() * 0.05);
  // The frame keeps one line width free at the left, right and bottom, and 2.4 at the top for the
  // tag. At 124 x 87 the line is 4.35 wide and the frame runs from about 10.4 down to 82.65.
  const QRectF r(line, line * 2.4, s.width() - 2 * line, s.height() - line * 3.4);
  p.setBrush(Qt::NoBrush);
  // The wide cream stroke goes first and the red one on top of it along the same path. What
  // remains visible is a cream rim of 0.4 line widths on both sides of the red, which sets the
  // frame off from dark and light backgrounds alike.
  p.setPen(QPen(QColor(255, 240, 200), line * 1.8));
  p.drawRoundedRect(r, r.height() * 0.12, r.height() * 0.12);
  p.setPen(QPen(red, line));
  p.drawRoundedRect(r, r.height() * 0.12, r.height() * 0.12);
  // The tag is 4.8 line widths high and starts at zero, so its middle lies at 2.4, exactly on the
  // frame's top edge. Changing one of the two factors alone would move it off that edge.
  const QRectF tag(s.width() * 0.06, 0, s.width() * 0.34, line * 4.8);
  p.setPen(QPen(QColor(255, 240, 200), line * 0.5));
  p.setBrush(red);
  p.drawRoundedRect(tag, tag.height() * 0.3, tag.height() * 0.3);
  DrawText(p, tag.adjusted(tag.width() * 0.12, tag.height() * 0.14, -tag.width() * 0.12, -tag.height() * 0.14),
           QStringLiteral("抓鸟"), QColor(255, 255, 255));
}

// ---- member cards (313 x 293) ---------------------------------------------

void MemberCard(QPainter &p, QSizeF s, int level) {
  static const QColor kLevel[6] = {QColor(120, 200, 90), QColor(60, 160, 230), QColor(40, 90, 220),
                                   QColor(240, 190, 30), QColor(230, 50, 50), QColor(170, 60, 230)};
  // The clamp protects the colour lookup alone: level 1 takes entry 0 and level 6 entry 5. The
  // title and the number of stars use the level as given, so callers should stay within 1 to 6.
  const QColor col = kLevel[std::clamp(level, 1, 6) - 1];
  const QRectF r(2, 2, s.width() - 4, s.height() - 4);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, Lighter(col, 0.75));
  g.setColorAt(1, QColor(255, 250, 240));
  p.setPen(QPen(kGoldDark, 3));
  p.setBrush(g);
  p.drawRoundedRect(r, 14, 14);
  const QRectF title(r.left() + 20, r.top() + 14, r.width() - 40, r.height() * 0.16);
  DrawText(p, title, QString("VIP%1 会员").arg(level), Darker(col, 0.35), QColor(255, 255, 255), 2.5);
  // The level's crown and stars.
  const QPointF c(r.center().x(), r.top() + r.height() * 0.5);
  const qreal R = r.height() * 0.2;
  // The bright centre is shifted up and to the left by 0.3 R, which makes the flat disc look like
  // a lit ball.
  QRadialGradient disc(c - QPointF(R * 0.3, R * 0.3), R * 1.3);
  disc.setColorAt(0, Lighter(col, 0.5));
  disc.setColorAt(1, Darker(col, 0.2));
  p.setPen(QPen(kGold, R * 0.08));
  p.setBrush(disc);
  p.drawEllipse(c, R, R);
  // The crown's points are multiples of R around the disc's centre. The outer tips lie about 0.67
  // R away, so the crown stays inside the disc whatever the card's size.
  QPainterPath crown;
  crown.moveTo(c + QPointF(-R * 0.55, R * 0.35));
  crown.lineTo(c + QPointF(-R * 0.6, -R * 0.3));
  crown.lineTo(c + QPointF(-R * 0.25, R * 0.0));
  crown.lineTo(c + QPointF(0, -R * 0.45));
  crown.lineTo(c + QPointF(R * 0.25, R * 0.0));
  crown.lineTo(c + QPointF(R * 0.6, -R * 0.3));
  crown.lineTo(c + QPointF(R * 0.55, R * 0.35));
  crown.closeSubpath();
  p.setPen(QPen(kGoldDark, R * 0.05));
  p.setBrush(kGold);
  p.drawPath(crown);
  const qreal sr = r.height() * 0.04;
  for (int k = 0; k < level; ++k) {
    // The row is centred by counting from its middle: four stars sit at -1.5, -0.5, 0.5 and 1.5
    // steps, three at -1, 0 and 1. Dividing by 2.0 matters, since integer division would push even
    // rows half a step to the right.
    const QPointF sc(c.x() + (k - (level - 1) / 2.0) * sr * 2.6, r.top() + r.height() * 0.82);
    p.setPen(QPen(kGoldDark, 1));
    p.setBrush(kGold);
    p.drawPath(StarPath(sc, sr));
  }
}

// ---- the full-screen cover (1024 x 768) -----------------------------------

void Cover(QPainter &p, QSizeF s) {
  // The radius follows the longer side. At 1024 x 768 it is about 717, more than the 664 or so to
  // the farthest corners, so the green is still darkening when it reaches them.
  QRadialGradient g(QPointF(s.width() / 2, s.height() * 0.45), std::max(s.width(), s.height()) * 0.7);
  g.setColorAt(0, QColor(40, 140, 80));
  g.setColorAt(1, QColor(8, 50, 28));
  p.fillRect(QRectF(0, 0, s.width(), s.height()), g);
  const qreal u = std::min(s.width(), s.height());
  // A fan of tiles.
  const Suit suits[5] = {Suit::Characters, Suit::Circles, Suit::Bamboo, Suit::Characters, Suit::Circles};
  for (int k = 0; k < 5; ++k) {
    // Without save and restore the shifts and turns of the five tiles would add up, and the later
    // tiles and the title would land in the wrong place.
    p.save();
    // All tiles turn about one point below the picture, at 1.22 times its height, like cards held
    // in a hand. The angles are -28, -14, 0, 14 and 28 degrees, so the middle tile stands upright.
    p.translate(s.width() / 2, s.height() * 1.22);
    p.rotate(-28 + k * 14);
    // Seen from the turning point, the tile reaches from 0.50 u to 0.78 u upwards. At its lower
    // edge, neighbours are about 0.12 u apart but 0.18 u wide, so each later tile covers part of
    // the one before it.
    const QRectF t(-u * 0.09, -u * 0.78, u * 0.18, u * 0.28);
    DrawSmallTile(p, t, suits[k], 1 + 2 * k);
    p.restore();
  }
  DrawText(p, QRectF(s.width() * 0.28, s.height() * 0.07, s.width() * 0.44, s.height() * 0.22), QStringLiteral("麻将"),
           kGold, QColor(90, 30, 0), u * 0.012);
}

// ---- sprite sheets ----------------------------------------------------------

void GoldDigit(QPainter &p, const QRectF &cell, int digit) {
  // The gradient spans the cell and not the glyph, so all ten digits are shaded alike at the same
  // height.
  QLinearGradient g(cell.topLeft(), cell.bottomLeft());
  g.setColorAt(0, QColor(255, 245, 170));
  g.setColorAt(0.5, QColor(250, 200, 60));
  g.setColorAt(1, QColor(200, 120, 20));
  // As a path, the digit can take the gradient fill and the brown outline in one drawPath call.
  // Half of the outline, 3% of the cell height, falls outside the glyph, and the 8% margin above
  // and below leaves room for it.
  const QPainterPath path = TextPath(QString::number(digit), cell.adjusted(cell.width() * 0.08, cell.height() * 0.08,
                                                                         -cell.width() * 0.08, -cell.height() * 0.08),
                                     1.0, QStringLiteral("8"));
  p.setPen(QPen(QColor(110, 50, 0), std::max<qreal>(1.0, cell.height() * 0.06), Qt::SolidLine, Qt::RoundCap,
                Qt::RoundJoin));
  p.setBrush(g);
  p.drawPath(path);
}

void DigitSheet(QPainter &p, QSizeF s) {
  // Digit d starts at d tenths of the height, with 0 at the top. A sheet height that is not a
  // multiple of ten makes some cells begin between two pixels.
  const qreal ch = s.height() / 10;
  for (int d = 0; d < 10; ++d) GoldDigit(p, QRectF(0, d * ch, s.width(), ch), d);
}

// 802: three glow variants of the framed 奖金 caption, one under another.
void PrizeFrames(QPainter &p, QSizeF s) {
  const qreal ch = s.height() / 3;
  for (int k = 0; k < 3; ++k) {
    const QRectF cell(0, k * ch, s.width(), ch);
    const QRectF frame = cell.adjusted(cell.height() * 0.12, cell.height() * 0.14, -cell.height() * 0.12,
                                       -cell.height() * 0.14);
    // The variants differ in this glow alone: its alpha goes 60, 120, 180 and its width 5%, 8%,
    // 11% of the cell height. The panel is painted afterwards and hides the part of the glow that
    // reaches inside it.
    p.setPen(QPen(QColor(255, 220, 120, 60 + 60 * k), cell.height() * (0.05 + 0.03 * k)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame.adjusted(-3, -3, 3, 3), frame.height() * 0.3, frame.height() * 0.3);
    GlossPanel(p, frame, frame.height() * 0.3, QColor(150, 20, 20), kGold);
    // The caption's box ends 1.7 frame heights from the left edge; the rest of the panel stays
    // bare.
    const QRectF word(frame.left() + frame.height() * 0.3, frame.top() + frame.height() * 0.15, frame.height() * 1.4,
                      frame.height() * 0.7);
    DrawText(p, word, QStringLiteral("奖金"), QColor(255, 235, 150), QColor(90, 10, 0), frame.height() * 0.04);
  }
}

// 803: sixteen cells of a jade pendant turning in a golden ring under 恭喜.
void JadeAward(QPainter &p, QSizeF s) {
  const qreal cw = s.width() / 4, ch = s.height() / 4;
  for (int i = 0; i < 16; ++i) {
    // Cells run row by row, so cell 6 is in column 2 of row 1. The row relies on integer division.
    const QRectF cell((i % 4) * cw, (i / 4) * ch, cw, ch);
    const QPointF c = cell.center() + QPointF(0, ch * 0.06);
    const qreal R = std::min(cw, ch) * 0.34;
    // This is the fraction of one full turn. The last cell stands at 15/16, and a further one
    // would equal cell 0, so the sequence repeats without a jump.
    const qreal t = i / 16.0;
    QRadialGradient glow(c, R * 1.5);
    glow.setColorAt(0, QColor(255, 240, 160, 150));
    glow.setColorAt(1, QColor(255, 200, 80, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    // The glow swells and shrinks once per loop, between 1.25 R and 1.45 R, largest in cell 4 and
    // smallest in cell 12.
    p.drawEllipse(c, R * (1.35 + 0.1 * std::sin(t * 2 * M_PI)), R * (1.35 + 0.1 * std::sin(t * 2 * M_PI)));
    p.setPen(QPen(kGold, R * 0.12));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, R, R);
    // The pendant turns: its width follows a cosine.
    const qreal turn = std::abs(std::cos(t * 2 * M_PI));
    QRadialGradient jade(c - QPointF(R * 0.2, R * 0.2), R);
    jade.setColorAt(0, QColor(150, 240, 180));
    jade.setColorAt(1, QColor(20, 130, 80));
    p.setPen(QPen(QColor(10, 80, 50), R * 0.04));
    p.setBrush(jade);
    // The lower limit of 0.12 keeps a thin sliver visible when the pendant is edge-on. The half
    // width is 0.7 R in cell 0, about 0.49 R in cell 2 and 0.084 R in cell 4.
    p.drawEllipse(c, R * 0.7 * std::max(0.12, turn), R * 0.7);
    // The hole is painted over the jade in cream, not cut out, and must narrow by the same factor
    // as the pendant to look part of it.
    p.setBrush(QColor(255, 250, 230));
    p.drawEllipse(c, R * 0.2 * std::max(0.12, turn), R * 0.2);
    // Sparkles.
    for (int k = 0; k < 4; ++k) {
      // The four sparkles sit 90 degrees apart and move on by 22.5 degrees per cell. As they look
      // the same, their pattern repeats after four cells.
      const qreal a = t * 2 * M_PI + k * M_PI / 2;
      const QPointF sp = c + QPointF(std::cos(a), std::sin(a)) * R * 1.15;
      p.setPen(QPen(QColor(255, 255, 220), R * 0.04, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(sp - QPointF(R * 0.08, 0), sp + QPointF(R * 0.08, 0));
      p.drawLine(sp - QPointF(0, R * 0.08), sp + QPointF(0, R * 0.08));
    }
    DrawText(p, QRectF(cell.left() + cw * 0.25, cell.top() + ch * 0.02, cw * 0.5, ch * 0.18), QStringLiteral("恭喜"),
             QColor(255, 230, 120), QColor(120, 20, 0), ch * 0.012);
  }
}

// 805: a dark banner with 获得 on the left and 个翡翠 on the right.
void JadeBanner(QPainter &p, QSizeF s) {
  // The inset of 1 is half the width of the border pen, so the golden edge stays wholly inside the
  // picture.
  const QRectF r(1, 1, s.width() - 2, s.height() - 2);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(40, 30, 30, 230));
  g.setColorAt(1, QColor(10, 8, 8, 230));
  p.setPen(QPen(kGold, 2));
  p.setBrush(g);
  p.drawRoundedRect(r, r.height() * 0.3, r.height() * 0.3);
  // This text box covers 4% to 24% of the banner's width and the one below 68% to 96%, which
  // leaves the stretch between them empty.
  DrawText(p, QRectF(r.left() + r.width() * 0.04, r.top() + r.height() * 0.25, r.width() * 0.2, r.height() * 0.5),
           QStringLiteral("获得"), QColor(255, 230, 150), QColor(0, 0, 0), 1.5);
  DrawText(p, QRectF(r.right() - r.width() * 0.32, r.top() + r.height() * 0.25, r.width() * 0.28, r.height() * 0.5),
           QStringLiteral("个翡翠"), QColor(150, 240, 170), QColor(0, 0, 0), 1.5);
}

}  // namespace

// Returns a null image for ids it does not draw. Draw relies on that to go on to the animated
// pictures, so an id must not be claimed here without a picture for it.
QImage DrawExtraPicture(int id, QSize size, int scale) {
  if (id >= 850 && id <= 864) {
    // 850-853 normal and 854-857 hover of: off, enlarge, snapshot, own video;
    // 858-859 the fourth remote button; 863-864 the album.
    int kind = 5;
    bool hover = false;
    if (id <= 857) {
      // Both groups of four use the same order, so the remainder gives the kind: 851 and 855 both
      // give 1, enlarge, and 855 is the hover form.
      kind = (id - 850) % 4;
      hover = id >= 854;
    } else if (id == 863 || id == 864) {
      kind = 4;
      hover = id == 864;
    } else {
      // Ids that reach this branch keep kind 5, the speaker, and the odd ones are the hover form:
      // 858 is normal, 859 hover.
      hover = id % 2 == 1;
    }
    return Paint(size, scale, [&](QPainter &p, QSizeF s) { VideoIcon(p, s, kind, hover); });
  }
  if (id >= 870 && id <= 875) return Paint(size, scale, VideoPane);
  if (id == 876) return Paint(size, scale, BirdStamp);
  // Subtracting 424 turns the ids into levels 1 to 6, the range MemberCard has colours for.
  if (id >= 425 && id <= 430)
    return Paint(size, scale, [&](QPainter &p, QSizeF s) { MemberCard(p, s, id - 424); });
  if (id == 777) return Paint(size, scale, Cover);
  switch (id) {
    // Both ids get the same ten digits; a difference between the two can come from the requested
    // size alone.
    case 801:
    case 804:
      return Paint(size, scale, DigitSheet);
    case 802:
      return Paint(size, scale, PrizeFrames);
    case 803:
      return Paint(size, scale, JadeAward);
    case 805:
      return Paint(size, scale, JadeBanner);
    default:
      return {};
  }
}

}  // namespace art
