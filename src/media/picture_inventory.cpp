/*
 * Holds the constant picture table, one row per run of ids that share size, format, frames and
 * grid, and the lookups over it. FindPicture and AllPictureIds both read the rows through
 * PictureInventory, the first by binary search, the second from start to end. The search depends
 * on two rules that an edit of the rows must keep: first ids ascend, and no id lies in two rows.
 * Ids between rows are gaps and have no picture. The type and path helpers only build names and
 * never search the table.
 */
#include "media/picture_inventory.h"

#include <algorithm>
#include <array>

namespace mj {
namespace {

using F = PictureFormat;

// Sizes marked "chosen" are not fixed by the design's list and come from the
// places that show the picture (tile backs from the wall sizes, panel
// pictures from the panels' layouts).
constexpr PictureEntry kRows[] = {
    {101, 102, 48, 30, F::Gif, 1, 1, 1, "发送"},
    {103, 120, 55, 31, F::Gif, 1, 1, 1, "按钮"},
    {123, 125, 82, 80, F::Gif, 1, 1, 1, "标志"},
    {126, 129, 77, 77, F::Gif, 1, 1, 1, "罗盘"},
    {130, 133, 70, 29, F::Gif, 1, 1, 1, "确定"},
    {134, 137, 64, 26, F::Gif, 1, 1, 1, "开关"},
    {139, 140, 50, 69, F::Gif, 1, 1, 1, "补"},
    {141, 155, 50, 71, F::Gif, 1, 1, 1, "吃碰杠"},  // chosen of 50x69 / 50x71
    {156, 158, 70, 28, F::Gif, 1, 1, 1, "报错"},
    {161, 176, 50, 55, F::Gif, 1, 1, 1, "骰子"},  // "about 50x55"
    {191, 191, 85, 90, F::Gif, 1, 1, 1, "男"},
    {192, 192, 87, 92, F::Gif, 1, 1, 1, "男"},
    {193, 200, 85, 90, F::Gif, 1, 1, 1, "男"},
    // Tiles, block 0 (bottom side): standing back, wall back, faces.
    {208, 208, 50, 58, F::Gif, 1, 1, 1, "背"},  // chosen: the block's face size
    {209, 209, 36, 50, F::Gif, 1, 1, 1, "墙"},  // chosen: side 0 wall size
    {210, 236, 50, 58, F::Gif, 1, 1, 1, "牌"},
    // Block 1 (left side, sideways).
    {244, 244, 59, 46, F::Gif, 1, 1, 1, "背"},
    {245, 245, 48, 35, F::Gif, 1, 1, 1, "墙"},
    {246, 272, 59, 46, F::Gif, 1, 1, 1, "牌"},
    // Block 2 (far side).
    {280, 280, 34, 37, F::Gif, 1, 1, 1, "背"},
    {281, 281, 30, 36, F::Gif, 1, 1, 1, "墙"},
    {282, 308, 34, 37, F::Gif, 1, 1, 1, "牌"},
    // Block 3 (right side, sideways).
    {316, 316, 59, 46, F::Gif, 1, 1, 1, "背"},
    {317, 317, 48, 35, F::Gif, 1, 1, 1, "墙"},
    {318, 344, 59, 46, F::Gif, 1, 1, 1, "牌"},
    // Block 4 (own hand, upright).
    {352, 352, 50, 77, F::Gif, 1, 1, 1, "背"},
    {353, 353, 36, 50, F::Gif, 1, 1, 1, "墙"},
    {354, 380, 50, 77, F::Gif, 1, 1, 1, "牌"},
    {381, 398, 43, 24, F::Gif, 1, 1, 1, "按钮"},
    {401, 410, 85, 90, F::Gif, 1, 1, 1, "女"},
    {420, 420, 150, 143, F::Gif, 13, 1, 1, "动画"},
    {421, 422, 79, 26, F::Gif, 1, 1, 1, "会员"},
    {423, 424, 223, 32, F::Gif, 1, 1, 1, "购买会员"},
    {425, 430, 313, 293, F::Gif, 1, 1, 1, "会员等级"},
    {450, 451, 55, 31, F::Gif, 1, 1, 1, "保险箱"},
    {560, 561, 93, 29, F::Gif, 1, 1, 1, "兑换"},
    {579, 580, 28, 30, F::Gif, 1, 1, 1, "?"},
    {581, 582, 97, 33, F::Jpeg, 1, 1, 1, "奖池"},
    {600, 605, 24, 24, F::Gif, 1, 1, 1, "点"},
    {660, 663, 21, 22, F::Gif, 1, 1, 1, "表情"},
    {664, 667, 27, 25, F::Gif, 1, 1, 1, "表情"},
    // Animated emoticons: 5 to 43 frames, looping forever.
    {668, 668, 85, 85, F::Gif, 5, 1, 1, "表情"},
    {669, 669, 85, 85, F::Gif, 7, 1, 1, "表情"},
    {670, 670, 85, 85, F::Gif, 9, 1, 1, "表情"},
    {671, 671, 85, 85, F::Gif, 11, 1, 1, "表情"},
    {672, 672, 85, 85, F::Gif, 13, 1, 1, "表情"},
    {673, 673, 85, 85, F::Gif, 16, 1, 1, "表情"},
    {674, 674, 85, 85, F::Gif, 18, 1, 1, "表情"},
    {675, 675, 85, 85, F::Gif, 20, 1, 1, "表情"},
    {676, 676, 85, 85, F::Gif, 22, 1, 1, "表情"},
    {677, 677, 85, 85, F::Gif, 25, 1, 1, "表情"},
    {678, 678, 85, 85, F::Gif, 27, 1, 1, "表情"},
    {679, 679, 85, 85, F::Gif, 29, 1, 1, "表情"},
    {680, 680, 85, 85, F::Gif, 31, 1, 1, "表情"},  // also the jade-task button
    {681, 681, 85, 85, F::Gif, 34, 1, 1, "表情"},
    {682, 682, 85, 85, F::Gif, 36, 1, 1, "表情"},
    {683, 683, 85, 85, F::Gif, 38, 1, 1, "表情"},
    {684, 684, 85, 85, F::Gif, 40, 1, 1, "表情"},
    {685, 685, 85, 85, F::Gif, 43, 1, 1, "表情"},
    {765, 768, 81, 21, F::Gif, 1, 1, 1, "标签"},
    {769, 776, 30, 15, F::Gif, 1, 1, 1, "翻页"},
    {777, 777, 1024, 768, F::Jpeg, 1, 1, 1, "全屏"},
    {778, 785, 78, 49, F::Gif, 1, 1, 1, "充值"},
    {786, 786, 47, 43, F::Gif, 1, 1, 1, "吉祥物"},
    {801, 801, 38, 530, F::Png, 1, 1, 10, "0123456789"},
    {802, 802, 603, 345, F::Png, 1, 1, 3, "奖金"},
    {803, 803, 1400, 1400, F::Png, 1, 4, 4, "玉"},
    {804, 804, 22, 290, F::Png, 1, 1, 10, "0123456789"},
    {805, 805, 418, 83, F::Png, 1, 1, 1, "玉石奖励"},
    {810, 829, 100, 100, F::Gif, 1, 1, 1, "商品"},
    {830, 831, 78, 25, F::Gif, 1, 1, 1, "去兑换"},
    {846, 849, 83, 17, F::Gif, 1, 1, 1, "短语"},
    {850, 857, 16, 14, F::Gif, 1, 1, 1, "视"},  // chosen split of 16x14 / 17x16
    {858, 864, 17, 16, F::Gif, 1, 1, 1, "视"},
    {870, 870, 175, 138, F::Jpeg, 1, 1, 1, "视频"},
    {871, 871, 276, 215, F::Jpeg, 1, 1, 1, "视频"},
    {872, 872, 434, 341, F::Jpeg, 1, 1, 1, "视频"},
    {873, 873, 137, 108, F::Jpeg, 1, 1, 1, "视频"},
    {874, 874, 216, 168, F::Jpeg, 1, 1, 1, "视频"},
    {875, 875, 339, 266, F::Jpeg, 1, 1, 1, "视频"},
    {876, 876, 124, 87, F::Gif, 1, 1, 1, "鸟"},
    {877, 878, 50, 69, F::Gif, 1, 1, 1, "捞"},
    {900, 911, 38, 31, F::Gif, 1, 1, 1, "会员"},  // chosen: member badges
    {912, 923, 31, 31, F::Gif, 1, 1, 1, "等级"},  // chosen: level badges
    // Tournament and stake panels (chosen where the panels leave it open).
    {1510, 1511, 94, 36, F::Gif, 1, 1, 1, "比赛"},
    {1512, 1513, 93, 29, F::Gif, 1, 1, 1, "排行榜"},
    {1514, 1515, 25, 25, F::Gif, 1, 1, 1, "×"},
    {1516, 1519, 60, 24, F::Gif, 1, 1, 1, "比赛"},
    {1520, 1520, 85, 32, F::Gif, 1, 1, 1, "标题"},
    {1521, 1521, 60, 24, F::Gif, 1, 1, 1, "比赛"},
    {1522, 1523, 324, 52, F::Gif, 1, 1, 1, "比赛行"},
    {1524, 1528, 60, 24, F::Gif, 1, 1, 1, "比赛"},
    {1529, 1534, 13, 13, F::Gif, 1, 1, 1, "箭"},
    {1535, 1537, 46, 24, F::Gif, 1, 1, 1, "上一页"},
    {1538, 1540, 46, 24, F::Gif, 1, 1, 1, "下一页"},
    {1541, 1541, 60, 24, F::Gif, 1, 1, 1, "比赛"},
    {1542, 1543, 60, 40, F::Gif, 1, 1, 1, "印章"},
    {1544, 1549, 70, 26, F::Gif, 1, 1, 1, "报名"},
    {1550, 1551, 16, 16, F::Gif, 1, 1, 1, "?"},
    {1552, 1554, 47, 23, F::Gif, 1, 1, 1, "刷新"},
    {1555, 1559, 60, 24, F::Gif, 1, 1, 1, "比赛"},
    {1560, 1561, 93, 29, F::Gif, 1, 1, 1, "兑换"},
    {1562, 1565, 22, 36, F::Gif, 1, 1, 1, "开"},
    {1566, 1566, 60, 24, F::Gif, 1, 1, 1, "比赛"},
    {1567, 1571, 40, 40, F::Gif, 1, 1, 1, "奖"},
    {1572, 1573, 97, 33, F::Jpeg, 1, 1, 1, "奖池"},
    {1574, 1587, 40, 40, F::Gif, 1, 1, 1, "奖"},
    {1640, 1643, 43, 17, F::Gif, 1, 1, 1, "页"},
    {1644, 1647, 71, 30, F::Gif, 1, 1, 1, "购买"},
    {1648, 1651, 43, 17, F::Gif, 1, 1, 1, "加减"},
    {1652, 1659, 71, 30, F::Gif, 1, 1, 1, "下注"},
    {1810, 1818, 79, 79, F::Gif, 1, 1, 1, "词"},
    {1820, 1828, 90, 67, F::Gif, 1, 1, 1, "词"},
    {1830, 1838, 79, 79, F::Gif, 1, 1, 1, "词"},
    {1840, 1848, 90, 67, F::Gif, 1, 1, 1, "词"},
};

}  // namespace

// The span views static storage, so it and pointers to its rows stay valid for the whole run and
// nobody has to free them.
std::span<const PictureEntry> PictureInventory() { return kRows; }

// The search compares first ids only, so the row it leads to is a candidate whose last id must
// still be checked. For id 115 the search stops at the row starting at 123, the step back gives
// 103-120, and 115 fits. For id 138 it stops at 139, the step back gives 134-137, and the result
// is nullptr.
const PictureEntry *FindPicture(int id) {
  const auto rows = PictureInventory();
  // upper_bound looks for the first row that starts above id. With lower_bound an id that opens a
  // row, such as 123, would stop on its own row and the step back would then leave it.
  auto it = std::upper_bound(rows.begin(), rows.end(), id,
                             [](int v, const PictureEntry &e) { return v < e.first; });
  // Ids below 101, negative ones included, end here; stepping back from begin would be undefined.
  // An id above 1848 makes the search return end instead, and the step back reaches the last row,
  // whose last id rejects it.
  if (it == rows.begin()) return nullptr;
  --it;
  return id <= it->last ? &*it : nullptr;
}

// Since the rows ascend without overlap, the list comes out sorted and free of duplicates. It is
// built anew on each call.
std::vector<int> AllPictureIds() {
  std::vector<int> ids;
  for (const PictureEntry &e : PictureInventory()) {
    // last is inclusive: the row 420-420 yields one id, 101-102 yields two.
    for (int id = e.first; id <= e.last; ++id) ids.push_back(id);
  }
  return ids;
}

// The type alone cannot tell a GIF from a JPEG; entry.format or DetectPictureFormat can.
QString PictureResourceType(const PictureEntry &entry) {
  return entry.format == PictureFormat::Png ? QStringLiteral("CUSTOM") : QStringLiteral("GIF");
}

// Type "GIF", id 103 and scale 2 give ":/pictures/GIF/103@2x". The result is only text: neither
// the id nor the type is checked against the table.
QString PictureResourcePath(const QString &type, int id, int scale) {
  QString path = QStringLiteral(":/pictures/%1/%2").arg(type).arg(id);
  // Any scale other than 2 leaves the plain path, so 0 or 3 names the scale 1 picture.
  if (scale == 2) path += QStringLiteral("@2x");
  return path;
}

}  // namespace mj
