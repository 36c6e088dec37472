// Quick replies and dynamic emoticons as they leave the client: the
// phrase lists from chat.ini, the voices, the frames, the coin gate and the
// cooldown.
#include "support/test_paths.h"
#include "social/emoticon_picker.h"
#include "social/quick_reply.h"

#include "session/client_data.h"
#include "session/text.h"
#include "support/tile_steps.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace mj {
namespace {

using testing_support::TakeSent;

// Reads 16-bit value i of a frame, high byte first, from byte 8 + 2 * i. Value 3 is bytes 14 and
// 15, just before the text at byte 16; bytes 0 and 12 give 12.
int Value(const Frame &f, int i) { return (f[static_cast<std::size_t>(8 + 2 * i)] << 8) | f[static_cast<std::size_t>(9 + 2 * i)]; }

// Writes the text as GBK and returns the path. WriteOnly truncates, so one name can serve many
// cases, and f closes on return, before the caller loads the file. The open is checked with EXPECT
// because ASSERT needs a function returning void.
QString WriteGbk(const QTemporaryDir &dir, const QString &name, const QString &text) {
  const QString path = dir.filePath(name);
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  QStringEncoder gbk("GBK");
  f.write(gbk.encode(text));
  return path;
}

// A logged-in player at seat 2 whose coins pass the emoticon gate of 1000. The two names differ in
// case on purpose: "alice" must turn up in the frame's sender field and "Alice" at the head of the
// text.
void SeatMe(ClientData &d) {
  d.session.LoggedIn = -1;
  d.custom[0].seat = 2;
  d.custom[0].name = QStringLiteral("alice");
  d.Detail[0].username = QStringLiteral("Alice");
  d.Detail[0].ucoin = 5000;
}

TEST(ChatPhrasesTest, FileVariants) {
  QTemporaryDir dir;
  struct Case {
    const char *what;
    QString text;
    QStringList list1, list2;
  };
  const std::vector<Case> cases = {
      {"both lists", "[Phrase1]\r\nnum=2\r\n1=你好\r\n2=再见\r\n[Phrase2]\r\nnum=1\r\n1=快点\r\n",
       {"你好", "再见"}, {"快点"}},
      {"a missing key gives an empty line", "[Phrase1]\nnum=3\n1=a\n3=c\n", {"a", "", "c"}, {}},
      {"num with trailing text", "[Phrase1]\nnum= 2 phrases\n1=a\n2=b\n", {"a", "b"}, {}},
      {"no number", "[Phrase1]\nnum=many\n1=a\n", {}, {}},
      {"a negative number", "[Phrase1]\nnum=-4\n1=a\n", {}, {}},
      {"sections in any case", "[phrase2]\nNUM=1\n1=x\n", {}, {"x"}},
  };
  for (const Case &c : cases) {
    const PhraseLists l = LoadChatPhrases(WriteGbk(dir, QStringLiteral("chat.ini"), c.text));
    EXPECT_EQ(l.List1, c.list1) << c.what;
    EXPECT_EQ(l.List2, c.list2) << c.what;
  }
  const PhraseLists none = LoadChatPhrases(dir.filePath(QStringLiteral("missing.ini")));
  // A missing file is no error: both lists come back empty.
  EXPECT_TRUE(none.List1.isEmpty() && none.List2.isEmpty());
  // The receivers keep one byte of the phrase number.
  const PhraseLists big = LoadChatPhrases(WriteGbk(dir, QStringLiteral("big.ini"), QStringLiteral("[Phrase1]\nnum=70000\n")));
  // The count of 70000 is cut to kMaxPhrases. The file has no phrase keys, so the size comes from
  // num alone.
  EXPECT_EQ(big.List1.size(), kMaxPhrases);
}

// The order counts as well as the words: a phrase's number goes into the name of its voice file,
// so a phrase moved in one file alone would be heard with another's voice.
TEST(ChatPhrasesTest, ShippedFileFollowsTheVoicedPhrases) {
  const PhraseLists l = LoadChatPhrases(mj::test::SourcePath(QStringLiteral("resources/chat/chat.ini")));
  QFile f(mj::test::SourcePath(QStringLiteral("resources/sounds/phrases.txt")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QStringList voiced;
  for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
    // The phrase is what stands before the first tab; a line without a tab counts whole.
    voiced.append(line.section(u'\t', 0, 0));
  }
  EXPECT_EQ(l.List1, voiced);
  EXPECT_FALSE(l.List2.isEmpty());
}

// The language and kind codes open the name and the phrase number closes it, padded to two digits:
// 3 ends in 03, 12 in 12.
TEST(ChatPhrasesTest, OwnVoiceFileCodes) {
  UserDetail u;
  u.voiceLang = QStringLiteral("00");
  u.voiceKind = QStringLiteral("10");
  u.sex = 0;
  u.voiceNo = 2;
  EXPECT_EQ(PhraseVoiceCode(u, 3), QStringLiteral("v0010020103"));
  EXPECT_EQ(PhraseVoiceCode(u, 12), QStringLiteral("v0010020112"));
  EXPECT_EQ(PhraseVoiceCode(u, 7), QStringLiteral("v0010020107"));
}

// Each block sends, then empties the queue with TakeSent, so every size counts just the frames
// since the last take. The blocks share one ClientData and depend on their order: the whisper
// fields set in one are still there for the next.
TEST(QuickReplySendTest, PublicWhisperAndRefusals) {
  PhraseLists lists{{"你好", "", "再见"}, {"快点吧"}};
  ClientData d;
  SeatMe(d);
  d.SessionTag = {7, 9};

  // A public phrase of list 1.
  ASSERT_TRUE(SendPhrase(d, lists, 1, 0, QStringLiteral("typed text")));
  std::vector<Frame> sent = TakeSent(d);
  ASSERT_EQ(sent.size(), 1u);
  const Frame &f = sent[0];
  // Byte 3 is the command and byte 6 the sender's seat.
  EXPECT_EQ(f[3], 19);
  EXPECT_EQ(f[6], 2);
  // Value 0 is the list's number, value 1 the whisper's target (0 for everybody) and value 3 the
  // phrase's row plus one, so row 0 travels as 1.
  EXPECT_EQ(Value(f, 0), 1);
  EXPECT_EQ(Value(f, 1), 0);
  EXPECT_EQ(Value(f, 3), 1);
  // The text is made from the phrase; what was typed in the box is not in it.
  EXPECT_EQ(DoubleByteText(f, 16, 216, LeadAtFieldEnd::TakesNextByte), QStringLiteral("Alice说道: 你好"));
  EXPECT_EQ(ByteCharText(f.data() + 217, 5), QStringLiteral("alice"));
  // The session tag {7, 9} fills bytes 260 and 261.
  EXPECT_EQ(f[260], 7);
  EXPECT_EQ(f[261], 9);

  // An empty phrase still goes, with its number.
  ASSERT_TRUE(SendPhrase(d, lists, 1, 1, QString()));
  sent = TakeSent(d);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Value(sent[0], 3), 2);
  EXPECT_EQ(DoubleByteText(sent[0], 16, 216, LeadAtFieldEnd::TakesNextByte), QStringLiteral("Alice说道: "));

  // A whisper prefix in the box: a whisper of list 2, and the whisper ends.
  d.whisper.WhisperPrefix = QStringLiteral("你对Bob说: ");
  d.whisper.WhisperSeat = 8;
  ASSERT_TRUE(SendPhrase(d, lists, 2, 0, QStringLiteral("你对Bob说: hi")));
  sent = TakeSent(d);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Value(sent[0], 0), 2);
  EXPECT_EQ(Value(sent[0], 1), 8);
  EXPECT_EQ(DoubleByteText(sent[0], 16, 216, LeadAtFieldEnd::TakesNextByte), QStringLiteral("Alice对Bob说: 快点吧"));
  EXPECT_TRUE(d.whisper.WhisperPrefix.isEmpty());

