// The chests on a table surface, offscreen: the offer, a click on a chest,
// the glides and the rolling coins run step by step, then the result; the
// plug-in's label as plain text.
#include "rewards/ui/table_chests.h"

#include "match/sys_msg.h"
#include "rewards/props_step.h"
#include "rewards/test_chests.h"
#include "support/scripted_props.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace mj {
namespace {


// Stands in for the receiver of system message lines and keeps each pushed text in order, so a
// test can compare both the wording and the number of lines.
struct Lines : SysMsgLines {
  QStringList pushed;
  void PushSysMsgLine(const QString &text) override { pushed << text; }
};

// Sends a single left press to the middle of the widget, with no release after it. The event goes
// straight to the widget given, without Qt first looking up which child lies under the pointer.
void Click(QWidget *w) {
  const QPointF at = QRectF(w->rect()).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

struct TableChestsTest : ::testing::Test {
  ClientData d;
  testing::ScriptedProps props;
  testing::ResultPorts results;
  Lines lines;
  QWidget surface;
  // Declared after the objects handed to it, so it is destroyed before them and before the
  // surface.
  std::unique_ptr<TableChests> chests;
  PropsChestData data = testing::TestChests();

  // Builds the chests on a surface of the scaled 1024 x 768 size; must run before a test uses
  // chests. The constant random value makes runs repeatable, and the two flat picture colours let
  // one pixel tell a closed chest from an opened one. The name holds markup to show that it is not
  // interpreted.
  void Make(double scale) {
    props.state = 2;
    surface.resize(static_cast<int>(1024 * scale), static_cast<int>(768 * scale));
    chests = std::make_unique<TableChests>(d, props, results, surface, scale, scale);
    chests->sysLines = &lines;
    chests->random = [] { return 0.5; };
    data.closedPicture = testing::PngOf(data.closedSize, qRgb(150, 80, 20));
    data.openPicture = testing::PngOf(data.openSize, qRgb(240, 200, 40));
    d.settle.ChestScores.chestNames[0] = QStringLiteral("<b>我</b>");
    d.settle.ChestScores.amounts[0] = 40;
  }
  // Drives the phase without an event loop or real waiting. The timer is stopped before each step,
  // so it is active again only if that step restarted it; the loop ends when a step does not. The
  // limit of 1000 keeps an endless phase from hanging the test.
  void RunSteps() {
    for (int i = 0; i < 1000 && chests->stepTimer().isActive(); ++i) {
      chests->stepTimer().stop();
      chests->phase().OnStepTimer();
    }
  }
};

TEST_F(TableChestsTest, AClickOpensTheChestThenTheResultShows) {
  for (const double scale : {1.0, 0.75}) {
    SCOPED_TRACE(scale);
    results.done.clear();
    lines.pushed.clear();
    Make(scale);
    // Halves round to the even neighbour: at 0.75, 150 gives 112.5 and so 112, while 250 gives
    // 187.5 and so 188.
    const auto px = [scale](int v) { return static_cast<int>(std::lrint(v * scale)); };
    ASSERT_TRUE(chests->phase().Start(data));
    for (int p = 0; p < 5; ++p) {
      QLabel *chest = chests->ImgProp(p);
      // The surface is never shown, so isVisible() would be false here; isVisibleTo() asks whether
      // the label would appear with it.
      EXPECT_TRUE(chest->isVisibleTo(&surface));
      EXPECT_FALSE(chest->testAttribute(Qt::WA_TransparentForMouseEvents));
      EXPECT_EQ(chest->geometry(), QRect(px(100 + 50 * p), px(300), px(40), px(30)));
      EXPECT_FALSE(chest->pixmap().isNull());
      EXPECT_EQ(chest->pixmap().toImage().pixelColor(5, 5), QColor(150, 80, 20));  // closed
    }
    EXPECT_FALSE(chests->ImgProp(5)->isVisibleTo(&surface));
    QLabel *label = chests->LbProp();
    EXPECT_TRUE(label->isVisibleTo(&surface));
    EXPECT_EQ(label->text(), QStringLiteral("请选择一个宝箱打开\n5"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    Click(chests->ImgProp(3));
    EXPECT_EQ(chests->phase().pick(0), 3);
    EXPECT_TRUE(chests->ImgProp(3)->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(chests->ImgProp(0)->isVisibleTo(&surface));
    EXPECT_TRUE(chests->stepTimer().isActive());
    EXPECT_EQ(chests->stepTimer().interval(), ChestPhase::kGlideStepMs);
    Click(chests->ImgProp(3));  // already picked: nothing
    RunSteps();

    EXPECT_EQ(results.done, QStringList{QStringLiteral("result")});
    // The opened chest at the local player's place; the name as plain text.
    EXPECT_TRUE(chests->ImgProp(3)->isVisibleTo(&surface));
    EXPECT_EQ(chests->ImgProp(3)->geometry(), QRect(px(480), px(650), px(50), px(40)));
    EXPECT_EQ(chests->ImgProp(3)->pixmap().toImage().pixelColor(5, 5), QColor(240, 200, 40));  // opened
    EXPECT_EQ(lines.pushed, QStringList{QStringLiteral("<b>我</b>40金币")});
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QStringLiteral("<b>我</b>40金币"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    EXPECT_FALSE(label->isVisibleTo(&surface));  // after its last second
    EXPECT_EQ(d.Talk.Text1.size(), 1);
    // Emptied so that the count of one also holds in the next scale's pass.
    d.Talk.Clear();
  }
}

TEST_F(TableChestsTest, UnreadablePicturesOfferNoChest) {
  Make(1.0);
  // The closed picture stays valid: one unreadable picture is enough for Start to refuse.
  data.openPicture = QByteArray("not a picture");
  EXPECT_FALSE(chests->phase().Start(data));
  for (int p = 0; p < 15; ++p) EXPECT_FALSE(chests->ImgProp(p)->isVisibleTo(&surface));
  EXPECT_FALSE(chests->LbProp()->isVisibleTo(&surface));
}

TEST_F(TableChestsTest, APlugInLabelIsPlainTextInItsColourAndPlace) {
  Make(0.75);
  PropsItem item;
  item.kind = PropsItem::kLabel;
  item.text = QStringLiteral("<i>道具</i>");
  // The order is width, height, left, top: at 0.75 this becomes 75, 60 for the corner and 150 x 30
  // for the size.
  item.rect = {200, 40, 100, 80};
  // The colour has red in its lowest byte, so 0xFF0000 is expected as pure blue. The font size of
  // 14 is not scaled with the table.
  item.style = {500, 4, 14, 0xFF0000, 1};
  chests->phase().ShowLabel(item);
  QLabel *label = chests->LbProp();
  EXPECT_TRUE(label->isVisibleTo(&surface));
  EXPECT_EQ(label->text(), item.text);
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(label->geometry(), QRect(75, 60, 150, 30));
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(label->font().pointSize(), 14);
  EXPECT_TRUE(label->alignment() & Qt::AlignRight);
  chests->phase().HideAll();
  EXPECT_FALSE(label->isVisibleTo(&surface));
  EXPECT_TRUE(label->text().isEmpty());
}

}  // namespace
}  // namespace mj
