// The table-server stand-in playing a script in the test's own process,
// with every line it logs kept for the test to read.
#pragma once

#include "script.h"
#include "standin.h"
#include "support/pump.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <memory>

namespace mj::test {

// Building one parses the script, connects the log and finish handlers and only then listens and
// starts, so nothing the server reports is missed. A failed parse or listen records a test
// failure, but the constructor carries on. The handlers capture this object, so it must stay where
// it was built while the server lives.
class ScriptRun {
 public:
  explicit ScriptRun(const QString &script, bool linger = false) {
    standin::ParsedScript parsed = standin::ParseScript(script);
    EXPECT_TRUE(parsed.ok()) << parsed.errorLine << ": " << parsed.error.toStdString();
    server = std::make_unique<standin::Standin>(std::move(parsed.steps));
    QObject::connect(server.get(), &standin::Standin::Output, [this](const QString &l) { lines.append(l); });
    QObject::connect(server.get(), &standin::Standin::Finished, [this](bool ok) {
      finished = true;
      succeeded = ok;
    });
    server->SetLinger(linger);
    QString error;
    EXPECT_TRUE(server->Listen(0, &error)) << error.toStdString();
    server->Start();
  }

  // True means only that the script ended in time; whether it went well is in succeeded.
  bool WaitFinished(int ms = 5000) {
    return PumpUntil([this] { return finished; }, ms);
  }
  QString Last() const { return lines.isEmpty() ? QString() : lines.last(); }
  // The prefix enters the pattern unescaped, so regular expression characters in it keep their
  // special meaning.
  QStringList Starting(const QString &prefix) const { return lines.filter(QRegularExpression("^" + prefix)); }

  std::unique_ptr<standin::Standin> server;
  QStringList lines;
  bool finished = false;
  bool succeeded = false;
};

}  // namespace mj::test
