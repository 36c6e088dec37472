// Stand-in script lines the end-to-end tests share.
#pragma once

#include <QString>

namespace mj::test {

// The login of "eve" (tag 0x31, 0x07), seated at seat 1 with bob, cat and
// dan at seats 2, 4 and 8, their profiles sent, and a pause for the
// profile batch's wind tile.
inline constexpr const char *kSeatedEve = R"(
ignore 24
accept timeout=10000
expect 18 @14=1 @16=text:"eve" @19=0 timeout=10000
tag 0x31,0x07
send 18 seat=1 v=0,8,0,1
send 3 seat=1 @16=recv:16,16
send 3 seat=2 @16=text:"bob"
send 3 seat=4 @16=text:"cat"
send 3 seat=8 @16=text:"dan"
send 20 seat=15 @16=recv:16,16 @48=text:"m1" @168=recv:16,16 @255=1
send 20 seat=2 @16=text:"bob" @48=text:"m2" @168=text:"bob" @255=1
send 20 seat=4 @16=text:"cat" @48=text:"w1" @168=text:"cat" @255=1
send 20 seat=8 @16=text:"dan" @48=text:"w2" @168=text:"dan" @255=1
wait 1500
)";

// After kSeatedEve: a round starts and eve is prompted with a one-second
// countdown; her client's pass when it runs out is expected.
inline constexpr const char *kEvePromptRunsOut = R"(
send 4 seat=1 v=3,4,2,5
send 6 seat=1 aux=5 v=1,0,0,0 @100=1
expect 7 seat=1 aux=5 v=1,0,0,0 tag=held timeout=15000
wait 500
)";

// After kSeatedEve: a round with eve the banker. She is dealt four 1 tiao,
// 7 and 8 tiao, two 5 wan, 9 wan and three 3 tong, and draws 6 tiao and 8
// tong (14 tiles); the other seats draw unseen tiles.
inline constexpr const char *kEveBankerDealt = R"(
send 4 seat=1 v=3,4,2,5
send 1 v=0,12,0,0 @16=1,2,1,2,1,2,1,2,7,2,8,2,5,4,5,4,9,4,3,8,3,8,3,8
send 5 seat=1 v=0,1,0,0x26
send 5 seat=2 v=0,1,0,0
send 5 seat=4 v=0,1,0,0
send 5 seat=8 v=0,1,0,0
send 5 seat=1 v=0,1,0,0x88
)";

// After kSeatedEve: a round with bob the banker (seat 2). Eve is dealt 1 to
// 9 tiao and 1 to 3 wan and draws 3 tiao, the others draw unseen tiles (bob
// two), and bob discards 3 tiao, of which eve holds two.
inline constexpr const char *kBobDiscardsThreeTiao = R"(
send 4 seat=2 v=3,4,2,5
send 1 v=0,12,0,0 @16=1,2,2,2,3,2,4,2,5,2,6,2,7,2,8,2,9,2,1,4,2,4,3,4
send 5 seat=2 v=0,1,0,0
send 5 seat=1 v=0,1,0,0x23
send 5 seat=8 v=0,1,0,0
send 5 seat=4 v=0,1,0,0
send 5 seat=2 v=0,1,0,0
send 2 seat=2 v=0,0,0,0x23
)";

// The login of a client seated at seat 2 (tag 0x31, 0x07) with wangwu,
// zhaoliu and sunqi of the stand-in at seats 1, 4 and 8, their profiles
// sent; then 'play', the play step's line, and a pause.
inline QString SeatedPlayScript(const QString &play) {
  return QStringLiteral(R"(
ignore 24
accept timeout=10000
expect 18 @14=1 timeout=10000
tag 0x31,0x07
send 18 seat=2 v=0,1,0,1
send 3 seat=1 @16=text:"wangwu"
send 3 seat=2 @16=recv:16,16
send 3 seat=4 @16=text:"zhaoliu"
send 3 seat=8 @16=text:"sunqi"
send 20 seat=1 @16=text:"wangwu" @48=text:"m1" @168=text:"wangwu" @255=1
send 20 seat=15 @16=recv:16,16 @48=text:"w2" @168=recv:16,16 @255=1
send 20 seat=4 @16=text:"zhaoliu" @48=text:"m4" @168=text:"zhaoliu" @255=1
send 20 seat=8 @16=text:"sunqi" @48=text:"w5" @168=text:"sunqi" @255=1
wait 1500
%1
wait 1500
)")
      .arg(play);
}

// A table for video between two clients: 'own' logs in and is seated at
// seat bit 'seat' with its own profile, a member's (level 1, so the badge
// blinks over the own video strip); after a pause that lets the
// client's video login finish (long enough for a first attempt closed on a
// loaded machine and the client's retry 5 seconds later), 'other' joins (a profile with seat 0, so the
// client asks the relay for that player's video); the session then stays
// open until the client closes.
inline QString VideoTableScript(const QString &own, int seat, const QString &other) {
  return QStringLiteral(R"(
ignore 24
accept timeout=10000
expect 18 @14=1 @16=text:"%1" timeout=10000
tag 0x31,0x07
send 18 seat=%2 v=0,8,0,1
send 20 seat=15 @16=recv:16,16 @48=text:"m1" @96=u64le:52000 @168=recv:16,16 @184=gbk:"本家" @209=1 @255=1
wait 12000
send 20 seat=0 @16=text:"%3" @48=text:"w2" @96=u64le:318000 @168=text:"%3" @184=gbk:"对家" @255=1
expect-close timeout=0
)")
      .arg(own)
      .arg(seat)
      .arg(other);
}

}  // namespace mj::test
