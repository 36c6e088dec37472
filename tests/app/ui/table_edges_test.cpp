// The real table window with the generated pictures at each screen size the
// client fits itself to: the controls that stand at the table's right edge
// (the prize-list button, the bird frame with its two tiles and the special
// tile) lie wholly on the table surface; the prize-list button lies on no
// tile and no text, and the room's name ends before it. The seat change's
// picture and the advertisement pane under it lie wholly on the table too.
#include "support/test_paths.h"
#include "app/main_form.h"
#include "app/app_pictures.h"
#include "commands/round_settlement.h"
#include "commands/seat_layout.h"
#include "commands/ui/surface_result_view.h"
#include "media/ui/elided_text.h"
#include "media/picture_format.h"
#include "rewards/table_rewards.h"
#include "rewards/ui/stake_area_widgets.h"
#include "session/hand_helpers.h"
#include "session/ui/web_ad_pane.h"
#include "support/image_compare.h"
#include "support/layout_frames.h"
#include "support/session_fixture.h"
#include "table/ui/pic_label.h"
#include "table/ui/table_surface.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolTip>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace mj {
namespace {

constexpr QSize kScreens[] = {QSize(1280, 1024), QSize(1024, 768), QSize(800, 600)};

// The real table window with the generated pictures, fitted to a screen,
// both layout passes done, shown, with the stake area on it. The room's
// name, when given, is shown first, as the client does at start-up.
struct RealTable {
  explicit RealTable(QSize screen, const QString &room = QString())
      : fit(FitWindowToScreen(screen)), form(d, d.table, Ports(), pictures.ForChrome()) {
    form.Fit(fit);
    TableSurface &t = form.surface();
    t.LayoutTableControls();
    t.LayoutTableControls2();
    form.show();
    form.WatchTableInput();
    if (!room.isNull()) t.ShowLocation(room);
    rp.userInfoPath = dir.filePath(QStringLiteral("userinfo.ini"));
    rp.random = [] { return 0.0; };
    rewards = std::make_unique<TableRewards>(d, clock, rp);
    area = AttachStakeArea(*rewards, d, t, pictures, pictures.loader(), form.inputView());
  }
  TablePorts Ports() {
    InitPictureIds(ids, fit.scale.x);
    TablePorts tp;
    tp.pictures = &pictures;
    tp.ids = &ids;
    return tp;
  }

