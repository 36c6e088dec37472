// The client, in this process, seated at the stand-in's demo table: every
// control of its windows draws with the families the client installs, so
// the table reads the same on every machine.
#include "app/client_app.h"
#include "media/font_families.h"
#include "support/client_on_standin.h"
#include "support/processes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSet>

namespace mj {
namespace {

using test::PumpUntil;

TEST(WindowFontsEndToEnd, EveryControlOfTheSeatedTableDrawsWithTheInstalledFamilies) {
  test::ClientOnStandin run;
  ASSERT_TRUE(run.Start(test::DemoScript(), QStringLiteral("player1"), QStringLiteral("token123")));
  TableSurface &t = run.client.form().surface();
  ASSERT_TRUE(PumpUntil([&] { return t.Zhuang()->isVisibleTo(&t); }, 20000))
      << run.server.lines.join('\n').toStdString();
  const QSet<QString> installed{QString::fromUtf16(kChineseFamily), QString::fromUtf16(kLatinFamily)};
  int checked = 0;
  for (QWidget *w : QApplication::allWidgets()) {
    const QFont f = w->font();
    const QString first = f.families().isEmpty() ? f.family() : f.families().first();
    EXPECT_TRUE(installed.contains(first)) << w->metaObject()->className() << " "
                                           << w->objectName().toStdString() << ": " << first.toStdString();
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace mj
