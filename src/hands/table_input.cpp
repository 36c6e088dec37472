/*
 * Turns key presses, bar clicks and pointer moves at the table into changes of the shared
 * ClientData records and calls on TableInputPorts; no widget is touched directly. Free functions
 * make the plain decisions (picture entry, window place, exit labels, boss key windows) and
 * TableInput's methods carry them out. A key runs through FormKeyDown first and then through the
 * focused control's handler, and the props plug-in may change its code on the way. Hover flags and
 * the Alt+C marks live in the table record, because they must last from one event to the next.
 */
#include "hands/table_input.h"

#include "social/chat_line.h"
#include "social/video_chat.h"
#include "table/wall.h"

#include <QLoggingCategory>
#include <array>
#include <cmath>

Q_LOGGING_CATEGORY(lcInput, "mj.hands.input")

namespace mj {

namespace {

// With the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

const std::array<QString, bar::kCount> &Tooltips() {
  static const std::array<QString, bar::kCount> texts = {
      QStringLiteral("发送信息，快捷键为回车键"),
      QStringLiteral("点击打开聊天窗口"),
      QStringLiteral("点击开始新一局游戏"),
      QStringLiteral("游戏的基本设置"),
      QStringLiteral("最小化窗口，快捷键为F1"),
      QStringLiteral("可以查看当前牌局详细结果"),
      QStringLiteral("可以查看本次游戏的所有牌局详细结果"),
      QStringLiteral("点击这里了解游戏规则"),
      QStringLiteral("退出游戏"),
  };
  return texts;
}

bool IsPluginKey(int key) { return key >= vk::kF1 && key <= vk::kF6; }

}  // namespace

QString BarTooltip(int k) {
  if (k < 0 || k >= bar::kCount) return {};
  return Tooltips()[static_cast<std::size_t>(k)];
}

// Entries come in pairs, the normal picture even and the hover picture odd. The continue button
// owns two pairs, 4/5 and 6/7, so the buttons after it sit one pair further on: button 3 under the
// pointer gives 2 * 3 + 2 + 1 = 9, button 8 at rest gives 18.
int BarPictureEntry(int k, bool hover, int roundNo, bool startHint) {
  const int h = hover ? 1 : 0;
  if (k == 0 || k == 1) return 2 * k + h;
  if (k == bar::kContinue) return (roundNo < 1 && startHint ? 4 : 6) + h;
  if (k >= 3 && k < bar::kCount) return 2 * k + 2 + h;
  return -1;
}

// The countdown takes precedence over a running round. The other two branches set just the running
// label, so the question and starting labels keep the state they had.
ExitWarning PlanExitWarning(bool countdownAniOn, bool roundRunning, bool watching) {
  ExitWarning w;
  if (countdownAniOn) {
    w.question = false;
    w.running = false;
    w.starting = true;
  } else if (roundRunning && !watching) {
    w.running = true;
  } else {
    w.running = false;
  }
  return w;
}

// Below scale 1 the offsets are shares of the main window, from 1 up shares of the table surface.
// With main at (100, 50) sized 800 x 600, pic1 at (10, 20) and a scale under 1, the place is (100
// + 10 + 176, 50 + 20 + 360) = (286, 430).
QPoint PlaceTalk(const QRect &main, const QRect &pic1, double scaleY) {
  if (scaleY < 1) {
    return {Round(main.left() + pic1.left() + 0.22 * main.width()), Round(main.top() + pic1.top() + 0.6 * main.height())};
  }
  return {Round(main.left() + pic1.left() + 0.3 * pic1.width()), Round(main.top() + pic1.top() + 0.66 * pic1.height())};
}

QPoint CentreOnMain(const QRect &main, QSize window) {
  return {Round(main.left() + (main.width() - window.width()) / 2.0),
          Round(main.top() + (main.height() - window.height()) / 2.0)};
}

QPoint PlaceExitFromBar(const QRect &main, const QRect &pic1, QSize window) {
  return {Round(main.left() + (pic1.width() - window.width()) / 2.0),
          Round(main.top() + (pic1.height() - window.height()) / 2.0)};
}

// The factors above 1 leave a gap of 0.1 window widths on the right and 0.35 window heights below.
// A 300 x 200 window on a 1000 x 700 table starts at (670, 430) inside it and ends at (970, 630).
QPoint PlaceVosSet(const QRect &main, const QRect &pic1, QSize window) {
  return {Round(main.left() + pic1.left() + pic1.width() - 1.1 * window.width()),
          Round(main.top() + pic1.top() + pic1.height() - 1.35 * window.height())};
}

// One F1 with the focus on a control can run two lists, the form's and then the control's.
// Information may thus be gone when the second list hides it, which the ports allow. The lists are
// static, so the returned reference stays valid.
const std::vector<BossStep> &BossKeySteps(KeySource source) {
  using W = SideWin;
  static const std::vector<BossStep> form = {{true, W::Information}, {false, W::Talk}, {false, W::huifu}};
  static const std::vector<BossStep> chat = {{false, W::Information}, {false, W::Talk},  {false, W::VosSet},
                                             {false, W::frmExit},     {false, W::Hero},  {false, W::Score},
                                             {false, W::rule},        {false, W::frmBiaoqing}};
  static const std::vector<BossStep> sysmsg = {{true, W::Information}, {false, W::Talk},        {false, W::huifu},
                                               {false, W::VosSet},     {true, W::frmExit},      {false, W::Hero},
                                               {false, W::frmBiaoqing}, {false, W::rule},       {false, W::Score}};
  static const std::vector<BossStep> pic1 = {{false, W::Information}, {false, W::Talk}, {false, W::VosSet},
                                             {false, W::frmExit},     {false, W::Hero}, {false, W::Score},
                                             {false, W::rule}};
  static const std::vector<BossStep> pic2 = {{false, W::Information}, {false, W::Talk}, {false, W::VosSet},
                                             {false, W::frmExit},     {false, W::Hero}, {false, W::Score}};
  static const std::vector<BossStep> none;
  switch (source) {
    case KeySource::Form: return form;
    case KeySource::Chat: return chat;
    case KeySource::Sysmsg: return sysmsg;
    case KeySource::Pic1: return pic1;
    case KeySource::Pic2: return pic2;
    case KeySource::Other: break;
  }
  return none;
}

// Qt's codes for A-Z and 0-9 equal the Windows ones and pass unchanged; F5 becomes 112 + 4 = 116.
// The 0 for unlisted keys matches no key tested in the handlers, but in AltC it still clears the
// marks.
int VirtualKeyOf(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vk::kF1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Escape: return vk::kEscape;
    case Qt::Key_Alt: return vk::kAlt;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Space: return 32;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    default: return 0;
  }
}

