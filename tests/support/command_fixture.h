// A session with the dispatcher wired to recording views, a plug-in and a
// tournament part that count what reaches them.
#pragma once

#include "commands/round_settlement.h"
#include "support/session_fixture.h"
#include "support/stub_props.h"

#include <QStringList>
#include <array>
#include <map>
#include <tuple>
#include <vector>

namespace mj::testing {

// Calls leave three kinds of trace: counters, lists that keep order and repeats, and current state
// that a later call overwrites, such as ready and names. ReadyMarkShown and NameLineEmpty answer
// from that state, so a caller sees the effect of its own earlier calls. Positions index the
// arrays unchecked and must be 0 to 3.
class RecordingTable : public TableView {
 public:
  // Each position gathers its profiles in order, so back() is the latest. ClearSeatPanel does not
  // empty these lists.
  std::array<std::vector<SeatProfile>, 4> panels;
  std::array<bool, 4> ready{};
  std::array<QString, 4> names;  // the name lines
  // Stays true once HideAvatar has set it: ShowAvatar adds to avatarsShown and leaves this alone.
  std::array<bool, 4> avatarHidden{};
  int avatarsCleared = 0, continueShown = 0, compass = 0, chatCleared = 0, otherExitClosed = 0, matchHidden = 0;
  int aniStarts = 0, aniStops = 0, windowRestores = 0;
  std::vector<int> windTiles;
  QStringList winds;
  std::array<bool, 3> rules{};
  bool wealthShown = false;
  std::int64_t wealth = 0;
  int wealthPoints = 0;
  QStringList sysLine0;
  std::vector<std::array<std::uint8_t, 4>> watched;

  // The name line is built from the profile here, so NameLineEmpty reports what this profile
  // produced until the next show or clear.
  void ShowSeatPanel(int p, const SeatProfile &prof) override {
    panels[static_cast<std::size_t>(p)].push_back(prof);
    names[static_cast<std::size_t>(p)] = NameLine(prof);
  }
  void ShowReadyMark(int p) override { ready[static_cast<std::size_t>(p)] = true; }
  void HideReadyMarks() override { ready.fill(false); }
  bool ReadyMarkShown(int p) const override { return ready[static_cast<std::size_t>(p)]; }
  bool NameLineEmpty(int p) const override { return names[static_cast<std::size_t>(p)].isEmpty(); }
  void HideAvatar(int p) override { avatarHidden[static_cast<std::size_t>(p)] = true; }
  void ClearAvatars() override { ++avatarsCleared; }
  // Just the seat bytes are kept; the user details are dropped.
  void ShowWatchedSeats(const std::array<UserDetail, 4> &, const std::array<std::uint8_t, 4> &seats) override {
    watched.push_back(seats);
  }
  void ContinueButtonShowsContinue() override { ++continueShown; }
  void ShowBankerWind(const QString &w) override { winds.append(w); }
  void FlipWindTile(int s) override { windTiles.push_back(s); }
  void ShowCompass() override { ++compass; }
  void ShowRuleLabel(int i) override { rules[static_cast<std::size_t>(i)] = true; }
  // Points of 0 or less leave the earlier ones standing: ShowWealth(500, 3) followed by
  // ShowWealth(700, 0) ends with wealth 700 and wealthPoints 3.
  void ShowWealth(std::int64_t v, int pt) override {
    wealthShown = true;
    wealth = v;
    if (pt > 0) wealthPoints = pt;
  }
  // Clears the flag alone, so the last amount and points can still be read after hiding.
  void HideWealth() override { wealthShown = false; }
  void StartCountdownAnimation() override { ++aniStarts; }
  void StopCountdownAnimation() override { ++aniStops; }
  void ClearChat() override { ++chatCleared; }
  void CloseOtherExit() override { ++otherExitClosed; }
  void HideMatchPanels() override { ++matchHidden; }
  void RestoreTableWindow() override { ++windowRestores; }
  void SysMsgLine0(const QString &t) override { sysLine0.append(t); }

  std::vector<int> panelsCleared, videoHidden, videoReset, videoToAvatar, paneHidden, avatarsShown;
  // The answer StartOwnCamera gives, set by the test. Attempts are counted in cameraStarts whether
  // it is true or false.
  bool cameraWorks = false;
  int cameraStarts = 0;
  bool minimised = false;
  // Empties the name line as well, so NameLineEmpty turns true for this position while its past
  // profiles stay in panels.
  void ClearSeatPanel(int p) override {
    panelsCleared.push_back(p);
    names[static_cast<std::size_t>(p)].clear();
  }
  void HideSeatVideo(int p) override { videoHidden.push_back(p); }
  void ResetSeatVideo(int p) override { videoReset.push_back(p); }
  void VideoToAvatar(int p) override { videoToAvatar.push_back(p); }
  void HideVideoPane(int p) override { paneHidden.push_back(p); }
  bool StartOwnCamera() override {
    ++cameraStarts;
    return cameraWorks;
  }
  bool TableMinimised() const override { return minimised; }
  void ShowAvatar(int p) override { avatarsShown.push_back(p); }

