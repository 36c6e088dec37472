// The client: owns the shared records, the socket, the timers and the table
// window, and runs the start-up.
#pragma once

#include "app/app_hooks.h"
#include "app/app_pictures.h"
#include "app/main_form.h"
#include "commands/dispatcher.h"
#include "commands/ui/surface_result_view.h"
#include "commands/ui/surface_round_view.h"
#include "hands/ui/surface_operation_view.h"
#include "match/match_config_road.h"
#include "match/tournament_module.h"
#include "match/ui/surface_match_room_view.h"
#include "match/ui/table_match_side.h"
#include "media/picture_ids.h"
#include "media/sound.h"
#include "platform/instance_lock.h"
#include "platform/lazy_sound_device.h"
#include "platform/lazy_video_camera.h"
#include "platform/lobby_link.h"
#include "platform/multimedia_module.h"
#include "platform/network_config_downloader.h"
#include "platform/props_loader.h"
#include "platform/session_wiring.h"
#include "platform/proxy_connector.h"
#include "platform/qt_video_transport.h"
#include "platform/system_clock.h"
#include "platform/video.h"
#include "platform/tcp_game_socket.h"
#include "rewards/ui/reward_windows.h"
#include "rewards/ui/table_prize_notices.h"
#include "rewards/ui/table_props_ports.h"
#include "session/client_data.h"
#include "session/session.h"
#include "session/ui/table_chat_view.h"
#include "social/ui/video_chat_view.h"
#include "social/ui/video_windows_view.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <random>

namespace mj {

class QtTimers : public TimerPort {
 public:
  QTimer &Get(SessionTimer t) { return timers_[t]; }
  void SetRunning(SessionTimer t, bool on) override {
    if (on) {
      timers_[t].start();
    } else {
      timers_[t].stop();
    }
  }
  bool IsRunning(SessionTimer t) const override {
    auto it = timers_.find(t);
    return it != timers_.end() && it->second.isActive();
  }

 private:
  std::map<SessionTimer, QTimer> timers_;
};

// The lobby as the session and the table see it: the link of the moment
// (none until the command line names a lobby).
class LobbyRelay : public LobbyPort {
 public:
  LobbyLink *target = nullptr;
  bool Exists() override { return target != nullptr && target->Exists(); }
  bool Send(const LobbyRecord &r, LobbyRecordKind kind = LobbyRecordKind::kNews) override {
    return target != nullptr && target->Send(r, kind);
  }
};

class ClientApp : public QObject {
  Q_OBJECT
 public:
  // Makes the sound device the client opens once it has logged in (null:
  // none, sound off).
  using SoundDeviceMaker = std::function<std::unique_ptr<SoundDevice>()>;
  // 'clockRate' above 1 lets the countdowns and waits pass that many times
  // sooner (tests that play whole rounds); the program runs at 1.
  // 'makeSoundDevice' stands in for the multimedia module's device (tests
  // hear what the table plays); the program leaves it empty. 'screen' is
  // the size of the screen the table fits itself to; the program leaves it
  // empty (the primary screen's), tests name the screens they try.
  explicit ClientApp(double clockRate = 1.0, SoundDeviceMaker makeSoundDevice = {}, QSize screen = QSize());
  ~ClientApp() override;

  // Runs the start-up with the lobby's line. Returns the exit code when the
  // program is to end at once, or -1 when it runs on.
  int Start(const QString &commandLine);

  ClientData &data() { return data_; }
  Session &session() { return *session_; }
  MainForm &form() { return *form_; }
  ChatBarWindows &chatBar() { return *chatBar_; }
  RewardWindows *rewardWindows() { return rewardWindows_.get(); }
  // Shows a web page or a folder outside the client (tests record instead).
  std::function<void(const QUrl &)> openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
  TableMatchSide &matchSide() { return *matchSide_; }
  // Runs as the orderly end begins (the program keeps its end signals
  // away from the exit from then on).
  std::function<void()> beforeOrderlyEnd;

