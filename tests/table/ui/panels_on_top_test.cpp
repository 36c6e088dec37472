// Panels kept on top of their parent's other children: whatever a sibling
// raises or a child made later stays under an open panel, the panels keep
// their own order, and a closed panel holds nothing down. The children named
// to stand over them come above them when raised.
#include "table/ui/panels_on_top.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace mj {
namespace {

struct Parent {
  QWidget window;
  PanelsOnTop *onTop = nullptr;
  QLabel *a = nullptr;  // a panel at 20,20 100 x 100
  QLabel *b = nullptr;  // a panel at 60,60 100 x 100
  QLabel *tile = nullptr;
  QLabel *claim = nullptr;  // stands over the panels when raised; at 40,40 20 x 20
  // Children that stand over the panels while 'named' is set.
  std::vector<const QObject *> forAWhile;
  bool named = false;
  Parent() {
    window.resize(200, 200);
    onTop = new PanelsOnTop(window, [this](const QObject *o) {
      return o != nullptr &&
             (o == claim || (named && std::find(forAWhile.begin(), forAWhile.end(), o) != forAWhile.end()));
    });
    tile = Child(QRect(0, 0, 200, 200));
    claim = Child(QRect(40, 40, 20, 20));
    claim->stackUnder(tile);
    a = Child(QRect(20, 20, 100, 100));
    b = Child(QRect(60, 60, 100, 100));
    a->hide();
    b->hide();
    onTop->Keep(a);
    onTop->Keep(b);
    window.show();
  }
  QLabel *Child(const QRect &r) {
    auto *l = new QLabel(&window);
    l->setGeometry(r);
    l->show();
    return l;
  }
  QWidget *At(int x, int y) { return window.childAt(x, y); }
};

TEST(PanelsOnTop, AnOpenPanelStaysAboveWhatIsRaisedOrMadeAfterIt) {
  Parent p;
  p.a->show();
  EXPECT_EQ(p.At(40, 40), p.a);
  p.tile->raise();
  EXPECT_EQ(p.At(40, 40), p.a) << "a raised sibling";
  QLabel *later = p.Child(QRect(0, 0, 200, 200));
  EXPECT_EQ(p.At(40, 40), p.a) << "a child made later";
  later->stackUnder(p.tile);
  p.tile->lower();
  EXPECT_EQ(p.At(40, 40), p.a);
  // Where the panel is not, the table shows.
  EXPECT_EQ(p.At(180, 180), later);
}

TEST(PanelsOnTop, PanelsKeepTheirOrderAndAClosedOneHoldsNothingDown) {
  Parent p;
  p.a->show();
  p.b->show();  // opened last: on top where the two meet
  p.tile->raise();
  EXPECT_EQ(p.At(80, 80), p.b);
  EXPECT_EQ(p.At(30, 30), p.a);
  EXPECT_EQ(p.At(150, 150), p.b);
  // The first one opened again comes on top.
  p.a->hide();
  p.a->show();
  EXPECT_EQ(p.At(80, 80), p.a);
  p.tile->raise();
  EXPECT_EQ(p.At(80, 80), p.a);
  // Closed, neither keeps the table under it.
  p.a->hide();
  p.b->hide();
  p.tile->raise();
  EXPECT_EQ(p.At(80, 80), p.tile);
  // A panel that was never kept is stacked like any child.
  QLabel *other = p.Child(QRect(0, 0, 50, 50));
  p.tile->raise();
  EXPECT_EQ(p.At(10, 10), p.tile);
  EXPECT_NE(p.At(10, 10), other);
}

// The control named to stand over the panels comes above both open panels
// when raised, and stays there while the panels are put back above a raised
// sibling or a child made later; a panel that opens comes above it.
TEST(PanelsOnTop, TheControlNamedToStandOverThePanelsComesAboveThem) {
  Parent p;
  p.a->show();
  p.b->show();
  EXPECT_EQ(p.At(45, 45), p.a) << "under the panels";
  p.claim->raise();
  EXPECT_EQ(p.At(45, 45), p.claim);
  for (int step = 0; step < 3; ++step) {
    if (step == 0) p.tile->raise();
    if (step == 1) p.Child(QRect(0, 0, 200, 200));
    if (step == 2) p.tile->lower();
    EXPECT_EQ(p.At(45, 45), p.claim) << "step " << step;
    EXPECT_EQ(p.At(30, 30), p.a) << "step " << step;
    EXPECT_EQ(p.At(150, 150), p.b) << "step " << step;
  }
  // Opened again, a panel comes over it until it is raised again.
  p.a->hide();
  p.a->show();
  EXPECT_EQ(p.At(45, 45), p.a);
  p.tile->raise();
  EXPECT_EQ(p.At(45, 45), p.a);
  p.claim->raise();
  EXPECT_EQ(p.At(45, 45), p.claim);
}

// Two children that stand over the panels only for a while (on a table, the
// clock picture and its number at a prompt): raised while they are named,
// they come above both open panels, the one raised last on top, and keep
// that order while the panels are put back above a raised sibling or a
// child made later. Once no longer named, they go under the open panels at
// the next raise, theirs or another child's.
TEST(PanelsOnTop, ChildrenNamedForAWhileStandOverThePanelsOnlyThen) {
  for (const bool ownRaise : {true, false}) {
    SCOPED_TRACE(ownRaise ? "their own raise" : "another child's raise");
    Parent p;
    p.a->show();
    p.b->show();
    // On both panels (a alone left of 60, a and b right of it).
    QLabel *clock = p.Child(QRect(40, 90, 50, 20));
    QLabel *number = p.Child(QRect(70, 90, 20, 20));
    p.forAWhile = {clock, number};
    EXPECT_EQ(p.At(45, 95), p.a) << "made later: under the panels";
    EXPECT_EQ(p.At(75, 95), p.b);
    p.named = true;
    clock->raise();
    number->raise();
    EXPECT_EQ(p.At(45, 95), clock);
    EXPECT_EQ(p.At(75, 95), number);
    for (int step = 0; step < 3; ++step) {
      if (step == 0) p.tile->raise();
      if (step == 1) p.Child(QRect(0, 0, 200, 200));
      if (step == 2) p.claim->raise();
      EXPECT_EQ(p.At(45, 95), clock) << "step " << step;
      EXPECT_EQ(p.At(75, 95), number) << "step " << step;
      EXPECT_EQ(p.At(30, 30), p.a) << "step " << step;
      EXPECT_EQ(p.At(150, 150), p.b) << "step " << step;
    }
    // No longer named: under the panels, b above a as they were opened.
    p.named = false;
    if (ownRaise) {
      clock->raise();
      number->raise();
    } else {
      p.tile->raise();
    }
    EXPECT_EQ(p.At(45, 95), p.a);
    EXPECT_EQ(p.At(75, 95), p.b);
    EXPECT_EQ(p.At(45, 45), p.claim) << "the claim control stays over them";
  }
}

}  // namespace
}  // namespace mj
