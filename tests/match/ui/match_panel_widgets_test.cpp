// The tournament panels as a player sees them, offscreen: the real widgets
// over the panels' logic, the zoom stepped by hand on a fake clock.
#include "support/test_paths.h"
#include "match/ui/match_table_ui.h"

#include "../match_panels_fixture.h"
#include "hands/table_input.h"
#include "hands/ui/table_input_view.h"
#include "media/ui/elided_text.h"
#include "media/ui/i_pic.h"
#include "media/ui/inode_pic.h"
#include "support/resting_pointer.h"
#include "support/seated_surface.h"
#include "support/stub_props.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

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

// The panels' side over a plain table widget, its pictures from 'Pictures'.
template <class Pictures>
class TableUiOver : public PanelsTest {
 protected:
  Pictures pictures;
  QWidget table;
  MatchTableUi ui{table, pictures, clock, 1.0, 1.0};
  MatchPanels panels{m, d, clock, req, ui.view(), 1.0};
  GoodsWindowState goods;
};
using TableUiTest = TableUiOver<FakePictureSource>;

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

// The seconds of the day of the panel's clock line ("yyyy-MM-dd HH:mm:ss").
int ClockSecond(const QLabel *clockLine) {
  const QStringList hms = clockLine->text().section(u' ', 1, 1).split(u':');
  return hms.size() == 3 ? hms[0].toInt() * 3600 + hms[1].toInt() * 60 + hms[2].toInt() : -1;
}

// Six matches, two of them with a finished round: the rows fill three
// pages, each finished round taking the lines under its pop-up. Every
// second the clock writes each row's own countdown and count on the line
// where the row stands, on whichever page is shown.
TEST_F(MatchWidgetsTest, TheClockWritesEachRowOnItsOwnLineOnEveryPage) {
  const int k = AddDef(7, QStringLiteral("周赛"));
  struct Round {
    int id, startHour, startMinute;
    bool running;
    int count;
    QString finished;  // the start of its finished round, if any
  };
  const Round rounds[] = {{101, 12, 0, false, 11, StartText(10, 0, 0)}, {102, 13, 0, false, 12, {}},
                          {103, 10, 30, true, 13, {}},                   {104, 15, 0, false, 14, StartText(10, 15, 0)},
                          {105, 16, 0, false, 15, {}},                   {106, 17, 0, false, 16, {}}};
  for (const Round &r : rounds) {
    CurMatchRec &c = AddMatch(r.id, k, StartText(r.startHour, r.startMinute, 0));
    c.SignUpCount = r.count;
    c.RoundSecs = 3600;
    c.CPstate = r.running ? 1 : 0;
    if (!r.finished.isEmpty()) {
      c.CLastFlg = true;
      c.LStratTime = c.MyRoundTime = r.finished;
      c.MyPlace = 2;
      c.ChampionName = QStringLiteral("冠军%1").arg(r.id);
    }
  }
  Split();
  ClockAt(At(11, 0, 0));
  OpenMatchByStrip();
  // What a row's line must read at `now` (seconds of the day).
  const auto expected = [&](const QString &start, int now) -> std::pair<QString, QString> {
    for (const Round &r : rounds) {
      if (StartText(r.startHour, r.startMinute, 0) != start) continue;
      const int begin = r.startHour * 3600 + r.startMinute * 60;
      const QString left = r.running ? QStringLiteral("距离结束时间：") + TimeNumToStr(begin + 3600 - now, false, 1)
                                     : QStringLiteral("距离开赛时间：") + TimeNumToStr(begin - now, false, 1);
      return {left, QString::number(r.count) + QStringLiteral("人已报名")};
    }
    ADD_FAILURE() << "no round starts at " << start.toStdString();
    return {};
  };
  const std::vector<std::vector<QString>> pages = {
      {StartText(12, 0, 0), StartText(13, 0, 0)}, {StartText(10, 30, 0), StartText(15, 0, 0)},
      {StartText(16, 0, 0), StartText(17, 0, 0)}};
  const QString finishedOn[3] = {StartText(10, 0, 0), StartText(10, 15, 0), QString()};
  int lastSecond = -1;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    SCOPED_TRACE(page + 1);
    if (page > 0) Click(c.ImgDownpage[0]);
    ASSERT_EQ(c.LblshowPage[0]->text(), QStringLiteral("%1/3").arg(page + 1));
    for (int tick = 0; tick < 2; ++tick) {
      clock.ms += 1000;
      panels.RefreshLeftTime();
      const int now = ClockSecond(c.LblServerTime);
      EXPECT_GT(now, lastSecond) << "the clock line moves on";
      lastSecond = now;
      std::vector<QString> shown;
      for (const MatchPanelWidgets::Line &line : c.lines) {
        if (!line.LblMathStart->isVisible()) {
          // A line under the pop-up or past the page's rows shows nothing.
          for (QLabel *text : {line.LblMathLeft, line.LblMathNum}) {
            EXPECT_FALSE(text->isVisible() && !text->text().isEmpty()) << text->text().toStdString();
          }
          continue;
        }
        const QString start = line.LblMathStart->text();
        shown.push_back(start);
        const auto [left, count] = expected(start, now);
        EXPECT_TRUE(line.LblMathLeft->isVisible()) << start.toStdString();
        EXPECT_EQ(line.LblMathLeft->text(), left) << start.toStdString();
        EXPECT_EQ(line.LblMathNum->text(), count) << start.toStdString();
      }
      EXPECT_EQ(shown, pages[page]);
      EXPECT_EQ(c.LMatchShow->isVisible(), !finishedOn[page].isEmpty());
      if (c.LMatchShow->isVisible()) {
        EXPECT_EQ(c.LblInfoLMatch[1]->text(), finishedOn[page]);
        EXPECT_EQ(c.LblInfoLMatch[2]->text(), QStringLiteral("已结束"));
      }
    }
    // The detail box shows the page's first coming round.
    EXPECT_EQ(c.LblShowInfo[0]->text(), pages[page].front());
    for (QLabel *tip : c.LblShowTip) EXPECT_TRUE(tip->isVisible());
  }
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

