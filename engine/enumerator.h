#pragma once
// The record list of a document window: the physical numbers of the records it shows, logical
// record k + 1 in cell k. It starts as every record in physical order; searches, set operations and
// sorts replace its cells, and appends and deletions in the engine are mirrored so that the cells
// keep naming the same records.

#include <cstdint>

#include "core/int32list.h"
#include "core/virtarray.h"

class TDBManager;

class TEnumerator : public TInt32List {
 public:
  // Lists every record of AManager (not owned) in physical order.
  explicit TEnumerator(TDBManager* AManager);

  TDBManager* Manager() const { return FManager; }

  // Every record again, in physical order.
  virtual void ExtractAll();
  // Becomes a copy of Source's cells.
  virtual void Assign(const TInt32List& Source);
  // Appends the records NStart .. NFinal that background loading found; false when room for them
  // could not be reserved (they are appended all the same).
  virtual bool ExpandContent(int32_t NStart, int32_t NFinal);
  // True when the cells are not in ascending order: some order other than the physical one applies.
  virtual bool IsSorted() const;

  // The physical number of logical record LE (1-based), or -1.
  int32_t LogicalToPhysical(int32_t LE) const;
  // The logical number of physical record PE, or -1 when it is not listed. PhysicalEnumerator, when
  // given, holds the positions of this list ordered by their physical numbers, and a PE listed more
  // than once gives -1.
  int32_t PhysicalToLogical(int32_t PE, const TInt32List* PhysicalEnumerator) const;
  // Fills Positions with the positions of this list ordered by their physical numbers (equal ones
  // in list order), as PhysicalToLogical takes them.
  void PreparePhysicalOrder(TInt32List& Positions) const;
  // A new list (the caller's) with the same cells in ascending order; nil when it cannot be made.
  TInt32List* PrepareSortSelection() const;
  // Keeps the records whose bit is set in BitMask (bit (k - 1) mod 32 of 32-bit item (k - 1) div 32
  // + 1 for logical record k): the new count; 0, the list unchanged, when no bit is set; -1 for nil.
  int32_t CreateNewSet(const TVirtArray* BitMask);
  // Record PE was stored: the records from PE on move up by one, and PE is listed last.
  void AppendEntry(int32_t PE);
  // The records of List (physical numbers, no repeats; sorted here) were deleted: they leave the
  // list and the others are renumbered.
  void DeleteEntries(TInt32List& List);
  // Back to physical order.
  void RemoveSorting();

 private:
  TDBManager* FManager;
};
