/*
 * Turns the text of a script into a list of steps, or into the first error with its line number.
 * ParseScript joins continued lines, cuts them into words with Tokenize and SplitArgs, and looks
 * the keyword up in StepParsers, whose entries check the words through a LineParser and build the
 * step. Loops are kept on a stack: steps go into the innermost open loop, and "end" wraps them
 * into one step of the level outside. A failing check records its reason in the LineParser and
 * returns false or null up to ParseScript, which then drops the steps read so far.
 */
#include "script.h"

#include "table.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>

namespace mj::standin {

namespace {

// One line cut into words. Double quotes keep blanks and '#' inside a word
// (and are removed); inside them \" and \\ stand for " and \.
bool Tokenize(const QString &line, QStringList *words, QString *error) {
  // inWord is kept apart from cur so that "" counts as a word, though an empty one. Quotes may
  // also open in the middle of a word: titles="a b" is the one word titles=a b.
  QString cur;
  bool inWord = false;
  bool quoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line.at(i);
    if (quoted) {
      // A backslash before another character stands for itself, so "a\b" keeps its backslash.
      if (c == QLatin1Char('\\') && i + 1 < line.size() &&
          (line.at(i + 1) == QLatin1Char('"') || line.at(i + 1) == QLatin1Char('\\'))) {
        cur += line.at(++i);
      } else if (c == QLatin1Char('"')) {
        quoted = false;
      } else {
        cur += c;
      }
      continue;
    }
    // A '#' ends the line even directly after a word: 24#x gives the word 24, which is appended
    // after the loop.
    if (c == QLatin1Char('#')) {
      break;
    }
    if (c.isSpace()) {
      if (inWord) {
        words->append(cur);
        cur.clear();
        inWord = false;
      }
      continue;
    }
    inWord = true;
    if (c == QLatin1Char('"')) {
      quoted = true;
    } else {
      cur += c;
    }
  }
  if (quoted) {
    *error = QStringLiteral("a quoted text is not closed");
    return false;
  }
  if (inWord) {
    words->append(cur);
  }
  return true;
}

// A whole number in decimal or, after 0x, in hexadecimal; optionally negative.
bool ParseNumber(const QString &s, qint64 min, qint64 max, qint64 *out) {
  // The sign is taken off first, so -0x10 is read as magnitude 16 and gives -16.
  QString t = s;
  bool negative = false;
  if (t.startsWith(QLatin1Char('-'))) {
    negative = true;
    t.remove(0, 1);
  }
  bool ok = false;
  quint64 magnitude = 0;
  // The decimal branch asks for a leading digit because toULongLong would also take a plus sign or
  // blanks. Text that fits neither branch leaves ok false and is refused.
  if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    magnitude = t.mid(2).toULongLong(&ok, 16);
  } else if (!t.isEmpty() && t.at(0).isDigit()) {
    magnitude = t.toULongLong(&ok, 10);
  }
  // The limit on the magnitude keeps the cast to qint64 and the negation below from overflowing.
  // The lowest qint64 is therefore refused, as its magnitude is one above the highest.
  if (!ok || magnitude > static_cast<quint64>(std::numeric_limits<qint64>::max())) {
    return false;
  }
  const qint64 v = negative ? -static_cast<qint64>(magnitude) : static_cast<qint64>(magnitude);
  if (v < min || v > max) {
    return false;
  }
  *out = v;
  return true;
}

// The words after the step's keyword: bare words in order, and key=value
// options in order.
struct Args {
  QStringList bare;
  // A list and not a map: repeated keys are kept, and the order matters to fields placed after the
  // previous one (@+).
  QList<std::pair<QString, QString>> options;
};

Args SplitArgs(const QStringList &words) {
  Args a;
  // Starts at 1 because word 0 is the keyword.
  for (qsizetype i = 1; i < words.size(); ++i) {
    // The first '=' divides key and value, so a value may hold further ones. A word that starts
    // with '=' has no key and counts as bare. The quotes are already gone here, so an '=' that was
    // quoted divides as well.
    const qsizetype eq = words[i].indexOf(QLatin1Char('='));
    if (eq > 0) {
      a.options.append({words[i].left(eq), words[i].mid(eq + 1)});
    } else {
      a.bare.append(words[i]);
    }
  }
  return a;
}

