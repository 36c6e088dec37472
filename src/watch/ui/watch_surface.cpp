/*
 * Connects the watched round to the widgets: the round functions change the shared data first, and
 * SyncTiles then brings the tile widgets in line with it. The word methods act on the labels
 * directly and need no sync.
 */
#include "watch/ui/watch_surface.h"

#include "watch/watch_round.h"

namespace mj {

void WatchSurface::DealTilesWatch(std::uint8_t seat, int count, const std::array<std::int16_t, 4> &tiles) {
  // The mj:: prefix is required, as the plain name would find this method instead of the free
  // function.
  mj::DealTilesWatch(data_, seat, count, tiles);
  surface_.SyncTiles();
}

void WatchSurface::DaPaiWatch(std::uint8_t seat, int tile) {
  mj::DaPaiWatch(data_, *this, seat, tile);
  surface_.SyncTiles();
}

void WatchSurface::ShowPlayerOperationWatch(std::int16_t op, std::uint8_t seat,
                                            const std::array<std::int16_t, 3> &tiles) {
  mj::ShowPlayerOperationWatch(data_, *this, op, seat, tiles);
  surface_.SyncTiles();
}

void WatchSurface::ShowWord(int p, int column) {
  PicLabel *anchor = surface_.Speak(p - 1);
  PicLabel *words = surface_.Words();
  if (anchor == nullptr || words == nullptr) return;
  const PicLabel *tou2 = surface_.Tou(2);
  const QRectF avatar = tou2 != nullptr ? QRectF(tou2->geometry()) : QRectF();
  const QPointF at = WatchSpeakAnchor(p, data_.table.scale.x, data_.table.scale.y, avatar);
  anchor->move(at.toPoint());
  words->move(QPointF(at.x() + 0.17 * anchor->width(), at.y() + 0.24 * anchor->height()).toPoint());
  // With a column outside 0 to 8 the label keeps its previous picture but is still shown. The
  // table is indexed by p itself, while Speak takes p - 1.
  if (column >= 0 && column <= 8) {
    const int id = ids_.WordPicId[static_cast<std::size_t>(p)][static_cast<std::size_t>(column)];
    words->SetPicture(pictures_.Picture(id), id);
  }
  words->show();
  words->raise();
}

void WatchSurface::HideWord(int p) {
  if (PicLabel *anchor = surface_.Speak(p - 1)) anchor->hide();
  if (PicLabel *words = surface_.Words()) words->hide();
}

}  // namespace mj
