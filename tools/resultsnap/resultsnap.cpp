// Renders a full round result (a self-drawn clean-suit win with a bird, dice
// doubling) in the Score window and three rounds in the Hero window, over
// the table, offscreen, into result-screen.png and history-window.png in the
// folder given (default "docs"). With "chest" after the folder: a round's
// result with a chest's coins, at the three screen sizes.
#include "snapshot_table.h"
#include "app/app_pictures.h"
#include "app/main_form.h"
#include "commands/settlement.h"
#include "commands/ui/surface_result_view.h"
#include "media/picture_format.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

namespace {

void PutAmount(mj::HuRow &row, int low, long long v) {
  const unsigned long long m = static_cast<unsigned long long>(v < 0 ? -v : v);
  for (int k = 0; k < 8; ++k) row[static_cast<std::size_t>(low + k)] = static_cast<std::int16_t>((m >> (8 * k)) & 0xFF);
  row[static_cast<std::size_t>(low + 8)] = v < 0 ? 3 : 0;
}

void PutTitle(mj::HuRow &row, const char *gbk) {
  for (int k = 0; gbk[k] != 0 && k < 16; ++k) row[static_cast<std::size_t>(22 + k)] = static_cast<std::uint8_t>(gbk[k]);
}

// One settled round into the records: seat 'winner' wins 'amount' from each
// other seat, self-drawn.
void Settle(mj::ClientData &d, int winner, long long amount, bool clean) {
  for (std::size_t i = 0; i < 4; ++i) {
    mj::HuRow &row = d.HuInfo[i];
    row.fill(0);
    row[0] = 200;
    row[1] = 1;
    const bool won = static_cast<int>(i) == winner;
    const long long coins = won ? 3 * amount : -amount;
    d.custom[i].coins = static_cast<double>(coins) / 2;  // before the dice doubling of 2
    PutAmount(row, 13, coins);
    PutTitle(row, i == 0 ? "\xC8\xB8\xCA\xBF" : "\xD0\xC2\xCA\xD6");  // 雀士, 新手
    if (won) {
      row[11] = 1;
      row[12] = 1;
      row[41] = clean ? 0x10 : 0;
      row[42] = clean ? 0 : 0x02;
      PutAmount(row, 55, coins);
    }
  }
}

// A round the local player loses by 300 coins, then wins 20 in a chest:
// the result screen on a table fitted to 'screen', into
// result-chest-<width>x<height>.png.
bool ChestResult(const QString &out, QSize screen) {
  mj::snap::Table table(screen);
  mj::ClientData &d = table.data;
  mj::MainForm &main = *table.main;
  main.show();
  mj::SurfaceResultView view(d, main, table.pictures, table.ids, table.chrome);
  std::array<QString, 4> names{QStringLiteral("雀友小明"), QStringLiteral("清一色"), QStringLiteral("杠上开花"),
                               QStringLiteral("海底捞月")};
  for (std::size_t i = 0; i < 4; ++i) d.Detail[i].ucoin = 5000;
  d.settle.doubling = {1, QStringLiteral("2"), QString()};
  d.session.RoundNo = 1;
  view.MarkWinner(1);
  Settle(d, 1, 300, false);
  // The plug-in's chest lines for the local player, each ending in its
  // colour (red).
  d.settle.ScoreTexts[0] = QStringLiteral("宝箱奖励：20金币00000255");
  d.settle.ScoreAmounts[0] = 20;
  mj::BuildFullResult(d, d.settle);
  view.ShowScore(d.settle.score, names, {2, 11, 6, 14}, true);
  return mj::snap::Save(mj::snap::Over(main, &view.score()),
                        QDir(out).filePath(QStringLiteral("result-chest-%1x%2.png").arg(screen.width()).arg(screen.height())));
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString out = mj::snap::Prepare(argc, argv);
  if (argc > 2 && QString::fromLocal8Bit(argv[2]) == QStringLiteral("chest")) {
    bool ok = true;
    for (const QSize screen : {QSize(1280, 1024), QSize(1024, 768), QSize(800, 600)}) ok = ChestResult(out, screen) && ok;
    return ok ? 0 : 1;
  }
  mj::snap::Table table;
  mj::ClientData &d = table.data;
  mj::MainForm &main = *table.main;
  main.show();
  mj::SurfaceResultView view(d, main, table.pictures, table.ids, table.chrome);

  const char *names[4] = {"雀友小明", "清一色", "杠上开花", "海底捞月"};
  std::array<QString, 4> shownNames;
  const std::array<int, 4> faces{2, 11, 6, 14};
  for (std::size_t i = 0; i < 4; ++i) {
    shownNames[i] = QString::fromUtf8(names[i]);
    d.Detail[i].ucoin = 12860.0 * static_cast<double>(i + 1);
  }
  d.settle.doubling = {1, QStringLiteral("2"), QString()};
  d.table.BirdTiles = {0x25, 0x83};
  d.table.BirdSeat = {0, -1};
  d.table.HasOpeningWin = 1;

  // Three rounds; the last one's result screen stays.
  const int winners[3] = {2, 1, 0};
  for (int r = 1; r <= 3; ++r) {
    d.session.RoundNo = static_cast<std::int16_t>(r);
    for (auto &l : d.settle.score.State) l.clear();
    view.MarkWinner(winners[r - 1]);  // the round's first win
    Settle(d, winners[r - 1], 200LL * r, r == 3);
    mj::BuildFullResult(d, d.settle);
  }
  view.ShowHistory(d.settle.hero);
  view.ShowScore(d.settle.score, shownNames, faces, true);
  bool ok =
      mj::snap::Save(mj::snap::Over(main, &view.score()), QDir(out).filePath(QStringLiteral("result-screen.png")));
  view.score().hide();
  view.ToggleHero();
  ok = mj::snap::Save(mj::snap::Over(main, &view.hero()), QDir(out).filePath(QStringLiteral("history-window.png"))) &&
       ok;
  return ok ? 0 : 1;
}
