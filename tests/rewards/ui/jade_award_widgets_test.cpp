#include "rewards/ui/jade_award_widgets.h"

#include "hands/table_input.h"
#include "media/ui/apng.h"
#include "rewards/reward_test_frames.h"
#include "rewards/ui/stake_area_widgets.h"
#include "support/chat_form_fixture.h"
#include "table/ui/pic_label.h"
#include "table/ui/table_surface.h"

#include <QDir>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QRegion>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mj {
namespace {

struct JadeAwardWidgetsTest : ::testing::Test, testing::ChatFormFixture {
  QTemporaryDir dir;
  std::unique_ptr<TableRewards> rewards;
  std::unique_ptr<StakeAreaWidgets> area;
  std::unique_ptr<JadeAwardWidgets> jade;

  JadeAwardWidgetsTest() {
    clock.ms = 100000;
    form->WatchTableInput();
    RewardsPorts rp;
    rp.userInfoPath = dir.filePath(QStringLiteral("userinfo.ini"));
    rp.random = [] { return 0.0; };
    rewards = std::make_unique<TableRewards>(d, clock, rp);
    area = AttachStakeArea(*rewards, d, form->surface(), pictures, pictures.loader(), form->inputView());
    jade = AttachJadeAward(*rewards, form->surface(), pictures, pictures.loader(), form->inputView());
    jade->CarryPool(area->PoolSprites());
    appHooks->rewards = rewards.get();
    appHooks->stakeArea = area.get();
    appHooks->jadeAward = jade.get();
  }
  ~JadeAwardWidgetsTest() override {
    appHooks->rewards = nullptr;
    appHooks->stakeArea = nullptr;
    appHooks->jadeAward = nullptr;
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      appHooks->PeriodicWork();
      clock.ms += 50;
    }
  }
  // The table as the screen shows it, into MJ_SNAP_DIR when it is set.
  void Snap(const char *name) {
    const QByteArray out = qgetenv("MJ_SNAP_DIR");
    if (out.isEmpty()) return;
    ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(out)));
    EXPECT_TRUE(form->grab().save(QString::fromLocal8Bit(out) + u'/' + QLatin1String(name)));
  }
  // The layer is shaped to the pictures' own pixels: what it keeps is a
  // mostly opaque pixel of a picture, and it keeps every opaque one (the
  // pictures drawn as the screen draws them, sampled every third pixel).
  void ExpectShapedToPictures(QWidget *layer, const std::vector<QWidget *> &pictures) {
    QImage drawn(layer->size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QRect area;
    {
      QPainter p(&drawn);
      for (QWidget *w : pictures) {
        p.drawImage(w->pos(), w->grab().toImage());
        area |= w->geometry();
      }
    }
    const QRegion shape = layer->mask();
    int opaqueLeftOut = 0, clearKept = 0, opaque = 0;
    for (int y = area.top(); y <= area.bottom(); y += 3) {
      for (int x = area.left(); x <= area.right(); x += 3) {
        const int alpha = qAlpha(drawn.pixel(x, y));
        const bool kept = shape.contains(QPoint(x, y));
        opaque += alpha == 255;
        opaqueLeftOut += alpha == 255 && !kept;
        clearKept += alpha == 0 && kept;
      }
    }
    EXPECT_GT(opaque, 1000);
    EXPECT_EQ(opaqueLeftOut, 0);
    EXPECT_EQ(clearKept, 0);
    // What a screen without translucency shows: the table, the window over
    // it, and the layer's shape filled black under the pictures.
    QImage screen = form->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&screen);
    for (QWidget *w : QApplication::topLevelWidgets()) {
      if (w != form.get() && w != layer && w->isVisible() && w->window() == w)
        p.drawImage(w->geometry().topLeft() - form->geometry().topLeft(), w->grab().toImage());
    }
    const QPoint at = layer->geometry().topLeft() - form->geometry().topLeft();
    p.setClipRegion(shape.translated(at));
    p.fillRect(screen.rect(), Qt::black);
    p.drawImage(at, drawn);
    p.end();
    const QByteArray out = qgetenv("MJ_SNAP_DIR");
    if (!out.isEmpty()) screen.save(QString::fromLocal8Bit(out) + QStringLiteral("/award-layer-") +
                                    QString::number(pictures.size()) + QStringLiteral(".png"));
  }
  std::vector<APNG *> ShownDigits() const {
    std::vector<APNG *> out;
    for (int i = 0; i < jade->JadeNumCount(); ++i)
      if (jade->APNG_JadeNum(i)->isVisible()) out.push_back(jade->APNG_JadeNum(i));
    return out;
  }
};

