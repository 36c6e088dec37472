// Renders the table during the start countdown with the exit confirmation
// that Esc on the table opens (the trustee-play warning), offscreen, into
// exit-countdown.png in the folder given (default "docs").
#include "snapshot_table.h"
#include "commands/countdown_ani.h"
#include "commands/ui/countdown_animation.h"
#include "session/ui/exit_dialogs.h"

#include <QApplication>
#include <QKeyEvent>

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString out = mj::snap::Prepare(argc, argv);

  mj::snap::Table table;
  mj::MainForm &main = *table.main;
  main.surface().ShowLocation(QStringLiteral("云雀麻将 · 雀友1号房"));
  const char *names[4][3] = {{"雀友小明", "m3", "雀士"},
                             {"清一色", "w2", "雀豪"},
                             {"杠上开花", "m7", "雀圣"},
                             {"海底捞月", "w5", "新手"}};
  for (int p = 0; p < 4; ++p) {
    mj::SeatProfile prof;
    prof.username = QString::fromUtf8(names[p][0]);
    prof.face = QString::fromLatin1(names[p][1]);
    prof.levelText = QString::fromUtf8(names[p][2]);
    prof.ucoin = 12860 * (p + 1);
    main.surface().ShowSeatPanel(p, prof);
    main.surface().ShowReadyMark(p);
  }
  main.show();

  // The start countdown (command 13) runs: its second picture is up.
  mj::CountdownAnimation countdown(&main.surface(), table.pictures);
  countdown.Start(mj::CountdownAniRect(table.data.table.scale));
  countdown.Render();
  countdown.Render();
  countdown.Timer_ani().stop();
  table.data.commands.CountdownAniOn = -1;

  // Esc on the table.
  main.surface().setFocus();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&main.surface(), &esc);
  mj::ExitDialog &exit = *main.exitDialog();
  if (!exit.isVisible()) {
    std::fprintf(stderr, "Esc did not open the exit confirmation\n");
    return 1;
  }
  return mj::snap::Save(mj::snap::Over(main, &exit), QDir(out).filePath(QStringLiteral("exit-countdown.png"))) ? 0 : 1;
}
