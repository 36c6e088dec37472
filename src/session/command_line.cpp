/*
 * Splits the '$'-separated command line into typed fields, checks them and copies the result into
 * the shared records. ParseCommandLine goes from left to right and stops at the first bad field,
 * reporting its number; the port and single-byte checks wait until the loop is done. The helpers
 * return nothing for a text that does not convert, and Store then leaves the target as it was.
 * ApplyCommandLine checks nothing itself, so it should be given only the arguments of a parse
 * without error.
 */
#include "session/command_line.h"

#include "session/client_data.h"
#include "session/text.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace mj {

namespace {

// Compared with the ASCII range because QChar::isDigit would also accept the digits of other
// scripts.
bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool AllDigits(QStringView s) { return !s.isEmpty() && std::all_of(s.begin(), s.end(), IsAsciiDigit); }

// A whole number with an optional sign, blanks around it allowed, within
// [lo, hi]; nothing otherwise.
std::optional<long> WholeNumber(QStringView field, long lo, long hi) {
  QStringView s = field.trimmed();
  bool negative = false;
  if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
    negative = s.front() == u'-';
    s = s.sliced(1);
  }
  if (!AllDigits(s)) {
    return std::nullopt;
  }
  // Leading zeros are dropped so that padding does not count against the length limit; one digit
  // is kept, so "000" still reads 0.
  while (s.size() > 1 && s.front() == u'0') {
    s = s.sliced(1);
  }
  if (s.size() > 10) {
    return std::nullopt;
  }
  const long v = (negative ? -1 : 1) * s.toLong();
  if (v < lo || v > hi) {
    return std::nullopt;
  }
  return v;
}

