// The props step's effects on the table, wired to the client's parts.
#pragma once

#include "app/main_form.h"
#include "commands/round_settlement.h"
#include "hands/table_input.h"
#include "match/sys_msg.h"
#include "rewards/props_link.h"
#include "rewards/props_step.h"
#include "rewards/ui/table_chests.h"
#include "session/client_data.h"
#include "social/ui/chat_bar_windows.h"


namespace mj {

// Passes each effect of the props step to the part of the client that carries it out. The data and
// the form are held by reference and must outlive this object. The four pointers are not owned and
// start null; an effect whose part is still null does nothing.
class AppPropsPorts final : public PropsStepPorts {
 public:
  AppPropsPorts(ClientData &data, MainForm &form) : d_(data), form_(form) {}
  RoundSettlement *settlement = nullptr;
  ChatBarWindows *chatBar = nullptr;
  TableChests *chests = nullptr;
  const PropsLink *link = nullptr;

  bool SendFrame(Frame &frame) override { return mj::SendFrame(d_, frame); }
  void AddPropSysMsg(const QString &text) override {
    if (chatBar != nullptr) mj::AddPropSysMsg(d_.Talk, chatBar->sysMsgLines(), text);
  }
  void ShowPropLabel(const PropsItem &item) override {
    if (chests != nullptr) chests->phase().ShowLabel(item);
  }
  void AvatarClick(int position) override { form_.AvatarClick(position); }
  void TableKey(int code) override {
    // The input is asked for on each call because it can be null; the key then goes nowhere.
    if (form_.input() != nullptr) form_.input()->Pic1KeyDown(code);
  }
  void AvatarHover(int position) override { form_.AvatarHover(position); }
  void ShowRoundResult() override {
    if (settlement != nullptr) settlement->ShowRoundResult();
  }
  void ShowDrawnResult() override {
    if (settlement != nullptr) settlement->ShowDrawnResult();
  }
  bool StartChestPhase() override {
    // The tests run left to right, so the chest list is read only when both pointers are set.
    // False means no phase began.
    return chests != nullptr && link != nullptr && chests->phase().Start(link->Chests());
  }
  void ChestCountdown() override {
    if (chests != nullptr) chests->phase().CountdownTick();
  }
  void HidePropWidgets() override {
    if (chests != nullptr) chests->phase().HideAll();
  }

 private:
  ClientData &d_;
  MainForm &form_;
};

}  // namespace mj
