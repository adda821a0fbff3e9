// The registered implementations of the query form's services.
#include "search/ui/queryservices.h"

#include <utility>

namespace {

// The function-local static is made on first use, so a registration that runs during another
// unit's static initialisation still finds it constructed. The three accessors below work the same
// way.
TSearchDocumentFinder& DocumentFinder() {
  static TSearchDocumentFinder finder;
  return finder;
}

TQueryHighlightStructureFactory& StructureFactory() {
  static TQueryHighlightStructureFactory factory;
  return factory;
}

THistogramViewFactory& HistogramFactory() {
  static THistogramViewFactory factory;
  return factory;
}

TSpectrumCash& Cash() {
  static TSpectrumCash cash;
  return cash;
}

}  // namespace

void RegisterSearchDocumentFinder(TSearchDocumentFinder Finder) {
  DocumentFinder() = std::move(Finder);
}

TSearchDocument* SearchDocumentOf(TObject* Window) {
  // A registered finder has the last word: when it returns nullptr, the cast below is not tried.
  if (DocumentFinder()) return DocumentFinder()(Window);
  return dynamic_cast<TSearchDocument*>(Window);
}

void RegisterHighlightStructureFactory(TQueryHighlightStructureFactory Factory) {
  StructureFactory() = std::move(Factory);
}

std::unique_ptr<TQueryHighlightStructure> CreateHighlightStructure(TWinControl* Parent) {
  return StructureFactory() ? StructureFactory()(Parent) : nullptr;
}

void RegisterHistogramViewFactory(THistogramViewFactory Factory) {
  HistogramFactory() = std::move(Factory);
}

void ShowHistogramView(const std::vector<THistogramRow>& Data, const TStringList& Strings,
                       const AnsiString& FieldName) {
  if (HistogramFactory()) HistogramFactory()(Data, Strings, FieldName);
}

// The trailing underscore keeps the parameter from hiding the accessor Cash() that the body calls.
void RegisterSpectrumCash(TSpectrumCash Cash_) {
  Cash() = std::move(Cash_);
}

// Lets a caller find out beforehand whether AddSpectrumToCash() would do anything, since that
// function drops the spectrum silently without a receiver.
bool SpectrumCashRegistered() {
  return static_cast<bool>(Cash());
}

void AddSpectrumToCash(const TSpectrum& Spectrum) {
  if (Cash()) Cash()(Spectrum);
}
