// Where the client keeps the files it writes.
#pragma once

#include <QString>

namespace mj {

// The program folder when it is writable, otherwise the per-user data
// folder (created when missing).
QString WritableFolder();

}  // namespace mj
