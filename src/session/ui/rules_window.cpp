/*
 * Shows the rules text under a title in a small window that can be dragged by its surface. The
 * constructor lays out both children once, for a size that stays fixed. Each load centres the
 * window over the main one and reads the file again, so a changed file shows at the next load.
 */
#include "session/ui/rules_window.h"

#include "session/rules_window.h"

#include <QDir>
#include <QMouseEvent>
#include <QWindow>

namespace mj {

RulesWindow::RulesWindow(const ChromePictures &pictures, QWidget *parent)
    : SideWindow(pictures, chrome_picture::kRulesWindow, false, parent) {
  setObjectName(QStringLiteral("rule"));
  setFixedSize(kRulesWindowSize);
  title_ = new QLabel(kRulesTitle, this);
  title_->setTextFormat(Qt::PlainText);
  title_->setAlignment(Qt::AlignCenter);
  title_->setGeometry(0, 10, width(), 28);
  QFont tf = title_->font();
  tf.setPixelSize(18);
  tf.setBold(true);
  title_->setFont(tf);
  QPalette tp = title_->palette();
  tp.setColor(QPalette::WindowText, QColor(0xe8, 0xc8, 0x6a));
  title_->setPalette(tp);

  // A read-only plain-text view lays out only what it shows, so a long
  // rules text opens at once.
  text_ = new QPlainTextEdit(this);
  text_->setReadOnly(true);
  // Leaves 14 pixels free at the bottom as at the sides: 46 + (height - 60) = height - 14.
  text_->setGeometry(14, 46, width() - 28, height() - 60);
  text_->setFrameShape(QFrame::NoFrame);
  text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  text_->setContextMenuPolicy(Qt::NoContextMenu);
  text_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; color: #f4f1e6; }"));
}

void RulesWindow::Load(const QRect &mainWindow, const QString &programFolder) {
  // A minimised or maximised window goes back to normal before it is placed.
  setWindowState(Qt::WindowNoState);
  move(CentreOver(mainWindow, size()));
  text_->setPlainText(ReadRulesText(QDir(programFolder).filePath(kRulesFileName)));
}

void RulesWindow::mousePressEvent(QMouseEvent *e) {
  if (e->button() != Qt::LeftButton) return;
  // The window system carries out the drag; there is no handle until the native window exists.
  if (QWindow *w = windowHandle()) w->startSystemMove();
}

}  // namespace mj
