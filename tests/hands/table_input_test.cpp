// The table's bar, pointer and keyboard rules over recording ports.
#include "hands/table_input.h"

#include "social/word_filter.h"
#include "support/stub_props.h"

#include <gtest/gtest.h>

#include <map>

namespace mj {
namespace {

// Gives each window the text that the log lines use, so a whole order of steps can be compared as
// plain strings. The "?" after the switch covers a value that is not one of the enumerators.
const char *Name(SideWin w) {
  switch (w) {
    case SideWin::Information: return "Information";
    case SideWin::Talk: return "Talk";
    case SideWin::huifu: return "huifu";
    case SideWin::VosSet: return "VosSet";
    case SideWin::frmExit: return "frmExit";
    case SideWin::Hero: return "Hero";
    case SideWin::Score: return "Score";
    case SideWin::rule: return "rule";
    case SideWin::frmBiaoqing: return "frmBiaoqing";
    case SideWin::FrmVip: return "FrmVip";
    case SideWin::Pic_matchDetail: return "Pic_matchDetail";
    case SideWin::Pic_sortDetail: return "Pic_sortDetail";
    case SideWin::Pic_buy: return "Pic_buy";
    case SideWin::Pic_chipinfo: return "Pic_chipinfo";
    case SideWin::Pic_prizesort: return "Pic_prizesort";
  }
  return "?";
}

// Stands in for the windows around the table. It keeps enough state for toggles to work, since
// Show, Hide and Unload change what Visible later returns, and it records the rest. Shows, hides,
// unloads, raises, minimise and lobby steps share one log, so their order can be checked across
// kinds. Moves are kept apart from that log.
class FakePorts : public TableInputPorts {
 public:
  // Looking up a window that was never touched inserts false, so every window starts hidden and a
  // test may read any of them without setting it first.
  std::map<SideWin, bool> shown;
  std::vector<std::string> log;
  // True until MinimiseMain clears it. No port sets it back, so a step that runs after a minimise
  // sees a minimised window for the rest of the test.
  bool normal = true;
  QString chat;
  std::vector<std::pair<int, int>> pictures;  // button, entry
  std::vector<int> tooltips;
  std::vector<int> roundButtons;
  int hoverResets = 0, tileMoves = 0, minimised = 0, lobby = 0;
  std::vector<bool> focus;  // atEnd per focus move
  std::vector<ExitWarning> warnings;
  // Every placement of frmExit in call order, because one click can place it twice; lastMove would
  // keep just the final one.
  std::vector<std::pair<QPoint, bool>> exitMoves;
  std::map<SideWin, std::pair<QPoint, bool>> lastMove;  // place, topmost

  bool Visible(SideWin w) override { return shown[w]; }
  void Show(SideWin w) override {
    shown[w] = true;
    log.push_back(std::string("show ") + Name(w));
  }
  void Hide(SideWin w) override {
    shown[w] = false;
    log.push_back(std::string("hide ") + Name(w));
  }
  // Leaves the window hidden just as Hide does, but logs another word, so a test can tell which of
  // the two calls a handler made.
  void Unload(SideWin w) override {
    shown[w] = false;
    log.push_back(std::string("unload ") + Name(w));
  }
  // frmExit has its own size so that its centring gives other numbers than the rest: (1024 - 300)
  // / 2 = 362 across and (768 - 200) / 2 = 284 down.
  QSize Size(SideWin w) override { return w == SideWin::frmExit ? QSize(300, 200) : QSize(320, 180); }
  void Move(SideWin w, QPoint at, bool topmost) override {
    if (w == SideWin::frmExit) exitMoves.emplace_back(at, topmost);
    lastMove[w] = {at, topmost};
  }
  void Raise(SideWin w) override { log.push_back(std::string("raise ") + Name(w)); }
  void ApplyExitWarning(const ExitWarning &w) override { warnings.push_back(w); }
  // The origin is away from zero on purpose of the sums: a placement that forgot to add the main
  // window's position would miss by 100 and 50.
  QRect MainGeometry() override { return {100, 50, 1024, 768}; }
  // Relative to the main window, so screen positions over the table add both origins: 100 + 8
  // across and 50 + 20 down.
  QRect Pic1Geometry() override { return {8, 20, 1008, 740}; }
  bool MainNormal() override { return normal; }
  void MinimiseMain() override {
    ++minimised;
    normal = false;
    log.push_back("minimise");
  }
  void MinimizeLobbyOrEnd() override {
    ++lobby;
    log.push_back("lobby");
  }
  QString ChatText() override { return chat; }
  void SetChatText(const QString &t) override { chat = t; }
  void FocusChat(bool atEnd) override { focus.push_back(atEnd); }
  void SetBarPicture(int k, int entry) override { pictures.emplace_back(k, entry); }
  void SetBarTooltip(int k, const QString &) override { tooltips.push_back(k); }
  void RoundButton(int k) override { roundButtons.push_back(k); }
  void ResetOtherHovers() override { ++hoverResets; }
  void TilesMoved() override { ++tileMoves; }

