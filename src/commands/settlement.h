// A round's settlement: the decoders of the results (command 9) and the
// settlement details (command 17), the amounts, the win breakdown and the
// lines of the result screens, as plain data the result windows show.
#pragma once

#include "platform/props_plugin.h"
#include "session/frame.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace mj {

struct ClientData;

using HuRow = std::array<std::int16_t, 91>;
using HuTable = std::array<HuRow, 4>;

// What the result window shows: eight lists (0-3 the seats' result columns
// by table position, 4-7 their final-score lines), the colours of lists 0-3
// and of the four name labels (0xBBGGRR; a name colour of 0 is the window's
// own colour, before any win or history load set one). The name colours are
// set only by the round's first win and by a history load: showing a result
// keeps them.
struct ResultLists {
  std::array<QStringList, 8> State;
  std::array<std::uint32_t, 4> Color{};
  std::array<std::uint32_t, 4> IdColor{};
};

// The round's first win: every name green, the winner's (table position p)
// red. A position outside 0-3 leaves the colours as they are.
void MarkWinnerNames(ResultLists &lists, int p);

// The history window's rows, one per finished round, and the running totals.
struct HistoryRows {
  QStringList Num;
  std::array<QStringList, 4> Grade;
  std::array<QString, 4> sumScore;
};

// The doubling state the subtotals read: the round start's dice doubling
// flag with its badge caption, and the wealth badge's caption.
struct Doubling {
  std::int16_t DiceMultiple = 0;
  QString DiceCaption;                       // the dice badge's caption
  QString WealthText = QStringLiteral("0");  // the wealth badge's caption
};

// The settlement's own records beside the shared ones.
struct SettleState {
  ResultLists score;
  HistoryRows hero;
  Doubling doubling;
  QString ResultText;
  // The round's result is not yet in the score history (command 4 to 9).
  std::int16_t RoundUnsaved = 0;
  std::int16_t ContinuePressed = 0;
  // The props plug-in holds the round's result (the props step shows it).
  std::int16_t ResultPending = 0;
  // When the props step first saw the plug-in hold the result (its clock's
  // ms), or -1 while nothing is held; bounds the hold.
  std::int64_t ResultHeldSinceMs = -1;
  // The next caption of the seat-change display.
  std::int16_t ShuffleIndex = 0;
  // The other seats' names at the last new-banker notice (position - 1).
  std::array<QString, 3> PrevNames;
  // The props plug-in's chest results per seat (texts joined by "|").
  std::array<QString, 4> ScoreTexts;
  std::array<double, 4> ScoreAmounts{};
  std::array<QString, 4> ScoreNames;
  PropsScores ChestScores;
  // The cigarette order of the round.
  std::int32_t g_buy_smoke_num = 0;
  std::int16_t g_can_buy_flg = 0;
};

// Command 9: a seat's coin result.
struct PlayerResultRecord {
  std::uint8_t seat = 0;
  double coins = 0;
};
std::optional<PlayerResultRecord> DecodePlayerResult(const Frame &f);

// Command 17: a seat's settlement details.
struct SettleDetailRecord {
  std::uint8_t seat = 0;
  std::int16_t value1 = 0;  // the room's base stake
  std::int16_t value3 = 0;  // the unit (1 coins, else gold bars)
  std::array<std::uint8_t, 82> cells{};  // frame bytes 16-97
  QString text;  // bytes 235-255, NUL characters stripped, trimmed
};
std::optional<SettleDetailRecord> DecodeSettleDetail(const Frame &f);

// A 64-bit two's-complement number, lowest byte first, as a whole Double.
double SignedAmount64(const std::uint8_t *lowFirst);
// The eight cells from 'low' (lowest first), negated when the cell after
// them is 3.
double CellAmount(const HuRow &row, int low);
// The decimal text of a whole amount: no thousands separators, no exponent.
QString AmountText(double v);
// A badge caption read as a number; a caption that is not a number reads 0.
double CaptionNumber(const QString &caption);
// A tile as its rank and suit word ("5条"); suits other than 2, 4, 8 give
// the rank alone.
QString TileName(int code);
// The unit of a seat's amounts: "金币" for unit 1, else "金条".
QString UnitOf(const HuRow &row);
// The avatar index of a seat card's face text: 0-19, else 0.
int FaceIndexOf(const QString &text);

// Appends the win breakdown to lists 0-3, keeping each block aligned.
void AppendHuDetail(ResultLists &lists, const HuTable &hu, const std::array<std::int16_t, 2> &birdTiles,
                    const std::array<std::int16_t, 2> &birdSeat, bool finalSettlement);

// The seat's level title from cells 22-37.
QString LevelTitle(const HuRow &row);

// The brief screen of an opening-hand settlement: titles, header,
// breakdown, separators. Writes only the titles into Detail.
void BuildLiteResult(ClientData &d, SettleState &st);

// The full screen: final scores, running totals, the history row, the
// seats' coins and records, the subtotals with doubling, the final lines.
void BuildFullResult(ClientData &d, SettleState &st);

// The drawn round's lines and history row.
void BuildDrawnResult(SettleState &st, int roundNo);
// A drawn round whose result the props plug-in held: after the drawn lines,
// each seat with chest lines gets them and its chest coins (in its final
// score, its coins and its running total); the chest results are used up.
void AddDrawnChestCoins(ClientData &d, SettleState &st);

namespace settle_text {
inline const QString kContinueHint = QStringLiteral("请点击【继续】按钮继续游戏！");
inline const QString kDrawnLine = QStringLiteral("      黄  庄");
inline const QString kDrawnFinal = QStringLiteral("最终分：0金币");
inline const QString kSeparator = QStringLiteral("====================");
}  // namespace settle_text

}  // namespace mj
