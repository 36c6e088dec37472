/*
 * Checks the table's geometry as plain numbers, with no widgets. FitWindowToScreen picks the
 * window and the scale for a screen; ComputeLayoutPass1 turns the scale into the first set of
 * places, and ComputeLayoutPass2 builds on that result together with the surface size. Tests run
 * at full and small scale, because several elements keep pixel sizes or have their own small-table
 * numbers instead of simply shrinking. ApplyLayoutStartValues is checked apart, on the table's
 * flags and counters.
 */
#include "table/table_layout.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

constexpr Scale kFull{1.0, 1.0};
// 800 / 1024 and 600 / 768 are both 0.78125. This is 25/32, exact in binary, so design numbers
// times the scale carry no rounding error.
constexpr Scale kSmall{0.78125, 0.78125};

TEST(WindowFitTest, ScreenSizes) {
  struct Case {
    QSize screen;
    QRect window;
    QRectF pic1;
    bool titleBar;
    double scale;
  };
  // The framed window is 16 wider and 28 higher than the 1024 x 768 table: 8 at each side, 20
  // above and 8 below. At 1280 x 720 the height is cut to the screen's and the table picture
  // starts at the top.
  const Case cases[] = {
      {{1024, 768}, {0, 0, 1024, 768}, {0, 0, 1024, 768}, false, 1.0},
      {{1280, 1024}, {0, 0, 1040, 796}, {8, 20, 1024, 768}, true, 1.0},
      {{800, 600}, {0, 0, 800, 600}, {0, 0, 800, 600}, false, 0.78125},
      // Wide but short: full width frame, small scale.
      {{1280, 720}, {0, 0, 1040, 720}, {8, 0, 1024, 720}, true, 0.78125},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height());
    const WindowFit f = FitWindowToScreen(c.screen);
    EXPECT_EQ(f.window, c.window);
    EXPECT_EQ(f.pic1, c.pic1);
    EXPECT_EQ(f.titleBar, c.titleBar);
    EXPECT_DOUBLE_EQ(f.scale.x, c.scale);
    EXPECT_DOUBLE_EQ(f.scale.y, c.scale);
  }
}

