// The sound, voice and video settings window VosSet: five labelled
// switches, OK and Cancel.
#pragma once

#include "session/ui/picture_button.h"
#include "session/ui/side_window.h"
#include "social/settings.h"
#include "social/ui/side_parts.h"

#include <QLabel>
#include <array>

namespace mj {

class SettingsWindow : public SideWindow {
  Q_OBJECT
 public:
  static constexpr QSize kSize{219, 364};

  // Loads once: the switches show the state they find.
  SettingsWindow(ClientData &data, SettingsPorts ports, PictureSource &pictures, QWidget *parent);

  void Command2_Click(int index);
  void Command1_Click(int index);
  const SettingsState &state() const { return state_; }
  PictureButton *Command2(int i) const { return i >= 0 && i < kSettingSwitches ? switches_[static_cast<std::size_t>(i)] : nullptr; }
  PictureButton *Command1(int i) const { return i == 0 ? ok_ : i == 1 ? cancel_ : nullptr; }
  QLabel *Image1(int i) const { return i >= 0 && i < kSettingSwitches ? labels_[static_cast<std::size_t>(i)] : nullptr; }

 private:
  void ShowPictures();

  ClientData &data_;
  SettingsPorts ports_;
  PictureSource &pictures_;
  SettingsState state_;
  std::array<QLabel *, kSettingSwitches> labels_{};
  std::array<PictureButton *, kSettingSwitches> switches_{};
  PictureButton *ok_ = nullptr;
  PictureButton *cancel_ = nullptr;
};

}  // namespace mj