std::optional<std::int16_t> Int16Field(QStringView field) {
  const auto v = WholeNumber(field, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
  if (!v) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(*v);
}

// Ports are unsigned: 0..65535, no sign.
std::optional<std::uint16_t> PortField(QStringView field) {
  const QStringView s = field.trimmed();
  // WholeNumber would accept a sign, so "+80" and "-0" have to be refused here.
  if (s.startsWith(u'-') || s.startsWith(u'+')) {
    return std::nullopt;
  }
  const auto v = WholeNumber(s, 0, std::numeric_limits<std::uint16_t>::max());
  if (!v) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(*v);
}

// The numeric value of the leading part of a text (blanks, a sign, digits
// and a fraction); 0 when it does not start with a number.
double LeadingValue(QStringView field) {
  QStringView s = field.trimmed();
  // n grows over the longest numeric start: "1abc" gives 1, "2.5x" gives 2.5. An exponent is not
  // part of it, so "1e5" gives 1. A lone sign or an empty text fails to convert and gives 0.
  qsizetype n = 0;
  if (n < s.size() && (s.at(n) == u'-' || s.at(n) == u'+')) {
    ++n;
  }
  while (n < s.size() && IsAsciiDigit(s.at(n))) {
    ++n;
  }
  if (n < s.size() && s.at(n) == u'.') {
    ++n;
    while (n < s.size() && IsAsciiDigit(s.at(n))) {
      ++n;
    }
  }
  bool ok = false;
  const double v = s.first(n).toDouble(&ok);
  return ok ? v : 0.0;
}

// The watching number: digits only, blanks around them allowed.
std::optional<double> WatchNumber(QStringView text) {
  const QStringView s = text.trimmed();
  if (!AllDigits(s)) {
    return std::nullopt;
  }
  return s.toDouble();
}

// Stores a converted field; false when it did not convert.
template <typename T>
bool Store(const std::optional<T> &v, T &out) {
  if (!v) {
    return false;
  }
  out = *v;
  return true;
}

std::optional<std::uint8_t> ByteLength(const QString &s) {
  // The length is later held in one byte, so 255 characters pass and 256 are refused.
  if (s.size() > 255) {
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(s.size());
}

}  // namespace

CommandLineResult ParseCommandLine(QStringView line) {
  CommandLineResult r;
  CommandLine &a = r.args;
  // Returns a copy of the result, with the fields read before the error still filled in.
  auto fail = [&r](CommandLineError e, int field) {
    r.error = e;
    r.field = field;
    return r;
  };

  QStringView rest = line.trimmed();
  if (rest.isEmpty()) {
    return fail(CommandLineError::Empty, 0);
  }
  // The end of the trimmed line decides the mode: a closing '$' means playing (0), anything else
  // after the last '$' means watching (-1). This must be known before field 5 is reached.
  a.IsWatching = rest.endsWith(u'$') ? 0 : -1;

  for (int k = 1; k <= kCommandLineFields; ++k) {
    const qsizetype i = rest.indexOf(u'$');
    // Only text closed by a '$' counts as a field: "a$b$c" has two, and c stays in rest. Fields
    // that do not come keep their initial values.
    if (i < 0) {
      break;
    }
    const QStringView field = rest.first(i);
    rest = rest.sliced(i + 1);
    a.fieldCount = k;
    switch (k) {
      case 1:
        a.name = field.toString();
        break;
      case 2:
        a.LoginToken = field.toString();
        break;
      case 3:
        a.ServerIP = field.toString();
        break;
      case 4:
        if (!Store(PortField(field), a.ServerPort)) {
          return fail(CommandLineError::BadNumber, k);
        }
        break;
      case 5:
        a.Location = field.toString();
        if (a.IsWatching != 0) {
          // When watching, all that follows field 5 must be the number:
          // "name$token$host$8000$place$123" gives 123. Further fields would bring a '$' into rest
          // and be refused.
          const auto no = WatchNumber(rest);
          if (!no) {
            return fail(CommandLineError::BadWatchNumber, k);
          }
          a.watchNo = *no;
        }
        break;
      case 6:
        if (!Store(Int16Field(field), a.ProxyType)) {
          return fail(CommandLineError::BadNumber, k);
        }
        break;
      case 7:
        a.ProxyHost = field.toString();
        break;
      case 8:
        if (!Store(PortField(field), a.ProxyPort)) {
          return fail(CommandLineError::BadNumber, k);
        }
        break;
      case 9:
      case 10: {
        const QString text = field.toString();
        const auto len = ByteLength(text);
        if (!len) {
          return fail(CommandLineError::TooLong, k);
        }
        (k == 9 ? a.ProxyUser : a.ProxyPass) = text;
        (k == 9 ? a.ProxyUserLen : a.ProxyPassLen) = *len;
        break;
      }
      case 11:
        // The whole numeric start must equal 1: "1" and "1.0" turn the flag on, "1.5" and "12" do
        // not. Field 12 depends on this flag, so it has to be read after this one.
        a.CaptionFromLobby = LeadingValue(field) == 1.0 ? -1 : 0;
        break;
      case 12:
        if (a.CaptionFromLobby != 0) {
          a.LobbyCaption = field.toString();
        }
        break;
      case 13:
        a.TableCaption = field.toString();
        break;
      case 14:
      case 15:
        if (!Store(Int16Field(field), k == 14 ? a.Prop_swicth : a.PropParam)) {
          return fail(CommandLineError::BadNumber, k);
        }
        break;
      default:
        break;
    }
  }

  // A port of 0 (or none) is refused only where it is used: the server's
  // always, the proxy's only for a SOCKS5 connection.
  if (a.ServerPort == 0) {
    return fail(CommandLineError::ZeroPort, 4);
  }
  if (a.ProxyType == 5 && a.ProxyPort == 0) {
    return fail(CommandLineError::ZeroPort, 8);
  }
  // The login frame carries the name and token one byte per character.
  if (!AllSingleByteCodes(a.name)) {
    return fail(CommandLineError::NameNotSingleByte, 1);
  }
  if (!AllSingleByteCodes(a.LoginToken)) {
    return fail(CommandLineError::TokenNotSingleByte, 2);
  }
  return r;
}

QString FinalLobbyCaption(const CommandLine &args) {
  // The flag alone decides: with it set, an empty lobby caption stays empty and the default is not
  // used.
  return args.CaptionFromLobby != 0 ? args.LobbyCaption : kDefaultLobbyCaption;
}

void ApplyCommandLine(ClientData &d, const CommandLine &args) {
  d.custom[0].name = args.name;
  d.Prop_UserName = args.name;
  d.LoginToken = args.LoginToken;
  d.ServerIP = args.ServerIP;
  d.ServerPort = args.ServerPort;
  d.ProxyType = args.ProxyType;
  d.ProxyHost = args.ProxyHost;
  d.ProxyPort = args.ProxyPort;
  d.ProxyUser = args.ProxyUser;
  d.ProxyUserLen = args.ProxyUserLen;
  d.ProxyPass = args.ProxyPass;
  d.ProxyPassLen = args.ProxyPassLen;
  d.CaptionFromLobby = args.CaptionFromLobby;
  d.LobbyCaption = args.LobbyCaption;
  d.TableCaption = args.TableCaption;
  d.Prop_swicth = args.Prop_swicth;
  d.PropParam = args.PropParam;
  d.IsWatching = args.IsWatching;
  // For a player the profile's watch number is left as it was, not set to 0.
  if (args.IsWatching != 0) {
    d.Detail[0].watchNo = args.watchNo;
  }
}

int LocationFontSize(double scaleX, int currentSize, qsizetype captionLength) {
  // At scale 0.8 a caption of 12 characters gets 10 - 2 = 8; at scale 1.0 a current size of 14
  // stays 14 for up to 10 characters and becomes 12 beyond. Feeding the result back in as
  // currentSize would take off another 2 each time for a long caption at full scale.
  int size = scaleX < 1.0 ? 10 : currentSize;
  if (captionLength > 10) size -= 2;
  return size;
}

}  // namespace mj
