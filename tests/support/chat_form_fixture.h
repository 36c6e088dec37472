// The real table window with the generated pictures over a session wired to
// fakes, received chat handled by the table's chat view; the own seat bit
// is 2 (seat bit 1 at table position 1, 8 at 2, 4 at 3), the players named
// p0 to p3.
#pragma once

#include "support/test_paths.h"
#include "app/app_hooks.h"
#include "app/app_pictures.h"
#include "session/ui/table_chat_view.h"
#include "media/picture_format.h"
#include "support/session_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace mj::testing {

// The screen the table window fits itself to, and what its animations wait
// with and draw their chances from (none: they do not wait; 0).
struct FormSetup {
  QSize screen{1280, 1024};
  Waits *waits = nullptr;
  std::function<double()> random;
};

struct ChatFormFixture : SessionFixture {
  AppPictures pictures;
  PictureIds ids;
  std::unique_ptr<MainForm> form;
  std::unique_ptr<AppHooks> appHooks;
  // Without sound, plug-in or chat bar until a test gives it another.
  std::unique_ptr<TableChatView> chatView;

  explicit ChatFormFixture(const FormSetup &setup = {}) {
    EXPECT_TRUE(RegisterPictureResources(mj::test::BinDir()));
    const WindowFit fit = FitWindowToScreen(setup.screen);
    InitPictureIds(ids, fit.scale.x);
    TablePorts tablePorts;
    tablePorts.pictures = &pictures;
    tablePorts.ids = &ids;
    tablePorts.waits = setup.waits;
    tablePorts.random = setup.random;
    form = std::make_unique<MainForm>(d, d.table, tablePorts, pictures.ForChrome());
    form->Fit(fit);
    form->surface().LayoutTableControls();
    form->surface().LayoutTableControls2();
    form->show();
    appHooks = std::make_unique<AppHooks>(d, *form, pictures, ids);
    ports.hooks = appHooks.get();
    chatView = std::make_unique<TableChatView>(form->surface(), nullptr, nullptr);
    session->SetChatHandler([this](const Frame &m, MsgInfo &r) { HandleChatFrame(d, m, r, *chatView); });
    const std::uint8_t bits[4] = {2, 1, 8, 4};
    for (std::size_t k = 0; k < 4; ++k) {
      d.custom[k].seat = bits[k];
      d.custom[k].name = QStringLiteral("p%1").arg(k);
    }
  }
};

}  // namespace mj::testing
