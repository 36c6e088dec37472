// The sound output device: numbered buffers, each holding one wave file.
// Slot 0 is the shared wave buffer (music and game sounds), slots 1-4 the
// four effect channels of voice phrases.
#pragma once

#include <QString>

namespace mj {

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;

  // Opens the default output; false when there is no output device.
  virtual bool Open() = 0;
  // True while the slot holds a buffer.
  virtual bool HasBuffer(int slot) const = 0;
  // Makes a new buffer for the wave file in the slot (which must be empty)
  // and plays it as soon as it is loaded, forever when loop is set, else
  // once, at the linear volume (0..1). False when no buffer could be made
  // (missing file, no device); the slot then stays empty.
  virtual bool Play(int slot, const QString &fileName, bool loop, double volume) = 0;
  // Stops the slot's buffer and rewinds it; false on a device error.
  virtual bool Stop(int slot) = 0;
  // Releases the slot's buffer; false on a device error.
  virtual bool Release(int slot) = 0;
  // Sets the slot's linear volume (0..1); false on a device error.
  virtual bool SetVolume(int slot, double volume) = 0;
};

}  // namespace mj
