// Set operations between record lists.
#include "recordsets/setoperations.h"

#include <algorithm>

#include "core/int32list.h"

namespace {

void SortList(TInt32List& list) {
  std::sort(list.List(), list.List() + list.Count());
}

void CopyList(const TInt32List& from, TInt32List& to) {
  to.Clear();
  to.SetCapacity(from.Count());
  for (int32_t i = 0; i < from.Count(); ++i) to.Add(from.getAsLongint(i));
}

}  // namespace

int32_t FindRecordInList(const TInt32List& List, int32_t ItemNo) {
  const int32_t* first = List.List();
  const int32_t* last = first + List.Count();
  const int32_t* at = std::lower_bound(first, last, ItemNo);
  return at != last && *at == ItemNo ? static_cast<int32_t>(at - first) : -1;
}

std::unique_ptr<TInt32List> SetOperationResult(int32_t Operation, const TInt32List& AIn,
                                               const TInt32List& BIn, int32_t NA, int32_t NB,
                                               const TRecordMatch& Match, TInt32List& OtherSetList) {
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
      const bool longerA = B.Count() < A.Count();
      CopyList(longerA ? A : B, *result);
      keepUnmatched(longerA ? B : A, !longerA, *result);
      break;
    }
    case opAAndB:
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
      keepUnmatched(B, false, two ? OtherSetList : *result);
      break;
    default:
      break;
  }
  SortList(*result);
  SortList(OtherSetList);
  return result;
}
