// The tournament clock: once a second it steps the server clock, re-enables
// the rank refresh, signs the player up within the server's lead, keeps the
// rows' countdowns and the match-room labels, turns the match strip's lines
// and ticks the open panel.
#include "match/match_clock.h"
#include "match/match_frame.h"
#include "match/match_panel_layout.h"
#include "match/match_panels.h"

#include "session/number_text.h"

#include <algorithm>

namespace mj {

namespace {

constexpr std::int32_t kStepMs = 1000;
// How long the rank panel's refresh button stays disabled, counted from RankRefreshTick.
constexpr std::int32_t kRankRefreshMs = 15500;
// Tested only on the clock's steps of about a second, so a strip line really changes on the first
// step after this time.
constexpr std::int32_t kTurnMs = 14500;
// Counted from the arrival of the last server time; three minutes without a new one lead to a
// request.
constexpr std::int32_t kTimeReRequestMs = 180000;
const QString kBrand = QStringLiteral("云雀");

// The seconds since a round's start; empty when its start text holds no
// time of day.
std::optional<std::int32_t> SinceStart(const QString &startText, std::int32_t serverTime) {
  const auto start = SecondOfDay(startText);
  if (!start) return std::nullopt;
  // Negative before the start and positive after it: -60 is a minute to go, 60 a minute into the
  // round.
  return -SecondsToStart(*start, serverTime);
}

}  // namespace

// Runs one clock step. The order matters: ServerTime is advanced first, and the sign-up, the
// countdowns, the strip and the open panel then all work from the same new value. Nothing happens
// until the configuration and list are in, a server time has arrived (zero means none) and the
// player is logged in.
void MatchPanels::RefreshLeftTime() {
  if (!m_.MatchCfgOk || !m_.MatchListOk || m_.ServerTime == 0 || m_.ServerTimeTick == 0 ||
      !d_.session.LoggedIn)
    return;
  const std::int32_t now = Now();
  // A server time that arrived since the last step is shown at once, even when less than a second
  // has passed.
  const bool fresh = clockBase_ != m_.ServerTimeTick;
  const std::int32_t elapsed = TickDiff(now, m_.ClockStepTick);
  if (!fresh && elapsed < kStepMs) return;
  // The clock keeps the part of a second it has not counted yet, so it
  // does not fall behind the server between two server times.
  const std::int32_t whole = std::max(elapsed, 0) / kStepMs;
  // With 2350 ms elapsed the time moves on by 2 seconds and the step tick by 2000 ms; the
  // remaining 350 ms count towards the next step. A negative difference adds nothing.
  m_.ServerTime += whole;
  m_.ClockStepTick = TickAdd(m_.ClockStepTick, whole * kStepMs);
  clockBase_ = m_.ServerTimeTick;
  s_.match.LblServerTime.caption = ServerClockText(m_.ServerTime);

  if (m_.RankRefreshTick != 0 && TickDiff(now, m_.RankRefreshTick) >= kRankRefreshMs) {
    // Zero means no wait is running. It is cleared even when the button is not on screen, so the
    // wait ends only once.
    m_.RankRefreshTick = 0;
    auto &r = s_.rank.ImgRefresh;
    if (s_.rank.Pic_sortDetail.visible && r.visible && !r.enabled) {
      r.tag = QStringLiteral("0");
      r.picture = matchpic::kRefresh;
      r.enabled = true;
    }
  }

  // In PlayerTick zero means that no request was sent, so a tick count of exactly 0 is stored as
  // 1.
  const std::int32_t stamp = now != 0 ? now : 1;
  if (m_.AutoSignSecs >= 1) {
    const int n = std::min<int>(m_.CurMatchNum, static_cast<int>(m_.CurMatch.size()) - 1);
    for (int i = 1; i <= n; ++i) {
      CurMatchRec &c = m_.CurMatch[i];
      // Only a match with both states at 0, no request already sent and a known start is signed up
      // for.
      if (c.CMstate != 0 || c.CPstate != 0 || c.PlayerTick != 0 || c.StratTime.isEmpty()) continue;
      const auto since = SinceStart(c.StratTime, m_.ServerTime);
      if (!since) continue;
      const std::int32_t ahead = -*since;
      // With a lead of 60, a round 45 seconds away is signed up for; one 61 seconds away waits,
      // and one starting now or already started is passed over.
      if (ahead >= 1 && ahead <= m_.AutoSignSecs) {
        // A refused request is asked again the next second.
        if (requests_.SendCmd72(c.CId)) c.PlayerTick = stamp;
      }
    }
  }

  // These are the split display rows, not the announced matches themselves; they too count from 1.
  const int rows = std::min<int>(m_.CurMatchShowNum, static_cast<int>(m_.CurMatchShow.size()) - 1);
  for (int i = 1; i <= rows; ++i) {
    CurMatchRec &row = m_.CurMatchShow[i];
    if (row.StratTime.isEmpty() || row.CLastFlg) continue;
    const auto since = SinceStart(row.StratTime, m_.ServerTime);
    if (!since) continue;
    row.LeftSeconds = LeftSecsOf(*since, row.CPstate, row.RoundSecs);
    // The room labels below are shared by all rows, so when several rows have CMstate 1, a later
    // one overwrites what an earlier one wrote.
    if (row.CMstate != 1) continue;
    if (row.CPstate == 1) {
      s_.lbl_matchtime.caption.clear();
      s_.lbl_matchtime.visible = false;
      s_.lbl_matchinfo[0].caption = TimeNumToClock(row.LeftSeconds);
      s_.lbl_matchinfo[1].caption = NumberText(row.SignUpCount);
    } else if (row.CPstate == 0 || row.CPstate == 2) {
      s_.lbl_matchtime.visible = true;
      s_.lbl_matchinfo[0].caption.clear();
      s_.lbl_matchinfo[1].caption.clear();
      // Only state 0 shows the sign-up count; in state 2 both labels stay empty.
      if (row.CPstate == 0) s_.lbl_matchinfo[1].caption = NumberText(row.SignUpCount);
    }
  }

  if (s_.ImgShowMatch.enabled) ClockStrip(now, m_.ServerTime);
  ClockOpenPanel(now);
  Changed();
}

// Picks the strip's set of lines and turns through them. A running round comes before a match
// signed up for, and that before the general invitation. The sets have 5, 4 and 3 lines, and the
// size of the set kept from the last step tells whether the situation has changed; a change starts
// again at the first line without waiting.
void MatchPanels::ClockStrip(std::int32_t now, std::int32_t serverTime) {
  const int n = std::min<int>(m_.CurMatchNum, static_cast<int>(m_.CurMatch.size()) - 1);
  const CurMatchRec *running = nullptr;
  const CurMatchRec *signedUp = nullptr;
  for (int i = 1; i <= n; ++i) {
    const CurMatchRec &c = m_.CurMatch[i];
    // The first fitting match in list order wins. A running one also counts as signed up, which is
    // why running is tested first below.
    if (!running && c.CMstate == 1 && c.CPstate == 1) running = &c;
    if (!signedUp && c.CMstate == 1) signedUp = &c;
  }
  auto &texts = m_.TurnTexts;
  auto &strip = s_.ImgShowMatch;
  bool redraw = false;
  const QString title = kBrand + m_.CurMatchName;
  if (running) {
    if (texts.size() != 5) {
      strip.tag = QStringLiteral("0");
      redraw = true;
    }
    // A start text without a time of day counts as 0 seconds elapsed, so the full round length is
    // shown.
    const std::int32_t e = SinceStart(running->StratTime, serverTime).value_or(0);
    texts = {title, QString::number(running->MyScore, 'g', 15) + QStringLiteral("积分"),
             running->MyPlace != 0 ? QStringLiteral("第") + NumberText(running->MyPlace) + QStringLiteral("名")
                                   : QStringLiteral("无排名"),
             QStringLiteral("剩") + NumberText(MinutesUp(running->RoundSecs - e)) + QStringLiteral("分结束"),
             QStringLiteral("点击查看排名")};
  } else if (signedUp) {
    if (texts.size() != 4) {
      strip.tag = QStringLiteral("0");
      redraw = true;
    }
    const std::int32_t ahead = -SinceStart(signedUp->StratTime, serverTime).value_or(0);
    texts = {title, NumberText(signedUp->SignUpCount) + QStringLiteral("人已报名"),
             QStringLiteral("剩") + NumberText(MinutesUp(ahead)) + QStringLiteral("分开始"),
             QStringLiteral("点击查看详细")};
  } else if (texts.size() != 3) {
    redraw = true;
    QString prize = QStringLiteral("奖励丰富");
    if (m_.AllMatchNum >= 1 && m_.AllMatch.size() > 1 && !m_.AllMatch[1].PrizeTable.empty() &&
        !m_.AllMatch[1].PrizeTable[0][1].trimmed().isEmpty())
      prize = m_.AllMatch[1].PrizeTable[0][1].left(7) + QStringLiteral("...");
    texts = {title, prize, QStringLiteral("点击报名")};
    strip.tag = QStringLiteral("0");
  }
  if (redraw || TickDiff(now, m_.TurnTick) >= kTurnMs) {
    m_.TurnTick = now;
    if (texts.size() >= 3) {
      std::int32_t k = TagNumber(strip.tag);
      if (k < 0 || k >= static_cast<std::int32_t>(texts.size())) k = 0;
      strip.caption = texts[k];
      // The tag holds the index of the line to show next: with 4 lines and tag 3, the last line is
      // shown and 0 is stored. An index outside the set was put back to 0 above.
      strip.tag = NumberText((k + 1) % static_cast<std::int32_t>(texts.size()));
    }
  }
}

// Updates whichever panel is open. The rank panel goes first and ends the step, so the match lines
// and the server time request at the end are reached only when the rank panel is closed and the
// match panel shows a valid page.
void MatchPanels::ClockOpenPanel(std::int32_t now) {
  auto &rp = s_.rank;
  if (rp.Pic_sortDetail.visible) {
    const CurMatchRec *c = CurById(TagNumber(rp.ListSortTag));
    if (!c) return;
    auto &line = rp.LblSortInfo[3];
    // The last round is finished and no other is coming, so there is no time left to show.
    if (c->StratTime.isEmpty() && !c->MyRoundTime.isEmpty() && c->CLastFlg) {
      line.caption.clear();
      line.visible = false;
      return;
    }
    if (c->StratTime.isEmpty() || c->CPstate != 1) return;
    const auto e = SinceStart(c->StratTime, m_.ServerTime);
    if (!e || *e < 0 || *e > c->RoundSecs) {
      line.caption.clear();
      line.visible = false;
      return;
    }
    // At the very last second the difference is 0, and the line reads 1 second instead: a
    // 600-second round at 600 elapsed still shows "1秒".
    const std::int32_t left = std::max(c->RoundSecs - *e, 1);
    line.caption = QStringLiteral("还有") + TimeNumToStr(left, false, m_.G_MatchType);
    line.visible = true;
    return;
  }
  auto &mp = s_.match;
  if (!mp.Pic_matchDetail.visible) return;
  const std::int32_t p = TagNumber(mp.Pic_matchDetail.tag);
  // Pages count from 1 in the tag but from 0 in the plan.
  if (p < 1) return;
  // The rows stand where the page's drawing put them.
  const MatchPagePlan plan = PlanMatchPages(m_.CurMatchShow, m_.CurMatchShowNum);
  if (p > static_cast<std::int32_t>(plan.size())) return;
  const QString ended = QStringLiteral("已结束");
  for (const MatchPageLine &at : plan[static_cast<std::size_t>(p - 1)]) {
    const CurMatchRec &row = m_.CurMatchShow[static_cast<std::size_t>(at.row)];
    MatchListLine &line = mp.lines[static_cast<std::size_t>(at.line)];
    if (row.CLastFlg) {
      // A finished round's line is its pop-up.
      mp.LblInfoLMatch[2].caption = ended;
      continue;
    }
    // A page drawn before the rows were rebuilt gets nothing of another row.
    if (line.LblMathStart.tag != NumberText(at.row)) continue;
    // Without a coming round the line reads as ended; the caption test skips lines already marked
    // so.
    if (row.StratTime.isEmpty() || !line.ImgMatch.visible) {
      if (line.LblMathLeft.caption != ended) {
        line.LblMathLeft.caption = ended;
        line.LblMathNum.caption.clear();
      }
      continue;
    }
    const auto since = SinceStart(row.StratTime, m_.ServerTime);
    if (!since) continue;
    const std::int32_t left = LeftSecsOf(*since, row.CPstate, row.RoundSecs);
    const QString d = TimeNumToStr(left, false, m_.G_MatchType);
    const QString count = NumberText(row.SignUpCount) + QStringLiteral("人已报名");
    // State 1 counts down to the end of the round, states 0 and 2 to its start; state 2 shows no
    // sign-up count.
    switch (row.CPstate) {
      case 1:
        line.LblMathLeft.caption = QStringLiteral("距离结束时间：") + d;
        line.LblMathNum.caption = count;
        break;
      case 0:
        line.LblMathLeft.caption = QStringLiteral("距离开赛时间：") + d;
        line.LblMathNum.caption = count;
        break;
      case 2:
        line.LblMathLeft.caption = QStringLiteral("距离开赛时间：") + d;
        line.LblMathNum.caption.clear();
        break;
      default:
        line.LblMathLeft.caption.clear();
        line.LblMathNum.caption.clear();
        break;
    }
    // The detail box is matched to a row by its title and start text, so only the box showing this
    // running round gets the time left.
    if (row.CPstate == 1 && mp.LblShowName.caption == MatchTitle(row) && mp.LblShowInfo[0].caption == row.StratTime) {
      mp.LblShowLeftTime.visible = true;
      mp.LblShowLeftTimeFontSize = 18;
      mp.LblShowLeftTimeColor = 0xFFFFFF;
      mp.LblShowLeftTime.caption = QStringLiteral("剩余时间：") + d;
    }
  }
  // A nonzero TimeReqTick means a request is still open, which keeps the clock from sending one
  // every second.
  if (TickDiff(now, m_.ServerTimeTick) > kTimeReRequestMs && m_.TimeReqTick == 0) {
    // A refused request leaves no request pending: the next second asks again.
    if (requests_.SendCmd81()) m_.TimeReqTick = now != 0 ? now : 1;
  }
}

}  // namespace mj
