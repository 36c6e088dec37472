// The table window of a test: laid out for a 1024 x 768 screen with fake
// pictures, both layout passes done, shown.
#pragma once

#include "app/main_form.h"

#include <memory>

namespace mj::testing {

// 'ids' are filled for the scale 1; the form keeps references to all three.
inline std::unique_ptr<MainForm> ShownTableForm(ClientData &d, PictureSource &pictures, PictureIds &ids,
                                                bool watchInput = false) {
  InitPictureIds(ids, 1.0);
  TablePorts tp;
  tp.pictures = &pictures;
  tp.ids = &ids;
  auto form = std::make_unique<MainForm>(d, d.table, tp, ChromePictures{});
  form->Fit(FitWindowToScreen(QSize(1024, 768)));
  form->surface().LayoutTableControls();
  form->surface().LayoutTableControls2();
  if (watchInput) form->WatchTableInput();
  form->show();
  return form;
}

}  // namespace mj::testing