  // A position missing from the map was never given a score; a repeated one holds its latest.
  std::map<int, MatchScore> matchScores;  // by table position
  QStringList pushedLines;
  // uprightFace stays -1 until the first ShowSpecialTileUpright, which tells "never called" from
  // face 0.
  int tileSyncs = 0, uprightFace = -1;
  std::vector<bool> claimBarResets;  // withBu of each reset
  std::vector<BirdsShow> birds;
  void ShowMatchScore(int p, const MatchScore &s) override { matchScores[p] = s; }
  void PushSysMsgLine(const QString &t) override { pushedLines.append(t); }
  void SyncTiles() override { ++tileSyncs; }
  void ShowSpecialTileUpright(int face) override { uprightFace = face; }
  void ResetClaimBar(bool withBu) override { claimBarResets.push_back(withBu); }
  void ShowBirds(const BirdsShow &b) override { birds.push_back(b); }
  int restartClockFronts = 0;
  void BringRestartClockToFront() override { ++restartClockFronts; }
};

// The round's end as a player would see it: the Score and Hero windows with
// what they hold, the seat-change display and its caption timer, the
// continue button and the table's labels that the settlement sets.
class RecordingResult : public ResultView {
 public:
  // Hiding the clock does not reset this, so it must be read together with clockHides to know
  // whether the clock still stands.
  int restartClockSecs = -1;  // the seconds the restart clock was last shown with
  int scoreShows = 0, restartClocks = 0, placed = 0, hidden = 0, exitResets = 0, stakeReady = 0, readyMarks = 0;
  int clockHides = 0, windowsHidden = 0, tableBack = 0;
  bool scoreVisible = false;
  bool seatChangeShown = false, seatChangeTimer = false;
  ResultLists lastLists;
  std::array<QString, 4> names;
  std::array<int, 4> faces{};
  HistoryRows rows;
  QStringList seatChange, captions, winds;
  std::vector<int> buttonPictures;
  std::array<QString, 4> cash, level;
  // The contents are stored even when show is false, which lets a test check lists that were
  // filled without opening the window. Such a call neither counts in scoreShows nor hides a window
  // already visible; HideResultWindows does that.
  void ShowScore(const ResultLists &l, const std::array<QString, 4> &n, const std::array<int, 4> &f, bool show) override {
    lastLists = l;
    names = n;
    faces = f;
    if (show) {
      ++scoreShows;
      scoreVisible = true;
    }
  }
  void ShowHistory(const HistoryRows &r) override { rows = r; }
  void ShowLevel(int p, const QString &t) override { level[static_cast<std::size_t>(p)] = t; }
  void ShowCash(int p, const QString &t) override { cash[static_cast<std::size_t>(p)] = t; }
  void ShowRestartClock(int secs) override {
    ++restartClocks;
    restartClockSecs = secs;
  }
  void PlaceSeatChange() override { ++placed; }
  // Starts the shown flag and the timer flag together. Captions set afterwards go to captions, so
  // seatChange holds just the opening ones.
  void ShowSeatChange(const QString &c, const QString &) override {
    seatChange.append(c);
    seatChangeShown = true;
    seatChangeTimer = true;
  }
  void SetSeatChangeCaption(const QString &c) override { captions.append(c); }
  // The timer flag is left as it is: hiding and stopping are separate calls, and a test can see
  // that one came without the other.
  void HideSeatChange() override {
    ++hidden;
    seatChangeShown = false;
  }
  void StopSeatChangeTimer() override { seatChangeTimer = false; }
  void ShowBankerWind(const QString &w) override { winds.append(w); }
  void ResetExitLabels() override { ++exitResets; }
  void ContinueButtonPicture(int e) override { buttonPictures.push_back(e); }
  void StakeButtonReady() override { ++stakeReady; }
  void ShowOwnReadyMark() override { ++readyMarks; }
  void HideRestartClock() override { ++clockHides; }
  void HideResultWindows() override {
    ++windowsHidden;
    scoreVisible = false;
  }
  void BringTableBack() override { ++tableBack; }
};

// The round's flow on the table, as a list of calls.
class RecordingRound : public RoundView {
 public:
  bool soundOn = false;
  std::vector<int> sounds;
  // Holds the order of the calls that append a word here. Deals, discards, dice, sounds and clocks
  // go to lists of their own, so their order relative to these words is not recorded.
  QStringList calls;
  std::vector<std::pair<int, std::array<std::int16_t, 4>>> startDice;
  std::vector<std::tuple<int, int, int>> badges;
  QString wealthCaption = QStringLiteral("3");
  std::vector<ClaimLights> buttons;
  ClockAnchors anchors;
  std::vector<ClockPlace> clocks;
  struct Move {
    std::uint8_t seat;
    int count;
    std::array<std::int16_t, 4> tiles;
    bool watch;
    // Compares all four members, so a whole deals list can be checked against an expected one with
    // a single ==.
    bool operator==(const Move &) const = default;
  };
  // Plain and watched deals share this list in the order they came; the watch member tells them
  // apart.
  std::vector<Move> deals;
  // Seat, tile, and true when the discard came through DaPaiWatch.
  std::vector<std::tuple<int, int, bool>> discards;
  std::vector<int> dice;
  std::vector<std::int16_t> diceValAtDraw;  // DiceVal when a kong draw is dealt
  // Null until CommandFixture::Ports() points it at the table's DiceVal; while it is null
  // DealTiles takes no samples.
  const std::int16_t *diceVal = nullptr;

