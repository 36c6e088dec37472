// Leaving a full table by each of its paths, then joining the next one: what
// the dispatcher counted at the first table does not carry over.
#include "support/command_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace mj {
namespace {

using testing::ProfileFrame;
using testing::PutText;
using testing::Seated;
using testing::ServerFrame;

struct LeavePath {
  const char *name;
  std::function<void(Seated &)> leave;
};

const LeavePath kLeavePaths[] = {
    {"lobby 771", [](Seated &f) { f.session->OnLobbyMessage(lobby_msg::kLoggedIn); }},
    {"lobby 1024", [](Seated &f) { f.session->OnLobbyMessage(lobby_msg::kLeft); }},
    {"confirmed exit", [](Seated &f) { f.session->ConfirmExit(); }},
    {"continue after a closed session",
     [](Seated &f) {
       f.Receive(ServerFrame(22));
       f.dispatcher->settlement().ContinueButton();
     }},
};

// Three players join an empty table (seat value 0).
void ThreeJoin(Seated &f, bool tableClearedBeforeTheThird) {
  f.Receive(ProfileFrame(0, "j1"));
  f.Receive(ProfileFrame(0, "j2"));
  if (tableClearedBeforeTheThird) f.d.session.TableCleared = 0;
  f.Receive(ProfileFrame(0, "j3"));
}

// The lobby's connect-again, the login accepted and the roster of the next
// table (the same four names).
void SitAtTheNextTable(Seated &f) {
  f.session->OnLobbyMessage(lobby_msg::kConnect);
  f.socket.MakeConnected();
  f.Tick(4);
  f.Receive(ServerFrame(18, {{15, 1}, {11, 8}}));
  const std::array<const char *, 4> names{"A", "ab", "C", "D"};
  for (int i = 0; i < 4; ++i) {
    Frame r = ServerFrame(3, {{6, 1 << i}});
    PutText(r, 16, names[static_cast<std::size_t>(i)]);
    f.Receive(r);
  }
}

TEST(NextTable, EveryLeavePathStopsThePlugInAndClearsTheTableCount) {
  for (const LeavePath &path : kLeavePaths) {
    SCOPED_TRACE(path.name);
    Seated f;
    f.hooks.propsActive = true;
    ThreeJoin(f, false);
    ASSERT_EQ(f.d.commands.OthersPresent, 3);
    ASSERT_EQ(f.table.windowRestores, 1);
    ASSERT_NE(f.d.commands.CanBuyNow, 0);  // the roster opened the purchases

    path.leave(f);
    EXPECT_EQ(f.hooks.propsStops, 1);
    EXPECT_EQ(f.d.commands.OthersPresent, 0);
    EXPECT_EQ(f.d.commands.CanBuyNow, 0);

    // The table's widgets emptied their name lines on leaving; the fake
    // table view keeps what it was shown.
    for (QString &n : f.table.names) n.clear();
    SitAtTheNextTable(f);
    f.table.sysLine0.clear();
    ThreeJoin(f, true);
    EXPECT_EQ(f.d.commands.OthersPresent, 3);
    EXPECT_EQ(f.table.windowRestores, 2) << "the third joiner restores the table window";
    EXPECT_EQ(f.table.sysLine0, QStringList{QStringLiteral("游戏将在15秒内开始")});
    EXPECT_EQ(f.d.session.TableCleared, -1);
  }
}

// Without an active plug-in nothing is stopped.
TEST(NextTable, LeavingWithoutAnActivePlugInStopsNothing) {
  for (const LeavePath &path : kLeavePaths) {
    SCOPED_TRACE(path.name);
    Seated f;
    path.leave(f);
    EXPECT_EQ(f.hooks.propsStops, 0);
  }
}

}  // namespace
}  // namespace mj
