// Set operations between record lists.
#include "recordsets/setoperations.h"

#include <algorithm>
#include <string>

#include "core/int32list.h"
#include "engine/indexmanager.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/variant.h"

namespace {

// Computes set operations on lists of record numbers. SetOperationResult sorts copies of both
// lists, because lookups are binary searches, and looks records of one side up in the other
// through FindRecordInList or, if given, the Match callback. FindInOtherSet does such a lookup
// across two databases: it reads the ID value of a record on one side and finds the records with
// that value through the other side's index.
void SortList(TInt32List& list) {
  std::sort(list.List(), list.List() + list.Count());
}

// The two lists must be different objects, as Clear would empty the source.
void CopyList(const TInt32List& from, TInt32List& to) {
  to.Clear();
  to.SetCapacity(from.Count());
  for (int32_t i = 0; i < from.Count(); ++i) to.Add(from.getAsLongint(i));
}

// The index of Field, through the index's field lookup.
const TIndexDescriptor& IDDescriptor(const TIndexManager& Index, int32_t Field) {
  // FastAccess holds a 1-based descriptor number per field; 0 is used for a field outside it. The
  // range of n has to be tested before Descriptor(n) is read.
  const TInt32List& fast = Index.FastAccess;
  const int32_t n = Field >= 0 && Field < fast.Count() ? fast.getAsLongint(Field) : 0;
  if (n < 1 || n > Index.DescriptorCount() || Index.Descriptor(n).FieldNo != Field ||
      (!Index.Descriptor(n).Integers && !Index.Descriptor(n).Texts))
    throw Exception("No ID index for field " + std::to_string(Field));
  return Index.Descriptor(n);
}

}  // namespace

int32_t FindInOtherSet(const TInt32List& List, int32_t ItemNo, const TIndexManager& ThisIndex,
                       int32_t ThisField, const TIndexManager& OtherIndex, int32_t OtherField) {
  // Answered before any index is read, so with an empty list a missing ID index raises no error.
  if (List.Count() == 0) return -1;
  Variant value;
  ThisIndex.ReturnValue(ThisField, ItemNo, value);
  const TIndexDescriptor& other = IDDescriptor(OtherIndex, OtherField);
  const AnsiString text = other.Texts ? value.AsString() : AnsiString();
  const int32_t number = other.Integers ? value.AsInteger() : 0;
  const int32_t stored = std::min(other.Count, other.StoreSize());
  // Whether record r of the other database holds the value (a store may have room past its records).
  const auto holds = [&](int32_t r) {
    if (r < 1 || r > stored) return false;
    return other.Texts ? other.Texts->View(r - 1) == text : other.Integers->getAsLongint(r - 1) == number;
  };
  int32_t from = -1, to = -1;
  const TInt32List* order = nullptr;
  OtherIndex.FindValue(OtherField, value, from, to, order);
  // Records numbered above order->Count() are not in the sorted order: with 100 records and 97
  // sorted, 98 to 100 form the tail. The order is read even when nothing was found, so FindValue
  // must set it in that case too.
  const int32_t tail = std::max(0, other.Count - order->Count());
  const int32_t candidates = (from < 0 ? 0 : to - from + 1) + tail;
  // A long run of equal values (records without an ID, say) is cheaper to meet by walking List.
  if (candidates > List.Count()) {
    // List is ascending, so the first hit is also the smallest position.
    for (int32_t i = 0; i < List.Count(); ++i)
      if (holds(List.getAsLongint(i))) return i;
    return -1;
  }
  int32_t first = -1;
  // Keeps the smallest position, since candidates need not arrive in record order. With List = {4,
  // 7, 9} and candidates 9 and 4, first goes from 2 to 0.
  const auto consider = [&](int32_t r) {
    const int32_t at = FindRecordInList(List, r);
    if (at >= 0 && (first < 0 || at < first)) first = at;
  };
  for (int32_t p = from; p >= 0 && p <= to; ++p) consider(order->getAsLongint(p));
  for (int32_t r = order->Count() + 1; r <= other.Count; ++r)
    if (holds(r)) consider(r);
  return first;
}