  ClientData d;
  AppPictures pictures;
  PictureIds ids;
  WindowFit fit;
  MainForm form;
  testing::FakeClock clock;
  QTemporaryDir dir;
  RewardsPorts rp;
  std::unique_ptr<TableRewards> rewards;
  std::unique_ptr<StakeAreaWidgets> area;
};

// The sum of a pixel's colour channels: how light it is.
int Lightness(QRgb p) { return qRed(p) + qGreen(p) + qBlue(p); }

// The seat change shown, with the generated picture, at each screen size.
// The picture has its design size, the one the layout places; it and the
// second advertisement pane under it (as wide, twice as high) lie wholly on
// the table. What lies under the picture does not show through it. The
// caption's text lies inside the dark band the picture leaves at its top:
// beside the text, the picture's column is one plain band over every row
// of the text, with lighter rows just above and just below it.
TEST(TableEdges, TheSeatChangeAndItsPaneStayOnTheTableAtEveryScreenSize) {
  ASSERT_TRUE(RegisterPictureResources(mj::test::BinDir()));
  for (const QSize screen : kScreens) {
    SCOPED_TRACE(screen.width());
    RealTable real(screen);
    TableSurface &t = real.form.surface();
    SurfaceResultView result(real.d, real.form, real.pictures, real.ids, real.pictures.ForChrome());
    result.PlaceSeatChange();
    result.ShowSeatChange(ShuffleText()[0], QString());
    auto *picture = t.findChild<QLabel *>(QStringLiteral("ImgShuffle"));
    auto *caption = t.findChild<QLabel *>(QStringLiteral("LblShuffle"));
    ASSERT_TRUE(picture != nullptr && caption != nullptr);
    ASSERT_TRUE(picture->isVisible() && caption->isVisible());
    EXPECT_EQ(picture->pixmap().deviceIndependentSize().toSize(),
              QSize(kSeatChangePictureWidth, kSeatChangePictureHeight));

    const QRect at = picture->geometry();
    ASSERT_NE(real.form.ads(), nullptr);
    const QRect pane = real.form.ads()->pane2().geometry();
    EXPECT_EQ(pane, QRect(at.left(), at.bottom() + 1, at.width(), 2 * at.height()));
    for (const auto &[name, r] : {std::pair{"picture", at}, std::pair{"second pane", pane}}) {
      EXPECT_TRUE(t.rect().contains(r)) << name << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
                                        << r.height() << " on a table of " << t.width() << "x" << t.height();
    }

    // A colour nothing on the table has, right under the picture, then
    // taken away again: inside its frame the picture looks the same.
    const QImage shown = t.grab(at).toImage();
    QWidget under(&t);
    under.setGeometry(at);
    under.setAutoFillBackground(true);
    QPalette magenta = under.palette();
    magenta.setColor(QPalette::Window, QColor(255, 0, 255));
    under.setPalette(magenta);
    under.show();
    under.stackUnder(picture);
    const int frame = 6;
    const QRect body = QRect(QPoint(), at.size()).adjusted(frame, frame, -frame, -frame);
    const test::ImageDifference through = test::DiffImages(t.grab(at).toImage().copy(body), shown.copy(body));
    EXPECT_EQ(through.worst, 0) << through.beyondChannel << " pixels of the picture let what is under it through";
    under.hide();

    // The caption's ink: where the picture with its caption differs from
    // the picture alone.
    caption->hide();
    const QImage bare = t.grab(at).toImage();
    caption->show();
    QRect ink;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        if (std::abs(Lightness(shown.pixel(x, y)) - Lightness(bare.pixel(x, y))) > 96) ink |= QRect(x, y, 1, 1);
      }
    }
    ASSERT_FALSE(ink.isEmpty()) << "no caption on the picture";
    EXPECT_TRUE(body.contains(ink)) << "caption at " << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                                    << ink.height() << " on a picture of " << at.width() << "x" << at.height();
    // The band beside the text: the rows around its middle that go on with
    // no step of more than 6 levels.
    const int x = ink.left() - 8;
    ASSERT_GT(x, frame);
    auto light = [&](int y) { return Lightness(bare.pixel(x, std::clamp(y, 0, bare.height() - 1))); };
    int top = ink.center().y(), bottom = top;
    while (top > 0 && std::abs(light(top - 1) - light(top)) <= 6) --top;
    while (bottom < bare.height() - 1 && std::abs(light(bottom + 1) - light(bottom)) <= 6) ++bottom;
    EXPECT_LE(top, ink.top());
    EXPECT_GE(bottom, ink.bottom());
    EXPECT_GT(light(top - 2), light(top) + 15) << "no lighter edge above the band at row " << top;
    EXPECT_GT(light(bottom + 2), light(bottom) + 15) << "no lighter edge below the band at row " << bottom;
    result.HideSeatChange();
  }
}

TEST(TableEdges, ControlsAtTheRightEdgeStayOnTheTableAtEveryScreenSize) {
  ASSERT_TRUE(RegisterPictureResources(mj::test::BinDir()));
  for (const QSize screen : kScreens) {
    SCOPED_TRACE(screen.width());
    RealTable real(screen);
    TableSurface &t = real.form.surface();
    StakeAreaWidgets *area = real.area.get();
    // The birds shown: the frame and both tiles in it (the special tile's
    // place in the frame is checked where it stands, shown or not).
    t.ShowBirds({PicIndex(kOwnHandBlock, 0x21), PicIndex(kOwnHandBlock, 0x45)}, {false, false}, {});

    const QRect table = t.rect();
    struct Shown {
      const char *name;
      QWidget *w;
      bool shown;
    };
    const Shown widgets[] = {
        {"prize-list button", area->bt_prizesort().label, true},
        {"bird frame", t.MoHe(), true},
        {"special tile", t.MH_Image(), false},
        {"first bird", t.imgPiZi(0), true},
        {"second bird", t.imgPiZi(1), true},
    };
    for (const auto &[name, w, shown] : widgets) {
      ASSERT_NE(w, nullptr) << name;
      if (shown) {
        EXPECT_TRUE(w->isVisibleTo(&t)) << name;
      }
      EXPECT_FALSE(w->size().isEmpty()) << name;
      EXPECT_TRUE(table.contains(w->geometry()))
          << name << " at " << w->x() << "," << w->y() << " " << w->width() << "x" << w->height() << " on a table of "
          << table.width() << "x" << table.height();
    }
  }
}

