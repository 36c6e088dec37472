// The rules window: the title and the rules text, dragged by any point of its
// own surface.
#pragma once

#include "session/ui/side_window.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace mj {

class RulesWindow : public SideWindow {
  Q_OBJECT
 public:
  explicit RulesWindow(const ChromePictures &pictures, QWidget *parent = nullptr);

  // The load: centred over the main window, the text read from the rules
  // file in the program folder.
  void Load(const QRect &mainWindow, const QString &programFolder);

  QLabel *title() const { return title_; }
  QPlainTextEdit *text() const { return text_; }

 protected:
  void mousePressEvent(QMouseEvent *e) override;

 private:
  QLabel *title_;
  QPlainTextEdit *text_;
};

}  // namespace mj
