// What the documentation snapshots share: the offscreen application's font
// and output folder, saving a picture, and the table window with the
// client's own pictures (when they are there) at 1040 x 796, with the prize
// bar and the prize-list button every table shows, and a side window drawn
// over it.
#pragma once

#include "app/app_pictures.h"
#include "app/main_form.h"
#include "media/picture_format.h"
#include "rewards/table_rewards.h"
#include "rewards/ui/stake_area_widgets.h"
#include "session/session_ports.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <memory>

namespace mj::snap {

// Sets the documentation font; returns the output folder (argv[1] or
// "docs"), created.
inline QString Prepare(int argc, char **argv) {
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPixelSize(12);
  QApplication::setFont(font);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
  QDir().mkpath(out);
  return out;
}

inline bool Save(const QImage &img, const QString &path) {
  if (!img.save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("wrote %s\n", qPrintable(path));
  return true;
}

// A clock that stands at midnight: the pictures do not depend on the time.
class StillClock : public Clock {
 public:
  double SecondsSinceMidnight() override { return 0; }
  std::int64_t MonotonicMs() override { return 0; }
};

struct Table {
  bool realPictures = RegisterPictureResources(QCoreApplication::applicationDirPath());
  AppPictures pictures;
  PictureIds ids;
  ClientData data;
  ChromePictures chrome = realPictures ? pictures.ForChrome() : ChromePictures{};
  std::unique_ptr<MainForm> main;
  StillClock clock;
  std::unique_ptr<TableRewards> rewards;
  std::unique_ptr<StakeAreaWidgets> stakeArea;

  explicit Table(QSize screen = QSize(1280, 1024)) {
    const WindowFit fit = FitWindowToScreen(screen);
    InitPictureIds(ids, fit.scale.x);
    TablePorts ports;
    ports.pictures = &pictures;
    ports.ids = &ids;
    main = std::make_unique<MainForm>(data, data.table, ports, chrome);
    main->Fit(fit);
    main->move(0, 0);
    main->surface().LayoutTableControls();
    main->surface().LayoutTableControls2();
    main->WatchTableInput();
    // The prize bar under the table and the prize-list button in the
    // location strip, as the client attaches them at every table.
    rewards = std::make_unique<TableRewards>(data, clock);
    if (realPictures)
      stakeArea = AttachStakeArea(*rewards, data, main->surface(), pictures, pictures.loader(), main->inputView());
  }
};

// The part 'crop' of the table window (all of it when 'crop' is empty) with
// the side window 'w' drawn over it as the screen shows it: translucent.
inline QImage Over(MainForm &main, QWidget *w, QRect crop = QRect()) {
  if (crop.isEmpty()) crop = main.rect();
  QImage shot(crop.size(), QImage::Format_ARGB32_Premultiplied);
  shot.fill(Qt::transparent);
  QPainter p(&shot);
  p.drawPixmap(0, 0, main.grab(crop));
  p.setOpacity(w->windowOpacity());
  // A shaped window shows only inside its outline, as on the screen.
  const QPoint at = w->pos() - main.pos() - crop.topLeft();
  if (!w->mask().isEmpty()) p.setClipRegion(w->mask().translated(at));
  p.drawPixmap(at, w->grab());
  return shot;
}

}  // namespace mj::snap
