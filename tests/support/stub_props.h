// A props plug-in for tests that is active (state 1 unless set) and takes
// everything; tests derive from it to record the members they look at.
#pragma once

#include "platform/props_plugin.h"

namespace mj::testing {

class StubProps : public PropsPlugin {
 public:
  int state = 1;
  int State() const override { return state; }
  void SetState(int s) override { state = s; }
  bool Exists() const override { return true; }
  void InitGameDll() override {}
  void ExitGameDll(int) override {}
  void Rec_MSG(Frame &) override {}
  void ClearUser(int) override {}
  void rec_state(int, bool, int) override {}
  bool SetUserinfo(const PropsUserInfo &) override { return true; }
};

}  // namespace mj::testing