  // A prefix that the box no longer holds: public, and cleared all the same.
  d.whisper.WhisperPrefix = QStringLiteral("你对Bob说: ");
  ASSERT_TRUE(SendPhrase(d, lists, 2, 0, QStringLiteral("hello")));
  EXPECT_EQ(Value(TakeSent(d)[0], 1), 0);
  EXPECT_TRUE(d.whisper.WhisperPrefix.isEmpty());

  // Two in a row both go (no throttle).
  ASSERT_TRUE(SendPhrase(d, lists, 1, 2, QString()));
  ASSERT_TRUE(SendPhrase(d, lists, 1, 2, QString()));
  EXPECT_EQ(TakeSent(d).size(), 2u);

  // Nothing for an empty list, a row outside it, or before the login.
  EXPECT_FALSE(SendPhrase(d, PhraseLists{}, 1, 0, QString()));
  // List 2 has one phrase, so row 1 is the first row past its end.
  EXPECT_FALSE(SendPhrase(d, lists, 2, 1, QString()));
  EXPECT_FALSE(SendPhrase(d, lists, 1, -1, QString()));
  d.session.LoggedIn = 0;
  EXPECT_FALSE(SendPhrase(d, lists, 1, 0, QString()));
  // One check covers all four refusals: none of them queued a frame.
  EXPECT_TRUE(TakeSent(d).empty());
}