// Checks the words of one line. The methods return false, or null where they build a step, once
// something is refused, and the reason is then in error. The caller uses a fresh parser for each
// line, so a reason does not carry over to the next.
class LineParser {
 public:
  // Empty as long as nothing was refused.
  QString error;

  bool Number(const QString &what, const QString &s, qint64 min, qint64 max, qint64 *out) {
    if (ParseNumber(s, min, max, out)) {
      return true;
    }
    return Fail(QStringLiteral("%1 '%2' is not a number from %3 to %4").arg(what, s).arg(min).arg(max));
  }

  // Keeps the first reason, which is the closest to the cause. Returning false lets callers write
  // "return Fail(...)" or "check || Fail(...)".
  bool Fail(const QString &why) {
    if (error.isEmpty()) {
      error = why;
    }
    return false;
  }

  bool Int(const QString &what, const QString &s, int min, int max, int *out) {
    // The bounds are ints, so a value that passes Number fits the cast below.
    qint64 v = 0;
    if (!Number(what, s, min, max, &v)) {
      return false;
    }
    *out = static_cast<int>(v);
    return true;
  }

  // In milliseconds, from 0 to one day (24 * 3600 * 1000 = 86400000).
  bool Timeout(const QString &s, int *out) { return Int(QStringLiteral("timeout"), s, 0, 86400000, out); }

  // A list of numbers separated by commas.
  bool NumberList(const QString &what, const QString &s, qint64 min, qint64 max, QList<qint64> *out) {
    // Empty parts are kept by split and refused by Number, so "1,,2" and an empty text both fail,
    // and a list that succeeds has at least one number. After a failure, out may hold the numbers
    // read before it.
    for (const QString &part : s.split(QLatin1Char(','))) {
      qint64 v = 0;
      if (!Number(what, part, min, max, &v)) {
        return false;
      }
      out->append(v);
    }
    return true;
  }

  // Shared by the tag= option and the tag step. The words echo and held set just a source, since
  // the bytes are not known while the script is read; two numbers such as 12,34 become the literal
  // bytes.
  bool Tag(const QString &s, ByteField *f) {
    f->offset = wire_at::kTag;
    if (s == QLatin1String("echo")) {
      f->source = ByteField::Source::ClientTag;
      return true;
    }
    if (s == QLatin1String("held")) {
      f->source = ByteField::Source::HeldTag;
      return true;
    }
    QList<qint64> b;
    if (!NumberList(QStringLiteral("tag byte"), s, 0, 255, &b)) {
      return false;
    }
    if (b.size() != 2) {
      return Fail(QStringLiteral("a tag is two bytes, 'echo' or 'held'"));
    }
    f->literal.append(static_cast<char>(b[0]));
    f->literal.append(static_cast<char>(b[1]));
    return true;
  }

