#include "app/app_hooks.h"

#include "hands/auto_play.h"
#include "hands/timeout_action.h"
#include "platform/app_folders.h"
#include "table/round_state.h"

#include <QFile>

namespace mj {

void AppHooks::DeleteScoreHistory() {
  const QString path = WritableFolder() + QStringLiteral("/info.mh");
  if (QFile::exists(path)) QFile::remove(path);
}

namespace {

class AppAutoPlayPorts : public AutoPlayPorts {
 public:
  explicit AppAutoPlayPorts(TableSurface &surface) : surface_(surface) {}
  void CloseClaimButtons() override { surface_.CloseClaimButtons(); }

 private:
  TableSurface &surface_;
};

}  // namespace

void AppHooks::AutoPlayStep() {
  AppAutoPlayPorts ports(form_.surface());
  mj::AutoPlayStep(d_, d_.autoPlay, ports);
  form_.surface().SyncTiles();
}

void AppHooks::TimeoutAction() {
  mj::TimeoutAction(d_);
  TableSurface &t = form_.surface();
  t.CloseClaimButtons();
  for (int i = 0; i < 5; ++i) {
    if (PicLabel *g = t.Gang(i)) g->setEnabled(false), g->hide();
  }
  for (int i = 0; i < 6; ++i) {
    if (PicLabel *c = t.Chi(i)) c->setEnabled(false), c->hide();
  }
  t.SyncTiles();
}

void AppHooks::BlinkStep() {
  SessionState &s = d_.session;
  TableSurface &t = form_.surface();
  // The tile in the middle of the table.
  TilePictures &tiles = d_.table.tiles;
  if (s.BlinkCount > 0) {
    --s.BlinkCount;
    if (const TilePicture *cur = tiles.at(s.CurTileImg)) tiles.SetVisible(s.CurTileImg, !cur->visible);
    if (s.BlinkImg > -1 && s.BlinkImg != s.CurTileImg) tiles.SetVisible(s.BlinkImg, true);
    s.BlinkImg = s.CurTileImg;
  } else {
    tiles.SetVisible(s.CurTileImg, true);
  }
  t.SyncTiles();
  // The chat-log button shows its two pictures in turn, ending on the
  // lit one; the period after restores the plain one.
  int btn = 2;
  if (s.ChatBlinkCount > 0) {
    --s.ChatBlinkCount;
    btn = s.ChatBlinkCount % 2 == 0 ? 3 : 2;
  }
  if (PicLabel *chat = t.AnNiu(1)) {
    const int id = ids_.BtnPicId[static_cast<std::size_t>(btn)];
    chat->SetPicture(pictures_.Picture(id), id);
  }
}

}  // namespace mj
