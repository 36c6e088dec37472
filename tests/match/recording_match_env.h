// A tournament working set over recording fakes: the panels, the ticker, the
// message lines and the rewards side write down what they were asked to do.
#pragma once

#include "match/match_env.h"
#include "session/text.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace mj::match_testing {

struct RecordingLines : SysMsgLines {
  QStringList pushed;
  void PushSysMsgLine(const QString &text) override { pushed.append(text); }
};

struct RecordingTicker : TickerPort {
  struct Line {
    QString text;
    std::uint32_t fore, shade;
    int pri;
  };
  std::vector<Line> lines;
  void AddTicker(const QString &text, std::uint32_t fore, std::uint32_t shade, int pri) override {
    lines.push_back({text, fore, shade, pri});
  }
  // Drops colours and priority but keeps the order of arrival, so a test can compare the whole
  // ticker with a plain list.
  QStringList texts() const {
    QStringList out;
    for (const Line &l : lines) out.append(l.text);
    return out;
  }
};

// The panels as plain values; every request is also written to `calls`.
struct RecordingDrawing : MatchDrawing {
  QStringList calls;
  // Answers for the queries below, set by the test. No method here changes panelShown, panelPage
  // or goodsTag, so after ShowGoodsPage(2) GoodsPageTag still returns 1 unless the test sets
  // goodsTag.
  bool panelShown = false;
  std::int16_t panelPage = 1;
  std::int16_t firstLineRow = 0;
  // The row of the first line after a page is drawn.
  std::int16_t firstLineRowAfterDraw = 0;
  std::int16_t goodsTag = 1;
  std::array<QString, 4> cash;
  bool goodsButton = false;

  void HideMatchUi() override { calls << QStringLiteral("HideMatchUi"); }
  void ShowMatchStrips() override { calls << QStringLiteral("ShowMatchStrips"); }
  // Leaves page as passed and reports success. The first row takes firstLineRowAfterDraw only
  // here, so a row read before the draw can be told from one read after it: with 0 and 5,
  // FirstLineRow answers 0, then 5.
  bool DrawMatchPage(std::int16_t &page) override {
    calls << QStringLiteral("DrawMatchPage %1").arg(page);
    firstLineRow = firstLineRowAfterDraw;
    return true;
  }
  void ShowMatchDetail(std::int16_t row) override { calls << QStringLiteral("ShowMatchDetail %1").arg(row); }
  void RefreshShownDetail(std::int32_t id) override { calls << QStringLiteral("RefreshShownDetail %1").arg(id); }
  void RefreshSignUpDetail(std::int32_t id) override { calls << QStringLiteral("RefreshSignUpDetail %1").arg(id); }
  void ResetMatchUi() override { calls << QStringLiteral("ResetMatchUi"); }
  void RankListChanged(std::int32_t id, std::int32_t first) override {
    calls << QStringLiteral("RankListChanged %1 %2").arg(id).arg(first);
  }
  bool MatchPanelShown() const override { return panelShown; }
  std::int16_t MatchPanelPage() const override { return panelPage; }
  std::int16_t FirstLineRow() const override { return firstLineRow; }
  void ShowGoodsButton() override {
    goodsButton = true;
    calls << QStringLiteral("ShowGoodsButton");
  }
  // Not written to calls, like the const queries, so an expected call list holds commands only.
  std::int16_t GoodsPageTag() override { return goodsTag; }
  void ShowGoodsPage(std::int16_t page) override { calls << QStringLiteral("ShowGoodsPage %1").arg(page); }
  // Stays false even after ShowRankStrip; that call is only logged.
  bool RankStripShown() const override { return false; }
  bool RankPanelShown() const override { return false; }
  void SetRankMatch(std::int32_t id) override { calls << QStringLiteral("SetRankMatch %1").arg(id); }
  void ShowRankStrip(std::int32_t id) override { calls << QStringLiteral("ShowRankStrip %1").arg(id); }
  void HideRankStrip() override { calls << QStringLiteral("HideRankStrip"); }
  void RankRoundStarted(const QString &t) override { calls << QStringLiteral("RankRoundStarted %1").arg(t); }
  void HideRankRefresh() override { calls << QStringLiteral("HideRankRefresh"); }
  void HideRankTimeLeft() override { calls << QStringLiteral("HideRankTimeLeft"); }
  void ShowRankFigures(std::int32_t id) override { calls << QStringLiteral("ShowRankFigures %1").arg(id); }
  void FillEmptyPrizeLine() override { calls << QStringLiteral("FillEmptyPrizeLine"); }
  void HideMatchPanels() override { calls << QStringLiteral("HideMatchPanels"); }
  void ShowCash(int p, const QString &text) override {
    // The index is not checked, so p must be 0 to 3. A later text for the same p replaces this
    // one, while calls keeps both.
    cash[static_cast<std::size_t>(p)] = text;
    calls << QStringLiteral("ShowCash %1 %2").arg(p).arg(text);
  }
};