  // The bytes of "@OFF=<form>".
  bool Payload(const QString &key, const QString &form, bool checking, ByteField *f) {
    // "@+N" counts from the end of the previous field, "@N" from the start of the frame. The key
    // is cut after two characters or one to get at N.
    f->relative = key.startsWith(QLatin1String("@+"));
    if (f->relative && checking) {
      return Fail(QStringLiteral("%1: offsets after the previous field are for send only").arg(key));
    }
    if (!Int(QStringLiteral("offset"), key.mid(f->relative ? 2 : 1), 0, kFrameLen - 1, &f->offset)) {
      return false;
    }
    // The form is split at its first colon, so text:a:b gives the text a:b. Without a colon the
    // whole form is a list of byte values, as in @20=1,2,255.
    const qsizetype colon = form.indexOf(QLatin1Char(':'));
    const QString kind = colon < 0 ? QString() : form.left(colon);
    const QString rest = colon < 0 ? form : form.mid(colon + 1);
    if (kind.isEmpty()) {
      QList<qint64> b;
      if (!NumberList(QStringLiteral("byte"), rest, 0, 255, &b)) {
        return false;
      }
      for (qint64 v : b) {
        f->literal.append(static_cast<char>(v));
      }
    } else if (kind == QLatin1String("hex")) {
      // Checked before the conversion because QByteArray::fromHex skips characters that are not
      // hex digits and would give fewer bytes without an error.
      if (rest.size() % 2 != 0 || rest.isEmpty() ||
          !std::all_of(rest.begin(), rest.end(), [](QChar c) { return std::isxdigit(c.toLatin1()) != 0; })) {
        return Fail(QStringLiteral("'%1' is not an even number of hex digits").arg(rest));
      }
      f->literal = QByteArray::fromHex(rest.toLatin1());
    } else if (kind == QLatin1String("gbk") || kind == QLatin1String("text")) {
      // Both conversions return no value when a character cannot be stored, and that becomes an
      // error here, not a replacement character.
      const auto bytes = kind == QLatin1String("gbk") ? GbkText(rest) : ByteText(rest);
      if (!bytes) {
        return Fail(kind == QLatin1String("gbk") ? QStringLiteral("'%1' has a character without a GBK code").arg(rest)
                                                 : QStringLiteral("'%1' has a character above 255").arg(rest));
      }
      f->literal = *bytes;
    } else if (kind == QLatin1String("u16be")) {
      qint64 v = 0;
      if (!Number(kind, rest, 0, 0xFFFF, &v)) {
        return false;
      }
      f->literal = BigEndian16(static_cast<int>(v));
    } else if (kind == QLatin1String("u16le")) {
      qint64 v = 0;
      if (!Number(kind, rest, 0, 0xFFFF, &v)) {
        return false;
      }
      f->literal = LittleEndian(static_cast<quint64>(v), 2);
    } else if (kind == QLatin1String("url") || kind == QLatin1String("md5")) {
      // These two keep a file name in place of bytes; the field is marked with its source and
      // filled in later, so there is nothing to compare with in an expect.
      if (checking) {
        return Fail(QStringLiteral("%1: is for send only").arg(kind));
      }
      const auto name = ByteText(rest);
      if (!name || name->isEmpty() || name->contains('/') || name->contains('\\')) {
        return Fail(QStringLiteral("'%1' is not a plain file name").arg(rest));
      }
      f->source = kind == QLatin1String("url") ? ByteField::Source::ServedUrl : ByteField::Source::ServedMd5;
      f->name = rest;
    } else if (kind == QLatin1String("u32le") || kind == QLatin1String("u64le")) {
      const bool wide = kind == QLatin1String("u64le");
      qint64 v = 0;
      // The upper end for u64le is that of qint64, since ParseNumber works with signed numbers;
      // the top half of the unsigned range cannot be written in this form.
      if (!Number(kind, rest, 0, wide ? std::numeric_limits<qint64>::max() : 0xFFFFFFFFLL, &v)) {
        return false;
      }
      f->literal = LittleEndian(static_cast<quint64>(v), wide ? 8 : 4);
    } else if (kind == QLatin1String("zeros")) {
      int n = 0;
      if (!Int(kind, rest, 1, kFrameLen, &n)) {
        return false;
      }
      f->literal = QByteArray(n, '\0');
    } else if (kind == QLatin1String("recv")) {
      QList<qint64> r;
      if (!NumberList(kind, rest, 0, kFrameLen, &r)) {
        return false;
      }
      // Length 0 is refused, and offset plus length may reach the end of the frame exactly. Each
      // number is at most kFrameLen by now, so the sum cannot overflow.
      if (r.size() != 2 || r[1] < 1 || r[0] + r[1] > kFrameLen) {
        return Fail(QStringLiteral("recv:OFFSET,LENGTH must lie inside the frame"));
      }
      f->source = ByteField::Source::LastExpected;
      f->from = static_cast<int>(r[0]);
      f->length = static_cast<int>(r[1]);
    } else {
      return Fail(QStringLiteral("unknown byte form '%1:'").arg(kind));
    }
    // Catches forms that are well made but empty, such as "text:" with nothing after the colon.
    if (f->Length() == 0) {
      return Fail(QStringLiteral("%1 gives no bytes").arg(key));
    }
    // An absolute field may end exactly at the frame's end: zeros:4 placed two bytes before the
    // end is refused as running 2 bytes past it. For a relative field the final place depends on
    // the field before it, so it is not checked here.
    if (!f->relative && f->offset + f->Length() > kFrameLen) {
      return Fail(QStringLiteral("%1 runs %2 bytes past the end of the frame")
                      .arg(key)
                      .arg(f->offset + f->Length() - kFrameLen));
    }
    return true;
  }

