/*
 * Feeds start-up lines of fields separated by '$' to ParseCommandLine and checks the error, the
 * field it names and the values read. A line with nothing behind its last '$' describes a seated
 * player; text there is the number of a watched table and turns the client into a watcher. The
 * tests then follow the result onward: FinalLobbyCaption picks the caption to use, and
 * ApplyCommandLine copies the arguments into ClientData. The last test covers LocationFontSize by
 * itself.
 */
#include "session/command_line.h"

#include "session/client_data.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

namespace mj {
namespace {

QString U(const char *utf8) { return QString::fromUtf8(utf8); }

// The full seated line with one field replaced (fields count from 1).
QString LineWith(int field, const QString &value) {
  // The line ends in '$', so the split gives 15 fields and an empty 16th piece, and the join puts
  // the closing '$' back. Without that piece the last field would stand behind the last '$' and
  // read as a watching number. A value must hold no '$' itself, or the later fields shift.
  QStringList f = U("a$b$1.2.3.4$3000$Room$0$p$0$u$w$1$Lobby$Title$1$2$").split(u'$');
  f[field - 1] = value;
  return f.join(u'$');
}

// fieldCount equals the number of '$' in the line, 15 here. Flags use -1 for true, so the "1" in
// field 11 arrives as -1.
TEST(CommandLine, FullSeatedLine) {
  const CommandLineResult r = ParseCommandLine(U("a$b$1.2.3.4$3000$Room$0$p$0$u$w$1$Lobby$Title$1$2$"));
  ASSERT_TRUE(r.ok());
  const CommandLine &a = r.args;
  EXPECT_EQ(a.IsWatching, 0);
  EXPECT_EQ(a.fieldCount, 15);
  EXPECT_EQ(a.name, U("a"));
  EXPECT_EQ(a.LoginToken, U("b"));
  EXPECT_EQ(a.ServerIP, U("1.2.3.4"));
  EXPECT_EQ(a.ServerPort, 3000);
  EXPECT_EQ(a.Location, U("Room"));
  EXPECT_EQ(a.ProxyType, 0);
  EXPECT_EQ(a.ProxyHost, U("p"));
  EXPECT_EQ(a.ProxyPort, 0);  // unused on a direct connection
  EXPECT_EQ(a.ProxyUser, U("u"));
  EXPECT_EQ(a.ProxyUserLen, 1);
  EXPECT_EQ(a.ProxyPass, U("w"));
  EXPECT_EQ(a.ProxyPassLen, 1);
  EXPECT_EQ(a.CaptionFromLobby, -1);
  EXPECT_EQ(a.LobbyCaption, U("Lobby"));
  EXPECT_EQ(a.TableCaption, U("Title"));
  EXPECT_EQ(a.Prop_swicth, 1);
  EXPECT_EQ(a.PropParam, 2);
  EXPECT_EQ(FinalLobbyCaption(a), U("Lobby"));
}

// With the switch off, field 12 is still consumed but its "Lobby" is dropped, so the title behind
// it keeps its place and FinalLobbyCaption falls back to the fixed caption.
TEST(CommandLine, CaptionSwitchOff) {
  const CommandLineResult r = ParseCommandLine(LineWith(11, U("0")));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.args.CaptionFromLobby, 0);
  EXPECT_EQ(r.args.LobbyCaption, QString());
  EXPECT_EQ(FinalLobbyCaption(r.args), U("墨禾山庄"));
  EXPECT_EQ(r.args.TableCaption, U("Title"));
}

// The flag is set when the number at the front of the field equals 1 exactly: "1abc" and "1.0" set
// it, "10" and "1.5" do not. Text that is no number just clears the flag; unlike the other numeric
// fields, this one never fails the line.
TEST(CommandLine, CaptionSwitchReadsTheLeadingNumber) {
  struct Case {
    const char *field;
    std::int16_t flag;
  };
  const Case cases[] = {{"1", -1}, {" 1", -1}, {"1abc", -1}, {"1.0", -1}, {"01", -1}, {"+1", -1},
                        {"10", 0}, {"x1", 0},  {"", 0},      {"2", 0},    {"1.5", 0}, {"-1", 0}};
  for (const Case &c : cases) {
    const CommandLineResult r = ParseCommandLine(LineWith(11, U(c.field)));
    ASSERT_TRUE(r.ok()) << c.field;
    EXPECT_EQ(r.args.CaptionFromLobby, c.flag) << c.field;
  }
}

// The 77 behind the last '$' is not counted as a field, so fieldCount is 5.
TEST(CommandLine, WatchingLine) {
  const CommandLineResult r = ParseCommandLine(U("a$b$1.2.3.4$3000$Room$77"));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.args.IsWatching, -1);
  EXPECT_EQ(r.args.watchNo, 77);
  EXPECT_EQ(r.args.fieldCount, 5);
  EXPECT_EQ(r.args.ProxyType, 0);
  EXPECT_EQ(r.args.Location, U("Room"));
  EXPECT_EQ(FinalLobbyCaption(r.args), U("墨禾山庄"));
}

