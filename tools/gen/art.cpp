/*
 * Turns a picture id into an image by passing it to the first routine that knows it: tile ids go
 * straight to DrawTile, other ids run along kPainters until one returns a non-null image, and
 * DrawAnimation comes last. DrawFrames hands out that same animation whole, and FrameDelayMs
 * answers from the id alone.
 */
#include "art.h"

#include "art_extra.h"
#include "art_people.h"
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
    DrawAvatar,      DrawEmoticonIcon,  DrawExtraPicture,
};
}  // namespace

QImage Draw(int id, QSize size, int scale) {
  if (size.isEmpty() || scale < 1) return {};
  // Tiles are numbered from zero here, so 201 becomes 0 and 380 becomes 179. A null tile is
  // returned as it is, without asking the painters.
  if (id >= kFirstTileId && id <= kLastTileId) return DrawTile(id - kFirstTileId, size, scale);
  for (Painter paint : kPainters) {
    QImage img = paint(id, size, scale);
    if (!img.isNull()) return img;
  }
  // An animated picture stands still on its first frame.
  std::vector<QImage> frames = DrawAnimation(id, size, scale);
  return frames.empty() ? QImage() : frames.front();
}

int FrameDelayMs(int id) {
  if (id == 420) return 80;
  if (id >= 668 && id <= 685) return 100;
  return 0;
}

std::vector<QImage> DrawFrames(int id, QSize size, int scale) {
  if (size.isEmpty() || scale < 1) return {};
  return DrawAnimation(id, size, scale);
}


}  // namespace art
