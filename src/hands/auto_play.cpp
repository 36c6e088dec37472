/*
 * Answers an own prompt in one pass over a copy of the claim bar. The copy is read once, closed,
 * changed by the claim tried and written back at the end. Win, kong, pung and chow are tried in
 * that order, and OpSent together with the local flag acted stops the later ones once one stands.
 * If none stands a pass is sent, and a hand holding its extra tile then discards.
 */
#include "hands/auto_play.h"

#include "hands/claim_choosers.h"
#include "hands/claim_senders.h"
#include "hands/own_hand.h"
#include "session/hand_helpers.h"
#include "table/table_math.h"
#include "table/tile_moves.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAutoPlay, "mj.hands.autoplay")

namespace mj {

namespace {

std::int16_t R16(double v) { return static_cast<std::int16_t>(tablemath::RoundHalfEven(v)); }

// Sets the own seat's size for standing tiles, 48 by 78 at scale 1. The discard below borrows the
// same two fields, so it must call this again before the row is laid out.
void HandTileSize(TableState &t) {
  t.TileW[0] = R16(48 * t.scale.x);
  t.TileH[0] = R16(78 * t.scale.y);
}

}  // namespace

void AutoPlayStep(ClientData &d, AutoPlayState &ap, AutoPlayPorts &ports) {
  ClaimState &cl = d.claim;
  TableState &t = d.table;
  Player &me = d.custom[0];
  // The evaluator judges by its own copy of the seen tiles, so the copy is refreshed before the
  // first question to it.
  ap.eval.SeenTiles = d.commands.SeenTiles;
  ClaimBar bar = ports.ReadBar();
  for (int i = 0; i < 6; ++i) bar.Grey(i);
  // No button has index -1, so all six are hidden.
  bar.HideAllBut(-1);
  for (auto *choices : {&bar.chi, &bar.gang}) {
    for (ChoicePicture &c : *choices) c.visible = c.enabled = false;
  }
  bool acted = false;
  auto live = [&](int i) { return cl.OpAllowed[static_cast<std::size_t>(i)] == 2 && cl.OpSent == 0 && !acted; };
  // A claim counts once its frame is queued; otherwise the prompt stays open
  // for the next choice and the pass.
  auto claimed = [&](const char *what, std::int32_t queuedBefore, std::size_t voicesBefore) {
    // An unchanged count in the send ring means that no frame was queued. The voices are cut back
    // to their earlier number so that a dropped claim is not heard, and clearing OpSent and acted
    // lets the next claim or the pass go ahead.
    if (d.net.SendRing.Waiting() != queuedBefore) return;
    qCWarning(lcAutoPlay) << what << "favoured but no frame made; the step answers on";
    bar.voices.resize(voicesBefore);
    cl.OpSent = 0;
    acted = false;
  };
  auto voice = [&](const char *ending) { bar.voices.push_back(OwnClaimVoice(d, ending)); };

  if (live(3) && cl.OpCount > 9) {
    cl.OpSent = -1;
    acted = true;
    voice("09");
    HandTileSize(t);
    // With 13 tiles (13 - 2) % 3 is 2: the winning tile is not yet in the hand, so its picture is
    // set to the right of the last one. With 14 the remainder is 0 and nothing moves.
    if ((me.count - 2) % 3 != 0) {
      const int last = me.first + me.count - 1;
      const TilePicture *lastPic =
          last >= 0 && last < kHandEntries ? t.tiles.at(me.hand[static_cast<std::size_t>(last)].img) : nullptr;
      const int img = d.session.CurTileImg;
      if (lastPic != nullptr && TilePictures::Valid(img)) {
        t.tiles.Move(img, lastPic->rect.left() + t.TileW[0], me.y0, t.TileW[0], t.TileH[0]);
        const int face = PicIndex(0, t.CurTile);
        if (face >= 0) t.tiles.ShowFace(img, face);
      }
    }
    SendHu(d);
  }
  // FindGangCandidates comes first and also stores the candidates. True means that a lone special
  // tile is the only one, and then no kong is made.
  if (live(2) && !FindGangCandidates(d) && ap.eval.ShouldGang(me, ap.special)) {
    const std::int32_t queued = d.net.SendRing.Waiting();
    const std::size_t voices = bar.voices.size();
    cl.OpSent = -1;
    acted = true;
    // The concealed search compares entries i and i + 3, so equal tiles must stand side by side
    // first.
    if ((cl.OpMask & OpConcealedGang) != 0) SortOwnHand(d, me.count);
    ChooseBu(d, bar);
    claimed("kong", queued, voices);
  }
  if (live(1) && ap.eval.ShouldClaim(me, ap.special, 2, t.CurTile)) {
    const std::int32_t queued = d.net.SendRing.Waiting();
    const std::size_t voices = bar.voices.size();
    cl.OpSent = -1;
    acted = true;
    voice("02");
    SendPeng(d, ap.eval.BestClaim);
    claimed("pung", queued, voices);
  }
  if (live(0) && ap.eval.ShouldClaim(me, ap.special, 1, t.CurTile)) {
    const std::int32_t queued = d.net.SendRing.Waiting();
    const std::size_t voices = bar.voices.size();
    cl.OpSent = -1;
    acted = true;
    voice("01");
    cl.ChiPair[0] = ap.eval.BestClaim;
    cl.ChiPair[1] = ap.eval.BestClaim2;
    SendChi(d, ap.eval.BestClaim, ap.eval.BestClaim2);
    claimed("chow", queued, voices);
  }
  // acted stays false after a pass, so the discard below can still follow.
  if (cl.OpSent == 0) {
    SendPass(d);
    cl.OpSent = -1;
  }
  // 14 tiles pass this test and 13 do not. A count of -1 would also leave remainder 0, which the
  // last condition rules out.
  if (cl.NoAutoDiscard == 0 && !acted && (me.count - 2) % 3 == 0 && me.count > 0) {
    int tile = ap.eval.ChooseDiscard(me, ap.special) & 0xFF;
    const int first = me.first;
    const int last = std::min<int>(me.first + me.count - 1, kHandEntries - 1);
    int k = -1;
    for (int i = std::max(first, 0); i <= last; ++i) {
      if ((me.hand[static_cast<std::size_t>(i)].tile & 0xFF) == tile) {
        k = i;
        break;
      }
    }
    // A choice that is not in the hand falls back to the last tile.
    if (k < 0) {
      k = last;
      tile = me.hand[static_cast<std::size_t>(k)].tile & 0xFF;
    }
    const int img = me.hand[static_cast<std::size_t>(k)].img;
    // The picture is noted before the hand closes up, because entry k is overwritten below.
    d.session.CurTileImg = static_cast<std::int16_t>(img);
    SendDiscard(d, tile);
    t.LastTileByte = 0;
    cl.isMyClickMJ = static_cast<std::int16_t>(tile & 0xFF);
    t.TileW[0] = R16(36 * t.scale.x);
    t.TileH[0] = R16(50 * t.scale.y);
    // A picture that is missing is not moved.
    if (TilePictures::Valid(img)) {
      const int face = PicIndex(0, tile);
      if (face >= 0) t.tiles.ShowFace(img, face);
      t.tiles.MoveToMiddle(img, t.TileW[0], t.TileH[0]);
      t.tiles.Back(img);
    } else {
      qCWarning(lcAutoPlay) << "the discarded tile has no picture";
    }
    HandTileSize(t);
    // With k 5 and last 13, entries 6 to 13 move to 5 to 12. Entry 13 keeps a stale copy, so the
    // row and the sort below are given one tile fewer.
    for (int j = k; j <= last - 1; ++j) me.hand[static_cast<std::size_t>(j)] = me.hand[static_cast<std::size_t>(j + 1)];
    StandOwnRow(d, first, last - 1);
    SortOwnHand(d, me.count - 1);
  }
  cl.OpAllowed.fill(0);
  ports.ApplyBar(bar);
}

}  // namespace mj
