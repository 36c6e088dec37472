// The sound device and the cameras come from the multimedia module, loaded
// once the table has logged in. The sound device is made when it is opened
// and acts as a closed device until then; without the module (missing, not a
// library, a library without the entry points) the client gets no sound
// device, a camera that captures nothing, and one warning.
#include "support/test_paths.h"
#include "platform/lazy_sound_device.h"
#include "platform/multimedia_module.h"
#include "support/fake_sound_device.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace mj {
namespace {

QStringList gWarnings;

void RecordWarning(QtMsgType type, const QMessageLogContext &, const QString &text) {
  if (type == QtWarningMsg) gWarnings << text;
}

struct WarningRecorder {
  WarningRecorder() {
    gWarnings.clear();
    previous = qInstallMessageHandler(RecordWarning);
  }
  ~WarningRecorder() { qInstallMessageHandler(previous); }
  QtMessageHandler previous;
};

TEST(LazySoundDevice, ActsAsAClosedDeviceUntilOpenedThenForwardsToTheDeviceItMade) {
  FakeSoundDevice *fake = nullptr;
  int made = 0;
  LazySoundDevice device([&] {
    ++made;
    auto d = std::make_unique<FakeSoundDevice>();
    d->files.insert(QStringLiteral("a.wav"));
    fake = d.get();
    return d;
  });
  EXPECT_FALSE(device.Play(0, QStringLiteral("a.wav"), false, 1.0));
  EXPECT_FALSE(device.HasBuffer(0));
  EXPECT_TRUE(device.Stop(0));
  EXPECT_TRUE(device.Release(0));
  EXPECT_TRUE(device.SetVolume(0, 0.5));
  EXPECT_EQ(made, 0);

  ASSERT_TRUE(device.Open());
  ASSERT_TRUE(device.Open());
  EXPECT_EQ(made, 1);
  ASSERT_TRUE(device.Play(2, QStringLiteral("a.wav"), true, 0.25));
  EXPECT_TRUE(device.HasBuffer(2));
  EXPECT_TRUE(fake->buffers[2].loop);
  EXPECT_TRUE(device.SetVolume(2, 0.5));
  EXPECT_DOUBLE_EQ(fake->buffers[2].volume, 0.5);
  fake->failStop = true;
  EXPECT_FALSE(device.Stop(2));
  EXPECT_TRUE(device.Release(2));
  EXPECT_FALSE(fake->buffers[2].present);
}

TEST(LazySoundDevice, WithoutADeviceNothingPlays) {
  int made = 0;
  LazySoundDevice device([&] {
    ++made;
    return std::unique_ptr<SoundDevice>();
  });
  EXPECT_FALSE(device.Open());
  EXPECT_FALSE(device.made());
  EXPECT_FALSE(device.Play(0, QStringLiteral("a.wav"), false, 1.0));
  EXPECT_FALSE(device.HasBuffer(0));
  EXPECT_TRUE(device.Stop(0));
  EXPECT_TRUE(device.SetVolume(0, 1.0));
}

TEST(MultimediaModule, WithoutTheModuleGivesNoSoundNoCameraAndOneWarning) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString notALibrary = dir.filePath(QStringLiteral("mj-multimedia.so"));
  QFile file(notALibrary);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a library");
  file.close();
  const QString paths[] = {dir.filePath(QStringLiteral("missing.so")), notALibrary,
                           mj::test::BuiltFile(QStringLiteral("props_plugin"))};
  for (const QString &path : paths) {
    SCOPED_TRACE(path.toStdString());
    WarningRecorder warnings;
    MultimediaModule module(path);
    EXPECT_FALSE(module.Load());
    EXPECT_EQ(module.MakeSoundDevice(), nullptr);
    auto camera = module.MakeCamera(true, [] { return std::int64_t{0}; });
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->OpenCapture(), 0);
    EXPECT_EQ(camera->FormatInfo(), QByteArray());
    ASSERT_EQ(gWarnings.size(), 1) << gWarnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(gWarnings[0].contains(QStringLiteral("no sound and no camera")));
  }
}

TEST(MultimediaModule, MakesTheSoundDeviceAndTheCamerasFromTheModule) {
  MultimediaModule module(mj::test::BuiltFile(QStringLiteral("multimedia_module")));
  ASSERT_TRUE(module.Load());
  auto sound = module.MakeSoundDevice();
  ASSERT_NE(sound, nullptr);
  // A file that is not there is never played, with or without an output.
  sound->Open();
  EXPECT_FALSE(sound->Play(0, QStringLiteral("/nonexistent/a.wav"), false, 1.0));
  EXPECT_FALSE(sound->HasBuffer(0));

  auto pattern = module.MakeCamera(true, [] { return std::int64_t{0}; });
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->FormatInfo(), QByteArrayLiteral("BMP 160x120x24"));
  EXPECT_EQ(pattern->OpenCapture(), 0);
  pattern->CloseCamera();
}

}  // namespace
}  // namespace mj
