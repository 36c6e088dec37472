// The embedded browser is built as a module of its own (mj-webview.so beside
// the program), loaded only by a client that may show panes: before its
// table window is first shown (WebAdPanes::StartBrowser), or else at a
// pane's first navigation. A process that may show no pane (one built
// without the browser, or run as root with the browser's sandbox on) never
// maps the browser's libraries.
#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace mj {

// The logging category of the browser panes ("mj.session.webpane"), for the
// panes and the module alike: the module links none of the client's
// libraries, so it is defined here.
inline const QLoggingCategory &lcWebPane() {
  static const QLoggingCategory category("mj.session.webpane");
  return category;
}

struct AdBrowserHooks {
  // Whether the page may follow a link to this address. Called by the
  // browser while it navigates: it answers and keeps nothing.
  std::function<bool(const QUrl &)> allowed;
  // A page finished loading (true) or could not be loaded (false); called
  // from the event loop once the browser has said so.
  std::function<void(bool)> loaded;
  // The page's render process, whenever the browser starts another (its
  // process id; 0 once it has none); called from the event loop.
  std::function<void(qint64)> renderProcess;
};

// Makes the browser view on parent: no context menu, no new windows, no
// plug-ins, links only where hooks.allowed says. The parent owns it.
using MakeAdBrowserFn = QWidget *(*)(QWidget *parent, const AdBrowserHooks &hooks);
// Opens an address in a view the module made.
using SetAdBrowserUrlFn = void (*)(QWidget *view, const QUrl &url);
// Has the window that holds 'inWindow' made, when it is first shown, as the
// views need it to be drawn (composed through the graphics stack). Called
// before the window is first shown.
using PrepareAdBrowserWindowFn = void (*)(QWidget *inWindow);

inline constexpr char kMakeAdBrowserSymbol[] = "mj_MakeAdBrowser";
inline constexpr char kSetAdBrowserUrlSymbol[] = "mj_SetAdBrowserUrl";
inline constexpr char kPrepareAdBrowserWindowSymbol[] = "mj_PrepareAdBrowserWindow";

// Where the module is looked for: the program folder.
QString AdBrowserModulePath();

}  // namespace mj
