// The goods window FrmGoods: eight goods a page as iPic items (the number
// owned as caption, the goods' name as tooltip), the page buttons and label
// and the close button, on a side window dragged by its background. The
// goods button on the table toggles it; it opens centred on the table the
// first time.
#pragma once

#include "match/goods_pages.h"
#include "session/ui/side_window.h"
#include "table/ui/picture_source.h"

#include <QPointer>
#include <array>

class QLabel;

namespace mj {

class iPic;
class PanelButton;

class GoodsWindow final : public SideWindow {
 public:
  // 'table' is the table surface the window first opens over.
  GoodsWindow(const MatchRecords &m, GoodsWindowState &state, PictureSource &pictures, QWidget &table,
              QWidget *owner = nullptr);

  // The goods button: hides the open window or shows it on its page.
  void BankClick();
  // A goods command changed the list: the contents follow, shown or not.
  void Refresh();
  // Paints the window from its state.
  void Apply();

  iPic *Item(int i) const { return items_.at(static_cast<std::size_t>(i)); }
  PanelButton *PageButton(int i) const { return page_.at(static_cast<std::size_t>(i)); }
  PanelButton *CloseButton() const { return close_; }
  QLabel *PageLabel() const { return pageLabel_; }

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;

 private:
  void ApplyButton(PanelButton *b, const PanelControl &c);

  const MatchRecords &m_;
  GoodsWindowState &s_;
  PictureSource &pictures_;
  QPointer<QWidget> table_;
  std::array<iPic *, 8> items_{};
  std::array<PanelButton *, 2> page_{};
  PanelButton *close_ = nullptr;
  QLabel *pageLabel_ = nullptr;
  bool placed_ = false;
};

}  // namespace mj
