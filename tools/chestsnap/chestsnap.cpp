// Renders the treasure chests after a hand on the table, offscreen: the five
// chests offered with the countdown (chests-offer.png), and the picked chest
// opened at the player's place with the coins won (chests-result.png), in the
// folder given (default "docs").
#include "snapshot_table.h"
#include "demo_chest_layout.h"
#include "rewards/props_step.h"
#include "rewards/ui/table_chests.h"

#include <QDir>
#include <QFile>

namespace {

// A link in state 2 that takes every call.
class ChestLink final : public mj::NullPropsPlugin {
 public:
  int State() const override { return 2; }
};

// The round's result is not drawn in these pictures.
class NoResult final : public mj::PropsStepPorts {
 public:
  bool SendFrame(mj::Frame &) override { return true; }
  void AddPropSysMsg(const QString &) override {}
  void ShowPropLabel(const mj::PropsItem &) override {}
  void AvatarClick(int) override {}
  void TableKey(int) override {}
  void AvatarHover(int) override {}
  void ShowRoundResult() override {}
  void ShowDrawnResult() override {}
  bool StartChestPhase() override { return false; }
  void ChestCountdown() override {}
  void HidePropWidgets() override {}
  bool ChestPhaseOwesResult() override { return false; }
  void FinishChestPhase() override {}
  std::int64_t NowMs() override { return 0; }
};

QByteArray Read(const QString &name) {
  QFile f(QStringLiteral(":/pictures/NAMED/") + name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString out = mj::snap::Prepare(argc, argv);
  mj::snap::Table table;
  mj::MainForm &main = *table.main;
  main.show();
  ChestLink link;
  NoResult results;
  mj::ClientData &d = table.data;
  mj::TableChests chests(d, link, results, main.surface(), d.table.scale.x, d.table.scale.y);
  chests.random = [] { return 0.5; };

  mj::PropsChestData data;
  mj::test::DemoChestLayout(data);
  data.closedPicture = Read(QStringLiteral("ChestClosed"));
  data.openPicture = Read(QStringLiteral("ChestOpen"));
  d.settle.ChestScores.chestNames[0] = QStringLiteral("宝箱金币 ");
  d.settle.ChestScores.amounts[0] = 2000;
  d.settle.ChestScores.chestTexts[0] = QStringLiteral("恭喜获得幸运宝箱！");
  if (!chests.phase().Start(data)) {
    std::fprintf(stderr, "the chests did not start (pictures missing?)\n");
    return 1;
  }
  for (int i = 0; i < 40; ++i) chests.phase().CountdownTick();  // "3" shown
  bool ok = mj::snap::Save(main.grab().toImage(), QDir(out).filePath(QStringLiteral("chests-offer.png")));
  chests.phase().Click(2);
  // Up to the final lines, before the label's last second.
  for (int i = 0; i < 1000 && chests.stepTimer().isActive() && chests.phase().Running(); ++i) {
    chests.stepTimer().stop();
    chests.phase().OnStepTimer();
  }
  ok = mj::snap::Save(main.grab().toImage(), QDir(out).filePath(QStringLiteral("chests-result.png"))) && ok;
  return ok ? 0 : 1;
}
