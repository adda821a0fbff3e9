/*
 * Stores fixed-size records in one array under numbers from 1 and finds them by binary search in
 * two lists of those numbers: the enumerator and a tail of records added since the last merge.
 * Append writes a record and puts its number in the tail; ResortData merges the tail into the
 * enumerator, moving numbers and not records. Between them the lists hold each number from 1 to
 * FNDataAllocated once. Searches rely on both being in the order of the caller's compare function,
 * so the tail is sorted before use when unsorted additions have left it out of order.
 */
#include "analysis/nonreallocateselect.h"

#include <algorithm>
#include <cstring>

#include "core/streamcheck.h"
#include "platform/rtl/streams.h"

namespace {

// The first differing field decides, and bytes after the N fields are ignored. The fields are
// copied out because a record need not be aligned for int32_t, and compared rather than subtracted
// because a difference such as INT_MIN - 1 would overflow.
template <int N>
int CompareFields(const void* Item1, const void* Item2) {
  int32_t a[N], b[N];
  std::memcpy(a, Item1, sizeof a);
  std::memcpy(b, Item2, sizeof b);
  for (int k = 0; k < N; ++k)
    if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
  return 0;
}

[[noreturn]] void BadStream() {
  throw EInOutError("Bad stream format");
}

}  // namespace

int CompareStructureKeys(const void* Item1, const void* Item2) {
  return CompareFields<3>(Item1, Item2);
}

int CompareScreenCodes(const void* Item1, const void* Item2) {
  return CompareFields<2>(Item1, Item2);
}

TNonreallocateSelect::TNonreallocateSelect(int32_t ADataSize, TCompareFunction ACompare)
    : FEnumerator(std::make_unique<TInt32List>()), FCompare(ACompare) {
  if (ACompare == nullptr) throw ENonSortError("Compare function MUST be defined");
  // A negative size counts as 0 instead of wrapping to a huge unsigned one.
  FData = std::make_unique<TVirtArray>(0, static_cast<uint32_t>(std::max(ADataSize, 0)));
}

std::unique_ptr<TNonreallocateSelect> TNonreallocateSelect::CreateSize(int32_t ADataSize,
                                                                       TCompareFunction ACompare,
                                                                       int32_t RecommendedSize) {
  auto store = std::make_unique<TNonreallocateSelect>(ADataSize, ACompare);
  RecommendedSize = std::max(RecommendedSize, 0);
  store->FData->ReDim(static_cast<uint32_t>(RecommendedSize));
  // Room for 1600 records, for instance, gives steps of 1600 / 16 + 1024 = 1124.
  store->FReallocIncrement = RecommendedSize / 16 + 1024;
  return store;
}

TNonreallocateSelect::~TNonreallocateSelect() = default;

// The old bytes stay in the array, but with the count at 0 no number leads to them, and
// SaveToStream writes zeros in their place.
void TNonreallocateSelect::reset() {
  FEnumerator->Clear();
  FNDataAllocated = 0;
  FTail.clear();
  FTailSorted = true;
}

// Sorts at the first lookup after unsorted additions, so a run of AddDataNoSort calls costs one
// sort. New numbers are appended in rising order, and the stable sort keeps equal records in that
// order. As this changes mutable members, even const lookups must not run at the same time on one
// store.
const std::vector<int32_t>& TNonreallocateSelect::SortedTail() const {
  if (!FTailSorted) {
    std::stable_sort(FTail.begin(), FTail.end(),
                     [this](int32_t a, int32_t b) { return FCompare(Item(a), Item(b)) < 0; });
    FTailSorted = true;
  }
  return FTail;
}

