// Building the code tree from structures with atom-assigned values, and the codes of given atoms.

#include <algorithm>
#include <memory>

#include "analysis/codetreebuilder.h"
#include "analysis/spheres.h"
#include "analysis/spheresio.h"
#include "core/int32list.h"
#include "core/undef.h"
#include "drawing/editedmolecule.h"
#include "platform/rtl/pascalfile.h"

// What one building run shares between its structures. EM is only referenced and must outlive the
// state; the other members are owned here, so the working lists are reused from one structure to
// the next.
struct TSpheresCodes::TBuildState {
  explicit TBuildState(TEditedMolecule& em) : EM(em) {}
  TEditedMolecule& EM;
  TSphereStructure Work;
  TListar Spheres{1};
  File StructFile;
  bool StructOpen = false;
  std::unique_ptr<TCodeTreeBuilder> Builder;  // nullptr: records are inserted one by one
};

// Each entry goes through the same steps: atoms, sphere codes, path, charge shift, then the tree.
// Entries that cannot be used are skipped singly and do not stop the rest. Prepare changes the
// molecule in place, so its hydrogens are still there when this returns.
void TSpheresCodes::AddStructure(TBuildState& State, const std::vector<TAtomPropertyEntry>& Entries,
                                 int32_t NProp, std::vector<uint8_t>* Depths, std::vector<int32_t>* Codes) {
  TEditedMolecule& em = State.EM;
  if (em.FAtom->NAtoms() == 0 || (FHasValues && NProp <= 0)) return;
  State.Work.Prepare(em, FIsotopeFlag, FTotalChargeFlag);
  const int n = State.Work.AtomCount();
  // NProp comes from the caller and may exceed the vector, so the smaller number limits the loop.
  // Without values there is one entry for each atom that was there before hydrogens were added.
  const int entries = FHasValues ? std::min<int32_t>(NProp, static_cast<int32_t>(Entries.size())) : n;
  const int count = FHasValues ? FAtomCount : 1;
  std::array<uint16_t, MaxGroupAtoms> atoms{};
  std::array<TAtomSphereCodes, MaxGroupAtoms> codes;
  for (int q = 0; q < entries; ++q) {
    float value = UndefReal;
    if (FHasValues) {
      const TAtomPropertyEntry& entry = Entries[static_cast<size_t>(q)];
      if (IsUndefReal(entry.Value)) continue;
      value = entry.Value;
      std::copy_n(entry.Atoms, count, atoms.begin());
    } else {
      atoms[0] = static_cast<uint16_t>(q + 1);
    }
    // This check also covers GroupPath, whose only false result is for an atom outside 1 .. n;
    // that is why its return value is not looked at below.
    if (!std::all_of(atoms.begin(), atoms.begin() + count, [n](uint16_t a) { return a >= 1 && a <= n; }))
      continue;
    for (int k = 0; k < count; ++k)
      codes[static_cast<size_t>(k)] = State.Work.AtomCodes(atoms[static_cast<size_t>(k)], FMaxFileSphere);
    // The spheres around the first atom must be ready before the tree is touched, because
    // WriteFragment reads them when a record needs its fragment.
    if (FHasStructure) em.MakeSpheres(atoms[0], FMaxFileSphere, State.Spheres);
    TSpherePath path;
    if (count == 1)
      path = TSphereStructure::AtomPath(codes[0]);
    else
      State.Work.GroupPath(std::span(atoms.data(), static_cast<size_t>(count)),
                           std::span(codes.data(), static_cast<size_t>(count)), path);
    State.Work.ShiftPath(path);
    // The reports are indexed by entry, not by atom number: with maximal sphere 3, code k = 1 of
    // entry q = 2 lands at 2 * 3 + 1 = 7. Skipped entries leave their cells as the caller set
    // them.
    if (count == 1 && Depths && Codes && static_cast<size_t>(q) < Depths->size()) {
      (*Depths)[static_cast<size_t>(q)] = static_cast<uint8_t>(path.Length);
      for (int k = 0; k < path.Length; ++k) {
        const size_t at = static_cast<size_t>(q) * FMaxFileSphere + static_cast<size_t>(k);
        if (at < Codes->size()) (*Codes)[at] = path.Codes[static_cast<size_t>(k)];
      }
    }
    if (path.Length <= 0) continue;
    File* structFile = State.StructOpen ? &State.StructFile : nullptr;
    // The builder gets a callback in place of a finished address, so the fragment is written for
    // the level it asks for. With no structure file open the address is UndefInteger.
    if (State.Builder) {
      State.Builder->AddPath(value, path.Length, path.Codes.data(), [&](int level) {
        return structFile ? WriteFragment(*structFile, em, State.Spheres, level, atoms[0]) : UndefInteger;
      });
    } else {
      AnalizeCode(value, path.Length, path.Codes.data(), em, structFile, State.Spheres, atoms[0]);
    }
  }
}

