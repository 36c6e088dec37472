/*
 * Opens the sound device on the machine's own audio setup and checks that a missing file fails to
 * play and leaves its slot empty.
 */
#include "platform/qt_sound_device.h"

#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QMediaDevices>
#include <QTemporaryDir>

namespace mj {
namespace {

TEST(QtSoundDevice, FollowsTheOutputDevices) {
  QtSoundDevice device;
  // The expected result comes from the machine, so the test holds with or without an output.
  const bool hasOutput = !QMediaDevices::audioOutputs().isEmpty();
  EXPECT_EQ(device.Open(), hasOutput);
  QTemporaryDir dir;
  const QString missing = dir.filePath(QStringLiteral("missing.wav"));
  EXPECT_FALSE(device.Play(0, missing, true, 1.0));
  EXPECT_FALSE(device.HasBuffer(0));
  EXPECT_FALSE(device.Play(5, missing, false, 1.0));
  // Operations on empty slots are harmless.
  EXPECT_TRUE(device.Stop(3));
  EXPECT_TRUE(device.Release(3));
  EXPECT_TRUE(device.SetVolume(3, 0.5));
  EXPECT_FALSE(device.HasBuffer(-1));
}

}  // namespace
}  // namespace mj