 private:
  void ConnectViaProxy();
  // The round's end: restart countdown, bar buttons, history rows.
  void WireRoundEnd();
  void ReadVideoSetting();
  // The video relay connection's options (the game connection's proxy, the
  // CA file), then the transport's login when video is on.
  void StartVideo(const QString &relayCaFile);
  // The table's video chat: its rules hear the transport and the camera.
  void WireVideoChat();
  void SetLobby(std::unique_ptr<LobbyLink> link);
  // The start-up's error path: restore the lobby (when known) and end.
  int StartFailed(const char *why);
  // A start-up box (title 警告) whose OK ends the program with 'code'.
  // Returns the exit code when it has ended already, else -1.
  int EndAfterBox(const QString &text, int code);
  // The program's orderly end, once: lobby messages, video, sound, camera,
  // props, the windows, then the event loop's exit with 'code' (-1: the
  // loop has ended already).
  void RunShutdown(int code);
  // What neither the first paint nor the login frame needs: the sound device
  // with the music, and the camera. Runs once: after the login frame, or
  // kLateStartMs after the window is up when no login frame goes.
  void LateStart();
  static constexpr int kLateStartMs = 1000;

  ClientData data_;
  SystemClock systemClock_;
  TimeLapseClock clock_;
  EventLoopWaits waits_{clock_};
  TcpGameSocket socket_;
  // The sound device and the cameras come from a module loaded at LateStart.
  MultimediaModule multimedia_{MultimediaModule::DefaultPath()};
  SoundDeviceMaker makeSoundDevice_;
  LazySoundDevice soundDevice_{
      [this] { return makeSoundDevice_ ? makeSoundDevice_() : multimedia_.MakeSoundDevice(); }};
  SoundOutput sound_{soundDevice_};
  PictureIds pictureIds_;
  QtTimers timers_;
  std::unique_ptr<LobbyLink> lobby_;
  std::unique_ptr<ProxyConnector> proxy_;
  LobbyRelay lobbyRelay_;
  AppPictures pictures_;
  // The own camera: the test pattern, the system's camera or none.
  std::unique_ptr<LazyVideoCamera> camera_;
  QtVideoTransport peers_;
  bool shutdownDone_ = false;
  bool lateStarted_ = false;
  std::unique_ptr<MainForm> form_;
  std::unique_ptr<AppHooks> hooks_;
  std::unique_ptr<SurfaceTableView> commandsView_;
  std::unique_ptr<SurfaceOperationView> operationView_;
  // The round view hides the result view's Score window: made after it.
  std::unique_ptr<SurfaceResultView> resultView_;
  std::unique_ptr<SurfaceRoundView> roundView_;
  std::unique_ptr<WatchSurface> watchSurface_;
  // The props plug-in when one is installed in the program folder, the
  // client's link to it and the props step's effects.
  PropsLibrary propsLibrary_;
  PropsLink props_;
  std::unique_ptr<TablePropsPorts> propsPorts_;
  // 1 when the table is drawn at its own size, else 2 (told at the start).
  int propsSizeMode_ = 1;
  std::unique_ptr<TablePrizeNotices> prizeNotices_;
  // What the rewards side reads of the tournament side, set once it exists.
  GoodsViewRelay goodsRelay_;
  std::unique_ptr<TableRewards> rewards_;
  std::unique_ptr<StakeAreaWidgets> stakeArea_;
  std::unique_ptr<JadeAwardWidgets> jadeAward_;
  std::unique_ptr<RewardWindows> rewardWindows_;
  std::unique_ptr<TableChests> chests_;
  std::unique_ptr<ChatBarWindows> chatBar_;
  // The window's fit to the screen, known before the table's parts are made.
  WindowFit fit_;
  // The tournament side: its panels, ticker and clock on the table.
  std::unique_ptr<TableMatchSide> matchSide_;
  std::unique_ptr<SurfaceMatchRoomView> matchRoom_;
  std::unique_ptr<TournamentModule> tournament_;
  QNetworkAccessManager matchNetwork_;
  std::unique_ptr<NetworkConfigDownloader> matchDownloader_;
  std::unique_ptr<MatchConfigRoad> matchConfig_;
  // The enlarged video windows, made once the table's scale is known; they
  // outlive the video rules that reach them.
  std::unique_ptr<VideoWindows> videoWindows_;
  std::unique_ptr<TableVideoChat> video_;
  std::unique_ptr<TableChatView> chatView_;
  SessionPorts ports_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<Dispatcher> dispatcher_;
  // Declared after the session so that it goes first.
  std::unique_ptr<SessionWiring> wiring_;
  std::unique_ptr<InstanceLock> instanceLock_;
  int exitCode_ = -1;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace mj
