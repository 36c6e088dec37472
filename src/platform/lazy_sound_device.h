// The sound device made when it is opened. The sound back end loads the
// multimedia libraries, which neither the table's first paint nor the login
// frame needs: the client opens the device once it has logged in. Until
// then, and for good when no device can be made, nothing plays: Play fails
// like a closed device's, the other calls have nothing to act on.
#pragma once

#include "platform/sound_device.h"

#include <functional>
#include <memory>

namespace mj {

class LazySoundDevice : public SoundDevice {
 public:
  // make: the real device, or null when there is none.
  explicit LazySoundDevice(std::function<std::unique_ptr<SoundDevice>()> make) : make_(std::move(make)) {}

  bool made() const { return device_ != nullptr; }

  bool Open() override {
    if (!device_ && make_) device_ = make_();
    return device_ && device_->Open();
  }
  bool HasBuffer(int slot) const override { return device_ && device_->HasBuffer(slot); }
  bool Play(int slot, const QString &fileName, bool loop, double volume) override {
    return device_ && device_->Play(slot, fileName, loop, volume);
  }
  bool Stop(int slot) override { return !device_ || device_->Stop(slot); }
  bool Release(int slot) override { return !device_ || device_->Release(slot); }
  bool SetVolume(int slot, double volume) override { return !device_ || device_->SetVolume(slot, volume); }

 private:
  std::function<std::unique_ptr<SoundDevice>()> make_;
  std::unique_ptr<SoundDevice> device_;
};

}  // namespace mj
