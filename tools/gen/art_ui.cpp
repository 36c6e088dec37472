/*
 * Draws the user-interface pictures: captioned buttons, claim buttons, dice, compass, word
 * bubbles, badges, panel parts and goods icons. The public functions at the end take a picture id,
 * work out from it which painter to run and with which look, value or frame, and return a null
 * QImage for an id they do not know. The painters in the unnamed namespace draw at the origin and
 * take nearly all measures as fractions of the size they get, so one painter serves several
 * picture sizes. Captions come from a table of id groups, which DrawPanelPicture asks before its
 * own switch. Painters run in back-to-front order, so shadows and sides must be drawn before the
 * faces that cover them.
 */
#include "art_ui.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>

#include "art_goods.h"
#include "art_paint.h"
#include "media/claim_pictures.h"
#include "table/compass.h"

namespace art {

namespace {

// Apart from kWood, which is used for captions alone, these colours also appear in goods icons,
// badges or round buttons, so a change here shows in more than the button captions.
const QColor kGold(236, 186, 60);
const QColor kWood(176, 98, 38);
const QColor kJade(30, 150, 110);
const QColor kRose(200, 40, 48);
const QColor kSky(40, 120, 210);

// Binds text, colour and look into one CaptionButton call, so the callers below differ in nothing
// but these three values.
QImage Caption(QSize size, int scale, const QString &text, const QColor &base, BtnState st) {
  return Paint(size, scale, [&](QPainter &p, QSizeF s) { CaptionButton(p, s, text, base, st); });
}

// ---- captioned buttons -------------------------------------------------

struct CaptionEntry {
  // The group covers the ids from first to first + states - 1. Groups must not overlap, because
  // the lookup stops at the first group that holds the id.
  int first;        // first id of the group
  int states;       // pictures in the group: normal, mouse-over, greyed
  // Points to a string literal, so copying an entry between tables is cheap and the text outlives
  // them. The bytes are later read with QString::fromUtf8, so the literals have to be compiled as
  // UTF-8.
  const char *text;
  QColor base;
  // Lets a group begin with a later look when its ids are not consecutive. The entry at 771 has
  // firstLook 1: id 771 gives 1 + 0, mouse-over, and id 772 gives 1 + 1, greyed.
  int firstLook = 0;  // the look of the group's first picture (0 normal)
};

// The look of picture 'index' of a group: normal, mouse-over, greyed.
BtnState StateOf(int index) {
  // The order here fixes the order of ids inside a caption group. The claim buttons count their
  // looks differently, with greyed first, and so do not use this function.
  static constexpr BtnState kLooks[3] = {BtnState::Normal, BtnState::Hover, BtnState::Disabled};
  return kLooks[std::clamp(index, 0, 2)];
}

// Declared ahead because CaptionTable copies this list into its own and is defined first.
const std::vector<CaptionEntry> &OtherCaptions();

// The button bar, at full scale from 103 and reduced from 381: chat, start,
// continue, settings, hide, results, history, rules, exit (normal and
// mouse-over each).
std::vector<CaptionEntry> ButtonBar(int first) {
  // Button k takes the two ids first + 2k and first + 2k + 1. With first = 103 the start button (k
  // = 1) is 105 and 106, and exit (k = 8) is 119 and 120; the bar ends there, just as the reduced
  // one ends at 398.
  static const char *const kBar[9] = {"聊天", "开始", "继续", "设置", "隐藏", "成绩", "记录", "规则", "退出"};
  std::vector<CaptionEntry> bar;
  for (int k = 0; k < 9; ++k)
    bar.push_back({first + 2 * k, 2, kBar[k], k == 1 || k == 2 ? kJade : k == 8 ? kRose : kWood});
  return bar;
}

// Joins both button bars and the other captions into one list on the first call and returns the
// same list from then on. The search runs in this order, so an entry added later cannot replace an
// earlier one with the same id.
const std::vector<CaptionEntry> &CaptionTable() {
  static const std::vector<CaptionEntry> table = [] {
    std::vector<CaptionEntry> t = ButtonBar(103);
    const std::vector<CaptionEntry> small = ButtonBar(381);
    t.insert(t.end(), small.begin(), small.end());
    t.insert(t.end(), OtherCaptions().begin(), OtherCaptions().end());
    return t;
  }();
  return table;
}

// Groups with ids that follow no common pattern. QColor::darker takes a percentage, so darker(125)
// divides the brightness by 1.25 and turns the 236 red of kGold into about 189; the Lighter and
// Darker helpers used by the painters are given fractions instead.
const std::vector<CaptionEntry> &OtherCaptions() {
  static const std::vector<CaptionEntry> table = {
      {101, 2, "发送", kWood},
      // Dialog pictures.
      {130, 2, "确定", kJade},      {132, 2, "取消", kRose},
      {134, 1, "关", QColor(120, 120, 130)},
      {135, 1, "开", kJade},
      {136, 1, "普通话", kSky},     {137, 1, "方言", kWood},
      {421, 2, "开通会员", kGold.darker(125)},
      {423, 2, "立即开通会员", kGold.darker(125)},
      {450, 2, "仓库", kWood},      {560, 2, "翡翠兑换", kJade},
      {1560, 2, "翡翠兑换", kJade},
      {581, 2, "奖池排行", kRose},  {830, 2, "去兑换", kJade},
      {846, 2, "常用短语", kSky},   {848, 2, "语音短语", kSky},
      // Emoticon-panel tabs, page buttons and the payment buttons.
      {765, 2, "表情", kSky},       {767, 2, "动态表情", kSky},
      // The page arrows: previous 769 normal, 771 mouse-over, 772 greyed;
      // next 773, 775, 776 (770 and 774 are not used).
      {769, 2, "<", kWood},         {771, 2, "<", kWood, 1},
      {773, 2, ">", kWood},         {775, 2, ">", kWood, 1},
      {778, 2, "充值", kRose},
      // Payment button 1 is the bank-card page, button 2 the Alipay page.
      {780, 2, "网银", kRose},      {782, 1, "充值", kRose},
      {783, 2, "支付宝", kSky},     {785, 1, "充值", kRose},
      {1572, 2, "奖池", kRose},
      {1512, 2, "排行榜", kRose},   {1527, 2, "报名比赛", kRose},
      {1535, 3, "上一页", kWood},    {1538, 3, "下一页", kWood},
      {1552, 3, "刷新", kJade},      {1640, 2, "上一页", kWood},
      {1642, 2, "下一页", kWood},   {1644, 2, "购买", kRose},
      {1648, 2, "+", kJade},        {1650, 2, "-", kJade},
      {1652, 3, "押注", kGold.darker(130)},
      {1656, 2, "确定购买", kRose},
  };
  return table;
}

// ---- claim buttons -----------------------------------------------------

struct Claim {
  const char *word;
  QColor base;
};

// 0 greyed, 1 lit, 2 highlighted.
void ClaimFace(QPainter &p, QSizeF s, const Claim &c, int look) {
  const qreal m = s.width() * 0.05;
  // The panel starts at m but loses 3m in width and height, which leaves 2m free at the right and
  // bottom for the shadow. For a width of 100, m is 5 and the panel runs from 5 to 90.
  QRectF r(m, m, s.width() - 3 * m, s.height() - 3 * m);
  const qreal radius = r.width() * 0.3;
  QColor base = c.base;
  if (look == 0) {
    // Halving the grey value and adding 70 keeps the result between 70 and 197, so neither a dark
    // nor a bright claim colour ends up black or white. The green (40, 150, 50) has grey 96 and
    // becomes 96 / 2 + 70 = 118.
    const int g = qGray(base.rgb()) / 2 + 70;
    base = QColor(g, g, g);
  }
  if (look == 2) base = Lighter(base, 0.18);
  QPainterPath shape;
  shape.addRoundedRect(r, radius, radius);
  SoftShadow(p, shape, QPointF(m, m * 1.2), m, 100);
  if (look == 2) {
    // Golden halo.
    p.save();
    p.setPen(QPen(QColor(255, 220, 90, 200), m * 1.6));
    p.setBrush(Qt::NoBrush);
    // The ring lies 0.3m outside the panel and its pen is 1.6m wide, so it reaches 1.1m outwards
    // and 0.5m inwards. It has to be drawn before the panel, which then covers the inner part.
    p.drawRoundedRect(r.adjusted(-m * 0.3, -m * 0.3, m * 0.3, m * 0.3), radius, radius);
    p.restore();
  }
  GlossPanel(p, r, radius, base, look == 0 ? QColor(90, 90, 90) : QColor(250, 215, 110));
  // Inner ring.
  p.save();
  p.setPen(QPen(look == 0 ? QColor(200, 200, 200, 120) : QColor(255, 235, 170, 170), m * 0.6));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r.adjusted(m * 1.6, m * 1.6, -m * 1.6, -m * 1.6), radius * 0.7, radius * 0.7);
  p.restore();
  const QColor fill = look == 0 ? QColor(225, 225, 225) : QColor(255, 255, 255);
  // Taken from c.base and not from the brightened base, so the word keeps the same edge colour
  // when the button goes from lit to highlighted.
  const QColor outline = look == 0 ? QColor(110, 110, 110) : Darker(c.base, 0.55);
  const QRectF box(r.left() + r.width() * 0.14, r.top() + r.height() * 0.2, r.width() * 0.72,
                   r.height() * 0.6);
  DrawText(p, box, QString::fromUtf8(c.word), fill, outline, r.width() * 0.1);
}

// ---- dice --------------------------------------------------------------

const std::array<std::vector<QPointF>, 6> &Pips() {
  static const std::array<std::vector<QPointF>, 6> pips = {{
      {{0.5, 0.5}},
      {{0.27, 0.27}, {0.73, 0.73}},
      {{0.25, 0.25}, {0.5, 0.5}, {0.75, 0.75}},
      {{0.28, 0.28}, {0.72, 0.28}, {0.28, 0.72}, {0.72, 0.72}},
      {{0.26, 0.26}, {0.74, 0.26}, {0.5, 0.5}, {0.26, 0.74}, {0.74, 0.74}},
      {{0.29, 0.23}, {0.71, 0.23}, {0.29, 0.5}, {0.71, 0.5}, {0.29, 0.77}, {0.71, 0.77}},
  }};
  return pips;
}

// One die face (value 1-6) in 'r', upright.
void DieFace(QPainter &p, const QRectF &r, int value, bool shadow) {
  const qreal radius = r.width() * 0.2;
  QPainterPath shape;
  shape.addRoundedRect(r, radius, radius);
  if (shadow) SoftShadow(p, shape, QPointF(r.width() * 0.04, r.width() * 0.06), r.width() * 0.04, 90);
  // The bright centre sits up and to the left of the middle, which makes the face look lit from
  // the upper left; each pip's highlight is shifted the same way.
  QRadialGradient g(r.left() + r.width() * 0.35, r.top() + r.height() * 0.3, r.width() * 0.9);
  g.setColorAt(0, QColor(255, 255, 255));
  g.setColorAt(1, QColor(214, 210, 200));
  p.setPen(QPen(QColor(120, 115, 105), std::max<qreal>(0.6, r.width() * 0.03)));
  p.setBrush(g);
  p.drawPath(shape);
  // Keeps the index into Pips in range: a value below 1 draws a one and a value above 6 draws a
  // six.
  const int v = std::clamp(value, 1, 6);
  // On Chinese dice the one and the four are red, and the one is a single larger pip. On a face 50
  // wide its radius is 8, against 4.25 for the other values.
  const bool red = v == 1 || v == 4;
  const qreal pr = r.width() * (v == 1 ? 0.16 : 0.085);
  for (const QPointF &f : Pips()[v - 1]) {
    const QPointF c(r.left() + r.width() * f.x(), r.top() + r.height() * f.y());
    QRadialGradient pg(c - QPointF(pr * 0.3, pr * 0.3), pr * 1.2);
    const QColor col = red ? QColor(210, 25, 30) : QColor(20, 20, 28);
    pg.setColorAt(0, Lighter(col, 0.35));
    pg.setColorAt(1, col);
    p.setPen(Qt::NoPen);
    p.setBrush(pg);
    p.drawEllipse(c, pr, pr);
  }
}

// A large die seen slightly from above: the face and a darker side below.
void BigDie(QPainter &p, QSizeF s, int value) {
  const qreal w = std::min(s.width(), s.height()) * 0.86;
  // The face is raised by 4% of the height to make room for the side below it. In a 100 by 100
  // picture w is 86, the face spans 3 to 89 and the side reaches 97.6, so both fit.
  const QRectF face((s.width() - w) / 2, (s.height() - w) / 2 - s.height() * 0.04, w, w);
  const QRectF side = face.translated(0, w * 0.1);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(150, 145, 135));
  // Must come before the face, which covers everything but a strip of 0.1w at the bottom.
  p.drawRoundedRect(side, w * 0.2, w * 0.2);
  DieFace(p, face, value, true);
}

