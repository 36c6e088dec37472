// The table-server stand-in against a test client built on the client's own
// codec: each side checks the other's bytes.
#include "support/test_paths.h"
#include "script.h"
#include "standin.h"
#include "wire.h"

#include "session/frame.h"
#include "session/frame_reader.h"
#include "session/text.h"
#include "support/standin_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace mj {
namespace {

using standin::ParseScript;
using standin::Standin;

// Longer than the 3000 ms that most scripts here give a step, so a stuck step writes its own FAIL
// line, with the reason, before a test's wait gives up.
constexpr int kWaitMs = 5000;

// Runs the event loop until cond holds or ms have passed.
bool WaitUntil(const std::function<bool()> &cond, int ms = kWaitMs) {
  QDeadlineTimer deadline(ms);
  // WaitForMoreEvents blocks until some event arrives. This timer supplies one when neither side
  // sends anything, so that the loop gets back to its deadline check.
  QTimer wake;
  wake.setSingleShot(true);
  wake.start(ms);
  // The condition is tested before the deadline, so a condition that is already true succeeds
  // without processing events, and one met by the last batch of events still counts.
  while (!cond()) {
    if (deadline.hasExpired()) {
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

QString Hex(const Frame &f) {
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(f.data()), kFrameSize).toHex());
}

QByteArray Bytes(const Frame &f, int from, int len) {
  return QByteArray(reinterpret_cast<const char *>(f.data()) + from, len);
}

// With the defaults the frame holds "ab" from byte 16 and "xyz" from byte 32, and its value 3 is
// 256, stored high byte first: byte 14 is 1 and byte 15 is 0. The scripts' @14=1 checks rest on
// that. If the codec refuses the texts, the test is marked failed and an all-zero frame keeps it
// running.
Frame Login(const QString &name = QStringLiteral("ab"), const QString &token = QStringLiteral("xyz")) {
  auto f = BuildLoginFrame(name, token);
  EXPECT_TRUE(f.has_value());
  return f.value_or(Frame{});
}

// The tag is passed in by the caller, since each test tracks for itself which tag the client
// should hold. If encoding fails the result is an all-zero frame, which shows up in the comparison
// or expect step that follows.
Frame Encode(const MsgInfo &m, SessionTagBytes tag) {
  QString chat;
  EncodeContext ctx{chat, 0, 0, tag, QString()};
  return EncodeMsg(m, ctx).value_or(Frame{});
}

using test::ScriptRun;

// A client that sends frames of the client's codec and cuts what it
// receives into frames.
class Client {
 public:
  // TCP keeps no frame borders: one readyRead may bring half a frame or several. Bytes collect in
  // buffer, whole frames are cut from its front, and a remainder waits for the next read. With 300
  // bytes buffered, one frame of 272 is queued and 28 bytes stay.
  Client() {
    QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
      buffer.append(socket.readAll());
      while (buffer.size() >= kFrameSize) {
        Frame f;
        std::copy_n(reinterpret_cast<const std::uint8_t *>(buffer.constData()), kFrameSize, f.begin());
        frames.push_back(f);
        buffer.remove(0, kFrameSize);
      }
    });
  }

  bool Connect(quint16 port) {
    socket.connectToHost(QHostAddress::LocalHost, port);
    return WaitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; });
  }
  // The write is buffered by the socket and goes out as the event loop runs, so a wait has to
  // follow before the other side can be expected to have the frame.
  void Send(const Frame &f) { socket.write(reinterpret_cast<const char *>(f.data()), kFrameSize); }
  // Hands out frames in arrival order, one per call. The failure is recorded with EXPECT because
  // ASSERT needs a function returning void; the second check keeps front() off an empty queue, and
  // the caller goes on with an all-zero frame.
  Frame Next() {
    EXPECT_TRUE(WaitUntil([this] { return !frames.empty(); })) << "no frame arrived";
    if (frames.empty()) {
      return Frame{};
    }
    const Frame f = frames.front();
    frames.pop_front();
    return f;
  }
  // Holds for a close from either side. After the client's own disconnectFromHost the state
  // changes only once pending writes are out, so the frames sent before it are not cut off.
  bool WaitClosed() {
    return WaitUntil([this] { return socket.state() == QAbstractSocket::UnconnectedState; });
  }

  QTcpSocket socket;
  QByteArray buffer;
  std::deque<Frame> frames;
};

