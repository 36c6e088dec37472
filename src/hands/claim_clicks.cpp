/*
 * Turns a click on a claim button, on a choice picture or with the right button into at most one
 * answer to the prompt. Each handler checks its guard first, stops the countdown where the answer
 * ends the wait, then calls a sender or a chooser and records the new look in the ClaimBar. The
 * handlers share PromptPhase, which blocks a second button answer, and the ChiPair and GangCand
 * slots, which link the pictures to hand indexes. A claim whose sender refuses starts the
 * countdown again.
 */
#include "hands/claim_clicks.h"

#include "hands/claim_choosers.h"
#include "hands/claim_senders.h"
#include "session/client_data.h"
#include "table/tile_moves.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcClicks, "mj.hands.clicks")

namespace mj {

namespace {

std::size_t I(int i) { return static_cast<std::size_t>(i); }

// True for 14, 11, 8, 5 or 2 concealed tiles, when a discard is still owed; 13 gives 11 % 3 = 2
// and is false.
bool OwnDiscardTurn(const ClientData &d) { return (d.custom[0].count - 2) % 3 == 0; }

void ZhahuDown(ClientData &d, ClaimBar &bar) {
  if (d.session.ZhahuShown == 0) return;
  d.session.ZhahuShown = 0;
  bar.zhahuDown = true;
}

void ClearAllowed(ClientData &d) { d.claim.OpAllowed.fill(0); }

// The pass of the pass button and of the right button.
void PassSteps(ClientData &d, ClaimBar &bar) {
  // On the own discard turn a pass only declines the offer, so the countdown keeps running for the
  // discard.
  if (!OwnDiscardTurn(d)) StopClaimCountdown(d, bar);
  if (d.claim.OpSent == 0) SendPass(d);
}

// A claim that ended up sending nothing lets the countdown run again from
// its start, so the automatic pass answers the prompt.
void RestartIfUnsent(ClientData &d, ClaimBar &bar, bool sent, const char *what) {
  if (sent) return;
  qCInfo(lcClicks) << what << "sent nothing; the countdown runs again";
  d.session.CountdownSecs = d.session.CountdownStart;
  ShowClaimCountdown(d, bar);
}

}  // namespace

bool OperationClick(ClientData &d, int index, ClaimBar &bar) {
  SessionState &s = d.session;
  if (index < 0 || index > 5) return false;
  // OpAllowed must be 2 for this button, and a PromptPhase above 0 means an earlier click already
  // took the prompt.
  if (s.LoggedIn == 0 || d.claim.OpAllowed[I(index)] < 2 || s.PromptPhase > 0) return false;
  s.PromptPhase = 2;
  bar.Grey(index);
  bar.Grey(5);
  // The pass is left out because PassSteps decides by the turn whether the countdown stops.
  if (index != 4) StopClaimCountdown(d, bar);
  SetSideSize(d.table, 0, HandTileSize(d.table.scale, 0));
  s.TimeoutCount = 0;
  switch (index) {
    case 0:
      ClearAllowed(d);
      ZhahuDown(d, bar);
      d.MyTurn = 0;
      // The chi button, index 0, stays visible here, unlike the peng case, which hides the whole
      // row.
      for (int i = 1; i <= 5; ++i) bar.op[I(i)].visible = false;
      bar.voices.push_back(OwnClaimVoice(d, "01"));
      ChooseChi(d, d.table.CurTile, bar);
      break;
    case 1:
      ClearAllowed(d);
      ZhahuDown(d, bar);
      d.MyTurn = 0;
      bar.HideAllBut(-1);
      bar.voices.push_back(OwnClaimVoice(d, "02"));
      RestartIfUnsent(d, bar, SendPeng(d, d.table.CurTile), "peng");
      break;
    case 2:
    case 5:
      ClearAllowed(d);
      if (index == 2) ZhahuDown(d, bar);
      d.MyTurn = 0;
      bar.HideAllBut(index);
      d.IsGang = index == 2 ? 1 : 0;
      // Sorting puts equal tiles side by side, which GangClick's comparison of p with p + 3
      // depends on.
      if (d.claim.OpMask & OpConcealedGang) SortOwnHand(d, d.custom[0].count);
      if (index == 2) {
        ChooseGang(d, bar);
      } else {
        ChooseBu(d, bar);
      }
      break;
    case 3:
      d.MyTurn = 0;
      ClearAllowed(d);
      SendHu(d);
      bar.voices.push_back(OwnClaimVoice(d, "09"));
      bar.HideAllBut(-1);
      break;
    case 4:
      bar.HideAllBut(-1);
      ZhahuDown(d, bar);
      PassSteps(d, bar);
      break;
  }
  bar.GreyAll();
  // After hu the phase stays 2 and after the other buttons it becomes 1; both are above 0, so
  // OperationClick and RightClickPass stay shut until it is reset.
  s.PromptPhase = index == 3 ? 2 : 1;
  return true;
}

bool ChiClick(ClientData &d, int index, ClaimBar &bar) {
  if (index < 0 || index > 5) return false;
  if (d.session.LoggedIn == 0 || d.session.PromptPhase == 3) return false;
  StopClaimCountdown(d, bar);
  // Two neighbouring pictures form one pair: index 3 gives k = 2, so ChiPair 2 and 3 move to 0 and
  // 1. Copying in this order never overwrites an entry still to be read.
  const int k = index - index % 2;
  d.claim.ChiPair[0] = d.claim.ChiPair[I(k)];
  d.claim.ChiPair[1] = d.claim.ChiPair[I(k + 1)];
  const bool sent = SendChi(d, d.claim.ChiPair[0], d.claim.ChiPair[1]);
  for (ChoicePicture &c : bar.chi) {
    c.enabled = false;
    c.visible = false;
  }
  bar.op[0].visible = false;
  RestartIfUnsent(d, bar, sent, "chow choice");
  return true;
}

GangRule GangClick(ClientData &d, int index, ClaimBar &bar) {
  if (index < 0 || index > 5) return GangRule::Refused;
  if (d.session.PromptPhase == 3 || d.session.LoggedIn == 0) return GangRule::Refused;
  StopClaimCountdown(d, bar);
  if (d.IsGang == 1) DisableOwnHand(d);
  for (ChoicePicture &c : bar.gang) {
    c.enabled = false;
    c.visible = false;
  }
  for (int i = 0; i <= 4; ++i) bar.op[I(i)].visible = false;

  const Player &me = d.custom[0];
  const int p = d.claim.GangCand[I(index)];
  // One past the last concealed tile; the run tests below must stay under it.
  const int e = me.first + me.count;
  const auto t = [&](int k) { return k >= 0 && k < kHandEntries ? me.hand[I(k)].tile : -1; };
  const std::int16_t mask = d.claim.OpMask;
  bool sent = false;
  const auto send = [&](GangKind kind) {
    bar.voices.push_back(OwnClaimVoice(d, "03"));
    d.claim.GangCand[0] = static_cast<std::int16_t>(p);
    sent = SendGangOfKind(d, kind, p);
  };
  GangRule rule = GangRule::None;
  // SpecialTile is tested first, so it goes out as an added kong even when its neighbour is equal.
  if ((mask & OpAddedGang) && d.SpecialTile > 0 && t(p) == d.SpecialTile) {
    send(GangKind::Added);
    rule = GangRule::SpecialAdded;
  } else {
    bool done = false;
    if (mask & OpAddedGang) {
      bar.voices.push_back(OwnClaimVoice(d, "03"));
      // The right neighbour is compared, or the left one for the last tile: with e = 11 and p = 10
      // it is index 9. An equal neighbour leaves the choice to the run tests below.
      const int neighbour = p + 1 >= e ? p - 1 : p + 1;
      if (t(neighbour) != t(p)) {
        d.claim.GangCand[0] = static_cast<std::int16_t>(p);
        sent = SendAddedGang(d, p);
        rule = GangRule::Added;
        done = true;
      }
    }
    // In a sorted hand equal ends mean four equal tiles; with e = 8 the highest p that fits is 4.
    if (!done && p + 3 < e && (mask & OpConcealedGang) && t(p + 3) == t(p)) {
      send(GangKind::Concealed);
      rule = GangRule::Concealed;
    } else if (!done && p + 2 < e && (mask & OpExposedGang) && t(p + 2) == t(p)) {
      send(GangKind::Exposed);
      rule = GangRule::Exposed;
    }
  }
  RestartIfUnsent(d, bar, sent, "kong choice");
  return rule;
}

bool RightClickPass(ClientData &d, bool rightButton, ClaimBar &bar) {
  SessionState &s = d.session;
  if (s.LoggedIn == 0 || !rightButton || !bar.op[4].enabled || s.PromptPhase > 0) return false;
  s.PromptPhase = 2;
  bar.HideAllBut(-1);
  PassSteps(d, bar);
  bar.GreyAll();
  s.PromptPhase = 1;
  return true;
}

}  // namespace mj
