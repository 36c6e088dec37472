// The lobby's command line: up to 15 fields, each closed by "$", or a
// watching line (five fields and the number of the player to watch).
#pragma once

#include <QString>
#include <cstdint>

namespace mj {

struct ClientData;

// The lobby window's caption unless the command line names another.
inline const QString kDefaultLobbyCaption = QStringLiteral("墨禾山庄");

constexpr int kCommandLineFields = 15;

// The fields as read; flags are -1 (true) or 0 (false).
struct CommandLine {
  QString name;                  // 1: account name
  QString LoginToken;            // 2
  QString ServerIP;              // 3
  std::uint16_t ServerPort = 0;  // 4
  QString Location;              // 5: room caption
  std::int16_t ProxyType = 0;    // 6: 0 direct, 5 SOCKS5
  QString ProxyHost;             // 7
  std::uint16_t ProxyPort = 0;   // 8
  QString ProxyUser;             // 9
  std::uint8_t ProxyUserLen = 0;
  QString ProxyPass;  // 10
  std::uint8_t ProxyPassLen = 0;
  std::int16_t CaptionFromLobby = 0;  // 11: set when the field's value is 1
  QString LobbyCaption;               // 12: kept only when CaptionFromLobby
  QString TableCaption;               // 13
  std::int16_t Prop_swicth = 0;       // 14
  std::int16_t PropParam = 0;         // 15
  std::int16_t IsWatching = 0;        // the line does not end with "$"
  double watchNo = 0;                 // a watching line's number
  int fieldCount = 0;                 // fields found
};

enum class CommandLineError {
  None,
  Empty,               // nothing after trimming: not started by the lobby
  BadNumber,           // a number field present but empty, not a number or out of range
  ZeroPort,            // the server port, or the SOCKS5 proxy's port, is 0
  TooLong,             // proxy user name or password over 255 characters
  BadWatchNumber,      // the watching number is not a number
  NameNotSingleByte,   // an account name character without a single-byte code
  TokenNotSingleByte,  // the same in the login token
};

struct CommandLineResult {
  CommandLine args;  // on an error: the fields read before it
  CommandLineError error = CommandLineError::None;
  int field = 0;  // the field (1..15) of the error, 0 for the whole line
  bool ok() const { return error == CommandLineError::None; }
};

// Reads a command line. Reading stops at the first field that fails; the
// fields read before it stay in the result, so that the error path can find
// the lobby window by a caption already read.
CommandLineResult ParseCommandLine(QStringView line);

// The lobby caption once start-up has run: field 12 when the caption switch
// is set, otherwise the default.
QString FinalLobbyCaption(const CommandLine &args);

// Stores the fields where the client keeps them (the account name in
// custom[0] and Prop_UserName, the watching number in Detail[0]); the room
// caption is shown by the caller.
void ApplyCommandLine(ClientData &d, const CommandLine &args);

// The room caption label's font size: 10 points on a small screen (scale
// below 1), else its current size; 2 points less for a caption of more than
// 10 characters.
int LocationFontSize(double scaleX, int currentSize, qsizetype captionLength);

}  // namespace mj
