// An active props plug-in for tests (state 1 unless set) that takes
// everything; tests derive from it, or from the null plug-in, to record what
// they look at.
#pragma once

#include "platform/props_plugin.h"

namespace mj::testing {

class StubProps : public NullPropsPlugin {
 public:
  int state = 1;
  int State() const override { return state; }
  void SetState(int s) override { state = s; }
  bool Exists() const override { return true; }
  void InitGameDll() override {}
  void ExitGameDll(int) override {}
  bool SetUserinfo(const PropsUserInfo &) override { return true; }
};

}  // namespace mj::testing
