#pragma once
// The structures of one field value that the structure searches test: a structure value's molecule,
// or the molecules of a structure array in row order. Structures without atoms are passed over.

#include <algorithm>
#include <cstddef>

#include "records/singleentry.h"

// Calls Test on each structure of Value until it returns true; whether it did.
template <class TTest>
bool AnyStructure(const TSingleEntry* Value, TTest&& Test) {
  if (Value == nullptr) return false;
  if (Value->FFieldType != ftv::Structure && Value->FFieldType != ftv::ChemStructure) return false;
  const auto usable = [](const TDrawMolecule* m) { return m != nullptr && m->FAtom->NAtoms() > 0; };
  if (Value->FFieldType == ftv::Structure || Value->FArraySize == 0)
    return usable(Value->FMolecule.get()) && Test(*Value->FMolecule);
  const size_t rows = std::min<size_t>(Value->FNRow, Value->FRowMolecules.size());
  for (size_t r = 0; r < rows; ++r) {
    TDrawMolecule* m = Value->FRowMolecules[r].get();
    if (usable(m) && Test(*m)) return true;
  }
  return false;
}
