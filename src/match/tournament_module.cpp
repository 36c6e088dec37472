/*
 * Joins the tournament records, the room view and the command decoders behind one module. Incoming
 * frames are passed to free functions that work on the same records the module hands out by
 * reference. At start-up the reset comes first, then the match id must be set, and only then can
 * the room kind be worked out.
 */
#include "match/tournament_module.h"

#include "match/match_decoder.h"
#include "match/match_log.h"
#include "match/match_tables.h"

#include <algorithm>

namespace mj {

using namespace Qt::StringLiterals;

// Members are built in the order the class declares them, so config_, ownRecords_ and m_ exist
// before env_ and goods_ take them. The ports are dereferenced here without a check.
TournamentModule::TournamentModule(ClientData &data, const TournamentPorts &ports)
    : m_(ports.records != nullptr ? *ports.records : ownRecords_),
      d_(data),
      room_(*ports.room),
      env_{m_, data, *ports.lines, *ports.ticker, *ports.clock, *ports.rewards, *ports.drawing, config_},
      goods_(m_, data.Detail[0].room) {
  // env_ was given config_ rather than the port itself, so a road named later only changes this
  // pointer.
  config_.road = ports.config;
}

void TournamentModule::ConfigHandOver::MatchConfigMsg(const Frame &msg) {
  if (road != nullptr) {
    road->MatchConfigMsg(msg);
  } else {
    qCInfo(lcMatch) << "configuration announcement dropped: no road to take it";
  }
}

void TournamentModule::StartUpReset() {
  mj::initMatchData(m_);
  // The records reset leaves the room kind alone, so it is cleared separately.
  m_.G_MatchType = 0;
}

void TournamentModule::StartUpRoomKind() {
  // An id without a definition gives kind 1, the ordinary room.
  m_.G_MatchType = static_cast<std::int16_t>(GetMatchType(m_, m_.G_MatchID));
  ShowMainFormByMatchType(m_.G_MatchType, room_);
}

// The mj:: prefix is needed: inside the class the bare name finds this method, not the free
// function.
void TournamentModule::MsgDecode_47(const Frame &msg) { mj::MsgDecode_47(m_, d_, room_, msg); }

namespace {

// One line of what the tournament records hold, for the debug log.
QString RecordsLine(const MatchRecords &m, const ClientData &d) {
  const auto num = [](auto v) { return QString::number(v); };
  QString s = u"file="_s + m.MatchFileName + u" cfg="_s + num(int{m.MatchCfgOk}) + u" read="_s +
              num(int{m.MatchCfgRead}) + u" loading="_s + num(int{m.MatchCfgLoading}) + u" list="_s +
              num(int{m.MatchListOk}) + u" defined="_s + num(m.AllMatchNum) + u" goods="_s + num(m.GoodsNum) +
              u" mine="_s;
  for (std::size_t i = 1; i < m.MyGoods.size(); ++i) {
    s += num(m.MyGoods[i].id) + u':' + num(m.MyGoods[i].count) + u',';
  }
  s += u" coins="_s + QString::number(d.Detail[0].ucoin, 'f', 0);
  // The count is clipped to the table's last slot, so logging cannot read past its end.
  const int n = std::min<int>(m.CurMatchNum, static_cast<int>(m.CurMatch.size()) - 1);
  for (int i = 1; i <= n; ++i) {
    const CurMatchRec &c = m.CurMatch[static_cast<std::size_t>(i)];
    s += u" | match="_s + num(c.CId) + u" start="_s + c.StratTime + u" secs="_s + num(c.RoundSecs) + u" base="_s +
         num(c.PrizeBase) + u" signed="_s + num(int{c.CMstate}) + u" count="_s + num(c.SignUpCount) +
         u" linked="_s + num(c.AllMatchIdx) + u" champion="_s + c.ChampionName + u" prize="_s + c.ChampionPrize;
  }
  return s;
}

}  // namespace

void TournamentModule::MsgDecode_Match(const Frame &msg) {
  mj::MsgDecode_Match(env_, msg);
  // The records line walks whole tables, so it is built only when debug logging is on, and after
  // decoding so that it shows the result.
  if (lcMatch().isDebugEnabled()) {
    qCDebug(lcMatch).noquote() << "records after command" << int{msg[frame_pos::kCmd]} << ":" << RecordsLine(m_, d_);
  }
}

void TournamentModule::initMatchData() { mj::initMatchData(m_); }

std::optional<MatchScore> TournamentModule::ScoreOf(const QString &username) const {
  return mj::ScoreOf(m_, username);
}

}  // namespace mj
