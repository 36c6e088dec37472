/*
 * Composes a canvas from one stretched picture and a caption, and reports mouse movement as
 * button, shift and position values. Setting the caption or font size repaints through refresh,
 * whereas setting the picture hands it to the base class's ShowPicture.
 */
#include "media/ui/i_pic.h"

#include "media/picture_widget_rules.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace mj {

iPic::iPic(QWidget *parent) : CanvasWidget(parent), drawFont_(font()) {
  setMouseTracking(true);
  drawFont_.setPointSize(9);
}

int iPic::FontSize() const { return drawFont_.pointSize(); }

void iPic::SetFontSize(int size) {
  drawFont_.setPointSize(ClampFontSize(size, 8, 12));
  refresh();
}

void iPic::setText(const QString &text) {
  text_ = text;
  refresh();
}

void iPic::SetBackPic(const QPixmap &picture) {
  backPic_ = picture;
  ShowPicture(picture, true);
}

void iPic::refresh() {
  ClearCanvas();
  // The caption is drawn only over a picture; without one the canvas stays cleared.
  if (!backPic_.isNull()) {
    PaintStretched(backPic_);
    if (!text_.isEmpty()) {
      drawFont_.setBold(true);  // stays bold for later drawing
      const QFontMetrics metrics(drawFont_);
      // Measured with the bold font, so the corner position fits the text as drawn.
      const QSize textSize(metrics.horizontalAdvance(text_), metrics.height());
      const QPoint pos = BottomRightTextPos(size(), textSize);
      QPainter p(&canvas());
      p.setFont(drawFont_);
      p.setPen(Qt::white);
      p.drawText(QRect(pos, textSize), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text_);
    }
  }
  update();
}

void iPic::mouseMoveEvent(QMouseEvent *event) {
  if (isEnabled()) {
    const QPointF pos = event->position();
    emit MouseMove(MouseButtonCode(event->buttons()), ShiftCode(event->modifiers()),
                   static_cast<float>(pos.x()), static_cast<float>(pos.y()));
  }
  QWidget::mouseMoveEvent(event);
}

}  // namespace mj
