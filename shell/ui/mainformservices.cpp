// Services the main window gives the document windows: saving a plotted spectrum as a field value.
#include <memory>
#include <vector>

#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "records/singleentry.h"
#include "records/ui/fielddatadialogs.h"
#include "shell/ui/mainform.h"
#include "spectra/contourspectrum.h"
#include "spectra/histogramspectrum.h"
#include "spectra/linespectrum.h"
#include "spectra/lsspectrum.h"
#include "spectra/splinespectrum.h"

namespace {

// The value lists of a spectrum the field values take: x and y of the curves, x, y and z of a
// contour map, the values of a histogram; none for anything else.
std::vector<TFloatListar*> SpectrumLists(TObject* Sender) {
  if (auto* spline = dynamic_cast<TSplineSpectrum*>(Sender)) return {&spline->XData(), &spline->YData()};
  if (auto* line = dynamic_cast<TLineSpectrum*>(Sender)) return {&line->XData(), &line->YData()};
  if (auto* ls = dynamic_cast<TLSSpectrum*>(Sender)) return {&ls->XData(), &ls->YData()};
  if (auto* contour = dynamic_cast<TContourSpectrum*>(Sender))
    return {&contour->XData(), &contour->IData(), &contour->HData()};
  if (auto* histogram = dynamic_cast<THistogramSpectrum*>(Sender)) return {&histogram->ArrayData()};
  return {};
}

}  // namespace

void TMainZarnForm::SaveGraphic(TObject* Sender) {
  const std::vector<TFloatListar*> lists = SpectrumLists(Sender);
  if (lists.empty()) return;
  const std::unique_ptr<TSingleEntry> value = TSingleEntry::ArraysToSingleEntry(lists);
  if (!value) return;
  // The spectrum shows a record of the active database, whose export right the file needs.
  SaveFieldDataDialog(value.get(), [this] {
    auto* doc = dynamic_cast<TMDIChild*>(ActiveMDIChild());
    return doc && doc->Manager() && doc->Manager()->ExportAccess();
  });
}
