#pragma once
// Integers and objects in one list. In a pointer list an item whose value, read as a signed
// integer, is 100,001 or more holds an object and smaller values are plain integers; the objects
// slot of a string list knows by its type (TObjSlot) which it holds.

#include <cstdint>

#include "platform/rtl/classes.h"
#include "platform/rtl/stringlist.h"

inline constexpr intptr_t FirstObjectItemValue = 100001;

// Frees every item of the list that holds an object, then empties the list.
void FreeListObjects(TList& list);
// Frees every object in the objects slots, then clears the list.
void FreeListObjects(TStrings& list);

// -1, 0 or 1 by signed comparison of two integer items.
int CompareIntItems(void* item1, void* item2);
int CompareIntItems(int32_t item1, int32_t item2);
