// Backgrounds of the tournament and stake panels and of the goods window.
// Each is laid out in its design pixels, where the panel's controls sit, and
// stretched to the size asked for.
#include "art_panels.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <array>

#include "art_paint.h"

namespace art {

namespace {

const QColor kGold(236, 190, 80);
const QColor kGoldDim(190, 130, 60);
const QColor kCaption(255, 222, 150);
const QColor kRedTop(116, 24, 20);
const QColor kRedBottom(56, 10, 8);

// Draws in design pixels whatever the picture's size.
void Design(QPainter &p, QSizeF s, qreal w, qreal h) { p.scale(s.width() / w, s.height() / h); }

enum class Align { Left, Centre, Right };

// Printed text whose full-height glyphs are 'height' tall, centred on the
// line y = cy, starting at, centred on or ending at x.
void Print(QPainter &p, const QString &text, qreal x, qreal cy, qreal height, Align align, const QColor &fill,
           const QColor &outline = QColor(60, 10, 0, 200), qreal outlineWidth = 0) {
  const QRectF box(x - 2000, cy - height / 2, 4000, height);
  QPainterPath path = TextPath(text, box, 1.0, QStringLiteral("国"));
  const QRectF b = path.boundingRect();
  const qreal dx = align == Align::Left ? x - b.left() : align == Align::Right ? x - b.right() : x - b.center().x();
  path.translate(dx, 0);
  FillText(p, path, fill, outline, outlineWidth);
}

// A faint gold line.
void Hairline(QPainter &p, QPointF a, QPointF b, int alpha) {
  p.save();
  p.setPen(QPen(QColor(236, 190, 80, alpha), 1));
  p.drawLine(a, b);
  p.restore();
}

// The panels' body: dark red, a gold rim and a fine inner line.
void PanelBody(QPainter &p, const QRectF &r, qreal radius = 8) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, kRedTop);
  g.setColorAt(1, kRedBottom);
  p.setPen(QPen(kGold, 2));
  p.setBrush(g);
  p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
  p.setPen(QPen(QColor(255, 225, 150, 80), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r.adjusted(4.5, 4.5, -4.5, -4.5), radius - 3, radius - 3);
}

// A framed box sunk into the panel.
void Box(QPainter &p, const QRectF &r, int fillAlpha = 150) {
  p.save();
  p.setPen(QPen(kGoldDim, 1));
  p.setBrush(QColor(26, 6, 4, fillAlpha));
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  // A faint light line just inside the lower edge, as on a sunk frame.
  p.setPen(QPen(QColor(255, 220, 160, 40), 1));
  p.drawLine(QPointF(r.left() + 4, r.bottom() - 1.5), QPointF(r.right() - 4, r.bottom() - 1.5));
  p.restore();
}

// A text field's well: nearly black, for light digits.
void Well(QPainter &p, const QRectF &r) {
  p.save();
  p.setPen(QPen(QColor(150, 100, 50), 1));
  p.setBrush(QColor(12, 4, 2, 230));
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  p.restore();
}

// A gold rule between two points, fading at both ends.
void Rule(QPainter &p, QPointF a, QPointF b) {
  QLinearGradient g(a, b);
  g.setColorAt(0, QColor(236, 190, 80, 0));
  g.setColorAt(0.15, QColor(236, 190, 80, 160));
  g.setColorAt(0.85, QColor(236, 190, 80, 160));
  g.setColorAt(1, QColor(236, 190, 80, 0));
  p.save();
  p.setPen(QPen(QBrush(g), 1));
  p.drawLine(a, b);
  p.restore();
}

// A title band across the panel's top with a centred heading.
void TitleBand(QPainter &p, const QRectF &band, const QString &title, qreal glyph) {
  p.save();
  QLinearGradient g(band.topLeft(), band.bottomLeft());
  g.setColorAt(0, QColor(0, 0, 0, 20));
  g.setColorAt(1, QColor(0, 0, 0, 70));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRoundedRect(band, 5, 5);
  p.restore();
  Rule(p, QPointF(band.left(), band.bottom() + 0.5), QPointF(band.right(), band.bottom() + 0.5));
  Print(p, title, band.center().x(), band.center().y(), glyph, Align::Centre, kGold, QColor(60, 14, 0), glyph * 0.12);
}

// A panel of design size w x h with a title band.
void TitledPanel(QPainter &p, QSizeF s, qreal w, qreal h, qreal radius, const QRectF &band, const char *title,
                 qreal glyph) {
  Design(p, s, w, h);
  PanelBody(p, QRectF(0, 0, w, h), radius);
  TitleBand(p, band, QString::fromUtf8(title), glyph);
}

// ---- the match panel (620 x 400) --------------------------------------

void MatchDetail(QPainter &p, QSizeF s) {
  Design(p, s, 620, 400);
  PanelBody(p, QRectF(0, 0, 620, 400));
  // Head: the title plate at (5,5), the server clock at (128,16), the close
  // cross at (592,8).
  Rule(p, QPointF(10, 47.5), QPointF(345, 47.5));
  // The list well behind the five rows and the divider to the detail box.
  Box(p, QRectF(10, 51, 335, 318), 90);
  Rule(p, QPointF(350.5, 56), QPointF(350.5, 360));
  // The detail box: the match's name on a faint plate, the four info lines,
  // the description and the prizes.
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 220, 140, 22));
  p.drawRoundedRect(QRectF(372, 20, 205, 27), 5, 5);
  p.restore();
  // The four info lines: as wide as the prize box, so an entry fee such as
  // 2000金币+1参赛券 reads whole.
  Box(p, QRectF(375, 48, 227, 79));
  Box(p, QRectF(375, 137, 208, 74));
  Box(p, QRectF(375, 222, 227, 100));
  // A faint glow under the large countdown.
  QRadialGradient glow(QPointF(484, 341), 130);
  glow.setColorAt(0, QColor(255, 200, 100, 45));
  glow.setColorAt(1, QColor(255, 200, 100, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawRoundedRect(QRectF(356, 326, 257, 30), 8, 8);
}

// ---- the rank panel (620 x 400) ---------------------------------------

void SortDetail(QPainter &p, QSizeF s) {
  Design(p, s, 620, 400);
  PanelBody(p, QRectF(0, 0, 620, 400));
  Print(p, QStringLiteral("比赛排名"), 173, 32, 22, Align::Centre, kGold, QColor(60, 14, 0), 2.4);
  Rule(p, QPointF(16, 52.5), QPointF(331, 52.5));
  // The list area; the rows start at y 68, 28 apart, under a head line.
  Box(p, QRectF(16, 60, 315, 328), 170);
  Hairline(p, QPointF(22, 96.5), QPointF(325, 96.5), 70);
  // The own place, score and gap.
  Box(p, QRectF(350, 62, 253, 160));
  const qreal g = 14;
  Print(p, QStringLiteral("我的排名："), 484, 89, g, Align::Right, kCaption);
  Print(p, QStringLiteral("我的积分："), 484, 139, g, Align::Right, kCaption);
  Print(p, QStringLiteral("距离第一名还差"), 484, 195, g, Align::Right, kCaption);
  Print(p, QStringLiteral("积分"), 546, 195, g, Align::Left, kCaption);
  // The gap's own place between the two captions.
  Hairline(p, QPointF(488, 205.5), QPointF(542, 205.5), 90);
  // The rules text.
  Box(p, QRectF(350, 238, 253, 108));
}

// ---- the finished-round pop-up (324 x 176) ----------------------------

void LastRound(QPainter &p, QSizeF s) {
  Design(p, s, 324, 176);
  PanelBody(p, QRectF(0, 0, 324, 176), 7);
  // The row's band: name, start time and countdown as on the list row.
  p.save();
  QLinearGradient band(0, 4, 0, 52);
  band.setColorAt(0, QColor(140, 30, 24, 200));
  band.setColorAt(1, QColor(80, 14, 10, 200));
  p.setPen(Qt::NoPen);
  p.setBrush(band);
  p.drawRoundedRect(QRectF(5, 4, 314, 48), 5, 5);
  p.restore();
  Rule(p, QPointF(8, 53.5), QPointF(316, 53.5));
  // The four result lines, 28 pixels each, their captions centred on them
  // (the values stand right of x 96).
  Box(p, QRectF(8, 56, 308, 112), 110);
  static const char *const kCaptions[4] = {"获得名次：", "获得奖励：", "本轮冠军：", "获得奖励："};
  for (int k = 0; k < 4; ++k) {
    Print(p, QString::fromUtf8(kCaptions[k]), 94, 70 + 28 * k, 15, Align::Right, kCaption);
  }
  for (int k = 1; k < 4; ++k) Hairline(p, QPointF(14, 56.5 + 28 * k), QPointF(310, 56.5 + 28 * k), 45);
}

// ---- the goods window (296 x 220) -------------------------------------

void Goods(QPainter &p, QSizeF s) {
  TitledPanel(p, s, 296, 220, 8, QRectF(10, 7, 276, 36), "我的物品", 18);
  Box(p, QRectF(14, 56, 268, 124), 110);
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 4; ++col) {
      const QRectF item(30 + 64 * col, 68 + 56 * row, 40, 40);
      p.save();
      QRadialGradient g(item.center(), 30);
      g.setColorAt(0, QColor(255, 230, 170, 50));
      g.setColorAt(1, QColor(0, 0, 0, 60));
      p.setPen(QPen(QColor(200, 140, 60, 150), 1));
      p.setBrush(g);
      p.drawRoundedRect(item.adjusted(-4.5, -4.5, 4.5, 4.5), 5, 5);
      p.restore();
    }
  }
  // The page band under the buttons at y 186.
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 60));
  p.drawRoundedRect(QRectF(62, 182, 172, 26), 8, 8);
  p.restore();
}