int32_t TNonreallocateSelect::FindSorted(const void* Data) const {
  int32_t lo = 0, hi = FEnumerator->Count() - 1;
  const int32_t* entries = FEnumerator->List();
  while (hi >= lo) {
    const int32_t mid = lo + (hi - lo) / 2;
    const int c = Compare(entries[mid], Data);
    // Among several equal records this returns whichever the halving meets first, not necessarily
    // the lowest number.
    if (c == 0) return mid;
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}

int32_t TNonreallocateSelect::InternalFindData(const void* Data) const {
  const int32_t p = FindSorted(Data);
  if (p >= 0) return FEnumerator->getAsLongint(p);
  const auto& tail = SortedTail();
  const auto it = std::lower_bound(tail.begin(), tail.end(), Data,
                                   [this](int32_t r, const void* d) { return Compare(r, d) < 0; });
  // lower_bound stops at the first record not below Data, which may be a greater one or the end,
  // so equality is tested separately.
  return it != tail.end() && Compare(*it, Data) == 0 ? *it : -1;
}

std::vector<int32_t> TNonreallocateSelect::FindAllData(const void* Data) const {
  std::vector<int32_t> found;
  const int32_t p = FindSorted(Data);
  if (p >= 0) {
    const int32_t* entries = FEnumerator->List();
    // The hit may lie inside a run of equal records, so it is widened both ways. With entries 5,
    // 2, 7, 4 where records 2 and 7 equal Data, the hit is position 1, first stays 1, last becomes
    // 2, and 2 and 7 are returned.
    int32_t first = p, last = p;
    while (first > 0 && Compare(entries[first - 1], Data) == 0) --first;
    while (last + 1 < FEnumerator->Count() && Compare(entries[last + 1], Data) == 0) ++last;
    found.assign(entries + first, entries + last + 1);
  }
  const auto& tail = SortedTail();
  auto it = std::lower_bound(tail.begin(), tail.end(), Data,
                             [this](int32_t r, const void* d) { return Compare(r, d) < 0; });
  for (; it != tail.end() && Compare(*it, Data) == 0; ++it) found.push_back(*it);
  return found;
}

int32_t TNonreallocateSelect::Append(const void* Data, bool Sorted) {
  const int32_t n = FNDataAllocated + 1;
  // Numbers start at 1, so slot n exists as long as n does not exceed MaxIndex.
  const bool full = static_cast<uint32_t>(n) > FData->MaxIndex();
  if (full) {
    // A growing store first takes every record it holds into the enumerator.
    if (Sorted && FData->MaxIndex() > 0) ResortData();
    // The increment may come from a stream: one step at most doubles the store (plus 1024), and a
    // store that cannot grow refuses the record.
    const uint64_t capacity = FData->MaxIndex();
    // An increment of 0 or less becomes 1, and at capacity 1000 an increment of 5000 becomes 2024.
    // The sum is formed in 64 bits, so it cannot wrap before it is compared with MaxCount.
    const uint64_t step = std::clamp<int64_t>(FReallocIncrement, 1, static_cast<int64_t>(capacity) + 1024);
    if (capacity + step > FData->MaxCount() || !FData->ReDim(static_cast<uint32_t>(capacity + step)))
      throw EListError("Record store is full");
  }
  // The count rises only after any growth has succeeded; when the store is full, the exception
  // leaves the records and their numbers as they were.
  FNDataAllocated = n;
  FData->PutItem(static_cast<uint32_t>(n), Data);
  if (FTailSorted && Sorted) {
    // n is the highest number, so it goes behind the records equal to it.
    const auto it = std::upper_bound(FTail.begin(), FTail.end(), Data,
                                     [this](const void* d, int32_t r) { return FCompare(d, Item(r)) < 0; });
    FTail.insert(it, n);
  } else {
    FTail.push_back(n);
    FTailSorted = false;
  }
  // The difference is the length of the tail. Merging once it reaches FResortIncrement keeps the
  // insertions above short. After growth this is skipped, because the tail was merged just before
  // and holds only n.
  if (Sorted && !full && FNDataAllocated - FEnumerator->Count() >= FResortIncrement) ResortData();
  return n;
}

int32_t TNonreallocateSelect::AddData(const void* Data) {
  const int32_t equal = InternalFindData(Data);
  // The sign tells the caller whether an equal record was there before: the first record of an
  // empty store gives -1 and the same data again gives 1. With FAddAll on, the second call stores
  // record 2 but still returns 1.
  if (equal > 0 && !FAddAll) return equal;
  const int32_t n = Append(Data, true);
  return equal > 0 ? equal : -n;
}

void TNonreallocateSelect::AddDataNoSort(const void* Data) {
  Append(Data, false);
}

void TNonreallocateSelect::ResortData() {
  const auto& tail = SortedTail();
  if (tail.empty()) return;
  const int32_t sorted = FEnumerator->Count();
  // The old count is taken before SetCount, and the list pointer is fetched after it, as growing
  // may move the entries.
  FEnumerator->SetCount(sorted + static_cast<int32_t>(tail.size()));
  int32_t* entries = FEnumerator->List();
  std::copy(tail.begin(), tail.end(), entries + sorted);
  // The merge is stable and tail numbers are higher than those in the enumerator, so equal records
  // stay in the order of their numbers.
  std::inplace_merge(entries, entries + sorted, entries + FEnumerator->Count(),
                     [this](int32_t a, int32_t b) { return FCompare(Item(a), Item(b)) < 0; });
  FTail.clear();
  FTailSorted = true;
}

void TNonreallocateSelect::ResortIfRequired() {
  if (FEnumerator->Count() != FNDataAllocated) ResortData();
}

void TNonreallocateSelect::DeleteData(const void* Data) {
  const int32_t r = InternalFindData(Data);
  if (r < 0) return;
  // With the tail merged first, all numbers are in one list and only that list has to be
  // renumbered. If several records equal Data, only the one found goes.
  ResortData();
  // Removing one entry and renumbering the ones above keeps the enumerator in order.
  const int32_t count = FEnumerator->Count();
  int32_t* entries = FEnumerator->List();
  // Deleting record 2 from entries 3, 1, 4, 2 leaves 2, 1, 3: the entry 2 is dropped, and 3 and 4
  // move down by one, matching the shift of the records below.
  int32_t out = 0;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t e = entries[k];
    if (e != r) entries[out++] = e > r ? e - 1 : e;
  }
  FEnumerator->SetCount(out);
  const uint32_t size = FData->ItemSize();
  const uint32_t above = static_cast<uint32_t>(FNDataAllocated - r);
  // Source and target overlap, hence memmove. For the last record nothing lies above, and the slot
  // after it may not exist.
  if (above > 0) std::memmove(FData->ItemPtr(r), FData->ItemPtr(r + 1), uint64_t{above} * size);
  // After the shift the last slot still holds a copy of the record now one below it; it is cleared
  // while FNDataAllocated still points there.
  std::memset(FData->ItemPtr(FNDataAllocated), 0, size);
  --FNDataAllocated;
}

