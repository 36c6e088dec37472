#include "match/tournament_module.h"

#include "match/match_decoder.h"
#include "match/match_tables.h"
#include "session/number_text.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcTournament, "mj.match")

namespace mj {

using namespace Qt::StringLiterals;

TournamentModule::TournamentModule(ClientData &data, const TournamentPorts &ports)
    : m_(ports.records != nullptr ? *ports.records : ownRecords_),
      d_(data),
      room_(*ports.room),
      env_{m_, data, *ports.lines, *ports.ticker, *ports.clock, *ports.rewards, *ports.drawing, config_} {
  config_.road = ports.config;
}

void TournamentModule::ConfigHandOver::MatchConfigMsg(const Frame &msg) {
  if (road != nullptr) {
    road->MatchConfigMsg(msg);
  } else {
    qCInfo(lcTournament) << "configuration announcement dropped: no road to take it";
  }
}

void TournamentModule::StartUpReset() {
  mj::initMatchData(m_);
  m_.G_MatchType = 0;
}

void TournamentModule::StartUpRoomKind() {
  m_.G_MatchType = static_cast<std::int16_t>(GetMatchType(m_, m_.G_MatchID));
  ShowMainFormByMatchType(m_.G_MatchType, room_);
}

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
  if (lcTournament().isDebugEnabled()) {
    qCDebug(lcTournament).noquote() << "records after command" << int{msg[frame_pos::kCmd]} << ":" << RecordsLine(m_, d_);
  }
}

void TournamentModule::initMatchData() { mj::initMatchData(m_); }

std::optional<MatchScore> TournamentModule::ScoreOf(const QString &username) const {
  return mj::ScoreOf(m_, username);
}

const GoodsRec *TournamentModule::Goods(std::int32_t id) const {
  const int n = std::min<int>(m_.GoodsNum, static_cast<int>(m_.GoodsList.size()) - 1);
  for (int i = 1; i <= n; ++i) {
    if (m_.GoodsList[static_cast<std::size_t>(i)].id == id) return &m_.GoodsList[static_cast<std::size_t>(i)];
  }
  return nullptr;
}

std::int32_t TournamentModule::GetGoodsPrice(std::int32_t id) const {
  const GoodsRec *g = Goods(id);
  return g != nullptr ? g->price : 0;
}

std::int32_t TournamentModule::GetMyGoodsNum(std::int32_t id) const {
  for (std::size_t i = 1; i < m_.MyGoods.size(); ++i) {
    if (m_.MyGoods[i].id == id) return m_.MyGoods[i].count;
  }
  return 0;
}

std::int32_t TournamentModule::GetRoomMaxChip() const {
  // The room level: the room value's upper half, rounded halves to even,
  // taken as a byte.
  const double q = std::nearbyint(d_.Detail[0].room / 65536.0);
  const int level = std::isfinite(q) && std::abs(q) < 9e15 ? static_cast<int>(static_cast<std::int64_t>(q) & 0xFF) : 0;
  const int n = std::min<int>(m_.RoomChipNum, static_cast<int>(m_.RoomChip.size()) - 1);
  if (level == 0 || n < 1) return 99;
  std::int32_t max = 0;
  for (int i = 1; i <= n; ++i) {
    const NameNum &c = m_.RoomChip[static_cast<std::size_t>(i)];
    if (NumericValue(c.name) == level) {
      max = c.num;
      break;
    }
  }
  if (max < 1) {
    for (int i = 1; i <= n; ++i) {
      const NameNum &c = m_.RoomChip[static_cast<std::size_t>(i)];
      if (c.name == QStringLiteral("other")) return c.num;
    }
  }
  return max;
}

QString TournamentModule::GoodsName(std::int32_t id) const {
  const GoodsRec *g = Goods(id);
  return g != nullptr ? g->na : QString();
}

QString TournamentModule::GoodsUnit(std::int32_t id) const {
  const GoodsRec *g = Goods(id);
  return g != nullptr ? g->un : QString();
}

std::uint32_t TournamentModule::ListColor(int i) const {
  return m_.ListColors[static_cast<std::size_t>(std::clamp(i, 0, 3))];
}

}  // namespace mj
