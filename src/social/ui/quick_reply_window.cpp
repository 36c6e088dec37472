/*
 * Loads two phrase lists once, at construction, and shows one at a time in the same rectangle. The
 * tabs switch through ShowList, and a double-click reports the list number and row through
 * onPhrase without sending anything itself. A hover picture stays until RestTabs runs, from
 * ShowList or from the owner once the pointer is back over the table.
 */
#include "social/ui/quick_reply_window.h"

#include "media/ui/client_fonts.h"
#include "media/ui/tip_text.h"

namespace mj {

namespace {

QListWidget *PhraseList(QWidget *parent, const QStringList &phrases) {
  auto *list = new QListWidget(parent);
  list->setGeometry(8, 32, 305, 137);
  QFont f = DrawingFont(QStringLiteral("华文新魏"));
  f.setPointSizeF(14.25);
  list->setFont(f);
  list->setFrameShape(QFrame::NoFrame);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setStyleSheet(QStringLiteral("QListWidget { background: rgba(0,0,0,60); color: #f4f1e6; }"));
  list->addItems(phrases);
  return list;
}

}  // namespace

QuickReplyWindow::QuickReplyWindow(const QString &chatIniPath, PictureSource &pictures, QWidget *parent)
    : SideWindow(ChromeFrom(pictures), QStringLiteral("HuifuBg"), true, parent),
      pictures_(pictures),
      lists_(LoadChatPhrases(chatIniPath)) {
  setObjectName(QStringLiteral("huifu"));
  setFixedSize(kSize);
  label1_ = new ClickStrip(this);
  label1_->setGeometry(8, 0, 305, 17);
  label1_->onClick = [this] { hide(); };
  list1_ = PhraseList(this, lists_.List1);
  list2_ = PhraseList(this, lists_.List2);
  SetTip(list2_, QStringLiteral("双击后发送你想说的话"));
  list1_->hide();
  picture1_ = new PictureButton(this, QStringLiteral("常用语"));
  picture1_->setGeometry(8, 16, 89, 17);
  picture2_ = new PictureButton(this, QStringLiteral("语音"));
  picture2_->setGeometry(104, 16, 81, 17);
  // The tabs run against the numbering: the first one shows list 2 and the second shows list 1.
  picture1_->onClick = [this] { ShowList(2); };
  picture2_->onClick = [this] { ShowList(1); };
  picture1_->onMove = [this] { picture1_->SetPicture(pictures_.Picture(kTab1Hover)); };
  picture2_->onMove = [this] { picture2_->SetPicture(pictures_.Picture(kTab2Hover)); };
  connect(list1_, &QListWidget::itemDoubleClicked, this, [this] {
    // Rows count from 0 and match the phrase indexes, because addItems keeps the order of lists_.
    if (onPhrase) onPhrase(1, list1_->currentRow());
  });
  connect(list2_, &QListWidget::itemDoubleClicked, this, [this] {
    if (onPhrase) onPhrase(2, list2_->currentRow());
  });
  // This comes last, since it touches both lists and both tabs.
  ShowList(2);
}

// Any number but 1 shows list 2.
void QuickReplyWindow::ShowList(int list) {
  list1_->setVisible(list == 1);
  list2_->setVisible(list != 1);
  RestTabs();
}

void QuickReplyWindow::RestTabs() {
  picture1_->SetPicture(pictures_.Picture(kTab1));
  picture2_->SetPicture(pictures_.Picture(kTab2));
}

}  // namespace mj
