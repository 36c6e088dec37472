// The tile pictures' own mouse input: hovering over an own concealed tile
// raises it and shows the hand cursor; a press discards it during the own
// turn, or passes the prompt with the right button elsewhere. The tiles
// take their own presses and moves, so the table underneath does not see
// them too.
#pragma once

#include "session/client_data.h"
#include "table/ui/table_surface.h"

#include <QCursor>
#include <QObject>
#include <functional>

namespace mj {

class OwnHandInput : public QObject {
 public:
  // handCursor: the 32 x 32 pointing hand (hot spot 12, 4); a null picture
  // gives Qt's own pointing hand.
  OwnHandInput(ClientData &data, TableSurface &surface, const QPixmap &handCursor, QObject *parent = nullptr);

  // The false-win notice is hidden when a press says so.
  std::function<void()> hideZhahu;

 protected:
  bool eventFilter(QObject *watched, QEvent *e) override;

 private:
  int IndexOf(QObject *watched) const;

  ClientData &data_;
  TableSurface &surface_;
  QCursor handCursor_;
};

}  // namespace mj
