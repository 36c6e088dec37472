// Tournament panels over fake requests, view and clock, with helpers that
// fill the records as the decoder would.
#pragma once

#include "match/match_frame.h"
#include "match/match_panels.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace mj::testing {

class PanelClock : public Clock {
 public:
  std::int64_t ms = 100000;
  double SecondsSinceMidnight() override { return 0; }
  std::int64_t MonotonicMs() override { return ms; }
};

// Every request queued, as (command, match id).
class RecordingRequests : public MatchRequests {
 public:
  std::vector<std::pair<int, std::int32_t>> sent;
  // The commands the send ring refuses (nothing is queued for them).
  std::set<int> refused;
  bool SendCmd72(std::int32_t id) override { return Queue(72, id); }
  void SendCmd79(std::int32_t id) override { Queue(79, id); }
  bool SendCmd81() override { return Queue(81, 0); }
  bool Queue(int cmd, std::int32_t id) {
    if (refused.count(cmd) != 0) return false;
    sent.emplace_back(cmd, id);
    return true;
  }
  int Count(int cmd) const {
    int n = 0;
    for (const auto &s : sent) n += s.first == cmd;
    return n;
  }
};

class RecordingPanelsView : public MatchPanelsView {
 public:
  int changes = 0;
  std::vector<MatchPanelId> zooms;
  void PanelsChanged() override { ++changes; }
  void ZoomPanel(MatchPanelId panel) override { zooms.push_back(panel); }
  std::vector<std::pair<int, QString>> cash;
  int goodsButtonShown = 0;
  void ShowCash(int p, const QString &text) override { cash.emplace_back(p, text); }
  void ShowGoodsButton() override { ++goodsButtonShown; }
};

// Seconds since 1970 of a time of day on some day.
constexpr std::int32_t kDay0 = 20000 * 86400;
constexpr std::int32_t At(int h, int mi, int s) { return kDay0 + h * 3600 + mi * 60 + s; }
inline QString StartText(int h, int mi, int s) { return TimeNumToStr(At(h, mi, s), true, 1); }

class PanelsTest : public ::testing::Test {
 protected:
  MatchRecords m;
  ClientData d;
  PanelClock clock;
  RecordingRequests req;
  RecordingPanelsView view;
  MatchPanels p{m, d, clock, req, view, 1.0};
  MatchPanelState &s = p.state();

  PanelsTest() {
    m.G_MatchType = 1;
    d.session.LoggedIn = -1;
  }

  // A definition with a one-row prize table.
  int AddDef(std::int32_t id, const QString &na) {
    AllMatchRec a;
    a.id = id;
    a.na = na;
    a.utl = 4;
    a.ut = 64;
    a.exText = QStringLiteral("100金币");
    a.des = QStringLiteral("说明") + na;
    a.rl = QStringLiteral("规则") + na;
    a.PrizeTable = {{QStringLiteral("第1名"), QStringLiteral("翡翠奖励×50"), QStringLiteral("50")}};
    m.AllMatch.push_back(a);
    m.AllMatchNum = static_cast<std::int16_t>(m.AllMatch.size() - 1);
    return m.AllMatchNum;
  }

  // An announced match linked to definition k, with its coming round.
  CurMatchRec &AddMatch(std::int32_t id, int k, const QString &start) {
    CurMatchRec c;
    c.CId = id;
    c.AllMatchIdx = static_cast<std::int16_t>(k);
    c.StratTime = start;
    c.RoundSecs = 1800;
    c.StrDuration = TimeNumToStr(1800, false, 1);
    m.CurMatch.push_back(c);
    m.CurMatchNum = static_cast<std::int16_t>(m.CurMatch.size() - 1);
    return m.CurMatch.back();
  }

  // The display rows as the list's split builds them.
  void Split() {
    m.CurMatchShow.assign(1, CurMatchRec{});
    for (int i = 1; i <= m.CurMatchNum; ++i) {
      const CurMatchRec &c = m.CurMatch[i];
      if (!c.StratTime.isEmpty()) {
        CurMatchRec r = c;
        r.CLastFlg = false;
        m.CurMatchShow.push_back(r);
      }
      if (!c.LStratTime.isEmpty() && c.CLastFlg) {
        CurMatchRec r = c;
        r.StratTime = c.LStratTime;
        r.CLastFlg = true;
        r.CMstate = r.CPstate = 0;
        r.SignUpCount = 0;
        m.CurMatchShow.push_back(r);
      }
    }
    m.CurMatchShowNum = static_cast<std::int16_t>(m.CurMatchShow.size() - 1);
  }

  // n matches of one definition, each with a coming round, split.
  void ManyMatches(int n) {
    const int k = AddDef(7, QStringLiteral("周赛"));
    for (int i = 0; i < n; ++i) AddMatch(100 + i, k, StartText(10, i, 0));
    Split();
  }

  // The tournament ready and the clock known at `now`.
  void ClockAt(std::int32_t serverTime) {
    m.MatchCfgOk = m.MatchListOk = true;
    m.ServerTime = serverTime;
    m.ServerTimeTick = m.ClockStepTick = static_cast<std::int32_t>(clock.ms);
  }

  // A strip's click opens its panel with one zoom, the strip busy until the
  // zoom ends (a second click meanwhile is dropped); the next click closes
  // it. `growing` checks the panel while it grows.
  void ExpectStripToggles(MatchPanelId panel, const std::function<void()> &growing) {
    const bool match = panel == MatchPanelId::Match;
    const auto click = [&] { match ? p.OnMatchStripClick() : p.OnRankStripClick(); };
    const auto busy = [&] { return match ? m.MatchPanelBusy : m.RankPanelBusy; };
    const auto shown = [&] { return match ? s.match.Pic_matchDetail.visible : s.rank.Pic_sortDetail.visible; };
    const std::size_t zooms = view.zooms.size();
    click();
    EXPECT_NE(busy(), 0);
    click();  // dropped while it grows
    EXPECT_EQ(view.zooms.size(), zooms + 1);
    growing();
    p.ZoomEnded(panel, false);
    EXPECT_TRUE(shown());
    EXPECT_EQ(busy(), 0);
    click();
    EXPECT_FALSE(shown());
    EXPECT_EQ(busy(), 0);
    EXPECT_EQ(view.zooms.size(), zooms + 1);
  }

  // Opens the match panel to its end.
  void OpenMatchPanel() {
    p.OnMatchStripClick();
    p.ZoomEnded(MatchPanelId::Match, false);
  }
};

}  // namespace mj::testing
