/*
 * Builds the whole client, starts it from the lobby's command line and takes it down again. The
 * constructor makes the parts and joins them through structs of pointers and callbacks, with the
 * session in the middle: timers, socket, proxy and lobby reach it through the wiring, and it
 * reaches the table through its ports. Start must follow construction; it takes the instance lock,
 * builds the login frame, connects and attaches the remaining table windows. The sound device and
 * camera wait for LateStart. Every end goes through RunShutdown, which works once, and the
 * destructor then cuts the callbacks before the objects they use.
 */
#include "app/client_app.h"

#include "hands/bar_buttons.h"
#include "media/picture_format.h"
#include "media/ui/client_fonts.h"
#include "platform/app_folders.h"
#include "session/command_line.h"
#include "session/ini_file.h"
#include "session/leave.h"
#include "session/regular_file.h"
#include "session/video_setting.h"
#include "social/video_chat.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcStart, "mj.app.start")

namespace mj {

// The order of construction matters, since most parts are handed raw pointers or references to
// parts made before them. Where a part is needed before it exists, a callback looks the member up
// when it runs, or a relay with a fixed address gets its target later.
ClientApp::ClientApp(double clockRate, SoundDeviceMaker makeSoundDevice, QSize screen)
    : clock_(systemClock_, clockRate),
      makeSoundDevice_(std::move(makeSoundDevice)),
      propsLibrary_(QCoreApplication::applicationDirPath()),
      props_(
          propsLibrary_.plugin(), [this] { return data_.session.LoggedIn != 0; },
          [this] {
            // Runs when the link asks for its start values, not here, so it reads the user name,
            // parameter and size mode as they are by then. Without a form the window id is 0.
            PropsStart start;
            start.userName = data_.Prop_UserName;
            start.windowId = form_ ? static_cast<int>(form_->effectiveWinId()) : 0;
            start.sizeMode = propsSizeMode_;
            start.param = data_.PropParam;
            return start;
          }) {
  // Every window draws with the fonts the client installs, whatever else
  // the machine has; the windows made below inherit them.
  UseClientDefaultFont();
  if (screen.isEmpty()) {
    // An empty size means that the caller leaves the choice to the primary screen; with no screen
    // at all, 1024 by 768 is used.
    const QScreen *primary = QGuiApplication::primaryScreen();
    screen = primary != nullptr ? primary->size() : QSize(1024, 768);
  }
  fit_ = FitWindowToScreen(screen);
  // The windows built below load their pictures as they are made.
  if (!RegisterPictureResources(QCoreApplication::applicationDirPath())) {
    qCWarning(lcStart) << "the picture resources cannot be read; the table shows no pictures";
  }
  // Cameras are looked for once the table has logged in (LateStart).
  camera_ = std::make_unique<LazyVideoCamera>([this] {
    // The factory runs on demand, so building the table touches no camera hardware. Setting
    // MJ_TEST_CAMERA to "pattern" passes true to MakeCamera; another value, or none, passes false.
    return multimedia_.MakeCamera(qEnvironmentVariable("MJ_TEST_CAMERA") == QStringLiteral("pattern"),
                                  [this] { return clock_.MonotonicMs(); });
  });
  TablePorts tablePorts;
  tablePorts.pictures = &pictures_;
  tablePorts.ids = &pictureIds_;
  tablePorts.waits = &waits_;
  tablePorts.lobby = &lobbyRelay_;
  tablePorts.camera = camera_.get();
  // The switch counts as on at -1 and at no other value, so a test for non-zero would not be the
  // same.
  tablePorts.soundOn = [this] { return sound_.SoundOn == -1; };
  tablePorts.playWave = [this](int i) {
    // An index outside the sound list is dropped without a sound, so callers may pass -1 or a
    // number past the end.
    if (i >= 0 && i < static_cast<int>(sound_.SoundFile.size())) sound_.PlayWave(sound_.SoundFile[static_cast<std::size_t>(i)], false);
  };
  tablePorts.playVoice = [this](const QString &code) {
    const QString path = VoiceFilePath(sound_.SoundDir, code);
    if (!path.isEmpty()) sound_.PlayWave(path, false);
  };
  // Gives a number from 0 up to but not including 1. The rewards and the dispatcher get a copy of
  // this callback, so they all draw from the one generator.
  tablePorts.random = [this] { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); };
  form_ = std::make_unique<MainForm>(data_, data_.table, tablePorts, pictures_.ForChrome());
  hooks_ = std::make_unique<AppHooks>(data_, *form_, pictures_, pictureIds_);
  prizeNotices_ = std::make_unique<TablePrizeNotices>(data_, form_->surface());
  RewardsPorts rewardsPorts;
  rewardsPorts.notices = prizeNotices_.get();
  rewardsPorts.goods = &goodsRelay_;
  rewardsPorts.userInfoPath = WritableFolder() + QStringLiteral("/userinfo.ini");
  rewardsPorts.random = tablePorts.random;
  rewardsPorts.jadeTaskPath = QCoreApplication::applicationDirPath() + u'/' + QLatin1String(kJadeTaskFileName);
  // The chests are attached near the end of Start, long after the rewards are made here, so until
  // then the answer is no.
  rewardsPorts.chestChoiceOn = [this] { return chests_ != nullptr && chests_->phase().Running(); };
  rewards_ = std::make_unique<TableRewards>(data_, clock_, rewardsPorts);
  hooks_->rewards = rewards_.get();
  propsPorts_ = std::make_unique<TablePropsPorts>(data_, PropsTableWindow{[this](int p) { form_->AvatarClick(p); },
      [this](int p) { form_->AvatarHover(p); }, [this] { return form_->input(); }}, clock_);
  propsPorts_->link = &props_;
  hooks_->props = &props_;
  hooks_->peers = &peers_;
  hooks_->propsPorts = propsPorts_.get();

