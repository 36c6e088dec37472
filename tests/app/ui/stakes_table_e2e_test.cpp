// The client, in this process, against the stand-in's stakes room up to its
// round: the cigarettes and the prize amount reach the bar; a stake above
// what is owned opens the purchase panel at one cigarette; the rules button
// shows the cigarette's price from the served catalogue; the prize-list
// button asks the room and shows its records. With MJ_SNAP_DIR set the
// three are also saved there (stakes-purchase.png, stakes-rules.png,
// stakes-prize-list.png).
#include "support/test_paths.h"
#include "app/client_app.h"
#include "platform/app_folders.h"
#include "rewards/ui/stake_area_widgets.h"
#include "support/client_on_standin.h"
#include "support/still_pictures.h"
#include "table/ui/pic_label.h"
#include "table/ui/table_surface.h"
#include "table/wall.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegion>

#include <algorithm>
#include <functional>

namespace mj {
namespace {

using test::PumpUntil;

// The stakes room up to its round; then it answers the prize-list request
// with three records (24 bytes of nickname, no goods) and keeps the table.
QString StakesRoomScript() {
  QString s = test::ToolScript(QStringLiteral("stakes.script"));
  s.truncate(s.indexOf(QStringLiteral("# One round")));
  return s + QStringLiteral(R"(
expect 94 tag=held timeout=60000
send 94 @16=4 @17=0 @18=3 \
    @19=u32le:30 @23=gbk:"翡翠大奖" @39=u32le:1765800000 @43=gbk:"老张" @67=u16le:5 @69=u32le:0 @73=0 @74=2 \
    @75=u32le:20 @79=gbk:"金币奖" @95=u32le:1765796400 @99=gbk:"小李飞刀" @123=u16le:3 @125=u32le:5000 @129=0 @130=3 \
    @131=u32le:10 @135=gbk:"香烟奖" @151=u32le:1765792800 @155=gbk:"东方不败" @179=u16le:10 @181=u32le:0 @185=0 @186=3
wait 60000
)");
}

template <typename W>
W *Find(ClientApp &client, const char *name) {
  return client.form().findChild<W *>(QLatin1String(name));
}

void Click(QWidget *w) {
  const QPointF at = QRectF(w->rect()).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

void Snap(ClientApp &client, const char *file) {
  const QByteArray dir = qgetenv("MJ_SNAP_DIR");
  if (dir.isEmpty()) return;
  ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(dir)));
  test::SettleForPicture(client.data().table, client.form().surface());
  EXPECT_TRUE(client.form().grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(file)));
}

// The whole stakes room (its round played and settled) served to the
// client; the files it leaves in the program folder go at the end.
void StartStakesRound(test::ClientOnStandin &run) {
  for (const char *f : {"match.xml", "tmp.xml", "userinfo.ini"})
    run.removeAtEnd.append(WritableFolder() + QLatin1Char('/') + QLatin1String(f));
  ASSERT_TRUE(run.server.Start(test::BoundedRoomScript(QStringLiteral("stakes.script")), 0,
                               {QStringLiteral("--serve"), mj::test::SourcePath(QStringLiteral("tools/scripts/data"))}));
  ASSERT_EQ(run.client.Start(test::DirectLine(QStringLiteral("player1"), QStringLiteral("t"), run.server.port)), -1);
}

// Pumps until the stand-in has played the round, with 'look' at every step.
bool PlayTheRoundLooking(test::ClientOnStandin &run, const std::function<void()> &look) {
  return PumpUntil(
      [&] {
        look();
        return run.server.IndexOf(QStringLiteral("PLAYED")) >= 0;
      },
      210000);
}