// The client's own panel pictures, from the committed files.
class CommittedGifs : public FakePictureSource {
 public:
  QPixmap Picture(int resId) override {
    const QPixmap own(mj::test::SourcePath(QStringLiteral("resources/pictures/GIF/%1.gif")).arg(resId));
    return own.isNull() ? FakePictureSource::Picture(resId) : own;
  }
};

// The match strip in its own picture over a plain table widget.
class MatchStripTest : public TableUiOver<CommittedGifs> {
 protected:
  MatchStripTest() {
    table.resize(1024, 768);
    ui.Bind(panels, m, goods);
    table.show();
  }
  ~MatchStripTest() override {
    QToolTip::hideText();
    table.hide();
  }
};

// The match strip turns its lines every 14.5 s. Resting on it while it
// shows a tournament's name too long for it, the pointer shows the whole
// name; once the strip turns to a line that fits, that tooltip goes at
// once, and resting again shows none; the name coming round again brings
// its tooltip back.
TEST_F(MatchStripTest, ItsTooltipGoesAtOnceWhenItsLineFits) {
  const QString title = QStringLiteral("云雀全国城市联赛第十二届秋季大奖赛总决赛");
  m.CurMatchName = title.mid(2);
  ClockAt(At(10, 0, 0));
  panels.ShowMatchStrips();
  panels.RefreshLeftTime();
  inode_pic *strip = ui.widgets().controls().ImgShowMatch;
  ASSERT_TRUE(strip->isVisible());
  ASSERT_EQ(strip->iCaption(), title);
  ASSERT_FALSE(strip->toolTip().isEmpty()) << "the name is cut on the strip";
  const QPoint on = strip->mapTo(&table, QPoint(8, strip->height() / 2));
  ASSERT_EQ(table.childAt(on), strip);
  testing::RestAt(&table, on);
  EXPECT_EQ(testing::ShownTipText(), title);

  // The strip turns to the prizes, which fit.
  clock.ms += 14500;
  panels.RefreshLeftTime();
  ASSERT_EQ(strip->iCaption(), QStringLiteral("奖励丰富"));
  ASSERT_TRUE(strip->toolTip().isEmpty()) << "the line fits";
  EXPECT_FALSE(QToolTip::isVisible()) << "gone at once";
  EXPECT_EQ(testing::ShownTip(), nullptr);
  testing::RestAt(&table, on);
  EXPECT_EQ(testing::ShownTipText(), QString());

  // Round again to the name.
  for (int turn = 0; turn < 2; ++turn) {
    clock.ms += 14500;
    panels.RefreshLeftTime();
  }
  ASSERT_EQ(strip->iCaption(), title);
  testing::RestAt(&table, on);
  EXPECT_EQ(testing::ShownTipText(), title);
}

