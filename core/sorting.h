#pragma once
// Sorting and searching helpers: the record-order sort (TSortObject), index sorts, table sorts
// and binary searches. Undefined values rank below every defined value: first in ascending order,
// last in descending order.

#include <atomic>
#include <cstdint>
#include <functional>

#include "core/int32list.h"
#include "core/virtarray.h"

// The comparisons of the sorts: -1, 0 or 1, reversed when isAscendent is false.
int CompareFloatResult(float r1, float r2, bool isAscendent);
int CompareIntegerResult(int32_t l1, int32_t l2, bool isAscendent);
// Byte-wise, or with a..z folded to upper case without caseSensitive.
int CompareNullStrings(const char* p1, const char* p2, bool caseSensitive, bool isAscendent);

// Sorts a record list (1-based positions holding record numbers) by one key a record.
class TSortObject : public TObject {
 public:
  // The notification events get a number: OnProcess the partition steps done so far (every 1,000),
  // OnEnd 1 when the sort did not complete, 0 when it did.
  using TSortNotifyEvent = std::function<void(intptr_t)>;

  bool Terminated() const { return FIsTerminated.load(std::memory_order_relaxed); }
  void SetTerminated(bool value) { FIsTerminated.store(value, std::memory_order_relaxed); }
  TSortNotifyEvent OnProcess;
  TSortNotifyEvent OnEnd;

  // Keys: text (pc given, arrayData a TLongListar of offsets into pc with one element more than the
  // enumerator), integer (a TLongListar as long as the enumerator) or real (a TFloatListar as long
  // as the enumerator); the key of position i is arrayData[enumerator[i]]. Returns the final
  // Terminated state: true when nothing or not everything was sorted.
  virtual bool Execute(TLongListar& enumerator, const TObject* arrayData, const char* pc, bool isAscendent,
                       bool isCase);

 private:
  std::atomic<bool> FIsTerminated{false};
};

// Called after each exchange with the two exchanged positions.
using TSortExchangeEvent = std::function<void(int32_t, int32_t)>;

// Sorts indexes (cells 0..Count-1) by the singles values[index], compared as plain numbers.
void SortIndexBySingles(const TInt32List& values, TInt32List& indexes, bool ascending = true,
                        const TSortExchangeEvent& onExchange = nullptr);
void SortIndexByIntegers(const TInt32List& values, TInt32List& indexes, bool ascending = true,
                         const TSortExchangeEvent& onExchange = nullptr);
void SortIndexArrayByIntegers(const int32_t* values, int32_t* indexes, int32_t count, bool ascending = true,
                              const TSortExchangeEvent& onExchange = nullptr);

// Table sorts: the rows move in every column 0..lastColumn, sorted by sortColumn.
// Raises Exception "Bad sort column" for a sort column outside 0..lastColumn; columns of
// different lengths sort nothing.
void SortFloatListarColumns(TFloatListar* const* columns, int lastColumn, int sortColumn, bool ascending);
// Rows 1..rowCount are the elements 0..rowCount-1; bad column numbers sort nothing.
void SortIntegerColumns(int32_t* const* columns, int lastColumn, int32_t rowCount, int sortColumn,
                        bool ascending);
void SortSingleColumns(float* const* columns, int lastColumn, int32_t rowCount, int sortColumn,
                       bool ascending);

// values[0..n-1] are the 1-based positions 1..n, sorted ascending or descending. hi = lo = the
// position of value, or the two positions around it; 0 and 0 before the range, n+1 and n+1 after it.
void BracketSearch(const int32_t* values, int32_t n, int32_t value, int32_t& hi, int32_t& lo);
// The 1-based index of the element nearest x in monotonic data (the upper one on a tie); undefined
// elements at either end are skipped; UndefInteger for no data.
int32_t NearestIndex(const TFloatListar* values, float x);
// Binary search over positions 0..Count-1 of order with keys enumerator[order[p]] ascending; first
// and last span the run of equal keys, both -1 when absent.
void FindInEnumeratedOrder(const TInt32List& enumerator, const TInt32List& order, int32_t value,
                           int32_t& last, int32_t& first);
