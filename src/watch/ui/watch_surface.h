// The watching client's displays on the table surface: the deal, draws,
// discards and claims run as steps on the shared records, and the tile
// pictures, the claim word and the voices follow here.
#pragma once

#include "media/picture_ids.h"
#include "table/ui/picture_source.h"
#include "table/ui/table_surface.h"
#include "watch/watch_claims.h"

#include <array>
#include <cstdint>
#include <functional>

namespace mj {

class WatchSurface : public WatchClaimPorts {
 public:
  WatchSurface(ClientData &data, TableSurface &surface, PictureSource &pictures, const PictureIds &ids)
      : data_(data), surface_(surface), pictures_(pictures), ids_(ids) {}

  void DealTilesWatch(std::uint8_t seat, int count, const std::array<std::int16_t, 4> &tiles);
  void DaPaiWatch(std::uint8_t seat, int tile);
  void ShowPlayerOperationWatch(std::int16_t op, std::uint8_t seat, const std::array<std::int16_t, 3> &tiles);

  // The score window's names, which the application owns.
  std::function<void(int p)> markWinner;
  // Stops the wave buffer that is playing.
  std::function<void()> stopVoice;

  // WatchClaimPorts.
  void WaitSeconds(double seconds) override { surface_.WaitSeconds(seconds); }
  void PlayVoice(const QString &code) override { surface_.PlayVoice(code); }
  bool SoundOn() override { return surface_.SoundOn(); }
  void ShowWord(int p, int column) override;
  void HideWord(int p) override;
  void RaiseWordAnchor() override { surface_.RaiseClaimWord(data_.session.WordSeat); }
  void StopVoice() override {
    if (stopVoice) stopVoice();
  }
  void MarkWinner(int p) override {
    if (markWinner) markWinner(p);
  }

 private:
  ClientData &data_;
  TableSurface &surface_;
  PictureSource &pictures_;
  const PictureIds &ids_;
};

}  // namespace mj
