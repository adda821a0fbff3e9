#pragma once
// A small database of the calculated-field tests and the helpers that fill one record of it.

#include <memory>

#include "records/fullentrycontent.h"
#include "records/rowcells.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

// Field positions after the three fixed fields (structure 0, formula 1, weight 2).
enum TCalcField : int32_t {
  cfA = 3,           // Real "A"
  cfAB = 4,          // Real "AB"
  cfColumn = 5,      // one-column Real array "Column"
  cfPairs = 6,       // two-column Real array "Pairs"
  cfCount = 7,       // Integer "Count"
  cfStructures = 8,  // array of chemical structures "Structures"
  cfName = 9,        // text line "Name"
  cfCalc = 10,       // calculated "Calc"
};

inline std::unique_ptr<TFullDBContent> CalcFieldList() {
  auto list = std::make_unique<TFullDBContent>();
  struct {
    const char* Name;
    int32_t Type;
    uint8_t ArraySize;
  } fields[] = {{"A", ftv::Real, 0},          {"AB", ftv::Real, 0},
                {"Column", ftv::Real, 1},     {"Pairs", ftv::Real, 2},
                {"Count", ftv::Integer, 0},   {"Structures", ftv::ChemStructure, 1},
                {"Name", ftv::ANSIString, 0}, {"Calc", ftv::Calculated, 0}};
  int32_t id = 100;
  for (const auto& f : fields) {
    TSingleBase field;
    field.FieldName = f.Name;
    field.FieldType = f.Type;
    field.ArraySize = f.ArraySize;
    field.ThisID = ++id;
    list->Add(&field);
  }
  return list;
}

inline void SetReal(TFullEntryContent& Content, int32_t Position, float Value) {
  Content.GetEntryContent(Position)->FR[0] = Value;
}

// Appends rows to a one-column number array; an undefined value leaves the row's cell empty.
inline void AddColumnRows(TSingleEntry& Value, std::initializer_list<float> Cells) {
  for (const float cell : Cells) {
    Value.AddEmptyRow();
    PutRowCell(*Value.FRows, Value.FNRow, 0, cell);
  }
}
