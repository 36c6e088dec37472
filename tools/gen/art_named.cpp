// The windows' own design-time pictures (no inventory id).
#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>

#include "art.h"
#include "art_paint.h"
#include "art_panels.h"
#include "art_tiles.h"
#include "table/compass.h"

namespace art {

namespace {

// Shared palette: the two felt tones belong to the table surface, while the gold and the wood
// tones recur in frames, buttons and the chest, so a change here shows in several pictures.
const QColor kFelt(24, 110, 62);
const QColor kFeltDark(10, 62, 34);
const QColor kGold(236, 190, 80);
const QColor kWoodDark(92, 44, 18);
const QColor kWood(150, 78, 32);

// The table surface: green felt with a soft light in the middle, a fine
// woven texture, a wooden rim and a faint centre square for the discards.
void TableSurface(QPainter &p, QSizeF s) {
  // Lengths are shares of the shorter side u, so the rim and centre square keep their proportions
  // at both registered sizes, 1024 x 768 and 800 x 600.
  const qreal w = s.width(), h = s.height();
  const qreal u = std::min(w, h);
  // The light sits slightly above the middle and reaches 0.7 of the longer side. At 1024 x 768 the
  // radius is about 717 and the lower corners lie about 649 away, so they come close to the
  // darkest tone without quite reaching it.
  QRadialGradient felt(QPointF(w / 2, h * 0.48), std::max(w, h) * 0.7);
  felt.setColorAt(0, Lighter(kFelt, 0.12));
  felt.setColorAt(0.6, kFelt);
  felt.setColorAt(1, kFeltDark);
  p.fillRect(QRectF(0, 0, w, h), felt);
  // Woven texture: faint diagonal threads.
  p.setPen(QPen(QColor(255, 255, 255, 9), 1));
  // Starting at -h is what covers the lower left: the thread from x = -h falls at 45 degrees and
  // ends at (0, h). Starting at 0 would leave that triangle bare.
  for (qreal x = -h; x < w; x += 4) p.drawLine(QPointF(x, 0), QPointF(x + h, h));
  p.setPen(QPen(QColor(0, 0, 0, 10), 1));
  // The opposite threads lean left, so they run on to w + h to cover the lower right corner. Both
  // sets are nearly transparent (alpha 9 and 10 of 255), which leaves the felt gradient visible.
  for (qreal x = 0; x < w + h; x += 4) p.drawLine(QPointF(x, 0), QPointF(x - h, h));
  // Wooden rim.
  const qreal rim = u * 0.018;
  QLinearGradient wood(0, 0, 0, rim);
  wood.setColorAt(0, kWood);
  wood.setColorAt(1, kWoodDark);
  // A stroke is centred on its path, so insetting the rectangle by half the rim puts the stroke's
  // outer edge exactly on the picture's edge. With u = 768 the rim is about 13.8 pixels wide.
  p.setPen(QPen(kWoodDark, rim));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(rim / 2, rim / 2, w - rim, h - rim));
  p.setPen(QPen(QColor(230, 180, 90, 140), std::max<qreal>(1.0, u * 0.002)));
  p.drawRect(QRectF(rim, rim, w - 2 * rim, h - 2 * rim));
  // The shadow line is 0.6 rim wide and centred at 1.3 rim, so it covers 1.0 to 1.6 rim from the
  // edge: it starts where the wood ends and darkens only felt and trim.
  p.setPen(QPen(QColor(0, 0, 0, 70), rim * 0.6));
  p.drawRect(QRectF(rim * 1.3, rim * 1.3, w - 2.6 * rim, h - 2.6 * rim));
  // Centre square where the discards gather, with a faint emblem.
  const QRectF centre(w * 0.5 - u * 0.17, h * 0.5 - u * 0.15, u * 0.34, u * 0.3);
  p.setPen(QPen(QColor(255, 230, 150, 50), std::max<qreal>(1.0, u * 0.003)));
  p.setBrush(QColor(255, 255, 255, 10));
  p.drawRoundedRect(centre, u * 0.02, u * 0.02);
  // The insets leave the emblem 40 % of the square's width and half its height. Alpha 16 keeps it
  // a watermark beneath whatever lies on the table.
  DrawText(p, centre.adjusted(centre.width() * 0.3, centre.height() * 0.25, -centre.width() * 0.3,
                              -centre.height() * 0.25),
           QStringLiteral("雀"), QColor(255, 255, 255, 16));
}

// The window frame's skin: 8-pixel edges and corners, a 20-pixel title band.
void TitleSkin(QPainter &p, QSizeF s) {
  const qreal w = s.width(), h = s.height();
  // The frame measures are written as shares of the 46 x 220 design size, so at that size they
  // come to exactly 20 and 8, and at any other size they grow in proportion. Code that cuts the
  // skin into edges and corners depends on these same ratios.
  const qreal band = h * 20.0 / 220.0, edge = w * 8.0 / 46.0;
  QLinearGradient g(0, 0, 0, band);
  g.setColorAt(0, QColor(150, 40, 30));
  g.setColorAt(0.5, QColor(110, 24, 18));
  g.setColorAt(1, QColor(70, 12, 10));
  p.fillRect(QRectF(0, 0, w, h), QColor(70, 14, 12));
  p.fillRect(QRectF(0, 0, w, band), g);
  // Edges: a wooden gradient across their width.
  QLinearGradient side(0, 0, edge, 0);
  side.setColorAt(0, QColor(60, 10, 8));
  side.setColorAt(0.5, QColor(120, 30, 22));
  side.setColorAt(1, QColor(60, 10, 8));
  p.fillRect(QRectF(0, band, edge, h - band), side);
  // The side gradient is defined from x = 0 to edge, so the painter is moved rather than the
  // rectangle; filling at w - edge directly would show just the gradient's last colour. The
  // restore matters because the bottom edge and trim use unshifted coordinates.
  p.save();
  p.translate(w - edge, 0);
  p.fillRect(QRectF(0, band, edge, h - band), side);
  p.restore();
  QLinearGradient bottom(0, h - edge, 0, h);
  bottom.setColorAt(0, QColor(120, 30, 22));
  bottom.setColorAt(1, QColor(50, 8, 6));
  // Painted after the sides so that the bottom edge runs unbroken through both lower corners.
  p.fillRect(QRectF(0, h - edge, w, edge), bottom);
  // Gold trim along the band's lower edge and the outer border.
  p.setPen(QPen(kGold, 1));
  // The half-pixel offset centres the one-pixel pen on a pixel row, the last one inside the title
  // band, instead of straddling two rows.
  p.drawLine(QPointF(0, band - 0.5), QPointF(w, band - 0.5));
  p.setPen(QPen(QColor(240, 200, 120, 160), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
  p.setPen(QPen(QColor(255, 255, 255, 60), 1));
  p.drawLine(QPointF(1, 1.5), QPointF(w - 1, 1.5));
}

// 16 x 16 title buttons: state 0 normal, 1 mouse-over, 2 pressed.
void TitleButton(QPainter &p, QSizeF s, bool close, int state) {
  // At rest both buttons share the dark red; for states 1 and 2 the close button turns bright red
  // and the other one orange. Pressed uses the mouse-over colour, darkened below.
  const QColor base = state == 0 ? QColor(120, 30, 24) : close ? QColor(220, 50, 40) : QColor(200, 120, 40);
  QRectF r(0.5, 0.5, s.width() - 1, s.height() - 1);
  // The shift must come before the centre is taken from r, because that is how the cross or bar
  // moves together with the pressed face.
  if (state == 2) r.translate(0.5, 0.5);
  GlossPanel(p, r, s.width() * 0.2, state == 2 ? Darker(base, 0.2) : base, kGold, state != 2);
  p.setPen(QPen(QColor(255, 255, 255), s.width() * 0.13, Qt::SolidLine, Qt::RoundCap));
  const QPointF c = r.center();
  // Half the glyph's width: about 3.5 pixels on a 16-pixel button, so the cross spans about 7. The
  // minimise bar uses the same width but sits 0.7 k below the centre.
  const qreal k = s.width() * 0.22;
  if (close) {
    p.drawLine(c + QPointF(-k, -k), c + QPointF(k, k));
    p.drawLine(c + QPointF(-k, k), c + QPointF(k, -k));
  } else {
    p.drawLine(c + QPointF(-k, k * 0.7), c + QPointF(k, k * 0.7));
  }
}

// The enlarged video windows' buttons: 0 close (a cross), 1 larger (a
// plus), 2 smaller (a minus), drawn like the title buttons.
void VideoWindowButton(QPainter &p, QSizeF s, int kind) {
  const QRectF r(0.5, 0.5, s.width() - 1, s.height() - 1);
  // Red marks the close button; the two size buttons share the blue, so the glyph alone tells them
  // apart.
  GlossPanel(p, r, s.width() * 0.2, kind == 0 ? QColor(150, 36, 28) : QColor(36, 84, 120), kGold, true);
  p.setPen(QPen(QColor(255, 255, 255), s.width() * 0.13, Qt::SolidLine, Qt::RoundCap));
  const QPointF c = r.center();
  const qreal k = s.width() * 0.22;
  if (kind == 0) {
    p.drawLine(c + QPointF(-k, -k), c + QPointF(k, k));
    p.drawLine(c + QPointF(-k, k), c + QPointF(k, -k));
    return;
  }
  // Both size buttons need the horizontal bar; kind 1 adds the upright that turns the minus into a
  // plus.
  p.drawLine(c + QPointF(-k, 0), c + QPointF(k, 0));
  if (kind == 1) p.drawLine(c + QPointF(0, -k), c + QPointF(0, k));
}

// The video-on icon by a seat: a small camera with its lens.
void CameraIcon(QPainter &p, QSizeF s) {
  const qreal w = s.width(), h = s.height();
  p.setPen(QPen(QColor(20, 20, 20), 0.8));
  p.setBrush(QColor(40, 110, 170));
  p.drawRoundedRect(QRectF(0.5, h * 0.25, w * 0.68, h * 0.62), 1.5, 1.5);
  QPolygonF horn;
  // The horn starts at 0.68 of the width, half a pixel inside the body's right edge, so no gap can
  // open between them.
  horn << QPointF(w * 0.68, h * 0.45) << QPointF(w - 0.5, h * 0.28) << QPointF(w - 0.5, h * 0.84)
       << QPointF(w * 0.68, h * 0.67);
  p.drawPolygon(horn);
  p.setBrush(QColor(235, 235, 235));
  p.drawEllipse(QPointF(w * 0.34, h * 0.56), h * 0.2, h * 0.2);
  p.setBrush(QColor(230, 60, 40));
  p.setPen(Qt::NoPen);
  // The red dot has a fixed radius of 1.2 and stands above the body: in the 16 x 14 picture it
  // ends near y 3.2 and the body begins at 3.5.
  p.drawEllipse(QPointF(w * 0.12, h * 0.14), 1.2, 1.2);
}

// The dark band across a framed panel's top, with its title when it has
// one.
void TitleBand(QPainter &p, QSizeF s, const QString &title) {
  const qreal u = std::min(s.width(), s.height());
  // The same rectangle as in FramedPanel, which calls this function; change both together or the
  // band drifts off its frame.
  const QRectF r(1, 1, s.width() - 3, s.height() - 3);
  // The height is 18 % of the panel but at most 28, so tall panels do not get a huge title: a
  // height of 150 gives 27, while 365 would give 65.7 and is held at 28.
  const qreal bh = std::min(s.height() * 0.18, 28.0);
  const QRectF band(r.left() + u * 0.05, r.top() + u * 0.04, r.width() - u * 0.1, bh);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 60));
  p.drawRoundedRect(band, bh * 0.3, bh * 0.3);
  if (title.isEmpty()) return;
  // The title gets the middle half of the band's width and 70 % of its height, about 19 of 27
  // pixels in a 300 x 150 panel.
  DrawText(p, band.adjusted(band.width() * 0.25, bh * 0.15, -band.width() * 0.25, -bh * 0.15), title, kGold,
           QColor(60, 20, 0), bh * 0.06);
}

// A framed panel with a header band; 'title' may be empty.
void FramedPanel(QPainter &p, QSizeF s, const QColor &base, const QString &title, qreal alpha = 1.0) {
  const qreal u = std::min(s.width(), s.height());
  // One pixel is left free at the top and left but two at the bottom and right, where the shadow,
  // offset by 1.5, needs the room.
  const QRectF r(1, 1, s.width() - 3, s.height() - 3);
  QPainterPath shape;
  shape.addRoundedRect(r, u * 0.06, u * 0.06);
  SoftShadow(p, shape, QPointF(1.5, 1.5), 1.5, 90);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  QColor top = Lighter(base, 0.15), bottom = Darker(base, 0.35);
  // Alpha goes on the two fill colours alone, replacing whatever alpha they had, so a translucent
  // panel still has a solid gold border. SeatChange passes 1.0 because it must hide what lies
  // under it.
  top.setAlphaF(alpha);
  bottom.setAlphaF(alpha);
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.setPen(QPen(kGold, std::max<qreal>(1.5, u * 0.015)));
  p.setBrush(g);
  p.drawPath(shape);
  p.setPen(QPen(QColor(255, 230, 160, 90), std::max<qreal>(1.0, u * 0.006)));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r.adjusted(u * 0.03, u * 0.03, -u * 0.03, -u * 0.03), u * 0.04, u * 0.04);
  // Drawn last so that the band lies over the fill. With no title the band is left out altogether,
  // not just its text.
  if (!title.isEmpty()) TitleBand(p, s, title);
}

