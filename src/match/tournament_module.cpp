#include "match/tournament_module.h"

#include "match/match_decoder.h"
#include "match/match_tables.h"
#include "session/number_text.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcTournament, "mj.match")

namespace mj {

TournamentModule::TournamentModule(ClientData &data, const TournamentPorts &ports)
    : d_(data),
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

void TournamentModule::MsgDecode_Match(const Frame &msg) { mj::MsgDecode_Match(env_, msg); }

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
