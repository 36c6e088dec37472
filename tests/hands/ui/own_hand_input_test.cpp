/*
 * Checks how mouse events on the tile pictures become queued frames and picture changes. The
 * fixture deals 14 tiles onto a table surface, opens the local player's turn and only then
 * attaches the input object under test. The mouse tests send made-up events straight to one tile
 * picture, then take the queued frames out of the client data and look at the geometry, stacking
 * and cursor of the pictures. A counter on the surface tells whether an event got past the tile it
 * was sent to.
 */
#include "hands/ui/own_hand_input.h"

#include "session/hand_helpers.h"
#include "support/tile_steps.h"

#include "support/seated_surface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>

namespace mj {
namespace {

using testing_support::TakeSent;

// WaitSeconds records its argument and returns at once, so a deal takes no real time and its
// pauses can still be checked. Delay leaves no trace.
class NoWaits : public Waits {
 public:
  std::vector<double> sleeps;
  void Delay(double) override {}
  void WaitSeconds(double s) override { sleeps.push_back(s); }
};

// Counts the presses that reach the table surface itself.
class PressCounter : public QObject {
 public:
  int presses = 0;
  int moves = 0;
  // Returning false lets the event go on, so counting changes nothing. Qt hands a mouse event that
  // a child widget ignores to its parent, so a count above 0 means a tile picture let one through.
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::MouseButtonPress) ++presses;
    if (e->type() == QEvent::MouseMove) ++moves;
    return false;
  }
};

void Send(QWidget *w, QEvent::Type type, Qt::MouseButton button) {
  const QPointF at(5, 5);
  // The last button argument is the set of buttons held down: a move holds none, which makes it a
  // hover and not a drag.
  QMouseEvent e(type, at, w->mapToGlobal(at), button, type == QEvent::MouseMove ? Qt::NoButton : button,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

class OwnHandInputTest : public testing::Test {
 protected:
  ClientData data;
  FakePictureSource pictures;
  NoWaits waits;
  std::unique_ptr<TableSurface> surface;
  // Members are destroyed in reverse order, so the input object goes before the surface and the
  // data it was built on.
  std::unique_ptr<OwnHandInput> input;
  PressCounter counter;

  void SetUp() override {
    TablePorts ports;
    ports.pictures = &pictures;
    ports.waits = &waits;
    surface = testing_support::SeatedSurface(data, ports);
    data.table.WallFront = 0;
    data.table.WallBack = 106;
    // The local player is dealt 13 tiles and draws a 14th.
    for (int i = 0; i < 3; ++i) surface->DealTiles(1, 4, {0x21, 0x45, 0x88, 0x23});
    surface->DealTiles(1, 1, {0, 0, 0, 0x29});
    surface->DealTiles(1, 1, {0, 0, 0, 0x46});
    data.session.LoggedIn = -1;
    data.MyTurn = -1;
    data.claim.OpSent = 0;
    data.ActionTag = 9;
    surface->Operation(4)->show();
    surface->Time_Img()->show();
    input = std::make_unique<OwnHandInput>(data, *surface, QPixmap());
    surface->installEventFilter(&counter);
  }
};

TEST_F(OwnHandInputTest, TheDealShowsTheHandFaceUpInARow) {
  // The 13th and the 14th tile each turned the hand face down for a second.
  EXPECT_EQ(waits.sleeps, (std::vector<double>{1.0, 1.0}));
  const Player &me = data.custom[0];
  ASSERT_EQ(me.count, 14);
  // Slots 4 to 16 are 13 of the 14 tiles. Slot 4 has its left edge at 50 + 4 * 48 = 242, slot 16
  // at 818.
  for (int k = 4; k <= 16; ++k) {
    PicLabel *tile = surface->MJ_Image(me.hand[static_cast<std::size_t>(k)].img);
    EXPECT_EQ(tile->geometry(), QRect(50 + k * 48, 574, 48, 78)) << k;
    EXPECT_TRUE(tile->isVisibleTo(surface.get()));
    EXPECT_EQ(tile->picId(), PicIndex(kOwnHandBlock, me.hand[static_cast<std::size_t>(k)].tile));
  }
}

TEST_F(OwnHandInputTest, AClickOnAnOwnTileQueuesPassAndDiscardAndMovesThePictures) {
  const Player &me = data.custom[0];
  // Copied before the click, because 'me' is a reference and the discard changes the hand behind
  // it.
  const int img = me.hand[5].img;
  const int tile = me.hand[5].tile;
  const int nextImg = me.hand[6].img;
  Send(surface->MJ_Image(img), QEvent::MouseButtonPress, Qt::LeftButton);

  const std::vector<Frame> sent = TakeSent(data);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0][3], 7);
  EXPECT_EQ(sent[0][9], 1);
  EXPECT_EQ(sent[1][3], 2);
  // The ActionTag from SetUp comes back in the discard frame.
  EXPECT_EQ(sent[1][7], 9);
  EXPECT_EQ(sent[1][15], tile);
  EXPECT_EQ(surface->MJ_Image(img)->geometry(), QRect(488, 345, 36, 50));
  EXPECT_EQ(surface->MJ_Image(img)->picId(), PicIndex(0, tile));
  // It lies behind every other tile picture.
  const QObjectList stack = surface->children();
  for (int i = 0; i < kTableTiles; ++i) {
    if (i != img) EXPECT_LT(stack.indexOf(surface->MJ_Image(img)), stack.indexOf(surface->MJ_Image(i))) << i;
  }
  // The gap closes: the tile from slot 6 moves from 338 to 290, the place of slot 5.
  EXPECT_EQ(surface->MJ_Image(nextImg)->geometry().left(), 50 + 5 * 48);
  EXPECT_FALSE(surface->Operation(4)->isVisibleTo(surface.get()));
  EXPECT_FALSE(surface->Time_Img()->isVisibleTo(surface.get()));
  EXPECT_EQ(counter.presses, 0);

  // The turn is over: a second click does nothing.
  Send(surface->MJ_Image(nextImg), QEvent::MouseButtonPress, Qt::LeftButton);
  EXPECT_TRUE(TakeSent(data).empty());
}

