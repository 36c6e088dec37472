/*
 * Opens advertisement pages in browser views that come from a library loaded at run time, and
 * keeps them within a memory guard's bound. A pane remembers its geometry without a view and
 * applies it when one is made, either ahead of time by StartBrowser or by the first accepted
 * navigation. The view's hooks report load results and the render process back to the pane, and
 * the guard's reports are queued to the event loop. Once the guard has stopped a page, its pane
 * makes no view and opens no address again.
 */
#include "session/ui/web_ad_pane.h"

#include "session/ui/web_view_module.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLibrary>
#include <unistd.h>

namespace mj {

namespace {

// Unset, empty and "0" all mean the sandbox is on; any other value, even "false", counts as
// disabled.
bool SandboxDisabledByUser() {
  const QByteArray v = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
  return !v.isEmpty() && v != "0";
}

// The browser module's functions, loaded with the module the first time
// (the library stays loaded); all null, with the reason, when it cannot be.
struct BrowserModule {
  MakeAdBrowserFn make = nullptr;
  SetAdBrowserUrlFn setUrl = nullptr;
  PrepareAdBrowserWindowFn prepareWindow = nullptr;
  QString error;
};

BrowserModule LoadBrowserModule() {
  QLibrary library(AdBrowserModulePath());
  BrowserModule m;
  m.make = reinterpret_cast<MakeAdBrowserFn>(library.resolve(kMakeAdBrowserSymbol));
  m.setUrl = reinterpret_cast<SetAdBrowserUrlFn>(library.resolve(kSetAdBrowserUrlSymbol));
  m.prepareWindow = reinterpret_cast<PrepareAdBrowserWindowFn>(library.resolve(kPrepareAdBrowserWindowSymbol));
  // All three functions or none: after the reset, callers need to test only one pointer to know
  // whether the module is usable.
  if (m.make == nullptr || m.setUrl == nullptr || m.prepareWindow == nullptr) {
    m = {};
    m.error = library.errorString();
  }
  return m;
}


}  // namespace

QString AdBrowserModulePath() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/mj-webview.so");
}

// The queued call has the pane as its context, so Qt drops it if the pane is destroyed before the
// event loop gets to it.
WebAdPane::WebAdPane(QWidget *parent, QString name, PageMemoryGuard &memory)
    : QObject(parent),
      parent_(parent),
      name_(std::move(name)),
      guard_(memory),
      guardPage_(memory.AddPage([this](qint64 rise) {
        // On the guard's thread: the rest waits for the event loop.
        QMetaObject::invokeMethod(this, [this, rise] { PageStopped(rise); }, Qt::QueuedConnection);
      })) {}

WebAdPane::~WebAdPane() { guard_.RemovePage(guardPage_); }

bool WebAdPane::Available() {
#ifdef MJ_HAVE_WEBENGINE
  return WebPanesAllowed(geteuid() == 0, SandboxDisabledByUser());
#else
  return false;
#endif
}

void WebAdPane::PrepareBeforeApplication() {
#ifdef MJ_HAVE_WEBENGINE
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // A backend already chosen in the environment is kept.
  if (!qEnvironmentVariableIsSet("QSG_RHI_BACKEND")) qputenv("QSG_RHI_BACKEND", "opengl");
#endif
}

bool WebAdPane::EnsureView() {
  if (view_) return true;
  if (!Available()) {
    // One flag covers this refusal and the failed module load in MakeView, so repeated navigations
    // do not fill the log.
    if (!refusedLogged_) {
      refusedLogged_ = true;
#ifdef MJ_HAVE_WEBENGINE
      qCWarning(lcWebPane) << name_
                           << "stays hidden: the browser's sandbox cannot run as root, and the client does not "
                              "turn it off for the server's pages (set QTWEBENGINE_DISABLE_SANDBOX=1 to allow it)";
#else
      qCWarning(lcWebPane) << name_ << "stays hidden: built without the web browser module";
#endif
    }
    return false;
  }
  return MakeView();
}

bool WebAdPane::MakeView() {
  if (view_) return true;
  // A stopped page has dropped its view, so without this test the next call would make a new one.
  if (pageStopped_ || !Available()) return false;
#ifdef MJ_HAVE_WEBENGINE
  // The browser's libraries are loaded here, with the first view.
  const BrowserModule module = LoadBrowserModule();
  if (module.make == nullptr) {
    if (!refusedLogged_) {
      refusedLogged_ = true;
      qCWarning(lcWebPane) << name_ << "stays hidden: the browser module cannot be loaded:" << module.error;
    }
    return false;
  }
  AdBrowserHooks hooks;
  hooks.allowed = [](const QUrl &url) { return AdUrlAllowed(url); };
  // The view may outlive the pane: a load that ends after the pane is gone
  // reaches nobody.
  hooks.loaded = [self = QPointer<WebAdPane>(this)](bool ok) {
    if (!self) return;
    if (ok) {
      qCInfo(lcWebPane) << self->name_ << "page loaded";
      if (self->onLoaded) self->onLoaded();
    } else {
      qCInfo(lcWebPane) << self->name_ << "page could not be loaded";
      if (self->onFailed) self->onFailed();
    }
  };
  // Ties the process id to this pane's entry in the guard; like the load hook, it does nothing
  // once the pane is gone.
  hooks.renderProcess = [self = QPointer<WebAdPane>(this)](qint64 pid) {
    if (self) self->guard_.SetRenderer(self->guardPage_, pid);
  };
  QWidget *view = module.make(parent_, hooks);
  view->setObjectName(name_);
  view->setGeometry(geometry_);
  // Show has no lasting effect without a view, so a first view starts hidden; hiding it explicitly
  // also keeps it from appearing along with its parent.
  view->setVisible(shown_);
  // Set together with the view, so Navigate can call it once EnsureView has succeeded.
  setUrl_ = module.setUrl;
  view_ = view;
  return true;
#else
  return false;
#endif
}

