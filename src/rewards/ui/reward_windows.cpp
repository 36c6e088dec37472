/*
 * Builds the jade exchange window and the member card window, and ties them and two payment
 * buttons to the table. RewardWindows filters the mouse events of the table's pictures: a release
 * inside a picture's own rectangle leads to a handler, which makes the window on first use, fills
 * or places it and shows it. Web addresses go out through one WebPages object. Hover pictures rest
 * on a flag or tag that a move over the button sets and a move elsewhere resets. InitPayButtons
 * has to follow construction, since the payment labels start hidden and without a picture.
 */
#include "rewards/ui/reward_windows.h"

#include "hands/ui/table_input_view.h"
#include "media/ui/client_fonts.h"
#include "media/ui/elided_text.h"
#include "session/client_data.h"
#include "session/ui/picture_button.h"
#include "table/ui/pic_label.h"
#include "table/ui/picture_source.h"
#include "table/ui/table_surface.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

namespace mj {

namespace {

// Both lookups hold a reference to the source, so it has to outlive whatever keeps them.
ChromePictures ChromeOf(PictureSource &pictures) {
  return {[&pictures](int id) { return pictures.Picture(id); },
          [&pictures](const QString &name) { return pictures.Named(name); }};
}

QLabel *PlainLabel(QWidget *parent, const QColor &colour, int pointSize, bool bold, const QString &family = {}) {
  auto *l = new QLabel(parent);
  l->setTextFormat(Qt::PlainText);
  l->setAttribute(Qt::WA_TranslucentBackground);
  // The label lets the pointer through to the widget under it, so text lying on a window's
  // background does not block a drag there.
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, colour);
  l->setPalette(pal);
  QFont f = l->font();
  if (!family.isEmpty()) SetDrawingFamily(f, family);
  f.setPointSize(pointSize);
  f.setBold(bold);
  l->setFont(f);
  return l;
}

// A picture button that takes its picture's size (or 'fallback' without one).
void SetButtonPicture(PictureButton *b, const QPixmap &pm, QSize fallback = {}) {
  // A default QSize is -1 x -1 and so not valid: without a picture and without a fallback the
  // button keeps the picture and size it had.
  if (pm.isNull()) {
    if (fallback.isValid()) b->resize(fallback);
    return;
  }
  b->SetPicture(pm);
  // A valid fallback means the caller has fixed the size already, so the picture leaves it alone.
  // The size is taken in logical pixels: a 446 x 64 pixmap of ratio 2 makes a 223 x 32 button.
  if (!fallback.isValid()) b->resize(pm.deviceIndependentSize().toSize());
}

// Top left corner that centres a window of 'size' over main, frame and title bar included. With
// main at left 100 and 1000 wide, a window 400 wide goes to 100 + 600 / 2 = 400. Without a main
// window the result is (0, 0).
QPoint CentredOver(const QWidget *main, QSize size) {
  if (main == nullptr) return {};
  const QRect m = main->frameGeometry();
  return {m.left() + (m.width() - size.width()) / 2, m.top() + (m.height() - size.height()) / 2};
}

// Design places of the two payment buttons on the table (78 x 49 each),
// one above the other at the table's right edge.
constexpr QPoint kPayButtonAt[2] = {{930, 458}, {930, 512}};
constexpr QSize kPayButtonSize{78, 49};

// Esc hides a side window; true when it did.
bool HiddenByEscape(QWidget *w, const QKeyEvent *e) {
  if (e->key() != Qt::Key_Escape) return false;
  w->hide();
  return true;
}

}  // namespace

void HoverLook::Set(PictureSource &pictures, bool over) {
  // Moves come in streams; the early return fetches a picture only when the look changes.
  if (button == nullptr || on == over) return;
  on = over;
  SetButtonPicture(button, pictures.Picture(over ? hover : normal));
}

// ---------------------------------------------------------------- exchangeFrm

