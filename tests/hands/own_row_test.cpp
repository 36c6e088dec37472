// The own concealed row through a kong and the discards after it, with the
// steps of play: a drawn tile stands half a tile apart until the discard;
// after an exposed, a concealed or an added kong, after its replacement
// draw and after every later discard, however it is made, the concealed
// tiles stand side by side at their places, at both of the table's scales.
#include "hands/claim_senders.h"
#include "hands/claim_state.h"
#include "hands/own_hand.h"
#include "hands/player_operation.h"
#include "hands/timeout_action.h"
#include "session/hand_helpers.h"
#include "support/own_hand_setup.h"
#include "support/tile_steps.h"
#include "table/deal.h"
#include "table/discard_display.h"

#include <gtest/gtest.h>

#include <string>

namespace mj {
namespace {

using testing_support::RecordingTileSteps;
using testing_support::SetOwnRow;
using testing_support::SetUpTable;
using testing_support::TakeSent;

std::size_t I(int i) { return static_cast<std::size_t>(i); }

class NoView : public OperationView {
 public:
  void MarkWinner(int) override {}
  void Announce(int, int, const QString &) override {}
  void RaiseWord() override {}
};

enum class Kong { Exposed, Concealed, Added };
enum class Discard { CountdownRunsOut, ClickOnTheDrawnTile, ClickInsideTheRow };

// The table's two scales: screens of 1024 x 768 and larger, and smaller
// ones (800 x 600).
struct Screen {
  const char *name;
  double scale;
};
const Screen kScreens[] = {{"1024 x 768 and larger", 1.0}, {"800 x 600", 0.78125}};

class OwnRow : public testing::Test {
 protected:
  ClientData d;
  NoView view;
  RecordingTileSteps ports;
  Player &me() { return d.custom[0]; }

  void Table(double scale) {
    d = ClientData{};
    SetUpTable(d, scale);
    d.session.LoggedIn = -1;
    d.table.DrawCount = 5;  // the deal is over
    // The wall's front and tail, clear of the pictures the row is set up
    // with (40 + entry) and of the claimed discard's (100).
    d.table.WallFront = 60;
    d.table.WallBack = 10;
  }

  // The tile drawn on the own turn (from the wall's front), or the
  // replacement draw after a kong (from its tail).
  void Draw(int tile) {
    const int before = me().count;
    DealTiles(d, ports, me().seat, 1, {0, 1, 0, static_cast<std::int16_t>(tile)});
    ASSERT_EQ(me().count, before + 1) << "nothing drawn";
  }

  void Confirm(std::int16_t op, MeldTiles tiles) {
    TakeSent(d);
    ShowPlayerOperation(d, op, me().seat, tiles, 1, view);
  }

  // Every concealed tile stands on the row's top at its entry's place, at
  // the standing size; with drawnApart, the last one (just drawn) stands
  // further right.
  void ExpectNoGap(const std::string &when, bool drawnApart) {
    SCOPED_TRACE(when);
    const QSize size = HandTileSize(d.table.scale, 0);
    const int first = me().first;
    const int last = first + me().count - 1;
    ASSERT_GT(me().count, 0);
    std::string lefts;
    for (int i = first; i <= last; ++i) lefts += std::to_string(d.table.tiles.pic[I(me().hand[I(i)].img)].rect.left()) + " ";
    for (int i = first; i <= last; ++i) {
      const QRectF r = d.table.tiles.pic[I(me().hand[I(i)].img)].rect;
      const double place = me().x0 + i * size.width();
      EXPECT_EQ(r.top(), me().y0) << "entry " << i;
      EXPECT_EQ(r.size(), QSizeF(size)) << "entry " << i;
      if (drawnApart && i == last) {
        EXPECT_GT(r.left(), place) << "the drawn tile; lefts " << lefts;
      } else {
        EXPECT_EQ(r.left(), place) << "entry " << i << "; lefts " << lefts;
      }
    }
  }

  // The own discard on the own turn, then the server's answer.
  void DiscardOnce(Discard how) {
    ASSERT_EQ((me().count - 2) % 3, 0) << "not the own turn";
    const int last = me().first + me().count - 1;
    int tile = 0;
    if (how == Discard::CountdownRunsOut) {
      d.claim.OpSent = -1;
      tile = me().hand[I(last)].tile;
      ASSERT_TRUE(TimeoutAction(d).discarded);
    } else {
      d.MyTurn = -1;
      const int entry = how == Discard::ClickOnTheDrawnTile ? last : me().first + 1;
      tile = me().hand[I(entry)].tile;
      ASSERT_TRUE(PressTilePicture(d, me().hand[I(entry)].img, false, false).discarded);
    }
    TakeSent(d);
    const int before = me().count;
    DaPai(d, ports, me().seat, tile);
    ASSERT_EQ(me().count, before - 1);
  }