TableInput::TableInput(ClientData &data, TableInputPorts &ports, PropsPort &props)
    : d_(data), p_(ports), props_(props) {}

// ------------------------------------------------------------ keyboard

void TableInput::KeyDown(KeySource focused, int key) {
  // A local copy goes by reference through the form's handler, so the control's handler sees the
  // code the plug-in left there.
  int k = key;
  FormKeyDown(k);
  switch (focused) {
    case KeySource::Chat: ChatKeyDown(k); break;
    case KeySource::Sysmsg: SysmsgKeyDown(k); break;
    case KeySource::Pic1: Pic1KeyDown(k); break;
    case KeySource::Pic2: Pic2KeyDown(k); break;
    case KeySource::Form:
    case KeySource::Other: break;
  }
}

void TableInput::FormKeyDown(int &key) {
  // While ChatFocus is set, F2 to F6 are left to ChatKeyDown, which offers them to the plug-in
  // itself. F1 is offered here whatever the focus.
  if (IsPluginKey(key) && PropsOn() && (key == vk::kF1 || d_.whisper.ChatFocus == 0)) {
    auto k = static_cast<std::int16_t>(key);
    props_.SetKeyDown(k);
    key = k;
  }
  // Tested after the plug-in had its turn: if it replaces F1 by another code, the boss key does
  // not run.
  if (key == vk::kF1) BossKey(KeySource::Form);
}

