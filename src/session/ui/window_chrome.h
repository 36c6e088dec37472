// The main window's own chrome: the skin border and title band, icon,
// caption, minimise and close buttons and the drag area. The host window is
// made frameless; the table area covers the inside of the border.
#pragma once

#include "session/title_bar.h"
#include "session/ui/chrome_pictures.h"
#include "session/ui/picture_button.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace mj {

class ChromeSurface;
class DragArea;

class WindowChrome : public QObject {
  Q_OBJECT
 public:
  WindowChrome(QWidget *host, ChromePictures pictures);

  // Lays the chrome out for the host's current size. Called after each size
  // change that leaves room for the frame (a window smaller than the screen).
  void Layout();
  // A window that fills the screen has no frame: the table area covers it,
  // so none of the chrome's elements is shown (nor can be clicked).
  void SetShown(bool shown);

  // What the buttons and the drag area call out to.
  std::function<void()> onExitButton;      // the button bar's exit button
  std::function<void()> onMinimiseButton;  // the button bar's minimise button
  // Hides the side windows that follow the main window before a drag.
  std::function<void()> hideSideWindows;
  // Starts the system's move of the host window; by default the window
  // handle's system move.
  std::function<void()> startSystemMove;

  const TitleButtons &buttons() const { return buttons_; }
  // The inside of the border, where the table area goes (pixels).
  QRect tableArea() const { return TwipsRectToPixels(layout_.tableArea); }

  QWidget *surface() const;
  QLabel *icon() const { return icon_; }
  QLabel *caption() const { return caption_; }
  QWidget *dragArea() const;
  PictureButton *closeButton() const { return close_; }
  PictureButton *minimiseButton() const { return min_; }

  // A move over the window outside its elements or over the drag area.
  void WindowMouseMove();

 private:
  static QRect TwipsRectToPixels(const QRect &tw);
  void ApplyPictures();
  void ButtonEvent(TitleButton b, void (TitleButtons::*step)(TitleButton));
  void DragPressed();

  QWidget *host_;
  ChromePictures pictures_;
  TitleButtons buttons_;
  TitleBarLayout layout_{};
  ChromeSurface *surface_ = nullptr;
  QLabel *icon_ = nullptr;
  QLabel *caption_ = nullptr;
  DragArea *drag_ = nullptr;
  PictureButton *close_ = nullptr;
  PictureButton *min_ = nullptr;

  friend class ChromeSurface;
  friend class DragArea;
};

}  // namespace mj