// ---- the prize bar (528 x 33) -----------------------------------------

void PrizeBar(QPainter &p, QSizeF s) {
  Design(p, s, 528, 33);
  QLinearGradient g(0, 0, 0, 33);
  g.setColorAt(0, QColor(130, 34, 26));
  g.setColorAt(0.5, QColor(90, 18, 14));
  g.setColorAt(1, QColor(52, 8, 6));
  p.setPen(QPen(kGold, 1.5));
  p.setBrush(g);
  p.drawRoundedRect(QRectF(0.75, 0.75, 526.5, 31.5), 6, 6);
  // The amount: 奖金 stands upright before the twelve digit places.
  Box(p, QRectF(3, 3, 160, 27), 90);
  Print(p, QStringLiteral("奖"), 12, 11, 9.5, Align::Centre, kCaption);
  Print(p, QStringLiteral("金"), 12, 22.5, 9.5, Align::Centre, kCaption);
  Well(p, QRectF(21, 5, 139, 23));
  // The stake: the rules button's place (171-194), caption, the stake
  // field, +1 over -1 at 286, the apply button at (312,3).
  Box(p, QRectF(167, 3, 197, 27), 90);
  Print(p, QStringLiteral("每局押注"), 248, 16.5, 12, Align::Right, kCaption);
  Well(p, QRectF(251, 8, 35, 17));
  // The cigarettes owned and their unit; the purchase button at 477.
  Box(p, QRectF(368, 3, 157, 27), 90);
  Print(p, QStringLiteral("香烟"), 400, 16.5, 12, Align::Right, kCaption);
  Well(p, QRectF(403, 7, 56, 19));
  Print(p, QStringLiteral("支"), 467, 16.5, 12, Align::Centre, kCaption);
}