int32_t FindRecordInList(const TInt32List& List, int32_t ItemNo) {
  const int32_t* first = List.List();
  const int32_t* last = first + List.Count();
  // Gives the place where ItemNo would be inserted, so the value found there must still be
  // compared.
  const int32_t* at = std::lower_bound(first, last, ItemNo);
  return at != last && *at == ItemNo ? static_cast<int32_t>(at - first) : -1;
}

std::unique_ptr<TInt32List> SetOperationResult(int32_t Operation, const TInt32List& AIn,
                                               const TInt32List& BIn, int32_t NA, int32_t NB,
                                               const TRecordMatch& Match, TInt32List& OtherSetList) {
  // Both copies are made before OtherSetList is cleared, and the caller's lists keep their order.
  TInt32List A, B;
  CopyList(AIn, A);
  CopyList(BIn, B);
  SortList(A);
  SortList(B);
  const bool two = static_cast<bool>(Match);
  // A record of one side looked up in the other side's list.
  const auto match = [&](int32_t item, bool fromA) {
    const TInt32List& other = fromA ? B : A;
    return two ? Match(other, item, fromA) : FindRecordInList(other, item);
  };
  auto result = std::make_unique<TInt32List>();
  OtherSetList.Clear();
  const auto keepUnmatched = [&](const TInt32List& from, bool fromA, TInt32List& into) {
    for (int32_t i = 0; i < from.Count(); ++i)
      if (match(from.getAsLongint(i), fromA) < 0) into.Add(from.getAsLongint(i));
  };
  switch (Operation) {
    case opNotA:
    case opNotB: {
      const TInt32List& set = Operation == opNotA ? A : B;
      const int32_t n = Operation == opNotA ? NA : NB;
      // For n = 5 and the set {2, 4} the result is 1, 3, 5. Match plays no part here.
      for (int32_t r = 1; r <= n; ++r)
        if (FindRecordInList(set, r) < 0) result->Add(r);
      break;
    }
    case opAMinusB:
      keepUnmatched(A, true, *result);
      break;
    case opBMinusA:
      keepUnmatched(B, false, *result);
      break;
    case opAPlusB: {
      // Starting from the longer list leaves fewer records to look up. The unmatched ones are
      // appended, hence the sort at the end: {1, 5, 9} and {3, 5} first give 1, 5, 9, 3.
      const bool longerA = B.Count() < A.Count();
      CopyList(longerA ? A : B, *result);
      keepUnmatched(longerA ? B : A, !longerA, *result);
      break;
    }
    case opAAndB:
      // Walks the shorter list and searches the longer. Either way the result takes A's record
      // numbers and OtherSetList takes B's.
      if (A.Count() <= B.Count()) {
        for (int32_t i = 0; i < A.Count(); ++i) {
          const int32_t at = match(A.getAsLongint(i), true);
          if (at < 0) continue;
          result->Add(A.getAsLongint(i));
          if (two) OtherSetList.Add(B.getAsLongint(at));
        }
      } else {
        for (int32_t i = 0; i < B.Count(); ++i) {
          const int32_t at = match(B.getAsLongint(i), false);
          if (at < 0) continue;
          result->Add(A.getAsLongint(at));
          if (two) OtherSetList.Add(B.getAsLongint(i));
        }
      }
      break;
    case opAXorB:
      keepUnmatched(A, true, *result);
      // With two databases the same number means different records, so B's part goes to its own
      // list.
      keepUnmatched(B, false, two ? OtherSetList : *result);
      break;
    default:
      break;
  }
  SortList(*result);
  // Each list is sorted by itself, so equal positions in the two do not mark a pair.
  SortList(OtherSetList);
  return result;
}
