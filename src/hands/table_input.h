// The table's input periphery: the nine buttons of the bar (click, hover
// picture, tooltip), the pointer over the table surfaces, the keyboard with
// its key preview, the boss key and the props plug-in's keys. The rules act
// on the shared records and reach windows and widgets through
// TableInputPorts; a window that does not exist (yet) counts as hidden.
#pragma once

#include "platform/props_plugin.h"
#include "session/client_data.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace mj {

// The side windows and popup panels the table's input shows and hides.
enum class SideWin {
  Information,  // the player card
  Talk,         // the chat log
  huifu,        // quick replies
  VosSet,       // settings
  frmExit,      // the exit confirmation
  Hero,         // all results
  Score,        // the round's result
  rule,         // the rules
  frmBiaoqing,  // the emoticon picker
  FrmVip,       // the member window
  Pic_matchDetail,
  Pic_sortDetail,
  Pic_buy,
  Pic_chipinfo,
  Pic_prizesort,
};

// Where a key went (the control with the focus); the main window previews
// every key first.
enum class KeySource { Form, Chat, Sysmsg, Pic1, Pic2, Other };

// Windows' key codes.
namespace vk {
constexpr int kEscape = 27;
constexpr int kAlt = 18;
constexpr int kC = 67;
constexpr int kF1 = 112;
constexpr int kF6 = 117;
}  // namespace vk

// The bar's buttons.
namespace bar {
constexpr int kSend = 0, kChatLog = 1, kContinue = 2, kSettings = 3, kMinimise = 4, kScore = 5, kHero = 6,
              kRules = 7, kExit = 8, kCount = 9;
}

// The button's tooltip (empty outside 0-8).
QString BarTooltip(int k);
// The BtnPicId entry button k shows, normal or under the pointer; -1
// outside 0-8. The continue button shows its first-start pair while no
// round has been played and StartHint is set.
int BarPictureEntry(int k, bool hover, int roundNo, bool startHint);

// The exit confirmation's labels for the moment it opens: each set label
// is shown or hidden; an unset one keeps its state.
struct ExitWarning {
  std::optional<bool> question, running, starting;
  bool operator==(const ExitWarning &) const = default;
};
ExitWarning PlanExitWarning(bool countdownAniOn, bool roundRunning, bool watching);

// Places, in pixels of the screen. main: the main window; pic1: the table
// surface inside it.
QPoint PlaceTalk(const QRect &main, const QRect &pic1, double scaleY);
QPoint CentreOnMain(const QRect &main, QSize window);
// The exit button's final, topmost place: centred on the table's size from
// the main window's corner.
QPoint PlaceExitFromBar(const QRect &main, const QRect &pic1, QSize window);
// Settings: its lower right corner near the table's.
QPoint PlaceVosSet(const QRect &main, const QRect &pic1, QSize window);

// One step of a boss key: a side window hidden, or unloaded (destroyed).
struct BossStep {
  bool unload = false;
  SideWin win = SideWin::Talk;
  bool operator==(const BossStep &) const = default;
};
// The windows each key handler deals with on F1, in its order.
const std::vector<BossStep> &BossKeySteps(KeySource source);

// Windows' virtual-key code of a Qt key (letters and digits as their upper
// case characters, F1-F24 from 112); other keys get a code that is none of
// F1-F6, Esc, Alt or C.
int VirtualKeyOf(int qtKey);

// What the rules need of the widgets and the world.
class TableInputPorts {
 public:
  virtual ~TableInputPorts() = default;
  virtual bool Visible(SideWin w) = 0;
  // Showing creates a window on first use; hiding one that does not exist
  // does nothing.
  virtual void Show(SideWin w) = 0;
  virtual void Hide(SideWin w) = 0;
  virtual void Unload(SideWin w) { Hide(w); }
  virtual QSize Size(SideWin w) { (void)w; return {}; }
  // Moves the window; topmost makes it stay on top.
  virtual void Move(SideWin w, QPoint at, bool topmost) { (void)w, (void)at, (void)topmost; }
  virtual void Raise(SideWin w) { (void)w; }
  virtual void ApplyExitWarning(const ExitWarning &warning) { (void)warning; }

  // The main window and the table surface, screen pixels.
  virtual QRect MainGeometry() { return {}; }
  virtual QRect Pic1Geometry() { return {}; }
  virtual bool MainNormal() { return true; }
  virtual void MinimiseMain() {}
  // Minimises the lobby window, or ends the program when it is gone.
  virtual void MinimizeLobbyOrEnd() {}

  // The chat box.
  virtual QString ChatText() { return {}; }
  virtual void SetChatText(const QString &text) { (void)text; }
  // The focus to the chat box; atEnd puts the caret after its text.
  virtual void FocusChat(bool atEnd) { (void)atEnd; }

  // The bar.
  virtual void SetBarPicture(int k, int entry) { (void)k, (void)entry; }
  virtual void SetBarTooltip(int k, const QString &text) { (void)k, (void)text; }
  // Continue (2), the round's result (5), all results (6).
  virtual void RoundButton(int k) { (void)k; }

  // The hover marks of the table's other picture buttons go back to normal
  // (the strip's, tournament, jade and prize buttons).
  virtual void ResetOtherHovers() {}
  // The own tiles' places changed.
  virtual void TilesMoved() {}
};

class TableInput {
 public:
  TableInput(ClientData &data, TableInputPorts &ports, PropsPort &props);

  // A key pressed while 'focused' has the focus: the main window's handler
  // first, then the control's (with the code the plug-in may have changed).
  void KeyDown(KeySource focused, int key);
  // The handlers themselves; key by reference where the plug-in may change
  // it.
  void FormKeyDown(int &key);
  void ChatKeyDown(int &key);
  void SysmsgKeyDown(int key);
  void Pic1KeyDown(int key);
  void Pic2KeyDown(int key);
  // A character typed on the table surface.
  void Pic1KeyPress(int ascii);

  // The bar.
  void AnNiuClick(int k);
  void AnNiuMouseMove(int k);
  // The pointer over the table surface, in its pixels.
  void Pic1MouseMove(double x, double y);
  // A click on the window around the table.
  void Pic2Click();
  // The window is dragged: the side windows that follow it are left behind.
  void WindowDragged();
  // The main loop's timeout rule (the plug-in is told F1, then the table's
  // F1).
  void TimeoutBossKey();

 private:
  bool PropsOn() const { return props_.State() > 0; }
  void BankState();
  void BossKey(KeySource source);
  void AltC(int key);
  void OpenExit(bool fromBar);
  void ShowTalkPlaced();
  void ToggleTalk();
  void SendChatLine();
  void LowerRaisedTile(double x, double y);

  ClientData &d_;
  TableInputPorts &p_;
  PropsPort &props_;
};

}  // namespace mj
