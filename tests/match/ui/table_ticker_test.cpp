// The table's ticker as a player sees it, offscreen: its place and font at
// both scales, shown while it has a line to run and hidden once the last
// line has scrolled out, each line in the colours it was given.
#include "match/ui/table_ticker.h"

#include "media/ticker.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace mj {
namespace {

TEST(TableTicker, StandsAtItsPlaceInItsFontAtBothScales) {
  const struct {
    double sx, sy;
    QRect place;
    int font;
  } cases[] = {{1.0, 1.0, {156, 97, 728, 25}, 12}, {800.0 / 1024, 600.0 / 768, {122, 76, 569, 20}, 10}};
  for (const auto &c : cases) {
    QWidget table;
    TableTicker ticker(table, c.sx, c.sy);
    ASSERT_NE(ticker.control(), nullptr);
    EXPECT_EQ(ticker.control()->parentWidget(), &table);
    EXPECT_EQ(ticker.control()->geometry(), c.place) << c.sx;
    EXPECT_EQ(ticker.control()->FontSize(), c.font) << c.sx;
  }
}

TEST(TableTicker, ShowsWhileItHasALineAndHidesAfterTheLast) {
  QWidget table;
  table.resize(1024, 768);
  TableTicker ticker(table, 1.0, 1.0);
  table.show();
  moveWord &word = *ticker.control();
  EXPECT_FALSE(word.isVisible());
  // A blank line shows nothing.
  ticker.AddTicker(QStringLiteral("   "), TickerQueue::kDefaultColour, TickerQueue::kDefaultColour, 0);
  EXPECT_FALSE(word.isVisible());

  ticker.AddTicker(QStringLiteral("<b>冠军</b>"), 0x0000FF, 0x00FF00, 0);
  ticker.PrizeLine(QStringLiteral("奖池"), 0x00FFFF);
  ticker.PrizeLine(QStringLiteral("默认"), 0);
  EXPECT_TRUE(word.isVisible());
  EXPECT_TRUE(word.Timer().isActive());

  // Each line runs in its colours, its text as it came; the ticker hides
  // once the last has left.
  const struct {
    const char *text;
    std::uint32_t fore, shade;
  } expected[] = {{"<b>冠军</b>", 0x0000FF, 0x00FF00},
                  {"奖池", 0x00FFFF, TickerQueue::kDefaultColour},
                  {"默认", TickerQueue::kDefaultColour, TickerQueue::kDefaultColour}};
  for (const auto &e : expected) {
    word.Tick();
    ASSERT_TRUE(word.Queue().InProgress());
    EXPECT_EQ(word.Queue().Current().text, QString::fromUtf8(e.text));
    EXPECT_EQ(word.Queue().Current().fore, e.fore);
    EXPECT_EQ(word.Queue().Current().shade, e.shade);
    for (int i = 0; i < 2000 && word.Queue().InProgress(); ++i) {
      EXPECT_TRUE(word.isVisible());
      word.Tick();
    }
  }
  EXPECT_FALSE(word.isVisible());
  // A new line brings it back.
  ticker.AddTicker(QStringLiteral("下一场"), TickerQueue::kDefaultColour, TickerQueue::kDefaultColour, 0);
  EXPECT_TRUE(word.isVisible());
}

}  // namespace
}  // namespace mj
