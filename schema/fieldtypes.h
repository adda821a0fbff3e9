#pragma once
// The field types: the constant table of the built-in types 1 to 24 and what the program reads
// from it (display name, the options the field definition dialog offers, search and conversion).

#include <array>
#include <cstdint>

#include "platform/rtl/types.h"

// Type numbers with a name of their own in the program.
inline constexpr int32_t ftStructure = 1;
inline constexpr int32_t ftPackedArray = 17;
inline constexpr int32_t ftCalculated = 11;
inline constexpr int32_t ftFunction = 16;
inline constexpr int32_t ftText = 8;
inline constexpr int32_t ftRecord = 15;
// A field whose type a data-type plug-in serves; this and every larger number.
inline constexpr int32_t ftPluginType = 500;
inline constexpr int32_t LastBuiltInFieldType = 24;

struct TSingleTypeDescription {
  AnsiString Name;
  uint8_t Enable = 0;  // the field definition dialog may offer the type
  uint8_t VS = 0, HS = 0, RS = 0;
  uint8_t Valid = 0;
  uint8_t ArrayMax = 0;  // columns an array may have: 0 no array, 1 rows of one column, 9 up to nine
  uint8_t AtomAss = 0;   // values may be assigned to atoms
  uint8_t EParent = 0;
  uint8_t ListBase = 0;  // 0 none, 1 item list, 2 measure-unit list, 3 database-reference list
  uint8_t IsRange = 0;
  uint8_t MinMax = 0;  // minimum, maximum and auto-increment apply
  uint8_t Default = 0;
  uint32_t ESS = 0, ESM = 0, ESO = 0;
  std::array<bool, LastBuiltInFieldType + 1> Conversion{};  // [t]: may convert to type t (1..24)
  bool IsSearchable = false;
  bool operator==(const TSingleTypeDescription&) const = default;
};

// The table's 25 rows, indexed from 1: rows 1 to 24 are the built-in types, row 25 the empty
// description that stands for every other type number.
class TFieldTypeTable {
 public:
  static constexpr int32_t Count = LastBuiltInFieldType + 1;
  TFieldTypeTable();
  // Rows outside 1..25 raise EListError.
  const TSingleTypeDescription& operator[](int32_t Row) const;

 private:
  std::array<TSingleTypeDescription, Count> FRows;
};
extern const TFieldTypeTable FieldTypeTable;

// The row of a built-in type, else the empty description.
const TSingleTypeDescription& BuiltInFieldType(int32_t FieldType);

// Only types 1, 5 and 6 may be index fields.
bool CanBeIndexField(int32_t FieldType);
