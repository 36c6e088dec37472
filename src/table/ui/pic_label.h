// A picture element of the table: shows one picture, remembers which
// resource it came from, and keeps its picture when a load fails.
#pragma once

#include <QLabel>
#include <QPixmap>

namespace mj {

class PicLabel : public QLabel {
 public:
  // stretch: the picture fills the element; otherwise the element takes
  // the picture's size.
  explicit PicLabel(QWidget *parent, bool stretch = true) : QLabel(parent), stretch_(stretch) {
    setScaledContents(stretch);
    setTextFormat(Qt::PlainText);
  }
  // Returns false (and changes nothing) for a null picture.
  bool SetPicture(const QPixmap &pm, int id) {
    if (pm.isNull()) return false;
    setPixmap(pm);
    picId_ = id;
    if (!stretch_) resize(pm.size());
    return true;
  }
  void CopyPictureFrom(const PicLabel &other) {
    if (other.pixmap().isNull()) return;
    setPixmap(other.pixmap());
    picId_ = other.picId_;
  }
  void ClearPicture() {
    clear();
    picId_ = -1;
  }
  int picId() const { return picId_; }

 private:
  bool stretch_;
  int picId_ = -1;
};

}  // namespace mj
