// Recording stand-ins for everything the tournament decoder reaches, and a
// builder for its little-endian frames.
#pragma once

#include "match/match_env.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mj::testing {

// Each command is appended to calls as its name with its arguments, so a test can compare order
// and values in one list. The const queries and GoodsPageTag are answered without being logged, so
// asking about the screen does not disturb that list.
class RecordingDrawing : public MatchDrawing {
 public:
  QStringList calls;
  // These two flags are both input and state: a test may preset them, and the strip and round
  // calls below change them as they are logged.
  bool rankStrip = false;
  bool rankPanel = false;
  // What DrawMatchPage returns; set it to false to play a page that could not be drawn. The page
  // reference itself is left unchanged either way.
  bool pageDrawn = true;

  void HideMatchUi() override { calls << QStringLiteral("HideMatchUi"); }
  void ShowMatchStrips() override { calls << QStringLiteral("ShowMatchStrips"); }
  bool DrawMatchPage(std::int16_t &page) override {
    calls << QStringLiteral("DrawMatchPage(%1)").arg(page);
    return pageDrawn;
  }
  void ShowMatchDetail(std::int16_t row) override { calls << QStringLiteral("ShowMatchDetail(%1)").arg(row); }
  void RefreshShownDetail(std::int32_t id) override { calls << QStringLiteral("RefreshShownDetail(%1)").arg(id); }
  void RefreshSignUpDetail(std::int32_t id) override { calls << QStringLiteral("RefreshSignUpDetail(%1)").arg(id); }
  void ResetMatchUi() override { calls << QStringLiteral("ResetMatchUi"); }
  void RankListChanged(std::int32_t id, std::int32_t first) override {
    calls << QStringLiteral("RankListChanged(%1,%2)").arg(id).arg(first);
  }
  bool RankStripShown() const override { return rankStrip; }
  bool RankPanelShown() const override { return rankPanel; }
  void SetRankMatch(std::int32_t id) override { calls << QStringLiteral("SetRankMatch(%1)").arg(id); }
  // Raises only the strip's flag, so a later RankStripShown answers true while the panel keeps its
  // state.
  void ShowRankStrip(std::int32_t id) override {
    rankStrip = true;
    calls << QStringLiteral("ShowRankStrip(%1)").arg(id);
  }
  // Hiding the strip also closes the panel, so both queries answer false from here on.
  void HideRankStrip() override {
    rankStrip = false;
    rankPanel = false;
    calls << QStringLiteral("HideRankStrip");
  }
  // Closes the panel but leaves the strip flag alone, unlike HideRankStrip.
  void RankRoundStarted(const QString &startText) override {
    rankPanel = false;
    calls << QStringLiteral("RankRoundStarted(%1)").arg(startText);
  }
  void HideRankRefresh() override { calls << QStringLiteral("HideRankRefresh"); }
  void HideRankTimeLeft() override { calls << QStringLiteral("HideRankTimeLeft"); }
  void ShowRankFigures(std::int32_t id) override { calls << QStringLiteral("ShowRankFigures(%1)").arg(id); }
  void FillEmptyPrizeLine() override { calls << QStringLiteral("FillEmptyPrizeLine"); }
  void HideMatchPanels() override { calls << QStringLiteral("HideMatchPanels"); }
  bool MatchPanelShown() const override { return false; }
  std::int16_t MatchPanelPage() const override { return 1; }
  std::int16_t FirstLineRow() const override { return 0; }
  void ShowGoodsButton() override { calls << QStringLiteral("ShowGoodsButton"); }
  std::int16_t GoodsPageTag() override { return 1; }
  void ShowGoodsPage(std::int16_t page) override { calls << QStringLiteral("ShowGoodsPage(%1)").arg(page); }
  void ShowCash(int p, const QString &text) override { calls << QStringLiteral("ShowCash(%1,%2)").arg(p).arg(text); }
};

// Keeps the texts in order of arrival and drops the other three arguments, so colours cannot be
// checked with this one.
class RecordingTicker : public TickerPort {
 public:
  QStringList texts;
  void AddTicker(const QString &text, std::uint32_t, std::uint32_t, int) override { texts << text; }
};

// Stores a whole copy of each frame, so a test can look at any byte after the call.
class RecordingConfig : public MatchConfigPort {
 public:
  std::vector<Frame> frames;
  void MatchConfigMsg(const Frame &msg) override { frames.push_back(msg); }
};

class RecordingRewards : public NoRewards {
 public:
  std::vector<int> prizeFrames;  // command bytes of 94 and 95 handed over
  void PrizePoolMsg(const Frame &msg) override { prizeFrames.push_back(msg[3]); }
  void PrizeListMsg(const Frame &msg) override { prizeFrames.push_back(msg[3]); }
};

class RecordingLines : public SysMsgLines {
 public:
  QStringList pushed;
  void PushSysMsgLine(const QString &text) override { pushed << text; }
};

// Time stands still until a test assigns now, which makes waits and timeouts repeatable. The time
// of day is fixed at midnight.
class ManualClock : public Clock {
 public:
  std::int64_t now = 5000;
  double SecondsSinceMidnight() override { return 0; }
  std::int64_t MonotonicMs() override { return now; }
};

