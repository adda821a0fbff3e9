#pragma once
// A stand-in for the printing subsystem's services: the preview takes the pages from the page
// source, printing renders them to a PDF file through the program's printer, and the page header
// writes the document name over a rule line and keeps what it was given.

#include <memory>
#include <vector>

#include "editor/printservices.h"

namespace print_test {

struct THeaderCall {
  AnsiString DocName;
  int32_t PageNo, Left, Top, Width, BandHeight;
};

struct TPrintDouble {
  int32_t PreviewPageCount = 0;
  AnsiString PreviewHelpFile;
  int32_t PreviewHelpContext = 0;
  std::unique_ptr<TMetafile> PreviewPage;
  std::vector<THeaderCall> Headers;
  // When set, the printer reports these facts instead of the program printer's.
  bool OverrideFacts = false;
  TPrinterFacts Facts;
};

// Registers a fresh double (the printer writes to PdfFile) and gives it; Unregister removes it.
TPrintDouble& RegisterPrintDouble(const AnsiString& PdfFile);
void UnregisterPrintDouble();

}  // namespace print_test
