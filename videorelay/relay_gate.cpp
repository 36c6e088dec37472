/*
 * Decides which peers get a place: Begin takes a handshake in, Connect turns it into a connection,
 * and End or EndSilent takes it out again. The counts per source and in all move in step with
 * entries_, and Drop is the one place that removes an entry. Finding the oldest relies on std::map
 * and std::set walking ids upward, so the caller must hand out growing ids. No socket is touched
 * here: an id returned as evicted or displaced is already forgotten, and the caller has to close
 * it.
 */
#include "relay_gate.h"

#include <algorithm>

namespace mj::relay {

bool RelayLimits::Valid() const {
  return connections > 0 && connectionsPerAddress > 0 && connectionsPerAddress <= connections && handshakes > 0 &&
         handshakesPerAddress > 0 && handshakesPerAddress <= handshakes && silentMs > 0 && handshakeMs > 0 &&
         loginMs > 0;
}

// With 256 connections, 256 handshakes and 132 files, room is 100 and each kind gets 50. The floor
// of 2 leaves one of each even when files is below kReservedFiles, and limits that were Valid stay
// so.
RelayLimits FitToFiles(RelayLimits l, long long files) {
  const long long asked = static_cast<long long>(l.connections) + l.handshakes;
  const long long room = std::max(files - kReservedFiles, 2LL);
  if (room >= asked) return l;
  l.handshakes = static_cast<int>(std::max(1LL, room * l.handshakes / asked));
  l.connections = static_cast<int>(std::max(1LL, room - l.handshakes));
  l.handshakesPerAddress = std::min(l.handshakesPerAddress, l.handshakes);
  l.connectionsPerAddress = std::min(l.connectionsPerAddress, l.connections);
  return l;
}

QString SourceOf(const QHostAddress &address) {
  bool v4 = false;
  const quint32 ip4 = address.toIPv4Address(&v4);
  if (v4) return QHostAddress(ip4).toString();
  if (address.protocol() != QAbstractSocket::IPv6Protocol) return address.toString();
  Q_IPV6ADDR ip6 = address.toIPv6Address();
  // Clearing the last eight bytes leaves the /64 prefix, so a peer that changes its address within
  // that network still counts as the same source.
  for (int i = 8; i < 16; ++i) ip6[i] = 0;
  return QHostAddress(ip6).toString() + QStringLiteral("/64");
}

RelayGate::Admission RelayGate::Begin(int id, const QString &source) {
  Admission a;
  if (entries_.count(id) > 0) return a;  // already known: refused
  // A share or the whole held by logged-in connections takes nobody new;
  // one with a connection that has not logged in lets a handshake start,
  // which that connection makes way for once it finishes.
  if (ConnectionsOf(source) >= limits_.connectionsPerAddress && OldestUnlogged(source) < 0) {
    a.verdict = Verdict::AddressFull;
    return a;
  }
  if (connectionCount_ >= limits_.connections && OldestUnlogged({}) < 0) {
    a.verdict = Verdict::RelayFull;
    return a;
  }
  if (HandshakesOf(source) >= limits_.handshakesPerAddress || handshakeCount_ >= limits_.handshakes) {
    a.evicted = NextToGiveWay(source);
    if (a.evicted < 0) {
      // The verdict starts as Busy; it becomes AddressFull only when the source's own share is
      // what stood in the way.
      if (HandshakesOf(source) >= limits_.handshakesPerAddress) a.verdict = Verdict::AddressFull;
      return a;
    }
    EndSilent(a.evicted);
  }
  entries_.emplace(id, Entry{source, false});
  // Looked up only now: EndSilent may have erased this source's counts with its last handshake,
  // and operator[] makes them anew.
  ++sources_[source].handshakes;
  ++handshakeCount_;
  silent_.insert(id);
  a.verdict = Verdict::Admitted;
  return a;
}

void RelayGate::Spoke(int id) { silent_.erase(id); }

int RelayGate::NextToGiveWay(const QString &source) const {
  if (!source.isEmpty() && HandshakesOf(source) >= limits_.handshakesPerAddress) {
    // The source's own oldest silent handshake; one that has begun keeps
    // its place, so a crowd from the address cannot undo each other's.
    for (int id : silent_) {
      if (entries_.at(id).source == source) return id;
    }
    return -1;
  }
  if (handshakeCount_ < limits_.handshakes) return -1;
  int next = -1;
  int most = -1;
  for (int id : silent_) {  // oldest first: a later one must have more
    const int n = SilentPeersOf(entries_.at(id).source);
    // The strict comparison leaves ties to the older id: with counts 0, 3, 3 in id order the
    // second is picked. With no strikes at all it is the first, since most starts at -1.
    if (n > most) {
      most = n;
      next = id;
    }
  }
  return next;
}

int RelayGate::OldestUnlogged(const QString &source) const {
  for (const auto &[id, e] : entries_) {  // oldest first
    if (e.connected && (source.isEmpty() || e.source == source) && !LoggedIn(id)) return id;
  }
  return -1;
}

void RelayGate::EndSilent(int id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  // Strike comes first because Drop destroys the entry that holds the source string.
  if (!it->second.connected) Strike(it->second.source);
  Drop(it);
}

void RelayGate::Strike(const QString &source) {
  if (struck_.size() >= static_cast<std::size_t>(kStruckAddresses) && struck_.count(source) == 0) struck_.clear();
  ++struck_[source];
}

RelayGate::Verdict RelayGate::Connect(int id, int *displaced) {
  if (displaced != nullptr) *displaced = -1;
  auto it = entries_.find(id);
  if (it == entries_.end() || it->second.connected) return Verdict::Busy;
  const QString source = it->second.source;
  int giving = -1;
  Verdict v = Verdict::Admitted;
  // The share is tested first: a connection given up by the same source frees a place in the share
  // and in the whole at once.
  if (ConnectionsOf(source) >= limits_.connectionsPerAddress) {
    giving = OldestUnlogged(source);
    if (giving < 0) v = Verdict::AddressFull;
  } else if (connectionCount_ >= limits_.connections) {
    giving = OldestUnlogged({});
    if (giving < 0) v = Verdict::RelayFull;
  }
  if (v != Verdict::Admitted) {
    Drop(it);
    return v;
  }
  if (giving >= 0) {
    End(giving);  // this handshake's own source entry stays: it counts it
    if (displaced != nullptr) *displaced = giving;
  }
  Counts &c = sources_[source];
  // Nothing requires Spoke before Connect. Left in silent_, the id would outlast its entry, as
  // Drop clears it only for handshakes, and entries_.at in NextToGiveWay would throw.
  silent_.erase(id);
  struck_.erase(source);  // the address has a peer that speaks
  --c.handshakes;
  --handshakeCount_;
  ++c.connections;
  ++connectionCount_;
  it->second.connected = true;
  return v;
}

void RelayGate::End(int id) {
  auto it = entries_.find(id);
  if (it != entries_.end()) Drop(it);
}

void RelayGate::Drop(std::map<int, Entry>::iterator it) {
  auto src = sources_.find(it->second.source);
  if (it->second.connected) {
    --src->second.connections;
    --connectionCount_;
  } else {
    --src->second.handshakes;
    --handshakeCount_;
    silent_.erase(it->first);
  }
  // A source with nothing open is removed, so the map holds current peers only; its strikes live
  // in struck_ and survive this.
  if (src->second.handshakes == 0 && src->second.connections == 0) sources_.erase(src);
  entries_.erase(it);
}

int RelayGate::HandshakesOf(const QString &source) const {
  auto it = sources_.find(source);
  return it == sources_.end() ? 0 : it->second.handshakes;
}

int RelayGate::SilentPeersOf(const QString &source) const {
  auto it = struck_.find(source);
  return it == struck_.end() ? 0 : it->second;
}

int RelayGate::ConnectionsOf(const QString &source) const {
  auto it = sources_.find(source);
  return it == sources_.end() ? 0 : it->second.connections;
}

const char *RefusalText(RelayGate::Verdict v) {
  switch (v) {
    case RelayGate::Verdict::AddressFull: return "refused (its address holds its share)";
    case RelayGate::Verdict::RelayFull: return "refused (relay full)";
    default: return "refused (every handshake place is taken by peers that spoke)";
  }
}

}  // namespace mj::relay
