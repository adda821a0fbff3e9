// Filling one record from another whose field list may differ: a new record through a field match,
// or a stored record merged with the non-empty values of a new one, atom assignments carried over
// by substructure matching.
#include <algorithm>
#include <array>
#include <vector>

#include "core/int32list.h"
#include "core/virtarray.h"
#include "drawing/drawmolecule.h"
#include "drawing/editedmolecule.h"
#include "records/fullentrycontent.h"
#include "schema/fielddef.h"

namespace {

// The source position of each destination position into Source (DestinationCount items): the
// first k with Match[k] = i, -1 for none.
void FillSourcePositions(const TInt32List& Match, int32_t DestinationCount, int32_t SourceCount,
                         int32_t* Source) {
  std::fill_n(Source, std::max(DestinationCount, 0), -1);
  for (int32_t k = 0; k < std::min(Match.Count(), SourceCount); ++k) {
    const int32_t i = Match.getAsLongint(k);
    if (i >= 0 && i < DestinationCount && Source[i] < 0) Source[i] = k;
  }
}

std::vector<int32_t> SourcePositions(const TInt32List& Match, int32_t DestinationCount, int32_t SourceCount) {
  std::vector<int32_t> source(static_cast<size_t>(std::max(DestinationCount, 0)));
  FillSourcePositions(Match, DestinationCount, SourceCount, source.data());
  return source;
}

AnsiString FieldName(const TSingleEntry* E) {
  return E != nullptr && E->FSingleField ? E->FSingleField->FieldName : "";
}

bool HasAssignments(const TFullEntryContent& C) {
  for (int32_t i = 0; i < C.Count(); ++i) {
    const TSingleEntry* E = C.EntryContent(static_cast<uint32_t>(i));
    if (E != nullptr && E->FIsAtomAssigned && !E->IsEmpty()) return true;
  }
  return false;
}

TDrawMolecule* StructureOf(const TFullEntryContent& C) {
  TSingleEntry* E = C.Count() > 0 ? C.EntryContent(0) : nullptr;
  return E != nullptr ? E->FMolecule.get() : nullptr;
}

uint32_t AtomCount(const TSimpleMolecule* M) {
  return M != nullptr && M->FAtom ? M->FAtom->NAtoms() : 0;
}

// Source atom to destination atom (0 none) by a substructure match of the source structure in the
// destination structure. Source atoms that stand for hydrogens the destination holds only
// implicitly become explicit hydrogens of the destination.
void MapAtoms(TDrawMolecule* Source, TDrawMolecule* Destination, TListar& Map) {
  const uint32_t count = AtomCount(Source);
  Map.ReDim(count);
  for (uint32_t i = 1; i <= count; ++i) Map.PutData(i, 0);
  if (count == 0 || Destination == nullptr) return;
  TEditedMolecule query;
  const int prepared = query.PrepareQuery(Source, true);
  if (prepared == -1 || prepared == -3 || !query.FragmentSearch(*Destination, nullptr)) return;
  Destination->DefineConn();
  bool added = false;
  for (uint32_t i = 1; i <= count; ++i) {
    const int m = query.GetQSMatch(static_cast<int>(i));
    if (m > 0) {
      Map.PutData(i, static_cast<uint16_t>(m));
      continue;
    }
    if (m >= 0 || Map.GetData(i) != 0) continue;
    // The source atoms standing for hydrogens of destination atom |m|, at most 20.
    const auto carrier = static_cast<uint32_t>(-m);
    std::vector<uint32_t> atoms{i};
    for (uint32_t p = i + 1; p <= count && atoms.size() < 20; ++p)
      if (query.GetQSMatch(static_cast<int>(p)) == m) atoms.push_back(p);
    std::vector<uint16_t> hydrogens;
    const TAtomArray& a = *Destination->FAtom;
    for (int k = 1; k <= a.NB(carrier); ++k)
      if (const uint16_t n = a.AC(carrier, k); n >= 1 && n <= a.NAtoms() && a.NA(n) == 1)
        hydrogens.push_back(n);
    for (size_t h = 0; h < atoms.size(); ++h) {
      if (h < hydrogens.size()) {
        Map.PutData(atoms[h], hydrogens[h]);
      } else if (Destination->AddDefaultHydrogen(static_cast<int>(carrier), false)) {
        Map.PutData(atoms[h], static_cast<uint16_t>(Destination->FAtom->NAtoms()));
        added = true;
      }
    }
  }
  if (added) {
    Destination->DefineConn();
    Destination->DetermineFormula();
    Destination->AllAboutCycles();
  }
}

}  // namespace

