// The claim bar on the real table widgets, offscreen: a click on a lit claim
// button answers the prompt, the right button released over the table
// passes (also over a tile whose clicks a kong stopped), and against the
// stand-in a peng goes out with the prompt's tag and comes back laid out.
#include "hands/ui/claim_input.h"

#include "app/client_app.h"
#include "hands/claim_state.h"
#include "support/client_on_standin.h"
#include "support/own_hand_setup.h"
#include "support/session_fixture.h"
#include "support/standin_scripts.h"
#include "support/seated_surface.h"
#include "support/tile_steps.h"
#include "table/table_math.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

namespace mj {
namespace {

using testing_support::SeatedSurface;
using testing_support::SetOwnRow;
using testing_support::TakeSent;

// Sends a whole click, press and then release, straight to the widget. The release names b as the
// button that changed and no button as still held. sendEvent returns after the handlers have run,
// so results can be checked at once, and Qt offers a mouse event that a child does not accept to
// its parent, which is how the table can see it.
void Release(QWidget *w, Qt::MouseButton b) {
  const QPointF at(4, 4);
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), b, b, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), b, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}


// A seated table with an open prompt that offers only the pass. The data and pictures are declared
// before the surface, and the surface before the two inputs, so that destruction in reverse order
// takes the inputs away while what they refer to is still alive.
struct Bar {
  ClientData d;
  FakePictureSource pictures;
  std::unique_ptr<TableSurface> surface;
  testing::RecordingView view;
  std::unique_ptr<ClaimInput> input;
  std::unique_ptr<OwnHandInput> hand;
  Bar() {
    TablePorts ports;
    ports.pictures = &pictures;
    surface = SeatedSurface(d, ports);
    surface->show();
    input = std::make_unique<ClaimInput>(d, *surface, view, nullptr);
    hand = std::make_unique<OwnHandInput>(d, *surface, QPixmap());
    SetOwnRow(d, {0x21, 0x22, 0x23, 0x23});
    surface->SyncTiles();
    d.session.LoggedIn = -1;
    d.session.PromptPhase = 0;
    d.session.CountdownOn = true;
    // 2 marks an action as offered; number 4 is the pass. The buttons below are all shown, but
    // just this one is enabled, so a test can also click one that is not on offer.
    d.claim.OpAllowed[4] = 2;
    for (int i = 0; i < 6; ++i) surface->Operation(i)->show();
    surface->Operation(4)->setEnabled(true);
  }
};

TEST(ClaimInput, ThePassButtonAnswersAndGreysTheRow) {
  Bar b;
  // Visible but disabled, so the click must not send a frame.
  Release(b.surface->Operation(1), Qt::LeftButton);  // not offered: nothing
  EXPECT_TRUE(TakeSent(b.d).empty());
  Release(b.surface->Operation(4), Qt::LeftButton);
  EXPECT_EQ(TakeSent(b.d).size(), 1u);
  // The phase moves from 0 to 1 with the answer. The whole row is then hidden and disabled, so no
  // second answer can be clicked.
  EXPECT_EQ(b.d.session.PromptPhase, 1);
  EXPECT_GT(b.view.hides, 0);
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(b.surface->Operation(i)->isVisibleTo(b.surface.get())) << i;
    EXPECT_FALSE(b.surface->Operation(i)->isEnabled()) << i;
  }
}

