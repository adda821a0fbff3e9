/*
 * Pairs each name with an ordinal counted up from MinValue; null leaves the list empty.
 */
#include "core/enumnames.h"

void ListEnumNames(TStrings& list, const TEnumTypeInfo* typeInfo) {
  list.Clear();
  if (typeInfo == nullptr) return;
  int32_t ordinal = typeInfo->MinValue;
  for (const AnsiString& name : typeInfo->Names) list.AddObject(name, IntToObj(ordinal++));
}
