/*
 * Finds the chows and kongs the own hand can make and either sends the one possible claim or lays
 * out pictures to choose from. ChooseChi, ChooseGang and ChooseBu change only the client data and
 * the ClaimBar they are given; the caller applies the bar to the widgets. Candidates are hand
 * indexes kept in ChiPair and GangCand, so they hold only until the hand is sorted or changed
 * again. The searches compare neighbouring entries and therefore need a sorted hand. A single
 * claim that could not be sent starts the countdown again.
 */
#include "hands/claim_choosers.h"

#include "hands/claim_senders.h"
#include "session/client_data.h"
#include "session/hand_helpers.h"
#include "table/discard_display.h"
#include "table/table_math.h"
#include "table/tile_moves.h"

#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcChoosers, "mj.hands.choosers")

namespace mj {

namespace {

std::size_t I(int i) { return static_cast<std::size_t>(i); }
// Only the low byte names the tile in these comparisons, so 0x135 and 0x35 count as equal.
int Low(int tile) { return tile & 0xFF; }
int Rounded(double v) { return tablemath::RoundHalfEven(v); }

// The last concealed index of the own hand that lies inside the hand.
int LastConcealed(const Player &me) { return std::min(me.first + me.count - 1, kHandEntries - 1); }

// Zero entries in canGang are empty places and never match.
bool InCanGang(const ClientData &d, int tile) {
  return std::any_of(d.claim.canGang.begin(), d.claim.canGang.end(),
                     [&](std::int16_t g) { return g != 0 && Low(g) == Low(tile); });
}

// A special code of 0 or less means there is none, and nothing matches it.
bool IsSpecialCode(int tile, int special) { return special > 0 && Low(tile) == Low(special); }

// The choice picture's size: 0.8 of the own-hand tile as TileW/TileH(0)
// stand, whole pixels.
QSizeF ChoiceSize(const ClientData &d) {
  // A 48 by 78 tile gives 38.4 by 62.4, rounded to 38 by 62.
  return QSizeF(Rounded(0.8 * d.table.TileW[0]), Rounded(0.8 * d.table.TileH[0]));
}

// The face is not set here; the callers fill picIndex themselves.
void ShowChoice(ChoicePicture &c, const QRectF &rect) {
  c.rect = rect;
  c.visible = true;
  c.front = true;
  c.enabled = true;
}

}  // namespace

QString OwnClaimVoice(const ClientData &d, const char *ending) {
  return PlayerVoiceCode(d.Detail[0], QString::fromLatin1(ending));
}

// The seconds go back to their full start value. ShowClaimCountdown leaves them alone, so a
// countdown started again after this runs its whole length.
void StopClaimCountdown(ClientData &d, ClaimBar &bar) {
  d.session.CountdownSecs = d.session.CountdownStart;
  d.session.CountdownOn = false;
  bar.countdown = CountdownShow::Hide;
}

void ShowClaimCountdown(ClientData &d, ClaimBar &bar) {
  d.session.CountdownOn = true;
  bar.countdown = CountdownShow::Show;
}

namespace {
void SetOwnHandEnabled(ClientData &d, bool enabled) {
  const Player &me = d.custom[0];
  for (int i = std::max<int>(me.first, 0); i <= LastConcealed(me); ++i) {
    // Entries without a picture give null and are passed over.
    if (TilePicture *p = d.table.tiles.at(me.hand[I(i)].img)) p->enabled = enabled;
  }
}
}  // namespace

void DisableOwnHand(ClientData &d) { SetOwnHandEnabled(d, false); }
void EnableOwnHand(ClientData &d) { SetOwnHandEnabled(d, true); }

// ------------------------------------------------------------------ chi

namespace {
// The run of the claimed suit among the concealed tiles after the special
// copies: its first and last index, lo -1 when the suit is absent.
std::pair<int, int> SuitRun(const Player &me, int tile) {
  const int last = LastConcealed(me);
  int lo = -1;
  // The search starts behind the special copies, so these are not offered for a chow. It depends
  // on specialCount being up to date.
  for (int i = std::max<int>(me.first + me.specialCount, 0); i <= last; ++i) {
    if (TileSuit(me.hand[I(i)].tile) == TileSuit(tile)) {
      lo = i;
      break;
    }
  }
  // When the suit is absent hi stays -1 like lo, and the loop below does not start.
  int hi = lo;
  while (lo >= 0 && hi + 1 <= last && TileSuit(me.hand[I(hi + 1)].tile) == TileSuit(tile)) ++hi;
  return {lo, hi};
}
}  // namespace

// Turns ranks into hand indexes by running totals: lo + total[x] - 1 is the last tile of rank x.
// With ranks 3, 4, 4, 6 from index 5 and a claimed 5, the totals at 3, 4 and 6 are 1, 3 and 4. The
// pairs are then {5, 7} for 3-4 and {7, 8} for 4-6; 6-7 fails because no 7 is held.
std::vector<std::array<int, 2>> ChiCandidates(const ClientData &d, int tile) {
  std::vector<std::array<int, 2>> pairs;
  const Player &me = d.custom[0];
  const std::pair<int, int> run = SuitRun(me, tile);
  const int lo = run.first;
  const int hi = run.second;
  // One tile of the suit cannot make a pair.
  if (lo < 0 || hi - lo <= 0) return pairs;
  std::array<int, 10> v{};
  for (int i = lo; i <= hi; ++i) {
    const int r = TileRank(me.hand[I(i)].tile);
    if (r >= 1 && r <= 9) ++v[I(r)];
  }
  std::array<int, 10> total{};
  for (int x = 1; x <= 9; ++x) total[I(x)] = total[I(x - 1)] + v[I(x)];
  const int r = TileRank(tile);
  const auto add = [&](int x, int y) {
    if (x < 1 || y > 9 || v[I(x)] == 0 || v[I(y)] == 0) return;
    pairs.push_back({lo + total[I(x)] - 1, lo + total[I(y)] - 1});
  };
  // The claimed tile is tried as the highest, the middle and the lowest of the run. A 1 can only
  // be the lowest and a 9 only the highest, so there are at most three pairs, which fill the six
  // pictures.
  if (r >= 3) add(r - 2, r - 1);
  if (r >= 2 && r <= 8) add(r - 1, r + 1);
  if (r <= 7) add(r + 1, r + 2);
  return pairs;
}

void ChooseChi(ClientData &d, int tile, ClaimBar &bar) {
  static constexpr int kW[4] = {48, 35, 37, 35};
  static constexpr int kH[4] = {78, 66, 50, 66};
  TableState &t = d.table;
  // The sizes are set before anything else because ChoiceSize below derives the pictures from seat
  // 0's entry.
  for (std::size_t s = 0; s < 4; ++s) {
    t.TileW[s] = static_cast<std::int16_t>(Rounded(kW[s] * t.scale.x));
    t.TileH[s] = static_cast<std::int16_t>(Rounded(kH[s] * t.scale.y));
  }
  Player &me = d.custom[0];
  SortOwnHand(d, me.count);
  // SortHand has counted the special copies among the concealed tiles.
  const auto [lo, hi] = SuitRun(me, tile);
  if (lo < 0 || hi - lo <= 0) {
    // Nothing can be sent: the countdown, stopped by the button, runs again
    // so that the prompt is answered by the automatic pass.
    qCInfo(lcChoosers) << "no chow: fewer than two tiles of the claimed suit; the countdown runs again";
    ShowClaimCountdown(d, bar);
    return;
  }
  const auto pairs = ChiCandidates(d, tile);
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    // Pair k lies at 2k and 2k + 1, the order in which the pictures below are numbered.
    d.claim.ChiPair[2 * k] = static_cast<std::int16_t>(pairs[k][0]);
    d.claim.ChiPair[2 * k + 1] = static_cast<std::int16_t>(pairs[k][1]);
  }
  // Two tiles of the suit need not make a pair: 1 and 2 against a claimed 9 give none. The code
  // then goes on below, shows no picture and lets the countdown run.
  if (pairs.size() == 1) {
    bar.op[0].visible = false;
    if (!SendChi(d, d.claim.ChiPair[0], d.claim.ChiPair[1])) ShowClaimCountdown(d, bar);
    return;
  }
  for (BarButton &b : bar.op) {
    b.visible = false;
    b.enabled = false;
  }
  const QSizeF size = ChoiceSize(d);
  const QRectF op0 = bar.op[0].rect;
  const QRectF op1 = bar.op[1].rect;
  for (int k = 0; k < 2 * static_cast<int>(pairs.size()); ++k) {
    ChoicePicture &c = bar.chi[I(k)];
    c.picIndex = PicIndex(kOwnHandBlock, me.hand[I(d.claim.ChiPair[I(k)])].tile);
    // Each pair takes one row of two pictures, and each further row stands 0.8 of a height higher,
    // 49.6 for a height of 62, so the rows overlap.
    ShowChoice(c, QRectF(op1.left() + (k % 2) * size.width(), op0.top() - (k / 2) * 0.8 * size.height(), size.width(),
                         size.height()));
  }
  ShowClaimCountdown(d, bar);
}

