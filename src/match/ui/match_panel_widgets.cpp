/*
 * Keeps a set of Qt widgets in step with the panels' state and turns the mouse and keys on them
 * into calls on MatchPanels. Nothing is built until Apply finds something to show, a panel zooms
 * open or a caller asks for the controls; EnsureBuilt then builds, stacks and connects the widgets
 * once. From there data runs one way: a handler calls MatchPanels, which changes its state, and
 * PanelsChanged leads to Apply, which copies that state onto the widgets. Apply needs attached
 * panels, so its callers check panels_ or have just set it. After building, an event filter on the
 * table keeps open panels in front of labels raised later.
 */
#include "match/ui/match_panel_widgets.h"

#include "hands/table_input.h"
#include "match/match_table_hover.h"
#include "match/zoom_plan.h"
#include "media/ui/canvas_widget.h"
#include "media/ui/client_fonts.h"
#include "media/ui/elided_text.h"
#include "media/ui/inode_pic.h"
#include "table/ui/table_surface.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mj {

namespace {

const QString kSongTi = QStringLiteral("宋体");
// The strips' and the title plate's caption colour.
constexpr std::uint32_t kStripCaptionBgr = 0x32CCFF;

// A label of the panels: plain text, no background of its own, and
// transparent to the mouse so the panel (or the line frame under it) takes
// the hover, the clicks and the drag.
QLabel *NewLabel(QWidget *parent, QColor colour, double pointSize, bool bold = false,
                 Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, const QString &family = QString()) {
  auto *l = new QLabel(parent);
  // Qt would otherwise guess the format and could render a caption that looks like markup as rich
  // text.
  l->setTextFormat(Qt::PlainText);
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  l->setAutoFillBackground(false);
  l->setAlignment(align);
  QFont f = l->font();
  // An empty family leaves the widget's own font family in place.
  if (!family.isEmpty()) SetDrawingFamily(f, family);
  f.setPointSizeF(pointSize);
  f.setBold(bold);
  l->setFont(f);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, colour);
  l->setPalette(pal);
  // A child hidden explicitly stays hidden when its parent is shown, so a label appears only once
  // the state is applied to it.
  l->hide();
  return l;
}

// Caption and visibility; a self-sizing label takes its text's size.
void ApplyLabel(QLabel *l, const PanelControl &c, bool autoSize) {
  // The text is set only when it differs, which spares a repaint, but the size is adjusted on each
  // call. It comes before setVisible so that a label does not come up with the size of its old
  // text.
  if (l == nullptr) return;
  if (l->text() != c.caption) l->setText(c.caption);
  if (autoSize) l->adjustSize();
  l->setVisible(c.visible);
}

// Setting a palette triggers a change event and a repaint, so an unchanged colour returns early.
void SetColour(QLabel *l, QColor colour) {
  QPalette pal = l->palette();
  if (pal.color(QPalette::WindowText) == colour) return;
  pal.setColor(QPalette::WindowText, colour);
  l->setPalette(pal);
}

QPoint Pt(QPointF p) { return p.toPoint(); }

// A label at its place: with an empty size it only moves (it sizes itself).
void Place(QLabel *l, const QRectF &r) {
  // A size counts as empty when its width or height is zero or less. Such a label keeps its own
  // size, and later passes must apply it with autoSize on or its text would be cut.
  if (r.size().isEmpty()) {
    l->move(Pt(r.topLeft()));
  } else {
    l->setGeometry(r.toRect());
  }
}

int KeyCode(const QKeyEvent *event) { return VirtualKeyOf(event->key()); }

}  // namespace

// ----------------------------------------------------------- PanelButton

PanelButton::PanelButton(QWidget *parent) : PicLabel(parent, false) {
  // Without tracking, Qt delivers moves only while a button is held, and hovering would go
  // unnoticed.
  setMouseTracking(true);
  hide();
}

void PanelButton::mouseMoveEvent(QMouseEvent *event) {
  // A waiting or done button takes no mouse: its picture stays, and the
  // move is the panel's.
  if (!active) {
    // An ignored mouse event travels on to the parent widget, which is how the panel under the
    // button gets the move.
    event->ignore();
    return;
  }
  // This runs for each move over the active button, not just on entering it, so the callback has
  // to bear repeated calls.
  if (hovered) hovered();
  event->accept();
}

void PanelButton::mousePressEvent(QMouseEvent *event) {
  // Taken here, so a press on a button never starts a drag of its panel.
  event->accept();
}

void PanelButton::mouseReleaseEvent(QMouseEvent *event) {
  event->accept();
  // Qt sends the release to the widget that took the press, even when the pointer has left it. The
  // rectangle test therefore drops a click that was dragged off: on a button 40 pixels wide, a
  // release at x = 45 does nothing. The active flag is read at the release, so a button that went
  // inactive while held does not click either.
  if (event->button() != Qt::LeftButton || !active || !rect().contains(event->position().toPoint())) return;
  if (clicked) clicked();
}

// ---------------------------------------------------------- PanelSurface

PanelSurface::PanelSurface(QWidget *parent, QPixmap background) : QWidget(parent), background_(std::move(background)) {
  // Tracking brings moves without a held button, which hovering needs, and the click focus is what
  // lets keyPressEvent receive keys after a click on the panel.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  hide();
}

