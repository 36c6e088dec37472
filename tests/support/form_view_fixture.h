// The real table window fitted to a screen, laid out and shown offscreen,
// with one of the dispatcher's views over it.
#pragma once

#include "app/main_form.h"
#include "commands/ui/surface_result_view.h"
#include "media/picture_ids.h"
#include "session/client_data.h"
#include "table/ui/picture_source.h"

#include <QSize>
#include <QWidget>

#include <memory>
#include <type_traits>

namespace mj::test {

// View is made as View(data, form, pictures, ids), or, for the round view,
// as View(surface, pictures, ids, results) over the window's result view.
template <class View>
struct FormViewFixture {
  ClientData data;
  FakePictureSource pictures;
  PictureIds ids;
  std::unique_ptr<MainForm> form;
  // The Score and Hero windows' view (made for the round view only).
  std::unique_ptr<SurfaceResultView> results;
  std::unique_ptr<View> view;

  explicit FormViewFixture(QSize screen) {
    const WindowFit fit = FitWindowToScreen(screen);
    InitPictureIds(ids, fit.scale.x);
    TablePorts ports;
    ports.pictures = &pictures;
    ports.ids = &ids;
    form = std::make_unique<MainForm>(data, data.table, ports, ChromePictures{});
    form->Fit(fit);
    form->surface().LayoutTableControls();
    form->surface().LayoutTableControls2();
    form->show();
    if constexpr (std::is_constructible_v<View, ClientData &, MainForm &, FakePictureSource &, PictureIds &>) {
      view = std::make_unique<View>(data, *form, pictures, ids);
    } else {
      results = std::make_unique<SurfaceResultView>(data, *form, pictures, ids, ChromePictures{});
      view = std::make_unique<View>(form->surface(), pictures, ids, *results);
    }
  }
  bool Shown(QWidget *w) const { return w->isVisibleTo(&form->surface()); }
};

}  // namespace mj::test
