// The keys that the writer leaves in every structure it stores and that identity searches rely on:
// the molecule's InChIKey (or a key made of its structure codes) and the keys of its fragments.

#include "records/structurekeys.h"

#include <bit>
#include <cstdio>
#include <utility>
#include <vector>

#include "drawing/normalize.h"
#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "molecule/drawingservices.h"
#include "records/singleentry.h"

namespace {

void ComputeStructureCodes(TSimpleMolecule& Mol) {
  if (Mol.UnC1() != 0 || Mol.UnC2() != 0) return;
  Mol.DefineConn();
  Mol.DetermineFormula();
  DrawingServices().CalculateAllIndeces(Mol);
}

AnsiString Hex8(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

// The molecule's fragments, the largest first: an exchange pass on the atom count alone.
std::vector<std::unique_ptr<TSimpleMolecule>> SplitFragments(const TSimpleMolecule& Mol) {
  auto work = Mol.NewMolecule();
  work->MoleculeCopy(&Mol);
  work->DefineConn();
  const uint32_t n = work->FAtom->NAtoms();
  std::vector<bool> taken(n + 1, false);
  TListar enumerator(n);
  std::vector<std::unique_ptr<TSimpleMolecule>> fragments;
  for (uint32_t seed = 1; seed <= n; ++seed) {
    if (taken[seed]) continue;
    auto fragment = work->ExtractFragment(static_cast<uint16_t>(seed), &enumerator);
    if (!fragment) continue;
    for (uint32_t i = 1; i <= n; ++i)
      if (enumerator.GetData(i) != 0) taken[i] = true;
    fragments.push_back(std::move(fragment));
  }
  for (size_t i = 0; i < fragments.size(); ++i)
    for (size_t j = i + 1; j < fragments.size(); ++j)
      if (fragments[i]->FAtom->NAtoms() < fragments[j]->FAtom->NAtoms())
        std::swap(fragments[i], fragments[j]);
  return fragments;
}

// Whether the key of the only fragment is the molecule's own key: the fragment copy holds the
// molecule's atoms and bonds unchanged and in their order, but none of its brackets (a polymer
// bracket raises the valence of the atoms it crosses, and so their hydrogens); and the neutralising
// leaves a molecule without charges as it is.
bool FragmentKeyIsMolecules(const TSimpleMolecule& Mol, const TSimpleMolecule& Fragment) {
  if (Fragment.FAtom->NAtoms() != Mol.FAtom->NAtoms() || Fragment.FBond->NBonds() != Mol.FBond->NBonds())
    return false;
  if (Mol.FBrackets->MaxIndex() != 0) return false;
  for (uint32_t i = 1; i <= Mol.FAtom->NAtoms(); ++i)
    if (Mol.FAtom->NC(i) != 0) return false;
  return true;
}

}  // namespace

AnsiString StructureCodeKey(TSimpleMolecule& Mol) {
  ComputeStructureCodes(Mol);
  AnsiString key = Hex8(static_cast<uint32_t>(Mol.UnC1())) + Hex8(static_cast<uint32_t>(Mol.UnC2())) + "-" +
                   Hex8(std::bit_cast<uint32_t>(Mol.MolWeight()));
  key.resize(InChIKeyLength, '0');
  return key;
}

void TSingleEntry::PrepareStructureKeys(TSimpleMolecule& Mol) const {
  if (FOldVersionWrite >= 1 && FOldVersionWrite <= 3) {
    if (Mol.FAtom->NAtoms() > 0) ComputeStructureCodes(Mol);
    return;
  }
  if (Mol.FAtom->NAtoms() == 0 || !Mol.inChIKey().empty()) return;
  CalculateStructureKeys(Mol);
}

void CalculateStructureKeys(TSimpleMolecule& Mol) {
  if (!LoadInChILibrary()) throw EInChIException(InChINotLoadedText());
  AnsiString key;
  GetInChIKey(Mol, key, false);
  const bool hasInChIKey = key.size() == InChIKeyLength;
  Mol.SetinChIKey(hasInChIKey ? key : StructureCodeKey(Mol));
  TStringList keys;
  auto fragments = SplitFragments(Mol);
  if (hasInChIKey && fragments.size() == 1 && FragmentKeyIsMolecules(Mol, *fragments.front())) {
    keys.Add(key);
    Mol.setFragments(&keys);
    return;
  }
  for (auto& fragment : fragments) {
    fragment->DefineConn();
    NeutralizeCharges(*fragment);
    GetInChIKey(*fragment, key, false);
    if (key.size() == InChIKeyLength && keys.IndexOf(key) < 0) keys.Add(key);
  }
  Mol.setFragments(&keys);
}

void TSingleEntry::inchiKeyCalculate() {
  if (FFieldType != ftv::Structure || !FMolecule) return;
  FMolecule->SetinChIKey("");
  PrepareStructureKeys(*FMolecule);
}
