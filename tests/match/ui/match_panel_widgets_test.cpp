// The tournament panels as a player sees them, offscreen: the real widgets
// over the panels' logic, the zoom stepped by hand on a fake clock.
#include "match/ui/match_table_ui.h"

#include "../match_panels_fixture.h"
#include "hands/table_input.h"
#include "hands/ui/table_input_view.h"
#include "media/ui/elided_text.h"
#include "media/ui/i_pic.h"
#include "media/ui/inode_pic.h"
#include "support/seated_surface.h"
#include "support/stub_props.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

#include <memory>

namespace mj::testing {
namespace {

void Mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
void Press(QWidget *w, QPoint at) { Mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
void Release(QWidget *w, QPoint at) { Mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
void Drag(QWidget *w, QPoint at) { Mouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
void Click(QWidget *w, QPoint at = {2, 2}) {
  Press(w, at);
  Release(w, at);
}

// The number of pixels in 'area' of 'image' within 'tolerance' of 'colour'
// in each channel.
int PixelsNear(const QImage &image, QRect area, QColor colour, int tolerance = 48) {
  int n = 0;
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
          std::abs(c.blue() - colour.blue()) <= tolerance)
        ++n;
    }
  }
  return n;
}

// The panels' side over a plain table widget.
class TableUiTest : public PanelsTest {
 protected:
  FakePictureSource pictures;
  QWidget table;
  MatchTableUi ui{table, pictures, clock, 1.0, 1.0};
  MatchPanels panels{m, d, clock, req, ui.view(), 1.0};
  GoodsWindowState goods;
};

class MatchWidgetsTest : public TableUiTest {
 protected:
  MatchPanelWidgets &w = ui.widgets();
  const MatchPanelWidgets::Controls &c = w.controls();

  MatchWidgetsTest() {
    table.resize(1024, 768);
    ui.Bind(panels, m, goods);
    table.show();
  }
  ~MatchWidgetsTest() override { table.hide(); }

