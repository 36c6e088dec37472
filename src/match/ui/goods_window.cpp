/*
 * Shows the goods window from a separate state object. Clicks and hovers change that state through
 * the goods functions, then Apply copies it all to the widgets, so no handler sets a widget
 * directly. Visibility works the same way: the state's flag decides whether the window is shown or
 * hidden.
 */
#include "match/ui/goods_window.h"

#include "match/match_panel_layout.h"
#include "match/ui/match_panel_widgets.h"
#include "media/ui/elided_text.h"
#include "media/ui/i_pic.h"

#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

namespace mj {

namespace {

// Both functions hold a reference to the picture source, which must therefore outlive the window
// chrome using them.
ChromePictures ChromeOf(PictureSource &pictures) {
  return {[&pictures](int id) { return pictures.Picture(id); },
          [&pictures](const QString &name) { return pictures.Named(name); }};
}

}  // namespace

GoodsWindow::GoodsWindow(const MatchRecords &m, GoodsWindowState &state, PictureSource &pictures, QWidget &table,
                         QWidget *owner)
    : SideWindow(ChromeOf(pictures), QStringLiteral("GoodsBg"), false, owner),
      m_(m),
      s_(state),
      pictures_(pictures),
      table_(&table) {
  const GoodsWindowLayout l = PlanGoodsWindow();
  setFixedSize(l.window.size().toSize());
  // Without tracking, Qt sends move events only while a button is held, and the hover pictures
  // would not be reset when the pointer crosses the background.
  setMouseTracking(true);
  for (int i = 0; i < 8; ++i) {
    items_[i] = new iPic(this);
    items_[i]->move(l.items[i].toPoint());
    items_[i]->hide();
  }
  static constexpr GoodsHover kPage[2] = {GoodsHover::PagePrev, GoodsHover::PageNext};
  for (int i = 0; i < 2; ++i) {
    page_[i] = new PanelButton(this);
    page_[i]->move(l.ImgPage[i].toPoint());
    page_[i]->clicked = [this, i] {
      GoodsPageClick(m_, s_, i);
      Apply();
    };
    page_[i]->hovered = [this, i] {
      // Redraws only when the hover call returns true, as pointer moves come often.
      if (GoodsHoverOn(s_, kPage[i])) Apply();
    };
  }
  pageLabel_ = new QLabel(this);
  pageLabel_->setTextFormat(Qt::PlainText);
  // Mouse events pass through the label to the window, so dragging and the hover reset also work
  // over the page text.
  pageLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
  QPalette pal = pageLabel_->palette();
  pal.setColor(QPalette::WindowText, Qt::white);
  pageLabel_->setPalette(pal);
  pageLabel_->move(l.LblshowPage.toPoint());
  pageLabel_->hide();
  close_ = new PanelButton(this);
  close_->setGeometry(l.Imgclose.toRect());
  close_->setScaledContents(true);
  close_->clicked = [this] {
    // Closing only clears the flag; Apply then hides the window, and the state stays in step with
    // the screen.
    s_.visible = false;
    Apply();
  };
  close_->hovered = [this] {
    if (GoodsHoverOn(s_, GoodsHover::Close)) Apply();
  };
  Apply();
}

void GoodsWindow::ApplyButton(PanelButton *b, const PanelControl &c) {
  // The picture is fetched only when its id differs from the one shown, which keeps repeated Apply
  // calls cheap.
  if (b->picId() != c.picture) b->SetPicture(pictures_.Picture(c.picture), c.picture);
  b->setVisible(c.visible);
}

void GoodsWindow::Apply() {
  for (int i = 0; i < 8; ++i) {
    const GoodsItem &item = s_.items[i];
    iPic *w = items_[i];
    // An item without a picture gets an empty pixmap, which clears what an earlier page left in
    // that place.
    const QPixmap pm = item.picture > 0 ? pictures_.Picture(item.picture) : QPixmap();
    w->SetBackPic(pm);
    w->setText(item.caption);
    SetTip(w, item.tooltip);
    w->setVisible(item.visible);
  }
  for (int i = 0; i < 2; ++i) ApplyButton(page_[i], s_.ImgPage[i]);
  ApplyButton(close_, s_.Imgclose);
  // Fixes the button at its layout size again after the picture may have changed; its contents are
  // scaled to fit.
  close_->resize(PlanGoodsWindow().Imgclose.size().toSize());
  pageLabel_->setText(s_.LblshowPage.caption);
  pageLabel_->adjustSize();
  pageLabel_->setVisible(s_.LblshowPage.visible);
  // placed_ is set once, so a window the player has dragged reopens where it was left. With the
  // table's centre at (500, 400) and a window of 300 by 200, the corner goes to (350, 300).
  if (s_.visible && !placed_ && table_) {
    // The first opening stands in the middle of the table.
    placed_ = true;
    const QPoint centre = table_->mapToGlobal(table_->rect().center());
    move(centre - QPoint(width() / 2, height() / 2));
  }
  // Acts only when the flag and the screen differ, so a redraw of an open window does not raise it
  // again.
  if (s_.visible && !isVisible()) {
    show();
    raise();
  } else if (!s_.visible && isVisible()) {
    hide();
  }
}

void GoodsWindow::BankClick() {
  mj::BankClick(m_, s_);
  Apply();
}

void GoodsWindow::Refresh() {
  RefreshGoodsWindow(m_, s_);
  Apply();
}

void GoodsWindow::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return;
  // Pressing anywhere on the background drags the window.
  if (QWindow *w = windowHandle()) w->startSystemMove();
}

// Reaching the background means the pointer has left the buttons, so a hover picture still showing
// can be taken back.
void GoodsWindow::mouseMoveEvent(QMouseEvent *) {
  if (GoodsBackgroundMove(s_)) Apply();
}

}  // namespace mj
