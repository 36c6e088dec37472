// The SOCKS5 handshake (RFC 1928, user name and password by RFC 1929) that
// takes the client's socket through a proxy to the game server. Pure: it is
// fed the bytes that arrive and returns the bytes to send.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace mj {

// The handshake's step (ProxyState).
enum class ProxyState : std::uint8_t {
  Idle = 0,
  SendGreeting = 1,
  AwaitMethod = 2,
  SendAuth = 3,
  AwaitAuth = 4,
  SendConnect = 5,
  AwaitConnect = 6,
};

enum class Socks5Outcome {
  Pending,        // the handshake runs
  Connected,      // the proxy has connected to the game server
  MethodRefused,  // the method reply was neither 05 00 nor 05 02
  AuthFailed,     // the user name and password were refused
  ConnectFailed,  // CONNECT refused, a malformed reply, or the proxy unreachable
};

// The message shown for a failed outcome (empty for Pending and Connected).
QString Socks5FailureText(Socks5Outcome outcome);
// The system message added when the proxy has connected.
QString ProxyConnectedText();

struct Socks5Request {
  QString serverHost;  // dotted IPv4 goes out as address type 1, anything else as a host name
  std::uint16_t serverPort = 0;
  QString user;
  QString pass;
};

// Wire forms of the requests.
QByteArray Socks5Greeting();
// 01 ULEN user PLEN pass; each character is one byte (its single-byte code,
// or 0 when it has none); at most 255 characters of each are sent.
QByteArray Socks5AuthRequest(const QString &user, const QString &pass);
// 05 01 00 01 a b c d PH PL for a dotted IPv4 address, else
// 05 01 00 03 n host PH PL. Empty when the host cannot be sent (empty, not
// ASCII after IDN conversion, or longer than 255 bytes).
QByteArray Socks5ConnectRequest(const QString &host, std::uint16_t port);

// Parses strictly dotted IPv4 text ("10.0.0.5"): four decimal parts, each
// 0..255. Returns false for anything else.
bool ParseDottedIpv4(QStringView text, std::uint8_t out[4]);

class Socks5Handshake {
 public:
  explicit Socks5Handshake(Socks5Request request);

  // Begins the handshake once the socket reaches the proxy: returns the
  // greeting to send.
  QByteArray Start();

  // Takes bytes that arrived; returns what to send next (often nothing). A
  // reply is judged only when all its bytes are in. Once the handshake has
  // ended, bytes fed go to the leftover.
  QByteArray Feed(QByteArrayView bytes);

  ProxyState state() const { return state_; }
  Socks5Outcome outcome() const { return outcome_; }
  bool Finished() const { return outcome_ != Socks5Outcome::Pending; }

  // Bytes that followed the CONNECT reply: the start of the frame stream.
  QByteArray TakeLeftover();

  // Ends a running handshake as failed (the socket closed, an error, the
  // time limit).
  void Fail();

 private:
  // Bytes the reply awaited in the current state needs, judged from what has
  // arrived so far; 0 when it cannot be told (a malformed reply).
  qsizetype ReplyLength() const;
  QByteArray Judge();

  Socks5Request request_;
  ProxyState state_ = ProxyState::Idle;
  Socks5Outcome outcome_ = Socks5Outcome::Pending;
  QByteArray reply_;
  QByteArray leftover_;
};

}  // namespace mj