// Background of the member card, without any text or avatar. Borders, corner dots and margins are
// fixed pixel counts, so only the gradient, the band's size and the positions follow the picture's
// size.
void PlayerCard(QPainter &p, QSizeF s) {
  const QRectF r(0, 0, s.width(), s.height());
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(255, 246, 220));
  g.setColorAt(1, QColor(238, 214, 170));
  p.setPen(QPen(QColor(170, 110, 40), 3));
  p.setBrush(g);
  // The inset of 1.5 is half the 3-pixel pen, which keeps the whole border stroke inside the
  // picture.
  p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
  p.setPen(QPen(QColor(200, 150, 70), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(6, 6, -6, -6));
  // Corner ornaments.
  for (QPointF c : {QPointF(6, 6), QPointF(s.width() - 6, 6), QPointF(6, s.height() - 6),
                    QPointF(s.width() - 6, s.height() - 6)}) {
    p.setBrush(QColor(200, 60, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, 3.5, 3.5);
  }
  // A soft band behind the avatar at the top.
  const QRectF band(12, 12, s.width() - 24, s.height() * 0.33);
  QLinearGradient bg(band.topLeft(), band.bottomLeft());
  bg.setColorAt(0, QColor(180, 40, 30, 60));
  bg.setColorAt(1, QColor(180, 40, 30, 0));
  p.setBrush(bg);
  p.drawRoundedRect(band, 8, 8);
}

// An alarm clock with fixed hands: no time is passed in, so it is a symbol and not a display.
// Everything scales with the shorter side d.
void Clock(QPainter &p, QSizeF s) {
  const qreal d = std::min(s.width(), s.height());
  // The centre is lowered by 4 % of d to make room for the bells. With d = 40 the face is centred
  // at y 21.6 with radius 15.2, and the bells reach up to about y 3.
  const QPointF c(s.width() / 2, s.height() / 2 + d * 0.04);
  const qreal R = d * 0.38;
  p.setPen(QPen(QColor(150, 20, 20), d * 0.05));
  p.setBrush(QColor(220, 40, 40));
  // The bells are drawn before the face, which then covers their inner parts and makes them look
  // mounted behind it.
  p.drawEllipse(c + QPointF(-R * 0.75, -R * 0.85), R * 0.3, R * 0.3);
  p.drawEllipse(c + QPointF(R * 0.75, -R * 0.85), R * 0.3, R * 0.3);
  QPainterPath face;
  face.addEllipse(c, R, R);
  SoftShadow(p, face, QPointF(1, 1.5), 1, 90);
  p.setPen(QPen(QColor(160, 20, 20), d * 0.06));
  p.setBrush(QColor(255, 250, 235));
  p.drawPath(face);
  p.setPen(QPen(QColor(60, 60, 60), d * 0.02));
  // Twelve hour marks, 30 degrees apart. They end at 0.9 R because the red rim's stroke reaches
  // inwards to about 0.92 R.
  for (int k = 0; k < 12; ++k) {
    const qreal a = k * M_PI / 6;
    p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * R * 0.78, c + QPointF(std::cos(a), std::sin(a)) * R * 0.9);
  }
  p.setPen(QPen(QColor(30, 30, 30), d * 0.05, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c, c + QPointF(0, -R * 0.6));
  p.drawLine(c, c + QPointF(R * 0.45, R * 0.1));
  p.setBrush(QColor(200, 30, 30));
  p.setPen(Qt::NoPen);
  p.drawEllipse(c, d * 0.04, d * 0.04);
}

// The ready badge: a tick followed by its caption on a green panel. Sizes come from the panel's
// height h, so a wider picture gives more room to the caption and leaves the tick unchanged.
void ReadyMark(QPainter &p, QSizeF s) {
  const QRectF r(1, 1, s.width() - 3, s.height() - 3);
  GlossPanel(p, r, r.height() * 0.4, QColor(40, 160, 60), QColor(240, 255, 220));
  const qreal h = r.height();
  p.setPen(QPen(QColor(255, 255, 255), h * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // The tick spans 0.3 h to 0.75 h from the left and the caption starts at 0.85 h, so the two
  // cannot meet. The caption's width of r.width() - 1.05 h leaves 0.2 h free on the right.
  const QPointF o(r.left() + h * 0.3, r.center().y());
  p.drawLine(o, o + QPointF(h * 0.15, h * 0.17));
  // This stroke starts where the first one ends; they are separate lines, so it is the round caps
  // that close the corner.
  p.drawLine(o + QPointF(h * 0.15, h * 0.17), o + QPointF(h * 0.45, -h * 0.2));
  DrawText(p, QRectF(r.left() + h * 0.85, r.top() + h * 0.2, r.width() - h * 1.05, h * 0.6),
           QStringLiteral("准备"), QColor(255, 255, 255), QColor(20, 90, 30), h * 0.06);
}

// A round medallion with one character, shared by the multiplier, wealth and banker marks, which
// differ in text and colour. The disc takes 90 % of the shorter side and is centred, so a picture
// that is not square keeps a round seal.
void Seal(QPainter &p, QSizeF s, const QString &text, const QColor &col) {
  const qreal d = std::min(s.width(), s.height()) * 0.9;
  const QPointF c(s.width() / 2, s.height() / 2);
  GemDisc(p, c, d / 2, col, kGold, d * 0.07, 0.3);
  // The text square has a half diagonal of 0.3 d times the root of 2, about 0.42 d, which is less
  // than the disc's radius of 0.5 d, so its corners stay inside.
  DrawText(p, QRectF(c.x() - d * 0.3, c.y() - d * 0.3, d * 0.6, d * 0.6), text, QColor(255, 240, 190),
           Darker(col, 0.5), d * 0.04);
}

// The chat speech bubble of a table side: the tail points to the seat.
void ChatBubble(QPainter &p, QSizeF s, int side) {
  // Shadow, fill and outline share this one path, so they stay aligned for whichever side the tail
  // is on.
  const QPainterPath path = SpeechBubble(s, side, false, nullptr);
  SoftShadow(p, path, QPointF(1.5, 2), 1.5, 80);
  p.setPen(QPen(QColor(120, 150, 190), 1.5));
  QLinearGradient g(0, 0, 0, s.height());
  g.setColorAt(0, QColor(255, 255, 255, 245));
  g.setColorAt(1, QColor(230, 240, 255, 245));
  p.setBrush(g);
  p.drawPath(path);
}

// The frame for the drawn bird tiles: a panel with a bright caption band above and a dark tray
// below. The tiles themselves are not painted here.
void TileFrame(QPainter &p, QSizeF s) {
  // The title is passed empty because the caption band below replaces FramedPanel's own; giving a
  // title would draw two bands on top of each other.
  FramedPanel(p, s, QColor(110, 30, 20), QString(), 0.85);
  // A lit band over the tile row (the tiles stand below it), naming them.
  const QRectF head(s.width() * 0.08, s.height() * 0.1, s.width() * 0.84, s.height() * 0.24);
  QLinearGradient g(head.topLeft(), head.bottomLeft());
  g.setColorAt(0, QColor(255, 220, 120, 150));
  g.setColorAt(1, QColor(200, 120, 40, 60));
  p.setPen(QPen(QColor(255, 230, 160, 120), 1));
  p.setBrush(g);
  p.drawRoundedRect(head, head.height() * 0.3, head.height() * 0.3);
  DrawText(p, head.adjusted(head.width() * 0.28, head.height() * 0.16, -head.width() * 0.28, -head.height() * 0.16),
           QStringLiteral("抓鸟"), QColor(255, 250, 235), QColor(110, 30, 20), head.height() * 0.08);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 50));
  // The tray starts at 40 % of the height and the lit band ends at 34 %. At 124 x 107 that is y
  // 42.8 against 36.4, so the two stay apart.
  p.drawRoundedRect(QRectF(s.width() * 0.06, s.height() * 0.4, s.width() * 0.88, s.height() * 0.54), 6, 6);
}

// An empty video pane: dark gradient, gold border and a faint camera, so the pane does not look
// broken when no image covers it.
void VideoFrame(QPainter &p, QSizeF s) {
  const QRectF r(1, 1, s.width() - 2, s.height() - 2);
  p.setPen(QPen(kGold, 2));
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, QColor(40, 44, 52));
  g.setColorAt(1, QColor(14, 16, 20));
  p.setBrush(g);
  p.drawRoundedRect(r, 6, 6);
  // A faint camera in the middle.
  const QPointF c = r.center();
  const qreal u = std::min(r.width(), r.height());
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 40));
  p.drawRoundedRect(QRectF(c.x() - u * 0.22, c.y() - u * 0.14, u * 0.34, u * 0.28), u * 0.04, u * 0.04);
  QPainterPath lens;
  // The lens begins at 0.12 u, exactly where the camera body ends (-0.22 u + 0.34 u). Both are
  // translucent, so an overlap would show as a brighter patch.
  lens.moveTo(c.x() + u * 0.12, c.y() - u * 0.04);
  lens.lineTo(c.x() + u * 0.24, c.y() - u * 0.12);
  lens.lineTo(c.x() + u * 0.24, c.y() + u * 0.12);
  lens.lineTo(c.x() + u * 0.12, c.y() + u * 0.04);
  p.drawPath(lens);
}

