// The atom lists of atom-assigned values: renumbered when a structure's atoms are renumbered, read
// and replaced row by row. An NMR multiplets value keeps its lists inside its stored multiplet list.

#include <vector>

#include "platform/rtl/streams.h"
#include "records/singleentry.h"
#include "spectra/multiplets.h"

namespace {

bool IsStringType(int32_t type) {
  return type == ftv::ANSIString || type == ftv::FileLink;
}

// Atom a becomes map[a] when the map has it, else 0; numbers below 1 leave the list.
void Renumber(TListar& atoms, const TListar& map) {
  std::vector<uint16_t> kept;
  for (uint32_t i = 1; i <= atoms.MaxIndex(); ++i) {
    const uint16_t a = atoms.GetData(i);
    const uint16_t mapped = a >= 1 && a <= map.MaxIndex() ? map.GetData(a) : 0;
    if (mapped >= 1) kept.push_back(mapped);
  }
  atoms.ReDim(static_cast<uint32_t>(kept.size()));
  for (uint32_t i = 0; i < kept.size(); ++i) atoms.PutData(i + 1, kept[i]);
}

}  // namespace

// Calls visit with every atom list of the value (nil ones skipped).
template <class Visit>
void TSingleEntry::ForEachAtomList(Visit&& visit) const {
  if (FAAss) visit(*FAAss);
  for (const auto& atoms : FRowAtoms)
    if (atoms) visit(*atoms);
  if (FStrings && IsStringType(FFieldType) && IsArrayValue())
    for (int32_t k = 0; k < FStrings->Count(); ++k)
      if (auto* atoms = FStrings->Objects(k).As<TListar>()) visit(*atoms);
}

void TSingleEntry::EnumerateAssignment(const TListar* AEnumerator) {
  if (AEnumerator == nullptr) return;
  if (FFieldType == ftv::NMRMultiplets) {
    RewriteMultiplets(
        [AEnumerator](TStream& stream) { return RemapMultipletStreamAtoms(stream, *AEnumerator); });
    return;
  }
  if (!FIsAtomAssigned) return;
  ForEachAtomList([AEnumerator](TListar& atoms) { Renumber(atoms, *AEnumerator); });
}

TRowAssignment TSingleEntry::ReturnAssignment(int32_t RowNo) const {
  if (RowNo < 1) return {};
  if (FFieldType == ftv::NMRMultiplets) {
    if (!FBlock || FL[0] <= 0 || static_cast<size_t>(FL[0]) > FBlock->size()) return {};
    TMemoryStream stream;
    stream.WriteBuffer(FBlock->data(), FL[0]);
    stream.SetPosition(0);
    try {
      return TRowAssignment(GetMultipletStreamAssignment(stream, RowNo));
    } catch (...) {
      return {};
    }
  }
  if (!FIsAtomAssigned) return {};
  const auto row = static_cast<uint32_t>(RowNo);
  if (!IsArrayValue()) return row == 1 ? TRowAssignment(FAAss.get()) : TRowAssignment();
  if (row > FNRow) return {};
  if (IsStringType(FFieldType)) {
    // The list rides on the row's first string; a row has two strings a cell in a range.
    const int32_t first = (RowNo - 1) * FArraySize * (FIsRange ? 2 : 1);
    if (!FStrings || first >= FStrings->Count()) return {};
    return TRowAssignment(FStrings->Objects(first).As<TListar>());
  }
  return row <= FRowAtoms.size() ? TRowAssignment(FRowAtoms[row - 1].get()) : TRowAssignment();
}

void TSingleEntry::SetAssignment(int32_t RowNo, const TListar* NewAssignment) {
  const auto copy = [NewAssignment] {
    auto atoms = std::make_unique<TListar>(0);
    if (NewAssignment != nullptr) atoms->Assign(*NewAssignment);
    return atoms;
  };
  if (FFieldType == ftv::NMRMultiplets) {
    RewriteMultiplets(
        [&](TStream& stream) { return SetMultipletStreamAssignment(stream, RowNo, NewAssignment); });
    return;
  }
  if (RowNo < 1 || !FIsAtomAssigned) return;
  const auto row = static_cast<uint32_t>(RowNo);
  if (!IsArrayValue()) {
    if (row == 1 && FAAss) FAAss = copy();
    return;
  }
  if (row > FNRow) return;
  if (IsStringType(FFieldType)) {
    const int32_t first = (RowNo - 1) * FArraySize * (FIsRange ? 2 : 1);
    if (!FStrings || first >= FStrings->Count()) return;
    TObject* old = FStrings->Objects(first).Object();
    FStrings->SetObjects(first, copy().release());
    delete old;
    return;
  }
  if (row <= FRowAtoms.size() && FRowAtoms[row - 1]) FRowAtoms[row - 1] = copy();
}
