// The round's end on the real windows, offscreen: the result and history
// windows filled by the dispatcher, a past round opened from the history.
#include "app/main_form.h"
#include "commands/ui/surface_result_view.h"
#include "support/command_fixture.h"
#include "session/ui/web_ad_pane.h"
#include "support/table_form.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mj {
namespace {

using testing::ServerFrame;

// The seat change's picture is a real one; the other named pictures are
// missing (the windows' plain look).
struct ResultPictures : FakePictureSource {
  QPixmap Named(const QString &name) override {
    if (name != QStringLiteral("ImgShuffle")) return {};
    QPixmap pm(60, 40);
    pm.fill(Qt::darkRed);
    return pm;
  }
};

struct ResultWindowsFixture : testing::CommandFixture {
  ResultPictures pictures;
  PictureIds ids;
  std::unique_ptr<MainForm> form;
  std::unique_ptr<SurfaceResultView> result;
  QTemporaryDir dir;

  ResultWindowsFixture() {
    form = testing::ShownTableForm(d, pictures, ids);
    result = std::make_unique<SurfaceResultView>(d, *form, pictures, ids, ChromePictures{});
    DispatcherPorts p = Ports();
    p.result = result.get();
    p.historyPath = [this] { return dir.filePath(QStringLiteral("info.mh")); };
    dispatcher = std::make_unique<Dispatcher>(*session, p);
    RoundSettlement &settle = dispatcher->settlement();
    result->onOpenRound = [&settle](int row) { settle.ShowHistoryRound(row); };
    LogIn();
    const std::array<std::uint8_t, 4> seats{2, 1, 8, 4};
    for (std::size_t i = 0; i < 4; ++i) {
      d.custom[i].seat = seats[i];
      d.commands.ScoreSeat[i].name = QStringLiteral("<b>p%1</b>").arg(i);
      d.commands.ScoreSeat[i].faceIndex = QString::number(i);
    }
  }

  // One round: the four results and, unless drawn, the four settlements
  // with the given final scores.
  void PlayRound(int no, std::array<int, 4> finals) {
    d.session.RoundNo = static_cast<std::int16_t>(no);
    d.table.HasOpeningWin = 0;
    const std::array<int, 4> seats{2, 1, 8, 4};
    for (std::size_t i = 0; i < 4; ++i) {
      const int v = finals[i];
      Frame r = ServerFrame(9, {{6, seats[i]}, {11, v < 0 ? 0 : 1}, {16, std::abs(v) & 0xFF}, {17, std::abs(v) >> 8}});
      Receive(r);
    }
    if (finals == std::array<int, 4>{}) return;
    for (std::size_t i = 0; i < 4; ++i) {
      const int v = finals[i];
      Receive(ServerFrame(17, {{6, seats[i]}, {11, 100}, {15, 1}, {27, std::abs(v) & 0xFF}, {28, std::abs(v) >> 8},
                               {35, v < 0 ? 3 : 0}}));
    }
  }

  static void DoubleClick(QListWidget *list, int row) {
    QWidget *vp = list->viewport();
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &press);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &dbl);
  }
};

TEST(ResultWindows, FullResultFillsScoreAndHero) {
  ResultWindowsFixture f;
  f.PlayRound(1, {300, -100, -100, -100});
  ScoreWindow &s = f.result->score();
  EXPECT_TRUE(s.isVisible());
  EXPECT_EQ(LinesOf(s.State(4)), (QStringList{QStringLiteral("最终分：300金币")}));
  EXPECT_EQ(s.ID(1)->text(), QStringLiteral("<b>p1</b>"));
  EXPECT_EQ(s.ID(1)->textFormat(), Qt::PlainText);
  HeroWindow &h = f.result->hero();
  EXPECT_EQ(LinesOf(h.Num()), (QStringList{QStringLiteral("           1")}));
  EXPECT_EQ(LinesOf(h.Grade(3)), (QStringList{QStringLiteral("     -100金币")}));
  EXPECT_EQ(h.sumScore(0)->text(), QStringLiteral("300金币"));
  EXPECT_EQ(f.form->surface().Cash(0)->text(), QStringLiteral("300金币"));
  // The close button hides the window and keeps its lines.
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier);
  QCoreApplication::sendEvent(s.Image1(), &up);
  EXPECT_FALSE(s.isVisible());
  EXPECT_EQ(s.State(4)->count(), 1);
}

