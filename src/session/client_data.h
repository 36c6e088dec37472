// The client's shared records: one object, owned by the client and reached
// by reference, so that every test builds a fresh one.
#pragma once

#include "commands/command_state.h"
#include "hands/claim_state.h"
#include "hands/hand_eval.h"
#include "commands/settlement.h"
#include "session/frame.h"
#include "session/rings.h"
#include "session/session_state.h"
#include "session/user_detail.h"
#include "session/whisper.h"
#include "social/talk_log.h"
#include "social/video_state.h"
#include "table/player.h"
#include "table/table_state.h"

#include <QString>
#include <array>
#include <cstdint>

namespace mj {

struct ClientData {
  // Frame layer.
  NetRings net;
  SessionTagBytes SessionTag{};
  Frame ReconnectBuf{};
  QString ChatText;
  std::int16_t IsGang = 0;
  std::uint8_t ActionTag = 0;
  std::uint32_t MyUid = 0;

  // The frame being handled and its decoded header.
  Frame Msg{};
  MsgInfo Rinfo;
  std::array<QString, 4> RosterNames;

  // Round flags read by the rings.
  std::int16_t ResultShown = 0;
  std::int16_t RoundRunning = 0;

  // Session counters and flags.
  SessionState session;

  // The whisper target and the chat box's focus.
  WhisperState whisper;
  // The chat log's lines (kept while the window is not open).
  TalkLog Talk;
  // The own frame, the transport login and the video tool buttons.
  VideoChatState video;

  // The table's round variables (wall, tile sizes, dice).
  TableState table;

  // What the server commands keep between frames.
  CommandState commands;
  // The round's settlement, the result and history windows' contents.
  SettleState settle;

  // The action prompt's state and the claim choices.
  ClaimState claim;
  // The automatic play (off unless TrusteeFlag is set).
  AutoPlayState autoPlay;

  // Seats, indexed by table position; custom[0] is the local player.
  std::array<Player, 4> custom;
  // Players' profiles (command 20), indexed like custom.
  std::array<UserDetail, 4> Detail;

  // Start-up: what the lobby's command line gave. Flags are -1 or 0.
  std::int16_t IsWatching = 0;
  QString Prop_UserName;
  QString LoginToken;  // emptied once the login frame is built; never logged
  QString ServerIP;
  std::uint16_t ServerPort = 0;
  std::int16_t ProxyType = 0;
  QString ProxyHost;
  std::uint16_t ProxyPort = 0;
  QString ProxyUser;
  std::uint8_t ProxyUserLen = 0;
  QString ProxyPass;  // never logged
  std::uint8_t ProxyPassLen = 0;
  std::int16_t CaptionFromLobby = 0;
  QString LobbyCaption;
  QString TableCaption;
  std::int16_t Prop_swicth = 0;
  std::int16_t PropParam = 0;

  // Round tables, cleared by the round reset.
  std::array<std::array<std::int16_t, 91>, 4> HuInfo{};  // per seat win details of command 17
  std::array<double, 4> FinalScore{};
  std::array<std::array<std::int16_t, 18>, 3> LaidTiles{};  // by other seat (position - 1)
  std::array<std::int16_t, 24> SeatTileList{};
  std::int16_t SeatTileCount = 0;
  std::array<std::array<std::int16_t, 12>, 4> MeldImg{};
  std::int16_t SpecialTile = -1;  // -1 or 0: none
  std::int16_t GangDraw = -1;
  std::int16_t MyTurn = 0;
  std::int16_t ProfileCount = 0;
  std::int16_t HuSeat = -1;
  std::int16_t ResultCount = 0;

  EncodeContext encodeContext() { return EncodeContext{ChatText, IsGang, ActionTag, SessionTag, custom[0].name}; }
};

// Encodes a header record and queues it on the send ring.
bool SendMsg(ClientData &d, const MsgInfo &rec);
// Queues a ready frame; bytes 260-261 of the caller's frame get the tag.
bool SendFrame(ClientData &d, Frame &frame);
// Queues a frame of the props plug-in within its share of the send ring.
bool SendPluginFrame(ClientData &d, Frame &frame);

}  // namespace mj
