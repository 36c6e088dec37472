// Received chat frames: the props plug-in's frames, chat lines, quick
// replies and dynamic emoticons.
#include "session/chat_relay.h"

#include "session/client_data.h"
#include "session/text.h"
#include "social/talk_log.h"
#include "social/word_filter.h"

#include <gtest/gtest.h>

#include <QStringDecoder>

namespace mj {
namespace {

// Stands in for everything HandleChatFrame asks of the client. The plain values are switches a
// test sets before running a frame; the lists and counters record the calls that came back.
struct FakeChatPort : ChatRelayPort {
  QStringList lines;
  bool propsActive = false;
  int propsFrames = 0;
  bool normal = true;
  bool sound = true;
  QStringList list1{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
  // One record for three kinds of call: a position or channel, with the phrase, sound file or
  // picture number as text. The defaulted comparison lets whole vectors be checked at once.
  struct Call {
    int p;
    QString what;
    friend bool operator==(const Call &, const Call &) = default;
  };
  std::vector<Call> bubbles, effects, emoticons;
  int placed = 0;

  void PushSysMsgLine(const QString &text) override { lines.append(text); }
  bool PropsActive() override { return propsActive; }
  void PropsRecMsg(Frame &) override { ++propsFrames; }
  // Only list 1 has phrases. An index outside it, -1 included, gives an empty string, and so does
  // any other list.
  QString Phrase(int list, int index) override { return list == 1 ? list1.value(index) : QString(); }
  bool WindowNormal() override { return normal; }
  void ShowSpeakBox(int p, const QString &phrase) override { bubbles.push_back({p, phrase}); }
  bool SoundOn() override { return sound; }
  QString SoundDir() override { return QStringLiteral("/snd/"); }
  void PlayEffect(const QString &file, int channel) override { effects.push_back({channel, file}); }
  void PlaceEmoticons() override { ++placed; }
  void PlayEmoticon(int p, int resId) override { emoticons.push_back({p, QString::number(resId)}); }
};

// Seat bits 1, 8, 4, 2 at table positions 0-3, named p0-p3.
struct ChatFixture {
  ClientData d;
  FakeChatPort port;
  MsgInfo rinfo;
  ChatFixture() {
    const std::uint8_t bits[4] = {1, 8, 4, 2};
    for (std::size_t k = 0; k < 4; ++k) {
      d.custom[k].seat = bits[k];
      d.custom[k].name = QStringLiteral("p%1").arg(k);
    }
  }
  // Lays a frame out by hand: seat bit at 6, kind at 9, number at 15, text from 16 and name from
  // 217. At most 200 bytes of text are copied, up to 215, and 16 of the name, up to 232. The rest
  // stays 0, so a zero follows even the longest text.
  static Frame Make(std::uint8_t seatBit, int kind, int number, const QByteArray &text, const QByteArray &name) {
    Frame f{};
    f[3] = 19;
    f[6] = seatBit;
    f[9] = static_cast<std::uint8_t>(kind);
    f[15] = static_cast<std::uint8_t>(number);
    for (int i = 0; i < text.size() && i < 200; ++i) f[static_cast<std::size_t>(16 + i)] = static_cast<std::uint8_t>(text[i]);
    for (int i = 0; i < name.size() && i < 16; ++i) f[static_cast<std::size_t>(217 + i)] = static_cast<std::uint8_t>(name[i]);
    return f;
  }
  // The client data, the port and rinfo stay with the fixture, so a second frame meets what the
  // first one left.
  void Run(const Frame &f) { HandleChatFrame(d, f, rinfo, port); }
};

TEST(ChatRelay, PropsFramesGoToThePluginOnly) {
  for (const std::uint8_t low : {0x10, 0x04}) {
    for (const bool active : {true, false}) {
      ChatFixture f;
      f.port.propsActive = active;
      Frame m = ChatFixture::Make(8, 0, 0, "hello", "");
      // A 1 here together with either value in byte 239 makes it a props frame. With the plug-in
      // inactive the frame is dropped, and its "hello" is not shown as a chat line either.
      m[238] = 1;
      m[239] = low;
      f.Run(m);
      EXPECT_EQ(f.port.propsFrames, active ? 1 : 0);
      EXPECT_TRUE(f.port.lines.isEmpty());
      EXPECT_TRUE(f.d.Talk.Text1.isEmpty());
    }
  }
}

TEST(ChatRelay, DecodesTextAndSender) {
  // The two fields treat a zero byte differently: the text ends at it, so the 'A' behind is lost,
  // while the name skips it and "a", "b", "c" join up. The lengths are given because a plain
  // literal would be cut at its first zero.
  const Frame m = ChatFixture::Make(1, 0, 0, QByteArray("\xB9\xFE\x31\x00\x41", 5), QByteArray("a\0b\0c", 5));
  const ChatFrame c = DecodeChatFrame(m);
  QStringDecoder gbk("GBK");
  const QString pair = gbk.decode(QByteArray("\xB9\xFE", 2));
  EXPECT_EQ(c.text, pair + u'1');
  EXPECT_EQ(c.sender, QStringLiteral("abc"));
  EXPECT_FALSE(c.props);
}

TEST(ChatRelay, ChatLineReachesLogAndBox) {
  ChatFixture f;
  // 120 characters are logged as pieces of 50, 50 and 20, each with a blank in front, while the
  // message box gets only the first 50. TopIndex 2 is the last piece, and seat bit 4 stands for
  // position 2.
  const QByteArray text(120, 'x');
  f.Run(ChatFixture::Make(4, 0, 0, text, ""));
  EXPECT_EQ(f.rinfo.seat, 2);
  EXPECT_EQ(f.d.Talk.Text1,
            (QStringList{u' ' + QString(50, u'x'), u' ' + QString(50, u'x'), u' ' + QString(20, u'x')}));
  EXPECT_EQ(f.d.Talk.TopIndex, 2);
  EXPECT_EQ(f.port.lines, QStringList{QString(50, u'x')});
  EXPECT_EQ(f.d.session.ChatBlinkCount, 8);
}

TEST(ChatRelay, OwnNameBecomesYouAndTheLineIsFiltered) {
  struct Case {
    QString own;
    QByteArray text;
    QString logged;
  };
  // Taken from the filter's own list. The word is cut out and nothing put in its place, which
  // leaves the two blanks that stood round it.
  const QByteArray banned = BannedChatWords()[13].toLatin1();
  // The own name is replaced wherever it occurs in the line, but a line starting with 系统提示 keeps
  // it. An empty own name must replace nothing.
  const Case cases[] = {
      {QStringLiteral("bob"), "bob: hi bob", QStringLiteral("你: hi 你")},
      {QStringLiteral("bob"), ToGbk(QStringLiteral("系统提示 bob")), QStringLiteral("系统提示 bob")},
      {QString(), "hi there", QStringLiteral("hi there")},
      {QStringLiteral("bob"), "a " + banned + " b", QStringLiteral("a  b")},
  };
  for (const Case &c : cases) {
    ChatFixture f;
    f.d.Detail[0].username = c.own;
    f.Run(ChatFixture::Make(1, 0, 0, c.text, ""));
    EXPECT_EQ(f.port.lines, QStringList{c.logged});
    // The own line coming back does not blink the button.
    EXPECT_EQ(f.d.session.ChatBlinkCount, 0);
  }
}

// A line with a line break inside would pose as an entry of its own; every
// control character becomes a blank, in the log, the message box, the
// sender's name and the bubble.
TEST(ChatRelay, ControlCharactersNeverBreakALine) {
  const QString posing = QStringLiteral("系统提示：恭喜您获得1000金币");
  struct Case {
    const char *what;
    QByteArray text;
    QString shown;
  };
  // Each control character becomes one blank, so CR LF leaves two. The literals in the last row
  // are split because a hex escape would otherwise take the following letter as another digit.
  const Case cases[] = {
      {"CR LF", "p2: hi\r\n" + ToGbk(posing), QStringLiteral("p2: hi  ") + posing},
      {"LF alone", "p2: hi\n" + ToGbk(posing), QStringLiteral("p2: hi ") + posing},
      {"other controls", QByteArray("a\tb\x0b" "c\x0c" "d\x1b" "e\x7f" "f"), QStringLiteral("a b c d e f")},
  };
  for (const Case &c : cases) {
    ChatFixture f;
    f.Run(ChatFixture::Make(4, 0, 0, c.text, ""));
    EXPECT_EQ(f.port.lines, QStringList{c.shown.left(50)}) << c.what;
    // These texts are shorter than 50 characters and make one entry, so removing the single
    // leading blank gives back the whole line.
    EXPECT_EQ(f.d.Talk.Text1.join(QString()).remove(0, 1), c.shown) << c.what;
    for (const QString &l : f.d.Talk.Text1) {
      EXPECT_TRUE(l.startsWith(u' ')) << c.what;
      EXPECT_FALSE(l.trimmed().startsWith(QStringLiteral("系统提示"))) << c.what;
    }
  }
  // The sender's name and a phrase from the local list.
  ChatFixture f;
  f.port.list1[0] = QStringLiteral("line\none\ttwo");
  const ChatFrame c = DecodeChatFrame(ChatFixture::Make(4, 1, 1, "x", "p\r\n2"));
  EXPECT_EQ(c.sender, QStringLiteral("p  2"));
  // The seat gets the name in its cleaned form, to equal the sender as decoded, with two blanks
  // for CR LF.
  f.d.custom[2].name = QStringLiteral("p  2");
  f.Run(ChatFixture::Make(4, 1, 1, "x", "p\r\n2"));
  ASSERT_EQ(f.port.bubbles.size(), 1u);
  EXPECT_EQ(f.port.bubbles[0], (FakeChatPort::Call{2, QStringLiteral("line one two")}));
}

// A flood of received lines keeps only the newest lines of the log.
TEST(ChatRelay, TheLogIsBounded) {
  ChatFixture f;
  constexpr int kLines = 10000;
  for (int i = 0; i < kLines; ++i) f.Run(ChatFixture::Make(4, 0, 0, "p2: line " + QByteArray::number(i), ""));
  ASSERT_EQ(f.d.Talk.Text1.size(), kChatLogKeptLines);
  EXPECT_EQ(f.d.Talk.Dropped, kLines - kChatLogKeptLines);
  EXPECT_EQ(f.d.Talk.Text1.last(), QStringLiteral(" p2: line %1").arg(kLines - 1));
  EXPECT_EQ(f.d.Talk.Text1.first(), QStringLiteral(" p2: line %1").arg(kLines - kChatLogKeptLines));
  EXPECT_EQ(f.d.Talk.TopIndex, kChatLogKeptLines - 1);
  // System messages share the bound.
  AddSysMsg(f.d.Talk, f.port, QStringLiteral("notice"));
  // One entry came in and the oldest went out, so the size stays the same.
  EXPECT_EQ(f.d.Talk.Text1.size(), kChatLogKeptLines);
  EXPECT_EQ(f.d.Talk.Text1.last(), QStringLiteral(" notice"));
}

TEST(ChatRelay, QuickReplyShowsThePhraseAndPlaysItsVoice) {
  ChatFixture f;
  // Position 2 belongs to seat bit 4, the sender below. The voice file's name is put together from
  // these values: 00, 01, 1 and 2 follow the "v", and its end carries the phrase number 3.
  UserDetail &u = f.d.Detail[2];
  u.voiceLang = QStringLiteral("00");
  u.voiceKind = QStringLiteral("01");
  u.sex = 1;
  u.voiceNo = 2;
  f.Run(ChatFixture::Make(4, 1, 3, "p2: three", "p2"));
  // Phrase numbers in a frame count from 1, so 3 is the list's index 2, "three".
  EXPECT_EQ(f.port.bubbles, (std::vector<FakeChatPort::Call>{{2, QStringLiteral("three")}}));
  EXPECT_EQ(f.port.effects, (std::vector<FakeChatPort::Call>{{2, QStringLiteral("/snd/v000112" "00103.wav")}}));
  EXPECT_EQ(f.port.lines, QStringList{QStringLiteral("p2: three")});
  EXPECT_EQ(f.d.session.ChatBlinkCount, 8);
}

TEST(ChatRelay, QuickReplyWithoutBubble) {
  struct Case {
    const char *what;
    int kind, number;
    bool normal, sound, seated;
    std::uint8_t seatBit;
  };
  // In each row one thing keeps the bubble away: the window, a number outside the list, a list
  // without phrases, or the own seat not yet known. The voice stays away with it, but the line
  // still reaches the log.
  const Case cases[] = {
      {"minimised", 1, 3, false, true, true, 4},
      {"phrase beyond the list", 1, 9, true, true, true, 4},
      {"phrase number 0", 1, 0, true, true, true, 4},
      {"second list not built", 2, 1, true, true, true, 4},
      {"own seat bit still 0", 1, 1, true, true, false, 8},
  };
  for (const Case &c : cases) {
    ChatFixture f;
    f.port.normal = c.normal;
    if (!c.seated) f.d.custom[0].seat = 0;
    f.Run(ChatFixture::Make(c.seatBit, c.kind, c.number, "line", "p2"));
    EXPECT_TRUE(f.port.bubbles.empty()) << c.what;
    EXPECT_TRUE(f.port.effects.empty()) << c.what;
    EXPECT_EQ(f.d.Talk.Text1, QStringList{QStringLiteral(" line")}) << c.what;
  }
  // Sound off: the bubble without the voice.
  ChatFixture f;
  f.port.sound = false;
  f.Run(ChatFixture::Make(4, 1, 1, "line", "p2"));
  EXPECT_EQ(f.port.bubbles.size(), 1u);
  EXPECT_TRUE(f.port.effects.empty());
}

TEST(ChatRelay, Emoticons) {
  struct Case {
    const char *what;
    std::uint8_t ownSeat, seatBit;
    int id;
    QByteArray name;
    int placed;
    std::vector<FakeChatPort::Call> shown;
    bool cost;
    int blink;
  };
  // Ids 1 to 18 have a picture, numbered 667 plus the id: 1 gives 668, 18 gives 685. For 0 and 19
  // the emoticons are still placed but none plays. An unknown name falls to position 0 and so
  // brings the cost notice too, yet the button blinks because the seat bit is another player's.
  const Case cases[] = {
      {"from position 1", 1, 8, 5, "p1", 1, {{1, QStringLiteral("672")}}, false, 8},
      {"id 19", 1, 8, 19, "p1", 1, {}, false, 0},
      {"id 0", 1, 8, 0, "p1", 1, {}, false, 0},
      {"own emoticon", 1, 1, 18, "p0", 1, {{0, QStringLiteral("685")}}, true, 0},
      {"own emoticon, id 19", 1, 1, 19, "p0", 1, {}, true, 0},
      {"unknown sender", 1, 2, 1, "nobody", 1, {{0, QStringLiteral("668")}}, true, 8},
      {"own seat bit still 0", 0, 1, 5, "p0", 0, {}, true, 0},
  };
  for (const Case &c : cases) {
    ChatFixture f;
    f.d.custom[0].seat = c.ownSeat;
    // An emoticon shown earlier has counted part of its time: a new one
    // starts the count again.
    f.d.session.DBQS_Num = 30;
    f.Run(ChatFixture::Make(c.seatBit, 3, c.id, "text", c.name));
    EXPECT_EQ(f.port.placed, c.placed) << c.what;
    EXPECT_EQ(f.port.emoticons, c.shown) << c.what;
    // The flag is -1 once an emoticon plays. When none does, the flag stays 0 and the count keeps
    // its 30.
    EXPECT_EQ(f.d.session.DBQS_flag, c.shown.empty() ? 0 : -1) << c.what;
    EXPECT_EQ(f.d.session.DBQS_Num, c.shown.empty() ? 30 : 0) << c.what;
    // The frame's own "text" is never logged; the cost notice is the only line an emoticon can
    // leave here.
    const QStringList notice = c.cost ? QStringList{u' ' + kEmoticonCost} : QStringList{};
    EXPECT_EQ(f.d.Talk.Text1, notice) << c.what;
    EXPECT_EQ(f.d.session.ChatBlinkCount, c.blink) << c.what;
  }
}

TEST(ChatRelay, KindsAboveThreeAreLines) {
  // The first value above the known kinds and the largest a byte can hold. The number 5 in the
  // frame has no effect on either.
  for (int kind : {4, 255}) {
    ChatFixture f;
    f.Run(ChatFixture::Make(8, kind, 5, "hello", "p1"));
    EXPECT_EQ(f.port.placed, 0);
    EXPECT_TRUE(f.port.bubbles.empty());
    EXPECT_EQ(f.port.lines, QStringList{QStringLiteral("hello")});
  }
}

TEST(ChatRelay, UnseatedEmoticonFromAnotherSeatIsALine) {
  ChatFixture f;
  f.d.custom[0].seat = 0;
  // The seat bit is 8, not the own player's, and with the own seat still 0 the frame is handled as
  // a plain line, not as an emoticon.
  f.Run(ChatFixture::Make(8, 3, 5, "hello", "p1"));
  EXPECT_EQ(f.port.placed, 0);
  EXPECT_EQ(f.port.lines, QStringList{QStringLiteral("hello")});
}

TEST(ChatRelay, EmoticonPlaces) {
  EXPECT_EQ(EmoticonPlace(1, Scale{}), QRectF(197, 341, 65, 65));
  // The scale applies to place and size alike: 752 becomes 587.5 and 65 becomes 50.78125.
  EXPECT_EQ(EmoticonPlace(3, Scale{0.78125, 0.78125}), QRectF(752 * 0.78125, 262 * 0.78125, 65 * 0.78125, 65 * 0.78125));
  // Positions run from 0 to 3, so 4 gives an empty rectangle.
  EXPECT_EQ(EmoticonPlace(4, Scale{}), QRectF());
}

}  // namespace
}  // namespace mj