// A tumbling die: turned, with motion streaks. 'frame' picks the pose.
void TumblingDie(QPainter &p, QSizeF s, int frame) {
  // Smaller than the resting die so that the turned corners have room. In a 100 by 100 picture w
  // is 62 and half the diagonal about 44; with the centre at 55 the face reaches at most 99,
  // whatever the angle.
  const qreal w = std::min(s.width(), s.height()) * 0.62;
  // Each frame adds 37 degrees and moves on to the next value. Frame 0 shows a one at 0 degrees,
  // frame 6 a one again but at 222 degrees, and frame 9 a four at 333 degrees.
  const qreal angle = frame * 37.0;
  const int value = frame % 6 + 1;
  p.save();
  // Streaks behind the die.
  p.setPen(QPen(QColor(255, 255, 255, 110), w * 0.05, Qt::SolidLine, Qt::RoundCap));
  // Drawn before the painter is moved and turned, so the streaks stay level at the left while the
  // die rotates. Each one is a little longer than the one above it.
  for (int i = 0; i < 3; ++i) {
    const qreal y = s.height() * (0.38 + 0.12 * i);
    p.drawLine(QPointF(s.width() * 0.05, y), QPointF(s.width() * (0.3 + 0.05 * i), y));
  }
  // Moving first and turning second makes the die spin about its own centre; from here on the
  // coordinates are relative to that centre.
  p.translate(s.width() / 2 + w * 0.08, s.height() / 2);
  p.rotate(angle);
  // A second face peeks out as the cube's side.
  p.setBrush(QColor(190, 185, 175));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(-w / 2 + w * 0.12, -w / 2 + w * 0.12, w, w), w * 0.2, w * 0.2);
  DieFace(p, QRectF(-w / 2, -w / 2, w, w), value, false);
  p.restore();
}

