#include "art.h"

#include "art_tiles.h"
#include "art_ui.h"

namespace art {

namespace {
constexpr int kFirstTileId = 201;
constexpr int kLastTileId = 380;

using Painter = QImage (*)(int, QSize, int);
// Asked in turn; each answers only for its own ids.
constexpr Painter kPainters[] = {
    DrawClaimButton, DrawDice,          DrawCompass,      DrawWordBubble,
    DrawBadge,       DrawButtonPicture, DrawPanelPicture, DrawMiscPicture,
};
}  // namespace

QImage Draw(int id, QSize size, int scale) {
  if (size.isEmpty() || scale < 1) return {};
  if (id >= kFirstTileId && id <= kLastTileId) return DrawTile(id - kFirstTileId, size, scale);
  for (Painter paint : kPainters) {
    QImage img = paint(id, size, scale);
    if (!img.isNull()) return img;
  }
  return {};
}

std::vector<QImage> DrawFrames(int, QSize, int) { return {}; }

QImage DrawNamed(const QString &, QSize, int) { return {}; }

const std::vector<NamedPicture> &NamedPictures() {
  static const std::vector<NamedPicture> names;
  return names;
}

}  // namespace art