TEST(StandinScript, RefusesBadLinesNamingTheLine) {
  struct Case {
    const char *script;
    int line;
    const char *error;
  };
  // Several cases sit just past a limit. A frame has bytes 0 to 271, so @270=1,2,3 would need byte
  // 272, one past the end, and recv:270,4 would read up to byte 273. 4294967296 is one more than a
  // u32le can hold. The endless loop is refused with only a send in its body;
  // LoopsRepeatTheirSteps runs one whose body has an expect.
  const Case cases[] = {
      {"sned 18", 1, "unknown step 'sned'"},
      {"# a comment\n\nsend", 3, "give one command number"},
      {"send 18 v=1,2,3", 1, "v= takes four values"},
      {"send 18 v=*,0,0,0", 1, "value '*' is not a number"},
      {"send 18 v=0,70000,0,0", 1, "from -32768 to 65535"},
      {"send 18 seat=256", 1, "seat '256' is not a number from 0 to 255"},
      {"send 18 @270=1,2,3", 1, "runs 1 bytes past the end"},
      {"send 18 @272=1", 1, "offset '272'"},
      {"send 18 @16=gbk:\"open", 1, "not closed"},
      {"send 18 @16=hex:abc", 1, "hex digits"},
      {"send 18 @16=text:\"\xe4\xbd\xa0\"", 1, "above 255"},
      {"send 18 @16=gbk:\"\xf0\x9f\x98\x80\"", 1, "without a GBK code"},
      {"send 18 @16=recv:270,4", 1, "inside the frame"},
      {"send 18 @16=u32le:4294967296", 1, "u32le"},
      {"send 18 @16=float:1", 1, "unknown byte form 'float:'"},
      {"send 18 timeout=5", 1, "unknown option 'timeout'"},
      {"expect 18 every=3", 1, "unknown option 'every'"},
      {"send 18 cut=272", 1, "cut '272' is not a number from 1 to 271"},
      {"expect 18 cut=5", 1, "unknown option 'cut'"},
      {"tag held", 1, "tag takes"},
      {"tag 1,2,3", 1, "two bytes"},
      {"wait", 1, "wait takes"},
      {"close now", 1, "close takes nothing"},
      {"accept\nloop\n  send 5\nend", 2, "endless loop"},
      {"\nloop 2\n  send 1", 2, "no end"},
      {"end", 1, "end without loop"},
      {"loop 2\nend", 1, "no steps"},
      {"loop 0\n  send 1\nend", 1, "passes"},
      {"# c\nsend 18 \\\n   bad=1", 2, "unknown option 'bad'"},
  };
  for (const Case &c : cases) {
    const standin::ParsedScript p = ParseScript(QString::fromUtf8(c.script));
    EXPECT_FALSE(p.ok()) << c.script;
    EXPECT_EQ(p.errorLine, c.line) << c.script;
    EXPECT_TRUE(p.error.contains(QString::fromUtf8(c.error))) << c.script << " -> " << p.error.toStdString();
    // A refused script must yield no steps at all, so that the part before the bad line cannot be
    // played by mistake.
    EXPECT_TRUE(p.steps.empty()) << c.script;
  }
}

TEST(StandinScript, ReadsEveryStepAndTheDemoTable) {
  // The # inside the quoted text must not start a comment, or the quote would be left open. The
  // send that goes on after the backslash is one step.
  const char *all = R"(# every form
ignore 24,19   # trailing comment
ignore none
accept timeout=0
expect 18 timeout=200 seat=0 aux=0 res1=0 v=*,0,*,0x100 tag=held @14=1 @16=text:"a b#c" @32=hex:78797A
expect-close
tag 0x5a,1
tag echo
send 20 seat=15 v=-1,65535,0,-32768 tag=echo @16=gbk:"你好" @48=u16be:258 @52=u32le:4294967295 \
     @60=u64le:0x7fffffffffffffff @70=zeros:4 @80=recv:16,16 @100=1,0x2,255
send 300
loop 2 every=10
  loop
    expect 24
  end
end
wait 0
close
)";
  const standin::ParsedScript p = ParseScript(QString::fromUtf8(all));
  EXPECT_TRUE(p.ok()) << p.errorLine << ": " << p.error.toStdString();
  // Only the outer level is counted: "loop 2" is one step, and the loop and expect nested in it
  // add nothing. Nine steps come before it, and wait and close after it.
  EXPECT_EQ(p.steps.size(), 12u);

  QFile demo(mj::test::SourcePath(QStringLiteral("tools/scripts/demo.script")));
  ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
  const standin::ParsedScript d = ParseScript(QString::fromUtf8(demo.readAll()));
  EXPECT_TRUE(d.ok()) << d.errorLine << ": " << d.error.toStdString();
}

