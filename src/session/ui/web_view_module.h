// The embedded browser is built as a module of its own (mj-webview.so beside
// the program) and loaded on the first navigation: the browser's libraries
// are then neither loaded nor relocated while the table starts, and a
// process that never shows a pane never maps them.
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

inline constexpr char kMakeAdBrowserSymbol[] = "mj_MakeAdBrowser";
inline constexpr char kSetAdBrowserUrlSymbol[] = "mj_SetAdBrowserUrl";

// Where the module is looked for: the program folder.
QString AdBrowserModulePath();

}  // namespace mj
