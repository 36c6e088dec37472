#include "session/ini_file.h"

#include "session/regular_file.h"
#include "session/text.h"

#include <QFile>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

Q_LOGGING_CATEGORY(lcIni, "mj.session.ini")

namespace mj {

namespace {

struct IniLine {
  enum class Kind { Other, Section, Key };
  qsizetype begin = 0;    // first byte of the line
  qsizetype textEnd = 0;  // end of the line's text (before "\r\n" or "\n")
  qsizetype end = 0;      // end of the line with its break
  Kind kind = Kind::Other;
  QString name;   // section or key name, trimmed
  QString value;  // a key's value, trimmed
};

bool IsProfileBlank(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

QString TrimProfile(QStringView s) {
  qsizetype b = 0;
  qsizetype e = s.size();
  while (b < e && IsProfileBlank(s.at(b))) {
    ++b;
  }
  while (e > b && IsProfileBlank(s.at(e - 1))) {
    --e;
  }
  return s.sliced(b, e - b).toString();
}

std::vector<IniLine> ParseLines(QByteArrayView content) {
  std::vector<IniLine> lines;
  // Stateless: a line that ends inside a character does not shift the next.
  QStringDecoder dec("GBK", QStringConverter::Flag::Stateless);
  qsizetype pos = 0;
  while (pos < content.size()) {
    IniLine line;
    line.begin = pos;
    const qsizetype nl = content.indexOf('\n', pos);
    line.end = nl < 0 ? content.size() : nl + 1;
    line.textEnd = nl < 0 ? content.size() : nl;
    if (line.textEnd > line.begin && content.at(line.textEnd - 1) == '\r') {
      --line.textEnd;
    }
    pos = line.end;

    QString text = dec.decode(content.sliced(line.begin, line.textEnd - line.begin));
    text.remove(QChar(u'\0'));
    const QString t = TrimProfile(text);
    if (t.startsWith(u'[')) {
      const qsizetype close = t.lastIndexOf(u']');
      if (close > 0) {
        line.kind = IniLine::Kind::Section;
        line.name = TrimProfile(QStringView(t).sliced(1, close - 1));
      }
    } else if (!t.isEmpty()) {
      line.kind = IniLine::Kind::Key;
      const qsizetype eq = t.indexOf(u'=');
      line.name = TrimProfile(eq < 0 ? QStringView(t) : QStringView(t).first(eq));
      if (eq >= 0) {
        line.value = TrimProfile(QStringView(t).sliced(eq + 1));
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

bool SameName(const QString &a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The line range [first, last) of the first section called 'section' (its
// header at first - 1), or first == -1 when there is none.
void FindSection(const std::vector<IniLine> &lines, QStringView section, qsizetype &first, qsizetype &last) {
  first = -1;
  last = -1;
  for (qsizetype i = 0; i < static_cast<qsizetype>(lines.size()); ++i) {
    if (lines[i].kind != IniLine::Kind::Section) {
      continue;
    }
    if (first >= 0) {
      last = i;
      return;
    }
    if (SameName(lines[i].name, section)) {
      first = i + 1;
    }
  }
  if (first >= 0) {
    last = static_cast<qsizetype>(lines.size());
  }
}

qsizetype FindKey(const std::vector<IniLine> &lines, qsizetype first, qsizetype last, QStringView key) {
  for (qsizetype i = first; i < last; ++i) {
    if (lines[i].kind == IniLine::Kind::Key && SameName(lines[i].name, key)) {
      return i;
    }
  }
  return -1;
}

QString StripQuotes(const QString &v) {
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) {
    return v.sliced(1, v.size() - 2);
  }
  return v;
}

// The longest start of v that fits maxBytes in the code page, never half a
// double-byte character.
QString CutToBytes(const QString &v, int maxBytes) {
  int bytes = 0;
  for (qsizetype i = 0; i < v.size();) {
    qsizetype n = 1;
    bytes += static_cast<int>(GbkOfChar(v, i, &n).size());
    if (bytes > maxBytes) {
      return v.first(i);
    }
    i += n;
  }
  return v;
}

// A text written to a line: line breaks become blanks, NULs go.
QString OneLine(QStringView s) {
  QString out = s.toString();
  out.remove(QChar(u'\0'));
  out.replace(u'\r', u' ');
  out.replace(u'\n', u' ');
  return out;
}

QByteArray LineBreakOf(QByteArrayView content) {
  const qsizetype nl = content.indexOf('\n');
  if (nl > 0 && content.at(nl - 1) != '\r') {
    return QByteArray("\n");
  }
  return QByteArray("\r\n");
}

// A stored value as a read returns it: as the profile function leaves it in
// a buffer of blanks, with its terminating NUL: quotes removed, cut to the
// longest value, the buffer trimmed of blanks, then NULs removed. Blanks at
// the value's end stand before the NUL and stay.
QString ReadValue(const QString &stored) {
  QString v = CutToBytes(StripQuotes(stored), kIniValueMaxBytes);
  qsizetype lead = 0;
  while (lead < v.size() && v.at(lead) == u' ') {
    ++lead;
  }
  return v.sliced(lead);
}

}  // namespace

QString IniValue(QByteArrayView content, QStringView section, QStringView key) {
  const std::vector<IniLine> lines = ParseLines(content);
  qsizetype first = 0;
  qsizetype last = 0;
  FindSection(lines, TrimProfile(section), first, last);
  if (first < 0) {
    return QString();
  }
  const qsizetype k = FindKey(lines, first, last, TrimProfile(key));
  if (k < 0) {
    return QString();
  }
  return ReadValue(lines[k].value);
}

IniSection::IniSection(QByteArrayView content, QStringView section) {
  std::vector<IniLine> lines = ParseLines(content);
  qsizetype first = 0;
  qsizetype last = 0;
  FindSection(lines, TrimProfile(section), first, last);
  for (qsizetype i = first; first >= 0 && i < last; ++i) {
    IniLine &line = lines[static_cast<std::size_t>(i)];
    if (line.kind != IniLine::Kind::Key) continue;
    QString folded = line.name.toCaseFolded();
    if (byName_.contains(folded)) continue;
    byName_.insert(std::move(folded), static_cast<qsizetype>(keys_.size()));
    keys_.push_back(Key{std::move(line.name), std::move(line.value)});
  }
}

QString IniSection::Value(QStringView key) const {
  const auto it = byName_.constFind(TrimProfile(key).toCaseFolded());
  return it == byName_.cend() ? QString() : ReadValue(keys_[static_cast<std::size_t>(*it)].value);
}

void IniSection::ForEachKey(const std::function<void(const QString &key)> &f) const {
  for (const Key &k : keys_) f(k.name);
}

QByteArray IniWithValue(QByteArrayView content, QStringView section, QStringView key, QStringView value) {
  const std::vector<IniLine> lines = ParseLines(content);
  const QByteArray eol = LineBreakOf(content);
  const QString sectionText = TrimProfile(OneLine(section));
  const QString keyText = TrimProfile(OneLine(key));
  const QString valueText = OneLine(value);

  qsizetype first = 0;
  qsizetype last = 0;
  FindSection(lines, sectionText, first, last);
  QByteArray out;
  out.reserve(content.size() + keyText.size() * 2 + valueText.size() * 2 + 16);

  if (first < 0) {
    out.append(content);
    if (!out.isEmpty() && !out.endsWith('\n')) {
      out.append(eol);
    }
    out.append(ToGbk(u'[' + sectionText + u']')).append(eol);
    out.append(ToGbk(keyText + u'=' + valueText)).append(eol);
    return out;
  }

  const qsizetype k = FindKey(lines, first, last, keyText);
  if (k >= 0) {
    const IniLine &line = lines[k];
    out.append(content.first(line.begin));
    out.append(ToGbk(line.name + u'=' + valueText));
    out.append(content.sliced(line.textEnd));
    return out;
  }

  // A new key goes after the section's last line that is not blank.
  qsizetype after = first - 1;
  for (qsizetype i = first; i < last; ++i) {
    if (lines[i].kind != IniLine::Kind::Other || lines[i].textEnd > lines[i].begin) {
      after = i;
    }
  }
  const IniLine &prev = lines[after];
  out.append(content.first(prev.end));
  if (!content.sliced(prev.begin, prev.end - prev.begin).endsWith('\n')) {
    out.append(eol);  // the file ended without a line break
  }
  out.append(ToGbk(keyText + u'=' + valueText)).append(eol);
  out.append(content.sliced(prev.end));
  return out;
}

QByteArray IniWithValues(QByteArrayView content, QStringView section,
                         const std::vector<std::pair<QString, QString>> &values) {
  if (values.empty()) return content.toByteArray();
  const std::vector<IniLine> lines = ParseLines(content);
  const QByteArray eol = LineBreakOf(content);
  const QString sectionText = TrimProfile(OneLine(section));
  qsizetype first = 0;
  qsizetype last = 0;
  FindSection(lines, sectionText, first, last);

  // Keys found in the section are rewritten in place; the others become new
  // lines, in order (a later value for the same new key rewrites its line).
  std::map<qsizetype, QString> rewritten;  // line, text
  std::vector<std::pair<QString, QString>> added;        // name, value
  for (const auto &[key, value] : values) {
    const QString keyText = TrimProfile(OneLine(key));
    const QString valueText = OneLine(value);
    const qsizetype k = first >= 0 ? FindKey(lines, first, last, keyText) : -1;
    if (k >= 0) {
      rewritten[k] = lines[k].name + u'=' + valueText;
      continue;
    }
    auto it = std::find_if(added.begin(), added.end(), [&](const auto &a) { return SameName(a.first, keyText); });
    if (it != added.end()) {
      it->second = valueText;
    } else {
      added.emplace_back(keyText, valueText);
    }
  }
  auto appendAdded = [&](QByteArray &out) {
    for (const auto &[name, value] : added) out.append(ToGbk(name + u'=' + value)).append(eol);
  };

  QByteArray out;
  out.reserve(content.size() + 64 * static_cast<qsizetype>(values.size()) + 16);
  if (first < 0) {
    out.append(content);
    if (!out.isEmpty() && !out.endsWith('\n')) {
      out.append(eol);
    }
    out.append(ToGbk(u'[' + sectionText + u']')).append(eol);
    appendAdded(out);
    return out;
  }

  // New keys go after the section's last line that is not blank.
  qsizetype after = first - 1;
  for (qsizetype i = first; i < last; ++i) {
    if (lines[i].kind != IniLine::Kind::Other || lines[i].textEnd > lines[i].begin) {
      after = i;
    }
  }
  for (qsizetype i = 0; i < static_cast<qsizetype>(lines.size()); ++i) {
    const IniLine &line = lines[i];
    auto it = rewritten.find(i);
    if (it != rewritten.end()) {
      out.append(ToGbk(it->second));
      out.append(content.sliced(line.textEnd, line.end - line.textEnd));
    } else {
      out.append(content.sliced(line.begin, line.end - line.begin));
    }
    if (i == after && !added.empty()) {
      if (!content.sliced(line.begin, line.end - line.begin).endsWith('\n')) {
        out.append(eol);  // the file ended without a line break
      }
      appendAdded(out);
    }
  }
  return out;
}

QString classIniFile::GetIniKey(const QString &strSection, const QString &strKey) const {
  if (path_.isEmpty()) {
    return QString();
  }
  // Never waited on, never read past the size limit.
  const std::optional<QByteArray> bytes = ReadRegularFile(path_, kIniFileMaxBytes);
  return bytes ? IniValue(*bytes, strSection, strKey) : QString();
}

void classIniFile::WriteIniKey(const QString &strSection, const QString &strKey, const QString &strValue) {
  if (path_.isEmpty()) {
    return;
  }
  // The file is written by the client: a link at its name is replaced, not
  // read through.
  const std::optional<QByteArray> bytes = ReadOwnFile(path_, kIniFileMaxBytes);
  if (!bytes) {
    return;  // never overwrite a file that could not be read whole
  }
  QString error;
  if (!ReplaceOwnFile(path_, IniWithValue(*bytes, strSection, strKey, strValue), &error)) {
    qCWarning(lcIni) << "INI write failed:" << path_ << error;
  }
}

}  // namespace mj
