// The Variant form of a field value as automation writes it: the first byte picks the field's type
// and shape, the rest is the byte array. What was read is then handed out again, written back, and
// its cells and atom lists are read.

#include <iterator>

#include "fuzz/fuzztarget.h"
#include "platform/rtl/variant.h"
#include "records/singleentry.h"

namespace {

struct TShape {
  int32_t type;
  int columns;
  bool range;
  bool atoms;
};

constexpr TShape kShapes[] = {
    {ftv::Structure, 0, false, false},    {ftv::BruttoFormula, 0, false, false},
    {ftv::Real, 0, true, true},           {ftv::Real, 3, true, true},
    {ftv::RealUnits, 2, false, true},     {ftv::Integer, 2, true, false},
    {ftv::ANSIString, 0, true, true},     {ftv::ANSIString, 2, true, true},
    {ftv::List, 2, false, true},          {ftv::Text, 0, false, false},
    {ftv::Boolean, 3, false, true},       {ftv::Picture, 0, false, true},
    {ftv::Picture, 2, false, true},       {ftv::Object, 0, false, false},
    {ftv::Date, 2, true, false},          {ftv::Record, 1, false, true},
    {ftv::PackedArray, 0, false, false},  {ftv::ChemStructure, 1, false, false},
    {ftv::DatabaseLink, 0, false, false}, {ftv::DatabaseLink, 1, false, false},
    {ftv::WWWLink, 1, false, false},      {ftv::Reaction, 0, false, false},
    {ftv::Binary, 0, false, false},       {ftv::FileLink, 1, true, true},
    {ftv::NMRMultiplets, 0, false, true}, {ftv::PluginData, 0, false, false},
};

}  // namespace

ZARN_FUZZ_TARGET(variantdata) {
  InitFuzzing();
  if (size == 0) return 0;
  const TShape& shape = kShapes[data[0] % std::size(kShapes)];
  TSingleEntry entry(nullptr, shape.type, shape.columns, shape.range, shape.atoms, nullptr);
  Variant bytes = VarArrayCreate({1, static_cast<int32_t>(size - 1)}, varByte);
  if (size > 1) {
    std::copy(data + 1, data + size, static_cast<uint8_t*>(VarArrayLock(bytes)));
    VarArrayUnlock(bytes);
  }
  entry.SetVariantData(bytes);
  TSingleEntry again(nullptr, shape.type, shape.columns, shape.range, shape.atoms, nullptr);
  again.SetVariantData(entry.VariantData());
  for (int32_t row = 0; row <= 3; ++row) {
    AnsiString text;
    float number;
    again.GetPropValue(row, 1, text, number);
    again.GetValue(row);
    again.ReturnAssignment(row);
  }
  again.AsText();
  return 0;
}