// The bird picture, built from ellipses placed relative to the centre in shares of d. The painting
// order matters: belly over body, then head, wing, beak and eye, each covering part of what came
// before.
void Sparrow(QPainter &p, QSizeF s) {
  const qreal d = std::min(s.width(), s.height());
  const QPointF c(s.width() / 2, s.height() / 2);
  QRadialGradient bg(c, d * 0.5);
  bg.setColorAt(0, QColor(255, 250, 220));
  bg.setColorAt(1, QColor(250, 210, 120));
  p.setPen(QPen(QColor(190, 120, 40), d * 0.03));
  p.setBrush(bg);
  p.drawRoundedRect(QRectF(1, 1, s.width() - 2, s.height() - 2), d * 0.15, d * 0.15);
  // A plump sparrow: body, head, wing, beak, eye.
  p.setPen(QPen(QColor(90, 50, 20), d * 0.02));
  p.setBrush(QColor(170, 110, 60));
  p.drawEllipse(c + QPointF(d * 0.05, d * 0.08), d * 0.26, d * 0.2);
  p.setBrush(QColor(240, 225, 200));
  p.drawEllipse(c + QPointF(-d * 0.02, d * 0.14), d * 0.16, d * 0.12);
  p.setBrush(QColor(130, 70, 30));
  p.drawEllipse(c + QPointF(-d * 0.16, -d * 0.12), d * 0.14, d * 0.14);
  p.setBrush(QColor(110, 60, 25));
  p.drawEllipse(c + QPointF(d * 0.12, d * 0.04), d * 0.14, d * 0.09);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(240, 160, 30));
  QPainterPath beak;
  // The beak's base at -0.28 d lies just inside the head, whose left edge is at -0.30 d, and its
  // tip reaches -0.38 d, so it appears to grow out of the head.
  beak.moveTo(c + QPointF(-d * 0.28, -d * 0.14));
  beak.lineTo(c + QPointF(-d * 0.38, -d * 0.1));
  beak.lineTo(c + QPointF(-d * 0.28, -d * 0.07));
  p.drawPath(beak);
  p.setBrush(QColor(20, 20, 20));
  p.drawEllipse(c + QPointF(-d * 0.19, -d * 0.14), d * 0.025, d * 0.025);
  p.setPen(QPen(QColor(120, 60, 20), d * 0.025, Qt::SolidLine, Qt::RoundCap));
  // The legs start at 0.27 d, slightly above the body's lower edge of about 0.276 d at these
  // places, so there is no gap between leg and body.
  p.drawLine(c + QPointF(d * 0.0, d * 0.27), c + QPointF(-d * 0.02, d * 0.36));
  p.drawLine(c + QPointF(d * 0.1, d * 0.27), c + QPointF(d * 0.1, d * 0.36));
}

