/*
 * Keeps a button's state, pictures and caption, and repaints them onto a canvas. Mouse events are
 * turned into signals and then fed to MouseIn and SelectItem, which pass the state to shared rule
 * functions and call refresh only when those report a change. This class handles no leave event,
 * so the owner has to call MouseOut to end hover. Plain setters such as the font and colour ones
 * only store, so a refresh is needed afterwards to show them.
 */
#include "media/ui/inode_pic.h"

#include "media/picture_widget_rules.h"
#include "media/ui/client_fonts.h"
#include "media/ui/elided_text.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace mj {
namespace {

constexpr int kCaptionMargin = 3;

struct MouseArgs {
  int button;
  int shift;
  float x;
  float y;
};

// Moves pass every button held, while press and release pass the one button that changed. At
// release the held set no longer contains it.
MouseArgs ArgsOf(const QMouseEvent *event, Qt::MouseButtons buttons) {
  const QPointF pos = event->position();
  return {MouseButtonCode(buttons), ShiftCode(event->modifiers()), static_cast<float>(pos.x()),
          static_cast<float>(pos.y())};
}

}  // namespace

inode_pic::inode_pic(QWidget *parent) : CanvasWidget(parent) {
  // Without tracking, Qt would send moves only while a button is held, and a plain hover would go
  // unnoticed.
  setMouseTracking(true);
  // The stored defaults a new button is loaded with.
  caption_ = QStringLiteral("1");
}

void inode_pic::SetIState(std::uint8_t state) {
  state_ = state;
  refresh();
}

void inode_pic::SetEnabled(bool enabled) {
  enabled_ = enabled;
  refresh();
}

void inode_pic::SetICaption(const QString &caption) {
  caption_ = caption;
  refresh();
}

void inode_pic::SetMouseOriPic(const QPixmap &picture, bool sizeToPicture) {
  normalPic_ = picture;
  ShowPicture(picture, sizeToPicture);
}

void inode_pic::init() {
  enabled_ = true;
  // The canvas is cleared directly, not through refresh, so it stays blank until something paints
  // it again.
  ClearCanvas();
  update();
  caption_.clear();
  fontName_ = QStringLiteral("宋体");
  fontSize_ = 10;
  colour_ = 0;
  normalPic_ = QPixmap();
  overPic_ = QPixmap();
  selectedPic_ = QPixmap();
  mouseIcon_ = QPixmap();
}

void inode_pic::MouseIn() {
  if (ButtonMouseIn(state_, enabled_, !overPic_.isNull())) refresh();
}

void inode_pic::SelectItem() {
  const SelectOutcome out = ButtonSelect(state_, enabled_, !selectedPic_.isNull());
  // A change is painted before ItemSelected goes out, so slots find the new look already on the
  // canvas.
  if (out.changed) refresh();
  if (out.itemSelected) emit ItemSelected();
}

void inode_pic::MouseOut() {
  if (ButtonMouseOut(state_, enabled_, !normalPic_.isNull())) refresh();
}

void inode_pic::refresh() {
  ClearCanvas();
  const QPixmap *picture = nullptr;
  switch (ChooseButtonPicture(state_, enabled_)) {
    case ButtonPicture::Normal: picture = &normalPic_; break;
    case ButtonPicture::Over: picture = &overPic_; break;
    case ButtonPicture::Selected: picture = &selectedPic_; break;
    case ButtonPicture::Disabled: picture = &disabledPic_; break;
    case ButtonPicture::None: break;
  }
  if (picture != nullptr) PaintStretched(*picture);
  if (!fontName_.isEmpty() && !caption_.isEmpty() && fontSize_ >= 1) {
    QFont f = DrawingFont(fontName_);
    f.setPointSize(fontSize_);
    const QFontMetrics metrics(f);
    // A caption wider than the button is cut with "…" (a few pixels of
    // margin at each end) and shown whole in the tooltip.
    const QString shown = ElidedToWidth(metrics, caption_, width() - 2 * kCaptionMargin);
    SetCutTip(this, shown, caption_);
    const QSize textSize(metrics.horizontalAdvance(shown), metrics.height());
    QPainter p(&canvas());
    p.setFont(f);
    p.setPen(ColourFromBgr(colour_));
    p.drawText(QRect(CentredTextPos(size(), textSize), textSize),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
  } else {
    // Passing the same text twice counts as uncut, so an earlier cut-text tooltip is removed.
    SetCutTip(this, caption_, caption_);
  }
  if (!mouseIcon_.isNull()) setCursor(QCursor(mouseIcon_));
  update();
}

void inode_pic::mouseMoveEvent(QMouseEvent *event) {
  if (enabled_) {
    const MouseArgs a = ArgsOf(event, event->buttons());
    emit MouseMove(a.button, a.shift, a.x, a.y);
    MouseIn();
  }
}

void inode_pic::mousePressEvent(QMouseEvent *event) {
  if (enabled_) {
    const MouseArgs a = ArgsOf(event, event->button());
    // MouseDown goes out before the selection is tried, so its slots run ahead of any
    // ItemSelected.
    emit MouseDown(a.button, a.shift, a.x, a.y);
    SelectItem();
  }
}

void inode_pic::mouseReleaseEvent(QMouseEvent *event) {
  if (enabled_) {
    const MouseArgs a = ArgsOf(event, event->button());
    emit MouseUp(a.button, a.shift, a.x, a.y);
  }
}

void inode_pic::mouseDoubleClickEvent(QMouseEvent *) { emit DblClick(); }

void inode_pic::resizeEvent(QResizeEvent *event) {
  CanvasWidget::resizeEvent(event);
  refresh();
}

}  // namespace mj
