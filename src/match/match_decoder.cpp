/*
 * Decodes the match commands and applies them to the shared match records, then tells the drawing
 * side what to show. MsgDecode_Match picks a handler by frame byte 3. The handlers defined here
 * check the configuration flags, read their fields through one FieldReader and return before
 * changing a match if a field was unsound. Command 82 supplies the match table, 74 marks the
 * player's rounds in it, and 72, 73, 75 and 83 move those rounds on. A round is recognised by its
 * start time as text, compared with the match's StratTime or NextTime.
 */
#include "match/match_decoder.h"

#include "match/match_frame.h"
#include "match/match_goods.h"
#include "match/match_list.h"
#include "match/match_log.h"
#include "match/match_panels.h"
#include "match/match_tables.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace mj {

namespace {

// Reads a frame's fields and remembers the first one that lies outside what
// the client handles.
class FieldReader {
 public:
  explicit FieldReader(const Frame &msg) : msg_(msg) {}

  // A failed read yields 0 and lets the handler carry on, so a handler can read all its fields and
  // ask Ok() once. No value may be used before that.
  std::uint8_t Byte(int b) {
    if (b < 0 || b >= static_cast<int>(msg_.size())) {
      Fail("a field past the frame");
      return 0;
    }
    return msg_[static_cast<std::size_t>(b)];
  }
  // A 32-bit number 0 .. 2^31 - 1.
  std::int32_t Long(int b) {
    // The value is signed, so 2^31 and above show up as negative and are refused together with a
    // read that gave nothing.
    const auto v = ReadFrameLong(msg_, b);
    if (!v || *v < 0) {
      Fail("a number with its top bit set");
      return 0;
    }
    return *v;
  }
  // A 16-bit number 0 .. 32767.
  std::int16_t Short(int b) {
    const auto v = ReadFrameShort(msg_, b);
    if (!v || *v < 0) {
      Fail("a 16-bit number above 32767");
      return 0;
    }
    return *v;
  }
  std::uint16_t UShort(int b) {
    const auto v = ReadFrameShort(msg_, b);
    if (!v) {
      Fail("a field past the frame");
      return 0;
    }
    // The cast restores the upper half of the range: a signed -1 becomes 65535.
    return static_cast<std::uint16_t>(*v);
  }
  // A text that fills its window is taken whole.
  QString Text(int first, int last = kMatchTextEnd) { return ReadFrameText(msg_, first, last); }
  void Fail(const char *why) {
    // The first reason is kept, so the log names the field where decoding went wrong and not a
    // later consequence.
    if (why_ == nullptr) why_ = why;
  }
  // True when every field read was sound; otherwise logs the drop.
  bool Ok() const {
    if (why_ == nullptr) return true;
    qCWarning(lcMatch) << "command" << static_cast<int>(msg_[3]) << "dropped:" << why_;
    return false;
  }

