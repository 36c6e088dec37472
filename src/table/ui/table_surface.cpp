/*
 * Creates and arranges the widgets of the playing table and carries tile records, seat data and
 * dice results onto them. The constructor makes the first elements; the two layout passes then
 * make and place the rest, each once and in order, using the scale set by ApplyWindowFit. Tile
 * moves change the plain record in table_.tiles, and SyncTiles copies it to the widgets, also
 * before each WaitSeconds pause. Code that writes a tile widget directly must update the record
 * too, or the next sync undoes it. Pictures, sounds, pauses and the camera come through ports_,
 * where an empty port is skipped.
 */
#include "table/ui/table_surface.h"

#include "media/ui/ani_gif.h"
#include "media/ui/elided_text.h"
#include "media/ui/picture_loader.h"
#include "session/chat_relay.h"
#include "session/command_line.h"
#include "session/hand_helpers.h"
#include "table/compass.h"
#include "table/deal.h"
#include "table/discard_display.h"
#include "table/table_math.h"
#include "hands/other_melds.h"
#include "social/video_chat.h"

#include <QFontMetrics>
#include <QLoggingCategory>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcTable, "mj.table")

namespace mj {

namespace tm = tablemath;

namespace {

// Position and size are rounded separately, halves away from zero, so the right edge is not the
// rounded right edge of r: left 0.5 with width 10.5 gives left 1, width 11 and an edge at 12
// instead of 11.
QRect Px(const QRectF &r) {
  return QRect(static_cast<int>(std::lround(r.left())), static_cast<int>(std::lround(r.top())),
               static_cast<int>(std::lround(r.width())), static_cast<int>(std::lround(r.height())));
}
QPoint Px(const QPointF &p) {
  return QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
}
void Place(QWidget *w, const QRectF &r) {
  if (w != nullptr) w->setGeometry(Px(r));
}
void Move(QWidget *w, const QPointF &p) {
  if (w != nullptr) w->move(Px(p));
}
// Null is accepted because several arrays are only partly filled until the layout passes have run,
// while the reset code walks them whole.
void Hide(QWidget *w) {
  if (w != nullptr) w->hide();
}
template <class A>
void HideAll(const A &arr) {
  for (QWidget *w : arr) Hide(w);
}
void SetFontSize(QWidget *w, int points) {
  QFont f = w->font();
  f.setPointSize(points);
  w->setFont(f);
}
void SetTextColour(QLabel *l, const QColor &c) {
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, c);
  l->setPalette(pal);
}

// Design-time colours of the seat labels and the message box.
const QColor kNameColour(128, 255, 255);
const QColor kCoinsColour(255, 215, 90);
const QColor kLevelColour(232, 232, 232);
const QColor kMessageColour(255, 233, 168);
constexpr int kDesignFontSize = 9;
// The video buttons' tooltip: its font's design height in pixels, and the
// smallest it shrinks to when a text does not fit its box.
constexpr int kTipFontPixels = 11;
constexpr int kTipSmallestFontPixels = 6;

}  // namespace

