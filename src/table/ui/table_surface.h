// The table surface Pic1: every element of the table lies on it with
// absolute geometry. The two layout passes create the indexed elements
// once; the round steps (table clearing, wall build and animation, start
// dice, wind tile and compass) and the seat panels work on them.
#pragma once

#include "media/picture_ids.h"
#include "media/ui/ani_gif.h"
#include "platform/video.h"
#include "session/ad_panes.h"
#include "session/client_data.h"
#include "session/session_ports.h"
#include "social/ui/video_pane.h"
#include "table/dice.h"
#include "table/seat_profile.h"
#include "table/table_layout.h"
#include "table/table_state.h"
#include "table/tile_moves.h"
#include "table/wall.h"
#include "table/ui/panels_on_top.h"
#include "table/ui/pic_label.h"
#include "table/ui/picture_source.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

namespace mj {

// What the table needs of the world around it.
struct TablePorts {
  PictureSource *pictures = nullptr;
  const PictureIds *ids = nullptr;  // filled for the table's scale before the layout passes
  Waits *waits = nullptr;
  LobbyPort *lobby = nullptr;     // may be null: no lobby to tell
  VideoCamera *camera = nullptr;  // may be null: no camera
  std::function<bool()> soundOn;  // the game sounds are on
  std::function<void(int)> playWave;  // plays SoundFile(i) once
  std::function<double()> random;     // uniform in [0, 1)
  std::function<void(const QString &)> playVoice;  // plays a voice file by its code once
};

// Sounds of the table, by their index in the sound-file table.
enum TableSound : int { kSoundTakeTile = 3, kSoundShuffle = 4, kSoundDice = 5 };

class TableSurface : public QWidget, public TileStepPorts {
 public:
  // table is data.table in the client: the tile moves work on data and
  // the widgets follow table's tile record.
  TableSurface(ClientData &data, TableState &table, TablePorts ports, QWidget *parent = nullptr);

  // Start-up: sizes the surface inside its window and fixes the scale, with
  // the small-screen adjustments.
  void ApplyWindowFit(const WindowFit &fit);
  // The surface's picture as kept once the first paint has read it (an
  // opaque one drawn at its size at three bytes a pixel); null before and
  // without one.
  const QPixmap &Background() const { return background_; }
  // The two layout passes, each run once. The second pass ends by opening
  // the own camera over the local avatar; with OwnCamera::Later it only
  // places the camera's widgets and OpenOwnCamera opens the device (looking
  // for cameras loads the multimedia back end, which the window's first
  // paint and the login do not need).
  enum class OwnCamera { OpenNow, Later };
  void LayoutTableControls();
  void LayoutTableControls2(OwnCamera camera = OwnCamera::OpenNow);
  // The camera step the second pass left for later; once, and nothing when
  // none was left.
  void OpenOwnCamera();

  // Round steps.
  void ClearTableTiles();
  void ResetTableAndBuildWall();
  // Side windows of other parts that the table reset hides with the table's
  // own controls (the chat log).
  void AddResetHide(std::function<void()> hide) { resetHides_.push_back(std::move(hide)); }
  void AnimateWallBuild();
  void RollStartDice(int bankerPos, std::array<std::int16_t, 4> &dice);
  // The kong draw's die: it tumbles in the middle, stops on face (1-6),
  // stays 0.6 s and goes.
  void RollKongDie(int face);
  void FlipWindTile(int seatIndex);
  void ShowCompass();
  // Shows tile picture picIndex (0-179) in MJ_Image(img) (0-135). An index
  // out of range skips the step (returns false); a missing picture keeps
  // the old one and the element is shown all the same.
  bool ShowHandTile(int img, int picIndex);

  // The tile pictures follow their record (place, face, visibility, then
  // the pending stacking steps).
  void SyncTiles();
  // The moving tiles, with the values the server's commands give.
  void DealTiles(std::uint8_t seatBit, int count, const std::array<std::int16_t, 4> &tiles);
  void DaPai(std::uint8_t seat, int tile);
  // The claim buttons (chi to pass, and bu when withBu) hidden, disabled
  // and showing their unavailable pictures.
  void CloseClaimButtons(bool withBu = true);
  // Another seat's claim word (position p 1-3, column 0-8; -1 keeps the
  // picture, -2 places nothing) beside the seat; the other anchors hidden.
  void ShowClaimWord(int p, int column);
  // The word bubble goes (the main loop, 2 seconds later).
  void HideClaimWord(int seat);
  // The shown anchor and the word kept in front.
  void RaiseClaimWord(int seat);
  // SoundFile(i) once, while the game sounds are on.
  void PlayTableSound(int i) { PlaySound(i); }
  // Command 8's bird picture, faces and markers.
  void ShowBirds(const std::array<int, 2> &picIndex, const std::array<bool, 2> &marked,
                 const std::array<QPointF, 2> &marker);
  // Claim button i (0-5) shows its unavailable picture.
  void GreyClaimButton(int i);
  // A choice picture shows tile picture picIndex (0-179); false when the
  // index is out of range or the picture cannot be loaded.
  bool ShowTilePicture(PicLabel *target, int picIndex);

