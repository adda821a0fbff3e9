#include "engine/addresslists.h"

TLongListar* TAddressLists::Items(int32_t n) const {
  if (n < 0 || n >= Count()) return nullptr;
  return FSlots[static_cast<size_t>(n)].get();
}

int32_t TAddressLists::EntryCount(int32_t n) const {
  const TLongListar* list = Items(n);
  return list == nullptr || list->MaxIndex() == 0 ? 0 : static_cast<int32_t>(list->MaxIndex()) - 1;
}

int32_t TAddressLists::FileSize(int32_t n) const {
  const TLongListar* list = Items(n);
  return list == nullptr || list->MaxIndex() == 0 ? 0 : list->Data(list->MaxIndex());
}

bool TAddressLists::Add(std::unique_ptr<TLongListar> List) {
  const int32_t n = FCount.load(std::memory_order_relaxed);
  if (n >= static_cast<int32_t>(FSlots.size())) return false;
  FSlots[static_cast<size_t>(n)] = std::move(List);
  FCount.store(n + 1, std::memory_order_release);
  return true;
}