// Seat panels, button bar and ready marks: design numbers times the scale.
TEST(LayoutPass1Test, SeatPanelsAtBothScales) {
  for (const Scale s : {kFull, kSmall}) {
    SCOPED_TRACE(s.x);
    const double X = s.x, Y = s.y;
    const LayoutPass1 p = ComputeLayoutPass1(s);
    EXPECT_EQ(p.tou[0], QRectF(10 * X, 668 * Y, 85 * X, 90 * Y));
    EXPECT_EQ(p.tou[1], QRectF(7 * X, 15 * Y, 70 * X, 62 * Y));
    EXPECT_EQ(p.tou[2], QRectF(350 * X, 15 * Y, 70 * X, 62 * Y));
    EXPECT_EQ(p.tou[3], QRectF(693 * X, 15 * Y, 70 * X, 62 * Y));
    const double vip[4][2] = {{68, 730}, {50, 60}, {394, 60}, {740, 60}};
    // Each row holds the shared left edge, then the tops of nid, cash and level.
    const double nid[4][4] = {{181, 700, 724, 744}, {165, 15, 40, 64}, {509, 15, 40, 64}, {852, 15, 40, 64}};
    const double ok[4][2] = {{460, 530}, {60, 330}, {460, 88}, {900, 330}};
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(p.imgVip[k], QPointF(vip[k][0] * X, vip[k][1] * Y));
      EXPECT_EQ(p.nid[k], QPointF(nid[k][0] * X, nid[k][1] * Y));
      EXPECT_EQ(p.cash[k], QPointF(nid[k][0] * X, nid[k][2] * Y));
      EXPECT_EQ(p.level[k], QPointF(nid[k][0] * X, nid[k][3] * Y));
      // lblScore and lblSort sit on the very points of cash and level, so moving one of a pair
      // means moving the other.
      EXPECT_EQ(p.lblScore[k], p.cash[k]);
      EXPECT_EQ(p.lblSort[k], p.level[k]);
      EXPECT_DOUBLE_EQ(p.ok[k].x(), ok[k][0] * X);
      EXPECT_DOUBLE_EQ(p.ok[k].y(), ok[k][1] * Y);
    }
    // Video frames keep Top 3 and frame 1 Left 0; the strips start at
    // their frame's right edge; the panes are the frames inset by 5.
    EXPECT_EQ(p.imgKuang[1], QRectF(0, 3, 126 * X, 105 * Y));
    // The left edge scales and the top does not: on the small table this frame stands at 267.1875,
    // 3.
    EXPECT_EQ(p.imgKuang[2], QRectF(342 * X, 3, 126 * X, 105 * Y));
    EXPECT_EQ(p.imgKuang[3], QRectF(685 * X, 3, 126 * X, 105 * Y));
    EXPECT_EQ(p.picLocal[0], QRectF(9 * X, 742 * Y, 87 * X, 17 * Y));
    EXPECT_DOUBLE_EQ(p.picLocal[1].left(), 126 * X);
    // Starts at 1 because the own strip, checked above, has its own place and does not hang on a
    // video frame.
    for (std::size_t k = 1; k <= 3; ++k) {
      EXPECT_DOUBLE_EQ(p.picLocal[k].left(), p.imgKuang[k].right());
      EXPECT_EQ(p.picLocal[k].top(), 88 * Y);
      // The inset scales with the frame: at full scale a 126 x 105 frame leaves a pane of 116 x
      // 95.
      EXPECT_EQ(p.vshow[k], p.imgKuang[k].adjusted(5 * X, 5 * Y, -5 * X, -5 * Y));
    }
    EXPECT_EQ(p.imgShow[0], QRectF(104 * X, 688 * Y, 16 * X, 14 * Y));
    EXPECT_EQ(p.imgShow[2], QRectF(380 * X, 80 * Y, 16 * X, 14 * Y));
    EXPECT_EQ(p.imgJadeTask, QPointF(3 * X, 450 * Y));
    EXPECT_EQ(p.imgJadeExch, QPointF(3 * X, 623 * Y));
    // The room caption's label: centred on the chat buttons' centre line.
    EXPECT_EQ(p.location.x(), 760 * X);
    // The label's height is taken unscaled at both scales, so its top is worked back from the
    // centre line, 673.5 at full scale, and is not a scaled design number.
    EXPECT_DOUBLE_EQ(p.location.y() + design::kLocation.height() / 2, p.imgword1.center().y());
    EXPECT_DOUBLE_EQ(p.imgword1.center().y(), p.imgword2.center().y());
    EXPECT_EQ(p.imgLocation, QRectF(632 * X, 654 * Y, 394 * X, 39 * Y));
    EXPECT_EQ(p.imgword2, QRectF(668 * X, 660 * Y, 29 * X, 27 * Y));
    EXPECT_EQ(p.bank.topLeft(), QPointF(699 * X, 658 * Y));
    EXPECT_EQ(p.smallSeatFonts, s.Small());
  }
}

TEST(LayoutPass1Test, ButtonBarRows) {
  for (const Scale s : {kFull, kSmall}) {
    const double X = s.x, Y = s.y;
    const LayoutPass1 p = ComputeLayoutPass1(s);
    EXPECT_EQ(p.anNiu[0], QRectF(573 * X, 730 * Y, 50 * X, 30 * Y));
    for (int k = 1; k <= 8; ++k) {
      // Buttons 1 to 4 form the upper row and 5 to 8 the lower one, 70 apart: button 6 is in
      // column 1, at 718, 731 at full scale. Button 0 stands apart from the grid.
      const int col = (k - 1) % 4;
      const double top = k <= 4 ? 699 * Y : 699 * Y + 32 * Y;
      SCOPED_TRACE(k);
      EXPECT_DOUBLE_EQ(p.anNiu[static_cast<std::size_t>(k)].left(), 648 * X + col * 70 * X);
      EXPECT_DOUBLE_EQ(p.anNiu[static_cast<std::size_t>(k)].top(), top);
      EXPECT_EQ(p.anNiu[static_cast<std::size_t>(k)].size(), QSizeF(60 * X, 30 * Y));
    }
  }
  const LayoutPass1 full = ComputeLayoutPass1(kFull);
  EXPECT_EQ(full.anNiu[8].topLeft(), QPointF(858, 731));
}