  // Runs the zoom of 'panel' to its end (or to its stop).
  void RunZoom(MatchPanelId panel, int steps = kZoomSteps) {
    for (int i = 0; i < steps && w.Zoom(panel).Busy(); ++i) {
      clock.ms += kZoomStepGapMs;
      w.Zoom(panel).Tick();
    }
  }
  void OpenMatchByStrip() {
    panels.ShowMatchStrips();
    ASSERT_TRUE(c.ImgShowMatch->isVisible());
    Click(c.ImgShowMatch);
    RunZoom(MatchPanelId::Match);
    ASSERT_TRUE(c.Pic_matchDetail->isVisible());
  }
  std::vector<QString> ShownStarts() const {
    std::vector<QString> out;
    for (const auto &line : c.lines)
      if (line.LblMathStart->isVisible()) out.push_back(line.LblMathStart->text());
    return out;
  }
};

TEST_F(MatchWidgetsTest, TwelveMatchesArePagedFiveAPageToThreeOfThree) {
  ManyMatches(12);
  OpenMatchByStrip();
  EXPECT_EQ(c.Pic_matchDetail->size(), QSize(620, 400)) << "panel pixels, not scaled";
  EXPECT_EQ(c.LblshowPage[0]->text(), QStringLiteral("1/3"));
  EXPECT_EQ(ShownStarts().size(), 5u);
  EXPECT_TRUE(c.ImgDownpage[0]->isVisible());
  Click(c.ImgDownpage[0]);
  EXPECT_EQ(c.LblshowPage[0]->text(), QStringLiteral("2/3"));
  Click(c.ImgDownpage[0]);
  EXPECT_EQ(c.LblshowPage[0]->text(), QStringLiteral("3/3"));
  EXPECT_EQ(ShownStarts(), (std::vector<QString>{StartText(10, 10, 0), StartText(10, 11, 0)}));
  for (int i = 2; i < 5; ++i) EXPECT_FALSE(c.lines[i].ImgMatch->isVisible()) << i;
  Click(c.ImgDownpage[0]);
  EXPECT_EQ(c.LblshowPage[0]->text(), QStringLiteral("3/3")) << "no page past the last";
  Click(c.ImgUppage[0]);
  EXPECT_EQ(c.LblshowPage[0]->text(), QStringLiteral("2/3"));
  EXPECT_EQ(ShownStarts().front(), StartText(10, 5, 0));
}

// The finished round's pop-up reaches over the two lines below its own: the
// rows after it start below it, so its texts and theirs never lie on one
// another, and a page holds what fits (here the last coming round goes to
// the second page).
TEST_F(MatchWidgetsTest, RowsAfterTheFinishedRoundStartBelowItsPopUp) {
  const int k = AddDef(7, QStringLiteral("周赛"));
  AddMatch(69, k, StartText(8, 0, 0)).LeftSeconds = 600;
  auto &done = AddMatch(70, k, QString());
  done.CLastFlg = true;
  done.LStratTime = StartText(9, 0, 0);
  for (int i = 0; i < 3; ++i) AddMatch(71 + i, k, StartText(10 + i, 0, 0)).LeftSeconds = 600;
  Split();  // rows: a coming round, the finished round, three coming ones
  OpenMatchByStrip();
  ASSERT_TRUE(c.LMatchShow->isVisible());
  EXPECT_EQ(c.LblshowPage[0]->text(), QStringLiteral("1/2"));
  EXPECT_EQ(ShownStarts(), (std::vector<QString>{StartText(8, 0, 0), StartText(10, 0, 0)}));
  const QRect popup = c.LMatchShow->geometry();
  EXPECT_EQ(popup.topLeft(), c.lines[1].ImgMatch->pos());
  EXPECT_TRUE(c.Pic_matchDetail->rect().contains(popup));
  // Every text shown on the list, each pop-up line in the panel's pixels.
  std::vector<QRect> rowTexts, popupTexts;
  for (const MatchPanelWidgets::Line &line : c.lines) {
    for (QLabel *text : {line.LblMathName, line.LblMathStart, line.LblMathLeft, line.LblMathNum}) {
      if (text->isVisible() && !text->text().isEmpty()) rowTexts.push_back(text->geometry());
    }
    if (line.ImgMatch->isVisible() && line.ImgMatch->pos() != popup.topLeft()) {
      EXPECT_FALSE(popup.intersects(line.ImgMatch->geometry())) << "a row's frame under the pop-up";
    }
  }
  for (QLabel *text : c.LblInfoLMatch) {
    if (text->isVisible()) popupTexts.push_back(text->geometry().translated(popup.topLeft()));
  }
  ASSERT_EQ(rowTexts.size(), 8u);
  ASSERT_EQ(popupTexts.size(), 7u);
  for (const QRect &r : rowTexts) {
    EXPECT_FALSE(popup.intersects(r)) << r.x() << "," << r.y();
    for (const QRect &p : popupTexts) EXPECT_FALSE(p.intersects(r));
  }
  Click(c.ImgDownpage[0]);
  EXPECT_EQ(c.LblshowPage[0]->text(), QStringLiteral("2/2"));
  EXPECT_FALSE(c.LMatchShow->isVisible());
  EXPECT_EQ(ShownStarts(), (std::vector<QString>{StartText(11, 0, 0), StartText(12, 0, 0)}));
}

// A strip or the strip button that comes up is brought in front of the
// table's controls.
TEST_F(MatchWidgetsTest, StripsThatComeUpStandInFront) {
  panels.ShowMatchStrips();
  auto *over = new QWidget(&table);
  over->setGeometry(0, 0, 300, 400);
  over->show();
  const auto order = [&](const QWidget *x) { return table.children().indexOf(x); };
  panels.ShowRankStrip(5);
  EXPECT_GT(order(c.ImgShowSort), order(over));
  panels.HideAll();
  over->raise();
  panels.ShowMatchStrips();
  EXPECT_GT(order(c.ImgShowMatch), order(over));
  EXPECT_GT(order(c.ImgOpenMatchBtn), order(c.ImgShowMatch)) << "the button over its strip";
}

TEST_F(MatchWidgetsTest, NamesFromOutsideShowAsPlainText) {
  const int k = AddDef(9, QStringLiteral("<b>夜赛</b>"));
  AddMatch(300, k, StartText(20, 0, 0));
  Split();
  OpenMatchByStrip();
  EXPECT_EQ(c.lines[0].LblMathName->textFormat(), Qt::PlainText);
  EXPECT_TRUE(c.lines[0].LblMathName->text().endsWith(QStringLiteral("<b>夜赛</b>")));
  EXPECT_EQ(c.LblShowName->textFormat(), Qt::PlainText);
  EXPECT_TRUE(c.LblShowName->text().endsWith(QStringLiteral("<b>夜赛</b>")));
}

TEST_F(MatchWidgetsTest, DetailBoxOfAnOpenAndOfASignedUpMatch) {
  const int k = AddDef(7, QStringLiteral("周赛"));
  AddMatch(101, k, StartText(10, 0, 0));
  AddMatch(102, k, StartText(11, 0, 0)).CMstate = 1;
  Split();
  OpenMatchByStrip();

  // The first line's match is open: the sign-up button, no stamp.
  EXPECT_TRUE(c.LblShowName->text().endsWith(QStringLiteral("周赛")));
  EXPECT_EQ(c.LblShowInfo[0]->text(), StartText(10, 0, 0));
  EXPECT_EQ(c.LblShowInfo[1]->text(), QStringLiteral("4-64"));
  EXPECT_EQ(c.LblShowInfo[3]->text(), QStringLiteral("100金币"));
  EXPECT_TRUE(c.LblShowTip[3]->isVisible());
  EXPECT_EQ(c.LblNote->text(), QStringLiteral("说明周赛"));
  EXPECT_GE(c.LblNote->y(), c.LblShowTip[3]->y() + c.LblShowTip[3]->height()) << "below the fee's caption";
  EXPECT_TRUE(c.LblPrizeInfo[0]->isVisible());
  EXPECT_TRUE(c.LblPrizeInfo[0]->text().contains(QStringLiteral("第1名")));
  EXPECT_TRUE(c.ImgSign->isVisible());
  EXPECT_EQ(c.ImgSign->picId(), matchpic::kSignButton);
  EXPECT_FALSE(c.ImgShowSign->isVisible());

  // Signing up: the request goes once and the button shows it is done.
  Click(c.ImgSign);
  EXPECT_EQ(req.sent, (std::vector<std::pair<int, std::int32_t>>{{72, 101}}));
  EXPECT_EQ(c.ImgSign->picId(), matchpic::kSignedButton);
  Click(c.ImgSign);
  EXPECT_EQ(req.Count(72), 1);
  Mouse(c.ImgSign, QEvent::MouseMove, {3, 3}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(c.ImgSign->picId(), matchpic::kSignedButton) << "a waiting button keeps its picture";

  // The second line's match is signed up: the stamp, no button.
  Click(c.lines[1].ImgMatch);
  EXPECT_EQ(c.LblShowInfo[0]->text(), StartText(11, 0, 0));
  EXPECT_FALSE(c.ImgSign->isVisible());
  EXPECT_TRUE(c.ImgShowSign->isVisible());
  EXPECT_EQ(c.ImgShowSign->picId(), matchpic::kSignStamp);
}

// The detail box's info lines stay inside their framed box (it ends at x
// 523 of the panel): a longer text is cut there and shows whole in the
// tooltip the pointer brings up; the pointer's moves still reach the panel.
TEST_F(MatchWidgetsTest, DetailLinesStayInsideTheirBox) {
  const int k = AddDef(7, QStringLiteral("周赛"));
  const QString fee = QStringLiteral("2000金币+1参赛券");
  m.AllMatch[static_cast<std::size_t>(k)].exText = fee;
  AddMatch(101, k, StartText(10, 0, 0));
  Split();
  OpenMatchByStrip();
  constexpr int kBoxRight = 523;
  for (int i = 0; i < 4; ++i) {
    QLabel *l = c.LblShowInfo[i];
    ASSERT_TRUE(l->isVisible()) << i;
    const QFontMetrics fm(l->font());
    EXPECT_LE(l->geometry().right(), kBoxRight) << i;
    EXPECT_LE(l->x() + fm.horizontalAdvance(l->text()), kBoxRight) << i << " " << l->text().toStdString();
    EXPECT_EQ(l->y(), c.LblShowTip[i]->y()) << i;
  }
  QLabel *feeLine = c.LblShowInfo[3];
  EXPECT_NE(feeLine->text(), fee);
  EXPECT_TRUE(fee.startsWith(feeLine->text().chopped(1))) << feeLine->text().toStdString();
  // The pointer rests on the cut line: the tooltip event goes to the widget
  // under it, as Qt sends it, and shows the whole text.
  QWidget *panel = c.Pic_matchDetail;
  const QPoint at = feeLine->geometry().center();
  ASSERT_EQ(panel->childAt(at), feeLine);
  QHelpEvent help(QEvent::ToolTip, feeLine->mapFrom(panel, at), panel->mapToGlobal(at));
  QApplication::sendEvent(feeLine, &help);
  EXPECT_TRUE(help.isAccepted());
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), PlainTextTip(fee));
  QToolTip::hideText();
  // A line that fits shows whole, without a tooltip.
  EXPECT_EQ(c.LblShowInfo[1]->text(), QStringLiteral("4-64"));
  const QPoint fits = c.LblShowInfo[1]->geometry().center();
  QHelpEvent none(QEvent::ToolTip, c.LblShowInfo[1]->mapFrom(panel, fits), panel->mapToGlobal(fits));
  QApplication::sendEvent(c.LblShowInfo[1], &none);
  EXPECT_FALSE(none.isAccepted()) << "no tooltip came up";
}

TEST_F(MatchWidgetsTest, RowHoverFollowsTheMouseAndTheBackgroundPutsItBack) {
  ManyMatches(2);
  OpenMatchByStrip();
  Mouse(c.lines[1].ImgMatch, QEvent::MouseMove, {3, 3}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(c.lines[1].ImgMatch->picId(), matchpic::kRowHover);
  Mouse(c.Pic_matchDetail, QEvent::MouseMove, {600, 390}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(c.lines[1].ImgMatch->picId(), matchpic::kRowNormal);
}

TEST_F(MatchWidgetsTest, TwentyFiveRanksOnPageTwoOfThreeInTheirColours) {
  const int k = AddDef(7, QStringLiteral("周赛"));
  CurMatchRec &match = AddMatch(101, k, StartText(10, 0, 0));
  match.CPstate = 1;
  match.MyPlace = 12;
  for (int i = 1; i <= 25; ++i) match.RankList.push_back({QStringLiteral("玩家%1").arg(i), 1000 - i});
  Split();
  panels.ShowRankStrip(101);
  ASSERT_TRUE(c.ImgShowSort->isVisible());
  Click(c.ImgShowSort);
  RunZoom(MatchPanelId::Rank);
  ASSERT_TRUE(c.Pic_sortDetail->isVisible());
  EXPECT_EQ(c.LblshowPage[1]->text(), QStringLiteral("1/3"));

  const RankDrawing &drawing = panels.state().rank.list;
  ASSERT_EQ(drawing.rows.size(), 10u);
  const double rowHeight = m.ListRowHeight;
  const auto rowArea = [&](std::size_t r) {
    return QRect(static_cast<int>(drawing.columns[0]), static_cast<int>(drawing.rows[r].top + 3), 40,
                 static_cast<int>(rowHeight));
  };
  // Page 1: the first three places in their own colours, then the others'.
  {
    const QImage shot = c.Pic_sortDetail->grab().toImage();
    for (std::size_t r = 0; r < 4; ++r) {
      SCOPED_TRACE(r);
      const QColor colour = ColourFromBgr(m.ListColors[r]);
      EXPECT_GT(PixelsNear(shot, rowArea(r), colour), 0);
    }
    EXPECT_EQ(PixelsNear(shot, rowArea(0), ColourFromBgr(m.ListColors[2]), 24), 0) << "first place is not third's";
    const QRect head(static_cast<int>(drawing.columns[0]), static_cast<int>(drawing.headTop), 60,
                     static_cast<int>(rowHeight));
    EXPECT_GT(PixelsNear(shot, head, ColourFromBgr(m.ListHeadColor)), 0);
  }

  Click(c.ImgDownpage[1]);
  EXPECT_EQ(c.LblshowPage[1]->text(), QStringLiteral("2/3"));
  ASSERT_EQ(drawing.rows.size(), 10u);
  EXPECT_EQ(drawing.rows.front().place, QStringLiteral("11"));
  EXPECT_EQ(drawing.rows.back().name, QStringLiteral("玩家20"));
  const QImage shot = c.Pic_sortDetail->grab().toImage();
  const QColor others = ColourFromBgr(m.ListColors[3]);
  for (std::size_t r = 0; r < 10; ++r) {
    SCOPED_TRACE(r);
    EXPECT_GT(PixelsNear(shot, rowArea(r), others), 0);
    for (std::size_t top = 0; top < 3; ++top)
      EXPECT_EQ(PixelsNear(shot, rowArea(r), ColourFromBgr(m.ListColors[top]), 24), 0);
  }
  // Page 3 holds the last five.
  Click(c.ImgDownpage[1]);
  EXPECT_EQ(c.LblshowPage[1]->text(), QStringLiteral("3/3"));
  EXPECT_EQ(drawing.rows.size(), 5u);
}

TEST_F(MatchWidgetsTest, ADragUnderFivePixelsLeavesThePanelAndOneOverMovesIt) {
  ManyMatches(1);
  OpenMatchByStrip();
  const QPoint start = c.Pic_matchDetail->pos();
  const QPoint grip(340, 20);
  Press(c.Pic_matchDetail, grip);
  Drag(c.Pic_matchDetail, grip + QPoint(4, 4));
  EXPECT_EQ(c.Pic_matchDetail->pos(), start) << "under five pixels";
  Drag(c.Pic_matchDetail, grip + QPoint(12, -6));
  EXPECT_EQ(c.Pic_matchDetail->pos(), start + QPoint(12, -6));
  // The grip is back under the mouse: the release moves nothing more.
  Release(c.Pic_matchDetail, grip);
  EXPECT_EQ(c.Pic_matchDetail->pos(), start + QPoint(12, -6));
  // Without the button held the mouse only moves over the panel.
  Mouse(c.Pic_matchDetail, QEvent::MouseMove, grip + QPoint(30, 30), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(c.Pic_matchDetail->pos(), start + QPoint(12, -6));
}

TEST_F(MatchWidgetsTest, EscOnThePanelAndAPressOnTheTableHideIt) {
  ManyMatches(1);
  OpenMatchByStrip();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(c.Pic_matchDetail, &esc);
  EXPECT_FALSE(c.Pic_matchDetail->isVisible());
  EXPECT_FALSE(panels.state().match.Pic_matchDetail.visible);

  Click(c.ImgShowMatch);
  RunZoom(MatchPanelId::Match);
  ASSERT_TRUE(c.Pic_matchDetail->isVisible());
  Press(&table, {900, 700});
  EXPECT_FALSE(c.Pic_matchDetail->isVisible());
}

TEST_F(MatchWidgetsTest, AZoomStopsHiddenWhenThePlayerLeavesTheTable) {
  ManyMatches(1);
  panels.ShowMatchStrips();
  Click(c.ImgShowMatch);
  RunZoom(MatchPanelId::Match, 3);
  EXPECT_TRUE(c.Pic_matchDetail->isVisible()) << "growing";
  EXPECT_LT(c.Pic_matchDetail->width(), 620);
  EXPECT_NE(m.MatchPanelBusy, 0) << "the strip stays busy while the panel grows";
  Click(c.ImgShowMatch);
  EXPECT_EQ(w.Zoom(MatchPanelId::Match).Busy(), true) << "a second click waits for the zoom";

  d.session.LeaveRequested = 1;
  RunZoom(MatchPanelId::Match, 1);
  EXPECT_FALSE(w.Zoom(MatchPanelId::Match).Busy());
  EXPECT_FALSE(c.Pic_matchDetail->isVisible());
  EXPECT_FALSE(panels.state().match.Pic_matchDetail.visible);
  EXPECT_EQ(m.MatchPanelBusy, 0);
}

TEST_F(MatchWidgetsTest, ClosingAGrowingPanelEndsItsZoom) {
  ManyMatches(1);
  panels.ShowMatchStrips();
  Click(c.ImgShowMatch);
  RunZoom(MatchPanelId::Match, 2);
  panels.HidePanels();
  EXPECT_FALSE(w.Zoom(MatchPanelId::Match).Busy());
  EXPECT_FALSE(c.Pic_matchDetail->isVisible());
  EXPECT_EQ(m.MatchPanelBusy, 0);
}

TEST_F(MatchWidgetsTest, LeavingTheTableHidesStripsPanelsAndTheStripButton) {
  ManyMatches(1);
  OpenMatchByStrip();
  EXPECT_TRUE(c.ImgOpenMatchBtn->isVisible());
  ui.LeaveTable();
  EXPECT_FALSE(c.Pic_matchDetail->isVisible());
  EXPECT_FALSE(c.ImgShowMatch->isVisible());
  EXPECT_FALSE(c.ImgShowSort->isVisible());
  EXPECT_FALSE(c.ImgOpenMatchBtn->isVisible());
}

TEST_F(MatchWidgetsTest, NineGoodsOnPageOneOfTwoAndTwoOfTwo) {
  for (int i = 1; i <= 9; ++i) {
    GoodsRec g;
    g.id = 500 + i;
    g.na = i == 9 ? QStringLiteral("<i>香烟</i>") : QStringLiteral("物品%1").arg(i);
    g.picture = static_cast<std::int16_t>(1600 + i);
    m.GoodsList.push_back(g);
    m.MyGoodsShow.push_back(MyGoodsRec{500 + i, 10 * i, static_cast<std::int16_t>(i)});
  }
  m.GoodsNum = 9;
  GoodsWindow *gw = ui.goods();
  ASSERT_NE(gw, nullptr);
  EXPECT_FALSE(gw->isVisible());
  ui.GoodsChanged();
  EXPECT_FALSE(gw->isVisible()) << "a goods command does not open the window";

  gw->BankClick();
  ASSERT_TRUE(gw->isVisible());
  EXPECT_EQ(gw->size(), QSize(296, 220));
  const QPoint centre = table.mapToGlobal(table.rect().center());
  EXPECT_LE((gw->geometry().center() - centre).manhattanLength(), 2) << "first shown centred on the table";
  EXPECT_EQ(gw->PageLabel()->text(), QStringLiteral("1/2"));
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(gw->Item(i)->isVisible());
    EXPECT_EQ(gw->Item(i)->text(), QString::number(10 * (i + 1)));
  }
  EXPECT_EQ(gw->Item(3)->pos(), QPoint(222, 68));
  EXPECT_EQ(gw->Item(4)->pos(), QPoint(30, 124));

  Click(gw->PageButton(1));
  EXPECT_EQ(gw->PageLabel()->text(), QStringLiteral("2/2"));
  EXPECT_TRUE(gw->Item(0)->isVisible());
  EXPECT_EQ(gw->Item(0)->text(), QStringLiteral("90"));
  EXPECT_EQ(gw->Item(0)->toolTip(), PlainTextTip(QStringLiteral("<i>香烟</i>")));
  EXPECT_TRUE(gw->Item(0)->toolTip().contains(QStringLiteral("&lt;i&gt;"))) << "the name's markup shows as text";
  for (int i = 1; i < 8; ++i) EXPECT_FALSE(gw->Item(i)->isVisible()) << i;
  Click(gw->PageButton(1));
  EXPECT_EQ(gw->PageLabel()->text(), QStringLiteral("2/2"));

  // Closing keeps the page; the goods button opens it there again.
  Click(gw->CloseButton());
  EXPECT_FALSE(gw->isVisible());
  gw->BankClick();
  EXPECT_TRUE(gw->isVisible());
  EXPECT_EQ(gw->PageLabel()->text(), QStringLiteral("2/2"));
  gw->BankClick();
  EXPECT_FALSE(gw->isVisible());
}

// Esc on the table reaches the panels through the table input's registry.
TEST_F(MatchWidgetsTest, EscOnTheTableHidesThePanelsThroughTheRegistry) {
  ClientData td;
  TablePorts ports;
  ports.pictures = &pictures;
  auto surface = testing_support::SeatedSurface(td, ports);
  PictureIds ids;
  InitPictureIds(ids, 1.0);
  QWidget main;
  TableInputView registry(main, *surface, pictures, ids);
  MatchTableUi tableUi(*surface, pictures, clock, 1.0, 1.0);
  MatchPanels tablePanels{m, d, clock, req, tableUi.view(), 1.0};
  GoodsWindowState tableGoods;
  tableUi.Bind(tablePanels, m, tableGoods);
  tableUi.JoinTable(*surface, registry);
  StubProps props;
  TableInput input(td, registry, props);
  surface->show();

  ManyMatches(1);
  tablePanels.ShowMatchStrips();
  const auto &tc = tableUi.widgets().controls();
  Click(tc.ImgShowMatch);
  for (int i = 0; i < kZoomSteps; ++i) {
    clock.ms += kZoomStepGapMs;
    tableUi.widgets().Zoom(MatchPanelId::Match).Tick();
  }
  ASSERT_TRUE(tc.Pic_matchDetail->isVisible());
  EXPECT_TRUE(registry.Visible(SideWin::Pic_matchDetail));
  input.Pic1KeyDown(vk::kEscape);
  EXPECT_FALSE(tc.Pic_matchDetail->isVisible());
  EXPECT_FALSE(tablePanels.state().match.Pic_matchDetail.visible);

  // The mouse back on the table puts the strip button's normal picture back.
  tablePanels.OnButtonHover(HoverButton::OpenMatchBtn);
  EXPECT_EQ(tc.ImgOpenMatchBtn->picId(), matchpic::kStripButtonShownHover);
  Mouse(tc.ImgCloseList[0], QEvent::MouseMove, {3, 3}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(tc.ImgCloseList[0]->picId(), matchpic::kCloseHover);
  registry.ResetOtherHovers();
  EXPECT_EQ(tc.ImgOpenMatchBtn->picId(), matchpic::kStripButtonShown);
  EXPECT_EQ(tc.ImgCloseList[0]->picId(), matchpic::kCloseNormal);

  // The goods button on the table toggles the goods window.
  ASSERT_NE(surface->Bank(), nullptr);
  Click(surface->Bank());
  EXPECT_TRUE(tableUi.goods()->isVisible());
  Click(surface->Bank());
  EXPECT_FALSE(tableUi.goods()->isVisible());
  surface->hide();
}

// In an ordinary room nothing of the panels is made (nor a picture of theirs
// decoded); the first state that shows them makes them, with the table's
// later controls still above the panels, and a zoom makes them too.
class LazyMatchWidgetsTest : public TableUiTest {
 protected:
  QWidget *later = nullptr;  // a table control made after the panels' side

  LazyMatchWidgetsTest() {
    table.resize(1024, 768);
    later = new QWidget(&table);
    later->setGeometry(0, 0, 1024, 768);
    ui.Bind(panels, m, goods);
    pictures.requested.clear();  // the goods window's, made at Bind
    table.show();
  }
  ~LazyMatchWidgetsTest() override { table.hide(); }

  void ExpectUnmade() {
    MatchPanelWidgets &w = ui.widgets();
    EXPECT_FALSE(w.built());
    EXPECT_EQ(w.Panel(MatchPanelId::Match), nullptr);
    EXPECT_EQ(w.Panel(MatchPanelId::Rank), nullptr);
    EXPECT_TRUE(pictures.requested.empty());
  }
};

TEST_F(LazyMatchWidgetsTest, NothingIsMadeUntilTheStripsShowThenThePanelsStayUnderLaterControls) {
  ExpectUnmade();
  ui.widgets().ResetTableHover();
  panels.HideAll();
  ExpectUnmade();

  panels.ShowMatchStrips();
  MatchPanelWidgets &w = ui.widgets();
  ASSERT_TRUE(w.built());
  EXPECT_FALSE(pictures.requested.empty());
  const MatchPanelWidgets::Controls &c = w.controls();
  EXPECT_TRUE(c.ImgShowMatch->isVisible());
  EXPECT_FALSE(c.Pic_matchDetail->isVisible());
  EXPECT_FALSE(c.Pic_sortDetail->isVisible());
  const QObjectList order = table.children();
  // The strip that comes up is brought to the front; the panels stay where
  // the panels' side was made.
  EXPECT_GT(order.indexOf(c.ImgShowMatch), order.indexOf(later));
  EXPECT_LT(order.indexOf(c.Pic_matchDetail), order.indexOf(later));
  // Among themselves the strips lie above the panels.
  EXPECT_LT(order.indexOf(c.Pic_sortDetail), order.indexOf(c.ImgShowMatch));

  // Made and bound: the strip's click opens the match panel.
  Click(c.ImgShowMatch);
  for (int i = 0; i < kZoomSteps && w.Zoom(MatchPanelId::Match).Busy(); ++i) {
    clock.ms += kZoomStepGapMs;
    w.Zoom(MatchPanelId::Match).Tick();
  }
  EXPECT_TRUE(c.Pic_matchDetail->isVisible());
}

TEST_F(LazyMatchWidgetsTest, AZoomMakesThePanels) {
  ui.widgets().ZoomPanel(MatchPanelId::Rank);
  EXPECT_TRUE(ui.widgets().built());
  EXPECT_NE(ui.widgets().Panel(MatchPanelId::Rank), nullptr);
}

}  // namespace
}  // namespace mj::testing
