// The tournament side of the client: owns the tournament records, takes
// commands 47 and 72 to 99 from the dispatcher and answers the rewards
// side's read-only goods questions.
#pragma once

#include "match/match_env.h"
#include "match/match_port.h"
#include "match/match_room.h"
#include "rewards/goods_view.h"

namespace mj {

struct TournamentPorts {
  SysMsgLines *lines = nullptr;
  TickerPort *ticker = nullptr;
  Clock *clock = nullptr;
  RewardsHooks *rewards = nullptr;
  MatchDrawing *drawing = nullptr;
  // Command 80's road; null until SetConfigRoad names one (the road is
  // built over the module's working set).
  MatchConfigPort *config = nullptr;
  MatchRoomView *room = nullptr;
  // The records the module works on when they live beside the panels that
  // show them; null: the module keeps its own.
  MatchRecords *records = nullptr;
};

class TournamentModule final : public MatchPort, public GoodsView {
 public:
  // Every port but the configuration road must be set.
  TournamentModule(ClientData &data, const TournamentPorts &ports);

  // Start-up: the records reset and the room kind 0, before the command
  // line is read.
  void StartUpReset();
  // Start-up, after the command line: the room kind of the room's match and
  // the table window set up for it.
  void StartUpRoomKind();
  // Command 80 goes to `road` from now on.
  void SetConfigRoad(MatchConfigPort &road) { config_.road = &road; }
  // Leaving the table or logging in: the strips and panels go off screen.
  void HideMatchPanels() { env_.drawing.HideMatchPanels(); }

  // MatchPort
  void MsgDecode_47(const Frame &msg) override;
  void MsgDecode_Match(const Frame &msg) override;
  int MatchType() const override { return m_.G_MatchType; }
  void initMatchData() override;
  std::optional<MatchScore> ScoreOf(const QString &username) const override;

  // GoodsView
  std::int32_t GetGoodsPrice(std::int32_t id) const override;
  std::int32_t GetMyGoodsNum(std::int32_t id) const override;
  std::int32_t GetRoomMaxChip() const override;
  QString GoodsName(std::int32_t id) const override;
  QString GoodsUnit(std::int32_t id) const override;
  std::uint32_t ListColor(int i) const override;

  MatchRecords &records() { return m_; }
  const MatchRecords &records() const { return m_; }
  MatchEnv &env() { return env_; }

 private:
  const GoodsRec *Goods(std::int32_t id) const;

  // Hands command 80 to the road once there is one; until then it is
  // logged and dropped.
  class ConfigHandOver final : public MatchConfigPort {
   public:
    MatchConfigPort *road = nullptr;
    void MatchConfigMsg(const Frame &msg) override;
  };

  ConfigHandOver config_;
  MatchRecords ownRecords_;
  MatchRecords &m_;
  ClientData &d_;
  MatchRoomView &room_;
  MatchEnv env_;
};

}  // namespace mj
