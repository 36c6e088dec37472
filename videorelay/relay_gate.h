// Who may come in: the relay's limits on connections and on TLS handshakes
// under way, in all and for each source address, apart from the sockets.
// Handshakes run side by side; one that has not sent a byte yet gives way
// to a newcomer when every handshake place is taken, so peers that connect
// and stay silent cannot keep the others out. Within an address's share the
// same holds for its silent handshakes, and for connections past their
// handshake that have not logged in, oldest first, in the
// address's share and in the whole: players behind one address with a
// crowd of idle peers still get in. Logged-in connections never give way. The peers of an address whose
// peers have been closed for their silence give way first, so a crowd of
// them that keeps coming back cannot push out a player whose first bytes
// are still on their way.
#pragma once

#include "relay_hub.h"

#include <QHostAddress>
#include <QString>
#include <functional>
#include <map>
#include <set>

namespace mj::relay {

constexpr int kStruckAddresses = 4096;

struct RelayLimits {
  // Connections past their handshake (logged in or not), in all and for
  // one source address.
  int connections = kMaxConnections;
  int connectionsPerAddress = 16;
  // Handshakes under way, in all and for one source address.
  int handshakes = 256;
  int handshakesPerAddress = 8;
  // A connection that has sent nothing this long after it was accepted is
  // closed; one whose handshake has not finished after handshakeMs too.
  int silentMs = 2000;
  int handshakeMs = 5000;
  // How long a connection may stay without a login after its handshake.
  int loginMs = kLoginLimitMs;

  // Whether the limits can be used: all positive, each address's share
  // within the whole.
  bool Valid() const;
};

// File descriptors the relay keeps for itself (its listener, its event
// loop, a connection being accepted and refused).
constexpr int kReservedFiles = 32;

// The limits shrunk to fit 'files' open files at most: one for each
// connection and handshake besides kReservedFiles, the whole cut in
// proportion and each address's share with it. Limits that fit stay.
RelayLimits FitToFiles(RelayLimits limits, long long files);

// The source an address counts for: an IPv4 address (an IPv4 address
// written as IPv6 included) on its own, an IPv6 address by its /64 network,
// which one subscriber usually holds whole.
QString SourceOf(const QHostAddress &address);

class RelayGate {
 public:
  explicit RelayGate(const RelayLimits &limits = {}) : limits_(limits) {}

  // Tells whether connection 'id' (past its handshake) has logged in; such
  // connections never give way. Unset: none has.
  void SetLoginCheck(std::function<bool(int)> loggedIn) { loggedIn_ = std::move(loggedIn); }

  enum class Verdict {
    Admitted,
    AddressFull,  // the source's share is held by logged-in connections
    RelayFull,    // every connection place is held by a logged-in one
    Busy,         // every handshake place is taken by peers that spoke
  };
  struct Admission {
    Verdict verdict = Verdict::Busy;
    // A handshake that gave way (its connection is to be closed and is
    // forgotten already); -1: none.
    int evicted = -1;
  };
  // A new connection 'id' from 'source' wants to start its handshake.
  // Ids grow with each connection, so a smaller id is an older one.
  Admission Begin(int id, const QString &source);
  // The handshake's first bytes arrived: it no longer gives way.
  void Spoke(int id);
  // Whether the connection was silent until now (false once it spoke or
  // when it is not in its handshake).
  bool Silent(int id) const { return silent_.count(id) > 0; }
  // The handshake that gives way next when a newcomer from 'source' finds
  // every place taken, or -1: none would. When the source holds its share
  // of handshakes it is the source's own oldest silent one; otherwise, when
  // every place is taken, a silent one, from the address with the most
  // silent peers closed, the oldest of them.
  int NextToGiveWay(const QString &source = {}) const;
  // The handshake finished: the connection now counts as one, or when its
  // source or the relay has no room left (handshakes finish side by side),
  // the oldest connection of the source (or, the relay being full, of any
  // source) that has not logged in gives way: its id goes to '*displaced'
  // (it is forgotten already, and is to be closed); -1 when none did. When
  // none can give way the handshake is forgotten and the verdict says why.
  Verdict Connect(int id, int *displaced = nullptr);
  // The connection, in its handshake or after it, has ended.
  void End(int id);
  // A silent handshake has been closed for its silence: it ends, and its
  // address counts one more silent peer (until a handshake from it
  // finishes).
  void EndSilent(int id);

  // For tests and the log.
  int Handshakes() const { return handshakeCount_; }
  int Connections() const { return connectionCount_; }
  int HandshakesOf(const QString &source) const;
  int ConnectionsOf(const QString &source) const;
  int SilentPeersOf(const QString &source) const;

 private:
  struct Entry {
    QString source;
    bool connected = false;
  };
  struct Counts {
    int handshakes = 0;
    int connections = 0;
  };
  void Drop(std::map<int, Entry>::iterator it);
  void Strike(const QString &source);
  // The oldest connection past its handshake that has not logged in, of
  // 'source' (empty: of any source); -1: none.
  int OldestUnlogged(const QString &source) const;
  bool LoggedIn(int id) const { return loggedIn_ && loggedIn_(id); }

  RelayLimits limits_;
  std::function<bool(int)> loggedIn_;
  std::map<int, Entry> entries_;
  std::map<QString, Counts> sources_;
  std::set<int> silent_;  // handshakes that have sent nothing, oldest first
  // Silent peers closed, by address (at most kStruckAddresses addresses are
  // remembered; past that the memory starts afresh).
  std::map<QString, int> struck_;
  int handshakeCount_ = 0;
  int connectionCount_ = 0;
};

// The log's words for a verdict other than Admitted.
const char *RefusalText(RelayGate::Verdict v);

}  // namespace mj::relay