// Eight slots to a page, numbered from 1: the id is (page - 1) * 8 + slot + 1, so page 3, slot 1
// gives 18, the last one. Slots past it, and pages or slots out of range, give 0.
TEST(EmoticonPickerTest, PagesAndArrows) {
  struct Case {
    int page, slot, id;
  };
  for (const Case &c : {Case{1, 0, 1}, Case{1, 7, 8}, Case{2, 0, 9}, Case{2, 7, 16}, Case{3, 0, 17}, Case{3, 1, 18},
                        Case{3, 2, 0}, Case{3, 7, 0}, Case{0, 0, 0}, Case{4, 0, 0}, Case{1, 8, 0}}) {
    EXPECT_EQ(EmoticonIdAt(c.page, c.slot), c.id) << c.page << "/" << c.slot;
  }
  // The arrow pictures follow the enabled state: previous is 769 when enabled and 772 when not,
  // next 773 and 776. Each step returns a new page and leaves its argument alone, which lets p1 to
  // p3 be used again below.
  const PickerPage p1 = FirstPickerPage();
  EXPECT_EQ(p1.page, 1);
  EXPECT_FALSE(p1.prevEnabled);
  EXPECT_EQ(p1.prevPicture, 772);
  EXPECT_TRUE(p1.nextEnabled);
  EXPECT_EQ(p1.nextPicture, 773);
  const PickerPage p2 = NextPickerPage(p1);
  EXPECT_EQ(p2.page, 2);
  EXPECT_EQ(p2.prevPicture, 769);
  EXPECT_EQ(p2.nextPicture, 773);
  const PickerPage p3 = NextPickerPage(p2);
  EXPECT_EQ(p3.page, 3);
  EXPECT_TRUE(p3.prevEnabled);
  EXPECT_FALSE(p3.nextEnabled);
  EXPECT_EQ(p3.nextPicture, 776);
  // At either end a further step stays on the same page.
  EXPECT_EQ(NextPickerPage(p3).page, 3);
  EXPECT_EQ(PrevPickerPage(p3).page, 2);
  EXPECT_EQ(PrevPickerPage(p2).page, 1);
  EXPECT_EQ(PrevPickerPage(p2).prevPicture, 772);
  EXPECT_EQ(PrevPickerPage(p1).page, 1);
}

// Records the system lines and the pictures shown over the own seat, in place of the table.
class FakeEmoticonPorts : public EmoticonPorts {
 public:
  QStringList lines;
  std::vector<int> shown;
  void PushSysMsgLine(const QString &text) override { lines.append(text); }
  void ShowOwnEmoticon(int resId) override { shown.push_back(resId); }
};