// ---- the purchase panel (276 x 232) -----------------------------------

// A pack of cigarettes standing in 'r'.
void CigarettePack(QPainter &p, const QRectF &r) {
  p.save();
  const QRectF pack(r.left() + r.width() * 0.18, r.top() + r.height() * 0.2, r.width() * 0.64, r.height() * 0.76);
  // Three cigarettes standing out of the open top.
  for (int k = 0; k < 3; ++k) {
    const QRectF c(pack.left() + pack.width() * (0.18 + 0.24 * k), r.top() + r.height() * (0.04 + 0.05 * (k % 2)),
                   pack.width() * 0.18, r.height() * 0.3);
    p.setPen(QPen(QColor(120, 90, 60), 0.8));
    p.setBrush(QColor(250, 246, 236));
    p.drawRect(c);
    p.setBrush(QColor(220, 150, 70));
    p.drawRect(QRectF(c.left(), c.bottom() - c.height() * 0.45, c.width(), c.height() * 0.45));
  }
  QLinearGradient g(pack.topLeft(), pack.topRight());
  g.setColorAt(0, QColor(230, 60, 50));
  g.setColorAt(0.5, QColor(200, 30, 30));
  g.setColorAt(1, QColor(140, 16, 16));
  p.setPen(QPen(QColor(90, 10, 8), 1));
  p.setBrush(g);
  p.drawRoundedRect(pack, 2, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 250, 240));
  p.drawRect(QRectF(pack.left(), pack.top(), pack.width(), pack.height() * 0.2));
  p.setBrush(kGold);
  p.drawEllipse(QPointF(pack.center().x(), pack.top() + pack.height() * 0.58), pack.width() * 0.2, pack.width() * 0.2);
  p.restore();
}

