// The local player's answers to an action prompt, each one operation
// message (command 7): the pass, and the claims, whose senders first copy
// the meld's tiles into the next meld slots hand[meldEnd - 2 .. meldEnd]
// of the local player's record.
#pragma once

#include <cstdint>

namespace mj {

struct ClientData;

// The operation message's tile value of a code: (code And &HFFF) Or &H2000.
std::int16_t OpTileValue(int tile);

// Sends the pass while the prompt is unanswered (OpSent 0); returns true
// when it was sent.
bool SendPass(ClientData &d);

// a, b: hand indexes of the two own tiles of the chow, on CurTile.
// Each returns false and sends nothing for hand indexes or meld slots
// outside the hand.
bool SendChi(ClientData &d, int a, int b);
// tile: the claimed discard. Without a pair of it among the concealed tiles
// nothing is copied or sent (false): the caller lets the prompt run on.
bool SendPeng(ClientData &d, int tile);
// p: the first of the three own tiles equal to the discard.
bool SendExposedGang(ClientData &d, int p);
// p: the first of the four equal concealed tiles.
bool SendConcealedGang(ClientData &d, int p);
// p: the concealed tile added to an exposed peng.
bool SendAddedGang(ClientData &d, int p);
// The win; OpSent stays as it is, so a pass may still follow.
void SendHu(ClientData &d);

}  // namespace mj
