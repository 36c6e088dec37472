#include "app/main_form.h"

#include "session/log_text.h"
#include "session/ui/whisper_chat.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QWindow>

Q_LOGGING_CATEGORY(lcForm, "mj.app.form")

namespace mj {

namespace {
// Tests start the client with this set so no box waits for a click.
bool BoxesCloseThemselves() { return qEnvironmentVariableIntValue("MJ_TEST_AUTOCLOSE_BOXES") == 1; }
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
  chrome_->onExitButton = [this] { AskExit(); };
  chrome_->onMinimiseButton = [this] { showMinimized(); };
  chrome_->startSystemMove = [this] {
    if (windowHandle() != nullptr) windowHandle()->startSystemMove();
  };

  surface_ = new TableSurface(data, table, std::move(ports), this);
  ads_ = std::make_unique<WebAdPanes>(surface_, [this] { return surface_->Bird()->pos(); });

  exitDialog_ = new ExitDialog(pictures_, this);
  exitDialog_->onAccept = [this] {
    exitDialog_->hide();
    if (onExitConfirmed) onExitConfirmed();
  };
  exitDialog_->onReject = [this] { exitDialog_->hide(); };
  otherExit_ = new OtherExitDialog(pictures_, this);
  otherExit_->onAccept = [this] {
    if (onOtherExitOk) onOtherExitOk();
  };
  otherExit_->onReject = [this] {
    if (onOtherExitCancel) onOtherExitCancel();
  };
  reconnect_ = new ReconnectDialog(pictures_, this);
  card_ = std::make_unique<PlayerCardPresenter>(pictures_, [this] {
    return PlayerCardAnchor{geometry().topLeft(), surface_->geometry(), data_.table.scale.x};
  });
  for (QWidget *w : std::initializer_list<QWidget *>{exitDialog_, otherExit_, reconnect_}) w->hide();
}

MainForm::~MainForm() = default;

void MainForm::Fit(const WindowFit &fit) {
  titleBar_ = fit.titleBar;
  setGeometry(fit.window);
  if (titleBar_) chrome_->Layout();
  surface_->ApplyWindowFit(fit);
}

QString MainForm::SysMsgText(int line) const { return surface_->Sysmsg(line & 1)->text(); }

void MainForm::ClearSysMsg() {
  surface_->Sysmsg(0)->clear();
  surface_->Sysmsg(1)->clear();
}

void MainForm::AddSysMsgLine(int line, const QString &text) { surface_->Sysmsg(line & 1)->setText(text.left(45)); }

void MainForm::MessageBox(const QString &text, const QString &title) {
  qCWarning(lcForm).noquote() << "box:" << LogSafe(title) << LogSafe(text);
  if (BoxesCloseThemselves()) {
    return;
  }
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, isVisible() ? this : nullptr);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void MainForm::ShowCountdown(int secs, bool red) {
  QLabel *n = surface_->Number();
  n->setText(QString::number(secs));
  n->setStyleSheet(red ? QStringLiteral("color: #ff0000;") : QStringLiteral("color: #00ff00;"));
  surface_->Time_Img()->show();
  n->show();
  n->raise();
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
  exitDialog_->Load(data_.RoundRunning != 0, data_.IsWatching != 0, false);
  CentreOverMe(exitDialog_);
  exitDialog_->show();
  exitDialog_->raise();
}

void MainForm::WatchTableInput() {
  surface_->setMouseTracking(true);
  surface_->installEventFilter(this);
  for (int i = 0; i < 4; ++i) {
    if (PicLabel *tou = surface_->Tou(i)) {
      tou->setMouseTracking(true);
      tou->installEventFilter(this);
    }
  }
  for (int b : {2, 5, 6, 7, 8}) {
    if (PicLabel *btn = surface_->AnNiu(b)) btn->installEventFilter(this);
  }
  if (QLineEdit *chat = surface_->Chat()) new ChatFocusTracker(chat, data_.whisper);
  if (handInput_ == nullptr) handInput_ = new OwnHandInput(data_, *surface_, pictures_.Named(QStringLiteral("HandCursor")), this);
  if (claimInput_ == nullptr) claimInput_ = new ClaimInput(data_, *surface_, *this, this, this);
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

bool MainForm::eventFilter(QObject *watched, QEvent *e) {
  if (e->type() == QEvent::MouseMove && watched == surface_) {
    card_->TableHover();
    return false;
  }
  if (e->type() != QEvent::MouseMove && e->type() != QEvent::MouseButtonPress) return false;
  for (int i = 0; i < 4; ++i) {
    if (watched != surface_->Tou(i)) continue;
    if (e->type() == QEvent::MouseMove) {
      card_->AvatarHover(i, CardInfo(i));
    } else if (QLineEdit *chat = surface_->Chat()) {
      const Player &p = data_.custom[static_cast<std::size_t>(i)];
      // The whisper names the player by the profile's user name.
      const QString &username = data_.Detail[static_cast<std::size_t>(i)].username;
      ApplyAvatarClick(*chat, data_.whisper, data_.session.LoggedIn != 0, i, username, p.seat);
    }
    return false;
  }
  if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
    if (watched == surface_->AnNiu(7)) ShowRules();
    if (watched == surface_->AnNiu(8)) AskExit();
    for (int b : {2, 5, 6}) {
      if (watched == surface_->AnNiu(b) && onBarButton) onBarButton(b);
    }
  }
  return false;
}

void MainForm::changeEvent(QEvent *e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::WindowStateChange) return;
  if (isMinimized()) {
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
