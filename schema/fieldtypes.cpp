/*
 * Builds the table of field types once at program start and answers lookups in it. The rows are
 * written in a compact literal form and then expanded, with number lists becoming bit sets or
 * flags indexed by type number. Lookups come in two kinds: the index operator raises an exception
 * for a bad row, while BuiltInFieldType falls back to the empty last row.
 */
#include "schema/fieldtypes.h"

#include <initializer_list>

#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"

namespace {

// The literal form of a row. A row's position gives its type number, the first being type 1, so
// rows must not be reordered or removed; stored fields refer to types by number.
struct TRowSource {
  const char* Name;
  uint8_t Enable, ArrayMax, AtomAss, ListBase, IsRange, MinMax, Default;
  bool IsSearchable;
  uint8_t VS, HS, RS, Valid, EParent;
  // Members are bit positions from 0 to 31, unlike the type numbers in Conversion.
  std::initializer_list<int> ESS, ESM, ESO;
  std::initializer_list<int> Conversion;
};

// clang-format off
const TRowSource kRows[LastBuiltInFieldType] = {
  // Name              En Ar At Li Ra MM De Search  VS HS RS Va EP  ESS       ESM   ESO       converts to
  {"Structure",         1, 0, 0, 0, 0, 0, 0, true,  1, 1, 0, 0, 1, {5},      {},   {},       {1, 2, 3, 4, 6, 8, 9, 12, 18}},
  {"Brutto-formula",    1, 0, 0, 0, 0, 0, 0, true,  0, 1, 0, 0, 1, {0, 12},  {},   {},       {2, 3, 4, 6, 8, 9, 12}},
  {"Real",              1, 9, 1, 0, 1, 1, 1, true,  0, 0, 1, 0, 1, {1, 13},  {6},  {3, 4},   {3, 4, 5, 6, 7, 8, 9, 12, 17}},
  {"Real+units",        1, 9, 1, 2, 1, 1, 1, true,  0, 0, 1, 0, 1, {16},     {17}, {18, 19}, {3, 4, 5, 6, 7, 8, 9, 12, 17}},
  {"Integer",           1, 9, 1, 0, 1, 1, 1, true,  0, 0, 0, 0, 1, {1, 13},  {6},  {3, 4},   {3, 4, 5, 6, 7, 8, 9, 12, 17}},
  {"ANSIString",        1, 9, 1, 0, 0, 1, 1, true,  0, 1, 0, 1, 1, {1},      {6},  {3, 4},   {3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 19, 20, 23}},
  {"List",              1, 9, 1, 1, 0, 0, 1, true,  1, 1, 0, 1, 1, {4},      {6},  {3},      {6, 7, 8, 9, 12}},
  {"Text",              1, 0, 0, 0, 0, 0, 1, true,  1, 1, 0, 0, 1, {2},      {},   {},       {1, 3, 4, 5, 6, 7, 8, 9, 10, 12, 19, 20}},
  {"Boolean",           1, 9, 1, 0, 0, 0, 1, true,  0, 0, 0, 0, 1, {8},      {6},  {3, 4},   {3, 5, 6, 8, 9, 12}},
  {"ResFunction",       0, 0, 0, 0, 0, 0, 0, false, 1, 1, 0, 0, 1, {20},     {},   {},       {6, 8, 9, 10, 12}},
  {"Calculated",        1, 1, 0, 0, 0, 0, 0, true,  0, 1, 1, 0, 1, {1},      {},   {},       {11}},
  {"Picture",           1, 9, 1, 0, 0, 0, 0, false, 1, 1, 0, 0, 1, {9},      {7},  {7},      {9, 12}},
  {"Object",            1, 0, 0, 0, 0, 0, 0, false, 1, 1, 0, 0, 1, {14},     {},   {},       {9, 13}},
  {"Date",              1, 1, 0, 0, 0, 0, 1, true,  0, 0, 0, 0, 1, {15},     {},   {},       {3, 4, 5, 6, 7, 8, 9, 12, 14}},
  {"Record",            1, 1, 1, 0, 0, 0, 0, false, 1, 1, 0, 0, 0, {22},     {},   {21},     {15}},
  {"Function",          1, 0, 0, 0, 0, 0, 0, false, 1, 1, 0, 0, 1, {20},     {},   {},       {16}},
  {"PackedArray",       1, 0, 0, 0, 0, 0, 0, true,  1, 1, 0, 0, 1, {5},      {},   {},       {3, 4, 5, 8, 17}},
  {"ChemStructure",     1, 1, 0, 0, 0, 0, 0, true,  1, 1, 0, 0, 1, {5},      {},   {},       {1, 18}},
  {"DatabaseLink",      1, 1, 0, 3, 0, 0, 0, true,  1, 1, 0, 0, 1, {5},      {},   {},       {6, 8, 19}},
  {"WWWLink",           1, 1, 0, 0, 0, 0, 1, true,  1, 1, 0, 0, 1, {5},      {},   {},       {6, 8, 20}},
  {"Reaction",          0, 0, 0, 0, 0, 0, 1, false, 1, 1, 0, 0, 1, {5},      {},   {},       {21}},
  {"Binary",            0, 0, 0, 0, 0, 0, 1, false, 1, 1, 0, 0, 1, {5},      {},   {},       {22}},
  {"FileLink",          1, 0, 0, 0, 0, 0, 1, true,  1, 1, 0, 0, 0, {5},      {},   {},       {6, 23}},
  {"NMR multiplets",    1, 0, 0, 0, 0, 0, 0, false, 1, 1, 0, 0, 1, {5},      {},   {},       {24}},
};
// clang-format on

uint32_t SetOf(std::initializer_list<int> members) {
  // {1, 13} becomes 2 + 8192 = 8194. An empty list gives 0, and a repeated member changes nothing.
  uint32_t set = 0;
  for (int m : members) set |= uint32_t{1} << m;
  return set;
}

TSingleTypeDescription RowOf(const TRowSource& s) {
  TSingleTypeDescription d;
  d.Name = s.Name;
  d.Enable = s.Enable;
  d.VS = s.VS;
  d.HS = s.HS;
  d.RS = s.RS;
  d.Valid = s.Valid;
  d.ArrayMax = s.ArrayMax;
  d.AtomAss = s.AtomAss;
  d.EParent = s.EParent;
  d.ListBase = s.ListBase;
  d.IsRange = s.IsRange;
  d.MinMax = s.MinMax;
  d.Default = s.Default;
  d.ESS = SetOf(s.ESS);
  d.ESM = SetOf(s.ESM);
  d.ESO = SetOf(s.ESO);
  // The numbers are types from 1 to 24 and index the array directly, so slot 0 stays false. A type
  // converts to itself only if its own number is listed, and a number above 24 would write past
  // the end.
  for (int t : s.Conversion) d.Conversion[static_cast<size_t>(t)] = true;
  d.IsSearchable = s.IsSearchable;
  return d;
}

}  // namespace

