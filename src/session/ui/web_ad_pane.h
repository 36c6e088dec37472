// An advertisement pane in an embedded browser. The browser view is made on
// the first navigation; only http and https pages are opened, in-page
// navigation elsewhere and new windows are refused, and there is no context
// menu. Without the browser module, or as root with the browser's sandbox
// left on, the pane stays hidden and says why in the log.
#pragma once

#include "session/ad_panes.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

namespace mj {

class WebAdPane : public QObject, public AdPane {
  Q_OBJECT
 public:
  // parent: the table area the pane lies on.
  WebAdPane(QWidget *parent, QString name);

  // Whether this process may open panes at all (browser present; not root,
  // or root with the sandbox disabled by the user).
  static bool Available();

  // The table layout's place and size for the pane (pixels of the table area).
  void SetGeometry(const QRect &geometry);

  bool Navigate(const QUrl &url) override;
  void MoveTo(QPoint topLeft) override;
  void Show() override;
  void Hide() override;
  void Raise() override;

  // The page finished loading; a page that could not be loaded.
  std::function<void()> onLoaded;
  std::function<void()> onFailed;

  // Null until the first navigation.
  QWidget *view() const { return view_; }
  bool shown() const { return shown_; }

 private:
  bool EnsureView();

  QWidget *parent_;
  QString name_;
  QPointer<QWidget> view_;
  QRect geometry_;
  bool shown_ = false;
  bool refusedLogged_ = false;
};

}  // namespace mj
