/*
 * Stores three-word keys and sorts and searches them, either by moving the keys themselves or by
 * permuting a list of item numbers. The sorts and binary searches share one order, KeyOrder. A
 * search relies on an earlier sort: FindEntries takes a run from the enumerator that
 * SortEnumerator left and scans the items after it, while FindSorted needs its items already
 * ascending. Items count from 1, list positions from 0.
 */
#include "recordsets/sort/sortarray.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/quicksort.h"
#include "core/undef.h"
#include "platform/rtl/strtable.h"
#include "recordsets/sort/sortprogress.h"
#include "recordsets/sort/sortstrings.h"

namespace {

// The usual sign of the key order: negative when a comes first.
int KeyOrder(const TSortData& a, const TSortData& b) {
  // For {1, 0, 0} and {2, 0, 0} CompareSortData gives 1, so the result here is -1.
  return -CompareSortData(a, b);
}

// Poll the progress window once in this many partition steps.
constexpr int32_t PollInterval = 256;

}  // namespace

TSortArray::TSortArray(uint32_t ItemCount, uint32_t)
    : TVirtArray(ItemCount, sizeof(TSortData)), FEnumerator(std::make_unique<TInt32List>()) {
  if (MemSize() > 0) std::memset(Memory(), 0, MemSize());
}

TSortData TSortArray::GetData(uint32_t index) const {
  if (!ValidIndex(index)) return {UndefInteger, UndefInteger, UndefInteger};
  TSortData value;
  GetItem(index, value.data());
  return value;
}

void TSortArray::PutData(uint32_t index, const TSortData& value) {
  if (ValidIndex(index)) PutItem(index, value.data());
}

void TSortArray::SortEnumerator(int32_t NEntries) {
  if (NEntries <= 0) return;
  TInt32List& e = *FEnumerator;
  e.SetCount(NEntries);
  // Fetched once the list has its final length, so that all NEntries slots exist when they are
  // written below.
  int32_t* items = e.List();
  // Equal keys in item order: every sort of the same keys gives the same list, and a list kept
  // sorted by merging (TMergedEnumerator) gives the same runs. The order is total, so the keys are
  // sorted beside their items in one block, which any sort puts in that one order.
  struct TKeyed {
    TSortData Key;
    int32_t Item;
  };
  std::vector<TKeyed> keyed(static_cast<size_t>(NEntries));
  for (int32_t i = 0; i < NEntries; ++i)
    keyed[static_cast<size_t>(i)] = {GetData(static_cast<uint32_t>(i + 1)), i + 1};
  std::sort(keyed.begin(), keyed.end(), [](const TKeyed& a, const TKeyed& b) {
    const int c = KeyOrder(a.Key, b.Key);
    return c != 0 ? c < 0 : a.Item < b.Item;
  });
  for (int32_t i = 0; i < NEntries; ++i) items[i] = keyed[static_cast<size_t>(i)].Item;
}

void TSortArray::FindIndexes(const TInt32List* SortList, const TSortData& SD, int32_t& IndexStart,
                             int32_t& IndexEnd) const {
  IndexStart = IndexEnd = -1;
  if (SortList == nullptr || MaxIndex() == 0 || static_cast<uint32_t>(SortList->Count()) > MaxIndex()) return;
  const int32_t count = SortList->Count();
  const int32_t* items = SortList->List();
  auto equal = [&](int32_t p) { return GetData(static_cast<uint32_t>(items[p])) == SD; };
  if (MaxIndex() <= 3) {
    for (int32_t p = 0; p < count; ++p)
      if (equal(p)) {
        if (IndexStart < 0) IndexStart = p;
        IndexEnd = p;
      }
    return;
  }
  // The search stops at whichever equal key it hits first, which may lie inside a run, so both
  // ends are looked for afterwards.
  int32_t lo = 0, hi = count - 1, found = -1;
  while (lo <= hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    const int c = KeyOrder(GetData(static_cast<uint32_t>(items[mid])), SD);
    if (c < 0) {
      lo = mid + 1;
    } else if (c > 0) {
      hi = mid - 1;
    } else {
      found = mid;
      break;
    }
  }
  if (found < 0) return;
  int32_t p = found;
  while (p > 0 && equal(p)) --p;
  // The walk ends at position 0 or on an unequal key, and only the latter is stepped back from.
  // With keys 5, 7, 7, 9 and SD 7 the search hits position 1, p goes to 0 and returns to 1.
  if (!equal(p)) ++p;
  IndexStart = p;
  while (p < count - 1 && equal(p)) ++p;
  // In the same example p runs on to 3, the last position, and returns to 2, so the run is 1..2.
  if (!equal(p)) --p;
  IndexEnd = p;
}

void TSortArray::FindEntries(const TSortData& SD, TInt32List* ListEntries, int32_t NEntries) const {
  if (ListEntries == nullptr) return;
  const TInt32List& e = *FEnumerator;
  if (e.Count() > 0) {
    int32_t first, last;
    FindIndexes(&e, SD, first, last);
    // Without a match both ends are -1, and p >= 0 skips the loop.
    for (int32_t p = first; p >= 0 && p <= last; ++p) ListEntries->Add(e.getAsLongint(p));
  }
  for (int32_t i = e.Count() + 1; i <= NEntries; ++i)
    if (GetData(static_cast<uint32_t>(i)) == SD) ListEntries->Add(i);
}

int CompareSortData(const TSortData& A, const TSortData& B) {
  for (size_t k = 0; k < A.size(); ++k)
    if (A[k] != B[k]) return A[k] < B[k] ? 1 : -1;
  return 0;
}