  bool SoundOn() override { return soundOn; }
  void PlaySound(int i) override { sounds.push_back(i); }
  void CloseExitDialog() override { calls.append("exit"); }
  void ResetTableAndBuildWall() override { calls.append("wall"); }
  void AnimateWallBuild() override { calls.append("animate"); }
  void RollStartDice(int p, std::array<std::int16_t, 4> v) override { startDice.emplace_back(p, v); }
  void ShowDiceBadge(int sum, int a, int b) override { badges.emplace_back(sum, a, b); }
  void HideDiceBadge() override { calls.append("no badge"); }
  QString WealthCaption() const override { return wealthCaption; }
  void ShowWealthBadge(bool on) override { calls.append(on ? "wealth" : "no wealth"); }
  void ShowBankerMarks(const QString &wind) override { calls.append("banker " + wind); }
  void CloseClaimButtons() override { calls.append("close"); }
  void ShowClaimButtons(const ClaimLights &l) override { buttons.push_back(l); }
  ClockAnchors Anchors() const override { return anchors; }
  void PlaceClock(const ClockPlace &p) override { clocks.push_back(p); }
  void HidePropButtons() override { calls.append("props"); }
  void HideBirdMarkers() override { calls.append("birds"); }
  void HideMatchTime() override { calls.append("match time"); }
  void HideScoreWindow() override { calls.append("score"); }
  void HideResultWindows() override { calls.append("results"); }
  // DiceVal is sampled at the moment of the call, because reading it at the end of a test would
  // show its last value and not the one in force at the draw. A count of 2 marks such a draw;
  // other counts and watched deals add no sample.
  void DealTiles(std::uint8_t seat, int count, const std::array<std::int16_t, 4> &t) override {
    deals.push_back({seat, count, t, false});
    if (count == 2 && diceVal != nullptr) diceValAtDraw.push_back(*diceVal);
  }
  void DealTilesWatch(std::uint8_t seat, int count, const std::array<std::int16_t, 4> &t) override {
    deals.push_back({seat, count, t, true});
  }
  void DaPai(std::uint8_t seat, int tile) override { discards.emplace_back(seat, tile, false); }
  void DaPaiWatch(std::uint8_t seat, int tile) override { discards.emplace_back(seat, tile, true); }
  std::vector<std::tuple<int, int, std::array<std::int16_t, 3>>> watchedClaims;
  void ShowPlayerOperationWatch(std::int16_t op, std::uint8_t seat, const std::array<std::int16_t, 3> &t) override {
    watchedClaims.emplace_back(op, seat, t);
  }
  void ShowTiles() override { calls.append("tiles"); }
  void RollDiceAnimation(int face) override { dice.push_back(face); }
};

// InitGameDll moves state to 1 and exists to true, so later queries see a running plug-in.
// ExitGameDll records its code and changes neither; a test that needs the plug-in gone sets them
// itself.
class RecordingProps : public NullPropsPlugin {
 public:
  int state = 0;
  bool exists = false;
  // What SetUserinfo answers. The user is added to users in either case, so a refused one is still
  // visible to the test.
  bool accept = true;
  // frames keeps byte 3 of each frame, its command number, and not the frame itself.
  std::vector<int> frames, cleared;
  std::vector<std::tuple<int, bool, int>> states;
  QStringList ainits;
  std::vector<PropsUserInfo> users;
  int inits = 0, exits = 0;
  std::vector<int> exitCodes;  // the code of each ExitGameDll, in order
  int State() const override { return state; }
  void SetState(int s) override { state = s; }
  bool Exists() const override { return exists; }
  void InitGameDll() override {
    ++inits;
    state = 1;
    exists = true;
  }
  void ExitGameDll(int code) override {
    ++exits;
    exitCodes.push_back(code);
  }
  void Rec_MSG(Frame &f) override { frames.push_back(f[3]); }
  void ClearUser(int p) override { cleared.push_back(p); }
  void rec_state(int k, bool on, int p) override { states.emplace_back(k, on, p); }
  void Ainit(const QString &file) override { ainits.append(file); }
  bool SetUserinfo(const PropsUserInfo &u) override {
    users.push_back(u);
    return accept;
  }
};

// Frames are noted by their command byte in two lists, one for each decoder entry, so a test can
// tell which of the two the dispatcher chose. matchType and scores are the test's inputs.
class RecordingMatch : public MatchPort {
 public:
  std::vector<int> decoded47, decoded;
  int inits = 0;
  int matchType = 0;
  std::map<QString, MatchScore> scores;
  int MatchType() const override { return matchType; }
  void MsgDecode_47(const Frame &f) override { decoded47.push_back(f[3]); }
  void MsgDecode_Match(const Frame &f) override { decoded.push_back(f[3]); }
  void initMatchData() override { ++inits; }
  // A user without an entry in scores gives nullopt, which differs from an entry whose score is
  // zero.
  std::optional<MatchScore> ScoreOf(const QString &u) const override {
    auto it = scores.find(u);
    if (it == scores.end()) return std::nullopt;
    return it->second;
  }
};

// The claim display's announcements: position and word column.
class RecordingOperations : public NullOperationView {
 public:
  std::vector<std::pair<int, int>> announced;
  void Announce(int p, int column, const QString &) override { announced.emplace_back(p, column); }
};

// The session base is built before these members, and the constructor body runs after them, so the
// dispatcher receives a live session and pointers to finished recorders. Those pointers lead into
// this object, which must therefore stay where it is while the dispatcher is used.
struct CommandFixture : SessionFixture {
  RecordingTable table;
  RecordingOperations operations;
  RecordingProps props;
  RecordingMatch match;
  FakeVideoTransport peers;
  RecordingRound round;
  RecordingResult result;
  // The random port reads this at each draw through the captured fixture, so a test can change it
  // between two draws.
  double nextRandom = 0.0;

