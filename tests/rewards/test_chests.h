// Complete chest data for the link's and the chest phase's tests: closed
// chests 40 x 30 at (100 + 50 i, 300) for the places i = 0 to 14, opened
// chests 50 x 40, the opening point (500, 400), the label's anchor (512, 200),
// a result sequence of 20 steps of 100 ms.
#pragma once

#include "platform/props_plugin.h"
#include "rewards/props_step.h"

#include <QBuffer>
#include <QImage>
#include <QStringList>
#include <functional>

namespace mj::testing {

inline PropsChestData TestChests() {
  PropsChestData c;
  for (int i = 0; i < 15; ++i) c.places.append(QPoint(100 + 50 * i, 300));
  c.center = QPoint(500, 400);
  c.seatPlaces = {QPoint(480, 650), QPoint(900, 350), QPoint(480, 40), QPoint(60, 350)};
  c.tip = QPoint(512, 200);
  c.interval = 100;
  c.steps = 20;
  c.closedPicture = QByteArray("closed");
  c.openPicture = QByteArray("open");
  c.closedSize = QSize(40, 30);
  c.openSize = QSize(50, 40);
  return c;
}

// A picture of one colour, encoded as PNG.
inline QByteArray PngOf(QSize size, QRgb colour) {
  QImage img(size, QImage::Format_ARGB32);
  img.fill(colour);
  QByteArray out;
  QBuffer buf(&out);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return out;
}

// The props step's effects a chest phase uses: the round's result recorded,
// and what showing it sets off ('onShown', for example the link's deferred
// stop).
struct ResultPorts : PropsStepPorts {
  QStringList done;
  std::function<void()> onShown;
  bool SendFrame(Frame &) override { return true; }
  void AddPropSysMsg(const QString &) override {}
  void ShowPropLabel(const PropsItem &) override {}
  void AvatarClick(int) override {}
  void TableKey(int) override {}
  void AvatarHover(int) override {}
  void ShowRoundResult() override { Shown(QStringLiteral("result")); }
  void ShowDrawnResult() override { Shown(QStringLiteral("drawn result")); }
  void Shown(const QString &what) {
    done << what;
    if (onShown) onShown();
  }
  bool StartChestPhase() override { return false; }
  void ChestCountdown() override {}
  void HidePropWidgets() override {}
  bool ChestPhaseOwesResult() override { return false; }
  void FinishChestPhase() override {}
  std::int64_t NowMs() override { return 0; }
};

}  // namespace mj::testing
