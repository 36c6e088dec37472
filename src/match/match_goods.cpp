/*
 * Applies the goods, coin, counter, champion and ticker commands to the shared records and then
 * has the panels redraw from them. Numbers are range-checked as they are read, and a failed check
 * logs the command and leaves the block. Changes to goods or matches go through a split step that
 * rebuilds the display slots or rows, so that step has to come before the drawing calls. Goods and
 * coin changes are also passed on to the rewards side.
 */
#include "match/match_goods.h"

#include "match/goods_lookup.h"
#include "match/match_frame.h"
#include "match/match_list.h"
#include "match/match_log.h"
#include "match/match_tables.h"
#include "media/ticker.h"
#include "session/text.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace mj {

namespace {

// Command 85 carries at most this many 6-byte items (the last ends at 268).
constexpr int kMaxGoodsItems = 42;

// A 32-bit number the client handles: 0 .. 2^31 - 1. A value with the top
// bit set does not fit and drops the frame.
std::optional<std::int32_t> ReadCount(const Frame &msg, int b) {
  const std::optional<std::int32_t> v = ReadFrameLong(msg, b);
  // The number is signed once read, so the bytes 00 00 00 80 arrive as a negative value and are
  // refused here.
  if (!v || *v < 0) return std::nullopt;
  return v;
}

// There is no bounds check: callers pass fixed positions or item positions limited by
// kMaxGoodsItems, the highest being 17 + 6 * 41 = 263.
std::int32_t ReadGoodsId(const Frame &msg, int b) {
  return static_cast<std::uint16_t>(msg[static_cast<std::size_t>(b)] | (msg[static_cast<std::size_t>(b + 1)] << 8));
}

// Eight bytes at b, low byte first, kept as a double.
double ReadAmount(const Frame &msg, int b) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | msg[static_cast<std::size_t>(b + i)];
  // A double holds whole numbers exactly up to 2^53; a larger amount is rounded to the nearest one
  // it can hold.
  return static_cast<double>(v);
}

// A whole number of coins as plain decimal digits.
QString WholeText(double v) { return QString::number(v, 'f', 0); }

QString CoinCaption(double coins) { return WholeText(coins) + QStringLiteral("金币"); }

// The coins after a change, never below 0.
double AddCoins(double held, double amount) { return std::max(0.0, held + amount); }

void Dropped(const Frame &msg, const char *why) {
  qCWarning(lcMatch) << "command" << msg[frame_pos::kCmd] << "dropped:" << why;
}

// Entries count from 1, and the smaller of CurMatchNum and the vector's last index bounds the
// search, so an empty vector gives no match. The pointer refers into CurMatch and is good only
// until that vector is resized.
CurMatchRec *FindCurMatch(MatchRecords &m, std::int32_t id) {
  if (id == 0) return nullptr;
  const int last = std::min<int>(m.CurMatchNum, static_cast<int>(m.CurMatch.size()) - 1);
  for (int i = 1; i <= last; ++i) {
    if (m.CurMatch[static_cast<std::size_t>(i)].CId == id) return &m.CurMatch[static_cast<std::size_t>(i)];
  }
  return nullptr;
}

// This text is the key that tells a match's rounds apart. Its format depends on G_MatchType, so it
// compares equal only to texts made under the same type.
QString RoundText(const MatchEnv &env, std::int32_t seconds) { return TimeNumToStr(seconds, true, env.m.G_MatchType); }

void RefreshGoodsWindow(MatchEnv &env) {
  // The slots are split again first, because the page is drawn from them; the window stays on the
  // page it last showed.
  splitGoodsInfo(env.m);
  env.drawing.ShowGoodsPage(env.drawing.GoodsPageTag());
}

bool MatchPanelHasRows(MatchEnv &env) { return env.drawing.MatchPanelShown() && env.m.CurMatchShowNum > 0; }

void RedrawMatchPage(MatchEnv &env) {
  // DrawMatchPage may change the page it is given; the change stays in this local copy.
  std::int16_t page = env.drawing.MatchPanelPage();
  env.drawing.DrawMatchPage(page);
}

// The match id, the round's start time and a further 32-bit number of
// commands 87 to 89.
struct RoundFields {
  std::int32_t id = 0;
  std::int32_t time = 0;
};

std::optional<RoundFields> ReadRoundFields(const Frame &msg) {
  const std::optional<std::int32_t> id = ReadCount(msg, 16);
  const std::optional<std::int32_t> time = ReadCount(msg, 20);
  if (!id || !time) return std::nullopt;
  return RoundFields{*id, *time};
}

}  // namespace