TEST(StakesTableEndToEnd, TheBarThePurchasePanelTheRulesAndThePrizeList) {
  test::ClientOnStandin run;
  // The configuration file lands in the program folder.
  for (const char *f : {"match.xml", "tmp.xml", "userinfo.ini"})
    run.removeAtEnd.append(WritableFolder() + QLatin1Char('/') + QLatin1String(f));
  QFile::remove(WritableFolder() + QStringLiteral("/userinfo.ini"));
  ASSERT_TRUE(run.server.Start(StakesRoomScript(), 0,
                               {QStringLiteral("--serve"), mj::test::SourcePath(QStringLiteral("tools/scripts/data"))}));
  ASSERT_EQ(run.client.Start(test::DirectLine(QStringLiteral("player1"), QStringLiteral("t"), run.server.port)), -1);
  ClientApp &client = run.client;
  const auto server = [&] { return run.server.lines.join('\n').toStdString(); };

  QLabel *owned = Find<QLabel>(client, "Lb_mysmoke");
  QLineEdit *stake = Find<QLineEdit>(client, "Txt_chip");
  ASSERT_NE(owned, nullptr);
  ASSERT_NE(stake, nullptr);
  const auto amount = [&] {
    QString shown;
    for (int i = 0; i < 12; ++i) {
      QLabel *d = Find<QLabel>(client, QStringLiteral("Lb_prize%1").arg(i).toLatin1().constData());
      if (d != nullptr && d->isVisibleTo(d->parentWidget())) shown += d->text();
    }
    return shown;
  };
  ASSERT_TRUE(PumpUntil([&] { return owned->text() == QStringLiteral("10") && amount() == QStringLiteral("12345"); },
                        30000))
      << owned->text().toStdString() << " " << amount().toStdString() << "\n" << server();
  EXPECT_EQ(stake->text(), QStringLiteral("1"));
  // Every control of the bar stands inside it, clear of the others.
  QWidget *bar = Find<QWidget>(client, "Pic_prize");
  ASSERT_NE(bar, nullptr);
  std::vector<QWidget *> controls;
  for (QObject *o : bar->children()) {
    auto *w = qobject_cast<QWidget *>(o);
    if (w != nullptr && w->isVisibleTo(bar)) controls.push_back(w);
  }
  for (std::size_t i = 0; i < controls.size(); ++i) {
    EXPECT_TRUE(bar->rect().contains(controls[i]->geometry())) << controls[i]->objectName().toStdString();
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
          << controls[i]->objectName().toStdString() << " " << controls[j]->objectName().toStdString();
    }
  }

  // 30 with 10 owned: the stake stops at 10 and the purchase panel opens
  // at one cigarette of 200 coins.
  stake->setFocus();
  for (QChar c : QStringLiteral("30")) {
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(stake, &key);
  }
  QWidget *buy = Find<QWidget>(client, "Pic_buy");
  ASSERT_NE(buy, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return buy->isVisibleTo(buy->parentWidget()); }, 5000));
  EXPECT_EQ(stake->text(), QStringLiteral("10"));
  EXPECT_EQ(Find<QLineEdit>(client, "Txt_buy_num")->text(), QStringLiteral("1"));
  Snap(client, "stakes-purchase.png");
  Click(Find<QWidget>(client, "Img_buy_bt"));
  EXPECT_FALSE(buy->isVisibleTo(buy->parentWidget()));

  // The rules with the price from the catalogue.
  Click(Find<QWidget>(client, "Img_yan"));
  QWidget *rules = Find<QWidget>(client, "Pic_chipinfo");
  ASSERT_NE(rules, nullptr);
  EXPECT_TRUE(rules->isVisibleTo(rules->parentWidget()));
  EXPECT_TRUE(Find<QLabel>(client, "lb_chipinfo")->text().contains(QStringLiteral("5.每支香烟价值200金币。")));
  Snap(client, "stakes-rules.png");
  Click(Find<QWidget>(client, "Img_yan"));
  EXPECT_FALSE(rules->isVisibleTo(rules->parentWidget()));

  // The prize list: asked for on its first opening, drawn from the answer.
  Click(Find<QWidget>(client, "bt_prizesort"));
  auto *list = Find<PrizeListPopup>(client, "Pic_prizesort");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return list->rows().size() == 3; }, 20000)) << server();
  EXPECT_TRUE(list->isVisibleTo(list->parentWidget()));
  EXPECT_EQ(list->rows()[0].texts[1], QStringLiteral("老张"));
  EXPECT_EQ(list->rows()[1].texts[3], QStringLiteral("5000"));
  Snap(client, "stakes-prize-list.png");
}