// A tournament frame: command byte 3, fields little-endian from byte 16.
class MatchFrame {
 public:
  // The frame starts out all zero, so a field that is not set reads as 0 and a text that is not
  // set reads as empty.
  explicit MatchFrame(int cmd) { f_[3] = static_cast<std::uint8_t>(cmd); }
  // Keeps the low eight bits of v and returns the builder so that calls can be chained. The caller
  // must keep the index inside the frame.
  MatchFrame &U8(int at, int v) {
    f_[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(v);
    return *this;
  }
  MatchFrame &U16(int at, std::uint32_t v) { return U8(at, v & 0xFF).U8(at + 1, (v >> 8) & 0xFF); }
  // Low half first, each half low byte first: U32(16, 0x12345678) leaves 78 56 34 12 in bytes 16
  // to 19.
  MatchFrame &U32(int at, std::uint32_t v) { return U16(at, v & 0xFFFF).U16(at + 2, v >> 16); }
  // Raw bytes (GBK or ASCII) without a terminator; the frame's zero bytes
  // end them unless the text fills its window.
  MatchFrame &Text(int at, const std::string &bytes) {
    // The cast to an unsigned byte keeps a GBK byte such as 0xB1 at 177 where char is signed.
    for (std::size_t i = 0; i < bytes.size(); ++i) U8(at + static_cast<int>(i), static_cast<std::uint8_t>(bytes[i]));
    return *this;
  }
  // Fills at..last with a byte that is no terminator.
  MatchFrame &Fill(int at, int last, char c = 'x') { return Text(at, std::string(static_cast<std::size_t>(last - at + 1), c)); }
  const Frame &frame() const { return f_; }
  // Lets a finished chain be passed directly where a Frame is expected.
  operator const Frame &() const { return f_; }

 private:
  Frame f_{};
};

inline QString U(const char *s) { return QString::fromUtf8(s); }

// The system messages' log as one text: its wrapped lines joined, each
// without the blank that leads it.
inline QString LoggedText(const TalkLog &talk) {
  QString all;
  // mid(1) drops the leading blank by position, so a line without one would lose its first
  // character.
  for (const QString &line : talk.Text1) all += line.mid(1);
  return all;
}

// Seconds for the time of day hh:mm:00 of the first day.
constexpr std::uint32_t At(int h, int m) { return static_cast<std::uint32_t>(h * 3600 + m * 60); }

// The members above env must stay declared before it: members are initialised in declaration
// order, and env is built from them.
struct MatchEnvFixture {
  MatchRecords m;
  ClientData d;
  RecordingLines lines;
  RecordingTicker ticker;
  ManualClock clock;
  RecordingRewards rewards;
  RecordingDrawing drawing;
  RecordingConfig config;
  MatchEnv env{m, d, lines, ticker, clock, rewards, drawing, config};

  MatchEnvFixture() { m.G_MatchType = 1; }

  // Three definitions, 11, 12 and 13, each with a prize table of three rows.
  void LoadDefinitions() {
    // Slot 0 is a placeholder because the records count from 1: definition 11 ends up in
    // AllMatch[1] and 13 in AllMatch[3].
    m.AllMatch.assign(1, AllMatchRec{});
    for (int k = 0; k < 3; ++k) {
      AllMatchRec a;
      a.id = 11 + k;
      a.na = QStringLiteral("赛%1").arg(k + 1);
      a.mtype = static_cast<std::int16_t>(1 + k);
      a.PrizeTable = {{QStringLiteral("第1名"), QStringLiteral("500金币+翡翠奖励×50"), QStringLiteral("50")},
                      {QStringLiteral("第2-3名"), QStringLiteral("200金币"), QString()},
                      {QStringLiteral("第4-10名"), QStringLiteral("翡翠奖励×5"), QStringLiteral("5")}};
      m.AllMatch.push_back(a);
    }
    // The count leaves out slot 0, so it is one less than the vector's size.
    m.AllMatchNum = 3;
  }

  // Configuration read, list built, matches 11 and 12 announced and linked
  // with their coming rounds at 10:00 and 11:00.
  void Ready() {
    // The definitions come first because AllMatchIdx below refers to their slots.
    LoadDefinitions();
    m.MatchCfgUrl = QStringLiteral("http://127.0.0.1/m.xml");
    m.Md5_Server = QStringLiteral("00112233445566778899aabbccddeeff");
    m.MatchCfgOk = true;
    m.MatchCfgRead = true;
    m.MatchListOk = true;
    m.CurMatch.assign(1, CurMatchRec{});
    // k = 0 gives match 11 on definition slot 1 at 10:00:00, k = 1 gives match 12 on slot 2 at
    // 11:00:00. Definition 13 stays without an announced match.
    for (int k = 0; k < 2; ++k) {
      CurMatchRec c;
      c.CId = 11 + k;
      c.AllMatchIdx = static_cast<std::int16_t>(1 + k);
      c.PrizeBase = 2;
      c.StratTime = k == 0 ? QStringLiteral("10:00:00") : QStringLiteral("11:00:00");
      // 1800 seconds are the 30 minutes of the text below; the two must be changed together.
      c.RoundSecs = 1800;
      c.StrDuration = QStringLiteral("30分");
      // Both tables start with one blank row rather than empty.
      c.PrizeTable.assign(1, PrizeRow{});
      c.LastPrizeTable.assign(1, PrizeRow{});
      m.CurMatch.push_back(c);
    }
    m.CurMatchNum = 2;
  }

  // Counts from 1 like the records: Cur(1) is match 11, Cur(0) the placeholder.
  CurMatchRec &Cur(int i) { return m.CurMatch[static_cast<std::size_t>(i)]; }
};

}  // namespace mj::testing