// Replaces the whole goods list. The new list is built aside and moved in only after every item
// has been read, so one bad count leaves the old goods untouched.
void MyGoodsMsg(MatchEnv &env, const Frame &msg) {
  const int n = msg[16];
  if (n > kMaxGoodsItems) return Dropped(msg, "more goods than the frame holds");
  // Slot 0 is a placeholder; real goods start at index 1.
  std::vector<MyGoodsRec> goods(1);
  for (int k = 1; k <= n; ++k) {
    // An item is a 2-byte id followed by a 4-byte count: item 1 starts at byte 17, item 2 at byte
    // 23.
    const int at = 17 + 6 * (k - 1);
    const std::optional<std::int32_t> count = ReadCount(msg, at + 2);
    if (!count) return Dropped(msg, "a goods count out of range");
    const std::int32_t id = ReadGoodsId(msg, at);
    goods.push_back(MyGoodsRec{id, *count, GoodsListIndex(env.m, id)});
  }
  env.m.MyGoods = std::move(goods);
  env.drawing.ShowGoodsButton();
  RefreshGoodsWindow(env);
  env.rewards.SendRoundStake(false);
  env.rewards.Send95();
}

// Sets one kind of goods to a new total; the count in the frame is not a difference. Cigarettes
// additionally affect the stake, so their number is compared before and after the change.
void GoodsChangeMsg(MatchEnv &env, const Frame &msg) {
  const std::int32_t id = ReadGoodsId(msg, 16);
  const std::optional<std::int32_t> count = ReadCount(msg, 18);
  if (!count) return Dropped(msg, "the goods count is out of range");
  const bool cigarettes = id == kCigaretteGoodsId;
  // This must be read before the list changes, or the comparison below would see the new number
  // twice.
  const std::int32_t old = cigarettes ? GetMyGoodsNum(env.m, id) : 0;

  std::vector<MyGoodsRec> &goods = env.m.MyGoods;
  if (goods.empty()) goods.resize(1);  // slot 0 always exists
  const auto found = std::find_if(goods.begin() + 1, goods.end(), [id](const MyGoodsRec &g) { return g.id == id; });
  if (found != goods.end()) {
    found->count = *count;
    // Goods with none left lose their entry. A zero count for goods not held matches neither
    // branch and adds nothing.
    if (*count == 0) goods.erase(found);
  } else if (*count > 0) {
    goods.push_back(MyGoodsRec{id, *count, GoodsListIndex(env.m, id)});
  }
  RefreshGoodsWindow(env);
  if (!cigarettes) return;

  const std::int32_t saved = env.rewards.GetUserChip();
  const std::int32_t now = GetMyGoodsNum(env.m, id);
  const double t = env.rewards.StakeBoxValue();
  // A drop sends the stake again only when the stake box asks for more than is left: from 10 to 5
  // with 8 in the box sends, with 4 it does not. A rise sends when the box differs from the saved
  // stake. An unchanged number sends nothing.
  if ((old > now && t > now) || (old < now && t != saved)) env.rewards.SendRoundStake(false);
  // Any drop resets this, whether or not a stake was sent above.
  if (old > now) env.d.session.StakeDone = -1;
}

// Handles two layouts. Command 88 carries only a 32-bit prize base at byte 24; otherwise a 16-bit
// sign-up count stands there and the base follows at byte 26.
void MatchCountersMsg(MatchEnv &env, const Frame &msg) {
  const std::optional<RoundFields> f = ReadRoundFields(msg);
  if (!f) return Dropped(msg, "a match id or time out of range");
  MatchRecords &m = env.m;
  const QString round = RoundText(env, f->time);
  // A list announced anew is linked first, so the prize table can be built.
  LinkCurMatches(m);

  if (msg[frame_pos::kCmd] == 88) {
    const std::optional<std::int32_t> base = ReadCount(msg, 24);
    if (!base) return Dropped(msg, "the prize base is out of range");
    // When no prize table could be set, the rows and the panel stay as they are.
    if (!SetCurMatchPrize(m, f->id, *base, round)) return;
    splitMatchInfo(m);
    if (MatchPanelHasRows(env)) env.drawing.ShowMatchDetail(env.drawing.FirstLineRow());
    return;
  }

  const std::optional<std::int16_t> count = ReadFrameShort(msg, 24);
  const std::optional<std::int32_t> base = ReadCount(msg, 26);
  if (!count || *count < 0 || !base) return Dropped(msg, "the sign-up count or prize base is out of range");
  if (CurMatchRec *e = FindCurMatch(m, f->id)) {
    // The count and prize base belong to the coming round only when the start texts agree. A count
    // for another round goes to Counter87 and leaves the coming round's figures alone.
    if (round == e->StratTime) {
      e->SignUpCount = *count;
      SetCurMatchPrize(m, e->CId, *base, round);
    } else {
      e->Counter87 = *count;
    }
  }
  // The panel draws from the split rows, so they are rebuilt before anything is shown.
  splitMatchInfo(m);
  if (MatchPanelHasRows(env)) {
    // The first line's row is read before the page is redrawn.
    const std::int16_t r = env.drawing.FirstLineRow();
    RedrawMatchPage(env);
    if (r > 0) env.drawing.ShowMatchDetail(r);
  }
}

