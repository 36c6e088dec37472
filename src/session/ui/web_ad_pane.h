// An advertisement pane in an embedded browser. The browser view is made
// before the table window is first shown (WebAdPanes::StartBrowser), or
// else on the first navigation; only http and https pages are opened,
// in-page navigation elsewhere and new windows are refused, and there is no
// context menu. Without the browser module, or as root with the browser's
// sandbox left on, the pane stays hidden and says why in the log when it is
// given a page.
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
  // parent: the table area the pane lies on. memory: the client's guard on
  // what its pages may cost, which outlives the pane.
  WebAdPane(QWidget *parent, QString name, PageMemoryGuard &memory);
  ~WebAdPane() override;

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

  // Makes the browser view, hidden, when panes are available; false when
  // no view is made. Nothing is logged: a pane given no page says nothing.
  bool MakeView();

  // Null until the view is made.
  QWidget *view() const { return view_; }
  bool shown() const { return shown_; }
  // The place and size the view has, or gets when it is made.
  QRect geometry() const { return geometry_; }

 private:
  bool EnsureView();
  // The guard found the page growing the client past the trip (and ended
  // its render process): the pane is hidden and its page dropped, and it
  // opens no page again.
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
  PageMemoryGuard &guard_;
  int guardPage_;
};

// The two panes on the table area with their behaviour wired: pane 1's
// loads and errors and pane 2's errors reach the rules, and one guard
// watches what both pages cost.
class WebAdPanes {
 public:
  // birdTopLeft: the bird picture's top-left corner in the table area.
  // memory: how the guard reads the client's memory and the render
  // processes' work, and ends or calms a render process.
  WebAdPanes(QWidget *tableArea, std::function<QPoint()> birdTopLeft, PageMemoryGuard::Ports memory = {});

  // Starts the browser and makes both views, hidden, when panes are
  // available; called before the table window is first shown, so the
  // window is made with what the browser's views need to be drawn and the
  // engine's start holds up no table on screen. False when nothing of the
  // browser was started.
  bool StartBrowser();

  WebAdPane &pane1() { return pane1_; }
  WebAdPane &pane2() { return pane2_; }
  AdPanes &panes() { return panes_; }

 private:
  PageMemoryGuard memory_;
  QWidget *tableArea_;
  WebAdPane pane1_;
  WebAdPane pane2_;
  AdPanes panes_;
};

}  // namespace mj
