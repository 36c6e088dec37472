#include "app/app_hooks.h"

#include "hands/auto_play.h"
#include "hands/ui/claim_input.h"
#include "hands/timeout_action.h"
#include "platform/app_folders.h"
#include "session/chat_relay.h"
#include "session/regular_file.h"
#include "table/round_state.h"
#include "table/tile_blink.h"


namespace mj {

QString AppHooks::ScoreHistoryPath() { return WritableFolder() + QStringLiteral("/info.mh"); }

void AppHooks::DeleteScoreHistory() {
  // The name goes, whatever it is; a link's target is left alone.
  RemoveOwnFile(ScoreHistoryPath());
}

void AppHooks::AutoPlayStep() {
  ClaimInput *bar = form_.claimInput();
  if (bar == nullptr) return;  // no table laid out: no prompt to answer
  mj::AutoPlayStep(d_, d_.autoPlay, *bar);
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
  TableSurface &t = form_.surface();
  // The tile in the middle of the table.
  MiddleTileBlinkStep(d_.session, d_.table.tiles);
  t.SyncTiles();
  // The chat-log button's picture of this step.
  const int btn = ChatButtonBlinkStep(d_.session.ChatBlinkCount);
  if (PicLabel *chat = t.AnNiu(1)) {
    const int id = ids_.BtnPicId[static_cast<std::size_t>(btn)];
    chat->SetPicture(pictures_.Picture(id), id);
  }
}

}  // namespace mj
