// Backgrounds of the tournament and stake panels on the table and of the
// goods window: the printed captions and boxes the panels' controls sit on.
#pragma once

#include <QPainter>
#include <QSizeF>
#include <QString>
#include <functional>
#include <vector>

#include "art.h"

namespace art {

// A named background with its painter; the painter draws in the picture's
// own size (the design layout is stretched to it).
struct PanelPicture {
  NamedPicture pic;
  std::function<void(QPainter &, QSizeF)> paint;
};

// Design sizes and what the controls on each expect:
//   Pic_matchDetail 620 x 400  match list and detail box: the list well left
//                              (rows at 15,55 .. 339,367), three framed boxes
//                              right at (375,48)-(602,127), (375,137)-(583,211)
//                              and (375,222)-(602,322)
//   Pic_sortDetail  620 x 400  rank panel: heading 比赛排名, the list area
//                              (16,60)-(331,388), the own-place box with its
//                              captions ending at x 484 (values at 486) and
//                              积分 after the gap at 546, the rules box
//                              (350,238)-(603,346)
//   LMatchShow      324 x 176  finished-round pop-up: the row's band on top,
//                              the result box (8,56)-(316,168) of four lines
//                              28 high, their captions ending at x 94 and
//                              centred on y 70 + 28 k, the values from x 96
//   GoodsBg         296 x 220  goods window: title, eight item wells around
//                              the items at (30|94|158|222, 68|124), the page
//                              band at y 186
//   Pic_prize       528 x 33   prize bar: amount box (vertical 奖金, digits
//                              from x 23), stake box (room for the rules
//                              button at 171, 每局押注, the stake field at
//                              253,9 32 x 15, +1 over -1 at 286, the apply
//                              button at 312,3), cigarettes box (香烟, count
//                              well 403-459, the unit 支, room for the
//                              purchase button at 477)
//   Pic_buy         276 x 184  purchase panel: title 购买香烟, pack picture,
//                              购买数量 with the count field at (164,46)
//                              68 x 22 and 支, the -100/+100 buttons at
//                              (160,74) and (209,74), the two total lines at
//                              (24,108) and (24,128) 228 x 20, the buy button
//                              at (102,153), the close button at (250,8)
//   Pic_chipinfo    440 x 370  stake rules panel: title 押注规则, the text box
//                              (10,72)-(430,354) around the rules text
//   Pic_prizesort   720 x 297  prize list: title 奖池排行, the six column
//                              heads centred on 60, 180, 310, 415, 555, 675,
//                              nine row stripes from y 97 (20 apart), the
//                              close button at (694,8)
//   Pic_Jadetask    200 x 70   jade task panel: the name line (10,5) 148 x 18
//                              over a rule, the box (6,27)-(160,65) around
//                              the description and prize lines, a jade disc
//                              at the right
//   ExchangeBg      523 x 491  jade exchange window: title band 翡翠兑换, the
//                              close mark under (456,8) 41 x 25, the goods
//                              area's frame (28,50)-(495,366)
//   ExchangeFrame   114 x 114  a goods slot's frame: dark, bronze border
//   ExchangeScroll  101 x 26   the exchange window's page bar
//   ExchangePrev/Next 31 x 26  its arrows, pointing left and right
//   PanelClose0..1   18 x 18   the panels' close button: normal, mouse-over
const std::vector<PanelPicture> &PanelPictures();

}  // namespace art