  // The window steps only (no minimise/lobby lines).
  std::vector<std::string> WindowSteps() const {
    std::vector<std::string> out;
    for (const std::string &l : log) {
      if (l != "minimise" && l != "lobby") out.push_back(l);
    }
    return out;
  }
};

// Records what the table tells the plug-in. The expectations inside the overrides hold for every
// test that uses the fixture, so a call with another argument fails even where the test does not
// look at it.
class FakeProps : public testing::StubProps {
 public:
  std::vector<int> keys;
  int bankStates = 0;
  std::vector<std::string> order;  // "bank" and window steps interleaved by the test
  std::vector<int> previews;
  std::optional<int> remapTo;
  // The key comes in by reference. The code is recorded before remapTo is applied, so keys shows
  // what the caller passed and not what it got back.
  void SetKeyDown(std::int16_t &key) override {
    keys.push_back(key);
    if (remapTo) key = static_cast<std::int16_t>(*remapTo);
  }
  void setbankstate(std::int16_t n) override {
    EXPECT_EQ(n, 2);
    ++bankStates;
  }
  // Only the closing of a preview is expected here, so a call with show set fails the running
  // test. The seat is recorded as the plug-in receives it.
  bool ShowMhVideo(std::int16_t seat, bool show, std::int16_t n) override {
    EXPECT_FALSE(show);
    EXPECT_EQ(n, 0);
    previews.push_back(seat);
    return false;
  }
};

// The order of the members matters: input holds on to d, ports and props, so they have to be built
// before it and destroyed after it.
struct Fixture {
  ClientData d;
  FakePorts ports;
  FakeProps props;
  TableInput input{d, ports, props};
  Fixture() {
    // Starts above zero so that a handler which clears the countdown can be told from one that
    // leaves it at 8.
    d.session.CountdownStart = 8;
    d.table.scale = Scale{1.0, 1.0};
  }
};

// ----------------------------------------------------------- pictures

TEST(BarButtons, PicturesAndTooltips) {
  // One row per button and state. Button 2 owns two picture pairs, which moves the later buttons
  // up by one pair: button 1 uses 2 and 3, button 3 uses 8 and 9. The pair 4 and 5 needs both
  // round 0 and the start hint; if either is missing, 6 and 7 are used. Button 9 does not exist
  // and gives -1.
  struct Case {
    int k;
    int normal, hover;
    int roundNo;
    bool startHint;
  };
  const Case cases[] = {
      {0, 0, 1, 0, true},   {1, 2, 3, 0, true},  {2, 4, 5, 0, true},   {2, 6, 7, 0, false},
      {2, 6, 7, 1, true},   {3, 8, 9, 0, true},  {4, 10, 11, 0, true}, {5, 12, 13, 3, false},
      {6, 14, 15, 0, true}, {7, 16, 17, 0, true}, {8, 18, 19, 0, true}, {9, -1, -1, 0, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.k);
    EXPECT_EQ(BarPictureEntry(c.k, false, c.roundNo, c.startHint), c.normal);
    EXPECT_EQ(BarPictureEntry(c.k, true, c.roundNo, c.startHint), c.hover);
  }
  EXPECT_EQ(BarTooltip(0), QStringLiteral("发送信息，快捷键为回车键"));
  EXPECT_EQ(BarTooltip(2), QStringLiteral("点击开始新一局游戏"));
  EXPECT_EQ(BarTooltip(4), QStringLiteral("最小化窗口，快捷键为F1"));
  EXPECT_EQ(BarTooltip(6), QStringLiteral("可以查看本次游戏的所有牌局详细结果"));
  EXPECT_EQ(BarTooltip(8), QStringLiteral("退出游戏"));
  // Numbers on both sides of the valid range 0 to 8 give an empty text instead of reading past the
  // ends.
  EXPECT_TRUE(BarTooltip(-1).isEmpty());
  EXPECT_TRUE(BarTooltip(9).isEmpty());
}

TEST(BarButtons, HoverLoadsOnceAndTheTableBringsTheNormalPictureBack) {
  Fixture f;
  f.input.AnNiuMouseMove(5);
  // The second move over the same button loads no picture, because its hover flag is already set,
  // but the tooltip is set again on each move.
  f.input.AnNiuMouseMove(5);
  EXPECT_EQ(f.ports.pictures, (std::vector<std::pair<int, int>>{{5, 13}}));
  EXPECT_EQ(f.ports.tooltips, (std::vector<int>{5, 5}));
  // Leaving a button is noticed by the table: its mouse move puts back the normal picture of a
  // hovered button and clears the flag, so the next entry loads the hover picture again.
  f.input.Pic1MouseMove(500, 300);
  EXPECT_EQ(f.ports.pictures.back(), std::make_pair(5, 12));
  EXPECT_EQ(f.d.table.AnNiuHover[5], 0);
  // With no button hovered there is no picture to put back, so the count stays at 2. The other
  // hovers are still reset on every move over the table.
  f.input.Pic1MouseMove(500, 300);
  EXPECT_EQ(f.ports.pictures.size(), 2u);
  EXPECT_EQ(f.ports.hoverResets, 2);
  // The continue button's normal picture follows the round count.
  f.d.session.StartHint = -1;
  f.d.session.RoundNo = 0;
  f.input.AnNiuMouseMove(2);
  f.input.Pic1MouseMove(1, 1);
  EXPECT_EQ(f.ports.pictures.back(), std::make_pair(2, 4));
  f.d.session.RoundNo = 1;
  // The picture is chosen anew at each change, so raising RoundNo from 0 to 1 moves button 2 from
  // the pair 4 and 5 to the pair 6 and 7 without any other call.
  f.input.AnNiuMouseMove(2);
  EXPECT_EQ(f.ports.pictures.back(), std::make_pair(2, 7));
  f.input.Pic1MouseMove(1, 1);
  EXPECT_EQ(f.ports.pictures.back(), std::make_pair(2, 6));
  f.input.AnNiuMouseMove(42);  // no such button
  // Two pictures from button 5 and four from button 2 make six; the number 42 must add nothing and
  // must not index the hover flags.
  EXPECT_EQ(f.ports.pictures.size(), 6u);
}

// ----------------------------------------------------------- clicks

TEST(BarButtons, WindowsTogglesAndPluginCalls) {
  // Either bank flag means that one click tells the plug-in once. The check joins the two flags,
  // so it covers the number of calls and not their place among the window steps.
  struct Case {
    int k;
    SideWin win;
    bool bankBefore, bankAfter;
  };
  const Case cases[] = {
      {bar::kChatLog, SideWin::Talk, false, false},
      {bar::kSettings, SideWin::VosSet, false, true},
      {bar::kRules, SideWin::rule, false, false},
      {bar::kExit, SideWin::frmExit, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.k);
    Fixture f;
    f.input.AnNiuClick(c.k);
    EXPECT_TRUE(f.ports.shown[c.win]);
    // FrmVip is hidden before the button's own work, whichever button was clicked.
    EXPECT_EQ(f.ports.log.front(), "hide FrmVip");
    EXPECT_EQ(f.props.bankStates, c.bankBefore || c.bankAfter ? 1 : 0);
    // The second click finds the window visible and hides it. The plug-in is told on closing as
    // well as on opening, hence 2 calls after two clicks.
    f.input.AnNiuClick(c.k);
    EXPECT_FALSE(f.ports.shown[c.win]);
    EXPECT_EQ(f.props.bankStates, c.bankBefore || c.bankAfter ? 2 : 0);
  }
  // The chat log opens topmost over the table's lower middle, the settings
  // with their lower right corner near the table's.
  Fixture placed;
  placed.input.AnNiuClick(bar::kChatLog);
  // The offsets agree with 0.3 of the table's width and 0.66 of its height: 0.3 * 1008 = 302.4
  // gives 302, and 0.66 * 740 = 488.4 gives 488.
  EXPECT_EQ(placed.ports.lastMove[SideWin::Talk], std::make_pair(QPoint(100 + 8 + 302, 50 + 20 + 488), true));
  placed.input.AnNiuClick(bar::kSettings);
  // The distance from the lower right corner grows with the window's size: 1.1 * 320 = 352 across
  // and 1.35 * 180 = 243 down, which puts the window at (764, 567).
  EXPECT_EQ(placed.ports.lastMove[SideWin::VosSet], std::make_pair(QPoint(100 + 8 + 1008 - 352, 50 + 20 + 740 - 243), false));

  // The round buttons go to the settlement; 5 and 6 tell the plug-in.
  for (int k : {bar::kContinue, bar::kScore, bar::kHero}) {
    Fixture f;
    f.input.AnNiuClick(k);
    EXPECT_EQ(f.ports.roundButtons, std::vector<int>{k});
    // The continue button is passed on without telling the plug-in, unlike the score and hero
    // buttons, which tell it once each.
    EXPECT_EQ(f.props.bankStates, k == bar::kContinue ? 0 : 1);
  }
  // An inactive plug-in is never called.
  Fixture off;
  off.props.state = -1;
  // Runs through every button, minimise included, since that one reports a key instead of a bank
  // state. Neither kind of call may reach a plug-in whose state is -1.
  for (int k = 0; k < bar::kCount; ++k) off.input.AnNiuClick(k);
  EXPECT_EQ(off.props.bankStates, 0);
  EXPECT_TRUE(off.props.keys.empty());
}

TEST(BarButtons, ExitWarningsFitTheMoment) {
  // The optional fields have three answers: true, false and no value, and the comparison keeps
  // false and no value apart. The running countdown animation is looked at first, so it decides
  // even while a round is running; after that the middle field is true only for a player in a
  // running round, not for a watcher.
  struct Case {
    bool ani, running, watching;
    ExitWarning w;
  };
  const Case cases[] = {
      {true, true, false, ExitWarning{false, false, true}},
      {false, true, false, ExitWarning{std::nullopt, true, std::nullopt}},
      {false, true, true, ExitWarning{std::nullopt, false, std::nullopt}},
      {false, false, false, ExitWarning{std::nullopt, false, std::nullopt}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(PlanExitWarning(c.ani, c.running, c.watching), c.w);
    Fixture f;
    // These flags use -1 for true and 0 for false, so the cases are turned into that form before
    // the click.
    f.d.commands.CountdownAniOn = c.ani ? -1 : 0;
    f.d.RoundRunning = c.running ? -1 : 0;
    f.d.IsWatching = c.watching ? -1 : 0;
    f.input.AnNiuClick(bar::kExit);
    // The click has to hand over exactly one warning, equal to what PlanExitWarning gives for the
    // same three flags.
    ASSERT_EQ(f.ports.warnings.size(), 1u);
    EXPECT_EQ(f.ports.warnings[0], c.w);
  }
}

TEST(BarButtons, ExitButtonPlacesTheConfirmationTopmostOnTheTable) {
  Fixture f;
  f.input.AnNiuClick(bar::kExit);
  // Centred on the window first, then topmost on the table's size.
  ASSERT_EQ(f.ports.exitMoves.size(), 2u);
  // 362 and 284 are half of what the main window leaves around a 300 by 200 confirmation. This
  // first placement is not topmost.
  EXPECT_EQ(f.ports.exitMoves[0], std::make_pair(QPoint(100 + 362, 50 + 284), false));
  // Now the table's size is used: (1008 - 300) / 2 = 354 and (740 - 200) / 2 = 270. They are added
  // to the main window's origin alone, without the table's own 8 and 20.
  EXPECT_EQ(f.ports.exitMoves[1], std::make_pair(QPoint(100 + 354, 50 + 270), true));
  f.input.AnNiuClick(bar::kExit);  // hides, and still places it
  EXPECT_FALSE(f.ports.shown[SideWin::frmExit]);
  // The closing click adds one placement, not two: the centring belongs to opening, the topmost
  // placement to both.
  EXPECT_EQ(f.ports.exitMoves.size(), 3u);
  EXPECT_TRUE(f.ports.exitMoves[2].second);
}

TEST(BarButtons, PlacesOverTheTable) {
  const QRect main(0, 0, 1024, 768);
  const QRect pic1(8, 20, 1000, 700);
  EXPECT_EQ(PlaceTalk(main, pic1, 1.0), QPoint(8 + 300, 20 + 462));
  // A smaller scale moves the window left by 75 but up by only 1, so the scale cannot be applied
  // as one factor to both offsets.
  EXPECT_EQ(PlaceTalk(main, pic1, 0.78125), QPoint(8 + 225, 20 + 461));
  // With a 100 by 100 window the same factors as above give 110 and 135, measured back from the
  // table's lower right corner.
  EXPECT_EQ(PlaceVosSet(main, pic1, QSize(100, 100)), QPoint(8 + 1000 - 110, 20 + 700 - 135));
  // Halves go to the even neighbour.
  EXPECT_EQ(CentreOnMain(QRect(0, 0, 101, 101), QSize(0, 0)), QPoint(50, 50));
}

TEST(BarButtons, ChatLines) {
  const QString prefix = QStringLiteral("你对老张说: ");
  struct Case {
    const char *what;
    bool loggedIn;
    QString box, prefix;
    QString sent;  // empty: nothing sent
    int seat;
  };
  // The text is one whole entry of the word list, so nothing is left once the filter has run, and
  // an empty line must not be sent.
  const QString banned = BannedChatWords()[14];
  const Case cases[] = {
      {"public", true, QStringLiteral("abc"), QString(), QStringLiteral("阿明说道: abc"), 0},
      {"whisper", true, prefix + QStringLiteral("xyz"), prefix, QStringLiteral("阿明对老张说: xyz"), 8},
      {"blanks", true, QStringLiteral("   "), QString(), QString(), 0},
      {"filtered empty", true, banned, QString(), QString(), 0},
      {"logged out", false, QStringLiteral("abc"), QString(), QString(), 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    f.d.session.LoggedIn = c.loggedIn ? -1 : 0;
    f.d.IsWatching = -1;  // the button sends while watching too
    // Differs from the other numbers in the frame so that byte 6 clearly carries the sender's own
    // seat.
    f.d.custom[0].seat = 2;
    f.d.Detail[0].username = QStringLiteral("阿明");
    f.d.whisper.WhisperPrefix = c.prefix;
    // Set in every case, also without a prefix. The public line must still go out with seat 0, so
    // the seat counts only when the box starts with the whisper prefix.
    f.d.whisper.WhisperSeat = 8;
    f.ports.chat = c.box;
    f.input.AnNiuClick(bar::kSend);
    if (c.sent.isEmpty()) {
      EXPECT_EQ(f.d.net.SendRing.Waiting(), 0);
      EXPECT_EQ(f.ports.chat, c.box);  // the box keeps its text
      continue;
    }
    // Exactly one frame is waiting. Peek reads it without taking it out.
    ASSERT_EQ(f.d.net.SendRing.Waiting(), kFrameSize);
    const Frame fr = f.d.net.SendRing.Peek();
    // Byte 3 is the command, byte 6 the sender's seat and byte 11 the seat spoken to, 0 for a
    // public line.
    EXPECT_EQ(fr[3], 19);
    EXPECT_EQ(fr[6], 2);
    EXPECT_EQ(fr[11], c.seat);
    // Text and prefix are cleared together once the line is sent, so the next line starts out
    // public.
    EXPECT_TRUE(f.ports.chat.isEmpty());
    EXPECT_TRUE(f.d.whisper.WhisperPrefix.isEmpty());
  }
}

TEST(BarButtons, MinimiseIsTheWindowsBossKey) {
  Fixture f;
  f.input.AnNiuClick(bar::kMinimise);
  // The first entry belongs to the click. The run from "unload Information" to "hide huifu" is the
  // window's own F1 handler, with its minimise and lobby steps at the end. Talk and huifu appear
  // twice because both parts hide them, and hides are logged even for windows that are not open.
  const std::vector<std::string> expected = {
      "hide FrmVip",   "minimise",    "hide Hero", "hide Score",        "hide Talk", "hide VosSet",
      "hide huifu",    "hide rule",   "hide frmBiaoqing", "unload Information", "hide Talk", "hide huifu",
      "minimise",      "lobby"};
  EXPECT_EQ(f.ports.log, expected);
  EXPECT_EQ(f.d.session.BossKey, -1);
  EXPECT_EQ(f.d.session.CountdownStart, 8);  // the window's handler leaves it
  // Although two parts run, the plug-in hears of F1 only once.
  EXPECT_EQ(f.props.keys, std::vector<int>{112});
}

// ----------------------------------------------------------- keyboard

TEST(TableKeys, F1PerHandler) {
  using V = std::vector<std::string>;
  // What one F1 press does for each place that has the focus. The window's handler always runs
  // first, then the handler of the focused control adds its own steps, which is why those cases
  // count two plug-in calls and two minimises.
  struct Case {
    KeySource focus;
    bool chatFocus;
    V windows;  // after the window handler's three
    int countdownStart;
    int setKeyDowns;
    int minimised;
  };
  // The window handler's share, the same for every focus; each case lists only what its control
  // adds after it.
  const V form = {"unload Information", "hide Talk", "hide huifu"};
  const Case cases[] = {
      {KeySource::Chat, true,
       {"hide Information", "hide Talk", "hide VosSet", "hide frmExit", "hide Hero", "hide Score", "hide rule",
        "hide frmBiaoqing"},
       0, 2, 2},
      {KeySource::Sysmsg, false,
       {"unload Information", "hide Talk", "hide huifu", "hide VosSet", "unload frmExit", "hide Hero",
        "hide frmBiaoqing", "hide rule", "hide Score"},
       0, 2, 2},
      {KeySource::Pic1, false,
       {"hide Information", "hide Talk", "hide VosSet", "hide frmExit", "hide Hero", "hide Score", "hide rule"}, 0, 2,
       2},
      {KeySource::Pic2, false,
       {"hide Information", "hide Talk", "hide VosSet", "hide frmExit", "hide Hero", "hide Score"}, 0, 2, 2},
      {KeySource::Other, false, {}, 8, 1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.focus));
    Fixture f;
    f.d.whisper.ChatFocus = c.chatFocus ? -1 : 0;
    f.input.KeyDown(c.focus, vk::kF1);
    V expected = form;
    expected.insert(expected.end(), c.windows.begin(), c.windows.end());
    EXPECT_EQ(f.ports.WindowSteps(), expected);
    EXPECT_EQ(f.d.session.BossKey, -1);
    // The controls' handlers clear the countdown; the window's own leaves the 8 from the fixture,
    // as the last case shows.
    EXPECT_EQ(f.d.session.CountdownStart, c.countdownStart);
    EXPECT_EQ(f.d.session.CountdownZeroed, c.countdownStart == 0);
    EXPECT_EQ(f.props.keys.size(), static_cast<std::size_t>(c.setKeyDowns));
    EXPECT_EQ(f.ports.minimised, c.minimised);
    // Each handler that minimises also calls the lobby step, so the two counts go together.
    EXPECT_EQ(f.ports.lobby, c.minimised);
    // A minimised window takes no focus move from the second surface.
    EXPECT_TRUE(f.ports.focus.empty());
  }
}

// Which keys are passed on to the plug-in: 113, 114 and 117 are told once each, while 118 and Esc
// are not. None of them may set the boss key.
TEST(TableKeys, PluginKeys) {
  struct Case {
    KeySource focus;
    bool chatFocus;
    int key;
    std::vector<int> told;
  };
  const Case cases[] = {
      {KeySource::Pic1, false, 114, {114}},  {KeySource::Chat, true, 114, {114}},
      {KeySource::Sysmsg, false, 113, {113}}, {KeySource::Pic2, false, 117, {117}},
      {KeySource::Chat, true, 118, {}},      {KeySource::Pic1, false, 27, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    Fixture f;
    f.d.whisper.ChatFocus = c.chatFocus ? -1 : 0;
    f.input.KeyDown(c.focus, c.key);
    EXPECT_EQ(f.props.keys, c.told);
    EXPECT_EQ(f.d.session.BossKey, 0);
  }
  // The plug-in may change the key: the later steps see its code.
  Fixture f;
  // 113 arrives and comes back as 112, so the table goes on with F1. The recorded 112 is the
  // second call, made with the changed code.
  f.props.remapTo = vk::kF1;
  f.input.KeyDown(KeySource::Pic1, 113);
  EXPECT_EQ(f.d.session.BossKey, -1);
  EXPECT_EQ(f.props.keys, (std::vector<int>{113, 112}));
  // Off: no call, the boss key still works.
  Fixture off;
  // 0 counts as off just as -1 does in the click test.
  off.props.state = 0;
  off.input.KeyDown(KeySource::Chat, vk::kF1);
  EXPECT_TRUE(off.props.keys.empty());
  EXPECT_EQ(off.d.session.BossKey, -1);
}

TEST(TableKeys, EscClosesPanelsThenTogglesTheConfirmation) {
  Fixture f;
  // These two panels do not use up the key: one press closes both, and still opens the
  // confirmation and tells the plug-in once.
  f.ports.shown[SideWin::Pic_matchDetail] = true;
  f.ports.shown[SideWin::Pic_sortDetail] = true;
  f.input.KeyDown(KeySource::Pic1, vk::kEscape);
  EXPECT_FALSE(f.ports.shown[SideWin::Pic_matchDetail]);
  EXPECT_FALSE(f.ports.shown[SideWin::Pic_sortDetail]);
  EXPECT_TRUE(f.ports.shown[SideWin::frmExit]);
  EXPECT_EQ(f.props.bankStates, 1);

  Fixture g;
  // These two do use up the key. Each press closes one of them, and only the third reaches the
  // confirmation, which the fourth closes again.
  g.ports.shown[SideWin::Pic_buy] = true;
  g.ports.shown[SideWin::Pic_chipinfo] = true;
  std::vector<std::string> after;
  for (int i = 0; i < 4; ++i) {
    g.input.KeyDown(KeySource::Pic1, vk::kEscape);
    // Only the last log line of each press is kept, which is enough to see what that press ended
    // with.
    after.push_back(g.ports.log.back());
  }
  EXPECT_EQ(after, (std::vector<std::string>{"hide Pic_buy", "hide Pic_chipinfo", "show frmExit", "hide frmExit"}));

  // An open rules window is closed first, from either surface; the
  // confirmation does not open over it.
  for (KeySource source : {KeySource::Pic1, KeySource::Pic2}) {
    Fixture r;
    r.ports.shown[SideWin::rule] = true;
    r.input.KeyDown(source, vk::kEscape);
    EXPECT_FALSE(r.ports.shown[SideWin::rule]);
    EXPECT_FALSE(r.ports.shown[SideWin::frmExit]);
    r.input.KeyDown(source, vk::kEscape);
    EXPECT_TRUE(r.ports.shown[SideWin::frmExit]);
  }

  // The second surface leaves the tournament panels and the plug-in alone.
  Fixture h;
  h.ports.shown[SideWin::Pic_matchDetail] = true;
  h.input.KeyDown(KeySource::Pic2, vk::kEscape);
  EXPECT_TRUE(h.ports.shown[SideWin::Pic_matchDetail]);
  EXPECT_TRUE(h.ports.shown[SideWin::frmExit]);
  // Opening from the second surface also raises the window, as the last step after showing it.
  EXPECT_EQ(h.ports.log.back(), "raise frmExit");  // on top of the z-order
  EXPECT_EQ(h.props.bankStates, 0);
  EXPECT_TRUE(h.ports.focus.empty());  // Esc keeps the focus where it is
}

TEST(TableKeys, AltThenCOpensTheChatLog) {
  // The last two keys are remembered, so Alt and C work in either order, but an X between them
  // pushes the Alt out. Esc is not remembered and does not break the pair, and a repeated Alt does
  // no harm.
  struct Case {
    std::vector<int> keys;
    bool opens;
  };
  const Case cases[] = {
      {{18, 67}, true}, {{67, 18}, true}, {{18, 88, 67}, false}, {{18, 27, 67}, true}, {{18, 18, 67}, true},
      {{18}, false},
  };
  for (const Case &c : cases) {
    for (KeySource source : {KeySource::Pic1, KeySource::Pic2}) {
      Fixture f;
      for (int k : c.keys) f.input.KeyDown(source, k);
      EXPECT_EQ(f.ports.shown[SideWin::Talk], c.opens) << static_cast<int>(source);
      if (c.opens) {
        // Both places are cleared once the log opens; otherwise the next Alt or C alone would
        // complete the pair again and toggle the window.
        EXPECT_EQ(f.d.table.AltCKeys, (std::array<std::int16_t, 2>{0, 0}));
      }
    }
  }
  // The chat box is not a table surface.
  Fixture f;
  f.input.KeyDown(KeySource::Chat, 18);
  f.input.KeyDown(KeySource::Chat, 67);
  EXPECT_FALSE(f.ports.shown[SideWin::Talk]);
}

TEST(TableKeys, TypingOnTheTableGoesToTheChatBox) {
  Fixture f;
  f.input.Pic1KeyPress('a');
  f.input.Pic1KeyPress(27);
  // One focus move for 'a', with the caret at the end; the Esc that follows adds none.
  EXPECT_EQ(f.ports.focus, std::vector<bool>{true});
  f.ports.normal = false;
  // A minimised main window takes no focus move, so the count stays at 1.
  f.input.Pic1KeyPress('b');
  EXPECT_EQ(f.ports.focus.size(), 1u);
  // The second surface moves the focus for every key but Esc, caret kept.
  Fixture g;
  g.input.KeyDown(KeySource::Pic2, 'X');
  g.input.KeyDown(KeySource::Pic2, vk::kEscape);
  EXPECT_EQ(g.ports.focus, std::vector<bool>{false});
}

TEST(TableKeys, TimeoutRuleTellsThePluginAndRunsTheTablesF1) {
  Fixture f;
  f.input.TimeoutBossKey();
  // Told twice although no key was pressed: once for the timeout itself and once by the table's F1
  // steps.
  EXPECT_EQ(f.props.keys, (std::vector<int>{112, 112}));
  EXPECT_EQ(f.d.session.BossKey, -1);
  EXPECT_EQ(f.d.session.CountdownStart, 0);
  // One lobby step, where a real F1 on the table gives two, because the window's own handler takes
  // no part here.
  EXPECT_EQ(f.ports.lobby, 1);
}

TEST(TableKeys, VirtualKeys) {
  // Qt's codes become Windows virtual key codes. Letters and digits keep their character codes,
  // such as 67 for C and 53 for 5, while F1, Esc and Alt need a translation.
  const std::pair<int, int> cases[] = {{Qt::Key_F1, 112}, {Qt::Key_F6, 117}, {Qt::Key_Escape, 27}, {Qt::Key_Alt, 18},
                                       {Qt::Key_C, 67},   {Qt::Key_X, 88},   {Qt::Key_5, 53},      {Qt::Key_Return, 13}};
  for (auto [qt, code] : cases) EXPECT_EQ(VirtualKeyOf(qt), code) << qt;
  for (int other : {int(Qt::Key_Meta), int(Qt::Key_unknown), int(Qt::Key_Percent)}) {
    const int code = VirtualKeyOf(other);
    // The exact result is left open for such keys; it only must not fall on a code the table acts
    // on: Esc, Alt, C or F1 to F6.
    EXPECT_TRUE(code != 27 && code != 18 && code != 67 && (code < 112 || code > 117)) << other;
  }
}

// ----------------------------------------------------------- pointer

struct HandFixture : Fixture {
  HandFixture() {
    Player &me = d.custom[0];
    me.y0 = 574;
    me.first = 4;
    me.count = 3;
    for (int i = 0; i < 3; ++i) {
      me.hand[static_cast<std::size_t>(4 + i)].img = static_cast<std::int16_t>(10 + i);
      d.table.tiles.Move(10 + i, 100 + 48 * i, 574, 48, 78);
    }
    d.table.tiles.Move(11, 148, 564, 48, 78);  // raised
    // A lowered tile needs this flag; the test for the time between rounds clears it to show that.
    d.table.ButtonFlags[bar::kContinue] = true;
  }
  double Top(int img) const { return d.table.tiles.at(img)->rect.top(); }
};

// The raised tile stays up while the pointer is strictly inside x 148 to 196 and y 564 to 652. The
// lower limit is the tile's bottom 642 plus 10, which is where the bottom lies once the tile is
// down. Every edge counts as outside, so 652 lowers the tile and 645 does not.
TEST(TablePointer, RaisedTileStrip) {
  struct Case {
    const char *what;
    double x, y;
    bool lowered;
  };
  const Case cases[] = {
      {"over the strip below the tile", 170, 645, false}, {"10 below the bottom", 170, 652, true},
      {"on the left edge", 148, 600, true},               {"on the right edge", 196, 600, true},
      {"inside", 150, 600, false},                        {"far away", 500, 100, true},
      {"on the top edge", 170, 564, true},                {"just above the top", 170, 560, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    HandFixture f;
    f.input.Pic1MouseMove(c.x, c.y);
    EXPECT_EQ(f.Top(11), c.lowered ? 574 : 564);
    // The surface is told only when a tile really moved, so a pointer resting on the tile causes
    // no further work.
    EXPECT_EQ(f.ports.tileMoves, c.lowered ? 1 : 0);
  }
}

TEST(TablePointer, OneMoveLowersOneTile) {
  HandFixture f;
  f.d.table.tiles.Move(12, 196, 564, 48, 78);  // a second raised tile
  // Both tiles are up now. The pointer is away from both, yet each move lowers just one, in the
  // order of the hand, so the second needs another move.
  f.input.Pic1MouseMove(500, 100);
  EXPECT_EQ(f.Top(11), 574);
  EXPECT_EQ(f.Top(12), 564);
  f.input.Pic1MouseMove(500, 100);
  EXPECT_EQ(f.Top(12), 574);
}

TEST(TablePointer, NoTileLoweredWhileWatchingOrBetweenRounds) {
  HandFixture watching;
  watching.d.IsWatching = -1;
  watching.input.Pic1MouseMove(500, 100);
  EXPECT_EQ(watching.Top(11), 564);
  HandFixture free;
  free.d.table.ButtonFlags[bar::kContinue] = false;
  free.input.Pic1MouseMove(500, 100);
  EXPECT_EQ(free.Top(11), 564);
}

TEST(TablePointer, EntriesWithoutAPictureAndCountsPastTheHandArePassedOver) {
  HandFixture f;
  // -1 means that the entry has no picture. It has to be skipped before it is used as an index,
  // and the search must go on to the raised tile behind it.
  f.d.custom[0].hand[4].img = -1;
  // Starting at entry 4, a count of 20 would reach entry 23. The clamp leaves 18 - 4 = 14 and is
  // written back to the player.
  f.d.custom[0].count = 20;  // beyond the 18 entries: clamped
  f.input.Pic1MouseMove(500, 100);
  EXPECT_EQ(f.Top(11), 574);
  EXPECT_EQ(f.d.custom[0].count, 14);
}

TEST(TablePointer, CardAndPreviewClose) {
  Fixture f;
  f.ports.shown[SideWin::Information] = true;
  f.d.table.PreviewSeat = 3;
  f.d.table.PreviewSeat2 = -1;
  f.input.Pic1MouseMove(10, 10);
  EXPECT_FALSE(f.ports.shown[SideWin::Information]);
  // PreviewSeat counts from 1 and the plug-in from 0, so 3 is told as 2. PreviewSeat2 is cleared
  // without a call of its own.
  EXPECT_EQ(f.props.previews, std::vector<int>{2});
  EXPECT_EQ(f.d.table.PreviewSeat, 0);
  EXPECT_EQ(f.d.table.PreviewSeat2, 0);
  f.input.Pic1MouseMove(10, 10);
  // The cleared PreviewSeat keeps the next move from closing the preview a second time.
  EXPECT_EQ(f.props.previews.size(), 1u);
}

TEST(TablePointer, ClickAroundTheTableHidesTheSideWindows) {
  Fixture f;
  f.input.Pic2Click();
  // No window is open here, so the list also shows that each hide is called without asking Visible
  // first.
  EXPECT_EQ(f.ports.log, (std::vector<std::string>{"hide Talk", "hide huifu", "hide Score", "hide Hero",
                                                   "hide VosSet", "hide frmExit", "hide rule", "hide frmBiaoqing"}));
}

TEST(TablePointer, DraggingTheWindowHidesTheWindowsThatFollowIt) {
  Fixture f;
  f.input.WindowDragged();
  // The first five steps of the click around the table, in the same order. The confirmation, the
  // rules and frmBiaoqing are left open while the window is dragged.
  EXPECT_EQ(f.ports.log, (std::vector<std::string>{"hide Talk", "hide huifu", "hide Score", "hide Hero", "hide VosSet"}));
}

}  // namespace
}  // namespace mj
