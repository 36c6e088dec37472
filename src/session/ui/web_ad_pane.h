// An advertisement pane in an embedded browser. The browser view is made on
// the first navigation; only http and https pages are opened, in-page
// navigation elsewhere and new windows are refused, and there is no context
// menu. The browser is loaded from its module on that first navigation.
// Without the browser module, or as root with the browser's sandbox
// left on, the pane stays hidden and says why in the log.
#pragma once

#include "session/ad_panes.h"
#include "session/page_memory.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

namespace mj {

class WebAdPane : public QObject, public AdPane {
  Q_OBJECT
 public:
  // parent: the table area the pane lies on. memory: how the guard on what
  // the pane's page may cost reads the client's memory and ends a page.
  WebAdPane(QWidget *parent, QString name, PageMemoryGuard::Ports memory = {});

  // Whether this process may open panes at all (browser present; not root,
  // or root with the sandbox disabled by the user).
  static bool Available();
  // What the browser, loaded later, needs said before the application object
  // is made: the shared graphics contexts and the OpenGL scene graph. Every
  // program that may show a pane calls it first thing in main.
  static void PrepareBeforeApplication();

  bool Navigate(const QUrl &url) override;
  void SetGeometry(const QRect &geometry) override;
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
  // The place and size the view has, or gets when it is made.
  QRect geometry() const { return geometry_; }

 private:
  bool EnsureView();
  // The guard found the page past its bound (and ended its render process):
  // the pane is hidden and its page dropped, and it opens no page again.
  void PageStopped(qint64 rise);

  QWidget *parent_;
  QString name_;
  QPointer<QWidget> view_;
  // The module's address setter, once the view is made.
  void (*setUrl_)(QWidget *, const QUrl &) = nullptr;
  QRect geometry_;
  bool shown_ = false;
  bool refusedLogged_ = false;
  bool pageStopped_ = false;
  std::unique_ptr<PageMemoryGuard> guard_;
};

// The two panes on the table area with their behaviour wired: pane 1's
// loads and errors and pane 2's errors reach the rules.
class WebAdPanes {
 public:
  // birdTopLeft: the bird picture's top-left corner in the table area.
  WebAdPanes(QWidget *tableArea, std::function<QPoint()> birdTopLeft);

  WebAdPane &pane1() { return pane1_; }
  WebAdPane &pane2() { return pane2_; }
  AdPanes &panes() { return panes_; }

 private:
  WebAdPane pane1_;
  WebAdPane pane2_;
  AdPanes panes_;
};

}  // namespace mj
