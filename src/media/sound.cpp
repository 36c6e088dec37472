/*
 * Builds sound file paths and drives the device through numbered slots: slot 0 for music and game
 * sounds, slots 1-4 for effects. SoundOn is the shared switch, set to 0 when the device fails to
 * open or a wave buffer operation fails. StartFiles must run before OpenDevice, which plays
 * SoundFile[1].
 */
#include "media/sound.h"

#include <QDir>
#include <QLoggingCategory>
#include <cmath>

Q_LOGGING_CATEGORY(lcSound, "mj.media.sound")

namespace mj {

double LinearVolume(int hundredthsDb) { return std::pow(10.0, hundredthsDb / 2000.0); }

QString VoiceFilePath(const QString &soundDir, const QString &code) {
  // Letters and digits only, so a code cannot contain a separator or dots that lead out of
  // soundDir.
  if (code.isEmpty()) return {};
  for (QChar c : code) {
    const char16_t u = c.unicode();
    const bool ok = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    if (!ok) return {};
  }
  return soundDir + code + QStringLiteral(".wav");
}

void SoundOutput::InitSoundFiles(const QString &programDir) {
  // cleanPath drops a trailing slash, so it is added again for the names appended to it.
  const QString music = QDir::cleanPath(programDir + QStringLiteral("/../common/music")) + u'/';
  SoundFile[1] = music + QStringLiteral("majiang.wav");
  SoundFile[2] = music + QStringLiteral("dapai.wav");
  SoundFile[3] = music + QStringLiteral("qupai.wav");
  SoundFile[4] = music + QStringLiteral("xipai.wav");
  SoundFile[5] = music + QStringLiteral("zhise.wav");
  SoundFile[6] = music + QStringLiteral("tishi.wav");
  SoundFile[8] = music + QStringLiteral("lianlai.wav");
  SoundDir = QDir::cleanPath(programDir + QStringLiteral("/../common/yqmj")) + u'/';
}

void SoundOutput::InitSound() {
  if (!device_.Open()) {
    qCInfo(lcSound) << "no sound output device: sound off";
    SoundOn = 0;
  }
}

void SoundOutput::PlayWave(const QString &fileName, bool looping) {
  // The old buffer has to go first because the slot is shared: a game sound therefore ends the
  // music loop. An empty name just clears the slot.
  if (device_.HasBuffer(kWaveSlot)) {
    if (!device_.Stop(kWaveSlot) || !device_.Release(kWaveSlot)) {
      qCWarning(lcSound) << "wave buffer could not be released: sound off";
      SoundOn = 0;
      return;
    }
  }
  if (fileName.isEmpty()) return;
  if (!device_.Play(kWaveSlot, fileName, looping, 1.0)) {
    qCDebug(lcSound) << "wave not played:" << fileName;
  }
}

void SoundOutput::StopWave() {
  if (device_.HasBuffer(kWaveSlot) && !device_.Stop(kWaveSlot)) SoundOn = 0;
}

void SoundOutput::SetWaveVolume(int v) {
  if (!device_.HasBuffer(kWaveSlot) || v < 0 || v > 3000) return;
  // 3000 becomes factor 1.0, and 0 becomes 10^-1.5, about 0.032.
  if (!device_.SetVolume(kWaveSlot, LinearVolume(v - 3000))) SoundOn = 0;
}

void SoundOutput::PlayEffect(const QString &fileName, int channel) {
  if (channel < 0 || channel >= kEffectChannels) return;
  const int slot = kWaveSlot + 1 + channel;
  if (device_.HasBuffer(slot)) {
    // Results are ignored here, so a failing effect leaves SoundOn alone.
    device_.Stop(slot);
    device_.Release(slot);
  }
  if (fileName.isEmpty()) return;
  device_.Play(slot, fileName, false, LinearVolume(kEffectHundredthsDb));
}

void SoundOutput::StartUp(const QString &programDir) {
  StartFiles(programDir);
  OpenDevice();
}

void SoundOutput::StartFiles(const QString &programDir) {
  SoundOn = -1;
  MusicOn = -1;
  SoundSwitch2 = -1;
  InitSoundFiles(programDir);
}

void SoundOutput::OpenDevice() {
  if (SoundOn == -1) {
    InitSound();
    StopWave();
    PlayWave(SoundFile[1], true);
    // Must follow PlayWave, since the volume is only set on an existing buffer.
    SetWaveVolume(3000);
  }
}

void SoundOutput::PlayGameSound(int i) {
  if (SoundOn != -1 || i < 0 || i >= static_cast<int>(SoundFile.size())) return;
  // Entries never filled, such as 0 and 7, are empty names and only silence the slot.
  PlayWave(SoundFile[static_cast<std::size_t>(i)], false);
  SetWaveVolume(3000);
}

}  // namespace mj
