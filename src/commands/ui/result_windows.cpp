/*
 * Builds and fills the table's floating result windows: columns of plain lines for a round, a
 * history whose lists move together, and a small notice. The constructors lay out the widgets
 * once, and later calls change texts, pictures and colours in place. ShowLists replaces the lines
 * before it fits the separators, since the fitted font sits on the list items. The close button
 * and the notice's click hide a window without destroying it, so its contents remain for the next
 * show. A row change in the history spreads through FollowRow, and a double-click goes out through
 * onOpenRound.
 */
#include "commands/ui/result_windows.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>
#include <algorithm>

namespace mj {

namespace {

constexpr QSize kScoreSize(640, 440);
constexpr QSize kHeroSize(540, 380);
constexpr QSize kZhahuSize(240, 120);
constexpr int kAvatar = 40;
// The names before a win or a history load coloured them.
QColor NameColour() { return QColor(0xf4, 0xf1, 0xe6); }

// A design length at the table's layout factor (at least 1 pixel).
int Scaled(double scale, int v) { return std::max(1, qRound(v * scale)); }

// Width and height are rounded separately: 640 x 440 at 0.5 gives 320 x 220.
QSize Scaled(double scale, QSize s) { return {Scaled(scale, s.width()), Scaled(scale, s.height())}; }

// Hands the drag to the window system, so no move events are followed here. windowHandle() is null
// until the widget has a native window, and the call then does nothing.
void StartMove(QWidget *w) {
  if (QWindow *h = w->windowHandle()) h->startSystemMove();
}

QLabel *NewLabel(QWidget *parent, const QString &text, QColor colour, int pixelSize, bool bold = false) {
  auto *l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, colour);
  l->setPalette(pal);
  QFont f = l->font();
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  l->setFont(f);
  return l;
}

// The close button: a small cross drawn on a rim.
QLabel *NewCloseButton(QWidget *parent, const ChromePictures &pictures) {
  auto *b = new QLabel(parent);
  QPixmap pm = pictures.Named(QStringLiteral("CloseBtn0"));
  if (pm.isNull()) {
    pm = QPixmap(16, 16);
    pm.fill(Qt::transparent);
    // The painter ends with this block, so it has let go of the pixmap before setPixmap takes it.
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xe8, 0xc8, 0x6a), 2));
    p.drawLine(4, 4, 12, 12);
    p.drawLine(12, 4, 4, 12);
  }
  b->setPixmap(pm);
  b->setScaledContents(true);
  b->setFixedSize(16, 16);
  b->setCursor(Qt::PointingHandCursor);
  b->setObjectName(QStringLiteral("Image1"));
  return b;
}

// The separator rule of a result column in a font small enough for the
// rule to stand whole, also beside a vertical scroll bar; the other lines
// keep the list's font.
void FitSeparators(QListWidget *list) {
  const QString &rule = settle_text::kSeparator;
  const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
  const int bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  // The room left for the rule: the viewport less the text margin on both sides and a scroll bar's
  // width, taken off even when no bar shows. A viewport of 146, a margin of 3 and a bar of 16
  // leave 146 - 6 - 16 = 124.
  const int room = list->viewport()->width() - 2 * margin - bar;
  QFont f = list->font();
  while (f.pixelSize() > 1 && QFontMetrics(f).horizontalAdvance(rule) > room) f.setPixelSize(f.pixelSize() - 1);
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->text() == rule) list->item(i)->setFont(f);
  }
}

void SetAvatar(QLabel *tou, const QPixmap &avatar) {
  // A null picture has to clear the label, or the avatar set before would stay.
  if (avatar.isNull()) {
    tou->clear();
  } else {
    tou->setPixmap(avatar);
  }
}

}  // namespace

