#include "app/client_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcStart, "mj.app.start")

namespace mj {

ClientApp::ClientApp() : form_(std::make_unique<MainForm>()) {
  ports_.socket = &socket_;
  ports_.clock = &clock_;
  ports_.waits = &waits_;
  ports_.lobby = &noLobby_;
  ports_.timers = &timers_;
  ports_.view = form_.get();
  ports_.hooks = &hooks_;
  ports_.endProgram = [this](int code) {
    exitCode_ = code;
    QCoreApplication::exit(code);
  };
  session_ = std::make_unique<Session>(data_, ports_);
  dispatcher_ = std::make_unique<Dispatcher>(*session_);
  session_->SetDispatcher([this] { dispatcher_->ProcessServerMsg(); });

  timers_.Get(SessionTimer::Bong).setInterval(50);
  timers_.Get(SessionTimer::KeepAlive).setInterval(5000);
  timers_.Get(SessionTimer::ReconnectCountdown).setInterval(1000);
  timers_.Get(SessionTimer::ReconnectAttempt).setInterval(3000);
  connect(&timers_.Get(SessionTimer::Bong), &QTimer::timeout, this, [this] { session_->Tick(); });
  connect(&timers_.Get(SessionTimer::KeepAlive), &QTimer::timeout, this, [this] { session_->HeartbeatTimer(); });
  connect(&timers_.Get(SessionTimer::ReconnectCountdown), &QTimer::timeout, this,
          [this] { session_->ReconnectCountdownTimer(); });
  connect(&timers_.Get(SessionTimer::ReconnectAttempt), &QTimer::timeout, this,
          [this] { session_->ReconnectAttemptTimer(); });
  connect(&socket_, &GameSocket::DataArrival, this, [this] { session_->OnDataArrival(); });
  connect(&socket_, &GameSocket::Disconnected, this, [this] { session_->OnSocketClosed(); });
}

ClientApp::~ClientApp() = default;

int ClientApp::Start(const QString &commandLine) {
  data_.net.ResetNetBuffers();

  // A second copy is refused.
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  QDir().mkpath(runtime);
  instanceLock_ = std::make_unique<QLockFile>(runtime + QStringLiteral("/mj-table.lock"));
  instanceLock_->setStaleLockTime(0);
  if (!instanceLock_->tryLock(0)) {
    session_->ShowMessage(session_text::kAlreadyRunning, session_text::kWarning);
    return 2;
  }

  const QString line = commandLine.trimmed();
  if (line.isEmpty()) {
    session_->ShowMessage(session_text::kStartFromLobby, session_text::kWarning);
    return 1;
  }
  const QStringList f = line.split(QLatin1Char('$'));
  auto field = [&](int k) { return k - 1 < f.size() ? f[k - 1] : QString(); };
  bool ok = false;
  const uint port = field(4).toUInt(&ok);
  if (!ok || port == 0 || port > 65535) {
    qCCritical(lcStart) << "the server port cannot be used";
    return 1;
  }
  data_.custom[0].name = field(1);
  data_.session.endpoints.ServerIP = field(3);
  data_.session.endpoints.ServerPort = static_cast<std::uint16_t>(port);
  LoginFrameError err = LoginFrameError::None;
  auto login = BuildLoginFrame(field(1), field(2), &err);
  if (!login) {
    qCCritical(lcStart) << "the account name or login token cannot be sent, error" << static_cast<int>(err);
    return 1;
  }
  data_.ReconnectBuf = *login;

  session_->StartConnection();
  form_->show();
  return exitCode_;
}

}  // namespace mj
