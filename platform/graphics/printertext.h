#pragma once
// The printer as a text device: lines go one below the other down the page from its top left
// corner, in the canvas's font, and a line that would pass the page's bottom starts a new page.

#include "platform/graphics/printer.h"

class TPrinterText {
 public:
  // Starts a document on the printer.
  explicit TPrinterText(TPrinter* Printer);
  // A document that was not closed is abandoned.
  ~TPrinterText();
  TPrinterText(const TPrinterText&) = delete;
  TPrinterText& operator=(const TPrinterText&) = delete;

  // The canvas takes the font at its size in points (its height in the font's own pixels would
  // shrink on the printer's finer ones).
  void SetFont(const TFont& Font);
  void WriteLine(const AnsiString& Line);
  // Ends the document.
  void Close();

 private:
  TPrinter* FPrinter;
  int32_t FTop = 0;
};