// The panels over the committed panel pictures, on the table of each of
// the three screen sizes.
class CommittedArt : public FakePictureSource {
 public:
  QPixmap Named(const QString &name) override {
    return QPixmap(mj::test::SourcePath(QStringLiteral("resources/pictures/NAMED/")) + name + QStringLiteral(".png"));
  }
};

struct ScreenCase {
  const char *name;
  QSize size;
};
constexpr ScreenCase kScreens[] = {{"1280x1024", {1280, 1024}}, {"1024x768", {1024, 768}}, {"800x600", {800, 600}}};

class SizedPanelsTest : public PanelsTest {
 protected:
  CommittedArt art;
  struct Sized {
    QWidget table;
    MatchTableUi ui;
    MatchPanels panels;
    GoodsWindowState goods;
    Sized(SizedPanelsTest &t, QSize screen)
        : ui(table, t.art, t.clock, screen.width() / 1024.0, screen.height() / 768.0),
          panels(t.m, t.d, t.clock, t.req, ui.view(), screen.width() / 1024.0) {
      table.resize(screen);
      ui.Bind(panels, t.m, goods);
      table.show();
    }
    ~Sized() { table.hide(); }
  };

  // The table of `screen` with the match panel opened by its strip.
  std::unique_ptr<Sized> OpenOn(QSize screen) {
    auto t = std::make_unique<Sized>(*this, screen);
    t->panels.ShowMatchStrips();
    MatchPanelWidgets &w = t->ui.widgets();
    Click(w.controls().ImgShowMatch);
    for (int i = 0; i < kZoomSteps && w.Zoom(MatchPanelId::Match).Busy(); ++i) {
      clock.ms += kZoomStepGapMs;
      w.Zoom(MatchPanelId::Match).Tick();
    }
    EXPECT_TRUE(w.controls().Pic_matchDetail->isVisible());
    return t;
  }
};

// Walking over `picture` drawn at `size` from `from` by `step`: the first
// pixel of a framed box's gold edge, in the drawn picture's pixels.
std::optional<QPoint> FrameEdge(const QString &picture, QSize size, QPoint from, QPoint step) {
  const QImage image = CommittedArt().Named(picture).toImage().scaled(size, Qt::IgnoreAspectRatio,
                                                                      Qt::SmoothTransformation);
  for (QPoint at = from; image.rect().contains(at); at += step) {
    if (PixelsNear(image, QRect(at, QSize(1, 1)), QColor(190, 130, 60), 40) == 1) return at;
  }
  return std::nullopt;
}

