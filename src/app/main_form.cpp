#include "app/main_form.h"

#include <QLoggingCategory>
#include <QMessageBox>

Q_LOGGING_CATEGORY(lcForm, "mj.app.form")

namespace mj {

namespace {
// Tests start the client with this set so no box waits for a click.
bool BoxesCloseThemselves() { return qEnvironmentVariableIntValue("MJ_TEST_AUTOCLOSE_BOXES") == 1; }
}  // namespace

MainForm::MainForm(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MainForm"));
  resize(1024, 768);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0x1d, 0x5c, 0x3a));
  setPalette(pal);
  for (int i = 0; i < 2; ++i) {
    auto *l = new QLabel(this);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(12, 700 + 22 * i, 600, 20);
    l->setStyleSheet(QStringLiteral("color: #ffe9a8;"));
    sysmsg_[static_cast<std::size_t>(i)] = l;
  }
  number_ = new QLabel(this);
  number_->setTextFormat(Qt::PlainText);
  number_->setGeometry(490, 360, 44, 30);
  number_->hide();
}

void MainForm::ClearSysMsg() {
  for (QLabel *l : sysmsg_) l->clear();
}

void MainForm::AddSysMsgLine(int line, const QString &text) {
  sysmsg_[static_cast<std::size_t>(line & 1)]->setText(text.left(45));
}

void MainForm::MessageBox(const QString &text, const QString &title) {
  qCWarning(lcForm).noquote() << "box:" << title << text;
  if (BoxesCloseThemselves()) {
    return;
  }
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, isVisible() ? this : nullptr);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void MainForm::ShowCountdown(int secs, bool red) {
  number_->setText(QString::number(secs));
  number_->setStyleSheet(red ? QStringLiteral("color: #ff0000;") : QStringLiteral("color: #00ff00;"));
  number_->show();
}

void MainForm::HideCountdown() { number_->hide(); }

void MainForm::MinimizeTable() { showMinimized(); }

void MainForm::ShowOtherExit(const QString &text) { MessageBox(text, QString()); }

}  // namespace mj
