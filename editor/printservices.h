#pragma once
// What windows that print single pages (the structure window, the plot window, plug-in controls)
// take from the printing subsystem: the print preview over a page source, printing pages at once
// and the page header band. The printing subsystem registers its implementation at start-up; until
// then there is no printer and windows keep their print commands disabled.

#include <cstdint>
#include <functional>

#include "platform/graphics/gdidevice.h"
#include "platform/graphics/metafile.h"
#include "platform/graphics/printer.h"

class TComponent;

// The page source: a new metafile of page PageNo (1-based) describing the whole sheet, owned by the
// caller, or nullptr for no page. RefDC is nil for the preview and the printer's device for printing.
using TGetMetafile = std::function<TMetafile*(int32_t PageNo, HDC RefDC)>;

// The current printer's physical page as it reports it (HORZSIZE, VERTSIZE) and its orientation.
struct TPrinterFacts {
  TPrinterOrientation Orientation = poPortrait;
  double WidthMM = 0;
  double HeightMM = 0;
};

struct TPrintServices {
  // The modal "Print preview" over a page source with PageCount pages, with its help file and
  // context; released when it closes.
  std::function<void(TComponent* AOwner, const TGetMetafile& GetMF, int32_t PageCount,
                     const AnsiString& HelpFile, int32_t HelpContext)>
      ShowPreview;
  // Prints pages FromPage to ToPage, Copies copies each, at once; whether it ran.
  std::function<bool(TComponent* Owner, int32_t FromPage, int32_t ToPage, int32_t Copies,
                     const TGetMetafile& GetMF)>
      PrintMetafilePages;
  // The header band of a printed page in the box (Left, Top, Width, BandHeight) of Canvas, in the
  // canvas's units; PageNo undefined: no page number.
  std::function<void(const AnsiString& DocName, bool ShowDate, int32_t PageNo, int32_t Left, int32_t Top,
                     int32_t Width, int32_t BandHeight, TCanvas* Canvas)>
      DrawPageHeader;
  // The current printer; false when there is none.
  std::function<bool(TPrinterFacts& Facts)> Printer;
};

// Registers the services (an empty object: none).
void RegisterPrintServices(const TPrintServices& Services);
// The registered services; nullptr when none are registered or no printer is available.
const TPrintServices* PrintServices();
// The current printer's facts; false when printing is not available.
bool CurrentPrinterFacts(TPrinterFacts& Facts);
// Shows the one page of Source in the preview, or prints it once; nothing without print services.
void PrintSinglePage(TComponent* Owner, const TGetMetafile& Source, bool IsPreview,
                     const AnsiString& HelpFile, int32_t HelpContext);
