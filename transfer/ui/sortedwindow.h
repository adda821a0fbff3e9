#pragma once
// What the dataset comparisons share: the refresh of the target window once it was ordered, and the
// state of both windows while one runs.

#include <memory>

class TFloatListar;
class TInt32List;
class TMDIChild;

// List becomes the window's record list (navigator count, scroll bar, the set read again), Values
// (one a record of List, or fewer) its "Match" column, and the navigator moves to record 1, 2, 1.
void ShowOrderedList(TMDIChild& Child, const TInt32List& List, std::unique_ptr<TFloatListar> Values);

// While it lives both windows are marked busy and the main window is disabled; at its end the
// marks go, the main window is enabled and the cursor is the default one.
class TDatasetOperation {
 public:
  TDatasetOperation(TMDIChild& Target, TMDIChild& Source);
  ~TDatasetOperation();
  TDatasetOperation(const TDatasetOperation&) = delete;
  TDatasetOperation& operator=(const TDatasetOperation&) = delete;

 private:
  TMDIChild& FTarget;
  TMDIChild& FSource;
};
