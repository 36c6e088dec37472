// The tournament side on the real table, for the application to make in one
// line: the records, the panels over their widgets, the requests they queue,
// the ticker, and the hooks the client's loop calls. The tournament module is
// made over records() with panels() as its drawing and ticker() as its
// ticker; SetModule then lets port() hand the server's commands on to it.
#pragma once

#include "match/match_panels.h"
#include "match/match_port.h"
#include "match/match_senders.h"
#include "match/ui/match_table_ui.h"
#include "match/ui/table_ticker.h"

namespace mj {

class TableInputView;
class TableSurface;

class TableMatchSide final : private MatchPort {
 public:
  TableMatchSide(ClientData &d, TableSurface &surface, PictureSource &pictures, Clock &clock, double scaleX,
                 double scaleY);

  MatchRecords &records() { return m_; }
  MatchPanels &panels() { return panels_; }
  TableTicker &ticker() { return ticker_; }
  MatchTableUi &ui() { return ui_; }

  // The module the commands go to; port() is the dispatcher's way to it.
  void SetModule(MatchPort &module) { module_ = &module; }
  MatchPort &port() { return *this; }

  // Once the table input watches the table: the panels join its registry.
  void JoinTable(TableInputView &registry);
  // Every main-loop tick: the tournament clock (it works once a second).
  void PeriodicWork() { panels_.RefreshLeftTime(); }
  // Leaving the table: strips, panels, the strip button and the goods
  // window go.
  void LeaveTable();

 private:
  // MatchPort: on to the module; the goods window follows commands 85 and 86.
  void MsgDecode_47(const Frame &msg) override;
  void MsgDecode_Match(const Frame &msg) override;
  int MatchType() const override;
  void initMatchData() override;
  std::optional<MatchScore> ScoreOf(const QString &username) const override;

  TableSurface &surface_;
  MatchRecords m_;
  SessionMatchRequests requests_;
  MatchTableUi ui_;
  MatchPanels panels_;
  TableTicker ticker_;
  MatchPort *module_ = nullptr;
};

}  // namespace mj