// Builds the elements that must exist before any layout. They are children of this surface, so Qt
// deletes them with it. For several arrays only element 0 is made here, and the layout passes add
// the others.
TableSurface::TableSurface(ClientData &data, TableState &table, TablePorts ports, QWidget *parent)
    : QWidget(parent), data_(data), table_(table), ports_(std::move(ports)) {
  setObjectName(QStringLiteral("Pic1"));
  resize(1024, 768);
  // Made before the other children, so that its event filter sees each of them arrive and can
  // follow its raises.
  panelsOnTop_ = new PanelsOnTop(*this, [this](const QObject *w) { return OverPanels(w); });
  // The ids start out for scale 1. ApplyWindowFit fills them again for the real scale, before the
  // layout passes load pictures by them.
  InitPictureIds(ownIds_, 1.0);

  // The elements that exist before the layout passes, with their design
  // look. Creation order is the starting stacking order.
  imgBg_ = NewPic();
  imgLocation_ = NewPic();
  LoadNamed(imgLocation_, QStringLiteral("imgLocation"));
  imgLocation_->show();
  location_ = NewText();
  SetTextColour(location_, kMessageColour);
  // Centred on its label's middle, as the layout places the label.
  location_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  location_->resize(design::kLocation.toSize());
  location_->show();
  moHe_ = NewPic();
  LoadNamed(moHe_, QStringLiteral("MoHe"));
  mhImage_ = NewPic();
  for (auto &w : imgPiZi_) w = NewPic();
  tou_[0] = NewPic();
  tou_[0]->show();
  // Only places 1 to 3 get a frame and a video pane here. Entry 0 is not filled, so code that
  // walks all four must test for null, as HideSeatVideo does.
  for (int k = 1; k <= 3; ++k) {
    imgKuang_[static_cast<std::size_t>(k)] = NewPic();
    LoadNamed(imgKuang_[static_cast<std::size_t>(k)], QStringLiteral("ImgKuang"));
    auto *pane = new VideoPane(this);
    pane->PaneSwitch2 = true;
    pane->hide();
    vshow_[static_cast<std::size_t>(k)] = pane;
  }
  for (auto &w : picLocal_) {
    w = NewPic();
    LoadNamed(w, QStringLiteral("PicLocal"));
  }
  for (auto &w : imgShow_) {
    w = NewPic();
    LoadNamed(w, QStringLiteral("ImgShow"));
  }
  for (auto &w : imCmd_) w = NewPic();
  tiplbl_ = NewText();
  tiplbl_->setObjectName(QStringLiteral("Tiplbl"));
  tiplbl_->setAutoFillBackground(true);
  // A pixel of room between the text and the border on either side.
  tiplbl_->setStyleSheet(
      QStringLiteral("QLabel#Tiplbl { background: #ffffe1; color: black; border: 1px solid black; padding: 0px 1px; }"));
  tiplbl_->setAlignment(Qt::AlignCenter);
  // Made without stretching, so a badge takes the size of whatever picture is loaded and the
  // layout needs to give it only a position.
  for (auto &w : imgVip_) w = NewPic(false);
  imgJadeTask_ = NewPic(false);
  imgJadeTask_->resize(design::kJadeTask.toSize());
  imgJadeExch_ = NewPic(false);
  imgJadeExch_->resize(design::kJadeExch.toSize());
  anNiu_[0] = NewPic();
  anNiu_[0]->show();
  // These five labels are the pattern for the other seats: LayoutTableControls creates the rest
  // and gives them the font of nid_[0].
  nid_[0] = NewText();
  cash_[0] = NewText();
  level_[0] = NewText();
  lblScore_[0] = NewText();
  lblSort_[0] = NewText();
  for (QLabel *l : {nid_[0], cash_[0], level_[0], lblScore_[0], lblSort_[0]}) l->show();
  for (auto &w : lblMatchinfo_) w = NewText();
  ok_[0] = NewPic();
  LoadNamed(ok_[0], QStringLiteral("OK"));
  ok_[0]->resize(design::kReadyMark.toSize());
  bank_ = NewPic();
  LoadNamed(bank_, QStringLiteral("Bank"));
  bank_->resize(design::kBank.toSize());
  imgword1_ = NewPic();
  imgword1_->show();
  imgword2_ = NewPic();
  imgword2_->show();
  lblMatchtime_ = NewText();
  zhiNan_ = NewPic();
  zhiNan_->setGeometry(Px(design::kCompass));
  timeImg_ = NewPic();
  LoadNamed(timeImg_, QStringLiteral("Time_Img"));
  number_ = NewText();
  number_->setAlignment(Qt::AlignCenter);
  operation_[0] = NewPic();
  mjImage_[0] = NewPic();
  szImage_[0] = NewPic();
  for (auto &w : sysmsg_) {
    w = NewText();
    SetTextColour(w, kMessageColour);
    w->show();
  }
  lbchat_ = NewPic();
  LoadNamed(lbchat_, QStringLiteral("Lbchat"));
  lbchat_->show();
  chat_ = new QLineEdit(this);
  chat_->hide();
  bird_ = NewPic();
  LoadNamed(bird_, QStringLiteral("Bird"));
  bird_->show();
  imgBeishu_ = NewPic();
  LoadNamed(imgBeishu_, QStringLiteral("imgBeishu"));
  imgBeishu_->resize(design::kBadge.toSize());
  lblDifen_ = NewText();
  lblDifen_->resize(design::kBadgeText.toSize());
  imgwealth_ = NewPic();
  LoadNamed(imgwealth_, QStringLiteral("Imgwealth"));
  imgwealth_->resize(design::kBadge.toSize());
  lbwealth_ = NewText();
  lbwealth_->resize(design::kBadgeText.toSize());
  for (auto &w : imgsezi_) {
    w = NewPic();
    w->resize(design::kSmallDie.toSize());
  }
  static const char *const kRuleCaptions[3] = {"骰子点数加倍", "最少金币定倍数", "个人金币数封顶"};
  for (std::size_t i = 0; i < 3; ++i) {
    lbfont_[i] = NewText();
    lbfont_[i]->setText(QString::fromUtf8(kRuleCaptions[i]));
    SetTextColour(lbfont_[i], kMessageColour);
    lbfont_[i]->resize(design::kRuleLabel.toSize());
  }
  for (auto &w : imgNiao_) w = NewPic();
  for (auto &w : imgPicNiao_) w = NewPic();
  vcap1_ = new VideoPane(this);
  vcap1_->hide();
  proponeself_ = NewText();
  for (auto &w : saiImage_) {
    w = NewPic();
    w->resize(design::kBigDie.toSize());
  }
  host_ = NewPic();
  LoadNamed(host_, QStringLiteral("Host"));
  host_->setGeometry(QRect(QPoint(6, 193), design::kHost.toSize()));
  zhuang_ = NewText();
  SetTextColour(zhuang_, kMessageColour);
  zhuang_->setGeometry(QRect(QPoint(45, 193), design::kZhuang.toSize()));
  bombPlayer_ = new ucAniGIF(this);
  bombPlayer_->hide();
  // The four emoticon places stay hidden until an emoticon is laid out.
  for (ucAniGIF *&ani : aniBBQS_) {
    ani = new ucAniGIF(this);
    ani->hide();
  }
  // The choices stand 56 pixels apart from x 308, so the third begins at 420. The gang_ pictures
  // below use the very same places.
  for (std::size_t i = 0; i < chi_.size(); ++i) {
    chi_[i] = NewPic();
    chi_[i]->setGeometry(QRect(QPoint(308 + 56 * static_cast<int>(i), 380), design::kChoice.toSize()));
  }
  for (std::size_t i = 0; i < gang_.size(); ++i) {
    gang_[i] = NewPic();
    gang_[i]->setGeometry(QRect(QPoint(308 + 56 * static_cast<int>(i), 380), design::kChoice.toSize()));
  }
  for (auto &w : speak_) {
    w = NewPic();
    w->resize(static_cast<int>(kSpeakSize), static_cast<int>(kSpeakSize));
  }
  words_ = NewPic(false);
  for (QLabel *l : {location_, nid_[0], cash_[0], level_[0], lblScore_[0], lblSort_[0], number_, zhuang_, lblDifen_,
                    lbwealth_}) {
    SetFontSize(l, kDesignFontSize);
  }
  for (QLabel *l : sysmsg_) SetFontSize(l, kDesignFontSize);
}

// The explicit hide matters: Qt shows a child together with its parent unless the child itself was
// hidden. Each new picture therefore stays out of sight until some code shows it.
PicLabel *TableSurface::NewPic(bool stretch) {
  auto *p = new PicLabel(this, stretch);
  p->hide();
  return p;
}

// The present font size is one of the inputs for the new one, so a second call starts from what
// the first left. The whole caption is kept aside because the label itself holds only the
// shortened text, which FitLocation must be able to work out afresh.
void TableSurface::ShowLocation(const QString &caption) {
  QFont font = location_->font();
  font.setPointSize(LocationFontSize(table_.scale.x, font.pointSize(), caption.size()));
  location_->setFont(font);
  locationCaption_ = caption;
  FitLocation();
}

// 'right' is the last pixel column the label may cover; a negative value lifts the limit.
void TableSurface::EndLocationAt(int right) {
  locationRight_ = right;
  FitLocation();
}

// The limit column is included, hence the + 1: a label at x 100 that ends at 249 may be 150 pixels
// wide, if the design width allows that much. A limit left of the label gives width 0. The result
// depends on the label's x, so this must run again after the label moves, as LayoutPlayerLabels
// does.
void TableSurface::FitLocation() {
  int width = design::kLocation.toSize().width();
  if (locationRight_ >= 0) width = std::clamp(locationRight_ + 1 - location_->x(), 0, width);
  location_->resize(width, location_->height());
  SetElidedText(location_, locationCaption_);
}

// Sets the tip's text, font and box but does not show it. The box has the given width and grows
// upwards from bottomLeft, so its lower edge stays put whatever the font height.
void TableSurface::PlaceTip(const QString &text, QPoint bottomLeft, int width) {
  // The style sheet's border and padding count in contentsRect only once the style has been
  // applied, and the two measurements below rely on them.
  tiplbl_->ensurePolished();
  tiplbl_->setText(text);
  tiplbl_->resize(width, tiplbl_->height());
  // The border and padding around the text.
  const int aside = tiplbl_->width() - tiplbl_->contentsRect().width();
  const int above = tiplbl_->height() - tiplbl_->contentsRect().height();
  QFont font = tiplbl_->font();
  // At a y scale of 0.75 the font starts at 8 pixels (8.25 rounded) and may shrink to 7 and then
  // 6. At 6 the loop stops even if the text is still too wide.
  font.setPixelSize(std::max(kTipSmallestFontPixels, qRound(kTipFontPixels * table_.scale.y)));
  while (font.pixelSize() > kTipSmallestFontPixels && QFontMetrics(font).horizontalAdvance(text) > width - aside) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  tiplbl_->setFont(font);
  const int height = QFontMetrics(font).height() + above;
  tiplbl_->setGeometry(bottomLeft.x(), bottomLeft.y() - height, width, height);
}

QLabel *TableSurface::NewText() {
  auto *l = new QLabel(this);
  l->setTextFormat(Qt::PlainText);
  l->hide();
  return l;
}

