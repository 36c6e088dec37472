// A TCP listener on loopback that takes no new connection: it listens with
// the smallest backlog and its accept queue is filled with connections of
// its own that are never accepted, so the system drops every further
// connection request and a client's connect stays unanswered (SYN_SENT,
// the request sent again now and then) for as long as the listener lasts.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/time.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace mj::test {

class UnansweredListener {
 public:
  UnansweredListener() = default;
  ~UnansweredListener() {
    for (int fd : fillers_) ::close(fd);
    if (fd_ >= 0) ::close(fd_);
  }
  UnansweredListener(const UnansweredListener &) = delete;
  UnansweredListener &operator=(const UnansweredListener &) = delete;

  // Listens on a free loopback port and fills the accept queue. True once
  // the system's table shows that queue full: each connection request
  // beyond it is dropped unanswered from then on.
  bool Open() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = Loopback(0);
    socklen_t len = sizeof addr;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0 || ::listen(fd_, 0) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
      return false;
    }
    port_ = ntohs(addr.sin_port);
    for (int i = 0; i < 16; ++i) {
      if (QueueFull()) return true;
      // The queue has room: a loopback connection is made at once (the
      // timeout is only a safety net).
      const int c = ::socket(AF_INET, SOCK_STREAM, 0);
      const timeval limit{5, 0};
      const sockaddr_in to = Loopback(port_);
      if (c < 0 || ::setsockopt(c, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0 ||
          ::connect(c, reinterpret_cast<const sockaddr *>(&to), sizeof to) != 0) {
        if (c >= 0) ::close(c);
        return false;
      }
      fillers_.push_back(c);
      // The listener counts it once the last step of the handshake is in.
      for (int tries = 0; tries < 2000 && Queue().second < static_cast<unsigned>(fillers_.size()); ++tries) {
        ::usleep(1000);
      }
    }
    return false;
  }
  quint16 port() const { return port_; }

  // Connections from this host to the listener that wait for an answer
  // (SYN_SENT), as the system's table of TCP connections lists them.
  int Unanswered() const {
    int n = 0;
    const QByteArray remote = Address(port_);
    for (const QList<QByteArray> &cols : Table()) {
      if (cols[2] == remote && cols[3] == "02") ++n;
    }
    return n;
  }

 private:
  static sockaddr_in Loopback(quint16 port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
  }
  // The address as the system's table writes it.
  static QByteArray Address(quint16 port) {
    return QStringLiteral("0100007F:%1").arg(port, 4, 16, QLatin1Char('0')).toUpper().toLatin1();
  }
  // The rows of /proc/net/tcp, split into their columns.
  static QList<QList<QByteArray>> Table() {
    QFile f(QStringLiteral("/proc/net/tcp"));
    QList<QList<QByteArray>> rows;
    if (!f.open(QIODevice::ReadOnly)) return rows;
    for (const QByteArray &line : f.readAll().split('\n')) {
      const QList<QByteArray> cols = line.simplified().split(' ');
      if (cols.size() > 4) rows.append(cols);
    }
    return rows;
  }
  // For a listening socket the table gives the most connections that may
  // wait to be accepted and those waiting as "most:waiting"; the most is
  // ~0 when the listener is not listed.
  std::pair<unsigned, unsigned> Queue() const {
    const QByteArray local = Address(port_);
    for (const QList<QByteArray> &cols : Table()) {
      if (cols[1] != local || cols[3] != "0A") continue;
      const QList<QByteArray> queue = cols[4].split(':');
      if (queue.size() == 2) return {queue[0].toUInt(nullptr, 16), queue[1].toUInt(nullptr, 16)};
    }
    return {~0u, 0};
  }
  // The system takes no connection beyond the queue once more wait than
  // the most.
  bool QueueFull() const {
    const auto [most, waiting] = Queue();
    return most != ~0u && waiting > most;
  }

  int fd_ = -1;
  quint16 port_ = 0;
  std::vector<int> fillers_;
};

}  // namespace mj::test
