// Services the main window gives the document windows, the open dialogs and other windows: saving a
// plotted spectrum as a field value, the preview of a definition file selected in a dialog, and
// finding open databases by their definition files.
#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "docwindow/ui/mdichild.h"
#include "editor/ui/ghint.h"
#include "engine/dbmanager.h"
#include "platform/gui/application.h"
#include "platform/gui/dialogs.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"
#include "records/ui/fielddatadialogs.h"
#include "shell/ui/definitionpreview.h"
#include "shell/ui/mainform.h"
#include "spectra/contourspectrum.h"
#include "spectra/histogramspectrum.h"
#include "spectra/linespectrum.h"
#include "spectra/lsspectrum.h"
#include "spectra/splinespectrum.h"

namespace {

// The preview's left and right edges on the screen.
constexpr int32_t PreviewLeft = 200, PreviewRight = 550;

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

void TMainZarnForm::OpenDialogSelectionChange(TObject* Dialog) {
  auto* dialog = dynamic_cast<TOpenDialog*>(Dialog);
  if (!dialog) return;
  FHintFileName = Trim(dialog->FileName());
  if (FHintFileName.empty() || !FileExists(FHintFileName)) return;
  if (MenuHint) {
    MenuHint->OnPaint = [this](TObject* Sender, TCanvas* Canvas) { PaintFilePreview(Sender, Canvas); };
    MenuHint->Invalidate();
    return;
  }
  // The preview stands below the dialog window, down to the bottom of the screen.
  const QWidget* shown = QApplication::activeModalWidget();
  const int32_t top = shown ? shown->frameGeometry().bottom() + 1 : 0;
  MenuHint = std::make_unique<TGraphHintWindow>(this);
  MenuHint->OnPaint = [this](TObject* Sender, TCanvas* Canvas) { PaintFilePreview(Sender, Canvas); };
  MenuHint->ActivateHint(TRect{PreviewLeft, top, PreviewRight, Screen->Height()});
}

void TMainZarnForm::PaintFilePreview(TObject* Sender, TCanvas* Canvas) {
  if (!Canvas || !Canvas->HandleAllocated() || FHintFileName.empty() || !FileExists(FHintFileName)) return;
  const TDefinitionPreview preview = ReadDefinitionPreview(FHintFileName);
  if (!preview.IsDefinition) return;
  const auto* control = dynamic_cast<const TControl*>(Sender);
  const int32_t width = control ? control->ClientWidth() : PreviewRight - PreviewLeft;
  const int32_t height = Canvas->ClipRect().Bottom;
  Canvas->Brush()->SetStyle(bsClear);
  int32_t y = 0;
  const auto text = [&](int32_t X, const AnsiString& Text, TColor Colour) {
    Canvas->Font()->SetColor(Colour);
    Canvas->TextOut(X, y, Text);
    return X + Canvas->TextWidth(Text);
  };
  const int32_t line = Canvas->TextHeight("Wg");
  const char* labels[] = {"Creation date: ", "Last modifications were made: "};
  const double dates[] = {preview.CreateDate, preview.EditDate};
  for (int32_t i = 0; i < preview.DateCount; ++i, y += line)
    text(text(0, labels[i], clBlue), DateTimeToStr(dates[i]), clBlack);
  if (preview.Fields.empty()) return;
  const AnsiString heading = "Data stored";
  text(std::max(0, (width - Canvas->TextWidth(heading)) / 2), heading, clBlue);
  y += line;
  for (const TDefinitionPreviewField& field : preview.Fields) {
    text(0, field.Name, clBlack);
    const AnsiString type = PreviewTypeName(field.FieldType);
    text(width - 3 - Canvas->TextWidth(type), type, clBlue);
    y += line;
    // Only whole lines.
    if (y + line > height) break;
  }
}

AnsiString TMainZarnForm::ActiveDocumentName() const {
  const auto* doc = dynamic_cast<const TMDIChild*>(ActiveMDIChild());
  return doc && doc->Manager() ? doc->Manager()->FullName() : AnsiString();
}

bool TMainZarnForm::BringDatabaseToTop(const AnsiString& FileName) {
  TMDIChild* doc = FindDocumentWindow(FileName);
  if (doc) doc->BringToFront();
  return doc != nullptr;
}
