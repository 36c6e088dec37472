// The client as the program starts it, in this process, against the
// stand-in: a round's start lays out the wall step by step, and at every
// step the table's chests stand in front of every wall picture, so a chest
// on the table is never hidden by the wall that grows under it.
#include "app/client_app.h"
#include "support/client_on_standin.h"
#include "support/standin_scripts.h"
#include "table/wall.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <vector>

namespace mj {
namespace {

using test::PumpUntil;

TEST(WallBuildEndToEnd, TheChestsStandInFrontOfTheWallAtEveryStep) {
  test::ClientOnStandin run;
  ASSERT_TRUE(run.Start(QLatin1String(test::kSeatedEve) + QStringLiteral("send 4 seat=1 v=3,4,2,5\nwait 3000\n"),
                        QStringLiteral("eve"), QStringLiteral("token123")));
  TableSurface &t = run.client.form().surface();
  // The chests the client put on the table.
  std::vector<QWidget *> chests;
  for (int p = 0; p < 15; ++p) {
    if (auto *w = t.findChild<QWidget *>(QStringLiteral("ImgProp%1").arg(p), Qt::FindDirectChildrenOnly)) {
      chests.push_back(w);
    }
  }
  ASSERT_EQ(chests.size(), 15u);

  // Sampled while the event loop runs, which the wall build lets it do
  // between its steps: how many wall pictures were shown, and whether every
  // chest then stood above every one of them.
  struct Sample {
    int shown;
    bool chestsInFront;
  };
  std::vector<Sample> samples;
  QTimer sampler;
  sampler.setInterval(0);
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    int shown = 0;
    qsizetype topWall = -1;
    const QObjectList &order = t.children();  // bottom to top
    for (int k = 0; k < kWallTiles; ++k) {
      PicLabel *w = t.MJ_Image(k);
      if (w == nullptr) return;
      if (w->isVisibleTo(&t)) ++shown;
      topWall = std::max(topWall, order.indexOf(w));
    }
    if (shown <= 8) return;  // the build has not taken its first step yet
    qsizetype lowestChest = order.size();
    for (QWidget *c : chests) lowestChest = std::min(lowestChest, order.indexOf(c));
    samples.push_back({shown, lowestChest > topWall});
  });
  sampler.start();
  ASSERT_TRUE(PumpUntil([&] { return !samples.empty() && samples.back().shown == kWallTiles; }, 20000))
      << run.server.lines.join('\n').toStdString();
  sampler.stop();

  int duringTheBuild = 0;
  int behindAt = -1;  // wall pictures shown when a chest was first behind one
  for (const Sample &s : samples) {
    if (s.shown < kWallTiles) ++duringTheBuild;
    if (!s.chestsInFront && behindAt < 0) behindAt = s.shown;
  }
  EXPECT_GT(duringTheBuild, 0) << "no step of the build was seen";
  EXPECT_EQ(behindAt, -1) << "a chest stood behind the wall with " << behindAt << " wall pictures shown";
}

}  // namespace
}  // namespace mj