// Returns false without a target, a source or a picture; in each case an element keeps what it
// showed. On success the resource id is remembered in the element.
bool TableSurface::Load(PicLabel *target, int resId) {
  if (target == nullptr || ports_.pictures == nullptr) return false;
  return target->SetPicture(ports_.pictures->Picture(resId), resId);
}

// Named pictures have no resource id, so -1 is noted, the same value an element without a picture
// has. The target must not be null.
void TableSurface::LoadNamed(PicLabel *target, const QString &name) {
  if (ports_.pictures != nullptr) target->SetPicture(ports_.pictures->Named(name), -1);
}

void TableSurface::PlaySound(int index) {
  if (ports_.soundOn && ports_.soundOn() && ports_.playWave) ports_.playWave(index);
}

void TableSurface::Delay(double s) {
  if (ports_.waits != nullptr) ports_.waits->Delay(s);
}

// Tile moves change only the record, so it is copied to the widgets first; otherwise the pause
// would show the table as it was before the move. Delay does not do this and suits code that has
// already written the widgets itself.
void TableSurface::WaitSeconds(double s) {
  SyncTiles();
  if (ports_.waits != nullptr) ports_.waits->WaitSeconds(s);
}

void TableSurface::PlayVoice(const QString &code) {
  if (ports_.playVoice) ports_.playVoice(code);
}

bool TableSurface::SoundOn() { return ports_.soundOn && ports_.soundOn(); }

// Without a random source the answer is always 0, which for instance makes FlipWindTile choose its
// first tile.
double TableSurface::Random() { return ports_.random ? ports_.random() : 0.0; }

// Draws the background picture over the whole surface, or a green gradient while there is none.
// The picture is cached for one size in device pixels: a 1024 x 768 surface at a pixel ratio of
// 1.5 counts as 1536 x 1152, and a change of size or ratio causes a new decode.
void TableSurface::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const QSize device = (QSizeF(size()) * devicePixelRatioF()).toSize();
  if (!backgroundName_.isEmpty() && backgroundFor_ != device) {
    // Decoded for the first paint that needs it, not when the window is
    // fitted. Drawn pixel for pixel, an opaque picture is kept at three
    // bytes a pixel for the window's life (the same pixels on screen);
    // drawn scaled, it is kept as decoded, whose scaling the other form
    // would not match exactly.
    const QPixmap decoded = ports_.pictures != nullptr ? ports_.pictures->Named(backgroundName_) : QPixmap();
    background_ = decoded.size() == device ? CompactOpaque(decoded) : decoded;
    // Noted even when no picture came back, so that a missing one is not asked for again at every
    // paint.
    backgroundFor_ = device;
  }
  if (!background_.isNull()) {
    p.drawPixmap(rect(), background_);
    return;
  }
  QRadialGradient g(rect().center(), std::max(width(), height()) * 0.7);
  g.setColorAt(0, QColor(0x2e, 0x8b, 0x57));
  g.setColorAt(1, QColor(0x0f, 0x45, 0x2a));
  p.fillRect(rect(), g);
}

// Must run before the layout passes, which take all their places from the scale stored here and
// load pictures by the ids filled here.
void TableSurface::ApplyWindowFit(const WindowFit &fit) {
  table_.scale = fit.scale;
  InitPictureIds(ownIds_, fit.scale.x);
  setGeometry(Px(fit.pic1));
  // Read after setGeometry, because MoveToMiddle centres tiles by this size.
  table_.tiles.surface = QSizeF(size());
  // On a small screen the second surface's picture takes the place of the
  // first, which is then never decoded.
  const QString picture = fit.scale.Small() ? QStringLiteral("Pic2") : QStringLiteral("Pic1");
  backgroundName_ = picture;
  background_ = QPixmap();
  // An empty size differs from that of any visible surface, so the next paint decodes the newly
  // chosen picture.
  backgroundFor_ = QSize();
  // What follows is for small screens only. There the two marks keep their x and scale only their
  // y: at 0.75, 193 becomes 145.
  if (!fit.scale.Small()) return;
  lower();
  host_->move(6, static_cast<int>(std::lround(193 * fit.scale.y)));
  zhuang_->move(45, static_cast<int>(std::lround(193 * fit.scale.y)));
  for (QLabel *l : sysmsg_) SetFontSize(l, 8);
  update();
}

// ---------------------------------------------------------------- layout

