// The round result window (Score), the history window (Hero) and the
// false-win notice (frmZhahu): floating side windows of the table.
#pragma once

#include "commands/settlement.h"
#include "session/ui/side_window.h"

#include <QLabel>
#include <QListWidget>
#include <array>
#include <functional>

namespace mj {

namespace result_picture {
inline const QString kScore = QStringLiteral("ScoreBg");
inline const QString kHero = QStringLiteral("HeroBg");
inline const QString kZhahu = QStringLiteral("ZhahuBg");
}  // namespace result_picture

// A colour of the stored form 0xBBGGRR.
QColor ColorOfBgr(std::uint32_t bgr);

// The lists' ground: nearly opaque white over the window's picture.
inline const QColor kResultListGround{255, 255, 250, 235};

// A list box of plain lines: no editing, no rich text.
// 'pixelSize' is the type's size.
QListWidget *NewResultList(QWidget *parent, int pixelSize = 12);
void SetLines(QListWidget *list, const QStringList &lines);
QStringList LinesOf(const QListWidget *list);

class ScoreWindow : public SideWindow {
  Q_OBJECT
 public:
  // 'scale' is the table's layout factor: below 1 on small screens, where the
  // window, its lists and its type shrink with the table.
  explicit ScoreWindow(const ChromePictures &pictures, QWidget *parent = nullptr, double scale = 1.0);

  // Lists, their colours and the names' colours; names and avatars
  // (pictures given by the caller).
  void ShowLists(const ResultLists &lists);
  void ShowSeat(int i, const QString &name, const QPixmap &avatar);
  // The names' colours (0xBBGGRR, 0 the window's own).
  void ShowNameColours(const std::array<std::uint32_t, 4> &bgr);

  QListWidget *State(int i) const { return state_.at(static_cast<std::size_t>(i)); }
  QLabel *ID(int i) const { return id_.at(static_cast<std::size_t>(i)); }
  QLabel *Tou(int i) const { return tou_.at(static_cast<std::size_t>(i)); }
  QLabel *Image1() const { return close_; }

 protected:
  void mousePressEvent(QMouseEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *e) override;

 private:
  std::array<QListWidget *, 8> state_{};
  std::array<QLabel *, 4> id_{};
  std::array<QLabel *, 4> tou_{};
  QLabel *close_ = nullptr;
};

class HeroWindow : public SideWindow {
  Q_OBJECT
 public:
  // 'scale' as for the Score window.
  explicit HeroWindow(const ChromePictures &pictures, QWidget *parent = nullptr, double scale = 1.0);

  void ShowRows(const HistoryRows &rows);
  void ShowSeat(int i, const QString &name, const QPixmap &avatar);
  // The load: every Grade list scrolled to its last row.
  void ScrollToNewest();

  // A double-click on a row of Num or a Grade list: the list's current row
  // (-1 when none is selected).
  std::function<void(int row)> onOpenRound;

  QListWidget *Num() const { return num_; }
  QListWidget *Grade(int i) const { return grade_.at(static_cast<std::size_t>(i)); }
  QLabel *sumScore(int i) const { return sum_.at(static_cast<std::size_t>(i)); }
  QLabel *ID(int i) const { return id_.at(static_cast<std::size_t>(i)); }
  QLabel *Image1() const { return close_; }

 protected:
  void mousePressEvent(QMouseEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *e) override;

 private:
  void FollowRow(QListWidget *from);

  QListWidget *num_ = nullptr;
  std::array<QListWidget *, 4> grade_{};
  std::array<QLabel *, 4> sum_{};
  std::array<QLabel *, 4> id_{};
  std::array<QLabel *, 4> tou_{};
  QLabel *label1_ = nullptr;
  QLabel *label2_ = nullptr;
  QLabel *close_ = nullptr;
};

// Never shown by the client; a click hides it and clears the flag.
class ZhahuWindow : public SideWindow {
  Q_OBJECT
 public:
  ZhahuWindow(const ChromePictures &pictures, std::int16_t &zhahuShown, QWidget *parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent *e) override;

 private:
  std::int16_t &shown_;
};

}  // namespace mj
