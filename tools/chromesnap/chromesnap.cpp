// Renders the player card over a plain table and the exit dialog, offscreen,
// into player-card.png and exit-dialog.png in the folder given (default
// "docs").
#include "session/player_card.h"
#include "session/ui/exit_dialogs.h"
#include "session/ui/player_card_window.h"
#include "session/ui/window_chrome.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QRadialGradient>
#include <cstdio>

namespace {

// The table area: green felt with the four seats' avatars and names.
class PlainTable : public QWidget {
 public:
  using QWidget::QWidget;
  QRect avatarRect(int seat) const {
    const int s = 56;
    switch (seat) {
      case 0: return {width() / 2 - s / 2, height() - s - 28, s, s};
      case 1: return {18, height() / 2 - s / 2, s, s};
      case 2: return {width() / 2 - s / 2, 14, s, s};
      default: return {width() - s - 18, height() / 2 - s / 2, s, s};
    }
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient felt(rect().center(), width() * 0.7);
    felt.setColorAt(0, QColor(0x2e, 0x8b, 0x57));
    felt.setColorAt(1, QColor(0x14, 0x4d, 0x2e));
    p.fillRect(rect(), felt);
    p.setPen(QPen(QColor(255, 255, 255, 28), 2));
    p.drawRoundedRect(QRectF(rect()).adjusted(90, 90, -90, -90), 18, 18);
    static const char *names[] = {"我", "东风", "南风", "西风"};
    for (int seat = 0; seat < 4; ++seat) {
      const QRect r = avatarRect(seat);
      QRadialGradient g(r.center() - QPoint(8, 8), r.width());
      g.setColorAt(0, QColor(0xfa, 0xe6, 0xb4));
      g.setColorAt(1, QColor(0xc2, 0x8a, 0x3c));
      p.setBrush(g);
      p.setPen(QPen(QColor(0xf4, 0xf1, 0xe6), 2));
      p.drawEllipse(r);
      p.setPen(QColor(0xf4, 0xf1, 0xe6));
      QFont f = font();
      f.setPixelSize(12);
      p.setFont(f);
      p.drawText(QRect(r.left() - 30, r.bottom() + 2, r.width() + 60, 18), Qt::AlignCenter,
                 QString::fromUtf8(names[seat]));
    }
  }
};

// Draws a side window onto 'p' at 'at' as the screen shows it: translucent.
void PaintTranslucent(QPainter &p, QWidget *w, QPoint at) {
  p.save();
  p.setOpacity(w->windowOpacity());
  p.drawPixmap(at, w->grab());
  p.restore();
}

bool Save(const QImage &img, const QString &path) {
  if (!img.save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("wrote %s\n", qPrintable(path));
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPixelSize(12);
  QApplication::setFont(font);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs");
  QDir().mkpath(out);

  // The main window with its chrome and the table.
  QWidget main;
  main.resize(720, 540);
  mj::WindowChrome chrome(&main, mj::ChromePictures{});
  chrome.Layout();
  auto *table = new PlainTable(&main);
  table->setGeometry(chrome.tableArea());
  main.show();

  mj::PlayerCardInfo info;
  info.username = QStringLiteral("南风");
  info.sex = 1;
  info.title = QStringLiteral("浙江杭州");
  info.cardAmount = 12860;
  info.memberLevel = 4;
  info.cardValue1 = 328;
  info.cardValue2 = 3;
  info.cardValue3 = 171;
  info.cardValue4 = 142;
  mj::PlayerCardPresenter cards(mj::ChromePictures{}, [&] {
    return mj::PlayerCardAnchor{QPoint(0, 0), table->geometry(), 1.0};
  });
  cards.AvatarHover(2, info);

  QImage shot(main.size(), QImage::Format_ARGB32_Premultiplied);
  shot.fill(Qt::transparent);
  {
    QPainter p(&shot);
    p.drawPixmap(0, 0, main.grab());
    PaintTranslucent(p, cards.window(), cards.window()->pos());
  }
  bool ok = Save(shot, QDir(out).filePath(QStringLiteral("player-card.png")));

  // The exit dialog over the table, during a round.
  mj::ExitDialog exit(mj::ChromePictures{});
  exit.Load(true, false, false);
  exit.show();
  const QRect area = table->geometry();
  const QPoint at = area.center() - QPoint(exit.width() / 2, exit.height() / 2);
  const QRect crop = QRect(at, exit.size()).adjusted(-60, -50, 60, 50);
  QImage dialogShot(crop.size(), QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&dialogShot);
    p.drawPixmap(QPoint(0, 0), main.grab(crop));
    PaintTranslucent(p, &exit, at - crop.topLeft());
  }
  ok = Save(dialogShot, QDir(out).filePath(QStringLiteral("exit-dialog.png"))) && ok;
  return ok ? 0 : 1;
}