// Type t goes to slot t - 1. The loop stops at type 24, so the last slot keeps its default values:
// an empty name, nothing enabled and no conversions. That is the description for unknown types.
TFieldTypeTable::TFieldTypeTable() {
  for (int32_t t = 1; t <= LastBuiltInFieldType; ++t) FRows[static_cast<size_t>(t - 1)] = RowOf(kRows[t - 1]);
}

const TSingleTypeDescription& TFieldTypeTable::operator[](int32_t Row) const {
  // Row 25 is valid although no type has that number; 0 and 26 raise.
  if (Row < 1 || Row > Count) throw EListError(Format("List index out of bounds (%d)", Row));
  return FRows[static_cast<size_t>(Row - 1)];
}

// Defined after kRows because its constructor reads them, and objects of one file are initialized
// in order. Between files that order is not fixed, so initializers of globals elsewhere must not
// rely on this table.
const TFieldTypeTable FieldTypeTable;

// Never raises: 0, negative numbers and plug-in types from 500 up all yield row 25. The reference
// points into the constant table and stays valid while the program runs.
const TSingleTypeDescription& BuiltInFieldType(int32_t FieldType) {
  return FieldTypeTable[FieldType >= 1 && FieldType <= LastBuiltInFieldType ? FieldType
                                                                            : TFieldTypeTable::Count];
}

// This choice is fixed here and not part of the table, so a new type is no index field until it is
// added.
bool CanBeIndexField(int32_t FieldType) {
  return FieldType == 1 || FieldType == 5 || FieldType == 6;
}