 private:
  const Frame &msg_;
  const char *why_ = nullptr;
};

// Handlers compare rounds by this text, so a start time must be converted here, with the same
// G_MatchType, to equal the stored one.
QString TimeText(const MatchEnv &env, std::int32_t seconds) { return TimeNumToStr(seconds, true, env.m.G_MatchType); }
QString DurationText(const MatchEnv &env, std::int32_t seconds) {
  return TimeNumToStr(seconds, false, env.m.G_MatchType);
}

// Seconds from round a to round b (positive when b is later); 0 when either
// is no time text.
std::int64_t Later(const MatchEnv &env, const QString &a, const QString &b) {
  // Callers test for a result above 0, so an unreadable time counts as not later and moves no
  // round.
  return RoundSecondsBetween(a, b, env.m.G_MatchType).value_or(0);
}

bool GateA(const MatchRecords &m) { return m.MatchCfgOk && m.MatchListOk; }
// Also open while the file is still downloading, so that the match table, the player's rounds and
// the server time are taken in and not lost.
bool GateB(const MatchRecords &m) { return m.MatchCfgLoading || m.MatchCfgOk; }

CurMatchRec *Match(MatchRecords &m, std::int32_t id) {
  // Index 0 stands for "not found", which is why entry 0 of CurMatch must stay a placeholder. The
  // pointer leads into the vector and is no longer valid once command 82 replaces it.
  const std::int16_t i = GetCurMatchIndex(m, id);
  return i == 0 ? nullptr : &m.CurMatch[static_cast<std::size_t>(i)];
}

// The round after the coming one becomes the coming one.
void NextRoundComesUp(CurMatchRec &c) {
  // The sign-up and playing states belong to the round that is leaving, so they are reset with the
  // move. If no next round is known, StratTime becomes empty, which the handlers read as no coming
  // round.
  c.StratTime = c.NextTime;
  c.RoundSecs = c.NextRoundSecs;
  c.StrDuration = c.NextStrDuration;
  c.NextTime.clear();
  c.NextRoundSecs = 0;
  c.NextStrDuration.clear();
  c.CPstate = 0;
  c.CMstate = 0;
  c.PlayerTick = 0;
}

// Commands 77 and 78 share their frame.
struct PlaceRecord {
  std::int32_t id = 0;
  std::int32_t start = 0;
  std::int16_t place = 0;
  std::int32_t score = 0;
};

std::optional<PlaceRecord> DecodePlace(const Frame &msg) {
  FieldReader r(msg);
  PlaceRecord rec;
  rec.id = r.Long(16);
  rec.start = r.Long(20);
  const std::int32_t place = r.Long(24);
  // The frame carries 32 bits but MyPlace holds 16. Without the check a place of 32768 would turn
  // negative in the cast below.
  if (place > 32767) r.Fail("a place above 32767");
  rec.place = static_cast<std::int16_t>(place);
  rec.score = r.Long(28);
  if (!r.Ok()) return std::nullopt;
  return rec;
}

// The common steps of commands 77 and 78; the match, or null when the frame
// names no coming round.
CurMatchRec *ApplyPlace(MatchEnv &env, const PlaceRecord &rec, bool final) {
  CurMatchRec *c = Match(env.m, rec.id);
  if (c == nullptr || TimeText(env, rec.start) != c->StratTime) return nullptr;
  // A place of 0 in command 77 leaves the last known place standing; the final command 78 is taken
  // as it is, even at 0.
  if (final || rec.place > 0) c->MyPlace = rec.place;
  c->MyScore = rec.score;
  env.drawing.ShowRankStrip(rec.id);
  if (final) {
    env.m.RankRefreshTick = 0;
    env.drawing.HideRankRefresh();
  }
  env.drawing.ShowRankFigures(rec.id);
  return c;
}

}  // namespace

// Clearing all three flags closes both gates, so gated commands are turned away until a new
// configuration announcement gets through.
void MatchUiOff(MatchEnv &env) {
  env.m.MatchCfgOk = false;
  env.m.MatchListOk = false;
  env.m.MatchCfgLoading = false;
  env.drawing.HideMatchUi();
}

// ------------------------------------------------------------ 72, 73

void SignUpResultMsg(MatchEnv &env, const Frame &msg) {
  MatchRecords &m = env.m;
  if (!GateA(m)) return MatchUiOff(env);
  FieldReader r(msg);
  const std::int32_t id = r.Long(16);
  const std::int32_t start = r.Long(20);
  // The count and the base are read only for an accepted sign-up, so whatever a refusal holds in
  // those bytes cannot get the frame dropped.
  const bool took = r.Byte(24) == 1;
  const std::int16_t count = took ? r.Short(25) : std::int16_t{0};
  const std::int32_t base = took ? r.Long(27) : 0;
  const QString text = r.Text(31);
  if (!r.Ok()) return;

  CurMatchRec *c = Match(m, id);
  if (c == nullptr) return;
  const QString startText = TimeText(env, start);
  // A list announced anew is linked first, so the prize table can be built.
  LinkCurMatches(m);
  if (took) {
    // The confirmed round may be the coming one, the next one or another later one. With a coming
    // round at ten and a next round at twelve, a reply for twelve moves twelve into StratTime and
    // resets CPstate, since that round is not being played yet. A reply for nine changes no round,
    // and only the message appears.
    if (startText == c->StratTime) {
      c->SignUpCount = count;
      c->CMstate = 1;
      c->PlayerTick = env.Tick();
      SetCurMatchPrize(m, c->CId, base, startText);
      splitMatchInfo(m);
      env.drawing.RefreshSignUpDetail(id);
    } else if (startText == c->NextTime) {
      c->StratTime = startText;
      c->CMstate = 1;
      c->SignUpCount = count;
      c->CPstate = 0;
      c->PlayerTick = env.Tick();
      SetCurMatchPrize(m, c->CId, base, startText);
    } else if (!c->StratTime.isEmpty() && Later(env, c->StratTime, startText) > 0) {
      c->StratTime = startText;
      c->CMstate = 1;
      c->CPstate = 0;
      c->PlayerTick = env.Tick();
      SetCurMatchPrize(m, c->CId, base, startText);
    }
  }
  env.SysMsg(QStringLiteral("报名(") + startText + QStringLiteral(")：") + text);
}

