/*
 * Paints substitute pictures in code, so that a table can be shown without picture files.
 * Picture() sorts a numeric id into one of several ranges that do not overlap and turns its offset
 * into arguments for a drawing helper; Named() picks a helper by exact name. The helpers paint on
 * a fresh pixmap at each call and nothing is cached, so the two methods share no changing state.
 * An id or name without a drawing yields a null pixmap. QPixmap needs a QGuiApplication, so one
 * must exist before either method is called.
 */
#include "sketch_pictures.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

const QColor kIvory(250, 244, 226);
const QColor kBackTop(24, 110, 92);
const QColor kBackSide(14, 74, 62);

// The size is in pixels, not points, so a caption keeps its proportion to its picture whatever the
// screen's DPI.
QFont Font(int px, bool bold = true) {
  QFont f(QStringLiteral("WenQuanYi Micro Hei"));
  f.setPixelSize(px);
  f.setBold(bold);
  return f;
}

// A new QPixmap holds undefined pixels, so the fill is what keeps the area outside the rounded
// shapes see-through.
QPixmap Blank(int w, int h) {
  QPixmap pm(w, h);
  pm.fill(Qt::transparent);
  return pm;
}

// A tile seen from its back. 'side' 0 bottom, 1 left, 2 top, 3 right: the
// visible thickness lies towards the player of that side's view.
QPixmap TileBack(int w, int h, bool standing) {
  QPixmap pm = Blank(w, h);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The full-size ivory body is painted first, and the green back then leaves 'edge' pixels of it
  // showing at the bottom. A standing tile 77 high shows 77 / 6 = 12, a lying one 58 high shows 58
  // / 7 = 8.
  const int edge = standing ? h / 6 : std::max(3, h / 7);
  p.setPen(QPen(QColor(8, 40, 34), 1));
  p.setBrush(kIvory);
  p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
  QLinearGradient g(0, 0, 0, h - edge);
  g.setColorAt(0, kBackTop.lighter(125));
  g.setColorAt(1, kBackSide);
  p.setBrush(g);
  p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1 - edge), 4, 4);
  return pm;
}

// 'k' must be 9 to 35, since 'suit' and 'rank' index the arrays unchecked: 23 gives suit 23 / 9 -
// 1 = 1 and rank 23 % 9 = 5, which is 六万. Picture() handles smaller values before it gets here.
QPixmap TileFace(int w, int h, int k) {
  static const char *const kRanks[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
  static const char *const kSuits[3] = {"条", "万", "筒"};
  static const QColor kSuitColours[3] = {QColor(20, 120, 50), QColor(190, 30, 30), QColor(30, 70, 170)};
  const int suit = k / 9 - 1;
  const int rank = k % 9;
  QPixmap pm = Blank(w, h);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(120, 110, 90), 1));
  p.setBrush(kIvory);
  p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 5, 5);
  p.setPen(kSuitColours[suit]);
  p.setFont(Font(std::min(w, h) * 2 / 5));
  p.drawText(QRectF(0, 2, w, h / 2.0), Qt::AlignCenter, QString::fromUtf8(kRanks[rank]));
  p.drawText(QRectF(0, h / 2.0 - 2, w, h / 2.0), Qt::AlignCenter, QString::fromUtf8(kSuits[suit]));
  return pm;
}

