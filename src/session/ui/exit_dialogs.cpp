/*
 * Builds three message windows of one fixed size on a shared base that stacks text lines above an
 * accept and a reject button. The constructors choose the pictures and add their lines through
 * AddLine. Later changes of text or visibility go through Load, ApplyWarning, SetText or
 * SetTimeText, which end in Arrange, because positions are computed by hand and no Qt layout would
 * follow the change.
 */
#include "session/ui/exit_dialogs.h"

#include "session/session.h"

namespace mj {

namespace {
constexpr QSize kDialogSize{320, 150};
constexpr QSize kDlgButton{65, 30};
constexpr QSize kOtherExitButton{70, 30};
const QColor kTextColour(0xf4, 0xf1, 0xe6);
const QColor kWarningColour(0xff, 0xc8, 0x57);

// The named picture wins; the GIF is fetched only when that one is null, and the result may still
// be null.
QPixmap NamedOrGif(const ChromePictures &pictures, const QString &name, int gif) {
  QPixmap p = pictures.Named(name);
  return p.isNull() ? pictures.Gif(gif) : p;
}
}  // namespace

QString dialog_text::ReconnectSeconds(int seconds) { return QString::number(seconds) + session_text::kSecondsToReconnect; }

ChoiceDialog::ChoiceDialog(const ChromePictures &pictures, const QString &background, QSize buttonSize,
                           const QPixmap &acceptPicture, const QPixmap &rejectPicture, QWidget *parent)
    : SideWindow(pictures, background, true, parent),
      accept_(new PictureButton(this, QStringLiteral("确定"))),
      reject_(new PictureButton(this, QStringLiteral("取消"))) {
  // These sizes must be set before the first Arrange, which reads the window's and the buttons'
  // dimensions.
  setFixedSize(kDialogSize);
  accept_->setFixedSize(buttonSize);
  reject_->setFixedSize(buttonSize);
  accept_->SetPicture(acceptPicture);
  reject_->SetPicture(rejectPicture);
  // The callback is looked up at each click, so it can be set or replaced after construction.
  accept_->onClick = [this] {
    if (onAccept) {
      onAccept();
    } else {
      hide();
    }
  };
  reject_->onClick = [this] {
    if (onReject) {
      onReject();
    } else {
      hide();
    }
  };
}

// The order of calls is the order of the lines from top to bottom. The label is a child of this
// window, which deletes it; lines_ only refers to it. The new line has no position until the
// caller runs Arrange.
QLabel *ChoiceDialog::AddLine(const QString &text, int pixelSize, const QColor &colour) {
  auto *l = new QLabel(text, this);
  // Without this, text that looks like markup would be rendered as rich text.
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignCenter);
  l->setWordWrap(true);
  QFont f = l->font();
  f.setPixelSize(pixelSize);
  l->setFont(f);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, colour);
  l->setPalette(pal);
  lines_.push_back(l);
  return l;
}

// With a height of 150 and buttons 30 high, the buttons start at 102. Under a shown background
// picture the text area starts at 36, so lines of 20 and 16 with a gap of 8 (44 in all) begin at
// 36 + (102 - 36 - 44) / 2 = 47.
void ChoiceDialog::Arrange() {
  const int margin = 16;
  const int textWidth = width() - 2 * margin;
  const int buttonsTop = height() - accept_->height() - 18;
  int total = 0;
  std::vector<QLabel *> shown;
  for (QLabel *l : lines_) {
    // isHidden() rather than !isVisible(): Arrange also runs before the window is shown, when no
    // child is visible yet.
    if (l->isHidden()) continue;
    l->setFixedWidth(textWidth);
    // An empty line has no height for its width (-1).
    l->setFixedHeight(qMax(0, l->heightForWidth(textWidth)));
    total += l->height() + (shown.empty() ? 0 : 8);
    shown.push_back(l);
  }
  // A background picture carries its title in a band along the top.
  const int top = (backgroundShown() && hasBackground()) ? height() / 5 + 6 : margin;
  // Lines taller than the free space start at top instead of moving up into the title band.
  int y = qMax(top, top + (buttonsTop - top - total) / 2);
  for (QLabel *l : shown) {
    l->move(margin, y);
    y += l->height() + 8;
  }
  // For buttons 65 wide the gap is 26, which puts them at 82 and 173 in a window 320 wide.
  const int gap = accept_->width() * 2 / 5;
  const int left = (width() - accept_->width() - gap - reject_->width()) / 2;
  accept_->move(left, buttonsTop);
  reject_->move(left + accept_->width() + gap, buttonsTop);
}

