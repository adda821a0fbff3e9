/*
 * Fills a table of print services with the preview, direct printing, the page header and the
 * printer's facts, then registers it as a whole.
 */
#include "printing/ui/printpreviewservices.h"

#include <memory>

#include "editor/printservices.h"
#include "platform/graphics/gdidevice.h"
#include "printing/ui/pageheader.h"
#include "printing/ui/printfile.h"
#include "printing/ui/printjobs.h"
#include "printing/ui/printpreview.h"

void RegisterPrintPreviewServices() {
  TPrintServices services;
  services.ShowPreview = [](TComponent* AOwner, const TGetMetafile& GetMF, int32_t PageCount,
                            const AnsiString& HelpFile, int32_t HelpContext) {
    // A missing page source or a page count below one makes the constructor throw
    // EPrintFormContent.
    std::unique_ptr<TFormPrintSet> preview = std::make_unique<TFormPrintSet>(AOwner, GetMF, PageCount);
    preview->AfterConstruction();
    preview->HelpFile = HelpFile;
    preview->HelpContext = HelpContext;
    // ThreadPrint stays unset, so a job started from this preview is finished before ShowModal
    // returns.
    preview->ShowModal();
  };
  services.PrintMetafilePages = [](TComponent* Owner, int32_t FromPage, int32_t ToPage, int32_t Copies,
                                   const TGetMetafile& GetMF) {
    // The order matters: without a page source the user is not asked for a print file, and
    // declining there prints nothing.
    return GetMF && ChoosePrintFile(Owner) && PrintMetafilePages(Owner, FromPage, ToPage, Copies, GetMF);
  };
  services.DrawPageHeader = DrawPageHeader;
  services.Printer = [](TPrinterFacts& Facts) {
    HDC dc = Printer()->Handle();
    Facts.Orientation = Printer()->Orientation();
    Facts.WidthMM = GetDeviceCaps(dc, HORZSIZE);
    Facts.HeightMM = GetDeviceCaps(dc, VERTSIZE);
    return true;
  };
  RegisterPrintServices(services);
}