// The blanks around the line must go first: the two at the end would otherwise stand behind the
// last '$', where a watching number is looked for.
TEST(CommandLine, FewerFieldsKeepTheirInitialValues) {
  const CommandLineResult r = ParseCommandLine(U("  a$b$1.2.3.4$3000$Room$5$proxy$1080$  "));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.args.IsWatching, 0);
  EXPECT_EQ(r.args.fieldCount, 8);
  EXPECT_EQ(r.args.ProxyType, 5);
  EXPECT_EQ(r.args.ProxyPort, 1080);
  EXPECT_EQ(r.args.ProxyUser, QString());
  EXPECT_EQ(r.args.Prop_swicth, 0);
  EXPECT_EQ(r.args.CaptionFromLobby, 0);
}

// The field names the place of the error, counted from 1; it is 0 both for a good line and for an
// empty one.
TEST(CommandLine, NumbersAndTheirErrors) {
  struct Case {
    const char *what;
    QString line;
    CommandLineError error;
    int field;
  };
  const auto ok = CommandLineError::None;
  const auto bad = CommandLineError::BadNumber;
  // The server port runs from 1 to 65535, while the proxy type and the props numbers keep to
  // signed 16 bits, so 40000 is a good port but a bad proxy type. A zero proxy port is an error
  // with type 5 only, yet an empty one fails even on a direct connection. The SOCKS5 row that
  // succeeds needs two fields changed, hence the replace after LineWith.
  const Case cases[] = {
      {"empty line", QString(), CommandLineError::Empty, 0},
      {"blank line", U("   "), CommandLineError::Empty, 0},
      {"empty proxy port", LineWith(8, QString()), bad, 8},
      {"server port above 32767", LineWith(4, U("40000")), ok, 0},
      {"server port 65535", LineWith(4, U("65535")), ok, 0},
      {"server port 65536", LineWith(4, U("65536")), bad, 4},
      {"server port with blanks", LineWith(4, U(" 3000 ")), ok, 0},
      {"server port with leading zeros", LineWith(4, U("0000000000003000")), ok, 0},
      {"server port not a number", LineWith(4, U("30a0")), bad, 4},
      {"negative server port", LineWith(4, U("-1")), bad, 4},
      {"server port 0", LineWith(4, U("0")), CommandLineError::ZeroPort, 4},
      {"no server port at all", U("a$b$1.2.3.4$"), CommandLineError::ZeroPort, 4},
      {"watching line without a port", U("a$b$1.2om$77"), CommandLineError::ZeroPort, 4},
      {"empty proxy type", LineWith(6, QString()), bad, 6},
      {"proxy type out of range", LineWith(6, U("40000")), bad, 6},
      {"other proxy type opens nothing but reads", LineWith(6, U("-3")), ok, 0},
      {"SOCKS5 with port 0", LineWith(6, U("5")), CommandLineError::ZeroPort, 8},
      {"SOCKS5 with a port", LineWith(8, U("1080")).replace(U("$0$p$"), U("$5$p$")), ok, 0},
      {"props switch out of range", LineWith(14, U("32768")), bad, 14},
      {"props parameter negative", LineWith(15, U("-32768")), ok, 0},
      {"props parameter not a number", LineWith(15, U("1.5")), bad, 15},
      {"watching number not a number", U("a$b$1.2.3.4$3000$Room$7x"), CommandLineError::BadWatchNumber, 5},
      {"watching line with more fields", U("a$b$1.2.3.4$3000$Room$0$p"), CommandLineError::BadWatchNumber, 5},
      {"proxy user of 256 characters", LineWith(9, QString(256, u'u')), CommandLineError::TooLong, 9},
      {"proxy password of 256 characters", LineWith(10, QString(256, u'w')), CommandLineError::TooLong, 10},
      {"proxy user of 255 characters", LineWith(9, QString(255, u'u')), ok, 0},
      {"double-byte account name", LineWith(1, U("张三")), CommandLineError::NameNotSingleByte, 1},
      {"token character without a code", LineWith(2, U("tök")), CommandLineError::TokenNotSingleByte, 2},
  };
  for (const Case &c : cases) {
    const CommandLineResult r = ParseCommandLine(c.line);
    EXPECT_EQ(r.error, c.error) << c.what;
    EXPECT_EQ(r.field, c.field) << c.what;
  }
}