  // The header and payload options shared by send and expect. 'checking'
  // allows '*' for a value that is not compared.
  bool FrameOption(const QString &key, const QString &value, bool checking, std::vector<ByteField> *out,
                   bool *tagGiven) {
    // Header bytes that take one number from 0 to 255, by option name.
    static const QHash<QString, int> kHeaderBytes = {
        {QStringLiteral("res1"), wire_at::kRes1}, {QStringLiteral("seat"), wire_at::kSeat},
        {QStringLiteral("aux"), wire_at::kAux}};
    ByteField f;
    if (kHeaderBytes.contains(key)) {
      qint64 v = 0;
      if (!Number(key, value, 0, 255, &v)) {
        return false;
      }
      f.offset = kHeaderBytes.value(key);
      f.literal = QByteArray(1, static_cast<char>(v));
    } else if (key == QLatin1String("v")) {
      // Gives up to four fields of its own and returns without the push at the end, which serves
      // the options that make one field.
      const QStringList parts = value.split(QLatin1Char(','));
      if (parts.size() != 4) {
        return Fail(QStringLiteral("v= takes four values"));
      }
      for (int i = 0; i < 4; ++i) {
        // A skipped value leaves no field, so nothing is compared there: v=1,*,3,4 gives three
        // fields, at kValue0, kValue0 + 4 and kValue0 + 6. In a send the '*' falls through to
        // Number and is refused.
        if (checking && parts[i] == QLatin1String("*")) {
          continue;
        }
        qint64 v = 0;
        // The range covers signed and unsigned 16-bit numbers, so a value can be written either
        // way.
        if (!Number(QStringLiteral("value"), parts[i], -32768, 65535, &v)) {
          return false;
        }
        ByteField vf;
        vf.offset = wire_at::kValue0 + 2 * i;
        vf.literal = BigEndian16(static_cast<int>(v));
        out->push_back(vf);
      }
      return true;
    } else if (key == QLatin1String("tag")) {
      if (!Tag(value, &f)) {
        return false;
      }
      *tagGiven = true;
    } else if (key.startsWith(QLatin1Char('@'))) {
      if (!Payload(key, value, checking, &f)) {
        return false;
      }
    } else {
      return Fail(QStringLiteral("unknown option '%1'").arg(key));
    }
    out->push_back(f);
    return true;
  }

  bool NoBare(const Args &a) {
    return a.bare.isEmpty() || Fail(QStringLiteral("unexpected word '%1'").arg(a.bare.first()));
  }

  // Only "timeout=" among the options.
  bool TimeoutOnly(const Args &a, int *timeoutMs) {
    // Without a timeout option the caller's default stays in timeoutMs.
    for (const auto &[k, v] : a.options) {
      if (k != QLatin1String("timeout")) {
        return Fail(QStringLiteral("unknown option '%1'").arg(k));
      }
      if (!Timeout(v, timeoutMs)) {
        return false;
      }
    }
    return true;
  }

  bool SeatBit(const QString &what, const QString &s, int *out) {
    // Int limits the range to 1..8; SeatIndex then turns down the numbers between that are not a
    // single seat's bit, such as 3.
    if (!Int(what, s, 1, 8, out)) {
      return false;
    }
    return TableEngine::SeatIndex(*out) >= 0 || Fail(QStringLiteral("%1 must be a seat bit: 1, 2, 4 or 8").arg(what));
  }

