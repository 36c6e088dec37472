// The tournament side of the client: owns the tournament records, takes
// commands 47 and 72 to 99 from the dispatcher and answers the rewards
// side's read-only goods questions through its goods view.
#pragma once

#include "match/goods_lookup.h"
#include "match/match_env.h"
#include "match/match_port.h"
#include "match/match_room.h"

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

class TournamentModule final : public MatchPort {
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

  // What the stake, purchase and prize panels read: the catalogue, the
  // goods owned and the room's stake limit, from these records and the own
  // profile's room value.
  const GoodsView &goods() const { return goods_; }

  MatchRecords &records() { return m_; }
  const MatchRecords &records() const { return m_; }
  MatchEnv &env() { return env_; }

 private:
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
  RecordsGoodsView goods_;
};

}  // namespace mj
