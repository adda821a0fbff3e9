// The plot window's pictures: metafiles of the plot in units of 0.01 mm for the clipboard and for
// files, and the one printed page with its header band.
#include <cmath>
#include <memory>

#include "core/truetype.h"
#include "core/undef.h"
#include "platform/graphics/screenres.h"
#include "platform/gui/application.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/forms.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "spectra/contourspectrum.h"
#include "spectra/histogramspectrum.h"
#include "spectra/linespectrum.h"
#include "spectra/spectrummetafile.h"
#include "spectra/splinespectrum.h"
#include "spectra/ui/spectrumwindow.h"

namespace {

const char* const SMetafileExtension = "wmf";

// Rounds to the nearest integer with halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int32_t Round(double v) {
  return static_cast<int32_t>(std::lround(v));
}

// Logical units of 0.01 mm (the window extent) over the metafile's pixels (the viewport extent).
void MapHundredthsOfMillimetre(HDC dc, double Width, double Height, double PPI) {
  // The mode must be set first, because GDI ignores both extent calls in the fixed mapping modes.
  // For 10 × 5 inches at 96 PPI the window is 25400 × 12700 units over 960 × 480 pixels, so 2540
  // units cover one inch.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, Round(Width * 2540), Round(Height * 2540));
  SetViewportExtEx(dc, Round(Width * PPI), Round(Height * PPI));
}

// A metafile of Width by Height inches.
std::unique_ptr<TMetafile> NewMetafile(double Width, double Height) {
  auto metafile = std::make_unique<TMetafile>();
  metafile->SetMMWidth(Round(Width * 2540));
  metafile->SetMMHeight(Round(Height * 2540));
  return metafile;
}

}  // namespace

// The drawing call takes one value per option for all spectra. These defaults apply to whatever
// the main spectrum's kind doesn't settle.
struct TGlobalSpectrumWindow::TMetafileSettings {
  bool LineShowLabels = true;
  bool SplineShowPoints = false;
  bool SplineAsCurve = true;
  bool ContoursShow = false;
  bool ContourGauss = false;
  int32_t IntervalNumber = 10;
};

// Only the fields of the main spectrum's own kind are overwritten. With a histogram as main, for
// instance, splines keep the defaults: drawn as a curve, without points.
TGlobalSpectrumWindow::TMetafileSettings TGlobalSpectrumWindow::MainDisplaySettings() const {
  TMetafileSettings s;
  const int32_t main = MainSpectrumIndex();
  const TSpectrum* spectrum = main >= 0 ? Spectrum(main) : nullptr;
  if (auto* spline = dynamic_cast<const TSplineSpectrum*>(spectrum)) {
    s.SplineShowPoints = spline->ShowPoints();
    s.SplineAsCurve = spline->DrawType() == dtSpline;
  } else if (auto* line = dynamic_cast<const TLineSpectrum*>(spectrum)) {
    s.LineShowLabels = line->ShowLabels();
  } else if (auto* contour = dynamic_cast<const TContourSpectrum*>(spectrum)) {
    s.ContoursShow = contour->ContoursShow();
    s.ContourGauss = contour->ContourType() == ctGauss;
  } else if (auto* histogram = dynamic_cast<const THistogramSpectrum*>(spectrum)) {
    s.IntervalNumber = histogram->IntervalNumber();
  }
  return s;
}

// Draws the visible range of the plot into the rectangle X1, Y1 to X2, Y2, given in inches. The
// canvas must already be mapped to 0.01 mm, as the font height is passed in those units.
void TGlobalSpectrumWindow::DrawPlot(TCanvas* Canvas, float X1, float Y1, float X2, float Y2, double PPI) {
  const TMetafileSettings s = MainDisplaySettings();
  // The window's font when it is a TrueType font, else Arial.
  TCanvas* own = this->Canvas();
  // The TrueType test looks at the font behind the canvas handle, so the window's font has to be
  // assigned to it first.
  own->Font()->Assign(*Font());
  const AnsiString fontName = IsTrueTypeFont(own->Handle()) ? Font()->Name() : AnsiString("Arial");
  // The font height goes from pixels to 0.01 mm: -13 at 96 PPI becomes -13 × 2540 / 96, rounded to
  // -344. The sign is kept.
  DrawSpectraToMetafile(Canvas, &FSpectrumList, FIsScaleX, X1, Y1, X2, Y2, FXLeft, FYTop, FXRight, FYBottom,
                        FIsScaleY != 0, FXAscendent, FClipY, false, s.LineShowLabels, s.SplineShowPoints,
                        s.SplineAsCurve, s.ContoursShow, s.ContourGauss, FXName, FYName, fontName, FMDType,
                        Round(Font()->Height() * 2540.0 / PPI), s.IntervalNumber, FDrawGrid);
}