  // TileStepPorts: the pause shows the tiles first.
  void WaitSeconds(double s) override;
  void PlayVoice(const QString &code) override;
  bool SoundOn() override;

  // Seat panels. p is the table position (0-3); others are ignored.
  // The profile command's panel: avatar, name line and its colour, member
  // badge, coins, level.
  void ShowSeatPanel(int p, const SeatProfile &prof);
  void ShowReadyMark(int p);
  // A watching client's four stored profiles (decoded, with the seat bytes
  // of their frames): places the watched player and the others around him
  // and shows the four records.
  template <class Rec>
  void ShowUserDetail(const std::array<Rec, 4> &parsed, const std::array<std::uint8_t, 4> &seatBytes,
                      std::array<Rec, 4> &detail);

  // The table's part of leaving the table and of minimising the window.
  void LeaveTableResetWidgets();
  // One seat's panel emptied: avatar picture, name, coins, level and
  // tournament labels, member badge (its animation stopped), ready mark.
  void ClearSeatPanel(int p);
  // The special tile's upright face (0-179) in MH_Image; another index
  // leaves the picture as it was.
  void ShowSpecialTileUpright(int face);
  // One seat's video pane, picture, frame and video-on button hidden.
  void HideSeatVideo(int p);
  // The own camera over the own avatar (the video chat's own profile);
  // true when a capture device works, else the message box says so.
  bool StartOwnCamera();
  void WindowMinimised();

  // Writes a line into the two-line message box (newest below).
  void PushSysMsgLine(const QString &text);

  // The dynamic emoticons: the four places laid out and shown; picture
  // resId played at place p (false when it cannot be); all four emptied.
  void PlaceEmoticons();
  bool PlayEmoticon(int p, int resId);
  void ClearEmoticons();

