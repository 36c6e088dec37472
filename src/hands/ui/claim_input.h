// The claim bar's input: clicks on the six claim buttons and on the chow
// and kong choice pictures, and the right button released over the bare
// table (the surface or the window's area around it, or a tile picture
// whose clicks are stopped) as a quick pass. A release over the table's
// other controls (the own tiles, the names, the avatars, the bar) passes up
// to the table but is theirs, and passes nothing. Each reads the bar from
// the widgets, runs the claim step and applies the bar again.
#pragma once

#include "hands/auto_play.h"
#include "hands/claim_bar.h"
#include "session/client_data.h"
#include "session/session_ports.h"
#include "table/ui/table_surface.h"

#include <QObject>
#include <functional>

namespace mj {

// It is also the automatic play's view of the bar.
class ClaimInput : public QObject, public AutoPlayPorts {
 public:
  // around: the window area around the table surface (may be null);
  // aroundBackground: a control that paints that area and counts as bare
  // (may be null).
  ClaimInput(ClientData &data, TableSurface &surface, SessionView &view, QWidget *around,
             QObject *parent = nullptr, QWidget *aroundBackground = nullptr);

  // The false-win notice is hidden when a step says so.
  std::function<void()> hideZhahu;

  // The bar as the widgets show it, and a bar applied to them.
  ClaimBar ReadBar() const override;
  void ApplyBar(const ClaimBar &bar) override;

  // The clicks, as the widgets raise them.
  void OperationClicked(int index);
  void ChiClicked(int index);
  void GangClicked(int index);
  void TableReleased(bool rightButton);

  // Whether a release at 'at' (in the coordinates of 'host', the surface or
  // the area around it) is over the bare table.
  bool BareAt(const QWidget *host, QPoint at) const;

 protected:
  bool eventFilter(QObject *watched, QEvent *e) override;

 private:
  ClientData &data_;
  TableSurface &surface_;
  SessionView &view_;
  QWidget *around_;
  QWidget *aroundBackground_;
};

}  // namespace mj
