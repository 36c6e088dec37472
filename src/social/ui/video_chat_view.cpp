/*
 * Connects the video chat rules to the widgets of the table. SurfaceVideoPanes carries out what
 * the rules and the settings switch ask for, finding each widget through El and doing nothing
 * where there is none. TableVideoChat builds the timers and the VideoChat rules, then watches the
 * widgets and turns pointer moves and clicks into calls to the rules. The rules answer through the
 * same view, so control runs from widget to rules and back to widget.
 */
#include "social/ui/video_chat_view.h"

#include "platform/video_frames.h"

#include <QEvent>
#include <QMouseEvent>

namespace mj {

// ------------------------------------------------------------- elements

SurfaceVideoPanes::SurfaceVideoPanes(TableSurface &surface, PictureSource *pictures)
    : t_(surface), pictures_(pictures) {
  InitPictureIds(designIds_, 1.0);
}

QWidget *SurfaceVideoPanes::El(VideoEl e, int k) const {
  // k is ignored for the elements the table has only once, vcap1 and Tiplbl.
  switch (e) {
    case VideoEl::vcap1: return t_.vcap1();
    case VideoEl::vshow: return t_.vshow(k);
    case VideoEl::PicLocal: return t_.PicLocal(k);
    case VideoEl::ImgKuang: return t_.ImgKuang(k);
    case VideoEl::ImgShow: return t_.ImgShow(k);
    case VideoEl::Tou: return t_.Tou(k);
    case VideoEl::Tiplbl: return t_.Tiplbl();
  }
  return nullptr;
}

bool SurfaceVideoPanes::Visible(VideoEl e, int k) {
  QWidget *w = El(e, k);
  // Visibility is asked relative to the table, so an element still counts as visible while the
  // table's own window is hidden.
  return w != nullptr && w->isVisibleTo(&t_);
}

void SurfaceVideoPanes::SetVisible(VideoEl e, int k, bool on) {
  if (QWidget *w = El(e, k)) w->setVisible(on);
}

void SurfaceVideoPanes::Raise(VideoEl e, int k) {
  if (QWidget *w = El(e, k)) w->raise();
}

void SurfaceVideoPanes::SetEnabled(VideoEl e, int k, bool on) {
  if (QWidget *w = El(e, k)) w->setEnabled(on);
}

bool SurfaceVideoPanes::DrawPane(int k, const QByteArray &frame) {
  // Index 0 is the player's own pane vcap1; the others, such as 2, are vshow(2).
  VideoPane *pane = k == 0 ? t_.vcap1() : t_.vshow(k);
  return pane != nullptr && pane->ShowFrame(frame);
}

QSize SurfaceVideoPanes::PaneSize(int k) {
  VideoPane *pane = t_.vshow(k);
  return pane != nullptr ? pane->size() : QSize();
}

QSize SurfaceVideoPanes::OwnNameSize() { return t_.Proponeself() != nullptr ? t_.Proponeself()->size() : QSize(); }

void SurfaceVideoPanes::SetButtonPicture(int i, int entry) {
  PicLabel *b = t_.ImCmd(i);
  if (b == nullptr || pictures_ == nullptr || entry < 0 || entry >= 16) return;
  // The table is looked up on each call, so setting ids later takes effect with the next picture.
  // The range check above must come first, as entry is used as an index.
  const int id = (ids != nullptr ? *ids : designIds_).VideoBtnPicId[static_cast<std::size_t>(entry)];
  b->SetPicture(pictures_->Picture(id), id);
}

QRectF SurfaceVideoPanes::ButtonRect(int i) {
  PicLabel *b = t_.ImCmd(i);
  return b != nullptr ? QRectF(b->geometry()) : QRectF();
}

QRectF SurfaceVideoPanes::AreaRect(int k) {
  PicLabel *a = t_.PicLocal(k);
  return a != nullptr ? QRectF(a->geometry()) : QRectF();
}

void SurfaceVideoPanes::SetTip(const QString &text, QPointF bottomLeft, double width) {
  if (t_.Tiplbl() == nullptr) return;
  t_.PlaceTip(text, bottomLeft.toPoint(), qRound(width));
}

// -------------------------------------------------- the settings' switch

void SurfaceVideoPanes::OwnVideoOn() {
  SetVisible(VideoEl::vcap1, 0, true);
  SetVisible(VideoEl::PicLocal, 0, true);
  SetVisible(VideoEl::ImgShow, 0, false);
  SetVisible(VideoEl::Tou, 0, false);
  // The avatar is disabled as well as hidden while the own video is on; OwnVideoOff has to enable
  // it again.
  SetEnabled(VideoEl::Tou, 0, false);
}

bool SurfaceVideoPanes::OwnVideoShown() { return Visible(VideoEl::vcap1, 0); }

void SurfaceVideoPanes::OwnVideoOff(bool avatarHidden) {
  SetVisible(VideoEl::vcap1, 0, false);
  SetVisible(VideoEl::PicLocal, 0, false);
  // The avatar is enabled even when it stays hidden, so that it works as soon as something shows
  // it. ImgShow is not touched here.
  SetEnabled(VideoEl::Tou, 0, true);
  SetVisible(VideoEl::Tou, 0, !avatarHidden);
  Raise(VideoEl::Tou, 0);
}

bool SurfaceVideoPanes::SeatIconShown(int k) { return Visible(VideoEl::ImgShow, k); }

bool SurfaceVideoPanes::SeatPaneShown(int k) { return Visible(VideoEl::vshow, k); }

void SurfaceVideoPanes::SeatVideoOn(int k) {
  // Pane, frame and strip of a seat are switched together here and in SeatVideoOff, so neither
  // leaves one of them behind.
  for (VideoEl e : {VideoEl::vshow, VideoEl::ImgKuang, VideoEl::PicLocal}) SetVisible(e, k, true);
  SetVisible(VideoEl::ImgShow, k, false);
  SetVisible(VideoEl::Tou, k, false);
}

void SurfaceVideoPanes::SeatVideoOff(int k, bool avatarHidden) {
  for (VideoEl e : {VideoEl::vshow, VideoEl::ImgKuang, VideoEl::PicLocal}) SetVisible(e, k, false);
  SetVisible(VideoEl::Tou, k, !avatarHidden);
  // Raised so that the avatar lies above its sibling widgets when it is back.
  Raise(VideoEl::Tou, k);
}

// ---------------------------------------------------------------- timers

QtVideoTimer::QtVideoTimer(std::function<void()> fired) {
  // Each Start gives one call of the handler; a Start while it runs begins the wait again.
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, std::move(fired));
}

