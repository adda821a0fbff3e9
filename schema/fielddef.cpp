/*
 * Resets, copies and compares field definitions, and decides whether data of one definition can be
 * converted to another. Built-in types are judged by the type table, their flags and their
 * columns, whereas plug-in types, numbered from 500, are judged by their GUID. The two conversion
 * tests are independent: one asks the table whether a conversion exists, the other applies its own
 * rules on whether something would be lost.
 */
#include "schema/fielddef.h"

#include "platform/rtl/files.h"
#include "schema/plugintypes.h"

// A new stored member must be added here and in Assign, or a reused object carries its old value
// into the next record.
void TSingleBase::ZeroData() {
  FieldName.clear();
  DefaultValue.clear();
  MinimalValue.clear();
  MaximalValue.clear();
  Equation.clear();
  SimpleEquation.clear();
  for (auto& s : ColomnDescription) s.clear();
  for (auto& s : ListName) s.clear();
  TypeFlag = 0;
  ArraySize = 0;
  FieldType = 3;
  ThisID = 0;
  ParentID = 0;
  ExportFlags = 0;
  ImportFlags = 0;
  FDLLID = TGUID{};
}

void TSingleBase::Assign(const TSingleBase* Source) {
  if (Source == nullptr) {
    ZeroData();
    return;
  }
  if (Source == this) return;
  FieldName = Source->FieldName;
  ListName = Source->ListName;
  Equation = Source->Equation;
  SimpleEquation = Source->SimpleEquation;
  DefaultValue = Source->DefaultValue;
  MinimalValue = Source->MinimalValue;
  MaximalValue = Source->MaximalValue;
  ColomnDescription = Source->ColomnDescription;
  TypeFlag = Source->TypeFlag;
  ArraySize = Source->ArraySize;
  FieldType = Source->FieldType;
  ThisID = Source->ThisID;
  ParentID = Source->ParentID;
  ExportFlags = Source->ExportFlags;
  ImportFlags = Source->ImportFlags;
  FDLLID = Source->FDLLID;
  // The table index is copied although ZeroData leaves it alone, so assigning nullptr keeps the
  // target's table.
  FTableIndex = Source->FTableIndex;
}

bool TSingleBase::TypeIdentical(const TSingleBase* Value) const {
  if (Value == nullptr || FTableIndex != Value->FTableIndex) return false;
  // For a plug-in type the GUID alone decides; flags and column count are not compared.
  if (FieldType >= ftPluginType) return FDLLID == Value->FDLLID;
  // Only these two flags count. TypeFlag 0x01 and 0x11 are identical here, since they differ only
  // in tfIndex; 0x01 and 0x03 are not.
  constexpr uint8_t kShapeBits = tfAtomAssigned | tfRange;
  return FieldType == Value->FieldType && (TypeFlag & kShapeBits) == (Value->TypeFlag & kShapeBits) &&
         ArraySize == Value->ArraySize;
}

TSingleTypeDescription TSingleBase::FieldInfo() const {
  // A copy of the row, so that filling in the plug-in's name leaves the shared table untouched.
  // For plug-in types it starts as the empty description.
  TSingleTypeDescription info = BuiltInFieldType(FieldType);
  if (FieldType >= ftPluginType) {
    PluginTypeFieldName(FDLLID, info.Name);
    info.IsSearchable = PluginTypeIsSearch(FDLLID);
  }
  return info;
}

namespace {

bool IsBuiltIn(int32_t fieldType) {
  return fieldType >= 1 && fieldType <= LastBuiltInFieldType;
}

// The pairs of different types whose data converts with nothing lost.
bool LosslessPair(int32_t from, const TSingleBase& to) {
  switch (from) {
    case 1:
      return to.FieldType == 18 && to.ArraySize == 0;
    case 3:
      return to.FieldType == 4 || to.FieldType == 6 || to.FieldType == 8;
    case 4:
      return to.FieldType == 3 || to.FieldType == 6 || to.FieldType == 8;
    case 5:
      return to.FieldType == 3 || to.FieldType == 4 || to.FieldType == 6 || to.FieldType == 8;
    case 6:
      return to.FieldType == 7 || to.FieldType == 8;
    case 7:
      return to.FieldType == 6 || to.FieldType == 8;
    default:
      return false;
  }
}

}  // namespace

bool TSingleBase::ConversionEnabled(const TSingleBase* FromBase, const TSingleBase* ToBase) {
  if (FromBase == nullptr || ToBase == nullptr) return false;
  if (FromBase->FieldType >= ftPluginType && ToBase->FieldType >= ftPluginType)
    return FromBase->FDLLID == ToBase->FDLLID;
  // Also turns away a plug-in type paired with a built-in one. The test must precede the lookup,
  // where a number outside the table would raise an exception or index past the Conversion array.
  if (!IsBuiltIn(FromBase->FieldType) || !IsBuiltIn(ToBase->FieldType)) return false;
  return FieldTypeTable[FromBase->FieldType].Conversion[static_cast<size_t>(ToBase->FieldType)];
}

bool TSingleBase::ConversionWithoutLost(const TSingleBase* FromBase, const TSingleBase* ToBase) {
  if (FromBase == nullptr || ToBase == nullptr) return false;
  if (FromBase->FieldType >= ftPluginType && ToBase->FieldType >= ftPluginType)
    return FromBase->FDLLID == ToBase->FDLLID;
  if (FromBase->FieldType != ToBase->FieldType && !LosslessPair(FromBase->FieldType, *ToBase)) return false;
  // Text takes any number of columns: a three-column integer array passes to type 8, but not to a
  // type 3 field without columns.
  if (ToBase->FieldType != ftText && FromBase->ArraySize != ToBase->ArraySize) return false;
  // Atom assignment and range may be gained by the conversion but not dropped, since the target
  // would have no place for that part of the data.
  if ((FromBase->TypeFlag & tfAtomAssigned) != 0 && (ToBase->TypeFlag & tfAtomAssigned) == 0) return false;
  if ((FromBase->TypeFlag & tfRange) != 0 && (ToBase->TypeFlag & tfRange) == 0) return false;
  return true;
}
