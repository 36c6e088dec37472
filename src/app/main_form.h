// The table window: the table surface inside the window's own chrome, the
// advertisement panes and the exit, other-exit and reconnect dialogs; what
// the session shows goes through here.
#pragma once

#include "commands/ui/result_windows.h"
#include "hands/ui/claim_input.h"
#include "hands/ui/own_hand_input.h"
#include "hands/ui/table_input_view.h"
#include "platform/props_plugin.h"
#include "session/title_bar.h"
#include "session/session_ports.h"
#include "session/ui/chrome_pictures.h"
#include "session/ui/exit_dialogs.h"
#include "session/ui/player_card_window.h"
#include "session/ui/rules_window.h"
#include "session/ui/table_window.h"
#include "session/ui/web_ad_pane.h"
#include "session/ui/window_chrome.h"
#include "table/ui/table_surface.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace mj {

class MainForm : public QWidget, public SessionView, public TableWindow {
  Q_OBJECT
 public:
  MainForm(ClientData &data, TableState &table, TablePorts ports, ChromePictures pictures,
           QWidget *parent = nullptr);
  ~MainForm() override;

  // Sizes the window and the table area from the screen.
  void Fit(const WindowFit &fit);
  TableSurface &surface() override { return *surface_; }
  const WindowChrome &chrome() const { return *chrome_; }
  QWidget &widget() override { return *this; }

  // SessionView and TableWindow.
  void ClearSysMsg() override;
  void AddSysMsgLine(int line, const QString &text) override;
  void MessageBox(const BoxMessage &message, std::function<void()> then) override;
  void TakeDownMessages(BoxKind kind) override;
  // The box open now (none: null); answering it opens the next one.
  QMessageBox *openBox() const { return box_; }
  // Every box open or waiting goes, and nothing that was to follow them runs
  // (the program ends).
  void DropMessages();
  void ShowCountdown(int secs, bool red) override;
  void HideCountdown() override;
  void ReconnectText(const QString &text) override;
  void MinimizeTable() override;
  void ShowOtherExit(const QString &text) override;
  void ShowAdPage(const QString &url) override;
  void CloseExitDialogs() override;
  void HideFalseWinNotice() override { zhahu_->hide(); }

  // The exit button (bar button 8): the dialog asks before the session is
  // left.
  void AskExit();
  // The props plug-in the keys and the bar talk to (none by default); set
  // before WatchTableInput.
  void SetProps(PropsPort *props) { props_ = props != nullptr ? props : &noProps_; }
  // The keyboard, the bar and the pointer over the table; made by
  // WatchTableInput.
  TableInput *input() const { return input_.get(); }
  TableInputView &inputView() { return *inputView_; }
  QString SysMsgText(int line) const override;
  ExitDialog *exitDialog() const override { return exitDialog_; }
  WebAdPanes *ads() const override { return ads_.get(); }
  // Bar buttons 2 (continue), 5 (round result) and 6 (all results).
  std::function<void(int index)> onBarButton;
  // Minimises the lobby window, or ends the program when it is gone.
  std::function<void()> onMinimizeLobby;
  RulesWindow *rulesWindow() const { return rules_; }
  PlayerCardPresenter &card() { return *card_; }
  // After the layout passes: hovering and clicking the seats' avatars, the
  // rules and exit buttons.
  void WatchTableInput();
  // The avatar of table position 'i' hovered (the player card) or clicked
  // (the whisper), as the mouse or the props plug-in does it.
  void AvatarHover(int i);
  void AvatarClick(int i);
  OtherExitDialog *otherExitDialog() const override { return otherExit_; }
  ClaimInput *claimInput() const { return claimInput_; }
  // The false-win notice: made hidden with the window; the table's clicks
  // and minimising it take it down.
  ZhahuWindow &zhahu() const { return *zhahu_; }

  // What the dialogs' buttons do (the session's logic).
  std::function<void()> onExitConfirmed;
  std::function<void()> onOtherExitOk;
  std::function<void()> onOtherExitCancel;
  // The window came back from minimised.
  std::function<void()> onRestored;
  // The floating chat windows follow the window: minimised (true) or back.
  std::function<void(bool minimised)> onChatWindowsState;

 protected:
  void changeEvent(QEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *e) override;

 private:
  void CentreOverMe(QWidget *w) const;
  // Opens the first box held when none is open.
  void ShowNextBox();
  void BoxAnswered(QMessageBox *box);
  // The open box goes without an answer.
  void CloseOpenBox();
  void RegisterSideWindows();
  bool KeyEvent(QObject *watched, QKeyEvent *e);
  void ShowRules();
  PlayerCardInfo CardInfo(int seat) const;

  ClientData &data_;
  ChromePictures pictures_;
  TableSurface *surface_ = nullptr;
  std::unique_ptr<WindowChrome> chrome_;
  std::unique_ptr<WebAdPanes> ads_;
  ExitDialog *exitDialog_ = nullptr;
  OtherExitDialog *otherExit_ = nullptr;
  ReconnectDialog *reconnect_ = nullptr;
  ZhahuWindow *zhahu_ = nullptr;
  RulesWindow *rules_ = nullptr;
  std::unique_ptr<PlayerCardPresenter> card_;
  OwnHandInput *handInput_ = nullptr;
  ClaimInput *claimInput_ = nullptr;
  bool titleBar_ = false;
  // The exit confirmation is loaded again after its cancel or an unload.
  bool exitLoaded_ = false;
  PictureSource *tablePictures_ = nullptr;
  const PictureIds *tableIds_ = nullptr;
  PictureIds ownIds_;
  NullPropsPlugin noProps_;
  PropsPort *props_ = &noProps_;
  std::unique_ptr<TableInputView> inputView_;
  std::unique_ptr<TableInput> input_;
  MessageBoxQueue boxes_;
  QPointer<QMessageBox> box_;
};

}  // namespace mj
