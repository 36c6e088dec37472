// The props step of the main loop: the plug-in's queued items carried out
// and the round's result shown once the plug-in releases it; and the props
// display cleared at a round's first deal.
#pragma once

#include "platform/props_plugin.h"
#include "session/client_data.h"

#include <cstdint>
#include <optional>

namespace mj {

// What the props step does on the table.
class PropsStepPorts {
 public:
  virtual ~PropsStepPorts() = default;
  // A frame for the server; false when the send ring refused it.
  virtual bool SendFrame(Frame &frame) = 0;
  // A plug-in text to the chat log and the system-message lines.
  virtual void AddPropSysMsg(const QString &text) = 0;
  // A plug-in label (text, rectangle and style checked).
  virtual void ShowPropLabel(const PropsItem &item) = 0;
  // The avatar click (1-3), the table key handler, the avatar hover (0-3).
  virtual void AvatarClick(int position) = 0;
  virtual void TableKey(int code) = 0;
  virtual void AvatarHover(int position) = 0;
  // The round's result: with a winner, drawn.
  virtual void ShowRoundResult() = 0;
  virtual void ShowDrawnResult() = 0;
  // The chest phase with the chest results in the settlement state; false
  // when none can run (the result is then shown at once).
  virtual bool StartChestPhase() = 0;
  // The chest choice countdown, once per tick.
  virtual void ChestCountdown() = 0;
  // The props widgets (chests, label) hidden and emptied.
  virtual void HidePropWidgets() = 0;
  // The chest phase runs and has not shown the round's result yet.
  virtual bool ChestPhaseOwesResult() = 0;
  // Brings the chest phase to its end at once: its final lines and the
  // round's result with the chest coins.
  virtual void FinishChestPhase() = 0;
  // The client's monotonic clock, in ms.
  virtual std::int64_t NowMs() = 0;
};

// Items carried out per tick at most; the rest waits for the next tick.
constexpr int kMaxPropItemsPerTick = 64;

// One props step. A result the plug-in holds longer than kHeldResultLimitMs
// after it arrived is shown: without the plug-in's chests while it still
// owes them, with them when the chest phase is running (it ends at once).
void RunPropsStep(ClientData &d, PropsPort &props, PropsStepPorts &ports);

// The item checks: a label needs a text, four rectangle values and five
// style values whose step time is 0-65535 ms; a frame is 272 bytes; the
// numbers of kinds 3-5 are rounded half to even and must fit 16 bits.
bool PropLabelUsable(const PropsItem &item);
std::optional<int> PropItemNumber(const QString &text);

// The props display cleared once per round (command 1 with the own hand
// still empty, while the link is active).
void HidePropButtons(ClientData &d, PropsPort &props, PropsStepPorts &ports);

// Leaving the table: a result the plug-in still holds is dropped.
void DropHeldResult(ClientData &d);

// The link stopped: a plug-in frame still waiting for room in the send ring
// is dropped, so that a later start of the link does not send it.
void PropsLinkStopped(ClientData &d);

}  // namespace mj
