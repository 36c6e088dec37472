/*
 * Carries a client through a SOCKS5 proxy handshake as a state machine that does no I/O of its
 * own. Start() returns the greeting and begins the wait for the method reply. Feed() gathers each
 * reply in reply_ until ReplyLength() is satisfied, then Judge() either settles outcome_ or moves
 * state_ on and returns the next request. The caller has to send whatever Start() and Feed()
 * return, in order. Once outcome_ is Connected, further bytes collect in leftover_ for
 * TakeLeftover().
 */
#include "session/socks5.h"

#include "session/text.h"

#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcSocks, "mj.socks5")

namespace mj {

namespace {

constexpr char kVersion = 5;
constexpr char kAuthVersion = 1;
constexpr char kMethodNone = 0;
constexpr char kMethodUserPass = 2;
constexpr char kCmdConnect = 1;
constexpr char kAtypIpv4 = 1;
constexpr char kAtypDomain = 3;
constexpr char kAtypIpv6 = 4;
// A length goes out in one byte, so 255 is the most a field can hold.
constexpr int kMaxField = 255;

// One byte per character: its single-byte code, or 0 without one.
QByteArray SingleByteField(const QString &text) {
  QByteArray out;
  for (qsizetype i = 0; i < text.size() && out.size() < kMaxField;) {
    qsizetype n = 1;
    const QByteArray b = GbkOfChar(text, i, &n);
    // A lone "?" counts as a failed conversion unless the text really holds one, so "a中?" becomes
    // 61 00 3F.
    const bool unencodable = b == "?" && text.at(i) != QLatin1Char('?');
    out += (b.size() == 1 && !unencodable) ? b.at(0) : '\0';
    i += n;
  }
  return out;
}

// Plain char may be signed: without the cast a name length of 200 could read as -56.
std::uint8_t ByteAt(const QByteArray &b, qsizetype i) { return static_cast<std::uint8_t>(b.at(i)); }

}  // namespace

QString Socks5FailureText(Socks5Outcome outcome) {
  switch (outcome) {
    case Socks5Outcome::MethodRefused:
      return QStringLiteral("请求代理失败！");
    case Socks5Outcome::AuthFailed:
      return QStringLiteral("代理服务器用户验证失败！");
    case Socks5Outcome::ConnectFailed:
      return QStringLiteral("通过代理连接主站失败！");
    case Socks5Outcome::Pending:
    case Socks5Outcome::Connected:
      break;
  }
  return {};
}

QString ProxyConnectedText() { return QStringLiteral("连接代理服务器成功！"); }

QByteArray Socks5Greeting() {
  // The explicit length is needed because the third byte is zero and would end a C string early.
  return QByteArray::fromRawData("\x05\x02\x00\x02", 4);
}

QByteArray Socks5AuthRequest(const QString &user, const QString &pass) {
  const QByteArray u = SingleByteField(user);
  const QByteArray p = SingleByteField(pass);
  QByteArray out;
  out += kAuthVersion;
  out += static_cast<char>(u.size());
  out += u;
  out += static_cast<char>(p.size());
  out += p;
  return out;
}

bool ParseDottedIpv4(QStringView text, std::uint8_t out[4]) {
  const auto parts = text.split(QLatin1Char('.'));
  if (parts.size() != 4) {
    return false;
  }
  for (int i = 0; i < 4; ++i) {
    const QStringView p = parts[i];
    // The split keeps empty parts, so "1..2.3" has four and is rejected here; three digits at most
    // keep v within 999.
    if (p.isEmpty() || p.size() > 3) {
      return false;
    }
    int v = 0;
    for (QChar c : p) {
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
        return false;
      }
      v = v * 10 + (c.unicode() - '0');
    }
    if (v > 255) {
      return false;
    }
    out[i] = static_cast<std::uint8_t>(v);
  }
  return true;
}

QByteArray Socks5ConnectRequest(const QString &host, std::uint16_t port) {
  QByteArray out;
  out += kVersion;
  out += kCmdConnect;
  out += '\0';
  const QString h = host.trimmed();
  std::uint8_t ip[4];
  if (ParseDottedIpv4(h, ip)) {
    out += kAtypIpv4;
    out.append(reinterpret_cast<const char *>(ip), 4);
  } else {
    const QByteArray name = QUrl::toAce(h);
    // Measured after conversion, since the ACE form is what is sent and can be longer than the
    // name given.
    if (name.isEmpty() || name.size() > kMaxField) {
      return {};
    }
    out += kAtypDomain;
    out += static_cast<char>(name.size());
    out += name;
  }
  // High byte first: port 8080 goes out as 1F 90.
  out += static_cast<char>(port >> 8);
  out += static_cast<char>(port & 0xFF);
  return out;
}

Socks5Handshake::Socks5Handshake(Socks5Request request) : request_(std::move(request)) {}

QByteArray Socks5Handshake::Start() {
  state_ = ProxyState::AwaitMethod;
  outcome_ = Socks5Outcome::Pending;
  reply_.clear();
  leftover_.clear();
  return Socks5Greeting();
}