  // Four level titles, seats 1, 2, 4 and 8: each one to eight characters
  // of two bytes in GBK, as the settlement's cells hold them.
  bool Titles(const QString &s, std::array<QString, 4> *out) {
    const QStringList parts = s.split(QLatin1Char(','));
    if (parts.size() != 4) {
      return Fail(QStringLiteral("titles= takes four titles, seats 1, 2, 4 and 8"));
    }
    for (qsizetype i = 0; i < 4; ++i) {
      const QString &t = parts[i];
      const std::optional<QByteArray> gbk = GbkText(t);
      // The size comparison turns down single-byte characters: "ab" is 2 bytes in GBK where 4 are
      // asked for.
      if (t.isEmpty() || t.size() > 8 || !gbk || gbk->size() != 2 * t.size()) {
        return Fail(QStringLiteral("title '%1' is not one to eight double-byte characters").arg(t));
      }
      (*out)[static_cast<std::size_t>(i)] = t;
    }
    return true;
  }

  // The wall front to tail: 108 tile codes as numbers or as hex: digits.
  bool Wall(const QString &s, std::vector<int> *out) {
    if (s.startsWith(QLatin1String("hex:"))) {
      const QString digits = s.mid(4);
      // Two digits for each tile. The digits are checked first, since fromHex would skip others
      // and shorten the wall.
      if (digits.size() != 2 * kWallSize ||
          !std::all_of(digits.begin(), digits.end(), [](QChar c) { return std::isxdigit(c.toLatin1()) != 0; })) {
        return Fail(QStringLiteral("wall=hex: takes %1 hex digits").arg(2 * kWallSize));
      }
      for (char b : QByteArray::fromHex(digits.toLatin1())) {
        // Through uint8_t, because char may be signed and codes from 0x80 up would turn negative.
        out->push_back(static_cast<std::uint8_t>(b));
      }
    } else {
      QList<qint64> codes;
      if (!NumberList(QStringLiteral("tile"), s, 0, 255, &codes)) {
        return false;
      }
      for (qint64 c : codes) {
        out->push_back(static_cast<int>(c));
      }
    }
    // Both ways of writing the wall meet here, so the count and the faces are checked once for
    // either.
    return IsFullWall(*out) ||
           Fail(QStringLiteral("the wall must hold the %1 tiles, four of each face, once each").arg(kWallSize));
  }

  // play [seed=N] [wall=...] [seat=B] [banker=B] [secs=S] [countdown=0|1] [reseat=0|1] [rounds=N] [pace=MS] [answer=MS] [continue=MS] [gap=MS] [timeout=MS] [resume=N] [hold=N] [titles=T1,T2,T4,T8]
  std::unique_ptr<Step> Play(int line, const Args &a) {
    if (!NoBare(a)) {
      return nullptr;
    }
    // Options that are not given keep the defaults of these two structs. What is dealt goes into
    // options, the delays and the draw or claim counts into timing.
    TableOptions options;
    PlayTiming timing;
    for (const auto &[k, v] : a.options) {
      qint64 seed = 0;
      // Starts false and is set by each branch, the unknown option included, so one test after the
      // chain covers them all.
      bool ok = false;
      if (k == QLatin1String("seed")) {
        ok = Number(k, v, 0, std::numeric_limits<qint64>::max(), &seed);
        options.seed = static_cast<std::uint64_t>(seed);
      } else if (k == QLatin1String("wall")) {
        ok = Wall(v, &options.wall);
      } else if (k == QLatin1String("seat")) {
        ok = SeatBit(k, v, &options.clientSeat);
      } else if (k == QLatin1String("banker")) {
        ok = SeatBit(k, v, &options.banker);
      } else if (k == QLatin1String("secs")) {
        ok = Int(k, v, 1, 255, &options.seconds);
      } else if (k == QLatin1String("countdown")) {
        // Read as a number from 0 to 1 and then turned into the bool, so words such as "yes" are
        // refused.
        int on = 0;
        ok = Int(k, v, 0, 1, &on);
        options.countdown = on != 0;
      } else if (k == QLatin1String("reseat")) {
        int on = 0;
        ok = Int(k, v, 0, 1, &on);
        options.reseat = on != 0;
      } else if (k == QLatin1String("rounds")) {
        ok = Int(k, v, 1, 1000, &options.rounds);
      } else if (k == QLatin1String("pace")) {
        ok = Int(k, v, 0, 60000, &timing.paceMs);
      } else if (k == QLatin1String("continue")) {
        ok = Int(k, v, 1, 86400000, &timing.continueMs);
      } else if (k == QLatin1String("answer")) {
        ok = Int(k, v, 1, 86400000, &timing.answerMs);
      } else if (k == QLatin1String("gap")) {
        ok = Int(k, v, 0, 1000, &timing.tickGapMs);
      } else if (k == QLatin1String("timeout")) {
        ok = Timeout(v, &timing.timeoutMs);
      } else if (k == QLatin1String("resume")) {
        ok = Int(k, v, 1, 1000, &timing.resumeAtDraw);
      } else if (k == QLatin1String("hold")) {
        ok = Int(k, v, 1, 1000, &timing.holdAfterClaim);
      } else if (k == QLatin1String("titles")) {
        ok = Titles(v, &options.titles);
      } else {
        ok = Fail(QStringLiteral("unknown option '%1'").arg(k));
      }
      if (!ok) {
        return nullptr;
      }
    }
    return MakePlay(line, options, timing);
  }

