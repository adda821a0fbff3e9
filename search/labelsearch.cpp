// The label search: candidate atoms gathered from the assigned rows, matched by the atom-property
// query molecule, and the hit traced back to its row.

#include "search/labelsearch.h"

#include <vector>

#include "analysis/propmol.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

namespace {

// The atoms of a row's list, in order.
std::vector<uint16_t> RowAtoms(const TSingleEntry& Source, int32_t Row) {
  // The list counts from 1, and a row without an assignment gives an empty vector, which Search
  // then passes over.
  std::vector<uint16_t> atoms;
  const TRowAssignment list = Source.ReturnAssignment(Row);
  for (uint32_t i = 1; list && i <= list->MaxIndex(); ++i) atoms.push_back(list->GetData(i));
  return atoms;
}

std::unique_ptr<TListar> MakeList(const std::vector<uint16_t>& Atoms) {
  auto list = std::make_unique<TListar>(static_cast<uint32_t>(Atoms.size()));
  for (size_t i = 0; i < Atoms.size(); ++i) list->PutData(static_cast<uint32_t>(i + 1), Atoms[i]);
  return list;
}

}  // namespace

TLabelSearch::TLabelSearch(const TSingleBase* SB) : TSearchObject(SB, TSearchKind::Label) {}

TLabelSearch::~TLabelSearch() = default;

// Each call builds a new property molecule and its own copy of the labels, so nothing of an
// earlier query remains. A null AtomList becomes an empty list, and with that ExecuteSearch finds
// nothing. A StereoCode outside 0 to 2 leaves FIOPT12 as the new molecule set it.
int32_t TLabelSearch::SetQuery(const TSimpleMolecule* QMol, bool IsCharge, bool IsIsotope, bool IsSemipolar,
                               bool IsConserveDistance, int32_t StereoCode, const TListar* AtomList) {
  FPropertyMolecule = std::make_unique<TPropertyMolecule>();
  FAtomList = std::make_unique<TListar>(AtomList != nullptr ? AtomList->MaxIndex() : 0);
  for (uint32_t i = 1; AtomList != nullptr && i <= AtomList->MaxIndex(); ++i)
    FAtomList->PutData(i, AtomList->GetData(i));
  TPropertyMolecule& m = *FPropertyMolecule;
  m.FIOPT10 = IsCharge;
  m.FIOPT11 = IsIsotope;
  m.FIsConserveDistance = IsConserveDistance;
  m.FIOPT13 = IsSemipolar ? sb_EqualDouble : sb_Unique;
  if (StereoCode == 0) m.FIOPT12 = ss_Exact;
  if (StereoCode == 1) m.FIOPT12 = ss_Ignore;
  if (StereoCode == 2) m.FIOPT12 = ss_Replace;
  return m.PrepareQuery(QMol, FAtomList.get());
}

// The searched value when it carries atom lists, else the value of its parent field.
const TSingleEntry* TLabelSearch::AssignmentSource(const TFullEntryContent& Data,
                                                   int32_t AFieldNumber) const {
  const TSingleEntry* own =
      AFieldNumber >= 0 ? Data.GetEntryContent(static_cast<uint32_t>(AFieldNumber)) : nullptr;
  if (own != nullptr && own->FIsAtomAssigned) return own;
  // The parent's value is not tested for atom lists here; if its rows have none, Search gathers no
  // candidates and reports a miss.
  if (FBase->ParentID > 0) return Data.ContentFromID(FBase->ParentID);
  return nullptr;
}

bool TLabelSearch::ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) {
  // The results are cleared before the first early return, so the accessors cannot show the
  // previous record's atom, row or value after a miss.
  RFactor = UndefReal;
  FAtomNumber = 0;
  FRowNumber = 0;
  FRealValue = UndefReal;
  FStringValue = AnsiString();
  if (!FPropertyMolecule || !FAtomList || FAtomList->MaxIndex() == 0) return false;
  const TSingleEntry* source = AssignmentSource(Data, AFieldNumber);
  if (source == nullptr) return false;
  // An exception during the match counts as a miss for this record; atom and row are cleared again
  // because Search may already have set them.
  try {
    return Search(Data, *source);
  } catch (...) {
    FAtomNumber = 0;
    FRowNumber = 0;
    return false;
  }
}

bool TLabelSearch::Search(TFullEntryContent& Data, const TSingleEntry& Source) {
  TSingleEntry* main = Data.GetEntryContent(0);
  if (main == nullptr || !main->FMolecule) return false;
  const uint32_t labels = FAtomList->MaxIndex();
  const int32_t rows = Source.IsArrayValue() ? Source.NRow() : 1;
  // The candidate atoms row after row, and the row each came from.
  std::vector<uint16_t> candidates;
  std::vector<int32_t> rowOf;
  // Both vectors grow in step. With two labels and rows 1 {3, 5}, 2 {7} and 3 {5, 3}, row 2 is
  // dropped, candidates becomes 3 5 5 3 and rowOf 1 1 3 3.
  for (int32_t r = 1; r <= rows; ++r) {
    if (Source.IsCellEmpty(r, 1)) continue;
    const std::vector<uint16_t> atoms = RowAtoms(Source, r);
    // With one label every atom of a row is a candidate by itself, however many atoms the row
    // names.
    if (labels == 1) {
      for (const uint16_t a : atoms)
        if (a != 0) {
          candidates.push_back(a);
          rowOf.push_back(r);
        }
      continue;
    }
    // Several labels: only rows of as many atoms, none of them 0, can hold the match.
    if (atoms.size() != labels) continue;
    bool named = true;
    for (const uint16_t a : atoms) named = named && a != 0;
    if (!named) continue;
    candidates.insert(candidates.end(), atoms.begin(), atoms.end());
    rowOf.insert(rowOf.end(), atoms.size(), r);
  }
  if (candidates.empty()) return false;
  const std::unique_ptr<TListar> list = MakeList(candidates);
  TSimpleMolecule& structure = *main->FMolecule;
  if (labels == 1) {
    const int a = FPropertyMolecule->SingleAtomPropertySearch(structure, list.get());
    if (a <= 0) return false;
    FAtomNumber = a;
    // When several rows name the matched atom, the first of them is reported.
    for (size_t k = 0; k < candidates.size() && FRowNumber == 0; ++k)
      if (candidates[k] == a) FRowNumber = rowOf[k];
  } else {
    const std::unique_ptr<TListar> matched =
        FPropertyMolecule->MultiAtomPropertySearch(structure, list.get());
    if (!matched) return false;
    // Each accepted row filled exactly labels places, so this stride lands on the start of a row's
    // block. Atoms are compared in order: a match of 5 3 in the example above skips the block 3 5
    // and reports row 3.
    for (size_t k = 0; k < candidates.size() && FRowNumber == 0; k += labels) {
      bool equal = true;
      for (uint32_t i = 0; i < labels; ++i) equal = equal && candidates[k + i] == matched->GetData(i + 1);
      if (equal) FRowNumber = rowOf[k];
    }
  }
  // A match that equals no row's block is still a hit; it keeps row 0 and the undefined value.
  if (FRowNumber > 0) Source.GetPropValue(FRowNumber, 1, FStringValue, FRealValue);
  return true;
}
