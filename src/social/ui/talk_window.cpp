/*
 * Mirrors the chat log in a list widget without rebuilding it for each new line. Sync removes the
 * rows the log has dropped from its top, checks that the rest still matches, and appends what is
 * new. It runs whenever the window is shown, so lines added while it was hidden appear then.
 * Closing only hides the window.
 */
#include "social/ui/talk_window.h"

#include "social/chat_bar.h"

#include <QKeyEvent>
#include <algorithm>

namespace mj {

namespace {

// Lists on the dark panels: light plain text, no frame.
void StyleList(QListWidget *list) {
  list->setFrameShape(QFrame::NoFrame);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setStyleSheet(QStringLiteral("QListWidget { background: rgba(0,0,0,60); color: #f4f1e6; }"));
}

}  // namespace

TalkWindow::TalkWindow(const TalkLog &log, PictureSource &pictures, QWidget *parent)
    : SideWindow(ChromeFrom(pictures), QStringLiteral("TalkBg"), true, parent), log_(log) {
  setObjectName(QStringLiteral("Talk"));
  setFixedSize(kSize);
  label1_ = new ClickStrip(this);
  label1_->setGeometry(8, 0, 305, 17);
  label1_->onClick = [this] { hide(); };
  text1_ = new QListWidget(this);
  text1_->setGeometry(8, 16, 305, 158);
  StyleList(text1_);
  // Key presses go to the focused list and not to this window, so they are caught with a filter.
  text1_->installEventFilter(this);
}

void TalkWindow::Sync() {
  const QStringList &lines = log_.Text1;
  // Lines are only ever added at the end, taken from the top by the log's
  // bound, or the log emptied.
  for (qint64 n = std::min<qint64>(log_.Dropped - dropped_, text1_->count()); n > 0; --n) delete text1_->takeItem(0);
  // If Dropped went from 10 to 13 with 200 rows shown, three rows go and lines from index 197 on
  // are appended below.
  dropped_ = log_.Dropped;
  const qsizetype shown = text1_->count();
  // Only the last row is compared. If it differs, or the list is longer than the log, everything
  // is filled in again.
  if (shown > lines.size() || (shown > 0 && text1_->item(static_cast<int>(shown - 1))->text() != lines[shown - 1])) {
    text1_->clear();
  }
  for (qsizetype i = text1_->count(); i < lines.size(); ++i) text1_->addItem(lines[i]);
  if (text1_->count() > 0) text1_->scrollToItem(text1_->item(text1_->count() - 1));
}

void TalkWindow::Text1_KeyDown(int keyCode) {
  if (AltCKey(AltCKeys, keyCode)) hide();
}

bool TalkWindow::eventFilter(QObject *watched, QEvent *e) {
  if (watched == text1_ && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(e)->key();
    // Qt's code for Alt is not the 18 that Text1_KeyDown expects, so it is translated. The event
    // is still passed on afterwards.
    Text1_KeyDown(key == Qt::Key_Alt ? kKeyAlt : key == Qt::Key_C ? kKeyC : key);
  }
  return SideWindow::eventFilter(watched, e);
}

void TalkWindow::showEvent(QShowEvent *e) {
  Sync();
  SideWindow::showEvent(e);
}

}  // namespace mj
