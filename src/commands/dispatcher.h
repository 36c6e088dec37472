// The one entry point through which every server command reaches the client.
#pragma once

#include "session/session.h"

namespace mj {

class Dispatcher {
 public:
  explicit Dispatcher(Session &session) : s_(session) {}

  // Handles the frame in Msg whose header is in Rinfo.
  void ProcessServerMsg();

 private:
  void LoginResult();
  void ReconnectResult();
  void SessionClosed();
  void RoundEnd();

  Session &s_;
};

// Texts of the session commands.
namespace command_text {
inline const QString kLoginOk = QStringLiteral("连接服务器成功！");
inline const QString kWelcome = QStringLiteral("欢迎进入云雀麻将 ");
inline const QString kStartRefused = QStringLiteral("启动游戏失败，请重新在大厅就座后进入游戏！");
inline const QString kVerifyFailed = QStringLiteral("验证错误，请重新登陆游戏！");
inline const QString kReconnectOk = QStringLiteral("正在重连服务器，请等待...！");
inline const QString kReconnectRefused = QStringLiteral("重连服务器失败，退出后请重新入座！");
}  // namespace command_text

}  // namespace mj