  // Elements, for the parts that own their later use.
  PicLabel *MJ_Image(int i) const { return at(mjImage_, i); }
  PicLabel *Operation(int i) const { return at(operation_, i); }
  PicLabel *AnNiu(int i) const { return at(anNiu_, i); }
  PicLabel *Tou(int i) const { return at(tou_, i); }
  PicLabel *img_vip(int i) const { return at(imgVip_, i); }
  PicLabel *OK(int i) const { return at(ok_, i); }
  PicLabel *SZ_Image(int i) const { return at(szImage_, i); }
  PicLabel *Sai_Image(int i) const { return at(saiImage_, i); }
  PicLabel *ImgKuang(int i) const { return at(imgKuang_, i); }
  PicLabel *PicLocal(int i) const { return at(picLocal_, i); }
  PicLabel *ImgShow(int i) const { return at(imgShow_, i); }
  PicLabel *ImCmd(int i) const { return at(imCmd_, i); }
  PicLabel *imgPiZi(int i) const { return at(imgPiZi_, i); }
  PicLabel *Img_niao(int i) const { return at(imgNiao_, i); }
  PicLabel *img_picNiao(int i) const { return at(imgPicNiao_, i); }
  PicLabel *imgsezi(int i) const { return at(imgsezi_, i); }
  PicLabel *Chi(int i) const { return at(chi_, i); }
  PicLabel *Speak(int i) const { return at(speak_, i); }
  PicLabel *Words() const { return words_; }
  PicLabel *Gang(int i) const { return at(gang_, i); }
  VideoPane *vshow(int i) const { return at(vshow_, i); }
  QLabel *Nid(int i) const { return at(nid_, i); }
  QLabel *Cash(int i) const { return at(cash_, i); }
  QLabel *Level(int i) const { return at(level_, i); }
  QLabel *lbl_score(int i) const { return at(lblScore_, i); }
  QLabel *lbl_sort(int i) const { return at(lblSort_, i); }
  QLabel *lbfont(int i) const { return at(lbfont_, i); }
  QLabel *lbl_matchinfo(int i) const { return at(lblMatchinfo_, i); }
  QLabel *Sysmsg(int i) const { return at(sysmsg_, i); }
  PicLabel *ZhiNan() const { return zhiNan_; }
  PicLabel *MoHe() const { return moHe_; }
  PicLabel *MH_Image() const { return mhImage_; }
  PicLabel *Time_Img() const { return timeImg_; }
  QLabel *Number() const { return number_; }
  PicLabel *Bank() const { return bank_; }
  PicLabel *ImgJadeTask() const { return imgJadeTask_; }
  PicLabel *ImgJadeExch() const { return imgJadeExch_; }
  PicLabel *Host() const { return host_; }
  QLabel *Zhuang() const { return zhuang_; }
  QLabel *Location() const { return location_; }
  // The room's name on the location strip, in the font its length asks
  // for; cut with "…" where the strip's room for it ends, and then whole in
  // its tooltip (plain text).
  void ShowLocation(const QString &caption);
  // The location text ends at pixel column 'right' of the table (what
  // stands right of it on the strip starts after it).
  void EndLocationAt(int right);
  // A panel on the table (a child of the surface) that, while open, stays
  // above whatever the table raises or creates after it but what comes over
  // the panels (OverPanels).
  void KeepOnTop(QWidget *panel) { panelsOnTop_->Keep(panel); }
  // The claim buttons, the chi and gang choices and the claim word with its
  // anchors: brought to the front at a prompt of the local player or at a
  // claim, they come above an open panel too.
  bool ClaimControl(const QObject *w) const;
  // Why the countdown's clock comes to the front: a prompt of any seat, or
  // the restart countdown between rounds.
  enum class ClockFront { Prompt, Restart };
  // Time_Img, then Number, brought to the front. At a prompt they come above
  // an open panel too, and stay above it until the clock is brought to the
  // front again for the restart countdown, which leaves it under the panel.
  void BringClockToFront(ClockFront why);
  // What comes above an open panel when it is brought to the front: the
  // claim controls, and the clock while it shows a prompt's countdown.
  bool OverPanels(const QObject *w) const;
  PicLabel *imgLocation() const { return imgLocation_; }
  PicLabel *imgword1() const { return imgword1_; }
  PicLabel *imgword2() const { return imgword2_; }
  PicLabel *Lbchat() const { return lbchat_; }
  QLineEdit *Chat() const { return chat_; }
  PicLabel *Bird() const { return bird_; }
  // The first advertisement pane, which the second pass places beside the
  // bird picture and hides; null: none. Given after the pass, it is placed
  // at once.
  void SetWebBrowser1(AdPane *pane);
  AdPane *WebBrowser1() const { return webBrowser1_; }
  PicLabel *imgBeishu() const { return imgBeishu_; }
  QLabel *lblDifen() const { return lblDifen_; }
  PicLabel *Imgwealth() const { return imgwealth_; }
  QLabel *lbwealth() const { return lbwealth_; }
  ucAniGIF *bombPlayer() const { return bombPlayer_; }
  ucAniGIF *ucAni_BBQS(int i) const { return at(aniBBQS_, i); }
  PicLabel *Img_bg() const { return imgBg_; }
  QLabel *lbl_matchtime() const { return lblMatchtime_; }
  VideoPane *vcap1() const { return vcap1_; }
  QLabel *Proponeself() const { return proponeself_; }
  // The video tool buttons' tooltip, and the tooltip showing text in a box
  // of the given width whose bottom edge lies on the line through
  // bottomLeft: its font is the table's tip font, smaller where the text
  // would not fit the box, and the box is as high as the font.
  QLabel *Tiplbl() const { return tiplbl_; }
  void PlaceTip(const QString &text, QPoint bottomLeft, int width);
  // The props glue's icons, kept in front of the wall while it is built.
  void SetPropIcons(std::vector<QWidget *> icons) { imgProp_ = std::move(icons); }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  template <class W, std::size_t N>
  static W *at(const std::array<W *, N> &a, int i) {
    return (i >= 0 && static_cast<std::size_t>(i) < N) ? a[static_cast<std::size_t>(i)] : nullptr;
  }
  PicLabel *NewPic(bool stretch = true);
  QLabel *NewText();
  bool Load(PicLabel *target, int resId);
  void PlaySound(int index);
  void Delay(double s);
  double Random();
  void LayoutPlayerLabels(const LayoutPass1 &p1);
  void ShowSeatDetail(int p, const SeatProfile &prof);
  void BringPropsToFront();
  void ShowDiceFrames(const std::vector<DiceFrame> &frames);
  void LoadNamed(PicLabel *target, const QString &name);
  bool StartCamera(const QRectF &cam, const QRectF &frame, bool raiseLocal);
  void PlaceCamera(const QRectF &cam, const QRectF &frame);
  bool OpenCamera(bool raiseLocal);

