/*
 * Decides when the two browser panes load, move and show. An address text is parsed and checked,
 * the pane is told to navigate, and only when that started is it raised and shown. Pane 1 also has
 * a failure flag that nothing here clears: once set, it stops both a new login page and the
 * placing of a loaded one.
 */
#include "session/ad_panes.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAdPanes, "mj.session.adpanes")

namespace mj {

bool AdUrlAllowed(const QUrl &url) {
  if (!url.isValid() || url.isRelative() || url.host().isEmpty()) return false;
  // QUrl keeps the scheme in lower case, so "HTTP" in the text passes the comparison too.
  const QString scheme = url.scheme();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QUrl AdUrlFromText(const QString &text) {
  QUrl url(text.trimmed(), QUrl::StrictMode);
  return AdUrlAllowed(url) ? url : QUrl();
}

bool WebPanesAllowed(bool runningAsRoot, bool sandboxDisabledByUser) {
  return !runningAsRoot || sandboxDisabledByUser;
}

AdPanes::AdPanes(AdPane &pane1, AdPane &pane2, std::function<QPoint()> birdTopLeft)
    : pane1_(pane1), pane2_(pane2), birdTopLeft_(std::move(birdTopLeft)) {}

void AdPanes::ShowLoginPage(const QString &adPageUrl) {
  // After a failed page pane 1 stays hidden for the rest of the run.
  if (adPageUrl.isEmpty() || adPageFailed_) return;
  const QUrl url = AdUrlFromText(adPageUrl);
  if (url.isEmpty()) {
    qCWarning(lcAdPanes) << "advertisement address refused (not http or https)";
    return;
  }
  if (!pane1_.Navigate(url)) return;
  pane1_.Raise();
  pane1_.Show();
}

void AdPanes::StartShuffle(const QString &shuffleAdUrl) {
  const QUrl url = AdUrlFromText(shuffleAdUrl);
  if (url.isEmpty()) {
    // No address at all is an ordinary case and stays silent; a text that was refused, blanks
    // alone included, is logged.
    if (!shuffleAdUrl.isEmpty()) qCWarning(lcAdPanes) << "seat-change page address refused";
    return;
  }
  if (!pane2_.Navigate(url)) return;
  pane2_.Raise();
  pane2_.Show();
}

void AdPanes::Pane1Loaded() {
  if (adPageFailed_) return;
  // With the bird at (100, 50) the pane goes to (102, 52); without a position callback it goes to
  // (2, 2).
  pane1_.MoveTo(birdTopLeft_ ? birdTopLeft_() + QPoint(2, 2) : QPoint(2, 2));
  pane1_.Raise();
  pane1_.Show();
}

void AdPanes::Pane1Failed() {
  pane1_.Hide();
  adPageFailed_ = true;
}

}  // namespace mj