QPixmap Die(int face, double angle) {
  QPixmap pm = Blank(50, 55);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The origin moves to the middle of the 50 x 55 canvas, so the die turns about its centre and
  // the pips can be given as offsets. Its rounded corners reach about 24 pixels out, so no angle
  // cuts them off.
  p.translate(25, 27.5);
  p.rotate(angle);
  p.setPen(QPen(QColor(90, 90, 90), 1.5));
  QLinearGradient g(-20, -20, 20, 20);
  g.setColorAt(0, Qt::white);
  g.setColorAt(1, QColor(215, 215, 210));
  p.setBrush(g);
  p.drawRoundedRect(QRectF(-19, -19, 38, 38), 8, 8);
  // Row face - 1 holds the pip centres in steps of 10 pixels from the middle. Short rows are
  // padded with zeros, which the loop does not read because it stops after 'face' pips. 'face'
  // must be 1 to 6.
  static const int kPips[6][6][2] = {
      {{0, 0}},
      {{-1, -1}, {1, 1}},
      {{-1, -1}, {0, 0}, {1, 1}},
      {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}},
      {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}},
      {{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}},
  };
  p.setPen(Qt::NoPen);
  p.setBrush((face == 1 || face == 4) ? QColor(200, 20, 30) : QColor(30, 30, 30));
  const double r = face == 1 ? 6 : 3.6;
  for (int i = 0; i < face; ++i) p.drawEllipse(QPointF(kPips[face - 1][i][0] * 10.0, kPips[face - 1][i][1] * 10.0), r, r);
  return pm;
}

QPixmap Compass(int seat) {
  static const char *const kWinds[4] = {"东", "南", "西", "北"};
  QPixmap pm = Blank(77, 77);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient g(38.5, 38.5, 38);
  g.setColorAt(0, QColor(250, 230, 170));
  g.setColorAt(1, QColor(160, 110, 40));
  p.setPen(QPen(QColor(90, 60, 20), 2));
  p.setBrush(g);
  p.drawEllipse(QRectF(2, 2, 73, 73));
  p.setFont(Font(15));
  // The own wind at the bottom, the others counter-clockwise.
  const QPointF places[4] = {{38.5, 62}, {62, 38.5}, {38.5, 15}, {15, 38.5}};
  // Seat 3 puts 北 at the bottom, then the modulo wraps to 东 on the right, 南 at the top and 西 on
  // the left.
  for (int i = 0; i < 4; ++i) {
    p.setPen(i == 0 ? QColor(190, 20, 20) : QColor(60, 40, 10));
    const QPointF c = places[i];
    p.drawText(QRectF(c.x() - 10, c.y() - 10, 20, 20), Qt::AlignCenter, QString::fromUtf8(kWinds[(seat + i) % 4]));
  }
  p.setBrush(QColor(190, 20, 20));
  p.setPen(Qt::NoPen);
  QPolygonF needle;
  needle << QPointF(38.5, 50) << QPointF(34, 38.5) << QPointF(43, 38.5);
  p.drawPolygon(needle);
  return pm;
}

QPixmap Avatar(int k) {
  const bool female = k >= 10;
  QPixmap pm(85, 90);
  QLinearGradient bg(0, 0, 0, 90);
  // The modulo keeps the hue inside the 0 to 359 that fromHsv() accepts: k = 10 gives (470 + 300)
  // % 360 = 50.
  const QColor base = QColor::fromHsv((k * 47 + (female ? 300 : 200)) % 360, 90, 230);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  bg.setColorAt(0, base.lighter(120));
  bg.setColorAt(1, base.darker(130));
  p.fillRect(pm.rect(), bg);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(250, 215, 180));
  p.drawEllipse(QRectF(25, 16, 35, 38));
  p.setBrush(female ? QColor(80, 40, 30) : QColor(40, 30, 25));
  if (female) {
    // drawChord() counts in sixteenths of a degree, so this is the upper half of the ellipse.
    p.drawChord(QRectF(21, 10, 43, 34), 0, 180 * 16);
    p.drawRect(QRectF(21, 27, 8, 30));
    p.drawRect(QRectF(56, 27, 8, 30));
  } else {
    p.drawChord(QRectF(24, 12, 37, 22), 0, 180 * 16);
  }
  p.setBrush(QColor::fromHsv((k * 71) % 360, 160, 170));
  // The body runs to y = 98, below the 90-pixel canvas, so its lower round corners are cut off.
  p.drawRoundedRect(QRectF(12, 58, 61, 40), 18, 18);
  p.setPen(QPen(QColor(255, 255, 255, 160), 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(1, 1, 83, 88));
  return pm;
}

