/*
 * Carries out the table input's requests on Qt widgets, or through functions plugged in from
 * outside. Side windows are found in a map by their SideWin key, and Show alone may create a
 * missing one. Hide and Unload prefer the entry's own function and otherwise just hide the widget.
 * A request whose plugged-in function is unset does nothing.
 */
#include "hands/ui/table_input_view.h"

#include "media/ui/tip_text.h"

#include <QLineEdit>

namespace mj {

TableInputView::TableInputView(QWidget &main, TableSurface &surface, PictureSource &pictures, const PictureIds &ids)
    : main_(main), surface_(surface), pictures_(pictures), ids_(ids) {}

// Asks the entry's widget function on each call instead of keeping the pointer, so a window made
// or destroyed in between is noticed.
QWidget *TableInputView::Existing(SideWin w) {
  auto it = windows_.find(w);
  if (it == windows_.end() || !it->second.widget) return nullptr;
  return it->second.widget();
}

bool TableInputView::Visible(SideWin w) {
  QWidget *win = Existing(w);
  return win != nullptr && win->isVisible();
}

void TableInputView::Show(SideWin w) {
  QWidget *win = Existing(w);
  if (win == nullptr) {
    auto it = windows_.find(w);
    // Without a create function a missing window stays missing and the request is dropped.
    if (it == windows_.end() || !it->second.create) return;
    win = it->second.create();
    if (win == nullptr) return;
  }
  win->show();
  win->raise();
}

void TableInputView::Hide(SideWin w) {
  auto it = windows_.find(w);
  if (it != windows_.end() && it->second.hide) {
    it->second.hide();
    return;
  }
  if (QWidget *win = Existing(w)) win->hide();
}

void TableInputView::Unload(SideWin w) {
  auto it = windows_.find(w);
  if (it != windows_.end() && it->second.unload) {
    it->second.unload();
    return;
  }
  // With no unload function the window is only hidden and keeps its state.
  Hide(w);
}

QSize TableInputView::Size(SideWin w) {
  QWidget *win = Existing(w);
  return win != nullptr ? win->size() : QSize();
}

void TableInputView::Move(SideWin w, QPoint at, bool topmost) {
  QWidget *win = Existing(w);
  if (win == nullptr) return;
  if (win->isWindow()) {
    if (topmost && !(win->windowFlags() & Qt::WindowStaysOnTopHint)) {
      // Changing a window flag makes Qt hide the window, so its visibility is noted first and
      // restored afterwards. The flag is added once and never taken off here.
      const bool shown = win->isVisible();
      win->setWindowFlag(Qt::WindowStaysOnTopHint, true);
      if (shown) win->show();
    }
    win->move(at);
  } else {
    // A child widget is placed in its parent's coordinates, while the position given is a global
    // one.
    win->move(win->parentWidget() != nullptr ? win->parentWidget()->mapFromGlobal(at) : at);
  }
}

void TableInputView::Raise(SideWin w) {
  if (QWidget *win = Existing(w)) win->raise();
}

void TableInputView::ApplyExitWarning(const ExitWarning &warning) {
  if (applyExitWarning) applyExitWarning(warning);
}

QRect TableInputView::MainGeometry() { return main_.geometry(); }

QRect TableInputView::Pic1Geometry() { return surface_.geometry(); }

bool TableInputView::MainNormal() {
  // Tests the three flags instead of comparing the whole state, because an active normal window
  // carries the WindowActive flag too.
  return (main_.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0;
}

void TableInputView::MinimiseMain() { main_.showMinimized(); }

void TableInputView::MinimizeLobbyOrEnd() {
  if (minimizeLobbyOrEnd) minimizeLobbyOrEnd();
}

QString TableInputView::ChatText() { return surface_.Chat() != nullptr ? surface_.Chat()->text() : QString(); }

void TableInputView::SetChatText(const QString &text) {
  if (surface_.Chat() != nullptr) surface_.Chat()->setText(text);
}

void TableInputView::FocusChat(bool atEnd) {
  QLineEdit *chat = surface_.Chat();
  if (chat == nullptr) return;
  if (atEnd) chat->setCursorPosition(static_cast<int>(chat->text().size()));
  chat->setFocus(Qt::OtherFocusReason);
}

void TableInputView::SetBarPicture(int k, int entry) {
  PicLabel *b = surface_.AnNiu(k);
  // The entry is an index into BtnPicId, and the value found there is the picture id. An index out
  // of range leaves the button's picture as it is.
  if (b == nullptr || entry < 0 || entry >= static_cast<int>(ids_.BtnPicId.size())) return;
  const int id = ids_.BtnPicId[static_cast<std::size_t>(entry)];
  b->SetPicture(pictures_.Picture(id), id);
}

void TableInputView::SetBarTooltip(int k, const QString &text) {
  SetTip(surface_.AnNiu(k), text);
}

void TableInputView::RoundButton(int k) {
  if (roundButton) roundButton(k);
}

void TableInputView::ResetOtherHovers() {
  // The functions are called unchecked: an empty one in the list would throw
  // std::bad_function_call.
  for (const auto &reset : hoverResets_) reset();
}

void TableInputView::TilesMoved() {
  if (tilesMoved) tilesMoved();
}

}  // namespace mj