void SignUpCancelMsg(MatchEnv &env, const Frame &msg) {
  MatchRecords &m = env.m;
  if (!GateA(m)) return MatchUiOff(env);
  FieldReader r(msg);
  const std::int32_t id = r.Long(16);
  const bool withdrawn = r.Byte(24) == 1;
  const QString text = r.Text(25);
  if (!r.Ok()) return;

  CurMatchRec *c = Match(m, id);
  if (c == nullptr) return;
  // StratTime is kept, so the round stays listed as the coming one without the player's sign-up.
  if (withdrawn) {
    c->CMstate = 0;
    c->PlayerTick = env.Tick();
    splitMatchInfo(m);
    env.drawing.RefreshSignUpDetail(id);
  }
  env.SysMsg(text);
}

// ---------------------------------------------------------------- 74

void MyMatchStatesMsg(MatchEnv &env, const Frame &msg) {
  MatchRecords &m = env.m;
  if (!GateB(m)) return;
  if (m.Md5_Server.isEmpty() || m.MatchCfgUrl.isEmpty()) return MatchUiOff(env);
  struct State {
    std::int32_t id;
    std::int32_t start;
    bool playing;
  };
  FieldReader r(msg);
  const int n = r.Byte(16);
  // Each record takes 9 bytes: id, start and a state byte where 2 means playing. Record 2 starts
  // at 17 + 18 = 35, and 28 records end at byte 268.
  if (n > 28) r.Fail("more than 28 records");
  std::vector<State> states;
  for (int k = 0; k < n && k < 28; ++k) {
    const int b = 17 + 9 * k;
    states.push_back({r.Long(b), r.Long(b + 4), r.Byte(b + 8) == 2});
  }
  if (!r.Ok()) return;

  // Set even for zero records. If the file is still loading, this is how Completed learns that it
  // has to build the list.
  m.MatchListGot = true;
  for (const State &s : states) {
    CurMatchRec *c = Match(m, s.id);
    if (c == nullptr) continue;
    c->CMstate = 1;
    c->PlayerTick = env.Tick();
    c->CPstate = s.playing ? 1 : 0;
    const QString text = TimeText(env, s.start);
    // A match can appear in several records, one for each round. With ten o'clock stored, a record
    // for nine puts nine in StratTime and ten in NextTime.
    if (c->StratTime.isEmpty()) {
      c->StratTime = text;
    } else if (text != c->StratTime) {
      // An earlier listed round becomes the coming one and the stored one
      // moves to the next slot; a later one fills the next slot.
      if (Later(env, text, c->StratTime) > 0) {
        c->NextTime = c->StratTime;
        c->StratTime = text;
      } else {
        c->NextTime = text;
      }
      // These records carry no round length, so the next round takes over that of the coming one.
      c->NextRoundSecs = c->RoundSecs;
      c->NextStrDuration = c->StrDuration;
    }
    if (!env.drawing.RankStripShown() && c->CPstate == 1) env.drawing.ShowRankStrip(c->CId);
  }
  // Until the file is in, the download's end builds the list.
  if (m.MatchCfgLoading || !m.MatchCfgRead) return;
  BuildMatchList(env);
}

