/*
 * Sends the client's records through LobbyPort and turns a failed send into the answer that the
 * program must end.
 */
#include "session/lobby.h"

namespace mj {

bool IsLobbyToClientMessage(std::int32_t message) {
  using namespace lobby_msg;
  return message == kConnect || message == kLoggedIn || message == kLeft || message == kRoundQuery;
}

void PostToLobby(LobbyPort &lobby, std::int32_t msg, LobbyRecordKind kind) { lobby.Send({msg, 0, 0}, kind); }

bool RestoreLobbyOrEnd(QStringView caption, LobbyPort &lobby) {
  if (caption.trimmed().isEmpty()) {
    return false;
  }
  return !lobby.Send({lobby_msg::kSysCommand, lobby_msg::kRestore, 0});
}

bool MinimizeLobbyOrEnd(QStringView caption, LobbyPort &lobby) {
  // Not trimmed, unlike in RestoreLobbyOrEnd: with a caption of blanks the lobby is still asked.
  if (caption.isEmpty()) {
    return false;
  }
  return !lobby.Send({lobby_msg::kSysCommand, lobby_msg::kMinimise, 0});
}

}  // namespace mj
