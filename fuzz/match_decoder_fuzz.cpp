// Drives the tournament decoder (commands 47 and 72 to 99) with arbitrary
// frames after a configuration with three matches and their prize tables is
// in: no frame crashes, reads outside a table or breaks the tables' counts.
// Commands 94 and 95 reach the table's real rewards (prize lists, prize bar,
// award frame, jade award), whose displays are checked too.
#include "match/match_decoder.h"
#include "match/match_frame.h"
#include "match/match_room.h"
#include "match/match_tables.h"
#include "rewards/table_rewards.h"

#include "fuzzer_defaults.h"
#include "reused_records.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using namespace mj;

class Drawing : public MatchDrawing {
 public:
  bool strip = false, panel = false, page = true;
  void ResetMatchUi() override { strip = panel = false; }
  void HideMatchUi() override {}
  void ShowMatchStrips() override {}
  bool DrawMatchPage(std::int16_t &p) override {
    p = 1;
    return page;
  }
  void ShowMatchDetail(std::int16_t) override {}
  void RefreshShownDetail(std::int32_t) override {}
  void RefreshSignUpDetail(std::int32_t) override {}
  void RankListChanged(std::int32_t, std::int32_t) override {}
  bool RankStripShown() const override { return strip; }
  bool RankPanelShown() const override { return panel; }
  void SetRankMatch(std::int32_t) override {}
  void ShowRankStrip(std::int32_t) override { strip = true; }
  void HideRankStrip() override { strip = panel = false; }
  void RankRoundStarted(const QString &) override { panel = false; }
  void HideRankRefresh() override {}
  void HideRankTimeLeft() override {}
  void ShowRankFigures(std::int32_t) override {}
  void FillEmptyPrizeLine() override {}
  void HideMatchPanels() override {}
  bool MatchPanelShown() const override { return panel; }
  std::int16_t MatchPanelPage() const override { return 1; }
  std::int16_t FirstLineRow() const override { return 1; }
  void ShowGoodsButton() override {}
  std::int16_t GoodsPageTag() override { return 1; }
  void ShowGoodsPage(std::int16_t) override {}
  void ShowCash(int, const QString &) override {}
};
struct Lines : SysMsgLines {
  void PushSysMsgLine(const QString &) override {}
};
struct Ticker : TickerPort {
  void AddTicker(const QString &, std::uint32_t, std::uint32_t, int) override {}
};
struct Config : MatchConfigPort {
  void MatchConfigMsg(const Frame &) override {}
};
// The table's rewards for commands 94 and 95; the rest as NoRewards.
struct Rewards : NoRewards {
  TableRewards *table = nullptr;
  void PrizePoolMsg(const Frame &f) override { table->PrizePoolMsg(f); }
  void PrizeListMsg(const Frame &f) override { table->PrizeListMsg(f); }
};
struct StillClock : Clock {
  double SecondsSinceMidnight() override { return 0; }
  std::int64_t MonotonicMs() override { return 1000; }
};
struct View : MatchRoomView {
  void ShowOrdinaryRoom() override {}
  void ShowMatchValue(std::int32_t) override {}
};

// The records as a loaded configuration and an announced list leave them;
// built once per process.
const MatchRecords &Loaded() {
  static const MatchRecords loaded = [] {
    MatchRecords m;
    m.G_MatchType = 1;
    m.MatchCfgUrl = QStringLiteral("http://127.0.0.1/m.xml");
    m.Md5_Server = QStringLiteral("00112233445566778899aabbccddeeff");
    m.MatchCfgOk = m.MatchCfgRead = true;
    for (int k = 0; k < 3; ++k) {
      AllMatchRec a;
      a.id = 11 + k;
      a.na = QStringLiteral("m%1").arg(k);
      a.mtype = 1;
      a.PrizeTable = {{QStringLiteral("第1名"), QStringLiteral("翡翠奖励×50"), QStringLiteral("50")},
                      {QStringLiteral("第2-3名"), QStringLiteral("200金币"), QString()}};
      m.AllMatch.push_back(a);
      CurMatchRec c;
      c.CId = 11 + k;
      c.PrizeBase = 2;
      c.StratTime = TimeNumToStr(36000 + 3600 * k, true, 1);
      c.PrizeTable.assign(1, PrizeRow{});
      c.LastPrizeTable.assign(1, PrizeRow{});
      m.CurMatch.push_back(c);
    }
    m.AllMatchNum = 3;
    m.CurMatchNum = 3;
    return m;
  }();
  return loaded;
}

