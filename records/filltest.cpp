// A fixed test pattern in a Real or Real+units value.

#include <algorithm>

#include "records/rowcells.h"
#include "records/singleentry.h"
#include "schema/listmaintain.h"

// Writes predictable numbers into a Real or RealUnits value, so that every cell of an array can be
// told apart by its row and position; other types, and arrays without row storage, are left
// untouched.
void TSingleEntry::FillTest() {
  if (FFieldType != ftv::Real && FFieldType != ftv::RealUnits) return;
  const bool array = IsArrayValue();
  if (array && !FRows) return;
  if (array) EntryZero(false, "");
  TListMain* list = FListContent != nullptr ? FListContent->GetListFromName("TEST2E") : nullptr;
  for (int c = 1; c <= std::max<int>(FArraySize, 1); ++c) {
    FUnitPointer[c - 1] = list;
    FUnitMeasure[c - 1] = c;
  }
  if (!array) {
    FR = {10, 11};
    if (FIsAtomAssigned && FAAss) {
      FAAss->ReDim(3);
      for (uint16_t a = 1; a <= 3; ++a) FAAss->PutData(a, a);
    }
    return;
  }
  constexpr uint32_t Rows = 15;
  FRows->ReDim(Rows);
  const uint32_t ends = FIsRange ? 2 : 1;
  for (uint32_t p = 1; p <= Rows; ++p) {
    // The counter is raised before each store: with an array size of 2 and a range, row 2 holds
    // 201, 202, 203 and 204.
    uint32_t next = p * 100;
    for (uint32_t k = 0; k < FArraySize * ends; ++k) PutRowCell(*FRows, p, k, static_cast<float>(++next));
    if (FIsAtomAssigned) {
      auto atoms = std::make_unique<TListar>(p);
      for (uint32_t i = 1; i <= p; ++i) atoms->PutData(i, static_cast<uint16_t>(p * 100 + i));
      FRowAtoms.push_back(std::move(atoms));
    }
  }
  FNRow = Rows;
}
