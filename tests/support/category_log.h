// Records what one logging category prints while the recorder lives; other
// categories go on to the handler that was installed before.
#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

#include <cstring>

namespace mj::test {

// Qt calls the handler as a plain function without an object, so the category, the lines and the
// saved handler are statics that all recorders share. Let one recorder end before the next begins,
// as a new one clears the lines.
class CategoryLog {
 public:
  explicit CategoryLog(const char *category) {
    const QMutexLocker lock(&Mutex());
    Category() = category;
    Lines().clear();
    Previous() = qInstallMessageHandler(&Record);
  }
  ~CategoryLog() { qInstallMessageHandler(Previous()); }
  CategoryLog(const CategoryLog &) = delete;
  CategoryLog &operator=(const CategoryLog &) = delete;

  QStringList lines() const {
    const QMutexLocker lock(&Mutex());
    return Lines();
  }

 private:
  static void Record(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    {
      const QMutexLocker lock(&Mutex());
      // The names are compared as text, after the null check that strcmp needs.
      if (context.category != nullptr && std::strcmp(context.category, Category()) == 0) {
        Lines() << text;
        return;
      }
    }
    // The lock ended with the block above, so a slow earlier handler does not hold up lines() or
    // other threads' messages.
    if (Previous() != nullptr) Previous()(type, context, text);
  }
  static QMutex &Mutex() {
    static QMutex m;
    return m;
  }
  static const char *&Category() {
    static const char *c = "";
    return c;
  }
  static QStringList &Lines() {
    static QStringList l;
    return l;
  }
  static QtMessageHandler &Previous() {
    static QtMessageHandler p = nullptr;
    return p;
  }
};

}  // namespace mj::test
