/*
 * Plays one sound file per slot, with loading and starting kept apart. Play puts a new effect into
 * the slot and sets wantPlay; whichever sees the effect Ready first, the status handler or Play
 * itself, clears the flag and starts it, so it starts once. Play needs an Open that found an audio
 * output.
 */
#include "platform/qt_sound_device.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

Q_LOGGING_CATEGORY(lcSoundDevice, "mj.platform.sound")

namespace mj {

QtSoundDevice::QtSoundDevice(QObject *parent) : QObject(parent) {}

QtSoundDevice::~QtSoundDevice() {
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) Release(i);
}

bool QtSoundDevice::Open() {
  open_ = !QMediaDevices::audioOutputs().isEmpty();
  return open_;
}

bool QtSoundDevice::HasBuffer(int slot) const { return valid(slot) && slots_[slot].effect; }

bool QtSoundDevice::Play(int slot, const QString &fileName, bool loop, double volume) {
  // Checked before Release, so a refused call leaves the slot's current sound alone. True below
  // means only that loading began; a file that cannot be decoded is just logged later.
  if (!open_ || !valid(slot) || !QFileInfo(fileName).isFile()) return false;
  Release(slot);
  auto *effect = new QSoundEffect(this);
  Slot &s = slots_[slot];
  s.effect = effect;
  s.wantPlay = true;
  effect->setLoopCount(loop ? QSoundEffect::Infinite : 1);
  effect->setVolume(static_cast<float>(volume));
  connect(effect, &QSoundEffect::statusChanged, this, [this, slot, effect] {
    Slot &cur = slots_[slot];
    // A released effect lives until the event loop deletes it and may still signal; it must not
    // touch its successor's flag.
    if (cur.effect != effect) return;
    if (effect->status() == QSoundEffect::Error) {
      qCDebug(lcSoundDevice) << "cannot play" << effect->source();
      cur.wantPlay = false;
    } else if (effect->status() == QSoundEffect::Ready && cur.wantPlay) {
      cur.wantPlay = false;
      effect->play();
    }
  });
  effect->setSource(QUrl::fromLocalFile(fileName));
  if (effect->status() == QSoundEffect::Ready && s.wantPlay) {
    s.wantPlay = false;
    effect->play();
  }
  return true;
}

bool QtSoundDevice::Stop(int slot) {
  if (!HasBuffer(slot)) return true;
  slots_[slot].wantPlay = false;
  slots_[slot].effect->stop();
  return true;
}

bool QtSoundDevice::Release(int slot) {
  if (!HasBuffer(slot)) return true;
  Slot &s = slots_[slot];
  s.wantPlay = false;
  s.effect->stop();
  // Deferred, so an effect can be released while one of its own signals is being handled.
  s.effect->deleteLater();
  s.effect = nullptr;
  return true;
}

bool QtSoundDevice::SetVolume(int slot, double volume) {
  if (!HasBuffer(slot)) return true;
  slots_[slot].effect->setVolume(static_cast<float>(volume));
  return true;
}

}  // namespace mj