TEST(ClaimInput, TheRightButtonPassesOverTheTableAndOverADisabledTile) {
  {
    Bar b;
    // A left click on the bare table means nothing; only the right button is the quick pass.
    Release(b.surface.get(), Qt::LeftButton);
    EXPECT_TRUE(TakeSent(b.d).empty());
    Release(b.surface.get(), Qt::RightButton);
    EXPECT_EQ(TakeSent(b.d).size(), 1u);
    EXPECT_FALSE(b.surface->Operation(4)->isEnabled());
  }
  // A kong declared with the gang button stopped the hand's clicks: a right
  // click on such a tile is the table's quick pass, and never a discard.
  Bar b;
  // It is the player's turn, so a click on an enabled tile could count as a discard; the disabled
  // state is what has to prevent it.
  b.d.MyTurn = -1;
  // The four tiles of the row sit in entries 4 to 7, and each picture number is the entry's number
  // added to kFirstPicture.
  for (int i = 4; i <= 7; ++i) b.d.table.tiles.pic[static_cast<std::size_t>(testing_support::kFirstPicture + i)].enabled = false;
  b.surface->SyncTiles();
  PicLabel *tile = b.surface->MJ_Image(testing_support::kFirstPicture + 5);
  ASSERT_FALSE(tile->isEnabled());
  Release(tile, Qt::LeftButton);
  EXPECT_TRUE(TakeSent(b.d).empty());
  // The hand keeps its four tiles and nothing was sent, so the left click did not discard.
  EXPECT_EQ(b.d.custom[0].count, 4);
  Release(tile, Qt::RightButton);
  const auto sent = TakeSent(b.d);
  ASSERT_EQ(sent.size(), 1u);
  // Command 7 is the answer to a prompt, which shows that the right click passed and did not
  // discard.
  EXPECT_EQ(sent[0][frame_pos::kCmd], 7);
  EXPECT_EQ(b.d.session.PromptPhase, 1);
}

// A release over one of the table's controls reaches the table too, but is
// the control's: over an own tile outside the turn, or over a seat's name,
// the right button passes nothing.
TEST(ClaimInput, TheRightButtonOverAnOwnTileOrANamePassesNothing) {
  Bar b;
  QLabel *name = b.surface->Nid(2);
  name->setText(QStringLiteral("cat"));
  name->show();
  PicLabel *own = b.surface->MJ_Image(testing_support::kFirstPicture + 5);
  // The case needs a visible, enabled tile: a disabled one would let the click through to the
  // table as a pass.
  ASSERT_TRUE(own->isVisibleTo(b.surface.get()) && own->isEnabled());
  for (QWidget *w : std::initializer_list<QWidget *>{own, name}) {
    Release(w, Qt::RightButton);
    EXPECT_TRUE(TakeSent(b.d).empty()) << w->metaObject()->className();
    EXPECT_EQ(b.d.session.PromptPhase, 0);
    // The pass button still being enabled shows that the prompt stays open and can be answered
    // later.
    EXPECT_TRUE(b.surface->Operation(4)->isEnabled());
  }
  EXPECT_EQ(b.d.custom[0].count, 4);
}

// The automatic play answers through the same widgets: the buttons close,
// the pung goes out and its voice is heard.
TEST(ClaimInput, TheAutomaticPlaysPungClosesTheButtonsAndSpeaks) {
  ClientData d;
  FakePictureSource pictures;
  std::vector<QString> voices;
  TablePorts ports;
  ports.pictures = &pictures;
  ports.soundOn = [] { return true; };
  ports.playVoice = [&voices](const QString &code) { voices.push_back(code); };
  auto surface = SeatedSurface(d, ports);
  surface->show();
  testing::RecordingView view;
  ClaimInput input(d, *surface, view, nullptr);
  // Thirteen tiles with a pair of 0x25, the same tile as CurTile below, so a peng is possible.
  SetOwnRow(d, {0x21, 0x22, 0x23, 0x25, 0x25, 0x41, 0x42, 0x43, 0x47, 0x48, 0x49, 0x81, 0x82});
  surface->SyncTiles();
  d.Detail[0].voiceLang = QStringLiteral("a");
  d.Detail[0].voiceKind = QStringLiteral("b");
  d.Detail[0].sex = 1;
  d.Detail[0].voiceNo = 2;
  d.autoPlay.special = SpecialTiles{2, -1, 0, 0};
  d.session.PromptPhase = 3;
  d.table.CurTile = 0x25;
  // Both the peng and the pass are on offer, so sending OpPeng is a choice made by the automatic
  // play.
  d.claim.OpAllowed[1] = d.claim.OpAllowed[4] = 2;
  for (int i = 0; i < 6; ++i) surface->Operation(i)->show();
  surface->Operation(1)->setEnabled(true);
  // The step gets the ClaimInput itself, so its answer closes the buttons and speaks on the same
  // path as a click.
  AutoPlayStep(d, d.autoPlay, input);
  const auto sent = TakeSent(d);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][frame_pos::kCmd], 7);
  EXPECT_EQ(sent[0][9], OpPeng);
  // One voice only. Its code carries the "a" and "b" set above as language and kind, after the
  // leading "v".
  EXPECT_EQ(voices, std::vector<QString>{QStringLiteral("vab1202")});
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(surface->Operation(i)->isVisibleTo(surface.get())) << i;
    EXPECT_FALSE(surface->Operation(i)->isEnabled()) << i;
  }
}

