// The stand-in's tournament room (tools/scripts/match.script) for a test:
// a bounded wait for the client, and without the part that keeps the table
// for a client that comes back. The stand-in serves the room's files with
// MatchRoomServeArgs().
#pragma once

#include "support/test_paths.h"
#include "support/processes.h"

#include <QStringList>

namespace mj::test {

inline QString MatchRoomScript() { return BoundedRoomScript(QStringLiteral("match.script")); }

inline QStringList MatchRoomServeArgs() {
  return {QStringLiteral("--serve"), mj::test::SourcePath(QStringLiteral("tools/scripts/data"))};
}

}  // namespace mj::test
