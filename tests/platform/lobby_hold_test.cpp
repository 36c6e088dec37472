/*
 * Drives LobbyHold::Add through a table of scripted sequences and checks the outcome of each call
 * and the records left at the end. The hold is not told its capacity: the loop compares size()
 * with the case's room and passes the result to Add as its last argument. Every case starts with a
 * new hold, so no case depends on another.
 */
#include "platform/lobby_hold.h"

#include <gtest/gtest.h>

#include <vector>

namespace mj {
namespace {

using Step = LobbyHold::Step;
constexpr LobbyRecordKind kNews = LobbyRecordKind::kNews;
constexpr LobbyRecordKind kAnswer = LobbyRecordKind::kAnswer;

struct Told {
  LobbyRecord record;
  LobbyRecordKind kind;
  LobbyHold::Outcome outcome;  // what the hold is to do with it
};

struct Case {
  const char *name;
  std::size_t room;  // how many records the hold takes
  std::vector<Told> told;
  std::vector<LobbyHold::Held> held;  // what is held at the end, oldest first
};

// Each record is told in turn with the hold full once 'room' records are
// held; every outcome and what is held at the end are checked.
TEST(LobbyHold, RepeatsReplaceTheirHeldCopyAndNeverTakeTheRoomOfWhatDiffers) {
  // The restore and minimise records share message 274 and differ only in wParam, so a comparison
  // by message alone would fail the wParam case.
  const LobbyRecord left{1024, 0, 0}, connect{22, 0, 0}, loggedIn{771, 0, 0}, deal{1127, 0, 0},
      round{1125, 0, 0}, restore{274, 61728, 0}, minimise{274, 61472, 0};
  // These leave the dropped field at its default, so comparing it also shows that no drop is
  // reported. Cases with a drop name the message number of the record lost, such as 771 for
  // loggedIn.
  const LobbyHold::Outcome added{Step::kAdded}, joined{Step::kJoined}, moved{Step::kMoved};
  // Example with room 3: round, left and connect fill the hold, so loggedIn arrives when it is
  // full. Round (1125) goes, being the oldest answer; left is news and stays, leaving left,
  // connect, loggedIn.
  const Case cases[] = {
      {"different records keep their order", 8,
       {{loggedIn, kNews, added}, {deal, kNews, added}, {left, kNews, added}},
       {{loggedIn, kNews}, {deal, kNews}, {left, kNews}}},
      {"a repeat of the last record joins it", 8,
       {{left, kNews, added}, {left, kNews, joined}, {left, kNews, joined}},
       {{left, kNews}}},
      {"a repeat of an older record moves it to the end; the rest keep their order", 8,
       {{left, kNews, added}, {connect, kAnswer, added}, {round, kAnswer, added}, {left, kNews, moved}},
       {{connect, kAnswer}, {round, kAnswer}, {left, kNews}}},
      {"the table left again and again, then the next login: the login is last", 3,
       {{left, kNews, added}, {left, kNews, joined}, {left, kNews, joined}, {left, kNews, joined},
        {connect, kAnswer, added}, {connect, kAnswer, joined}, {loggedIn, kNews, added}},
       {{left, kNews}, {connect, kAnswer}, {loggedIn, kNews}}},
      {"left, logged in, left again: the lobby learns last that the table is left", 8,
       {{left, kNews, added}, {loggedIn, kNews, added}, {left, kNews, moved}},
       {{loggedIn, kNews}, {left, kNews}}},
      {"a full hold takes a repeat without dropping anything", 2,
       {{deal, kNews, added}, {left, kNews, added}, {deal, kNews, moved}},
       {{left, kNews}, {deal, kNews}}},
      {"a full hold of news drops a new record", 2,
       {{deal, kNews, added}, {left, kNews, added}, {loggedIn, kNews, {Step::kNewDropped, 771}}},
       {{deal, kNews}, {left, kNews}}},
      {"a full hold drops its oldest answer for a new record", 3,
       {{round, kAnswer, added}, {left, kNews, added}, {connect, kAnswer, added},
        {loggedIn, kNews, {Step::kAnswerDropped, 1125}}},
       {{left, kNews}, {connect, kAnswer}, {loggedIn, kNews}}},
      {"an answer gives way to a new answer too", 1,
       {{round, kAnswer, added}, {connect, kAnswer, {Step::kAnswerDropped, 1125}}},
       {{connect, kAnswer}}},
      {"news told again as an answer stays news, and is not dropped for room", 2,
       {{left, kNews, added}, {left, kAnswer, joined}, {deal, kNews, added},
        {loggedIn, kNews, {Step::kNewDropped, 771}}},
       {{left, kNews}, {deal, kNews}}},
      {"an answer told again as news becomes news", 2,
       {{left, kAnswer, added}, {deal, kNews, added}, {left, kNews, moved},
        {loggedIn, kNews, {Step::kNewDropped, 771}}},
       {{deal, kNews}, {left, kNews}}},
      {"records that differ in wParam are different", 8,
       {{restore, kNews, added}, {minimise, kNews, added}, {restore, kNews, moved}},
       {{minimise, kNews}, {restore, kNews}}},
      {"records that differ in lParam are different", 8,
       {{{22, 0, 1}, kAnswer, added}, {{22, 0, 2}, kAnswer, added}},
       {{{22, 0, 1}, kAnswer}, {{22, 0, 2}, kAnswer}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LobbyHold hold;
    for (std::size_t i = 0; i < c.told.size(); ++i) {
      const Told &t = c.told[i];
      // The size is taken before the call, so a repeat is also told with the hold full. With room
      // 2 and deal and left held, a second deal must still give kMoved and drop nothing.
      const LobbyHold::Outcome got = hold.Add(t.record, t.kind, hold.size() >= c.room);
      EXPECT_EQ(got.step, t.outcome.step) << "record " << i;
      EXPECT_EQ(got.dropped, t.outcome.dropped) << "record " << i;
    }
    // This must stop the test on a mismatch, since the loop below indexes the expected list by
    // position and a longer hold would run past its end.
    ASSERT_EQ(hold.size(), c.held.size());
    std::size_t i = 0;
    for (const LobbyHold::Held &h : hold) {
      EXPECT_EQ(h.record, c.held[i].record) << "held " << i;
      EXPECT_EQ(h.kind, c.held[i].kind) << "held " << i;
      ++i;
    }
  }
}

}  // namespace
}  // namespace mj
