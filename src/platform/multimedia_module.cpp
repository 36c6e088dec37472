/*
 * Resolves two factory functions from a shared library on first need and hands what they make to
 * the caller as owning pointers; both makers go through Load, whose first outcome stands for the
 * object's life.
 */
#include "platform/multimedia_module.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMultimedia, "mj.platform.multimedia")

namespace mj {

// Needs a live QCoreApplication, which supplies the folder.
QString MultimediaModule::DefaultPath() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/mj-multimedia.so");
}

bool MultimediaModule::Load() {
  // Both pointers are set together, so testing one covers both; after a failure, later calls
  // return false without another attempt.
  if (tried_) return makeSound_ != nullptr;
  tried_ = true;
  // The library stays loaded for the process's life (QLibrary does not
  // unload it when it goes): the objects it made live on.
  QLibrary module(path_);
  // resolve loads the library itself and gives null when that fails, so the check below covers a
  // missing file as well as a missing symbol.
  auto makeSound = reinterpret_cast<MakeSoundDeviceFn>(module.resolve(kMakeSoundDeviceSymbol));
  auto makeCamera = reinterpret_cast<MakeCameraFn>(module.resolve(kMakeCameraSymbol));
  if (makeSound == nullptr || makeCamera == nullptr) {
    qCWarning(lcMultimedia) << "no sound and no camera: the multimedia module cannot be loaded:"
                            << module.errorString();
    return false;
  }
  makeSound_ = makeSound;
  makeCamera_ = makeCamera;
  return true;
}

std::unique_ptr<SoundDevice> MultimediaModule::MakeSoundDevice() {
  if (!Load()) return nullptr;
  return std::unique_ptr<SoundDevice>(makeSound_());
}

std::unique_ptr<VideoCamera> MultimediaModule::MakeCamera(bool testPattern,
                                                          const std::function<std::int64_t()> &nowMs) {
  // Unlike MakeSoundDevice, a failed load still yields an object here.
  if (!Load()) return std::make_unique<NullVideoCamera>();
  return std::unique_ptr<VideoCamera>(makeCamera_(testPattern, nowMs));
}

}  // namespace mj
