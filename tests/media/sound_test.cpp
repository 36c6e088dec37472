/*
 * Runs SoundOutput against a fake device that records what was played, so each test reads the
 * outcome from the device's buffers and from SoundOn, which is -1 for on and 0 for off. One slot,
 * the wave slot, is shared by music, game sounds and voice files, so a new sound there replaces
 * the previous one. The slots after it are effect channels that leave the music alone. Paths must
 * be set before anything plays, and the device is opened after that.
 */
#include "media/sound.h"
#include "support/fake_sound_device.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mj {
namespace {

class SoundTest : public ::testing::Test {
 protected:
  // The fake device gets just the files listed here: entries 1 to 6 and two voice files. Playing
  // any other path, such as entry 8 or v99.wav, meets a missing file.
  void SetUp() override {
    sound.InitSoundFiles(QStringLiteral("/opt/mj/bin"));
    for (int i : {1, 2, 3, 4, 5, 6}) device.files.insert(sound.SoundFile[i]);
    device.files.insert(sound.SoundDir + QStringLiteral("v00011200103.wav"));
    device.files.insert(sound.SoundDir + QStringLiteral("v00011200104.wav"));
  }
  // The start-up sequence.
  void StartUp() {
    // SoundOn is tested after InitSound because a device without output turns it to 0, and the
    // three calls below are then skipped.
    sound.InitSound();
    if (sound.SoundOn == -1) {
      sound.StopWave();
      sound.PlayWave(sound.SoundFile[1], true);
      // 3000 is the top of the volume range and means no attenuation, a linear volume of 1.0.
      sound.SetWaveVolume(3000);
    }
  }
  const FakeSoundDevice::Buffer &wave() const { return device.buffers[SoundOutput::kWaveSlot]; }
  // Effect channel c lives c + 1 slots after the wave slot, so channel 0 is the slot directly
  // behind it.
  const FakeSoundDevice::Buffer &channel(int c) const { return device.buffers[SoundOutput::kWaveSlot + 1 + c]; }

