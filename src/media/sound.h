// Sound output rules: one wave buffer shared by the music loop and every game
// sound, and four effect channels for voice phrases.
#pragma once

#include "platform/sound_device.h"

#include <QString>
#include <array>
#include <cstdint>

namespace mj {

// Volume in hundredths of a decibel (0 = full, -3000 = -30 dB) as a linear
// factor for the device: 10^(hundredths / 2000).
double LinearVolume(int hundredthsDb);

// The voice file <soundDir><code>.wav. The code (for example "v0001120010")
// may hold only ASCII letters and digits; any other code gives an empty
// path, which plays nothing.
QString VoiceFilePath(const QString &soundDir, const QString &code);

class SoundOutput {
 public:
  static constexpr int kWaveSlot = 0;
  static constexpr int kEffectChannels = 4;
  static constexpr int kEffectHundredthsDb = -800;

  explicit SoundOutput(SoundDevice &device) : device_(device) {}

  // Switches: -1 on, 0 off. Callers play sounds only while SoundOn is -1.
  std::int16_t SoundOn = -1;
  std::int16_t MusicOn = -1;
  std::int16_t SoundSwitch2 = -1;
  std::array<QString, 101> SoundFile;
  QString SoundDir;  // ends with '/'

  // Sets SoundFile entries 1-6 and 8 and SoundDir below programDir.
  void InitSoundFiles(const QString &programDir);
  // Opens the output device; with none, sound is off.
  void InitSound();
  // Replaces the wave buffer by the file and plays it (forever when looping).
  void PlayWave(const QString &fileName, bool looping);
  // Stops and rewinds the wave buffer, if there is one.
  void StopWave();
  // 0..3000 sets the wave buffer to v - 3000 hundredths of a decibel; any
  // other value changes nothing.
  void SetWaveVolume(int v);
  // Plays the file once on effect channel 0-3 at -8 dB; other channels do
  // nothing. Never changes SoundOn.
  void PlayEffect(const QString &fileName, int channel);
  // Nothing plays music segments: the music loop is stopped by StopWave.
  void StopMusic() {}

  // The start-up: every switch on, the files below programDir, then the
  // device opened and the music loop (SoundFile(1)) started at full wave
  // volume; with no device sound is off and nothing plays.
  void StartUp(const QString &programDir);
  // The start-up in two steps, so that the device, slow to open, can wait
  // until the table is on screen: the switches and files, then the device
  // and the music (only while SoundOn is still -1). Until the device is
  // open nothing plays.
  void StartFiles(const QString &programDir);
  void OpenDevice();
  // A game sound: SoundFile(i) once in the wave buffer at the wave volume
  // 3000, only while SoundOn is -1; an index outside SoundFile plays nothing.
  void PlayGameSound(int i);

 private:
  SoundDevice &device_;
};

}  // namespace mj