bool TFullEntryContent::CopyContent(TFullEntryContent* Source, const TInt32List* Match,
                                    const TErrorNotify& ErrorNotify) {
  static const AnsiString NoDefault;
  if (Source == nullptr || Match == nullptr) return false;
  if (Source == this) {
    for (const auto& E : FEntries)
      if (E->FSingleField != nullptr && (E->FSingleField->TypeFlag & tfAutoIncrement) != 0)
        E->EntryZero(true, "");
    return true;
  }
  // A copy of many records asks for the positions per record: those of ordinary records stay on the
  // stack.
  std::array<int32_t, 64> few;
  std::vector<int32_t> many;
  if (static_cast<size_t>(Count()) > few.size()) many.resize(static_cast<size_t>(Count()));
  int32_t* sources = many.empty() ? few.data() : many.data();
  FillSourcePositions(*Match, Count(), Source->Count(), sources);
  bool result = true;
  for (int32_t i = 0; i < Count(); ++i) {
    TSingleEntry& E = *FEntries[static_cast<size_t>(i)];
    const TSingleBase* field = E.FSingleField;
    const bool incremented = field != nullptr && (field->TypeFlag & tfAutoIncrement) != 0;
    const AnsiString& defaultValue = field != nullptr ? field->DefaultValue : NoDefault;
    const int32_t k = sources[static_cast<size_t>(i)];
    if (incremented || k < 0) {
      E.EntryZero(incremented, defaultValue);
      continue;
    }
    TSingleEntry* from = Source->EntryContent(static_cast<uint32_t>(k));
    if (!E.ReadDataFrom(from, false, defaultValue) && ErrorNotify) {
      ErrorNotify(FieldName(from), FieldName(&E));
      result = false;
    }
  }
  return result;
}

bool TFullEntryContent::SafeCopyContent(TFullEntryContent* Source, const TInt32List* Match,
                                        const TErrorNotify& ErrorNotify) {
  if (Source == nullptr || Match == nullptr) return false;
  if (Source == this) return true;
  const bool sourceAssigned = HasAssignments(*Source);
  const bool destinationAssigned = HasAssignments(*this);
  TListar map(0);
  if (sourceAssigned && destinationAssigned) MapAtoms(StructureOf(*Source), StructureOf(*this), map);

  const std::vector<int32_t> sources = SourcePositions(*Match, Count(), Source->Count());
  bool result = true;
  for (int32_t i = 0; i < Count(); ++i) {
    const int32_t k = sources[static_cast<size_t>(i)];
    if (k < 0) continue;
    TSingleEntry& D = *FEntries[static_cast<size_t>(i)];
    TSingleEntry* S = Source->EntryContent(static_cast<uint32_t>(k));
    if (S == nullptr) continue;
    bool success = true;
    if (i == 0) {
      if (D.IsEmpty() || (sourceAssigned && !destinationAssigned && !S->IsEmpty()))
        success = D.ReadDataFrom(S, false, "");
    } else if (S->FIsAtomAssigned && destinationAssigned) {
      if (!S->IsEmpty()) {
        success = D.ReadDataFrom(S, false, "");
        if (success) D.EnumerateAssignment(&map);
      }
    } else if (!S->IsEmpty()) {
      success = D.ReadDataFrom(S, false, "");
    }
    if (!success && ErrorNotify) {
      ErrorNotify(FieldName(S), FieldName(&D));
      result = false;
    }
  }
  return result;
}
