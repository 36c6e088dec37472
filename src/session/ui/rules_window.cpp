#include "session/ui/rules_window.h"

#include "session/rules_window.h"

#include <QDir>
#include <QMouseEvent>
#include <QScrollArea>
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

  auto *scroll = new QScrollArea(this);
  scroll->setGeometry(14, 46, width() - 28, height() - 60);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  text_ = new QLabel;
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  text_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  QPalette pal = text_->palette();
  pal.setColor(QPalette::WindowText, QColor(0xf4, 0xf1, 0xe6));
  text_->setPalette(pal);
  scroll->setWidget(text_);
}

void RulesWindow::Load(const QRect &mainWindow, const QString &programFolder) {
  setWindowState(Qt::WindowNoState);
  move(CentreOver(mainWindow, size()));
  text_->setText(ReadRulesText(QDir(programFolder).filePath(kRulesFileName)));
}

void RulesWindow::mousePressEvent(QMouseEvent *e) {
  if (e->button() != Qt::LeftButton) return;
  if (QWindow *w = windowHandle()) w->startSystemMove();
}

}  // namespace mj