namespace {

// Opens the structure file and the tree for building; closes the file and lays the tree out again
// when building ends, however it ends.
class TBuildSession {
 public:
  // The builder is handed over only when it could load the tree. Otherwise FBuilder stays null and
  // AddStructure falls back to AnalizeCode, which works on the records directly and needs
  // expansion enabled to add new ones.
  TBuildSession(TSpheresCodes& tree, std::unique_ptr<TCodeTreeBuilder>& builder)
      : FTree(tree), FBuilder(builder) {
    FTree.SetExpandEnabled(true);
    auto b = std::make_unique<TCodeTreeBuilder>();
    if (b->Load(FTree)) FBuilder = std::move(b);
  }
  // Until Store runs, paths added through the builder are not in the tree's records, so nothing
  // may save the tree while a session is alive.
  ~TBuildSession() {
    if (FBuilder) FBuilder->Store(FTree);
    FTree.SetExpandEnabled(false);
  }
  TBuildSession(const TBuildSession&) = delete;
  TBuildSession& operator=(const TBuildSession&) = delete;

 private:
  TSpheresCodes& FTree;
  std::unique_ptr<TCodeTreeBuilder>& FBuilder;
};

}  // namespace

bool TSpheresCodes::CreateIndeces(const TGetStructure& StrReadProcedure, TEditedMolecule* EM,
                                  const TDisplayRecCancelEvent& OnProgress) {
  FIsCancelled = false;
  if (!StrReadProcedure || !EM) return false;
  bool ok = true;
  {
    TBuildState state(*EM);
    // Declared after state and therefore destroyed before it, while the builder that the session
    // refers to still exists.
    TBuildSession session(*this, state.Builder);
    try {
      if (FHasStructure && !FFileName.empty()) {
        OpenStructureFile(state.StructFile, StructureFileName(), true);
        // Set only once the file is open, so a failed opening leaves the flag false.
        state.StructOpen = true;
      }
      std::vector<TAtomPropertyEntry> entries(MaxPropertyEntries);
      int32_t total = 100;
      for (int32_t k = 1;; ++k) {
        int32_t nProp = 0;
        const int32_t remaining = StrReadProcedure(*EM, entries, nProp, FAtomCount);
        if (k == 1 && OnProgress) {
          OnProgress(this, remaining, 1, FIsCancelled);
          total = remaining;
        }
        AddStructure(state, entries, nProp, nullptr, nullptr);
        if (OnProgress) OnProgress(this, total, k, FIsCancelled);
        // Tested after AddStructure, so the structure delivered with 0 remaining is still added.
        // Cancelling also ends the loop normally: ok stays true and what was built so far is
        // saved.
        if (remaining == 0 || FIsCancelled) break;
      }
      if (state.StructOpen) {
        state.StructOpen = false;
        CloseFile(state.StructFile);
      }
    } catch (const std::exception&) {
      ok = false;
    }
  }
  // Stands outside the block above because the session's destructor must first put the built tree
  // back into the records. A tree without a file name is left in memory only.
  if (ok && !FFileName.empty()) ok = SaveModified();
  return ok;
}