void TableSurface::LayoutTableControls() {
  if (layout1Done_) return;
  layout1Done_ = true;
  const Scale s = table_.scale;
  const LayoutPass1 p = ComputeLayoutPass1(s);
  // Kept because the second pass, the wall reset and the small-screen compass compute their places
  // from it.
  pass1_ = p;

  imgBg_->hide();
  moHe_->hide();
  data_.session.SeatChangeDone = -1;

  Place(moHe_, p.moHe);
  Place(mhImage_, p.mhImage);
  Place(imgPiZi_[0], p.imgPiZi[0]);
  Place(imgPiZi_[1], p.imgPiZi[1]);
  for (PicLabel *w : {mhImage_, imgPiZi_[0], imgPiZi_[1]}) {
    w->raise();
    w->hide();
  }

  for (std::size_t k = 1; k <= 3; ++k) {
    tou_[k] = NewPic();
    tou_[k]->show();
  }
  for (std::size_t k = 0; k < 4; ++k) Place(tou_[k], p.tou[k]);

  for (std::size_t k = 0; k < 4; ++k) {
    Move(imgVip_[k], p.imgVip[k]);
    imgVip_[k]->hide();
    imgVip_[k]->raise();
  }
  ApplyLayoutStartValues(table_);

  Move(imgJadeTask_, p.imgJadeTask);
  imgJadeTask_->setProperty("Tag", QStringLiteral("0"));
  imgJadeTask_->hide();
  imgJadeTask_->raise();
  Load(imgJadeTask_, tm::kJadeTaskResId);
  Move(imgJadeExch_, p.imgJadeExch);
  imgJadeExch_->setProperty("Tag", QStringLiteral("0"));
  imgJadeExch_->show();
  Load(imgJadeExch_, tm::kJadeExchResId);

  for (std::size_t k = 1; k <= 3; ++k) {
    Place(imgKuang_[k], p.imgKuang[k]);
    imgKuang_[k]->hide();
  }
  for (std::size_t k = 0; k < 4; ++k) Place(picLocal_[k], p.picLocal[k]);
  HideAll(picLocal_);
  for (std::size_t k = 1; k <= 3; ++k) imgShow_[k]->hide();
  for (std::size_t k = 1; k <= 3; ++k) Place(vshow_[k], p.vshow[k]);
  for (std::size_t k = 1; k <= 3; ++k) vshow_[k]->hide();
  for (std::size_t k = 0; k < 4; ++k) Place(imgShow_[k], p.imgShow[k]);
  for (std::size_t k = 0; k < imCmd_.size(); ++k) {
    imCmd_[k]->setCursor(imCmd_[0]->cursor());
    Place(imCmd_[k], p.imCmd[k]);
    // Each strip's four buttons lie on their seat's video area, so they
    // show exactly while it does.
    PicLabel *area = picLocal_[k / 4];
    // Place gave the button a position on the surface, but a child's position counts from its
    // parent. The area's own position is therefore taken off: a button at x 130 in an area at x
    // 100 moves to 30. Changing the parent also hides a widget, which is why show() has to come
    // after this.
    if (imCmd_[k]->parentWidget() != area) {
      const QPoint at = imCmd_[k]->pos() - area->pos();
      imCmd_[k]->setParent(area);
      imCmd_[k]->move(at);
    }
    const int entry = VideoButtonPictureEntry(static_cast<int>(k), false);
    Load(imCmd_[k], ids().VideoBtnPicId[static_cast<std::size_t>(entry)]);
    imCmd_[k]->show();
  }

  for (std::size_t k = 1; k <= 8; ++k) {
    anNiu_[k] = NewPic();
    anNiu_[k]->show();
    anNiu_[k]->raise();
  }
  for (int k = 0; k <= 8; ++k) {
    const auto i = static_cast<std::size_t>(k);
    Place(anNiu_[i], p.anNiu[i]);
    // The entries go in steps of two and pass over 6 and 7: button 2 reads entry 4, button 3 reads
    // 8 and button 8 reads 18.
    Load(anNiu_[i], ids().BtnPicId[static_cast<std::size_t>(k < 3 ? 2 * k : 2 * k + 2)]);
  }

  for (std::size_t k = 1; k <= 3; ++k) {
    nid_[k] = NewText();
    cash_[k] = NewText();
    level_[k] = NewText();
    lblScore_[k] = NewText();
    lblSort_[k] = NewText();
    for (QLabel *l : {nid_[k], cash_[k], level_[k], lblScore_[k], lblSort_[k]}) {
      l->setFont(nid_[0]->font());
      l->show();
    }
    // The names keep their size even on a small layout. For the own seat only the level label
    // shrinks, further down.
    if (p.smallSeatFonts) {
      for (QLabel *l : {cash_[k], level_[k], lblScore_[k], lblSort_[k]}) SetFontSize(l, 8);
    }
  }
  for (std::size_t k = 0; k < 4; ++k) {
    SetTextColour(nid_[k], kNameColour);
    for (QLabel *l : {cash_[k], lblScore_[k]}) SetTextColour(l, kCoinsColour);
    for (QLabel *l : {level_[k], lblSort_[k]}) SetTextColour(l, kLevelColour);
  }
  if (p.smallSeatFonts) SetFontSize(level_[0], 8);
  for (QLabel *l : lblMatchinfo_) l->setText(QString());

  table_.CountProfiles = 0;
  LayoutPlayerLabels(p);
  data_.session.RoundStartSeen = 0;

  for (std::size_t k = 1; k <= 3; ++k) {
    ok_[k] = NewPic();
    // The copy hands over the picture and its id without another load, but not the element's size,
    // so that is set separately.
    ok_[k]->CopyPictureFrom(*ok_[0]);
    ok_[k]->resize(ok_[0]->size());
  }
  for (std::size_t k = 0; k < 4; ++k) Move(ok_[k], p.ok[k]);

  Place(bank_, p.bank);
  bank_->show();
  bank_->raise();

  imgBg_->hide();
  lblMatchtime_->setText(QString());
  lblMatchtime_->hide();
  ClearEmoticons();
}

// Runs after the labels of all four seats have been made, since Place passes over a null widget
// without a word and the label would stay unplaced.
void TableSurface::LayoutPlayerLabels(const LayoutPass1 &p) {
  for (std::size_t k = 0; k < 4; ++k) {
    Place(nid_[k], QRectF(p.nid[k], design::kNid));
    Place(cash_[k], QRectF(p.cash[k], design::kSeatText));
    Place(level_[k], QRectF(p.level[k], design::kSeatText));
  }
  Move(location_, p.location);
  FitLocation();
  Place(imgword1_, p.imgword1);
  imgword1_->setProperty("Tag", QStringLiteral("0"));
  Load(imgword1_, tm::kEmoticonBtnResId);
  Place(imgword2_, p.imgword2);
  imgword2_->setProperty("Tag", QStringLiteral("0"));
  Load(imgword2_, tm::kQuickReplyBtnResId);
  Place(imgLocation_, p.imgLocation);
  for (std::size_t k = 0; k < 4; ++k) {
    Place(lblScore_[k], QRectF(p.lblScore[k], design::kSeatText));
    Place(lblSort_[k], QRectF(p.lblSort[k], design::kSeatText));
  }
}

// Second layout pass: the claim buttons, tiles, dice, chat line and badges. It refuses to run
// before the first pass, whose results it builds on, and runs only once because it creates widgets
// too. 'camera' decides whether the own camera opens at once or waits for OpenOwnCamera.
void TableSurface::LayoutTableControls2(OwnCamera camera) {
  if (layout2Done_ || !layout1Done_) return;
  layout2Done_ = true;
  const Scale s = table_.scale;
  const LayoutPass2 p = ComputeLayoutPass2(s, pass1_, QSizeF(size()));
  pass2_ = p;

  zhiNan_->hide();

  Place(timeImg_, p.timeImg);
  Place(number_, p.number);
  if (p.numberFontSize > 0) SetFontSize(number_, p.numberFontSize);

  for (std::size_t k = 1; k <= 5; ++k) operation_[k] = NewPic();
  for (int k = 0; k <= 5; ++k) {
    const auto i = static_cast<std::size_t>(k);
    Place(operation_[i], p.operation[i]);
    Load(operation_[i], ids().OpPicId[static_cast<std::size_t>(k < 5 ? 3 * k : 12)]);
    operation_[i]->setEnabled(false);
    operation_[i]->hide();
  }

  for (std::size_t k = 1; k < mjImage_.size(); ++k) {
    mjImage_[k] = NewPic();
    mjImage_[k]->raise();
  }
  // Each tile is raised as it is made and element 0 last of all, so it starts above the others
  // until stacking steps from the record change that.
  mjImage_[0]->raise();

  for (int k = 1; k <= 15; ++k) {
    szImage_[static_cast<std::size_t>(k)] = NewPic();
    Load(szImage_[static_cast<std::size_t>(k)], ids().LayoutPicId[static_cast<std::size_t>(k)]);
  }
  Load(szImage_[0], ids().LayoutPicId[0]);

  Place(sysmsg_[0], p.sysmsg[0]);
  // The second message line is worked out from the first one's geometry on screen, so the first
  // must be placed before it.
  Place(sysmsg_[1], FollowingLine(QRectF(sysmsg_[0]->geometry())));
  Place(lbchat_, p.lbchat);
  for (QLabel *l : sysmsg_) l->show();

  if (QWidget *w = window()) SetFontSize(w, 10);

  chat_->show();
  Place(chat_, p.chat);
  Place(bird_, p.bird);
  if (webBrowser1_ != nullptr) {
    webBrowser1_->Hide();
    webBrowser1_->SetGeometry(Px(p.webBrowser1));
  }

  Move(imgBeishu_, p.imgBeishu);
  Move(lblDifen_, p.lblDifen);
  Move(imgwealth_, p.imgwealth);
  Move(lbwealth_, p.lbwealth);
  SetFontSize(lbwealth_, 18);
  Move(imgsezi_[0], p.imgsezi[0]);
  Move(imgsezi_[1], p.imgsezi[1]);
  for (QWidget *w : std::initializer_list<QWidget *>{imgBeishu_, lblDifen_, imgwealth_, lbwealth_, imgsezi_[0],
                                                     imgsezi_[1]}) {
    w->raise();
    w->hide();
  }
  SetFontSize(lblDifen_, 18);

  for (std::size_t i = 0; i < 3; ++i) {
    lbfont_[i]->hide();
    Move(lbfont_[i], p.lbfont[i]);
  }
  table_.SeatWealth.fill(0);

  for (std::size_t i = 0; i < 2; ++i) {
    Place(imgNiao_[i], p.imgNiao[i]);
    imgNiao_[i]->hide();
    imgPicNiao_[i]->resize(p.imgPicNiao.toSize());
    imgPicNiao_[i]->hide();
    Load(imgPicNiao_[i], tm::kBirdStampResId);
  }

  // The camera over the local avatar.
  if (camera == OwnCamera::OpenNow) {
    StartCamera(p.vcap1, p.proponeself, true);
  } else {
    PlaceCamera(p.vcap1, p.proponeself);
    ownCameraPending_ = true;
  }
}