bool SortSortArray(TSortArray* SortArray, bool Descending, int32_t Count) {
  if (SortArray == nullptr) return true;
  const auto last = std::min<int64_t>(Count, SortArray->MaxIndex());
  const int sign = Descending ? -1 : 1;
  HoareQuickSort(
      1, last, [&](int64_t i) { return SortArray->GetData(static_cast<uint32_t>(i)); },
      [&](const TSortData& a, const TSortData& b) { return sign * KeyOrder(a, b); },
      [&](int64_t i, int64_t j) {
        // Whole keys change places, so item numbers taken before the sort, such as those in the
        // enumerator, may no longer name the same keys.
        const auto a = static_cast<uint32_t>(i), b = static_cast<uint32_t>(j);
        const TSortData ki = SortArray->GetData(a);
        SortArray->PutData(a, SortArray->GetData(b));
        SortArray->PutData(b, ki);
      });
  return true;
}

bool SortIndexWithProgress(TInt32List* IndexList, TSortArray* SortArray, bool ShowProgress) {
  if (IndexList == nullptr || SortArray == nullptr) return false;
  const auto n = static_cast<int32_t>(std::min<uint32_t>(SortArray->MaxIndex(), TInt32List::MaxListSize));
  if (n == 0) return true;
  if (IndexList->Capacity() < n) IndexList->SetCapacity(n);
  // The numbers go behind whatever the list already holds, and the sort below covers the whole
  // list.
  for (int32_t i = 1; i <= n; ++i) IndexList->Add(i);
  if (n <= 1) return true;

  TSortProgressHooks& hooks = SortProgressHooks();
  std::unique_ptr<TSortProgress> window;
  bool result = true;
  try {
    if (ShowProgress && hooks.ShowProgress) {
      window = hooks.ShowProgress(GetResString(sSortingCaption));
      if (hooks.EnableMainWindow) hooks.EnableMainWindow(false);
    }
    int32_t steps = 0;
    // Returning false stops the sort. The window is polled at steps 0, 256, 512 and so on; without
    // a window the sort is not interrupted.
    auto step = [&] {
      if (!window || steps++ % PollInterval != 0) return true;
      if (hooks.ProcessMessages) hooks.ProcessMessages();
      return !window->IsCancelled();
    };
    int32_t* items = IndexList->List();
    // Only item numbers are swapped and the keys stay in place. After a cancel the list still
    // holds the same numbers, in an unfinished order.
    result = HoareQuickSort(
        0, IndexList->Count() - 1,
        [&](int64_t p) { return SortArray->GetData(static_cast<uint32_t>(items[p])); }, KeyOrder,
        [&](int64_t p, int64_t q) { std::swap(items[p], items[q]); }, step);
  } catch (...) {
    result = false;
  }
  // Reached after success, cancel and exception alike, so that the main window does not stay
  // disabled.
  if (window) {
    if (hooks.EnableMainWindow) hooks.EnableMainWindow(true);
    window.reset();
  }
  return result;
}

namespace {

// The search of FindInSortArray over items item(1..Count).
template <class ItemKey>
bool FindSorted(const TSortData& Key, int32_t Count, int32_t& Position, ItemKey item) {
  Position = 0;
  // An empty range never calls item, which is why CheckCount can let a null array pass when Count
  // is 0.
  if (Count <= 0) {
    Position = 1;
    return false;
  }
  // Keys before the first or after the last item are settled here, so the loop starts with Key
  // between item(1) and item(Count).
  if (KeyOrder(Key, item(1)) < 0) {
    Position = 1;
    return false;
  }
  if (KeyOrder(Key, item(Count)) > 0) {
    Position = Count + 1;
    return false;
  }
  // The bounds move to mid itself, not past it, so the loop has to end once they are neighbours:
  // from 1 and 2, mid is 1 again and lo would never advance.
  int32_t lo = 1, hi = Count;
  bool found = false;
  do {
    const int32_t mid = lo + (hi - lo) / 2;
    const int c = KeyOrder(Key, item(mid));
    if (c < 0) {
      hi = mid;
    } else if (c > 0) {
      lo = mid;
    } else {
      found = true;
    }
  } while (!found && hi - lo > 1);
  // The loop may end with a bound untested: with two items and Key equal to the second, only item
  // 1 was compared.
  if (!found) found = item(lo) == Key || item(hi) == Key;
  // With keys 10, 20, 30, 40 and Key 25 the bounds close in on 2 and 3, and Position becomes 3.
  if (!found) Position = hi;
  return found;
}

void CheckCount(const TSortArray* SortArray, int32_t Count) {
  if (Count > 0 && (SortArray == nullptr || static_cast<uint32_t>(Count) > SortArray->MaxIndex()))
    throw ERangeError(GetResString(sRangeError));
}

}  // namespace

bool FindInSortArray(const TSortArray* SortArray, const TSortData& Key, int32_t Count, int32_t& Position) {
  CheckCount(SortArray, Count);
  return FindSorted(Key, Count, Position,
                    [&](int32_t i) { return SortArray->GetData(static_cast<uint32_t>(i)); });
}

bool FindInSortIndex(const TSortArray* SortArray, const TSortData& Key, int32_t Count, int32_t& Position,
                     const TInt32List* IndexList) {
  CheckCount(SortArray, Count);
  // A list shorter than Count would be read past its end.
  if (Count > 0 && (IndexList == nullptr || IndexList->Count() < Count))
    throw ERangeError(GetResString(sRangeError));
  // Position p counts from 1 but the list from 0; the number read there is a 1-based item.
  return FindSorted(Key, Count, Position, [&](int32_t p) {
    return SortArray->GetData(static_cast<uint32_t>(IndexList->getAsLongint(p - 1)));
  });
}