ExchangeWindow::ExchangeWindow(PictureSource &pictures, QWidget *parent)
    : SideWindow(ChromeOf(pictures), QStringLiteral("ExchangeBg"), false, parent), pictures_(pictures) {
  const ExchangeLayout l = PlanExchangeWindow();
  setFixedSize(l.window);
  // Without tracking, moves would arrive only while a button is held, and the hover picture would
  // not be put back.
  setMouseTracking(true);
  // The window needs the keyboard focus for Esc to reach keyPressEvent.
  setFocusPolicy(Qt::StrongFocus);
  const QPixmap frame = pictures.Named(QStringLiteral("ExchangeFrame"));
  for (int i = 0; i < kExchangeSlots; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Qt stacks a later child above an earlier one, so the frame is made before the goods picture
    // that lies in it.
    auto *f = new PicLabel(this);
    f->setGeometry(l.frames[k]);
    f->SetPicture(frame, 0);
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    goods_[k] = new PicLabel(this);
    goods_[k]->setGeometry(l.goods[k]);
    goods_[k]->setAttribute(Qt::WA_TransparentForMouseEvents);
    title1_[k] = PlainLabel(this, Qt::white, 10, false);
    // The name takes the pointer, so a cut name shows whole in its tooltip;
    // presses still reach the window (a label takes none).
    title1_[k]->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    title1_[k]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // QRect::bottom() is the last row inside the frame. For a frame with bottom 159 the name takes
    // rows 160 to 174, and the second text starts right under it at 175. Both reach 5 pixels past
    // the frame on each side.
    title1_[k]->setGeometry(l.frames[k].left() - 5, l.frames[k].bottom() + 1, l.frames[k].width() + 10, 15);
    title2_[k] = PlainLabel(this, QColor(0, 255, 0), 9, false);
    title2_[k]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title2_[k]->setGeometry(l.frames[k].left() - 5, l.frames[k].bottom() + 16, l.frames[k].width() + 10, 28);
  }
  auto *scroll = new PicLabel(this);
  scroll->setGeometry(l.scroll);
  scroll->SetPicture(pictures.Named(QStringLiteral("ExchangeScroll")), 0);
  scroll->setAttribute(Qt::WA_TransparentForMouseEvents);
  pageDown_ = new PictureButton(this, QStringLiteral("<"));
  pageDown_->setGeometry(l.pageDown);
  SetButtonPicture(pageDown_, pictures.Named(QStringLiteral("ExchangePrev")), l.pageDown.size());
  pageDown_->onClick = [this] { PageDown(); };
  pageUp_ = new PictureButton(this, QStringLiteral(">"));
  pageUp_->setGeometry(l.pageUp);
  SetButtonPicture(pageUp_, pictures.Named(QStringLiteral("ExchangeNext")), l.pageUp.size());
  pageUp_->onClick = [this] { PageUp(); };
  page_ = PlainLabel(this, Qt::white, 15, true, QStringLiteral("宋体"));
  page_->move(l.page);

  exchange_ = new PictureButton(this, QString::fromUtf8("去兑换"));
  exchange_->setGeometry(l.exchange);
  SetButtonPicture(exchange_, pictures.Picture(exchange_pic::kExchange), l.exchange.size());
  // The page opens on the press; the pressed picture stays until the release.
  exchange_->onPress = [this] {
    if (onExchange) onExchange();
    // The current size goes in as the fallback, so neither a found nor a missing picture changes
    // it.
    SetButtonPicture(exchange_, pictures_.Picture(exchange_pic::kExchangePressed), exchange_->size());
  };
  exchange_->onRelease = [this] {
    SetButtonPicture(exchange_, pictures_.Picture(exchange_pic::kExchange), exchange_->size());
  };
  help_ = PlainLabel(this, QColor(255, 128, 0), 9, true, QStringLiteral("宋体"));
  help_->setText(QString::fromUtf8("还有更多奖品,请浏览官网兑换页面!"));
  // Sized before it is moved, because the place comes from its own width and height: it ends where
  // the exchange button begins, with their lower edges level.
  help_->adjustSize();
  help_->move(l.exchange.left() - help_->width(), l.exchange.bottom() + 1 - help_->height());

  openVip_ = new PictureButton(this, QString::fromUtf8("开通会员"));
  openVip_->move(l.openVip);
  SetButtonPicture(openVip_, pictures.Picture(exchange_pic::kOpenVip), QSize());
  // This size is set apart from the call above: passed as a fallback there, it would stop a found
  // picture from setting the button's size.
  if (openVip_->picture().isNull()) openVip_->resize(79, 26);
  openVipLook_ = {openVip_, exchange_pic::kOpenVip, exchange_pic::kOpenVipHover};
  openVip_->onMove = [this] { openVipLook_.Set(pictures_, true); };
  openVip_->onClick = [this] {
    if (onOpenVip) onOpenVip();
  };

  // The close mark is part of the background: a clear button lies over it.
  auto *close = new PictureButton(this);
  close->setGeometry(l.close);
  QPixmap clear(l.close.size());
  clear.fill(Qt::transparent);
  close->SetPicture(clear);
  close->onClick = [this] { hide(); };
  close_ = close;
  // Comes last, since it writes into the labels made above.
  ShowPage();
}