// The pane may arrive before or after the second layout pass. The pass places one that is already
// set, and this places one that comes later. Null takes the pane away again.
void TableSurface::SetWebBrowser1(AdPane *pane) {
  webBrowser1_ = pane;
  if (webBrowser1_ != nullptr && layout2Done_) webBrowser1_->SetGeometry(Px(pass2_.webBrowser1));
}

// Opens the camera that the second layout pass only placed. The flag is cleared first, so further
// calls do nothing.
void TableSurface::OpenOwnCamera() {
  if (!ownCameraPending_) return;
  ownCameraPending_ = false;
  OpenCamera(true);
}

bool TableSurface::StartCamera(const QRectF &cam, const QRectF &frame, bool raiseLocal) {
  // Starting the camera here settles a pending opening as well; otherwise a later OpenOwnCamera
  // would open it a second time.
  ownCameraPending_ = false;
  PlaceCamera(cam, frame);
  return OpenCamera(raiseLocal);
}

// The camera pane is left hidden; OpenCamera shows it only when a device has answered.
void TableSurface::PlaceCamera(const QRectF &cam, const QRectF &frame) {
  Place(vcap1_, cam);
  Place(proponeself_, frame);
  proponeself_->setEnabled(true);
  proponeself_->raise();
  vcap1_->hide();
}

// Returns true only when capture really started, which OpenCapture reports with 0. A missing
// camera port is treated like a missing device: the pane stays hidden and a message line tells the
// player. While OwnCameraAtTable says no, the camera is not touched at all and no message appears.
bool TableSurface::OpenCamera(bool raiseLocal) {
  if (!OwnCameraAtTable(data_)) {
    // Watching: the avatar under it is the watched player's.
    table_.VideoDevice = false;
    vcap1_->hide();
    picLocal_[0]->hide();
    return false;
  }
  if (ports_.camera != nullptr) {
    ports_.camera->StartCamera();
    ports_.camera->SetCameraSwitch4(true);
    ports_.camera->SetCameraSwitch2(true);
    ports_.camera->SetFrameKind(2);
    ports_.camera->SetCameraSwitch1(false);
  }
  const bool device = ports_.camera != nullptr && ports_.camera->OpenCapture() == 0;
  table_.VideoDevice = device;
  if (device) {
    picLocal_[0]->show();
    vcap1_->show();
    vcap1_->raise();
    // Raised after the camera pane, so the local picture area ends up above it.
    if (raiseLocal) picLocal_[0]->raise();
  } else {
    vcap1_->hide();
    PushSysMsgLine(QStringLiteral("您没有视频设备或您的视频源正在使用。"));
  }
  return device;
}

bool TableSurface::StartOwnCamera() {
  // Over the own avatar, a little shorter; the frame 10 pixels around it.
  const QRect tou = tou_[0]->geometry();
  const QRectF cam(tou.left(), tou.top(), tou.width(), tou.height() - 7 * table_.scale.x);
  // For an avatar of 96 x 96 at 100, 200 and scale 1 the camera is 96 x 89, and the frame is 111 x
  // 124 at 90, 190. The frame so reaches 10 pixels past the camera at the left and top, 5 at the
  // right and 25 below.
  const QRectF frame(cam.left() - 10, cam.top() - 10, cam.width() + 15, cam.height() + 35);
  return StartCamera(cam, frame, false);
}

// Empties one seat's panel, its badge, blink state and ready mark. Seats 1 to 3 may not have their
// widgets yet, hence the null tests.
void TableSurface::ClearSeatPanel(int p) {
  const auto i = static_cast<std::size_t>(p);
  // A negative p turns into a huge unsigned number in the cast, so this one test refuses both
  // ends.
  if (i >= 4) return;
  if (tou_[i] != nullptr) tou_[i]->ClearPicture();
  for (QLabel *l : {nid_[i], cash_[i], level_[i], lblScore_[i], lblSort_[i]}) {
    if (l != nullptr) l->setText(QString());
  }
  Hide(imgVip_[i]);
  table_.VipBlinkCount[i] = 0;
  table_.VipBlinkFrame[i] = 0;
  Hide(ok_[i]);
}

// Only loads the picture; whether the element is visible stays as it was. The face index, not the
// resource id, is noted as the element's id.
void TableSurface::ShowSpecialTileUpright(int face) {
  if (face < 0 || face >= tm::kPicIndexCount || ports_.pictures == nullptr) return;
  mhImage_->SetPicture(ports_.pictures->Picture(TilePictureId(ids(), face)), face);
}

void TableSurface::HideSeatVideo(int p) {
  const auto i = static_cast<std::size_t>(p);
  if (i >= 4) return;
  for (QWidget *w : {static_cast<QWidget *>(vshow_[i]), static_cast<QWidget *>(picLocal_[i]),
                     static_cast<QWidget *>(imgKuang_[i]), static_cast<QWidget *>(imgShow_[i])}) {
    if (w != nullptr) w->hide();
  }
}

// Shows all four places and raises them in seat order, so they come above the table's other
// children, except where PanelsOnTop puts an open panel back on top.
void TableSurface::PlaceEmoticons() {
  for (int i = 0; i < 4; ++i) {
    ucAniGIF *ani = aniBBQS_[static_cast<std::size_t>(i)];
    Place(ani, EmoticonPlace(i, table_.scale));
    ani->show();
    ani->raise();
  }
}

// The animation is loaded into its place but not made visible here; PlaceEmoticons does that.
// Missing or unreadable bytes are logged and give false.
bool TableSurface::PlayEmoticon(int p, int resId) {
  ucAniGIF *ani = ucAni_BBQS(p);
  if (ani == nullptr || ports_.pictures == nullptr) return false;
  const QByteArray bytes = ports_.pictures->GifBytes(resId, ani);
  if (bytes.isEmpty() || !ani->LoadAnimatedGIF_Array(bytes)) {
    qCWarning(lcTable) << "emoticon picture cannot be shown:" << resId;
    return false;
  }
  return true;
}