// Returns a new metafile that the caller must free. X2 and Y2 serve both as the picture's size and
// as the plot's far corner, so the plot reaches the right and bottom edges.
TMetafile* TGlobalSpectrumWindow::PrepareMetafile(float X1, float Y1, float X2, float Y2, HDC RefDC) {
  const int32_t PPI = Screen ? Screen->PixelsPerInch() : 96;
  // GetPrintPage takes its resolution from this same variable.
  ScreenPixelsPerInch = PPI;
  // A failure frees the half-drawn picture on its way to the caller.
  std::unique_ptr<TMetafile> metafile = NewMetafile(X2, Y2);
  {
    // The metafile receives the recorded drawing when its canvas is destroyed, so the canvas lives
    // in a block that ends before the metafile is handed out.
    TMetafileCanvas canvas(metafile.get(), RefDC);
    MapHundredthsOfMillimetre(canvas.Handle(), X2, Y2, PPI);
    DrawPlot(&canvas, X1, Y1, X2, Y2, PPI);
  }
  return metafile.release();
}

// Builds the page for PrintSinglePage and gives nullptr when there is no main spectrum, no printer
// facts or the drawing fails. The page number is not used, since there is just one page.
TMetafile* TGlobalSpectrumWindow::GetPrintPage(int32_t, HDC) {
  TPrinterFacts printer;
  if (MainSpectrumIndex() < 0 || !CurrentPrinterFacts(printer)) return nullptr;
  const TPrintServices* services = PrintServices();
  const double PPI = ScreenPixelsPerInch;
  double W = printer.WidthMM / 25.4, H = printer.HeightMM / 25.4;
  const bool portrait = printer.Orientation == poPortrait;
  // Makes the sides agree with the orientation. A landscape page reported as 210 × 297 mm is
  // swapped to 297 × 210.
  if ((portrait && W > H) || (!portrait && W < H)) std::swap(W, H);
  // The one-inch margin is on the left in portrait and at the top in landscape; the other margins
  // are 0.2 inch.
  const double left = portrait ? 1.0 : 0.2, top = portrait ? 0.2 : 1.0;
  std::unique_ptr<TMetafile> page = NewMetafile(W, H);
  try {
    TMetafileCanvas canvas(page.get(), nullptr);
    MapHundredthsOfMillimetre(canvas.Handle(), W, H, PPI);
    // The 1524 is 0.6 inch in units of 0.01 mm, the same 0.6 by which the plot below starts under
    // the top margin. Change the two together, or header and plot overlap or drift apart.
    services->DrawPageHeader(FDocumentNameStore, true, UndefInteger, Round(left * 2540), Round(top * 2540),
                             Round((W - 0.2 - left) * 2540), 1524, &canvas);
    DrawPlot(&canvas, static_cast<float>(left), static_cast<float>(top + 0.6), static_cast<float>(W - 0.2),
             static_cast<float>(H - 0.2), PPI);
  } catch (...) {
    return nullptr;
  }
  return page.release();
}

void TGlobalSpectrumWindow::PrintSpectrum(const AnsiString& FDocumentName, const AnsiString& FHelpName,
                                          bool IsPreview, int32_t HelpContext) {
  // GetPrintPage has no parameter for the document name and reads it from this member. The guard
  // below clears it on every way out, exceptions included.
  FDocumentNameStore = FDocumentName;
  struct TClearName {
    AnsiString& Name;
    ~TClearName() { Name.clear(); }
  } clear{FDocumentNameStore};
  PrintSinglePage(
      this, [this](int32_t PageNo, HDC RefDC) { return GetPrintPage(PageNo, RefDC); }, IsPreview, FHelpName,
      HelpContext);
}

void TGlobalSpectrumWindow::CopyMetafileToClipboard() {
  const double PPI = Screen ? Screen->PixelsPerInch() : 96;
  // The window's size in pixels divided by the PPI gives inches: 960 pixels at 96 PPI make a
  // picture 10 inches wide.
  std::unique_ptr<TMetafile> picture(
      PrepareMetafile(0, 0, static_cast<float>(Width() / PPI), static_cast<float>(Height() / PPI), nullptr));
  // The picture is finished before the clipboard is opened, so a failed drawing never touches the
  // clipboard.
  if (!picture) return;
  TClipboard* clipboard = Clipboard();
  clipboard->Open();
  // Closes the clipboard even if Assign throws; left open, it would be blocked for other programs.
  struct TCloser {
    TClipboard* C;
    ~TCloser() { C->Close(); }
  } closer{clipboard};
  clipboard->Assign(picture.get());
}

void TGlobalSpectrumWindow::SaveMetafile() {
  TSaveDialog dialog(Application ? static_cast<TComponent*>(Application->MainForm()) : nullptr);
  dialog.SetOptions(ofOverwritePrompt | ofPathMustExist);
  dialog.SetFilterIndex(1);
  dialog.SetDefaultExt(SMetafileExtension);
  dialog.SetFilter(AnsiString("Windows Metafile (*.") + SMetafileExtension + ")|*." + SMetafileExtension);
  // Cancelling ends here, before anything is drawn or written.
  if (!dialog.Execute() || dialog.FileName().empty()) return;
  const double PPI = Screen ? Screen->PixelsPerInch() : 96;
  std::unique_ptr<TMetafile> picture(
      PrepareMetafile(0, 0, static_cast<float>(Width() / PPI), static_cast<float>(Height() / PPI), nullptr));
  if (!picture) return;
  // The file is replaced only once the new one is complete.
  AtomicReplace(dialog.FileName(), [&picture](TStream& s) {
    // Refers to bytes owned by the picture, which outlives the write.
    const std::string& bytes = picture->Data();
    s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  });
}