// The stake area: a stake box value and a saved stake to answer with.
struct RecordingRewards : NoRewards {
  QStringList calls;
  double stakeBox = 0;
  std::int32_t savedStake = 1;
  // The flag is logged as a number: "SendRoundStake 1" or "SendRoundStake 0".
  void SendRoundStake(bool flag) override { calls << QStringLiteral("SendRoundStake %1").arg(flag); }
  void Send95() override { calls << QStringLiteral("Send95"); }
  std::int32_t GetUserChip() override { return savedStake; }
  double StakeBoxValue() const override { return stakeBox; }
  // Kept apart from calls, so the order of a coin change relative to a sent command is not
  // recorded.
  std::vector<double> coinChanges;
  void OwnCoinsChanged(double amount) override { coinChanges.push_back(amount); }
};

struct StillClock : Clock {
  // Time stands still until a test changes ms; SecondsSinceMidnight stays 0 even then.
  std::int64_t ms = 5000;
  double SecondsSinceMidnight() override { return 0; }
  std::int64_t MonotonicMs() override { return ms; }
};

struct NoConfig : MatchConfigPort {
  void MatchConfigMsg(const Frame &) override {}
};

struct RecordingMatchEnv {
  MatchRecords m;
  std::unique_ptr<ClientData> d = std::make_unique<ClientData>();
  RecordingLines lines;
  RecordingTicker ticker;
  StillClock clock;
  RecordingRewards rewards;
  RecordingDrawing drawing;
  NoConfig config;
  // Must stay below the members it names: members are built in order of declaration, and *d needs
  // the ClientData to exist already.
  MatchEnv env{m, *d, lines, ticker, clock, rewards, drawing, config};

  RecordingMatchEnv() { m.G_MatchType = 1; }
};

// Frames of the tournament commands: numbers low byte first.
inline Frame CommandFrame(std::uint8_t cmd) {
  // Zeroes the whole frame first, so a field that a test does not write reads as 0 and a text
  // written later is already terminated.
  Frame f{};
  f[3] = cmd;
  return f;
}
inline void PutLe(Frame &f, int at, std::uint64_t v, int bytes) {
  // Writes the lowest byte first: v = 0x1234 with bytes = 2 puts 0x34 at `at` and 0x12 at `at +
  // 1`. Higher bytes of v are dropped, and a negative number arrives as two's complement, so -1 in
  // 4 bytes gives four 0xFF. bytes may be at most 8, since a shift by 64 is undefined.
  for (int i = 0; i < bytes; ++i) f[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
// The text's GBK bytes from `at`, without the terminator (the frame is zero).
inline void PutText(Frame &f, int at, const QString &text) {
  const QByteArray b = ToGbk(text);
  // Counts bytes, not characters: two Chinese characters fill four bytes. An empty text writes
  // nothing, and a shorter text over a longer one leaves the old tail.
  for (int i = 0; i < b.size(); ++i) f[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(b[i]);
}

}  // namespace mj::match_testing
