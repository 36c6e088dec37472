#include "session/xml_file.h"

#include "session/number_text.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace mj {

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The text without blanks, tabs and line breaks anywhere.
QString WithoutBlanks(QStringView text) {
  QString s;
  s.reserve(text.size());
  for (QChar c : text)
    if (!IsBlank(c)) s += c;
  return s;
}

// "&H..." or "&O..." at the start of s: the value, a 16-bit pattern read as
// a signed 16-bit number and a 32-bit pattern as a signed 32-bit one. Empty
// when s does not start that way; NaN when the digits do not fit 32 bits.
std::optional<double> BasedValue(QStringView s, bool wholeText) {
  if (s.size() < 2 || s[0] != u'&') return std::nullopt;
  const QChar kind = s[1].toUpper();
  int base = 0;
  if (kind == u'H') base = 16;
  else if (kind == u'O') base = 8;
  else return std::nullopt;
  std::uint64_t v = 0;
  qsizetype i = 2;
  for (; i < s.size(); ++i) {
    const char16_t c = s[i].toUpper().unicode();
    const int digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
    if (digit < 0 || digit >= base) break;
    v = v * base + static_cast<std::uint64_t>(digit);
    if (v > 0xFFFFFFFFull) return std::numeric_limits<double>::quiet_NaN();
  }
  if (wholeText && (i != s.size() || i == 2)) return std::numeric_limits<double>::quiet_NaN();
  if (v <= 0xFFFF) return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
  return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

std::optional<std::int32_t> Fit(double v, NumberField field) {
  if (!std::isfinite(v)) return std::nullopt;
  const double r = std::nearbyint(v);  // to nearest, ties to even
  const double lo = field == NumberField::Short ? -32768.0 : -2147483648.0;
  const double hi = field == NumberField::Short ? 32767.0 : 2147483647.0;
  if (r < lo || r > hi) return std::nullopt;
  return static_cast<std::int32_t>(r);
}

// Reading stopped at a huge value: NumericValue saturates to the largest
// double, which no field holds.
double LenientRaw(QStringView text) {
  const QString s = WithoutBlanks(text);
  if (const auto based = BasedValue(s, false)) return *based;
  return NumericValue(s);
}

bool IsGbName(QByteArray name) {
  name = name.toLower();
  return name == "gb2312" || name == "gbk" || name == "gb18030" || name == "cp936" || name == "x-gbk" ||
         name == "euc-cn" || name == "windows-936";
}

// The encoding named in the XML declaration, empty when there is none.
QByteArray DeclaredEncoding(QByteArrayView bytes) {
  const QByteArrayView head = bytes.first(std::min<qsizetype>(bytes.size(), 256));
  if (!head.startsWith("<?xml")) return {};
  const qsizetype end = head.indexOf("?>");
  static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._-]{1,40})[\"']"));
  const QString decl = QString::fromLatin1(head.first(end < 0 ? head.size() : end));
  const auto match = re.match(decl);
  return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

}  // namespace

std::optional<XmlSections> ReadXmlSections(QByteArrayView bytes, const QStringList &wanted, QString *error) {
  QXmlStreamReader r;
  r.setNamespaceProcessing(false);
  QString decoded;
  if (IsGbName(DeclaredEncoding(bytes))) {
    // The declaration is not looked at again once the text is decoded.
    QStringDecoder gbk("GB18030");
    if (!gbk.isValid()) gbk = QStringDecoder("GBK");
    if (!gbk.isValid()) {
      if (error != nullptr) *error = QStringLiteral("no GB decoder");
      return std::nullopt;
    }
    decoded = gbk.decode(bytes);
    r.addData(decoded);
  } else {
    r.addData(bytes.toByteArray());
  }
  XmlSections doc;
  bool root = false;
  int depth = 0;
  XmlSection *cur = nullptr;
  while (!r.atEnd()) {
    const auto token = r.readNext();
    if (token == QXmlStreamReader::StartElement) {
      ++depth;
      const QString name = r.qualifiedName().toString();
      if (depth == 1) {
        root = true;
      } else if (depth == 2) {
        cur = nullptr;
        if (wanted.contains(name) && !doc.contains(name)) {
          cur = &doc[name];
          cur->attrs = r.attributes();
        }
      } else if (depth == 3 && cur != nullptr && !cur->entries.contains(name)) {
        cur->entries.insert(name, r.attributes());
      }
    } else if (token == QXmlStreamReader::EndElement) {
      if (depth == 2) cur = nullptr;
      --depth;
    }
  }
  if (r.hasError() || !root) {
    if (error != nullptr) {
      *error = r.hasError() ? QStringLiteral("%1 at line %2").arg(r.errorString()).arg(r.lineNumber())
                            : QStringLiteral("no document element");
    }
    return std::nullopt;
  }
  return doc;
}

double LenientValue(QStringView text) { return LenientRaw(text); }

std::optional<std::int32_t> LenientNumber(QStringView text, NumberField field) {
  return Fit(LenientRaw(text), field);
}

std::optional<std::int32_t> StrictNumber(QStringView text, NumberField field) {
  const QString s = text.toString().trimmed();
  if (s.isEmpty()) return std::nullopt;
  if (const auto based = BasedValue(s, true)) return Fit(*based, field);
  static const QRegularExpression re(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
  if (!re.match(s).hasMatch()) return std::nullopt;
  bool ok = false;
  const double v = s.toDouble(&ok);  // C locale: the decimal point is '.'
  if (!ok) return std::nullopt;
  return Fit(v, field);
}

}  // namespace mj
