/*
 * Checks the client side of a SOCKS5 handshake at byte level, without a socket. The first tests
 * compare the request builders and the user-visible texts with fixed values. The rest drive
 * Socks5Handshake as a caller would: Start gives the greeting, each Feed takes received bytes and
 * returns what to send next, and state, outcome and TakeLeftover tell where it stands.
 */
#include "session/socks5.h"

#include <gtest/gtest.h>

namespace mj {
namespace {

// fromHex skips characters that are not hex digits, so readable parts such as a host name are
// appended outside the call.
QByteArray Hex(const char *hex) { return QByteArray::fromHex(hex); }

TEST(Socks5Wire, RequestBytes) {
  struct Case {
    const char *name;
    QByteArray got;
    QByteArray want;
  };
  // Lengths go out as one byte and ports high byte first: bob with s3cret is 01, 03, the name, 06,
  // the password, and port 6000 is 17 70. A user name is cut at 255 characters, but a host of 256
  // gives an empty array, since a cut host would name a different target.
  const Case cases[] = {
      {"greeting offers no-auth and user/password", Socks5Greeting(), Hex("05020002")},
      {"user and password record", Socks5AuthRequest("bob", "s3cret"), Hex("0103626f6206") + "s3cret"},
      {"empty user and password", Socks5AuthRequest("", ""), Hex("010000")},
      {"character without a single-byte code is 0", Socks5AuthRequest(QStringLiteral("a中"), "?"),
       Hex("0102610001") + "?"},
      {"at most 255 characters", Socks5AuthRequest(QString(300, 'u'), "p"),
       Hex("01ff") + QByteArray(255, 'u') + Hex("0170")},
      {"IPv4 address", Socks5ConnectRequest("10.0.0.5", 6000), Hex("050100010a0000051770")},
      {"IPv4 address, blanks trimmed", Socks5ConnectRequest(" 127.0.0.1 ", 0xABCD), Hex("050100017f000001abcd")},
      {"host name", Socks5ConnectRequest("game.example", 80),
       Hex("050100030c") + "game.example" + Hex("0050")},
      {"five parts is a host name", Socks5ConnectRequest("1.2.3.4.5", 1), Hex("0501000309") + "1.2.3.4.5" + Hex("0001")},
      {"part above 255 is a host name", Socks5ConnectRequest("1.2.3.256", 1),
       Hex("0501000309") + "1.2.3.256" + Hex("0001")},
      {"empty host cannot be sent", Socks5ConnectRequest("", 1), QByteArray()},
      {"overlong host cannot be sent", Socks5ConnectRequest(QString(256, 'h'), 1), QByteArray()},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.got.toHex(' '), c.want.toHex(' ')) << c.name;
  }
}

TEST(Socks5Wire, FailureTexts) {
  EXPECT_EQ(Socks5FailureText(Socks5Outcome::MethodRefused), QStringLiteral("请求代理失败！"));
  EXPECT_EQ(Socks5FailureText(Socks5Outcome::AuthFailed), QStringLiteral("代理服务器用户验证失败！"));
  EXPECT_EQ(Socks5FailureText(Socks5Outcome::ConnectFailed), QStringLiteral("通过代理连接主站失败！"));
  EXPECT_TRUE(Socks5FailureText(Socks5Outcome::Connected).isEmpty());
  EXPECT_EQ(ProxyConnectedText(), QStringLiteral("连接代理服务器成功！"));
}

// One exchange: the chunks that arrive, what the handshake must send after
// the last of them, and where it stands.
struct Step {
  std::vector<QByteArray> arrive;
  QByteArray send;
  // A finished handshake keeps the state in which it ended, so Connected goes with AwaitConnect
  // and success is read from the outcome.
  ProxyState state;
  Socks5Outcome outcome;
};

struct Script {
  const char *name;
  Socks5Request req;
  std::vector<Step> steps;
  // What TakeLeftover must give after the last step: the bytes behind a successful CONNECT reply,
  // including those from later reads.
  QByteArray leftover;
};

const QByteArray kConnectIp = Hex("050100017f0000011770");
const QByteArray kOkV4 = Hex("05000001c0a800010438");
const QByteArray kFrameStart = Hex("0000001200");

TEST(Socks5Handshake, Scripts) {
  // Has a user and password, which must stay unsent when the server picks method 00.
  const Socks5Request ip{"127.0.0.1", 6000, "bob", "pw"};
  const Socks5Request named{"game.example", 6000, "", ""};
  using S = ProxyState;
  using O = Socks5Outcome;
  // A CONNECT reply is complete only at a length set by its address type. With type 3 the fifth
  // byte is the name length: 4 + 1 + 4 + 2 = 11 bytes for abcd, of which the first read brings 9,
  // so the outcome is still Pending. IPv6 needs 4 + 16 + 2 = 22 and gets 21 first. An unknown type
  // gives no length to wait for, so it fails after four bytes.
  const Script scripts[] = {
      {"no authentication: CONNECT follows the method reply at once",
       ip,
       {{{Hex("0500")}, kConnectIp, S::AwaitConnect, O::Pending}, {{kOkV4}, {}, S::AwaitConnect, O::Connected}},
       {}},
      {"user and password",
       ip,
       {{{Hex("0502")}, Hex("0103626f62027077"), S::AwaitAuth, O::Pending},
        {{Hex("0100")}, kConnectIp, S::AwaitConnect, O::Pending},
        {{kOkV4}, {}, S::AwaitConnect, O::Connected}},
       {}},
      {"host name goes out with address type 3; reply with a domain address",
       named,
       {{{Hex("0502")}, Hex("010000"), S::AwaitAuth, O::Pending},
        {{Hex("0100")}, Hex("050100030c") + "game.example" + Hex("1770"), S::AwaitConnect, O::Pending},
        {{Hex("0500000304") + "abcd"}, {}, S::AwaitConnect, O::Pending},
        {{Hex("1770")}, {}, S::AwaitConnect, O::Connected}},
       {}},
      {"replies split byte by byte are judged only when whole",
       ip,
       {{{Hex("05")}, {}, S::AwaitMethod, O::Pending},
        {{Hex("00")}, kConnectIp, S::AwaitConnect, O::Pending},
        {{Hex("05"), Hex("00"), Hex("0001"), Hex("c0a8"), Hex("0001")}, {}, S::AwaitConnect, O::Pending},
        {{Hex("04")}, {}, S::AwaitConnect, O::Pending},
        {{Hex("38")}, {}, S::AwaitConnect, O::Connected}},
       {}},
      {"IPv6 reply is 22 bytes",
       ip,
       {{{Hex("0500")}, kConnectIp, S::AwaitConnect, O::Pending},
        {{Hex("05000004") + QByteArray(16, '\1') + Hex("00")}, {}, S::AwaitConnect, O::Pending},
        {{Hex("50")}, {}, S::AwaitConnect, O::Connected}},
       {}},
      {"CONNECT reply and the first frame in one read",
       ip,
       {{{Hex("0500")}, kConnectIp, S::AwaitConnect, O::Pending},
        {{kOkV4 + kFrameStart}, {}, S::AwaitConnect, O::Connected},
        {{Hex("ff")}, {}, S::AwaitConnect, O::Connected}},
       kFrameStart + Hex("ff")},
      {"method refused (05 FF)", ip, {{{Hex("05ff")}, {}, S::AwaitMethod, O::MethodRefused}}, {}},
      {"wrong version in the method reply", ip, {{{Hex("0400")}, {}, S::AwaitMethod, O::MethodRefused}}, {}},
      {"user and password refused",
       ip,
       {{{Hex("0502")}, Hex("0103626f62027077"), S::AwaitAuth, O::Pending},
        {{Hex("0101")}, {}, S::AwaitAuth, O::AuthFailed}},
       {}},
      {"CONNECT refused by the target (05 05), nothing handed on",
       ip,
       {{{Hex("0500")}, kConnectIp, S::AwaitConnect, O::Pending},
        {{Hex("05050001000000000000") + kFrameStart}, {}, S::AwaitConnect, O::ConnectFailed}},
       {}},
      {"CONNECT reply with an unknown address type",
       ip,
       {{{Hex("0500")}, kConnectIp, S::AwaitConnect, O::Pending},
        {{Hex("05000009")}, {}, S::AwaitConnect, O::ConnectFailed}},
       {}},
      {"stray bytes after the method reply are dropped",
       ip,
       {{{Hex("05000500")}, kConnectIp, S::AwaitConnect, O::Pending}, {{kOkV4}, {}, S::AwaitConnect, O::Connected}},
       {}},
      {"host name that cannot be sent", Socks5Request{"", 1, "", ""},
       {{{Hex("0500")}, {}, S::AwaitMethod, O::ConnectFailed}}, {}},
  };
  for (const Script &sc : scripts) {
    SCOPED_TRACE(sc.name);
    Socks5Handshake h(sc.req);
    // Start comes before any Feed. A mismatch here ends the whole test, so the later scripts do
    // not run.
    ASSERT_EQ(h.Start(), Hex("05020002"));
    EXPECT_EQ(h.state(), ProxyState::AwaitMethod);
    for (std::size_t i = 0; i < sc.steps.size(); ++i) {
      const Step &st = sc.steps[i];
      // Answers are joined over the chunks of a step, so only their total is checked. To pin down
      // which chunk triggers an answer, give that chunk a step of its own.
      QByteArray sent;
      for (const QByteArray &chunk : st.arrive) {
        sent += h.Feed(chunk);
      }
      EXPECT_EQ(sent.toHex(' '), st.send.toHex(' ')) << "step " << i;
      EXPECT_EQ(h.state(), st.state) << "step " << i;
      EXPECT_EQ(h.outcome(), st.outcome) << "step " << i;
    }
    EXPECT_EQ(h.TakeLeftover().toHex(' '), sc.leftover.toHex(' '));
    // Taking the leftover empties it, so the same bytes are not handed on twice.
    EXPECT_TRUE(h.TakeLeftover().isEmpty());
  }
}

TEST(Socks5Handshake, FailEndsOnlyARunningHandshake) {
  Socks5Handshake h({"127.0.0.1", 1, "", ""});
  h.Start();
  h.Fail();
  EXPECT_EQ(h.outcome(), Socks5Outcome::ConnectFailed);
  // This reply would otherwise bring out the CONNECT request; after Fail it must not.
  EXPECT_TRUE(h.Feed(Hex("0500")).isEmpty());

  Socks5Handshake ok({"127.0.0.1", 1, "", ""});
  ok.Start();
  ok.Feed(Hex("0500"));
  ok.Feed(kOkV4);
  // A Fail that comes after success must not overturn the result.
  ok.Fail();
  EXPECT_EQ(ok.outcome(), Socks5Outcome::Connected);
}

TEST(Socks5Handshake, RestartBeginsAfresh) {
  Socks5Handshake h({"127.0.0.1", 6000, "", ""});
  h.Start();
  h.Feed(Hex("05ff"));
  ASSERT_EQ(h.outcome(), Socks5Outcome::MethodRefused);
  // Start must clear the earlier refusal, so that 05 00 is read as a fresh method reply and
  // answered with CONNECT.
  h.Start();
  EXPECT_EQ(h.outcome(), Socks5Outcome::Pending);
  EXPECT_EQ(h.Feed(Hex("0500")), kConnectIp);
}

}  // namespace
}  // namespace mj