void ChoiceDialog::showEvent(QShowEvent *e) {
  Arrange();
  SideWindow::showEvent(e);
}

ExitDialog::ExitDialog(const ChromePictures &pictures, QWidget *parent)
    : ChoiceDialog(pictures, chrome_picture::kExitDialog, kDlgButton, pictures.Gif(kDlgOkGif),
                   pictures.Gif(kDlgCancelGif), parent) {
  setObjectName(QStringLiteral("frmExit"));
  label1_ = AddLine(dialog_text::kExitQuestion, 16, kTextColour);
  QFont f = label1_->font();
  f.setBold(true);
  // Bold can change the wrapped height, so it is set before Arrange measures the line.
  label1_->setFont(f);
  label2_ = AddLine(dialog_text::kExitRoundRunning, 13, kWarningColour);
  label3_ = AddLine(dialog_text::kExitRoundStarting, 13, kWarningColour);
  label2_->hide();
  label3_->hide();
  Arrange();
}

void ExitDialog::Load(bool roundRunning, bool isWatching, bool shuffleShown) {
  // A load starts from the design: the question shown, the warnings hidden,
  // every line with its own text, the background picture shown.
  label1_->setText(dialog_text::kExitQuestion);
  label2_->setText(dialog_text::kExitRoundRunning);
  label3_->setText(dialog_text::kExitRoundStarting);
  label1_->show();
  label3_->hide();
  label2_->setVisible(roundRunning && !isWatching);
  // Must come before Arrange, whose top margin depends on whether the background is shown.
  SetBackgroundShown(!shuffleShown);
  Arrange();
}

// An empty optional leaves its label alone: (nullopt, false, true) keeps the question as it is,
// hides the running warning and shows the starting one.
void ExitDialog::ApplyWarning(std::optional<bool> question, std::optional<bool> running,
                              std::optional<bool> starting) {
  if (question) label1_->setVisible(*question);
  if (running) {
    if (*running) label2_->setText(dialog_text::kExitRoundRunning);
    label2_->setVisible(*running);
  }
  if (starting) {
    if (*starting) label3_->setText(dialog_text::kExitRoundStarting);
    label3_->setVisible(*starting);
  }
  Arrange();
}

OtherExitDialog::OtherExitDialog(const ChromePictures &pictures, QWidget *parent)
    : ChoiceDialog(pictures, chrome_picture::kOtherExitDialog, kOtherExitButton,
                   NamedOrGif(pictures, chrome_picture::kOtherExitOk, kDlgOkGif),
                   NamedOrGif(pictures, chrome_picture::kOtherExitCancel, kDlgCancelGif), parent) {
  setObjectName(QStringLiteral("frmOtherExit"));
  label1_ = AddLine(QString(), 14, kTextColour);
  Arrange();
}

void OtherExitDialog::SetText(const QString &text) {
  label1_->setText(text);
  // A new text may wrap to another number of lines, so the stack is measured and centred again.
  Arrange();
}

ReconnectDialog::ReconnectDialog(const ChromePictures &pictures, QWidget *parent)
    : ChoiceDialog(pictures, chrome_picture::kReconnectDialog, kDlgButton, pictures.Gif(kDlgOkGif),
                   pictures.Gif(kDlgCancelGif), parent) {
  setObjectName(QStringLiteral("frmReconnect"));
  question_ = AddLine(dialog_text::kReconnectQuestion, 16, kTextColour);
  // 30 only fills the line until SetTimeText replaces it.
  time_ = AddLine(dialog_text::ReconnectSeconds(30), 13, kWarningColour);
  Arrange();
}

void ReconnectDialog::SetTimeText(const QString &text) {
  time_->setText(text);
  Arrange();
}

}  // namespace mj
