#pragma once
// The plot window of a Function field: the plot window without the popup items that load, save,
// clear or collect other data, since the curve always comes from the field's equation.

#include "spectra/ui/spectrumwindow.h"

class TRestrictedGlobalSpectrumWindow : public TGlobalSpectrumWindow {
 public:
  using TGlobalSpectrumWindow::TGlobalSpectrumWindow;

 protected:
  void UpdatePopupMenu(TObject* Sender) override;
};
