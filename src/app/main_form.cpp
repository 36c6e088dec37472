#include "app/main_form.h"

#include "session/log_text.h"
#include "session/ui/whisper_chat.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QWindow>

Q_LOGGING_CATEGORY(lcForm, "mj.app.form")

namespace mj {

namespace {
// Tests start the client with this set so no box waits for a click.
bool BoxesCloseThemselves() { return qEnvironmentVariableIntValue("MJ_TEST_AUTOCLOSE_BOXES") == 1; }

class NoPictures : public PictureSource {
 public:
  QPixmap Picture(int) override { return {}; }
};
NoPictures &NoPictureSource() {
  static NoPictures none;
  return none;
}
}  // namespace

MainForm::MainForm(ClientData &data, TableState &table, TablePorts ports, ChromePictures pictures, QWidget *parent)
    : QWidget(parent), data_(data), pictures_(std::move(pictures)) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowFlag(Qt::FramelessWindowHint);
  setWindowTitle(QStringLiteral("云雀麻将"));
  resize(1024, 768);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0x12, 0x3a, 0x26));
  setPalette(pal);

  chrome_ = std::make_unique<WindowChrome>(this, pictures_);
  // The title bar's buttons are the bar's exit and minimise buttons.
  chrome_->onExitButton = [this] { AskExit(); };
  chrome_->onMinimiseButton = [this] {
    if (input_ != nullptr) input_->AnNiuClick(bar::kMinimise);
  };
  // Dragging the window leaves the side windows that follow it behind.
  chrome_->hideSideWindows = [this] {
    if (input_ != nullptr) input_->WindowDragged();
  };
  chrome_->startSystemMove = [this] {
    if (windowHandle() != nullptr) windowHandle()->startSystemMove();
  };

  tablePictures_ = ports.pictures;
  tableIds_ = ports.ids;
  surface_ = new TableSurface(data, table, std::move(ports), this);
  ads_ = std::make_unique<WebAdPanes>(surface_, [this] { return surface_->Bird()->pos(); });
  // The layout places pane 1 beside the bird picture.
  surface_->SetWebBrowser1(&ads_->pane1());

  exitDialog_ = new ExitDialog(pictures_, this);
  exitDialog_->onAccept = [this] {
    exitDialog_->hide();
    exitLoaded_ = false;  // leaving unloads it too
    if (onExitConfirmed) onExitConfirmed();
  };
  exitDialog_->onReject = [this] {
    exitDialog_->hide();
    exitLoaded_ = false;  // the cancel unloads it
  };
  otherExit_ = new OtherExitDialog(pictures_, this);
  otherExit_->onAccept = [this] {
    if (onOtherExitOk) onOtherExitOk();
  };
  otherExit_->onReject = [this] {
    if (onOtherExitCancel) onOtherExitCancel();
  };
  reconnect_ = new ReconnectDialog(pictures_, this);
  zhahu_ = new ZhahuWindow(pictures_, data_.session.ZhahuShown, this);
  card_ = std::make_unique<PlayerCardPresenter>(pictures_, [this] {
    return PlayerCardAnchor{geometry().topLeft(), surface_->geometry(), data_.table.scale.x};
  });
  for (QWidget *w : std::initializer_list<QWidget *>{exitDialog_, otherExit_, reconnect_, zhahu_}) w->hide();
}

MainForm::~MainForm() {
  // The panes go before the table surface, which then keeps no pointer to
  // them.
  surface_->SetWebBrowser1(nullptr);
  // A box made without a parent (before the window was shown) goes too.
  if (box_ != nullptr) {
    box_->disconnect(this);
    delete box_.data();
  }
}

void MainForm::Fit(const WindowFit &fit) {
  titleBar_ = fit.titleBar;
  setGeometry(fit.window);
  chrome_->SetShown(titleBar_);
  if (titleBar_) chrome_->Layout();
  surface_->ApplyWindowFit(fit);
  // The chrome's surface is the window's own background: the table surface,
  // which a small screen sends to the back, stays above it, or the border
  // would take every click meant for the table.
  chrome_->surface()->lower();
}

QString MainForm::SysMsgText(int line) const { return surface_->Sysmsg(line & 1)->text(); }

