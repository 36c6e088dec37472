// The two advertisement panes: pane 1 shows the server's page over the
// table's bird picture, pane 2 the same address with ".gamead" over the
// seat-change picture while the seat-change animation runs. Only http and
// https pages are opened; a page that cannot be loaded hides its pane.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QUrl>
#include <functional>

namespace mj {

// The pane addresses the client opens: absolute http or https with a host.
bool AdUrlAllowed(const QUrl &url);
// Parsed strictly; nothing for a text that is not an allowed address.
QUrl AdUrlFromText(const QString &text);

// The browser runs in a sandbox that refuses to start for root. The client
// never turns it off itself: as root, the panes open only when the user has
// disabled the sandbox in the environment.
bool WebPanesAllowed(bool runningAsRoot, bool sandboxDisabledByUser);

// One embedded browser pane.
class AdPane {
 public:
  virtual ~AdPane() = default;
  // Starts loading the address; false when nothing was started (refused
  // address, or no browser).
  virtual bool Navigate(const QUrl &url) = 0;
  // The table layout's place and size for the pane (pixels of the table
  // area).
  virtual void SetGeometry(const QRect &geometry) = 0;
  // Moves the pane's top-left corner, its size kept.
  virtual void MoveTo(QPoint topLeft) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Raise() = 0;
};

// The panes' behaviour. The pane implementations report their loads and
// errors to PageLoaded / PageFailed.
class AdPanes {
 public:
  // birdTopLeft: the table's bird picture's top-left corner (pixels of the
  // table area), where pane 1 goes.
  AdPanes(AdPane &pane1, AdPane &pane2, std::function<QPoint()> birdTopLeft);

  // The login result carried the address: pane 1 goes there and is shown.
  // An empty or refused address leaves both panes as they are, and so does
  // an earlier failure of pane 1.
  void ShowLoginPage(const QString &adPageUrl);
  // The seat-change animation starts: pane 2 goes to the second address.
  void StartShuffle(const QString &shuffleAdUrl);
  // Round end, player information, a player left, start-up, session closed.
  void HideShuffle() { pane2_.Hide(); }

  // Pane 1 finished a document: placed beside the bird and shown, unless a
  // page of pane 1 has failed before.
  void Pane1Loaded();
  // A navigation error: pane 1 is hidden for the rest of the run.
  void Pane1Failed();
  void Pane2Failed() { pane2_.Hide(); }

  bool pane1Failed() const { return adPageFailed_; }

 private:
  AdPane &pane1_;
  AdPane &pane2_;
  std::function<QPoint()> birdTopLeft_;
  bool adPageFailed_ = false;
};

}  // namespace mj
