#pragma once
// The field types the record-set dialogs tell apart (numbers of the field-type table).

#include <cstdint>

#include "schema/fieldtypes.h"

inline constexpr int32_t ftReal = 3;
inline constexpr int32_t ftRealUnits = 4;
inline constexpr int32_t ftInteger = 5;
inline constexpr int32_t ftTextLine = 6;
inline constexpr int32_t ftListItem = 7;
inline constexpr int32_t ftBoolean = 9;
inline constexpr int32_t ftDate = 14;

inline bool IsTextField(int32_t FieldType) {
  return FieldType == ftTextLine || FieldType == ftText;
}
