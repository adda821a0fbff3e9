/*
 * Prints plain lines of text by keeping the top of the next line in FTop and asking the printer
 * for a new page when one does not fit. The object spans one document, from constructor to Close.
 */
#include "platform/graphics/printertext.h"

#include <algorithm>
#include <cmath>

TPrinterText::TPrinterText(TPrinter* Printer) : FPrinter(Printer) {
  // The printer needs its file name beforehand; otherwise BeginDoc throws.
  FPrinter->BeginDoc();
}

TPrinterText::~TPrinterText() {
  if (FPrinter->Printing()) FPrinter->Abort();
}

void TPrinterText::SetFont(const TFont& Font) {
  TFont* font = FPrinter->Canvas()->Font();
  // Read before Assign and put back afterwards, so the printer's resolution holds whatever Assign
  // copies.
  const int32_t resolution = font->PixelsPerInch();
  font->Assign(Font);
  font->SetPixelsPerInch(resolution);
  // A height of -13 at 96 pixels per inch becomes -81 at 600. The lower bound of 1 avoids a
  // division by zero.
  font->SetHeight(static_cast<int32_t>(
      std::lround(static_cast<double>(Font.Height()) * resolution / std::max(Font.PixelsPerInch(), 1))));
}

void TPrinterText::WriteLine(const AnsiString& Line) {
  TCanvas* canvas = FPrinter->Canvas();
  const int32_t height = canvas->TextHeight("W");
  // The test for FTop > 0 lets a line taller than the page print at the top instead of leaving a
  // blank page first. With lines of 100 on a page of 7016, 70 fit, and the next would end at 7100.
  if (FTop > 0 && FTop + height > FPrinter->PageHeight()) {
    FPrinter->NewPage();
    FTop = 0;
  }
  canvas->TextOut(0, FTop, Line);
  FTop += height;
}

void TPrinterText::Close() {
  FPrinter->EndDoc();
}
