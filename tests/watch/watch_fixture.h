// A watched table for the spectator displays: the watched seat has bit 1,
// so seat 8 sits on the left, 4 at the top and 2 on the right; the seats'
// rows lie where the wall build puts them at scale 1. The ports record.
#pragma once

#include "session/client_data.h"
#include "watch/watch_claims.h"
#include "watch/watch_round.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace mj::testing {

// Seat bits by table position.
constexpr std::array<std::uint8_t, 4> kSeatAt{1, 8, 4, 2};

class RecordingWatchPorts : public WatchClaimPorts {
 public:
  bool soundOn = false;
  std::vector<double> waits;
  QStringList voices;  // "stop" for a stop
  std::vector<std::pair<int, int>> words;
  std::vector<int> hidden, winners;
  int raises = 0;
  std::function<void()> onWait;  // sees the table while the pause lasts

  void WaitSeconds(double s) override {
    waits.push_back(s);
    if (onWait) onWait();
  }
  void PlayVoice(const QString &code) override { voices.append(code); }
  bool SoundOn() override { return soundOn; }
  void ShowWord(int p, int column) override { words.emplace_back(p, column); }
  void HideWord(int p) override { hidden.push_back(p); }
  void RaiseWordAnchor() override { ++raises; }
  void StopVoice() override { voices.append(QStringLiteral("stop")); }
  void MarkWinner(int p) override { winners.push_back(p); }
};

struct WatchTable {
  ClientData d;
  RecordingWatchPorts ports;

  explicit WatchTable(double scale = 1.0) {
    d.IsWatching = -1;
    d.table.scale = {scale, scale};
    d.custom[0].seat = 1;
    static constexpr int kX0[4] = {50, 150, 820, 945}, kY0[4] = {574, 170, 120, 530};
    static constexpr int kX1[4] = {358, 287, 635, 758}, kY1[4] = {438, 238, 238, 438};
    for (std::size_t p = 0; p < 4; ++p) {
      Player &c = d.custom[p];
      c.x0 = static_cast<std::int16_t>(kX0[p]);
      c.y0 = static_cast<std::int16_t>(kY0[p]);
      c.x1 = c.x2 = static_cast<std::int16_t>(kX1[p]);
      c.y1 = c.y2 = static_cast<std::int16_t>(kY1[p]);
      c.meldEnd = p == 0 ? 3 : 4;
      d.Detail[p].voiceLang = QStringLiteral("m");
      d.Detail[p].voiceKind = QStringLiteral("a");
      d.Detail[p].sex = 1;
      d.Detail[p].voiceNo = static_cast<std::uint8_t>(p + 1);
    }
    d.table.WallFront = 10;
    d.table.WallBack = 8;
    d.table.TailCount = 120;
  }
  Player &seat(int p) { return d.custom[static_cast<std::size_t>(p)]; }
  const TilePicture &pic(int img) const { return d.table.tiles.pic[static_cast<std::size_t>(img)]; }
  const TilePicture &entryPic(int p, int k) { return pic(seat(p).hand[static_cast<std::size_t>(k)].img); }
  // Gives seat p n concealed tiles from the wall's front.
  void Deal(int p, int n) {
    for (int i = 0; i < n; ++i) DealTilesWatch(d, kSeatAt[static_cast<std::size_t>(p)], 1, {0, 0, 0, 0x21});
  }
  // The stacking steps recorded since the last call, then forgotten.
  std::vector<ZOp> TakeZOps() {
    std::vector<ZOp> z = d.table.tiles.zops;
    d.table.tiles.zops.clear();
    return z;
  }
};

}  // namespace mj::testing
