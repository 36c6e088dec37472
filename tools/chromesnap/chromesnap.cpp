// Renders the player card over the table and the exit dialog, offscreen,
// into player-card.png and exit-dialog.png in the folder given (default
// "docs").
#include "app/app_pictures.h"
#include "app/main_form.h"
#include "media/picture_format.h"
#include "session/player_card.h"
#include "session/ui/exit_dialogs.h"
#include "session/ui/player_card_window.h"
#include "session/ui/window_chrome.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <cstdio>

namespace {

// Draws a side window onto 'p' at 'at' as the screen shows it: translucent.
void PaintTranslucent(QPainter &p, QWidget *w, QPoint at) {
  p.save();
  p.setOpacity(w->windowOpacity());
  p.drawPixmap(at, w->grab());
  p.restore();
}

bool Save(const QImage &img, const QString &path) {
  if (!img.save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("wrote %s\n", qPrintable(path));
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPixelSize(12);
  QApplication::setFont(font);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
  QDir().mkpath(out);

  // The table window with the client's own pictures (when they are there),
  // its chrome and four seated players.
  const bool realPictures = mj::RegisterPictureResources(QCoreApplication::applicationDirPath());
  mj::AppPictures pictures;
  mj::PictureIds ids;
  const mj::WindowFit fit = mj::FitWindowToScreen(QSize(1280, 1024));
  mj::InitPictureIds(ids, fit.scale.x);
  mj::ClientData data;
  mj::TablePorts ports;
  ports.pictures = &pictures;
  ports.ids = &ids;
  mj::MainForm main(data, data.table, ports, realPictures ? pictures.ForChrome() : mj::ChromePictures{});
  main.Fit(fit);
  main.move(0, 0);
  main.surface().LayoutTableControls();
  main.surface().LayoutTableControls2();
  main.surface().Location()->setText(QStringLiteral("云雀麻将 · 雀友1号房"));
  const char *names[4][4] = {{"雀友小明", "m3", "雀士", "东风"},
                             {"清一色", "w2", "雀豪", "南风"},
                             {"杠上开花", "m7", "雀圣", "西风"},
                             {"海底捞月", "w5", "新手", "北风"}};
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

  QImage shot(main.size(), QImage::Format_ARGB32_Premultiplied);
  shot.fill(Qt::transparent);
  {
    QPainter p(&shot);
    p.drawPixmap(0, 0, main.grab());
    PaintTranslucent(p, main.card().window(), main.card().window()->pos() - main.pos());
  }
  bool ok = Save(shot, QDir(out).filePath(QStringLiteral("player-card.png")));
  main.card().Hide();

  // The exit dialog over the table, during a round.
  data.RoundRunning = -1;
  main.AskExit();
  mj::ExitDialog &exit = *main.exitDialog();
  const QPoint at = exit.pos() - main.pos();
  const QRect crop = QRect(at, exit.size()).adjusted(-60, -50, 60, 50);
  QImage dialogShot(crop.size(), QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&dialogShot);
    p.drawPixmap(QPoint(0, 0), main.grab(crop));
    PaintTranslucent(p, &exit, at - crop.topLeft());
  }
  ok = Save(dialogShot, QDir(out).filePath(QStringLiteral("exit-dialog.png"))) && ok;
  return ok ? 0 : 1;
}