TEST_F(JadeAwardWidgetsTest, LaidOutAndHiddenAtTheStart) {
  const double sx = d.table.scale.x, sy = d.table.scale.y;
  EXPECT_EQ(jade->Pic_Jadetask()->geometry(), QRect(qRound(680 * sx), qRound(88 * sy), 200, 70));
  EXPECT_FALSE(jade->Pic_Jadetask()->isVisible());
  EXPECT_FALSE(jade->Pic_Jadetask()->pixmap().isNull());
  EXPECT_EQ(jade->APNG_Jadefinish()->geometry(), rewards->jadeLayout().APNG_Jadefinish);
  EXPECT_EQ(jade->APNG_JadeKuang()->geometry().size(), QSize(418, 86));
  EXPECT_FALSE(jade->APNG_Jadefinish()->isVisible());
  EXPECT_FALSE(jade->APNG_JadeKuang()->isVisible());
  EXPECT_EQ(jade->JadeNumCount(), 1);
  EXPECT_FALSE(jade->APNG_JadeNum(0)->isVisible());
  // The finish sheet is cut into its sixteen cells.
  EXPECT_EQ(jade->APNG_Jadefinish()->Grid().countX, 4);
  EXPECT_EQ(jade->APNG_Jadefinish()->Grid().countY, 4);
  for (QLabel *l : {jade->laJadetaskname(), jade->LbJadedesk(), jade->LbJadeprize()})
    EXPECT_EQ(l->textFormat(), Qt::PlainText);
}

TEST_F(JadeAwardWidgetsTest, AnAwardShowsItsDigitsThenGoes) {
  rewards->PrizePoolMsg(testing::PrizeNoticeFrame(7, QStringLiteral("0;0;0;2000")));
  Ticks(1);
  EXPECT_TRUE(jade->APNG_Jadefinish()->isVisible());
  EXPECT_TRUE(jade->APNG_Jadefinish()->Running());
  EXPECT_EQ(jade->APNG_Jadefinish()->Interval(), 200);
  EXPECT_TRUE(jade->APNG_JadeKuang()->isVisible());
  const std::vector<APNG *> shown = ShownDigits();
  ASSERT_EQ(shown.size(), 4u);
  const QPoint banner = jade->APNG_JadeKuang()->pos();
  const double sx = d.table.scale.x;
  const int xs[4] = {160, 180, 200, 220};
  const int cells[4] = {2, 0, 0, 0};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(shown[i]->pos(), banner + QPoint(qRound(xs[i] * sx), qRound(30 * sx))) << i;
    EXPECT_EQ(shown[i]->size(), QSize(22, 29)) << i;
    EXPECT_FALSE(shown[i]->Running()) << i;
    EXPECT_EQ(shown[i]->FrameIndex(), cells[i]) << i;
  }
  // The digits stand in front of the banner, the left one on top.
  const QObjectList &order = form->surface().children();
  EXPECT_GT(order.indexOf(shown[3]), order.indexOf(jade->APNG_JadeKuang()));
  EXPECT_GT(order.indexOf(shown[0]), order.indexOf(shown[1]));
  EXPECT_GT(order.indexOf(jade->APNG_JadeKuang()), order.indexOf(jade->APNG_Jadefinish()));
  Snap("jade-award.png");

  // A shorter second award: fewer digit controls.
  rewards->PrizePoolMsg(testing::PrizeNoticeFrame(7, QStringLiteral("0;0;0;7")));
  Ticks(1);
  EXPECT_EQ(jade->JadeNumCount(), 1);
  ASSERT_EQ(ShownDigits().size(), 1u);
  EXPECT_EQ(ShownDigits()[0]->FrameIndex(), 7);

  clock.ms += 5000;
  Ticks(1);
  EXPECT_FALSE(jade->APNG_Jadefinish()->isVisible());
  EXPECT_FALSE(jade->APNG_JadeKuang()->isVisible());
  EXPECT_TRUE(ShownDigits().empty());
}

