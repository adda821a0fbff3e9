#include "engine/addresslists.h"

bool TAddressLists::Add(std::unique_ptr<TLongListar> List) {
  const int32_t n = FCount.load(std::memory_order_relaxed);
  if (n >= static_cast<int32_t>(FSlots.size())) return false;
  FSlots[static_cast<size_t>(n)] = std::move(List);
  FCount.store(n + 1, std::memory_order_release);
  return true;
}

std::unique_ptr<TLongListar> TAddressLists::Take(int32_t n) {
  if (n < 0 || n >= Count()) return nullptr;
  return std::move(FSlots[static_cast<size_t>(n)]);
}

void TAddressLists::Put(int32_t n, std::unique_ptr<TLongListar> List) {
  if (n >= 0 && n < Count()) FSlots[static_cast<size_t>(n)] = std::move(List);
}

void TAddressLists::Shrink(int32_t Count) {
  const int32_t old = FCount.load(std::memory_order_relaxed);
  if (Count < 0 || Count >= old) return;
  FCount.store(Count, std::memory_order_release);
  for (int32_t n = Count; n < old; ++n) FSlots[static_cast<size_t>(n)].reset();
}