// Only the pointer is kept. Later changes to the drawing show at the next paint, so whoever
// changes it must also ask for an update.
void PanelSurface::SetDrawing(const RankDrawing *drawing) {
  drawing_ = drawing;
  update();
}

void PanelSurface::paintEvent(QPaintEvent *) {
  QPainter p(this);
  if (!background_.isNull()) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is stretched to the widget's current size, so it follows a resize of the panel.
    p.drawPixmap(rect(), background_);
  } else {
    p.fillRect(rect(), QColor(0x3a, 0x08, 0x08));
    p.setPen(QColor(0xc8, 0x8a, 0x3a));
    // A one-pixel outline is drawn on the far edge of its rectangle, so the rectangle is shrunk by
    // one: in a panel 100 wide the right line falls on x = 99, still inside.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  if (drawing_ == nullptr || !drawing_->drawn) return;
  // The rank page: the header and up to ten rows, left-aligned at the three
  // columns, each text centred in the row height below its top.
  const double rowHeight =
      drawing_->rows.empty() ? 28.0 : std::max(1.0, drawing_->rows.front().top - drawing_->headTop);
  QFont f = font();
  SetDrawingFamily(f, kSongTi);
  f.setPointSize(12);
  p.setFont(f);
  p.setPen(ColourFromBgr(drawing_->headColor));
  // A text's box runs from its column to the panel's right edge, so a long text can run into the
  // next column. The height is the gap between the header and the first row: a header at 60 and a
  // first row at 85 give 25. Without rows it is 28, and it is held to at least 1 so that the box
  // does not collapse.
  const auto put = [&](double x, double top, const QString &text) {
    p.drawText(QRectF(x, top, width() - x, rowHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  };
  const auto &col = drawing_->columns;
  put(col[0], drawing_->headTop, QStringLiteral("名次"));
  put(col[1], drawing_->headTop, QStringLiteral("昵称"));
  put(col[2], drawing_->headTop, QStringLiteral("积分"));
  f.setPointSize(11);
  // The painter holds its own copy of the font, so the smaller size takes effect only when the
  // font is set again.
  p.setFont(f);
  for (const RankLine &row : drawing_->rows) {
    p.setPen(ColourFromBgr(row.color));
    put(col[0], row.top + 3, row.place);
    put(col[1], row.top + 3, row.name);
    put(col[2], row.top + 3, row.score);
  }
}

void PanelSurface::mousePressEvent(QMouseEvent *event) {
  if (pressed) pressed(MouseButtonCode(event->button()), event->position());
}

void PanelSurface::mouseMoveEvent(QMouseEvent *event) {
  // A move event reports no single button, so the held buttons are passed here, where press and
  // release pass the one that changed.
  if (moved) moved(MouseButtonCode(event->buttons()), event->position());
}

void PanelSurface::mouseReleaseEvent(QMouseEvent *event) {
  if (released) released(MouseButtonCode(event->button()), event->position());
}

void PanelSurface::keyPressEvent(QKeyEvent *event) {
  if (keyPressed) keyPressed(KeyCode(event));
  // The base class ignores keys it has no use for, so they go on to the parent after the callback
  // has seen them.
  QWidget::keyPressEvent(event);
}

// ----------------------------------------------------- MatchPanelWidgets

MatchPanelWidgets::MatchPanelWidgets(QWidget &table, PictureSource &pictures, Clock &clock, double scaleX,
                                     double scaleY)
    : table_(table), pictures_(pictures), scaleX_(scaleX), scaleY_(scaleY) {
  // The attached panels are looked up when the question is asked, because the zooms are made
  // before Attach has set them.
  const auto stop = [this] { return panels_ != nullptr && panels_->ZoomMustStop(); };
  zoomMatch_ = new ZoomShow(clock, matchTimer_, stop, this);
  zoomRank_ = new ZoomShow(clock, rankTimer_, stop, this);
  // Nothing of the panels shows in an ordinary room: the widgets and their
  // pictures wait until the state first shows them.
  marker_ = new QWidget(&table_);
  marker_->setObjectName(QStringLiteral("matchPanelsPlace"));
  marker_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // A hidden widget keeps its place among its parent's children, so the marker holds a stacking
  // position without showing.
  marker_->hide();
}

void MatchPanelWidgets::EnsureBuilt() {
  if (built_) return;
  // Set before the work starts, so that a call coming back in during the build returns at once and
  // does not build a second set.
  built_ = true;
  // This copy of the list is what later tells the new widgets from those the table already had.
  const QObjectList before = table_.children();
  Build();
  if (marker_) {
    // children() lists the table's widgets bottom to top: the new ones keep
    // their order among themselves and go where the panels' side was made.
    for (QObject *o : table_.children()) {
      auto *w = qobject_cast<QWidget *>(o);
      // Moving them one by one to just below the marker preserves their order. With children tile,
      // marker, clock and the new A and B, the first move gives tile, A, marker, clock, B and the
      // second tile, A, B, marker, clock.
      if (w != nullptr && w != marker_ && !before.contains(o)) w->stackUnder(marker_);
    }
  }
  // With no panels attached yet the handlers are left for Attach to connect, which tests built_
  // for this reason.
  if (panels_ != nullptr) Connect();
  // The table's controls are watched for being brought to the front.
  for (QObject *o : table_.children())
    if (o->isWidgetType()) o->installEventFilter(this);
  // The loop above reaches only the children present now; watching the table itself catches those
  // added later.
  table_.installEventFilter(this);
}

bool MatchPanelWidgets::eventFilter(QObject *watched, QEvent *event) {
  if (watched == &table_) {
    if (event->type() == QEvent::ChildAdded) {
      // A child may still be under construction when this event arrives, so only its widget flag
      // is tested here. The cast to QLabel waits until one of its own events comes in.
      QObject *child = static_cast<QChildEvent *>(event)->child();
      if (child != nullptr && child->isWidgetType()) child->installEventFilter(this);
    }
    return false;
  }
  // The raises further down send this same event again. They do not loop: a panel is not a QLabel
  // and stops here, and a control that may stand over the panels stops at the next test.
  if (event->type() != QEvent::ZOrderChange || qobject_cast<QLabel *>(watched) == nullptr) return false;
  // The claim controls and the clock, brought to the front at a prompt,
  // stand over them.
  const auto over = [this](const QObject *o) { return surface_ != nullptr && surface_->OverPanels(o); };
  if (over(watched)) return false;
  // The raises below reorder the live list, so the indexes are taken from a copy that keeps the
  // order of this moment.
  const QObjectList order = table_.children();
  const qsizetype raised = order.indexOf(watched);
  // Example: with match panel, clock, tile, the tile has just been raised to index 2. The open
  // panel at 0 goes in front and lowest becomes 0; the loop from 1 then raises the clock, leaving
  // tile, panel, clock. If no panel was raised, lowest still equals the label's index at the top
  // and the loop has nothing to do.
  qsizetype lowest = raised;
  for (QWidget *panel : {static_cast<QWidget *>(c_.Pic_matchDetail), static_cast<QWidget *>(c_.Pic_sortDetail)}) {
    const qsizetype at = order.indexOf(panel);
    if (panel != nullptr && !panel->isHidden() && at < raised) {
      panel->raise();
      lowest = std::min(lowest, at);
    }
  }
  // Those that stood over a panel put back in front stay over it.
  for (qsizetype i = lowest + 1; i < order.size(); ++i) {
    if (over(order[i])) static_cast<QWidget *>(order[i])->raise();
  }
  return false;
}

const MatchPanelWidgets::Controls &MatchPanelWidgets::controls() {
  if (!built_) {
    EnsureBuilt();
    if (panels_ != nullptr) Apply();
  }
  return c_;
}

// The body runs before the members are destroyed, whereas children left to the QObject base would
// be deleted after them. The guarded pointers are null if a zoom is already gone, and deleting
// null does nothing.
MatchPanelWidgets::~MatchPanelWidgets() {
  // The zooms end before their timers go.
  delete zoomMatch_.data();
  delete zoomRank_.data();
}

// An id of zero or less means no picture and gives a null pixmap without asking the source.
QPixmap MatchPanelWidgets::Gif(int id) { return id > 0 ? pictures_.Picture(id) : QPixmap(); }

QWidget *MatchPanelWidgets::Panel(MatchPanelId panel) const {
  return panel == MatchPanelId::Match ? static_cast<QWidget *>(c_.Pic_matchDetail) : c_.Pic_sortDetail;
}

// Runs once, from EnsureBuilt. Creation order is stacking order, and the fonts must be set before
// they are measured, so the steps go: create, measure, plan the layout, place.
void MatchPanelWidgets::Build() {
  const QColor white(255, 255, 255), red(255, 0, 0), yellow(255, 255, 0), tipColour(248, 206, 178);
  // The strips and the strip button on the table.
  c_.ImgShowMatch = new inode_pic(&table_);
  c_.ImgShowMatch->init();
  c_.ImgShowMatch->SetMouseOriPic(Gif(1510), true);
  c_.ImgShowMatch->SetMouseInPic(Gif(1511));
  c_.ImgShowMatch->SetIFontSize(12);
  c_.ImgShowMatch->SetIColor(kStripCaptionBgr);
  c_.ImgShowSort = new inode_pic(&table_);
  c_.ImgShowSort->init();
  c_.ImgShowSort->SetMouseOriPic(Gif(1512), true);
  c_.ImgShowSort->SetMouseInPic(Gif(1513));
  for (inode_pic *strip : {c_.ImgShowMatch, c_.ImgShowSort}) {
    strip->setMouseTracking(true);
    strip->hide();
  }
  c_.ImgOpenMatchBtn = new PanelButton(&table_);

  // The match panel.
  auto *mp = new PanelSurface(&table_, pictures_.Named(QStringLiteral("Pic_matchDetail")));
  c_.Pic_matchDetail = mp;
  mp->resize(static_cast<int>(kPanelWidth), static_cast<int>(kPanelHeight));
  c_.ImgMatchListName = new inode_pic(mp);
  c_.ImgMatchListName->init();
  c_.ImgMatchListName->SetMouseOriPic(Gif(matchpic::kListTitle), true);
  c_.ImgMatchListName->SetIFontSize(12);
  c_.ImgMatchListName->SetIColor(kStripCaptionBgr);
  c_.ImgMatchListName->setAttribute(Qt::WA_TransparentForMouseEvents);
  c_.LblServerTime = NewLabel(mp, red, 13.5);
  // Stacking inside the panel: the line frames, over them the finished
  // round's pop-up, over that the lines' texts (a coming round's texts stay
  // readable where the pop-up reaches over its line).
  for (auto &line : c_.lines) line.ImgMatch = new PanelButton(mp);
  c_.LMatchShow = new PanelSurface(mp, pictures_.Named(QStringLiteral("LMatchShow")));
  c_.LMatchShow->setAttribute(Qt::WA_TransparentForMouseEvents);
  // These are children of the pop-up, so they move and hide with it and need only be placed once.
  for (int i = 0; i < 7; ++i) {
    c_.LblInfoLMatch[i] = i < 3 ? NewLabel(c_.LMatchShow, white, i == 0 ? 13.5 : 9, i == 0,
                                           i == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter)
                                : NewLabel(c_.LMatchShow, QColor(217, 144, 78), 14, false,
                                           Qt::AlignLeft | Qt::AlignVCenter, kSongTi);
  }
  // A loop of its own, because making frames and texts together would put the pop-up above or
  // below both.
  for (auto &line : c_.lines) {
    line.LblMathName = NewLabel(mp, yellow, 13.5, true, Qt::AlignCenter);
    line.LblMathStart = NewLabel(mp, white, 9);
    line.LblMathLeft = NewLabel(mp, white, 9, false, Qt::AlignCenter);
    line.LblMathNum = NewLabel(mp, white, 9);
  }
  c_.LblShowName = NewLabel(mp, yellow, 13.5, true, Qt::AlignCenter);
  for (int i = 0; i < 4; ++i) {
    c_.LblShowTip[i] = NewLabel(mp, tipColour, 10, false, Qt::AlignLeft | Qt::AlignVCenter, kSongTi);
    c_.LblShowInfo[i] = NewLabel(mp, tipColour, 10, false, Qt::AlignLeft | Qt::AlignVCenter, kSongTi);
    // A text cut at its box shows whole in the tooltip: the line takes the
    // pointer (its presses and moves still reach the panel).
    c_.LblShowInfo[i]->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  }
  c_.LblNote = NewLabel(mp, QColor(192, 192, 0), 10, false, Qt::AlignLeft | Qt::AlignTop, kSongTi);
  c_.LblNote->setWordWrap(true);
  c_.LblPrizeTip = NewLabel(mp, white, 9);
  c_.LblShowLeftTime = NewLabel(mp, white, 18, false, Qt::AlignCenter);
  c_.ImgSign = new PanelButton(mp);
  c_.ImgShowSign = new PicLabel(mp, false);
  c_.ImgShowSign->setAttribute(Qt::WA_TransparentForMouseEvents);
  c_.ImgShowSign->hide();

  // The rank panel.
  auto *rp = new PanelSurface(&table_, pictures_.Named(QStringLiteral("Pic_sortDetail")));
  c_.Pic_sortDetail = rp;
  rp->resize(static_cast<int>(kPanelWidth), static_cast<int>(kPanelHeight));
  for (int i = 0; i < 5; ++i) {
    const bool rules = i == 4;
    c_.LblSortInfo[i] = NewLabel(rp, rules ? QColor(255, 197, 96) : (i == 3 ? white : red), rules ? 10 : 12, false,
                                 rules ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignCenter, rules ? kSongTi : QString());
  }
  c_.LblSortInfo[4]->setWordWrap(true);
  c_.LblSortTime = NewLabel(rp, red, 13.5);
  c_.ImgRefresh = new PanelButton(rp);

  // Paging and close buttons: element 0 on the match panel, 1 on the rank panel.
  QWidget *const owner[2] = {mp, rp};
  for (int i = 0; i < 2; ++i) {
    c_.ImgUppage[i] = new PanelButton(owner[i]);
    c_.ImgDownpage[i] = new PanelButton(owner[i]);
    c_.ImgCloseList[i] = new PanelButton(owner[i]);
    c_.LblshowPage[i] = NewLabel(owner[i], white, 9, false,
                                 i == 1 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
  }
  // The first prize line is made here because PrizeLine copies its colour from it and relies on
  // its being there.
  c_.LblPrizeInfo.push_back(NewLabel(mp, tipColour, 10, false, Qt::AlignLeft | Qt::AlignVCenter, kSongTi));

  // The measured sizes, then every place.
  const QFontMetrics startMetrics(c_.lines[0].LblMathStart->font());
  const QFontMetrics tipMetrics(c_.LblShowTip[0]->font());
  // The heights come from the fonts the labels really got, which depend on what the system has
  // installed.
  sizes_.startHeight = startMetrics.height();
  static const char16_t *const kTips[4] = {u"开赛时间：", u"人数限制：", u"比赛时长：", u"报名费用："};
  // The tip labels are still empty at this point, so their widths are measured from the fixed
  // texts.
  for (int i = 0; i < 4; ++i) sizes_.tipWidths[i] = tipMetrics.horizontalAdvance(QString::fromUtf16(kTips[i]));
  sizes_.tipHeight = tipMetrics.height();
  sizes_.prizeLineHeight = tipMetrics.height();
  sizes_.prizeTipHeight = QFontMetrics(c_.LblPrizeTip->font()).height();
  // Without a height of its own, the strip leaves the preset value in sizes_ standing.
  if (c_.ImgShowMatch->height() > 0) sizes_.stripHeight = c_.ImgShowMatch->height();
  // Both the layout and the sizes are kept, since later prize lines, the pop-up's position and the
  // self-sizing tests read them again.
  layout_ = PlanMatchPanels(scaleX_, scaleY_, sizes_);
  const MatchPanelLayout &l = layout_;

  c_.ImgShowMatch->move(Pt(l.ImgShowMatch));
  c_.ImgShowSort->move(Pt(l.ImgShowSort));
  c_.ImgOpenMatchBtn->move(Pt(l.ImgOpenMatchBtn));
  c_.ImgMatchListName->move(Pt(l.ImgMatchListName));
  c_.LblServerTime->move(Pt(l.LblServerTime));
  for (int i = 0; i < 5; ++i) {
    const MatchLineLayout &ll = l.lines[i];
    Line &line = c_.lines[i];
    line.ImgMatch->move(Pt(ll.ImgMatch));
    line.LblMathName->setGeometry(ll.LblMathName.toRect());
    line.LblMathStart->move(Pt(ll.LblMathStart));
    // Only the position and width come from the plan; the height is one line of the measured font.
    line.LblMathLeft->setGeometry(QRectF(ll.LblMathLeft.topLeft(), QSizeF(ll.LblMathLeft.width(), startMetrics.height()))
                                      .toRect());
    line.LblMathNum->move(Pt(ll.LblMathNum));
  }
  c_.LblShowName->setGeometry(l.LblShowName.toRect());
  for (int i = 0; i < 4; ++i) {
    c_.LblShowTip[i]->move(Pt(l.LblShowTip[i]));
    const QPoint at = Pt(l.LblShowInfo[i]);
    // The box runs from the rounded left edge to the common right edge: a left of 100 and a right
    // of 260 give 160 pixels. That width is where the text is later cut.
    c_.LblShowInfo[i]->setGeometry(QRect(at, QSize(static_cast<int>(l.showInfoRight) - at.x(), tipMetrics.height())));
  }
  c_.LblNote->setGeometry(l.LblNote.toRect());
  c_.LblPrizeTip->move(Pt(l.LblPrizeTip));
  c_.LblPrizeInfo[0]->move(Pt(l.LblPrizeInfo0));
  c_.LblShowLeftTime->setGeometry(l.LblShowLeftTime.toRect());
  c_.ImgSign->move(Pt(l.ImgSign));
  c_.ImgShowSign->move(Pt(l.ImgShowSign));
  // Only the size is fixed here; the position depends on the list line and is set while painting.
  c_.LMatchShow->resize(l.LMatchShow.size().toSize());
  for (int i = 0; i < 7; ++i) Place(c_.LblInfoLMatch[i], l.LblInfoLMatch[i]);
  c_.ImgUppage[0]->move(Pt(l.upMatch));
  c_.LblshowPage[0]->move(Pt(l.pageMatch));
  c_.ImgDownpage[0]->move(Pt(l.downMatch));
  c_.ImgCloseList[0]->move(Pt(l.closeMatch));
  c_.ImgCloseList[1]->move(Pt(l.closeRank));
  c_.ImgUppage[1]->move(Pt(l.upRank));
  c_.LblshowPage[1]->setGeometry(l.pageRank.toRect());
  c_.ImgDownpage[1]->move(Pt(l.downRank));
  c_.ImgRefresh->move(Pt(l.ImgRefresh));
  c_.LblSortTime->move(Pt(l.LblSortTime));
  for (int i = 0; i < 5; ++i) Place(c_.LblSortInfo[i], l.LblSortInfo[i]);
  // The strips lie above the table's other controls.
  c_.ImgShowSort->raise();
  c_.ImgShowMatch->raise();
  // The last one raised is topmost, so the button lies over the match strip and that over the rank
  // strip. EnsureBuilt then moves the new widgets under the marker in this same order.
  c_.ImgOpenMatchBtn->raise();
}

QLabel *MatchPanelWidgets::PrizeLine(int j) {
  while (static_cast<int>(c_.LblPrizeInfo.size()) <= j) {
    QLabel *first = c_.LblPrizeInfo[0];
    QLabel *l = NewLabel(c_.Pic_matchDetail, first->palette().color(QPalette::WindowText), 10, false,
                         Qt::AlignLeft | Qt::AlignVCenter, kSongTi);
    l->move(Pt(PrizeLinePos(layout_, sizes_, static_cast<int>(c_.LblPrizeInfo.size()))));
    c_.LblPrizeInfo.push_back(l);
  }
  return c_.LblPrizeInfo[j];
}

// Only the address is kept, so the panels must outlive their use here. If nothing is built yet,
// the connecting happens in EnsureBuilt, which Apply calls once the state shows something.
void MatchPanelWidgets::Attach(MatchPanels &panels) {
  panels_ = &panels;
  if (built_) Connect();
  Apply();
}

void MatchPanelWidgets::Connect() {
  MatchPanels &p = *panels_;
  // The handlers refer to the MatchPanels object itself, not to a copy. Passing this object as the
  // context ends the strip connections when it is destroyed.
  QObject::connect(c_.ImgShowMatch, &inode_pic::MouseUp, this, [&p](int button, int, float, float) {
    if (button == 1) p.OnMatchStripClick();
  });
  QObject::connect(c_.ImgShowSort, &inode_pic::MouseUp, this, [&p](int button, int, float, float) {
    if (button == 1) p.OnRankStripClick();
  });
  c_.ImgOpenMatchBtn->clicked = [&p] { p.OnOpenMatchBtnClick(); };
  c_.ImgOpenMatchBtn->hovered = [&p] { p.OnButtonHover(HoverButton::OpenMatchBtn); };

  for (int i = 0; i < 5; ++i) {
    // The index is captured by value because the loop variable is gone by the time the button is
    // clicked.
    c_.lines[i].ImgMatch->clicked = [&p, i] { p.OnLineClick(i); };
    c_.lines[i].ImgMatch->hovered = [&p, i] { p.OnButtonHover(HoverButton::Row, i); };
  }
  c_.ImgSign->clicked = [&p] { p.OnSignClick(); };
  c_.ImgSign->hovered = [&p] { p.OnButtonHover(HoverButton::Sign); };
  c_.ImgRefresh->clicked = [&p] { p.OnRefreshClick(); };
  c_.ImgRefresh->hovered = [&p] { p.OnButtonHover(HoverButton::Refresh); };
  // These tables are static because the handlers read them long after this function has returned.
  static constexpr HoverButton kUp[2] = {HoverButton::UpMatch, HoverButton::UpRank};
  static constexpr HoverButton kDown[2] = {HoverButton::DownMatch, HoverButton::DownRank};
  static constexpr HoverButton kClose[2] = {HoverButton::CloseMatch, HoverButton::CloseRank};
  for (int i = 0; i < 2; ++i) {
    c_.ImgUppage[i]->clicked = [&p, i] { p.OnPrevPage(i); };
    c_.ImgUppage[i]->hovered = [&p, i] { p.OnButtonHover(kUp[i]); };
    c_.ImgDownpage[i]->clicked = [&p, i] { p.OnNextPage(i); };
    c_.ImgDownpage[i]->hovered = [&p, i] { p.OnButtonHover(kDown[i]); };
    c_.ImgCloseList[i]->clicked = [&p, i] { p.OnCloseList(i); };
    c_.ImgCloseList[i]->hovered = [&p, i] { p.OnButtonHover(kClose[i]); };
  }

  const auto bindPanel = [this, &p](PanelSurface *surface, MatchPanelId id) {
    surface->pressed = [&p, id](int button, QPointF at) { p.OnPanelPress(id, button, at.x(), at.y()); };
    surface->moved = [this, &p, id, surface](int buttons, QPointF at) {
      if (id == MatchPanelId::Match) c_.ImgMatchListName->MouseOut();
      const std::optional<PanelMove> move = id == MatchPanelId::Match ? p.OnMatchPanelMove(buttons, at.x(), at.y())
                                                                      : p.OnRankPanelMove(buttons, at.x(), at.y());
      // The logic answers with an offset, or with nothing when the panel should stay. A panel at
      // (100, 80) given (5, -3) goes to (105, 77). Positions are relative to the panel, so they
      // shift as it moves.
      if (move) surface->move(surface->pos() + QPointF(move->dx, move->dy).toPoint());
    };
    surface->released = [&p, id, surface](int button, QPointF at) {
      // The release can bring a last offset of its own, which is applied in the same way.
      if (const std::optional<PanelMove> move = p.OnPanelRelease(id, button, at.x(), at.y()))
        surface->move(surface->pos() + QPointF(move->dx, move->dy).toPoint());
    };
    surface->keyPressed = [&p, id](int key) { p.OnPanelKey(id, key); };
  };
  bindPanel(c_.Pic_matchDetail, MatchPanelId::Match);
  bindPanel(c_.Pic_sortDetail, MatchPanelId::Rank);
  // This points into the live state, so the page needs no second call when its rows change, only a
  // repaint.
  c_.Pic_sortDetail->SetDrawing(&p.state().rank.list);
}

// The strips are reset directly on the widgets, the other hovers through the state. Apply runs
// only when that state reports a change, so ordinary mouse moves over the table do not repaint the
// panels.
void MatchPanelWidgets::ResetTableHover() {
  if (built_) {
    c_.ImgShowMatch->MouseOut();
    c_.ImgShowSort->MouseOut();
  }
  if (panels_ == nullptr) return;
  panels_->OnTableMouseMove();
  if (ResetPanelHoversFromTable(panels_->state())) Apply();
}

void MatchPanelWidgets::ApplyButton(PanelButton *b, const PanelControl &c) {
  // The picture is fetched only when its number differs from the one shown, which keeps repeated
  // painting cheap.
  if (c.picture != b->picId()) b->SetPicture(Gif(c.picture), c.picture);
  b->active = c.enabled;
  b->setVisible(c.visible);
}

void MatchPanelWidgets::PanelsChanged() {
  // A change reported before Attach has no state to paint from and is dropped; Attach paints the
  // state itself.
  if (panels_ != nullptr) Apply();
}

bool MatchPanelWidgets::StopDroppedZoom(MatchPanelId panel, bool zooming) {
  ZoomShow &zoom = Zoom(panel);
  // A zoom the state still wants, or one that is not running, is left alone and the caller goes on
  // painting.
  if (zooming || !zoom.Busy()) return false;
  zoom.Stop();
  return true;
}

void MatchPanelWidgets::Apply() {
  const MatchPanelState &s = panels_->state();
  if (!built_) {
    // A zooming panel counts as showing even while its own visible flag is off, since the zoom
    // needs the widget.
    const bool shows = s.ImgShowMatch.visible || s.ImgShowSort.visible || s.ImgOpenMatchBtn.visible ||
                       s.match.Pic_matchDetail.visible || s.match.zooming || s.rank.Pic_sortDetail.visible ||
                       s.rank.zooming;
    if (!shows) {
      // These labels live on the table's own controls, so they are kept current even while the
      // panels have no widgets.
      if (applyTableLabels) applyTableLabels(s);
      return;
    }
    EnsureBuilt();
  }
  // A panel closed while it was still growing: its zoom ends hidden, and
  // the end repaints everything.
  if (StopDroppedZoom(MatchPanelId::Match, s.match.zooming)) return;
  if (StopDroppedZoom(MatchPanelId::Rank, s.rank.zooming)) return;

  // The strips on the table.
  // A strip (or the strip button) that comes up is brought to the front.
  const auto strip = [](inode_pic *w, const PanelControl &c) {
    if (w->iCaption() != c.caption) {
      w->SetICaption(c.caption);
      w->refresh();
    }
    w->SetEnabled(c.enabled);
    // Read before setVisible, which changes the answer. Raising only on the step from hidden to
    // shown keeps ordinary repaints from reordering the table.
    const bool comesUp = c.visible && w->isHidden();
    w->setVisible(c.visible);
    if (comesUp) w->raise();
  };
  strip(c_.ImgShowSort, s.ImgShowSort);
  strip(c_.ImgShowMatch, s.ImgShowMatch);
  // Only the left edge follows the state, rounded to the nearest pixel; the height on the table
  // stays as the layout placed it.
  c_.ImgShowMatch->move(static_cast<int>(std::lround(s.ImgShowMatchLeft)), c_.ImgShowMatch->y());
  c_.ImgOpenMatchBtn->move(static_cast<int>(std::lround(s.ImgOpenMatchBtnLeft)), c_.ImgOpenMatchBtn->y());
  const bool buttonComesUp = s.ImgOpenMatchBtn.visible && c_.ImgOpenMatchBtn->isHidden();
  ApplyButton(c_.ImgOpenMatchBtn, s.ImgOpenMatchBtn);
  if (buttonComesUp) c_.ImgOpenMatchBtn->raise();

  for (int i = 0; i < 2; ++i) {
    ApplyButton(c_.ImgUppage[i], s.ImgUppage[i]);
    ApplyButton(c_.ImgDownpage[i], s.ImgDownpage[i]);
    ApplyButton(c_.ImgCloseList[i], s.ImgCloseList[i]);
    // The match panel's page label sizes itself; the rank panel's is right-aligned in a fixed box,
    // and adjusting its size would shift the text.
    ApplyLabel(c_.LblshowPage[i], s.LblshowPage[i], i == 0);
  }
  ApplyMatchPanel();
  ApplyRankPanel();
  if (applyTableLabels) applyTableLabels(s);
}

void MatchPanelWidgets::ApplyMatchPanel() {
  const MatchPanelView &mp = panels_->state().match;
  // While a zoom runs, the panel's visibility is left to it; setting it here would interfere with
  // the growing panel.
  if (!mp.zooming) c_.Pic_matchDetail->setVisible(mp.Pic_matchDetail.visible);
  if (c_.ImgMatchListName->iCaption() != mp.ImgMatchListName.caption) {
    c_.ImgMatchListName->SetICaption(mp.ImgMatchListName.caption);
    c_.ImgMatchListName->refresh();
  }
  c_.ImgMatchListName->setVisible(mp.ImgMatchListName.visible);
  // The flag is forced on a copy, leaving the state untouched. As a child, the label still shows
  // only together with its panel.
  PanelControl serverTime = mp.LblServerTime;
  serverTime.visible = true;
  ApplyLabel(c_.LblServerTime, serverTime, true);
  for (int i = 0; i < 5; ++i) {
    const MatchListLine &state = mp.lines[i];
    Line &line = c_.lines[i];
    ApplyButton(line.ImgMatch, state.ImgMatch);
    ApplyLabel(line.LblMathName, state.LblMathName, false);
    ApplyLabel(line.LblMathStart, state.LblMathStart, true);
    ApplyLabel(line.LblMathLeft, state.LblMathLeft, false);
    ApplyLabel(line.LblMathNum, state.LblMathNum, true);
  }
  // Only the caption is taken from the state. The label's own visible flag is passed over, so the
  // name shows whenever the panel does.
  ApplyLabel(c_.LblShowName, {mp.LblShowName.caption, {}, 0, true, true}, false);
  for (int i = 0; i < 4; ++i) {
    ApplyLabel(c_.LblShowTip[i], mp.LblShowTip[i], true);
    // Cut at the box's edge, whole in the tooltip.
    SetElidedText(c_.LblShowInfo[i], mp.LblShowInfo[i].caption);
    c_.LblShowInfo[i]->setVisible(mp.LblShowInfo[i].visible);
  }
  ApplyLabel(c_.LblNote, mp.LblNote, false);
  ApplyLabel(c_.LblPrizeTip, mp.LblPrizeTip, true);
  for (int j = 0; j < static_cast<int>(std::max(mp.LblPrizeInfo.size(), c_.LblPrizeInfo.size())); ++j) {
    const bool inState = j < static_cast<int>(mp.LblPrizeInfo.size());
    ApplyLabel(PrizeLine(j), inState ? mp.LblPrizeInfo[j] : PanelControl{}, true);
  }
  QFont f = c_.LblShowLeftTime->font();
  // Qt accepts only point sizes above zero, so a size of zero or less keeps the current font.
  if (f.pointSize() != mp.LblShowLeftTimeFontSize && mp.LblShowLeftTimeFontSize > 0) {
    f.setPointSize(mp.LblShowLeftTimeFontSize);
    c_.LblShowLeftTime->setFont(f);
  }
  SetColour(c_.LblShowLeftTime, ColourFromBgr(mp.LblShowLeftTimeColor));
  ApplyLabel(c_.LblShowLeftTime, mp.LblShowLeftTime, false);
  ApplyButton(c_.ImgSign, mp.ImgSign);
  // The same number test as in ApplyButton, written out because a plain PicLabel has no active
  // flag.
  if (mp.ImgShowSign.picture != c_.ImgShowSign->picId())
    c_.ImgShowSign->SetPicture(Gif(mp.ImgShowSign.picture), mp.ImgShowSign.picture);
  c_.ImgShowSign->setVisible(mp.ImgShowSign.visible);

  // The finished-round pop-up stands over its list line, inside the panel.
  c_.LMatchShow->move(Pt(PopupPos(layout_, mp.popupLine)));
  // The same emptiness test as in Place: a label without a planned box was only moved there and
  // must size itself here.
  for (int i = 0; i < 3; ++i) ApplyLabel(c_.LblInfoLMatch[i], mp.LblInfoLMatch[i], layout_.LblInfoLMatch[i].size().isEmpty());
  // The results end inside their box, cut with "…" when longer.
  for (int i = 3; i < 7; ++i) {
    SetElidedText(c_.LblInfoLMatch[i], mp.LblInfoLMatch[i].caption);
    c_.LblInfoLMatch[i]->setVisible(mp.LblInfoLMatch[i].visible);
  }
  c_.LMatchShow->setVisible(mp.LMatchShow.visible);
}

void MatchPanelWidgets::ApplyRankPanel() {
  const RankPanelView &rp = panels_->state().rank;
  if (!rp.zooming) c_.Pic_sortDetail->setVisible(rp.Pic_sortDetail.visible);
  for (int i = 0; i < 5; ++i) {
    // Changed on a copy, because the state is read-only here.
    PanelControl info = rp.LblSortInfo[i];
    // The rules text stands in its box whenever the panel is open.
    if (i == 4) info.visible = true;
    ApplyLabel(c_.LblSortInfo[i], info, layout_.LblSortInfo[i].size().isEmpty());
  }
  ApplyLabel(c_.LblSortTime, rp.LblSortTime, true);
  ApplyButton(c_.ImgRefresh, rp.ImgRefresh);
  // The rank page is painted by the surface from the state and not held in labels, so new rows
  // would stay unseen without this call.
  c_.Pic_sortDetail->update();
}

// Held through a guarded pointer that turns null when the table surface is destroyed, so later
// uses test it first.
void MatchPanelWidgets::SetTableControls(TableSurface *surface) { surface_ = surface; }

void MatchPanelWidgets::ShowCash(int p, const QString &text) {
  if (!surface_) return;
  // A position without a coin label is passed over.
  if (QLabel *l = surface_->Cash(p)) l->setText(text);
}

void MatchPanelWidgets::ShowGoodsButton() {
  PicLabel *bank = surface_ ? surface_->Bank() : nullptr;
  // A button already shown and enabled is left as it is, so repeated commands do not raise it
  // again. isHidden is asked because it reports the button's own setting, even while the table
  // itself is not on screen.
  if (bank == nullptr || (!bank->isHidden() && bank->isEnabled())) return;
  bank->setEnabled(true);
  bank->show();
  bank->raise();
}

void MatchPanelWidgets::ZoomPanel(MatchPanelId panel) {
  if (panels_ == nullptr) return;
  // A zoom may be the first thing ever shown, so the widgets are made here if needed; the panel
  // and the strips are null until then.
  EnsureBuilt();
  QWidget *w = Panel(panel);
  const QPointF origin = PanelOrigin(table_.width(), table_.height());
  const QWidget *from = panel == MatchPanelId::Match ? static_cast<QWidget *>(c_.ImgShowMatch) : c_.ImgShowSort;
  // The zoom runs from the strip's present position to a place worked out from the table's present
  // size, so both are read anew at each opening.
  const ZoomPlan plan = PlanZoom(kPanelWidth, kPanelHeight, origin.x(), origin.y(), from->x(), from->y());
  MatchPanels *p = panels_;
  // The callback says whether the panel ended up shown, while ZoomEnded takes the opposite, hence
  // the negation. The panels must still exist when the zoom ends.
  Zoom(panel).Start(w, plan, [p, panel](bool shown) { p->ZoomEnded(panel, !shown); });
}

}  // namespace mj