void Buy(QPainter &p, QSizeF s) {
  TitledPanel(p, s, 276, 184, 8, QRectF(10, 6, 256, 28), "购买香烟", 17);
  // The count with its buttons, beside the pack.
  Box(p, QRectF(14, 40, 248, 62), 110);
  CigarettePack(p, QRectF(20, 43, 56, 56));
  Print(p, QStringLiteral("购买数量："), 160, 57, 12, Align::Right, kCaption);
  Well(p, QRectF(164, 46, 68, 22));
  Print(p, QStringLiteral("支"), 245, 57, 12, Align::Centre, kCaption);
  // The total and the free amount.
  Box(p, QRectF(14, 106, 248, 44), 110);
  Hairline(p, QPointF(22, 128.5), QPointF(254, 128.5), 50);
}

// ---- the stake rules panel (440 x 370) --------------------------------

void ChipInfo(QPainter &p, QSizeF s) {
  TitledPanel(p, s, 440, 370, 10, QRectF(12, 14, 416, 46), "押注规则", 24);
  Box(p, QRectF(10, 72, 420, 282), 150);
}

// ---- the prize list (720 x 297) ---------------------------------------

void PrizeSort(QPainter &p, QSizeF s) {
  TitledPanel(p, s, 720, 297, 10, QRectF(12, 6, 696, 40), "奖池排行", 22);
  // Column heads at the columns' centres.
  p.save();
  QLinearGradient head(0, 70, 0, 95);
  head.setColorAt(0, QColor(180, 110, 40, 120));
  head.setColorAt(1, QColor(120, 60, 20, 120));
  p.setPen(QPen(kGoldDim, 1));
  p.setBrush(head);
  p.drawRoundedRect(QRectF(10.5, 70.5, 699, 24), 4, 4);
  p.restore();
  static constexpr std::array<qreal, 6> kCentres = {60, 180, 310, 415, 555, 675};
  static const char *const kHeads[6] = {"时间", "昵称", "奖品", "金币", "物品", "香烟"};
  for (int c = 0; c < 6; ++c)
    Print(p, QString::fromUtf8(kHeads[c]), kCentres[c], 83, 13, Align::Centre, kCaption, QColor(60, 14, 0), 1.4);
  // Nine rows, 20 pixels apart, the text of row i from y 20 i + 79.
  Box(p, QRectF(10, 96, 700, 186), 120);
  for (int i = 1; i <= 9; ++i) {
    if (i % 2 == 0) {
      p.save();
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(255, 220, 150, 14));
      p.drawRect(QRectF(12, 20 * i + 77, 696, 20));
      p.restore();
    }
  }
  // Faint dividers between the columns, halfway between their centres.
  for (int c = 0; c + 1 < 6; ++c) {
    const qreal x = qRound((kCentres[c] + kCentres[c + 1]) / 2) + 0.5;
    Hairline(p, QPointF(x, 74), QPointF(x, 278), 40);
  }
}