// The restart clock as the player sees it after a result: 15 in green, or
// 3 while the automatic play is on.
TEST(ResultWindows, RestartClockShowsItsFirstSecond) {
  for (const auto &[trustee, secs] : {std::pair<std::int16_t, int>{0, 15}, {-1, 3}}) {
    ResultWindowsFixture f;
    f.d.session.TrusteeFlag = trustee;
    f.PlayRound(1, {300, -100, -100, -100});
    TableSurface &t = f.form->surface();
    EXPECT_TRUE(t.Number()->isVisibleTo(t.window())) << secs;
    EXPECT_TRUE(t.Time_Img()->isVisibleTo(t.window())) << secs;
    EXPECT_EQ(t.Number()->text(), QString::number(secs));
    EXPECT_TRUE(t.Number()->styleSheet().contains(QStringLiteral("#00ff00"))) << secs;
  }
}

TEST(ResultWindows, DoubleClickOnAHistoryRowShowsThatRound) {
  ResultWindowsFixture f;
  f.PlayRound(1, {300, -100, -100, -100});
  f.PlayRound(2, {});  // drawn
  ScoreWindow &s = f.result->score();
  EXPECT_EQ(LinesOf(s.State(0)), (QStringList{QStringLiteral("      黄  庄")}));
  s.hide();
  HeroWindow &h = f.result->hero();
  ASSERT_EQ(h.Num()->count(), 2);
  f.DoubleClick(h.Num(), 0);
  EXPECT_TRUE(s.isVisible());
  EXPECT_EQ(LinesOf(s.State(4)), (QStringList{QStringLiteral("最终分：300金币")}));
  EXPECT_EQ(LinesOf(s.State(0)).first(), QStringLiteral("初始金币：0"));
  // The other lists followed the row.
  EXPECT_EQ(h.Grade(2)->currentRow(), 0);
  // Round 2 from a Grade list.
  f.DoubleClick(h.Grade(1), 1);
  EXPECT_EQ(LinesOf(s.State(0)), (QStringList{QStringLiteral("黄  庄")}));
  EXPECT_EQ(h.Num()->currentRow(), 1);
}

// The names' colours as a player sees them: g green, r red, - the window's
// own colour.
QString NameColours(ScoreWindow &s) {
  QString out;
  for (int i = 0; i < 4; ++i) {
    const QColor c = s.ID(i)->palette().color(QPalette::WindowText);
    out += c == QColor(255, 0, 0) ? QLatin1Char('r') : c == QColor(0, 255, 0) ? QLatin1Char('g') : QLatin1Char('-');
  }
  return out;
}

TEST(ResultWindows, TheWinnersNameStaysRedOnTheResultAndAfterAHistoryRow) {
  ResultWindowsFixture f;
  ScoreWindow &s = f.result->score();
  EXPECT_EQ(NameColours(s), QStringLiteral("----"));
  // The round's first win marks the names; the result keeps the mark.
  f.result->MarkWinner(1);
  EXPECT_EQ(NameColours(s), QStringLiteral("grgg"));
  f.PlayRound(1, {-100, 300, -100, -100});
  EXPECT_TRUE(s.isVisible());
  EXPECT_EQ(NameColours(s), QStringLiteral("grgg"));
  // A history row opened shows every name red.
  f.DoubleClick(f.result->hero().Num(), 0);
  EXPECT_EQ(NameColours(s), QStringLiteral("rrrr"));
  // The next round's win colours them again, and its result keeps that.
  f.result->MarkWinner(3);
  f.PlayRound(2, {-100, -100, -100, 300});
  EXPECT_EQ(NameColours(s), QStringLiteral("gggr"));
  // A drawn round changes no name colour.
  f.PlayRound(3, {});
  EXPECT_EQ(NameColours(s), QStringLiteral("gggr"));
}