// The seat-change band: an opaque framed strip whose upper part is a dark
// band left empty for the caption the client writes over it ("正在随机换座中..",
// 6 pixels below the picture's top), with four tiles below it. The band runs
// from 5 % to 44 % of the height, so the caption's line lies inside it at
// both scales; the second advertisement pane lies under the picture.
void SeatChange(QPainter &p, QSizeF s) {
  const qreal w = s.width(), h = s.height();
  // No title is passed, since the client writes the caption itself; the empty band is drawn here
  // because FramedPanel leaves it out without a title.
  FramedPanel(p, s, QColor(30, 70, 110), QString(), 1.0);
  const QRectF band(w * 0.03, h * 0.05, w * 0.94, h * 0.39);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 60));
  p.drawRoundedRect(band, band.height() * 0.3, band.height() * 0.3);
  // Four tiles in a row under the band, between two pairs of arrows that
  // swap places.
  const qreal th = h * 0.4, tw = th / 1.35, gap = tw * 0.15;
  const qreal top = h * 0.5, row = 4 * tw + 3 * gap;
  for (int k = 0; k < 4; ++k) {
    const QRectF r(w / 2 - row / 2 + k * (tw + gap), top, tw, th);
    // The two suits alternate and the last argument runs 1, 3, 5, 7, so the four tiles all differ.
    DrawSmallTile(p, r, k % 2 ? Suit::Circles : Suit::Characters, 1 + k * 2);
  }
  p.setPen(QPen(kGold, std::max<qreal>(1.0, h * 0.025), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  const qreal ay = top + th / 2, al = w * 0.09, head = th * 0.14;
  for (const qreal side : {-1.0, 1.0}) {
    // Multiplying by side mirrors the arrows: x0 is the end near the tiles and x1 the far end on
    // either side. At 400 x 80 the right-hand pair runs from about x 268.7 to 304.7.
    const qreal x0 = w / 2 + side * (row / 2 + w * 0.04), x1 = x0 + side * al;
    for (const qreal dy : {-th * 0.16, th * 0.16}) {
      // The upper arrow points outwards, the lower one back in.
      const qreal from = dy < 0 ? x0 : x1, to = dy < 0 ? x1 : x0, dir = to > from ? 1.0 : -1.0;
      p.drawLine(QPointF(from, ay + dy), QPointF(to, ay + dy));
      // dir is the direction of travel, so subracting it puts the barbs behind the tip. For the
      // upper right arrow the tip is at about 304.7 and the barbs go back to 300.3; on the left
      // dir is -1 and they lie to the right of the tip.
      p.drawLine(QPointF(to, ay + dy), QPointF(to - dir * head, ay + dy - head));
      p.drawLine(QPointF(to, ay + dy), QPointF(to - dir * head, ay + dy + head));
    }
  }
}

// A soft golden halo that fades to nothing. The gradient's radius is half the shorter side while
// the ellipse fills the picture; beyond the radius the last, fully clear colour continues, so no
// hard edge shows in a picture that is not square.
void Glow(QPainter &p, QSizeF s) {
  const QPointF c(s.width() / 2, s.height() / 2);
  QRadialGradient g(c, std::min(s.width(), s.height()) / 2);
  g.setColorAt(0, QColor(255, 240, 180, 200));
  g.setColorAt(0.5, QColor(255, 200, 80, 90));
  g.setColorAt(1, QColor(255, 180, 60, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(c, s.width() / 2, s.height() / 2);
}

// A translucent dark bar with rounded ends, used directly for one picture and, at reduced width,
// by ChatStrip. The half-pixel inset keeps the one-pixel outline inside the picture.
void Strip(QPainter &p, QSizeF s) {
  const QRectF r(0.5, 0.5, s.width() - 1, s.height() - 1);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(20, 50, 30, 200));
  g.setColorAt(1, QColor(5, 25, 12, 220));
  p.setPen(QPen(QColor(230, 190, 100, 150), 1));
  p.setBrush(g);
  p.drawRoundedRect(r, r.height() * 0.4, r.height() * 0.4);
}

// The chat strip stands from x 632 to 1026 of the 1024-wide table, over its
// wooden rim (about 20 pixels deep): its bar ends where the felt ends and
// the rest of the picture is left clear.
void ChatStrip(QPainter &p, QSizeF s) {
  // The felt ends at 1024 - 20 = 1004, which is 372 pixels from x 632, so the bar takes 372 / 394,
  // about 94 % of the width. The 394 is the width registered for this picture in NamedTable;
  // change the two together.
  constexpr qreal kBarShare = (1024.0 - 20.0 - 632.0) / 394.0;
  Strip(p, QSizeF(s.width() * kBarShare, s.height()));
}

// The chat-log button: a small rolled scroll with lines of text.
void ChatLogButton(QPainter &p, QSizeF s) {
  const QRectF r(1, 1, s.width() - 2, s.height() - 2);
  GlossPanel(p, r, std::min(r.width(), r.height()) * 0.25, QColor(60, 120, 190), QColor(230, 240, 255));
  // The page is the middle 56 % of the button's width and 60 % of its height.
  const QRectF page = r.adjusted(r.width() * 0.22, r.height() * 0.2, -r.width() * 0.22, -r.height() * 0.2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 250));
  p.drawRoundedRect(page, 2, 2);
  p.setPen(QPen(QColor(60, 120, 190), std::max<qreal>(1.0, page.height() * 0.08)));
  for (int k = 1; k <= 3; ++k) {
    // Dividing by 4 puts the three text lines at a quarter, half and three quarters of the page,
    // so none falls on its edge.
    const qreal y = page.top() + page.height() * k / 4.0;
    p.drawLine(QPointF(page.left() + page.width() * 0.15, y), QPointF(page.right() - page.width() * 0.15, y));
  }
}

// One picture of the start countdown: a big digit on a lit panel.
void CountdownDigit(QPainter &p, QSizeF s, int digit) {
  const QRectF r(2, 2, s.width() - 4, s.height() - 4);
  GlossPanel(p, r, r.width() * 0.22, QColor(190, 60, 20), QColor(255, 235, 180));
  const qreal h = r.height();
  DrawText(p, QRectF(r.left() + r.width() * 0.12, r.top() + h * 0.12, r.width() * 0.76, h * 0.76),
           QString::number(digit), QColor(255, 248, 220), QColor(110, 30, 10), h * 0.04);
}

// The tile pictures' pointer: a white pointing hand with a dark outline,
// the fingertip at (12, 4) of 32 x 32.
void HandCursor(QPainter &p, QSizeF s) {
  // The unit comes from the width alone, so the drawing expects a square picture; the coordinates
  // below are in the 32 x 32 grid.
  const qreal u = s.width() / 32.0;
  QPainterPath hand;
  // This finger fixes the pointing spot: it spans x 10 to 15 with its top at y 3. Moving it also
  // moves the fingertip away from (12, 4).
  hand.addRoundedRect(QRectF(10 * u, 3 * u, 5 * u, 15 * u), 2.5 * u, 2.5 * u);  // the index finger
  hand.addRoundedRect(QRectF(14.5 * u, 11 * u, 4.5 * u, 8 * u), 2.2 * u, 2.2 * u);
  hand.addRoundedRect(QRectF(18.5 * u, 12 * u, 4.5 * u, 8 * u), 2.2 * u, 2.2 * u);
  hand.addRoundedRect(QRectF(22.5 * u, 13.5 * u, 4 * u, 8 * u), 2 * u, 2 * u);
  hand.addRoundedRect(QRectF(10 * u, 15 * u, 16.5 * u, 13 * u), 4 * u, 4 * u);  // the palm
  QPainterPath thumb;
  thumb.moveTo(10.5 * u, 18 * u);
  thumb.lineTo(6 * u, 14.5 * u);
  thumb.quadTo(3.5 * u, 15 * u, 5 * u, 18.5 * u);
  thumb.lineTo(10.5 * u, 25 * u);
  thumb.closeSubpath();
  // The parts overlap, so they are merged into one outline first. Drawn as they are, the inner
  // edges would be stroked as well, and the path's default odd-even fill would leave holes where
  // two parts overlap.
  const QPainterPath all = hand.united(thumb).simplified();
  p.setPen(QPen(QColor(20, 20, 20), 1.2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(255, 255, 255));
  p.drawPath(all);
  p.setPen(QPen(QColor(90, 90, 90), 0.8 * u));
  // Merging removed the borders between the fingers; these short lines at the left edges of the
  // three folded fingers bring them back.
  for (qreal x : {14.5, 18.5, 22.5}) p.drawLine(QPointF(x * u, 17 * u), QPointF(x * u, 20 * u));
}

// A treasure chest: a wooden box with gold bands and a lock; opened, its lid
// stands back and the gold inside shines.
void Chest(QPainter &p, QSizeF s, bool open) {
  const qreal w = s.width(), h = s.height();
  // The large parts follow the width and height separately, while line widths, coins, bands and
  // lock use u, the smaller of the two ratios to 48 x 40. The 56 x 48 open chest gets u of about
  // 1.17, so coins stay round.
  const qreal u = std::min(w / 48.0, h / 40.0);
  const QColor band(232, 184, 64), bandDark(150, 100, 20);
  const qreal bodyTop = open ? h * 0.48 : h * 0.42;
  // The bottom edge stays at 92 % of the height in both states; only the top moves, which makes
  // the open box lower and leaves room for the raised lid.
  const QRectF body(w * 0.08, bodyTop, w * 0.84, h * 0.92 - bodyTop);
  QPainterPath bodyPath;
  bodyPath.addRoundedRect(body, 2 * u, 2 * u);
  SoftShadow(p, bodyPath, QPointF(0, 1.5 * u), 2.5 * u, 110);
  if (open) {
    // The lid stands back above the box, its inside dark.
    const QRectF lid(w * 0.1, h * 0.06, w * 0.8, bodyTop - h * 0.06);
    QLinearGradient inside(0, lid.top(), 0, lid.bottom());
    inside.setColorAt(0, QColor(70, 32, 12));
    inside.setColorAt(1, QColor(40, 16, 6));
    p.setPen(QPen(bandDark, 1.2 * u));
    p.setBrush(inside);
    p.drawRoundedRect(lid, 3 * u, 3 * u);
    // Light from the gold.
    QRadialGradient glow(QPointF(w / 2, bodyTop), w * 0.55);
    glow.setColorAt(0, QColor(255, 240, 150, 200));
    glow.setColorAt(1, QColor(255, 220, 90, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(w / 2, bodyTop), w * 0.55, h * 0.45);
  }
  QLinearGradient wood(0, body.top(), 0, body.bottom());
  wood.setColorAt(0, kWood);
  wood.setColorAt(1, kWoodDark);
  p.setPen(QPen(Darker(kWoodDark, 0.3), 1.2 * u));
  p.setBrush(wood);
  p.drawPath(bodyPath);
  // Planks.
  p.setPen(QPen(QColor(0, 0, 0, 60), 0.8 * u));
  for (qreal f : {0.4, 0.7}) p.drawLine(QPointF(body.left() + u, body.top() + body.height() * f),
                                        QPointF(body.right() - u, body.top() + body.height() * f));
  if (open) {
    // Coins heaped over the rim.
    for (int i = 0; i < 7; ++i) {
      // Seven coins from 14 % to 86 % of the box's width. The step is smaller than a coin, so
      // neighbours overlap, and the alternating height of 1.5 u and 3.2 u makes a heap instead of
      // a row.
      const qreal x = body.left() + body.width() * (0.14 + 0.12 * i);
      const qreal y = bodyTop - u * (i % 2 == 0 ? 1.5 : 3.2);
      GemDisc(p, QPointF(x, y), 3.4 * u, kGold, bandDark, 0.8 * u, 0.5);
    }
  } else {
    // The domed lid.
    const QRectF lid(w * 0.08, h * 0.12, w * 0.84, bodyTop - h * 0.12 + u);
    QPainterPath lidPath;
    lidPath.moveTo(lid.left(), lid.bottom());
    lidPath.lineTo(lid.left(), lid.top() + lid.height() * 0.45);
    lidPath.quadTo(lid.left(), lid.top(), lid.center().x(), lid.top());
    lidPath.quadTo(lid.right(), lid.top(), lid.right(), lid.top() + lid.height() * 0.45);
    lidPath.lineTo(lid.right(), lid.bottom());
    lidPath.closeSubpath();
    QLinearGradient top(0, lid.top(), 0, lid.bottom());
    top.setColorAt(0, Lighter(kWood, 0.25));
    top.setColorAt(1, kWood);
    p.setPen(QPen(Darker(kWoodDark, 0.3), 1.2 * u));
    p.setBrush(top);
    p.drawPath(lidPath);
    p.setPen(QPen(bandDark, 1.0 * u));
    p.setBrush(band);
    p.drawRect(QRectF(lid.left(), bodyTop - 1.2 * u, lid.width(), 2.4 * u));
  }
  // Gold bands down the sides and the lock.
  p.setPen(QPen(bandDark, 0.8 * u));
  p.setBrush(band);
  // On the closed chest the bands must begin on the lid's curve. At 48 x 40 the dome stands at
  // about y 5.6 where the bands are centred, a fifth of the way in from each side, and 14 % of 40
  // is 5.6. On the open chest they begin at the box's rim.
  const qreal bandTop = open ? bodyTop : h * 0.14;
  for (qreal f : {0.2, 0.8}) {
    const qreal x = w * 0.08 + w * 0.84 * f;
    p.drawRect(QRectF(x - 2 * u, bandTop, 4 * u, body.bottom() - bandTop));
  }
  // Closed, the lock is raised by 3 u so that it spans lid and box; open, it hangs from the rim of
  // the box alone.
  const QRectF lock(w / 2 - 4 * u, bodyTop - (open ? 0 : 3 * u), 8 * u, 9 * u);
  GlossPanel(p, lock, 1.5 * u, band, bandDark);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 30, 10));
  p.drawEllipse(QPointF(lock.center().x(), lock.top() + lock.height() * 0.45), 1.3 * u, 1.3 * u);
}

// One table entry: a picture's name and design size with the function that paints it.
// std::function is needed because the entries mix plain functions with lambdas that capture a
// state or index.
struct Named {
  NamedPicture pic;
  std::function<void(QPainter &, QSizeF)> paint;
};

// Turns a caption literal into a QString by reading its bytes as UTF-8, so the source and the
// compiler's narrow literals must be UTF-8 or the Chinese captions come out garbled.
QString Dlg(const char *text) { return QString::fromUtf8(text); }

// The single list behind DrawNamed and NamedPictures. It is built on the first call and never
// changes afterwards, so references into it stay valid. To add a picture, add an entry here; its
// name must be new, since lookup stops at the first match.
const std::vector<Named> &NamedTable() {
  static const std::vector<Named> table = [] {
    std::vector<Named> t = {
        {{"Pic1", {1024, 768}}, TableSurface},
        {{"Pic2", {800, 600}}, TableSurface},
        {{"TitleSkin", {46, 220}}, TitleSkin},
        {{"CardBg", {220, 330}}, PlayerCard},
        {{"DlgExitBg", {300, 150}}, [](QPainter &p, QSizeF s) { FramedPanel(p, s, QColor(120, 30, 20), Dlg("退出游戏"), 0.95); }},
        {{"DlgOtherExitBg", {300, 150}}, [](QPainter &p, QSizeF s) { FramedPanel(p, s, QColor(120, 30, 20), Dlg("游戏结束"), 0.95); }},
        {{"DlgReconnectBg", {300, 150}}, [](QPainter &p, QSizeF s) { FramedPanel(p, s, QColor(30, 70, 120), Dlg("网络断开"), 0.95); }},
        {{"ScoreBg", {640, 440}}, [](QPainter &p, QSizeF s) { FramedPanel(p, s, QColor(20, 80, 70), QString(), 0.97); }},
        {{"HeroBg", {540, 380}}, [](QPainter &p, QSizeF s) { FramedPanel(p, s, QColor(30, 70, 110), QString(), 0.97); }},
        {{"ZhahuBg", {240, 120}}, [](QPainter &p, QSizeF s) { FramedPanel(p, s, QColor(120, 30, 20), Dlg("诈胡"), 1.0); }},
        {{"Time_Img", {40, 40}}, Clock},
        {{"OK", {64, 32}}, ReadyMark},
        {{"Bank", {55, 31}}, [](QPainter &p, QSizeF s) { CaptionButton(p, s, Dlg("仓库"), QColor(150, 78, 32), BtnState::Normal); }},
        {{"Lbchat", {25, 33}}, ChatLogButton},
        {{"PicLocal", {96, 18}}, Strip},
        {{"imgBeishu", {48, 48}}, [](QPainter &p, QSizeF s) { Seal(p, s, Dlg("倍"), QColor(200, 90, 20)); }},
        {{"Imgwealth", {48, 48}}, [](QPainter &p, QSizeF s) { Seal(p, s, Dlg("财"), QColor(190, 150, 20)); }},
        {{"Host", {36, 36}}, [](QPainter &p, QSizeF s) { Seal(p, s, Dlg("庄"), QColor(200, 30, 30)); }},
        {{"MoHe", {124, 107}}, TileFrame},
        {{"ImgKuang", {170, 135}}, VideoFrame},
        {{"ImgShow", {16, 14}}, CameraIcon},
        {{"Bird", {82, 80}}, Sparrow},
        {{"ImgShuffle", {400, 80}}, SeatChange},
        {{"Img_bg", {150, 150}}, Glow},
        {{"imgLocation", {394, 39}}, ChatStrip},
        {{"HandCursor", {32, 32}}, HandCursor},
        {{"ChestClosed", {48, 40}}, [](QPainter &p, QSizeF s) { Chest(p, s, false); }},
        {{"ChestOpen", {56, 48}}, [](QPainter &p, QSizeF s) { Chest(p, s, true); }},
    };
    // The loop values are captured by value here and in the loops below. The painters run long
    // after the loop has ended, so a captured reference would dangle.
    for (int state = 0; state < 3; ++state) {
      t.push_back({{QString("CloseBtn%1").arg(state), {16, 16}},
                   [state](QPainter &p, QSizeF s) { TitleButton(p, s, true, state); }});
      t.push_back({{QString("MinBtn%1").arg(state), {16, 16}},
                   [state](QPainter &p, QSizeF s) { TitleButton(p, s, false, state); }});
    }
    for (int kind = 0; kind < 3; ++kind)
      t.push_back({{QString("VideoWinBtn%1").arg(kind), {15, 16}},
                   [kind](QPainter &p, QSizeF s) { VideoWindowButton(p, s, kind); }});
    // The pictures are numbered in playing order but count down: 4 - k makes Picture_ani1 show 3,
    // Picture_ani2 show 2 and Picture_ani3 show 1.
    for (int k = 1; k <= 3; ++k)
      t.push_back({{QString("Picture_ani%1").arg(k), {111, 133}},
                   [k](QPainter &p, QSizeF s) { CountdownDigit(p, s, 4 - k); }});
    // The wind tile turned up as the seats are taken, by seat index.
    for (int seat = 0; seat < 4; ++seat)
      t.push_back({{mj::WindTilePicture(seat), {36, 50}},
                   [seat](QPainter &p, QSizeF s) { DrawWindTile(p, s, mj::SeatWind(seat)); }});
    // The speech bubbles by table position (bottom, left, top, right).
    static const QSize kSpeakSizes[4] = {{174, 92}, {198, 92}, {208, 104}, {208, 104}};
    // The index serves three purposes at once: the name's suffix, the entry in kSpeakSizes and the
    // side the tail points to, so the order of the sizes must not change on its own.
    for (int side = 0; side < 4; ++side)
      t.push_back({{QString("Speak%1").arg(side), kSpeakSizes[side]},
                   [side](QPainter &p, QSizeF s) { ChatBubble(p, s, side); }});
    // The chat bar's side windows and the settings window.
    t.push_back({{"TalkBg", {320, 180}}, [](QPainter &p, QSizeF s) { FramedPanel(p, s, QColor(30, 70, 110), QString(), 0.97); }});
    t.push_back({{"HuifuBg", {320, 180}}, [](QPainter &p, QSizeF s) { FramedPanel(p, s, QColor(20, 90, 80), QString(), 0.97); }});
    t.push_back({{"BiaoqingBg", {320, 180}}, [](QPainter &p, QSizeF s) { FramedPanel(p, s, QColor(110, 60, 20), QString(), 0.97); }});
    t.push_back({{"VosSetBg", {220, 365}}, [](QPainter &p, QSizeF s) { FramedPanel(p, s, QColor(40, 60, 100), Dlg("音效设置"), 0.97); }});
    // Static storage lets the painters below use the labels without capturing them, and keeps them
    // alive after this builder has returned. The position in the array is the number in the
    // picture's name.
    static const char *const kSettingLabels[5] = {"背景音乐", "系统声音", "功能声音", "方言选择", "视频功能"};
    for (int i = 0; i < 5; ++i)
      t.push_back({{QString("VosLabel%1").arg(i), {91, 35}},
                   [i](QPainter &p, QSizeF s) { CaptionButton(p, s, Dlg(kSettingLabels[i]), QColor(60, 80, 120), BtnState::Normal); }});
    for (int hover = 0; hover < 2; ++hover) {
      // Worked out once per pass and copied into both painters; suffix 0 is the normal look and 1
      // the mouse-over look.
      const BtnState st = hover ? BtnState::Hover : BtnState::Normal;
      t.push_back({{QString("DlgOK%1").arg(hover), {70, 30}},
                   [st](QPainter &p, QSizeF s) { CaptionButton(p, s, Dlg("确定"), QColor(30, 150, 110), st); }});
      t.push_back({{QString("DlgCancel%1").arg(hover), {70, 30}},
                   [st](QPainter &p, QSizeF s) { CaptionButton(p, s, Dlg("取消"), QColor(200, 40, 48), st); }});
    }
    // The tournament and stake panels and the goods window.
    for (const PanelPicture &panel : PanelPictures()) t.push_back({panel.pic, panel.paint});
    // The panel pictures were appended last, so if one shared a name with an entry above,
    // DrawNamed would find the earlier entry.
    return t;
  }();
  return table;
}

}  // namespace

// Paints the picture with this exact, case-sensitive name at the size the caller asks for; the
// design size in the table is not consulted. An empty size, a scale below 1 and an unknown name
// all give a null image, so a caller cannot tell them apart by the result.
QImage DrawNamed(const QString &name, QSize size, int scale) {
  if (size.isEmpty() || scale < 1) return {};
  // A plain linear search: the table is short, and its order decides between equal names.
  for (const Named &n : NamedTable())
    if (n.pic.name == name) return Paint(size, scale, n.paint);
  return {};
}

// Names and design sizes of all pictures DrawNamed knows, in table order and without their
// painters. The list is copied from the table once, on the first call, and the returned reference
// stays valid from then on.
const std::vector<NamedPicture> &NamedPictures() {
  static const std::vector<NamedPicture> names = [] {
    std::vector<NamedPicture> out;
    for (const Named &n : NamedTable()) out.push_back(n.pic);
    return out;
  }();
  return names;
}

}  // namespace art