void TableInput::ChatKeyDown(int &key) {
  if (IsPluginKey(key) && PropsOn()) {
    auto k = static_cast<std::int16_t>(key);
    props_.SetKeyDown(k);
    key = k;
  }
  if (key == vk::kF1) BossKey(KeySource::Chat);
}

void TableInput::SysmsgKeyDown(int key) {
  if (key == vk::kF1) BossKey(KeySource::Sysmsg);
}

void TableInput::Pic1KeyDown(int key) {
  // There is no return after the boss key, so F1 runs on into AltC and clears a half-made Alt+C.
  // Esc returns earlier and leaves the marks alone.
  if (key == vk::kF1) BossKey(KeySource::Pic1);
  if (key == vk::kEscape) {
    BankState();
    // Hiding these two panels does not use up the Esc; OpenExit still runs and may close a further
    // panel or open the confirmation.
    if (p_.Visible(SideWin::Pic_matchDetail)) p_.Hide(SideWin::Pic_matchDetail);
    if (p_.Visible(SideWin::Pic_sortDetail)) p_.Hide(SideWin::Pic_sortDetail);
    OpenExit(false);
    return;
  }
  AltC(key);
}

void TableInput::Pic2KeyDown(int key) {
  if (key == vk::kF1) BossKey(KeySource::Pic2);
  if (key == vk::kEscape) {
    OpenExit(false);
    // OpenExit may have closed a panel or the confirmation instead of opening it, hence the check
    // before raising.
    if (p_.Visible(SideWin::frmExit)) p_.Raise(SideWin::frmExit);
    return;
  }
  AltC(key);
  // A minimised window cannot take the focus; the move is then passed over.
  if (p_.MainNormal()) p_.FocusChat(false);
}

void TableInput::Pic1KeyPress(int ascii) {
  if (ascii == vk::kEscape) return;
  if (p_.MainNormal()) p_.FocusChat(true);
}

// Whatever the plug-in writes into k is dropped and the table's handler gets F1 regardless.
// FormKeyDown is not involved, so just the Pic1 list of windows is worked through.
void TableInput::TimeoutBossKey() {
  if (PropsOn()) {
    std::int16_t k = vk::kF1;
    props_.SetKeyDown(k);
  }
  Pic1KeyDown(vk::kF1);
}

void TableInput::BossKey(KeySource source) {
  SessionState &s = d_.session;
  s.BossKey = -1;
  for (const BossStep &step : BossKeySteps(source)) {
    if (step.unload) {
      p_.Unload(step.win);
    } else {
      p_.Hide(step.win);
    }
  }
  // The form's own pass leaves the countdown running; with a control focused, that control's pass,
  // which follows, zeroes it. The bar's minimise button goes through the form alone and so keeps
  // the countdown.
  if (source != KeySource::Form) {
    s.CountdownStart = 0;
    s.CountdownZeroed = true;
  }
  // These three handlers do not offer F1 to the plug-in themselves, so it is told here. The form's
  // and the chat box's handlers have already done so before calling.
  if ((source == KeySource::Sysmsg || source == KeySource::Pic1 || source == KeySource::Pic2) && PropsOn()) {
    std::int16_t k = vk::kF1;
    props_.SetKeyDown(k);
  }
  qCInfo(lcInput) << "boss key";
  // The lobby call comes last because it may end the program.
  p_.MinimiseMain();
  p_.MinimizeLobbyOrEnd();
}

// The marks collect over separate key presses, in either order. Alt gives {1, 0}, then C gives {1,
// 1}, which is reset and shows the chat log; Alt, X, C ends at {0, 1} and shows nothing.
void TableInput::AltC(int key) {
  auto &keys = d_.table.AltCKeys;
  if (key == vk::kAlt) {
    keys[0] = 1;
  } else if (key == vk::kC) {
    keys[1] = 1;
  } else {
    keys = {0, 0};
  }
  if (keys[0] == 1 && keys[1] == 1) {
    keys = {0, 0};
    ShowTalkPlaced();
  }
}

