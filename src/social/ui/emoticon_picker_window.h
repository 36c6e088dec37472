// The dynamic emoticon picker frmBiaoqing: eight animated slots of the page
// shown, page arrows with hover pictures, and the cost hint.
#pragma once

#include "media/ui/ani_gif.h"
#include "session/ui/picture_button.h"
#include "session/ui/side_window.h"
#include "social/emoticon_picker.h"
#include "social/ui/side_parts.h"

#include <QLabel>
#include <array>
#include <functional>

namespace mj {

class EmoticonPickerWindow : public SideWindow {
  Q_OBJECT
 public:
  static constexpr QSize kSize{320, 180};

  EmoticonPickerWindow(PictureSource &pictures, QWidget *parent);

  const PickerPage &page() const { return page_; }
  ucAniGIF *ucAni_DBQ(int i) const { return i >= 0 && i < kEmoticonSlots ? slots_[static_cast<std::size_t>(i)] : nullptr; }
  QWidget *Pic_dynamicBQ() const { return panel_; }
  PictureButton *Cmd_Dpp() const { return prev_; }
  PictureButton *Cmd_Dnp() const { return next_; }
  QLabel *Lbl_Dcp() const { return pageLabel_; }
  QLabel *Label_tishi() const { return hint_; }
  PictureButton *Img_dd() const { return tab_; }

  void Cmd_Dnp_Click();
  void Cmd_Dpp_Click();
  // The tab: the panel shown, the tab selected and disabled.
  void Img_dd_Click();
  // Hover pictures: over an arrow, and over the panel itself.
  void Cmd_Dpp_MouseMove();
  void Cmd_Dnp_MouseMove();
  void Pic_dynamicBQ_MouseMove();
  // The arrows' Tags: "1" while the hover picture is shown.
  int prevTag() const { return prevTag_; }
  int nextTag() const { return nextTag_; }

  // A click on slot i.
  std::function<void(int slot)> onEmoticon;

 protected:
  bool eventFilter(QObject *watched, QEvent *e) override;

 private:
  void LoadPage(const PickerPage &page);

  PictureSource &pictures_;
  PickerPage page_;
  QWidget *panel_ = nullptr;
  std::array<ucAniGIF *, kEmoticonSlots> slots_{};
  QLabel *hint_ = nullptr;
  QLabel *pageLabel_ = nullptr;
  PictureButton *prev_ = nullptr;
  PictureButton *next_ = nullptr;
  PictureButton *tab_ = nullptr;
  PictureButton *tabPlain_ = nullptr;
  int prevTag_ = 0;
  int nextTag_ = 0;
};

}  // namespace mj