// The lowest byte is red: 0x6AC8E8 gives red 0xE8, green 0xC8 and blue 0x6A. Bits above the lower
// 24 are ignored.
QColor ColorOfBgr(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

QListWidget *NewResultList(QWidget *parent, int pixelSize) {
  auto *l = new QListWidget(parent);
  l->setEditTriggers(QAbstractItemView::NoEditTriggers);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  l->setFrameShape(QFrame::NoFrame);
  // A palette rather than a style sheet: each list's own sheet cost about
  // 37 KB.
  QPalette pal = l->palette();
  pal.setColor(QPalette::Base, kResultListGround);
  l->setPalette(pal);
  QFont f = l->font();
  f.setPixelSize(pixelSize);
  l->setFont(f);
  return l;
}

// clear() destroys the items and with them the fonts set on single rows, so FitSeparators has to
// run again after new lines.
void SetLines(QListWidget *list, const QStringList &lines) {
  list->clear();
  list->addItems(lines);  // items show their text as plain text
}

QStringList LinesOf(const QListWidget *list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out.append(list->item(i)->text());
  return out;
}

// --------------------------------------------------------------- Score

ScoreWindow::ScoreWindow(const ChromePictures &pictures, QWidget *parent, double scale)
    : SideWindow(pictures, result_picture::kScore, true, parent) {
  setObjectName(QStringLiteral("Score"));
  auto S = [scale](int v) { return Scaled(scale, v); };
  // Comes before the layout, which reads width() back.
  setFixedSize(Scaled(scale, kScoreSize));
  // At scale 1 this is (640 - 30) / 4 = 152, the remainder dropped, so the columns start at 15,
  // 167, 319 and 471.
  const int colW = (width() - S(30)) / 4;
  const int avatar = S(kAvatar);
  for (int i = 0; i < 4; ++i) {
    const int x = S(15) + i * colW;
    auto *tou = new QLabel(this);
    tou->setGeometry(x + S(4), S(14), avatar, avatar);
    tou->setScaledContents(true);
    tou_[static_cast<std::size_t>(i)] = tou;
    QLabel *id = NewLabel(this, QString(), NameColour(), S(13), true);
    id->setGeometry(x + avatar + S(10), S(24), colW - avatar - S(14), S(20));
    id_[static_cast<std::size_t>(i)] = id;
    QListWidget *col = NewResultList(this, S(12));
    col->setGeometry(x + S(2), S(62), colW - S(6), S(310));
    col->setObjectName(QStringLiteral("State%1").arg(i));
    // A line too wide for the column is cut at the edge instead of ending in dots.
    col->setTextElideMode(Qt::ElideNone);
    QListWidget *fin = NewResultList(this, S(12));
    fin->setGeometry(x + S(2), S(378), colW - S(6), S(46));
    // Column i has list i above and list i + 4 below, the same index order in which ShowLists
    // reads its lines.
    fin->setObjectName(QStringLiteral("State%1").arg(i + 4));
    fin->setTextElideMode(Qt::ElideNone);
    state_[static_cast<std::size_t>(i)] = col;
    state_[static_cast<std::size_t>(i + 4)] = fin;
  }
  close_ = NewCloseButton(this, pictures);
  close_->move(width() - 24, 6);
  // A QLabel has no clicked signal, so eventFilter watches for the mouse release on it.
  close_->installEventFilter(this);
}

void ScoreWindow::ShowLists(const ResultLists &lists) {
  for (std::size_t i = 0; i < 8; ++i) SetLines(state_[i], lists.State[i]);
  for (std::size_t i = 0; i < 4; ++i) FitSeparators(state_[i]);
  // The four upper lists take a colour from the result; the lower four keep their palette.
  for (std::size_t i = 0; i < 4; ++i) {
    QPalette pal = state_[i]->palette();
    pal.setColor(QPalette::Text, ColorOfBgr(lists.Color[i]));
    state_[i]->setPalette(pal);
  }
  ShowNameColours(lists.IdColor);
}

void ScoreWindow::ShowNameColours(const std::array<std::uint32_t, 4> &bgr) {
  for (std::size_t i = 0; i < 4; ++i) {
    QPalette idp = id_[i]->palette();
    idp.setColor(QPalette::WindowText, bgr[i] == 0 ? NameColour() : ColorOfBgr(bgr[i]));
    id_[i]->setPalette(idp);
  }
}

void ScoreWindow::ShowSeat(int i, const QString &name, const QPixmap &avatar) {
  // at() throws for an i outside 0 to 3; a negative one turns into a huge index in the cast and
  // throws as well.
  id_.at(static_cast<std::size_t>(i))->setText(name);
  SetAvatar(tou_.at(static_cast<std::size_t>(i)), avatar);
}

void ScoreWindow::mousePressEvent(QMouseEvent *) { StartMove(this); }

bool ScoreWindow::eventFilter(QObject *watched, QEvent *e) {
  if (watched == close_ && e->type() == QEvent::MouseButtonRelease) {
    hide();
    return true;
  }
  return SideWindow::eventFilter(watched, e);
}

// ---------------------------------------------------------------- Hero

HeroWindow::HeroWindow(const ChromePictures &pictures, QWidget *parent, double scale)
    : SideWindow(pictures, result_picture::kHero, true, parent) {
  setObjectName(QStringLiteral("Hero"));
  auto S = [scale](int v) { return Scaled(scale, v); };
  setFixedSize(Scaled(scale, kHeroSize));
  label1_ = NewLabel(this, QStringLiteral("历史成绩"), QColor(0xe8, 0xc8, 0x6a), S(16), true);
  label1_->setGeometry(0, S(8), width(), S(22));
  label1_->setAlignment(Qt::AlignCenter);
  label2_ = NewLabel(this, QStringLiteral("总计"), QColor(0xe8, 0xc8, 0x6a), S(13), true);
  label2_->setGeometry(S(15), height() - S(34), S(80), S(20));
  num_ = NewResultList(this, S(12));
  num_->setObjectName(QStringLiteral("Num"));
  num_->setGeometry(S(15), S(92), S(80), height() - S(134));
  // At scale 1 this is (540 - 110) / 4 = 107: the left 100 pixels hold the margin and the num_
  // list, and the columns start at 100, 207, 314 and 421.
  const int colW = (width() - S(110)) / 4;
  const int avatar = S(kAvatar);
  for (int i = 0; i < 4; ++i) {
    const int x = S(100) + i * colW;
    auto *tou = new QLabel(this);
    tou->setGeometry(x + (colW - avatar) / 2, S(32), avatar, avatar);
    tou->setScaledContents(true);
    tou_[static_cast<std::size_t>(i)] = tou;
    QLabel *id = NewLabel(this, QString(), QColor(0xf4, 0xf1, 0xe6), S(12));
    id->setGeometry(x, S(72), colW - S(4), S(18));
    id->setAlignment(Qt::AlignCenter);
    id_[static_cast<std::size_t>(i)] = id;
    QListWidget *g = NewResultList(this, S(12));
    g->setObjectName(QStringLiteral("Grade%1").arg(i));
    g->setGeometry(x, S(92), colW - S(4), height() - S(134));
    grade_[static_cast<std::size_t>(i)] = g;
    QLabel *sum = NewLabel(this, QString(), QColor(0xff, 0xe0, 0x80), S(13), true);
    sum->setGeometry(x, height() - S(34), colW - S(4), S(20));
    sum->setAlignment(Qt::AlignCenter);
    sum_[static_cast<std::size_t>(i)] = sum;
  }
  for (QListWidget *l : {num_, grade_[0], grade_[1], grade_[2], grade_[3]}) {
    // Focus only from a click: a list given focus another way (the window
    // made active) makes its first row current, which the other lists would
    // follow, scrolling back to their first rows.
    l->setFocusPolicy(Qt::ClickFocus);
    // Mouse events over the rows go to a list's viewport, not to the list itself, so the filter
    // has to sit there.
    l->viewport()->installEventFilter(this);
    connect(l, &QListWidget::currentRowChanged, this, [this, l] { FollowRow(l); });
  }
  close_ = NewCloseButton(this, pictures);
  close_->move(width() - 24, 6);
  close_->installEventFilter(this);
}

void HeroWindow::ShowRows(const HistoryRows &rows) {
  SetLines(num_, rows.Num);
  for (std::size_t i = 0; i < 4; ++i) {
    SetLines(grade_[i], rows.Grade[i]);
    sum_[i]->setText(rows.sumScore[i]);
  }
}

void HeroWindow::ShowSeat(int i, const QString &name, const QPixmap &avatar) {
  id_.at(static_cast<std::size_t>(i))->setText(name);
  SetAvatar(tou_.at(static_cast<std::size_t>(i)), avatar);
}

void HeroWindow::ScrollToNewest() {
  for (QListWidget *g : grade_) {
    // An empty list has no last item to scroll to and is left alone.
    if (g->count() > 0) g->scrollToItem(g->item(g->count() - 1), QAbstractItemView::PositionAtTop);
  }
}

// Gives the other four lists the row now current in 'from'. Setting it can make them signal back
// into this method, and busy turns those calls away: row 7 picked in one list sets the others to
// 7, and their signals return at once. The flag is static, so windows of this class share it.
void HeroWindow::FollowRow(QListWidget *from) {
  static bool busy = false;
  if (busy) return;
  busy = true;
  const int row = from->currentRow();
  for (QListWidget *l : {num_, grade_[0], grade_[1], grade_[2], grade_[3]}) {
    if (l != from) l->setCurrentRow(row);
  }
  busy = false;
}

void HeroWindow::mousePressEvent(QMouseEvent *) { StartMove(this); }

bool HeroWindow::eventFilter(QObject *watched, QEvent *e) {
  if (watched == close_ && e->type() == QEvent::MouseButtonRelease) {
    hide();
    return true;
  }
  if (e->type() == QEvent::MouseButtonDblClick) {
    for (QListWidget *l : {num_, grade_[0], grade_[1], grade_[2], grade_[3]}) {
      if (watched != l->viewport()) continue;
      const QModelIndex at = l->indexAt(static_cast<QMouseEvent *>(e)->position().toPoint());
      // A valid row is made current first, which moves the other lists through FollowRow before
      // the callback runs. Below the last row there is no valid index, and the row that was
      // current before, or -1, is passed on.
      if (at.isValid()) l->setCurrentRow(at.row());
      if (onOpenRound) onOpenRound(l->currentRow());
      return true;
    }
  }
  return SideWindow::eventFilter(watched, e);
}

// --------------------------------------------------------------- Zhahu

ZhahuWindow::ZhahuWindow(const ChromePictures &pictures, std::int16_t &zhahuShown, QWidget *parent)
    : SideWindow(pictures, result_picture::kZhahu, false, parent), shown_(zhahuShown) {
  setObjectName(QStringLiteral("frmZhahu"));
  setWindowTitle(QStringLiteral("Form1"));
  setFixedSize(kZhahuSize);
}

void ZhahuWindow::mousePressEvent(QMouseEvent *) {
  hide();
  // The flag is the caller's own variable, held by reference, so it must outlive the window.
  shown_ = 0;
}

}  // namespace mj
