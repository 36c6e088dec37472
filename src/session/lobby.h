// What the client says to the game-centre lobby that started it, and the
// decisions that depend on whether the lobby is still there.
#pragma once

#include <QStringView>
#include <cstdint>

namespace mj {

// Message numbers between the client and the lobby.
namespace lobby_msg {
constexpr std::int32_t kConnect = 22;        // lobby -> client: connect again; client -> lobby: waiting to log in
constexpr std::int32_t kLoggedIn = 771;      // client -> lobby: logged in; lobby -> client: leave unless busy
constexpr std::int32_t kLeft = 1024;         // both ways: leave the table / the table is left
constexpr std::int32_t kRoundQuery = 1125;   // lobby -> client: is a round running? client -> lobby: yes
constexpr std::int32_t kLoginAwaited = 1126; // client -> lobby: the login answer is awaited
constexpr std::int32_t kNewDeal = 1127;      // client -> lobby: a new deal starts
constexpr std::int32_t kSysCommand = 274;    // client -> lobby: restore or minimise the lobby window
constexpr std::int32_t kRestore = 61728;
constexpr std::int32_t kMinimise = 61472;
}  // namespace lobby_msg

// True for the messages the lobby sends the client (22, 771, 1024, 1125).
bool IsLobbyToClientMessage(std::int32_t message);

struct LobbyRecord {
  std::int32_t message = 0;
  std::int32_t wParam = 0;
  std::int32_t lParam = 0;
  friend bool operator==(const LobbyRecord &, const LobbyRecord &) = default;
};

// What a record tells the lobby, for a link that cannot hold everything a
// lobby leaves unread. News changes what the lobby knows of the player (the
// login, a deal, the table left, a request for its window) and is kept; an
// answer repeats what the lobby asks, or says again that the login waits,
// and only the newest answers matter, so the oldest go first.
enum class LobbyRecordKind { kNews, kAnswer };

// The lobby as the session sees it.
class LobbyPort {
 public:
  virtual ~LobbyPort() = default;
  // The lobby is there: its endpoint answers, or is busy; it is gone only
  // when its endpoint is missing or refuses.
  virtual bool Exists() = 0;
  // Sends a record when the lobby is there; false when it is not.
  virtual bool Send(const LobbyRecord &record, LobbyRecordKind kind = LobbyRecordKind::kNews) = 0;
};

// Posts msg with wParam and lParam 0 when the lobby is there.
void PostToLobby(LobbyPort &lobby, std::int32_t msg, LobbyRecordKind kind = LobbyRecordKind::kNews);

// Asks the lobby to restore its window. Returns true when the program must
// end at once: the caption is set (not empty, not only blanks) and no lobby
// answers. With an empty or blank caption nothing happens.
[[nodiscard]] bool RestoreLobbyOrEnd(QStringView caption, LobbyPort &lobby);

// Asks the lobby to minimise its window. Returns true when the program must
// end at once: the caption is not empty and no lobby answers.
[[nodiscard]] bool MinimizeLobbyOrEnd(QStringView caption, LobbyPort &lobby);

}  // namespace mj
