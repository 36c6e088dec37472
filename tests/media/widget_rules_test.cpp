/*
 * Checks the rules behind the media widgets as plain values: ticks of the scrolling text queue,
 * source rectangles in sprite sheets, button states, caption placement and animation steps. The
 * ticker tests call OnTick by hand, so time moves one explicit step per call, and text width is a
 * fixed ten pixels per character instead of a font's. RunAll drives a queue to Idle and collects
 * the ended texts, which gives the play order.
 */
#include "media/picture_widget_rules.h"
#include "media/sprite_sheet.h"
#include "media/ticker.h"

#include <gtest/gtest.h>

#include <vector>

namespace mj {
namespace {

// Every text is 10 pixels per character in these tests.
int TenPerChar(const QString &t) { return 10 * static_cast<int>(t.size()); }

// Runs ticks until the queue idles; returns the order of ended messages.
std::vector<QString> RunAll(TickerQueue &q, int width, int maxTicks = 100000) {
  // After Ended the queue still holds the finished message in Current(), so its text can be read
  // here. maxTicks only bounds the loop for a queue that never goes idle.
  std::vector<QString> ended;
  for (int i = 0; i < maxTicks; ++i) {
    const auto r = q.OnTick(TenPerChar, width);
    if (r == TickerQueue::Tick::Ended) ended.push_back(q.Current().text);
    if (r == TickerQueue::Tick::Idle) break;
  }
  return ended;
}

TEST(Ticker, BlankTextIsRefused) {
  TickerQueue q;
  EXPECT_EQ(q.Add(QStringLiteral("   ")), 0);
  EXPECT_FALSE(q.Running());
  EXPECT_EQ(q.Add(QStringLiteral(" a ")), 1);
  EXPECT_EQ(q.Add(QStringLiteral("b")), 2);
  EXPECT_TRUE(q.Running());
  EXPECT_EQ(q.OnTick(TenPerChar, 100), TickerQueue::Tick::Drawn);
  EXPECT_EQ(q.Current().text, "a");
  EXPECT_EQ(q.Current().fore, 0xFFFF80u);
}

TEST(Ticker, StepsAndPositions) {
  TickerQueue q;
  // Ten characters plus two spaces: 120 pixels; width 300.
  q.Add(QStringLiteral("0123456789"));
  // Each tick moves the text 6 pixels left from x = 300. Width plus text is 420 pixels, or 70
  // steps, and one more puts it fully outside: 71 in total, with the last draw at 300 - 71 * 6 =
  // -126. The starting position is drawn too, hence 72 positions.
  std::vector<int> xs;
  TickerQueue::Tick r;
  while ((r = q.OnTick(TenPerChar, 300)) == TickerQueue::Tick::Drawn) xs.push_back(q.DrawX(300));
  EXPECT_EQ(r, TickerQueue::Tick::Ended);
  EXPECT_EQ(q.TotalSteps(), 71);
  ASSERT_EQ(xs.size(), 72u);
  EXPECT_EQ(xs.front(), 300);
  EXPECT_EQ(xs[1], 294);
  EXPECT_EQ(xs.back(), -126);
  EXPECT_EQ(q.Current().seq, 1);
  EXPECT_EQ(q.OnTick(TenPerChar, 300), TickerQueue::Tick::Idle);
}

TEST(Ticker, PriorityOrder) {
  TickerQueue q;
  q.Add(QStringLiteral("A"));
  q.Add(QStringLiteral("B"));
  q.Add(QStringLiteral("C"));
  q.OnTick(TenPerChar, 50);  // A on screen
  // D goes right behind the message on screen, ahead of B and C, and does not cut A short.
  q.Add(QStringLiteral("D"), TickerQueue::kDefaultColour, TickerQueue::kDefaultColour, 1);
  EXPECT_EQ(RunAll(q, 50), (std::vector<QString>{"A", "D", "B", "C"}));
}

TEST(Ticker, FirstPriorityMessageIsAppended) {
  TickerQueue q;
  q.Add(QStringLiteral("P"), 1, 1, 1);
  q.Add(QStringLiteral("Q"));
  EXPECT_EQ(RunAll(q, 50), (std::vector<QString>{"P", "Q"}));
}

TEST(Ticker, PriorityWhileIdleIsKept) {
  TickerQueue q;
  q.Add(QStringLiteral("A"));
  EXPECT_EQ(RunAll(q, 50), (std::vector<QString>{"A"}));
  q.Add(QStringLiteral("P"), 1, 1, 1);
  EXPECT_EQ(RunAll(q, 50), (std::vector<QString>{"P"})) << "not dropped, A not shown again";
  // Between messages with others waiting: the priority one goes first.
  q.Add(QStringLiteral("B"));
  q.Add(QStringLiteral("C"));
  // Stops on the tick that ends B, before C has started, so P2 arrives between two messages.
  while (q.OnTick(TenPerChar, 50) != TickerQueue::Tick::Ended) {
  }
  q.Add(QStringLiteral("P2"), 1, 1, 1);
  EXPECT_EQ(RunAll(q, 50), (std::vector<QString>{"P2", "C"}));
}

TEST(Ticker, FullRingRefuses) {
  TickerQueue q;
  // The ring takes one message fewer than kRingSize, here 199, and a priority message gets no
  // extra room.
  for (int i = 1; i <= TickerQueue::kRingSize - 1; ++i) {
    ASSERT_EQ(q.Add(QString::number(i)), i);
  }
  EXPECT_EQ(q.Add(QStringLiteral("x")), 0);
  EXPECT_EQ(q.Add(QStringLiteral("y"), 1, 1, 1), 0);
  const std::vector<QString> shown = RunAll(q, 10);
  ASSERT_EQ(shown.size(), 199u);
  EXPECT_EQ(shown.front(), "1");
  EXPECT_EQ(shown.back(), "199");
  EXPECT_EQ(q.Add(QStringLiteral("z")), 200) << "sequence numbers never repeat";
}

TEST(SpriteSheet, SourceRectangles) {
  const SpriteGrid digits{38, 530, 1, 10, 0, 0};
  struct Case {
    int frame;
    QRect rect;
    int normalised;
  };
  // The sheet has ten frames stacked in one column, each 530 / 10 = 53 high. Frame 7 starts at 7 *
  // 53 = 371, 25 wraps to 5, and -1 wraps to 9, at 477.
  const Case cases[] = {{7, QRect(0, 371, 38, 53), 7}, {25, QRect(0, 265, 38, 53), 5}, {0, QRect(0, 0, 38, 53), 0},
                        {-1, QRect(0, 477, 38, 53), 9}};
  for (const Case &c : cases) {
    // A copy, because SpriteSourceRect writes the wrapped frame number back through its argument.
    int frame = c.frame;
    EXPECT_EQ(SpriteSourceRect(digits, frame), c.rect) << c.frame;
    EXPECT_EQ(frame, c.normalised);
  }
  const SpriteGrid jade{1400, 1400, 4, 4, 0, 0};
  // Cells are 350 square and run row by row: 6 is row 1, column 2.
  int frame = 6;
  EXPECT_EQ(SpriteSourceRect(jade, frame), QRect(700, 350, 350, 350));
  const SpriteGrid odd{10, 10, 3, 3, 0, 0};  // remainder pixels never shown
  frame = 8;
  EXPECT_EQ(SpriteSourceRect(odd, frame), QRect(6, 6, 3, 3));
  frame = 3;
  EXPECT_TRUE(SpriteSourceRect(SpriteGrid{}, frame).isNull());
}

TEST(PictureButton, StateChanges) {
  std::uint8_t s = kButtonNormal;
  EXPECT_FALSE(ButtonMouseIn(s, true, false));
  EXPECT_EQ(s, kButtonNormal);
  EXPECT_TRUE(ButtonMouseIn(s, true, true));
  EXPECT_EQ(s, kButtonOver);
  EXPECT_FALSE(ButtonMouseOut(s, true, false));
  EXPECT_EQ(s, kButtonOver);
  EXPECT_FALSE(ButtonMouseOut(s, false, true));
  EXPECT_TRUE(ButtonMouseOut(s, true, true));
  EXPECT_EQ(s, kButtonNormal);

  // The first flag decides itemSelected; with the second one false the item still counts as
  // selected but the state stays put.
  SelectOutcome out = ButtonSelect(s, true, false);
  EXPECT_FALSE(out.changed);
  EXPECT_TRUE(out.itemSelected);
  EXPECT_EQ(s, kButtonNormal);
  out = ButtonSelect(s, true, true);
  EXPECT_TRUE(out.changed);
  EXPECT_EQ(s, kButtonSelected);
  EXPECT_FALSE(ButtonMouseOut(s, true, true)) << "selected stays selected";
  EXPECT_FALSE(ButtonMouseIn(s, true, true));
  out = ButtonSelect(s, false, true);
  EXPECT_FALSE(out.itemSelected);
}

TEST(PictureButton, PictureChoice) {
  EXPECT_EQ(ChooseButtonPicture(0, true), ButtonPicture::Normal);
  EXPECT_EQ(ChooseButtonPicture(1, true), ButtonPicture::Over);
  EXPECT_EQ(ChooseButtonPicture(2, true), ButtonPicture::Selected);
  // State 7 matches no picture, and a false second argument gives Disabled even in the selected
  // state.
  EXPECT_EQ(ChooseButtonPicture(7, true), ButtonPicture::None);
  EXPECT_EQ(ChooseButtonPicture(2, false), ButtonPicture::Disabled);
}

TEST(PictureWidgets, CaptionPlacementAndFonts) {
  EXPECT_EQ(CentredTextPos(QSize(90, 30), QSize(30, 12)), QPoint(30, 9));
  EXPECT_EQ(BottomRightTextPos(QSize(64, 64), QSize(20, 12)), QPoint(44, 52));
  EXPECT_EQ(ClampFontSize(7, 8, 12), 8);
  EXPECT_EQ(ClampFontSize(13, 8, 12), 12);
  EXPECT_EQ(ClampFontSize(10, 8, 12), 10);
}

TEST(AnimationFrames, RenderSequence) {
  AnimationFrames unbound;
  EXPECT_EQ(unbound.Render().result, 1);
  EXPECT_EQ(unbound.Render().show, 0);

  // Without looping, three frames are shown; then result 2 with show 0 marks the end and repeats
  // on the next call.
  AnimationFrames once;
  once.Bind();
  std::vector<int> results, shown;
  for (int i = 0; i < 5; ++i) {
    const auto step = once.Render();
    results.push_back(step.result);
    shown.push_back(step.show);
  }
  EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 2, 2}));
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 0, 0}));

  AnimationFrames looping;
  looping.Bind();
  looping.SetLoop(true);
  shown.clear();
  for (int i = 0; i < 7; ++i) {
    const auto step = looping.Render();
    EXPECT_EQ(step.result, 1);
    shown.push_back(step.show);
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
}

}  // namespace
}  // namespace mj
