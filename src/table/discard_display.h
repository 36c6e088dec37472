// A discard the server announces, shown on the seated table: the tile
// becomes the claimable one, its name is spoken, and its picture lies face
// up in the middle of the table.
#pragma once

#include <QString>
#include <cstdint>

namespace mj {

struct ClientData;
struct UserDetail;
class TileStepPorts;

// A player's voice code with this ending: "v", the voice language and
// kind, the decimal sex and voice number, then the ending.
QString PlayerVoiceCode(const UserDetail &who, const QString &ending);

// The voice code of a discarded tile in a player's voice: "v", the voice
// language and kind, the decimal sex and voice number, the suit digit (2
// tiao, 8 wan, 4 tong) and the rank. Empty for a code that is no tile.
QString DiscardVoiceCode(const UserDetail &who, int tile);

// seat: the discarding seat's bit; tile: the discarded code (its low byte
// counts). For the local player it finishes what the click already showed
// (or exchanges the tile when the server discarded another), for another
// seat it turns that seat's last concealed picture face up in the middle.
void DaPai(ClientData &d, TileStepPorts &ports, std::uint8_t seat, int tile);

}  // namespace mj
