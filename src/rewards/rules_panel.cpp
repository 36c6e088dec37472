/*
 * Builds the rules text and the two badge tooltips afresh on each call; nothing is kept, so a
 * changed price shows only after another call.
 */
#include "rewards/rules_panel.h"

#include "session/number_text.h"

namespace mj {

// Only a price of exactly 0 is replaced; the fifth line ends without CR LF.
QString StakeRulesText(std::int32_t price) {
  const QString crlf = QStringLiteral("\r\n");
  return QStringLiteral("1.系统默认下注为1支香烟，玩家可以更改默认下注数，下局生效；") + crlf +
         QStringLiteral("2.最小房间最高下注为每局99支香烟，较大房间最高下注为每局499支香烟；") + crlf +
         QStringLiteral("3.下注后在该局牌局胜利后可抽奖，抽奖次数为该局下注数；") + crlf +
         QStringLiteral("4.抽奖可以获得金币、翡翠，最高可获得百万翡翠大奖！") + crlf + QStringLiteral("5.每支香烟价值") +
         NumberText(price == 0 ? 200 : price) + QStringLiteral("金币。");
}

QString DiceBadgeTip(const QString &caption) { return QStringLiteral("骰子加倍 ×") + caption; }
QString WealthBadgeTip(const QString &caption) { return QStringLiteral("财富加倍 ×") + caption; }

}  // namespace mj
