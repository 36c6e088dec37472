/*
 * Plays the treasure chests between a round's settlement and its result. Start lays out the chests
 * and a countdown; a click or the countdown's end calls OpenBao, which queues the animation as
 * steps that Pump runs, pausing on the step timer wherever a step has a delay. The amounts then
 * roll up in the label, the picked chests move to their seats, and Final shows the round's result.
 * resultOwed_ is set from Start until Final, so FinishNow and LinkStopped can cut the phase short
 * without losing the result or giving it twice.
 */
#include "rewards/chest_phase.h"

#include "rewards/props_link.h"
#include "rewards/props_step.h"
#include "session/text.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

Q_DECLARE_LOGGING_CATEGORY(lcProps)

namespace mj {

namespace {

constexpr int kRed = 0x0000FF;
constexpr int kYellow = 0x00FFFF;
const QString kChoosePrompt = QStringLiteral("请选择一个宝箱打开");
const QString kOthersPrompt = QStringLiteral("请等待其他玩家打开宝箱");
const QString kWaitCaption = QStringLiteral("请等待玩家打开宝箱");
const QString kCoins = QStringLiteral("金币");

int Round(double v) { return static_cast<int>(std::lrint(v)); }

// The shortest decimal form: whole amounts without a fraction.
QString NumberText(double v) { return QString::number(v, 'g', 15); }

// A plug-in label stays on and near the table whatever rectangle it gives.
QRect BoundedRect(int width, int height, int left, int top) {
  // Negative sizes become 0 and large ones 2048, so a width of 5000 is cut to 2048.
  return {std::clamp(left, -2048, 4096), std::clamp(top, -2048, 4096), std::clamp(width, 0, 2048),
          std::clamp(height, 0, 2048)};
}

}  // namespace

// The text's width in half-width columns: a character from 0x1000 up, such as a Chinese one,
// counts 2 and others 1, so "金币" is 4 and "ab" is 2.
int GetByteLen(QStringView text) {
  int n = 0;
  for (const QChar c : text) n += c.unicode() >= 0x1000 ? 2 : 1;
  return n;
}

ChestPhase::ChestPhase(ClientData &data, PropsPort &props, PropsStepPorts &results, ChestPhasePorts &ports)
    : d_(data), props_(props), results_(results), ports_(ports) {}

// A name or a text makes a chest; an amount alone does not. Position 0 is the local player.
bool ChestPhase::HasChest(int position) const {
  const auto i = static_cast<std::size_t>(position);
  return !scores_.chestNames[i].isEmpty() || !scores_.chestTexts[i].isEmpty();
}

// A place within a block of five: 0.6 gives 2.4 and so place 2. The clamp keeps the index valid
// whatever Random returns.
int ChestPhase::RandomPlace() { return std::clamp(Round(ports_.Random() * 4), 0, 4); }

// images_ holds what was last applied to each place; later steps read the rectangle and flags back
// from it, so changes have to go through here.
void ChestPhase::SetImage(int place, const ChestImage &image) {
  images_[static_cast<std::size_t>(place)] = image;
  ports_.ApplyChest(place, image);
}

void ChestPhase::SetLabel(const PropLabelLook &label) {
  label_ = label;
  ports_.ApplyLabel(label_);
}

// Checks everything that can fail before it touches the running state: on false, the timers, steps
// and picks are as they were.
bool ChestPhase::Start(const PropsChestData &chests) {
  if (!ChestDataUsable(chests)) {
    qCWarning(lcProps) << "chest phase skipped: the chest data is incomplete";
    return false;
  }
  scores_ = d_.settle.ChestScores;
  int first = 0;
  while (first < 4 && !HasChest(first)) ++first;
  if (first == 4) return false;
  if (!ports_.SetChestPictures(chests.closedPicture, chests.openPicture)) {
    qCWarning(lcProps) << "chest phase skipped: the chest pictures cannot be read";
    return false;
  }
  StopTimers();
  steps_.clear();
  pendingDelay_ = 0;
  data_ = chests;
  picks_ = {-1, -1, -1, -1};
  chosen_ = false;
  seqOn_ = false;
  finalShown_ = false;
  // When the local player has a chest, only those five are laid out, even if others have chests
  // too; their picks stay -1.
  localOffered_ = first == 0;

  const auto lay = [&](int block, bool enabled) {
    // Places 0 to 14 form three blocks of five, one for each player shown.
    for (int p = block * 5; p < block * 5 + 5; ++p) {
      const QPoint at = data_.places[p];
      SetImage(p, {QRect(at, data_.closedSize), false, true, enabled});
    }
  };
  QString prompt;
  if (first == 0) {
    lay(0, true);
    prompt = kChoosePrompt;
    qCInfo(lcProps) << "chests offered to the local player";
  } else {
    int n = 0;
    for (int i = 1; i < 4; ++i) {
      if (!HasChest(i)) continue;
      lay(n, false);
      // Blocks are filled without gaps: with chests at positions 1 and 3, position 1 picks from
      // places 0 to 4 and position 3 from 5 to 9.
      picks_[static_cast<std::size_t>(i)] = n * 5 + RandomPlace();
      ++n;
    }
    prompt = kOthersPrompt;
    qCInfo(lcProps) << "chests shown for" << n << "other players";
  }
  // 14 pixels a column: the nine characters of the choice prompt make 18 columns and 252 pixels,
  // centred on the tip point.
  const int w = GetByteLen(prompt) * 14;
  PropLabelLook look;
  look.rect = QRect(Round(data_.tip.x() - w / 2.0), data_.tip.y(), w, 50);
  look.text = prompt + QLatin1Char('\n') + QString::number(kCountdownSecs);
  look.colour = kRed;
  look.align = 2;
  look.fontSize = label_.fontSize;
  look.visible = true;
  SetLabel(look);
  labelTimerOn_ = false;
  countdownOn_ = true;
  tick_ = 0;
  secs_ = kCountdownSecs;
  // From here on the round's result waits for this phase to hand it over.
  resultOwed_ = true;
  return true;
}

void ChestPhase::CountdownTick() {
  if (!countdownOn_) return;
  // Twenty calls make one count of secs_.
  if (++tick_ < 20) return;
  tick_ = 0;
  --secs_;
  // After a click the countdown ends at the next full count, without writing over the label.
  if (chosen_) {
    countdownOn_ = false;
    return;
  }
  PropLabelLook look = label_;
  // The countdown follows what was offered: the local player's own chests
  // or the other players' picks.
  if (!localOffered_) {
    look.text = kWaitCaption + QLatin1Char('\n') + QString::number(secs_);
    SetLabel(look);
    // The others' chests open while the label reads 2; the local player has until 0.
    if (secs_ <= 2) {
      countdownOn_ = false;
      OpenBao(-1);
    }
  } else {
    look.text = kChoosePrompt + QLatin1Char('\n') + QString::number(secs_);
    SetLabel(look);
    if (secs_ <= 0) {
      countdownOn_ = false;
      const int place = RandomPlace();
      qCInfo(lcProps) << "no chest clicked in time: chest" << place << "opens";
      OpenBao(place);
    }
  }
  // OpenBao only queues steps; this starts them.
  Pump();
}

void ChestPhase::Click(int place) {
  // Only the local player's offered chests, only while the choice runs.
  if (props_.State() != 2 || !countdownOn_ || chosen_ || place < 0 || place > 4) return;
  if (!images_[static_cast<std::size_t>(place)].enabled) return;
  // Set before anything opens, because countdownOn_ stays true until the next full count and a
  // second click would otherwise open another chest.
  chosen_ = true;
  qCInfo(lcProps) << "chest" << place << "clicked";
  OpenBao(place);
  Pump();
}

// Queues the opening of the chest at index, or of each other player's pick for -1. Several picks
// open one after another, since their steps share one queue.
void ChestPhase::OpenBao(int index) {
  if (index == -1) {
    for (int i = 1; i < 4; ++i) {
      if (picks_[static_cast<std::size_t>(i)] != -1) Opening(picks_[static_cast<std::size_t>(i)]);
    }
  } else {
    picks_[0] = index;
    Opening(index);
  }
  // Runs after the last glide. What it queues lands behind it in an empty queue, so the rolling
  // starts from here.
  Then([this] {
    for (const int p : picks_) {
      if (p != -1) SetImage(p, {images_[static_cast<std::size_t>(p)].rect, false, false, false});
    }
    if (props_.State() == 2) props_.ShowGif(1, true);
    seqTick_ = 0;
    seqOn_ = true;
    labelTimerOn_ = false;
    // A plug-in label's timer would otherwise blank the label the amounts are about to use.
    ports_.StopLabelTimer();
    // Has to come before ShowBaoResult(-1), which divides the amounts by it.
    seqTicks_ = data_.steps;
    ShowBaoResult(-1);
    Wait(data_.interval);
    Then([this] { SequenceStep(); });
  });
}

// Queues one chest's way to the centre: its block's other chests vanish, it glides, then it is
// hidden until Reveal shows it open.
void ChestPhase::Opening(int place) {
  const QRect from = images_[static_cast<std::size_t>(place)].rect;
  const QPoint to(Round(data_.center.x() - data_.closedSize.width() / 2.0),
                  Round(data_.center.y() - data_.closedSize.height() / 2.0));
  Then([this, place] {
    ChestImage picked = images_[static_cast<std::size_t>(place)];
    picked.enabled = false;
    SetImage(place, picked);
    // The first place of the chest's block: place 7 gives 7 / 5 * 5 = 5, so places 5 to 9.
    const int block = place / 5 * 5;
    for (int p = block; p < block + 5; ++p) {
      const ChestImage &other = images_[static_cast<std::size_t>(p)];
      if (p != place && other.visible) SetImage(p, {other.rect, other.open, false, false});
    }
  });
  Glide(place, from.topLeft(), to);
  Then([this, place] {
    ChestImage picked = images_[static_cast<std::size_t>(place)];
    picked.visible = false;
    SetImage(place, picked);
  });
}

void ChestPhase::Reveal(int place, int position) {
  const QSize size = data_.openSize;
  const QPoint at(Round(data_.center.x() - size.width() / 2.0), Round(data_.center.y() - size.height() / 2.0));
  Then([this, place, at, size] { SetImage(place, {QRect(at, size), true, true, false}); });
  Glide(place, at, data_.seatPlaces[position]);
}

// Queues kGlideSteps moves, each followed by a wait, so the next step queued also waits after the
// last move. Each point is worked out from the start, which keeps rounding from adding up.
void ChestPhase::Glide(int place, QPoint from, QPoint to) {
  const float dx = static_cast<float>(to.x() - from.x()) / kGlideSteps;
  const float dy = static_cast<float>(to.y() - from.y()) / kGlideSteps;
  for (int i = 1; i <= kGlideSteps; ++i) {
    const QPoint at(Round(from.x() + i * dx), Round(from.y() + i * dy));
    Then([this, place, at] {
      ChestImage moved = images_[static_cast<std::size_t>(place)];
      moved.rect.moveTopLeft(at);
      SetImage(place, moved);
    });
    Wait(kGlideStepMs);
  }
}

// Queues itself again until seqTick_ reaches seqTicks_. With 4 steps, calls 1 to 3 show rolling
// amounts and call 4 the final text, an interval before each.
void ChestPhase::SequenceStep() {
  ++seqTick_;
  if (seqTick_ < seqTicks_) {
    ShowBaoResult(seqTick_);
    Wait(data_.interval);
    Then([this] { SequenceStep(); });
    return;
  }
  seqOn_ = false;
  seqTick_ = 0;
  ShowBaoResult(seqTicks_);
  if (props_.State() > 0) props_.ShowGif(1, false);
  RevealPicks(true);
  Then([this] { Final(); });
}

// Shows the open chests at their seats, gliding from the centre or at once. A local pick is shown
// alone.
void ChestPhase::RevealPicks(bool glide) {
  const auto reveal = [&](int place, int position) {
    if (glide) {
      Reveal(place, position);
    } else {
      SetImage(place, {QRect(data_.seatPlaces[position], data_.openSize), true, true, false});
    }
  };
  if (picks_[0] != -1) {
    reveal(picks_[0], 0);
    return;
  }
  for (int i = 1; i < 4; ++i) {
    if (picks_[static_cast<std::size_t>(i)] != -1) reveal(picks_[static_cast<std::size_t>(i)], i);
  }
}

void ChestPhase::Final() {
  // Cleared before the result is shown, so that a FinishNow or LinkStopped that comes later does
  // not give it again.
  resultOwed_ = false;
  qCInfo(lcProps) << "chest results shown; the round's result follows";
  ShowResult();
  if (props_.State() <= 0) return;
  props_.InitShowNext(false);
  Wait(kLastWaitMs);
  Then([this] {
    PropLabelLook look = label_;
    look.visible = false;
    SetLabel(look);
  });
}

void ChestPhase::ShowResult() {
  if (d_.table.ChestPhase != 0) {
    results_.ShowDrawnResult();
  } else {
    results_.ShowRoundResult();
  }
}

// Step -1 measures the label and sets up the rolling, a step below seqTicks_ shows the rolling
// amounts, and seqTicks_ writes the final text to the label, the chat and the system line. The
// setup has to come first: the others use its names and widths.
void ChestPhase::ShowBaoResult(int step) {
  const auto &amounts = scores_.amounts;
  if (step == -1) {
    int nameWidth = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      names_[i] = scores_.chestNames[i];
      nameWidth = std::max(nameWidth, GetByteLen(names_[i]));
    }
    rollStep_ = {};
    rollShown_ = {};
    int lines = 0;
    double largest = 0;
    int longest = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      if (amounts[i] > 0) {
        largest = std::max(largest, amounts[i]);
        // Only amounts above 0 roll; a negative one reads 0 until the final text.
        rollStep_[i] = static_cast<float>(amounts[i] / seqTicks_);
        lines += 2;
      }
      if (!scores_.chestTexts[i].isEmpty()) {
        for (const QString &item : scores_.chestTexts[i].split(QLatin1Char('|'))) {
          longest = std::max(longest, GetByteLen(item));
          ++lines;
        }
      }
    }
    // Each amount counts as two lines: one amount and two text items give 4 lines and a height of
    // 120, one amount alone 50.
    const int height = lines > 2 ? lines * 30 : 50;
    amountWidth_ = static_cast<int>(NumberText(largest).size());
    // The extra 4 columns hold the coin unit. A name of 6, an amount of 4 digits and items up to 8
    // give (10 + 4) * 14 = 196.
    const int width = (std::max(nameWidth + amountWidth_, longest) + 4) * 14;
    PropLabelLook look = label_;
    look.text.clear();
    look.rect = QRect(Round(data_.tip.x() - width / 2.0), data_.tip.y(), width, height);
    look.align = 2;
    look.colour = kYellow;
    look.visible = true;
    SetLabel(look);
    return;
  }
  PropLabelLook look = label_;
  if (step < seqTicks_) {
    QStringList lines;
    for (std::size_t i = 0; i < 4; ++i) {
      if (amounts[i] == 0) continue;
      lines << names_[i] + PadRight(QString::number(Round(rollShown_[i])), amountWidth_) + kCoins;
      // Added after the line is made, so 100 in 4 steps shows 0, 25, 50 and then the final 100.
      rollShown_[i] += rollStep_[i];
    }
    look.text = lines.join(QLatin1Char('\n'));
    SetLabel(look);
    return;
  }
  // Keeps FinishNow from writing the chat lines a second time.
  finalShown_ = true;
  QString text;
  const auto append = [&text](const QString &line) {
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += line;
  };
  for (std::size_t i = 0; i < 4; ++i) {
    if (amounts[i] != 0) {
      const QString head = names_[i] + PadRight(NumberText(amounts[i]), amountWidth_);
      // The log takes the unit only on the first line of the text.
      ports_.ChatLine(text.isEmpty() ? head + kCoins : head);
      append(head + kCoins);
    }
    if (!scores_.chestTexts[i].isEmpty()) {
      for (const QString &item : scores_.chestTexts[i].split(QLatin1Char('|'))) {
        append(item);
        ports_.ChatLine(item);
      }
    }
  }
  ports_.SysItem(text);
  rollStep_ = {};
  rollShown_ = {};
  look.text = text;
  SetLabel(look);
}