  CommandFixture() { dispatcher = std::make_unique<Dispatcher>(*session, Ports()); }

  // The recording parts as dispatcher ports.
  DispatcherPorts Ports() {
    DispatcherPorts p;
    p.table = &table;
    p.props = &props;
    p.match = &match;
    p.peers = &peers;
    p.round = &round;
    p.result = &result;
    p.operations = &operations;
    // Besides filling the ports, this links the recorder to the table's DiceVal, which DealTiles
    // samples.
    round.diceVal = &d.table.DiceVal;
    p.random = [this] { return nextRandom; };
    return p;
  }
};

// Byte text written into a frame.
inline void PutText(Frame &f, int at, const char *text);

// Logged in as "ab" (seat bit 2) after a roster of A, ab, C and D: A sits at
// position 1, D at 2 and C at 3.
struct Seated : CommandFixture {
  // Logging in comes first and the roster after it. The loop gives the seat bits 1, 2, 4 and 8 to
  // A, ab, C and D in turn.
  Seated() {
    LogIn();
    const std::array<const char *, 4> names{"A", "ab", "C", "D"};
    for (int i = 0; i < 4; ++i) {
      // Byte 6 carries the seat as a bit: for C, i is 2 and 1 << 2 gives 4.
      Frame f = ServerFrame(3, {{6, 1 << i}});
      PutText(f, 16, names[static_cast<std::size_t>(i)]);
      Receive(f);
    }
  }
};

// Byte text written into a frame.
inline void PutText(Frame &f, int at, const char *text) {
  // Stops before the terminating zero and does not write one, so the text ends where the frame
  // already holds a zero. There is no bounds check: at plus the length must stay within the frame.
  for (int i = 0; text[i] != 0; ++i) f[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(text[i]);
}

// A profile frame: seat value, user name and user id, avatar, sex, member
// level; byte 255 = 1 keeps the plug-in off.
inline Frame ProfileFrame(int seat, const char *name, const char *face = "m1", int sex = 1, int vip = 0) {
  // One name serves as both user name and user id, at bytes 16 and 168. Keep it under 32 bytes,
  // since the avatar is written afterwards from byte 48 (16 + 32), and keep the avatar under 16
  // bytes, since the sex stands at byte 64.
  Frame f = ServerFrame(20, {{6, seat}, {64, sex}, {209, vip}, {255, 1}});
  PutText(f, 16, name);
  PutText(f, 168, name);
  PutText(f, 48, face);
  return f;
}

}  // namespace mj::testing