// ----------------------------------------------------------------- gang

std::vector<GangCandidate> GangCandidates(const ClientData &d, GangSearch who) {
  std::vector<GangCandidate> out;
  const Player &me = d.custom[0];
  const int f = std::max<int>(me.first, 0);
  const int last = LastConcealed(me);
  const std::int16_t mask = d.claim.OpMask;
  // Only the gang button's search is held to the tiles listed in canGang.
  const bool listed = who == GangSearch::Gang;
  if (mask & OpAddedGang) {
    // The melds lie in the hand array from index 1 in steps of three, so j is the first tile of
    // each.
    for (int j = 1; j <= me.meldEnd - 5 && IsHandIndex(j); j += 3) {
      if (me.hand[I(j)].state != StatePeng) continue;
      for (int i = f; i <= last; ++i) {
        if (me.hand[I(i)].tile != me.hand[I(j)].tile) continue;
        // One index per pung is enough, so the search goes on with the next meld.
        if (!listed || InCanGang(d, me.hand[I(i)].tile)) out.push_back({i, GangKind::Added});
        break;
      }
    }
  }
  if (mask & OpExposedGang) {
    for (int i = f; i + 2 <= last; ++i) {
      const int t = me.hand[I(i)].tile;
      // In a sorted hand equal tiles at i and i + 2 mean three of a kind. Only one kind can match
      // the claimed tile, hence the break.
      if (t == me.hand[I(i + 2)].tile && Low(t) == Low(d.table.CurTile)) {
        if (!listed || InCanGang(d, t)) out.push_back({i, GangKind::Exposed});
        break;
      }
    }
  }
  if (mask & OpConcealedGang) {
    // No break here, since a hand can hold several fours of a kind and each is a candidate.
    for (int i = f; i + 3 <= last; ++i) {
      const int t = me.hand[I(i)].tile;
      if (t != me.hand[I(i + 3)].tile) continue;
      // Both buttons leave out four special tiles; only the Finder search keeps them.
      if (who != GangSearch::Finder && (IsSpecialCode(t, d.SpecialTile) || IsSpecialCode(t, d.commands.SpecialTile2))) {
        continue;
      }
      if (!listed || InCanGang(d, t)) out.push_back({i, GangKind::Concealed});
    }
  }
  return out;
}

