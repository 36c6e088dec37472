// The video relay's rules, apart from its sockets: who is logged in under
// which name, which slot of a connection asks for which name, and the state
// of each pair. A frame from A reaches B only while A has asked for B and B
// for A; one connection holds a name at a time.
#pragma once

#include "social/video_wire.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <map>

namespace mj::relay {

// Peer states the relay reports for a slot.
constexpr int kStateNone = 0;      // nobody paired in this slot
constexpr int kStateSlowed = 12;   // paired, but too much waits for the receiver
constexpr int kStateFull = 15;     // paired, every frame passes

// What may wait for one receiver: past kHighWater frames to it are dropped
// and its senders see state 12; below kLowWater again they see 15.
constexpr qint64 kHighWater = 256 * 1024;
constexpr qint64 kLowWater = 64 * 1024;
// At most this many connections at once, unless set otherwise.
constexpr int kMaxConnections = 256;
// How long a connection may stay without a login.
constexpr int kLoginLimitMs = 10000;

// The sockets as the hub sees them.
class HubPort {
 public:
  virtual ~HubPort() = default;
  virtual void Send(int conn, const QByteArray &bytes) = 0;
  // Ends the connection; the hub has already forgotten it.
  virtual void Close(int conn) = 0;
  // Bytes written to the connection that have not left yet.
  virtual qint64 Pending(int conn) const = 0;
};

class RelayHub {
 public:
  explicit RelayHub(HubPort &port) : port_(port) {}

  // The most connections it takes at once (kMaxConnections unless set).
  void SetMaxConnections(int n) { max_ = n; }

  // A new connection; false (and nothing kept) when the relay is full.
  bool Open(int conn);
  // Bytes that arrived; a malformed or oversized message closes the
  // connection.
  void Receive(int conn, QByteArrayView bytes);
  // The connection has ended.
  void Closed(int conn);
  // Some of the connection's pending bytes have left.
  void Drained(int conn);
  // The time to log in has passed: a connection that holds no name yet is
  // closed.
  void LoginTimeUp(int conn);

  // For tests and the log.
  int Connections() const { return static_cast<int>(conns_.size()); }
  QString NameOf(int conn) const;
  bool Holds(const QString &name) const { return Holder(name) >= 0; }

 private:
  struct Conn {
    VideoWireReader reader;
    QString name;  // empty until logged in
    std::array<QString, kVideoSlotMax + 1> asked;  // by slot
    std::array<int, kVideoSlotMax + 1> told{};     // the state last reported
    bool slowed = false;                           // too much waits for it
    // A picture has passed in the slot since it was last paired.
    std::array<bool, kVideoSlotMax + 1> pictured{};
  };

  void Handle(int conn, const VideoMsg &m);
  void Forget(int conn);
  // Forgets the connection and closes it.
  void Expel(int conn);
  // The connection logged in under this name, or -1.
  int Holder(const QString &name) const;
  // The connection paired with 'conn' in its slot, and that one's slot for
  // 'conn'; {-1, 0} when there is no pair.
  std::pair<int, int> Partner(int conn, int slot) const;
  int StateOf(int conn, int slot) const;
  // Reports every slot whose state has changed (all slots when 'all').
  void Refresh(bool all = false, int only = -1);
  void Tell(int conn, const VideoMsg &m);
  void Pass(int from, int slot, VideoMsg m);

  HubPort &port_;
  int max_ = kMaxConnections;
  std::map<int, Conn> conns_;
};

}  // namespace mj::relay
