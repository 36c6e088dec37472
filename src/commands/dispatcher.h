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
#include "platform/video.h"
#include "session/session.h"

#include <functional>
#include <memory>

namespace mj {

// What the dispatcher drives beside the session. Null members get an
// instance that does nothing.
struct DispatcherPorts {
  TableView *table = nullptr;
  MatchPort *match = nullptr;
  PropsPort *props = nullptr;
  VideoTransport *peers = nullptr;  // the video chat between the seats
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

  // Departures: command 21 and command 16's leaving and short-of-coins
  // notices.
  void PlayerLeft();
  void LeavingNotice();
  void ShortOfCoins();
  // One other seat (1-3) emptied; 'coins' adds the short-of-coins steps
  // (coins zeroed, names forgotten, plug-in, wealth badge, video).
  void ClearSeat(int i, bool coins);
  // The seat-change display stops.
  void StopShuffle();
  void WealthAfterDeparture(int i);
  void SeatVideoOff(int i);
  // "h:m:s" of the present time, without leading zeros.
  QString TimeText() const;
  // A watching client ends after a departure.
  void EndWatching();
  // Command 40.
  void SeatLayout();
  // The profile command's video blocks 1-5 for table position p.
  void VideoBlock(int block, int p);
  // The new banker's last step: when players changed since the last round
  // end, the transport logs in again and the count starts from 0.
  void VideoAfterNewBanker();

  Session &s_;
  NullTableView ownTable_;
  MatchPort ownMatch_;
  NullPropsPlugin ownProps_;
  NullVideoTransport ownPeers_;
  NullOperationView ownOperations_;
  NullRoundView ownRound_;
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
inline const QString kLeftGame = QStringLiteral("退出了游戏 ");
inline const QString kWatchingEnds = QStringLiteral("有用户退出，旁观结束！");
inline const QString kLeftGameBang = QStringLiteral("退出了游戏！ ");
inline const QString kStartAgain = QStringLiteral("请您退出重新开始游戏.");
inline const QString kPlayer = QStringLiteral("玩家");
inline const QString kGameOver = QStringLiteral("退出了游戏！游戏结束！");
inline const QString kNoCoins = QStringLiteral("金币不够，退出游戏！");
inline const QString kNameComma = QStringLiteral("，");
inline const QString kChangeRoom = QStringLiteral("您的金币不够，请更换房间或充值后继续游戏！");
inline const QString kAllowance = QStringLiteral("您的金币不够，请领取低保或充值后继续游戏！");
}  // namespace command_text

}  // namespace mj
