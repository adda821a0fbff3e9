// The structure window's pictures: metafiles of the structure in 0.01 mm, and the one printed page
// with its header band.
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/undef.h"
#include "editor/printservices.h"
#include "editor/ui/structw.h"
#include "platform/graphics/screenres.h"
#include "platform/gui/application.h"
#include "platform/gui/sysmetrics.h"

namespace {

// Halves go away from zero, so 317.5 becomes 318 and -317.5 becomes -318, which keeps font heights
// of either sign symmetrical.
int32_t Round(double v) {
  return static_cast<int32_t>(std::lround(v));
}

// Logical units of 0.01 mm (the window extent) over the metafile's pixels (the viewport extent).
void MapHundredthsOfMillimetre(HDC dc, int32_t WindowX, int32_t WindowY, int32_t ViewportX,
                               int32_t ViewportY) {
  // The mode comes first, because GDI ignores both extent calls while a fixed-scale mapping mode
  // is selected.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, WindowX, WindowY);
  SetViewportExtEx(dc, ViewportX, ViewportY);
}

}  // namespace

// X2 and Y2 are in inches and alone give the picture its size; X1 and Y1 only reach the drawing
// call. With X2 = 3 at 96 pixels per inch, the window is 7620 units wide over a viewport of 288
// pixels. The caller owns the result, and nullptr means no molecule or a failed drawing.
TMetafile* TStructureWindow::PrepareMetafile(float X1, float Y1, float X2, float Y2, HDC RefDC) {
  if (!FMolecule) return nullptr;
  const double R = ScreenPixelsPerInch;
  auto picture = std::make_unique<TMetafile>();
  picture->SetMMWidth(Round(2540.0 * X2));
  picture->SetMMHeight(Round(2540.0 * Y2));
  try {
    // The canvas ends with the try block, so it is closed before the picture is released to the
    // caller or, after an exception, freed.
    TMetafileCanvas canvas(picture.get(), RefDC);
    MapHundredthsOfMillimetre(canvas.Handle(), Round(2540.0 * X2), Round(2540.0 * Y2), Round(R * X2),
                              Round(R * Y2));
    // The font height is turned from screen pixels into 0.01 mm: 12 pixels at 96 per inch give
    // 317.5, rounded to 318.
    FMolecule->MetafileSave(&canvas, X1, Y1, X2, Y2, nullptr, Round(2540.0 * FMolecule->FontHeight() / R),
                            false, 0);
  } catch (...) {
    // A half-drawn picture is no picture: the caller saves or copies none.
    return nullptr;
  }
  return picture.release();
}

TMetafile* TStructureWindow::PrepareMetafileNew(uint16_t mfWidth, uint16_t mfHeight, HDC RefDC) {
  if (!FMolecule) return nullptr;
  const double P = Screen ? Screen->PixelsPerInch() : ScreenPixelsPerInch.load();
  // The extents are one pixel larger than the size set on the metafile: mfWidth 299 gives w = 300,
  // which at P = 96 is 7938 units.
  const double w = mfWidth + 1.0, h = mfHeight + 1.0;
  auto picture = std::make_unique<TMetafile>();
  picture->SetWidth(mfWidth);
  picture->SetHeight(mfHeight);
  try {
    TMetafileCanvas canvas(picture.get(), RefDC);
    MapHundredthsOfMillimetre(canvas.Handle(), Round(2540 * w / P), Round(2540 * h / P), Round(w), Round(h));
    // Half the window's font height in 0.01 mm, scaled by the screen's width against 1024. A
    // height of 12 at P = 96 on a 1920-pixel screen gives 158.75 * 1.875, about 298.
    const double font = GetSystemMetrics(SM_CXFULLSCREEN) * (2540.0 * FMolecule->FontHeight() / P / 2) / 1024;
    double e = 1;
    const uint32_t bonds = FMolecule->FBond->NBonds();
    if (bonds > 0) {
      // Small structures get larger labels. An average bond length of 3 with 6 atoms and 6 bonds
      // gives sqrt(3 / 12) + 1 = 1.5, and the clamp stops the growth at 1.7. Without bonds the
      // factor stays 1.
      e = std::sqrt(FMolecule->AverageBondLength() / (bonds + FMolecule->FAtom->NAtoms())) + 1;
      e = std::clamp(e, 1.0, 1.7);
    }
    // Below 150 pixels the font shrinks with the width, to half at w = 75; wider pictures don't
    // enlarge it.
    const double s = std::min(w / 150, 1.0);
    FMolecule->MetafileSave(&canvas, 0, 0, static_cast<float>(w / P), static_cast<float>(h / P), nullptr,
                            Round(s * font * e), false, 0);
  } catch (...) {
    return nullptr;
  }
  return picture.release();
}

TMetafile* TStructureWindow::GetPrintPage(int32_t, HDC) {
  TPrinterFacts printer;
  if (!FMolecule || !CurrentPrinterFacts(printer)) return nullptr;
  const TPrintServices* services = PrintServices();
  const double R = ScreenPixelsPerInch;
  double width = printer.WidthMM / 25.4, height = printer.HeightMM / 25.4;
  const bool portrait = printer.Orientation == poPortrait;
  // The sides are put in the order the orientation asks for, so a landscape page reported as 210
  // by 297 mm is still laid out 297 mm wide.
  if ((portrait && width > height) || (!portrait && height > width)) std::swap(width, height);
  const double left = portrait ? 1.0 : 0.2, top = portrait ? 0.2 : 1.0;
  auto page = std::make_unique<TMetafile>();
  page->SetMMWidth(Round(2540 * width));
  page->SetMMHeight(Round(2540 * height));
  try {
    TMetafileCanvas canvas(page.get(), nullptr);
    MapHundredthsOfMillimetre(canvas.Handle(), Round(2540 * width), Round(2540 * height), Round(R * width),
                              Round(R * height));
    // The band's height of 1524 units is 0.6 inch, the same distance below top at which the
    // structure starts; change the two together or they overlap.
    services->DrawPageHeader(FDocumentNameStore, false, UndefInteger, Round(2540 * left), Round(2540 * top),
                             Round(2540 * (width - 0.2 - left)), 1524, &canvas);
    // The label font keeps the proportion it has to the window's width.
    const int32_t font = Width() > 0 ? Round(Font()->Height() * 2540.0 * width / Width()) : 0;
    FMolecule->MetafileSave(&canvas, static_cast<float>(left), static_cast<float>(top + 0.6),
                            static_cast<float>(width - 0.2), static_cast<float>(height - 0.2), nullptr, font,
                            false, 0);
  } catch (...) {
    return nullptr;
  }
  return page.release();
}

void TStructureWindow::PrintStructure(const AnsiString& FDocumentName, const AnsiString& FHelpName,
                                      bool IsPreview, int32_t HelpContext) {
  FDocumentNameStore = FDocumentName;
  // The page callback reads the name from the field, so it must stay set throughout
  // PrintSinglePage. This guard empties it afterwards, on a normal return and on an exception
  // alike.
  struct TClearName {
    AnsiString& Name;
    ~TClearName() { Name.clear(); }
  } clear{FDocumentNameStore};
  PrintSinglePage(
      this, [this](int32_t PageNo, HDC RefDC) { return GetPrintPage(PageNo, RefDC); }, IsPreview, FHelpName,
      HelpContext);
}
