#include "table/tile_blink.h"

#include "session/session_state.h"
#include "table/tile_pictures.h"

namespace mj {

void MiddleTileBlinkStep(SessionState &s, TilePictures &tiles) {
  if (s.BlinkCount <= 0) {
    tiles.SetVisible(s.CurTileImg, true);
    return;
  }
  --s.BlinkCount;
  if (const TilePicture *cur = tiles.at(s.CurTileImg)) tiles.SetVisible(s.CurTileImg, !cur->visible);
  if (s.BlinkImg > -1 && s.BlinkImg != s.CurTileImg) tiles.SetVisible(s.BlinkImg, true);
  s.BlinkImg = s.CurTileImg;
}

}  // namespace mj
