// The link to the game-centre lobby: records {message, wParam, lParam} both
// ways over a local socket that only this user can reach.
#pragma once

#include "platform/lobby_hold.h"
#include "platform/system_clock.h"
#include "session/lobby.h"
#include "session/log_text.h"

#include <QByteArray>
#include <QLocalSocket>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

namespace mj {

class LobbyLink : public QObject, public LobbyPort {
  Q_OBJECT
 public:
  using QObject::QObject;

  // The program is ending: what the lobby has not taken yet gets a bounded
  // while to leave (logged when some is still left); nothing is read any
  // more. Runs before the program's last line.
  virtual void FlushBeforeEnd() = 0;
  // The records the receiver answers at once whatever it is doing (the
  // lobby's questions): those are handed on even while the handler of an
  // earlier record waits, in their order; the others wait until it has
  // returned. None without a test.
  void SetAnsweredAtOnce(std::function<bool(const LobbyRecord &)> test) { answeredAtOnce_ = std::move(test); }

 signals:
  // A message from the lobby: only 22, 771, 1024 and 1125 are passed on.
  void MessageReceived(const mj::LobbyRecord &record);

 protected:
  std::function<bool(const LobbyRecord &)> answeredAtOnce_;
};

// The link of a client started without a lobby: nothing answers.
class NullLobbyLink : public LobbyLink {
  Q_OBJECT
 public:
  using LobbyLink::LobbyLink;
  bool Exists() override { return false; }
  bool Send(const LobbyRecord &, LobbyRecordKind = LobbyRecordKind::kNews) override { return false; }
  void FlushBeforeEnd() override {}  // nothing is ever held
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

// How the link waits for a lobby that has not accepted it yet: the clock it
// reads and a pause that sleeps without running any event (the link's end
// waits when no event may run any more). Tests give their own.
struct LobbyLinkWaits {
  Clock *clock = nullptr;                // the system's when null
  std::function<void(int ms)> pause;    // a plain sleep when empty
};

class LocalLobbyLink : public LobbyLink {
  Q_OBJECT
 public:
  // How long a new connection to the endpoint is waited for before the
  // lobby counts as busy: there, and tried again every kBusyRetryMs until it
  // accepts or its endpoint is gone.
  static constexpr int kConnectWaitMs = 500;
  static constexpr int kBusyRetryMs = 200;
  // While a connection is waited for, a connection the endpoint does not
  // take at once is given up and made again after this pause: a full
  // backlog would otherwise be polled without rest.
  static constexpr int kConnectPauseMs = 100;

  explicit LocalLobbyLink(const QString &caption, QObject *parent = nullptr, int connectWaitMs = kConnectWaitMs,
                          LobbyLinkWaits waits = {});
  ~LocalLobbyLink() override;

  // What the link gives a lobby that takes nothing: at most this many bytes
  // are held. At the end, what is still held gets a bounded while to leave.
  static constexpr qint64 kHeldBytes = 64 * 1024;
  static constexpr int kEndFlushMs = 2000;

  // True when connected, when the lobby is busy (its endpoint has not
  // accepted yet), or when a fresh connection succeeds or is not accepted
  // within the wait. False only when the endpoint is missing or refuses.
  bool Exists() override;
  // Hands the record on without waiting for the lobby to take it; what the
  // lobby has not taken yet is held, up to kHeldBytes. A record equal to one
  // held replaces it: the held copy goes and the new one ends the hold, so
  // repeats take no room and the lobby still reads the last thing it is
  // told last. With the hold full of different records, the oldest answer
  // held makes room; when none is held, the new record is dropped (news is
  // never dropped for an answer). Each drop is logged. A lobby that has
  // closed the link (or stopped reading it) is told nothing more on it:
  // what it sent is still handed on, and what is told to it meanwhile is
  // dropped and counted. False only when no lobby answers.
  bool Send(const LobbyRecord &record, LobbyRecordKind kind = LobbyRecordKind::kNews) override;
  // At most kEndFlushMs; once. The link's destructor runs it when nothing
  // did before. Records from the lobby not handed on yet are dropped (and
  // counted in the log).
  void FlushBeforeEnd() override;
  QString path() const { return path_; }
  // Bytes the lobby has not taken yet: those the system did not take and
  // those the link still holds back.
  qint64 HeldBytes() const { return outgoing_.size() + qint64(hold_.size()) * kLobbyRecordSize; }