// ---- compass -----------------------------------------------------------

void Compass(QPainter &p, QSizeF s, int seat) {
  const std::array<QString, 4> winds = mj::CompassWinds(seat);
  const qreal d = std::min(s.width(), s.height());
  const QPointF c(s.width() / 2, s.height() / 2);
  const qreal R = d * 0.46;
  QPainterPath disc;
  disc.addEllipse(c, R, R);
  SoftShadow(p, disc, QPointF(d * 0.02, d * 0.03), d * 0.02, 110);
  // The colour stops begin at 0.8 because the dark inner disc, drawn next with radius 0.8R, hides
  // everything further in. Only the outer fifth is seen as a metal ring.
  QRadialGradient rim(c, R);
  rim.setColorAt(0.8, QColor(120, 70, 20));
  rim.setColorAt(0.9, QColor(240, 200, 110));
  rim.setColorAt(1.0, QColor(130, 80, 25));
  // Stays in force for the rim, the inner disc, the needle and its hub, none of which has an
  // outline.
  p.setPen(Qt::NoPen);
  p.setBrush(rim);
  p.drawEllipse(c, R, R);
  QRadialGradient inner(c - QPointF(R * 0.2, R * 0.25), R);
  inner.setColorAt(0, QColor(60, 70, 80));
  inner.setColorAt(1, QColor(18, 22, 30));
  p.setBrush(inner);
  p.drawEllipse(c, R * 0.8, R * 0.8);
  // Needle pointing down to the local seat.
  QPainterPath needle;
  needle.moveTo(c + QPointF(0, R * 0.5));
  needle.lineTo(c + QPointF(R * 0.12, 0));
  needle.lineTo(c + QPointF(0, -R * 0.5));
  needle.lineTo(c + QPointF(-R * 0.12, 0));
  needle.closeSubpath();
  QLinearGradient ng(c + QPointF(0, R * 0.5), c + QPointF(0, -R * 0.5));
  ng.setColorAt(0, QColor(230, 40, 40));
  ng.setColorAt(0.5, QColor(240, 200, 120));
  ng.setColorAt(1, QColor(200, 200, 210));
  p.setBrush(ng);
  p.drawPath(needle);
  p.setBrush(QColor(240, 200, 110));
  p.drawEllipse(c, R * 0.08, R * 0.08);
  // The winds at the bottom (the local seat), right, top and left.
  const std::array<QPointF, 4> at = {QPointF(0, 1), QPointF(1, 0), QPointF(0, -1), QPointF(-1, 0)};
  for (int i = 0; i < 4; ++i) {
    const QPointF pos = c + at[i] * (R * 0.6);
    const qreal bw = R * 0.42;
    const QRectF box(pos.x() - bw / 2, pos.y() - bw / 2, bw, bw);
    // Marks the local seat with a red disc. Its radius is about 0.26R around a point 0.6R down, so
    // it starts at 0.34R and covers the needle's tip at 0.5R; drawing it before the needle would
    // put the tip over the wind.
    if (i == 0) {
      p.setBrush(QColor(230, 40, 40));
      p.setPen(QPen(QColor(255, 220, 120), R * 0.04));
      p.drawEllipse(box.center(), bw * 0.62, bw * 0.62);
    }
    DrawText(p, box, winds[static_cast<std::size_t>(i)], i == 0 ? QColor(255, 255, 255) : QColor(240, 210, 130),
             QColor(0, 0, 0, 160), R * 0.03);
  }
}

// ---- word bubbles ------------------------------------------------------

void WordBubble(QPainter &p, QSizeF s, int shape, int word) {
  static const char *const kWords[9] = {"补", "吃", "碰", "杠", "暗杠", "痞子杠", "赖子杠", "开杠", "胡"};
  static const QColor kColors[9] = {QColor(20, 140, 140), QColor(40, 150, 50), QColor(30, 100, 200),
                                    QColor(140, 50, 170), QColor(110, 40, 150), QColor(170, 60, 120),
                                    QColor(190, 90, 20),  QColor(150, 40, 150), QColor(215, 30, 30)};
  QRectF body;
  // SpeechBubble also fills in body, the part of the bubble meant for the text, so it has to run
  // before the text box is worked out.
  const QPainterPath path = SpeechBubble(s, shape, true, &body);
  SoftShadow(p, path, QPointF(1.5, 2), 1.5, 90);
  QLinearGradient g(0, 0, 0, s.height());
  g.setColorAt(0, QColor(255, 255, 250));
  g.setColorAt(1, QColor(255, 236, 170));
  p.setPen(QPen(QColor(200, 130, 30), std::max<qreal>(1.2, s.width() * 0.03)));
  p.setBrush(g);
  p.drawPath(path);
  const QString text = QString::fromUtf8(kWords[std::clamp(word, 0, 8)]);
  // Longer words get a wider but flatter box, and the box stays centred in the body. In a body of
  // 100 by 60 one character gets 60 by 36, two get 78 by 26.4 and three get 84 by 26.4. The
  // characters used here count as one each in QString::size.
  const qreal fill = text.size() == 1 ? 0.6 : text.size() == 2 ? 0.78 : 0.84;
  const QRectF box(body.center().x() - body.width() * fill / 2,
                   body.center().y() - body.height() * (text.size() == 1 ? 0.3 : 0.22),
                   body.width() * fill, body.height() * (text.size() == 1 ? 0.6 : 0.44));
  DrawText(p, box, text, kColors[std::clamp(word, 0, 8)], QColor(255, 255, 255), s.width() * 0.06,
           1.1);
}

// ---- badges ------------------------------------------------------------

void Star(QPainter &p, QPointF c, qreal r, const QColor &col) {
  p.setPen(QPen(Darker(col, 0.4), r * 0.12));
  p.setBrush(col);
  p.drawPath(StarPath(c, r));
}

