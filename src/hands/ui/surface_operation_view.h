// The claim display's word bubble and voices over the table widgets.
#pragma once

#include "hands/player_operation.h"
#include "session/client_data.h"
#include "table/ui/table_surface.h"

#include <functional>

namespace mj {

class SurfaceOperationView : public OperationView {
 public:
  SurfaceOperationView(ClientData &data, TableSurface &surface) : data_(data), surface_(surface) {}
  void Announce(int p, int column, const QString &voice) override {
    surface_.ShowClaimWord(p, column);
    if (!surface_.SoundOn()) return;
    surface_.PlayTableSound(2);
    if (!voice.isEmpty()) surface_.PlayVoice(voice);
  }
  void RaiseWord() override { surface_.RaiseClaimWord(data_.session.WordSeat); }
  void MarkWinner(int p) override {
    if (markWinner) markWinner(p);
  }

  // The score window's names, which the window around the table owns.
  std::function<void(int p)> markWinner;

 private:
  ClientData &data_;
  TableSurface &surface_;
};

}  // namespace mj
