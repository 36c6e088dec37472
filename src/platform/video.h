// The video chat's camera as the table uses it. The null camera has no
// capture device; a real one comes with the video chat.
#pragma once

namespace mj {

class VideoCamera {
 public:
  virtual ~VideoCamera() = default;
  virtual void Start() = 0;
  // The component's four settings: two flags, a number, a flag.
  virtual void Configure(bool first, bool second, int number, bool third) = 0;
  // 0 when a capture device is present and usable.
  virtual int DeviceState() = 0;
  virtual void Stop() = 0;
};

class NullVideoCamera : public VideoCamera {
 public:
  void Start() override {}
  void Configure(bool, bool, int, bool) override {}
  int DeviceState() override { return -1; }
  void Stop() override {}
};

}  // namespace mj