// ---- the jade task panel (200 x 70) -----------------------------------

// A jade disc with its hole, lit from the top left.
void JadeDisc(QPainter &p, QPointF c, qreal r) {
  p.save();
  QRadialGradient g(c - QPointF(r * 0.35, r * 0.35), r * 1.3);
  g.setColorAt(0, QColor(190, 250, 200));
  g.setColorAt(0.45, QColor(60, 180, 110));
  g.setColorAt(1, QColor(10, 90, 50));
  QPainterPath disc;
  disc.addEllipse(c, r, r);
  disc.addEllipse(c, r * 0.32, r * 0.32);
  p.setPen(QPen(kGold, 1.2));
  p.setBrush(g);
  p.drawPath(disc);
  p.setPen(QPen(QColor(255, 255, 255, 120), 1));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(c.x() - r * 0.75, c.y() - r * 0.75, r * 1.5, r * 1.5), 100 * 16, 70 * 16);
  p.restore();
}

// The task's name on the top line, its description and its prize below, a
// jade disc on the right.
void JadeTaskPanel(QPainter &p, QSizeF s) {
  Design(p, s, 200, 70);
  PanelBody(p, QRectF(0, 0, 200, 70), 6);
  Rule(p, QPointF(8, 24.5), QPointF(160, 24.5));
  Box(p, QRectF(6, 27, 154, 38), 110);
  Hairline(p, QPointF(10, 46.5), QPointF(156, 46.5), 50);
  JadeDisc(p, QPointF(180, 35), 14);
}

// ---- the jade exchange window (523 x 491) -----------------------------

const QColor kJadeLight(120, 220, 160);

void Exchange(QPainter &p, QSizeF s) {
  TitledPanel(p, s, 523, 491, 10, QRectF(10, 6, 503, 30), "翡翠兑换", 18);
  // The close mark over which the window's close area lies (456, 8, 41 x 25).
  const QRectF mark(466, 9, 22, 22);
  p.save();
  p.setPen(QPen(kGold, 1.5));
  p.setBrush(QColor(150, 36, 28));
  p.drawEllipse(mark);
  p.setPen(QPen(QColor(255, 255, 255), 2.4, Qt::SolidLine, Qt::RoundCap));
  const QPointF c = mark.center();
  p.drawLine(c + QPointF(-5, -5), c + QPointF(5, 5));
  p.drawLine(c + QPointF(-5, 5), c + QPointF(5, -5));
  p.restore();
  // The goods area's frame around the two rows of slots and their texts.
  Box(p, QRectF(28, 50, 467, 316), 120);
  Rule(p, QPointF(40, 219.5), QPointF(483, 219.5));
  // A faint jade sheen in the lower band where the buttons sit.
  p.save();
  QLinearGradient band(0, 362, 0, 480);
  band.setColorAt(0, QColor(80, 200, 140, 0));
  band.setColorAt(1, QColor(80, 200, 140, 40));
  p.setPen(Qt::NoPen);
  p.setBrush(band);
  p.drawRoundedRect(QRectF(12, 366, 499, 114), 8, 8);
  p.restore();
}

