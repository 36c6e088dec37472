// The client, in this process, watching a table of the stand-in
// (tools/scripts/watch.script): the line without the final "$" names the
// watched player, the profiles seat the table around him, four seat frames
// lay out a round in progress, and the next round's deal, draws, discards,
// a peng, an exposed kong and the draw from the wall's tail are shown as
// they come. With MJ_SNAP_DIR set the table is saved there mid-round as
// table-watching.png.
#include "hands/claim_state.h"
#include "support/client_on_standin.h"
#include "support/still_pictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cmath>

namespace mj {
namespace {

using test::PumpUntil;
using test::StandinProcess;

std::size_t I(int i) { return static_cast<std::size_t>(i); }
QPoint Round(const QPointF &p) {
  return QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
}

TEST(WatchingEndToEnd, DealDrawsDiscardsAndClaimsOfAWatchedTable) {
  test::ClientOnStandin run;
  StandinProcess &server = run.server;
  ClientApp &client = run.client;
  ASSERT_TRUE(server.Start(test::ToolScript(QStringLiteral("watch.script"))));
  const QString line = QStringLiteral("watcher$token123$127.0.0.1$%1$Room$100003").arg(server.port);
  ASSERT_EQ(client.Start(line), -1);
  ClientData &d = client.data();
  TableSurface &t = client.form().surface();
  ASSERT_EQ(d.IsWatching, -1);

  // The seat layout arrives, then the new round's kong draw from the tail.
  ASSERT_TRUE(PumpUntil([&] { return d.table.WatchReady == -1 && d.table.TailTakeCount >= 1; }, 60000))
      << server.lines.join('\n').toStdString();
  const QString snapDir = QString::fromLocal8Bit(qgetenv("MJ_SNAP_DIR"));
  if (!snapDir.isEmpty()) {
    EXPECT_TRUE(QDir().mkpath(snapDir));
    test::SettleForPicture(d.table, t);
    EXPECT_TRUE(client.form().grab().save(snapDir + QStringLiteral("/table-watching.png")));
  }
  // The last discard, dongfang's, after his kong.
  ASSERT_TRUE(PumpUntil([&] { return d.table.CurTile == 0x48 && d.table.LastTileByte == 3; }, 20000))
      << server.lines.join('\n').toStdString();

  // laozhang at the bottom, xiaoli left, player1 at the top, dongfang right.
  const std::array<std::uint8_t, 4> seats{4, 2, 1, 8};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(d.custom[I(p)].seat, seats[I(p)]) << p;

  // Every concealed tile is seen from behind: the bottom seat has 13.
  const Player &bottom = d.custom[0];
  EXPECT_EQ(bottom.count, 13);
  for (int k = bottom.first; k < bottom.first + bottom.count; ++k) {
    PicLabel *pic = t.MJ_Image(bottom.hand[I(k)].img);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->picId(), 7) << k;
    EXPECT_TRUE(pic->isVisibleTo(&t)) << k;
  }

  // xiaoli's peng of the 3 of bamboo lies face up along the left side.
  const double sx = d.table.scale.x;
  const double sy = d.table.scale.y;
  const double meldH = std::nearbyint(35 * sy);
  const Player &left = d.custom[1];
  EXPECT_EQ(left.meldEnd, 7);
  for (int k = 2; k <= 4; ++k) {
    EXPECT_EQ(left.hand[I(k)].state, StatePeng) << k;
    PicLabel *pic = t.MJ_Image(left.hand[I(k)].img);
    EXPECT_EQ(pic->picId(), 36 + 9 + 3 - 1) << k;
    EXPECT_EQ(pic->geometry().topLeft(), Round({left.x0 - 5 * k * sx, left.y0 + k * (meldH - 17 * sy)})) << k;
  }

  // dongfang's exposed kong of the 6 of bamboo on the right, its fourth tile
  // over the middle one; his draw after it came from the wall's tail.
  const Player &right = d.custom[3];
  EXPECT_EQ(right.meldEnd, 7);
  const QRect middle = t.MJ_Image(right.hand[3].img)->geometry();
  EXPECT_EQ(middle.topLeft(), Round({right.x0 - 25 * sx, right.y0 - 3 * (meldH - 17 * sy)}));
  EXPECT_EQ(t.MJ_Image(right.hand[3].img)->picId(), 108 + 9 + 6 - 1);
  EXPECT_EQ(d.table.TailTakeCount, 1);
  EXPECT_EQ(d.GangDraw, -1);

  // The claim word is gone again, and the client is still at the table.
  EXPECT_FALSE(t.Words()->isVisibleTo(&t));
  EXPECT_TRUE(client.session().Connected());
  EXPECT_LT(server.IndexOf(QStringLiteral("CLOSED")), 0) << server.lines.join('\n').toStdString();
  EXPECT_LT(server.IndexOf(QStringLiteral("FAIL")), 0) << server.lines.join('\n').toStdString();
}

}  // namespace
}  // namespace mj
