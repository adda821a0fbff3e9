// Homologue codes: the structure codes of a molecule whose methylene links (and charged or radical
// terminal carbons) are contracted away, so that members of a homologous series share codes.

#include <algorithm>
#include <vector>

#include "drawing/editedmolecule.h"

namespace {

bool HasRingBond(const TSimpleMolecule& M, uint32_t Atom) {
  for (uint32_t b = 1; b <= M.FBond->NBonds(); ++b)
    if ((M.FBond->AT(b, 1) == Atom || M.FBond->AT(b, 2) == Atom) && M.FBond->DB(b) > 1) return true;
  return false;
}

std::vector<uint32_t> BondsOf(const TSimpleMolecule& M, uint32_t Atom) {
  std::vector<uint32_t> bonds;
  for (uint32_t b = 1; b <= M.FBond->NBonds(); ++b)
    if (M.FBond->AT(b, 1) == Atom || M.FBond->AT(b, 2) == Atom) bonds.push_back(b);
  return bonds;
}

uint32_t OtherEnd(const TSimpleMolecule& M, uint32_t Bond, uint32_t Atom) {
  return M.FBond->AT(Bond, 1) == Atom ? M.FBond->AT(Bond, 2) : M.FBond->AT(Bond, 1);
}

// A carbon that the contraction removes: a link of two single bonds, or a terminal carbon on a
// single bond that carries a positive charge or a radical.
bool Contractible(const TSimpleMolecule& M, uint32_t i) {
  const TAtomArray& a = *M.FAtom;
  if (a.NA(i) != 6) return false;
  const std::vector<uint32_t> bonds = BondsOf(M, i);
  const auto single = [&](uint32_t b) { return M.FBond->TB(b) == btSingle; };
  if (a.NB(i) == 1 && bonds.size() == 1 && single(bonds[0])) return a.NC(i) == 1 || a.Data(i).RL == 1;
  return a.NB(i) == 2 && bonds.size() == 2 && single(bonds[0]) && single(bonds[1]);
}

}  // namespace

void TEditedMolecule::calculateHomologIndeces(TSimpleMolecule& smIn, bool isChain, bool isRing, int32_t& unC1,
                                              int32_t& unC2, float& mw, bool returnGomolog) {
  unC1 = unC2 = 0;
  mw = 0;
  TEditedMolecule work;
  work.MoleculeCopy(&smIn);
  work.DefineConn();
  RemoveHydrogen(work, nullptr, nullptr, true);
  work.DefineConn();
  work.AllAboutCycles();

  std::vector<uint32_t> marked;
  for (uint32_t i = 1; i <= work.FAtom->NAtoms(); ++i) {
    if (!Contractible(work, i)) continue;
    const bool ring = HasRingBond(work, i);
    if ((isRing && !ring) || (isChain && ring)) continue;
    marked.push_back(i);
  }
  // Highest number first: a deletion renumbers only atoms above it, which are done already.
  for (auto it = marked.rbegin(); it != marked.rend() && work.FAtom->NAtoms() > 1; ++it) {
    const uint32_t atom = *it;
    const std::vector<uint32_t> bonds = BondsOf(work, atom);
    if (bonds.size() == 2) {
      const uint32_t n1 = OtherEnd(work, bonds[0], atom), n2 = OtherEnd(work, bonds[1], atom);
      const std::vector<uint32_t> atN1 = BondsOf(work, n1);
      const bool bonded =
          std::any_of(atN1.begin(), atN1.end(), [&](uint32_t b) { return OtherEnd(work, b, n1) == n2; });
      if (!bonded) {
        TSingleBond joined = work.FBond->Data(bonds[1]);
        joined.AT[0] = static_cast<uint16_t>(n1);
        joined.AT[1] = static_cast<uint16_t>(n2);
        work.FBond->Append(&joined, 1);
      }
    } else if (bonds.size() == 1) {
      const uint32_t n = OtherEnd(work, bonds[0], atom);
      TSingleAtom to = work.FAtom->Data(n);
      const TSingleAtom from = work.FAtom->Data(atom);
      to.NC = from.NC;
      to.RL = from.RL;
      work.FAtom->SetData(n, to);
    } else {
      continue;
    }
    work.deleteAtom(static_cast<int>(atom), true);
  }
  work.DefineConn();
  work.DetermineFormula();
  work.AllAboutCycles();
  CalculateAllIndeces(work);
  unC1 = work.UnC1();
  unC2 = work.UnC2();
  mw = work.MolWeight();
  if (returnGomolog) smIn.MoleculeCopy(&work);
}