  // send CMD ... / expect CMD ...
  std::unique_ptr<Step> Frame(int line, const Args &a, bool checking) {
    // Send and expect differ in the options they allow and in the step built at the end; the
    // command and the frame fields are read the same way.
    if (a.bare.size() != 1) {
      Fail(QStringLiteral("give one command number"));
      return nullptr;
    }
    int cmd = 0;
    if (!Int(QStringLiteral("command"), a.bare[0], 0, 65535, &cmd)) {
      return nullptr;
    }
    std::vector<ByteField> fields;
    bool tagGiven = false;
    int timeoutMs = kDefaultTimeoutMs;
    // A send goes out whole unless cut= shortens it.
    int length = kFrameLen;
    for (const auto &[k, v] : a.options) {
      // Stays 0 unless this option is cut=, whose lowest value is 1, so the test below can tell
      // whether it was given.
      qint64 cut = 0;
      // timeout belongs to expect and cut to send. Used with the other one, the option falls
      // through to FrameOption, which reports it as unknown.
      const bool ok = checking && k == QLatin1String("timeout") ? Timeout(v, &timeoutMs)
                      : !checking && k == QLatin1String("cut")
                          ? Number(QStringLiteral("cut"), v, 1, kFrameLen - 1, &cut)
                          : FrameOption(k, v, checking, &fields, &tagGiven);
      if (!ok) {
        return nullptr;
      }
      if (cut > 0) {
        length = static_cast<int>(cut);
      }
    }
    // tagGiven goes to the send step so that it can tell a tag written on the line from none.
    return checking ? MakeExpect(line, cmd, std::move(fields), timeoutMs)
                    : MakeSend(line, cmd, std::move(fields), tagGiven, length);
  }
};

using StepParser = std::function<std::unique_ptr<Step>(LineParser &, int line, const Args &)>;

