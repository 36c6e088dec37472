// A scripted props plug-in: the items it queues and its chest-result answers
// are set by the test; every member it is asked records what it was given.
#pragma once

#include "platform/props_plugin.h"

#include <QStringList>
#include <deque>

namespace mj::testing {

class ScriptedProps : public NullPropsPlugin {
 public:
  int state = 1;
  std::deque<PropsItem> queue;
  // GetScoreInfo answers these in turn (then 0); 'scores' fills the record.
  std::deque<int> scoreAnswers;
  PropsScores scores;
  QStringList calls;
  // The start's answers.
  bool startOk = true;
  bool hasChests = false;
  PropsChestData chests;
  QString userDataGiven = QStringLiteral("filled");

  int State() const override { return state; }
  void SetState(int s) override { state = s; }
  bool Exists() const override { return true; }
  void InitGameDll() override { calls << QStringLiteral("InitGameDll"); }
  void ExitGameDll(int code) override { InitExit(code); }
  void InitExit(int code) override {
    calls << QStringLiteral("exit %1").arg(code);
    state = 0;
  }
  bool Initdll(const PropsStart &start, QString &userData) override {
    calls << QStringLiteral("Initdll %1 %2 %3").arg(start.userName).arg(start.sizeMode).arg(start.param);
    userData = userDataGiven;
    return startOk;
  }
  bool GetBaoInfo(PropsChestData &out) override {
    calls << QStringLiteral("GetBaoInfo");
    out = chests;
    return hasChests;
  }
  int CheckSendBuff() override { return static_cast<int>(queue.size()); }
  PropsItem GetSendBuff() override {
    if (queue.empty()) return {};
    PropsItem item = queue.front();
    queue.pop_front();
    return item;
  }
  int GetScoreInfo(PropsScores &out) override {
    calls << QStringLiteral("GetScoreInfo");
    if (scoreAnswers.empty()) return 0;
    const int r = scoreAnswers.front();
    scoreAnswers.pop_front();
    if (r == 1) out = scores;
    return r;
  }
  void InitShowNext(bool first) override { calls << QStringLiteral("InitShowNext %1").arg(first ? 1 : 0); }
  void ShowGif(int n, bool on) override { calls << QStringLiteral("ShowGif %1 %2").arg(n).arg(on ? 1 : 0); }
  bool SetUserinfo(const PropsUserInfo &) override { return true; }
};

}  // namespace mj::testing
