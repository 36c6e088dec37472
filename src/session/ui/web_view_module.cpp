// The browser module (see web_view_module.h); built only with the browser.
#include "session/ui/web_view_module.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// A page that follows only the links the hooks allow and opens no windows.
class RestrictedPage : public QWebEnginePage {
 public:
  RestrictedPage(QWebEngineProfile *profile, QObject *parent, std::function<bool(const QUrl &)> allowed)
      : QWebEnginePage(profile, parent), allowed_(std::move(allowed)) {
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  }

 protected:
  bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override {
    if (allowed_ && allowed_(url)) return true;
    qCInfo(mj::lcWebPane) << "navigation refused:" << url.scheme();
    return false;
  }
  QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

 private:
  std::function<bool(const QUrl &)> allowed_;
};

}  // namespace

extern "C" Q_DECL_EXPORT QWidget *mj_MakeAdBrowser(QWidget *parent, const mj::AdBrowserHooks &hooks) {
  auto *view = new QWebEngineView(parent);
  // No storage name: a private profile that keeps nothing on disk. The page
  // owns it, so the profile goes only after the page.
  auto *profile = new QWebEngineProfile;
  auto *page = new RestrictedPage(profile, view, hooks.allowed);
  profile->setParent(page);
  view->setPage(page);
  view->setContextMenuPolicy(Qt::NoContextMenu);
  QObject::connect(view, &QWebEngineView::loadFinished, view, [loaded = hooks.loaded](bool ok) {
    if (loaded) loaded(ok);
  });
  return view;
}

extern "C" Q_DECL_EXPORT void mj_SetAdBrowserUrl(QWidget *view, const QUrl &url) {
  if (auto *web = qobject_cast<QWebEngineView *>(view)) web->setUrl(url);
}
