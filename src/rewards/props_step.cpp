#include "rewards/props_step.h"

#include "rewards/props_link.h"

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

Q_DECLARE_LOGGING_CATEGORY(lcProps)

namespace mj {

bool PropLabelUsable(const PropsItem &item) {
  return !item.text.isEmpty() && item.rect.size() == 4 && item.style.size() >= 5 && item.style[0] >= 0 &&
         item.style[0] <= 65535;
}

std::optional<int> PropItemNumber(const QString &text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  const double r = std::nearbyint(v);  // the default rounding: halves to even
  if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(r);
}

namespace {

// A plug-in frame that finds no room now waits in 'waiting'.
void CarryOut(const PropsItem &item, PropsStepPorts &ports, std::optional<Frame> &waiting) {
  switch (item.kind) {
    case PropsItem::kText:
      if (!item.text.isEmpty()) ports.AddPropSysMsg(item.text);
      return;
    case PropsItem::kLabel:
      if (PropLabelUsable(item)) {
        ports.ShowPropLabel(item);
      } else {
        qCWarning(lcProps) << "props label dropped: text, rectangle or style incomplete or timed out of range";
      }
      return;
    case PropsItem::kFrame: {
      if (item.bytes.size() != kFrameSize) {
        qCWarning(lcProps) << "props frame of" << item.bytes.size() << "bytes dropped";
        return;
      }
      Frame f{};
      std::memcpy(f.data(), item.bytes.constData(), f.size());
      if (!ports.SendFrame(f)) waiting = f;
      return;
    }
    case PropsItem::kAvatarClick:
    case PropsItem::kAvatarHover: {
      const auto n = PropItemNumber(item.text);
      const int low = item.kind == PropsItem::kAvatarClick ? 1 : 0;
      if (n && *n >= low && *n <= 3) {
        if (item.kind == PropsItem::kAvatarClick) {
          ports.AvatarClick(*n);
        } else {
          ports.AvatarHover(*n);
        }
      }
      return;
    }
    case PropsItem::kKey:
      if (const auto n = PropItemNumber(item.text)) ports.TableKey(*n);
      return;
    default:
      qCInfo(lcProps) << "props item of kind" << item.kind << "dropped";
      return;
  }
}

void ShowAtOnce(ClientData &d, PropsPort &props, PropsStepPorts &ports) {
  if (d.table.ChestPhase != 0) {
    ports.ShowDrawnResult();
  } else {
    ports.ShowRoundResult();
  }
  if (props.State() > 0) props.InitShowNext(false);
}

// The round's result the plug-in holds: shown at once, or after the chest
// phase when the plug-in granted chests.
void HandOverResult(ClientData &d, PropsPort &props, PropsStepPorts &ports) {
  SettleState &st = d.settle;
  if (st.ResultPending == 0) return;
  if (d.session.TableJoined == 0) {
    DropHeldResult(d);
    return;
  }
  if (props.State() > 0 && d.commands.ChestAnnounced != 0) {
    PropsScores scores;
    if (props.GetScoreInfo(scores) != 1) return;  // asked again next tick
    d.commands.ChestAnnounced = 0;
    st.ResultPending = 0;
    st.ChestScores = scores;
    st.ScoreTexts = scores.lines;
    st.ScoreAmounts = scores.amounts;
    if (props.State() == 2 && ports.StartChestPhase()) return;
  } else {
    st.ResultPending = 0;
  }
  ShowAtOnce(d, props, ports);
}

// The bound on the held result: counted from the first step that sees it
// held; once passed, the chest phase ends, the plug-in's chest results are
// forgotten and the result shows as it would without the plug-in.
// True when it showed the result.
bool BoundHeldResult(ClientData &d, PropsPort &props, PropsStepPorts &ports) {
  SettleState &st = d.settle;
  if (st.ResultPending == 0 && !ports.ChestPhaseOwesResult()) {
    st.ResultHeldSinceMs = -1;
    return false;
  }
  // Leaving the table drops a held result (the hand-over below).
  if (d.session.TableJoined == 0) return false;
  const std::int64_t now = ports.NowMs();
  if (st.ResultHeldSinceMs < 0) st.ResultHeldSinceMs = now;
  if (now - st.ResultHeldSinceMs < kHeldResultLimitMs) return false;
  if (ports.ChestPhaseOwesResult()) {
    // The chest results are in hand: the phase ends at once and shows them
    // with the result.
    qCWarning(lcProps) << "the chest phase held the round's result for" << (now - st.ResultHeldSinceMs)
                       << "ms: it ends now, its chests shown with the result";
    st.ResultHeldSinceMs = -1;
    ports.FinishChestPhase();
    return true;
  }
  qCWarning(lcProps) << "the props plug-in held the round's result for" << (now - st.ResultHeldSinceMs)
                     << "ms: shown without the plug-in's chests";
  st.ResultHeldSinceMs = -1;
  st.ResultPending = 0;
  d.commands.ChestAnnounced = 0;
  st.ChestScores = {};
  st.ScoreTexts = {};
  st.ScoreNames = {};
  st.ScoreAmounts = {};
  ShowAtOnce(d, props, ports);
  return true;
}

// The plug-in's queue, in order. A frame its share of the send ring has no
// room for waits, and nothing more is taken from the plug-in until it has
// gone: the rest stays queued in the plug-in, nothing is lost.
void RunQueue(ClientData &d, PropsPort &props, PropsStepPorts &ports) {
  std::optional<Frame> &waiting = d.net.PluginFrameWaiting;
  if (props.State() <= 0) {
    waiting.reset();  // a stopped link's frames are not sent
    return;
  }
  // Logged once while the plug-in keeps its share full.
  const bool wasWaiting = waiting.has_value();
  if (waiting) {
    if (!ports.SendFrame(*waiting)) return;
    waiting.reset();
  }
  const int n = props.CheckSendBuff();
  const int take = std::min(n, kMaxPropItemsPerTick);
  for (int i = 0; i < take && props.State() > 0 && !waiting; ++i) CarryOut(props.GetSendBuff(), ports, waiting);
  if (waiting && !wasWaiting) {
    qCInfo(lcProps) << "props frames wait: the plug-in's share of the send ring is used";
  } else if (!waiting && n > kMaxPropItemsPerTick) {
    qCInfo(lcProps) << n << "props items queued; the rest waits for the next tick";
  }
}

}  // namespace

void RunPropsStep(ClientData &d, PropsPort &props, PropsStepPorts &ports) {
  RunQueue(d, props, ports);

  if (!BoundHeldResult(d, props, ports)) HandOverResult(d, props, ports);
  ports.ChestCountdown();
}

void HidePropButtons(ClientData &d, PropsPort &props, PropsStepPorts &ports) {
  if (d.table.PropRoundGuard != 0) return;
  d.table.PropRoundGuard = -1;
  ports.HidePropWidgets();
  if (props.State() > 0) props.InitShowNext(true);
  d.settle.ScoreNames = {};
  d.settle.ScoreAmounts = {};
  d.settle.ChestScores = {};
}

void DropHeldResult(ClientData &d) {
  if (d.settle.ResultPending != 0) qCInfo(lcProps) << "the table was left: the held round result is dropped";
  d.settle.ResultPending = 0;
  d.commands.ChestAnnounced = 0;
  if (d.table.PropRoundOn == 1) d.table.PropRoundOn = 0;
}

void PropsLinkStopped(ClientData &d) {
  if (d.net.PluginFrameWaiting) qCInfo(lcProps) << "the props link stopped: its frame waiting for the send ring is dropped";
  d.net.PluginFrameWaiting.reset();
}

}  // namespace mj