  proxy_ = std::make_unique<ProxyConnector>(socket_);
  ports_.socket = &socket_;
  ports_.clock = &clock_;
  ports_.waits = &waits_;
  ports_.lobby = &lobbyRelay_;
  ports_.timers = &timers_;
  ports_.view = form_.get();
  ports_.hooks = hooks_.get();
  ports_.connectViaProxy = [this] { ConnectViaProxy(); };
  // The code is kept before the shutdown runs because Start and EndAfterBox return exitCode_ to
  // their caller, who may get it before an event loop has run.
  ports_.endProgram = [this](int code) {
    exitCode_ = code;
    RunShutdown(code);
  };
  ports_.loginFrameSent = [this] { LateStart(); };
  ports_.cancelProxy = [this] { proxy_->Cancel(); };
  ports_.afterWaits = [this](std::function<void()> step) { waits_.AfterWaits(std::move(step)); };
  ports_.endAfterWaits = [this](std::function<void()> step) { waits_.EndAfterWaits(std::move(step)); };
  session_ = std::make_unique<Session>(data_, ports_);
  commandsView_ = std::make_unique<SurfaceTableView>(data_, *form_, pictures_, pictureIds_);
  hooks_->commandsView = commandsView_.get();
  hooks_->playSound = [this](int i) { sound_.PlayGameSound(i); };
  resultView_ = std::make_unique<SurfaceResultView>(data_, *form_, pictures_, pictureIds_, pictures_.ForChrome());
  resultView_->stakeButtonReady = [this] { rewards_->StakeButtonReady(); };
  roundView_ = std::make_unique<SurfaceRoundView>(form_->surface(), pictures_, pictureIds_, *resultView_);
  roundView_->closeExitDialog = [this] {
    if (ExitDialog *d = form_->exitDialog(); d != nullptr && d->isVisible()) d->hide();
  };
  roundView_->soundOn = tablePorts.soundOn;
  roundView_->playSound = [this](int i) { sound_.PlayGameSound(i); };
  watchSurface_ = std::make_unique<WatchSurface>(data_, form_->surface(), pictures_, pictureIds_);
  watchSurface_->stopVoice = [this] { sound_.StopWave(); };
  roundView_->watch = watchSurface_.get();
  DispatcherPorts commandPorts;
  commandPorts.table = commandsView_.get();
  commandPorts.round = roundView_.get();
  operationView_ = std::make_unique<SurfaceOperationView>(data_, form_->surface());
  commandPorts.operations = operationView_.get();
  operationView_->markWinner = [this](int p) {
    resultView_->MarkWinner(p);
  };
  // This copies the callback assigned just above, so the assignment to the operation view has to
  // come first; in the other order the watch surface would get an empty one.
  watchSurface_->markWinner = operationView_->markWinner;
  commandPorts.random = tablePorts.random;
  commandPorts.peers = &peers_;
  commandPorts.props = &props_;
  commandPorts.rewards = rewards_.get();
  commandPorts.result = resultView_.get();
  commandPorts.historyPath = &AppHooks::ScoreHistoryPath;
  ChatBarPorts chatPorts;
  chatPorts.sound = &sound_;
  chatPorts.props = &props_;
  chatPorts.peers = &peers_;
  chatPorts.camera = camera_.get();
  chatPorts.nowMs = [this] { return clock_.MonotonicMs(); };
  chatPorts.chatIniPath = QCoreApplication::applicationDirPath() + QStringLiteral("/chat.ini");
  chatPorts.videoSettingPath = WritableFolder() + QStringLiteral("/vidiosetting.ini");
  chatBar_ = std::make_unique<ChatBarWindows>(data_, *form_, form_->surface(), pictures_, chatPorts);
  hooks_->chatBar = chatBar_.get();
  // The notices were made before the chat bar, whose message lines they write to, so the pointer
  // can be filled in only now.
  prizeNotices_->lines = &chatBar_->sysMsgLines();
  matchRoom_ = std::make_unique<SurfaceMatchRoomView>(form_->surface());
  matchSide_ = std::make_unique<TableMatchSide>(data_, form_->surface(), pictures_, clock_, fit_.scale.x, fit_.scale.y);
  TournamentPorts matchPorts{&chatBar_->sysMsgLines(), &matchSide_->ticker(), &clock_, rewards_.get(),
                             &matchSide_->panels(), nullptr, matchRoom_.get(), &matchSide_->records()};
  tournament_ = std::make_unique<TournamentModule>(data_, matchPorts);
  matchSide_->SetModule(*tournament_);
  prizeNotices_->tickerLine = [this](const QString &t, std::uint32_t c) { matchSide_->ticker().PrizeLine(t, c); };
  hooks_->matchClock = [this] { matchSide_->PeriodicWork(); };
  matchDownloader_ = std::make_unique<NetworkConfigDownloader>(matchNetwork_);
  matchConfig_ = std::make_unique<MatchConfigRoad>(tournament_->env(), *matchDownloader_, WritableFolder());
  tournament_->SetConfigRoad(*matchConfig_);
  // The rewards were given the relay's address before the tournament existed. Setting the target
  // here connects them without touching the rewards again.
  goodsRelay_.SetTarget(&tournament_->goods());
  commandPorts.match = &matchSide_->port();
  commandsView_->hideMatchPanels = [this] {
    if (tournament_) tournament_->HideMatchPanels();
  };
  hooks_->hideMatchPanels = [this] { matchSide_->LeaveTable(); };
  dispatcher_ = std::make_unique<Dispatcher>(*session_, commandPorts);
  // Needs the dispatcher made on the line above, since the settlement that the round's widgets
  // call belongs to it.
  WireRoundEnd();
  propsPorts_->chatBar = chatBar_.get();
  form_->onChatWindowsState = [this](bool minimised) {
    if (minimised) {
      chatBar_->WindowMinimised();
    } else {
      chatBar_->WindowRestored();
    }
  };
  WireVideoChat();
  chatView_ = std::make_unique<TableChatView>(form_->surface(), &sound_, &props_, chatBar_.get());
  session_->SetChatHandler(
      [this](const Frame &msg, MsgInfo &rinfo) { HandleChatFrame(data_, msg, rinfo, *chatView_); });
  session_->SetDispatcher([this] { dispatcher_->ProcessServerMsg(); });
  // These callbacks use session_ without a null test, which is why the destructor clears them
  // before it resets the session.
  form_->onExitConfirmed = [this] { session_->ConfirmExit(); };
  form_->onOtherExitOk = [this] { session_->OtherExitOk(); };
  form_->onOtherExitCancel = [this] { session_->OtherExitCancel(); };
  form_->onRestored = [this] {
    session_->TableWindowRestored();
    if (props_.State() > 0) props_.FixBuffPos();
  };
  form_->onMinimizeLobby = [this] { session_->MinimizeLobbyOrEnd(); };
  form_->SetProps(&props_);