void MainForm::ClearSysMsg() {
  surface_->Sysmsg(0)->clear();
  surface_->Sysmsg(1)->clear();
}

void MainForm::AddSysMsgLine(int line, const QString &text) { surface_->Sysmsg(line & 1)->setText(text.left(45)); }

void MainForm::MessageBox(const BoxMessage &message, std::function<void()> then) {
  if (BoxesCloseThemselves()) {
    qCWarning(lcForm).noquote() << "message box:" << LogSafe(message.title) << LogSafe(message.text);
    if (then) then();
    return;
  }
  boxes_.Add(message, std::move(then));
  ShowNextBox();
}

void MainForm::ShowNextBox() {
  if (box_ != nullptr || boxes_.Empty()) return;
  const BoxMessage &m = boxes_.Front();
  // No loop of its own: the window's loop runs on, and the OK comes back
  // as the box's end.
  auto *box = new QMessageBox(QMessageBox::Warning, m.title, m.text, QMessageBox::Ok, isVisible() ? this : nullptr);
  box->setTextFormat(Qt::PlainText);
  box->setWindowModality(Qt::ApplicationModal);
  connect(box, &QDialog::finished, this, [this, box] { BoxAnswered(box); });
  box_ = box;
  qCInfo(lcForm).noquote() << "box shown:" << LogSafe(m.text);
  box->show();
}

void MainForm::BoxAnswered(QMessageBox *box) {
  if (box != box_) return;
  box_ = nullptr;
  box->deleteLater();
  for (const std::function<void()> &step : boxes_.Answer()) step();
  ShowNextBox();
}

void MainForm::CloseOpenBox() {
  QMessageBox *box = box_;
  if (box == nullptr) return;
  box_ = nullptr;
  box->disconnect(this);
  box->hide();
  box->deleteLater();
}

void MainForm::TakeDownMessages(BoxKind kind) {
  MessageBoxQueue::TakenDown down = boxes_.TakeDown(kind);
  if (down.front && box_ != nullptr) {
    qCInfo(lcForm) << "the open box goes by itself";
    CloseOpenBox();
  }
  for (const std::function<void()> &step : down.then) step();
  ShowNextBox();
}

void MainForm::DropMessages() {
  boxes_.Clear();
  CloseOpenBox();
}

void MainForm::ShowCountdown(int secs, bool red) {
  QLabel *n = surface_->Number();
  n->setText(QString::number(secs));
  n->setStyleSheet(red ? QStringLiteral("color: #ff0000;") : QStringLiteral("color: #00ff00;"));
  surface_->Time_Img()->show();
  n->show();
}

void MainForm::HideCountdown() {
  surface_->Number()->hide();
  surface_->Time_Img()->hide();
}

void MainForm::ReconnectText(const QString &text) { reconnect_->SetTimeText(text); }

void MainForm::MinimizeTable() { showMinimized(); }

void MainForm::CentreOverMe(QWidget *w) const {
  const QRect me = frameGeometry();
  w->move(me.left() + (me.width() - w->width()) / 2, me.top() + (me.height() - w->height()) / 2);
}

void MainForm::ShowOtherExit(const QString &text) {
  qCInfo(lcForm).noquote() << "the game has ended:" << LogSafe(text);
  otherExit_->SetText(text);
  CentreOverMe(otherExit_);
  otherExit_->show();
  otherExit_->raise();
}

void MainForm::ShowAdPage(const QString &url) { ads_->panes().ShowLoginPage(url); }

void MainForm::CloseExitDialogs() {
  exitDialog_->hide();
  otherExit_->hide();
}

void MainForm::AskExit() {
  if (input_ != nullptr) input_->AnNiuClick(bar::kExit);
}