TEST(StandinRun, ExpectsTheLoginAndAnswersIt) {
  // The expect states byte 14 twice, as @14=1 and through v=...,256 (0x0100, high byte first), so
  // the value form and the offset form have to agree on the layout.
  ScriptRun run(QStringLiteral(R"(accept timeout=3000
expect 18 @14=1 @16=text:"ab" @18=zeros:14 @32=text:"xyz" @35=0 tag=0,0 v=0,0,0,256
tag 12,34
send 18 seat=1 v=0,3,0x2a,1 @16=text:"http://ad"
)"));
  Client c;
  ASSERT_TRUE(c.Connect(run.server->Port()));
  const Frame login = Login();
  c.Send(login);
  const Frame answer = c.Next();
  ASSERT_TRUE(run.WaitFinished());
  EXPECT_TRUE(run.succeeded) << run.Last().toStdString();

  const MsgInfo h = DecodeHeader(answer);
  EXPECT_EQ(h.cmd, 18);
  EXPECT_EQ(h.seat, 1);
  EXPECT_EQ(h.Value[1], 3);
  EXPECT_EQ(h.Value[2], 0x2a);
  EXPECT_EQ(h.Value[3], 1);
  EXPECT_EQ(answer[260], 12);
  EXPECT_EQ(answer[261], 34);
  EXPECT_EQ(ByteCharText(answer.data() + 16, 100), QStringLiteral("http://ad"));

  // The log must show the very bytes that crossed the socket: the SEND line is compared with what
  // the client received, the RECV line with what it sent.
  const QString sent = "SEND cmd=18 seat=1 tag=12,34 hex=" + Hex(answer);
  EXPECT_EQ(run.lines, (QStringList{QStringLiteral("ACCEPT 1"), "RECV cmd=18 seat=0 tag=0,0 hex=" + Hex(login), sent,
                                    QStringLiteral("DONE")}));
  EXPECT_EQ(Hex(login).size(), 2 * kFrameSize);
}

TEST(StandinRun, AWrongByteFailsTheScript) {
  struct Case {
    const char *expect;
    const char *failure;
  };
  // The first differing byte is the one reported. For "ac" byte 16 matches and byte 17 is 'b'
  // (0x62) instead of 'c' (0x63). For v=*,*,*,1 the stars skip bytes 8 to 13, and value 3 should
  // be 00 01 where the login has 01 00, so byte 14 is named.
  const Case cases[] = {
      {"expect 18 @14=2", "FAIL line 2: command 18: byte 14 is 0x01, expected 0x02"},
      {"expect 28", "FAIL line 2: expected command 28, got command 18"},
      {"expect 18 @16=text:\"ac\"", "FAIL line 2: command 18: byte 17 is 0x62, expected 0x63"},
      {"expect 18 tag=1,0", "FAIL line 2: command 18: byte 260 is 0x00, expected 0x01"},
      {"expect 18 v=*,*,*,1", "FAIL line 2: command 18: byte 14 is 0x01, expected 0x00"},
      {"expect 18 seat=1", "FAIL line 2: command 18: byte 6 is 0x00, expected 0x01"},
  };
  for (const Case &cs : cases) {
    ScriptRun run(QStringLiteral("accept timeout=3000\n") + QString::fromUtf8(cs.expect) + "\nsend 18");
    Client c;
    ASSERT_TRUE(c.Connect(run.server->Port()));
    c.Send(Login());
    ASSERT_TRUE(run.WaitFinished()) << cs.expect;
    EXPECT_FALSE(run.succeeded) << cs.expect;
    EXPECT_EQ(run.Last(), QString::fromUtf8(cs.failure));
    // A failed expect ends the script, so the send after it must not have run.
    EXPECT_TRUE(run.Starting("SEND").isEmpty()) << cs.expect;
  }
}

// Every waiting step must end by itself with a reason. The first two blocks run into a 40 ms
// timeout; the last two fail on the connection's state, without using up a timeout.
TEST(StandinRun, WaitingStepsFailInBoundedTime) {
  {
    ScriptRun run(QStringLiteral("accept timeout=40"));
    ASSERT_TRUE(run.WaitFinished());
    EXPECT_EQ(run.Last(), QStringLiteral("FAIL line 1: no connection within 40 ms"));
  }
  {
    ScriptRun run(QStringLiteral("accept timeout=3000\nexpect 18 timeout=40"));
    Client c;
    ASSERT_TRUE(c.Connect(run.server->Port()));
    ASSERT_TRUE(run.WaitFinished());
    EXPECT_EQ(run.Last(), QStringLiteral("FAIL line 2: no command 18 within 40 ms"));
  }
  {
    ScriptRun run(QStringLiteral("accept timeout=3000\nexpect 18 timeout=3000"));
    Client c;
    ASSERT_TRUE(c.Connect(run.server->Port()));
    ASSERT_TRUE(WaitUntil([&] { return run.lines.contains(QStringLiteral("ACCEPT 1")); }));
    c.socket.disconnectFromHost();
    ASSERT_TRUE(run.WaitFinished());
    EXPECT_EQ(run.Last(), QStringLiteral("FAIL line 2: connection closed while waiting for command 18"));
  }
  {
    ScriptRun run(QStringLiteral("send 3"));
    ASSERT_TRUE(run.WaitFinished());
    EXPECT_EQ(run.Last(), QStringLiteral("FAIL line 1: no connection to send command 3 on"));
  }
}

// The stand-in's frames compared byte for byte with the client's encoder.
TEST(StandinRun, SentFramesMatchTheClientsEncoder) {
  struct Case {
    const char *send;
    MsgInfo msg;
  };
  // MsgInfo lists command, res1, seat, aux and then the values, which is not the order of the
  // script's options: aux=3 res1=5 becomes {9, 5, 1, 3, ...}. A script value of 65535 and a codec
  // value of -1 are the same 16 bits, ff ff, and must give equal frames.
  const Case cases[] = {
      {"send 24 seat=4", HeartbeatMsg(4)},
      {"send 16 seat=2 v=0,0,0,1", ContinueMsg(2)},
      {"send 9 seat=1 aux=3 res1=5 v=-1,300,-32768,7", MsgInfo{9, 5, 1, 3, {-1, 300, -32768, 7}}},
      {"send 17 seat=8 v=0x4012,65535,0x7fff,0", MsgInfo{17, 0, 8, 0, {0x4012, -1, 0x7fff, 0}}},
  };
  QString script = QStringLiteral("accept timeout=3000\ntag 0x12,0x34\n");
  for (const Case &cs : cases) {
    script += QString::fromUtf8(cs.send) + '\n';
  }
  ScriptRun run(script);
  Client c;
  ASSERT_TRUE(c.Connect(run.server->Port()));
  // All sends share one connection and one tag step, so the frames come back in the order of the
  // cases, each with the tag 0x12,0x34.
  for (const Case &cs : cases) {
    EXPECT_EQ(Hex(c.Next()), Hex(Encode(cs.msg, {0x12, 0x34}))) << cs.send;
  }
  ASSERT_TRUE(run.WaitFinished());
  EXPECT_TRUE(run.succeeded) << run.Last().toStdString();
}

TEST(StandinRun, SentFramesDecodeToTheirHeaderAndPayload) {
  ScriptRun run(QString::fromUtf8(R"(accept timeout=3000
expect 18
send 17 seat=4 aux=9 v=-1,-32768,300,0x7fff
send 2 seat=8 v=0x4012,0,0,0
send 19 v=2,0,0,0 @16=gbk:"你好ab" @217=recv:16,16
send 20 seat=15 @8=u16be:258 @40=hex:C4E3 @50=1,2,0xff @60=zeros:3 @96=u64le:1000000 @152=u32le:10000
send 300 @271=7
)"));
  Client c;
  ASSERT_TRUE(c.Connect(run.server->Port()));
  c.Send(Login(QStringLiteral("bob"), QStringLiteral("t")));

  const Frame signedValues = c.Next();
  MsgInfo h = DecodeHeader(signedValues);
  EXPECT_EQ(h.cmd, 17);
  EXPECT_EQ(h.seat, 4);
  EXPECT_EQ(h.aux, 9);
  // For command 17 the decoder keeps all 16 bits with their sign. Command 2 below is cut to its
  // low byte, so its full value is checked on the raw bytes.
  EXPECT_EQ(h.Value, (std::array<std::int16_t, 4>{-1, -32768, 300, 0x7fff}));

  const Frame discard = c.Next();
  h = DecodeHeader(discard);
  EXPECT_EQ(h.cmd, 2);
  EXPECT_EQ(h.seat, 8);
  EXPECT_EQ(h.Value[0], 0x12);  // the receiver keeps the low byte
  EXPECT_EQ(Bytes(discard, 8, 2), QByteArray::fromHex("4012"));

  const Frame chat = c.Next();
  EXPECT_EQ(DecodeHeader(chat).Value[0], 2);
  // The two Chinese characters take two bytes each in GBK and "ab" one each, which fills bytes 16
  // to 21. Byte 22 must still be zero, as it ends the text.
  EXPECT_EQ(Bytes(chat, 16, 6), ToGbk(QStringLiteral("你好ab")));
  EXPECT_EQ(chat[22], 0);
  // Reads from offset 217 to the end of the frame (217 + 55 = 272) and finds the name taken over
  // from the login.
  EXPECT_EQ(ByteCharText(chat.data() + 217, 55), QStringLiteral("bob"));

  const Frame profile = c.Next();
  EXPECT_EQ(DecodeHeader(profile).seat, 15);
  // The u forms differ in byte order. 258 is 0x0102 and as u16be gives 01 02; 1000000 is 0x0f4240
  // and as u64le gives 40 42 0f and zeros; 10000 is 0x2710 and as u32le gives 10 27 00 00.
  EXPECT_EQ(Bytes(profile, 8, 2), QByteArray::fromHex("0102"));
  EXPECT_EQ(Bytes(profile, 40, 2), QByteArray::fromHex("c4e3"));
  EXPECT_EQ(Bytes(profile, 50, 3), QByteArray::fromHex("0102ff"));
  EXPECT_EQ(Bytes(profile, 96, 8), QByteArray::fromHex("40420f0000000000"));
  EXPECT_EQ(Bytes(profile, 152, 4), QByteArray::fromHex("10270000"));

  const Frame wide = c.Next();
  // The command is a 16-bit number in bytes 2 and 3, high byte first: 300 is 01 2c. Read from byte
  // 3 alone it becomes 0x2c, which is 44.
  EXPECT_EQ(Bytes(wide, 2, 2), QByteArray::fromHex("012c"));
  EXPECT_EQ(DecodeHeader(wide).cmd, 300 & 0xFF);  // the receiver reads byte 3 only
  EXPECT_EQ(wide[271], 7);

  ASSERT_TRUE(run.WaitFinished());
  EXPECT_TRUE(run.succeeded) << run.Last().toStdString();
}

// The client keeps the tag of every frame except 29 and 71-99; the
// stand-in's own bookkeeping of that rule and the client's must agree.
TEST(StandinRun, EchoesTheClientsTagAndChecksTheTagItHolds) {
  const QString script = QStringLiteral(R"(accept timeout=3000
expect 24 tag=7,9
tag echo
send 3 seat=1
tag 1,2
send 5
send 29 tag=3,3
send 80 tag=4,4
expect 24 tag=held
send 70 tag=5,6
send 99 tag=8,8
send 100
expect 24 tag=held
send 9 tag=echo
)");
  // A client that follows the take-over rule, and one that takes every tag.
  for (const bool followsRule : {true, false}) {
    ScriptRun run(script);
    Client c;
    ASSERT_TRUE(c.Connect(run.server->Port()));
    SessionTagBytes tag{7, 9};
    auto receive = [&](int count) {
      for (int i = 0; i < count; ++i) {
        const Frame f = c.Next();
        if (!followsRule || TakesSessionTag(DecodeHeader(f).cmd)) {
          tag = {f[260], f[261]};
        }
      }
    };
    c.Send(Encode(HeartbeatMsg(1), tag));
    const Frame echoed = c.Next();
    EXPECT_EQ(Bytes(echoed, 260, 2), QByteArray::fromHex("0709"));
    tag = {echoed[260], echoed[261]};
    // These are commands 5, 29 and 80, up to the next expect. The count must match the script's
    // sends, or the heartbeat that follows carries a different tag.
    receive(3);
    c.Send(Encode(HeartbeatMsg(1), tag));
    if (!followsRule) {
      ASSERT_TRUE(run.WaitFinished());
      EXPECT_EQ(run.Last(), QStringLiteral("FAIL line 9: command 24: byte 260 is 0x04, expected 0x01"));
      continue;
    }
    receive(3);
    EXPECT_EQ(tag, (SessionTagBytes{1, 2}));  // 100 carries the tag set on line 5
    c.Send(Encode(HeartbeatMsg(1), tag));
    // tag=echo returns the tag of the heartbeat just received, so this also shows which tag the
    // client sent.
    EXPECT_EQ(Bytes(c.Next(), 260, 2), QByteArray::fromHex("0102"));
    ASSERT_TRUE(run.WaitFinished());
    EXPECT_TRUE(run.succeeded) << run.Last().toStdString();
  }
}

TEST(StandinRun, ClosesAndTakesTheReconnectingClient) {
  // The number written as u32le at byte 268 is read by the client and sent back in its reconnect
  // frame: 513 is 0x0201, hence the 1,2,0,0 expected at the same offset. The held tag is 40,41,
  // taken from command 16, and outlives the closed connection.
  ScriptRun run(QStringLiteral(R"(ignore 24
accept timeout=3000
expect 18
tag 40,41
send 16 seat=1 v=0,0,0,2 @268=u32le:513
close
accept timeout=3000
expect 28 @14=1 @16=text:"ab" @268=1,2,0,0 tag=held
send 29 v=0,0,0,1
)"));
  Client first;
  ASSERT_TRUE(first.Connect(run.server->Port()));
  first.Send(Encode(HeartbeatMsg(1), {}));  // passed over by the expect
  Frame buf = Login();
  first.Send(buf);
  const Frame banker = first.Next();
  // The last byte is cast before its shift because a byte of 128 or more, promoted to int and
  // shifted by 24, would not fit the signed type.
  const std::uint32_t uid = banker[268] | (banker[269] << 8) | (banker[270] << 16) | (std::uint32_t(banker[271]) << 24);
  EXPECT_EQ(uid, 513u);
  ASSERT_TRUE(first.WaitClosed());

  Client second;
  ASSERT_TRUE(second.Connect(run.server->Port()));
  // The login frame is turned into command 28 in place. Name and byte 14 stay as they were, which
  // the expect checks; the tag and the number at byte 268 are filled in.
  MakeReconnectFrame(buf, {banker[260], banker[261]}, uid);
  second.Send(buf);
  EXPECT_EQ(DecodeHeader(second.Next()).cmd, 29);
  ASSERT_TRUE(run.WaitFinished());
  EXPECT_TRUE(run.succeeded) << run.Last().toStdString();
  EXPECT_EQ(run.Starting("(ACCEPT|CLOSED)"), (QStringList{QStringLiteral("ACCEPT 1"), QStringLiteral("CLOSED 1 by=standin"),
                                                          QStringLiteral("ACCEPT 2")}));
  // An ignored command is still logged as received; it is only kept from the expect step.
  EXPECT_EQ(run.Starting("RECV cmd=24").size(), 1);
}

// A client sends the heartbeats it queued while it was away once it is
// connected again, before or after its login or reconnect frame: an expect
// of either passes over the heartbeats that came first on the connection.
// A heartbeat anywhere else, or before any other expected command, is
// still what the step takes.
TEST(StandinRun, HeartbeatsAheadOfALoginOrReconnectFrameArePassedOver) {
  Frame reconnect = Login();
  MakeReconnectFrame(reconnect, {0, 0}, 7);
  const Frame beat = Encode(HeartbeatMsg(1), {});
  const Frame leave = LeaveFrame(1);
  struct Case {
    const char *script;
    std::vector<Frame> sent;
    const char *last;
  };
  const Case cases[] = {
      {"expect 18 @14=1", {beat, beat, Login()}, "DONE"},
      {"expect 28 @14=1", {beat, reconnect}, "DONE"},
      {"expect 24\nexpect 18", {beat, Login()}, "DONE"},
      {"expect 18\nexpect 28", {Login(), beat, reconnect}, "FAIL line 3: expected command 28, got command 24"},
      {"expect 16", {beat, leave}, "FAIL line 2: expected command 16, got command 24"},
      {"expect 18", {leave, Login()}, "FAIL line 2: expected command 18, got command 16"},
  };
  for (const Case &cs : cases) {
    SCOPED_TRACE(cs.script);
    ScriptRun run(QStringLiteral("accept timeout=3000\n") + QString::fromLatin1(cs.script));
    Client c;
    ASSERT_TRUE(c.Connect(run.server->Port()));
    for (const Frame &f : cs.sent) c.Send(f);
    ASSERT_TRUE(run.WaitFinished());
    EXPECT_EQ(run.Last(), QString::fromLatin1(cs.last));
  }
}

// The pass over leading heartbeats starts afresh on each connection: after
// a login on the first, the stand-in closes it (a reconnection follows) or
// the client does (it connects again for the next table), and on the second
// connection a heartbeat comes ahead of the reconnect or login frame, which
// the expect takes all the same.
TEST(StandinRun, HeartbeatsAheadOfTheFrameOnALaterConnectionArePassedOver) {
  Frame reconnect = Login();
  MakeReconnectFrame(reconnect, {0, 0}, 7);
  const Frame beat = Encode(HeartbeatMsg(1), {});
  struct Case {
    const char *name;
    bool standinCloses;
    const char *expectNext;
    Frame next;
  };
  const Case cases[] = {{"the stand-in closes, the client reconnects", true, "expect 28 @14=1", reconnect},
                        {"the client closes and logs in again", false, "expect 18 @14=1", Login()}};
  for (const Case &cs : cases) {
    SCOPED_TRACE(cs.name);
    ScriptRun run(QStringLiteral("accept timeout=3000\nexpect 18\n") +
                  QLatin1String(cs.standinCloses ? "close\n" : "expect-close\n") +
                  QStringLiteral("accept timeout=3000\n") + QString::fromLatin1(cs.expectNext));
    Client first;
    ASSERT_TRUE(first.Connect(run.server->Port()));
    first.Send(Login());
    if (cs.standinCloses) {
      ASSERT_TRUE(first.WaitClosed());
    } else {
      // The disconnect must reach the expect-close step, so the login has to be logged first. The
      // blank after 18 keeps a longer command number from matching.
      ASSERT_TRUE(WaitUntil([&] { return !run.Starting("RECV cmd=18 ").isEmpty(); }));
      first.socket.disconnectFromHost();
      ASSERT_TRUE(WaitUntil([&] { return !run.Starting("CLOSED 1").isEmpty(); }));
    }
    Client second;
    ASSERT_TRUE(second.Connect(run.server->Port()));
    second.Send(beat);
    second.Send(cs.next);
    ASSERT_TRUE(run.WaitFinished());
    EXPECT_EQ(run.Last().toStdString(), "DONE") << run.lines.join(QLatin1Char('\n')).toStdString();
  }
}

// After may-leave the client's leave frame, and its close that follows,
// end the script as done, whatever step waits; a close without the leave
// frame, a leave that is never closed, or a leave before may-leave still
// fail. The continue (command 16 with value 3 = 1) is no leave.
TEST(StandinRun, ALeaveAfterMayLeaveEndsTheScriptAsDone) {
  const Frame leave = LeaveFrame(1);
  const Frame cont = Encode(ContinueMsg(1), {});
  struct Case {
    const char *script;
    std::vector<Frame> sent;
    bool close;
    const char *last;
  };
  const Case cases[] = {
      {"may-leave\nexpect 7 timeout=5000", {leave}, true, "DONE"},
      {"may-leave\nplay seed=3 pace=5 timeout=5000", {leave}, true, "DONE"},
      {"may-leave\nwait 5000", {leave}, true, "DONE"},
      {"may-leave\nplay seed=3 pace=5 timeout=5000", {}, true, "FAIL line 3: the connection closed during play"},
      {"may-leave timeout=50\nexpect 7 timeout=5000", {leave}, false,
       "FAIL line 2: the client left the table but did not close within 50 ms"},
      {"expect 7 timeout=5000\nmay-leave", {leave}, true, "FAIL line 2: expected command 7, got command 16"},
      {"may-leave\nexpect 16 v=*,*,*,1\nexpect-close", {cont}, true, "DONE"},
  };
  for (const Case &cs : cases) {
    SCOPED_TRACE(cs.script);
    ScriptRun run(QStringLiteral("accept timeout=3000\n") + QString::fromLatin1(cs.script));
    Client c;
    ASSERT_TRUE(c.Connect(run.server->Port()));
    // The case's steps must be running before anything is sent, as the close is meant to meet the
    // step that waits.
    ASSERT_TRUE(WaitUntil([&] { return run.lines.contains(QStringLiteral("ACCEPT 1")); }));
    for (const Frame &f : cs.sent) c.Send(f);
    if (cs.close) {
      c.socket.flush();
      c.socket.disconnectFromHost();
    }
    ASSERT_TRUE(run.WaitFinished());
    // The script's end (a close is still logged after it).
    EXPECT_EQ(run.Starting("(DONE|FAIL)").value(0).toStdString(), cs.last) << run.lines.join('\n').toStdString();
    // LEFT is expected when the leave frame arrives with may-leave already in force. That includes
    // the case that goes on to fail because the client never closes.
    const bool left = std::find(cs.sent.begin(), cs.sent.end(), leave) != cs.sent.end() &&
                      QString::fromLatin1(cs.script).startsWith(QLatin1String("may-leave"));
    EXPECT_EQ(run.lines.contains(QStringLiteral("LEFT")), left);
  }
}

// The tables tools/run.sh plays: a client that leaves them (the exit button,
// Ctrl+C) ends the stand-in with DONE; one whose connection drops without
// leaving still makes it fail.
TEST(StandinRun, TheRunTablesEndAsDoneWhenTheClientLeaves) {
  struct Table {
    const char *script;
    const char *seated;  // a frame the stand-in sends once the client sits at the table
  };
  for (const Table &t : {Table{"play.script", "SEND cmd=4 "}, Table{"stakes.script", "SEND cmd=80 "}}) {
    for (const bool leaves : {true, false}) {
      SCOPED_TRACE(std::string(t.script) + (leaves ? " leaving" : " dropping"));
      QFile f(mj::test::SourcePath(QStringLiteral("tools/scripts/")) + QLatin1String(t.script));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      // Shortens that wait to 200 ms to keep the test quick. The rest of the script is played as
      // it stands in the file.
      ScriptRun run(QString::fromUtf8(f.readAll()).replace(QStringLiteral("wait 2000"), QStringLiteral("wait 200")));
      QString error;
      ASSERT_TRUE(run.server->Serve(mj::test::SourcePath(QStringLiteral("tools/scripts/data")), &error)) << error.toStdString();
      Client c;
      ASSERT_TRUE(c.Connect(run.server->Port()));
      c.Send(Login());
      // The client may leave only once it sits at the table, so the test waits for a frame sent at
      // that point. It gets twice the usual time because the script has more steps to play before
      // it. The blank at the end of the pattern keeps "cmd=4" from matching 40.
      ASSERT_TRUE(WaitUntil([&] { return !run.Starting(QString::fromLatin1(t.seated)).isEmpty(); }, 10000))
          << run.lines.join('\n').toStdString();
      if (leaves) c.Send(LeaveFrame(1));
      c.socket.flush();
      c.socket.disconnectFromHost();
      ASSERT_TRUE(run.WaitFinished());
      EXPECT_EQ(run.succeeded, leaves) << run.Last().toStdString();
      EXPECT_EQ(run.Last().startsWith(QLatin1String("FAIL ")), !leaves) << run.Last().toStdString();
    }
  }
}

// The heartbeat sent during expect-close is logged but does not fail the step. The 100 bytes after
// it are too few for a frame, so they are reported as PARTIAL just before the CLOSED line.
TEST(StandinRun, WaitsForTheClientToCloseAndLogsAPartialFrame) {
  ScriptRun run(QStringLiteral(R"(accept timeout=3000
expect-close timeout=3000
accept timeout=3000
expect 24
)"));
  {
    Client c;
    ASSERT_TRUE(c.Connect(run.server->Port()));
    c.Send(Encode(HeartbeatMsg(2), {}));
    c.socket.write(QByteArray(100, '\x01'));
    c.socket.disconnectFromHost();
    ASSERT_TRUE(c.WaitClosed());
  }
  Client again;
  ASSERT_TRUE(again.Connect(run.server->Port()));
  again.Send(Encode(HeartbeatMsg(2), {}));
  ASSERT_TRUE(run.WaitFinished());
  EXPECT_TRUE(run.succeeded) << run.Last().toStdString();
  // The frame bytes are stripped from the RECV lines, so only the order of events, the command,
  // the seat and the tag are compared.
  EXPECT_EQ(run.Starting("(ACCEPT|CLOSED|PARTIAL|RECV cmd)").join('|').remove(QRegularExpression(" hex=[0-9a-f]+")),
            QStringLiteral("ACCEPT 1|RECV cmd=24 seat=2 tag=0,0|PARTIAL 100|CLOSED 1 by=client|"
                           "ACCEPT 2|RECV cmd=24 seat=2 tag=0,0"));
}

TEST(StandinRun, LoopsRepeatTheirSteps) {
  ScriptRun run(QStringLiteral(R"(accept timeout=3000
loop 3
  send 24
  loop 2 every=1
    send 5
  end
end
loop
  expect 24
  send 25
end
)"));
  Client c;
  ASSERT_TRUE(c.Connect(run.server->Port()));
  QList<int> cmds;
  // Three outer passes of one send 24 and two send 5 make 9 frames. The inner loop has to start
  // its count again on each outer pass.
  for (int i = 0; i < 9; ++i) {
    cmds.append(DecodeHeader(c.Next()).cmd);
  }
  EXPECT_EQ(cmds, (QList<int>{24, 5, 5, 24, 5, 5, 24, 5, 5}));
  // The endless loop answers every heartbeat until the client goes.
  for (int i = 0; i < 3; ++i) {
    c.Send(Encode(HeartbeatMsg(1), {}));
    EXPECT_EQ(DecodeHeader(c.Next()).cmd, 25);
  }
  EXPECT_FALSE(run.finished);
  c.socket.disconnectFromHost();
  ASSERT_TRUE(run.WaitFinished());
  EXPECT_EQ(run.Last(), QStringLiteral("FAIL line 9: connection closed while waiting for command 24"));
}

// With linger set, the end of the script does not end the service. The script has only one accept,
// yet the second connection is taken and its heartbeat logged after the result is known.
TEST(StandinRun, LingersAfterTheScript) {
  ScriptRun run(QStringLiteral("accept timeout=3000\nsend 18 v=0,0,0,1"), /*linger=*/true);
  Client first;
  ASSERT_TRUE(first.Connect(run.server->Port()));
  first.Next();
  ASSERT_TRUE(run.WaitFinished());
  EXPECT_TRUE(run.succeeded);
  Client second;
  ASSERT_TRUE(second.Connect(run.server->Port()));
  second.Send(Encode(HeartbeatMsg(8), {}));
  ASSERT_TRUE(WaitUntil([&] { return !run.Starting("RECV cmd=24 seat=8").isEmpty(); }));
  EXPECT_TRUE(run.lines.contains(QStringLiteral("ACCEPT 2")));
}

// The tests' demo table (demo.script) seats the client with three other players
// and takes it back after a reconnection.
TEST(StandinRun, DemoTableSeatsTheClient) {
  QFile demo(mj::test::SourcePath(QStringLiteral("tools/scripts/demo.script")));
  ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
  ScriptRun run(QString::fromUtf8(demo.readAll()));
  Client c;
  ASSERT_TRUE(c.Connect(run.server->Port()));
  Frame buf = Login(QStringLiteral("player1"), QStringLiteral("token123"));
  c.Send(buf);

  const Frame result = c.Next();
  EXPECT_EQ(DecodeHeader(result).cmd, 18);
  EXPECT_EQ(result[15], 1);
  // The tag comes from the login result and goes into the heartbeat and the reconnect frame below,
  // as a real client would carry it along.
  SessionTagBytes tag{result[260], result[261]};

  QStringList roster;
  for (int i = 0; i < 4; ++i) {
    const Frame f = c.Next();
    EXPECT_EQ(DecodeHeader(f).cmd, 3);
    // Byte 6 is the seat, one bit per player: 1, 2, 4 and 8. The first name is the one from the
    // login frame, "player1".
    roster.append(QString::number(f[6]) + ':' + ByteCharText(f.data() + 16, 16));
  }
  EXPECT_EQ(roster, (QStringList{"1:player1", "2:xiaoli", "4:laozhang", "8:dongfang"}));

  QStringList profiles;
  for (int i = 0; i < 4; ++i) {
    const Frame f = c.Next();
    EXPECT_EQ(DecodeHeader(f).cmd, 20);
    EXPECT_EQ(f[255], 1);
    EXPECT_EQ(f[210], '2');
    profiles.append(QString::number(f[6]) + ':' + ByteCharText(f.data() + 168, 16) + ':' +
                    ByteCharText(f.data() + 48, 16));
  }
  // The client's own profile comes with seat 15, all four bits set, while the other three carry
  // the player's single bit.
  EXPECT_EQ(profiles, (QStringList{"15:player1:m2", "2:xiaoli:w3", "4:laozhang:m5", "8:dongfang:w1"}));

  // Heartbeats get no answer and the table stays open.
  c.Send(Encode(HeartbeatMsg(1), tag));
  c.socket.disconnectFromHost();
  ASSERT_TRUE(c.WaitClosed());
  // The close must be logged before the client comes back, and the script must still be running
  // then: it is waiting for the reconnection.
  ASSERT_TRUE(WaitUntil([&] { return run.lines.contains(QStringLiteral("CLOSED 1 by=client")); }));
  EXPECT_FALSE(run.finished);

  Client back;
  ASSERT_TRUE(back.Connect(run.server->Port()));
  MakeReconnectFrame(buf, tag, 0);
  back.Send(buf);
  const Frame accepted = back.Next();
  EXPECT_EQ(DecodeHeader(accepted).cmd, 29);
  EXPECT_EQ(accepted[15], 1);
  EXPECT_FALSE(run.finished) << run.Last().toStdString();
  EXPECT_TRUE(back.frames.empty());
}

// The program: PORT line, port file, exit status.
class Program {
 public:
  // The script file is closed before the program starts, so that its text is on disk when it is
  // read. Port 0 lets the system pick a free port, which the test then learns from the program's
  // output.
  bool Start(const QString &script, const QStringList &extra = {}) {
    EXPECT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("t.script"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
      return false;
    }
    f.write(script.toUtf8());
    f.close();
    proc.start(mj::test::BinPath(QStringLiteral("mj-standin")),
               QStringList{"--script", path, "--port", "0", "--port-file", PortFile()} + extra);
    return proc.waitForStarted(kWaitMs);
  }
  QString PortFile() const { return dir.filePath(QStringLiteral("port")); }
  // Also returns when the program ends, so a start that fails early does not use up the whole
  // wait. The result is then whatever output is left, possibly an empty string.
  QString ReadLine() {
    WaitUntil([this] { return proc.canReadLine() || proc.state() == QProcess::NotRunning; });
    return QString::fromUtf8(proc.readLine()).trimmed();
  }
  bool WaitExit() {
    return WaitUntil([this] { return proc.state() == QProcess::NotRunning; });
  }

  // Members are destroyed in reverse order, so the process is ended before the directory with its
  // script and port file is removed. Keep dir declared ahead of proc.
  QTemporaryDir dir;
  QProcess proc;
};

TEST(StandinProgram, PrintsItsPortPlaysAndExits) {
  Program p;
  ASSERT_TRUE(p.Start(QStringLiteral("accept timeout=3000\nexpect 18 @14=1\nsend 18 v=0,0,0,1\n")));
  const QString portLine = p.ReadLine();
  ASSERT_TRUE(portLine.startsWith(QStringLiteral("PORT "))) << portLine.toStdString();
  const quint16 port = static_cast<quint16>(portLine.mid(5).toUInt());
  QFile portFile(p.PortFile());
  ASSERT_TRUE(portFile.open(QIODevice::ReadOnly));
  EXPECT_EQ(portFile.readAll().trimmed().toUInt(), port);

  Client c;
  ASSERT_TRUE(c.Connect(port));
  c.Send(Login());
  EXPECT_EQ(c.Next()[15], 1);
  ASSERT_TRUE(p.WaitExit());
  EXPECT_EQ(p.proc.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.proc.exitCode(), 0);
  // The PORT line was already taken by ReadLine, so the remaining output starts with the
  // connection and ends with the result.
  const QStringList rest = QString::fromUtf8(p.proc.readAllStandardOutput()).trimmed().split('\n');
  EXPECT_EQ(rest.last(), QStringLiteral("DONE"));
  EXPECT_TRUE(rest.first().startsWith(QStringLiteral("ACCEPT 1")));
}

TEST(StandinProgram, FailuresEndWithANonZeroStatus) {
  struct Case {
    const char *script;
    int exitCode;
    const char *lastLine;
  };
  // Status 1 stands for a script that ran and failed, status 2 for one that could not be read. The
  // parse failure says "script line" to tell it from a failed step.
  const Case cases[] = {
      {"accept timeout=3000\nexpect 18 @14=2", 1, "FAIL line 2: command 18: byte 14 is 0x01, expected 0x02"},
      {"accept timeout=3000\nsend 18 @=1\n", 2, "FAIL script line 2: offset '' is not a number from 0 to 271"},
  };
  for (const Case &cs : cases) {
    Program p;
    ASSERT_TRUE(p.Start(QString::fromUtf8(cs.script)));
    const QString first = p.ReadLine();
    Client c;
    // A script that does not parse gives no PORT line, as the program ends before it serves; its
    // first line is then already the failure, and there is nothing to connect to.
    if (first.startsWith(QStringLiteral("PORT "))) {
      ASSERT_TRUE(c.Connect(static_cast<quint16>(first.mid(5).toUInt())));
      c.Send(Login());
    }
    ASSERT_TRUE(p.WaitExit());
    EXPECT_EQ(p.proc.exitCode(), cs.exitCode) << cs.script;
    // The line read first is put back in front of the rest, because in the parse case it is also
    // the last one.
    const QString out = first + '\n' + QString::fromUtf8(p.proc.readAllStandardOutput());
    EXPECT_EQ(out.trimmed().split('\n').last(), QString::fromUtf8(cs.lastLine)) << cs.script;
  }

  // Without --script there is nothing to play, and the program ends with the same status 2 as for
  // a script it cannot read.
  QProcess noScript;
  noScript.start(mj::test::BinPath(QStringLiteral("mj-standin")), {"--port", "0"});
  ASSERT_TRUE(noScript.waitForStarted(kWaitMs));
  ASSERT_TRUE(WaitUntil([&] { return noScript.state() == QProcess::NotRunning; }));
  EXPECT_EQ(noScript.exitCode(), 2);
}

}  // namespace
}  // namespace mj