  // Only the intervals are set here, in milliseconds; nothing in this constructor starts a timer.
  // The 50 ms timer drives both the session's tick and the waits, about 20 times a second, so a
  // new interval changes the pace of both.
  timers_.Get(SessionTimer::Bong).setInterval(50);
  waits_.SetTickTimer(&timers_.Get(SessionTimer::Bong));
  timers_.Get(SessionTimer::KeepAlive).setInterval(5000);
  timers_.Get(SessionTimer::ReconnectCountdown).setInterval(1000);
  timers_.Get(SessionTimer::ReconnectAttempt).setInterval(3000);
  timers_.Get(SessionTimer::LobbyLook).setInterval(2000);

  // Everything that reaches the session from outside runs through the
  // wiring, which the end cuts before the session goes.
  wiring_ = std::make_unique<SessionWiring>(*session_, socket_, timers_);
  wiring_->WireSocket();
  wiring_->Link(&timers_.Get(SessionTimer::Bong), &QTimer::timeout, [this] { session_->Tick(); });
  wiring_->Link(&timers_.Get(SessionTimer::KeepAlive), &QTimer::timeout, [this] { session_->HeartbeatTimer(); });
  wiring_->Link(&timers_.Get(SessionTimer::ReconnectCountdown), &QTimer::timeout,
                [this] { session_->ReconnectCountdownTimer(); });
  wiring_->Link(&timers_.Get(SessionTimer::ReconnectAttempt), &QTimer::timeout,
                [this] { session_->ReconnectAttemptTimer(); });
  wiring_->Link(&timers_.Get(SessionTimer::LobbyLook), &QTimer::timeout, [this] { session_->LobbyLookTimer(); });
  wiring_->Link(proxy_.get(), &ProxyConnector::ProxyConnected, [this](const QByteArray &leftover) {
    // The login frame is out; the camera's line goes with the lines the
    // session clears.
    LateStart();
    session_->OnProxyConnected(leftover);
  });
  wiring_->Link(proxy_.get(), &ProxyConnector::ProxyFailed,
                [this](const QString &text) { session_->OnProxyFailed(text); });
  // A null link stands in until Start knows the lobby's caption, so lobby_ can be used without a
  // test. It has to come after the wiring is made, because SetLobby links through it.
  SetLobby(std::make_unique<NullLobbyLink>());
}

