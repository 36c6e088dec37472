// The client, in this process, against the stand-in playing the demo table:
// login, roster, four profiles and the banker's wind give four named,
// seated players with their avatars. With MJ_SNAP_DIR set the table is
// also saved there as table-seated.png.
#include "app/client_app.h"
#include "support/client_on_standin.h"
#include "support/still_pictures.h"
#include "table/seat_profile.h"

#include <gtest/gtest.h>

#include <QDir>

namespace mj {
namespace {

using test::DemoScript;
using test::PumpUntil;
using test::StandinProcess;

TEST(SeatedTableEndToEnd, FourNamedSeatedPlayersWithTheirAvatars) {
  test::ClientOnStandin run;
  ASSERT_TRUE(run.Start(DemoScript(), QStringLiteral("player1"), QStringLiteral("token123")));
  StandinProcess &server = run.server;
  ClientApp &client = run.client;
  TableSurface &t = client.form().surface();
  ClientData &d = client.data();
  ASSERT_TRUE(PumpUntil([&] { return t.Zhuang()->isVisibleTo(&t) && t.OK(3)->isVisibleTo(&t); },
                        20000))
      << server.lines.join('\n').toStdString();

  struct Seat {
    std::uint8_t seat;
    const char *name;
    const char *line;
    const char *face;
  };
  const Seat seats[4] = {{1, "player1", "[新来的] player1", "m2"},
                         {8, "dongfang", "[东方不败] dongfang", "w1"},
                         {4, "laozhang", "[老张] laozhang", "m5"},
                         {2, "xiaoli", "[小李飞刀] xiaoli", "w3"}};
  PictureIds ids;
  InitPictureIds(ids, d.table.scale.x);
  for (int p = 0; p < 4; ++p) {
    const Seat &s = seats[p];
    const auto i = static_cast<std::size_t>(p);
    EXPECT_EQ(d.custom[i].seat, s.seat) << p;
    EXPECT_EQ(d.custom[i].name, QString::fromUtf8(s.name)) << p;
    EXPECT_EQ(t.Nid(p)->text(), QString::fromUtf8(s.line)) << p;
    EXPECT_TRUE(t.Nid(p)->isVisibleTo(&t)) << p;
    EXPECT_EQ(t.Tou(p)->picId(), ids.FacePicId[static_cast<std::size_t>(AvatarIndex(QString::fromLatin1(s.face)))])
        << p;
    EXPECT_FALSE(t.Tou(p)->pixmap().isNull()) << p;
    EXPECT_TRUE(t.Tou(p)->isVisibleTo(&t)) << p;
  }
  EXPECT_EQ(t.Zhuang()->text(), QStringLiteral("北"));
  EXPECT_TRUE(t.img_vip(0)->isVisibleTo(&t));   // member level 1
  EXPECT_FALSE(t.img_vip(2)->isVisibleTo(&t));  // laozhang is no member
  EXPECT_TRUE(t.OK(3)->isVisibleTo(&t));        // xiaoli is ready
  EXPECT_EQ(t.Cash(2)->text(), QStringLiteral("1000000金币"));

  const QByteArray dir = qgetenv("MJ_SNAP_DIR");
  if (!dir.isEmpty()) {
    ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(dir)));
    test::SettleForPicture(d.table, t);
    EXPECT_TRUE(client.form().grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/table-seated.png")));
  }
}

}  // namespace
}  // namespace mj
