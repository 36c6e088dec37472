// What the server commands keep between frames beside the shared session
// and table records (part of the client's shared records).
#pragma once

#include "session/frame.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace mj {

// A seat as the round result windows will show it.
struct ScoreSeatRec {
  QString name;
  QString faceIndex;  // decimal text of the avatar index
};

struct CommandState {
  // The start countdown animation runs: from command 13 until it has played
  // its pictures, unless command 16, 21 or an accepted 29, or the table
  // handed back to the lobby, stops it before.
  std::int16_t CountdownAniOn = 0;
  // Command 41: the banker's seat bit (0 when the command named none), the
  // two values for the seat display and the tile on the wall's tail.
  std::uint8_t BankerSeat = 0;
  std::array<std::int16_t, 2> BankerInfo{};
  std::int16_t SpecialTile2 = 0;
  // Players beside the local one (3: the table is full).
  std::int16_t OthersPresent = 0;
  std::int16_t ContinueQuery = 0;
  std::int16_t CanBuyNow = 0;
  // Tiles seen this round by suit index (1 tiao, 2 wan, 3 tong) and rank
  // 1-9, for the automatic play.
  std::array<std::array<std::int16_t, 10>, 4> SeenTiles{};
  std::int16_t ShuffleOn = 0;
  std::int16_t ShuffleShown = 0;
  std::int16_t ChestAnnounced = 0;
  // Per-seat running totals of the result screen.
  std::array<double, 4> RoundBase{};
  // A watching client's four stored profile frames; a slot is free while
  // its byte 3 is 0.
  std::array<Frame, 4> SeatFrame{};
  // What the round result windows show per table position.
  std::array<ScoreSeatRec, 4> ScoreSeat;
  // Voice kinds given at the end of a profile batch.
  std::array<QString, 4> SeatVoiceKind;
  std::array<std::int16_t, 6> MaleVoiceUsed{};
  std::array<std::int16_t, 6> FemaleVoiceUsed{};

  // The joining players since the last new-banker notice that differ from
  // the seats' previous holders (the settlement keeps their names).
  std::int16_t VideoResetPending = 0;
  // The video chat per other seat (position - 1): -1 once its first frame
  // is shown; -1 while the user switched it off; the camera's sending
  // state towards it; its last received frame.
  std::array<std::int16_t, 3> VideoSeatState{};
  std::array<std::int16_t, 3> VideoSeatNo{};
  std::array<std::int16_t, 3> VideoSeatOn{};
  std::array<QByteArray, 3> VideoFrame;
  // The video transport is ready.
  std::int16_t VideoReady = 0;
};

}  // namespace mj