// The end, in an order that cannot call into destroyed objects: the timers
// stop and every link into the session is cut (the socket dropped) before the
// session, the dispatcher and the records go.
ClientApp::~ClientApp() {
  // Closing the window ends here without an end code: the orderly end runs
  // now, unless an earlier end ran it.
  RunShutdown(-1);
  // This callback uses chests_ and data_, so it is cleared before members begin to be destroyed; a
  // link that stops later then calls nothing.
  props_.onStop = nullptr;
  propsPorts_->chests = nullptr;
  wiring_->End();
  form_->onExitConfirmed = nullptr;
  form_->onOtherExitOk = nullptr;
  form_->onOtherExitCancel = nullptr;
  form_->onRestored = nullptr;
  form_->onMinimizeLobby = nullptr;
  form_->onChatWindowsState = nullptr;
  hooks_->chatBar = nullptr;
  hooks_->stakeArea = nullptr;
  hooks_->jadeAward = nullptr;
  hooks_->rewardWindows = nullptr;
  hooks_->video = nullptr;
  hooks_->propsPorts = nullptr;
  // The transport and the camera report to the rules inside video_. Clearing both keeps a late
  // event from reaching them while the members are destroyed.
  peers_.SetEvents(nullptr);
  camera_->SetEvents(nullptr);
  // The wiring and the dispatcher were both built on a reference to the session, so they go first
  // and the session last.
  wiring_.reset();
  dispatcher_.reset();
  session_.reset();
}

