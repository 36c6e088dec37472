#include "session/ui/web_ad_pane.h"

#include <QLoggingCategory>
#include <unistd.h>

#ifdef MJ_HAVE_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#endif

Q_LOGGING_CATEGORY(lcWebPane, "mj.session.webpane")

namespace mj {

namespace {

bool SandboxDisabledByUser() {
  const QByteArray v = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
  return !v.isEmpty() && v != "0";
}

#ifdef MJ_HAVE_WEBENGINE
// A page that follows only http and https links and opens no windows.
class RestrictedPage : public QWebEnginePage {
 public:
  RestrictedPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent) {
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  }

 protected:
  bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override {
    if (AdUrlAllowed(url)) return true;
    qCInfo(lcWebPane) << "navigation refused:" << url.scheme();
    return false;
  }
  QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
};
#endif

}  // namespace

WebAdPane::WebAdPane(QWidget *parent, QString name) : QObject(parent), parent_(parent), name_(std::move(name)) {}

bool WebAdPane::Available() {
#ifdef MJ_HAVE_WEBENGINE
  return WebPanesAllowed(geteuid() == 0, SandboxDisabledByUser());
#else
  return false;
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
  auto *view = new QWebEngineView(parent_);
  view->setObjectName(name_);
  // No storage name: a private profile that keeps nothing on disk. The page
  // owns it, so the profile goes only after the page.
  auto *profile = new QWebEngineProfile;
  auto *page = new RestrictedPage(profile, view);
  profile->setParent(page);
  view->setPage(page);
  view->setContextMenuPolicy(Qt::NoContextMenu);
  view->setGeometry(geometry_);
  view->setVisible(shown_);
  connect(view, &QWebEngineView::loadFinished, this, [this](bool ok) {
    if (ok) {
      if (onLoaded) onLoaded();
    } else {
      qCInfo(lcWebPane) << name_ << "page could not be loaded";
      if (onFailed) onFailed();
    }
  });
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
  if (!EnsureView()) return false;
#ifdef MJ_HAVE_WEBENGINE
  static_cast<QWebEngineView *>(view_.data())->setUrl(url);
#endif
  return true;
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