// Copies the book's current page into the labels. It runs at construction and after each turn of
// the page that the book accepts.
void ExchangeWindow::ShowPage() {
  const ExchangeView v = book_.View();
  for (int i = 0; i < kExchangeSlots; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const ExchangeSlot &s = v.items[k];
    // Cleared first, so a slot whose picture number is 0 or less does not keep the goods of the
    // page shown before.
    goods_[k]->ClearPicture();
    if (s.picture > 0) goods_[k]->SetPicture(pictures_.Picture(s.picture), s.picture);
    // A name wider than its frame is cut with "…" and shown whole in the
    // label's tooltip.
    SetElidedText(title1_[k], s.title1);
    // The label breaks lines at "\n"; the carriage returns are not shown.
    QString lines = s.title2;
    lines.remove(QLatin1Char('\r'));
    title2_[k]->setText(lines);
  }
  page_->setText(v.pageLabel);
  // The label has no fixed width, so it is fitted to each new text; its top left corner stays
  // where the layout put it.
  page_->adjustSize();
}

void ExchangeWindow::PageDown() {
  // False from the book means the page did not turn, and the labels are left as they are.
  if (book_.PageDown()) ShowPage();
}

void ExchangeWindow::PageUp() {
  if (book_.PageUp()) ShowPage();
}

void ExchangeWindow::mousePressEvent(QMouseEvent *e) {
  // Only the bare background starts a drag.
  dragging_ = true;
  // Screen coordinates, because the window moves under the pointer and positions inside it would
  // shift along.
  dragFrom_ = e->globalPosition().toPoint();
}

void ExchangeWindow::mouseMoveEvent(QMouseEvent *e) {
  if (dragging_) {
    const QPoint at = e->globalPosition().toPoint();
    // Moves by the distance since the last event only. From (500, 300) to (510, 295) a window at
    // (200, 100) goes to (210, 95); storing the new point next keeps that distance from being
    // added again.
    move(pos() + at - dragFrom_);
    dragFrom_ = at;
  }
  // A move that reaches the window itself is no longer over the button.
  openVipLook_.Set(pictures_, false);
}

void ExchangeWindow::mouseReleaseEvent(QMouseEvent *) { dragging_ = false; }

void ExchangeWindow::keyPressEvent(QKeyEvent *e) {
  if (!HiddenByEscape(this, e)) SideWindow::keyPressEvent(e);
}

// ---------------------------------------------------------------- FrmVip

