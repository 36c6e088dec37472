/*
 * Builds the picker's child widgets once and refills them for each page. The arrows run
 * Cmd_Dpp_Click and Cmd_Dnp_Click, which get the neighbouring PickerPage and give it to LoadPage;
 * that one method sets the slots, the page number and the arrows. A click on a slot only reports
 * its index through onEmoticon, so the owner combines it with page() to find the emoticon.
 */
#include "social/ui/emoticon_picker_window.h"

#include "session/chat_relay.h"
#include "session/twips.h"

#include <QEvent>

namespace mj {

EmoticonPickerWindow::EmoticonPickerWindow(PictureSource &pictures, QWidget *parent)
    : SideWindow(ChromeFrom(pictures), QStringLiteral("BiaoqingBg"), true, parent), pictures_(pictures) {
  setObjectName(QStringLiteral("frmBiaoqing"));
  setFixedSize(kSize);
  panel_ = new QWidget(this);
  panel_->setGeometry(TwipsToPixels(QRectF(130, 240, 4575, 2415)));
  // The filter needs moves without a pressed button to notice that the pointer has left an arrow
  // for the panel.
  panel_->setMouseTracking(true);
  panel_->installEventFilter(this);
  for (int i = 0; i < kEmoticonSlots; ++i) {
    auto *slot = new ucAniGIF(panel_);
    // Four slots a row: slot 5 gives 5 % 4 = 1, so left is 1080, and it takes the second row's
    // top, 1320. Slots are 1095 wide but 1080 apart, so neighbours overlap by 15 twips.
    slot->setGeometry(TwipsToPixels(QRectF(1080 * (i % 4), i < 4 ? 360 : 1320, 1095, 975)));
    slot->setCursor(Qt::PointingHandCursor);
    connect(slot, &ucAniGIF::Click, this, [this, i] {
      if (onEmoticon) onEmoticon(i);
    });
    slots_[static_cast<std::size_t>(i)] = slot;
  }
  hint_ = new QLabel(kEmoticonHint, panel_);
  hint_->setTextFormat(Qt::PlainText);
  hint_->setGeometry(TwipsToPixels(QRectF(0, 0, 2655, 255)));
  hint_->setStyleSheet(QStringLiteral("color: #f4f1e6;"));
  prev_ = new PictureButton(panel_, QStringLiteral("上页"));
  prev_->setGeometry(TwipsToPixels(QRectF(3000, 0, 495, 255)));
  pageLabel_ = new QLabel(panel_);
  pageLabel_->setTextFormat(Qt::PlainText);
  pageLabel_->setAlignment(Qt::AlignCenter);
  pageLabel_->setGeometry(TwipsToPixels(QRectF(3480, 0, 255, 255)));
  pageLabel_->setStyleSheet(QStringLiteral("color: #f4f1e6;"));
  next_ = new PictureButton(panel_, QStringLiteral("下页"));
  next_->setGeometry(TwipsToPixels(QRectF(3720, 0, 495, 255)));
  tab_ = new PictureButton(panel_, QStringLiteral("动态表情"));
  tab_->setGeometry(TwipsToPixels(QRectF(0, 0, 975, 255)));
  tab_->hide();
  tab_->SetPicture(pictures_.Picture(picker_pic::kTabNormal));
  tabPlain_ = new PictureButton(panel_);
  tabPlain_->setGeometry(TwipsToPixels(QRectF(1200, 0, 975, 255)));
  tabPlain_->hide();
  tabPlain_->setEnabled(false);
  prev_->onClick = [this] { Cmd_Dpp_Click(); };
  next_->onClick = [this] { Cmd_Dnp_Click(); };
  prev_->onMove = [this] { Cmd_Dpp_MouseMove(); };
  next_->onMove = [this] { Cmd_Dnp_MouseMove(); };
  tab_->onClick = [this] { Img_dd_Click(); };
  // This comes last because LoadPage uses the slots, the label and both arrows made above.
  LoadPage(FirstPickerPage());
}

void EmoticonPickerWindow::LoadPage(const PickerPage &page) {
  page_ = page;
  for (int i = 0; i < kEmoticonSlots; ++i) {
    ucAniGIF *slot = slots_[static_cast<std::size_t>(i)];
    // Cleared first, so a slot whose id is 0 stays empty and shows nothing from the previous page.
    slot->ClearAnimatedGIF();
    const int id = EmoticonIdAt(page.page, i);
    if (id != 0) slot->LoadAnimatedGIF_Array(pictures_.GifBytes(EmoticonResource(id), slot));
  }
  pageLabel_->setText(QString::number(page.page));
  prev_->setEnabled(page.prevEnabled);
  prev_->SetPicture(pictures_.Picture(page.prevPicture));
  next_->setEnabled(page.nextEnabled);
  next_->SetPicture(pictures_.Picture(page.nextPicture));
}

void EmoticonPickerWindow::Cmd_Dnp_Click() {
  if (next_->isEnabled()) LoadPage(NextPickerPage(page_));
}

void EmoticonPickerWindow::Cmd_Dpp_Click() {
  if (prev_->isEnabled()) LoadPage(PrevPickerPage(page_));
}

void EmoticonPickerWindow::Img_dd_Click() {
  panel_->show();
  tab_->SetPicture(pictures_.Picture(picker_pic::kTabSelected));
  tab_->setEnabled(false);
}

void EmoticonPickerWindow::Cmd_Dpp_MouseMove() {
  // The tag lets the hover picture be set once per entry; a disabled arrow keeps the picture
  // LoadPage gave it.
  if (!prev_->isEnabled() || prevTag_ != 0) return;
  prevTag_ = 1;
  prev_->SetPicture(pictures_.Picture(picker_pic::kPrevHover));
}

void EmoticonPickerWindow::Cmd_Dnp_MouseMove() {
  if (!next_->isEnabled() || nextTag_ != 0) return;
  nextTag_ = 1;
  next_->SetPicture(pictures_.Picture(picker_pic::kNextHover));
}

// Rests an arrow only if its tag says it was hovered, so ordinary moves over the panel fetch no
// pictures.
void EmoticonPickerWindow::Pic_dynamicBQ_MouseMove() {
  if (next_->isEnabled() && nextTag_ == 1) {
    nextTag_ = 0;
    next_->SetPicture(pictures_.Picture(picker_pic::kNextNormal));
  }
  if (prev_->isEnabled() && prevTag_ == 1) {
    prevTag_ = 0;
    prev_->SetPicture(pictures_.Picture(picker_pic::kPrevNormal));
  }
}

bool EmoticonPickerWindow::eventFilter(QObject *watched, QEvent *e) {
  if (watched == panel_ && e->type() == QEvent::MouseMove) Pic_dynamicBQ_MouseMove();
  // The panel's moves are only observed here, so the base class still gets each event and decides
  // the result.
  return SideWindow::eventFilter(watched, e);
}

}  // namespace mj
