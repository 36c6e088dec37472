/*
 * Logs in to the game server from the lobby's command line and then pumps frames on a 50 ms timer.
 * Start checks the line, prepares the login frame and opens the socket; Tick sends that frame once
 * connected, then runs one send step and one receive step. Received bytes wait in the ring of
 * data_.net between OnReadyRead and Tick.
 */
#include "app/thin_client.h"

#include "session/frame_reader.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcApp, "mj.app")

namespace mj {

ThinClient::ThinClient(QString commandLine, QObject *parent) : QObject(parent), line_(std::move(commandLine)) {}

bool ThinClient::Start() {
  // The fields are account name, token, host and port, parted by '$'; further fields are ignored.
  const QStringList f = line_.split(QLatin1Char('$'));
  if (f.size() < 4) {
    qCCritical(lcApp) << "command line too short";
    return false;
  }
  bool ok = false;
  const uint port = f[3].trimmed().toUInt(&ok);
  // The range check keeps the later cast to quint16 exact: 65537 would otherwise become port 1.
  if (!ok || port == 0 || port > 65535) {
    qCCritical(lcApp) << "bad server port";
    return false;
  }
  data_.custom[0].name = f[0];
  auto login = BuildLoginFrame(f[0], f[1]);
  if (!login) {
    qCCritical(lcApp) << "the account name or token cannot be sent";
    return false;
  }
  data_.ReconnectBuf = *login;
  connect(&socket_, &QTcpSocket::readyRead, this, &ThinClient::OnReadyRead);
  connect(&tick_, &QTimer::timeout, this, &ThinClient::Tick);
  socket_.connectToHost(f[2].trimmed(), static_cast<quint16>(port));
  tick_.start(50);
  return true;
}

void ThinClient::OnReadyRead() {
  // Reads no more than the ring can take; the rest stays in the socket's buffer for Tick to fetch.
  const qint64 room = data_.net.RecvRing.Room();
  const QByteArray bytes = socket_.read(room);
  OnDataArrival(data_.net, std::span(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                     static_cast<std::size_t>(bytes.size())));
}

void ThinClient::Tick() {
  const bool connected = socket_.state() == QAbstractSocket::ConnectedState;
  if (connected && !loginSent_) {
    // The tag is stamped just before sending, and loginSent_ keeps the frame from going out twice.
    StampTag(data_.ReconnectBuf, data_.SessionTag);
    socket_.write(reinterpret_cast<const char *>(data_.ReconnectBuf.data()), kFrameSize);
    loginSent_ = true;
  }
  ++data_.net.SendTick;
  ++data_.net.RecvTick;
  if (auto f = SendStep(data_.net, connected, data_.RoundRunning)) {
    socket_.write(reinterpret_cast<const char *>(f->data()), kFrameSize);
  }
  RecvHooks hooks;
  hooks.readFrame = [this] {
    ReadFrameAndHandleChat(data_.net.RecvRing, data_.Msg, data_.Rinfo, data_.RosterNames, {});
  };
  hooks.lastCmd = [this] { return int(data_.Rinfo.cmd); };
  hooks.lastSeat = [this] { return int(data_.Rinfo.seat); };
  hooks.dispatch = [this] {
    if (TakesSessionTag(data_.Rinfo.cmd)) {
      data_.SessionTag = {data_.Msg[260], data_.Msg[261]};
    }
    qCInfo(lcApp) << "frame received: command" << data_.Rinfo.cmd;
  };
  ReceiveStep(data_.net, data_.ResultShown, 0, hooks);
  // Qt signals readyRead for new data only, so bytes left behind by a full ring must be fetched
  // here.
  if (socket_.bytesAvailable() > 0 && data_.net.RecvRing.Room() > 0) {
    OnReadyRead();
  }
}

}  // namespace mj
