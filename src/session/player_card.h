// The player card shown when the mouse moves over a seat's avatar (or its
// name, coins or level label): the rows it shows and where it goes.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <optional>

namespace mj {

// What the card shows of a seat's profile; filled from the seat's player
// information record.
struct PlayerCardInfo {
  QString username;
  double sex = 0;
  QString title;  // the location text
  double cardAmount = 0;
  double memberLevel = 0;
  double cardValue1 = 0;  // logins
  double cardValue2 = 0;  // disconnects
  double cardValue3 = 0;  // wins
  double cardValue4 = 0;  // losses
};

constexpr int kPlayerCardRows = 9;
using PlayerCardTexts = std::array<QString, kPlayerCardRows>;

// The card's captions, one per row.
const PlayerCardTexts &PlayerCardCaptions();

// The member level name, or nothing for a level outside 0 to 6.
std::optional<QString> MemberLevelName(double level);

// The nine value texts. A member level without a name keeps the previous
// card's text in that row.
PlayerCardTexts PlayerCardValues(const PlayerCardInfo &info, const PlayerCardTexts &previous);

// Whether a hover over seat 'seat' shows the card: not while it is already
// up, and only for a seat 0 to 3 whose profile has a name.
bool PlayerCardHoverShows(bool cardVisible, int seat, const PlayerCardInfo &info);

// The card's top-left corner in screen twips, from the main window's top-left
// and the table area inside it (twips). scaleX below 1 is the small-screen
// layout.
QPointF PlayerCardTopLeft(int seat, QPointF mainTopLeft, const QRectF &tableArea, double scaleX);

// The card's client area and its rows (twips).
constexpr int kPlayerCardWidthTw = 3300;
constexpr int kPlayerCardHeightTw = 4950;
constexpr int kPlayerCardCaptionLeftTw = 360;
constexpr int kPlayerCardFirstCaptionLeftTw = 330;
constexpr int kPlayerCardValueLeftTw = 1920;
constexpr int PlayerCardRowTopTw(int row) { return 600 + 480 * row; }

}  // namespace mj
