#pragma once
// The field list the print designers' tests work on: a name, the structure and a melting point.

#include <cstdint>

#include "schema/dbcontent.h"
#include "schema/fielddef.h"

inline constexpr int32_t kName = 11, kStructure = 12, kMeltingPoint = 13;

inline void FillDesignerFields(TFullDBContent& fields) {
  fields.Clear();
  const auto add = [&fields](const char* name, int32_t type, int32_t id) {
    TSingleBase f;
    f.FieldName = name;
    f.FieldType = type;
    f.ThisID = id;
    fields.Add(&f);
  };
  add("Name", 6, kName);
  add("Structure", 1, kStructure);
  add("Melting point", 3, kMeltingPoint);
}