// The whole stakes room: one round played and settled. Nothing of the
// prize bar, nor its prize-list button, lies on a tile at any moment of the
// round: the hand with its drawn tile, the discards, the tiles laid down at
// its end. With MJ_SNAP_DIR set the table with the drawn tile and at the
// round's end is saved there (stakes-drawn-tile.png, stakes-round-end.png).
TEST(StakesTableEndToEnd, ThePrizeBarAndItsButtonLeaveTheTilesFree) {
  // The client's countdowns and waits pass four times as fast.
  test::ClientOnStandin run(4.0);
  ASSERT_NO_FATAL_FAILURE(StartStakesRound(run));
  ClientApp &client = run.client;
  TableSurface &table = client.form().surface();
  QWidget *bar = Find<QWidget>(client, "Pic_prize");
  QWidget *button = Find<QWidget>(client, "bt_prizesort");
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(button, nullptr);
  std::vector<std::string> covered;
  int mostInHand = 0;
  bool drawnSnapped = false;
  const auto look = [&] {
    if (!bar->isVisible() || !button->isVisible()) return;
    int inHand = 0;
    // The own hand's tiles stand upright at their own size.
    const QSize own(client.data().table.TileW[0], client.data().table.TileH[0]);
    for (int i = 0; i < kTableTiles; ++i) {
      PicLabel *tile = table.MJ_Image(i);
      if (tile == nullptr || !tile->isVisible()) continue;
      const QRect r = tile->geometry();
      inHand += r.size() == own && r.bottom() < bar->y();
      for (QWidget *w : {bar, button}) {
        if (r.intersects(w->geometry()) && covered.size() < 8)
          covered.push_back(w->objectName().toStdString() + " over tile " + std::to_string(i));
      }
    }
    mostInHand = std::max(mostInHand, inHand);
    if (inHand == 14 && !drawnSnapped) {
      drawnSnapped = true;
      Snap(client, "stakes-drawn-tile.png");
    }
  };
  ASSERT_TRUE(PlayTheRoundLooking(run, look)) << run.server.lines.join('\n').toStdString();
  // The client works through the frames one a tick after the stand-in: the
  // round's end lays the hands down, then shows the birds.
  EXPECT_TRUE(PumpUntil(
      [&] {
        look();
        return table.MoHe()->isVisibleTo(&table);
      },
      20000));
  Snap(client, "stakes-round-end.png");
  // Looking on to the round's last frame, the continue query: its restart
  // countdown runs, or has run out and the client has staked again.
  EXPECT_TRUE(PumpUntil(
      [&] {
        look();
        return client.data().session.RestartOn || run.server.IndexOf(QStringLiteral("RECV cmd=93 ")) >= 0;
      },
      20000))
      << run.server.lines.join('\n').toStdString();
  EXPECT_GE(mostInHand, 14) << "the own hand held its drawn tile";
  EXPECT_TRUE(covered.empty()) << covered.front();
}

