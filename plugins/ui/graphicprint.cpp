// The printed page of a plug-in picture: the page header band at the top margin and the picture
// below it, sized for the current printer's paper.
#include <cmath>
#include <memory>
#include <utility>

#include "editor/printservices.h"
#include "platform/graphics/screenres.h"
#include "plugins/customgraphics.h"
#include "plugins/ui/graphiccontrol.h"

namespace {

int32_t Round(double Value) {
  return static_cast<int32_t>(std::lround(Value));
}

}  // namespace

TGraphicPageLayout GraphicPageLayout(const TPrinterFacts& Printer) {
  TGraphicPageLayout l;
  l.Width = Printer.WidthMM / 25.4;
  l.Height = Printer.HeightMM / 25.4;
  const bool portrait = Printer.Orientation == poPortrait;
  if (portrait == (l.Width > l.Height)) std::swap(l.Width, l.Height);
  l.Left = portrait ? 1.0 : 0.2;
  l.Top = portrait ? 0.2 : 1.0;
  l.Header = Bounds(Round(l.Left * 2540), Round(l.Top * 2540), Round((l.Width - 0.2 - l.Left) * 2540), 1524);
  l.PictureWidth = Round((l.Width - 0.2 - l.Left) * 2540);
  l.PictureHeight = Round((l.Height - l.Top - 0.8) * 2540);
  l.Picture = Rect(Round(l.Left * 2540), Round((l.Top + 0.6) * 2540), Round((l.Width - 0.2) * 2540),
                   Round((l.Height - 0.2) * 2540));
  return l;
}

TMetafile* PicturePage(const AnsiString& DocName,
                       const std::function<void(TCanvas& Canvas, const TGraphicPageLayout& Layout)>& Draw) {
  TPrinterFacts printer;
  if (!CurrentPrinterFacts(printer)) return nullptr;
  const TPrintServices* services = PrintServices();
  const TGraphicPageLayout l = GraphicPageLayout(printer);
  const double dpi = ScreenPixelsPerInch;
  try {
    auto page = std::make_unique<TMetafile>();
    page->SetWidth(Round(dpi * l.Width));
    page->SetHeight(Round(dpi * l.Height));
    {
      TMetafileCanvas canvas(page.get(), nullptr);
      SetMapMode(canvas.Handle(), MM_ANISOTROPIC);
      SetWindowExtEx(canvas.Handle(), Round(l.Width * 2540), Round(l.Height * 2540));
      SetViewportExtEx(canvas.Handle(), Round(dpi * l.Width), Round(dpi * l.Height));
      services->DrawPageHeader(DocName, false, 1, l.Header.Left, l.Header.Top, l.Header.Width(),
                               l.Header.Height(), &canvas);
      Draw(canvas, l);
    }
    return page.release();
  } catch (...) {
    return nullptr;
  }
}

TMetafile* TDrawGraphic::PreparePrintMetafile(int32_t, HDC) {
  if (!FDData || !FDStructure) return nullptr;
  return PicturePage(FDocumentNameStore, [this](TCanvas& Canvas, const TGraphicPageLayout& l) {
    int32_t width = l.PictureWidth, height = l.PictureHeight, resolution = 2540;
    TMetafile picture;
    picture.SetHandle(GetCustomMetafile(FDLLID, FDataLength, FDData->data(), FDStructure->data(), width,
                                        height, resolution));
    picture.SetMMWidth(l.PictureWidth);
    picture.SetMMHeight(l.PictureHeight);
    if (!picture.Empty()) Canvas.StretchDraw(l.Picture, &picture);
  });
}

void TDrawGraphic::PrintCustomGraphic(const AnsiString& FDocumentName, const AnsiString& FHelpName,
                                      bool IsPreview, int32_t HelpContext) {
  FDocumentNameStore = FDocumentName;
  struct TClearName {
    AnsiString& Name;
    ~TClearName() { Name.clear(); }
  } clear{FDocumentNameStore};
  const TPrintServices* services = PrintServices();
  if (!services) return;
  const TGetMetafile source = [this](int32_t PageNo, HDC RefDC) {
    return PreparePrintMetafile(PageNo, RefDC);
  };
  if (IsPreview)
    services->ShowPreview(this, source, 1, FHelpName, HelpContext);
  else
    services->PrintMetafilePages(this, 1, 1, 1, source);
}