bool TSpheresCodes::CreateIndecesForStructure(const TSimpleMolecule& Structure, TEditedMolecule* EM,
                                              std::vector<uint8_t>& Depths, std::vector<int32_t>& Codes,
                                              const std::vector<TAtomPropertyEntry>& Entries, int32_t NProp) {
  // Codes must have room for the maximal sphere's codes of every atom: 6 atoms with maximal sphere
  // 3 need 18 elements. On failure here neither vector is changed.
  if (!EM || Codes.size() < size_t{Structure.FAtom->NAtoms()} * FMaxFileSphere) return false;
  std::fill(Depths.begin(), Depths.end(), 0);
  std::fill(Codes.begin(), Codes.end(), 0);
  TBuildState state(*EM);
  // Lives until the function returns, so the records are complete when the caller comes to save
  // them, also after an exception.
  TBuildSession session(*this, state.Builder);
  try {
    if (FHasStructure && !FFileName.empty()) {
      OpenStructureFile(state.StructFile, StructureFileName(), true);
      state.StructOpen = true;
    }
    // Prepare will add atoms and alter bonds, so it works on this copy and Structure stays as it
    // was.
    EM->MoleculeCopy(&Structure);
    AddStructure(state, Entries, NProp, &Depths, &Codes);
    if (state.StructOpen) {
      state.StructOpen = false;
      CloseFile(state.StructFile);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TSpheresCodes::ReturnCodesForStructure(const TSimpleMolecule* Structure, const TInt32List* AtomList,
                                            TInt32List* AtomCodes) const {
  // A list that does not divide into whole groups is refused before Clear, which leaves AtomCodes
  // with its earlier content.
  if (!Structure || !AtomList || !AtomCodes || AtomList->Count() == 0 || AtomList->Count() % FAtomCount != 0)
    return;
  AtomCodes->Clear();
  try {
    TEditedMolecule em;
    em.MoleculeCopy(Structure);
    if (em.FAtom->NAtoms() == 0) return;
    TSphereStructure work;
    work.Prepare(em, FIsotopeFlag, FTotalChargeFlag);
    // The extra column makes room for a group's distance word in front of its sphere codes. For
    // single atoms the last column is 0. With maximal sphere 3 and atom count 2, a list of 6 atoms
    // gives 3 groups of 4 integers, 12 in all.
    const int n = work.AtomCount(), count = FAtomCount, width = FMaxFileSphere + 1;
    std::array<uint16_t, MaxGroupAtoms> atoms{};
    std::array<TAtomSphereCodes, MaxGroupAtoms> codes;
    for (int32_t g = 0; g < AtomList->Count() / count; ++g) {
      TSpherePath path;
      bool valid = true;
      for (int k = 0; k < count; ++k) {
        const int32_t a = AtomList->getAsLongint(g * count + k);
        valid = valid && a >= 1 && a <= n;
        // After the first bad number the rest of the group is set to 0 and no codes are computed
        // for it.
        atoms[static_cast<size_t>(k)] = valid ? static_cast<uint16_t>(a) : 0;
      }
      if (valid) {
        for (int k = 0; k < count; ++k)
          codes[static_cast<size_t>(k)] = work.AtomCodes(atoms[static_cast<size_t>(k)], FMaxFileSphere);
        if (count == 1)
          path = TSphereStructure::AtomPath(codes[0]);
        else
          work.GroupPath(std::span(atoms.data(), static_cast<size_t>(count)),
                         std::span(codes.data(), static_cast<size_t>(count)), path);
        work.ShiftPath(path);
      }
      // A group with a bad atom has length 0 and still writes a full row of zeros, so the row of
      // group g starts at g * width whatever came before it.
      const int length = std::min(path.Length, width);
      for (int k = 0; k < width; ++k) AtomCodes->Add(k < length ? path.Codes[static_cast<size_t>(k)] : 0);
    }
  } catch (const std::exception&) {
    // The codes added so far stay.
  }
}
