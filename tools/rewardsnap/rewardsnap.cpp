// Renders the jade exchange window and the member card over the table,
// offscreen, into exchange-window.png and member-card.png in the folder given
// (default "docs").
#include "snapshot_table.h"
#include "app/main_form.h"
#include "rewards/ui/reward_windows.h"
#include "table/seat_profile.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv) {
  // The platform is chosen before QApplication is built, because that is when Qt reads the
  // variable; set later it has no effect and a display would be needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString out = mj::snap::Prepare(argc, argv);

  mj::snap::Table table;
  mj::MainForm &main = *table.main;
  for (int p = 0; p < 4; ++p) {
    mj::SeatProfile prof;
    prof.username = QStringLiteral("player%1").arg(p + 1);
    prof.face = QStringLiteral("m%1").arg(p + 2);
    prof.levelText = QString::fromUtf8("雀士");
    prof.ucoin = 52000 + 1000 * p;
    // The same level goes into the panel's profile and the shared data, so both agree: seat 2 gets
    // 3 in each.
    prof.vip = static_cast<std::uint8_t>(p + 1);
    table.data.Detail[static_cast<std::size_t>(p)].vip = static_cast<std::uint8_t>(p + 1);
    main.surface().ShowSeatPanel(p, prof);
  }
  main.show();
  mj::RewardWindows windows(table.data, main.surface(), main, table.pictures,
                            mj::WebSettings{QStringLiteral("https://mj.example.com"), QString()},
                            [](const QUrl &) {}, [] { return QString(); });
  windows.InitPayButtons();

  windows.JadeExchangeRelease();
  bool ok = mj::snap::Save(mj::snap::Over(main, windows.exchangeIfMade()),
                           QDir(out).filePath(QStringLiteral("exchange-window.png")));
  windows.JadeExchangeRelease();

  windows.BadgeClick(2);
  mj::MemberWindow *card = windows.memberIfMade();
  // The card's place relative to the table window, widened by 80 pixels at the sides and 60 above
  // and below: a 400x300 card gives a 560x420 crop.
  const QRect crop = QRect(card->pos() - main.pos(), card->size()).adjusted(-80, -60, 80, 60);
  // Save stands before ok, so the second picture is written even when the first one failed.
  ok = mj::snap::Save(mj::snap::Over(main, card, crop), QDir(out).filePath(QStringLiteral("member-card.png"))) && ok;
  return ok ? 0 : 1;
}
