#include "session/ui/web_ad_pane.h"

#include "session/ui/web_view_module.h"

#include <QCoreApplication>
#include <QLibrary>
#include <unistd.h>

namespace mj {

namespace {

bool SandboxDisabledByUser() {
  const QByteArray v = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
  return !v.isEmpty() && v != "0";
}


}  // namespace

QString AdBrowserModulePath() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/mj-webview.so");
}

WebAdPane::WebAdPane(QWidget *parent, QString name, PageMemoryGuard::Ports memory)
    : QObject(parent),
      parent_(parent),
      name_(std::move(name)),
      guard_(std::make_unique<PageMemoryGuard>(std::move(memory), [this](qint64 rise) {
        // On the guard's thread: the rest waits for the event loop.
        QMetaObject::invokeMethod(this, [this, rise] { PageStopped(rise); }, Qt::QueuedConnection);
      })) {}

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
  if (!qEnvironmentVariableIsSet("QSG_RHI_BACKEND")) qputenv("QSG_RHI_BACKEND", "opengl");
#endif
}

bool WebAdPane::EnsureView() {
  if (view_) return true;
  if (!Available()) {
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
#ifdef MJ_HAVE_WEBENGINE
  // The browser's libraries are loaded here, on the first navigation.
  QLibrary module(AdBrowserModulePath());
  auto make = reinterpret_cast<MakeAdBrowserFn>(module.resolve(kMakeAdBrowserSymbol));
  auto setUrl = reinterpret_cast<SetAdBrowserUrlFn>(module.resolve(kSetAdBrowserUrlSymbol));
  if (make == nullptr || setUrl == nullptr) {
    if (!refusedLogged_) {
      refusedLogged_ = true;
      qCWarning(lcWebPane) << name_ << "stays hidden: the browser module cannot be loaded:" << module.errorString();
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
  hooks.renderProcess = [self = QPointer<WebAdPane>(this)](qint64 pid) {
    if (self) self->guard_->SetRenderer(pid);
  };
  QWidget *view = make(parent_, hooks);
  view->setObjectName(name_);
  view->setGeometry(geometry_);
  view->setVisible(shown_);
  setUrl_ = setUrl;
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
  if (!AdUrlAllowed(url)) {
    qCWarning(lcWebPane) << name_ << "address refused (only http and https are opened)";
    return false;
  }
  if (pageStopped_ || !EnsureView()) return false;
  if (const std::optional<qint64> figure = guard_->Watch()) {
    qCInfo(lcWebPane) << name_ << "page opened with the client at" << *figure / 1024 << "kB; it may add"
                      << kPageMemoryBound / 1024 << "kB";
  }
  setUrl_(view_, url);
  return true;
}

void WebAdPane::PageStopped(qint64 rise) {
  if (pageStopped_) return;
  pageStopped_ = true;
  qCWarning(lcWebPane) << name_ << "page stopped: the client's memory rose" << rise / 1024
                       << "kB since it was opened, near the bound of" << kPageMemoryBound / 1024
                       << "kB; the pane stays hidden";
  guard_->Stop();
  Hide();
  if (view_) view_->deleteLater();
  view_.clear();
}

void WebAdPane::MoveTo(QPoint topLeft) {
  geometry_.moveTopLeft(topLeft);
  if (view_) view_->move(topLeft);
}

void WebAdPane::Show() {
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

WebAdPanes::WebAdPanes(QWidget *tableArea, std::function<QPoint()> birdTopLeft)
    : pane1_(tableArea, QStringLiteral("WebBrowser1")),
      pane2_(tableArea, QStringLiteral("WebBrowser2")),
      panes_(pane1_, pane2_, std::move(birdTopLeft)) {
  pane1_.onLoaded = [this] { panes_.Pane1Loaded(); };
  pane1_.onFailed = [this] { panes_.Pane1Failed(); };
  pane2_.onFailed = [this] { panes_.Pane2Failed(); };
}

}  // namespace mj
