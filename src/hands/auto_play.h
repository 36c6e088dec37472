// The automatic play: answers an own action prompt whose countdown ran out
// with the evaluator's judgement: at most one claim (win, kong, pung, chow),
// else a pass and, holding the extra tile, the evaluator's discard with
// the own hand closed up and re-sorted.
#pragma once

#include "hands/hand_eval.h"
#include "session/client_data.h"

#include <QString>

namespace mj {

// What the step needs beyond the shared records.
class AutoPlayPorts {
 public:
  virtual ~AutoPlayPorts() = default;
  // The claim buttons and choices closed, as the timeout action does.
  virtual void CloseClaimButtons() {}
  // The local player's voice with this suffix ("09.wav" win, "02.wav" pung,
  // "01.wav" chow), when the sounds are on.
  virtual void PlayOwnVoice(const QString &suffix) { (void)suffix; }
  // The kong choice: candidates found (true) or declared through the bu
  // chooser.
  virtual bool FindGangCandidates() { return false; }
  virtual void ChooseBu() {}
};

void AutoPlayStep(ClientData &d, AutoPlayState &ap, AutoPlayPorts &ports);

}  // namespace mj
