// The award state that the prize-pool command, the pool's digits, the jade
// award and the award sequence share.
#pragma once

#include <QString>
#include <cstdint>

namespace mj {

struct AwardState {
  // A prize-pool award announced whose final value is not on screen yet.
  bool AwardPending = false;
  // The jade amount of the last award, as the server wrote it.
  QString JadeAwardText;
  // The jade display is on screen (its tick runs while set).
  bool JadeAwardVisible = false;
  std::int64_t JadeAwardTime = 0;
  // The jade digits went up and neither their 5000 ms nor the continue
  // button has come since.
  bool JadeDigitsRolling = false;
  // A jade award came during the chest choice and is put up when it ends.
  bool JadeAwardWaits = false;

  // Start-up and leaving the table: nothing of an award is pending or
  // shown.
  void Reset() {
    AwardPending = false;
    JadeAwardVisible = false;
    JadeDigitsRolling = false;
    JadeAwardWaits = false;
    JadeAwardTime = 0;
  }
};

}  // namespace mj
