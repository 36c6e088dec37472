// The chat bar's toggles, the side windows' places and the log's close
// gesture.
#include "social/chat_bar.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

// Flattens the state into one word per visible window, in a fixed order, so a single string
// comparison also catches a window that should have closed. The quick replies carry the number of
// their list, and a picker without its panel gets a word of its own.
std::string Show(const ChatBarShown &s) {
  std::string out;
  if (s.talk) out += "talk ";
  if (s.huifu) out += s.huifuList2 ? "huifu2 " : "huifu1 ";
  if (s.picker) out += s.pickerPanel ? "picker " : "picker-nopanel ";
  if (s.settings) out += "settings ";
  return out;
}

TEST(ChatBarTest, Toggles) {
  enum Click { Lbchat, Sysmsg, Emoticon, QuickReply, Table, Tab1 };
  // Gives every click the same shape: change the state, return the place to open at. Table and
  // Tab1 open nothing, so they answer None.
  auto apply = [](ChatBarShown &s, Click c) {
    switch (c) {
      case Lbchat: return LbchatClick(s);
      case Sysmsg: return SysmsgClick(s);
      case Emoticon: return EmoticonButtonClick(s);
      case QuickReply: return QuickReplyButtonClick(s);
      case Table: TableClick(s); return SidePlace::None;
      case Tab1: s.huifuList2 = false; return SidePlace::None;  // the first list's tab
    }
    return SidePlace::None;
  };
  struct Case {
    const char *what;
    std::vector<Click> clicks;
    std::string shown;
    SidePlace lastPlace;
  };
  // Each row starts with everything closed. In the row for the picker alone, Sysmsg opens the log,
  // QuickReply swaps it for list 2, Sysmsg brings the log back beside the replies, and Emoticon
  // closes both, leaving only the picker.
  const std::vector<Case> cases = {
      {"log label shows", {Lbchat}, "talk ", SidePlace::TalkByLabel},
      {"log label twice hides", {Lbchat, Lbchat}, "", SidePlace::None},
      {"a list closes the open log", {Lbchat, Sysmsg}, "", SidePlace::None},
      {"a list opens the log", {Sysmsg}, "talk ", SidePlace::TalkByList},
      {"the label closes the quick replies", {QuickReply, Lbchat}, "talk ", SidePlace::TalkByLabel},
      {"a list leaves the quick replies", {QuickReply, Sysmsg}, "talk huifu2 ", SidePlace::TalkByList},
      {"picker alone after log and replies", {Sysmsg, QuickReply, Sysmsg, Emoticon}, "picker ", SidePlace::Picker},
      {"emoticon button twice closes", {Emoticon, Emoticon}, "", SidePlace::None},
      {"quick replies open on list 2", {QuickReply}, "huifu2 ", SidePlace::Huifu},
      {"on list 1 the button switches to list 2", {QuickReply, Tab1, QuickReply}, "huifu2 ", SidePlace::None},
      {"then a second click closes", {QuickReply, Tab1, QuickReply, QuickReply}, "", SidePlace::None},
      {"quick replies close the picker", {Emoticon, QuickReply}, "huifu2 ", SidePlace::Huifu},
      {"quick replies close the log", {Sysmsg, QuickReply}, "huifu2 ", SidePlace::Huifu},
      {"table click hides all", {Sysmsg, Emoticon, Table}, "", SidePlace::None},
  };
  for (const Case &c : cases) {
    ChatBarShown s;
    SidePlace last = SidePlace::None;
    // Only the last click's place is kept, so a click that merely closes or switches must give
    // None even after one that opened a window.
    for (Click k : c.clicks) last = apply(s, k);
    EXPECT_EQ(Show(s), c.shown) << c.what;
    EXPECT_EQ(last, c.lastPlace) << c.what;
  }
  ChatBarShown s;
  s.settings = true;
  TableClick(s);
  EXPECT_FALSE(s.settings);
  // The picker's panel hidden: the button shows it instead of closing.
  s.picker = true;
  s.pickerPanel = false;
  EXPECT_EQ(EmoticonButtonClick(s), SidePlace::None);
  EXPECT_EQ(Show(s), "picker ");
}

TEST(ChatBarTest, Places) {
  const QRect pic1(0, 0, 1024, 768);
  const QRect main(100, 50, 1024, 768);
  const QRect smallPic1(10, 20, 780, 560);
  const QRect smallMain(0, 0, 800, 600);
  struct Case {
    SidePlace which;
    QRect pic1, main;
    double sx, sy;
    QPoint at;
  };
  // Expected points are written as corner plus offset. In the full-size rows main gives the corner
  // (100, 50) and pic1 lies at 0, 0; in the small rows pic1 gives it (10, 20) and main lies at 0,
  // 0. The factor 0.78125 is 800 / 1024 and also 600 / 768.
  for (const Case &c : {
           // The two ways to open the log share a place at full size but differ by 3 pixels when
           // small (357 against 360), so they need separate SidePlace values.
           Case{SidePlace::TalkByLabel, pic1, main, 1, 1, {100 + 307, 50 + 507}},
           Case{SidePlace::TalkByList, pic1, main, 1, 1, {100 + 307, 50 + 507}},
           Case{SidePlace::Huifu, pic1, main, 1, 1, {100 + 307, 50 + 476}},
           Case{SidePlace::Picker, pic1, main, 1, 1, {100 + 307, 50 + 476}},
           Case{SidePlace::TalkByLabel, smallPic1, smallMain, 0.78125, 0.78125, {10 + 176, 20 + 357}},
           Case{SidePlace::TalkByList, smallPic1, smallMain, 0.78125, 0.78125, {10 + 176, 20 + 360}},
           Case{SidePlace::Huifu, smallPic1, smallMain, 0.78125, 0.78125, {10 + 216, 20 + 312}},
           // Each window asks its own factor: the log the vertical one, the
           // quick replies and the emoticons the horizontal one.
           Case{SidePlace::TalkByLabel, smallPic1, smallMain, 1, 0.78125, {10 + 176, 20 + 357}},
           Case{SidePlace::Picker, smallPic1, smallMain, 0.78125, 1, {10 + 216, 20 + 312}},
           Case{SidePlace::Huifu, smallPic1, smallMain, 1, 0.78125, {10 + 234, 20 + 347}},
       }) {
    EXPECT_EQ(PlaceFor(c.which, c.pic1, c.main, c.sx, c.sy), c.at) << static_cast<int>(c.which) << " " << c.sx;
  }
}

TEST(ChatBarTest, AltThenCClosesTheLog) {
  struct Case {
    std::vector<int> keys;
    bool closes;
  };
  // 18 is Alt and 67 is C. The last two keys count, in either order: a second 18 does no harm,
  // while 65 in between pushes the Alt out.
  for (const Case &c : {Case{{18, 67}, true}, Case{{67, 18}, true}, Case{{18, 65, 67}, false},
                        Case{{18, 18, 67}, true}, Case{{67}, false}}) {
    // The key memory starts at zero and lives across the calls of one row, so a lone 67 finds no
    // partner.
    std::array<std::int16_t, 2> k{};
    bool closed = false;
    for (int key : c.keys) closed = AltCKey(k, key);
    EXPECT_EQ(closed, c.closes);
  }
}

}  // namespace
}  // namespace mj