MemberWindow::MemberWindow(PictureSource &pictures, QWidget *parent)
    : SideWindow(ChromeOf(pictures), QString(), false, parent), pictures_(pictures) {
  const MemberLayout l;
  setFixedSize(l.window);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  card_ = new PicLabel(this);
  card_->setGeometry(QRect(QPoint(0, 0), l.window));
  card_->setAttribute(Qt::WA_TransparentForMouseEvents);
  openVip_ = new PictureButton(this, QString::fromUtf8("立即开通会员"));
  openVip_->move(l.openVip);
  // This size stands when the picture is missing, as the call below gives no fallback; a found
  // picture replaces it with its own.
  openVip_->resize(223, 32);
  SetButtonPicture(openVip_, pictures.Picture(member_pic::kOpenVip));
  openVipLook_ = {openVip_, member_pic::kOpenVip, member_pic::kOpenVipHover};
  openVip_->onMove = [this] { openVipLook_.Set(pictures_, true); };
  openVip_->onClick = [this] {
    if (onOpenVip) onOpenVip();
  };
  close_ = new PictureButton(this);
  close_->SetLook(PictureButton::Look::Close);
  close_->move(l.close);
  close_->resize(16, 16);
  SetButtonPicture(close_, pictures.Picture(member_pic::kClose));
  closeLook_ = {close_, member_pic::kClose, member_pic::kCloseHover};
  close_->onMove = [this] { closeLook_.Set(pictures_, true); };
  close_->onClick = [this] { hide(); };
}

void MemberWindow::initFrm(int level) {
  const int id = MemberCardPicture(level);
  // No card for this level: the card and outline shown before stay.
  if (id <= 0) return;
  const QPixmap pm = pictures_.Picture(id);
  // A false result ends the call with the old outline kept.
  if (!card_->SetPicture(pm, id)) return;
  // The card's clear corners show the table behind, not the window.
  cardMask_ = QBitmap();
  if (pm.hasAlphaChannel()) {
    // The card label fills the whole window, so the outline is stretched to the window's size to
    // match. A window mask has one bit a pixel, hence the threshold that turns soft alpha edges
    // into in or out.
    const QImage alpha = pm.toImage().scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    cardMask_ = QBitmap::fromImage(alpha.createAlphaMask(Qt::ThresholdAlphaDither));
  }
  // A hidden window gets its outline later, from setVisible.
  if (isVisible()) ApplyCardMask();
}

void MemberWindow::ApplyCardMask() {
  // A null mask stands for a card without alpha; the outline of an earlier card has to be taken
  // off then.
  if (cardMask_.isNull()) {
    clearMask();
  } else {
    setMask(cardMask_);
  }
}

// Qt's show() goes through setVisible, so an outline that initFrm prepared while the window was
// hidden is put on here.
void MemberWindow::setVisible(bool visible) {
  SideWindow::setVisible(visible);
  if (visible) ApplyCardMask();
}

int MemberWindow::cardPicture() const { return card_->picId(); }

void MemberWindow::mousePressEvent(QMouseEvent *e) {
  if (e->button() != Qt::LeftButton) return;
  // The window system carries the drag from here on, so no drag state is kept as in
  // ExchangeWindow. The handle is null until the native window exists.
  if (QWindow *w = windowHandle()) w->startSystemMove();
}

void MemberWindow::mouseMoveEvent(QMouseEvent *) {
  openVipLook_.Set(pictures_, false);
  closeLook_.Set(pictures_, false);
}

void MemberWindow::keyPressEvent(QKeyEvent *e) {
  if (!HiddenByEscape(this, e)) SideWindow::keyPressEvent(e);
}

// ---------------------------------------------------------------- binder

RewardWindows::RewardWindows(ClientData &data, TableSurface &surface, QWidget &main, PictureSource &pictures,
                             WebSettings web, std::function<void(const QUrl &)> open,
                             std::function<QString()> propsUserData)
    : d_(data),
      surface_(surface),
      main_(&main),
      pictures_(pictures),
      pages_(std::move(web), std::move(open)),
      propsUserData_(std::move(propsUserData)) {
  // The table may have no such picture; the badges below are checked the same way.
  if (PicLabel *b = surface.ImgJadeExch()) {
    b->setMouseTracking(true);
    b->setCursor(Qt::PointingHandCursor);
    b->installEventFilter(this);
  }
  for (int i = 0; i < 4; ++i) {
    if (PicLabel *badge = surface.img_vip(i)) {
      badge->setCursor(Qt::PointingHandCursor);
      badge->installEventFilter(this);
    }
  }
  for (int i = 0; i < 2; ++i) {
    // The surface is the parent and so deletes these labels; pay_ only points to them.
    auto *b = new PicLabel(&surface);
    b->setMouseTracking(true);
    b->setCursor(Qt::PointingHandCursor);
    b->installEventFilter(this);
    b->hide();
    pay_[static_cast<std::size_t>(i)] = b;
  }
  surface.installEventFilter(this);
  main.installEventFilter(this);
}

