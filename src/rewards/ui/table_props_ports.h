// The props step's effects on the table: frames to the server, lines in the
// system messages, the props labels and the chest phase, the avatars, the
// table keys and the round's result windows.
#pragma once

#include "commands/round_settlement.h"
#include "hands/table_input.h"
#include "match/sys_msg.h"
#include "rewards/props_link.h"
#include "rewards/props_step.h"
#include "rewards/ui/table_chests.h"
#include "session/client_data.h"
#include "session/session_ports.h"
#include "social/ui/chat_bar_windows.h"

#include <functional>
#include <utility>

namespace mj {

// What the props step asks of the table window itself.
struct PropsTableWindow {
  std::function<void(int position)> avatarClick, avatarHover;
  std::function<TableInput *()> input;  // null before the table is laid out
};

class TablePropsPorts final : public PropsStepPorts {
 public:
  TablePropsPorts(ClientData &data, PropsTableWindow window, Clock &clock)
      : d_(data), window_(std::move(window)), clock_(clock) {}
  RoundSettlement *settlement = nullptr;
  ChatBarWindows *chatBar = nullptr;
  TableChests *chests = nullptr;
  const PropsLink *link = nullptr;

  // The plug-in's frames go within its share of the send ring.
  bool SendFrame(Frame &frame) override { return mj::SendPluginFrame(d_, frame); }
  void AddPropSysMsg(const QString &text) override {
    if (chatBar != nullptr) mj::AddPropSysMsg(d_.Talk, chatBar->sysMsgLines(), text);
  }
  void ShowPropLabel(const PropsItem &item) override {
    if (chests != nullptr) chests->phase().ShowLabel(item);
  }
  void AvatarClick(int position) override { window_.avatarClick(position); }
  void TableKey(int code) override {
    if (TableInput *in = window_.input(); in != nullptr) in->Pic1KeyDown(code);
  }
  void AvatarHover(int position) override { window_.avatarHover(position); }
  void ShowRoundResult() override {
    if (settlement != nullptr) settlement->ShowRoundResult();
  }
  void ShowDrawnResult() override {
    if (settlement != nullptr) settlement->ShowDrawnResult();
  }
  bool StartChestPhase() override {
    return chests != nullptr && link != nullptr && chests->phase().Start(link->Chests());
  }
  void ChestCountdown() override {
    if (chests != nullptr) chests->phase().CountdownTick();
  }
  void HidePropWidgets() override {
    if (chests != nullptr) chests->phase().HideAll();
  }
  bool ChestPhaseOwesResult() override { return chests != nullptr && chests->phase().Running(); }
  void FinishChestPhase() override {
    if (chests != nullptr) chests->phase().FinishNow();
  }
  std::int64_t NowMs() override { return clock_.MonotonicMs(); }

 private:
  ClientData &d_;
  PropsTableWindow window_;
  Clock &clock_;
};

}  // namespace mj
