// The player card window and what shows and hides it.
#pragma once

#include "session/player_card.h"
#include "session/ui/side_window.h"

#include <QLabel>
#include <QPointer>
#include <array>
#include <functional>

namespace mj {

class PlayerCardWindow : public SideWindow {
  Q_OBJECT
 public:
  explicit PlayerCardWindow(const ChromePictures &pictures, QWidget *parent = nullptr);

  void SetValues(const PlayerCardTexts &values);
  const PlayerCardTexts &values() const { return values_; }
  QLabel *captionLabel(int row) const { return captions_[static_cast<std::size_t>(row)]; }
  QLabel *valueLabel(int row) const { return values_labels_[static_cast<std::size_t>(row)]; }

 protected:
  void paintEvent(QPaintEvent *e) override;

 private:
  bool plain_ = true;
  std::array<QLabel *, kPlayerCardRows> captions_{};
  std::array<QLabel *, kPlayerCardRows> values_labels_{};
  PlayerCardTexts values_;
};

// Where the card is placed from: the main window's top-left on the screen
// and the table area inside it, in pixels, and the layout's horizontal scale.
struct PlayerCardAnchor {
  QPoint mainTopLeft;
  QRect tableArea;
  double scaleX = 1.0;
};

class PlayerCardPresenter {
 public:
  PlayerCardPresenter(ChromePictures pictures, std::function<PlayerCardAnchor()> anchor);
  ~PlayerCardPresenter();

  // The mouse moved over seat 'seat''s avatar, name, coins or level label.
  void AvatarHover(int seat, const PlayerCardInfo &info);
  // The mouse moved over the table area; the boss key in the table's and
  // the chat box's key handlers.
  void Hide();
  // The boss key in the main window's key handler, and shutdown.
  void Unload();

  // Null until first used and after an unload.
  PlayerCardWindow *window() const { return card_; }

 private:
  ChromePictures pictures_;
  std::function<PlayerCardAnchor()> anchor_;
  QPointer<PlayerCardWindow> card_;
};

}  // namespace mj
