/*
 * Applies the settings window's switches to sound, voice and video the moment they are clicked.
 * SwitchClick marks the switch, then hands 0-3 to Flip and 4 to VideoSwitch; CloseSettings undoes
 * marked switches through the same Flip. SettingsState holds the marks and pictures, and
 * LoadSettings brings them in line with the current state before the window is used. Toggled flags
 * hold 0 for off and -1 for on, and any non-zero value reads as on.
 */
#include "social/settings.h"

#include "session/client_data.h"
#include "session/ini_file.h"
#include "session/regular_file.h"
#include "session/video_setting.h"
#include "social/video_chat.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSettings, "mj.social.settings")

namespace mj {

namespace {

constexpr int kMusicVolume = 3000;

int OnOffPicture(std::int16_t on) { return on != 0 ? setting_pic::kOff : setting_pic::kOn; }

void SetMusic(SoundOutput &sound, bool on) {
  sound.MusicOn = on ? -1 : 0;
  if (on) {
    sound.PlayWave(sound.SoundFile[1], true);
    sound.SetWaveVolume(kMusicVolume);
  } else {
    sound.StopWave();
  }
}

void Toggle(std::int16_t &flag) { flag = flag != 0 ? 0 : -1; }

bool PropsActive(const SettingsPorts &ports) { return ports.props != nullptr && ports.props->State() > 0; }

void WriteVideoValue(const SettingsPorts &ports, const QString &value) {
  classIniFile ini;
  ini.INIFileName(ports.videoSettingPath);
  ini.WriteIniKey(QStringLiteral("vidiosetting"), QStringLiteral("vidiovalue"), value);
}

// Returns the picture the switch is to show afterwards. The file's value and VideoOn change
// together once the file exists.
int VideoSwitch(ClientData &d, SettingsPorts &ports, int picture) {
  SessionState &s = d.session;
  const bool props = PropsActive(ports);
  if (!IsOwnRegularFile(ports.videoSettingPath)) {
    // First click without the file: it is made, holding "on"; nothing else.
    WriteVideoValue(ports, QStringLiteral("1"));
    qCInfo(lcSettings) << "the video setting file was created";
    // VideoOn has not changed, so the old picture still fits; the next click that finds the file
    // does the actual switching.
    return picture;
  }
  if (s.VideoOn == 0) {
    WriteVideoValue(ports, QStringLiteral("1"));
    s.VideoOn = -1;
    // VideoIniState keeps the login from being repeated. Switching off sets it back to 0, so the
    // next switch-on logs in again.
    if (!VideoLoginName(d).isEmpty() && s.VideoIniState == 0) {
      s.VideoIniState = -1;
      if (ports.peers != nullptr) LogInVideoTransport(*ports.peers, d.ServerIP, VideoLoginName(d));
    }
    if (d.table.VideoDevice) {
      if (ports.camera != nullptr) ports.camera->OpenCapture();  // opens the capture; the result is not used
      if (ports.panes != nullptr) ports.panes->OwnVideoOn();
      if (props) ports.props->rec_state(2, false, 0);
    }
    // Switching on goes by the seat's icon, meaning video is offered, while switching off goes by
    // the pane that is really shown. Seat 0, the own one, is handled apart in both directions.
    for (int k = 1; k <= 3; ++k) {
      if (ports.panes == nullptr || !ports.panes->SeatIconShown(k)) continue;
      ports.panes->SeatVideoOn(k);
      if (props) ports.props->rec_state(2, false, k);
    }
    return setting_pic::kOff;
  }
  WriteVideoValue(ports, QStringLiteral("0"));
  s.VideoOn = 0;
  if (d.table.VideoDevice && ports.panes != nullptr && ports.panes->OwnVideoShown()) {
    if (ports.camera != nullptr) ports.camera->StopCapture();
    ports.panes->OwnVideoOff(props);
    if (props) ports.props->rec_state(2, true, 0);
  }
  for (int k = 1; k <= 3; ++k) {
    if (ports.panes == nullptr || !ports.panes->SeatPaneShown(k)) continue;
    ports.panes->SeatVideoOff(k, props);
    if (props) ports.props->rec_state(2, true, k);
  }
  // From here on the steps run whether or not any pane was showing, so switching off also ends the
  // transport login.
  if (ports.panes != nullptr) ports.panes->HideVideoWindows();
  if (ports.peers != nullptr) ports.peers->Logout();
  d.commands.VideoReady = -1;
  s.VideoIniState = 0;
  return setting_pic::kOn;
}

// The switches 0-3 as a click and as Cancel's undo do them.
void Flip(SettingsState &st, ClientData &d, int i, SoundOutput &sound) {
  switch (i) {
    case 0:
      SetMusic(sound, sound.MusicOn == 0);
      st.picture[0] = OnOffPicture(sound.MusicOn);
      break;
    case 1:
      Toggle(sound.SoundSwitch2);
      st.picture[1] = OnOffPicture(sound.SoundSwitch2);
      break;
    case 2:
      Toggle(sound.SoundOn);
      st.picture[2] = OnOffPicture(sound.SoundOn);
      break;
    case 3:
      st.picture[3] = FlipVoiceLanguage(d);
      break;
    default:
      break;
  }
}

}  // namespace

int FlipVoiceLanguage(ClientData &d) {
  // The own seat decides for all four: from "00" every seat gets "27", from any other code every
  // seat gets "00". Seats that differed before therefore end up alike.
  const bool toMandarin = d.Detail[0].voiceLang == kVoiceLangDialect;
  for (std::size_t i = 0; i < 4; ++i) {
    UserDetail &u = d.Detail[i];
    u.voiceLang = toMandarin ? kVoiceLangMandarin : kVoiceLangDialect;
    // The seat's voice kind as its last profile gave it.
    if (u.sex == 1) u.voiceKind = toMandarin ? d.commands.SeatVoiceKind[i] : kMaleDialectVoiceKind;
  }
  return toMandarin ? setting_pic::kMandarin : setting_pic::kDialect;
}

void LoadSettings(SettingsState &st, const ClientData &d, const SoundOutput &sound) {
  // This clears the video switch's mark too, which CloseSettings leaves standing.
  st.SwitchPressed.fill(0);
  // Each switch shows what a click selects, from the state it finds.
  st.picture[0] = OnOffPicture(sound.MusicOn);
  st.picture[1] = OnOffPicture(sound.SoundSwitch2);
  st.picture[2] = OnOffPicture(sound.SoundOn);
  st.picture[3] = d.Detail[0].voiceLang == kVoiceLangDialect ? setting_pic::kDialect : setting_pic::kMandarin;
  st.picture[4] = OnOffPicture(d.session.VideoOn);
}

void SwitchClick(SettingsState &st, ClientData &d, int i, SettingsPorts &ports) {
  if (i < 0 || i >= kSettingSwitches || ports.sound == nullptr) return;
  // The mark records odd or even: after two clicks it is 0 again and Cancel leaves the switch
  // alone, after three it is -1 and Cancel flips once.
  Toggle(st.SwitchPressed[static_cast<std::size_t>(i)]);
  if (i == 4) {
    st.picture[4] = VideoSwitch(d, ports, st.picture[4]);
    return;
  }
  Flip(st, d, i, *ports.sound);
  // Runs after Flip so that the plug-in gets the new SoundOn value.
  if (i == 2 && PropsActive(ports)) ports.props->rec_state(1, ports.sound->SoundOn != 0, 0);
}

void CloseSettings(SettingsState &st, ClientData &d, bool cancel, SettingsPorts &ports) {
  if (cancel && ports.sound != nullptr) {
    for (int i = 0; i < 4; ++i) {
      // Each of these switches has two positions, so one more flip from the current state serves
      // as the undo.
      if (st.SwitchPressed[static_cast<std::size_t>(i)] != 0) Flip(st, d, i, *ports.sound);
    }
  }
  // Without this, a later Cancel would flip switches the user had already settled.
  for (int i = 0; i < 4; ++i) st.SwitchPressed[static_cast<std::size_t>(i)] = 0;
}

}  // namespace mj
