/*
 * Keeps a list of physical record numbers in step with the engine: fills it, translates between
 * logical and physical numbers, filters, sorts and renumbers it. Logical numbers count from 1 and
 * cells from 0, hence the shifts by one. PhysicalToLogical can search by the positions
 * PreparePhysicalOrder fills; these describe the cells at that moment and have to be prepared
 * again once the cells change.
 */
#include "engine/enumerator.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/dbmanager.h"

namespace {
int Ascending(int32_t a, int32_t b) {
  // Compared rather than subtracted, since the difference of two distant values can overflow 32
  // bits.
  return a < b ? -1 : (a > b ? 1 : 0);
}
}  // namespace

TEnumerator::TEnumerator(TDBManager* AManager) : FManager(AManager) {
  ExtractAll();
}

void TEnumerator::ExtractAll() {
  Clear();
  const int32_t total = FManager ? FManager->NTotalPhysical() : 0;
  SetCapacity(total);
  for (int32_t r = 1; r <= total; ++r) Add(r);
}

void TEnumerator::Assign(const TInt32List& Source) {
  Clear();
  SetCapacity(Source.Count());
  for (int32_t i = 0; i < Source.Count(); ++i) Add(Source.AsLongint(i));
}

bool TEnumerator::ExpandContent(int32_t NStart, int32_t NFinal) {
  if (NFinal < NStart) return true;
  const int64_t n = int64_t{NFinal} - NStart + 1;
  bool result = true;
  if (Capacity() < Count() + n) {
    try {
      // Asks for a hundred times the batch, which leaves room for later ones: 1000 cells and n =
      // 50 give 6000, capped at MaxListSize. n is 64-bit, so the product cannot overflow.
      SetCapacity(static_cast<int32_t>(std::min<int64_t>(Count() + 100 * n, MaxListSize)));
    } catch (const std::exception&) {
      result = false;
    }
  }
  for (int32_t r = NStart; r <= NFinal; ++r) Add(r);
  return result;
}

bool TEnumerator::IsSorted() const {
  for (int32_t i = 0; i + 1 < Count(); ++i)
    if (AsLongint(i) > AsLongint(i + 1)) return true;
  return false;
}

int32_t TEnumerator::LogicalToPhysical(int32_t LE) const {
  return LE >= 1 && LE <= Count() ? AsLongint(LE - 1) : -1;
}

int32_t TEnumerator::PhysicalToLogical(int32_t PE, const TInt32List* PhysicalEnumerator) const {
  if (PhysicalEnumerator == nullptr) {
    const int32_t at = IndexOf(PE);
    return at >= 0 ? at + 1 : -1;
  }
  const int32_t* first = PhysicalEnumerator->List();
  const int32_t* last = first + PhysicalEnumerator->Count();
  // The elements are positions, compared through the cells they point to: cells 7, 3, 9 give
  // positions 1, 0, 2, and PE 7 finds position 0, logical record 1.
  const int32_t* from = std::lower_bound(
      first, last, PE, [this](int32_t position, int32_t pe) { return AsLongint(position) < pe; });
  const int32_t* to = std::upper_bound(
      from, last, PE, [this](int32_t pe, int32_t position) { return pe < AsLongint(position); });
  return to - from == 1 ? *from + 1 : -1;
}

void TEnumerator::PreparePhysicalOrder(TInt32List& Positions) const {
  std::vector<int32_t> positions(static_cast<size_t>(Count()));
  std::iota(positions.begin(), positions.end(), 0);
  std::stable_sort(positions.begin(), positions.end(),
                   [this](int32_t a, int32_t b) { return AsLongint(a) < AsLongint(b); });
  Positions.Clear();
  for (int32_t p : positions) Positions.Add(p);
}

TInt32List* TEnumerator::PrepareSortSelection() const {
  try {
    auto sorted = std::make_unique<TInt32List>();
    sorted->Assign(*this);
    sorted->Sort(Ascending);
    return sorted.release();
  } catch (const std::exception&) {
    return nullptr;
  }
}

int32_t TEnumerator::CreateNewSet(const TVirtArray* BitMask) {
  if (BitMask == nullptr) return -1;
  std::vector<int32_t> kept;
  for (int32_t k = 1; k <= Count(); ++k) {
    // k = 33 reads bit 0 of item 2; records past the end of the mask count as not set.
    const auto item = static_cast<uint32_t>((k - 1) / 32 + 1);
    if (item > BitMask->MaxIndex()) break;
    uint32_t bits = 0;
    std::memcpy(&bits, BitMask->ItemPtr(item), 4);
    if ((bits >> ((k - 1) % 32)) & 1u) kept.push_back(AsLongint(k - 1));
  }
  if (kept.empty()) return 0;
  Clear();
  SetCapacity(static_cast<int32_t>(kept.size()));
  for (const int32_t cell : kept) Add(cell);
  return Count();
}

void TEnumerator::AppendEntry(int32_t PE) {
  // Shifts before adding, or PE itself would move: cells 1, 2, 3 with PE 2 become 1, 3, 4, 2.
  for (int32_t i = 0; i < Count(); ++i)
    if (AsLongint(i) >= PE) setAsLongint(i, AsLongint(i) + 1);
  Add(PE);
}

void TEnumerator::DeleteEntries(TInt32List& List) {
  List.Sort(Ascending);
  int32_t largest = 0;
  for (int32_t i = 0; i < Count(); ++i) largest = std::max(largest, AsLongint(i));
  // map[i]: the new number of record i, 0 for a deleted one.
  std::vector<int32_t> map(static_cast<size_t>(largest) + 1, 0);
  int32_t j = 0;
  for (int32_t i = 1; i <= largest; ++i) {
    if (j < List.Count() && List.AsLongint(j) == i) {
      ++j;
    } else {
      // j counts the deleted numbers below i: with 2 and 4 deleted out of 5, records 1, 3, 5
      // become 1, 2, 3. This relies on List being ascending without repeats.
      map[static_cast<size_t>(i)] = i - j;
    }
  }
  for (int32_t i = 0; i < Count(); ++i) {
    const int32_t cell = AsLongint(i);
    setAsLongint(i, cell >= 1 && cell <= largest ? map[static_cast<size_t>(cell)] : 0);
  }
  Pack();
}

void TEnumerator::RemoveSorting() {
  Sort(Ascending);
}
