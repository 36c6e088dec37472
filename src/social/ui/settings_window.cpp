/*
 * Turns clicks on the switches and the two bottom buttons into calls to SwitchClick and
 * CloseSettings, which work on one shared state_. After each call ShowPictures redraws the
 * switches from that state. Settings are loaded in the constructor alone, and closing hides the
 * window, so a window shown again carries on from the state the last close left.
 */
#include "social/ui/settings_window.h"

namespace mj {

namespace {
// The first four rows are 56 pixels apart and the last 48, so the tops need a table instead of a
// step.
constexpr int kLabelTops[kSettingSwitches] = {40, 96, 152, 208, 256};
}  // namespace

SettingsWindow::SettingsWindow(ClientData &data, SettingsPorts ports, PictureSource &pictures, QWidget *parent)
    : SideWindow(ChromeFrom(pictures), QStringLiteral("VosSetBg"), true, parent),
      data_(data),
      ports_(std::move(ports)),
      pictures_(pictures) {
  setObjectName(QStringLiteral("VosSet"));
  setWindowTitle(QStringLiteral("音效设置"));
  setFixedSize(kSize);
  for (int i = 0; i < kSettingSwitches; ++i) {
    auto *label = new QLabel(this);
    label->setGeometry(16, kLabelTops[i], 91, 35);
    label->setScaledContents(true);
    label->setPixmap(pictures.Named(QStringLiteral("VosLabel%1").arg(i)));
    labels_[static_cast<std::size_t>(i)] = label;
    auto *sw = new PictureButton(this);
    sw->setGeometry(label->x() + label->width() + 20, label->y() + 3, 65, 30);
    sw->onClick = [this, i] { Command2_Click(i); };
    switches_[static_cast<std::size_t>(i)] = sw;
  }
  ok_ = new PictureButton(this, QStringLiteral("确定"));
  ok_->setGeometry(28, 320, 65, 30);
  ok_->SetPicture(pictures.Picture(setting_pic::kOk));
  cancel_ = new PictureButton(this, QStringLiteral("取消"));
  cancel_->setGeometry(28 + qRound(1.4 * 65), 320, 65, 30);
  cancel_->SetPicture(pictures.Picture(setting_pic::kCancel));
  ok_->onClick = [this] { Command1_Click(0); };
  cancel_->onClick = [this] { Command1_Click(1); };
  // Without a sound port nothing is loaded and the switches show state_ as it was constructed.
  if (ports_.sound != nullptr) LoadSettings(state_, data_, *ports_.sound);
  ShowPictures();
}

void SettingsWindow::ShowPictures() {
  for (int i = 0; i < kSettingSwitches; ++i) {
    switches_[static_cast<std::size_t>(i)]->SetPicture(pictures_.Picture(state_.picture[static_cast<std::size_t>(i)]));
  }
}

void SettingsWindow::Command2_Click(int index) {
  SwitchClick(state_, data_, index, ports_);
  ShowPictures();
}

void SettingsWindow::Command1_Click(int index) {
  hide();
  // Index 1 is Cancel and passes true, OK passes false. The pictures are redrawn afterwards
  // because CloseSettings may change the state.
  CloseSettings(state_, data_, index == 1, ports_);
  ShowPictures();
}

}  // namespace mj
