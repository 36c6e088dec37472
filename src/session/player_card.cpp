/*
 * Builds the text of a player's card and works out when and where it appears. Captions and values
 * are parallel arrays, so a row's index must mean the same thing in both. The number helpers turn
 * profile doubles into display text, and the caller passes in the previous card's values because
 * nothing is remembered here between calls.
 */
#include "session/player_card.h"

#include <cmath>

namespace mj {

namespace {
// A counter written as a whole number (halves to even).
QString WholeNumber(double v) {
  if (!std::isfinite(v)) return QStringLiteral("0");
  // The 'f' format keeps large counts out of exponent form; 2.5 becomes "2".
  return QString::number(std::nearbyint(v), 'f', 0);
}

QString NumberText(double v) {
  if (!std::isfinite(v)) return QStringLiteral("0");
  // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3.
  return QString::number(v, 'g', 15);
}
}  // namespace

const PlayerCardTexts &PlayerCardCaptions() {
  static const PlayerCardTexts kCaptions = {
      QStringLiteral("玩家昵称"), QStringLiteral("性    别"), QStringLiteral("所 在 地"),
      QStringLiteral("积    分"), QStringLiteral("会员等级"), QStringLiteral("登录次数"),
      QStringLiteral("掉线次数"), QStringLiteral("胜场次数"), QStringLiteral("败场次数"),
  };
  return kCaptions;
}

std::optional<QString> MemberLevelName(double level) {
  static const std::array<QString, 7> kNames = {
      QStringLiteral("非会员"),   QStringLiteral("初级会员"), QStringLiteral("高级会员"),
      QStringLiteral("白银会员"), QStringLiteral("黄金会员"), QStringLiteral("铂金会员"),
      QStringLiteral("钻石会员"),
  };
  // The negated range test also rejects NaN, and 2.5 fails the floor test, so the cast below
  // yields a valid index.
  if (!(level >= 0 && level <= 6) || level != std::floor(level)) return std::nullopt;
  return kNames[static_cast<std::size_t>(level)];
}

PlayerCardTexts PlayerCardValues(const PlayerCardInfo &info, const PlayerCardTexts &previous) {
  PlayerCardTexts v;
  v[0] = info.username;
  v[1] = info.sex != 0 ? QStringLiteral("男") : QStringLiteral("女");
  v[2] = info.title;
  v[3] = NumberText(info.cardAmount);
  v[4] = MemberLevelName(info.memberLevel).value_or(previous[4]);
  v[5] = WholeNumber(info.cardValue1);
  v[6] = WholeNumber(info.cardValue2);
  v[7] = WholeNumber(info.cardValue3);
  v[8] = WholeNumber(info.cardValue4);
  return v;
}

bool PlayerCardHoverShows(bool cardVisible, int seat, const PlayerCardInfo &info) {
  return !cardVisible && seat >= 0 && seat <= 3 && !info.username.isEmpty();
}

QPointF PlayerCardTopLeft(int seat, QPointF mainTopLeft, const QRectF &tableArea, double scaleX) {
  const double left0 = mainTopLeft.x() + tableArea.left();
  const double top0 = mainTopLeft.y() + tableArea.top();
  // For a table 10000 wide, seats 1, 2 and 3 get offsets 0, 3333 and 6666.
  if (seat != 0) {
    // The other seats' cards lie over the left, middle and right thirds.
    const double third = std::floor(std::nearbyint((seat - 1) * tableArea.width()) / 3.0);
    return {left0 + third, top0 + tableArea.height() * 0.11};
  }
  // Seat 0 sits lower: for a height of 5000, 2100 down, or 1500 when scaleX is below 1.
  return {left0, top0 + tableArea.height() * (scaleX < 1 ? 0.3 : 0.42)};
}

}  // namespace mj
