/*
 * Turns typed text into a double, a double into a 32-bit integer, and an integer back into text.
 * NumericValue first copies the characters it recognises into a plain ASCII string, dropping
 * blanks, and only then converts that string. The functions share no state, so they can be called
 * in any order.
 */
#include "session/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace mj {

double NumericValue(QStringView text) {
  std::string s;
  qsizetype i = 0;
  const auto blank = [&](qsizetype k) { return text[k] == u' ' || text[k] == u'\t' || text[k] == u'\r' || text[k] == u'\n'; };
  const auto skip = [&] {
    while (i < text.size() && blank(i)) ++i;
  };
  const auto digit = [&](qsizetype k) { return k < text.size() && text[k] >= u'0' && text[k] <= u'9'; };
  skip();
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) s += static_cast<char>(text[i++].unicode());
  bool any = false;
  // Skipping after each digit joins split groups, so "1 234" reads as 1234, and leaves i past
  // blanks before a point or exponent.
  for (skip(); digit(i); ++i, skip()) s += static_cast<char>(text[i].unicode()), any = true;
  if (i < text.size() && text[i] == u'.') {
    s += '.';
    for (++i, skip(); digit(i); ++i, skip()) s += static_cast<char>(text[i].unicode()), any = true;
  }
  if (!any) return 0;
  // Blanks inside the exponent are not skipped: "2e3" gives 2000, but "2e 3" gives 2.
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    qsizetype j = i + 1;
    std::string e = "e";
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) e += static_cast<char>(text[j++].unicode());
    if (digit(j)) {
      while (digit(j) && e.size() < 8) e += static_cast<char>(text[j++].unicode());
      s += e;
    }
  }
  // from_chars reads the C form whatever the process's locale says.
  double v = 0;
  const char *first = s.c_str();
  // from_chars accepts a leading minus but not a plus.
  if (*first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, s.c_str() + s.size(), v);
  (void)end;
  if (ec == std::errc::result_out_of_range) {
    // Too small reads as 0, too large saturates below.
    v = s.find("e-") != std::string::npos ? 0.0 : std::numeric_limits<double>::infinity();
    if (s[0] == '-') v = -v;
  }
  if (!std::isfinite(v)) v = v < 0 ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();
  return v;
}

std::int32_t RoundHalfEven32(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(v);  // the default rounding mode is to nearest, ties to even
  // Tested while still a double, because casting an out-of-range value is undefined.
  if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

QString NumberText(std::int64_t v) { return QString::number(v); }

}  // namespace mj