// The entry fee reads whole inside the framed box of the detail box's info
// lines at every size; only a text longer than the box is cut there, whole
// in the tooltip the pointer brings up (its moves still reach the panel).
TEST_F(SizedPanelsTest, TheFeeReadsWholeWhereItFitsAndIsCutOnlyWhereNot) {
  const int k = AddDef(7, QStringLiteral("周赛"));
  AddMatch(101, k, StartText(10, 0, 0));
  Split();
  const QString fee = QStringLiteral("2000金币+1参赛券");
  const QString longFee = QStringLiteral("2000金币+1参赛券+500积分+3张复活卡+10个翡翠");
  for (const ScreenCase &screen : kScreens) {
    SCOPED_TRACE(screen.name);
    m.AllMatch[static_cast<std::size_t>(k)].exText = fee;
    const auto t = OpenOn(screen.size);
    const MatchPanelWidgets::Controls &c = t->ui.widgets().controls();
    QLabel *line = c.LblShowInfo[3];
    ASSERT_TRUE(line->isVisible());
    // The box's right edge, as the panel's picture draws it, on the line.
    const std::optional<QPoint> edge =
        FrameEdge(QStringLiteral("Pic_matchDetail"), c.Pic_matchDetail->size(),
                  QPoint(line->x() + 2, line->geometry().center().y()), QPoint(1, 0));
    ASSERT_TRUE(edge.has_value());
    EXPECT_EQ(line->text(), fee);
    EXPECT_TRUE(line->toolTip().isEmpty());
    for (int i = 0; i < 4; ++i) {
      QLabel *l = c.LblShowInfo[i];
      EXPECT_LT(l->geometry().right(), edge->x()) << i;
      EXPECT_LE(l->x() + QFontMetrics(l->font()).horizontalAdvance(l->text()), edge->x()) << i;
      EXPECT_EQ(l->y(), c.LblShowTip[i]->y()) << i;
    }

    m.AllMatch[static_cast<std::size_t>(k)].exText = longFee;
    t->panels.ShowMatchDetail(1);
    EXPECT_NE(line->text(), longFee);
    EXPECT_TRUE(line->text().endsWith(QStringLiteral("…")));
    EXPECT_TRUE(longFee.startsWith(line->text().chopped(1))) << line->text().toStdString();
    EXPECT_LE(line->x() + QFontMetrics(line->font()).horizontalAdvance(line->text()), edge->x());
    QWidget *panel = c.Pic_matchDetail;
    const QPoint at = line->geometry().center();
    ASSERT_EQ(panel->childAt(at), line);
    QHelpEvent help(QEvent::ToolTip, line->mapFrom(panel, at), panel->mapToGlobal(at));
    QApplication::sendEvent(line, &help);
    EXPECT_TRUE(help.isAccepted());
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), PlainTextTip(longFee));
    QToolTip::hideText();
    // A line that fits brings up no tooltip.
    const QPoint fits = c.LblShowInfo[1]->geometry().center();
    QHelpEvent none(QEvent::ToolTip, c.LblShowInfo[1]->mapFrom(panel, fits), panel->mapToGlobal(fits));
    QApplication::sendEvent(c.LblShowInfo[1], &none);
    EXPECT_FALSE(none.isAccepted()) << "no tooltip came up";
  }
}

// The finished round's pop-up: each result line, the last one
// ("获得奖励:一万金币") too, lies with its full height inside the framed box
// that the pop-up's picture draws, and reads whole.
TEST_F(SizedPanelsTest, TheFinishedRoundsResultLinesLieInsideTheirBox) {
  const int k = AddDef(7, QStringLiteral("新手快赛"));
  CurMatchRec &done = AddMatch(1001, k, QString());
  done.CLastFlg = true;
  done.LStratTime = done.MyRoundTime = StartText(12, 0, 0);
  done.MyPlace = 3;
  done.LastPrizeTable = {{QStringLiteral("第3名"), QStringLiteral("2000金币"), QString()}};
  done.ChampionName = QStringLiteral("老张");
  done.ChampionPrize = QStringLiteral("一万金币");
  Split();
  const QString values[4] = {QStringLiteral("第3名"), QStringLiteral("2000金币"), QStringLiteral("老张"),
                             QStringLiteral("一万金币")};
  for (const ScreenCase &screen : kScreens) {
    SCOPED_TRACE(screen.name);
    const auto t = OpenOn(screen.size);
    const MatchPanelWidgets::Controls &c = t->ui.widgets().controls();
    ASSERT_TRUE(c.LMatchShow->isVisible());
    EXPECT_TRUE(c.Pic_matchDetail->rect().contains(c.LMatchShow->geometry()));
    const QSize drawn = c.LMatchShow->size();
    const int x = c.LblInfoLMatch[3]->geometry().center().x();
    // The box's upper and lower edges on the values' column.
    const std::optional<QPoint> top = FrameEdge(QStringLiteral("LMatchShow"), drawn, QPoint(x, 54), QPoint(0, 1));
    const std::optional<QPoint> bottom =
        FrameEdge(QStringLiteral("LMatchShow"), drawn, QPoint(x, drawn.height() - 6), QPoint(0, -1));
    ASSERT_TRUE(top && bottom);
    ASSERT_GT(bottom->y(), top->y() + 100);
    int previousBottom = top->y();
    for (int i = 3; i < 7; ++i) {
      QLabel *l = c.LblInfoLMatch[i];
      ASSERT_TRUE(l->isVisible()) << i;
      EXPECT_EQ(l->text(), values[i - 3]) << i;
      // The text's line, centred in the label.
      const int h = QFontMetrics(l->font()).height();
      const int lineTop = l->y() + (l->height() - h) / 2;
      EXPECT_GT(lineTop, previousBottom) << i;
      EXPECT_LT(lineTop + h, bottom->y()) << i << " the line's lower part under the box's edge";
      EXPECT_LE(l->geometry().bottom(), bottom->y()) << i;
      previousBottom = lineTop + h - 1;
    }
  }
}