void TNonreallocateSelect::SaveToStream(TStream& S) const {
  S.WriteUInt32(NonreallocateSelectMagic);
  S.WriteInt32(static_cast<int32_t>(FData->ItemSize()));
  S.WriteInt32(static_cast<int32_t>(FData->MaxIndex()));
  const uint64_t used = uint64_t{static_cast<uint32_t>(FNDataAllocated)} * FData->ItemSize();
  if (used > 0) S.WriteBuffer(FData->Memory(), static_cast<int64_t>(used));
  // Slots above the record count go out as zeros, so that no deleted or stale record leaves.
  static const uint8_t zeros[4096] = {};
  for (uint64_t rest = FData->MemSize() - used; rest > 0;) {
    const uint64_t n = std::min<uint64_t>(rest, sizeof zeros);
    S.WriteBuffer(zeros, static_cast<int64_t>(n));
    rest -= n;
  }
  // The tail is not written: the enumerator holds exactly 1 to count, so the tail is every number
  // from count + 1 up to the record count.
  const int32_t count = FEnumerator->Count();
  S.WriteInt32(count);
  for (int32_t k = 0; k < count; ++k) S.WriteInt32(FEnumerator->getAsLongint(k));
  S.WriteInt32(FReallocIncrement);
  S.WriteInt32(FNDataAllocated);
}

// Everything is read into locals and checked first, and the members are replaced only at the end,
// so a rejected stream leaves the store as it was.
void TNonreallocateSelect::LoadFromStream(TStream& S) {
  if (S.ReadUInt32() != NonreallocateSelectMagic) BadStream();
  const int32_t itemSize = S.ReadInt32();
  if (itemSize < 0 || static_cast<uint32_t>(itemSize) != FData->ItemSize())
    throw EConvertError("Objects are not compatible");
  const int32_t slots = S.ReadInt32();
  if (slots < 0 || static_cast<uint32_t>(slots) > TVirtArray::MaxCountFor(FData->ItemSize())) BadStream();
  // Checked before the array is allocated, so that a slot count the stream cannot back does not
  // claim memory. The 4 bytes are the enumerator count that follows.
  RequireRemaining(S, uint64_t{static_cast<uint32_t>(slots)} * FData->ItemSize() + 4);
  auto data = std::make_unique<TVirtArray>(0, FData->ItemSize());
  data->ReDim(static_cast<uint32_t>(slots));
  if (data->MemSize() > 0) S.ReadBuffer(data->Memory(), static_cast<int64_t>(data->MemSize()));
  const int32_t count = S.ReadInt32();
  if (count < 0 || count > slots) BadStream();
  // Four bytes per entry, and 8 for the increment and the record count after them.
  RequireRemaining(S, uint64_t{static_cast<uint32_t>(count)} * 4 + 8);
  auto enumerator = std::make_unique<TInt32List>();
  enumerator->SetCapacity(count);
  for (int32_t k = 0; k < count; ++k) enumerator->Add(S.ReadInt32());
  const int32_t increment = S.ReadInt32();
  const int32_t records = S.ReadInt32();
  if (records < count || records > slots) BadStream();
  // The sorted part holds each of the numbers 1 .. count once; the records above it are the tail.
  std::vector<bool> seen(static_cast<size_t>(count) + 1, false);
  for (int32_t k = 0; k < count; ++k) {
    const int32_t e = enumerator->getAsLongint(k);
    if (e < 1 || e > count || seen[static_cast<size_t>(e)]) BadStream();
    seen[static_cast<size_t>(e)] = true;
  }
  FData = std::move(data);
  FEnumerator = std::move(enumerator);
  FReallocIncrement = increment;
  FNDataAllocated = records;
  FTail.clear();
  for (int32_t r = count + 1; r <= records; ++r) FTail.push_back(r);
  // The tail is filled in number order, not record order, so it counts as unsorted unless empty.
  // With count 3 and 5 records, it holds 4 and 5 until the first lookup sorts them.
  FTailSorted = FTail.empty();
}
