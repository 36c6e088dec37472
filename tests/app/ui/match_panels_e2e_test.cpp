// The tournament panels in the real client, in this process and offscreen,
// against the stand-in's tournament room (tools/scripts/match.script): the
// player's finished round shows with his place and prize over its list line,
// the rank strip opens that round's ranks, the goods button the goods window,
// and the ticker runs the room's lines. Esc and a press on the table close
// the panels through the client's own table input. With
// MJ_SNAP_DIR set the match panel, the rank panel and the goods window are
// saved there as match-panel.png, match-ranks.png and match-goods.png.
#include "app/client_app.h"
#include "media/ui/inode_pic.h"
#include "platform/app_folders.h"
#include "support/client_on_standin.h"
#include "support/match_room_script.h"
#include "support/still_pictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cstdio>

namespace mj {
namespace {

using test::PumpUntil;

void Mouse(QWidget *w, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
void Click(QWidget *w, QPoint at = {4, 4}) {
  Mouse(w, QEvent::MouseButtonPress, at);
  Mouse(w, QEvent::MouseButtonRelease, at);
}
void Key(QWidget *w, int key) {
  w->setFocus();
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// The table window with its side window 'over' drawn where it stands.
QImage TableWith(QWidget &form, QWidget *over) {
  QImage image = form.grab().toImage();
  if (over != nullptr && over->isVisible()) {
    QPainter p(&image);
    p.drawPixmap(over->mapToGlobal(QPoint(0, 0)) - form.mapToGlobal(QPoint(0, 0)), over->grab());
  }
  return image;
}

// The seconds of the day of the clock line ("yyyy-MM-dd HH:mm:ss").
int ClockSecond(const QString &line) {
  const QStringList hms = line.section(u' ', 1, 1).split(u':');
  if (hms.size() != 3) return -1;
  return hms[0].toInt() * 3600 + hms[1].toInt() * 60 + hms[2].toInt();
}

// The countdown text of a round starting at `start` seconds of the day, seen
// at `now`.
QString CountdownAt(int start, int now) {
  const int left = start - now;
  QString d;
  if (left >= 3600) d += QString::number(left / 3600) + QStringLiteral("小时");
  if (left % 3600 >= 60) d += QString::number(left % 3600 / 60) + QStringLiteral("分");
  if (left % 60 >= 1) d += QString::number(left % 60) + QStringLiteral("秒");
  return QStringLiteral("距离开赛时间：") + d;
}

// The second of the day at which the match panel's picture is taken: the
// clock line and the countdowns then read the same in every run (the room's
// server time is 11:58:00, and the panel is open a few seconds later; on a
// machine so busy that it opens later still, the picture says so).
constexpr int kPictureSecond = 11 * 3600 + 58 * 60 + 20;

class MatchPanelsEndToEnd : public ::testing::Test {
 protected:
  test::ClientOnStandin run;
  ClientApp &client = run.client;
  TableMatchSide *side = nullptr;
  const MatchPanelWidgets::Controls *c = nullptr;
  QString snapDir = QString::fromLocal8Bit(qgetenv("MJ_SNAP_DIR"));

  // The room played to its end: the player's round of match 1001 is over
  // (every request the room waits for came, or its last commands would not
  // have been sent). The session then stays open, so the client's clock
  // runs on while a test looks at the panels.
  void SetUp() override {
    const QString folder = WritableFolder();
    run.removeAtEnd << folder + QStringLiteral("/match.xml") << folder + QStringLiteral("/tmp.xml");
    QString script = test::MatchRoomScript();
    ASSERT_TRUE(script.endsWith(QStringLiteral("\nwait 300\n")));
    script.replace(script.size() - 4, 3, QStringLiteral("60000"));
    ASSERT_TRUE(run.server.Start(script, 0, test::MatchRoomServeArgs()));
    ASSERT_EQ(client.Start(test::DirectLine(QStringLiteral("player1"), QStringLiteral("t"), run.server.port)), -1);
    side = &client.matchSide();
    c = &side->ui().widgets().controls();
    ASSERT_TRUE(PumpUntil(
        [&] {
          return run.server.IndexOf(QStringLiteral("FAIL")) >= 0 ||
                 (Round1001() != nullptr && Round1001()->CLastFlg && Round1001()->MyPlace == 3 &&
                  !Round1001()->ChampionName.isEmpty() && Round1001()->MyRoundTime == Round1001()->LStratTime);
        },
        40000))
        << run.server.lines.join('\n').toStdString();
    ASSERT_LT(run.server.IndexOf(QStringLiteral("FAIL")), 0) << run.server.lines.join('\n').toStdString();
    ASSERT_TRUE(client.session().Connected());
  }

  const CurMatchRec *Round1001() const {
    const MatchRecords &m = side->records();
    for (int i = 1; i <= m.CurMatchNum && i < static_cast<int>(m.CurMatch.size()); ++i)
      if (m.CurMatch[static_cast<std::size_t>(i)].CId == 1001) return &m.CurMatch[static_cast<std::size_t>(i)];
    return nullptr;
  }

  // A strip clicked and its panel grown into view to its full size.
  void Open(inode_pic *strip, MatchPanelId id) {
    ASSERT_TRUE(strip->isVisible());
    Click(strip);
    const MatchPanelState &s = side->panels().state();
    MatchPanelWidgets &w = side->ui().widgets();
    ASSERT_TRUE(PumpUntil(
        [&] {
          const bool shown = id == MatchPanelId::Match ? s.match.Pic_matchDetail.visible : s.rank.Pic_sortDetail.visible;
          return shown && !w.Zoom(id).Busy() && w.Panel(id)->isVisible();
        },
        3000));
  }

  void Snap(const QString &name, QWidget *over = nullptr) {
    if (snapDir.isEmpty()) return;
    ASSERT_TRUE(QDir().mkpath(snapDir));
    if (c->Pic_matchDetail->isVisible()) {
      // The clock at its stated second and the coming round's countdown
      // written for it.
      const MatchPanelWidgets::Line *coming = nullptr;
      for (const MatchPanelWidgets::Line &line : c->lines) {
        if (line.LblMathStart->isVisible() && line.LblMathStart->text() == QStringLiteral("13:00:00")) coming = &line;
      }
      ASSERT_NE(coming, nullptr);
      EXPECT_TRUE(PumpUntil(
          [&] {
            return ClockSecond(c->LblServerTime->text()) >= kPictureSecond &&
                   coming->LblMathLeft->text() == CountdownAt(13 * 3600, ClockSecond(c->LblServerTime->text()));
          },
          30000));
      if (ClockSecond(c->LblServerTime->text()) != kPictureSecond) {
        std::fprintf(stderr, "%s is taken at %s, past its stated second: its clock and countdown differ\n",
                     qPrintable(name), qPrintable(c->LblServerTime->text()));
      }
    }
    test::SettleForPicture(client.data().table, client.form().surface());
    EXPECT_TRUE(TableWith(client.form(), over).save(snapDir + u'/' + name));
  }
};

TEST_F(MatchPanelsEndToEnd, TheFinishedRoundItsRanksAndTheGoodsShow) {
  TableSurface &table = client.form().surface();
  // The room's lines ran on the ticker at its place on the table.
  moveWord *ticker = side->ticker().control();
  ASSERT_NE(ticker, nullptr);
  EXPECT_EQ(ticker->parentWidget(), &table);
  EXPECT_GE(ticker->Queue().Held() + (ticker->Queue().InProgress() ? 1 : 0), 1);

  Open(c->ImgShowMatch, MatchPanelId::Match);
  // The finished round over its list line: the player's place and prize,
  // the champion and his prize, all inside the panel.
  ASSERT_TRUE(c->LMatchShow->isVisible());
  EXPECT_EQ(c->LblInfoLMatch[2]->text(), QStringLiteral("已结束"));
  EXPECT_EQ(c->LblInfoLMatch[3]->text(), QStringLiteral("第3名"));
  EXPECT_FALSE(c->LblInfoLMatch[4]->text().isEmpty());
  EXPECT_NE(c->LblInfoLMatch[4]->text(), QStringLiteral("无"));
  EXPECT_EQ(c->LblInfoLMatch[5]->text(), QStringLiteral("老张"));
  EXPECT_EQ(c->LblInfoLMatch[6]->text(), QStringLiteral("一万金币"));
  EXPECT_TRUE(c->Pic_matchDetail->rect().contains(c->LMatchShow->geometry()))
      << c->LMatchShow->geometry().y() << " " << c->Pic_matchDetail->height();
  // Match 1002's coming round has its line below the pop-up, clear of it.
  const MatchPanelWidgets::Line *coming = nullptr;
  for (const MatchPanelWidgets::Line &line : c->lines) {
    if (line.LblMathName->isVisible() && line.LblMathName->text().endsWith(QStringLiteral("翡翠大奖赛"))) coming = &line;
  }
  ASSERT_NE(coming, nullptr);
  for (QLabel *text : {coming->LblMathName, coming->LblMathStart}) {
    EXPECT_FALSE(c->LMatchShow->geometry().intersects(text->geometry())) << text->text().toStdString();
  }
  // Its detail box: the fee 2000金币+1参赛券 reads whole inside the box it
  // stands in (up to x 602 of the panel), with no tooltip.
  Click(coming->ImgMatch);
  ASSERT_TRUE(PumpUntil([&] { return c->LblShowName->text().endsWith(QStringLiteral("翡翠大奖赛")); }, 10000));
  QLabel *fee = c->LblShowInfo[3];
  EXPECT_EQ(fee->text(), QStringLiteral("2000金币+1参赛券"));
  EXPECT_LE(fee->x() + QFontMetrics(fee->font()).horizontalAdvance(fee->text()), 602) << fee->text().toStdString();
  EXPECT_TRUE(fee->toolTip().isEmpty());
  // The clock has written the round's countdown on its line.
  ASSERT_TRUE(PumpUntil([&] { return !coming->LblMathLeft->text().isEmpty(); }, 10000));
  Snap(QStringLiteral("match-panel.png"));

  Open(c->ImgShowSort, MatchPanelId::Rank);
  const RankPanelView &rank = side->panels().state().rank;
  ASSERT_TRUE(rank.list.drawn);
  ASSERT_GE(rank.list.rows.size(), 6u);
  EXPECT_EQ(rank.list.rows[2].name, QStringLiteral("player1"));
  EXPECT_TRUE(c->LblSortInfo[0]->text().startsWith(QStringLiteral("3/"))) << c->LblSortInfo[0]->text().toStdString();
  EXPECT_EQ(c->LblSortInfo[1]->text(), QStringLiteral("1980"));
  Snap(QStringLiteral("match-ranks.png"));
  // A press on the table itself (where none of its controls lies) closes
  // both panels.
  QPoint bare(-1, -1);
  for (int y = 4; y < table.height() && bare.x() < 0; y += 8) {
    for (int x = table.width() / 2; x < table.width() && bare.x() < 0; x += 8) {
      if (table.childAt(x, y) == nullptr) bare = {x, y};
    }
  }
  ASSERT_GE(bare.x(), 0);
  Mouse(&table, QEvent::MouseButtonPress, bare);
  Mouse(&table, QEvent::MouseButtonRelease, bare);
  EXPECT_FALSE(c->Pic_sortDetail->isVisible());
  EXPECT_FALSE(c->Pic_matchDetail->isVisible());

  // The goods button: the player's two kinds of goods on page 1/1.
  ASSERT_TRUE(table.Bank()->isVisible());
  Click(table.Bank());
  GoodsWindow *goods = side->ui().goods();
  ASSERT_NE(goods, nullptr);
  ASSERT_TRUE(goods->isVisible());
  EXPECT_EQ(goods->PageLabel()->text(), QStringLiteral("1/1"));
  Snap(QStringLiteral("match-goods.png"), goods);
  Click(table.Bank());
  EXPECT_FALSE(goods->isVisible());
}

TEST_F(MatchPanelsEndToEnd, EscOnTheTableClosesThePanelsThroughTheClientsInput) {
  TableSurface &table = client.form().surface();
  Open(c->ImgShowMatch, MatchPanelId::Match);
  Key(&table, Qt::Key_Escape);
  EXPECT_FALSE(c->Pic_matchDetail->isVisible());
  EXPECT_FALSE(side->panels().state().match.Pic_matchDetail.visible);
  // The same key opened the exit confirmation; the next one closes it.
  Key(&table, Qt::Key_Escape);

  Open(c->ImgShowSort, MatchPanelId::Rank);
  Key(&table, Qt::Key_Escape);
  EXPECT_FALSE(c->Pic_sortDetail->isVisible());
  Key(&table, Qt::Key_Escape);
}

// While the panel stays open the coming round's countdown follows the
// clock, second by second, on the line where the round stands (below the
// finished round's pop-up); the panel closed and opened again shows that
// round in its detail box.
TEST_F(MatchPanelsEndToEnd, TheCountdownMovesWhileThePanelIsOpen) {
  Open(c->ImgShowMatch, MatchPanelId::Match);
  const MatchPanelWidgets::Line *coming = nullptr;
  for (const MatchPanelWidgets::Line &line : c->lines) {
    if (line.LblMathStart->isVisible() && line.LblMathStart->text() == QStringLiteral("13:00:00")) coming = &line;
  }
  ASSERT_NE(coming, nullptr);
  EXPECT_FALSE(c->LMatchShow->geometry().intersects(coming->LblMathLeft->geometry()));
  const auto shows = [&](const QString &clock) {
    return coming->LblMathLeft->text() == CountdownAt(13 * 3600, ClockSecond(clock));
  };
  // The clock's line and the countdown, read together once both are written.
  QString first;
  ASSERT_TRUE(PumpUntil(
      [&] {
        first = c->LblServerTime->text();
        return shows(first);
      },
      3000))
      << coming->LblMathLeft->text().toStdString() << " at " << c->LblServerTime->text().toStdString();
  EXPECT_TRUE(coming->LblMathLeft->isVisible());
  // Two seconds on, the countdown has followed.
  ASSERT_TRUE(PumpUntil(
      [&] {
        const QString now = c->LblServerTime->text();
        return ClockSecond(now) >= ClockSecond(first) + 2 && shows(now);
      },
      5000))
      << coming->LblMathLeft->text().toStdString() << " at " << c->LblServerTime->text().toStdString();
  EXPECT_EQ(coming->LblMathNum->text(), QStringLiteral("0人已报名"));

  // Its detail box, then the panel closed and opened again.
  Click(coming->ImgMatch);
  ASSERT_EQ(c->LblShowInfo[0]->text(), QStringLiteral("13:00:00"));
  Click(c->ImgCloseList[0]);
  ASSERT_FALSE(c->Pic_matchDetail->isVisible());
  Open(c->ImgShowMatch, MatchPanelId::Match);
  EXPECT_TRUE(c->LblShowName->text().endsWith(QStringLiteral("翡翠大奖赛")));
  EXPECT_EQ(c->LblShowInfo[0]->text(), QStringLiteral("13:00:00"));
  EXPECT_EQ(c->LblShowInfo[3]->text(), QStringLiteral("2000金币+1参赛券"));
  for (QLabel *tip : c->LblShowTip) EXPECT_TRUE(tip->isVisible());
}

}  // namespace
}  // namespace mj