// Stores the finished round's champion and prize with its match, announces them in the message
// lines and the ticker, then redraws an open match panel. A match that is not announced is ignored
// without a log line.
void ChampionMsg(MatchEnv &env, const Frame &msg) {
  const std::optional<RoundFields> f = ReadRoundFields(msg);
  if (!f) return Dropped(msg, "a match id or time out of range");
  CurMatchRec *e = FindCurMatch(env.m, f->id);
  if (!e) return;

  e->LStratTime = RoundText(env, f->time);
  // The name's window is bytes 24 to 55; the prize text begins at byte 56.
  e->ChampionName = DoubleByteText(std::span<const std::uint8_t>(msg.data(), msg.size()), 24, 56,
                                   LeadAtFieldEnd::StandsAlone);
  e->ChampionPrize = ReadFrameText(msg, 56);
  // Marks the match as having a finished round to show; it is set before the rows are split below.
  e->CLastFlg = true;

  env.SysMsg(QStringLiteral("冠军(") + e->LStratTime + QStringLiteral(")：") + e->ChampionName);
  env.SysMsg(QStringLiteral("冠军奖励：") + e->ChampionPrize);
  env.SysMsg(QStringLiteral("下一场比赛开始接受报名!"));
  const auto tick = [&env](const QString &text) {
    env.ticker.AddTicker(text, TickerQueue::kDefaultColour, TickerQueue::kDefaultColour, 0);
  };
  tick(e->LStratTime + QStringLiteral("的比赛已经结束，玩家") + e->ChampionName + QStringLiteral("夺得了冠军，获得了") +
       e->ChampionPrize + QStringLiteral("奖励！"));
  // The call to sign up again goes out only when the player's round is the one that just ended and
  // a coming round is known.
  if (e->MyRoundTime == e->LStratTime && !e->StratTime.isEmpty()) {
    tick(e->StratTime + QStringLiteral("的比赛开始接受报名，请大家点击左上按钮参与报名！"));
  }

  splitMatchInfo(env.m);
  if (MatchPanelHasRows(env)) {
    // Here the first line's row is read after the page is redrawn.
    RedrawMatchPage(env);
    env.drawing.ShowMatchDetail(env.drawing.FirstLineRow());
  }
}

void SignUpLeadMsg(MatchEnv &env, const Frame &msg) {
  const std::optional<std::int32_t> secs = ReadCount(msg, 16);
  if (!secs) return Dropped(msg, "the sign-up lead is out of range");
  // Zero is accepted and turns automatic sign-up off, since the clock signs up only with a lead of
  // at least 1.
  env.m.AutoSignSecs = *secs;
}

void CoinTextMsg(MatchEnv &env, const Frame &msg) {
  const double size = ReadAmount(msg, 17);
  // The amount itself carries no sign; a nonzero byte 16 makes it a deduction.
  const double amount = msg[16] != 0 ? -size : size;
  UserDetail &own = env.d.Detail[0];
  const double before = own.ucoin;
  own.ucoin = AddCoins(own.ucoin, amount);
  // Reports the change really made, after the floor at 0: holding 30 and losing 50 leaves 0 and
  // reports -30, while the message text still says 50.
  env.rewards.OwnCoinsChanged(own.ucoin - before);
  env.drawing.ShowCash(0, CoinCaption(own.ucoin));
  QString text = ReadFrameText(msg, 25);
  text.replace(QStringLiteral("%d"), WholeText(size), Qt::CaseInsensitive);
  env.SysMsg(text);
}

// Changes the coins of another player, found by user id among table positions 1 to 3. The local
// player at position 0 is not searched, and an id found nowhere changes nothing.
void CoinChangeMsg(MatchEnv &env, const Frame &msg) {
  const double size = ReadAmount(msg, 17);
  const double amount = msg[16] != 0 ? -size : size;
  const QString uid =
      DoubleByteText(std::span<const std::uint8_t>(msg.data(), msg.size()), 25, 42, LeadAtFieldEnd::StandsAlone);
  // An empty id would name the empty seats.
  if (uid.isEmpty()) return Dropped(msg, "no user id");
  for (int i = 1; i <= 3; ++i) {
    UserDetail &p = env.d.Detail[static_cast<std::size_t>(i)];
    if (p.uid != uid) continue;
    p.ucoin = AddCoins(p.ucoin, amount);
    env.drawing.ShowCash(i, CoinCaption(p.ucoin));
    return;
  }
}

void TickerMsg(MatchEnv &env, const Frame &msg) {
  env.ticker.AddTicker(ReadFrameText(msg, 16), TickerQueue::kDefaultColour, TickerQueue::kDefaultColour, 0);
}

}  // namespace mj