// ---------------------------------------------------------------- 75

void MatchStartEndMsg(MatchEnv &env, const Frame &msg) {
  MatchRecords &m = env.m;
  if (!GateB(m)) return;
  FieldReader r(msg);
  const std::int32_t id = r.Long(16);
  const std::int32_t start = r.Long(20);
  const std::uint8_t kind = r.Byte(24);
  const QString text = r.Text(25);
  if (!r.Ok()) return;

  CurMatchRec *c = Match(m, id);
  const QString startText = TimeText(env, start);
  if (c != nullptr && startText == c->StratTime) {
    c->CPstate = kind;
    // Remembered for command 83: while this is 1, an announced round only fills the next slot and
    // does not replace the one being played.
    m.MatchStartEndKind = kind;
    if (kind == 1) {
      env.SysMsg(startText + QStringLiteral("比赛开始了！"));
      c->CLastFlg = false;
      c->LStratTime.clear();
      c->ChampionPrize.clear();
      c->ChampionName.clear();
      if (c->CMstate == 0) {
        // Not signed up: the round is no longer the player's coming round.
        c->StratTime.clear();
        c->PlayerTick = 0;
        // Back to 0, so that the next command 83 brings its round up at once; the player has no
        // running round to protect.
        m.MatchStartEndKind = 0;
      } else {
        c->CPstate = 1;
        env.drawing.ShowRankStrip(id);
        c->MyRoundTime.clear();
        c->LastPrizeTable.assign(1, PrizeRow{});
        // Places index RankList directly, so an empty list still holds the unused entry 0.
        c->RankList.assign(1, NameNum{});
        if (env.drawing.RankPanelShown()) {
          m.RankRefreshTick = 0;
          env.drawing.RankRoundStarted(c->StratTime);
        }
      }
    } else if (kind == 2 || kind == 3) {
      c->CMstate = 0;
      c->CPstate = 0;
      m.RankRefreshTick = 0;
      env.drawing.HideRankRefresh();
      c->CLastFlg = false;
      // Kind 2 saves the round as the last one: its time, sign-up count and prize table are copied
      // before StratTime is cleared. Kind 3 saves nothing and empties the rank list.
      if (kind == 2) {
        env.SysMsg(startText + QStringLiteral("比赛结束了！"));
        env.drawing.ShowRankStrip(c->CId);
        if (!c->StratTime.isEmpty()) {
          c->MyRoundTime = c->StratTime;
          c->LastSignUpCount = c->SignUpCount;
          c->SignUpCount = 0;
          c->StratTime.clear();
          // A match whose prize table was never built keeps one empty row.
          c->LastPrizeTable = c->PrizeTable.empty() ? PrizeTable(1) : c->PrizeTable;
        }
      } else {
        c->SignUpCount = 0;
        env.drawing.HideRankStrip();
        c->MyRoundTime.clear();
        c->RankList.assign(1, NameNum{});
      }
      // If command 83 has already named the next round, it moves up now. Otherwise the stored
      // kind, no longer 1, makes command 83 move it up on arrival.
      if (!c->NextTime.isEmpty()) {
        NextRoundComesUp(*c);
        SetCurMatchPrize(m, c->CId, 0, QString());
      }
      env.drawing.HideRankTimeLeft();
    }
  }
  // The server's text is shown even when the match or round is not one the client knows.
  env.SysMsg(text);
  splitMatchInfo(m);
  env.drawing.RefreshShownDetail(id);
}

// ------------------------------------------------------------ 77, 78

void MyPlaceMsg(MatchEnv &env, const Frame &msg) {
  if (!GateB(env.m)) return;
  const auto rec = DecodePlace(msg);
  if (rec) ApplyPlace(env, *rec, false);
}

