/*
 * Connects the claim widgets to the claim rules through an event filter on the buttons, the choice
 * pictures, the table surface and the area around it. A mouse release is matched to its widget,
 * the widgets' state is read into a ClaimBar, the rule changes that bar and the shared data, and
 * ApplyBar writes the bar back. No bar is kept between events, so the widgets themselves hold the
 * current state.
 */
#include "hands/ui/claim_input.h"

#include "hands/claim_clicks.h"

#include <QEvent>
#include <QMouseEvent>

namespace mj {

namespace {

QRect Px(const QRectF &r) { return r.toRect(); }

void ReadChoice(const PicLabel *w, const QWidget *surface, ChoicePicture &c) {
  if (w == nullptr) return;
  // Asks whether the picture would show if the surface did, so a hidden or minimised table does
  // not make the whole bar read as hidden.
  c.visible = w->isVisibleTo(surface);
  c.enabled = w->isEnabled();
  c.rect = QRectF(w->geometry());
}

}  // namespace

ClaimInput::ClaimInput(ClientData &data, TableSurface &surface, SessionView &view, QWidget *around, QObject *parent,
                       QWidget *aroundBackground)
    : QObject(parent),
      data_(data),
      surface_(surface),
      view_(view),
      around_(around),
      aroundBackground_(aroundBackground) {
  for (int i = 0; i < 6; ++i) {
    for (PicLabel *w : {surface_.Operation(i), surface_.Chi(i), surface_.Gang(i)}) {
      if (w != nullptr) w->installEventFilter(this);
    }
  }
  surface_.installEventFilter(this);
  if (around_ != nullptr) around_->installEventFilter(this);
}

ClaimBar ClaimInput::ReadBar() const {
  // A missing widget leaves its entry at the defaults. The picture index is not read back, so a
  // step sets it only where it wants another picture.
  ClaimBar bar;
  for (int i = 0; i < 6; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (const PicLabel *op = surface_.Operation(i)) {
      bar.op[k].visible = op->isVisibleTo(&surface_);
      bar.op[k].enabled = op->isEnabled();
      bar.op[k].rect = QRectF(op->geometry());
    }
    ReadChoice(surface_.Chi(i), &surface_, bar.chi[k]);
    ReadChoice(surface_.Gang(i), &surface_, bar.gang[k]);
  }
  return bar;
}

void ClaimInput::ApplyBar(const ClaimBar &bar) {
  for (int i = 0; i < 6; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (PicLabel *op = surface_.Operation(i)) {
      if (bar.op[k].greyed) surface_.GreyClaimButton(i);
      op->setEnabled(bar.op[k].enabled);
      op->setVisible(bar.op[k].visible);
    }
    const std::pair<PicLabel *, const ChoicePicture *> choices[2] = {{surface_.Chi(i), &bar.chi[k]},
                                                                    {surface_.Gang(i), &bar.gang[k]}};
    for (const auto &[w, c] : choices) {
      if (w == nullptr) continue;
      // A negative index keeps the present picture, and an equal one saves loading it again.
      // Likewise a null rectangle on the next line leaves the widget where it is.
      if (c->picIndex >= 0 && w->picId() != c->picIndex) surface_.ShowTilePicture(w, c->picIndex);
      if (!c->rect.isNull()) w->setGeometry(Px(c->rect));
      w->setVisible(c->visible);
      if (c->front) w->raise();
      w->setEnabled(c->enabled);
    }
  }
  if (bar.zhahuDown && hideZhahu) hideZhahu();
  if (surface_.SoundOn()) {
    for (const QString &code : bar.voices) surface_.PlayVoice(code);
  }
  switch (bar.countdown) {
    case CountdownShow::Keep: break;
    case CountdownShow::Hide: view_.HideCountdown(); break;
    case CountdownShow::Show: view_.ShowCountdown(data_.session.CountdownSecs, false); break;
  }
  surface_.SyncTiles();
}

void ClaimInput::OperationClicked(int index) {
  ClaimBar bar = ReadBar();
  // ApplyBar runs only when the rule accepts the click; a refused one leaves the widgets
  // untouched. The other click methods work the same way.
  if (OperationClick(data_, index, bar)) ApplyBar(bar);
}

void ClaimInput::ChiClicked(int index) {
  ClaimBar bar = ReadBar();
  if (ChiClick(data_, index, bar)) ApplyBar(bar);
}

void ClaimInput::GangClicked(int index) {
  ClaimBar bar = ReadBar();
  if (GangClick(data_, index, bar) != GangRule::Refused) ApplyBar(bar);
}

void ClaimInput::TableReleased(bool rightButton) {
  ClaimBar bar = ReadBar();
  if (RightClickPass(data_, rightButton, bar)) ApplyBar(bar);
}

bool ClaimInput::BareAt(const QWidget *host, QPoint at) const {
  const QWidget *under = host->childAt(at);
  // childAt finds no child where the host itself lies open, which is bare for both hosts. Past
  // this point under is not null, so a missing aroundBackground_ can never match it at the end.
  if (under == nullptr) return true;
  if (host == &surface_) {
    // A tile whose clicks are stopped lets them through to the table.
    if (under->isEnabled()) return false;
    // Being disabled is not enough: a greyed claim button is disabled too, but only the table's
    // tile pictures count as bare.
    for (int i = 0; i < kTableTiles; ++i) {
      if (surface_.MJ_Image(i) == under) return true;
    }
    return false;
  }
  // Around the table only its own background is bare: the table surface
  // and its controls answer for themselves.
  return under == aroundBackground_;
}

bool ClaimInput::eventFilter(QObject *watched, QEvent *e) {
  if (e->type() != QEvent::MouseButtonRelease) return false;
  const auto *me = static_cast<QMouseEvent *>(e);
  if (watched == &surface_ || (around_ != nullptr && watched == around_)) {
    // A release over one of the controls reaches the table too, when the
    // control leaves it alone; it counts only over the bare table.
    if (BareAt(static_cast<QWidget *>(watched), me->position().toPoint())) {
      TableReleased(me->button() == Qt::RightButton);
    }
    // The table's releases are watched, not consumed, so the widget still handles them.
    return false;
  }
  // A right release on a claim button or choice picture is no click. If it travels up to the
  // surface, BareAt finds the control under it and no pass follows.
  if (me->button() != Qt::LeftButton) return false;
  auto *w = qobject_cast<QWidget *>(watched);
  // A click: released over the widget it was pressed on.
  if (w == nullptr || !w->rect().contains(me->position().toPoint())) return false;
  for (int i = 0; i < 6; ++i) {
    if (watched == surface_.Operation(i)) {
      OperationClicked(i);
      // Returning true ends the event here, so the release neither reaches the picture's own
      // handler nor travels up to the table.
      return true;
    }
    if (watched == surface_.Chi(i)) {
      ChiClicked(i);
      return true;
    }
    if (watched == surface_.Gang(i)) {
      GangClicked(i);
      return true;
    }
  }
  return false;
}

}  // namespace mj
