// The real table window fitted to a screen, laid out and shown offscreen,
// with one of the dispatcher's views over it.
#pragma once

#include "app/main_form.h"
#include "media/picture_ids.h"
#include "session/client_data.h"
#include "table/ui/picture_source.h"

#include <QSize>
#include <QWidget>

#include <memory>
#include <type_traits>

namespace mj::test {

// View is made as View(data, form, pictures, ids), or, for a view that only
// needs the table surface, as View(surface, pictures, ids).
template <class View>
struct FormViewFixture {
  ClientData data;
  FakePictureSource pictures;
  PictureIds ids;
  std::unique_ptr<MainForm> form;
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
      view = std::make_unique<View>(form->surface(), pictures, ids);
    }
  }
  bool Shown(QWidget *w) const { return w->isVisibleTo(&form->surface()); }
};

}  // namespace mj::test