// The claim's voice is heard only while sound is on; the peng goes out
// either way.
TEST(ClaimInput, TheClaimVoiceIsHeardOnlyWithSoundOn) {
  // Runs the same peng twice and changes only the answer of soundOn. The fixtures are built anew
  // each time, since the first answer uses up the prompt.
  for (const bool on : {false, true}) {
    ClientData d;
    FakePictureSource pictures;
    std::vector<QString> voices;
    TablePorts ports;
    ports.pictures = &pictures;
    ports.soundOn = [on] { return on; };
    ports.playVoice = [&voices](const QString &code) { voices.push_back(code); };
    auto surface = SeatedSurface(d, ports);
    surface->show();
    testing::RecordingView view;
    ClaimInput input(d, *surface, view, nullptr);
    SetOwnRow(d, {0x21, 0x23, 0x23, 0x45});
    surface->SyncTiles();
    d.Detail[0].voiceLang = QStringLiteral("a");
    d.session.LoggedIn = -1;
    d.table.CurTile = 0x23;
    d.claim.OpAllowed[1] = 2;
    surface->Operation(1)->show();
    surface->Operation(1)->setEnabled(true);
    Release(surface->Operation(1), Qt::LeftButton);
    const auto sent = TakeSent(d);
    ASSERT_EQ(sent.size(), 1u) << on;
    EXPECT_EQ(sent[0][9], OpPeng) << on;
    // The frame is checked before this in both runs, so muting the sound can only take away the
    // voice.
    EXPECT_EQ(voices.size(), on ? 1u : 0u) << on;
  }
}

TEST(ClaimInput, ChowChoicesShowAboveTheButtonsAndAClickSendsItsPair) {
  Bar b;
  // With 0x85 on the table this hand has three chows: 83 with 84, 84 with 86, and 86 with 87. That
  // makes three pairs, six pictures in all.
  SetOwnRow(b.d, {0x83, 0x84, 0x86, 0x87, 0x21});
  b.surface->SyncTiles();
  b.d.claim.OpAllowed[0] = 2;
  b.d.table.CurTile = 0x85;
  b.surface->Operation(0)->setEnabled(true);
  Release(b.surface->Operation(0), Qt::LeftButton);
  // With more than one possible chow the button only opens the choice; the answer waits for a
  // click on a pair.
  EXPECT_TRUE(TakeSent(b.d).empty());
  const QRect op0 = b.surface->Operation(0)->geometry();
  const QRect op1 = b.surface->Operation(1)->geometry();
  for (int k = 0; k < 6; ++k) {
    PicLabel *c = b.surface->Chi(k);
    EXPECT_TRUE(c->isVisibleTo(b.surface.get()) && c->isEnabled()) << k;
    EXPECT_EQ(c->size(), QSize(38, 62)) << k;
    // Two columns, 38 apart, start at the second button's left edge, one column for each tile of a
    // pair.
    EXPECT_EQ(c->x(), op1.x() + (k % 2) * 38) << k;
    // Each pair lies one row higher, by 0.8 * 62 = 49.6, so rows overlap a little. The half pixel
    // of tolerance allows for rounding to whole positions.
    EXPECT_NEAR(c->y(), op0.y() - (k / 2) * 0.8 * 62, 0.5) << k;
  }
  ASSERT_FALSE(b.view.countdown.empty());
  // Opening the choice shows the countdown again from its start value.
  EXPECT_EQ(b.view.countdown.back().first, b.d.session.CountdownStart);
  // Either tile of a pair picks it: number 3 is the second tile of the second pair, as 3 / 2 = 1.
  Release(b.surface->Chi(3), Qt::LeftButton);
  const auto sent = TakeSent(b.d);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][frame_pos::kCmd], 7);
  EXPECT_EQ(sent[0][9], OpChi);
  for (int k = 0; k < 6; ++k) EXPECT_FALSE(b.surface->Chi(k)->isVisibleTo(b.surface.get())) << k;
}