// The banner's picture has 获得 up to x 100 and 个翡翠 from x 285: the
// longest amount it takes, eight digits, stays in the gap between them, and
// an amount that is no whole number, or longer, puts nothing up.
TEST_F(JadeAwardWidgetsTest, TheLongestAmountStaysBetweenTheBannersWords) {
  rewards->PrizePoolMsg(testing::PrizeNoticeFrame(7, QStringLiteral("0;0;0;99999999")));
  Ticks(1);
  const std::vector<APNG *> shown = ShownDigits();
  ASSERT_EQ(shown.size(), 8u);
  const QRect banner = jade->APNG_JadeKuang()->geometry();
  const QRect gap(QPoint(banner.left() + 101, banner.top()), QPoint(banner.left() + 284, banner.bottom()));
  for (APNG *d : shown) {
    EXPECT_TRUE(gap.contains(d->geometry())) << d->x() - banner.left();
    EXPECT_EQ(d->FrameIndex(), 9);
  }
  clock.ms += 5000;
  Ticks(1);
  for (const char *jadeField : {"999999999", "1e308", "1.5", " 7x"}) {
    rewards->PrizePoolMsg(testing::PrizeNoticeFrame(7, QStringLiteral("0;0;0;") + QString::fromUtf8(jadeField)));
    Ticks(1);
    EXPECT_FALSE(jade->APNG_JadeKuang()->isVisible()) << jadeField;
    EXPECT_TRUE(ShownDigits().empty()) << jadeField;
  }
}