QPixmap Button(const QString &caption, int w, int h, QColor colour) {
  QPixmap pm = Blank(w, h);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, h);
  g.setColorAt(0, colour.lighter(150));
  g.setColorAt(0.5, colour);
  g.setColorAt(1, colour.darker(140));
  p.setPen(QPen(colour.darker(200), 1));
  p.setBrush(g);
  p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), h / 3.0, h / 3.0);
  p.setPen(Qt::white);
  p.setFont(Font(std::max(10, h * 4 / 9)));
  p.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, caption);
  return pm;
}

QPixmap Badge(int vip) {
  QPixmap pm = Blank(38, 31);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath crown;
  crown.moveTo(4, 26);
  crown.lineTo(2, 8);
  crown.lineTo(11, 16);
  crown.lineTo(19, 3);
  crown.lineTo(27, 16);
  crown.lineTo(36, 8);
  crown.lineTo(34, 26);
  crown.closeSubpath();
  p.setPen(QPen(QColor(120, 70, 0), 1.2));
  p.setBrush(QColor(255, 200, 40));
  p.drawPath(crown);
  p.setPen(QColor(150, 20, 20));
  p.setFont(Font(11));
  p.drawText(QRectF(0, 12, 38, 16), Qt::AlignCenter, QStringLiteral("V%1").arg(vip));
  return pm;
}

QPixmap Panel(int w, int h, QColor fill, const QString &caption = QString(), QColor text = Qt::white) {
  QPixmap pm = Blank(w, h);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(fill.lighter(160), 1.5));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 6, 6);
  if (!caption.isEmpty()) {
    p.setPen(text);
    // The width is shared out at one em per character, so the caption fits: 云雀麻将 on 82 x 80 gives
    // min(32, 82 / 4 = 20) = 20. A single character counts as two.
    p.setFont(Font(std::min(h * 2 / 5, w / std::max<int>(2, static_cast<int>(caption.size())))));
    p.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, caption);
  }
  return pm;
}

