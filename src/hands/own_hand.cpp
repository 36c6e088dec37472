/*
 * Turns pointer events on tile pictures into changes of the local hand. PressTilePicture filters a
 * press, then passes a click on an own tile to DiscardClicked or treats a right click elsewhere as
 * a pass, and reports the widget work in a TilePressResult. A discard moves the picture and closes
 * the row at once but leaves me.count unchanged.
 */
#include "hands/own_hand.h"

#include "hands/claim_senders.h"
#include "session/client_data.h"
#include "session/hand_helpers.h"
#include "table/tile_moves.h"
#include "table/wall.h"

namespace mj {

namespace {

std::size_t I(int i) { return static_cast<std::size_t>(i); }

// True with 14, 11, 8, 5 or 2 concealed tiles, false with 13 or 10.
bool OwnDiscardTurn(const Player &me) { return (me.count - 2) % 3 == 0; }

void DiscardClicked(ClientData &d, int img, TilePressResult &r) {
  SessionState &s = d.session;
  TableState &t = d.table;
  TilePictures &tp = t.tiles;
  Player &me = d.custom[0];
  s.PromptPhase = 2;
  s.TimeoutCount = 0;
  // PressTilePicture discards only while MyTurn is nonzero, so clearing it stops a second click
  // from discarding again.
  d.MyTurn = 0;
  s.CountdownOn = false;
  s.CountdownSecs = s.CountdownStart;
  r.hideCountdown = true;
  if (d.claim.OpSent == 0) r.passSent = SendPass(d);
  r.closeClaimButtons = true;

  const int k = FindHandByImage(me, img);
  const int tile = me.hand[I(k)].tile;
  const QSize discard = DiscardTileSize(t.scale, 0);
  const QSize hand = HandTileSize(t.scale, 0);
  SetSideSize(t, 0, discard);
  tp.ShowFace(img, PicIndex(0, tile & 0xFF));
  if (OwnDiscardTurn(me)) {
    SendDiscard(d, tile);
    d.MyTurn = 0;
  }
  d.session.CurTileImg = static_cast<std::int16_t>(img);
  t.LastTileByte = 0;
  d.claim.isMyClickMJ = static_cast<std::int16_t>(tile & 0xFF);
  tp.MoveToMiddle(img, discard.width(), discard.height());
  tp.Back(img);
  SetSideSize(t, 0, hand);
  // With first 4, count 14 and k = 6, entries 7 .. 17 move to 6 .. 16 and 17 keeps a stale copy.
  // As count still includes that copy, the two calls below are given a row shorter by one.
  for (int j = k; j <= me.first + me.count - 2; ++j) me.hand[I(j)] = me.hand[I(j + 1)];
  StandOwnRow(d, me.first, me.first + me.count - 2);
  SortOwnHand(d, me.count - 1);
  r.discarded = true;
}

}  // namespace

void SendDiscard(ClientData &d, int tile) {
  MsgInfo rec;
  rec.cmd = 2;
  rec.seat = d.custom[0].seat;
  // Keeps the low twelve bits and adds the flag: tile 0x25 goes out as 0x4025.
  rec.Value[3] = static_cast<std::int16_t>((tile & 0xFFF) | TileDiscardFlag);
  SendMsg(d, rec);
}

TilePressResult PressTilePicture(ClientData &d, int img, bool rightButton, bool passShown) {
  TilePressResult r;
  SessionState &s = d.session;
  if (s.PromptPhase == 3) return r;
  if (s.ZhahuShown != 0) {
    s.ZhahuShown = 0;
    r.hideZhahu = true;
  }
  if (s.LoggedIn == 0) return r;
  const Player &me = d.custom[0];
  const bool own = IsHandImage(me, img);
  if (own && d.MyTurn != 0) {
    DiscardClicked(d, img, r);
    return r;
  }
  if (rightButton && passShown && !own) {
    r.closeClaimButtons = true;
    // On the own discard turn the countdown keeps running after a pass.
    if (!OwnDiscardTurn(me)) {
      s.CountdownSecs = s.CountdownStart;
      s.CountdownOn = false;
      r.hideCountdown = true;
    }
    r.passSent = SendPass(d);
  }
  return r;
}

bool HoverTilePicture(ClientData &d, int img) {
  Player &me = d.custom[0];
  TilePictures &tp = d.table.tiles;
  const TilePicture *p = tp.at(img);
  if (p == nullptr) return false;
  const bool live = d.IsWatching == 0 && d.table.ButtonFlags[2] && p->rect.top() >= me.y0 - kChosenTileRise;
  if (!live || !IsHandImage(me, img)) return false;
  // A tile already raised stays where it is, so repeated pointer moves do not lift it further.
  if (p->rect.top() == me.y0) {
    for (int j = me.first; j <= me.first + me.count - 1 && j < kHandEntries; ++j) {
      const int other = me.hand[I(j)].img;
      if (const TilePicture *o = tp.at(other); o != nullptr && o->rect.top() == me.y0 - kChosenTileRise) {
        tp.Move(other, o->rect.left(), me.y0, o->rect.width(), o->rect.height());
      }
    }
    const QRectF r = tp.at(img)->rect;
    tp.Move(img, r.left(), me.y0 - kChosenTileRise, r.width(), r.height());
  }
  return true;
}

}  // namespace mj