void FinalPlaceMsg(MatchEnv &env, const Frame &msg) {
  if (!GateB(env.m)) return;
  const auto rec = DecodePlace(msg);
  if (!rec) return;
  const CurMatchRec *c = ApplyPlace(env, *rec, true);
  if (c == nullptr) return;
  // A place without a prize row gives an empty text, and then no congratulation is shown.
  const QString prize = PrizeOfPlace(c->PrizeTable, c->MyPlace).value_or(QString());
  if (!prize.trimmed().isEmpty()) {
    env.SysMsg(QStringLiteral("恭喜您在") + c->StratTime + QStringLiteral("开始的比赛中取得第") +
               QString::number(c->MyPlace) + QStringLiteral("名!"));
    env.SysMsg(QStringLiteral("获得") + prize + QStringLiteral("!"));
  }
  env.drawing.FillEmptyPrizeLine();
}

// ---------------------------------------------------------------- 79

void RankListMsg(MatchEnv &env, const Frame &msg) {
  MatchRecords &m = env.m;
  if (!GateB(m)) return;
  FieldReader r(msg);
  const std::int32_t id = r.Long(16);
  const std::int32_t round = r.Long(20);
  const int first = r.UShort(24);
  const int n = r.Short(26);
  if (n > 6) r.Fail("more than 6 entries");
  if (n > 0 && first < 1) r.Fail("a first place of 0");
  // Keeps each place within MyPlace's 16 bits: a first place of 32765 with 4 entries would reach
  // 32768 and is refused.
  if (first + n - 1 > 32767) r.Fail("a place above 32767");
  std::vector<NameNum> entries;
  for (int i = 0; i < n && i < 6; ++i) {
    // An entry is 36 bytes, a 32-byte name followed by a 4-byte number, so the third one starts at
    // 28 + 72 = 100.
    const int b = 28 + 36 * i;
    NameNum e;
    e.name = r.Text(b, b + 31);
    e.num = r.Long(b + 32);
    entries.push_back(std::move(e));
  }
  if (!r.Ok()) return;

  CurMatchRec *c = Match(m, id);
  if (c == nullptr || TimeText(env, round) != c->StratTime) return;
  // Done before the test for zero entries, so an empty answer still sets the panel's match.
  env.drawing.SetRankMatch(id);
  if (n == 0) return;
  // The place is the index. A page with first 7 and 6 entries resizes the list to 13: places 1 to
  // 6 stay, 7 to 12 are filled below, and older entries beyond 12 are cut off.
  c->RankList.resize(static_cast<std::size_t>(first + n));
  const QString &me = env.d.Detail[0].username;
  for (int i = 0; i < n; ++i) {
    const NameNum &e = entries[static_cast<std::size_t>(i)];
    c->RankList[static_cast<std::size_t>(first + i)] = e;
    // The player's own line also updates the place and score that commands 77 and 78 set.
    if (e.name == me) {
      c->MyPlace = static_cast<std::int16_t>(first + i);
      c->MyScore = e.num;
    }
  }
  env.drawing.RankListChanged(id, first);
}

// ---------------------------------------------------------------- 81

void ServerTimeMsg(MatchEnv &env, const Frame &msg) {
  MatchRecords &m = env.m;
  if (!GateB(m)) return;
  FieldReader r(msg);
  const std::int32_t time = r.Long(16);
  if (!r.Ok()) return;
  m.ServerTime = time;
  m.TimeReqTick = 0;
  // The received time is stored with the local tick of its arrival, and the clock's stepping
  // starts from that same tick.
  m.ServerTimeTick = env.Tick();
  m.ClockStepTick = m.ServerTimeTick;
}

// ---------------------------------------------------------------- 82

