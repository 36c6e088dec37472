// iPic: one picture stretched over the widget with an optional short caption
// in white bold type in its bottom-right corner.
#pragma once

#include "media/ui/canvas_widget.h"

#include <QPixmap>

namespace mj {

class iPic : public CanvasWidget {
  Q_OBJECT
  Q_PROPERTY(QPixmap picture READ BackPic WRITE SetBackPic)

 public:
  explicit iPic(QWidget *parent = nullptr);

  int FontSize() const;
  // Held to 8..12; redraws.
  void SetFontSize(int size);
  QString text() const { return text_; }
  // Stores the caption (plain text) and redraws.
  void setText(const QString &text);
  QPixmap BackPic() const { return backPic_; }
  // Stores the picture; a non-empty one sizes the widget to it and is shown
  // without the caption.
  void SetBackPic(const QPixmap &picture);
  void refresh();

 signals:
  void MouseMove(int button, int shift, float x, float y);

 protected:
  void mouseMoveEvent(QMouseEvent *event) override;

 private:
  QString text_;
  QPixmap backPic_;
  QFont drawFont_;
};

}  // namespace mj