// p is an index into the own hand, not a tile code. The result tells the caller whether to start
// the countdown again.
bool SendGangOfKind(ClientData &d, GangKind kind, int p) {
  switch (kind) {
    case GangKind::Added: return SendAddedGang(d, p);
    case GangKind::Exposed: return SendExposedGang(d, p);
    case GangKind::Concealed: return SendConcealedGang(d, p);
  }
  return false;
}

namespace {

void StoreCandidates(ClientData &d, const std::vector<GangCandidate> &cands) {
  // Candidates beyond the array are dropped, and entries past the number found keep their old
  // values.
  for (std::size_t n = 0; n < cands.size() && n < d.claim.GangCand.size(); ++n) {
    d.claim.GangCand[n] = static_cast<std::int16_t>(cands[n].index);
  }
}

void ChooseKong(ClientData &d, ClaimBar &bar, bool gang) {
  const auto cands = GangCandidates(d, gang ? GangSearch::Gang : GangSearch::Bu);
  StoreCandidates(d, cands);
  const Player &me = d.custom[0];
  // The pictures take their faces during the search.
  for (std::size_t n = 0; n < cands.size() && n < bar.gang.size(); ++n) {
    bar.gang[n].picIndex = PicIndex(kOwnHandBlock, me.hand[I(cands[n].index)].tile);
  }
  // In this phase the bu button sends the first candidate at once, without a choice, a voice or a
  // countdown. AutoPlayStep sees from the send ring whether a frame was made.
  if (!gang && d.session.PromptPhase == 3) {
    if (!cands.empty()) SendGangOfKind(d, cands[0].kind, d.claim.GangCand[0]);
    return;
  }
  if (cands.size() == 1) {
    bar.op[2].visible = false;
    const GangKind kind = cands[0].kind;
    if (!SendGangOfKind(d, kind, d.claim.GangCand[0])) {
      ShowClaimCountdown(d, bar);
      return;
    }
    // The voice is added only after a successful send: 05 for bu, 04 for a concealed kong and 03
    // for the other kinds.
    bar.voices.push_back(OwnClaimVoice(d, !gang ? "05" : kind == GangKind::Concealed ? "04" : "03"));
    if (gang) DisableOwnHand(d);
    return;
  }
  // With none or several candidates only the pressed button stays visible, index 2 for gang and 5
  // for bu.
  bar.HideAllBut(gang ? 2 : 5);
  const QSizeF size = ChoiceSize(d);
  const QRectF op0 = bar.op[0].rect;
  const QRectF op3 = bar.op[3].rect;
  for (std::size_t k = 0; k < cands.size() && k < bar.gang.size(); ++k) {
    ShowChoice(bar.gang[k], QRectF(op3.left(), op0.top() - static_cast<double>(k) * 0.8 * size.height(), size.width(),
                                   size.height()));
  }
  // Choosing gets half the start time in whole seconds, so 15 gives 7. It must be set before the
  // countdown is shown, which keeps the seconds as they stand.
  d.session.CountdownSecs = static_cast<std::int16_t>(d.session.CountdownStart / 2);
  ShowClaimCountdown(d, bar);
}

}  // namespace

