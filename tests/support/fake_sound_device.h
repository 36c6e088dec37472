// A sound device for tests: records what each slot would play.
#pragma once

#include "platform/sound_device.h"

#include <QSet>
#include <QString>
#include <array>
#include <utility>
#include <vector>

namespace mj {

// Holds five sound slots in memory and makes no sound: Play fills a slot and appends a copy to
// 'played', Stop and SetVolume change the slot in place, and Release resets it. The test sets the
// flags and 'files' first, and they decide which calls succeed.
class FakeSoundDevice : public SoundDevice {
 public:
  struct Buffer {
    bool present = false;
    bool playing = false;
    bool loop = false;
    double volume = 0;
    QString file;
  };

  bool hasOutput = true;
  bool failStop = false;
  bool failVolume = false;
  QSet<QString> files;  // the wave files that exist
  std::array<Buffer, 5> buffers;
  // Every play that started, in order, with its slot.
  std::vector<std::pair<int, Buffer>> played;
  int playCalls = 0;

  bool Open() override { return hasOutput; }
  bool HasBuffer(int slot) const override { return valid(slot) && buffers[slot].present; }
  bool Play(int slot, const QString &fileName, bool loop, double volume) override {
    // Counted before the checks, so a refused play shows here but not in 'played', and leaves its
    // slot unchanged.
    ++playCalls;
    if (!valid(slot) || !hasOutput || !files.contains(fileName)) return false;
    buffers[slot] = Buffer{true, true, loop, volume, fileName};
    played.emplace_back(slot, buffers[slot]);
    return true;
  }
  bool Stop(int slot) override {
    if (failStop) return false;
    // The slot stays present and keeps its file; a slot outside 0 to 4 changes nothing yet still
    // reports success.
    if (valid(slot)) buffers[slot].playing = false;
    return true;
  }
  bool Release(int slot) override {
    if (valid(slot)) buffers[slot] = Buffer{};
    return true;
  }
  bool SetVolume(int slot, double volume) override {
    if (failVolume) return false;
    if (valid(slot)) buffers[slot].volume = volume;
    return true;
  }

 private:
  static bool valid(int slot) { return slot >= 0 && slot < 5; }
};

}  // namespace mj
