// The sound device over QSoundEffect: one effect object per slot, played as
// soon as its file has loaded (loading is asynchronous).
#pragma once

#include "platform/sound_device.h"

#include <QObject>
#include <QPointer>
#include <array>

class QSoundEffect;

namespace mj {

class QtSoundDevice : public QObject, public SoundDevice {
  Q_OBJECT
 public:
  explicit QtSoundDevice(QObject *parent = nullptr);
  ~QtSoundDevice() override;

  bool Open() override;
  bool HasBuffer(int slot) const override;
  bool Play(int slot, const QString &fileName, bool loop, double volume) override;
  bool Stop(int slot) override;
  bool Release(int slot) override;
  bool SetVolume(int slot, double volume) override;

 private:
  struct Slot {
    QPointer<QSoundEffect> effect;
    bool wantPlay = false;
  };
  static bool valid(int slot) { return slot >= 0 && slot < 5; }

  bool open_ = false;
  std::array<Slot, 5> slots_;
};

}  // namespace mj
