#include "table/tile_blink.h"

#include "session/session_state.h"
#include "table/tile_pictures.h"

namespace mj {

void MiddleTileBlinkStep(SessionState &s, TilePictures &tiles) {
  if (s.BlinkCount > 0) {
    --s.BlinkCount;
    if (const TilePicture *cur = tiles.at(s.CurTileImg)) tiles.SetVisible(s.CurTileImg, !cur->visible);
  } else {
    tiles.SetVisible(s.CurTileImg, true);
  }
  // The last blink may have hidden a tile that another has since taken the
  // middle from (a discard right after it): it is shown again either way.
  if (s.BlinkImg > -1 && s.BlinkImg != s.CurTileImg) tiles.SetVisible(s.BlinkImg, true);
  s.BlinkImg = s.CurTileImg;
}

}  // namespace mj
