// Renders the player card over the table and the exit dialog, offscreen,
// into player-card.png and exit-dialog.png in the folder given (default
// "docs").
#include "snapshot_table.h"
#include "app/app_pictures.h"
#include "app/main_form.h"
#include "media/picture_format.h"
#include "session/player_card.h"
#include "session/ui/exit_dialogs.h"
#include "session/ui/player_card_window.h"
#include "session/ui/window_chrome.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char **argv) {
  // Qt chooses its platform plugin while QApplication is being constructed, so the variable has to
  // be set first. Set later it would have no effect, and the run would need a real display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString out = mj::snap::Prepare(argc, argv);

  // The table window with its chrome and four seated players.
  mj::snap::Table table;
  mj::ClientData &data = table.data;
  mj::MainForm &main = *table.main;
  main.surface().ShowLocation(QStringLiteral("云雀麻将 · 雀友1号房"));
  const char *names[4][4] = {{"雀友小明", "m3", "雀士", "东风"},
                             {"清一色", "w2", "雀豪", "南风"},
                             {"杠上开花", "m7", "雀圣", "西风"},
                             {"海底捞月", "w5", "新手", "北风"}};
  // Seat p gets p + 1 times 12860 coins and VIP level p, so the seats differ at a glance: 12860,
  // 25720, 38580 and 51440 coins with levels 0 to 3.
  for (int p = 0; p < 4; ++p) {
    mj::SeatProfile prof;
    prof.username = QString::fromUtf8(names[p][0]);
    prof.face = QString::fromLatin1(names[p][1]);
    prof.levelText = QString::fromUtf8(names[p][2]);
    prof.nick = QString::fromUtf8(names[p][3]);
    prof.ucoin = 12860 * (p + 1);
    prof.vip = static_cast<std::uint8_t>(p);
    main.surface().ShowSeatPanel(p, prof);
  }
  main.show();

  mj::PlayerCardInfo info;
  info.username = QStringLiteral("杠上开花");
  info.sex = 1;
  info.title = QStringLiteral("湖南长沙");
  info.cardAmount = 12860;
  info.memberLevel = 4;
  info.cardValue1 = 328;
  info.cardValue2 = 3;
  info.cardValue3 = 171;
  info.cardValue4 = 142;
  main.card().AvatarHover(2, info);

  bool ok =
      mj::snap::Save(mj::snap::Over(main, main.card().window()), QDir(out).filePath(QStringLiteral("player-card.png")));
  main.card().Hide();

  // The exit dialog over the table, during a round.
  data.RoundRunning = -1;
  // This has to come before exitDialog(), whose result is dereferenced straight away.
  main.AskExit();
  mj::ExitDialog &exit = *main.exitDialog();
  // The crop is in the main window's coordinates, hence the subtraction of the two positions. It
  // adds 60 pixels left and right and 50 above and below, so a 300 x 150 dialog would give a 420 x
  // 250 picture.
  const QRect crop = QRect(exit.pos() - main.pos(), exit.size()).adjusted(-60, -50, 60, 50);
  // Save stands left of && so that this picture is still written when the first one failed; either
  // failure ends in exit code 1.
  ok = mj::snap::Save(mj::snap::Over(main, &exit, crop), QDir(out).filePath(QStringLiteral("exit-dialog.png"))) && ok;
  return ok ? 0 : 1;
}