void TableSurface::ClearEmoticons() {
  for (ucAniGIF *ani : aniBBQS_) {
    ani->ClearAnimatedGIF();
    ani->hide();
  }
}

// The two lines work as a small scroll: after A, B and C they show B and C. A line counts as free
// when its text is empty, so the upper line fills first.
void TableSurface::PushSysMsgLine(const QString &text) {
  if (!sysmsg_[1]->text().isEmpty()) {
    sysmsg_[0]->setText(sysmsg_[1]->text());
    sysmsg_[1]->setText(text);
  } else if (!sysmsg_[0]->text().isEmpty()) {
    sysmsg_[1]->setText(text);
  } else {
    sysmsg_[0]->setText(text);
  }
}

// ---------------------------------------------------------------- round

bool TableSurface::ShowHandTile(int img, int picIndex) {
  PicLabel *target = MJ_Image(img);
  if (target == nullptr || !table_.tiles.ShowFace(img, picIndex)) {
    qCWarning(lcTable) << "tile picture skipped: element" << img << "picture" << picIndex;
    return false;
  }
  target->hide();
  const bool loaded = ports_.pictures != nullptr &&
                      target->SetPicture(ports_.pictures->Picture(TilePictureId(ids(), picIndex)), picIndex);
  // A picture that cannot be loaded leaves the one shown before.
  if (!loaded) table_.tiles.pic[static_cast<std::size_t>(img)].face = target->picId();
  target->show();
  return true;
}

// Copies the tile record to the widgets. Each value is compared first, so tiles that did not
// change cost no repaint. For tile widgets the remembered picture id is the face index, which is
// what makes the comparison with p.face work.
void TableSurface::SyncTiles() {
  TilePictures &tp = table_.tiles;
  for (int i = 0; i < kTableTiles; ++i) {
    PicLabel *w = MJ_Image(i);
    if (w == nullptr) continue;
    TilePicture &p = tp.pic[static_cast<std::size_t>(i)];
    // A rectangle with neither width nor height means the tile was never placed, and the widget
    // keeps its geometry.
    if (!p.rect.isNull() && w->geometry() != Px(p.rect)) w->setGeometry(Px(p.rect));
    if (p.face >= 0 && w->picId() != p.face) {
      // A picture that cannot be loaded leaves the one shown before.
      if (ports_.pictures == nullptr ||
          !w->SetPicture(ports_.pictures->Picture(TilePictureId(ids(), p.face)), p.face)) {
        p.face = w->picId();
      }
    }
    // isVisibleTo asks about the tile's own state. isVisible would answer false for every tile
    // while the surface or its window is hidden.
    if (w->isVisibleTo(this) != p.visible) w->setVisible(p.visible);
    if (w->isEnabled() != p.enabled) w->setEnabled(p.enabled);
  }
  // The order counts: raising 5 and then 7 leaves 7 on top. The list is emptied afterwards,
  // because repeating old steps at the next sync would lift tiles over widgets raised since.
  for (const ZOp &op : tp.zops) {
    if (PicLabel *w = MJ_Image(op.image)) {
      if (op.front) {
        w->raise();
      } else {
        w->lower();
      }
    }
  }
  tp.zops.clear();
}

void TableSurface::DealTiles(std::uint8_t seatBit, int count, const std::array<std::int16_t, 4> &tiles) {
  // The qualifier is needed because the member function of the same name hides the free one. The
  // sync afterwards shows the record changes made since the last pause.
  mj::DealTiles(data_, *this, seatBit, count, tiles);
  SyncTiles();
}

void TableSurface::DaPai(std::uint8_t seat, int tile) {
  mj::DaPai(data_, *this, seat, tile);
  SyncTiles();
}

bool TableSurface::ClaimControl(const QObject *w) const {
  // Entries of the arrays below may still be null, so a null w would otherwise be found among them
  // and count as a claim control.
  if (w == nullptr) return false;
  const auto in = [w](const auto &controls) { return std::find(controls.begin(), controls.end(), w) != controls.end(); };
  return w == words_ || in(operation_) || in(chi_) || in(gang_) || in(speak_);
}

// This is the question PanelsOnTop asks for each child: may it stand above an open panel? Claim
// controls always may, the clock and its number only while promptClock_ is set.
bool TableSurface::OverPanels(const QObject *w) const {
  return ClaimControl(w) || (promptClock_ && w != nullptr && (w == timeImg_ || w == number_));
}

// For a prompt the clock comes above the open panels. For another reason its raise makes
// PanelsOnTop lift the open panels over it again.
void TableSurface::BringClockToFront(ClockFront why) {
  // Set first: the raises below are judged by it.
  promptClock_ = why == ClockFront::Prompt;
  timeImg_->raise();
  number_->raise();
}

// Disables and hides the claim buttons and gives them back their grey pictures, so that the next
// prompt starts from the resting state. Button 5 is included only with withBu.
void TableSurface::CloseClaimButtons(bool withBu) {
  for (int i = 0; i <= (withBu ? 5 : 4); ++i) {
    PicLabel *op = Operation(i);
    if (op == nullptr) continue;
    op->setEnabled(false);
    op->hide();
    GreyClaimButton(i);
  }
}

// Handles the other seats, 1 to 3, whose anchors sit in speak_ one index lower. A column of 0 to 8
// loads that word; -1 or one above 8 shows the word element with the picture it already has. Below
// -1 the word and its place are left alone and only the other seats' anchors are hidden.
void TableSurface::ShowClaimWord(int p, int column) {
  if (p < 1 || p > 3) return;
  PicLabel *anchor = speak_[static_cast<std::size_t>(p - 1)];
  if (column >= -1) {
    const QRectF tou2 = tou_[2] != nullptr ? QRectF(tou_[2]->geometry()) : QRectF();
    const QPointF at = SpeakAnchor(p, table_.scale.x, table_.scale.y, tou2);
    Move(anchor, at);
    Move(words_, WordsPlace(at));
    anchor->hide();
    if (column >= 0 && column <= 8) {
      Load(words_, ids().WordPicId[static_cast<std::size_t>(p)][static_cast<std::size_t>(column)]);
    }
    words_->show();
    words_->raise();
  }
  for (int i = 1; i <= 3; ++i) {
    if (i != p) speak_[static_cast<std::size_t>(i - 1)]->hide();
  }
  RaiseClaimWord(p - 1);
}

// All seats share the one word element, so it disappears whichever seat is given, even if that
// seat has no anchor.
void TableSurface::HideClaimWord(int seat) {
  if (PicLabel *anchor = Speak(seat)) anchor->hide();
  words_->hide();
}

void TableSurface::RaiseClaimWord(int seat) {
  PicLabel *anchor = Speak(seat);
  if (anchor == nullptr || !anchor->isVisibleTo(this)) return;
  anchor->raise();
  words_->raise();
}