// The purchase panel opened before the deal and left open through the round:
// at every moment it covers no tile of the own hand's row (a raised one
// included), so each face reads whole. With MJ_SNAP_DIR set the table with
// the panel open is saved there with the drawn tile
// (stakes-purchase-own-turn.png) and with the claim buttons
// (stakes-purchase-claims.png).
TEST(StakesTableEndToEnd, ThePurchasePanelLeavesTheOwnRowReadable) {
  test::ClientOnStandin run(4.0);
  ASSERT_NO_FATAL_FAILURE(StartStakesRound(run));
  ClientApp &client = run.client;
  TableSurface &table = client.form().surface();
  QLabel *owned = Find<QLabel>(client, "Lb_mysmoke");
  QWidget *buy = Find<QWidget>(client, "Pic_buy");
  ASSERT_NE(owned, nullptr);
  ASSERT_NE(buy, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return owned->text() == QStringLiteral("10"); }, 30000));
  Click(Find<QWidget>(client, "Img_buy_bt"));
  ASSERT_TRUE(buy->isVisibleTo(&table));
  std::vector<std::string> covered;
  int mostInRow = 0;
  bool snapped = false;
  bool claimsSnapped = false;
  const auto look = [&] {
    const ClientData &d = client.data();
    const QSize own(d.table.TileW[0], d.table.TileH[0]);
    int inRow = 0;
    for (int i = 0; i < kTableTiles; ++i) {
      PicLabel *tile = table.MJ_Image(i);
      if (tile == nullptr || !tile->isVisibleTo(&table)) continue;
      const QRect r = tile->geometry();
      // The own row: upright tiles of the own size, standing in the row or
      // raised above it.
      if (r.size() != own || r.top() < d.custom[0].y0 - kChosenTileRise) continue;
      ++inRow;
      if (buy->isVisibleTo(&table) && r.intersects(buy->geometry()) && covered.size() < 8)
        covered.push_back("tile " + std::to_string(i) + " at " + std::to_string(r.x()) + "," + std::to_string(r.y()));
    }
    mostInRow = std::max(mostInRow, inRow);
    if (inRow == 14 && !snapped) {
      snapped = true;
      Snap(client, "stakes-purchase-own-turn.png");
    }
    for (int i = 0; i <= 5 && !claimsSnapped; ++i) {
      PicLabel *b = table.Operation(i);
      if (b == nullptr || !b->isVisibleTo(&table)) continue;
      claimsSnapped = true;
      Snap(client, "stakes-purchase-claims.png");
    }
  };
  ASSERT_TRUE(PlayTheRoundLooking(run, look)) << run.server.lines.join('\n').toStdString();
  EXPECT_TRUE(buy->isVisibleTo(&table));
  EXPECT_GE(mostInRow, 14) << "the own hand held its drawn tile";
  EXPECT_TRUE(covered.empty()) << covered.front();
}

