// inode_pic: an image button showing its normal, mouse-over or selected
// picture (or its disabled picture) stretched over its area, with an
// optional caption centred on top. Its owner resets hover with MouseOut.
#pragma once

#include "media/ui/canvas_widget.h"

#include <QPixmap>
#include <cstdint>

namespace mj {

class inode_pic : public CanvasWidget {
  Q_OBJECT
 public:
  explicit inode_pic(QWidget *parent = nullptr);

  void SetAlignment(std::int32_t alignment) { alignment_ = alignment; }
  std::uint8_t iState() const { return state_; }
  // The owner's write of the state (0 normal, 1 mouse over, 2 selected):
  // stored as given and redrawn. Any other value shows no picture while the
  // button is enabled, only the caption.
  void SetIState(std::uint8_t state);
  // The button's own enabled state (a disabled button still reports double
  // clicks, so the widget itself stays enabled).
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  QString iCaption() const { return caption_; }
  void SetICaption(const QString &caption);
  QString iFont() const { return fontName_; }
  void SetIFontName(const QString &name) { fontName_ = name; }
  int iFontSize() const { return fontSize_; }
  void SetIFontSize(int size) { fontSize_ = size; }
  std::uint32_t iColor() const { return colour_; }
  void SetIColor(std::uint32_t bgr) { colour_ = bgr; }
  QPixmap MouseInPic() const { return overPic_; }
  void SetMouseInPic(const QPixmap &picture) { overPic_ = picture; }
  QPixmap MouseIcon() const { return mouseIcon_; }
  void SetMouseIcon(const QPixmap &picture) { mouseIcon_ = picture; }
  QPixmap MouseOriPic() const { return normalPic_; }
  // Stores the normal picture and shows it; sizeToPicture also gives the
  // button the picture's size first.
  void SetMouseOriPic(const QPixmap &picture, bool sizeToPicture = false);
  QPixmap iSelectPic() const { return selectedPic_; }
  void SetISelectPic(const QPixmap &picture) { selectedPic_ = picture; }
  QPixmap iNotPic() const { return disabledPic_; }
  void SetINotPic(const QPixmap &picture) { disabledPic_ = picture; }

  void init();
  void MouseIn();
  void SelectItem();
  void MouseOut();
  void refresh();

 signals:
  void MouseMove(int button, int shift, float x, float y);
  void MouseUp(int button, int shift, float x, float y);
  void MouseDown(int button, int shift, float x, float y);
  void ItemSelected();
  void DblClick();

 protected:
  void mouseMoveEvent(QMouseEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  QString caption_;
  QString fontName_;
  int fontSize_ = 10;
  std::uint32_t colour_ = 0xFFFFFF;
  QPixmap normalPic_, overPic_, selectedPic_, disabledPic_, mouseIcon_;
  std::uint8_t state_ = 0;
  bool enabled_ = true;
  std::int32_t alignment_ = 0;
};

}  // namespace mj