void TableInput::BankState() {
  if (PropsOn()) props_.setbankstate(2);
}

// Esc's last step and the exit button: the panels of the moment first, then
// the confirmation opened or closed.
void TableInput::OpenExit(bool fromBar) {
  if (!fromBar) {
    // The rules window comes first: an open rules window holds the keyboard,
    // so its Esc closes it and never asks about leaving the table.
    for (SideWin panel : {SideWin::rule, SideWin::Pic_buy, SideWin::Pic_chipinfo, SideWin::Pic_prizesort}) {
      // One Esc closes one panel, the first visible in this order. With the rules and Pic_buy both
      // open, the third Esc is the one that opens the confirmation.
      if (p_.Visible(panel)) {
        p_.Hide(panel);
        return;
      }
    }
  }
  if (!p_.Visible(SideWin::frmExit)) {
    // Place and labels are set before showing, so the window does not appear with those of an
    // earlier opening.
    p_.Move(SideWin::frmExit, CentreOnMain(p_.MainGeometry(), p_.Size(SideWin::frmExit)), false);
    p_.ApplyExitWarning(
        PlanExitWarning(d_.commands.CountdownAniOn != 0, d_.RoundRunning != 0, d_.IsWatching != 0));
    p_.Show(SideWin::frmExit);
  } else {
    p_.Hide(SideWin::frmExit);
  }
  // Runs after the toggle and replaces the centred place from above; only this way in makes the
  // confirmation topmost.
  if (fromBar) {
    p_.Move(SideWin::frmExit, PlaceExitFromBar(p_.MainGeometry(), p_.Pic1Geometry(), p_.Size(SideWin::frmExit)),
            true);
  }
}

void TableInput::ShowTalkPlaced() {
  // Shown before it is moved, since showing is what creates the window on first use.
  p_.Show(SideWin::Talk);
  p_.Move(SideWin::Talk, PlaceTalk(p_.MainGeometry(), p_.Pic1Geometry(), d_.table.scale.y), true);
}

void TableInput::ToggleTalk() {
  if (p_.Visible(SideWin::Talk)) {
    p_.Hide(SideWin::Talk);
  } else {
    ShowTalkPlaced();
  }
}

// ------------------------------------------------------------ the bar

void TableInput::SendChatLine() {
  if (d_.session.LoggedIn == 0) return;
  ChatBox box{p_.ChatText(), d_.whisper.WhisperPrefix, d_.whisper.WhisperSeat, d_.Detail[0].username};
  const std::optional<ChatLine> line = ComposeChatLine(box);
  // Nothing to send leaves the typed text and the whisper prefix as they are; both are cleared
  // only once a line has been composed.
  if (!line) return;
  d_.ChatText = line->text;
  d_.whisper.WhisperPrefix.clear();
  p_.SetChatText(QString());
  SendMsg(d_, ChatLineMsg(d_.custom[0].seat, *line));
}

void TableInput::AnNiuClick(int k) {
  p_.Hide(SideWin::FrmVip);
  switch (k) {
    case bar::kSend: SendChatLine(); break;
    case bar::kChatLog: ToggleTalk(); break;
    case bar::kContinue: p_.RoundButton(k); break;
    case bar::kSettings:
      if (p_.Visible(SideWin::VosSet)) {
        p_.Hide(SideWin::VosSet);
      } else {
        p_.Show(SideWin::VosSet);
        p_.Move(SideWin::VosSet, PlaceVosSet(p_.MainGeometry(), p_.Pic1Geometry(), p_.Size(SideWin::VosSet)), false);
      }
      BankState();
      break;
    case bar::kMinimise: {
      p_.MinimiseMain();
      for (SideWin w : {SideWin::Hero, SideWin::Score, SideWin::Talk, SideWin::VosSet, SideWin::huifu, SideWin::rule,
                        SideWin::frmBiaoqing}) {
        p_.Hide(w);
      }
      // The F1 handler does the rest: it tells the plug-in, unloads Information and minimises the
      // lobby. It takes its key by reference, hence the variable.
      int key = vk::kF1;
      FormKeyDown(key);
      break;
    }
    case bar::kScore:
    case bar::kHero:
      p_.RoundButton(k);
      BankState();
      break;
    case bar::kRules:
      if (p_.Visible(SideWin::rule)) {
        p_.Hide(SideWin::rule);
      } else {
        p_.Show(SideWin::rule);
      }
      break;
    case bar::kExit:
      BankState();
      OpenExit(true);
      break;
    default: break;
  }
}

