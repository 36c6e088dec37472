/*
 * Turns settlement frames into records, and the seats' cell tables into the text lines, totals and
 * history rows of the result windows. The two decoders refuse a frame without a seat bit. The
 * Build functions read cells from ClientData and append lines to the lists in SettleState; the
 * full result also updates coins, records and running totals. The lists are columns read side by
 * side, so blocks are padded to equal length and a last pass puts the separators on one row. For a
 * drawn round BuildDrawnResult comes first, then AddDrawnChestCoins, which rewrites the entries
 * just added.
 */
#include "commands/settlement.h"

#include "session/client_data.h"
#include "session/hand_helpers.h"
#include "session/text.h"

#include <algorithm>
#include <cmath>

namespace mj {

namespace {

constexpr int kResultTextBegin = 235;
constexpr int kResultTextEnd = 255;

// Appends empty lines to every list of 0-3 whose counter is below the largest.
void Pad(ResultLists &l, const std::array<int, 4> &counter) {
  // The counters cover one block only, so this levels the columns only if they were level before
  // it. A seat with 1 line beside a seat with 3 gets two blanks.
  const int max = *std::max_element(counter.begin(), counter.end());
  for (std::size_t i = 0; i < 4; ++i) {
    for (int k = counter[i]; k < max; ++k) l.State[i].append(QString());
  }
}

// The win-kind lines of a seat from its two kind cells.
QStringList WinKinds(int first, int second) {
  QStringList out;
  if (first & 0x20) out << QStringLiteral("将一色");
  if (first & 0x10) out << QStringLiteral("清一色");
  if (first & 0x02) out << QStringLiteral("碰碰胡");
  if (second & 0x20) out << QStringLiteral("七对");
  if (second & 0x10) out << QStringLiteral("全球人");
  // The plain win is named only when no kind above matched. The 0x80 test comes after it, so 0 and
  // 0x82 give both 屁胡 and 抢杠.
  if ((second & 0x02) && out.isEmpty()) out << QStringLiteral("屁胡");
  if ((second & 0xFF) & 0x80) out << QStringLiteral("抢杠");
  return out;
}

// One block of win kinds, padded; returns the largest count.
int WinKindBlock(ResultLists &l, const HuTable &hu, int firstCell) {
  std::array<int, 4> counter{};
  for (std::size_t i = 0; i < 4; ++i) {
    const QStringList lines = WinKinds(hu[i][static_cast<std::size_t>(firstCell)], hu[i][static_cast<std::size_t>(firstCell + 1)]);
    l.State[i] << lines;
    counter[i] = static_cast<int>(lines.size());
  }
  Pad(l, counter);
  // Zero means that no seat has a kind in this block, and the caller then leaves out the score
  // row.
  return *std::max_element(counter.begin(), counter.end());
}

// All four seats get a line, even for an amount of 0, which keeps the columns level. The amount
// starts at cell low and its sign cell is low + 8.
void ScoreLines(ResultLists &l, const HuTable &hu, const QString &label, int low) {
  for (std::size_t i = 0; i < 4; ++i) l.State[i].append(label + AmountText(CellAmount(hu[i], low)) + QStringLiteral("金币"));
}

void Titles(ClientData &d) {
  for (std::size_t i = 0; i < 4; ++i) d.Detail[i].levelText = LevelTitle(d.HuInfo[i]);
}

// Shows ucoin as the opening balance, so it has to run before BuildFullResult adds the round's
// score to it.
void Header(ClientData &d, ResultLists &l) {
  for (std::size_t i = 0; i < 4; ++i) {
    l.State[i] << QStringLiteral("   初始金币：") + AmountText(d.Detail[i].ucoin) << QStringLiteral(" -------------------  ")
               << QStringLiteral("   房间底金： ") + QString::number(d.HuInfo[i][0]);
  }
}

// Adds the separator of list i and returns the list's length afterwards.
int Separator(ResultLists &l, std::size_t i) {
  l.State[i].append(settle_text::kSeparator);
  return static_cast<int>(l.State[i].size());
}

// Empty lines before list i's separator (at least one), so that every
// separator stands on one line.
void Align(ResultLists &l, std::size_t i, int count, int max) {
  // With count 10 and max 12, three blanks go in at index 9 and the separator moves to index 12;
  // with count 12, one blank moves it there too. The insertion point lies before the separator, so
  // lines already appended after it do no harm.
  for (int k = 0; k < max - count + 1; ++k) l.State[i].insert(count - 1, QString());
}

const QString &Coins() {
  static const QString s = QStringLiteral("金币");
  return s;
}

}  // namespace

std::optional<PlayerResultRecord> DecodePlayerResult(const Frame &f) {
  const std::uint8_t seat = SeatNibble(f);
  if (!IsSeatBit(seat)) return std::nullopt;
  PlayerResultRecord r;
  r.seat = seat;
  r.coins = SignedAmount64(&f[16]);
  // The eight bytes may already be negative; a 0 in byte 11 flips whatever sign they gave.
  if (f[11] == 0) r.coins = -r.coins;
  if (r.coins == 0) r.coins = 0;  // no negative zero
  return r;
}

std::optional<SettleDetailRecord> DecodeSettleDetail(const Frame &f) {
  const std::uint8_t seat = SeatNibble(f);
  if (!IsSeatBit(seat)) return std::nullopt;
  SettleDetailRecord r;
  r.seat = seat;
  r.value1 = ValueWord(f, 1);
  r.value3 = ValueWord(f, 3);
  std::copy_n(f.begin() + 16, r.cells.size(), r.cells.begin());
  // A byte of 128 or more takes the next one (a pair may end on byte 255);
  // zero bytes are dropped.
  const std::span<const std::uint8_t> bytes(f.data(), f.size());
  QString all;
  for (int k = kResultTextBegin; k < kResultTextEnd;) {
    const std::uint8_t b = f[static_cast<std::size_t>(k)];
    const int start = k;
    // The first byte alone decides the step. A pair that begins on byte 254 moves k to 256, which
    // ends the loop.
    k += b >= 128 ? 2 : 1;
    if (b != 0) all += DoubleByteText(bytes, start, k, LeadAtFieldEnd::TakesNextByte);
  }
  r.text = all.trimmed();
  return r;
}

double SignedAmount64(const std::uint8_t *lowFirst) {
  const bool negative = lowFirst[7] >= 128;
  double v = 0;
  // A negative number is built from its inverted bytes and corrected by 1 at the end: eight bytes
  // of 255 give 0, then -1. Small negative amounts stay exact this way, while the unsigned value
  // near 2^64 would be rounded in a double.
  for (int k = 7; k >= 0; --k) v = v * 256 + (negative ? 255 - lowFirst[k] : lowFirst[k]);
  return negative ? -(v + 1) : v;
}

double CellAmount(const HuRow &row, int low) {
  double v = 0;
  // Works down from the highest cell: 16 and 39 in the two lowest cells give 39 * 256 + 16 =
  // 10000. The cells are not masked, so they must hold byte values from 0 to 255.
  for (int k = 7; k >= 0; --k) v = v * 256 + row[static_cast<std::size_t>(low + k)];
  return row[static_cast<std::size_t>(low + 8)] == 3 ? -v : v;
}

QString AmountText(double v) {
  // The comparison also catches negative zero, which CellAmount returns for zero cells followed by
  // a 3, so no minus sign can appear.
  if (v == 0) return QStringLiteral("0");
  return QString::number(std::round(v), 'f', 0);
}

double CaptionNumber(const QString &caption) {
  bool ok = false;
  const double v = caption.trimmed().toDouble(&ok);
  return ok && std::isfinite(v) ? v : 0;
}

QString TileName(int code) {
  // The low four bits are the rank and the next four the suit: 37 is 2 * 16 + 5, hence 5条.
  const int rank = code % 16;
  const int suit = (code / 16) % 16;
  QString word;
  if (suit == 2) word = QStringLiteral("条");
  if (suit == 4) word = QStringLiteral("万");
  if (suit == 8) word = QStringLiteral("筒");
  return QString::number(rank) + word;
}

QString UnitOf(const HuRow &row) { return (row[1] & 0xFF) == 1 ? Coins() : QStringLiteral("金条"); }

int FaceIndexOf(const QString &text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok && v >= 0 && v <= 19 ? v : 0;
}

QString LevelTitle(const HuRow &row) {
  std::array<std::uint8_t, 16> bytes{};
  // A character can span two cells, so the cells are first packed into a run of bytes.
  for (std::size_t k = 0; k < 16; ++k) bytes[k] = static_cast<std::uint8_t>(row[22 + k] & 0xFF);
  return DoubleBytePairText(bytes, 0, 16);
}

void AppendHuDetail(ResultLists &l, const HuTable &hu, const std::array<std::int16_t, 2> &birdTiles,
                    const std::array<std::int16_t, 2> &birdSeat, bool finalSettlement) {
  static const std::array<QString, 6> kOpening = {
      QStringLiteral("板板胡"), QStringLiteral("六六顺"), QStringLiteral("缺一色"),
      QStringLiteral("四喜"),   QStringLiteral("双四喜"), QStringLiteral("三四喜")};
  // 1. Opening-hand wins, bit 5 down to bit 0.
  std::array<int, 4> counter{};
  for (std::size_t i = 0; i < 4; ++i) {
    // The bit number is also the index into kOpening: 0x24 has bits 5 and 2 and gives 三四喜, then
    // 缺一色.
    for (int bit = 5; bit >= 0; --bit) {
      if (hu[i][4] & (1 << bit)) {
        l.State[i].append(kOpening[static_cast<std::size_t>(bit)]);
        ++counter[i];
      }
    }
  }
  Pad(l, counter);
  // 2. Their score, in the final settlement only.
  if (finalSettlement && *std::max_element(counter.begin(), counter.end()) > 0) {
    ScoreLines(l, hu, QStringLiteral("起手胡得分："), 73);
  }
  // 3. A win on a gang's discard.
  bool any = false;
  for (std::size_t i = 0; i < 4; ++i) any = any || hu[i][7] == 1;
  if (any) {
    for (std::size_t i = 0; i < 4; ++i) {
      if (hu[i][7] == 1) l.State[i].append(QStringLiteral("杠上炮"));
      // The blank holds the row for a seat without this win.
      if (hu[i][7] == 0) l.State[i].append(QString());
    }
  }
  // 4. Circumstances of the win.
  counter = {};
  for (std::size_t i = 0; i < 4; ++i) {
    auto add = [&](int cell, const QString &line) {
      if (hu[i][static_cast<std::size_t>(cell)] > 0) {
        l.State[i].append(line);
        ++counter[i];
      }
    };
    add(8, QStringLiteral("杠开"));
    add(9, QStringLiteral("海捞") + TileName(birdTiles[0]));
    add(10, QStringLiteral("点炮"));
    add(11, QStringLiteral("庄家"));
    add(12, QStringLiteral("自摸"));
  }
  Pad(l, counter);
  // 5. First win.
  const int first = WinKindBlock(l, hu, 41);
  // 6. Birds: two lines for every seat.
  for (std::size_t i = 0; i < 4; ++i) {
    for (std::size_t b = 0; b < 2; ++b) {
      // Each pass adds one line to each seat, hit or not, so the columns stay level even when both
      // birds fall on one seat.
      l.State[i].append(birdSeat[b] == static_cast<int>(i) ? QStringLiteral("中鸟：") + TileName(birdTiles[b]) : QString());
    }
  }
  // 7.
  if (first > 0) ScoreLines(l, hu, QStringLiteral("胡牌得分："), 55);
  // 8, 9. Second win.
  if (WinKindBlock(l, hu, 50) > 0) ScoreLines(l, hu, QStringLiteral("胡牌得分："), 64);
}

void BuildLiteResult(ClientData &d, SettleState &st) {
  ResultLists &l = st.score;
  Titles(d);
  Header(d, l);
  AppendHuDetail(l, d.HuInfo, d.table.BirdTiles, d.table.BirdSeat, d.table.HasOpeningWin == 1);
  std::array<int, 4> count{};
  int max = -1;
  for (std::size_t i = 0; i < 4; ++i) {
    count[i] = Separator(l, i);
    max = std::max(max, count[i]);
  }
  // A second pass is needed because the longest column is known only after all four separators are
  // in.
  for (std::size_t i = 0; i < 4; ++i) Align(l, i, count[i], max);
}


namespace {
// The plug-in's score texts of one seat, "|"-separated; a part of eight or
// more characters ends with its colour code, which is cut off and kept.
void AppendScoreParts(const QString &texts, QStringList &lines, std::uint32_t &colour) {
  for (QString part : texts.split(QLatin1Char('|'))) {
    if (part.size() >= 8) {
      bool ok = false;
      // A part abc00000255 becomes the line abc with colour 255, which is red in 0xBBGGRR. The
      // eight characters are cut even when they are no valid number; the colour then stays as it
      // was. With several valid codes the last one wins.
      const qlonglong code = part.right(8).trimmed().toLongLong(&ok);
      if (ok && code >= 0 && code <= 0xFFFFFF) colour = static_cast<std::uint32_t>(code);
      part.chop(8);
    }
    lines.append(part);
  }
}
}  // namespace

void BuildFullResult(ClientData &d, SettleState &st) {
  ResultLists &l = st.score;
  const Doubling &dbl = st.doubling;
  bool allZero = true;
  // Taken before the loop below multiplies coins, so one seat's doubling cannot change the answer
  // for the next. When all four are 0, the doubling steps are skipped.
  for (const Player &p : d.custom) allZero = allZero && p.coins == 0;
  for (std::size_t i = 0; i < 4; ++i) {
    d.FinalScore[i] = CellAmount(d.HuInfo[i], 13);
    d.commands.RoundBase[i] += d.FinalScore[i];
  }
  Titles(d);
  st.hero.Num.append(PadRight(QString::number(d.session.RoundNo), 12));
  Header(d, l);
  AppendHuDetail(l, d.HuInfo, d.table.BirdTiles, d.table.BirdSeat, d.table.HasOpeningWin == 1);

  std::array<int, 4> count{};
  int max = -1;
  const double dice = CaptionNumber(dbl.DiceCaption);
  const double wealth = CaptionNumber(dbl.WealthText);
  for (std::size_t i = 0; i < 4; ++i) {
    UserDetail &u = d.Detail[i];
    double &coins = d.custom[i].coins;
    const double fin = d.FinalScore[i];
    // The balance stops at 0: 300 with a score of -500 becomes 0, while FinalScore and RoundBase
    // keep the full -500.
    u.ucoin = std::max(0.0, u.ucoin + fin);
    // A score of 0 is decided by the seat's coins, read here before any doubling.
    if (fin > 0 || (fin == 0 && coins > 0)) {
      ++u.cardValue3;
    } else {
      ++u.cardValue4;
    }
    u.cardAmount += fin;
    if (u.cardAmount < 0) u.cardAmount = 1;
    count[i] = Separator(l, i);
    max = std::max(max, count[i]);
    QStringList &s = l.State[i];
    const bool wealthOn = d.table.WealthRate != 0;
    // The subtotal before doubling is shown only when a doubling is on and the whole part of its
    // factor is not 0.
    if (!allZero && ((std::trunc(wealth) != 0 && wealthOn) || (std::trunc(dice) != 0 && dbl.DiceMultiple != 0))) {
      s.append(QStringLiteral("小计:") + AmountText(std::nearbyint(coins)) + Coins());
    }
    if (dbl.DiceMultiple != 0 && !allZero) {
      s.append(QStringLiteral("骰子加倍 ×") + dbl.DiceCaption);
      // Dice come first and use the whole part only, then wealth with its fraction: 100 coins with
      // captions 2 and 1.5 become 200, then 300. coins is a reference, so the product stays in
      // d.custom; FinalScore is not multiplied.
      coins = std::trunc(dice) * coins;
    }
    if (wealthOn && !allZero) {
      s.append(QStringLiteral("财富加倍 ×") + dbl.WealthText);
      coins = wealth * coins;
    }
    if ((d.HuInfo[i][1] & 0xFF) == 1) {
      s.append(QStringLiteral("小计：") + AmountText(coins) + Coins());
    } else {
      s.append(QStringLiteral("小计： ") + AmountText(coins) + QStringLiteral("金条"));
    }
    s.append(QString());
  }
  for (std::size_t i = 0; i < 4; ++i) {
    QStringList &s = l.State[i];
    // Both branches add two lines, so the final scores below start on the same row for all seats.
    if (d.FinalScore[i] > 0) {
      s.append(d.HuInfo[i][38] == 1 ? QStringLiteral("灵活封顶") : QString());
      s.append(st.ResultText);
    } else {
      s << QString() << QString();
    }
  }
  for (std::size_t i = 0; i < 4; ++i) {
    QStringList &s = l.State[i];
    const QString unit = UnitOf(d.HuInfo[i]);
    // Written before the chest amount is added: with a score of 500 and a chest of 200 this column
    // says 500, while the final-score list and the history row say 700.
    s.append(QStringLiteral("最终分：") + AmountText(d.FinalScore[i]) + unit);
    l.Color[i] = 0;
    if (!st.ScoreTexts[i].isEmpty()) {
      s.append(QString());
      AppendScoreParts(st.ScoreTexts[i], s, l.Color[i]);
      s.append(QString());
      d.FinalScore[i] += st.ScoreAmounts[i];
      d.Detail[i].ucoin += st.ScoreAmounts[i];
      d.commands.RoundBase[i] += st.ScoreAmounts[i];
      // Amount and text are cleared once booked, so a later settlement cannot add them again.
      st.ScoreAmounts[i] = 0;
      st.ScoreTexts[i].clear();
    }
    l.State[i + 4].append(QStringLiteral("最终分：") + AmountText(d.FinalScore[i]) + unit);
    st.hero.Grade[i].append(PadRight(AmountText(d.FinalScore[i]), 9) + unit);
    st.hero.sumScore[i] = AmountText(d.commands.RoundBase[i]) + unit;
    Align(l, i, count[i], max);
  }
  st.ScoreNames = {};
}

// Leaves coins and running totals alone. It adds one history row, whose entries AddDrawnChestCoins
// may replace.
void BuildDrawnResult(SettleState &st, int roundNo) {
  st.hero.Num.append(PadRight(QString::number(roundNo), 12));
  for (std::size_t i = 0; i < 4; ++i) {
    st.score.State[i].append(settle_text::kDrawnLine);
    st.score.State[i + 4].append(settle_text::kDrawnFinal);
    st.hero.Grade[i].append(PadRight(QStringLiteral("0"), 9) + Coins());
  }
}

void AddDrawnChestCoins(ClientData &d, SettleState &st) {
  for (std::size_t i = 0; i < 4; ++i) {
    // Reset before the skip, so a seat without chest lines does not keep the score of an earlier
    // round.
    d.FinalScore[i] = 0;
    if (st.ScoreTexts[i].isEmpty()) continue;
    QStringList &s = st.score.State[i];
    s.append(QString());
    AppendScoreParts(st.ScoreTexts[i], s, st.score.Color[i]);
    s.append(QString());
    const double amount = st.ScoreAmounts[i];
    d.FinalScore[i] += amount;
    d.Detail[i].ucoin += amount;
    d.commands.RoundBase[i] += amount;
    // Replaces the line BuildDrawnResult appended. last() needs a list that is not empty, so that
    // call must come first.
    st.score.State[i + 4].last() = QStringLiteral("最终分：") + AmountText(d.FinalScore[i]) + Coins();
    st.hero.Grade[i].last() = PadRight(AmountText(d.FinalScore[i]), 9) + Coins();
    st.hero.sumScore[i] = AmountText(d.commands.RoundBase[i]) + Coins();
    st.ScoreAmounts[i] = 0;
    st.ScoreTexts[i].clear();
  }
  st.ScoreNames = {};
  st.ChestScores = {};
}

void MarkWinnerNames(ResultLists &lists, int p) {
  // Checked before the fill, so a bad position cannot leave all four names green with no winner.
  if (p < 0 || p > 3) return;
  lists.IdColor.fill(0x00FF00);
  lists.IdColor[static_cast<std::size_t>(p)] = 0x0000FF;
}

}  // namespace mj