// The prize-list button on the location strip, at each screen size, with a
// short and a long room name: it lies on no tile of a full table (every
// seat with four kongs and its discards, the own hand with its drawn tile)
// and on no text; the room's name ends before it, whole when it fits and
// else cut with "…", and the pointer resting on a cut name shows the whole
// name in plain text.
TEST(TableEdges, ThePrizeListButtonCoversNoTileAndNoTextAtEveryScreenSize) {
  ASSERT_TRUE(RegisterPictureResources(mj::test::BinDir()));
  const QString shortName = QStringLiteral("Table 1");
  const QString longName = QStringLiteral("新手练习场第八号好友桌");
  for (const QSize screen : kScreens) {
    for (const QString &room : {shortName, longName}) {
      SCOPED_TRACE(std::to_string(screen.width()) + " " + room.toStdString());
      RealTable real(screen, room);
      ClientData &d = real.d;
      TableSurface &t = real.form.surface();
      QWidget *button = real.area->bt_prizesort().label;
      ASSERT_TRUE(button->isVisibleTo(&t));
      const QRect b = button->geometry();

      // A full table: seats 1, 8, 4, 2 at positions 0-3; the others with
      // four kongs and 20 discards each, the own seat with 14 tiles.
      const std::uint8_t bits[4] = {1, 8, 4, 2};
      for (std::size_t p = 0; p < 4; ++p) d.custom[p].seat = bits[p];
      t.ClearTableTiles();
      t.ResetTableAndBuildWall();
      const std::vector<int> kongs = {0x21, 0x21, 0x21, 0x21, 0x45, 0x45, 0x45, 0x45,
                                      0x88, 0x88, 0x88, 0x88, 0x26, 0x26, 0x26, 0x26};
      const std::vector<int> hand = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45};
      for (const std::uint8_t bit : {std::uint8_t(8), std::uint8_t(4), std::uint8_t(2), std::uint8_t(1)}) {
        const auto rec = DecodeSeatLayout(bit == 1 ? testing_support::LayoutFrame(bit, {}, hand, 20, 40, 20)
                                                   : testing_support::LayoutFrame(bit, kongs, {0x31}, 20, 40, 20));
        ASSERT_TRUE(rec.has_value());
        LayOutSeat(d, *rec);
      }
      t.SyncTiles();
      int shownTiles = 0;
      for (int i = 0; i < kTableTiles; ++i) {
        PicLabel *tile = t.MJ_Image(i);
        if (tile == nullptr || !tile->isVisibleTo(&t)) continue;
        ++shownTiles;
        EXPECT_FALSE(tile->geometry().intersects(b)) << "tile " << i;
      }
      EXPECT_GT(shownTiles, 100);

      // No text under it: the room's name and every other text shown.
      QLabel *location = t.Location();
      for (QLabel *l : t.findChildren<QLabel *>()) {
        if (!l->isVisibleTo(&t) || l->text().isEmpty()) continue;
        const QRect text = QRect(l->mapTo(&t, QPoint(0, 0)), l->size());
        EXPECT_FALSE(text.intersects(b)) << "text " << l->text().toStdString();
      }
      const QFontMetrics fm(location->font());
      EXPECT_LE(location->x() + fm.horizontalAdvance(location->text()), b.left());
      if (room == shortName) {
        EXPECT_EQ(location->text(), room);
        continue;
      }
      // The long name: cut with "…" where the button starts, whole when
      // the pointer rests on it.
      ASSERT_TRUE(location->text().endsWith(QChar(0x2026))) << location->text().toStdString();
      EXPECT_TRUE(room.startsWith(location->text().chopped(1)));
      QWidget *window = &real.form;
      const QPoint at = location->mapTo(window, QPoint(fm.horizontalAdvance(location->text()) / 2, location->height() / 2));
      QWidget *under = window->childAt(at);
      ASSERT_EQ(under, location);
      QMouseEvent move(QEvent::MouseMove, under->mapFrom(window, QPointF(at)), window->mapToGlobal(QPointF(at)),
                       Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(under, &move);
      QHelpEvent help(QEvent::ToolTip, under->mapFrom(window, at), window->mapToGlobal(at));
      QApplication::sendEvent(under, &help);
      EXPECT_TRUE(help.isAccepted());
      EXPECT_TRUE(QToolTip::isVisible());
      EXPECT_EQ(QToolTip::text(), PlainTextTip(room));
      QToolTip::hideText();
    }
  }
}

}  // namespace
}  // namespace mj