TEST(CommandLine, ErrorKeepsWhatWasReadBefore) {
  // An error before field 12: no lobby caption is known, the lobby is not touched.
  const CommandLineResult early = ParseCommandLine(LineWith(8, QString()));
  EXPECT_EQ(early.args.LobbyCaption, QString());
  EXPECT_EQ(early.args.ProxyHost, U("p"));
  // An error after field 12: the caption is known, so the lobby can be restored.
  const CommandLineResult late = ParseCommandLine(LineWith(14, U("x")));
  EXPECT_EQ(late.error, CommandLineError::BadNumber);
  EXPECT_EQ(late.args.LobbyCaption, U("Lobby"));
  // The name is field 1, yet its error comes only after later fields were read: the caption from
  // field 12 is there.
  const CommandLineResult name = ParseCommandLine(LineWith(1, U("张三")));
  EXPECT_EQ(name.args.LobbyCaption, U("Lobby"));
  EXPECT_EQ(name.args.ProxyUserLen, 1);
}

TEST(CommandLine, AppliedWhereTheClientKeepsIt) {
  auto d = std::make_unique<ClientData>();
  d->Detail[0].watchNo = 5;
  ApplyCommandLine(*d, ParseCommandLine(U("a$b$1.2.3.4$3000$Room$0$p$0$u$w$1$Lobby$Title$1$2$")).args);
  EXPECT_EQ(d->custom[0].name, U("a"));
  EXPECT_EQ(d->Prop_UserName, U("a"));
  EXPECT_EQ(d->LoginToken, U("b"));
  EXPECT_EQ(d->ServerPort, 3000);
  EXPECT_EQ(d->LobbyCaption, U("Lobby"));
  EXPECT_EQ(d->PropParam, 2);
  EXPECT_EQ(d->IsWatching, 0);
  EXPECT_EQ(d->Detail[0].watchNo, 5);  // only a watching line sets it

  // Applied over the same data, a watching line overwrites the 5 set above. The number is too big
  // for 32 bits, and a double holds it exactly.
  ApplyCommandLine(*d, ParseCommandLine(U("w$t$h$1$R$123456789012")).args);
  EXPECT_EQ(d->IsWatching, -1);
  EXPECT_EQ(d->Detail[0].watchNo, 123456789012.0);
}

}  // namespace
}  // namespace mj

namespace mj {
namespace {

// The step lies between lengths 10 and 11: the longer caption loses 2 from its size, from 10 to 8
// at ratio 0.78125 and from 9 to 7 at 1.0.
TEST(CommandLine, LocationFontFollowsTheScreenAndTheCaptionLength) {
  EXPECT_EQ(LocationFontSize(0.78125, 9, 10), 10);
  EXPECT_EQ(LocationFontSize(0.78125, 9, 11), 8);
  EXPECT_EQ(LocationFontSize(1.0, 9, 10), 9);
  EXPECT_EQ(LocationFontSize(1.0, 9, 11), 7);
}

}  // namespace
}  // namespace mj