// Replaces the lobby link and takes ownership of the new one. The table and the session hold the
// address of the relay, not of the link, so moving the relay's target is enough for them to use
// the new lobby. Start calls this again once the caption is known, and each new link needs its
// message signal and its at-once answer set anew.
void ClientApp::SetLobby(std::unique_ptr<LobbyLink> link) {
  lobby_ = std::move(link);
  lobbyRelay_.target = lobby_.get();
  wiring_->Link(lobby_.get(), &LobbyLink::MessageReceived,
                [this](const LobbyRecord &r) { session_->OnLobbyMessage(r.message); });
  lobby_->SetAnsweredAtOnce([this](const LobbyRecord &r) {
    // The link may ask while the client is ending, so the wiring is tested first: once it is gone
    // or has ended, the answer is false and the session is not touched.
    return wiring_ != nullptr && !wiring_->Ended() && session_->AnswersLobbyAtOnce(r.message);
  });
}

// Joins the video rules with the transport, the camera and the chat bar's panes. It runs after the
// chat bar is made, because the panes belong to it. The transport and the camera both get the same
// rules object as their receiver.
void ClientApp::WireVideoChat() {
  TableVideoPorts ports;
  ports.peers = &peers_;
  ports.camera = camera_.get();
  ports.props = &props_;
  ports.photoFolder = WritableFolder() + QStringLiteral("/photo");
  ports.openFolder = [this](const QUrl &url) { openUrl(url); };
  SurfaceVideoPanes &panes = chatBar_->videoPanes();
  panes.ids = &pictureIds_;
  panes.informationVisible = [this] {
    // The card's window can be null, which counts as not visible.
    const QWidget *card = form_->card().window();
    return card != nullptr && card->isVisible();
  };
  video_ = std::make_unique<TableVideoChat>(data_, form_->surface(), panes, ports);
  peers_.SetEvents(&video_->rules());
  camera_->SetEvents(&video_->rules());
  hooks_->video = &video_->rules();
  commandsView_->closeVideoWindow = [this](int p) { video_->rules().CloseVideoWindow(p); };
}

void ClientApp::ConnectViaProxy() {
  ProxySettings settings;
  settings.proxyHost = data_.ProxyHost;
  settings.proxyPort = data_.ProxyPort;
  settings.user = data_.ProxyUser;
  settings.pass = data_.ProxyPass;
  settings.serverHost = data_.ServerIP;
  settings.serverPort = data_.ServerPort;
  // The proxy is handed the login frame together with the addresses. Start stores that frame in
  // ReconnectBuf before it starts the connection, so the buffer is filled by the time this runs.
  proxy_->Start(settings, data_.ReconnectBuf);
}

void ClientApp::ReadVideoSetting() {
  const QString path = WritableFolder() + QStringLiteral("/vidiosetting.ini");
  const VideoSetting setting = LoadVideoSetting(path);
  // The switch is stored before the transport starts, because StartVideo passes the session data
  // on to it and must not work with the value from before the file was read.
  data_.session.VideoOn = setting.VideoOn;
  StartVideo(setting.relayCaFile);
}

void ClientApp::StartVideo(const QString &relayCaFile) {
  peers_.SetOptions(VideoRelayOptionsFor(data_, relayCaFile));
  StartVideoTransport(data_.session, peers_, data_.ServerIP, VideoLoginName(data_));
}

int ClientApp::EndAfterBox(const QString &text, int code) {
  // The box does not wait: the event loop runs until its OK ends the
  // program (at once when boxes close themselves), with this code even
  // though the box was the last window.
  // The box announces the end: a request to end meanwhile (a signal) runs
  // it as the OK would, with this code, and touches no file or lobby.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  session_->EndAfterBox(BoxMessage{text, session_text::kWarning}, code, [this, code] { session_->EndProgram(code); });
  // This is the code as it stands now. If the box is still open, the end has not run yet and the
  // final code arrives later through the endProgram port.
  return exitCode_;
}

// Logs the reason, lets the session bring back the lobby or end, and gives Start its return value
// of 1. The lobby link used is the one set last, so Start sets it from the caption before it tests
// for other errors.
int ClientApp::StartFailed(const char *why) {
  qCCritical(lcStart) << "start-up failed:" << why;
  session_->RestoreLobbyOrEnd();
  return 1;
}

