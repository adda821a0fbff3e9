// The edited molecule as a prepared substructure query: the search itself is the matcher's; the
// molecule holds the query as it is matched and hands its options to the matcher.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "drawing/editedmolecule.h"
#include "drawing/matcher.h"

// Creates the matcher on first use and copies the settings into it on each call. The setters
// change only this molecule's fields, so a method that searches must call this first or the
// matcher would work with old settings.
void TEditedMolecule::SyncMatcher() {
  if (!FMatcher) FMatcher = std::make_unique<TSubstructureMatcher>();
  TSubstructureMatcher& m = *FMatcher;
  m.TakeOptions(*this);
  m.ignoreStereo = FIgnoreStereo;
  m.CompareHard = FCompareHard;
  m.FormulaFilterDone = FFormulaFilterDone;
  m.FRejectAnyInStructure = FRejectAnyInStructure;
  m.IncludedList = FIncludedList;
  m.fSaveRadicals = fSaveRadicals;
}

// Lets the matcher build the query from SMol, then replaces this molecule's own atoms and bonds
// with a copy of it. From then on the atom and bond numbers here are those of the prepared query,
// not of SMol.
int TEditedMolecule::PrepareQuery(TSimpleMolecule* SMol, bool calculateIndeces) {
  // The copies below bring no options: this molecule keeps its own.
  const bool o10 = FIOPT10, o11 = FIOPT11;
  const TOption12Flags o12 = FIOPT12;
  const TOption13Flags o13 = FIOPT13;
  const auto restoreOptions = [&] {
    FIOPT10 = o10;
    FIOPT11 = o11;
    FIOPT12 = o12;
    FIOPT13 = o13;
  };
  // FIsQuery is on only while the codes are computed. The options are put back straight away
  // because SyncMatcher hands them to the matcher next.
  if (calculateIndeces && SMol && SMol->FAtom->NAtoms() > 0) {
    // SMol's own screens and codes, in query mode.
    FIsQuery = true;
    CalculateAllIndeces(*SMol);
    FIsQuery = false;
    restoreOptions();
  }
  SyncMatcher();
  const int status = FMatcher->PrepareQuery(SMol);
  const TSimpleMolecule* query = FMatcher->Query();
  // Without a query there is nothing to copy, so the matcher's status is returned before the
  // molecule is replaced.
  if (query == nullptr) return status;
  // The screens come from SMol and not from the matcher's query, so they are held here and written
  // after MoleculeCopy.
  uint32_t screens[5];
  for (int k = 1; k <= 5; ++k) screens[k - 1] = SMol->Screens(k);
  MoleculeCopy(query);
  restoreOptions();
  for (int k = 1; k <= 5; ++k) SetScreens(k, screens[k - 1]);
  FIsQuery = false;
  return status;
}

bool TEditedMolecule::IsQueryPrepare() const {
  return FMatcher && FMatcher->IsQueryPrepare();
}

// May create the matcher without settings; the next SyncMatcher call supplies them.
void TEditedMolecule::SetIsQueryPrepare(bool v) {
  if (!FMatcher) FMatcher = std::make_unique<TSubstructureMatcher>();
  FMatcher->SetIsQueryPrepare(v);
}

// Without a matcher nothing has been prepared and the answer is false. Otherwise settings changed
// since the last call are passed on before the search.
bool TEditedMolecule::FragmentSearch(TSimpleMolecule& Molecule1, TVirtArray* BondLabel) {
  if (!FMatcher) return false;
  SyncMatcher();
  return FMatcher->FragmentSearch(Molecule1, BondLabel);
}

void TEditedMolecule::FindAllInsertions(TSimpleMolecule& Molecule1, std::vector<TEmbedding>& All,
                                        const TNoticeAssignEvent& NoteEvent, bool removeEquivalent) {
  // Clearing comes first, so a caller never sees embeddings of an earlier search, even when no
  // matcher exists.
  All.clear();
  if (!FMatcher) return;
  SyncMatcher();
  FMatcher->FindAllInsertions(Molecule1, All, removeEquivalent, NoteEvent);
}