// The purchase, rules and prize-list panels are boxes over the table: opened
// by their buttons while the stakes room plays its round, each stays on top
// of what the table draws after it (the discards, the hands) until it is
// closed; the claim buttons, the claim word and the clock of a prompt alone,
// brought to the front at a prompt, come over them. At every step the
// widget under each point of an open panel that no later panel covers is
// the panel, one of its own or one of those shown there, and wherever one of
// them lies on such a part of a panel, it is what shows.
TEST(StakesTableEndToEnd, OpenPanelsStayAboveWhatTheTableDrawsLater) {
  test::ClientOnStandin run(4.0);
  ASSERT_NO_FATAL_FAILURE(StartStakesRound(run));
  ClientApp &client = run.client;
  TableSurface &table = client.form().surface();
  QLabel *owned = Find<QLabel>(client, "Lb_mysmoke");
  ASSERT_NE(owned, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return owned->text() == QStringLiteral("10"); }, 30000));

  // Opened in this order, each by its button: the last one opened on top.
  struct Panel {
    const char *button;
    QWidget *panel;
    int underIt = 0;   // steps at which a tile lay under it
    int claimsOverIt = 0;  // steps at which a claim control lay over it
  };
  std::vector<Panel> panels = {{"Img_buy_bt", Find<QWidget>(client, "Pic_buy")},
                               {"bt_prizesort", Find<QWidget>(client, "Pic_prizesort")},
                               {"Img_yan", Find<QWidget>(client, "Pic_chipinfo")}};
  for (Panel &p : panels) {
    ASSERT_NE(p.panel, nullptr) << p.button;
    Click(Find<QWidget>(client, p.button));
    ASSERT_TRUE(p.panel->isVisibleTo(&table)) << p.button;
  }
  std::vector<std::string> faults;
  const auto name = [](const QWidget *at) {
    return at != nullptr ? std::string(at->metaObject()->className()) + " " + at->objectName().toStdString()
                         : std::string("nothing");
  };
  const auto look = [&] {
    // The table's pictures, and the claim buttons, the claim word and the
    // clock of a prompt (its picture, its seconds over it) shown now.
    std::vector<QRect> tiles;
    std::vector<QWidget *> claims;
    for (int i = 0; i < kTableTiles; ++i) {
      PicLabel *tile = table.MJ_Image(i);
      if (tile != nullptr && tile->isVisibleTo(&table)) tiles.push_back(tile->geometry());
    }
    for (int i = 0; i <= 5; ++i) {
      PicLabel *b = table.Operation(i);
      if (b != nullptr && b->isVisibleTo(&table)) claims.push_back(b);
    }
    if (table.Words()->isVisibleTo(&table)) claims.push_back(table.Words());
    if (client.data().session.CountdownOn && table.Time_Img()->isVisibleTo(&table)) {
      claims.push_back(table.Time_Img());
      claims.push_back(table.Number());
    }
    const auto claim = [&](QWidget *at) { return std::find(claims.begin(), claims.end(), at) != claims.end(); };
    for (std::size_t k = 0; k < panels.size(); ++k) {
      Panel &p = panels[k];
      if (!p.panel->isVisibleTo(&table)) {
        faults.push_back(std::string(p.button) + ": its panel closed by itself");
        continue;
      }
      // The part of the panel that the panels opened after it leave free.
      QRegion free(p.panel->geometry());
      for (std::size_t j = k + 1; j < panels.size(); ++j) free -= panels[j].panel->geometry();
      bool under = false, over = false;
      for (const QRect &r : tiles) under = under || free.intersects(r);
      p.underIt += under;
      // Every 6th pixel of the free part: the panel is what shows there, or
      // a claim control.
      for (const QRect &r : free) {
        for (int y = r.top(); y <= r.bottom(); y += 6) {
          for (int x = r.left(); x <= r.right(); x += 6) {
            QWidget *at = table.childAt(x, y);
            if (at == p.panel || p.panel->isAncestorOf(at) || claim(at) || faults.size() >= 8) continue;
            faults.push_back(std::string(p.button) + ": " + name(at) + " over its panel at " + std::to_string(x) +
                             "," + std::to_string(y));
          }
        }
      }
      // Every 3rd pixel where a claim control lies on the free part: a
      // claim control shows there.
      for (QWidget *w : claims) {
        const QRegion on = free.intersected(w->geometry());
        over = over || !on.isEmpty();
        for (const QRect &r : on) {
          for (int y = r.top(); y <= r.bottom(); y += 3) {
            for (int x = r.left(); x <= r.right(); x += 3) {
              QWidget *at = table.childAt(x, y);
              if (claim(at) || faults.size() >= 8) continue;
              faults.push_back(std::string(p.button) + ": " + name(w) + " under " + name(at) + " at " +
                               std::to_string(x) + "," + std::to_string(y));
            }
          }
        }
      }
      p.claimsOverIt += over;
    }
  };
  ASSERT_TRUE(PumpUntil(
      [&] {
        look();
        return run.server.IndexOf(QStringLiteral("PLAYED")) >= 0 || faults.size() >= 8;
      },
      210000))
      << run.server.lines.join('\n').toStdString();
  EXPECT_TRUE(faults.empty()) << faults.front();
  // The round drew under each panel, and the claim buttons came up over
  // one of them.
  int claims = 0;
  for (const Panel &p : panels) {
    EXPECT_GT(p.underIt, 0) << p.button;
    claims += p.claimsOverIt;
  }
  EXPECT_GT(claims, 0);

  // Closed, a panel goes and the table shows there again.
  Click(Find<QWidget>(client, "Img_yan"));
  EXPECT_FALSE(panels[2].panel->isVisibleTo(&table));
  Click(Find<QWidget>(client, "Img_buy_bt"));
  EXPECT_FALSE(panels[0].panel->isVisibleTo(&table));
}

}  // namespace
}  // namespace mj
