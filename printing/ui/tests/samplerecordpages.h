#pragma once
// Record pages of real compounds (the page tests' sample database and print form, six records a
// page) as a page source, kept apart from the window headers, whose names clash with the print
// form's.

#include <memory>

#include "editor/printservices.h"

class TSampleRecordPages {
 public:
  // Twelve records: two pages. Available() is false when the sample data are not installed.
  TSampleRecordPages();
  ~TSampleRecordPages();
  TSampleRecordPages(const TSampleRecordPages&) = delete;
  TSampleRecordPages& operator=(const TSampleRecordPages&) = delete;

  static bool Available();
  TGetMetafile Source();

 private:
  struct TData;
  std::unique_ptr<TData> FData;
};
