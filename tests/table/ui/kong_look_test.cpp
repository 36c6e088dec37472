// What a player sees of another side seat's kong on the real table widgets,
// seated and watching: each of its four tiles shows a good part of itself,
// measured from the widgets' places and stacking order.
#include "hands/claim_state.h"
#include "hands/player_operation.h"
#include "session/hand_helpers.h"
#include "table/ui/table_surface.h"
#include "watch/watch_claims.h"
#include "watch/watch_round.h"

#include "support/widget_cover.h"

#include <gtest/gtest.h>

#include <memory>

namespace mj {
namespace {

// For indexing with int positions; the value must not be negative, since -1 would become a huge
// index.
std::size_t I(int i) { return static_cast<std::size_t>(i); }

// Seat bit of each table position seen from seat bit 1: the seat with bit 8 sits at position 1 and
// the one with bit 2 at position 3.
constexpr std::uint8_t kSeatAt[4] = {1, 8, 4, 2};

// Stands in for voices, words and waits with empty bodies, so a watched operation runs through at
// once and without sound.
class QuietWatchPorts : public WatchClaimPorts {
 public:
  void WaitSeconds(double) override {}
  void PlayVoice(const QString &) override {}
  bool SoundOn() override { return false; }
  void ShowWord(int, int) override {}
  void HideWord(int) override {}
  void RaiseWordAnchor() override {}
  void StopVoice() override {}
  void MarkWinner(int) override {}
};

// A real table surface over its own client data, with one set of calls for the seated and the
// watching paths. The surface is declared last so that it is destroyed first, while the data and
// the picture source it was built with still exist.
struct Table {
  ClientData d;
  FakePictureSource pictures;
  QuietWatchPorts watchPorts;
  NullOperationView view;
  std::unique_ptr<TableSurface> surface;

  Table(QSize screen, bool watching) {
    d.IsWatching = watching ? -1 : 0;
    TablePorts ports;
    ports.pictures = &pictures;
    surface = std::make_unique<TableSurface>(d, d.table, ports);
    surface->ApplyWindowFit(FitWindowToScreen(screen));
    surface->LayoutTableControls();
    surface->LayoutTableControls2();
    // The operations below name a player by seat bit, so the bits have to be in place before the
    // first deal.
    for (std::size_t p = 0; p < 4; ++p) d.custom[p].seat = kSeatAt[p];
    surface->ClearTableTiles();
    surface->ResetTableAndBuildWall();
    // Fixed wall positions make each run deal from the same place.
    d.table.WallFront = 20;
    d.table.WallBack = 18;
  }
  bool watching() const { return d.IsWatching != 0; }
  // Seat bit gets n concealed tiles from the wall's front.
  void Deal(std::uint8_t bit, int n) {
    for (int i = 0; i < n; ++i) {
      if (watching()) {
        DealTilesWatch(d, bit, 1, {0, 0, 0, 0x21});
      } else {
        surface->DealTiles(bit, 1, {0, 0, 0, 0x21});
      }
    }
  }
  void Operation(int op, int p, std::int16_t tile) {
    if (watching()) {
      ShowPlayerOperationWatch(d, watchPorts, op, kSeatAt[I(p)], {tile, tile, tile});
    } else {
      ShowPlayerOperation(d, static_cast<std::int16_t>(op), kSeatAt[I(p)], {tile, tile, tile}, 1, view);
    }
    // The test measures widgets, so they are brought in line with the data after each operation.
    surface->SyncTiles();
  }
  // The top seat's last concealed picture stands for a discard to claim.
  void Discard() {
    const Player &top = d.custom[2];
    // The last concealed entry: with first 4 and count 13 it is entry 16. The top seat must have
    // been dealt tiles before this is called.
    d.session.CurTileImg = top.hand[I(top.first + top.count - 1)].img;
  }
};

// Goes through 3 screens, seated and watching, both side seats and 3 kinds of kong: 36 cases, each
// on a fresh table so that no meld or stacking order carries over.
TEST(KongLook, AllFourTilesOfASideSeatsKongShow) {
  const QSize screens[] = {{1280, 1024}, {1024, 768}, {800, 600}};
  const int ops[] = {OpExposedGang, OpConcealedGang, OpAddedGang};
  for (const QSize screen : screens) {
    for (const bool watching : {false, true}) {
      for (const int p : {1, 3}) {
        for (const int op : ops) {
          Table t(screen, watching);
          t.Deal(kSeatAt[2], 13);
          t.Deal(kSeatAt[I(p)], 13);
          std::vector<int> four;  // the meld's pictures, entries 2-4 and the fourth
          // An added kong needs a peng to grow from, so two operations run, and its fourth tile is
          // read from entry 5. The other kinds leave theirs in CurTileImg.
          if (op == OpAddedGang) {
            t.Discard();
            t.Operation(OpPeng, p, 0x45);
            t.Operation(OpAddedGang, p, 0x45);
            four = {t.d.custom[I(p)].hand[5].img};
          } else {
            t.Discard();
            // The fourteenth tile: a concealed kong is declared by a seat that has just drawn.
            if (op == OpConcealedGang) t.Deal(kSeatAt[I(p)], 1);
            t.Operation(op, p, 0x45);
            four = {t.d.session.CurTileImg};
          }
          const std::string where = std::to_string(screen.width()) + (watching ? " watching" : " seated") +
                                    " position " + std::to_string(p) + " op " + std::to_string(op);
          const Player &pl = t.d.custom[I(p)];
          // The first meld of a side seat ends at entry 4 and the end then moves on by 3. The
          // added kong also stops at 7, since it extends the peng and opens no second meld.
          ASSERT_EQ(pl.meldEnd, 7) << where;
          for (int k = 2; k <= 4; ++k) four.push_back(pl.hand[I(k)].img);
          for (const int img : four) {
            const PicLabel *w = t.surface->MJ_Image(img);
            // Stops here on a missing widget, because the next checks read through the pointer.
            ASSERT_NE(w, nullptr) << where;
            EXPECT_FALSE(w->isHidden()) << where << " picture " << img;
            EXPECT_TRUE(testing_support::FifthShows(w))
                << where << " picture " << img << ": " << testing_support::UncoveredPixels(w) << " pixels show";
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace mj