// The result window stands over the table as a window of its own: an award
// that comes while it is open plays in front of it, then goes back to the
// table surface once the window closes.
TEST_F(JadeAwardWidgetsTest, AnAwardPlaysInFrontOfTheResultWindow) {
  QWidget result(form.get(), Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  const QRect table(form->surface().mapToGlobal(QPoint(0, 0)), form->surface().size());
  result.setGeometry(QRect(0, 0, 640, 440).translated(table.center() - QPoint(320, 220)));
  result.show();
  jade->windowsOver = [&result] { return QList<QWidget *>{nullptr, &result}; };
  rewards->PrizePoolMsg(testing::PrizeNoticeFrame(7, QStringLiteral("0;0;0;2000")));
  Ticks(1);
  APNG *finish = jade->APNG_Jadefinish();
  ASSERT_TRUE(finish->isVisible());
  QWidget *layer = finish->window();
  ASSERT_NE(layer, form.get()) << "the award plays on the table, behind the result window";
  EXPECT_EQ(layer, jade->layer());
  EXPECT_TRUE(layer->isVisible());
  EXPECT_TRUE(layer->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(layer->windowFlags().testFlag(Qt::WindowTransparentForInput));
  // Every picture of the award stands where it stands on the table, on the
  // layer, and the layer shows nothing else.
  std::vector<QWidget *> pictures{finish, jade->APNG_JadeKuang()};
  for (APNG *d : ShownDigits()) pictures.push_back(d);
  ASSERT_EQ(pictures.size(), 6u);
  for (QWidget *w : pictures) {
    EXPECT_EQ(w->window(), layer);
    EXPECT_TRUE(w->isVisible());
  }
  EXPECT_EQ(finish->mapToGlobal(QPoint(0, 0)), table.topLeft() + rewards->jadeLayout().APNG_Jadefinish.topLeft());
  ExpectShapedToPictures(layer, pictures);

  // The result window closes: the award goes on on the table surface.
  result.hide();
  Ticks(1);
  EXPECT_EQ(finish->parentWidget(), &form->surface());
  EXPECT_TRUE(finish->isVisible());
  EXPECT_EQ(ShownDigits().size(), 4u);
  EXPECT_FALSE(layer->isVisible());
  // Open again: in front of it again.
  result.show();
  Ticks(1);
  EXPECT_EQ(finish->window(), layer);
  EXPECT_TRUE(layer->isVisible());
  // The award's time is over: nothing of it stays, nor its layer.
  clock.ms += 5000;
  Ticks(1);
  EXPECT_FALSE(finish->isVisible());
  EXPECT_TRUE(ShownDigits().empty());
  EXPECT_FALSE(layer->isVisible());
}

// The prize-pool frame that closes the award plays in front of an open
// result window too, shaped to its pictures, and goes back to the table when
// the window closes.
TEST_F(JadeAwardWidgetsTest, ThePoolFramePlaysInFrontOfTheResultWindowToo) {
  QWidget result(form.get(), Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  const QRect table(form->surface().mapToGlobal(QPoint(0, 0)), form->surface().size());
  result.setGeometry(QRect(0, 0, 640, 440).translated(table.center() - QPoint(320, 220)));
  result.setStyleSheet(QStringLiteral("background: #3050a0;"));
  result.show();
  jade->windowsOver = [&result] { return QList<QWidget *>{&result}; };
  rewards->PrizePoolMsg(testing::PrizeNoticeFrame(7, QStringLiteral("0;150000;0;0")));
  rewards->FinishAwardAnimations();
  Ticks(1);
  APNG *frame = area->APNG_prize();
  ASSERT_TRUE(frame->isVisible());
  QWidget *layer = jade->layer();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(frame->window(), layer) << "the pool plays behind the result window";
  EXPECT_TRUE(layer->isVisible());
  EXPECT_EQ(frame->mapToGlobal(QPoint(0, 0)), table.topLeft() + area->layout().APNG_prize.topLeft());
  std::vector<QWidget *> pictures{frame};
  for (int i = 0; i < kPoolDigits; ++i) {
    APNG *d = area->APNG_prizenum(i);
    if (!d->isVisible()) continue;
    EXPECT_EQ(d->window(), layer) << i;
    pictures.push_back(d);
  }
  ASSERT_EQ(pictures.size(), 7u) << "the frame and 150000";
  // The digits stand in front of the frame.
  const QObjectList &order = layer->children();
  for (std::size_t i = 1; i < pictures.size(); ++i) EXPECT_GT(order.indexOf(pictures[i]), order.indexOf(frame));
  ExpectShapedToPictures(layer, pictures);

  result.hide();
  Ticks(1);
  EXPECT_EQ(frame->parentWidget(), &form->surface());
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(area->APNG_prizenum(10)->isVisible());
  EXPECT_FALSE(layer->isVisible());
}

TEST_F(JadeAwardWidgetsTest, ThePoolTakesOverAfterTheJade) {
  rewards->PrizePoolMsg(testing::PrizeNoticeFrame(7, QStringLiteral("0;150000;0;30")));
  Ticks(1);
  EXPECT_TRUE(jade->APNG_JadeKuang()->isVisible());
  EXPECT_FALSE(area->APNG_prize()->isVisible());
  rewards->FinishAwardAnimations();
  clock.ms += 2000;
  Ticks(1);
  EXPECT_FALSE(jade->APNG_JadeKuang()->isVisible());
  EXPECT_TRUE(area->APNG_prize()->isVisible());
  EXPECT_EQ(area->APNG_prizenum(5)->FrameIndex(), 1);
}

TEST_F(JadeAwardWidgetsTest, LeavingTheTableHidesTheAward) {
  rewards->PrizePoolMsg(testing::PrizeNoticeFrame(7, QStringLiteral("0;0;0;123")));
  Ticks(1);
  ASSERT_EQ(ShownDigits().size(), 3u);
  appHooks->LeaveTable();
  EXPECT_FALSE(jade->APNG_Jadefinish()->isVisible());
  EXPECT_FALSE(jade->APNG_JadeKuang()->isVisible());
  EXPECT_TRUE(ShownDigits().empty());
  EXPECT_FALSE(jade->Pic_Jadetask()->isVisible());
}

TEST_F(JadeAwardWidgetsTest, TheTablesMouseMovePutsTheJadeButtonsBack) {
  TableSurface &t = form->surface();
  for (PicLabel *b : {t.ImgJadeExch(), t.ImgJadeTask()}) {
    b->setProperty("Tag", QStringLiteral("1"));
    b->ClearPicture();
  }
  form->input()->Pic1MouseMove(10, 10);
  EXPECT_EQ(t.ImgJadeExch()->property("Tag").toString(), QStringLiteral("0"));
  EXPECT_EQ(t.ImgJadeExch()->picId(), 1560);
  EXPECT_EQ(t.ImgJadeTask()->property("Tag").toString(), QStringLiteral("0"));
  EXPECT_EQ(t.ImgJadeTask()->picId(), 680);
  // Buttons at rest are left alone.
  t.ImgJadeExch()->ClearPicture();
  form->input()->Pic1MouseMove(12, 12);
  EXPECT_EQ(t.ImgJadeExch()->picId(), -1);
}

}  // namespace
}  // namespace mj