  // The lobby's records are handed on a few at a time: at most this many in
  // one pass of the event loop, in the order they came, the rest in later
  // passes. A burst of records (each may start or drop a connection) so
  // never holds painting, input or an end signal for long.
  static constexpr int kRecordsPerPass = 16;
  // At most this many records wait to be handed on; while that many wait,
  // nothing more is read from the lobby (it stays with the system and the
  // lobby until there is room), so nothing is lost and nothing grows.
  static constexpr int kWaitingRecords = 1024;
  // Records from the lobby read and not handed on yet.
  qsizetype WaitingRecords() const { return static_cast<qsizetype>(incoming_.size()); }
  // Bytes from the lobby that the socket has read and the link not yet
  // taken in as records: at most kWaitingRecords records' worth (the
  // socket's read bound), so a lobby that writes faster than its records
  // are handed on is held back by the system, not kept in memory.
  qint64 UnreadBytes() const { return socket_.bytesAvailable(); }

 private:
  // kNotYet: the endpoint is there and has not taken the connection.
  enum class Reach { kLinked, kBusy, kGone, kNotYet };
  // A fresh connection, waited for at most waitMs: made again after a
  // pause while the endpoint does not take it; kBusy when it never did.
  Reach TryConnect(int waitMs);
  // One connection, given up at once when it is not taken.
  Reach ConnectOnce();
  void RetryBusy();
  void OnReadyRead();
  // Reads what there is room for, then hands on at most kRecordsPerPass
  // records; what is left goes in a later pass of the event loop. Inside
  // the handler of an earlier record it hands on only the questions.
  void HandOn();
  void HandOnQuestions();
  // Moves whole records from the socket to incoming_ while there is room;
  // the lobby's other messages are logged and go no further. A link the
  // lobby closed is gone once its stream is read to the end.
  void TakeIn();
  // Logs what the hold did with a record.
  void Note(const LobbyRecord &record, LobbyHold::Outcome outcome);
  // Moves held records on to the system while it takes them.
  void Pass();
  // Writes outgoing_ while the system takes it: true when all went.
  bool WriteOut();
  // The lobby reads no more on this link (errno 'error' on a write).
  void StopWriting(int error);
  // Counts records told to a lobby that no longer reads; the first on a
  // link is logged.
  void DropTold(std::int64_t records);
  void MakeWriter();
  void DropWriter();
  void Forget();

  QString path_;
  int connectWaitMs_;
  SystemClock systemClock_;
  Clock &clock_;
  std::function<void(int ms)> pause_;
  QByteArray pending_;  // the start of a record not read whole yet
  std::deque<LobbyRecord> incoming_;
  // Runs the next pass of HandOn once the event loop has run.
  QTimer nextPass_;
  // Records not yet handed to the system; what it was given can no longer
  // be replaced or dropped, so it is given little at a time.
  LobbyHold hold_;
  // The link's writes go straight to the system, not through the socket:
  // a write that finds the lobby's end closed must not end the socket
  // while what the lobby wrote before is still to be read. The bytes given
  // to the system in part, and the notice that it takes more.
  QByteArray outgoing_;
  std::unique_ptr<QSocketNotifier> writable_;
  bool writeClosed_ = false;     // the lobby reads no more on this link
  std::int64_t droppedTold_ = 0; // records told to it since then
  // The lobby closed the link: what it wrote before is still being read.
  bool streamEnded_ = false;
  RepeatCounter ignored_;
  RepeatCounter dropped_;
  RepeatCounter repeated_;
  bool busy_ = false;
  std::int64_t tries_ = 0;  // connections attempted
  bool reading_ = false;  // HandOn runs
  bool flushed_ = false;  // FlushBeforeEnd ran
  QTimer retry_;
  QLocalSocket socket_;
};

// A null link for an empty caption, else a local link.
std::unique_ptr<LobbyLink> MakeLobbyLink(const QString &caption, QObject *parent = nullptr);

}  // namespace mj
