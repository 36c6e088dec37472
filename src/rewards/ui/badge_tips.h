// The multiplier badges' tooltips: the pointer over the dice badge or its
// label, or over the wealth badge or its label, sets the pair's tooltip
// from the label's caption while the hand has that factor.
#pragma once

#include "session/client_data.h"

#include <QObject>

class QLabel;

namespace mj {

class TableSurface;

class BadgeTips : public QObject {
 public:
  BadgeTips(ClientData &data, TableSurface &surface);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  ClientData &d_;
  TableSurface &surface_;
};

}  // namespace mj
