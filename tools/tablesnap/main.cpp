// Renders the table offscreen at 1024 x 768 and at 800 x 600, with the wall
// built, the start dice thrown, the four seat panels filled and the prize bar
// under the table, into table-<w>x<h>.png in the folder given on the command
// line.
//
//   mj-tablesnap <folder> looks   also, on 1280 x 1024, 1024 x 768 and
//                                 800 x 600 screens: the wind tile turned up
//                                 as the seats are taken (table-wind-<w>.png)
//                                 and four full discard areas
//                                 (table-discards-<w>.png), to judge the
//                                 tiles' looks where they overlap.
#include "app/app_pictures.h"
#include "hands/ui/table_input_view.h"
#include "media/picture_format.h"
#include "media/picture_ids.h"
#include "rewards/table_rewards.h"
#include "rewards/ui/stake_area_widgets.h"
#include "session/session_ports.h"
#include "snapshot_table.h"
#include "session/client_data.h"
#include "sketch_pictures.h"
#include "table/discard_rows.h"
#include "table/tile_moves.h"
#include "table/ui/table_surface.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace {

// No waiting; at the last wait of the start dice the table is photographed.
class SnapshotWaits : public mj::Waits {
 public:
  std::function<void()> onSleep;
  void Delay(double) override {}
  void WaitSeconds(double) override {
    if (onSleep) onSleep();
  }
};

mj::SeatProfile Profile(const char *name, const char *nick, const char *face, double coins, const char *level,
                        std::uint8_t vip) {
  mj::SeatProfile p;
  p.username = QString::fromUtf8(name);
  p.nick = QString::fromUtf8(nick);
  p.face = QString::fromLatin1(face);
  p.ucoin = coins;
  p.levelText = QString::fromUtf8(level);
  p.vip = vip;
  return p;
}

bool Snap(QSize screen, const QString &file, bool realPictures) {
  mj::ClientData data;
  SketchPictures sketches;
  mj::AppPictures real;
  mj::PictureIds ids;
  const mj::WindowFit fit = mj::FitWindowToScreen(screen);
  mj::InitPictureIds(ids, fit.scale.x);
  SnapshotWaits waits;
  double r = 0.37;
  mj::TablePorts ports;
  ports.pictures = realPictures ? static_cast<mj::PictureSource *>(&real) : &sketches;
  ports.ids = &ids;
  ports.waits = &waits;
  ports.random = [&r] {
    r = std::fmod(r * 7.13 + 0.29, 1.0);
    return r;
  };
  mj::TableSurface surface(data, data.table, ports);
  surface.ApplyWindowFit(fit);
  surface.LayoutTableControls();
  surface.ShowLocation(QStringLiteral("云雀麻将 · 雀友1号房"));
  surface.show();
  surface.LayoutTableControls2();
  // The prize bar under the table and the prize-list button in the location
  // strip, as the client attaches them at every table.
  mj::snap::StillClock clock;
  mj::TableRewards rewards(data, clock);
  mj::TableInputView input(surface, surface, real, ids);
  std::unique_ptr<mj::StakeAreaWidgets> stakeArea;
  if (realPictures) stakeArea = mj::AttachStakeArea(rewards, data, surface, real, real.loader(), input);

  data.custom[0].seat = 2;
  surface.ClearTableTiles();
  surface.ResetTableAndBuildWall();
  surface.AnimateWallBuild();
  surface.ShowCompass();
  // Nicknames after the seats' winds as the compass shows them (own seat
  // bit 2: 西; left 北, top 东, right 南).
  const mj::SeatProfile players[4] = {
      Profile("雀友小明", "西风", "m3", 128600, "雀士", 3),
      Profile("清一色", "北风", "w2", 52000, "雀豪", 0),
      Profile("杠上开花", "东风", "m7", 1000000, "雀圣", 5),
      Profile("海底捞月", "南风", "w5", 8800, "新手", 1),
  };
  for (int p = 0; p < 4; ++p) surface.ShowSeatPanel(p, players[p]);
  surface.ShowReadyMark(1);
  surface.ShowReadyMark(3);
  surface.PushSysMsgLine(QStringLiteral("游戏将在15秒内开始"));

  bool saved = false;
  waits.onSleep = [&] {
    if (surface.Sai_Image(0)->isVisible()) saved = surface.grab().save(file);
  };
  std::array<std::int16_t, 4> dice{3, 5, 2, 6};
  surface.RollStartDice(0, dice);
  return saved;
}