// The client at seat 1, bob the banker at seat 2. The client holds two 3
// tiao when bob discards one (kBobDiscardsThreeTiao); the prompt offers peng
// (and pass).
const char *kPengScript = R"(
send 6 seat=1 aux=5 v=9,0,0,0 @100=10
expect 7 seat=1 aux=5 v=8,0x2023,0x2023,0x2023 tag=held timeout=20000
send 7 seat=1 v=8,0x23,0x23,0x23
wait 3000
)";

TEST(ClaimInput, APengAnsweredWithTheButtonIsLaidOutWhenTheServerConfirmsIt) {
  test::ClientOnStandin run;
  ASSERT_TRUE(run.Start(QString::fromUtf8(test::kSeatedEve) + QString::fromUtf8(test::kBobDiscardsThreeTiao) +
                            QString::fromUtf8(kPengScript), QStringLiteral("eve"),
                        QStringLiteral("t")));
  test::StandinProcess &server = run.server;
  ClientApp &client = run.client;
  TableSurface &t = client.form().surface();
  ClientData &d = client.data();
  PicLabel *peng = t.Operation(1);
  // Waits until the button is both visible and enabled; clicking earlier would do nothing.
  ASSERT_TRUE(test::PumpUntil([&] { return peng->isVisibleTo(&t) && peng->isEnabled(); }, 20000))
      << server.lines.join('\n').toStdString();
  EXPECT_EQ(d.claim.OpAllowed[1], 2);
  Release(peng, Qt::LeftButton);
  EXPECT_EQ(d.session.PromptPhase, 1);
  // Phase and OpSent change as soon as the button is released, before the server has replied. The
  // meld itself appears only after its confirmation, which the next wait is for.
  EXPECT_EQ(d.claim.OpSent, -1);
  ASSERT_TRUE(test::PumpUntil([&] { return d.custom[0].meldEnd == 6; }, 10000))
      << server.lines.join('\n').toStdString();
  const Player &me = d.custom[0];
  EXPECT_EQ(me.first, 7);
  // Two tiles leave the concealed hand of 13 for the meld, which leaves 11; the third tile of the
  // meld is bob's discard.
  EXPECT_EQ(me.count, 11);
  const double s = d.table.scale.x;
  const int M = tablemath::RoundHalfEven(45 * s);
  const int N = tablemath::RoundHalfEven(60 * d.table.scale.y);
  // The melded tiles take entries 1 to 3, in front of the concealed row that now begins at 7.
  for (int k = 1; k <= 3; ++k) {
    const HandEntry &e = me.hand[static_cast<std::size_t>(k)];
    EXPECT_EQ(e.state, StatePeng);
    PicLabel *w = t.MJ_Image(e.img);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisibleTo(&t));
    EXPECT_EQ(w->picId(), PicIndex(0, 0x23)) << k;
    // Neighbours overlap by 2 scaled pixels: at scale 1 the step is 45 - 2 = 43, so the first tile
    // starts at x0 + 86, and the row is 60 / 3 = 20 below y0.
    const QRectF want(me.x0 + (k + 1) * (M - 2 * s), me.y0 + N / 3.0, M, N);
    EXPECT_EQ(w->geometry(), want.toRect()) << k;
  }
  // The script expects the peng with the prompt's tag, so waiting for its end also checks the
  // frame on the server's side.
  EXPECT_TRUE(server.WaitLine(QStringLiteral("DONE"), 10000)) << server.lines.join('\n').toStdString();
}

}  // namespace
}  // namespace mj
