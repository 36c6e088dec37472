// The sound, voice and video settings window's rules: five switches that
// take effect at once, OK that keeps them and Cancel that undoes every
// switch among the first four clicked an odd number of times since the
// window was last closed.
#pragma once

#include "media/sound.h"
#include "platform/props_plugin.h"
#include "platform/video.h"

#include <QString>
#include <array>
#include <cstdint>

namespace mj {

struct ClientData;

constexpr int kSettingSwitches = 5;
// The switches' pictures: each shows what a click selects.
namespace setting_pic {
constexpr int kOk = 130, kCancel = 132;
constexpr int kOff = 134;       // 关闭: the feature is on
constexpr int kOn = 135;        // 开启: the feature is off
constexpr int kMandarin = 136;  // 普通话: the dialect is on
constexpr int kDialect = 137;   // the local dialect: Mandarin is on
}  // namespace setting_pic

inline const QString kVoiceLangDialect = QStringLiteral("00");
inline const QString kVoiceLangMandarin = QStringLiteral("27");
inline const QString kMaleDialectVoiceKind = QStringLiteral("30");

// The video panes on the table that the video switch shows and hides.
class VideoPanesView {
 public:
  virtual ~VideoPanesView() = default;
  // The own camera over the own avatar (the avatar hidden and disabled).
  virtual void OwnVideoOn() = 0;
  virtual bool OwnVideoShown() = 0;
  // The own camera and its tip hidden, the avatar back in front; with
  // avatarHidden (the props plug-in shows it) the avatar hidden again.
  virtual void OwnVideoOff(bool avatarHidden) = 0;
  // Seat k (1-3): its video icon shows (video offered), its pane shows.
  virtual bool SeatIconShown(int k) = 0;
  virtual bool SeatPaneShown(int k) = 0;
  virtual void SeatVideoOn(int k) = 0;
  virtual void SeatVideoOff(int k, bool avatarHidden) = 0;
  // The enlarged video windows that are open are hidden.
  virtual void HideVideoWindows() = 0;
};

// What the switches reach.
struct SettingsPorts {
  SoundOutput *sound = nullptr;  // required
  PropsPort *props = nullptr;  // may be null: no plug-in
  VideoTransport *peers = nullptr;
  VideoCamera *camera = nullptr;
  VideoPanesView *panes = nullptr;
  QString videoSettingPath;  // vidiosetting.ini
};

// The window's marks, kept while it is hidden.
struct SettingsState {
  std::array<std::int16_t, kSettingSwitches> SwitchPressed{};
  std::array<int, kSettingSwitches> picture{};
};

// The window's load: marks cleared; switches 0-2 show their feature's
// state (关闭 while on, 开启 while off), 3 the language, 4 the video.
void LoadSettings(SettingsState &st, const ClientData &d, const SoundOutput &sound);

// A click on switch i (0-4).
void SwitchClick(SettingsState &st, ClientData &d, int i, SettingsPorts &ports);

// OK (cancel false) or Cancel: Cancel reverses the marked switches 0-3 (the
// plug-in is not told); both clear their marks. The video switch is never
// undone and keeps its mark.
void CloseSettings(SettingsState &st, ClientData &d, bool cancel, SettingsPorts &ports);

// The voice language of all four seats flips (the own seat's code decides
// the direction); the men's voice kinds follow. Returns the picture.
int FlipVoiceLanguage(ClientData &d);

}  // namespace mj