TEST_F(OwnHandInputTest, ARightClickElsewhereWithThePassButtonShownSendsOnePass) {
  // It is not the player's turn, so only the pass button can decide whether a right click passes.
  data.MyTurn = 0;
  // No pass button on the table: the right button passes nothing.
  surface->Operation(4)->hide();
  Send(surface->MJ_Image(60), QEvent::MouseButtonPress, Qt::RightButton);
  EXPECT_TRUE(TakeSent(data).empty());
  surface->Operation(4)->show();

  Send(surface->MJ_Image(60), QEvent::MouseButtonPress, Qt::RightButton);
  std::vector<Frame> sent = TakeSent(data);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][3], 7);
  EXPECT_EQ(sent[0][9], 1);
  // The pass takes all six buttons away, which is why the next right click sends nothing.
  for (int i = 0; i <= 5; ++i) {
    EXPECT_FALSE(surface->Operation(i)->isVisibleTo(surface.get())) << i;
    EXPECT_FALSE(surface->Operation(i)->isEnabled()) << i;
  }
  Send(surface->MJ_Image(60), QEvent::MouseButtonPress, Qt::RightButton);
  EXPECT_TRUE(TakeSent(data).empty());
  // Even the right clicks that sent nothing stopped at the tile picture.
  EXPECT_EQ(counter.presses, 0);
}

TEST_F(OwnHandInputTest, HoverRaisesTheTileAndShowsTheHandCursor) {
  // The client's own 32 x 32 pointing hand points with its fingertip.
  QPixmap hand(32, 32);
  hand.fill(Qt::black);
  // Assigning alone would build the new object while the old one still exists; the reset keeps two
  // from serving one surface.
  input.reset();
  input = std::make_unique<OwnHandInput>(data, *surface, hand);
  const int img = data.custom[0].hand[8].img;
  PicLabel *tile = surface->MJ_Image(img);
  Send(tile, QEvent::MouseMove, Qt::NoButton);
  // Raised by 10 from the row's top at 574.
  EXPECT_EQ(tile->geometry().top(), 564);
  EXPECT_TRUE(tile->testAttribute(Qt::WA_SetCursor));
  EXPECT_EQ(tile->cursor().hotSpot(), QPoint(12, 4));
  PicLabel *wall = surface->MJ_Image(60);
  Send(wall, QEvent::MouseMove, Qt::NoButton);
  EXPECT_FALSE(wall->testAttribute(Qt::WA_SetCursor));
  EXPECT_EQ(tile->geometry().top(), 564);  // stays raised until another own tile is hovered
  EXPECT_EQ(counter.moves, 0);
}

}  // namespace
}  // namespace mj
