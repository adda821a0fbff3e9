/*
 * Changes the address arrays so that readers can take the total of records without a lock. Each
 * change that can alter a count runs inside a TChange, which makes FChanges odd at its start and
 * even at its end. TotalEntries keeps a total only with the even number it was worked out under,
 * so a later change makes it stale without anyone clearing it.
 */
#include "engine/addresslists.h"

int32_t TAddressLists::FileSize(int32_t n) const {
  const TLongListar* list = Items(n);
  return list == nullptr || list->MaxIndex() == 0 ? 0 : list->Data(list->MaxIndex());
}

int32_t TAddressLists::TotalEntries() const {
  const uint32_t changes = FChanges.load();
  const uint64_t kept = FKeptTotal.load();
  if (changes % 2 == 0 && kept >> 32 == changes) return static_cast<int32_t>(kept & 0xFFFFFFFFu);
  int32_t total = 0;
  for (int32_t n = 0, count = Count(); n < count; ++n) total += EntryCount(n);
  // Keeps the reads of the counts above from moving past the second read of FChanges, which must
  // come last to show a change made meanwhile.
  std::atomic_thread_fence(std::memory_order_acquire);
  if (changes % 2 == 0 && FChanges.load() == changes)
    FKeptTotal.store(uint64_t{changes} << 32 | static_cast<uint32_t>(total));
  return total;
}

bool TAddressLists::Add(std::unique_ptr<TLongListar> List) {
  const TChange change(*this);
  const int32_t n = FCount.load(std::memory_order_relaxed);
  if (n >= static_cast<int32_t>(FSlots.size())) return false;
  FSlots[static_cast<size_t>(n)] = std::move(List);
  // The count is raised after the slot is filled; its release pairs with the acquire in Count(),
  // so a reader that sees the new number sees the array too.
  FCount.store(n + 1, std::memory_order_release);
  return true;
}

std::unique_ptr<TLongListar> TAddressLists::Take(int32_t n) {
  const TChange change(*this);
  if (n < 0 || n >= Count()) return nullptr;
  return std::move(FSlots[static_cast<size_t>(n)]);
}

void TAddressLists::Put(int32_t n, std::unique_ptr<TLongListar> List) {
  const TChange change(*this);
  if (n >= 0 && n < Count()) FSlots[static_cast<size_t>(n)] = std::move(List);
}

void TAddressLists::Shrink(int32_t Count) {
  const TChange change(*this);
  const int32_t old = FCount.load(std::memory_order_relaxed);
  if (Count < 0 || Count >= old) return;
  // The count drops before the arrays are freed, so a reader starting now no longer reaches them.
  FCount.store(Count, std::memory_order_release);
  for (int32_t n = Count; n < old; ++n) FSlots[static_cast<size_t>(n)].reset();
}

void TAddressLists::AppendAddress(int32_t n, int32_t End) {
  // A run of appends keeps the total up to date rather than have the next reader walk every file.
  const uint32_t before = FChanges.load();
  const uint64_t kept = FKeptTotal.load();
  const int32_t was = EntryCount(n);
  {
    const TChange change(*this);
    FSlots[static_cast<size_t>(n)]->Append(&End, 1);
  }
  if (before % 2 == 0 && kept >> 32 == before) {
    // The difference is taken rather than 1 added, because the first item of an empty array adds
    // no record. With 100 kept under change 6, appending one record stores 101 under change 8.
    const auto total = static_cast<int32_t>(kept & 0xFFFFFFFFu) - was + EntryCount(n);
    FKeptTotal.store(uint64_t{before + 2} << 32 | static_cast<uint32_t>(total));
  }
}

void TAddressLists::AssignAddresses(int32_t n, const TLongListar& List) {
  const TChange change(*this);
  FSlots[static_cast<size_t>(n)]->Assign(List);
}

// The number of items stays the same, so no TChange is needed and the kept total still holds.
void TAddressLists::PutAddress(int32_t n, uint32_t i, int32_t Value) {
  FSlots[static_cast<size_t>(n)]->PutData(i, Value);
}
