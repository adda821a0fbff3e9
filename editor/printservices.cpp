/*
 * Holds one shared set of printing callbacks and hands it out only while it is complete and a
 * printer answers.
 */
#include "editor/printservices.h"

namespace {

TPrintServices& Registered() {
  // Created on first use, so registration works even during another file's static initialisation.
  static TPrintServices services;
  return services;
}

}  // namespace

void RegisterPrintServices(const TPrintServices& Services) {
  Registered() = Services;
}

const TPrintServices* PrintServices() {
  const TPrintServices& s = Registered();
  if (!s.ShowPreview || !s.PrintMetafilePages || !s.DrawPageHeader || !s.Printer) return nullptr;
  TPrinterFacts facts;
  // The printer is asked on every call, so the answer can change between calls; callers should
  // test the pointer each time.
  return s.Printer(facts) ? &s : nullptr;
}

bool CurrentPrinterFacts(TPrinterFacts& Facts) {
  const TPrintServices* s = PrintServices();
  return s != nullptr && s->Printer(Facts);
}

void PrintSinglePage(TComponent* Owner, const TGetMetafile& Source, bool IsPreview,
                     const AnsiString& HelpFile, int32_t HelpContext) {
  const TPrintServices* services = PrintServices();
  if (services == nullptr) return;
  // Both branches handle exactly one page; printing passes first page 1, last page 1 and one copy.
  if (IsPreview)
    services->ShowPreview(Owner, Source, 1, HelpFile, HelpContext);
  else
    services->PrintMetafilePages(Owner, 1, 1, 1, Source);
}