// Whatever command 95 brought stays within the displays' places, and the
// prize lists within their slots.
void Check(const TableRewards &r) {
  const auto digitsOnly = [](const QString &s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  };
  // The largest amounts with twelve and eleven digits.
  constexpr std::int64_t kBarMost = 999'999'999'999;
  constexpr std::int64_t kPoolMost = 99'999'999'999;
  const MyPrizeRoller &bar = r.myPrize();
  if (bar.NewMyPrize < 0 || bar.NewMyPrize > kBarMost) std::abort();
  for (const BarLabel &l : bar.labels) {
    if (l.caption.size() > 1 || !digitsOnly(l.caption)) std::abort();
  }
  const PoolRoller &pool = r.pool();
  if (pool.NewPrizePool < 0 || pool.NewPrizePool > kPoolMost) std::abort();
  for (const Sprite &e : pool.digits) {
    if (e.cell < 0 || e.cell > 9) std::abort();
  }
  const PrizeLists &lists = r.lists();
  if (lists.BigListCount < 0 || lists.BigListCount > PrizeLists::kBigSlots) std::abort();
  for (const PrizeRec &rec : lists.MyPrizeList) {
    if (rec.itemIds.size() != rec.itemCounts.size() || rec.itemIds.empty()) std::abort();
  }
}

void Check(const MatchRecords &m) {
  if (m.CurMatchNum < 0 || m.CurMatchNum > static_cast<int>(m.CurMatch.size()) - 1) std::abort();
  if (m.CurMatchShowNum != static_cast<int>(m.CurMatchShow.size()) - 1) std::abort();
  for (std::size_t i = 1; i < m.CurMatch.size(); ++i) {
    const CurMatchRec &c = m.CurMatch[i];
    if (c.RankList.empty() || c.AllMatchIdx < 0 || c.AllMatchIdx > m.AllMatchNum) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  return mj::fuzzing::AddDefaultFlags(argc, argv, {mj::fuzzing::kRareFeatureThreshold, mj::fuzzing::kNoFunctionNames});
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // The log lines are still built, but not written out.
  static const QtMessageHandler quiet = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
  (void)quiet;
  static MatchRecords m = Loaded();
  // The shared records the decoder writes are set back when the input ends
  // too: an input that leaves an allocation behind makes libFuzzer run a
  // leak check, which took a third of the time.
  static fuzzing::Reused<ClientData> records;
  ClientData &d = records.Live();
  const fuzzing::SetBackOnExit setBack(records);
  static Lines lines;
  static Ticker ticker;
  static StillClock clock;
  static Rewards rewards;
  static Drawing drawing;
  static Config config;
  static View view;
  static MatchEnv env{m, d, lines, ticker, clock, rewards, drawing, config};
  // Made for each input, so that what it keeps is freed when the input ends.
  TableRewards table(d, clock);
  rewards.table = &table;
  drawing = Drawing{};
  d.Detail[0].username = QStringLiteral("me");
  // Each frame: a control byte (command, flags), then up to 256 payload
  // bytes from byte 16 on, the length in the byte before them.
  std::size_t at = 0;
  while (at + 2 <= size) {
    const std::uint8_t control = data[at];
    const std::size_t len = std::min<std::size_t>(data[at + 1] + 1u, size - at - 2);
    at += 2;
    Frame f{};
    const int code = control % 29;
    f[3] = static_cast<std::uint8_t>(code == 28 ? 47 : 72 + code);
    std::memcpy(f.data() + 16, data + at, std::min<std::size_t>(len, 256));
    at += len;
    m.MatchListOk = (control & 0x20) != 0 || m.MatchListOk;
    drawing.panel = (control & 0x40) != 0;
    drawing.page = (control & 0x80) == 0;
    if (f[3] == 47) {
      MsgDecode_47(m, d, view, f);
    } else {
      MsgDecode_Match(env, f);
    }
    if (f[3] == 94 || f[3] == 95) table.PeriodicWork();
    Check(m);
    Check(table);
  }
  // Set back before the input ends, so that what it allocated is freed by
  // then: libFuzzer runs a leak check on every input that leaves more
  // allocations than it found.
  m = Loaded();
  return 0;
}
