// The browser module (see web_view_module.h); built only with the browser.
//
// The browser calls into the client's code only through the page below:
// the navigation check (which answers from the address), the console hook
// (called for every message a page's script writes to its console, and
// dropping it), and the answers to a page's requests for a window, a box
// or a file chooser (none given). Each answers at once and keeps nothing.
// Everything else a page makes known (its load's end, a refused link, its
// render process) reaches the client through a queued call from the event
// loop, and a page opens no box of its own (a box's modal loop would run
// the client's handlers inside a call of the browser's).
#include "session/ui/web_view_module.h"

#include <QQuickWidget>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// A page that follows only the links the hooks allow, opens no windows and
// none of the boxes a page may ask for (alert, confirm, prompt, a file
// chooser): an advertisement has nothing to ask the player, and a box
// would run a modal loop inside the browser's call, over the table. Its
// console goes nowhere: a page's messages are not the client's log.
//
// Scripts may ask for windows, and are given none (createWindow): with
// the asking switched off, the browser's own pop-up blocker refuses them
// instead and keeps something of every refused window for good, so a page
// asking in a loop grows the client without bound.
class RestrictedPage : public QWebEnginePage {
 public:
  RestrictedPage(QWebEngineProfile *profile, QObject *parent, std::function<bool(const QUrl &)> allowed)
      : QWebEnginePage(profile, parent), allowed_(std::move(allowed)) {
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  }

 protected:
  bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override {
    if (allowed_ && allowed_(url)) return true;
    QMetaObject::invokeMethod(
        this, [scheme = url.scheme()] { qCInfo(mj::lcWebPane) << "navigation refused:" << scheme; },
        Qt::QueuedConnection);
    return false;
  }
  QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
  void javaScriptAlert(const QUrl &, const QString &) override {}
  bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
  bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override { return false; }
  QStringList chooseFiles(FileSelectionMode, const QStringList &, const QStringList &) override { return {}; }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override {}

 private:
  std::function<bool(const QUrl &)> allowed_;
};

}  // namespace

extern "C" Q_DECL_EXPORT QWidget *mj_MakeAdBrowser(QWidget *parent, const mj::AdBrowserHooks &hooks) {
  auto *view = new QWebEngineView(parent);
  // No storage name: a private profile that keeps nothing on disk. The page
  // owns it, so the profile goes only after the page, as the browser asks,
  // and with the view, long before the application object.
  auto *profile = new QWebEngineProfile;
  auto *page = new RestrictedPage(profile, view, hooks.allowed);
  profile->setParent(page);
  view->setPage(page);
  view->setContextMenuPolicy(Qt::NoContextMenu);
  QObject::connect(
      view, &QWebEngineView::loadFinished, view,
      [loaded = hooks.loaded](bool ok) {
        if (loaded) loaded(ok);
      },
      Qt::QueuedConnection);
  // The page's render process, read once the event loop runs: the browser
  // does not say when the first one starts, so it is read as each load goes.
  const auto renderProcess = [page, renderProcess = hooks.renderProcess] {
    if (renderProcess) renderProcess(page->renderProcessPid());
  };
  QObject::connect(page, &QWebEnginePage::renderProcessPidChanged, view, renderProcess, Qt::QueuedConnection);
  QObject::connect(page, &QWebEnginePage::loadProgress, view, renderProcess, Qt::QueuedConnection);
  QObject::connect(page, &QWebEnginePage::loadFinished, view, renderProcess, Qt::QueuedConnection);
  return view;
}

extern "C" Q_DECL_EXPORT void mj_SetAdBrowserUrl(QWidget *view, const QUrl &url) {
  if (auto *web = qobject_cast<QWebEngineView *>(view)) web->setUrl(url);
}

// A view shows its page in a child drawn into a texture, which it makes
// when its page first loads; a window shown without such a child is drawn
// without composition, and is made again (black until it is drawn anew)
// when the first one comes. A hidden child of that kind, made before the
// window is first shown, has the window made with the composition from the
// start.
extern "C" Q_DECL_EXPORT void mj_PrepareAdBrowserWindow(QWidget *inWindow) {
  auto *texture = new QQuickWidget(inWindow);
  texture->setObjectName(QStringLiteral("AdBrowserComposition"));
  texture->setAttribute(Qt::WA_TransparentForMouseEvents);
  texture->setGeometry(0, 0, 1, 1);
  texture->hide();
}