// The step takes the delay gathered so far as the wait before it runs.
void ChestPhase::Then(std::function<void()> run) {
  steps_.push_back({pendingDelay_, std::move(run)});
  pendingDelay_ = 0;
}

void ChestPhase::Pump() {
  // A step may end up here again; the outer loop then goes on with whatever was queued.
  if (pumping_) return;
  pumping_ = true;
  while (!stepArmed_ && !steps_.empty()) {
    Step &front = steps_.front();
    if (front.delay > 0) {
      ports_.ArmStepTimer(front.delay);
      // The wait is spent once the timer fires, so the same step runs on the next Pump.
      front.delay = 0;
      stepArmed_ = true;
      break;
    }
    // Taken out of the queue before it runs, because a step may add to the queue or clear it.
    const std::function<void()> run = std::move(front.run);
    steps_.pop_front();
    run();
  }
  pumping_ = false;
}

void ChestPhase::OnStepTimer() {
  stepArmed_ = false;
  Pump();
}

void ChestPhase::ShowLabel(const PropsItem &item) {
  PropLabelLook look;
  // The item gives width and height first, then left and top.
  look.rect = BoundedRect(item.rect[0], item.rect[1], item.rect[2], item.rect[3]);
  look.fontSize = std::clamp(item.style[2], 1, 96);
  look.colour = item.style[3] & 0xFFFFFF;
  look.align = std::clamp(item.style[4], 0, 2);
  look.text = item.text;
  look.visible = true;
  SetLabel(look);
  // The label is cleared after interval times ticks: with 4 ticks the timer is armed again three
  // times and the fourth firing hides it.
  if (item.style[0] >= 1 && item.style[1] >= 1) {
    labelInterval_ = item.style[0];
    labelTicks_ = item.style[1];
    labelTick_ = 0;
    labelTimerOn_ = true;
    ports_.ArmLabelTimer(labelInterval_);
  }
}