void ChooseGang(ClientData &d, ClaimBar &bar) { ChooseKong(d, bar, true); }
void ChooseBu(ClientData &d, ClaimBar &bar) { ChooseKong(d, bar, false); }

// Returns true only when the sole candidate is a special tile held once. With two special tiles,
// or any other candidate beside it, the result is false, though the candidates are stored all the
// same.
bool FindGangCandidates(ClientData &d) {
  Player &me = d.custom[0];
  int specials = 0;
  int firstSpecial = -1;
  for (int i = std::max<int>(me.first, 0); i <= LastConcealed(me); ++i) {
    if (!IsSpecialCode(me.hand[I(i)].tile, d.SpecialTile)) continue;
    if (firstSpecial < 0) firstSpecial = i;
    ++specials;
  }
  // A hand of fewer than six tiles leaves GangCand untouched.
  if (me.count < 6) return false;
  auto cands = GangCandidates(d, GangSearch::Finder);
  bool result = false;
  if ((d.claim.OpMask & OpAddedGang) && firstSpecial >= 0) {
    // The special tile goes in last, behind the ordinary candidates, so a caller that takes the
    // first entry prefers those.
    cands.push_back({firstSpecial, GangKind::Added});
    result = cands.size() == 1 && specials < 2;
  }
  StoreCandidates(d, cands);
  return result;
}

}  // namespace mj
