/*
 * Passes mouse moves and presses on the tile pictures to the hover and press rules, which work on
 * the client data, then has the surface sync its tiles. The constructor installs this object as
 * event filter on the pictures the surface has; eventFilter gets a picture's number from IndexOf
 * and acts on the result.
 */
#include "hands/ui/own_hand_input.h"

#include "hands/own_hand.h"

#include <QEvent>
#include <QMouseEvent>

namespace mj {

OwnHandInput::OwnHandInput(ClientData &data, TableSurface &surface, const QPixmap &handCursor, QObject *parent)
    : QObject(parent),
      data_(data),
      surface_(surface),
      handCursor_(handCursor.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(handCursor, 12, 4)) {
  for (int i = 0; i < kTableTiles; ++i) {
    if (PicLabel *tile = surface_.MJ_Image(i)) {
      // Without tracking, Qt sends moves only while a button is held, so plain hovering would go
      // unnoticed.
      tile->setMouseTracking(true);
      tile->installEventFilter(this);
    }
  }
}

int OwnHandInput::IndexOf(QObject *watched) const {
  for (int i = 0; i < kTableTiles; ++i) {
    if (surface_.MJ_Image(i) == watched) return i;
  }
  return -1;
}

bool OwnHandInput::eventFilter(QObject *watched, QEvent *e) {
  if (e->type() != QEvent::MouseMove && e->type() != QEvent::MouseButtonPress) return false;
  const int img = IndexOf(watched);
  if (img < 0) return false;
  PicLabel *tile = surface_.MJ_Image(img);
  // A disabled tile takes no clicks: they go to the table underneath.
  if (!tile->isEnabled()) return false;
  if (e->type() == QEvent::MouseMove) {
    const bool own = HoverTilePicture(data_, img);
    // WA_SetCursor tells whether the tile already has its own cursor, so a run of moves over one
    // tile sets it once.
    const bool hasHand = tile->testAttribute(Qt::WA_SetCursor);
    if (own && !hasHand) tile->setCursor(handCursor_);
    if (!own && hasHand) tile->unsetCursor();
    surface_.SyncTiles();
    return true;
  }
  const auto *me = static_cast<QMouseEvent *>(e);
  // isVisibleTo ignores whether the surface itself is on screen; a missing pass button counts as
  // not shown.
  PicLabel *pass = surface_.Operation(4);
  const TilePressResult r =
      PressTilePicture(data_, img, me->button() == Qt::RightButton, pass != nullptr && pass->isVisibleTo(&surface_));
  if (r.hideZhahu && hideZhahu) hideZhahu();
  if (r.closeClaimButtons) surface_.CloseClaimButtons();
  if (r.hideCountdown) {
    surface_.Time_Img()->hide();
    surface_.Number()->hide();
  }
  surface_.SyncTiles();
  return true;
}

}  // namespace mj