TEST(ResultWindows, TheSeparatorRuleStandsWholeInEveryColumn) {
  ResultWindowsFixture f;
  f.PlayRound(1, {300, -100, -100, -100});
  ScoreWindow &s = f.result->score();
  for (int i = 0; i < 8; ++i) {
    QListWidget *list = s.State(i);
    EXPECT_EQ(list->textElideMode(), Qt::ElideNone) << i;
    if (i >= 4) continue;
    const QString &rule = settle_text::kSeparator;
    const int row = static_cast<int>(LinesOf(list).indexOf(rule));
    ASSERT_GE(row, 0) << i;
    // The rule's text is as it stands, in a font it fits in beside a
    // scroll bar; the first line keeps the list's font.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const int bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    EXPECT_LE(QFontMetrics(list->item(row)->font()).horizontalAdvance(rule) + 2 * margin,
              list->viewport()->width() - bar)
        << i;
    EXPECT_FALSE(list->item(0)->data(Qt::FontRole).isValid()) << i;
  }
}

TEST(ResultWindows, SeatChangeCaptionsCycle) {
  ResultWindowsFixture f;
  f.d.session.SeatChangeDone = -1;
  f.Receive(ServerFrame(16, {{13, 1}, {15, 0}}));
  auto *lbl = f.form->surface().findChild<QLabel *>(QStringLiteral("LblShuffle"));
  ASSERT_NE(lbl, nullptr);
  EXPECT_TRUE(lbl->isVisible());
  EXPECT_EQ(lbl->text(), QStringLiteral("正在随机换座中.."));
  // The second page pane lies under the picture, as wide and twice as high.
  auto *img = f.form->surface().findChild<QLabel *>(QStringLiteral("ImgShuffle"));
  ASSERT_NE(img, nullptr);
  ASSERT_NE(f.form->ads(), nullptr);
  const QRect picture = img->geometry();
  EXPECT_EQ(f.form->ads()->pane2().geometry(),
            QRect(picture.left(), picture.bottom() + 1, picture.width(), 2 * picture.height()));
  f.dispatcher->settlement().ShuffleTick();
  f.dispatcher->settlement().ShuffleTick();
  EXPECT_EQ(lbl->text(), QStringLiteral("正在随机换座中..."));
  // The new banker hides the display.
  f.Receive(ServerFrame(16, {{6, 2}, {15, 2}}));
  EXPECT_FALSE(lbl->isVisible());
  EXPECT_EQ(f.form->surface().Zhuang()->text(), QStringLiteral("西"));
}

TEST(ResultWindows, TheSeatChangeDisplayGoesWhenTheTableChanges) {
  struct Case {
    const char *what;
    Frame frame;
  };
  const Case cases[] = {
      {"a player left", ServerFrame(21, {{16, 'p'}, {17, '1'}})},
      {"a profile arrived", testing::ProfileFrame(1, "p1")},
      {"a player is short of coins", ServerFrame(16, {{6, 14}, {15, 3}})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ResultWindowsFixture f;
    f.d.custom[1].name = QStringLiteral("p1");
    f.d.session.SeatChangeDone = -1;
    f.Receive(ServerFrame(16, {{13, 1}, {15, 0}}));
    TableSurface &t = f.form->surface();
    auto *lbl = t.findChild<QLabel *>(QStringLiteral("LblShuffle"));
    auto *img = t.findChild<QLabel *>(QStringLiteral("ImgShuffle"));
    ASSERT_TRUE(lbl != nullptr && img != nullptr);
    ASSERT_TRUE(lbl->isVisible() && img->isVisible());
    EXPECT_EQ(img->pixmap().size(), QSize(60, 40));
    ASSERT_TRUE(f.result->seatChangeTimer().isActive());
    f.Receive(c.frame);
    EXPECT_FALSE(lbl->isVisible());
    EXPECT_FALSE(img->isVisible());
    EXPECT_TRUE(img->pixmap().isNull()) << "the hidden seat change lets go of its picture";
    EXPECT_FALSE(f.result->seatChangeTimer().isActive());
    if (WebAdPanes *ads = f.form->ads()) { EXPECT_FALSE(ads->pane2().shown()); }
  }
}

}  // namespace
}  // namespace mj