// Every control of the panels stands where the player finds it, on a full
// and on a small table: the strips in table pixels, everything inside the
// panels and the pop-up in panel pixels, never scaled.
TEST_F(SizedPanelsTest, EveryControlStandsAtItsPlace) {
  static const char16_t *const kTips[4] = {u"开赛时间：", u"人数限制：", u"比赛时长：", u"报名费用："};
  for (const ScreenCase &screen : {kScreens[1], kScreens[2]}) {
    SCOPED_TRACE(screen.name);
    const double sx = screen.size.width() / 1024.0;
    const double sy = screen.size.height() / 768.0;
    const int lower = sy < 1 ? 2 : 0;
    Sized t(*this, screen.size);
    const MatchPanelWidgets::Controls &c = t.ui.widgets().controls();
    const auto px = [](double v) { return static_cast<int>(std::lround(v)); };
    const QFontMetricsF start(c.lines[0].LblMathStart->font());
    const QFontMetricsF tip(c.LblShowTip[0]->font());
    const QFontMetricsF prizeTip(c.LblPrizeTip->font());
    const double noteTop = 107 + tip.height() + 20;
    const double prizeTipTop = noteTop + 78 + 5;
    struct Place {
      std::string name;
      const QWidget *w;
      QPoint at;
      QSize size;  // empty: the control sizes itself
    };
    std::vector<Place> places = {
        {"ImgShowMatch", c.ImgShowMatch, {px(3 * sx), px(230 * sy)}, {}},
        {"ImgOpenMatchBtn", c.ImgOpenMatchBtn, {px(3 * sx + 94), px(230 * sy)}, {}},
        {"ImgShowSort", c.ImgShowSort, {px(3 * sx), px(230 * sy + c.ImgShowMatch->height() + 5 * sy)}, {}},
        {"ImgMatchListName", c.ImgMatchListName, {5, 5}, {}},
        {"LblServerTime", c.LblServerTime, {128, 16}, {}},
        {"ImgCloseList(0)", c.ImgCloseList[0], {592, 8}, {}},
        {"LblShowName", c.LblShowName, {377, 22}, {196, 24}},
        {"LblNote", c.LblNote, QPointF(380, noteTop).toPoint(), {196, 78}},
        {"LblPrizeTip", c.LblPrizeTip, QPointF(377, prizeTipTop).toPoint(), {}},
        {"LblPrizeInfo(0)", c.LblPrizeInfo[0], QPointF(377, prizeTipTop + prizeTip.height() + 2 + lower).toPoint(), {}},
        {"LblShowLeftTime", c.LblShowLeftTime, {352, 326}, {265, 29}},
        {"ImgSign", c.ImgSign, {496, 360}, {}},
        {"ImgShowSign", c.ImgShowSign, {464, 16}, {}},
        {"ImgUppage(0)", c.ImgUppage[0], {177, 372}, {}},
        {"LblshowPage(0)", c.LblshowPage[0], {228, 376}, {}},
        {"ImgDownpage(0)", c.ImgDownpage[0], {280, 372}, {}},
        {"LMatchShow", c.LMatchShow, {15, 55}, {324, 176}},
        {"ImgCloseList(1)", c.ImgCloseList[1], {592, 8}, {}},
        {"LblSortTime", c.LblSortTime, {344, 16}, {}},
        {"ImgUppage(1)", c.ImgUppage[1], {310, 256}, {}},
        {"LblshowPage(1)", c.LblshowPage[1], {280, 282}, {50, 45}},
        {"ImgDownpage(1)", c.ImgDownpage[1], {310, 310}, {}},
        {"ImgRefresh", c.ImgRefresh, {560, 368}, {}},
        {"LblSortInfo(0)", c.LblSortInfo[0], {486, 80}, {}},
        {"LblSortInfo(1)", c.LblSortInfo[1], {486, 130}, {}},
        {"LblSortInfo(2)", c.LblSortInfo[2], {486, 185}, {58, 20}},
        {"LblSortInfo(3)", c.LblSortInfo[3], {355, 365}, {240, 45}},
        {"LblSortInfo(4)", c.LblSortInfo[4], {356, 244}, {241, 96}},
    };
    for (int i = 0; i < 5; ++i) {
      const int top = 55 + 65 * i;
      const std::string n = "(" + std::to_string(i) + ")";
      places.push_back({"ImgMatch" + n, c.lines[i].ImgMatch, {15, top}, {}});
      places.push_back({"LblMathName" + n, c.lines[i].LblMathName, {25, top + 5}, {175, 25}});
      places.push_back(
          {"LblMathStart" + n, c.lines[i].LblMathStart, QPointF(202, top + 5 + (25 - start.height()) / 2).toPoint(), {}});
      places.push_back({"LblMathLeft" + n, c.lines[i].LblMathLeft, {25, top + 30 + lower}, {}});
      places.push_back({"LblMathNum" + n, c.lines[i].LblMathNum, {202, top + 30 + lower}, {}});
    }
    for (int i = 0; i < 4; ++i) {
      const std::string n = "(" + std::to_string(i) + ")";
      places.push_back({"LblShowTip" + n, c.LblShowTip[i], {377, 53 + 18 * i}, {}});
      // The value follows its caption as the caption's font measures it.
      places.push_back({"LblShowInfo" + n, c.LblShowInfo[i],
                        QPointF(377 + tip.horizontalAdvance(QString::fromUtf16(kTips[i])), 53 + 18 * i).toPoint(), {}});
    }
    for (int i = 3; i < 7; ++i)
      places.push_back({"LblInfoLMatch(" + std::to_string(i) + ")", c.LblInfoLMatch[i], {96, 56 + 28 * (i - 3)}, {}});
    for (const Place &p : places) {
      EXPECT_EQ(p.w->pos(), p.at) << p.name;
      if (!p.size.isEmpty()) EXPECT_EQ(p.w->size(), p.size) << p.name;
    }
  }
}