void ChestPhase::OnLabelTimer() {
  if (!labelTimerOn_ || seqOn_) return;
  if (++labelTick_ < labelTicks_) {
    ports_.ArmLabelTimer(labelInterval_);
    return;
  }
  labelTimerOn_ = false;
  labelTick_ = 0;
  PropLabelLook look = label_;
  look.text.clear();
  look.visible = false;
  SetLabel(look);
}

void ChestPhase::HideAll() {
  for (int p = 0; p < 15; ++p) {
    const ChestImage &img = images_[static_cast<std::size_t>(p)];
    if (img.visible || img.enabled) SetImage(p, {img.rect, img.open, false, false});
  }
  if (label_.visible) {
    PropLabelLook look = label_;
    look.text.clear();
    look.visible = false;
    SetLabel(look);
  }
}

void ChestPhase::StopTimers() {
  ports_.StopStepTimer();
  ports_.StopLabelTimer();
  stepArmed_ = false;
  labelTimerOn_ = false;
}

// Drops the animation and hides everything, but leaves resultOwed_ alone: LinkStopped reads it
// afterwards.
void ChestPhase::EndNow() {
  StopTimers();
  steps_.clear();
  pendingDelay_ = 0;
  countdownOn_ = false;
  seqOn_ = false;
  HideAll();
  PropLabelLook look = label_;
  look.text.clear();
  look.visible = false;
  SetLabel(look);
}