void ClientApp::WireRoundEnd() {
  // The callbacks below keep this reference, so they are valid just as long as the dispatcher
  // lives.
  RoundSettlement &settle = dispatcher_->settlement();
  hooks_->settlement = &settle;
  propsPorts_->settlement = &settle;
  roundView_->hidePropButtons = [this] { HidePropButtons(data_, props_, *propsPorts_); };
  resultView_->onOpenRound = [&settle](int row) { settle.ShowHistoryRound(row); };
  resultView_->onShuffleTick = [&settle] { settle.ShuffleTick(); };
  form_->onBarButton = [this, &settle](int b) {
    // The plan is made at each press from the button's number, the current button flags and
    // whether the score is showing, so one button can do different things at different moments of
    // a round.
    switch (PlanBarButton(b, data_.table.ButtonFlags, resultView_->ScoreVisible())) {
      case BarAction::Continue:
        settle.ContinueButton();
        break;
      case BarAction::ToggleHistory:
        resultView_->ToggleHero();
        break;
      case BarAction::HideScore:
        resultView_->score().hide();
        break;
      case BarAction::ShowCurrentResult:
        settle.ShowCurrentResult();
        break;
      case BarAction::None:
        break;
    }
  };
}

// Runs the start-up and returns the exit code so far, which is also how a refused start reports
// itself. The steps depend on each other: the lock comes before any saved file is touched, the
// command line before the login frame, and that frame before the connection. The windows attached
// last need a table that is already laid out.
int ClientApp::Start(const QString &commandLine) {
  data_.net.ResetNetBuffers();

  // A second copy is refused.
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  QDir().mkpath(runtime);
  instanceLock_ = std::make_unique<InstanceLock>(runtime + QStringLiteral("/mj-table.lock"));
  // Tested before the clean-up below, so a refused second copy returns with code 2 and never
  // removes a half-written file that belongs to the running one.
  if (instanceLock_->Acquire() == InstanceLock::Result::Refused) {
    return EndAfterBox(session_text::kAlreadyRunning, 2);
  }
  // New files of saves that a stopped run left half done: the score
  // history's, the stakes' and the video switch's.
  for (const QString &path : {AppHooks::ScoreHistoryPath(), WritableFolder() + QStringLiteral("/userinfo.ini"),
                              WritableFolder() + QStringLiteral("/vidiosetting.ini")}) {
    RemoveStaleReplacements(path);
  }
  data_.session.TrusteeFlag = 0;
  data_.session.CountdownStart = 8;
  data_.ResultShown = 0;

  const WindowFit &fit = fit_;
  form_->Fit(fit);
  // Mode 1 is for a vertical scale of exactly 1.0 and mode 2 for any other, so 0.8 and 1.25 both
  // give 2. The props link reads the value when it asks for its start values.
  propsSizeMode_ = fit.scale.y == 1.0 ? 1 : 2;
  videoWindows_ = std::make_unique<VideoWindows>(*form_, pictures_, pictureIds_, fit.scale,
                                                 [this](int w) { video_->rules().StartZoom(w); });
  video_->SetWindows(videoWindows_.get());

  // The device and the music follow in LateStart.
  sound_.StartFiles(QCoreApplication::applicationDirPath());
  InitPictureIds(pictureIds_, fit.scale.x);
  form_->surface().LayoutTableControls();
  data_.session.RoundNo = 0;
  data_.session.CurTileImg = -1;
  data_.session.BlinkImg = -1;
  tournament_->StartUpReset();

  const CommandLineResult parsed = ParseCommandLine(commandLine);
  // An empty command line means the program was not started by the lobby, so it gets a box of its
  // own and code 1; other errors go through StartFailed.
  if (parsed.error == CommandLineError::Empty) {
    return EndAfterBox(session_text::kStartFromLobby, 1);
  }
  // The caption read so far decides which lobby the error path restores.
  data_.LobbyCaption = parsed.args.CaptionFromLobby != 0 ? parsed.args.LobbyCaption : QString();
  if (!data_.LobbyCaption.isEmpty()) {
    SetLobby(MakeLobbyLink(data_.LobbyCaption));
  }
  if (!parsed.ok()) {
    return StartFailed("the lobby's command line cannot be used");
  }
  ApplyCommandLine(data_, parsed.args);
  tournament_->StartUpRoomKind();
  form_->surface().ShowLocation(parsed.args.Location);

  LoginFrameError err = LoginFrameError::None;
  auto login = BuildLoginFrame(data_.custom[0].name, data_.LoginToken, &err);
  // Cleared before the result is tested, so the token is emptied on the failure path as well. From
  // here on the login data needed for connecting is in the frame.
  data_.LoginToken.clear();
  if (!login) {
    return StartFailed("the account name or the login token cannot be sent");
  }
  data_.ReconnectBuf = *login;

  // A client that may show advertisement panes starts the browser before
  // its table is first shown: the window is then made as the views need it
  // to be drawn, and the engine's start holds up no table on screen.
  form_->ads()->StartBrowser();
  // The frame must be in ReconnectBuf by now, since a connection through a proxy reads it from
  // there.
  session_->StartConnection();
  // The video relay follows the game server's connect, not before it.
  ReadVideoSetting();
  form_->show();

  if (data_.CaptionFromLobby != 0) {
    form_->setWindowTitle(data_.TableCaption);
    // Replaces the 8 set earlier in this method; without the caption switch the countdown start
    // stays at 8.
    data_.session.CountdownStart = 2;
    data_.session.TrusteeFlag = 0;
  } else {
    // Without the caption switch the lobby is the game centre's own window.
    data_.LobbyCaption = FinalLobbyCaption(parsed.args);
    SetLobby(MakeLobbyLink(data_.LobbyCaption));
  }
  // The camera is left for LateStart, which opens it through OpenOwnCamera on the same surface.
  form_->surface().LayoutTableControls2(TableSurface::OwnCamera::Later);
  form_->WatchTableInput();
  matchSide_->JoinTable(form_->inputView());
  form_->inputView().Register(SideWin::Score,
                              SideWindowEntry{[this] { return resultView_->scoreIfMade(); }, {}, {}, {}});
  form_->inputView().Register(SideWin::Hero,
                              SideWindowEntry{[this] { return resultView_->heroIfMade(); }, {}, {}, {}});
  chatBar_->RegisterSideWindows(form_->inputView());
  chatBar_->WatchTable();
  // The stake area comes before the jade award, which takes over its pool sprites a few lines
  // below.
  stakeArea_ = AttachStakeArea(*rewards_, data_, form_->surface(), pictures_, pictures_.loader(), form_->inputView());
  hooks_->stakeArea = stakeArea_.get();
  jadeAward_ = AttachJadeAward(*rewards_, form_->surface(), pictures_, pictures_.loader(), form_->inputView());
  jadeAward_->CarryPool(stakeArea_->PoolSprites());
  jadeAward_->windowsOver = [this] {
    return QList<QWidget *>{resultView_->scoreIfMade(), resultView_->heroIfMade()};
  };
  hooks_->jadeAward = jadeAward_.get();
  rewardWindows_ = AttachRewardWindows(data_, form_->surface(), *form_, pictures_, form_->inputView(),
                                       {WritableFolder(), QCoreApplication::applicationDirPath()},
                                       [this](const QUrl &url) { openUrl(url); }, [this] { return props_.UserData(); });
  hooks_->rewardWindows = rewardWindows_.get();
  chests_ = AttachTableChests(data_, props_, *propsPorts_, form_->surface(), chatBar_->sysMsgLines(),
                              [this] { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); });
  // From here on the props step's chest effects reach real widgets; with the null pointer of
  // before they did nothing.
  propsPorts_->chests = chests_.get();
  form_->surface().SetPropIcons(chests_->Pictures());
  // Set only after the chests exist, because the callback uses them without a test.
  props_.onStop = [this] {
    chests_->phase().LinkStopped();
    PropsLinkStopped(data_);
  };
  lobby_->Exists();  // opens the link so the lobby can reach the client
  data_.custom[0].seat = 0;
  data_.session.Reconnected = 0;
  data_.session.TableClosed = 0;
  // Without a login frame (no server, a proxy that does not answer) the
  // rest of the start-up still runs soon after the window is up.
  QTimer::singleShot(kLateStartMs, this, [this] { LateStart(); });
  return exitCode_;
}

