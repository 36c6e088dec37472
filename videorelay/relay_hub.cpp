/*
 * Pairs logged-in connections by name and forwards video between them. Receive feeds bytes to the
 * connection's reader and hands each complete message to Handle, which changes a name or a
 * request, or passes the message on. Pairs are not stored: Partner works them out from conns_ each
 * time, so code that changes a name, a request or a slowed flag must call Refresh afterwards to
 * report the new states. Open has to come first, since input for an unknown connection is ignored.
 */
#include "relay_hub.h"

#include <QLoggingCategory>
#include <utility>

// Defined at global scope because relay_server.cpp declares the same category there.
Q_LOGGING_CATEGORY(lcHub, "mj.videorelay")

namespace mj::relay {

bool RelayHub::Open(int conn) {
  if (conns_.size() >= static_cast<std::size_t>(max_) || conns_.count(conn)) return false;
  conns_.emplace(conn, Conn{});
  return true;
}

QString RelayHub::NameOf(int conn) const {
  auto it = conns_.find(conn);
  return it == conns_.end() ? QString() : it->second.name;
}

void RelayHub::Receive(int conn, QByteArrayView bytes) {
  auto it = conns_.find(conn);
  if (it == conns_.end()) return;
  it->second.reader.Feed(bytes);
  for (;;) {
    // Handling a message may close this very connection.
    it = conns_.find(conn);
    if (it == conns_.end()) return;
    VideoMsg m;
    const auto r = it->second.reader.Next(m);
    if (r == VideoWireReader::Result::NeedMore) return;
    if (r == VideoWireReader::Result::Broken) {
      qCInfo(lcHub) << "connection" << conn << "sent a malformed or oversized message: closed";
      Expel(conn);
      return;
    }
    Handle(conn, m);
  }
}

void RelayHub::Closed(int conn) { Forget(conn); }

void RelayHub::Forget(int conn) {
  // The entry is gone before Refresh runs, so former partners find no pair and are told
  // kStateNone. A repeated call does nothing.
  if (conns_.erase(conn) == 0) return;
  Refresh();
}

void RelayHub::Expel(int conn) {
  Forget(conn);
  port_.Close(conn);
}

void RelayHub::LoginTimeUp(int conn) {
  auto it = conns_.find(conn);
  if (it == conns_.end() || !it->second.name.isEmpty()) return;
  qCInfo(lcHub) << "connection" << conn << "did not log in in time: closed";
  Expel(conn);
}

void RelayHub::Drained(int conn) {
  auto it = conns_.find(conn);
  // The flag is set above 256 KiB but cleared only at 64 KiB or less; the gap keeps the state from
  // flipping with each frame.
  if (it == conns_.end() || !it->second.slowed || port_.Pending(conn) > kLowWater) return;
  it->second.slowed = false;
  Refresh();
}

int RelayHub::Holder(const QString &name) const {
  for (const auto &[id, c] : conns_) {
    if (!c.name.isEmpty() && c.name == name) return id;
  }
  return -1;
}

// A pair needs both requests: if A asks for B in slot 1 and B for A in slot 2, Partner(A, 1) gives
// {B, 2} and Partner(B, 2) gives {A, 1}. When B asks for A in several slots, the lowest one
// counts.
std::pair<int, int> RelayHub::Partner(int conn, int slot) const {
  const Conn &a = conns_.at(conn);
  if (a.name.isEmpty() || a.asked[static_cast<std::size_t>(slot)].isEmpty()) return {-1, 0};
  const int b = Holder(a.asked[static_cast<std::size_t>(slot)]);
  if (b < 0 || b == conn) return {-1, 0};
  const Conn &other = conns_.at(b);
  for (int t = 1; t <= kVideoSlotMax; ++t) {
    if (other.asked[static_cast<std::size_t>(t)] == a.name) return {b, t};
  }
  return {-1, 0};
}

int RelayHub::StateOf(int conn, int slot) const {
  const auto [b, t] = Partner(conn, slot);
  if (b < 0) return kStateNone;
  return conns_.at(b).slowed ? kStateSlowed : kStateFull;
}

void RelayHub::Refresh(bool all, int only) {
  for (auto &[id, c] : conns_) {
    if (only >= 0 && id != only) continue;
    for (int s = 1; s <= kVideoSlotMax; ++s) {
      const int st = StateOf(id, s);
      auto &told = c.told[static_cast<std::size_t>(s)];
      // With 'all', an unchanged state is repeated only for slots that ask for someone. told
      // starts at 0, which is kStateNone, so a slot that was never paired is otherwise not
      // reported.
      if (st == told && !(all && !c.asked[static_cast<std::size_t>(s)].isEmpty())) continue;
      // Lets the next pairing in this slot log its first picture again.
      if (st == kStateNone) c.pictured[static_cast<std::size_t>(s)] = false;
      told = st;
      VideoMsg m;
      m.kind = VideoMsgKind::PeerState;
      m.slot = s;
      m.value = st;
      port_.Send(id, EncodeVideoMsg(m));
    }
  }
}

void RelayHub::Tell(int conn, const VideoMsg &m) { port_.Send(conn, EncodeVideoMsg(m)); }

// Passes a message from 'from' in its 'slot' to its partner, in the
// partner's slot. Pictures wait for a slow receiver only up to the high
// water mark; past it they are dropped and the senders are slowed.
void RelayHub::Pass(int from, int slot, VideoMsg m) {
  const auto [b, t] = Partner(from, slot);
  if (b < 0) return;
  m.slot = t;
  const QByteArray bytes = EncodeVideoMsg(m);
  if (bytes.isEmpty()) return;
  Conn &to = conns_.at(b);
  // The new bytes count too: with 256000 pending, a 6000-byte message stays under 262144 and a
  // 10000-byte one is dropped. Format and FrameKind messages skip this test.
  if (m.kind == VideoMsgKind::Data && port_.Pending(b) + bytes.size() > kHighWater) {
    if (!to.slowed) {
      to.slowed = true;
      Refresh();
    }
    return;
  }
  port_.Send(b, bytes);
  if (m.kind == VideoMsgKind::Data) {
    Conn &sender = conns_.at(from);
    if (!std::exchange(sender.pictured[static_cast<std::size_t>(slot)], true)) {
      qCInfo(lcHub) << "first picture from" << sender.name << "to" << to.name;
    }
  }
}

void RelayHub::Handle(int conn, const VideoMsg &m) {
  Conn &c = conns_.at(conn);
  switch (m.kind) {
    case VideoMsgKind::Login: {
      // A connection may log in again under the same or a new name; only a name held by another
      // connection is refused.
      const int holder = Holder(m.name);
      if (holder >= 0 && holder != conn) {
        VideoMsg r;
        r.kind = VideoMsgKind::LoginResult;
        r.value = kVideoLoginNameTaken;
        Tell(conn, r);
        return;
      }
      if (c.name != m.name) qCInfo(lcHub) << "connection" << conn << "logged in as" << m.name;
      c.name = m.name;
      VideoMsg r;
      r.kind = VideoMsgKind::LoginResult;
      r.value = kVideoLoginOk;
      Tell(conn, r);
      // The slots' states again, for a client that has just logged in; then
      // what the name changed for the others.
      Refresh(true, conn);
      Refresh();
      return;
    }
    case VideoMsgKind::Request:
      c.asked[static_cast<std::size_t>(m.slot)] = m.name;
      Refresh();
      return;
    case VideoMsgKind::Drop:
      c.asked[static_cast<std::size_t>(m.slot)].clear();
      Refresh();
      return;
    case VideoMsgKind::Format:
    case VideoMsgKind::FrameKind: Pass(conn, m.slot, m); return;
    case VideoMsgKind::Video: {
      VideoMsg d;
      d.kind = VideoMsgKind::Data;
      d.data = m.data;
      for (const int s : m.receivers) {
        // Partner uses conns_.at, which throws for an unknown id, so the sender is looked up again
        // before each slot.
        if (conns_.count(conn) == 0) return;
        Pass(conn, s, d);
      }
      return;
    }
    default:
      // Kinds only the relay sends: the client is confused; it goes.
      qCInfo(lcHub) << "connection" << conn << "sent a relay message: closed";
      Expel(conn);
      return;
  }
}

}  // namespace mj::relay
