// The quick-reply window huifu: two phrase lists on top of each other with
// a tab for each; a double-click sends a phrase.
#pragma once

#include "session/ui/picture_button.h"
#include "session/ui/side_window.h"
#include "social/quick_reply.h"
#include "social/ui/side_parts.h"

#include <QListWidget>
#include <functional>

namespace mj {

class QuickReplyWindow : public SideWindow {
  Q_OBJECT
 public:
  static constexpr QSize kSize{319, 180};
  static constexpr int kTab1 = 846, kTab1Hover = 847, kTab2 = 848, kTab2Hover = 849;

  // The lists are read from chatIniPath once, here.
  QuickReplyWindow(const QString &chatIniPath, PictureSource &pictures, QWidget *parent);

  const PhraseLists &lists() const { return lists_; }
  QListWidget *List1() const { return list1_; }
  QListWidget *List2() const { return list2_; }
  PictureButton *Picture1() const { return picture1_; }
  PictureButton *Picture2() const { return picture2_; }
  ClickStrip *Label1() const { return label1_; }

  // Shows the second list (tab 1) or the first (tab 2); both tabs get their
  // resting pictures.
  void ShowList(int list);
  // Both tabs on their resting pictures.
  void RestTabs();
  // A double-click on row 'index' of list 1 or 2.
  std::function<void(int list, int index)> onPhrase;

 private:
  PictureSource &pictures_;
  PhraseLists lists_;
  QListWidget *list1_ = nullptr;
  QListWidget *list2_ = nullptr;
  PictureButton *picture1_ = nullptr;
  PictureButton *picture2_ = nullptr;
  ClickStrip *label1_ = nullptr;
};

}  // namespace mj