// ------------------------------------------------------------ the wiring

TableVideoChat::TableVideoChat(ClientData &data, TableSurface &surface, SurfaceVideoPanes &view, TableVideoPorts ports)
    : t_(surface), view_(view) {
  for (int k = 1; k <= 3; ++k) {
    // Seats 1 to 3 use slots 0 to 2. rules_ is still null here, which is fine as long as no timer
    // is started before the rules exist.
    vshow_[static_cast<std::size_t>(k - 1)] = std::make_unique<QtVideoTimer>([this, k] { rules_->Timer_Vshow_Timer(k); });
  }
  zoom_ = std::make_unique<QtVideoTimer>([this] { rules_->Timer_Zoom_Timer(); });
  VideoChatPorts p;
  p.peers = ports.peers;
  p.camera = ports.camera;
  p.props = ports.props;
  p.view = &view_;
  // The rules get plain pointers, so the timers must outlive them. rules_ is declared after the
  // timers and is therefore destroyed before them.
  for (std::size_t i = 0; i < 3; ++i) p.vshowTimers[i] = vshow_[i].get();
  p.zoomTimer = zoom_.get();
  p.now = ports.now ? std::move(ports.now) : [] { return QDateTime::currentDateTime(); };
  // This is the decoder VideoPane::ShowFrame uses, so the rules and the panes agree on which
  // frames can be drawn.
  p.drawable = [](const QByteArray &frame) { return !BmpFrameToImage(frame).isNull(); };
  p.photoFolder = std::move(ports.photoFolder);
  p.openFolder = std::move(ports.openFolder);
  rules_ = std::make_unique<VideoChat>(data, std::move(p));
  view_.hideVideoWindows = [this] { rules_->CloseVideoWindows(); };

  auto watch = [this](QWidget *w) {
    if (w == nullptr) return;
    // Without tracking, moves would arrive only while a mouse button is held.
    w->setMouseTracking(true);
    w->installEventFilter(this);
  };
  for (int k = 0; k < 4; ++k) {
    watch(t_.ImgShow(k));
    watch(t_.PicLocal(k));
  }
  for (int i = 0; i < 16; ++i) watch(t_.ImCmd(i));
  watch(t_.Proponeself());
  for (int k = 1; k <= 3; ++k) {
    if (VideoPane *pane = t_.vshow(k)) {
      // The panes report moves through their own signal and are not filtered. With this as context
      // the connection ends when this object goes.
      connect(pane, &VideoPane::MouseMoved, this,
              [this, k](Qt::MouseButtons, Qt::KeyboardModifiers, QPoint at) { rules_->vshow_MouseMove(k, at); });
    }
  }
}

TableVideoChat::~TableVideoChat() {
  // The view is not owned and may live longer. Its hook captures this, so it is cleared before the
  // rules are destroyed.
  view_.hideVideoWindows = nullptr;
  for (auto &t : vshow_) t->Stop();
  zoom_->Stop();
}

bool TableVideoChat::eventFilter(QObject *watched, QEvent *e) {
  if (e->type() == QEvent::Leave) {
    // The pointer off a button or off the strip, however fast it went: the
    // tip and the lit pictures go as they do over the strip between them.
    for (int i = 0; i < 16; ++i) {
      if (watched == t_.ImCmd(i)) rules_->PicLocal_MouseMove();
    }
    for (int k = 0; k < 4; ++k) {
      if (watched == t_.PicLocal(k)) rules_->PicLocal_MouseMove();
    }
    // The widget still gets its own Leave event.
    return false;
  }
  const bool move = e->type() == QEvent::MouseMove;
  const bool press = e->type() == QEvent::MouseButtonPress;
  if (!move && !press) return false;
  auto *me = static_cast<QMouseEvent *>(e);
  const bool left = press && me->button() == Qt::LeftButton;
  // The buttons' own events do not pass on to the video area under them.
  for (int i = 0; i < 16; ++i) {
    if (watched != t_.ImCmd(i)) continue;
    if (move) rules_->ImCmd_MouseMove(i);
    // Only the left button clicks, but a press of another button is swallowed here too.
    if (left) rules_->ImCmd_Click(i);
    return true;
  }
  for (int k = 0; k < 4; ++k) {
    if (watched == t_.ImgShow(k)) {
      if (left) rules_->ImgShow_Click(k);
      // A left press ends here; moves and other presses go on to the icon.
      return left;
    }
    if (watched == t_.PicLocal(k)) {
      // A move over a child of the strip does not count as one over the bare strip, so it does not
      // clear what that child has lit. Moves are consumed, presses are not.
      if (move && t_.PicLocal(k)->childAt(me->position().toPoint()) == nullptr) rules_->PicLocal_MouseMove();
      return move;
    }
  }
  // The own name only needs the position of the pointer, and its events are passed on.
  if (watched == t_.Proponeself() && move) rules_->Proponeself_MouseMove(me->position());
  return false;
}

}  // namespace mj
