/*
 * Replaces the program's print services with ones that record what they are given or print to a
 * PDF file, so tests can check printing without a print dialog. Registering builds one shared
 * double and hands its raw pointer to the preview, header and printer-facts callbacks; the
 * printing callback needs only the file name. A test then reads the recorded values through the
 * returned reference, which stays valid until the next registration or the removal.
 */
#include "editor/ui/tests/printdouble.h"

#include "platform/graphics/printer.h"

namespace print_test {

namespace {

// A static inside the function is built on first use, so it does not depend on the order in which
// other globals are set up.
std::unique_ptr<TPrintDouble>& Current() {
  static std::unique_ptr<TPrintDouble> current;
  return current;
}

}  // namespace

TPrintDouble& RegisterPrintDouble(const AnsiString& PdfFile) {
  Current() = std::make_unique<TPrintDouble>();
  TPrintDouble* d = Current().get();
  TPrintServices services;
  services.ShowPreview = [d](TComponent*, const TGetMetafile& GetMF, int32_t PageCount,
                             const AnsiString& HelpFile, int32_t HelpContext) {
    d->PreviewPageCount = PageCount;
    d->PreviewHelpFile = HelpFile;
    d->PreviewHelpContext = HelpContext;
    // Asks for page 1 only, whatever the page count, and takes ownership of the metafile it gets.
    d->PreviewPage.reset(GetMF(1, nullptr));
  };
  services.PrintMetafilePages = [PdfFile](TComponent*, int32_t FromPage, int32_t ToPage, int32_t,
                                          const TGetMetafile& GetMF) {
    TPrinter* printer = Printer();
    printer->SetFileName(PdfFile);
    printer->BeginDoc();
    // Both ends are included: pages 2 to 4 print three pages with two page breaks.
    for (int32_t page = FromPage; page <= ToPage; ++page) {
      std::unique_ptr<TMetafile> mf(GetMF(page, printer->Handle()));
      // A page without a metafile stays blank but still takes its place in the document.
      if (mf)
        printer->Canvas()->StretchDraw(TRect{0, 0, printer->PageWidth(), printer->PageHeight()}, mf.get());
      if (page < ToPage) printer->NewPage();
    }
    printer->EndDoc();
    return true;
  };
  services.DrawPageHeader = [d](const AnsiString& DocName, bool, int32_t PageNo, int32_t Left, int32_t Top,
                                int32_t Width, int32_t BandHeight, TCanvas* Canvas) {
    d->Headers.push_back({DocName, PageNo, Left, Top, Width, BandHeight});
    Canvas->Font()->SetName("Arial");
    // A negative height sets the size of the characters without the internal leading; a band of 30
    // gives -10.
    Canvas->Font()->SetHeight(-BandHeight / 3);
    Canvas->TextOut(Left, Top, DocName);
    Canvas->MoveTo(Left, Top + BandHeight);
    Canvas->LineTo(Left + Width, Top + BandHeight);
  };
  services.Printer = [d](TPrinterFacts& Facts) {
    if (d->OverrideFacts) {
      Facts = d->Facts;
      return true;
    }
    const TPrinter* printer = Printer();
    const bool portrait = printer->Orientation() == poPortrait;
    Facts.Orientation = printer->Orientation();
    // The paper size is the portrait one, so landscape swaps the sides: paper of 210 by 297 is
    // reported as 297 by 210.
    Facts.WidthMM = portrait ? printer->PaperWidthMM() : printer->PaperHeightMM();
    Facts.HeightMM = portrait ? printer->PaperHeightMM() : printer->PaperWidthMM();
    return true;
  };
  RegisterPrintServices(services);
  return *d;
}

void UnregisterPrintDouble() {
  // The services go first, because their callbacks hold a raw pointer to the double that the next
  // line destroys.
  RegisterPrintServices({});
  Current().reset();
}

}  // namespace print_test