RewardWindows::~RewardWindows() {
  // The windows are made without a parent, so the binder deletes them. A window that was never
  // made, or is already gone, reads as null here, and deleting null does nothing.
  delete exchange_.data();
  delete member_.data();
}

void RewardWindows::Register(TableInputView &registry) {
  // The first lookup may give null and makes nothing; the second makes the window when it is
  // asked. Both hold the binder, which therefore has to live as long as the registry may call
  // them.
  registry.Register(SideWin::FrmVip, SideWindowEntry{[this] { return static_cast<QWidget *>(member_.data()); },
                                                     [this] { return static_cast<QWidget *>(&Member()); },
                                                     {}, {}});
  registry.AddHoverReset([this] { ResetJadeExchHover(); });
}

void RewardWindows::InitPayButtons() {
  const Scale s = d_.table.scale;
  for (int i = 1; i <= 2; ++i) {
    PicLabel *b = payButton(i);
    // Reset before SetPayPicture, which picks the picture by this tag.
    payTag_[static_cast<std::size_t>(i - 1)] = 0;
    const QPoint at = kPayButtonAt[i - 1];
    // Design places times the table's scale: at 1.5 the first button goes from (930, 458) to
    // (1395, 687), and its 78 x 49 becomes 117 x 74, 73.5 being rounded up.
    b->setGeometry(qRound(at.x() * s.x), qRound(at.y() * s.y), qRound(kPayButtonSize.width() * s.x),
                   qRound(kPayButtonSize.height() * s.y));
    SetPayPicture(i);
    b->setVisible(!pages_.settings().site.isEmpty());
    b->raise();
  }
}

// index is 1 or 2; the accessors take one off and throw for a value outside that range.
void RewardWindows::SetPayPicture(int index) {
  const int id = PayButtonPicture(index, payTag(index));
  payButton(index)->SetPicture(pictures_.Picture(id), id);
}

ExchangeWindow &RewardWindows::Exchange() {
  // Made on first use. The QPointer turns null if the window is destroyed elsewhere, and the next
  // call then makes a new one.
  if (exchange_ == nullptr) {
    exchange_ = new ExchangeWindow(pictures_);
    exchange_->onExchange = [this] { pages_.OpenExchange(); };
    exchange_->onOpenVip = [this] { OpenRecharge(); };
  }
  return *exchange_;
}

MemberWindow &RewardWindows::Member() {
  if (member_ == nullptr) {
    member_ = new MemberWindow(pictures_);
    member_->onOpenVip = [this] { OpenRecharge(); };
  }
  return *member_;
}

void RewardWindows::OpenRecharge() {
  // The user data is asked for at each opening. Calling an empty std::function would throw, so
  // without a source an empty string goes out.
  pages_.OpenRecharge(d_.Prop_UserName, propsUserData_ ? propsUserData_() : QString());
}

void RewardWindows::JadeExchangeRelease() {
  ExchangeWindow &w = Exchange();
  if (w.isVisible()) {
    w.hide();
    return;
  }
  // Every opening stands centred over the table window.
  w.move(CentredOver(main_, w.size()));
  w.show();
  w.raise();
}

void RewardWindows::BadgeClick(int position) {
  // Keeps the index inside the four seats before Detail is read.
  if (position < 0 || position > 3) return;
  const int level = d_.Detail[static_cast<std::size_t>(position)].vip;
  if (!MemberBadgeOpens(level)) return;
  MemberWindow &w = Member();
  // The card and its outline are set before show(), which puts the outline on.
  w.initFrm(level);
  // The first showing of the run stands centred over the table window.
  if (!memberPlaced_) {
    memberPlaced_ = true;
    w.move(CentredOver(main_, w.size()));
  }
  w.show();
  w.raise();
}

