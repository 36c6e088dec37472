// The treasure chests and the props label on the table: fifteen chest
// pictures over the table surface and the label, put on screen as the chest
// phase says, with the phase's two timers.
#pragma once

#include "rewards/chest_phase.h"

#include <QObject>
#include <QPixmap>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QWidget;

namespace mj {

class SysMsgLines;

class TableChests final : public QObject, public ChestPhasePorts {
 public:
  TableChests(ClientData &data, PropsPort &props, PropsStepPorts &results, QWidget &surface, double scaleX,
              double scaleY);
  ~TableChests() override;

  ChestPhase &phase() { return phase_; }
  // Where the final lines go; unset: nowhere.
  SysMsgLines *sysLines = nullptr;
  // The random source of the timed and the other players' picks.
  std::function<double()> random;

  // The chest pictures in place order (the wall build keeps them in front).
  std::vector<QWidget *> Pictures() const;
  // The widgets, for the tests.
  QLabel *ImgProp(int place) const { return chests_[static_cast<std::size_t>(place)]; }
  QLabel *LbProp() const { return label_; }
  // The phase's pending step, for the tests to run without waiting.
  QTimer &stepTimer() { return step_; }

  bool SetChestPictures(const QByteArray &closed, const QByteArray &open) override;
  void ApplyChest(int place, const ChestImage &image) override;
  void ApplyLabel(const PropLabelLook &label) override;
  void ArmStepTimer(int ms) override;
  void StopStepTimer() override { step_.stop(); }
  void ArmLabelTimer(int ms) override;
  void StopLabelTimer() override { labelTimer_.stop(); }
  void ChatLine(const QString &line) override;
  void SysItem(const QString &text) override;
  double Random() override { return random ? random() : 0.5; }

 private:
  QRect Scaled(const QRect &r) const;

  ClientData &d_;
  double sx_;
  double sy_;
  std::array<QLabel *, 15> chests_{};
  QLabel *label_ = nullptr;
  QPixmap closed_;
  QPixmap open_;
  QTimer step_;
  QTimer labelTimer_;
  ChestPhase phase_;
};

// The chests on the table surface; the link's stop ends their phase.
std::unique_ptr<TableChests> AttachTableChests(ClientData &data, PropsPort &props, PropsStepPorts &results,
                                               QWidget &surface, SysMsgLines &sysLines,
                                               std::function<double()> random);

}  // namespace mj