void MainForm::RegisterSideWindows() {
  TableInputView &v = *inputView_;
  v.Register(SideWin::Information,
             SideWindowEntry{[this] { return static_cast<QWidget *>(card_->window()); }, {}, [this] { card_->Hide(); },
                             [this] { card_->Unload(); }});
  v.Register(SideWin::frmExit, SideWindowEntry{[this] { return static_cast<QWidget *>(exitDialog_); }, {}, {},
                                               [this] {
                                                 exitDialog_->hide();
                                                 exitLoaded_ = false;
                                               }});
  v.Register(SideWin::rule, SideWindowEntry{[this] { return static_cast<QWidget *>(rules_); },
                                            [this] {
                                              ShowRules();
                                              return static_cast<QWidget *>(rules_);
                                            },
                                            {}, {}});
  v.applyExitWarning = [this](const ExitWarning &w) {
    if (!exitLoaded_) {
      exitDialog_->Load(data_.RoundRunning != 0, data_.IsWatching != 0, data_.commands.ShuffleShown != 0);
      exitLoaded_ = true;
    }
    exitDialog_->ApplyWarning(w.question, w.running, w.starting);
  };
  v.minimizeLobbyOrEnd = [this] {
    if (onMinimizeLobby) onMinimizeLobby();
  };
  v.roundButton = [this](int k) {
    if (onBarButton) onBarButton(k);
  };
  v.tilesMoved = [this] { surface_->SyncTiles(); };
  // The goods button's hover mark is the tournament side's and the word
  // buttons' the chat bar's (each watches the location picture).
}

void MainForm::WatchTableInput() {
  if (input_ == nullptr) {
    if (tableIds_ == nullptr) InitPictureIds(ownIds_, data_.table.scale.x);
    inputView_ = std::make_unique<TableInputView>(
        *this, *surface_, tablePictures_ != nullptr ? *tablePictures_ : NoPictureSource(),
        tableIds_ != nullptr ? *tableIds_ : ownIds_);
    RegisterSideWindows();
    input_ = std::make_unique<TableInput>(data_, *inputView_, *props_);
  }
  auto watch = [this](QWidget *w, bool track) {
    if (w == nullptr) return;
    if (track) w->setMouseTracking(true);
    w->installEventFilter(this);
  };
  // Keys: the window previews every key, then the control with the focus.
  setFocusPolicy(Qt::ClickFocus);
  surface_->setFocusPolicy(Qt::ClickFocus);
  installEventFilter(this);
  watch(surface_, true);
  for (int i = 0; i < 4; ++i) {
    watch(surface_->Tou(i), true);
    watch(surface_->Nid(i), true);
    watch(surface_->Cash(i), true);
    watch(surface_->Level(i), true);
  }
  for (int b = 0; b < bar::kCount; ++b) watch(surface_->AnNiu(b), true);
  for (int i = 0; i < 2; ++i) {
    if (QLabel *list = surface_->Sysmsg(i)) list->setFocusPolicy(Qt::ClickFocus);
    watch(surface_->Sysmsg(i), false);
  }
  watch(surface_->Chat(), false);
  if (QLineEdit *chat = surface_->Chat()) new ChatFocusTracker(chat, data_.whisper);
  // The table the player sees has the keyboard from the moment it shows,
  // so its keys (Esc among them) work without a click on it first: the
  // window gives its focus back to the surface whenever it is activated,
  // until a typed letter or a click moves the focus elsewhere.
  surface_->setFocus(Qt::OtherFocusReason);
  if (handInput_ == nullptr) {
    handInput_ = new OwnHandInput(data_, *surface_, pictures_.Named(QStringLiteral("HandCursor")), this);
    handInput_->hideZhahu = [this] { zhahu_->hide(); };
  }
  if (claimInput_ == nullptr) {
    claimInput_ = new ClaimInput(data_, *surface_, *this, this, this, chrome_->surface());
    claimInput_->hideZhahu = [this] { zhahu_->hide(); };
  }
}

PlayerCardInfo MainForm::CardInfo(int seat) const {
  const UserDetail &d = data_.Detail[static_cast<std::size_t>(seat & 3)];
  PlayerCardInfo info;
  info.username = d.username;
  info.sex = d.sex;
  info.title = d.title;
  info.cardAmount = d.cardAmount;
  info.memberLevel = d.memberLevel;
  info.cardValue1 = d.cardValue1;
  info.cardValue2 = d.cardValue2;
  info.cardValue3 = d.cardValue3;
  info.cardValue4 = d.cardValue4;
  return info;
}

void MainForm::ShowRules() {
  if (rules_ == nullptr) rules_ = new RulesWindow(pictures_, this);
  rules_->Load(frameGeometry(), QCoreApplication::applicationDirPath());
  rules_->show();
  rules_->raise();
}

