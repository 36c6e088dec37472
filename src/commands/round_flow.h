// The round's flow: the round start (command 4), the deal (1), the draws
// (5), the discards (2) and the action prompt (6).
#pragma once

#include "commands/round_view.h"
#include "session/user_detail.h"  // before the views, which show it
#include "commands/views.h"
#include "platform/props_plugin.h"
#include "session/session.h"

namespace mj {

class RoundFlow {
 public:
  RoundFlow(Session &session, TableView &table, RoundView &view, PropsPort &props)
      : s_(session), table_(table), view_(view), props_(props) {}

  // Each handles the frame in Msg.
  void RoundStart();
  void Deal();
  void Discard();
  void Draw();
  void ActionPrompt();

 private:
  void SendHeldFrames();
  void ClearRestartNotices();
  void CloseClaimBar();
  void Sound(int index);

  Session &s_;
  TableView &table_;
  RoundView &view_;
  PropsPort &props_;
};

}  // namespace mj