void MatchListMsg(MatchEnv &env, const Frame &msg) {
  MatchRecords &m = env.m;
  // Read ahead of the gate because a count of 0 switches the match windows off, just as a missing
  // address or digest does.
  const int n = msg[16];
  if (m.Md5_Server.isEmpty() || m.MatchCfgUrl.isEmpty() || n == 0 || !GateB(m)) return MatchUiOff(env);
  FieldReader r(msg);
  if (n > 18) r.Fail("more than 18 matches");
  // The table is built aside, starting with the placeholder at index 0, and moved in only when the
  // whole frame was sound. A bad frame leaves the old table in place.
  std::vector<CurMatchRec> list(1);
  list.reserve(1 + static_cast<std::size_t>(std::min(n, 18)));
  for (int i = 0; i < n && i < 18; ++i) {
    const int b = 17 + 14 * i;
    CurMatchRec c;
    c.CId = r.Long(b);
    // A top byte above 127 marks a match without a coming round.
    if (r.Byte(b + 7) <= 127) c.StratTime = TimeText(env, r.Long(b + 4));
    c.RoundSecs = r.Long(b + 8);
    c.StrDuration = DurationText(env, c.RoundSecs);
    c.PrizeBase = r.Short(b + 12);
    c.LastPrizeTable.assign(1, PrizeRow{});
    c.PrizeTable.assign(1, PrizeRow{});
    list.push_back(std::move(c));
  }
  if (!r.Ok()) return;
  // This also discards the sign-up and playing states of the old entries; command 74 sets them
  // again.
  m.CurMatch = std::move(list);
  m.CurMatchNum = static_cast<std::int16_t>(n);
}

// ---------------------------------------------------------------- 83

void NextRoundMsg(MatchEnv &env, const Frame &msg) {
  MatchRecords &m = env.m;
  if (!GateB(m)) return MatchUiOff(env);
  FieldReader r(msg);
  const std::int32_t id = r.Long(16);
  // Same mark as in command 82: a top byte above 127 means there is no next round, and Long must
  // not see it.
  const bool none = r.Byte(23) > 127;
  const std::int32_t start = none ? 0 : r.Long(20);
  const std::int32_t length = r.Long(24);
  if (!r.Ok()) return;

  CurMatchRec *c = Match(m, id);
  if (c == nullptr) return;
  c->NextTime = none ? QString() : TimeText(env, start);
  c->NextRoundSecs = length;
  c->NextStrDuration = DurationText(env, length);
  // Unless a round the player is in has started, nothing holds the coming slot, so the new round
  // moves straight into it with no sign-ups. After a start it waits in NextTime until command 75
  // reports the end.
  if (m.MatchStartEndKind != 1) {
    NextRoundComesUp(*c);
    c->SignUpCount = 0;
    SetCurMatchPrize(m, id, 0, QString());
  }
  // Cleared after the test, so one reported start holds back just one command 83.
  m.MatchStartEndKind = 0;
  splitMatchInfo(m);
  env.drawing.RefreshShownDetail(id);
}

// ------------------------------------------------------------- entry

void MsgDecode_Match(MatchEnv &env, const Frame &msg) {
  switch (msg[3]) {
    case 72: SignUpResultMsg(env, msg); break;
    case 73: SignUpCancelMsg(env, msg); break;
    case 74: MyMatchStatesMsg(env, msg); break;
    case 75: MatchStartEndMsg(env, msg); break;
    case 77: MyPlaceMsg(env, msg); break;
    case 78: FinalPlaceMsg(env, msg); break;
    case 79: RankListMsg(env, msg); break;
    // Handed on without a gate, since this command begins the load that opens the gates.
    case 80: env.config.MatchConfigMsg(msg); break;
    case 81: ServerTimeMsg(env, msg); break;
    case 82: MatchListMsg(env, msg); break;
    case 83: NextRoundMsg(env, msg); break;
    case 85: MyGoodsMsg(env, msg); break;
    case 86: GoodsChangeMsg(env, msg); break;
    case 87:
    case 88: MatchCountersMsg(env, msg); break;
    case 89: ChampionMsg(env, msg); break;
    case 90: SignUpLeadMsg(env, msg); break;
    case 91: CoinTextMsg(env, msg); break;
    case 92: CoinChangeMsg(env, msg); break;
    case 93: TickerMsg(env, msg); break;
    case 95: env.rewards.PrizePoolMsg(msg); break;
    case 94: env.rewards.PrizeListMsg(msg); break;
    default: break;  // 76, 84, 96-99 and anything else: no block
  }
}

}  // namespace mj
