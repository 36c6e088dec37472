// The props step's effects on the table, wired to the client's parts.
#pragma once

#include "app/main_form.h"
#include "commands/round_settlement.h"
#include "hands/table_input.h"
#include "match/sys_msg.h"
#include "rewards/props_step.h"
#include "session/client_data.h"
#include "social/ui/chat_bar_windows.h"

#include <QLoggingCategory>

namespace mj {

class AppPropsPorts final : public PropsStepPorts {
 public:
  AppPropsPorts(ClientData &data, MainForm &form) : d_(data), form_(form) {}
  RoundSettlement *settlement = nullptr;
  ChatBarWindows *chatBar = nullptr;

  bool SendFrame(Frame &frame) override { return mj::SendFrame(d_, frame); }
  void AddPropSysMsg(const QString &text) override {
    if (chatBar != nullptr) mj::AddPropSysMsg(d_.Talk, chatBar->sysMsgLines(), text);
  }
  // The plug-in's label widget comes with the chests; until then its labels
  // are logged only.
  void ShowPropLabel(const PropsItem &item) override {
    qCInfo(lcApp()) << "props label not shown (no label widget yet):" << item.text.size() << "characters";
  }
  void AvatarClick(int position) override { form_.AvatarClick(position); }
  void TableKey(int code) override {
    if (form_.input() != nullptr) form_.input()->Pic1KeyDown(code);
  }
  void AvatarHover(int position) override { form_.AvatarHover(position); }
  void ShowRoundResult() override {
    if (settlement != nullptr) settlement->ShowRoundResult();
  }
  void ShowDrawnResult() override {
    if (settlement != nullptr) settlement->ShowDrawnResult();
  }
  // The chest phase comes with the chests; until then the result is shown
  // at once, as without chest data.
  bool StartChestPhase() override { return false; }
  // No props widgets on the table yet: nothing to hide.
  void HidePropWidgets() override {}

 private:
  static const QLoggingCategory &lcApp() {
    static const QLoggingCategory c("mj.props.app");
    return c;
  }
  ClientData &d_;
  MainForm &form_;
};

}  // namespace mj