TEST(LayoutPass1Test, CommandEightFrameKeepsItsPixelSizes) {
  const LayoutPass1 full = ComputeLayoutPass1(kFull);
  EXPECT_EQ(full.moHe, QRectF(890, 100, 124, 107));
  EXPECT_EQ(full.mhImage, QRectF(902, 146, 33, 49));
  EXPECT_DOUBLE_EQ(full.imgPiZi[0].left(), 923.5);
  EXPECT_DOUBLE_EQ(full.imgPiZi[1].left(), 956.5);
  const LayoutPass1 small = ComputeLayoutPass1(kSmall);
  // On the small table the frame keeps the design's 10-pixel margin from
  // the right edge instead of running past it.
  EXPECT_EQ(small.moHe, QRectF(800 - 134, 78.125, 124, 107));
  EXPECT_EQ(small.mhImage, QRectF(678, 124.125, 33, 49));
  EXPECT_DOUBLE_EQ(small.imgPiZi[0].left(), 699.5);
  EXPECT_DOUBLE_EQ(small.imgPiZi[1].left(), 732.5);
  for (const LayoutPass1 &p : {full, small}) {
    // The pictures hang on the frame by fixed pixel offsets, so this overlap is the same at both
    // scales: 935 - 923.5 at full scale, 711 - 699.5 at small.
    EXPECT_DOUBLE_EQ(p.mhImage.right() - p.imgPiZi[0].left(), 11.5);
    EXPECT_EQ(p.imgPiZi[1].size(), QSizeF(33, 49));
  }
  for (const auto &[p, table] : {std::pair{full, QRectF(0, 0, 1024, 768)}, std::pair{small, QRectF(0, 0, 800, 600)}}) {
    for (const QRectF &r : {p.moHe, p.mhImage, p.imgPiZi[0], p.imgPiZi[1]}) EXPECT_TRUE(table.contains(r)) << r.left();
  }
}

TEST(LayoutPass1Test, DesignSizedElementsScaleOnlyWhenSmall) {
  const LayoutPass1 full = ComputeLayoutPass1(kFull);
  const LayoutPass1 small = ComputeLayoutPass1(kSmall);
  EXPECT_EQ(full.bank.size(), design::kBank);
  EXPECT_EQ(small.bank.size(), design::kBank * 0.78125);
  for (std::size_t k = 0; k < 16; ++k) {
    const QRectF &f = full.imCmd[k];
    // Position and size shrink together here, unlike the frame above, which keeps its size.
    EXPECT_EQ(small.imCmd[k], QRectF(f.left() * 0.78125, f.top() * 0.78125, f.width() * 0.78125, f.height() * 0.78125));
  }
}

// The own member badge (31 or 38 pixels wide, its picture's size at every
// scale) covers the own strip's right part: the strip's four buttons lie
// inside the strip, side by side, each ending left of the badge once
// rounded to pixels as the widgets are placed.
TEST(LayoutPass1Test, TheOwnStripsButtonsLieLeftOfTheOwnBadge) {
  for (const Scale s : {kFull, kSmall}) {
    const LayoutPass1 p = ComputeLayoutPass1(s);
    // Rounded to whole pixels first, since neighbours that are apart as fractions can still share
    // a pixel after rounding.
    const QRect strip = p.picLocal[0].toRect();
    const QPoint badge = p.imgVip[0].toPoint();
    EXPECT_EQ(p.imgVip[0], OwnBadgeAt(s));
    for (int k = 0; k < 4; ++k) {
      const QRect b = p.imCmd[static_cast<std::size_t>(k)].toRect();
      EXPECT_TRUE(strip.contains(b)) << s.x << " " << k;
      // QRect::right() is the last pixel inside. With the badge at 68 a button may end at 66 at
      // most, which leaves one free column between them.
      EXPECT_LT(b.right(), badge.x() - 1) << s.x << " " << k;
      EXPECT_GE(b.width(), 10);
      if (k > 0) {
        // Strictly less, so two neighbouring buttons share no pixel column.
        EXPECT_LT(p.imCmd[static_cast<std::size_t>(k - 1)].toRect().right(), b.left());
      }
    }
    // The badge reaches below the strip's top: only its left is free.
    EXPECT_LT(badge.y(), strip.top());
    // At full scale the badge starts at 730 and 730 + 31 = 761 lies below the strip's last row,
    // 758, so there is no free space under it either.
    EXPECT_GT(badge.y() + 31, strip.bottom());
  }
}