QPixmap Cloth(int w, int h) {
  QPixmap pm(w, h);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient wood(0, 0, 0, h);
  wood.setColorAt(0, QColor(92, 52, 24));
  wood.setColorAt(1, QColor(60, 32, 14));
  p.fillRect(pm.rect(), wood);
  // The felt is given in fractions of the picture, so both table sizes get the same layout; 800 x
  // 600 puts a 616 x 384 felt at (92, 114).
  const QRectF felt(w * 0.115, h * 0.19, w * 0.77, h * 0.64);
  QRadialGradient g(felt.center(), felt.width() * 0.6);
  g.setColorAt(0, QColor(38, 140, 84));
  g.setColorAt(1, QColor(14, 78, 46));
  p.setPen(QPen(QColor(200, 160, 80), 3));
  p.setBrush(g);
  p.drawRoundedRect(felt, 18, 18);
  p.setPen(QPen(QColor(255, 255, 255, 30), 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(felt.center(), felt.height() * 0.22, felt.height() * 0.22);
  return pm;
}

}  // namespace

QPixmap SketchPictures::Picture(int id) {
  static const char *const kBtn[10] = {"发送", "聊天", "开始", "继续", "设置", "隐藏", "成绩", "历史", "规则", "退出"};
  static const char *const kOps[6] = {"吃", "碰", "杠", "胡", "过", "补"};
  if (id >= 201 && id <= 380) {
    // The range is five blocks of 36 ids, with the tile size chosen by block: 260 gives pic 59,
    // block 1 and k 23, a 59 x 46 六万.
    const int pic = id - 201;
    const int block = pic / 36;
    const int k = pic % 36;
    const bool sideways = block == 1 || block == 3;
    const int w = block == 4 ? 50 : (sideways ? 59 : (block == 2 ? 34 : 50));
    const int h = block == 4 ? 77 : (sideways ? 46 : (block == 2 ? 37 : 58));
    if (k < 7) return {};
    if (k == 7) return TileBack(50, 77, true);
    if (k == 8) return TileBack(w, h, false);
    return TileFace(w, h, k);
  }
  if (id >= 161 && id <= 166) return Die(id - 160, 0);
  // Ten dice, each turned 33 degrees further than the one before: 168 gives 1176 % 6 + 1 = face 1
  // at 33 degrees.
  if (id >= 167 && id <= 176) return Die((id * 7) % 6 + 1, (id - 167) * 33.0);
  if (id >= 126 && id <= 129) return Compass(id - 126);
  if (id >= 191 && id <= 200) return Avatar(id - 191);
  if (id >= 401 && id <= 410) return Avatar(id - 391);
  // Four ids in a row share a level: 900 to 903 give 1, 920 to 923 give 6.
  if (id >= 900 && id <= 923) return Badge((id - 896) / 4);
  if (id >= 101 && id <= 120) {
    const int i = id - 101;
    return Button(QString::fromUtf8(kBtn[i / 2]), i < 2 ? 48 : 55, i < 2 ? 30 : 31, QColor(176, 92, 24));
  }
  if (id >= 381 && id <= 398) {
    // The offset 379 makes i start at 2, which skips 发送: 381 and 382 are 聊天.
    const int i = id - 379;
    return Button(QString::fromUtf8(kBtn[i / 2]), 43, 24, QColor(176, 92, 24));
  }
  if (id >= 139 && id <= 158) {
    // 139 and 140 take 补 directly; after them three ids share a caption, so 141 to 143 are 吃 and
    // 156 to 158 are 补 again.
    const int i = id <= 140 ? 5 : (id - 141) / 3;
    return Button(QString::fromUtf8(kOps[std::min(i, 5)]), 50, 69, QColor(170, 30, 30));
  }
  switch (id) {
    case 560: return Button(QStringLiteral("兑换"), 93, 29, QColor(30, 120, 120));
    case 680: return Button(QStringLiteral("任务"), 55, 31, QColor(30, 120, 120));
    case 660: return Panel(29, 27, QColor(230, 170, 20), QStringLiteral("☺"), QColor(80, 40, 0));
    case 664: return Panel(29, 27, QColor(40, 120, 190), QStringLiteral("语"));
    case 876: return Panel(124, 87, QColor(160, 30, 30, 160), QStringLiteral("中鸟"));
    default: return {};
  }
}

// Names are compared with case, so "pic1" would get the null pixmap at the end.
QPixmap SketchPictures::Named(const QString &name) {
  if (name == QLatin1String("Pic1")) return Cloth(1024, 768);
  if (name == QLatin1String("Pic2")) return Cloth(800, 600);
  if (name == QLatin1String("MoHe")) return Panel(124, 107, QColor(60, 30, 10, 200));
  if (name == QLatin1String("Bank")) return Button(QStringLiteral("道具"), 55, 31, QColor(120, 60, 160));
  if (name == QLatin1String("Time_Img")) return Panel(81, 38, QColor(30, 30, 30, 200), QStringLiteral("⏱"));
  if (name == QLatin1String("Bird")) return Panel(82, 80, QColor(200, 60, 40), QStringLiteral("云雀麻将"));
  if (name == QLatin1String("Lbchat")) return Panel(25, 33, QColor(80, 60, 30), QStringLiteral("记"));
  if (name == QLatin1String("imgLocation")) return Panel(394, 39, QColor(40, 20, 8, 200));
  if (name == QLatin1String("OK")) return Panel(64, 32, QColor(30, 150, 60), QStringLiteral("准备"));
  if (name == QLatin1String("Host")) return Panel(36, 36, QColor(190, 30, 30), QStringLiteral("庄"));
  if (name == QLatin1String("imgBeishu") || name == QLatin1String("Imgwealth")) {
    return Panel(48, 48, QColor(200, 150, 30), QStringLiteral("倍"));
  }
  return {};
}
