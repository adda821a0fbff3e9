#pragma once
// Names of an enumeration type, for filling option lists.

#include <cstdint>
#include <vector>

#include "platform/rtl/stringlist.h"

// The run-time description of an enumeration type: the names of its values from the lowest up.
struct TEnumTypeInfo {
  int32_t MinValue = 0;
  std::vector<AnsiString> Names;
};

// Clears the list; for an enumeration (typeInfo not null) adds every name with its ordinal in the
// objects slot.
void ListEnumNames(TStrings& list, const TEnumTypeInfo* typeInfo);
