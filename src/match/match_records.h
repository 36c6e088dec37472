// The tournament records: the configuration file's road, the tables read
// from it, the matches the server announces and their display rows, the
// goods the player owns, the server clock, the panels' guards and the rank
// list's drawing constants. One object, owned by the tournament module and
// reached by reference.
//
// Tables are numbered from 1: slot 0 exists and stays empty, and each count
// is kept beside its table. A table's vector always holds at least count + 1
// slots; code that reads entry i checks 1 <= i <= count first.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace mj {

// A prize table: one row per placing row, three texts each: the placing
// label ("第" ... "名"), the prize text and the jade amount. Rows from 0.
using PrizeRow = std::array<QString, 3>;
using PrizeTable = std::vector<PrizeRow>;

// One match definition of the configuration file.
struct AllMatchRec {
  std::int32_t id = 0;
  QString na;      // name
  QString ex;      // entry fee as read
  QString exText;  // entry fee as shown
  std::int32_t utl = 0;
  std::int32_t ut = 0;
  QString des;  // description
  QString rl;   // rules text
  QString pz;   // prizes as read
  mj::PrizeTable PrizeTable;
  std::int16_t mtype = 0;
  QString rm;  // remark
};

// A name and a number: a room level and its largest stake, or a player and
// his score in a rank list.
struct NameNum {
  QString name;
  std::int32_t num = 0;
};

// One match as the server announces it, or one row of the match list.
struct CurMatchRec {
  std::int32_t CId = 0;
  std::int16_t PrizeBase = 0;
  // In CurMatch: the last finished round has a champion to show. In a
  // display row: the row is that of the last finished round.
  bool CLastFlg = false;
  QString MyRoundTime;
  mj::PrizeTable LastPrizeTable;
  std::int32_t LastSignUpCount = 0;
  QString LStratTime;
  QString ChampionPrize;
  QString ChampionName;
  QString StratTime;  // start of the coming round; empty = none
  std::int32_t RoundSecs = 0;
  QString StrDuration;
  std::uint8_t CMstate = 0;  // 1 = signed up for the coming round
  std::int32_t SignUpCount = 0;
  mj::PrizeTable PrizeTable;
  QString NextTime;
  std::int32_t NextRoundSecs = 0;
  QString NextStrDuration;
  std::int32_t Counter87 = 0;
  std::int16_t AllMatchIdx = 0;  // 0 = not linked
  std::uint8_t CPstate = 0;      // 1 = playing in the running round
  std::int32_t LeftSeconds = 0;  // below 1 = no countdown
  double MyScore = 0;
  std::int16_t MyPlace = 0;  // 0 = none
  // Entry k is place k; slot 0 stays empty.
  std::vector<NameNum> RankList = std::vector<NameNum>(1);
  std::int32_t PlayerTick = 0;
  std::int16_t MatchKind = 0;
};

// One goods type of the catalogue.
struct GoodsRec {
  std::int32_t id = 0;
  QString na;
  QString des;
  std::int16_t picture = 0;  // GIF resource id of its picture
  std::int32_t price = 0;
  QString un;  // unit word
};

// Goods the player owns.
struct MyGoodsRec {
  std::int32_t id = 0;
  std::int32_t count = 0;
  // Number of the first catalogue entry with that id, 0 = not in it.
  std::int16_t flag = 0;
};

// A player's score and place in the room's match (command 47).
struct MatchScoreRec {
  QString username;
  std::int32_t match_score = 0;
  std::int32_t match_sort = 0;
};

struct MatchRecords {
  // The configuration file's road.
  QString MatchCfgUrl;
  QString MatchFileName;
  QString Md5_Server;
  bool MatchCfgLoading = false;
  bool MatchCfgOk = false;
  bool MatchCfgRead = false;
  bool MatchListGot = false;
  bool MatchListOk = false;
  // MatchStop is SessionState::LeaveRequested.

  // Tables; slot 0 of each stays empty.
  std::int16_t AllMatchNum = 0;
  std::vector<AllMatchRec> AllMatch = std::vector<AllMatchRec>(1);
  std::int16_t CurMatchNum = 0;
  std::vector<CurMatchRec> CurMatch = std::vector<CurMatchRec>(1);
  std::int16_t CurMatchShowNum = 0;
  std::vector<CurMatchRec> CurMatchShow = std::vector<CurMatchRec>(1);
  std::int16_t GoodsNum = 0;
  std::vector<GoodsRec> GoodsList = std::vector<GoodsRec>(1);
  // Counted by their size less slot 0.
  std::vector<MyGoodsRec> MyGoods = std::vector<MyGoodsRec>(1);
  std::vector<MyGoodsRec> MyGoodsShow = std::vector<MyGoodsRec>(1);
  // Per-room stake limits from the configuration file.
  std::int16_t RoomChipNum = 0;
  std::vector<NameNum> RoomChip = std::vector<NameNum>(1);

  // Clock, requests and guards. Ticks are Clock::MonotonicMs values.
  std::int32_t ServerTime = 0;
  std::int32_t ServerTimeTick = 0;
  std::int32_t ClockStepTick = 0;
  std::int32_t TimeReqTick = 0;
  std::int32_t TurnTick = 0;
  std::vector<QString> TurnTexts = std::vector<QString>(1);
  std::int32_t RankRefreshTick = 0;
  std::int32_t MatchPanelBusy = 0;  // kept by initMatchData
  std::int32_t RankPanelBusy = 0;   // kept by initMatchData
  std::int32_t AutoSignSecs = 0;
  std::int16_t MatchStartEndKind = 0;
  QString CurMatchName;  // kept by initMatchData

  // Rank-list drawing; colours are 24-bit with red in the low byte.
  std::array<std::uint32_t, 4> ListColors{0xE5FF, 0xFF03, 0xFFFE00, 0xFFFFFF};
  std::uint32_t ListHeadColor = 0xFFFE00;
  std::int16_t ListRowHeight = 28;
  std::array<std::int16_t, 3> ListColWidth{55, 160, 90};
  float ListLeft = 25.0f;
  float ListTop = 68.0f;

  // Room kind: kept by initMatchData; start-up makes it 1.
  std::int16_t G_MatchType = 0;
  std::int32_t G_MatchID = 0;
  std::array<MatchScoreRec, 4> MatchScores{};
};

// Returns every record that a login resets to its start value; the panels'
// guards, the room kind, the match scores and the last match name stay.
void initMatchData(MatchRecords &m);

}  // namespace mj