// Member badge of level 1-6, blink frame 0-3 (a glint sweeping across).
void MemberBadge(QPainter &p, QSizeF s, int level, int frame) {
  static const QColor kLevel[6] = {QColor(120, 200, 90), QColor(60, 160, 230), QColor(40, 90, 220),
                                   QColor(240, 190, 30), QColor(230, 50, 50), QColor(170, 60, 230)};
  const QColor col = kLevel[std::clamp(level, 1, 6) - 1];
  const qreal h = s.height();
  const QRectF shield(s.width() * 0.08, h * 0.1, s.width() * 0.84, h * 0.8);
  QPainterPath path;
  // The outline goes clockwise from the upper left: a shallow roof with its peak in the middle,
  // straight sides down to 55% of the height, then two curves that meet in a point at the bottom.
  path.moveTo(shield.left(), shield.top() + shield.height() * 0.15);
  path.lineTo(shield.center().x(), shield.top());
  path.lineTo(shield.right(), shield.top() + shield.height() * 0.15);
  path.lineTo(shield.right(), shield.top() + shield.height() * 0.55);
  path.quadTo(shield.right(), shield.bottom() - shield.height() * 0.1, shield.center().x(),
              shield.bottom());
  path.quadTo(shield.left(), shield.bottom() - shield.height() * 0.1, shield.left(),
              shield.top() + shield.height() * 0.55);
  path.closeSubpath();
  SoftShadow(p, path, QPointF(0.8, 1), 0.8, 90);
  QLinearGradient g(shield.topLeft(), shield.bottomLeft());
  g.setColorAt(0, Lighter(col, 0.4));
  g.setColorAt(1, Darker(col, 0.25));
  p.setPen(QPen(QColor(255, 220, 120), std::max<qreal>(1.0, h * 0.05)));
  p.setBrush(g);
  p.drawPath(path);
  DrawText(p, shield.adjusted(shield.width() * 0.16, shield.height() * 0.2, -shield.width() * 0.16,
                              -shield.height() * 0.2),
           QString("V%1").arg(std::clamp(level, 1, 6)), QColor(255, 255, 255), Darker(col, 0.6),
           h * 0.08);
  // The glint: a bright diagonal band at a place given by the frame.
  p.save();
  // Cuts the glint off at the shield's edge, since the band is drawn as a plain rectangle over the
  // full height.
  p.setClipPath(path);
  // The band is 0.3 of the shield wide and starts at 0.18, 0.51 and 0.84 of it for frames 1 to 3,
  // so in frame 3 a part falls outside and is clipped. Frame 0 has an alpha of 0 and shows no
  // glint.
  const qreal x = shield.left() + shield.width() * (frame * 0.33 - 0.15);
  QLinearGradient gl(x, 0, x + shield.width() * 0.3, 0);
  gl.setColorAt(0, QColor(255, 255, 255, 0));
  gl.setColorAt(0.5, QColor(255, 255, 255, frame == 0 ? 0 : 170));
  gl.setColorAt(1, QColor(255, 255, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(gl);
  p.drawRect(QRectF(x, 0, shield.width() * 0.3, h));
  p.restore();
  // Drawn after the restore because the star stands at the shield's upper right corner and the
  // clip would cut it.
  if (frame == 2) Star(p, QPointF(shield.right() - s.width() * 0.05, shield.top() + h * 0.1), h * 0.12,
                       QColor(255, 250, 200));
}

// Round badge with a short text. A positive arrow value points up with the text below it, a
// negative one points down with the text above, and 0 leaves out the arrow and centres the text.
void Medallion(QPainter &p, QSizeF s, const QString &text, const QColor &col, int arrow) {
  const qreal d = std::min(s.width(), s.height()) * 0.86;
  const QPointF c(s.width() / 2, s.height() / 2);
  GemDisc(p, c, d / 2, col, kGold, d * 0.05, 0.45);
  if (arrow != 0) {
    QPainterPath a;
    // The sign of arrow mirrors the triangle about the centre, since y grows downwards. With d =
    // 100 and arrow 1 the tip lies 34 above the centre and the base 8 above it; with -1 both lie
    // the same distances below.
    const qreal w = d * 0.16, y0 = c.y() - arrow * d * 0.34, y1 = c.y() - arrow * d * 0.08;
    a.moveTo(c.x(), y0);
    a.lineTo(c.x() + w * 1.6, y1);
    a.lineTo(c.x() - w * 1.6, y1);
    a.closeSubpath();
    p.setPen(QPen(Darker(col, 0.5), d * 0.02));
    p.setBrush(QColor(255, 240, 170));
    p.drawPath(a);
  }
  const QRectF box = arrow == 0 ? QRectF(c.x() - d * 0.3, c.y() - d * 0.3, d * 0.6, d * 0.6)
                     : arrow > 0 ? QRectF(c.x() - d * 0.34, c.y(), d * 0.68, d * 0.3)
                                 : QRectF(c.x() - d * 0.34, c.y() - d * 0.3, d * 0.68, d * 0.3);
  DrawText(p, box, text, QColor(255, 255, 255), Darker(col, 0.6), d * 0.04);
}

// ---- panel pictures ----------------------------------------------------

void Cross(QPainter &p, QSizeF s, BtnState st) {
  const qreal d = std::min(s.width(), s.height());
  const QRectF r(d * 0.06, d * 0.06, d * 0.88, d * 0.88);
  const QColor base = st == BtnState::Hover ? QColor(235, 70, 60) : QColor(170, 40, 40);
  p.setPen(QPen(QColor(255, 210, 150), d * 0.06));
  p.setBrush(base);
  p.drawEllipse(r);
  p.setPen(QPen(QColor(255, 255, 255), d * 0.12, Qt::SolidLine, Qt::RoundCap));
  // Half the extent of each stroke along x and y. The stroke's end is then about 0.37d from the
  // centre, or 0.43d with its round cap, which stays within the circle's radius of 0.44d.
  const qreal k = d * 0.26;
  const QPointF c = r.center();
  p.drawLine(c + QPointF(-k, -k), c + QPointF(k, k));
  p.drawLine(c + QPointF(-k, k), c + QPointF(k, -k));
}

// Both directions use the same triangle mirrored top to bottom (0.12 and 0.85 become 0.88 and
// 0.15), so a pair of arrows matches in size.
void Arrow(QPainter &p, QSizeF s, bool up, BtnState st) {
  const QColor col = st == BtnState::Disabled ? QColor(140, 140, 140)
                     : st == BtnState::Hover  ? QColor(255, 210, 90)
                                              : QColor(230, 170, 50);
  QPainterPath a;
  const qreal w = s.width(), h = s.height();
  if (up) {
    a.moveTo(w / 2, h * 0.12);
    a.lineTo(w * 0.92, h * 0.85);
    a.lineTo(w * 0.08, h * 0.85);
  } else {
    a.moveTo(w / 2, h * 0.88);
    a.lineTo(w * 0.92, h * 0.15);
    a.lineTo(w * 0.08, h * 0.15);
  }
  a.closeSubpath();
  p.setPen(QPen(Darker(col, 0.5), std::max<qreal>(0.6, w * 0.06)));
  p.setBrush(col);
  p.drawPath(a);
}

// A double chevron: pointing right opens the match strip, left closes it.
void StripToggle(QPainter &p, QSizeF s, bool right, BtnState st) {
  GlossPanel(p, QRectF(0.5, 0.5, s.width() - 1.5, s.height() - 1.5), s.width() * 0.25,
             st == BtnState::Hover ? QColor(225, 60, 50) : QColor(170, 30, 30), QColor(255, 200, 120));
  p.setPen(QPen(QColor(255, 230, 160), s.width() * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const qreal dir = right ? 1 : -1;
  for (int i = 0; i < 2; ++i) {
    // Centre of chevron i; dir then decides on which side its tip lies. In a picture 100 wide the
    // right-pointing tips are at 48 and 70, and the left-pointing ones, moved 4 to the left, at 24
    // and 46.
    const qreal x = s.width() * (0.38 + 0.22 * i) - (right ? 0 : s.width() * 0.04);
    p.drawLine(QPointF(x - dir * s.width() * 0.1, s.height() * 0.3), QPointF(x + dir * s.width() * 0.1, s.height() * 0.5));
    p.drawLine(QPointF(x + dir * s.width() * 0.1, s.height() * 0.5), QPointF(x - dir * s.width() * 0.1, s.height() * 0.7));
  }
}

// A double frame and a text in one colour, slanted like a rubber stamp. The fill is nearly
// transparent, so whatever the picture is laid over stays visible through it.
void Stamp(QPainter &p, QSizeF s, const QString &text, const QColor &col) {
  p.save();
  p.translate(s.width() / 2, s.height() / 2);
  // Negative angles turn anticlockwise in Qt, so the text rises to the right. The painter was
  // moved to the middle first, which is why the frame below is given in coordinates around 0.
  p.rotate(-8);
  const QRectF r(-s.width() * 0.44, -s.height() * 0.36, s.width() * 0.88, s.height() * 0.72);
  p.setPen(QPen(col, std::max<qreal>(1.2, s.height() * 0.07)));
  p.setBrush(QColor(255, 255, 255, 40));
  p.drawRoundedRect(r, r.height() * 0.2, r.height() * 0.2);
  p.setPen(QPen(col, std::max<qreal>(0.6, s.height() * 0.025)));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r.adjusted(s.height() * 0.08, s.height() * 0.08, -s.height() * 0.08, -s.height() * 0.08),
                    r.height() * 0.15, r.height() * 0.15);
  DrawText(p, r.adjusted(r.width() * 0.1, r.height() * 0.22, -r.width() * 0.1, -r.height() * 0.22), text,
           col);
  p.restore();
}

// A glossy panel without text, which gets lighter on mouse-over. The rectangle keeps 0.5 free at
// the left and top and 1 at the right and bottom.
void Plate(QPainter &p, QSizeF s, const QColor &col, BtnState st) {
  const QColor c = st == BtnState::Hover ? Lighter(col, 0.2) : col;
  const QRectF r(0.5, 0.5, s.width() - 1.5, s.height() - 1.5);
  GlossPanel(p, r, std::min(r.height(), r.width()) * 0.25, c, QColor(240, 190, 90));
}

// Background of a list row: translucent dark red, denser and with a brighter border on mouse-over.
// The rectangle is inset by 1 so that the 1.5 wide border, half of which lies outside it, is not
// cut off.
void RowFrame(QPainter &p, QSizeF s, BtnState st) {
  const QRectF r(1, 1, s.width() - 2, s.height() - 2);
  p.setPen(QPen(st == BtnState::Hover ? QColor(255, 220, 100) : QColor(180, 120, 50), 1.5));
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, QColor(110, 20, 20, st == BtnState::Hover ? 230 : 190));
  g.setColorAt(1, QColor(60, 10, 10, st == BtnState::Hover ? 230 : 190));
  p.setBrush(g);
  p.drawRoundedRect(r, 6, 6);
}

// A prize or goods icon: a small picture by kind.
void GoodsIcon(QPainter &p, QSizeF s, GoodsArt kind) {
  const qreal d = std::min(s.width(), s.height());
  const QPointF c(s.width() / 2, s.height() / 2);
  QPainterPath back;
  back.addRoundedRect(QRectF(d * 0.04, d * 0.04, s.width() - d * 0.1, s.height() - d * 0.1), d * 0.12, d * 0.12);
  QRadialGradient bg(c, d * 0.6);
  bg.setColorAt(0, QColor(255, 250, 230));
  bg.setColorAt(1, QColor(250, 215, 150));
  p.setPen(QPen(QColor(200, 140, 50), d * 0.03));
  p.setBrush(bg);
  p.drawPath(back);
  const QColor ink(60, 60, 70);
  const QColor metal(190, 195, 205);
  // Turns offsets from the centre into a rectangle. With d = 100 in a square icon, R(-0.26, -0.12,
  // 0.52, 0.4) is the rectangle at (24, 38) of size 52 by 40.
  const auto R = [&](qreal x, qreal y, qreal w, qreal h) { return QRectF(c.x() + d * x, c.y() + d * y, d * w, d * h); };
  // Sets the thin outline most pictures use. Cases that change the pen's width or remove it must
  // call this again, or set a pen, before the next outlined part.
  const auto pen = [&](const QColor &col) { p.setPen(QPen(col, d * 0.02)); };
  switch (kind) {
    case GoodsArt::GiftBox: {
      const QRectF box = R(-0.26, -0.12, 0.52, 0.4);
      pen(Darker(kRose, 0.4));
      p.setBrush(kRose);
      p.drawRect(box);
      p.setBrush(kGold);
      p.drawRect(QRectF(c.x() - d * 0.05, box.top(), d * 0.1, box.height()));
      p.drawEllipse(QRectF(c.x() - d * 0.16, box.top() - d * 0.12, d * 0.15, d * 0.12));
      p.drawEllipse(QRectF(c.x() + d * 0.01, box.top() - d * 0.12, d * 0.15, d * 0.12));
      break;
    }
    case GoodsArt::Jade:
      pen(Darker(kJade, 0.4));
      p.setBrush(Lighter(kJade, 0.2));
      p.drawEllipse(c, d * 0.28, d * 0.28);
      p.setBrush(QColor(255, 250, 230));
      p.drawEllipse(c, d * 0.09, d * 0.09);
      break;
    case GoodsArt::Trophy: {
      QPainterPath cup;
      cup.moveTo(c.x() - d * 0.2, c.y() - d * 0.25);
      cup.lineTo(c.x() + d * 0.2, c.y() - d * 0.25);
      cup.quadTo(c.x() + d * 0.18, c.y() + d * 0.05, c.x(), c.y() + d * 0.08);
      cup.quadTo(c.x() - d * 0.18, c.y() + d * 0.05, c.x() - d * 0.2, c.y() - d * 0.25);
      pen(QColor(150, 100, 10));
      p.setBrush(Qt::NoBrush);
      // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
      // at 90 degrees and going 180 gives the left half of the ellipse; the other handle starts at
      // -90 and gives the right half.
      p.drawArc(R(-0.3, -0.22, 0.16, 0.18), 90 * 16, 180 * 16);  // handles
      p.drawArc(R(0.14, -0.22, 0.16, 0.18), -90 * 16, 180 * 16);
      p.setBrush(kGold);
      p.drawPath(cup);
      p.drawRect(R(-0.04, 0.08, 0.08, 0.12));
      p.drawRect(R(-0.15, 0.2, 0.3, 0.07));
      break;
    }
    case GoodsArt::Card:
    case GoodsArt::GameCard: {
      const QRectF card = R(-0.3, -0.19, 0.6, 0.38);
      // The phone card and the game card share one drawing and differ in this colour and the words
      // on them.
      const QColor base = kind == GoodsArt::Card ? kSky : QColor(240, 120, 30);
      pen(Darker(base, 0.4));
      p.setBrush(base);
      p.drawRoundedRect(card, d * 0.04, d * 0.04);
      p.setBrush(kGold);
      p.drawRect(QRectF(card.left() + d * 0.06, card.top() + d * 0.08, d * 0.12, d * 0.09));
      DrawText(p, QRectF(card.left() + d * 0.2, card.top() + d * 0.02, d * 0.38, d * 0.2),
               kind == GoodsArt::Card ? QStringLiteral("话费") : QStringLiteral("点卡"), Qt::white);
      break;
    }
    case GoodsArt::Ticket: {
      // A ticket with notched ends and a dashed tear line.
      const QRectF t = R(-0.34, -0.18, 0.68, 0.36);
      QPainterPath ticket;
      ticket.addRect(t);
      QPainterPath notches;
      notches.addEllipse(QPointF(t.left(), c.y()), d * 0.07, d * 0.07);
      notches.addEllipse(QPointF(t.right(), c.y()), d * 0.07, d * 0.07);
      pen(Darker(kRose, 0.4));
      p.setBrush(kRose);
      // The notch circles are centred on the ticket's ends, so half of each is cut away, and the
      // outline follows the cut. Drawing circles in the tile's colour instead would leave the
      // border running straight across them.
      p.drawPath(ticket.subtracted(notches));
      QPen dash(kGold, d * 0.02, Qt::DashLine);
      p.setPen(dash);
      // The line is 0.5d from the ticket's left end and the text box ends at 0.46d, so the word
      // stays clear of it.
      p.drawLine(QPointF(t.right() - d * 0.18, t.top() + d * 0.03), QPointF(t.right() - d * 0.18, t.bottom() - d * 0.03));
      DrawText(p, QRectF(t.left() + d * 0.08, t.top() + d * 0.06, d * 0.38, d * 0.24), QStringLiteral("入场"), kGold);
      break;
    }
    case GoodsArt::Cigarettes: {
      // A pack with three cigarettes standing out of it.
      pen(QColor(120, 110, 100));
      for (int i = 0; i < 3; ++i) {
        p.setBrush(QColor(250, 250, 245));
        // The middle cigarette sits 0.05d lower than the others. Their lower ends reach below the
        // pack's top edge at -0.12, so the pack has to be painted after them to hide the ends.
        p.drawRect(R(-0.14 + i * 0.1, -0.3 + (i % 2) * 0.05, 0.08, 0.2));
        p.setBrush(QColor(215, 150, 70));
        p.drawRect(R(-0.14 + i * 0.1, -0.3 + (i % 2) * 0.05, 0.08, 0.06));
      }
      pen(Darker(kRose, 0.4));
      p.setBrush(kRose);
      p.drawRect(R(-0.2, -0.12, 0.4, 0.42));
      p.setBrush(QColor(250, 245, 235));
      p.drawRect(R(-0.2, 0.02, 0.4, 0.1));
      break;
    }
    case GoodsArt::Microwave: {
      const QRectF body = R(-0.34, -0.22, 0.68, 0.44);
      pen(ink);
      p.setBrush(QColor(235, 235, 240));
      p.drawRoundedRect(body, d * 0.04, d * 0.04);
      p.setBrush(QColor(40, 50, 60));
      p.drawRect(R(-0.28, -0.16, 0.4, 0.32));  // the door's window
      p.setBrush(metal);
      p.drawRect(R(0.17, -0.16, 0.12, 0.32));  // the panel
      p.setBrush(ink);
      p.drawEllipse(R(0.2, -0.1, 0.06, 0.06));  // dials
      p.drawEllipse(R(0.2, 0.03, 0.06, 0.06));
      break;
    }
    case GoodsArt::Cooker: {
      pen(ink);
      p.setBrush(metal);
      p.drawRoundedRect(R(-0.28, -0.1, 0.56, 0.36), d * 0.08, d * 0.08);  // the pot
      p.setBrush(QColor(60, 60, 70));
      // The upper half of an ellipse 0.32d high that starts at -0.26, so its flat side lies at
      // -0.1, exactly on the pot's top edge.
      p.drawChord(R(-0.3, -0.26, 0.6, 0.32), 0, 180 * 16);  // the lid
      p.drawRect(R(-0.04, -0.3, 0.08, 0.06));               // the valve
      p.drawRect(R(0.28, -0.06, 0.12, 0.05));               // the handle
      break;
    }
    case GoodsArt::Tablet:
    case GoodsArt::MobilePhone: {
      const bool phone = kind == GoodsArt::MobilePhone;
      // Phone and tablet differ only in the width of the body; the screen and the button are
      // placed from its edges and follow by themselves.
      const QRectF body = phone ? R(-0.15, -0.3, 0.3, 0.6) : R(-0.24, -0.3, 0.48, 0.6);
      pen(ink);
      p.setBrush(QColor(40, 40, 48));
      p.drawRoundedRect(body, d * 0.05, d * 0.05);
      QLinearGradient screen(body.topLeft(), body.bottomRight());
      screen.setColorAt(0, Lighter(kSky, 0.3));
      screen.setColorAt(1, kSky);
      p.setPen(Qt::NoPen);
      p.setBrush(screen);
      // The lower margin is wider than the others because the round button sits in it, 0.04d above
      // the bottom edge.
      p.drawRect(body.adjusted(d * 0.03, d * 0.06, -d * 0.03, -d * 0.08));
      p.setBrush(metal);
      p.drawEllipse(QPointF(c.x(), body.bottom() - d * 0.04), d * 0.02, d * 0.02);
      break;
    }
    case GoodsArt::Tv: {
      pen(ink);
      p.setBrush(QColor(40, 40, 48));
      const QRectF set = R(-0.36, -0.24, 0.72, 0.42);
      p.drawRect(set);
      p.setPen(Qt::NoPen);
      p.setBrush(Lighter(kSky, 0.2));
      p.drawRect(set.adjusted(d * 0.03, d * 0.03, -d * 0.03, -d * 0.03));
      pen(ink);
      p.setBrush(QColor(40, 40, 48));
      p.drawRect(R(-0.04, 0.18, 0.08, 0.07));
      p.drawRect(R(-0.16, 0.25, 0.32, 0.04));
      break;
    }
    case GoodsArt::Flask: {
      pen(ink);
      // The two rectangles have no height and serve to get the left and right edge of the body.
      // The gradient between them runs straight across, which makes the flask look round.
      QLinearGradient steel(R(-0.13, 0, 0.26, 0).topLeft(), R(-0.13, 0, 0.26, 0).topRight());
      steel.setColorAt(0, QColor(150, 155, 165));
      steel.setColorAt(0.4, QColor(240, 242, 245));
      steel.setColorAt(1, QColor(130, 135, 145));
      p.setBrush(steel);
      p.drawRoundedRect(R(-0.13, -0.2, 0.26, 0.5), d * 0.05, d * 0.05);
      p.setBrush(QColor(60, 60, 70));
      p.drawRoundedRect(R(-0.11, -0.32, 0.22, 0.13), d * 0.03, d * 0.03);  // the cap
      break;
    }
    case GoodsArt::Kettle: {
      pen(ink);
      p.setBrush(QColor(240, 240, 245));
      QPainterPath body;
      body.moveTo(c.x() - d * 0.2, c.y() + d * 0.28);
      body.lineTo(c.x() - d * 0.15, c.y() - d * 0.2);
      body.lineTo(c.x() + d * 0.12, c.y() - d * 0.2);
      body.lineTo(c.x() + d * 0.2, c.y() + d * 0.28);
      body.closeSubpath();
      p.drawPath(body);
      p.setBrush(Qt::NoBrush);
      // A thicker pen for the handle; the thin one is set again right after it for the base and
      // the spout.
      p.setPen(QPen(ink, d * 0.05));
      p.drawArc(R(0.1, -0.14, 0.22, 0.34), -90 * 16, 180 * 16);  // the handle
      p.setPen(QPen(ink, d * 0.02));
      p.setBrush(QColor(60, 60, 70));
      p.drawRect(R(-0.24, 0.26, 0.48, 0.06));  // the base
      p.drawLine(QPointF(c.x() - d * 0.17, c.y() - d * 0.08), QPointF(c.x() - d * 0.3, c.y() - d * 0.18));  // spout
      break;
    }
    case GoodsArt::Telephone: {
      pen(ink);
      p.setBrush(kRose);
      p.drawRoundedRect(R(-0.28, -0.02, 0.56, 0.28), d * 0.05, d * 0.05);  // the base
      p.setBrush(Darker(kRose, 0.2));
      p.drawRoundedRect(R(-0.32, -0.22, 0.64, 0.12), d * 0.06, d * 0.06);  // the receiver
      p.setBrush(QColor(250, 245, 235));
      // Two rows of three keys: i % 3 is the column and i / 3, a whole-number division, the row.
      // Key 4 is in column 1 of row 1, at x = -0.05 and y = 0.13.
      for (int i = 0; i < 6; ++i) p.drawRect(R(-0.18 + (i % 3) * 0.13, 0.04 + (i / 3) * 0.09, 0.08, 0.06));  // keys
      break;
    }
    case GoodsArt::UsbStick: {
      pen(ink);
      p.setBrush(metal);
      p.drawRect(R(-0.08, -0.34, 0.16, 0.14));  // the plug
      p.setBrush(QColor(60, 60, 70));
      p.drawRect(R(-0.04, -0.3, 0.03, 0.03));
      p.drawRect(R(0.01, -0.3, 0.03, 0.03));
      p.setBrush(kSky);
      p.drawRoundedRect(R(-0.12, -0.2, 0.24, 0.48), d * 0.04, d * 0.04);
      break;
    }
    case GoodsArt::Other:
      Star(p, c, d * 0.28, kGold);
      break;
  }
}

}  // namespace

// Walks through the caption table until a group holds the id. Id 1537 falls into the group that
// starts at 1535 with three pictures: 0 + 1537 - 1535 = 2, so it is the greyed picture.
QImage DrawButtonPicture(int id, QSize size, int scale) {
  for (const CaptionEntry &e : CaptionTable()) {
    if (id < e.first || id >= e.first + e.states) continue;
    const BtnState st = StateOf(e.firstLook + id - e.first);
    return Caption(size, scale, QString::fromUtf8(e.text), e.base, st);
  }
  return {};
}

// Finds the id in kClaimPictures, whose entry names the button and its look, and picks the word
// and colour by the button. An id missing from that table gives a null picture.
QImage DrawClaimButton(int id, QSize size, int scale) {
  const auto entry = std::find_if(mj::kClaimPictures.begin(), mj::kClaimPictures.end(),
                                  [id](const mj::ClaimPicture &c) { return c.id == id; });
  if (entry == mj::kClaimPictures.end()) return {};
  using B = mj::ClaimButton;
  if (entry->button == B::ReportError) {
    // The report-error button follows the claim buttons: greyed, lit, highlighted.
    static constexpr BtnState kLooks[3] = {BtnState::Disabled, BtnState::Normal, BtnState::Hover};
    return Caption(size, scale, QStringLiteral("报错"), QColor(190, 90, 30), kLooks[entry->look]);
  }
  // By button, in the order of mj::ClaimButton (the report-error button above).
  static const Claim kClaims[8] = {{"吃", QColor(40, 150, 50)},  {"碰", QColor(30, 100, 200)},
                                   {"杠", QColor(140, 50, 170)}, {"胡", QColor(215, 35, 30)},
                                   {"过", QColor(105, 110, 130)}, {"", QColor()},
                                   {"补", QColor(20, 140, 140)}, {"捞", QColor(225, 120, 20)}};
  const Claim *c = &kClaims[static_cast<int>(entry->button)];
  const int look = entry->look;
  return Paint(size, scale, [&](QPainter &p, QSizeF s) { ClaimFace(p, s, *c, look); });
}

// Three id ranges, three kinds of picture: 161-166 the large die with values 1-6, 167-176 ten
// tumbling frames counted from 0, and 600-605 the small die, again with values 1-6.
QImage DrawDice(int id, QSize size, int scale) {
  if (id >= 161 && id <= 166)
    return Paint(size, scale, [&](QPainter &p, QSizeF s) { BigDie(p, s, id - 160); });
  if (id >= 167 && id <= 176)
    return Paint(size, scale, [&](QPainter &p, QSizeF s) { TumblingDie(p, s, id - 167); });
  if (id >= 600 && id <= 605)
    return Paint(size, scale, [&](QPainter &p, QSizeF s) {
      // At least 1 so that even a tiny die has a margin. The face starts at 0.5m and is 1.8m
      // smaller than the picture, which leaves 1.3m at the right and bottom for the shadow.
      const qreal m = std::max<qreal>(1.0, s.width() * 0.06);
      DieFace(p, QRectF(m * 0.5, m * 0.5, s.width() - m * 1.8, s.height() - m * 1.8), id - 599, true);
    });
  return {};
}

QImage DrawCompass(int id, QSize size, int scale) {
  // The four ids stand for seats 0-3 in order, so id - 126 can be passed on as the seat.
  if (id < 126 || id > 129) return {};
  return Paint(size, scale, [&](QPainter &p, QSizeF s) { Compass(p, s, id - 126); });
}

QImage DrawWordBubble(int id, QSize size, int scale) {
  // The ids come in four blocks of ten, one per bubble shape, with the word in the last digit. Id
  // 1834 is 24 past the start: shape 2, word 4. The tenth id of a block, such as 1819, has no word
  // and gives a null picture.
  if (id < 1810 || id > 1848 || (id - 1810) % 10 > 8) return {};
  return Paint(size, scale,
               [&](QPainter &p, QSizeF s) { WordBubble(p, s, (id - 1810) / 10, (id - 1810) % 10); });
}

QImage DrawBadge(int id, QSize size, int scale) {
  if (id >= 900 && id <= 923)
    return Paint(size, scale, [&](QPainter &p, QSizeF s) {
      // Four frames per level. Subtracting 896 instead of 900 makes the levels start at 1: id 900
      // gives level 1 frame 0, and id 923 gives 27 / 4 = 6 and frame 3.
      MemberBadge(p, s, (id - 896) / 4, (id - 896) % 4);
    });
  if (id == 123)
    return Paint(size, scale,
                 [&](QPainter &p, QSizeF s) { Medallion(p, s, QStringLiteral("雀"), kRose, 0); });
  if (id == 124)
    return Paint(size, scale,
                 [&](QPainter &p, QSizeF s) { Medallion(p, s, QStringLiteral("降级"), QColor(90, 100, 120), -1); });
  if (id == 125)
    return Paint(size, scale,
                 [&](QPainter &p, QSizeF s) { Medallion(p, s, QStringLiteral("升级"), QColor(220, 120, 20), 1); });
  return {};
}

// Tries three sources in turn: the caption table, the switch for single ids, and the id ranges
// after it. The order matters, because the ranges at the end also contain ids that the first two
// handle.
QImage DrawPanelPicture(int id, QSize size, int scale) {
  if (QImage img = DrawButtonPicture(id, size, scale); !img.isNull()) return img;
  // Takes a painter of any lambda type and adds the size and scale, so the cases below state
  // nothing but what they draw.
  auto paint = [&](auto &&f) { return Paint(size, scale, f); };
  switch (id) {
    case 1510:
    case 1511:
      return paint([&](QPainter &p, QSizeF s) {
        Plate(p, s, QColor(180, 25, 25), id == 1511 ? BtnState::Hover : BtnState::Normal);
      });
    case 1514:
    case 1515:
    case 1550:
    case 1551:
      return paint([&](QPainter &p, QSizeF s) {
        // The two pairs run in opposite order: 1514 is normal and 1515 mouse-over, while 1550 is
        // mouse-over and 1551 normal.
        Cross(p, s, id == 1515 || id == 1550 ? BtnState::Hover : BtnState::Normal);
      });
    case 1520:
      return paint([&](QPainter &p, QSizeF s) { Plate(p, s, QColor(120, 20, 20), BtnState::Normal); });
    case 1522:
    case 1523:
      return paint([&](QPainter &p, QSizeF s) {
        RowFrame(p, s, id == 1523 ? BtnState::Hover : BtnState::Normal);
      });
    case 1526:
      return paint([&](QPainter &p, QSizeF s) { Stamp(p, s, QStringLiteral("已报名"), QColor(30, 140, 60)); });
    case 1542:
      return paint([&](QPainter &p, QSizeF s) { Stamp(p, s, QStringLiteral("进行中"), QColor(230, 120, 20)); });
    case 1543:
      return paint([&](QPainter &p, QSizeF s) { Stamp(p, s, QStringLiteral("已结束"), QColor(130, 130, 130)); });
    case 1544:
      return Caption(size, scale, QStringLiteral("已报名"), kRose, BtnState::Disabled);
    case 1529:
    case 1530:
    case 1531:
    case 1532:
    case 1533:
    case 1534:
      return paint([&](QPainter &p, QSizeF s) {
        // Three looks for the up arrow, then three for the down arrow. Id 1533 gives 4 % 3 = 1,
        // mouse-over, and is not below 1532, so it points down.
        const int k = (id - 1529) % 3;
        Arrow(p, s, id < 1532, k == 0 ? BtnState::Normal : k == 1 ? BtnState::Hover : BtnState::Disabled);
      });
    case 1562:
    case 1563:
    case 1564:
    case 1565:
      return paint([&](QPainter &p, QSizeF s) {
        // The first two ids point right and the last two left; within each pair the odd id is the
        // mouse-over picture.
        StripToggle(p, s, id < 1564, id % 2 ? BtnState::Hover : BtnState::Normal);
      });
    case 1653:
      return Caption(size, scale, QStringLiteral("押注"), kGold.darker(130), BtnState::Hover);
    case 1654:
      return Caption(size, scale, QStringLiteral("已押注"), kGold.darker(130), BtnState::Disabled);
    default:
      break;
  }
  // Ids 1572 and 1573 lie in this range but are captions in the table, so they have already been
  // returned above.
  if (id >= 1567 && id <= 1587)
    return paint([&](QPainter &p, QSizeF s) { GoodsIcon(p, s, GoodsArtOfPicture(id)); });
  // Ids in these ranges without a picture of their own, such as 1541 or 1655, get a plain red
  // plate, so the caller sees a panel and not a null image.
  if ((id >= 1510 && id <= 1587) || (id >= 1640 && id <= 1659))
    return paint([&](QPainter &p, QSizeF s) { Plate(p, s, QColor(150, 30, 30), BtnState::Normal); });
  return {};
}

// Pictures outside the panel ranges: goods icons, the round question-mark button and two
// mouse-over captions.
QImage DrawMiscPicture(int id, QSize size, int scale) {
  if ((id >= 810 && id <= 829) || id == 786)
    return Paint(size, scale, [&](QPainter &p, QSizeF s) { GoodsIcon(p, s, GoodsArtOfPicture(id)); });
  if (id == 579 || id == 580)
    return Paint(size, scale, [&](QPainter &p, QSizeF s) {
      const qreal d = std::min(s.width(), s.height()) * 0.9;
      const QRectF r((s.width() - d) / 2, (s.height() - d) / 2, d, d);
      // A corner radius of half the side turns the square panel into a circle. Id 580 is the
      // lighter variant of 579.
      GlossPanel(p, r, d / 2, id == 580 ? Lighter(kSky, 0.2) : kSky, QColor(255, 255, 255));
      DrawText(p, r.adjusted(d * 0.25, d * 0.2, -d * 0.25, -d * 0.2), QStringLiteral("?"), Qt::white);
    });
  // This id and 1561 below repeat the second picture of the caption groups at 581 and 1560, so a
  // change of text or colour there has to be made here too.
  if (id == 582) return Caption(size, scale, QStringLiteral("奖池排行"), kRose, BtnState::Hover);
  if (id == 1561) return Caption(size, scale, QStringLiteral("翡翠兑换"), kJade, BtnState::Hover);
  return {};
}

}  // namespace art
