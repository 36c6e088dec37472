// The treasure chests after a hand, and the props label they share with the
// plug-in's own labels. The phase: the five chests offered (or the other
// players' chests shown), a five-second countdown, the pick (a click or a
// random pick when time runs out), the picked chest gliding to the opening
// point, the coins rolling up in the label, the final lines to the chat log
// and the system lines, the opened chests gliding to their owners, then the
// round's result. Every wait inside is a timer step: the main loop ticks on
// and nothing re-enters.
//
// Places and sizes are in table pixels of the 1024 x 768 design; the view
// scales them.
#pragma once

#include "platform/props_plugin.h"
#include "session/client_data.h"

#include <QRect>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>

namespace mj {

class PropsStepPorts;

// One chest picture (places 0-14: three blocks of five).
struct ChestImage {
  QRect rect;
  bool open = false;  // the opened chest's picture, else the closed one
  bool visible = false;
  bool enabled = false;
  bool operator==(const ChestImage &) const = default;
};

// The props label: the plug-in's labels, the chest prompt and the result.
struct PropLabelLook {
  QRect rect;
  QString text;
  // A colour value with red in the low byte.
  int colour = 0;
  // 0 left, 1 right, 2 centred.
  int align = 2;
  // 0: the size the label has.
  int fontSize = 0;
  bool visible = false;
  bool operator==(const PropLabelLook &) const = default;
};

// What the chests and the label look like on the table, and their timers.
class ChestPhasePorts {
 public:
  virtual ~ChestPhasePorts() = default;
  // Decodes the chest pictures; false when either is unreadable.
  virtual bool SetChestPictures(const QByteArray &closed, const QByteArray &open) = 0;
  virtual void ApplyChest(int place, const ChestImage &image) = 0;
  // Brought to the front whenever applied while visible.
  virtual void ApplyLabel(const PropLabelLook &label) = 0;
  // One shot after 'ms'; a new arm replaces the pending one. The phase's
  // steps come back through ChestPhase::OnStepTimer, the label's display
  // time through ChestPhase::OnLabelTimer.
  virtual void ArmStepTimer(int ms) = 0;
  virtual void StopStepTimer() = 0;
  virtual void ArmLabelTimer(int ms) = 0;
  virtual void StopLabelTimer() = 0;
  // A line to the chat log (wrapped at 44 columns, scrolled to the end).
  virtual void ChatLine(const QString &line) = 0;
  // One item, line breaks kept, to the two-line system display.
  virtual void SysItem(const QString &text) = 0;
  // A uniform random number in [0, 1).
  virtual double Random() = 0;
};

// The length of a text in bytes of the code page: 2 for each character whose
// code has four hex digits, 1 for every other.
int GetByteLen(QStringView text);

class ChestPhase {
 public:
  // 'results' shows the round's result (with a winner or drawn).
  ChestPhase(ClientData &data, PropsPort &props, PropsStepPorts &results, ChestPhasePorts &ports);

  // Starts the phase with the link's chest data and the chest results the
  // props step put into the settlement state. False, with nothing shown,
  // when nobody has a chest or the data cannot be used: the caller then
  // shows the result at once.
  bool Start(const PropsChestData &chests);
  // The choice countdown, once per main-loop tick.
  void CountdownTick();
  // A click on chest place 'place'.
  void Click(int place);
  void OnStepTimer();
  void OnLabelTimer();

  // A plug-in label (checked by the props step); its display time runs
  // when style 0 and 1 are both at least 1.
  void ShowLabel(const PropsItem &item);
  // The props display cleared at a round's first deal.
  void HideAll();
  // The link stopped: the phase ends, the chests and the label go. A result
  // the phase still owed goes back to the props step, which shows it at
  // once while the player is seated and drops it when the table was left.
  void LinkStopped();
  // The result was held too long: the phase goes to its end at once. The
  // chests not picked yet are picked as the countdown would, the final
  // lines show (to the chat log and the system lines once), the opened
  // chests stand at their owners' places, and the round's result with the
  // chest coins follows. True when the phase still owed the result.
  bool FinishNow();

  // The countdown or a step is still to run, or the result is still owed.
  bool Running() const { return resultOwed_; }

  const ChestImage &image(int place) const { return images_[static_cast<std::size_t>(place)]; }
  const PropLabelLook &label() const { return label_; }
  int pick(int position) const { return picks_[static_cast<std::size_t>(position)]; }
  bool countingDown() const { return countdownOn_; }

  static constexpr int kGlideSteps = 5;
  static constexpr int kGlideStepMs = 37;
  static constexpr int kLastWaitMs = 1000;
  static constexpr int kCountdownSecs = 5;
  // Each glide step and each step of the sequence is a turn of the phase's
  // timer, which shares the window thread with the 50 ms main tick: however
  // short the time it is armed for, a turn is counted as one such tick.
  static constexpr std::int64_t kTurnFloorMs = 50;
  // The longest a phase with this result sequence keeps the round's result
  // from showing: the whole countdown, three chests opened one after the
  // other, the sequence, three chests revealed; every turn counted as
  // taking at least kTurnFloorMs.
  static constexpr std::int64_t LongestRunMs(std::int64_t interval, std::int64_t steps) {
    return kCountdownSecs * 1000 + 2 * 3 * kGlideSteps * std::max<std::int64_t>(kGlideStepMs, kTurnFloorMs) +
           std::max(interval, kTurnFloorMs) * steps;
  }

 private:
  bool HasChest(int position) const;
  int RandomPlace();
  void SetImage(int place, const ChestImage &image);
  void SetLabel(const PropLabelLook &label);
  void OpenBao(int index);
  void Opening(int place);
  void Reveal(int place, int position);
  // The picks revealed: each opened chest glides to its owner's place, or
  // is put there at once.
  void RevealPicks(bool glide);
  void Glide(int place, QPoint from, QPoint to);
  void SequenceStep();
  void Final();
  void ShowBaoResult(int step);
  void ShowResult();
  void StopTimers();
  // Timers, steps, countdown and sequence stopped; chests and label hidden.
  void EndNow();

  // The step queue: each step runs 'delay' ms after the one before.
  void Then(std::function<void()> run);
  void Wait(int ms) { pendingDelay_ += ms; }
  void Pump();

  ClientData &d_;
  PropsPort &props_;
  PropsStepPorts &results_;
  ChestPhasePorts &ports_;

  PropsChestData data_;
  PropsScores scores_;
  std::array<ChestImage, 15> images_{};
  PropLabelLook label_;
  std::array<int, 4> picks_{-1, -1, -1, -1};

  bool resultOwed_ = false;
  bool countdownOn_ = false;
  int tick_ = 0;
  int secs_ = 0;
  bool chosen_ = false;
  // The local player was offered chests (else the others' picks are shown).
  bool localOffered_ = false;
  bool seqOn_ = false;
  // The final lines were shown (they go to the log once).
  bool finalShown_ = false;
  int seqTick_ = 0;
  int seqTicks_ = 0;
  std::array<QString, 4> names_;
  std::array<float, 4> rollStep_{};
  std::array<double, 4> rollShown_{};
  int amountWidth_ = 1;

  bool labelTimerOn_ = false;
  int labelTick_ = 0;
  int labelTicks_ = 0;
  int labelInterval_ = 0;

  struct Step {
    int delay;
    std::function<void()> run;
  };
  std::deque<Step> steps_;
  int pendingDelay_ = 0;
  bool stepArmed_ = false;
  bool pumping_ = false;
};

}  // namespace mj
