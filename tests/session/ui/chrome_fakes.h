// Pictures and mouse events for the chrome's widget tests.
#pragma once

#include "session/ui/chrome_pictures.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <map>
#include <memory>

namespace mj::testing {

// Hands out one distinct picture per name or id and remembers it, so a test
// can tell which picture a widget shows.
class FakePictures {
 public:
  ChromePictures pictures() {
    return ChromePictures{[this](int id) { return Get(QStringLiteral("gif%1").arg(id)); },
                          [this](const QString &name) { return Get(name); }};
  }
  QPixmap Get(const QString &key) {
    auto it = cache_->find(key);
    if (it != cache_->end()) return it->second;
    QPixmap p(16, 16);
    p.fill(QColor::fromHsv(static_cast<int>(qHash(key) % 360), 200, 200));
    return (*cache_)[key] = p;
  }
  bool Shows(const QPixmap &shown, const QString &key) { return shown.cacheKey() == Get(key).cacheKey(); }

 private:
  std::shared_ptr<std::map<QString, QPixmap>> cache_ = std::make_shared<std::map<QString, QPixmap>>();
};

inline void SendMouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, QPoint at = {2, 2}) {
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

inline void Click(QWidget *w, QPoint at = {2, 2}) {
  SendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton, at);
  SendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, at);
}

}  // namespace mj::testing
