/*
 * Rewords one jade item in a prize text for a given rate: with rate 3 and count "10", "翡翠奖励×10"
 * becomes "30个翡翠".
 */
#include "match/match_rows.h"

#include "session/number_text.h"

#include <cmath>

namespace mj {

QString RateJadePrize(const QString &prizeText, const QString &jadeText, std::int32_t rate) {
  const double v = NumericValue(jadeText);
  // Written as a negation so that NaN also returns the text unchanged.
  if (!(v > 0)) return prizeText;
  double amount = std::trunc(static_cast<double>(rate) * v);
  if (amount == 0) amount = 0;  // no "-0"
  QString out = prizeText;
  out.replace(QStringLiteral("翡翠奖励×") + jadeText, QString::number(amount, 'f', 0) + QStringLiteral("个翡翠"),
              Qt::CaseInsensitive);
  return out;
}

}  // namespace mj