// A table surface on 'screen' with the client's pictures (sketches when they
// are missing), its controls laid out and shown.
struct LookTable {
  mj::ClientData data;
  SketchPictures sketches;
  mj::AppPictures real;
  mj::PictureIds ids;
  SnapshotWaits waits;
  double r = 0.37;
  mj::TablePorts ports;
  std::unique_ptr<mj::TableSurface> surface;

  LookTable(QSize screen, bool realPictures) {
    const mj::WindowFit fit = mj::FitWindowToScreen(screen);
    mj::InitPictureIds(ids, fit.scale.x);
    ports.pictures = realPictures ? static_cast<mj::PictureSource *>(&real) : &sketches;
    ports.ids = &ids;
    ports.waits = &waits;
    ports.random = [this] {
      r = std::fmod(r * 7.13 + 0.29, 1.0);
      return r;
    };
    surface = std::make_unique<mj::TableSurface>(data, data.table, ports);
    surface->ApplyWindowFit(fit);
    surface->LayoutTableControls();
    surface->show();
    surface->LayoutTableControls2();
    data.custom[0].seat = 4;
    surface->ClearTableTiles();
    surface->ResetTableAndBuildWall();
    surface->ShowCompass();
  }
};

// The wind tile turned face up (own seat bit 4: 南), photographed at the
// flip's second wait.
bool SnapWind(QSize screen, const QString &file, bool realPictures) {
  LookTable t(screen, realPictures);
  bool saved = false;
  int waits = 0;
  t.waits.onSleep = [&] {
    if (++waits == 2) saved = t.surface->grab().save(file);
  };
  t.surface->FlipWindTile(2);
  return saved;
}

// Twenty-four discards of every seat laid by the discard rows' own rule,
// the faces running through the three suits.
bool SnapDiscards(QSize screen, const QString &file, bool realPictures) {
  LookTable t(screen, realPictures);
  constexpr int kPerSeat = 24;
  for (int side = 0; side < 4; ++side) {
    mj::SetSideSize(t.data.table, side, mj::DiscardTileSize(t.data.table.scale, side));
    for (int k = 0; k < kPerSeat; ++k) {
      const int img = side * kPerSeat + k;
      const int face = (k * 7 + side * 5) % 27;
      t.surface->ShowHandTile(img, 36 * side + 9 + face);
      mj::PlaceInDiscardRows(t.data, side, img);
    }
  }
  t.surface->SyncTiles();
  return t.surface->grab().save(file);
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
  const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
  QDir().mkpath(dir);
  // The client's own pictures beside the program; sketches when they are missing.
  const bool realPictures = mj::RegisterPictureResources(QCoreApplication::applicationDirPath());
  int rc = 0;
  // Writes one picture and says so; a failure sets the exit code.
  const auto write = [&rc](const QString &file, const std::function<bool(const QString &)> &snap) {
    if (snap(file)) {
      QTextStream(stdout) << "wrote " << file << "\n";
    } else {
      QTextStream(stderr) << "could not write " << file << "\n";
      rc = 1;
    }
  };
  if (argc > 2 && QString::fromLocal8Bit(argv[2]) == QStringLiteral("looks")) {
    for (const QSize screen : {QSize(1280, 1024), QSize(1024, 768), QSize(800, 600)}) {
      const QString w = QString::number(screen.width());
      for (const auto &[name, snap] : {std::pair{QStringLiteral("wind"), &SnapWind},
                                       std::pair{QStringLiteral("discards"), &SnapDiscards}}) {
        write(QDir(dir).filePath(QStringLiteral("table-%1-%2.png").arg(name, w)),
              [&, snap = snap](const QString &file) { return snap(screen, file, realPictures); });
      }
    }
    return rc;
  }
  for (const QSize screen : {QSize(1024, 768), QSize(800, 600)}) {
    write(QDir(dir).filePath(QStringLiteral("table-%1x%2.png").arg(screen.width()).arg(screen.height())),
          [&](const QString &file) { return Snap(screen, file, realPictures); });
  }
  return rc;
}