// The slots' frame template (114 x 114): a dark square, a bronze border.
void ExchangeFrame(QPainter &p, QSizeF s) {
  Design(p, s, 114, 114);
  QRadialGradient g(QPointF(57, 50), 80);
  g.setColorAt(0, QColor(52, 30, 22));
  g.setColorAt(1, QColor(18, 8, 6));
  p.setPen(QPen(QColor(176, 112, 56), 4));
  p.setBrush(g);
  p.drawRoundedRect(QRectF(2, 2, 110, 110), 6, 6);
  p.setPen(QPen(QColor(240, 190, 120, 120), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(6.5, 6.5, 101, 101), 4, 4);
}

// The page bar (101 x 26) and its arrows (31 x 26).
void ExchangeScroll(QPainter &p, QSizeF s) {
  Design(p, s, 101, 26);
  p.setPen(QPen(QColor(150, 100, 50), 1));
  p.setBrush(QColor(20, 8, 6, 235));
  p.drawRoundedRect(QRectF(0.5, 0.5, 100, 25), 12, 12);
}

void ExchangeArrow(QPainter &p, QSizeF s, bool right) {
  Design(p, s, 31, 26);
  QPainterPath arrow;
  if (right) {
    arrow.moveTo(9, 5);
    arrow.lineTo(24, 13);
    arrow.lineTo(9, 21);
  } else {
    arrow.moveTo(22, 5);
    arrow.lineTo(7, 13);
    arrow.lineTo(22, 21);
  }
  arrow.closeSubpath();
  QLinearGradient g(0, 5, 0, 21);
  g.setColorAt(0, Lighter(kJadeLight, 0.3));
  g.setColorAt(1, QColor(30, 140, 90));
  p.setPen(QPen(QColor(10, 60, 40), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(g);
  p.drawPath(arrow);
}

// ---- the panels' close button (18 x 18) -------------------------------

void CloseButton(QPainter &p, QSizeF s, bool hover) {
  const qreal d = std::min(s.width(), s.height());
  const QRectF r(d * 0.06, d * 0.06, d * 0.88, d * 0.88);
  p.setPen(QPen(QColor(255, 210, 150), d * 0.07));
  QRadialGradient g(r.center() - QPointF(d * 0.15, d * 0.15), d * 0.6);
  const QColor base = hover ? QColor(235, 70, 60) : QColor(170, 40, 40);
  g.setColorAt(0, Lighter(base, 0.3));
  g.setColorAt(1, base);
  p.setBrush(g);
  p.drawEllipse(r);
  p.setPen(QPen(QColor(255, 255, 255), d * 0.13, Qt::SolidLine, Qt::RoundCap));
  const qreal k = d * 0.22;
  const QPointF c = r.center();
  p.drawLine(c + QPointF(-k, -k), c + QPointF(k, k));
  p.drawLine(c + QPointF(-k, k), c + QPointF(k, -k));
}

}  // namespace

const std::vector<PanelPicture> &PanelPictures() {
  static const std::vector<PanelPicture> pictures = {
      {{"Pic_matchDetail", {620, 400}}, MatchDetail},
      {{"Pic_sortDetail", {620, 400}}, SortDetail},
      {{"LMatchShow", {324, 176}}, LastRound},
      {{"GoodsBg", {296, 220}}, Goods},
      {{"Pic_prize", {528, 33}}, PrizeBar},
      {{"Pic_buy", {276, 184}}, Buy},
      {{"Pic_chipinfo", {440, 370}}, ChipInfo},
      {{"Pic_prizesort", {720, 297}}, PrizeSort},
      {{"Pic_Jadetask", {200, 70}}, JadeTaskPanel},
      {{"ExchangeBg", {523, 491}}, Exchange},
      {{"ExchangeFrame", {114, 114}}, ExchangeFrame},
      {{"ExchangeScroll", {101, 26}}, ExchangeScroll},
      {{"ExchangePrev", {31, 26}}, [](QPainter &p, QSizeF s) { ExchangeArrow(p, s, false); }},
      {{"ExchangeNext", {31, 26}}, [](QPainter &p, QSizeF s) { ExchangeArrow(p, s, true); }},
      {{"PanelClose0", {18, 18}}, [](QPainter &p, QSizeF s) { CloseButton(p, s, false); }},
      {{"PanelClose1", {18, 18}}, [](QPainter &p, QSizeF s) { CloseButton(p, s, true); }},
  };
  return pictures;
}

}  // namespace art
