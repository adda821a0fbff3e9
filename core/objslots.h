#pragma once
// Integers and objects in one list. A slot whose value, read as a signed integer, is 100,001 or
// more holds an object; smaller values (and all negative ones) are plain integers.

#include <cstdint>

#include "platform/rtl/classes.h"

inline constexpr intptr_t FirstObjectSlotValue = 100001;

inline int32_t ObjToInt(const void* object) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(object));
}
inline TObject* IntToObj(int32_t value) {
  return reinterpret_cast<TObject*>(static_cast<intptr_t>(value));
}
inline bool SlotHoldsObject(const void* slot) {
  return reinterpret_cast<intptr_t>(slot) >= FirstObjectSlotValue;
}

// Frees every item that holds an object (an error while freeing one is ignored), then empties the list.
void FreeListObjects(TList& list);

// -1, 0 or 1 by signed comparison of two integer items.
int CompareIntItems(void* item1, void* item2);
int CompareIntItems(int32_t item1, int32_t item2);
