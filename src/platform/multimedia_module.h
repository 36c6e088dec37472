// The sound device and the cameras are built as a module of their own
// (mj-multimedia.so beside the program) and loaded after the login frame:
// the multimedia libraries (audio server client, media framework, codecs)
// are then neither loaded nor relocated while the table starts. Without the
// module the client runs silent and without a camera.
#pragma once

#include "platform/sound_device.h"
#include "platform/video.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace mj {

// The module's entry points (extern "C"). The objects they return belong to
// the caller.
using MakeSoundDeviceFn = SoundDevice *(*)();
// The test pattern when testPattern is set, else the system's default
// camera, else a camera that captures nothing. nowMs: a monotonic clock.
using MakeCameraFn = VideoCamera *(*)(bool testPattern, const std::function<std::int64_t()> &nowMs);

inline constexpr char kMakeSoundDeviceSymbol[] = "mj_MakeSoundDevice";
inline constexpr char kMakeCameraSymbol[] = "mj_MakeCamera";

class MultimediaModule {
 public:
  // path: the module's file; DefaultPath() is the program folder's.
  explicit MultimediaModule(QString path) : path_(std::move(path)) {}
  static QString DefaultPath();

  // Loads the module on the first call; false (logged once) when it cannot
  // be loaded.
  bool Load();
  // Null when the module is missing.
  std::unique_ptr<SoundDevice> MakeSoundDevice();
  // A NullVideoCamera when the module is missing.
  std::unique_ptr<VideoCamera> MakeCamera(bool testPattern, const std::function<std::int64_t()> &nowMs);

 private:
  QString path_;
  bool tried_ = false;
  MakeSoundDeviceFn makeSound_ = nullptr;
  MakeCameraFn makeCamera_ = nullptr;
};

}  // namespace mj
