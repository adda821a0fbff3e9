/*
 * Turns metafile pages into sheets of one printer job: changes of the document go through
 * FMainCall, while the drawing itself runs on the calling thread. Draw starts the job on its first
 * call, and Finish or the destructor closes it.
 */
#include "printing/ui/printsheets.h"

#include "platform/graphics/gdidevice.h"

TPrintSheets::TPrintSheets(TMainCall MainCall) : FMainCall(std::move(MainCall)), FPrinter(Printer()) {}

TPrintSheets::~TPrintSheets() {
  // A job left by an exception is aborted.
  if (!FFinished) {
    try {
      Finish(true);
    } catch (...) {
    }
  }
}

void TPrintSheets::Draw(const TMetafile& Page) {
  FMainCall([this] {
    if (FStarted) {
      FPrinter->NewPage();
    } else {
      FPrinter->BeginDoc();
      FStarted = true;
    }
    SetBkMode(FPrinter->Canvas()->Handle(), OPAQUE);
  });
  FPrinter->Canvas()->StretchDraw(TRect{0, 0, FPrinter->PageWidth() - 1, FPrinter->PageHeight() - 1}, &Page);
}

bool TPrintSheets::PrinterAborted() const {
  return FStarted && FPrinter->Aborted();
}

void TPrintSheets::Finish(bool Abort) {
  // Set before the work, so an exception here doesn't make the destructor finish a second time.
  FFinished = true;
  if (!FStarted) return;
  FMainCall([this, Abort] {
    if (FPrinter->Aborted() || !FPrinter->Printing()) return;
    if (Abort)
      FPrinter->Abort();
    else
      FPrinter->EndDoc();
  });
}