  // The device is declared before the sound output because members are constructed in order and
  // the output takes the device in its constructor.
  FakeSoundDevice device;
  SoundOutput sound{device};
};

TEST_F(SoundTest, FilesAndFolders) {
  EXPECT_EQ(sound.SoundFile[1], "/opt/mj/common/music/majiang.wav");
  EXPECT_EQ(sound.SoundFile[6], "/opt/mj/common/music/tishi.wav");
  EXPECT_EQ(sound.SoundFile[8], "/opt/mj/common/music/lianlai.wav");
  // Entries 0 and 7 have no file and stay empty.
  EXPECT_TRUE(sound.SoundFile[7].isEmpty());
  EXPECT_TRUE(sound.SoundFile[0].isEmpty());
  EXPECT_EQ(sound.SoundDir, "/opt/mj/common/yqmj/");
}

TEST_F(SoundTest, StartUpPlaysTheMusicLoop) {
  StartUp();
  EXPECT_EQ(sound.SoundOn, -1);
  EXPECT_TRUE(wave().playing);
  EXPECT_TRUE(wave().loop);
  EXPECT_EQ(wave().file, sound.SoundFile[1]);
  EXPECT_DOUBLE_EQ(wave().volume, 1.0);
}

TEST_F(SoundTest, NoDeviceMeansSoundOff) {
  device.hasOutput = false;
  StartUp();
  EXPECT_EQ(sound.SoundOn, 0);
  EXPECT_FALSE(wave().present);
}

TEST_F(SoundTest, SharedBufferEndsTheMusic) {
  StartUp();
  // The effect takes over the music's slot, so the loop flag goes with the music and nothing
  // restarts it afterwards.
  sound.PlayWave(sound.SoundFile[2], false);
  EXPECT_EQ(wave().file, sound.SoundFile[2]);
  EXPECT_FALSE(wave().loop);
  // A missing voice file costs the music but nothing else.
  sound.PlayWave(sound.SoundDir + QStringLiteral("v99.wav"), false);
  EXPECT_FALSE(wave().present);
  EXPECT_EQ(sound.SoundOn, -1);
}

TEST_F(SoundTest, WaveVolumeBounds) {
  sound.SetWaveVolume(1500);  // no buffer yet: nothing, SoundOn kept
  EXPECT_EQ(sound.SoundOn, -1);
  StartUp();
  sound.SetWaveVolume(2000);
  // The setting minus 3000 is the attenuation in hundredths of a decibel: 2000 gives -1000, and
  // 10^(-1000/2000) is 10^-0.5, about 0.316.
  const double before = wave().volume;
  EXPECT_NEAR(before, std::pow(10.0, -0.5), 1e-12);
  // 3001 and -1 lie just outside the range 0 to 3000. They are ignored, not clamped, so the volume
  // stays at the value saved above.
  sound.SetWaveVolume(3001);
  sound.SetWaveVolume(-1);
  EXPECT_DOUBLE_EQ(wave().volume, before);
  sound.SetWaveVolume(0);
  EXPECT_NEAR(wave().volume, LinearVolume(-3000), 1e-12);
  sound.SetWaveVolume(3000);
  EXPECT_DOUBLE_EQ(wave().volume, 1.0);
}

TEST_F(SoundTest, DeviceErrorsSwitchSoundOff) {
  StartUp();
  device.failVolume = true;
  sound.SetWaveVolume(100);
  EXPECT_EQ(sound.SoundOn, 0);
  // SoundOn is set back to -1 before each further step, so that the 0 checked next comes from that
  // step and not from the one before.
  sound.SoundOn = -1;
  device.failStop = true;
  sound.StopWave();
  EXPECT_EQ(sound.SoundOn, 0);
  sound.SoundOn = -1;
  sound.PlayWave(sound.SoundFile[3], false);
  EXPECT_EQ(sound.SoundOn, 0);
}

TEST_F(SoundTest, EffectChannelsAreIndependent) {
  StartUp();
  const QString a = sound.SoundDir + QStringLiteral("v00011200103.wav");
  const QString b = sound.SoundDir + QStringLiteral("v00011200104.wav");
  sound.PlayEffect(a, 0);
  EXPECT_TRUE(wave().playing) << "a phrase does not interrupt the music";
  EXPECT_EQ(channel(0).file, a);
  // Effects play at a fixed -800 hundredths of a decibel: 10^(-800/2000) is 10^-0.4, about 0.398,
  // which keeps them below music at 1.0.
  EXPECT_NEAR(channel(0).volume, std::pow(10.0, -0.4), 1e-12);
  EXPECT_FALSE(channel(0).loop);
  sound.PlayEffect(a, 1);
  sound.PlayEffect(b, 1);
  EXPECT_EQ(channel(1).file, b) << "a new phrase cuts the previous one";
  EXPECT_EQ(channel(0).file, a);
  // Channels 4 and -1 are out of range. The count of play calls is compared because a rejected
  // channel has no buffer to look at.
  const int calls = device.playCalls;
  sound.PlayEffect(a, 4);
  sound.PlayEffect(a, -1);
  EXPECT_EQ(device.playCalls, calls);
  device.failStop = true;
  sound.PlayEffect(a, 2);
  EXPECT_EQ(sound.SoundOn, -1) << "effects never switch sound off";
}

TEST_F(SoundTest, StartUpSwitchesOnAndStartsTheMusicLoop) {
  // The three switches start at 0 so that the -1 values below can only come from StartUp.
  sound.SoundOn = 0;
  sound.MusicOn = 0;
  sound.SoundSwitch2 = 0;
  sound.StartUp(QStringLiteral("/opt/mj/bin"));
  EXPECT_EQ(sound.SoundOn, -1);
  EXPECT_EQ(sound.MusicOn, -1);
  EXPECT_EQ(sound.SoundSwitch2, -1);
  EXPECT_EQ(sound.SoundDir, "/opt/mj/common/yqmj/");
  EXPECT_TRUE(wave().playing && wave().loop);
  EXPECT_EQ(wave().file, sound.SoundFile[1]);
}

TEST_F(SoundTest, StartUpWithoutADeviceLeavesSoundOff) {
  device.hasOutput = false;
  sound.StartUp(QStringLiteral("/opt/mj/bin"));
  EXPECT_EQ(sound.SoundOn, 0);
  EXPECT_FALSE(wave().present);
  // Entry 2 exists in the fake device, so only the switched-off sound keeps it from playing.
  sound.PlayGameSound(2);
  EXPECT_FALSE(wave().present) << "no game sound while sound is off";
}

TEST_F(SoundTest, StartUpInTwoStepsOpensTheDeviceOnlyInTheSecond) {
  // StartFiles sets the switch and the paths without touching the device; OpenDevice then starts
  // the music. Between the two a caller can still turn sound off, as the next test does.
  sound.SoundOn = 0;
  sound.StartFiles(QStringLiteral("/opt/mj/bin"));
  EXPECT_EQ(sound.SoundOn, -1);
  EXPECT_EQ(sound.SoundFile[1], "/opt/mj/common/music/majiang.wav");
  EXPECT_EQ(device.playCalls, 0);
  EXPECT_FALSE(wave().present);
  sound.OpenDevice();
  EXPECT_TRUE(wave().playing && wave().loop);
  EXPECT_EQ(wave().file, sound.SoundFile[1]);
  EXPECT_DOUBLE_EQ(wave().volume, 1.0);
}

TEST_F(SoundTest, SoundSwitchedOffBeforeTheDeviceOpensStartsNoMusic) {
  sound.StartFiles(QStringLiteral("/opt/mj/bin"));
  sound.SoundOn = 0;
  sound.OpenDevice();
  EXPECT_FALSE(wave().present);
  EXPECT_EQ(device.playCalls, 0);
}

TEST_F(SoundTest, GameSoundsReplaceTheMusicOnceAtFullVolume) {
  sound.StartUp(QStringLiteral("/opt/mj/bin"));
  // 1000 gives -2000 hundredths of a decibel, a linear volume of 0.1. Without this quieter setting
  // the 1.0 expected below would not show that a game sound resets the volume.
  sound.SetWaveVolume(1000);
  sound.PlayGameSound(6);
  EXPECT_EQ(wave().file, sound.SoundFile[6]);
  EXPECT_FALSE(wave().loop);
  EXPECT_DOUBLE_EQ(wave().volume, 1.0);
  const int calls = device.playCalls;
  // The indexes directly before the first entry and directly after the last one are both ignored.
  for (int i : {-1, static_cast<int>(sound.SoundFile.size())}) sound.PlayGameSound(i);
  EXPECT_EQ(device.playCalls, calls);
  EXPECT_EQ(wave().file, sound.SoundFile[6]);
  sound.SoundOn = 0;
  sound.PlayGameSound(2);
  EXPECT_EQ(wave().file, sound.SoundFile[6]) << "switched off: nothing plays";
}

TEST(SoundRules, LinearVolume) {
  // The rule is 10^(v/2000): 0 gives 1.0, -2000 gives 0.1 and -800 gives about 0.398.
  EXPECT_DOUBLE_EQ(LinearVolume(0), 1.0);
  EXPECT_NEAR(LinearVolume(-2000), 0.1, 1e-12);
  EXPECT_NEAR(LinearVolume(-800), 0.398107, 1e-6);
}

TEST(SoundRules, VoiceFileNames) {
  const QString dir = QStringLiteral("/x/common/yqmj/");
  EXPECT_EQ(VoiceFilePath(dir, QStringLiteral("v0001120010")), "/x/common/yqmj/v0001120010.wav");
  // A refused name yields an empty path. The list covers an empty name, path separators of both
  // kinds, a blank, dots and a non-ASCII letter; the last entry fails because the suffix is added
  // by the function and a dot is not accepted in the name.
  for (const char *bad : {"", "v00/../../etc", "v00 1", "v0\\1", "v..", "v\xE4\xB8\xAD", "v01.wav"}) {
    EXPECT_TRUE(VoiceFilePath(dir, QString::fromUtf8(bad)).isEmpty()) << bad;
  }
}

}  // namespace
}  // namespace mj
