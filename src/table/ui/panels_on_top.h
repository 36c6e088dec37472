// Panels that, while shown, stay above everything else on their parent:
// whatever the parent's other children raise, or a child created later,
// goes under them until they are hidden. The panels keep their order among
// themselves (the one raised last stays on top). The children that 'over'
// names (on a table: the claim row, the claim word, and the clock at a
// prompt) are the exception: raised while 'over' names them, they come above
// the panels, keeping their order among themselves, and stay there when the
// panels are put back above another child; a panel that opens still comes
// above them. 'over' may change its answer: a child it no longer names goes
// under the open panels at the next raise of a child it does not name (that
// child's own raise included) or the next child added.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

namespace mj {

class PanelsOnTop : public QObject {
 public:
  // Watches parent's children, those there now and those added later.
  explicit PanelsOnTop(QWidget &parent, std::function<bool(const QObject *)> over = {});
  // panel, a child of the parent, is kept on top while it is shown.
  void Keep(QWidget *panel);
  // Raises the shown panels above the other children, in their order.
  void Restack();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  bool Kept(const QObject *o) const;
  bool Over(const QObject *o) const { return over_ && over_(o); }
  void Watch(QObject *child);

  QWidget &parent_;
  std::function<bool(const QObject *)> over_;
  std::vector<QPointer<QWidget>> panels_;
  bool restacking_ = false;
};

}  // namespace mj
