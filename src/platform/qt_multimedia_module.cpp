// The multimedia module (see multimedia_module.h): the sound device and the
// cameras over Qt Multimedia.
#include "platform/multimedia_module.h"
#include "platform/qt_sound_device.h"
#include "platform/qt_video_camera.h"


extern "C" Q_DECL_EXPORT mj::SoundDevice *mj_MakeSoundDevice() { return new mj::QtSoundDevice; }

extern "C" Q_DECL_EXPORT mj::VideoCamera *mj_MakeCamera(bool testPattern,
                                                        const std::function<std::int64_t()> &nowMs) {
  return mj::MakeVideoCamera(testPattern, testPattern ? QList<QCameraDevice>{} : mj::SystemCameras(QStringLiteral("/dev")),
                             nowMs)
      .release();
}