// Each panel grows from its own strip, a tenth of its size there at first,
// and ends at full size centred on the table.
TEST_F(MatchWidgetsTest, EachPanelGrowsFromItsStripToTheTablesCentre) {
  ManyMatches(2);
  panels.ShowMatchStrips();
  panels.ShowRankStrip(100);
  const struct {
    MatchPanelId id;
    QWidget *strip;
    QWidget *panel;
  } cases[] = {{MatchPanelId::Match, c.ImgShowMatch, c.Pic_matchDetail},
               {MatchPanelId::Rank, c.ImgShowSort, c.Pic_sortDetail}};
  ASSERT_NE(c.ImgShowMatch->pos(), c.ImgShowSort->pos());
  for (const auto &k : cases) {
    ASSERT_TRUE(k.strip->isVisible());
    Click(k.strip);
    EXPECT_EQ(k.panel->geometry(), QRect(k.strip->pos(), QSize(62, 40)));
    RunZoom(k.id);
    ASSERT_TRUE(k.panel->isVisible());
    EXPECT_EQ(k.panel->geometry(), QRect(202, 184, 620, 400));
  }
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

// A press on one of the table's controls (a claim button over the panel's
// edge, a tile) is the control's, even when the control leaves it to the
// table: the panel stays open. Over a control switched off it is the
// table's, and the panel closes.
TEST_F(MatchWidgetsTest, APressOnATableControlLeavesThePanelOpen) {
  ManyMatches(1);
  OpenMatchByStrip();
  ASSERT_TRUE(c.Pic_matchDetail->isVisible());
  QLabel control(&table);
  control.setGeometry(860, 660, 80, 60);
  control.show();
  Press(&control, {10, 10});
  Release(&control, {10, 10});
  EXPECT_TRUE(c.Pic_matchDetail->isVisible()) << "a press on an enabled control";
  control.setEnabled(false);
  Press(&control, {10, 10});
  EXPECT_FALSE(c.Pic_matchDetail->isVisible()) << "a press on a control switched off";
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