// Jumps to the end of the phase from any point; false when no result is owed.
bool ChestPhase::FinishNow() {
  if (!resultOwed_) return false;
  StopTimers();
  steps_.clear();
  pendingDelay_ = 0;
  countdownOn_ = false;
  if (!finalShown_) {
    // Ended during the choice, the local player still gets a chest. The others' picks were made in
    // Start.
    if (localOffered_ && picks_[0] == -1) {
      picks_[0] = RandomPlace();
      qCInfo(lcProps) << "no chest picked before the end: chest" << picks_[0] << "opens";
    }
    if (seqOn_) {
      // The plug-in was told its effect started; it is told it ended.
      if (props_.State() > 0) props_.ShowGif(1, false);
    } else {
      seqTicks_ = data_.steps;
      // The rolling never began, so names and widths are still to be set up for the final text.
      ShowBaoResult(-1);
    }
    seqOn_ = false;
    ShowBaoResult(seqTicks_);
  }
  for (int p = 0; p < 15; ++p) {
    const ChestImage &img = images_[static_cast<std::size_t>(p)];
    if (img.visible || img.enabled) SetImage(p, {img.rect, img.open, false, false});
  }
  RevealPicks(false);
  Final();
  // Final has queued the label's hiding behind a wait; this arms its timer.
  Pump();
  return true;
}

void ChestPhase::LinkStopped() {
  EndNow();
  if (resultOwed_) {
    resultOwed_ = false;
    qCInfo(lcProps) << "the props link stopped during the chests: the round's result goes back to the props step";
    // Final will not run any more, so the result is marked as pending again.
    d_.settle.ResultPending = 1;
  }
}

}  // namespace mj