  ClientData &data_;
  TableState &table_;
  TablePorts ports_;
  PictureIds ownIds_;  // used when no tables were given
  const PictureIds &ids() const { return ports_.ids != nullptr ? *ports_.ids : ownIds_; }
  QPixmap background_;
  QString backgroundName_;  // the picture background_ is decoded from
  QSize backgroundFor_;     // the surface's size in device pixels background_ was read for; empty: not read yet
  LayoutPass1 pass1_;
  LayoutPass2 pass2_;
  bool layout1Done_ = false;
  bool ownCameraPending_ = false;
  bool layout2Done_ = false;

  std::array<PicLabel *, kTableTiles> mjImage_{};
  std::array<PicLabel *, 6> operation_{};
  std::array<PicLabel *, 9> anNiu_{};
  std::array<PicLabel *, 4> tou_{}, imgVip_{}, ok_{}, imgKuang_{}, picLocal_{}, imgShow_{};
  std::array<VideoPane *, 4> vshow_{};
  std::array<PicLabel *, 16> imCmd_{}, szImage_{};
  std::array<PicLabel *, 2> saiImage_{}, imgPiZi_{}, imgNiao_{}, imgPicNiao_{}, imgsezi_{};
  std::array<PicLabel *, 6> chi_{};
  std::array<PicLabel *, 3> speak_{};
  PicLabel *words_ = nullptr;
  std::array<PicLabel *, 6> gang_{};
  std::array<QLabel *, 4> nid_{}, cash_{}, level_{}, lblScore_{}, lblSort_{};
  std::array<QLabel *, 3> lbfont_{}, lblMatchinfo_{};
  std::array<QLabel *, 2> sysmsg_{};
  PicLabel *zhiNan_ = nullptr, *moHe_ = nullptr, *mhImage_ = nullptr, *timeImg_ = nullptr, *bank_ = nullptr;
  PicLabel *imgJadeTask_ = nullptr, *imgJadeExch_ = nullptr, *host_ = nullptr, *imgLocation_ = nullptr;
  PicLabel *imgword1_ = nullptr, *imgword2_ = nullptr, *lbchat_ = nullptr, *bird_ = nullptr;
  PicLabel *imgBeishu_ = nullptr, *imgwealth_ = nullptr, *imgBg_ = nullptr;
  ucAniGIF *bombPlayer_ = nullptr;
  std::array<ucAniGIF *, 4> aniBBQS_{};
  PanelsOnTop *panelsOnTop_ = nullptr;
  bool promptClock_ = false;  // the clock was last brought to the front at a prompt
  // The location text as given, and the last column it may use (-1: its
  // design width).
  QString locationCaption_;
  int locationRight_ = -1;
  void FitLocation();
  QLabel *number_ = nullptr, *zhuang_ = nullptr, *location_ = nullptr, *lblDifen_ = nullptr, *lbwealth_ = nullptr;
  QLabel *lblMatchtime_ = nullptr, *proponeself_ = nullptr, *tiplbl_ = nullptr;
  VideoPane *vcap1_ = nullptr;
  QLineEdit *chat_ = nullptr;
  AdPane *webBrowser1_ = nullptr;
  std::vector<QWidget *> imgProp_;
  std::vector<std::function<void()>> resetHides_;
};

template <class Rec>
void TableSurface::ShowUserDetail(const std::array<Rec, 4> &parsed, const std::array<std::uint8_t, 4> &seatBytes,
                                  std::array<Rec, 4> &detail) {
  std::array<double, 4> watchNos{};
  for (std::size_t i = 0; i < 4; ++i) watchNos[i] = parsed[i].watchNo;
  const WatchPlacement w = PlaceWatchedSeats(seatBytes, watchNos, detail[0].watchNo);
  if (w.found) {
    const auto own = static_cast<std::size_t>(w.watchedFrame);
    data_.custom[0].seat = w.ownSeat;
    data_.custom[0].name = parsed[own].uid;
    ShowCompass();
    detail[0] = parsed[own];
    for (std::size_t j = 0; j < 4; ++j) {
      const int q = w.positionOfFrame[j];
      if (q < 0) continue;
      const auto qi = static_cast<std::size_t>(q);
      data_.custom[qi].seat = seatBytes[j] & 0x0F;
      data_.custom[qi].name = parsed[j].uid;
      detail[qi] = parsed[j];
    }
  }
  for (int i = 0; i < 4; ++i) ShowSeatDetail(i, ProfileOf(detail[static_cast<std::size_t>(i)]));
}

}  // namespace mj
