// The claim choosers: which chows or kongs the own hand can make for the
// chi, gang and bu buttons. One candidate is sent at once; several are
// shown as upright tile pictures above the claim buttons for a later click,
// with the countdown started again.
#pragma once

#include "hands/claim_bar.h"

#include <cstdint>
#include <vector>

namespace mj {

struct ClientData;

// The kind of kong a candidate makes.
enum class GangKind { Added, Exposed, Concealed };

struct GangCandidate {
  int index = -1;  // hand index of the candidate's concealed tile
  GangKind kind = GangKind::Added;
  bool operator==(const GangCandidate &) const = default;
};

// Whose search: the gang button (only tiles the prompt listed), the bu
// button, or the automatic play's finder (no exclusions).
enum class GangSearch { Gang, Bu, Finder };

// The chow pairs of the own concealed tiles on a claimed tile, lower hand
// index first, in the order (r-2, r-1), (r-1, r+1), (r+1, r+2); each rank
// taken at its last copy in the run of the claimed suit, copies of
// SpecialTile at the front left out. Expects the hand sorted, with
// specialCount counted.
std::vector<std::array<int, 2>> ChiCandidates(const ClientData &d, int tile);

// The kong candidates of the own hand by the operation bits of the prompt.
std::vector<GangCandidate> GangCandidates(const ClientData &d, GangSearch who);

// The chi button's chooser for the claimed tile.
void ChooseChi(ClientData &d, int tile, ClaimBar &bar);
// The gang (IsGang 1) and bu (IsGang 0) buttons' chooser.
void ChooseGang(ClientData &d, ClaimBar &bar);
void ChooseBu(ClientData &d, ClaimBar &bar);
// The automatic play's search: fills GangCand and returns true when the
// only candidate is a single concealed SpecialTile for an added kong.
bool FindGangCandidates(ClientData &d);

// Sends hand index p with the sender of a kind; false when it refused.
bool SendGangOfKind(ClientData &d, GangKind kind, int p);

// The claim voice of the local player with this ending ("01.wav" gives
// the code ending "01").
QString OwnClaimVoice(const ClientData &d, const char *ending);

// Countdown steps of the claim bar: stopped (reset to CountdownStart and
// hidden) and shown from CountdownSecs.
void StopClaimCountdown(ClientData &d, ClaimBar &bar);
void ShowClaimCountdown(ClientData &d, ClaimBar &bar);

// Every own concealed tile's picture stops taking clicks.
void DisableOwnHand(ClientData &d);

// The own concealed tiles take clicks again: the own draw that follows a
// kong ends the lock that the kong's choice put on them.
void EnableOwnHand(ClientData &d);

}  // namespace mj
