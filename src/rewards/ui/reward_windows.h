// The jade exchange window, the member window and the payment buttons, and
// the binder that ties them to the table: the jade-exchange button opens
// and closes the exchange window, a member badge shows that seat's member
// card, the payment buttons open the payment pages; the pages open in the
// user's browser through the opener the binder is given.
#pragma once

#include "rewards/exchange_book.h"
#include "rewards/web_pages.h"
#include "session/ui/side_window.h"

#include <QBitmap>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QLabel;

namespace mj {

class PictureButton;
class PicLabel;
class PictureSource;
class TableInputView;
class TableSurface;
struct ClientData;

// A picture button's hover look: its own pointer move shows the hover
// picture, the window's move puts the normal one back.
struct HoverLook {
  PictureButton *button = nullptr;
  int normal = 0;
  int hover = 0;
  bool on = false;
  void Set(PictureSource &pictures, bool over);
};

// exchangeFrm: eight goods a page with their jade prices, the page bar, the
// exchange button (opens the exchange page on the press), the
// become-a-member button and the close mark; dragged by its background.
class ExchangeWindow final : public SideWindow {
 public:
  ExchangeWindow(PictureSource &pictures, QWidget *parent = nullptr);

  std::function<void()> onExchange;  // the exchange button was pressed
  std::function<void()> onOpenVip;   // the become-a-member button

  const ExchangeBook &book() const { return book_; }
  void PageDown();
  void PageUp();

  // Widgets, for the tests.
  PicLabel *goods(int slot) const { return goods_.at(static_cast<std::size_t>(slot)); }
  QLabel *title1(int slot) const { return title1_.at(static_cast<std::size_t>(slot)); }
  QLabel *title2(int slot) const { return title2_.at(static_cast<std::size_t>(slot)); }
  QLabel *pageLabel() const { return page_; }
  PictureButton *pageDownButton() const { return pageDown_; }
  PictureButton *pageUpButton() const { return pageUp_; }
  PictureButton *exchangeButton() const { return exchange_; }
  PictureButton *openVipButton() const { return openVip_; }
  QWidget *closeMark() const { return close_; }
  QLabel *help() const { return help_; }

 protected:
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;

 private:
  void ShowPage();

  PictureSource &pictures_;
  ExchangeBook book_;
  std::array<PicLabel *, kExchangeSlots> goods_{};
  std::array<QLabel *, kExchangeSlots> title1_{};
  std::array<QLabel *, kExchangeSlots> title2_{};
  PictureButton *pageDown_ = nullptr;
  PictureButton *pageUp_ = nullptr;
  QLabel *page_ = nullptr;
  PictureButton *exchange_ = nullptr;
  QLabel *help_ = nullptr;
  PictureButton *openVip_ = nullptr;
  HoverLook openVipLook_;
  QWidget *close_ = nullptr;
  bool dragging_ = false;
  QPoint dragFrom_;
};

// FrmVip: a member level's card with the become-a-member and close buttons;
// dragged by the card.
class MemberWindow final : public SideWindow {
 public:
  MemberWindow(PictureSource &pictures, QWidget *parent = nullptr);

  std::function<void()> onOpenVip;

  // The card of a level 0 to 6 (another level keeps the card shown).
  void initFrm(int level);
  int cardPicture() const;

  PictureButton *openVipButton() const { return openVip_; }
  PictureButton *closeButton() const { return close_; }
  // The window takes the card's outline as it shows.
  void setVisible(bool visible) override;

 protected:
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;

 private:
  void ApplyCardMask();

  PictureSource &pictures_;
  QBitmap cardMask_;
  PicLabel *card_ = nullptr;
  PictureButton *openVip_ = nullptr;
  PictureButton *close_ = nullptr;
  HoverLook openVipLook_;
  HoverLook closeLook_;
};

// The binder on the table.
class RewardWindows final : public QObject {
 public:
  // main: the table window the windows open over; open: shows an address
  // in the user's browser.
  RewardWindows(ClientData &data, TableSurface &surface, QWidget &main, PictureSource &pictures, WebSettings web,
                std::function<void(const QUrl &)> open, std::function<QString()> propsUserData);
  ~RewardWindows() override;

  // Joins the table input's registry (the member window) and the table's
  // hover reset (the jade-exchange button).
  void Register(TableInputView &registry);
  // The payment buttons' look and place, at start-up and on leaving the
  // table; shown only when a site is set.
  void InitPayButtons();

  // The table's buttons.
  void JadeExchangeRelease();
  void BadgeClick(int position);
  void PayButtonClick(int index);

  // The windows, or null while they were not made.
  ExchangeWindow *exchangeIfMade() const { return exchange_; }
  MemberWindow *memberIfMade() const { return member_; }
  PicLabel *payButton(int index) const { return pay_.at(static_cast<std::size_t>(index - 1)); }
  int payTag(int index) const { return payTag_.at(static_cast<std::size_t>(index - 1)); }
  WebPages &pages() { return pages_; }

 protected:
  bool eventFilter(QObject *w, QEvent *e) override;

 private:
  ExchangeWindow &Exchange();
  MemberWindow &Member();
  void OpenRecharge();
  void ResetJadeExchHover();
  void SetPayPicture(int index);

  ClientData &d_;
  TableSurface &surface_;
  QPointer<QWidget> main_;
  PictureSource &pictures_;
  WebPages pages_;
  std::function<QString()> propsUserData_;
  QPointer<ExchangeWindow> exchange_;
  QPointer<MemberWindow> member_;
  bool memberPlaced_ = false;
  std::array<PicLabel *, 2> pay_{};
  std::array<int, 2> payTag_{};
};

// The start-up: web.ini read from 'folders' (the writable folder first), the
// site also becomes the welcome line's operator site, the binder made, joined
// to the registry and its payment buttons laid out.
std::unique_ptr<RewardWindows> AttachRewardWindows(ClientData &data, TableSurface &surface, QWidget &main,
                                                   PictureSource &pictures, TableInputView &registry,
                                                   const QStringList &folders,
                                                   std::function<void(const QUrl &)> open,
                                                   std::function<QString()> propsUserData);

}  // namespace mj
