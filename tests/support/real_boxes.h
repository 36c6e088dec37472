// Message boxes as a player meets them in widget tests: really opened (the
// switch that closes them by themselves is off), found on screen and
// answered with a click on their OK button.
#pragma once

#include "support/table_clicks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace mj::test {

// The boxes really open while this lives.
class RealBoxes {
 public:
  RealBoxes() : had_(qEnvironmentVariableIsSet(kName)), was_(qgetenv(kName)) { qunsetenv(kName); }
  ~RealBoxes() {
    if (had_) qputenv(kName, was_);
  }
  RealBoxes(const RealBoxes &) = delete;
  RealBoxes &operator=(const RealBoxes &) = delete;

 private:
  static constexpr const char *kName = "MJ_TEST_AUTOCLOSE_BOXES";
  bool had_;
  QByteArray was_;
};

// The message boxes on screen now.
inline QList<QMessageBox *> BoxesOnScreen() {
  QList<QMessageBox *> out;
  for (QWidget *w : QApplication::topLevelWidgets()) {
    auto *box = qobject_cast<QMessageBox *>(w);
    if (box != nullptr && box->isVisible()) out.append(box);
  }
  return out;
}

// The one box on screen says 'text' under 'title', as plain text over the
// whole application; nothing else is open.
inline ::testing::AssertionResult OneBoxSays(const QString &text, const QString &title = QString()) {
  const QList<QMessageBox *> boxes = BoxesOnScreen();
  if (boxes.size() != 1) return ::testing::AssertionFailure() << boxes.size() << " boxes on screen";
  const QMessageBox *box = boxes.front();
  if (box->text() != text || box->windowTitle() != title) {
    return ::testing::AssertionFailure() << "the box says " << box->windowTitle().toStdString() << " / "
                                         << box->text().toStdString();
  }
  if (box->textFormat() != Qt::PlainText || box->windowModality() != Qt::ApplicationModal) {
    return ::testing::AssertionFailure() << "not plain text or not modal";
  }
  return ::testing::AssertionSuccess();
}

// The player clicks the OK button of the one box on screen.
inline void ClickOk() {
  const QList<QMessageBox *> boxes = BoxesOnScreen();
  ASSERT_EQ(boxes.size(), 1);
  QAbstractButton *ok = boxes.front()->button(QMessageBox::Ok);
  ASSERT_NE(ok, nullptr);
  Click(ok);
}

// The program's loop runs, the player clicks the box's OK, and the loop's
// exit code comes back (-100 when nothing ends it within 10 s).
inline int ClickOkAndRunToTheEnd() {
  QTimer click, limit;
  click.setSingleShot(true);
  limit.setSingleShot(true);
  QObject::connect(&click, &QTimer::timeout, [] { ClickOk(); });
  QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(-100); });
  click.start(0);
  limit.start(10000 * kWaitStretch);
  return QCoreApplication::exec();
}

}  // namespace mj::test
