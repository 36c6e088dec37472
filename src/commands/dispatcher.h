// The one entry point through which every server command reaches the client.
#pragma once

#include "commands/records.h"
#include "commands/round_flow.h"
#include "commands/round_settlement.h"
#include "commands/routing.h"
#include "commands/views.h"
#include "hands/player_operation.h"
#include "match/match_port.h"
#include "platform/props_plugin.h"
#include "session/session.h"

#include <functional>
#include <memory>

namespace mj {

// What the dispatcher drives beside the session. Null members get an
// instance that does nothing.
struct DispatcherPorts {
  TableView *table = nullptr;
  LaterCommands *later = nullptr;
  MatchPort *match = nullptr;
  PropsPlugin *props = nullptr;
  OperationView *operations = nullptr;
  RoundView *round = nullptr;
  std::function<double()> random;  // uniform in [0, 1), for the voice slots
  // The round's end: result windows, stake and purchase sends, the score
  // history file's path.
  ResultView *result = nullptr;
  RewardsHooks *rewards = nullptr;
  std::function<QString()> historyPath;
};

class Dispatcher {
 public:
  explicit Dispatcher(Session &session, DispatcherPorts ports = {});

  // Handles the frame in Msg whose header is in Rinfo.
  void ProcessServerMsg();

  // The round's end and the next round's start.
  RoundSettlement &settlement() { return settle_; }

 private:
  void Roster();
  void CountdownAni();
  void RoundEnd();
  void LoginResult();
  void PlayerInfo();
  void SessionClosed();
  void ReadyMark();
  void ReconnectResult();
  void BankerWind();
  void OperationDone();
  void OpeningHand(const OperationDoneRecord &rec);
  void Birds();
  void HandShown();
  void ToPlugin(bool chest);
  // The profile's steps after the target position is known.
  void ProfileToSeat(const ProfileRecord &rec, int p);
  // The wealth badge; 'full' also shows rule label 1 and sets the font.
  void ProfileWealth(const ProfileRecord &rec, int p, bool full);
  void ProfileBatchEnd();
  void PluginUserInfo(int p, std::uint8_t seat);
  // The continue button marked as pressed and the table cleared, when the
  // three other seats are ready and a round has started since the login.
  void ReadyResetCheck();
  std::array<bool, 4> NameLinesEmpty() const;

  Session &s_;
  TableView ownTable_;
  LaterCommands ownLater_;
  MatchPort ownMatch_;
  NullPropsPlugin ownProps_;
  OperationView ownOperations_;
  RoundView ownRound_;
  DispatcherPorts p_;
  // Commands 1, 2, 4, 5 and 6.
  std::unique_ptr<RoundFlow> round_;
  RoundSettlement settle_;
};

// Texts of the session commands.
namespace command_text {
inline const QString kLoginOk = QStringLiteral("连接服务器成功！");
inline const QString kWelcome = QStringLiteral("欢迎进入云雀麻将 ");
inline const QString kStartRefused = QStringLiteral("启动游戏失败，请重新在大厅就座后进入游戏！");
inline const QString kVerifyFailed = QStringLiteral("验证错误，请重新登陆游戏！");
inline const QString kReconnectOk = QStringLiteral("正在重连服务器，请等待...！");
inline const QString kReconnectRefused = QStringLiteral("重连服务器失败，退出后请重新入座！");
inline const QString kStartsSoon = QStringLiteral("游戏将在15秒内开始");
}  // namespace command_text

}  // namespace mj