// The steps that stand on one line. 'loop' and 'end' are handled by
// ParseScript itself.
const QHash<QString, StepParser> &StepParsers() {
  // Built on the first call and shared afterwards. An entry returns null for a line it refuses,
  // normally with the reason left in the LineParser. A new one-line step needs just an entry here.
  static const QHash<QString, StepParser> parsers = {
      {QStringLiteral("accept"),
       [](LineParser &p, int line, const Args &a) -> std::unique_ptr<Step> {
         int t = kDefaultTimeoutMs;
         // t is read after both checks have run, so it holds the line's timeout or, without one,
         // the default.
         return p.NoBare(a) && p.TimeoutOnly(a, &t) ? MakeAccept(line, t) : nullptr;
       }},
      {QStringLiteral("close"),
       [](LineParser &p, int line, const Args &a) -> std::unique_ptr<Step> {
         if (!a.bare.isEmpty() || !a.options.isEmpty()) {
           p.Fail(QStringLiteral("close takes nothing"));
           return nullptr;
         }
         return MakeClose(line);
       }},
      {QStringLiteral("expect"),
       [](LineParser &p, int line, const Args &a) { return p.Frame(line, a, true); }},
      {QStringLiteral("play"), [](LineParser &p, int line, const Args &a) { return p.Play(line, a); }},
      {QStringLiteral("may-leave"),
       [](LineParser &p, int line, const Args &a) -> std::unique_ptr<Step> {
         int t = kDefaultTimeoutMs;
         return p.NoBare(a) && p.TimeoutOnly(a, &t) ? MakeMayLeave(line, t) : nullptr;
       }},
      {QStringLiteral("send"),
       [](LineParser &p, int line, const Args &a) { return p.Frame(line, a, false); }},
      {QStringLiteral("expect-close"),
       [](LineParser &p, int line, const Args &a) -> std::unique_ptr<Step> {
         int t = kDefaultTimeoutMs;
         return p.NoBare(a) && p.TimeoutOnly(a, &t) ? MakeExpectClose(line, t) : nullptr;
       }},
      {QStringLiteral("tag"),
       [](LineParser &p, int line, const Args &a) -> std::unique_ptr<Step> {
         if (a.bare.size() != 1 || !a.options.isEmpty()) {
           p.Fail(QStringLiteral("tag takes two bytes (tag 12,34) or 'echo'"));
           return nullptr;
         }
         ByteField f;
         if (!p.Tag(a.bare[0], &f)) {
           return nullptr;
         }
         // Tag also accepts "held", which has a meaning for a single frame's tag= but not for this
         // step, so it is turned down here with the step's own message.
         if (f.source == ByteField::Source::HeldTag) {
           p.Fail(QStringLiteral("tag takes two bytes (tag 12,34) or 'echo'"));
           return nullptr;
         }
         if (f.source == ByteField::Source::ClientTag) {
           // No value stands for echo: the step is told to use the client's tag and not fixed
           // bytes.
           return MakeTag(line, std::nullopt);
         }
         // Tag has made sure that a literal tag has exactly two bytes, so both indexes exist.
         return MakeTag(line, TagBytes{static_cast<std::uint8_t>(f.literal[0]), static_cast<std::uint8_t>(f.literal[1])});
       }},
      {QStringLiteral("ignore"),
       [](LineParser &p, int line, const Args &a) -> std::unique_ptr<Step> {
         if (a.bare.size() != 1 || !a.options.isEmpty()) {
           p.Fail(QStringLiteral("ignore takes commands (ignore 24,19) or 'none'"));
           return nullptr;
         }
         // Stays empty for "none". Commands listed twice are stored once.
         QSet<int> cmds;
         if (a.bare[0] != QLatin1String("none")) {
           QList<qint64> list;
           if (!p.NumberList(QStringLiteral("command"), a.bare[0], 0, 65535, &list)) {
             return nullptr;
           }
           for (qint64 c : list) {
             cmds.insert(static_cast<int>(c));
           }
         }
         return MakeIgnore(line, std::move(cmds));
       }},
      {QStringLiteral("wait"),
       [](LineParser &p, int line, const Args &a) -> std::unique_ptr<Step> {
         int ms = 0;
         if (a.bare.size() != 1 || !a.options.isEmpty()) {
           p.Fail(QStringLiteral("wait takes a number of ms"));
           return nullptr;
         }
         return p.Int(QStringLiteral("wait"), a.bare[0], 0, 86400000, &ms) ? MakeWait(line, ms) : nullptr;
       }},
  };
  return parsers;
}

// A loop being read: its first line, passes, pause and the steps so far.
struct OpenLoop {
  // Kept so that errors found at "end" or at the end of the text can point to the line the loop
  // began on.
  int line = 0;
  // 0 means endless; a written number starts at 1, so it cannot be mistaken for it.
  int passes = 0;
  // Pause after each pass; 0 when no every= was given.
  int everyMs = 0;
  StepList body;
};

}  // namespace

