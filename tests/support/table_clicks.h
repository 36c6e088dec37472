// A player's clicks on the client's table window, for the end-to-end tests
// that play against the stand-in.
#pragma once

#include "app/client_app.h"
#include "support/pump.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace mj::test {

// A left click in the middle of the widget.
inline void Click(QWidget *w) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

// Waits until the open prompt lights claim button 'index', then clicks it;
// false when it was not lit within 'msecs'.
inline bool ClickClaimWhenLit(ClientApp &client, int index, int msecs = 20000) {
  TableSurface &t = client.form().surface();
  PicLabel *b = t.Operation(index);
  if (!PumpUntil([&] { return b->isVisibleTo(&t) && b->isEnabled() && client.data().session.PromptPhase == 0; },
                 msecs)) {
    return false;
  }
  Click(b);
  return true;
}

}  // namespace mj::test
