// The benchmark program's one Qt application object, offscreen, made by
// the first benchmark that needs it: a program holds one at most, and the
// widget benchmarks need it to be a QApplication. The client's own info
// and warning lines stay out of the figures.
#pragma once

#include <QApplication>
#include <QLoggingCategory>

namespace mj::bench {

inline QApplication &App() {
  static int argc = 1;
  static char name[] = "mj-bench";
  static char *argv[] = {name, nullptr};
  static QApplication *app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("mj.*.info=false\nmj.*.warning=false"));
    return new QApplication(argc, argv);
  }();
  return *app;
}

}  // namespace mj::bench