ParsedScript ParseScript(const QString &text) {
  ParsedScript out;
  // The loops not yet closed, outermost first; "end" belongs to the last one.
  std::vector<OpenLoop> open;
  // Clears the steps, so a failed result holds an error and no half-read script. It moves out
  // away, so the caller has to return at once, as the calls below do.
  auto fail = [&](int line, const QString &why) {
    out.steps.clear();
    out.errorLine = line;
    out.error = why;
    return std::move(out);
  };
  // Asked anew for each step, because the target changes when a loop opens or closes; a kept
  // reference would dangle after open grows or shrinks.
  auto current = [&]() -> StepList & { return open.empty() ? out.steps : open.back().body; };

  const QStringList lines = text.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // Counted from 1 and taken before continued lines are joined, so errors in a joined line name
    // its first line.
    const int lineNo = static_cast<int>(i + 1);
    // A line whose last character is a backslash goes on in the next one.
    QString line = lines[i].trimmed();
    // The backslash becomes a blank, so the last word here and the first one there stay apart.
    // Joining comes before Tokenize, so a comment that ends in a backslash takes the next line
    // with it. On the last line of the text a backslash stays as it is.
    while (line.endsWith(QLatin1Char('\\')) && i + 1 < lines.size()) {
      line.chop(1);
      line += QLatin1Char(' ') + lines[++i].trimmed();
    }
    QStringList words;
    QString error;
    if (!Tokenize(line, &words, &error)) {
      return fail(lineNo, error);
    }
    // Blank lines and lines with just a comment end here.
    if (words.isEmpty()) {
      continue;
    }
    const QString &keyword = words.first();
    const Args args = SplitArgs(words);
    LineParser p;
    if (keyword == QLatin1String("loop")) {
      OpenLoop loop;
      loop.line = lineNo;
      if (args.bare.size() > 1) {
        return fail(lineNo, QStringLiteral("loop takes one number of passes"));
      }
      if (args.bare.size() == 1 && !p.Int(QStringLiteral("passes"), args.bare[0], 1, 1000000, &loop.passes)) {
        return fail(lineNo, p.error);
      }
      for (const auto &[k, v] : args.options) {
        if (k != QLatin1String("every")) {
          return fail(lineNo, QStringLiteral("unknown option '%1'").arg(k));
        }
        if (!p.Int(QStringLiteral("every"), v, 1, 86400000, &loop.everyMs)) {
          return fail(lineNo, p.error);
        }
      }
      // From here on current() is this loop's body, until its "end".
      open.push_back(std::move(loop));
      continue;
    }
    if (keyword == QLatin1String("end")) {
      if (open.empty()) {
        return fail(lineNo, QStringLiteral("end without loop"));
      }
      if (words.size() > 1) {
        return fail(lineNo, QStringLiteral("end takes nothing"));
      }
      // Moved out before the pop, so that current() below is the level around this loop.
      OpenLoop loop = std::move(open.back());
      open.pop_back();
      // Checked before the pause is added, which would otherwise make an empty loop look filled.
      if (loop.body.empty()) {
        return fail(loop.line, QStringLiteral("the loop has no steps"));
      }
      // every= becomes an ordinary wait as the last step of the body, numbered with the line of
      // "end". It has to be there before the CanWait test below, which it is meant to satisfy.
      if (loop.everyMs > 0) {
        loop.body.push_back(MakeWait(lineNo, loop.everyMs));
      }
      auto step = MakeLoop(loop.line, loop.passes, std::move(loop.body));
      // An endless loop whose steps cannot wait would run round without a pause. A counted loop
      // comes to an end and needs no such step.
      if (loop.passes == 0 && !step->CanWait()) {
        return fail(loop.line, QStringLiteral("an endless loop needs every=MS or a step that waits"));
      }
      current().push_back(std::move(step));
      continue;
    }
    const auto &parsers = StepParsers();
    const auto it = parsers.find(keyword);
    if (it == parsers.end()) {
      return fail(lineNo, QStringLiteral("unknown step '%1'").arg(keyword));
    }
    auto step = it.value()(p, lineNo, args);
    // The general text is for a refusal that left no reason.
    if (!step) {
      return fail(lineNo, p.error.isEmpty() ? QStringLiteral("cannot read this step") : p.error);
    }
    current().push_back(std::move(step));
  }
  if (!open.empty()) {
    return fail(open.back().line, QStringLiteral("the loop has no end"));
  }
  return out;
}

}  // namespace mj::standin
