/*
 * Shows a discard: the tile leaves the player's concealed hand and its picture goes face up to the
 * middle of the table. DaPai records the tile and the seat, plays the voice and then branches,
 * because the own hand has known codes and may already have a clicked tile, while another seat
 * simply gives up its last entry. CurTileImg ends up naming the picture of a newly moved discard.
 */
#include "table/discard_display.h"

#include "session/client_data.h"
#include "session/hand_helpers.h"
#include "table/tile_moves.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDiscard, "mj.table.discard")

namespace mj {

namespace {

std::size_t I(int i) { return static_cast<std::size_t>(i); }

// The first concealed entry of the local player holding the tile, or -1.
int FindConcealed(const Player &me, int tile) {
  // With a count of 0 the last index lies below the first, the loop does not run and the result is
  // -1.
  const int last = std::min<int>(me.first + me.count, kHandEntries) - 1;
  for (int i = std::max<int>(me.first, 0); i <= last; ++i) {
    if ((me.hand[I(i)].tile & 0xFF) == (tile & 0xFF)) return i;
  }
  return -1;
}

void OwnDiscard(ClientData &d, int tile) {
  TableState &t = d.table;
  TilePictures &tp = t.tiles;
  Player &me = d.custom[0];
  ClaimState &c = d.claim;
  const QSize discard = DiscardTileSize(t.scale, 0);
  const QSize hand = HandTileSize(t.scale, 0);
  // The click already named this tile, so only the count drops.
  if (c.isMyClickMJ > 0 && (c.isMyClickMJ & 0xFF) == (tile & 0xFF)) {
    --me.count;
  } else if (const int i = FindConcealed(me, tile); i >= 0) {
    if (c.isMyClickMJ > 0) {
      SetSideSize(t, 0, discard);
      tp.ShowFace(d.session.CurTileImg, PicIndex(0, tile & 0xFF));
      SetSideSize(t, 0, hand);
      // The discard differs from the clicked tile, so the two trade places: the picture in
      // CurTileImg takes the discarded face, and the entry that held that tile takes the clicked
      // code.
      me.hand[I(i)].tile = c.isMyClickMJ;
      tp.ShowFace(me.hand[I(i)].img, PicIndex(kOwnHandBlock, c.isMyClickMJ & 0xFF));
    } else {
      const int img = me.hand[I(i)].img;
      d.session.CurTileImg = static_cast<std::int16_t>(img);
      SetSideSize(t, 0, discard);
      tp.ShowFace(img, PicIndex(0, tile & 0xFF));
      tp.MoveToMiddle(img, discard.width(), discard.height());
      tp.Back(img);
      SetSideSize(t, 0, hand);
      // Closes the gap: with first 0, count 14 and i 5, entries 6 to 13 move to 5 to 12. Entry 13
      // keeps a stale copy, which is why the sort below gets count - 1.
      for (int j = i; j <= me.first + me.count - 2; ++j) me.hand[I(j)] = me.hand[I(j + 1)];
      StandOwnRow(d, me.first, me.first + me.count - 2);
    }
    SortOwnHand(d, me.count - 1);
    --me.count;
  } else {
    qCWarning(lcDiscard) << "no concealed tile of the local player matches the discard" << tile;
  }
  // Cleared on each path, so that an old click cannot be matched against the next discard.
  c.isMyClickMJ = 0;
}

void OtherDiscard(ClientData &d, int pos, int tile) {
  TableState &t = d.table;
  TilePictures &tp = t.tiles;
  Player &pl = d.custom[I(pos)];
  const QSize discard = DiscardTileSize(t.scale, pos);
  SetSideSize(t, pos, discard);
  // The last concealed entry goes, whatever the tile; its picture gets the discarded face only
  // now.
  const int k = pl.first + pl.count - 1;
  if (pl.count <= 0 || k < 0 || k >= kHandEntries || !TilePictures::Valid(pl.hand[I(k)].img)) {
    qCWarning(lcDiscard) << "table position" << pos << "holds no concealed picture to discard";
    return;
  }
  const int img = pl.hand[I(k)].img;
  d.session.CurTileImg = static_cast<std::int16_t>(img);
  tp.ShowFace(img, PicIndex(pos, tile & 0xFF));
  tp.MoveToMiddle(img, discard.width(), discard.height());
  if (pos == 3) {
    tp.Back(img);
  } else {
    tp.Front(img);
  }
  --pl.count;
}

}  // namespace

QString PlayerVoiceCode(const UserDetail &who, const QString &ending) {
  return QStringLiteral("v") + who.voiceLang + who.voiceKind + QString::number(who.sex) +
         QString::number(who.voiceNo) + ending;
}

QString DiscardVoiceCode(const UserDetail &who, int tile) {
  if (!IsValidTile(tile & 0xFF)) return {};
  // The voice codes number these two suits the other way round from the tile codes; other suits
  // keep their number.
  int suit = TileSuit(tile);
  if (suit == SuitWan) {
    suit = SuitTong;
  } else if (suit == SuitTong) {
    suit = SuitWan;
  }
  return PlayerVoiceCode(who, QString::number(suit) + QString::number(TileRank(tile)));
}

void DaPai(ClientData &d, TileStepPorts &ports, std::uint8_t seat, int tile) {
  ports.WaitSeconds(0.05);
  d.table.CurTile = static_cast<std::int16_t>(tile);
  const int pos = TablePosition(d.custom[0].seat, seat);
  if (ports.SoundOn()) {
    const QString code = DiscardVoiceCode(d.Detail[I(pos)], tile);
    if (!code.isEmpty()) ports.PlayVoice(code);
  }
  d.table.LastTileByte = static_cast<std::uint8_t>(pos);
  if (!IsValidTile(tile & 0xFF)) {
    qCWarning(lcDiscard) << "discarded code that is no tile:" << tile;
    // OwnDiscard, which normally clears the click, is not reached for an invalid code.
    if (pos == 0) d.claim.isMyClickMJ = 0;
    return;
  }
  if (pos == 0) {
    OwnDiscard(d, tile);
  } else {
    OtherDiscard(d, pos, tile);
  }
}

}  // namespace mj
