#pragma once
// What the page renderer takes from the document window it prints for: the database engine, the
// owner of its history-log lines, and the spectrum windows of the selected view form whose extra
// curves are printed over a record's own. The document window implements it.

#include <cstdint>

#include "spectra/spectrumlayout.h"

class TDBManager;
class TList;
class TObject;

// The spectrum window a view form shows for a field: all its curves (the record's own first), how
// it lays them out and whether it clips to the Y range.
struct TPrintSpectrumView {
  const TList* Spectra = nullptr;
  TMultiDraw MultiDraw = sdColumn;
  bool ClipY = true;
};

class TPrintDocument {
 public:
  virtual ~TPrintDocument() = default;
  // The engine of the database; nil when there is none.
  virtual TDBManager* Engine() const = 0;
  // The acting component of history-log lines.
  virtual const TObject* LogOwner() const = 0;
  // The last element of the selected view form whose control holds a spectrum window for the field
  // with that ThisID; false when there is none.
  virtual bool FieldSpectrumView(int32_t FieldID, TPrintSpectrumView& View) const = 0;
};