void TableInput::AnNiuMouseMove(int k) {
  if (k < 0 || k >= bar::kCount) return;
  std::int16_t &hover = d_.table.AnNiuHover[static_cast<std::size_t>(k)];
  // The flag limits the picture change to the first move onto the button; Pic1MouseMove sets it
  // back to 0 and restores the normal picture.
  if (hover == 0) {
    hover = -1;
    p_.SetBarPicture(k, BarPictureEntry(k, true, d_.session.RoundNo, d_.session.StartHint != 0));
  }
  p_.SetBarTooltip(k, BarTooltip(k));
}

// ------------------------------------------------------------ the pointer

void TableInput::LowerRaisedTile(double x, double y) {
  if (!d_.table.ButtonFlags[bar::kContinue] || d_.IsWatching != 0) return;
  Player &me = d_.custom[0];
  if (!IsHandIndex(me.first)) return;
  // Cuts the count in the shared record itself so the loop stays inside the hand: first 2 with
  // count kHandEntries becomes kHandEntries - 2, and last is then kHandEntries - 1.
  if (me.first + me.count - 1 > kHandEntries - 1) me.count = static_cast<std::int16_t>(kHandEntries - me.first);
  TilePictures &tp = d_.table.tiles;
  const int last = me.first + me.count - 1;
  for (int i = me.first; i <= last; ++i) {
    const int img = me.hand[static_cast<std::size_t>(i)].img;
    const TilePicture *p = tp.at(img);
    // An entry without a picture (none laid yet) is passed over.
    if (p == nullptr) continue;
    const QRectF r = p->rect;
    if (r.top() != me.y0 - kChosenTileRise) continue;
    // The area reaches below the raised tile to where its bottom lies at rest, so a pointer on
    // that strip does not make it drop. With y0 500, height 60 and a rise of 10 it spans 490 to
    // 560, edges excluded.
    const bool inside =
        x > r.left() && x < r.left() + r.width() && y > r.top() && y < r.top() + r.height() + kChosenTileRise;
    if (inside) continue;
    tp.Move(img, r.left(), me.y0, r.width(), r.height());
    p_.TilesMoved();
    // One tile is lowered per move; another raised one waits for the next.
    return;
  }
}

void TableInput::Pic1MouseMove(double x, double y) {
  p_.ResetOtherHovers();
  for (int k = 0; k < bar::kCount; ++k) {
    std::int16_t &hover = d_.table.AnNiuHover[static_cast<std::size_t>(k)];
    if (hover == 0) continue;
    hover = 0;
    p_.SetBarPicture(k, BarPictureEntry(k, false, d_.session.RoundNo, d_.session.StartHint != 0));
  }
  LowerRaisedTile(x, y);
  if (p_.Visible(SideWin::Information)) p_.Hide(SideWin::Information);
  EndVideoPreview(d_.table, props_);
}

void TableInput::WindowDragged() {
  for (SideWin w : {SideWin::Talk, SideWin::huifu, SideWin::Score, SideWin::Hero, SideWin::VosSet}) p_.Hide(w);
}

void TableInput::Pic2Click() {
  for (SideWin w : {SideWin::Talk, SideWin::huifu, SideWin::Score, SideWin::Hero, SideWin::VosSet, SideWin::frmExit,
                    SideWin::rule, SideWin::frmBiaoqing}) {
    p_.Hide(w);
  }
}

}  // namespace mj
