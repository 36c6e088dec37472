// The result, history and false-win windows on their own, offscreen.
#include "commands/ui/result_windows.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace mj {
namespace {

void Press(QWidget *w) {
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::RightButton,
                Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

TEST(ResultWindowsLook, TranslucencyAndPlainText) {
  ScoreWindow score{ChromePictures{}};
  HeroWindow hero{ChromePictures{}};
  std::int16_t shown = -1;
  ZhahuWindow zhahu{ChromePictures{}, shown};
  EXPECT_LT(score.windowOpacity(), 1.0);
  EXPECT_LT(hero.windowOpacity(), 1.0);
  EXPECT_EQ(zhahu.windowOpacity(), 1.0);
  ResultLists lists;
  lists.State[0] = {QStringLiteral("<b>x</b>")};
  lists.Color[0] = 0x0000FF;  // red in the stored form
  score.ShowLists(lists);
  EXPECT_EQ(score.State(0)->item(0)->text(), QStringLiteral("<b>x</b>"));
  EXPECT_EQ(score.State(0)->palette().color(QPalette::Text), QColor(255, 0, 0));
  // The round's first win colours the names: the winner red, the rest green;
  // showing the lists again keeps them.
  MarkWinnerNames(lists, 2);
  score.ShowNameColours(lists.IdColor);
  score.ShowLists(lists);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(score.ID(i)->palette().color(QPalette::WindowText), i == 2 ? QColor(255, 0, 0) : QColor(0, 255, 0)) << i;
  }
  // The lists stand on a nearly white ground over the window, rows and all.
  score.show();
  for (QListWidget *list : {score.State(0), score.State(5)}) {
    const QColor ground = list->grab().toImage().pixelColor(list->width() - 2, list->height() - 2);
    EXPECT_GE(ground.red(), 235) << ground.name().toStdString();
    EXPECT_GE(ground.blue(), 230) << ground.name().toStdString();
  }
  score.hide();
  // A click on the notice hides it and clears its flag.
  zhahu.show();
  Press(&zhahu);
  EXPECT_FALSE(zhahu.isVisible());
  EXPECT_EQ(shown, 0);
}

TEST(ResultWindowsLook, HistoryRowsFollowEachOtherAndOpenTheirRound) {
  HeroWindow hero{ChromePictures{}};
  HistoryRows rows;
  rows.Num = {QStringLiteral("1"), QStringLiteral("2")};
  for (auto &g : rows.Grade) g = {QStringLiteral("10金币"), QStringLiteral("-10金币")};
  rows.sumScore[2] = QStringLiteral("0金币");
  hero.ShowRows(rows);
  EXPECT_EQ(hero.sumScore(2)->text(), QStringLiteral("0金币"));
  hero.Grade(3)->setCurrentRow(1);
  EXPECT_EQ(hero.Num()->currentRow(), 1);
  EXPECT_EQ(hero.Grade(0)->currentRow(), 1);
  std::vector<int> opened;
  hero.onOpenRound = [&](int row) { opened.push_back(row); };
  QWidget *vp = hero.Num()->viewport();
  const QPoint at = hero.Num()->visualItemRect(hero.Num()->item(0)).center();
  QMouseEvent dbl(QEvent::MouseButtonDblClick, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
  QCoreApplication::sendEvent(vp, &dbl);
  EXPECT_EQ(opened, std::vector<int>{0});
  // A double-click below the rows opens what is selected.
  const QPoint below(at.x(), vp->height() - 2);
  QMouseEvent dbl2(QEvent::MouseButtonDblClick, below, vp->mapToGlobal(below), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(vp, &dbl2);
  EXPECT_EQ(opened.back(), 0);
}

// Loaded over more rounds than its lists show (as when it is made after
// rounds were played), the history window scrolls every Grade list to its
// last row: the newest round is in view, the oldest scrolled away. Read from
// the lists as shown on screen.
TEST(ResultWindowsLook, TheHistoryLoadShowsTheNewestRound) {
  HeroWindow hero{ChromePictures{}};
  HistoryRows rows;
  for (int k = 1; k <= 60; ++k) {
    rows.Num.append(QString::number(k));
    for (auto &g : rows.Grade) g.append(QStringLiteral("%1金币").arg(k * 10));
  }
  hero.ShowRows(rows);
  hero.ScrollToNewest();  // the load, before the window is first shown
  hero.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&hero));
  for (int i = 0; i < 4; ++i) {
    QListWidget *g = hero.Grade(i);
    const QRect view = g->viewport()->rect();
    const QRect newest = g->visualItemRect(g->item(g->count() - 1));
    EXPECT_TRUE(view.contains(newest)) << i << ": the newest row at " << newest.y() << ", the list "
                                       << view.height() << " high";
    EXPECT_FALSE(view.intersects(g->visualItemRect(g->item(0)))) << i << ": the oldest row still in view";
  }
}

}  // namespace
}  // namespace mj