void TableSurface::ShowBirds(const std::array<int, 2> &picIndex, const std::array<bool, 2> &marked,
                             const std::array<QPointF, 2> &marker) {
  moHe_->show();
  for (std::size_t b = 0; b < 2; ++b) {
    // A negative index means no bird tile at this place. Its marker is decided by 'marked' alone.
    if (picIndex[b] < 0) continue;
    ShowTilePicture(imgPiZi_[b], picIndex[b]);
    imgPiZi_[b]->show();
    imgPiZi_[b]->raise();
  }
  // The markers go on top once both tiles are in the frame: the right
  // seat's marker reaches over the second tile.
  for (std::size_t b = 0; b < 2; ++b) {
    if (!marked[b]) continue;
    Move(imgPicNiao_[b], marker[b]);
    imgPicNiao_[b]->show();
    imgPicNiao_[b]->raise();
  }
}

void TableSurface::GreyClaimButton(int i) {
  if (i < 0 || i > 5) return;
  // Buttons 0 to 4 have their grey picture at every third entry, so button 4 reads 12; button 5
  // reads 18.
  Load(Operation(i), ids().OpPicId[static_cast<std::size_t>(i < 5 ? 3 * i : 18)]);
}

// For picture elements outside the tile record, such as the bird tiles. Nothing has to be synced
// afterwards, and the caller still has to show the element.
bool TableSurface::ShowTilePicture(PicLabel *target, int picIndex) {
  if (target == nullptr || !tm::ValidPicIndex(picIndex) || ports_.pictures == nullptr) return false;
  return target->SetPicture(ports_.pictures->Picture(TilePictureId(ids(), picIndex)), picIndex);
}

// Empties the table of tiles. The record and the widgets are both hidden here, so they agree
// without a sync, and pending stacking steps are dropped with the record. With the current tile at
// -1 a blink step finds no picture to switch.
void TableSurface::ClearTableTiles() {
  data_.session.CurTileImg = -1;
  data_.session.BlinkImg = -1;
  SetTileSizes(table_);
  table_.tiles.HideAll();
  HideAll(mjImage_);
  for (PicLabel *op : operation_) {
    if (op == nullptr) continue;
    op->setEnabled(false);
    op->hide();
  }
  for (QString &n : data_.RosterNames) n.clear();
  Hide(mhImage_);
  HideAll(imgPiZi_);
  if (data_.IsWatching == 0) zhuang_->setText(QString());
}

// Brings the table back to the start of a round and sets every wall tile in its place, still
// hidden; AnimateWallBuild makes them appear. The record is changed first and then synced in one
// go.
void TableSurface::ResetTableAndBuildWall() {
  for (int i = 0; i < kWallTiles; ++i) table_.tiles.SetVisible(i, false);
  Hide(timeImg_);
  Hide(number_);
  HideAll(operation_);
  Hide(zhiNan_);
  Hide(host_);
  Hide(zhuang_);
  HideAll(chi_);
  HideAll(gang_);
  for (const auto &hide : resetHides_) hide();

  // The sizes come before the plan, which is made from the table state that holds them.
  SetTileSizes(table_);
  const WallPlan plan = PlanWall(table_, data_.custom[0].seat);
  for (int i = 0; i < kWallTiles; ++i) table_.tiles.pic[static_cast<std::size_t>(i)].rect = plan.rect[static_cast<std::size_t>(i)];
  // Added behind the steps still pending, so the wall's stacking is applied last and wins.
  table_.tiles.zops.insert(table_.tiles.zops.end(), plan.order.begin(), plan.order.end());
  SyncTiles();
  ApplySeatOrigins(data_.custom, plan.origins);

  // Worked out again from the surface's present size instead of being read from the stored second
  // pass.
  const QRect bomb = Px(ComputeLayoutPass2(table_.scale, pass1_, QSizeF(size())).bombPlayer);
  bombPlayer_->ClearAnimatedGIF();
  bombPlayer_->setGeometry(bomb);
  imgBg_->hide();
  imgBg_->setGeometry(bomb);

  ResetWallRoundState(table_);
  bank_->show();
  bank_->raise();

  lblDifen_->setText(QStringLiteral("1"));
  lblDifen_->hide();
  HideAll(imgsezi_);
  imgBeishu_->hide();
  HideAll(lbfont_);
  // With a rate other than 0 the wealth badge and its number stay as they are into the new round.
  if (table_.WealthRate == 0) {
    lbwealth_->setText(QStringLiteral("1"));
    lbwealth_->hide();
    imgwealth_->hide();
  }
  data_.IsGang = -1;
  HideAll(imgNiao_);
  HideAll(imgPicNiao_);
  Hide(moHe_);
  HideAll(imgPiZi_);
  // Set on the record and on the widgets alike, so that the next sync finds them equal and does
  // not switch clicks off again.
  for (TilePicture &p : table_.tiles.pic) p.enabled = true;
  for (PicLabel *w : mjImage_) {
    if (w != nullptr) w->setEnabled(true);
  }
}

void TableSurface::BringPropsToFront() {
  for (QWidget *w : imgProp_) {
    if (w != nullptr) w->raise();
  }
}

// Shows the hidden wall step by step with the shuffle sound. A position without a source gets the
// back picture for its wall side; the others copy a tile that already shows its picture, which
// saves a load for each.
void TableSurface::AnimateWallBuild() {
  if (ports_.lobby != nullptr) {
    PostToLobby(*ports_.lobby, lobby_msg::kNewDeal);
  }
  PlaySound(kSoundShuffle);
  const int sh = StackShift(data_.custom[0].seat);
  const std::vector<WallBuildStep> steps = PlanWallAnimation(data_.custom[0].seat);
  for (std::size_t n = 0; n < steps.size(); ++n) {
    for (const WallShow &show : steps[n].shows) {
      if (show.source < 0) {
        ShowHandTile(show.position, tm::BackPicIndex(WallSideOf(show.position, sh)));
        continue;
      }
      PicLabel *target = MJ_Image(show.position);
      PicLabel *source = MJ_Image(show.source);
      if (target == nullptr || source == nullptr) continue;
      target->CopyPictureFrom(*source);
      target->show();
      // The widget was written directly, so the record follows by hand. Left hidden there, the
      // tile would vanish at the next sync.
      TilePicture &rec = table_.tiles.pic[static_cast<std::size_t>(show.position)];
      rec.face = table_.tiles.pic[static_cast<std::size_t>(show.source)].face;
      rec.visible = true;
    }
    // The first step appears without a pause; four steps therefore give three pauses of 0.01
    // seconds.
    if (n == 0) continue;
    BringPropsToFront();
    Delay(0.01);
  }
  ClearWallAnimationLists(table_);
}

// The dice copy their frames from the pictures loaded in the second layout pass. A frame without a
// picture leaves that die on its last one.
void TableSurface::ShowDiceFrames(const std::vector<DiceFrame> &frames) {
  for (const DiceFrame &f : frames) {
    if (PicLabel *src = SZ_Image(f.left)) saiImage_[0]->CopyPictureFrom(*src);
    if (PicLabel *src = SZ_Image(f.right)) saiImage_[1]->CopyPictureFrom(*src);
    Delay(0.002);
  }
}