TEST(EmoticonClickTest, CoinGateCooldownSlotsAndWhisper) {
  ClientData d;
  SeatMe(d);
  FakeEmoticonPorts ports;

  // Coins: 999.99 is refused with the message and starts no cooldown.
  d.Detail[0].ucoin = 999.99;
  EXPECT_EQ(ClickEmoticon(d, 1, 0, 5000, ports), EmoticonClick::TooFewCoins);
  EXPECT_EQ(ports.lines, QStringList{kTooFewCoins});
  EXPECT_EQ(d.Talk.Text1.size(), 1);
  // The stamp is still 0, so the refused click does not hold back the next one.
  EXPECT_EQ(d.session.DBQ_click_time, 0);
  EXPECT_TRUE(TakeSent(d).empty());

  // Exactly 1000 may send; the first click is never held back.
  d.Detail[0].ucoin = 1000;
  // Set to something other than 0 so that the reset by the click can be seen.
  d.session.DBQS_Num = 33;
  EXPECT_EQ(ClickEmoticon(d, 2, 3, 10000, ports), EmoticonClick::Sent);
  // Page 2, slot 3 is emoticon 8 + 3 + 1 = 12, and its picture is 667 + 12 = 679.
  EXPECT_EQ(ports.shown, std::vector<int>{667 + 12});
  EXPECT_EQ(d.session.DBQS_flag, -1);
  EXPECT_EQ(d.session.DBQS_Num, 0);
  std::vector<Frame> sent = TakeSent(d);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][3], 19);
  EXPECT_EQ(sent[0][6], 2);
  // Kind 3 marks an emoticon; value 3 carries its id, and the text field stays empty.
  EXPECT_EQ(Value(sent[0], 0), 3);
  EXPECT_EQ(Value(sent[0], 1), 0);
  EXPECT_EQ(Value(sent[0], 3), 12);
  EXPECT_EQ(sent[0][16], 0);
  EXPECT_EQ(ByteCharText(sent[0].data() + 217, 5), QStringLiteral("alice"));

  // Cooldown: 6.999 s later ignored silently, 7.000 s later sent.
  EXPECT_EQ(ClickEmoticon(d, 1, 0, 16999, ports), EmoticonClick::Cooldown);
  EXPECT_TRUE(TakeSent(d).empty());
  // The click refused at 16999 did not renew the stamp: the wait still runs from 10000.
  EXPECT_EQ(ClickEmoticon(d, 1, 0, 17000, ports), EmoticonClick::Sent);
  EXPECT_EQ(TakeSent(d).size(), 1u);

  // An empty slot of page 3 sends nothing but starts the cooldown.
  EXPECT_EQ(ClickEmoticon(d, 3, 5, 30000, ports), EmoticonClick::EmptySlot);
  EXPECT_TRUE(TakeSent(d).empty());
  EXPECT_EQ(d.session.DBQ_click_time, 30000);
  // Slot 0 does hold an emoticon; it is refused because only 6000 ms have passed since the empty
  // slot was clicked.
  EXPECT_EQ(ClickEmoticon(d, 3, 0, 36000, ports), EmoticonClick::Cooldown);

  // With a whisper target the emoticon carries its seat; the prefix goes.
  d.whisper.WhisperPrefix = QStringLiteral("你对Bob说: ");
  d.whisper.WhisperSeat = 4;
  EXPECT_EQ(ClickEmoticon(d, 3, 1, 37000, ports), EmoticonClick::Sent);
  sent = TakeSent(d);
  ASSERT_EQ(sent.size(), 1u);
  // Unlike a phrase, an emoticon takes no box text, so the whisper fields alone decide the target.
  EXPECT_EQ(Value(sent[0], 1), 4);
  EXPECT_EQ(Value(sent[0], 3), 18);
  EXPECT_TRUE(d.whisper.WhisperPrefix.isEmpty());
}

TEST(EmoticonClickTest, MonotonicClockNeverBlocksForLong) {
  ClientData d;
  SeatMe(d);
  FakeEmoticonPorts ports;
  // A click at the clock's very start counts as a stamp.
  EXPECT_EQ(ClickEmoticon(d, 1, 0, 0, ports), EmoticonClick::Sent);
  // A stamp of 0 means that no click was made yet, so a click at time 0 has to leave another mark
  // or this one would be sent.
  EXPECT_EQ(ClickEmoticon(d, 1, 0, 6999, ports), EmoticonClick::Cooldown);
  EXPECT_EQ(ClickEmoticon(d, 1, 0, 7001, ports), EmoticonClick::Sent);
  // Past the 32-bit tick counter's wrap (49.7 days) nothing changes.
  const std::int64_t wrap = std::int64_t{1} << 32;
  // The times must stay 64 bits wide: from wrap - 1000 the 7000 ms end at wrap + 6000, past what
  // 32 bits can hold.
  EXPECT_EQ(ClickEmoticon(d, 1, 0, wrap - 1000, ports), EmoticonClick::Sent);
  EXPECT_EQ(ClickEmoticon(d, 1, 0, wrap + 5999, ports), EmoticonClick::Cooldown);
  EXPECT_EQ(ClickEmoticon(d, 1, 0, wrap + 6000, ports), EmoticonClick::Sent);
  // Leaving the table forgets the stamp.
  d.session.DBQ_click_time = 0;
  // Just 1 ms after the last one sent, so it goes through only because the stamp was cleared.
  EXPECT_EQ(ClickEmoticon(d, 1, 0, wrap + 6001, ports), EmoticonClick::Sent);
}

}  // namespace
}  // namespace mj