  // The own turn that makes the kong: the row, the meld slots and the
  // current tile as play leaves them, the kong sent and confirmed.
  void MakeKong(Kong kong) {
    switch (kong) {
      case Kong::Exposed:
        // Thirteen tiles; another seat discards the fourth 5 wan.
        SetOwnRow(d, {0x82, 0x82, 0x83, 0x45, 0x45, 0x45, 0x47, 0x48, 0x21, 0x22, 0x23, 0x28, 0x29});
        d.table.CurTile = 0x45;
        d.session.CurTileImg = 100;
        d.table.tiles.Move(100, 494, 359, 36, 50);
        ASSERT_TRUE(SendExposedGang(d, 7));
        d.claim.GangCand[0] = 7;
        Confirm(OpExposedGang, {0x45, 0x45, 0x45});
        break;
      case Kong::Concealed:
        // Four 5 wan held; 5 tiao drawn. The gang button sorts the hand
        // first when a concealed kong is offered.
        SetOwnRow(d, {0x82, 0x82, 0x83, 0x45, 0x45, 0x45, 0x45, 0x48, 0x21, 0x22, 0x23, 0x28, 0x29});
        ASSERT_NO_FATAL_FAILURE(Draw(0x25));
        SortOwnHand(d, me().count);
        ASSERT_TRUE(SendConcealedGang(d, 7));
        d.claim.GangCand[0] = 7;
        Confirm(OpConcealedGang, {0x45, 0x45, 0x45});
        break;
      case Kong::Added:
        // A peng of 2 tong in the first meld, the fourth 2 tong held in the
        // row since an earlier turn, and 5 tiao just drawn.
        SetOwnRow(d, {0x82, 0x45, 0x47, 0x48, 0x49, 0x21, 0x22, 0x23, 0x28, 0x29}, 7, 6);
        for (int k = 1; k <= 3; ++k) {
          me().hand[I(k)] = HandEntry{StatePeng, 0x82, static_cast<std::int16_t>(20 + k)};
          d.table.tiles.Move(20 + k, me().x0 + (k + 1) * 43, me().y0 + 20, 45, 60);
        }
        ASSERT_NO_FATAL_FAILURE(Draw(0x25));
        ASSERT_TRUE(SendAddedGang(d, 7));
        d.claim.GangCand[0] = 7;
        Confirm(OpAddedGang, {0, 0, 0x82});
        break;
    }
  }
};

TEST_F(OwnRow, AfterEachKongItsDrawAndTheDiscardsThatFollowTheRowKeepsNoGap) {
  const std::pair<Kong, const char *> kongs[] = {
      {Kong::Exposed, "exposed kong"}, {Kong::Concealed, "concealed kong"}, {Kong::Added, "added kong"}};
  const std::pair<Discard, const char *> discards[] = {{Discard::CountdownRunsOut, "countdown runs out"},
                                                       {Discard::ClickOnTheDrawnTile, "click on the drawn tile"},
                                                       {Discard::ClickInsideTheRow, "click inside the row"}};
  for (const Screen &screen : kScreens) {
    for (const auto &[kong, kongName] : kongs) {
      for (const auto &[how, howName] : discards) {
        SCOPED_TRACE(std::string(screen.name) + ", " + kongName + ", " + howName);
        Table(screen.scale);
        ASSERT_NO_FATAL_FAILURE(MakeKong(kong));
        ASSERT_EQ(me().count % 3, 1) << "the kong was laid out";
        ExpectNoGap("the kong laid out", false);

        ASSERT_NO_FATAL_FAILURE(Draw(0x27));
        ExpectNoGap("the replacement draw", true);
        ASSERT_NO_FATAL_FAILURE(DiscardOnce(how));
        ExpectNoGap("the discard after the kong", false);

        // A later turn: a draw from the front, discarded as the countdown
        // runs out.
        ASSERT_NO_FATAL_FAILURE(Draw(0x86));
        ExpectNoGap("a later draw", true);
        ASSERT_NO_FATAL_FAILURE(DiscardOnce(Discard::CountdownRunsOut));
        ExpectNoGap("a later discard", false);
      }
    }
  }
}

}  // namespace
}  // namespace mj