bool MainForm::KeyEvent(QObject *watched, QKeyEvent *e) {
  // A key the focused control let pass reaches its parents too: it is
  // handled once, where it arrived first.
  QWidget *focus = focusWidget();
  if (watched != focus && !(watched == this && focus == nullptr)) return false;
  KeySource source = KeySource::Other;
  if (watched == surface_) {
    source = KeySource::Pic1;
  } else if (watched == surface_->Chat()) {
    source = KeySource::Chat;
  } else if (watched == surface_->Sysmsg(0) || watched == surface_->Sysmsg(1)) {
    source = KeySource::Sysmsg;
  } else if (watched == this && focus == this) {
    source = KeySource::Pic2;
  }
  // A character key (Enter and Backspace among them) also makes a key press.
  const bool typed = source == KeySource::Pic1 && !e->text().isEmpty();
  input_->KeyDown(source, VirtualKeyOf(e->key()));
  if (typed) input_->Pic1KeyPress(e->text().at(0).unicode());
  // The chat box still takes its keys; the other controls have none.
  return source != KeySource::Chat;
}

void MainForm::AvatarHover(int i) {
  if (i < 0 || i > 3) return;
  card_->AvatarHover(i, CardInfo(i));
}

void MainForm::AvatarClick(int i) {
  QLineEdit *chat = surface_->Chat();
  if (chat == nullptr || i < 0 || i > 3) return;
  const Player &p = data_.custom[static_cast<std::size_t>(i)];
  // The whisper names the player by the profile's user name.
  const QString &username = data_.Detail[static_cast<std::size_t>(i)].username;
  ApplyAvatarClick(*chat, data_.whisper, data_.session.LoggedIn != 0, i, username, p.seat);
}

bool MainForm::eventFilter(QObject *watched, QEvent *e) {
  if (input_ == nullptr) return false;
  if (e->type() == QEvent::KeyPress) return KeyEvent(watched, static_cast<QKeyEvent *>(e));
  // The table surface and the window around it, where the pointer is over
  // them and not over one of their controls (whose events pass up to them).
  if (e->type() == QEvent::MouseMove && watched == surface_) {
    const QPointF at = static_cast<QMouseEvent *>(e)->position();
    if (surface_->childAt(at.toPoint()) == nullptr) input_->Pic1MouseMove(at.x(), at.y());
    return false;
  }
  if (e->type() == QEvent::MouseButtonPress && watched == this) {
    QWidget *under = childAt(static_cast<QMouseEvent *>(e)->position().toPoint());
    if (under == nullptr || under == chrome_->surface()) input_->Pic2Click();
    return false;
  }
  if (e->type() != QEvent::MouseMove && e->type() != QEvent::MouseButtonPress) return false;
  for (int i = 0; i < 4; ++i) {
    const bool label = watched == surface_->Nid(i) || watched == surface_->Cash(i) || watched == surface_->Level(i);
    if (watched != surface_->Tou(i) && !label) continue;
    if (e->type() == QEvent::MouseMove) {
      AvatarHover(i);
    } else if (!label) {
      AvatarClick(i);
    }
    return false;
  }
  for (int b = 0; b < bar::kCount; ++b) {
    if (watched != surface_->AnNiu(b)) continue;
    if (e->type() == QEvent::MouseMove) {
      input_->AnNiuMouseMove(b);
    } else if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
      input_->AnNiuClick(b);
      // Handled here: the table under the bar must not take it for its own
      // click, which hides the side windows the button has just shown.
      return true;
    }
    return false;
  }
  return false;
}

void MainForm::changeEvent(QEvent *e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::WindowStateChange) return;
  if (isMinimized()) {
    zhahu_->hide();
    data_.session.ZhahuShown = 0;
    surface_->WindowMinimised();
    card_->Hide();
    if (onChatWindowsState) onChatWindowsState(true);
  } else if (static_cast<QWindowStateChangeEvent *>(e)->oldState() & Qt::WindowMinimized) {
    raise();
    if (onChatWindowsState) onChatWindowsState(false);
    if (onRestored) onRestored();
  }
}

}  // namespace mj
