// The pointer resting on a real widget, as the window system gives it, and
// the tooltip a person then reads.
#pragma once

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTextDocumentFragment>
#include <QWidget>

namespace mj::testing {

// The tooltip label Qt shows, when one is shown.
inline QLabel *ShownTip() {
  for (QWidget *w : QApplication::topLevelWidgets()) {
    if (w->inherits("QTipLabel") && w->isVisible()) return qobject_cast<QLabel *>(w);
  }
  return nullptr;
}

// The text the shown tooltip reads, its lines joined with line feeds; empty
// when none is shown.
inline QString ShownTipText() {
  const QLabel *tip = ShownTip();
  if (tip == nullptr) return {};
  const QString text = tip->text();
  return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// The pointer moves to 'at' (the window's coordinates) over the widget 'on'
// and rests there: 'on' gets the move, then the tooltip request, which
// passes on to its parents while none takes it.
inline void Rest(QWidget *window, QWidget *on, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, on->mapFrom(window, QPointF(at)), window->mapToGlobal(QPointF(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(on, &move);
  QHelpEvent help(QEvent::ToolTip, on->mapFrom(window, at), window->mapToGlobal(at));
  QApplication::sendEvent(on, &help);
}

// The pointer rests at 'at' (the window's coordinates) on whatever widget
// lies there.
inline void RestAt(QWidget *window, QPoint at) {
  QWidget *on = window->childAt(at);
  Rest(window, on != nullptr ? on : window, at);
}

}  // namespace mj::testing