// Throws dice 0 and 1, and for a bankerPos below 4 also dice 2 and 3 after a pause. 'dice' is the
// caller's own array, so values corrected by FixZeroDie remain there; the second pair is corrected
// only if it is thrown.
void TableSurface::RollStartDice(int bankerPos, std::array<std::int16_t, 4> &dice) {
  PlaySound(kSoundDice);
  FixZeroDie(dice, 0);
  FixZeroDie(dice, 1);
  for (std::size_t i = 0; i < 2; ++i) {
    Move(saiImage_[i], pass2_.saiImage[i]);
    saiImage_[i]->show();
  }
  const auto random = [this] { return Random(); };
  ShowDiceFrames(PlanDiceThrow(dice[0], dice[1], random));
  WaitSeconds(0.6);
  HideAll(saiImage_);
  if (bankerPos < 4) {
    WaitSeconds(0.6);
    PlaySound(kSoundDice);
    for (PicLabel *w : saiImage_) w->show();
    FixZeroDie(dice, 2);
    FixZeroDie(dice, 3);
    ShowDiceFrames(PlanDiceThrow(dice[2], dice[3], random));
    WaitSeconds(0.6);
    HideAll(saiImage_);
  }
}

void TableSurface::RollKongDie(int face) {
  PlaySound(kSoundDice);
  PicLabel *die = saiImage_[0];
  die->move(tm::RoundHalfEven(500 * table_.scale.x), tm::RoundHalfEven(344 * table_.scale.y));
  die->show();
  die->raise();
  const std::vector<int> frames = PlanDieThrow(face, [this] { return Random(); });
  for (std::size_t k = 0; k < frames.size(); ++k) {
    if (PicLabel *src = SZ_Image(frames[k])) die->CopyPictureFrom(*src);
    // No short delay after the last frame, since the longer wait below holds the result: five
    // frames make four delays.
    if (k + 1 < frames.size()) Delay(0.002);
  }
  WaitSeconds(0.6);
  die->hide();
}

// Borrows the first four tile elements to show a row of backs and turn one over. They are hidden
// again at the end, so their next user finds them out of sight.
void TableSurface::FlipWindTile(int seatIndex) {
  PlaySound(kSoundTakeTile);
  const int w = table_.TileW[0];
  const int h = table_.TileH[0];
  // Half the row is two tiles wide: on a 1024 surface with tiles of 48 it runs from 416 to 608.
  const double x = width() / 2.0 - 2.0 * w;
  const int y = tm::RoundHalfEven(height() / 2.0 - h);
  for (int i = 0; i < 4; ++i) {
    if (MJ_Image(i) == nullptr) return;
    table_.tiles.Move(i, x + i * w, y, w, h);
    ShowHandTile(i, tm::StandingBackPicIndex);
  }
  SyncTiles();
  WaitSeconds(0.5);
  // A random value of 0.6 picks tile 2. The clamp covers a source that returns exactly 1, which
  // would give index 4.
  const int k = std::clamp(static_cast<int>(std::floor(4 * Random())), 0, 3);
  // The wind faces are pictures of their own: the tile picture entries that
  // WindPicIndex names hold none, and every other use of them keeps it so.
  // Without its picture the tile keeps its back.
  const int face = tm::WindPicIndex(seatIndex);
  // A seat index outside 0 to 3 turns no tile, but both pauses still run. ShowFace marks the
  // record first; if the picture then fails to load, the record goes back to the one on screen.
  if (seatIndex >= 0 && seatIndex <= 3 && table_.tiles.ShowFace(k, face)) {
    PicLabel *tile = MJ_Image(k);
    tile->hide();
    if (ports_.pictures == nullptr || !tile->SetPicture(ports_.pictures->Named(WindTilePicture(seatIndex)), face)) {
      qCWarning(lcTable) << "no wind tile picture for seat index" << seatIndex;
      table_.tiles.pic[static_cast<std::size_t>(k)].face = tile->picId();
    }
    tile->show();
  }
  WaitSeconds(0.5);
  for (int i = 0; i < 4; ++i) table_.tiles.SetVisible(i, false);
  SyncTiles();
}

// A seat of 0 has no bit for BitIndex to find, so it is first replaced by 1, in the shared record
// as well. The compass keeps the place from the constructor unless the scale is small.
void TableSurface::ShowCompass() {
  if (data_.custom[0].seat == 0) data_.custom[0].seat = 1;
  const int index = BitIndex(data_.custom[0].seat);
  if (index <= 3) Load(zhiNan_, ids().CompassPicId[index]);
  zhiNan_->show();
  if (table_.scale.Small()) Place(zhiNan_, ComputeLayoutPass2(table_.scale, pass1_, QSizeF(size())).zhiNan);
}

// ---------------------------------------------------------------- seats

void TableSurface::ShowSeatDetail(int p, const SeatProfile &prof) {
  if (p < 0 || p > 3) return;
  const auto i = static_cast<std::size_t>(p);
  Load(tou_[i], ids().FacePicId[static_cast<std::size_t>(AvatarIndex(prof.face))]);
  if (nid_[i] == nullptr) return;
  nid_[i]->setText(NameLine(prof));
  cash_[i]->setText(CoinsText(prof.ucoin));
  level_[i]->setText(prof.levelText);
}

// Adds the name colour and the badge to the seat's details. If NameColour gives none, the label
// keeps the colour it had, possibly from the seat's previous player.
void TableSurface::ShowSeatPanel(int p, const SeatProfile &prof) {
  if (p < 0 || p > 3 || nid_[static_cast<std::size_t>(p)] == nullptr) return;
  const auto i = static_cast<std::size_t>(p);
  ShowSeatDetail(p, prof);
  if (const auto c = NameColour(prof.vip)) SetTextColour(nid_[i], QColor(c->r, c->g, c->b));
  if (const int badge = VipBadgeResId(prof.vip); badge != 0) {
    imgVip_[i]->show();
    Load(imgVip_[i], badge);
    imgVip_[i]->raise();
    table_.VipBlinkCount[i] = 0;
    table_.VipBlinkFrame[i] = 1;
    table_.VipBlinkOn = true;
  } else {
    // VipBlinkOn is left as it is, because another seat's badge may still be blinking.
    imgVip_[i]->hide();
    table_.VipBlinkCount[i] = 0;
  }
}

void TableSurface::ShowReadyMark(int p) {
  if (PicLabel *mark = OK(p)) {
    mark->show();
    mark->raise();
  }
}

// Clears what the last table left on the widgets, for all four seats. The layout itself stays, as
// the passes would not run again.
void TableSurface::LeaveTableResetWidgets() {
  for (QLabel *l : sysmsg_) l->clear();
  for (int i = 0; i < 4; ++i) ClearSeatPanel(i);
  // The claim word and its anchors beside the other seats.
  for (int i = 0; i < static_cast<int>(speak_.size()); ++i) HideClaimWord(i);
  table_.VipBlinkOn = false;
  Hide(mhImage_);
  HideAll(imgPiZi_);
  chat_->clear();
  lbwealth_->setText(QStringLiteral("0"));
  lbwealth_->hide();
  imgwealth_->hide();
  table_.SeatWealth.fill(0);
  lblMatchtime_->setText(QString());
  lblMatchtime_->hide();
}

// These two share one rectangle, given to both when the wall is reset, and are hidden together.
void TableSurface::WindowMinimised() {
  bombPlayer_->hide();
  imgBg_->hide();
}

}  // namespace mj
