// The link to the game-centre lobby: records {message, wParam, lParam} both
// ways over a local socket that only this user can reach.
#pragma once

#include "session/lobby.h"
#include "session/log_text.h"

#include <QByteArray>
#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <memory>

namespace mj {

class LobbyLink : public QObject, public LobbyPort {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Sends the restore (61728) or minimise (61472) request; false when no
  // lobby answers.
  bool RequestRestore() { return Send({lobby_msg::kSysCommand, lobby_msg::kRestore, 0}); }
  bool RequestMinimise() { return Send({lobby_msg::kSysCommand, lobby_msg::kMinimise, 0}); }

 signals:
  // A message from the lobby: only 22, 771, 1024 and 1125 are passed on.
  void MessageReceived(const mj::LobbyRecord &record);
};

// The link of a client started without a lobby: nothing answers.
class NullLobbyLink : public LobbyLink {
  Q_OBJECT
 public:
  using LobbyLink::LobbyLink;
  bool Exists() override { return false; }
  bool Send(const LobbyRecord &) override { return false; }
};

// The private folder the endpoint lives in: the user's runtime folder,
// created when missing and made mode 0700. Empty when it cannot be made
// private (another owner).
QString LobbyRuntimeDir();

// Full path of the endpoint of the lobby with this caption (empty when the
// runtime folder cannot be made private).
QString LobbyEndpointPath(const QString &caption);

// Twelve bytes: the three numbers, each 32 bits, least significant byte first.
constexpr int kLobbyRecordSize = 12;
QByteArray EncodeLobbyRecord(const LobbyRecord &record);
LobbyRecord DecodeLobbyRecord(const char *bytes);

class LocalLobbyLink : public LobbyLink {
  Q_OBJECT
 public:
  explicit LocalLobbyLink(const QString &caption, QObject *parent = nullptr);
  ~LocalLobbyLink() override;

  // What the link gives a lobby that takes nothing: records held beyond
  // this many bytes are dropped. At the end, what is still held gets a
  // bounded while to leave.
  static constexpr qint64 kHeldBytes = 64 * 1024;
  static constexpr int kEndFlushMs = 2000;

  // True when connected, or when a fresh connection succeeds now.
  bool Exists() override;
  // Hands the record to the system without waiting for the lobby to take
  // it; what the lobby has not taken yet is held, up to kHeldBytes, and a
  // record beyond that is dropped and logged. False only when no lobby
  // answers.
  bool Send(const LobbyRecord &record) override;
  QString path() const { return path_; }
  // Bytes written but not yet taken by the system (the records held).
  qint64 HeldBytes() const { return socket_.bytesToWrite(); }

 private:
  void OnReadyRead();

  QString path_;
  QByteArray pending_;
  RepeatCounter ignored_;
  RepeatCounter dropped_;
  QLocalSocket socket_;
};

// A null link for an empty caption, else a local link.
std::unique_ptr<LobbyLink> MakeLobbyLink(const QString &caption, QObject *parent = nullptr);

}  // namespace mj
