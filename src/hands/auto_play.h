// The automatic play: answers an own action prompt whose countdown ran out
// with the evaluator's judgement: at most one claim (win, kong, pung, chow),
// else a pass and, holding the extra tile, the evaluator's discard with
// the own hand closed up and re-sorted.
#pragma once

#include "hands/claim_bar.h"
#include "hands/hand_eval.h"
#include "session/client_data.h"

namespace mj {

// The claim bar's widgets, as the claim clicks see them.
class AutoPlayPorts {
 public:
  virtual ~AutoPlayPorts() = default;
  // The bar as the widgets show it.
  virtual ClaimBar ReadBar() const = 0;
  // The step's bar applied to the widgets, its voices played while the
  // sounds are on.
  virtual void ApplyBar(const ClaimBar &bar) = 0;
};

// Closes the claim buttons and choices as the timeout action does, then
// answers. The kong goes through the bu chooser; a claim whose frame could
// not be made (no candidate, hand indexes outside the hand) is logged and
// the step answers as if the claim had not been favoured, so the prompt
// never goes unanswered.
void AutoPlayStep(ClientData &d, AutoPlayState &ap, AutoPlayPorts &ports);

}  // namespace mj