int TEditedMolecule::GetQSMatch(int Index) const {
  return FMatcher ? FMatcher->GetQSMatch(Index) : -1;
}

int TEditedMolecule::GetAtomEnumeration(int Index) const {
  return FMatcher ? FMatcher->GetAtomEnumeration(Index) : -1;
}

int TEditedMolecule::GetBQMatch(int Index) const {
  return FMatcher ? FMatcher->GetBQMatch(Index) : -1;
}

// The fallback here is 0, the value for no atom, while the match and enumeration getters above use
// -1.
int TEditedMolecule::GetRadicalMatch(int Index) const {
  return FMatcher ? FMatcher->GetRadicalMatch(Index) : 0;
}

int TEditedMolecule::GetAtomConnectedWithRadical(int Index) const {
  return FMatcher ? FMatcher->RadicalCarrier(Index) : 0;
}

void TEditedMolecule::GetConnectedAtomBond(int RNumber, TSimpleMolecule& SMol, std::vector<int32_t>& Bonds,
                                           std::vector<int32_t>& Atoms, bool& HasHydrogen) const {
  if (FMatcher) {
    FMatcher->GetConnectedAtomBond(RNumber, SMol, Bonds, Atoms, HasHydrogen);
    return;
  }
  // Without a matcher the vectors keep their sizes and are filled with zeros; HasHydrogen keeps
  // the value the caller passed in.
  std::fill(Bonds.begin(), Bonds.end(), 0);
  std::fill(Atoms.begin(), Atoms.end(), 0);
}

// The pointer leads into the matcher, which this molecule owns, so the caller must not free it or
// use it after the molecule is gone. It is null while no matcher exists; the next two methods
// follow the same rule.
const std::vector<uint16_t>* TEditedMolecule::QueryAQTested() const {
  return FMatcher ? &FMatcher->QueryAtomMatch() : nullptr;
}

const std::vector<uint16_t>* TEditedMolecule::QueryBQTested() const {
  return FMatcher ? &FMatcher->QueryBondMatch() : nullptr;
}