void Socks5Handshake::Fail() {
  // An outcome already reached stays, so a socket closing after AuthFailed does not turn it into
  // ConnectFailed.
  if (outcome_ == Socks5Outcome::Pending) {
    outcome_ = Socks5Outcome::ConnectFailed;
  }
}

QByteArray Socks5Handshake::TakeLeftover() {
  QByteArray out;
  out.swap(leftover_);
  return out;
}

qsizetype Socks5Handshake::ReplyLength() const {
  switch (state_) {
    case ProxyState::AwaitMethod:
    case ProxyState::AwaitAuth:
      return 2;
    case ProxyState::AwaitConnect:
      if (reply_.size() < 4) {
        return 4;
      }
      switch (reply_.at(3)) {
        case kAtypIpv4:
          return 10;
        case kAtypIpv6:
          return 22;
        case kAtypDomain:
          // Four header bytes, the length byte, the name and two port bytes: an 11-byte name makes
          // 18. Until the length byte is in, only 5 can be asked for.
          return reply_.size() < 5 ? 5 : 7 + ByteAt(reply_, 4);
        default:
          return 0;
      }
    default:
      return 0;
  }
}

QByteArray Socks5Handshake::Feed(QByteArrayView bytes) {
  QByteArray send;
  qsizetype pos = 0;
  while (pos < bytes.size()) {
    if (Finished()) {
      // Only a connected handshake keeps what follows; after a failure the remaining bytes are
      // discarded.
      if (outcome_ == Socks5Outcome::Connected) {
        leftover_.append(bytes.sliced(pos));
      }
      break;
    }
    if (state_ != ProxyState::AwaitMethod && state_ != ProxyState::AwaitAuth &&
        state_ != ProxyState::AwaitConnect) {
      // Nothing asked for: the proxy talks out of turn.
      qCWarning(lcSocks) << "unexpected bytes from the proxy before the greeting";
      break;
    }
    // Take bytes one field at a time, so the length of a CONNECT reply is
    // known before its tail is taken.
    qsizetype need = ReplyLength();
    // The need is worked out again after each piece: for an 11-byte domain it goes 4, 5, 18. An
    // unknown address type turns it to 0, which also ends this loop.
    while (need > reply_.size() && pos < bytes.size()) {
      const qsizetype take = std::min(need - reply_.size(), bytes.size() - pos);
      reply_.append(bytes.sliced(pos, take));
      pos += take;
      need = ReplyLength();
    }
    if (need == 0) {
      qCWarning(lcSocks) << "malformed CONNECT reply, address type" << int(ByteAt(reply_, 3));
      outcome_ = Socks5Outcome::ConnectFailed;
      break;
    }
    if (reply_.size() < need) {
      break;  // wait for the rest of this reply
    }
    // Read before Judge(), which moves state_ on.
    const bool hadRequestPending = state_ != ProxyState::AwaitConnect;
    send += Judge();
    if (hadRequestPending && !Finished() && pos < bytes.size()) {
      // Bytes beyond a reply that answer nothing we have asked yet.
      qCWarning(lcSocks) << "dropping" << (bytes.size() - pos) << "stray bytes from the proxy";
      break;
    }
  }
  return send;
}

QByteArray Socks5Handshake::Judge() {
  const std::uint8_t b0 = ByteAt(reply_, 0);
  const std::uint8_t b1 = ByteAt(reply_, 1);
  // The next reply must start from empty; b0 and b1 already hold copies.
  reply_.clear();
  switch (state_) {
    case ProxyState::AwaitMethod:
      if (b0 == kVersion && b1 == kMethodUserPass) {
        state_ = ProxyState::AwaitAuth;
        return Socks5AuthRequest(request_.user, request_.pass);
      }
      if (b0 == kVersion && b1 == kMethodNone) {
        break;  // CONNECT at once
      }
      outcome_ = Socks5Outcome::MethodRefused;
      return {};
    case ProxyState::AwaitAuth:
      if (b0 == kAuthVersion && b1 == 0) {
        break;
      }
      outcome_ = Socks5Outcome::AuthFailed;
      return {};
    case ProxyState::AwaitConnect:
      outcome_ = (b0 == kVersion && b1 == 0) ? Socks5Outcome::Connected : Socks5Outcome::ConnectFailed;
      if (outcome_ == Socks5Outcome::ConnectFailed) {
        qCInfo(lcSocks) << "CONNECT refused, reply code" << int(b1);
      }
      return {};
    default:
      return {};
  }
  // Reached both when the proxy asks for no login and after an accepted one.
  const QByteArray connect = Socks5ConnectRequest(request_.serverHost, request_.serverPort);
  if (connect.isEmpty()) {
    qCWarning(lcSocks) << "the game server's host name cannot be sent to the proxy";
    outcome_ = Socks5Outcome::ConnectFailed;
    return {};
  }
  state_ = ProxyState::AwaitConnect;
  return connect;
}

}  // namespace mj
