#include "table/table_layout.h"

#include <algorithm>

namespace mj {

namespace {
constexpr int kTwipsPerPixel = 15;
// The window's own frame: the title bar above the table surface and the
// border around it (twips).
constexpr int kLargeWindowHeightTw = 11940;
constexpr int kLargeWindowWidthTw = 15600;
constexpr int kPic1TopTw = 300;
constexpr int kPic1HeightLossTw = 420;
constexpr int kPic1LeftTw = 120;
constexpr int kPic1WidthLossTw = 240;

// One axis of the window: a screen larger than the design gets a framed
// window of fixed size with the table surface inset; otherwise window and
// surface fill the screen.
struct Axis {
  int window;
  double picStart;
  double picLength;
  bool framed;
};
Axis FitAxis(int screen, int design, int frameTw, int startTw, int lossTw) {
  if (screen <= design) return Axis{screen, 0, static_cast<double>(screen), false};
  return Axis{frameTw / kTwipsPerPixel, static_cast<double>(startTw) / kTwipsPerPixel,
              static_cast<double>(frameTw - lossTw) / kTwipsPerPixel, true};
}
// The own member badge and the own video tool strip (design pixels). The
// badge, 31 or 38 pixels wide, covers the strip's right part and its blink
// brings it to the front every half second, so the own strip's four buttons
// stand closer and a little smaller than the other strips' (16 x 14, 20
// apart), all left of the badge.
constexpr double kOwnBadgeLeft = 68;
constexpr double kOwnBadgeTop = 730;
constexpr double kOwnStripLeft = 9;
constexpr double kOwnStripTop = 742;
constexpr double kOwnStripHeight = 17;
constexpr double kOwnButtonInset = 2;
constexpr double kOwnButtonStep = 14;
constexpr double kOwnButtonWidth = 13;
constexpr double kOwnButtonHeight = 12;
static_assert(kOwnStripLeft + kOwnButtonInset + 3 * kOwnButtonStep + kOwnButtonWidth < kOwnBadgeLeft - 1,
              "the own strip's last button ends clear of the own badge");
}  // namespace

QPointF OwnBadgeAt(Scale s) { return QPointF(kOwnBadgeLeft * s.x, kOwnBadgeTop * s.y); }

WindowFit FitWindowToScreen(QSize screen) {
  WindowFit f;
  const Axis v = FitAxis(screen.height(), 768, kLargeWindowHeightTw, kPic1TopTw, kPic1HeightLossTw);
  const Axis h = FitAxis(screen.width(), 1024, kLargeWindowWidthTw, kPic1LeftTw, kPic1WidthLossTw);
  f.titleBar = v.framed || h.framed;
  f.window = QRect(0, 0, h.window, v.window);
  f.pic1 = QRectF(h.picStart, v.picStart, h.picLength, v.picLength);
  if (screen.height() >= 768 && screen.width() >= 1024) {
    f.scale = Scale{1.0, 1.0};
  } else {
    f.scale = Scale{800.0 / 1024.0, 600.0 / 768.0};
  }
  return f;
}

LayoutPass1 ComputeLayoutPass1(Scale s) {
  const double X = s.x;
  const double Y = s.y;
  LayoutPass1 p;
  // The frame keeps its pixel size at the small scale, where its scaled
  // left would put its right part off the table: it keeps the design's
  // 10-pixel margin from the table's right edge there.
  p.moHe = QRectF(std::min(890 * X, 1024 * X - 124 - 10), 100 * Y, 124, 107);
  p.mhImage = QRectF(p.moHe.left() + 12, p.moHe.top() + 46, 33, 49);
  p.imgPiZi[0] = QRectF(p.mhImage.left() + p.mhImage.width() / 2 + 5, p.mhImage.top(), 33, 49);
  p.imgPiZi[1] = QRectF(p.imgPiZi[0].left() + p.imgPiZi[0].width(), p.mhImage.top(), 33, 49);

  p.tou[0] = QRectF(10 * X, 668 * Y, 85 * X, 90 * Y);
  p.tou[1] = QRectF(7 * X, 15 * Y, 70 * X, 62 * Y);
  p.tou[2] = QRectF(350 * X, 15 * Y, 70 * X, 62 * Y);
  p.tou[3] = QRectF(693 * X, 15 * Y, 70 * X, 62 * Y);

  p.imgVip = {OwnBadgeAt(s), QPointF(50 * X, 60 * Y), QPointF(394 * X, 60 * Y),
              QPointF(740 * X, 60 * Y)};
  p.imgJadeTask = QPointF(3 * X, 450 * Y);
  p.imgJadeExch = QPointF(3 * X, 623 * Y);

  const double kuangLeft[4] = {0, 0, 342 * X, 685 * X};
  for (int k = 1; k <= 3; ++k) {
    p.imgKuang[k] = QRectF(kuangLeft[k], 3, 126 * X, 105 * Y);
  }
  p.picLocal[0] = QRectF(kOwnStripLeft * X, kOwnStripTop * Y, 87 * X, kOwnStripHeight * Y);
  for (int k = 1; k <= 3; ++k) {
    p.picLocal[k] = QRectF(p.imgKuang[k].left() + p.imgKuang[k].width(), 88 * Y, 145 * X, 17 * Y);
  }
  for (int k = 1; k <= 3; ++k) {
    const QRectF &f = p.imgKuang[k];
    p.vshow[k] = QRectF(f.left() + 5 * X, f.top() + 5 * Y, f.width() - 10 * X, p.imgKuang[1].height() - 10 * X);
  }
  p.imgShow[1] = QRectF(32 * X, 80 * Y, 16 * X, 14 * Y);
  p.imgShow[2] = QRectF(380 * X, 80 * Y, 16 * X, 14 * Y);
  p.imgShow[3] = QRectF(720 * X, 80 * Y, 16 * X, 14 * Y);
  p.imgShow[0] = QRectF(104 * X, 688 * Y, 16 * X, 14 * Y);

  // The video tool buttons: four per tool strip at design time; scaled with
  // the table only at the small scale. The own strip's buttons are centred
  // on its height, left of the own badge.
  const double stripLeft[4] = {kOwnStripLeft, 126, 468, 811};
  const double stripTop[4] = {kOwnStripTop, 88, 88, 88};
  for (int k = 0; k < 16; ++k) {
    const int strip = k / 4;
    const QRectF d = strip == 0 ? QRectF(kOwnStripLeft + kOwnButtonInset + kOwnButtonStep * (k % 4),
                                         kOwnStripTop + (kOwnStripHeight - kOwnButtonHeight) / 2, kOwnButtonWidth,
                                         kOwnButtonHeight)
                                : QRectF(stripLeft[strip] + 4 + 20 * (k % 4), stripTop[strip] + 1, 16, 14);
    p.imCmd[static_cast<std::size_t>(k)] =
        s.Small() ? QRectF(d.left() * X, d.top() * Y, d.width() * X, d.height() * Y) : d;
  }

  p.anNiu[0] = QRectF(573 * X, 730 * Y, 50 * X, 30 * Y);
  p.anNiu[1] = QRectF(648 * X, 699 * Y, 60 * X, 30 * Y);
  for (int k = 2; k <= 8; ++k) {
    const QRectF &prev = p.anNiu[static_cast<std::size_t>(k - 1)];
    if (k == 5) {
      p.anNiu[5] = QRectF(p.anNiu[1].left(), p.anNiu[1].top() + 32 * Y, 60 * X, 30 * Y);
    } else {
      p.anNiu[static_cast<std::size_t>(k)] = QRectF(prev.left() + 70 * X, prev.top(), 60 * X, 30 * Y);
    }
  }

  const double seatLeft[4] = {181, 165, 509, 852};
  for (int k = 0; k < 4; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const double top = k == 0 ? 700 : 15;
    const double cashTop = k == 0 ? 724 : 40;
    const double levelTop = k == 0 ? 744 : 64;
    p.nid[i] = QPointF(seatLeft[k] * X, top * Y);
    p.cash[i] = QPointF(seatLeft[k] * X, cashTop * Y);
    p.level[i] = QPointF(seatLeft[k] * X, levelTop * Y);
    p.lblScore[i] = p.cash[i];
    p.lblSort[i] = p.level[i];
  }
  p.imgword1 = QRectF(640 * X, 660 * Y, 29 * X, 27 * Y);
  p.imgword2 = QRectF(668 * X, 660 * Y, 29 * X, 27 * Y);
  // The room caption's line stands on the centre line of the buttons beside
  // it (its label centres the text), which keeps it clear of the strip's
  // edges at every scale.
  p.location = QPointF(760 * X, p.imgword1.center().y() - design::kLocation.height() / 2);
  p.imgLocation = QRectF(632 * X, 654 * Y, 394 * X, 39 * Y);
  p.smallSeatFonts = s.Small();

  p.ok = {QPointF(460 * X, 530 * Y), QPointF(60 * X, 280 * Y + 50 * Y), QPointF(460 * X, 88 * Y),
          QPointF(900 * X, 280 * Y + 50 * Y)};

  QSizeF bankSize = design::kBank;
  if (s.Small()) {
    bankSize = QSizeF(bankSize.width() * X, bankSize.height() * Y);
  }
  p.bank = QRectF(QPointF(699 * X, 658 * Y), bankSize);
  return p;
}

LayoutPass2 ComputeLayoutPass2(Scale s, const LayoutPass1 &p1, QSizeF pic1) {
  const double X = s.x;
  const double Y = s.y;
  const bool small = s.Small();
  LayoutPass2 p;
  p.timeImg = QRectF(p1.moHe.left(), p1.moHe.top() + p1.moHe.height(), 81 * X, 38 * Y);
  p.number = QRectF(p.timeImg.left() + 48 * X + (small ? 2 : 0), p.timeImg.top() + 5 * Y, 24 * X, 24 * Y);
  p.numberFontSize = small ? 12 : 0;

  const QRectF op0(358 * X, 461 * Y, 50 * X, 71 * Y);
  p.operation[0] = op0;
  for (std::size_t k = 1; k <= 4; ++k) {
    p.operation[k] = QRectF(p.operation[k - 1].left() + op0.width(), op0.top(), 50 * X, 71 * Y);
  }
  p.operation[5] = QRectF(op0.left() - op0.width(), op0.top(), 50 * X, 71 * Y);

  if (small) {
    p.sysmsg[0] = QRectF(312 * X, 696 * Y - 2, 281 * X, (26 * Y + 4) / 2);
    p.lbchat = QRectF(594 * X, 694 * Y, 25 * X, 33 * Y);
  } else {
    p.sysmsg[0] = QRectF(312 * X, 696, 281 * X, 26.0 / 2);
    p.lbchat = QRectF(594, 694, 25, 33);
  }
  p.sysmsg[1] = FollowingLine(p.sysmsg[0]);
  p.chat = QRectF(312 * X, 732 * Y, 250 * X, 33 * Y);
  p.bird = QRectF(936 * X, 680 * Y, 82 * X, 80 * Y);
  p.webBrowser1 = QRectF(p.bird.left() + 2, p.bird.top() + 2, 82 * X, 80 * Y);

  p.imgBeishu = QPointF(4 * X + 2 * X, (small ? 562 : 566) * Y - 310 * Y);
  p.lblDifen = small ? QPointF(56 * X + 8 + 2 * X, 564 * Y - 310 * Y) : QPointF(56 * X + 2 * X, 567 * Y - 310 * Y);
  p.imgwealth = QPointF(4 * X + 2 * X, 304 * Y);
  p.lbwealth = QPointF((small ? 57 : 52) * X + 3, 308 * Y - 2);
  const double seziTop = small ? 536 * Y - 4 - 310 * Y : 540 * Y - 310 * Y;
  p.imgsezi[0] = QPointF(18 * X, seziTop);
  p.imgsezi[1] = QPointF(48 * X + (small ? 3 : 0) + 2 * X, seziTop);

  const double fontLeft = small ? 424 * X - 10 : 424 * X;
  p.lbfont = {QPointF(fontLeft, 280 * Y), QPointF(fontLeft, 312 * Y), QPointF(fontLeft, 344 * Y)};

  const double nw = 48 * X;
  const double nh = 78 * Y;
  p.imgNiao[0] = QRectF(pic1.width() / 2 - nw, (pic1.height() - 78 * Y) / 2 - nh, nw, nh);
  p.imgNiao[1] = QRectF(p.imgNiao[0].left() + nw, p.imgNiao[0].top(), nw, nh);
  p.imgPicNiao = QSizeF(124 * X, 87 * Y);

  const QRectF &tou = p1.tou[0];
  p.vcap1 = QRectF(tou.left(), tou.top(), tou.width(), tou.height() - 7 * X);
  p.proponeself = QRectF(p.vcap1.left() - 10, p.vcap1.top() - 10, p.vcap1.width() + 15, p.vcap1.height() + 35);

  p.saiImage = {QPointF(400 * X, 284 * Y), QPointF(560 * X, 284 * Y)};
  p.zhiNan = small ? QRectF(9 * X, 112 * Y, 79 * X, 81 * Y) : design::kCompass;
  p.bombPlayer = QRectF(420 * X, 270 * Y, 150 * X, 150 * Y);
  return p;
}

void ApplyLayoutStartValues(TableState &t) {
  t.VipBlinkCount.fill(0);
  t.VipBlinkFrame.fill(0);
  t.VipBlinkOn = false;
  t.ButtonFlags.fill(false);
  t.ButtonFlags[2] = true;
  t.AnNiuHover.fill(0);
  t.CountProfiles = 0;
  t.PropLeaving = 0;
  t.PropRoundOn = 0;
  t.roombase = 200.0;
  t.direction = 0;
  t.SeatWealth.fill(0);
}

}  // namespace mj
