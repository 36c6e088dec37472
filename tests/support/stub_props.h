// Props plug-ins for tests. PropsMembersStub takes the plug-in's members
// that a test does not look at; StubProps is active (state 1 unless set) and
// takes everything; tests derive from them to record what they look at.
#pragma once

#include "platform/props_plugin.h"

namespace mj::testing {

class PropsMembersStub : public PropsPlugin {
 public:
  bool Initdll(const PropsStart &, QString &) override { return true; }
  bool GetBaoInfo(PropsChestData &) override { return false; }
  int CheckSendBuff() override { return 0; }
  PropsItem GetSendBuff() override { return {}; }
  int GetScoreInfo(PropsScores &) override { return 0; }
  void InitShowNext(bool) override {}
  void ShowGif(int, bool) override {}
  void FixBuffPos() override {}
  void UpdataMyProp(bool) override {}
};

class StubProps : public PropsMembersStub {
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