void WebAdPane::SetGeometry(const QRect &geometry) {
  geometry_ = geometry;
  if (view_) view_->setGeometry(geometry_);
}

bool WebAdPane::Navigate(const QUrl &url) {
  // The address is checked first, so a refused one neither loads the browser nor makes a view.
  if (!AdUrlAllowed(url)) {
    qCWarning(lcWebPane) << name_ << "address refused (only http and https are opened)";
    return false;
  }
  if (pageStopped_ || !EnsureView()) return false;
  // The guard is told before the page starts to load. The line is logged only when it returns
  // figures, which are in bytes: 52428800 / 1024 is logged as 51200 kB.
  if (const std::optional<PageMemoryGuard::Opening> opening = guard_.Opened(guardPage_)) {
    qCInfo(lcWebPane).noquote() << QStringLiteral(
                                       "\"%1\" page opened with the client at %2 kB; the pages may add %3 kB over %4 "
                                       "kB, its figure when the first page opened")
                                       .arg(name_)
                                       .arg(opening->figure / 1024)
                                       .arg(kPageMemoryBound / 1024)
                                       .arg(opening->base / 1024);
  }
  setUrl_(view_, url);
  return true;
}

void WebAdPane::PageStopped(qint64 rise) {
  // A report already queued behind the first one finds the flag set and changes nothing.
  if (pageStopped_) return;
  pageStopped_ = true;
  qCWarning(lcWebPane) << name_ << "page stopped: its render process was at work as the client's memory rose"
                       << rise / 1024 << "kB over the pages' base, near the bound of" << kPageMemoryBound / 1024
                       << "kB; the pane stays hidden";
  Hide();
  // Deletion waits for the event loop, while clearing the pointer at once makes later calls treat
  // the pane as having no view.
  if (view_) view_->deleteLater();
  view_.clear();
}

void WebAdPane::MoveTo(QPoint topLeft) {
  // Moves the corner and keeps the size: 200 x 100 at (10, 10) moved to (30, 5) is still 200 x
  // 100.
  geometry_.moveTopLeft(topLeft);
  if (view_) view_->move(topLeft);
}

void WebAdPane::Show() {
  // Without a view the request is not remembered, so the pane has to be shown again after its view
  // is made.
  shown_ = view_ != nullptr;
  if (view_) view_->show();
}

void WebAdPane::Hide() {
  shown_ = false;
  if (view_) view_->hide();
}

void WebAdPane::Raise() {
  if (view_) view_->raise();
}

// The guard is the first member, so it is built before the panes that register with it and
// destroyed after they have removed themselves. The panes are members and also children of the
// table area, so this object must go before that widget does.
WebAdPanes::WebAdPanes(QWidget *tableArea, std::function<QPoint()> birdTopLeft, PageMemoryGuard::Ports memory)
    : memory_(std::move(memory),
              [tableArea](qint64 rise) {
                // On the guard's thread; the table area outlives the panes.
                QMetaObject::invokeMethod(
                    tableArea,
                    [rise] {
                      qCWarning(lcWebPane) << "the client's memory rose" << rise / 1024
                                           << "kB over the pages' base with no page at work; no page is stopped";
                    },
                    Qt::QueuedConnection);
              }),
      tableArea_(tableArea),
      pane1_(tableArea, QStringLiteral("WebBrowser1"), memory_),
      pane2_(tableArea, QStringLiteral("WebBrowser2"), memory_),
      panes_(pane1_, pane2_, std::move(birdTopLeft)) {
  pane1_.onLoaded = [this] { panes_.Pane1Loaded(); };
  pane1_.onFailed = [this] { panes_.Pane1Failed(); };
  pane2_.onFailed = [this] { panes_.Pane2Failed(); };
}

bool WebAdPanes::StartBrowser() {
  if (!WebAdPane::Available()) return false;
  QElapsedTimer took;
  took.start();
  if (!pane1_.MakeView() || !pane2_.MakeView()) return false;
  // The library is already loaded by the views made above, so this only looks the functions up
  // again.
  LoadBrowserModule().prepareWindow(tableArea_);
  const std::optional<qint64> figure = OwnMemoryBytes();
  // A memory figure that cannot be read is logged as -1.
  qCInfo(lcWebPane) << "the browser started before the table's first showing, in" << took.elapsed()
                    << "ms; the client at" << (figure ? *figure / 1024 : -1) << "kB";
  return true;
}

}  // namespace mj