// Opens the sound device and the camera once. Three paths lead here: the login frame being sent,
// the proxy connecting and the timer from Start. The first to arrive does the work and the others
// return at once, as does any call after the shutdown.
void ClientApp::LateStart() {
  if (lateStarted_ || shutdownDone_) return;
  // Set before the work, so a call that comes in while a device is being opened returns at the
  // test above.
  lateStarted_ = true;
  qCDebug(lcStart) << "the sound device and the camera";
  sound_.OpenDevice();
  form_->surface().OpenOwnCamera();
  camera_->Make();
}

namespace {

// Gives the shutdown routine its access to the client's parts. It owns none of them and lives on
// the stack of RunShutdown, so the references need to hold just for that call. The lobby and the
// video rules may be null, and their steps then do nothing.
class AppShutdown : public ShutdownOps {
 public:
  AppShutdown(LobbyLink *lobby, VideoTransport &peers, SoundOutput &sound, VideoCamera &camera,
              bool cameraStarted, VideoChat *video, PropsPort &props, int code)
      : lobby_(lobby), peers_(peers), sound_(sound), camera_(camera), cameraStarted_(cameraStarted),
        video_(video), props_(props), code_(code) {}
  void DetachLobbyMessages() override {
    // With null for signal, receiver and method, this cuts every connection made from the link's
    // signals, so no lobby message is delivered during the rest of the end.
    if (lobby_ != nullptr) QObject::disconnect(lobby_, nullptr, nullptr, nullptr);
  }
  void StopVideoTransport() override { EndVideoTransport(peers_); }
  bool MusicOn() override { return sound_.MusicOn == -1; }
  void StopMusic() override { sound_.StopMusic(); }
  bool SoundOn() override { return sound_.SoundOn == -1; }
  void StopWave() override { sound_.StopWave(); }
  // The value was taken when the shutdown began and does not follow later changes.
  bool CaptureStarted() override { return cameraStarted_; }
  void ReleaseCamera() override {
    camera_.StopCapture();
    camera_.CloseCamera();
  }
  void CloseVideoAndSpeechWindows() override {
    if (video_ != nullptr) video_->CloseVideoWindows();
  }
  bool PropsActive() override { return props_.State() > 0; }
  void ExitProps(int code) override { props_.ExitGameDll(code); }
  // The library stays loaded until the process ends.
  void ReleaseProps() override {}
  void CloseAllWindows() override {
    // The end code is set below; the last window's close must not quit
    // with another.
    if (code_ >= 0) QGuiApplication::setQuitOnLastWindowClosed(false);
    for (QWidget *w : QApplication::topLevelWidgets()) w->close();
  }
  // -1: the event loop has ended already (the window was closed).
  void Quit() override {
    // An end with code 2 leaves the event loop with 2, while the destructor's -1 must not call
    // exit.
    if (code_ >= 0) QCoreApplication::exit(code_);
  }

 private:
  LobbyLink *lobby_;
  VideoTransport &peers_;
  SoundOutput &sound_;
  VideoCamera &camera_;
  bool cameraStarted_;
  VideoChat *video_;
  PropsPort &props_;
  int code_;
};

}  // namespace

// The single way out for the endProgram port and the destructor. The first call decides the code:
// after an end with 2, the destructor's call with -1 returns at once.
void ClientApp::RunShutdown(int code) {
  if (shutdownDone_) return;
  // Set before any step runs, because closing windows or the callback below could ask for the end
  // again.
  shutdownDone_ = true;
  if (beforeOrderlyEnd) beforeOrderlyEnd();
  // What the lobby has not taken yet gets its bounded while here, so the
  // orderly end's line stays the program's last.
  if (lobby_) lobby_->FlushBeforeEnd();
  qCInfo(lcStart) << "orderly end";
  // Boxes still open or waiting go without what was to follow them.
  form_->DropMessages();
  AppShutdown ops(lobby_.get(), peers_, sound_, *camera_, data_.table.VideoDevice,
                  video_ ? &video_->rules() : nullptr, props_, code);
  Shutdown(ops);
}

}  // namespace mj