TEST(LayoutStartValuesTest, ButtonFlagsAndCounters) {
  // Each field gets a value other than its start value, so one that ApplyLayoutStartValues leaves
  // alone is caught.
  TableState t;
  t.ButtonFlags.fill(true);
  t.AnNiuHover.fill(3);
  t.VipBlinkOn = true;
  t.VipBlinkCount.fill(4);
  t.VipBlinkFrame.fill(2);
  t.CountProfiles = 3;
  t.PropLeaving = 1;
  t.PropRoundOn = 2;
  t.roombase = 5;
  t.direction = 1;
  t.SeatWealth.fill(7);
  ApplyLayoutStartValues(t);
  for (std::size_t k = 0; k < 9; ++k) {
    // Button 2 is the one flag that starts set; the other eight start cleared.
    EXPECT_EQ(t.ButtonFlags[k], k == 2) << k;
    EXPECT_EQ(t.AnNiuHover[k], 0);
  }
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(t.VipBlinkCount[k], 0);
    EXPECT_EQ(t.VipBlinkFrame[k], 0);
    EXPECT_EQ(t.SeatWealth[k], 0);
  }
  EXPECT_FALSE(t.VipBlinkOn);
  EXPECT_EQ(t.CountProfiles, 0);
  EXPECT_EQ(t.PropLeaving, 0);
  EXPECT_EQ(t.PropRoundOn, 0);
  EXPECT_DOUBLE_EQ(t.roombase, 200.0);
  EXPECT_EQ(t.direction, 0);
}

TEST(LayoutPass2Test, CountdownClaimRowAndMessageBox) {
  const LayoutPass2 full = ComputeLayoutPass2(kFull, ComputeLayoutPass1(kFull), QSizeF(1024, 768));
  // The clock hangs directly under the command eight frame, whose bottom is 100 + 107 = 207. This
  // is why pass 2 needs the result of pass 1.
  EXPECT_EQ(full.timeImg.topLeft(), QPointF(890, 207));
  EXPECT_EQ(full.number.topLeft(), QPointF(938, 212));
  EXPECT_EQ(full.numberFontSize, 0);
  // Five places run rightwards in steps of 50 from 358; the sixth lies one step to the left of the
  // first, at 308.
  const double lefts[6] = {358, 408, 458, 508, 558, 308};
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(full.operation[k], QRectF(lefts[k], 461, 50, 71)) << k;
  }
  EXPECT_EQ(full.sysmsg[0], QRectF(312, 696, 281, 13));
  // The second row starts where the first ends, 696 + 13 = 709, and must follow if the row height
  // changes.
  EXPECT_EQ(full.sysmsg[1], QRectF(312, 709, 281, 13));
  EXPECT_EQ(full.lbchat, QRectF(594, 694, 25, 33));
  EXPECT_EQ(full.chat, QRectF(312, 732, 250, 33));
  // The advertisement's page pane lies 2 pixels into its picture.
  EXPECT_EQ(full.bird, QRectF(936, 680, 82, 80));
  EXPECT_EQ(full.webBrowser1, QRectF(938, 682, 82, 80));

  const LayoutPass2 small = ComputeLayoutPass2(kSmall, ComputeLayoutPass1(kSmall), QSizeF(800, 600));
  // Below the frame, which keeps inside the small table.
  EXPECT_EQ(small.timeImg.topLeft(), QPointF(666, 185.125));
  // Measured from the clock, the number is 39.5 to the right, 2 more than 48 scaled, and 3.90625
  // down, which is exactly 5 scaled.
  EXPECT_EQ(small.number.topLeft(), QPointF(705.5, 189.03125));
  EXPECT_EQ(small.numberFontSize, 12);
  // Small rows are 2 pixels higher than 13 scaled, 10.15625, and the first begins 2 pixels above
  // 696 scaled, 543.75.
  EXPECT_DOUBLE_EQ(small.sysmsg[0].height(), 12.15625);
  EXPECT_DOUBLE_EQ(small.sysmsg[0].top(), 541.75);
  EXPECT_DOUBLE_EQ(small.sysmsg[1].top(), 541.75 + 12.15625);
  EXPECT_DOUBLE_EQ(small.operation[5].left(), 358 * 0.78125 - 50 * 0.78125);
  // The 2-pixel inset is added after scaling, so it is the same on both tables.
  EXPECT_EQ(small.webBrowser1, QRectF(936 * 0.78125 + 2, 680 * 0.78125 + 2, 82 * 0.78125, 80 * 0.78125));
}

