#include "editor/printservices.h"

namespace {

TPrintServices& Registered() {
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
  return s.Printer(facts) ? &s : nullptr;
}

bool CurrentPrinterFacts(TPrinterFacts& Facts) {
  const TPrintServices* s = PrintServices();
  return s != nullptr && s->Printer(Facts);
}