const std::vector<uint16_t>* TEditedMolecule::StructureMatch() const {
  return FMatcher ? &FMatcher->StructureAtomMatch() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Fragment sets

namespace {

// Works on a copy because SM is const. The list holds bare pointers to the new fragments, and out
// takes over their ownership.
void SplitFragments(const TSimpleMolecule& SM, std::vector<std::unique_ptr<TSimpleMolecule>>& out) {
  TSimpleMolecule work;
  work.MoleculeCopy(&SM);
  work.DefineConn();
  TList list;
  work.CreateFragmentList(&list);
  for (int32_t i = 0; i < list.Count(); ++i) out.emplace_back(static_cast<TSimpleMolecule*>(list.Items(i)));
}

// The hydrogens the matcher reads from a structure atom once its hydrogen atoms are gone: the
// valence left after bonds, charge and radical.
int ValenceHydrogens(const TAtomArray& A, uint32_t i) {
  return std::max(0, A.NV(i) - A.CurrValence(i) - std::abs(A.NC(i)) - (A.RL(i) & 3));
}

// Deletes the fragment's hydrogen atoms as the query's were deleted, keeping every carrier's count
// of hydrogens: where the valence left after the deletion does not hold them all (an ammonium read
// with its hydrogens as atoms keeps the neutral valence), it is raised to hold them.
void RemoveHydrogensKeepingCounts(TSimpleMolecule& F) {
  // The totals must be taken before RemoveHydrogen runs, while the hydrogen atoms can still be
  // counted as neighbours. They are indexed by the old atom numbers.
  const TAtomArray& A = *F.FAtom;
  const uint32_t n = A.NAtoms();
  std::vector<int> total(n + 1, 0);
  for (uint32_t i = 1; i <= n; ++i) {
    total[i] = ValenceHydrogens(A, i);
    for (int k = 1; k <= A.NB(i); ++k)
      if (A.NA(A.AC(i, k)) == 1) ++total[i];
  }
  TLongListar numbers(1);
  TEditedMolecule::RemoveHydrogen(F, nullptr, &numbers, true);
  TAtomArray& kept = *F.FAtom;
  for (uint32_t i = 1; i <= n && i <= numbers.MaxIndex(); ++i) {
    const int32_t j = numbers.Data(i);
    // Removed hydrogens map to negative numbers and are skipped; only atoms that remain can have
    // their valence corrected.
    if (j <= 0 || static_cast<uint32_t>(j) > kept.NAtoms()) continue;
    // Take an atom with NV 3, charge +1 and four hydrogen neighbours: its total is 4. With those
    // gone and no bonds left, 3 - 0 - 1 gives 2, so 2 are missing and NV becomes 5, which yields 4
    // again.
    const int missing = total[i] - ValenceHydrogens(kept, static_cast<uint32_t>(j));
    if (missing > 0) kept.SetNV(static_cast<uint32_t>(j), static_cast<uint8_t>(kept.NV(j) + missing));
  }
}

}  // namespace

void TEditedMolecule::PrepareQueryList(std::vector<std::unique_ptr<TEditedMolecule>>& EMList,
                                       const TSimpleMolecule& SM) {
  EMList.clear();
  std::vector<std::unique_ptr<TSimpleMolecule>> frags;
  SplitFragments(SM, frags);
  for (auto& f : frags) {
    auto q = std::make_unique<TEditedMolecule>();
    // The options are set before PrepareQuery, which keeps them through its copying and gives them
    // to the matcher.
    q->fSaveRadicals = true;
    q->FIOPT10 = true;
    q->FIOPT11 = true;
    q->FIOPT13 = sb_EqualDouble;
    q->FIOPT12 = ss_Ignore;
    q->PrepareQuery(f.get(), true);
    EMList.push_back(std::move(q));
  }
}

// Each query takes the first free fragment that fits. As the two counts are equal, placing every
// query also uses up every fragment.
bool TEditedMolecule::MatchFragmentSet(std::vector<std::unique_ptr<TEditedMolecule>>& EMList,
                                       const TSimpleMolecule& SM) {
  std::vector<std::unique_ptr<TSimpleMolecule>> frags;
  SplitFragments(SM, frags);
  if (frags.size() != EMList.size()) return false;
  // The prepared queries have their explicit hydrogens folded into counts, so the fragments need
  // the same treatment before atom and bond counts can be compared.
  for (auto& f : frags) RemoveHydrogensKeepingCounts(*f);
  std::vector<bool> taken(frags.size(), false);
  for (auto& q : EMList) {
    if (!q->FMatcher || !q->FMatcher->Query()) return false;
    const bool keepIgnore = q->FIgnoreStereo;
    // FragmentSearch passes this flag to the matcher on each call, so setting it here is enough.
    // It is restored before the failure return below as well.
    q->FIgnoreStereo = true;
    bool placed = false;
    for (size_t i = 0; i < frags.size() && !placed; ++i) {
      if (taken[i]) continue;
      TSimpleMolecule& f = *frags[i];
      const uint32_t fa = f.FAtom->NAtoms(), qa = q->FAtom->NAtoms();
      // A single atom is compared directly by element and charge, without a search, and does not
      // fit a larger partner.
      if (fa == 1 || qa == 1) {
        placed = fa == 1 && qa == 1 && f.FAtom->NA(1) == q->FAtom->NA(1) && f.FAtom->NC(1) == q->FAtom->NC(1);
      } else if (fa == qa && f.FBond->NBonds() == q->FBond->NBonds()) {
        placed = q->FragmentSearch(f, nullptr);
      }
      if (placed) taken[i] = true;
    }
    q->FIgnoreStereo = keepIgnore;
    if (!placed) return false;
  }
  return true;
}