TEST(LayoutPass2Test, BadgesAtBothScales) {
  struct Case {
    const char *name;
    // A pointer to member lets one loop read the same field from both layouts.
    QPointF LayoutPass2::*field;
    QPointF full, small;
  };
  // Both columns are spelled out because small is not always full times the scale: the top of
  // imgBeishu would be 256 * 0.78125 = 200 but is 196.875, while Imgwealth's 304 does become
  // 237.5.
  const Case cases[] = {
      {"imgBeishu", &LayoutPass2::imgBeishu, {6, 256}, {4.6875, 196.875}},
      {"lblDifen", &LayoutPass2::lblDifen, {58, 257}, {53.3125, 198.4375}},
      {"Imgwealth", &LayoutPass2::imgwealth, {6, 304}, {4.6875, 237.5}},
      {"lbwealth", &LayoutPass2::lbwealth, {55, 306}, {47.53125, 238.625}},
  };
  const LayoutPass2 full = ComputeLayoutPass2(kFull, ComputeLayoutPass1(kFull), QSizeF(1024, 768));
  const LayoutPass2 small = ComputeLayoutPass2(kSmall, ComputeLayoutPass1(kSmall), QSizeF(800, 600));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(full.*c.field, c.full);
    EXPECT_EQ(small.*c.field, c.small);
  }
  EXPECT_EQ(full.imgsezi[0], QPointF(18, 230));
  EXPECT_EQ(full.imgsezi[1], QPointF(50, 230));
  EXPECT_EQ(small.imgsezi[0], QPointF(14.0625, 172.5625));
  // The pair stands 28 apart here and 32 at full scale; plain scaling would give 25.
  EXPECT_EQ(small.imgsezi[1], QPointF(42.0625, 172.5625));
  EXPECT_EQ(full.lbfont[2], QPointF(424, 344));
  EXPECT_EQ(small.lbfont[0], QPointF(321.25, 218.75));
}

TEST(LayoutPass2Test, BirdsFollowTheSurfaceSize) {
  const LayoutPass2 full = ComputeLayoutPass2(kFull, ComputeLayoutPass1(kFull), QSizeF(1024, 768));
  // The two meet at half the surface width: 464 + 48 = 512 here and 362.5 + 37.5 = 400 on the
  // small table. Their size and top come from the scale.
  EXPECT_EQ(full.imgNiao[0], QRectF(464, 267, 48, 78));
  EXPECT_EQ(full.imgNiao[1], QRectF(512, 267, 48, 78));
  const LayoutPass2 small = ComputeLayoutPass2(kSmall, ComputeLayoutPass1(kSmall), QSizeF(800, 600));
  EXPECT_EQ(small.imgNiao[0], QRectF(362.5, 208.59375, 37.5, 60.9375));
  EXPECT_EQ(small.imgNiao[1], QRectF(400, 208.59375, 37.5, 60.9375));
  // A small screen of another size: the birds meet at its centre.
  const LayoutPass2 odd = ComputeLayoutPass2(kSmall, ComputeLayoutPass1(kSmall), QSizeF(1000, 700));
  EXPECT_DOUBLE_EQ(odd.imgNiao[0].right(), 500);
}

TEST(LayoutPass2Test, CameraCompassAndDice) {
  const LayoutPass2 full = ComputeLayoutPass2(kFull, ComputeLayoutPass1(kFull), QSizeF(1024, 768));
  EXPECT_EQ(full.vcap1, QRectF(10, 668, 85, 83));
  EXPECT_EQ(full.proponeself, QRectF(0, 658, 100, 118));
  EXPECT_EQ(full.zhiNan, QRectF(8, 104, 80, 79));
  EXPECT_EQ(full.saiImage[1], QPointF(560, 284));
  EXPECT_EQ(full.bombPlayer, QRectF(420, 270, 150, 150));
  const LayoutPass2 small = ComputeLayoutPass2(kSmall, ComputeLayoutPass1(kSmall), QSizeF(800, 600));
  // The small compass has design numbers of its own, 9, 112 and 79 x 81, so a change to the
  // full-scale rectangle does not carry over.
  EXPECT_EQ(small.zhiNan, QRectF(9 * 0.78125, 112 * 0.78125, 79 * 0.78125, 81 * 0.78125));
  EXPECT_EQ(small.saiImage[0], QPointF(312.5, 221.875));
}

}  // namespace
}  // namespace mj
