// The tournament panels on the table: the two strips and the strip button
// (table pixels, scaled), the match panel with its list lines, detail box and
// finished-round pop-up, and the rank panel with its drawn page (panel
// pixels, never scaled). The widgets paint MatchPanelState and hand every
// click, hover, drag and key to MatchPanels; the panels open with ZoomShow.
#pragma once

#include "match/match_panel_layout.h"
#include "match/match_panels.h"
#include "match/ui/zoom_show.h"
#include "table/ui/pic_label.h"
#include "table/ui/picture_source.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>
#include <vector>

class QLabel;

namespace mj {

class inode_pic;
class TableSurface;

// A picture button of the panels: its clicks and hover go to callbacks. A
// button that is not active (waiting or done) ignores clicks but keeps its
// picture as it is, never greyed by the style.
class PanelButton : public PicLabel {
 public:
  explicit PanelButton(QWidget *parent);
  std::function<void()> clicked;
  std::function<void()> hovered;
  bool active = true;

 protected:
  void mouseMoveEvent(QMouseEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
};

// One of the two panels: its background picture (a plain dark panel when the
// picture is missing), the rank page drawn over it, and its mouse and keys.
// Mouse buttons and positions are given as the panels' logic takes them:
// button 1 the left one, positions in the panel's own pixels.
class PanelSurface : public QWidget {
 public:
  PanelSurface(QWidget *parent, QPixmap background);
  std::function<void(int button, QPointF at)> pressed;
  std::function<void(int button, QPointF at)> released;
  std::function<void(int buttons, QPointF at)> moved;
  std::function<void(int key)> keyPressed;
  // The drawn rank page (null: none); it must outlive the surface's use.
  void SetDrawing(const RankDrawing *drawing);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  QPixmap background_;
  const RankDrawing *drawing_ = nullptr;
};

class MatchPanelWidgets final : public QObject, public MatchPanelsView {
 public:
  // The widgets are made on 'table' (hidden) at once; Attach connects them.
  MatchPanelWidgets(QWidget &table, PictureSource &pictures, Clock &clock, double scaleX, double scaleY);
  ~MatchPanelWidgets() override;

  // Hands the widgets' mouse and keys to 'panels' and shows its state.
  void Attach(MatchPanels &panels);

  // MatchPanelsView.
  void PanelsChanged() override;
  void ZoomPanel(MatchPanelId panel) override;
  void ShowCash(int p, const QString &text) override;
  void ShowGoodsButton() override;

  // The table whose own controls the tournament commands reach: the goods
  // button and the coin labels by table position (null: none).
  void SetTableControls(TableSurface *surface);

  // The mouse left the buttons of the table: strips and strip button back
  // to their normal pictures.
  void ResetTableHover();

  // Told after every repaint, for the labels of the state that live on
  // the table's own controls (the match room's info labels).
  std::function<void(const MatchPanelState &)> applyTableLabels;

  // The controls, for the table input's registry and for tests.
  struct Line {
    PanelButton *ImgMatch = nullptr;
    QLabel *LblMathName = nullptr;
    QLabel *LblMathStart = nullptr;
    QLabel *LblMathLeft = nullptr;
    QLabel *LblMathNum = nullptr;
  };
  struct Controls {
    inode_pic *ImgShowMatch = nullptr;
    inode_pic *ImgShowSort = nullptr;
    PanelButton *ImgOpenMatchBtn = nullptr;
    PanelSurface *Pic_matchDetail = nullptr;
    inode_pic *ImgMatchListName = nullptr;
    QLabel *LblServerTime = nullptr;
    std::array<Line, 5> lines{};
    QLabel *LblShowName = nullptr;
    std::array<QLabel *, 4> LblShowTip{};
    std::array<QLabel *, 4> LblShowInfo{};
    QLabel *LblNote = nullptr;
    QLabel *LblPrizeTip = nullptr;
    std::vector<QLabel *> LblPrizeInfo;
    QLabel *LblShowLeftTime = nullptr;
    PanelButton *ImgSign = nullptr;
    PicLabel *ImgShowSign = nullptr;
    PanelSurface *LMatchShow = nullptr;
    std::array<QLabel *, 7> LblInfoLMatch{};
    PanelSurface *Pic_sortDetail = nullptr;
    std::array<QLabel *, 5> LblSortInfo{};
    QLabel *LblSortTime = nullptr;
    PanelButton *ImgRefresh = nullptr;
    std::array<PanelButton *, 2> ImgUppage{};
    std::array<PanelButton *, 2> ImgDownpage{};
    std::array<QLabel *, 2> LblshowPage{};
    std::array<PanelButton *, 2> ImgCloseList{};
  };
  // The widgets, made (and brought to the panels' state) when they are not
  // made yet. They are made when the panels' state first shows something
  // (a tournament room's strips, a panel) or a panel zooms open.
  const Controls &controls();
  bool built() const { return built_; }
  // The panel's widget; null while the widgets are not made.
  QWidget *Panel(MatchPanelId panel) const;
  const MatchPanelLayout &layout() const { return layout_; }

  // The zoom of each panel and the timer that paces it (tests step it).
  ZoomShow &Zoom(MatchPanelId panel) { return panel == MatchPanelId::Match ? *zoomMatch_ : *zoomRank_; }
  QTimer &ZoomTimer(MatchPanelId panel) { return panel == MatchPanelId::Match ? matchTimer_ : rankTimer_; }

 protected:
  // The table's picture and text controls (tiles, labels) never stand over
  // an open panel: one brought to the front puts the open panel back in
  // front of it. The claim controls and the clock are the exception:
  // brought to the front at a prompt, they stand over the panel until it
  // opens again.
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void Build();
  // Makes the widgets once, in the table's stacking order of the moment the
  // panels' side was made (under marker_).
  void EnsureBuilt();
  void Connect();
  void Apply();
  void ApplyMatchPanel();
  void ApplyRankPanel();
  void ApplyButton(PanelButton *b, const PanelControl &c);
  // Stops a zoom whose panel the state no longer opens; true when one was
  // stopped (the stop already repainted everything).
  bool StopDroppedZoom(MatchPanelId panel, bool zooming);
  QPixmap Gif(int id);
  QLabel *PrizeLine(int j);

  QWidget &table_;
  PictureSource &pictures_;
  double scaleX_;
  double scaleY_;
  QTimer matchTimer_;
  QTimer rankTimer_;
  QPointer<ZoomShow> zoomMatch_;
  QPointer<ZoomShow> zoomRank_;
  MatchPanels *panels_ = nullptr;
  Controls c_;
  LabelSizes sizes_;
  MatchPanelLayout layout_;
  bool applying_ = false;
  bool built_ = false;
  // Holds the panels' place among the table's children until they are made.
  QPointer<QWidget> marker_;
  QPointer<TableSurface> surface_;
};

}  // namespace mj
