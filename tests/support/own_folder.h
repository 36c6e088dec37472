// A program folder of a test's own for the real client.
#pragma once

#include "support/test_paths.h"
#include "support/processes.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

namespace mj::test {

// A program folder of the test's own beside the build's: the client's
// executable linked into it (so it is the client's program folder and its
// writable folder), the files it only reads linked to the build's.
class OwnFolder {
 public:
  bool Make() {
    if (!dir_.isValid()) return false;
    const QString exe = dir_.filePath(QStringLiteral("mj-table"));
    if (::link(QFile::encodeName(mj::test::BinPath(QStringLiteral("mj-table"))).constData(), QFile::encodeName(exe).constData()) != 0 &&
        !QFile::copy(mj::test::BinPath(QStringLiteral("mj-table")), exe)) {
      return false;
    }
    for (const char *name : {"mj-pictures.rcc", "chat.ini", "rule.ini"}) {
      const QString from = mj::test::BinPath(QStringLiteral("")) + QLatin1String(name);
      if (QFileInfo::exists(from) && !QFile::link(from, dir_.filePath(QLatin1String(name)))) return false;
    }
    return true;
  }
  QString Path(const QString &name) const { return dir_.filePath(name); }
  QString History() const { return Path(QStringLiteral("info.mh")); }
  bool Start(ClientProcess &client, int port) {
    client.proc.start(Path(QStringLiteral("mj-table")), {DirectLine(QStringLiteral("player1"), QStringLiteral("t"), port)});
    return client.proc.waitForStarted(5000);
  }

 private:
  QTemporaryDir dir_{mj::test::BinPath(QStringLiteral("../own-folder-XXXXXX"))};
};

}  // namespace mj::test