void RewardWindows::PayButtonClick(int index) {
  // A reference into payTag_: what PaymentClick writes through it is what SetPayPicture reads
  // afterwards.
  int &tag = payTag_[static_cast<std::size_t>(index - 1)];
  const int before = tag;
  pages_.PaymentClick(index, tag);
  if (tag != before) SetPayPicture(index);
}

void RewardWindows::ResetJadeExchHover() {
  PicLabel *b = surface_.ImgJadeExch();
  // A Tag that was never set reads as an empty string, which is not "0", so the first reset also
  // sets the normal picture.
  if (b == nullptr || b->property("Tag").toString() == QStringLiteral("0")) return;
  b->setProperty("Tag", QStringLiteral("0"));
  b->SetPicture(pictures_.Picture(1560), 1560);
}

// True keeps an event from the picture and from the table under it; false lets it go on. Events of
// the main window and the surface are only watched and go on.
bool RewardWindows::eventFilter(QObject *w, QEvent *e) {
  if (w == main_) {
    // Minimising the table window, and bringing it back, hides the
    // exchange window.
    if (e->type() == QEvent::WindowStateChange && exchange_ != nullptr) exchange_->hide();
    return false;
  }
  // The cast holds for these three types only; for other events the pointer stays null and they go
  // on to the base class.
  const auto *me = e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonPress ||
                           e->type() == QEvent::MouseButtonRelease
                       ? static_cast<QMouseEvent *>(e)
                       : nullptr;
  if (me == nullptr) return QObject::eventFilter(w, e);
  if (w == &surface_) {
    // A click on the table hides the member window.
    if (e->type() == QEvent::MouseButtonPress && me->button() == Qt::LeftButton && member_ != nullptr) {
      member_->hide();
    }
    return false;
  }
  PicLabel *jade = surface_.ImgJadeExch();
  if (w == jade) {
    if (e->type() == QEvent::MouseMove && jade->property("Tag").toString() != QStringLiteral("1")) {
      jade->setProperty("Tag", QStringLiteral("1"));
      jade->SetPicture(pictures_.Picture(561), 561);
    }
    // A press that is dragged off the button and released outside does nothing.
    if (e->type() == QEvent::MouseButtonRelease && jade->rect().contains(me->position().toPoint())) {
      JadeExchangeRelease();
    }
    // The button's own moves stay with it: the table under it would put
    // the normal picture back at once.
    return true;
  }
  for (int i = 0; i < 4; ++i) {
    if (w != surface_.img_vip(i)) continue;
    if (e->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton &&
        static_cast<QWidget *>(w)->rect().contains(me->position().toPoint())) {
      BadgeClick(i);
    }
    // Presses end here too; passed on to the table, they would hide the member window as a click
    // on the table does.
    return true;
  }
  for (int i = 1; i <= 2; ++i) {
    if (w != payButton(i)) continue;
    // The picture is set again only when PaymentHover returns true for this button's tag.
    if (e->type() == QEvent::MouseMove && WebPages::PaymentHover(payTag_[static_cast<std::size_t>(i - 1)])) {
      SetPayPicture(i);
    }
    if (e->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton &&
        payButton(i)->rect().contains(me->position().toPoint())) {
      PayButtonClick(i);
    }
    return true;
  }
  return QObject::eventFilter(w, e);
}

std::unique_ptr<RewardWindows> AttachRewardWindows(ClientData &data, TableSurface &surface, QWidget &main,
                                                   PictureSource &pictures, TableInputView &registry,
                                                   const QStringList &folders,
                                                   std::function<void(const QUrl &)> open,
                                                   std::function<QString()> propsUserData) {
  WebSettings web = LoadWebSettings(folders);
  // Copied before web is moved into the binder below; its site may not be read here after that.
  data.session.OperatorSite = web.site;
  auto windows = std::make_unique<RewardWindows>(data, surface, main, pictures, std::move(web), std::move(open),
                                                 std::move(propsUserData));
  windows->Register(registry);
  // The table's scale has to be set by now, as the buttons' places are worked out from it.
  windows->InitPayButtons();
  return windows;
}

}  // namespace mj
