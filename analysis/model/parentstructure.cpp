// The scaffold reduction. Each stage works on copies, so that a failure in one leaves the
// molecule of the stage before.

#include "analysis/model/parentstructure.h"

#include <algorithm>
#include <set>
#include <vector>

#include "core/int32list.h"
#include "molecule/atomarray.h"
#include "molecule/bondarray.h"
#include "molecule/simplemolecule.h"

namespace {

constexpr int BlockLength = 14;
constexpr int naCarbon = 6, naNitrogen = 7, naHydrogen = 1;

// DefineConn comes first because the later stages read NB and AC as well as the ring codes in DB.
// Call this again after any change to atoms or bonds, before those values are used.
void Rebuild(TSimpleMolecule& M) {
  M.DefineConn();
  M.AllAboutCycles();
}

void Copy(TSimpleMolecule& To, const TSimpleMolecule& From) {
  To.MoleculeCopy(&From);
}

// The bonds at every atom, 1-based.
std::vector<std::vector<uint16_t>> AtomBonds(const TSimpleMolecule& M) {
  std::vector<std::vector<uint16_t>> bonds(M.FAtom->NAtoms() + 1);
  for (uint32_t b = 1; b <= M.FBond->NBonds(); ++b) {
    bonds[M.FBond->AT(b, 1)].push_back(static_cast<uint16_t>(b));
    bonds[M.FBond->AT(b, 2)].push_back(static_cast<uint16_t>(b));
  }
  return bonds;
}

// Bond must be one of Atom's own bonds. For any other bond the first end comes back, with no sign
// of the mistake.
uint16_t OtherAtom(const TSimpleMolecule& M, uint32_t Bond, uint32_t Atom) {
  return M.FBond->AT(Bond, 1) == Atom ? M.FBond->AT(Bond, 2) : M.FBond->AT(Bond, 1);
}

// Wedge bonds count as single here, so a stereo mark does not protect a side chain from removal.
bool IsChainSingle(uint8_t Type) {
  return Type == btSingle || Type == btWedgeUp || Type == btWedgeDown || Type == btWedgeEither;
}

// The listed atoms (in order) and the bonds among them.
void ExtractAtoms(TSimpleMolecule& From, const std::vector<uint8_t>& Keep, TSimpleMolecule& To) {
  TInt32List list;
  for (uint32_t i = 1; i < Keep.size(); ++i)
    if (Keep[i]) list.Add(static_cast<int32_t>(i));
  From.ExtractFragmentFast(list, To);
}

// Side chains: carbons at a free end of acyclic single bonds are eaten, pass after pass.
void RemoveSideChains(const TSimpleMolecule& M, TSimpleMolecule& B) {
  // An ethyl group on a ring goes in two steps: CH3 has one neighbour and is marked, which leaves
  // CH2 with one neighbour, so it follows. The ring atom still has two neighbours and stops the
  // process. A purely acyclic alkane shrinks to one carbon, because the last atom is left with NB
  // 0 and fails the NB test.
  TSimpleMolecule W;
  Copy(W, M);
  Rebuild(W);
  const auto bonds = AtomBonds(W);
  const uint32_t n = W.FAtom->NAtoms();
  std::vector<uint8_t> marked(n + 1, 0);
  for (bool changed = true; changed;) {
    changed = false;
    for (uint32_t i = 1; i <= n; ++i) {
      if (marked[i] || W.FAtom->NA(i) != naCarbon || W.FAtom->NB(i) != 1) continue;
      // The bond lists keep their original content while NB shrinks, so a carbon that also had a
      // double or ring bond at the start stays, even once its other neighbours are gone.
      const bool chain = std::all_of(bonds[i].begin(), bonds[i].end(), [&](uint16_t b) {
        return W.FBond->DB(b) == 0 && IsChainSingle(W.FBond->TB(b));
      });
      if (!chain) continue;
      marked[i] = 1;
      changed = true;
      const uint16_t neighbour = W.FAtom->AC(i, 1);
      W.FAtom->SetNB(i, 0);
      // Taken out of the neighbour's list, so that later atoms of the pass see the change.
      const int nb = W.FAtom->NB(neighbour);
      for (int k = 1; k <= nb; ++k) {
        if (W.FAtom->AC(neighbour, k) != i) continue;
        // Closing the gap keeps the remaining neighbours in slots 1 to NB, which is why AC(i, 1)
        // above finds the one neighbour still left.
        for (int m = k; m < nb; ++m) W.FAtom->SetAC(neighbour, m, W.FAtom->AC(neighbour, m + 1));
        W.FAtom->SetNB(neighbour, nb - 1);
        break;
      }
    }
  }
  std::vector<uint8_t> keep(n + 1, 0);
  for (uint32_t i = 1; i <= n; ++i) keep[i] = !marked[i];
  if (std::find(keep.begin() + 1, keep.end(), 1) == keep.end())
    Copy(B, W);
  else
    ExtractAtoms(W, keep, B);
  Rebuild(B);
}

// One round of methylene contraction; false when no CH2 group was next to another.
bool ContractMethyleneRuns(TSimpleMolecule& B) {
  TSimpleMolecule W;
  Copy(W, B);
  Rebuild(W);
  const uint32_t n = W.FAtom->NAtoms();
  const auto bonds = AtomBonds(W);
  std::vector<uint8_t> marked(n + 1, 0);
  const auto methylene = [&](uint32_t a) {
    return W.FAtom->NA(a) == naCarbon && W.GetNH(static_cast<int>(a)) == 2;
  };
  bool any = false;
  for (uint32_t i = 1; i <= n; ++i) {
    if (marked[i] || !methylene(i)) continue;
    // A CH2 is marked while an acyclic bond still leads to an unmarked CH2, so each run keeps at
    // least one. Numbered 1-2-3-4 along the chain, 1, 2 and 3 go and 4 stays. Numbered 3-1-2-4,
    // atoms 3 and 4 both stay and become neighbours, which is why the caller repeats the round
    // until it returns false.
    for (uint16_t b : bonds[i]) {
      const uint16_t j = OtherAtom(W, b, i);
      if (W.FBond->DB(b) < 2 && !marked[j] && methylene(j)) {
        marked[i] = 1;
        any = true;
        break;
      }
    }
  }
  if (!any) return false;
  std::vector<uint8_t> keep(n + 1, 0);
  // Maps atom numbers in W to those in B. It relies on the extraction keeping the kept atoms in
  // ascending order.
  std::vector<uint16_t> number(n + 1, 0);
  uint16_t next = 0;
  for (uint32_t i = 1; i <= n; ++i) {
    keep[i] = !marked[i];
    if (keep[i]) number[i] = ++next;
  }
  ExtractAtoms(W, keep, B);
  // A bond from a kept atom into a contracted run joins it to the kept atom at the run's far end.
  const auto hasBond = [&](uint16_t u, uint16_t v) {
    for (uint32_t b = 1; b <= B.FBond->NBonds(); ++b) {
      const uint16_t x = B.FBond->AT(b, 1), y = B.FBond->AT(b, 2);
      if ((x == u && y == v) || (x == v && y == u)) return true;
    }
    return false;
  };
  // For a-1-2-3-b with 1 and 2 marked, bond a-1 is walked through 1 and 2 to atom 3, and a-3 is
  // added. Bond 2-3 is then walked back to a, where hasBond stops a duplicate.
  for (uint32_t b = 1; b <= W.FBond->NBonds(); ++b) {
    const uint16_t a1 = W.FBond->AT(b, 1), a2 = W.FBond->AT(b, 2);
    if (marked[a1] == marked[a2]) continue;
    const uint16_t u = marked[a1] ? a2 : a1;
    uint16_t previous = u, current = marked[a1] ? a1 : a2;
    // The step limit ends the walk even if marked atoms form a closed loop. A walk that stops on a
    // marked atom adds no bond.
    for (uint32_t steps = 0; marked[current] && steps <= n; ++steps) {
      uint16_t step = 0;
      for (int k = 1; k <= W.FAtom->NB(current) && step == 0; ++k) {
        const uint16_t x = W.FAtom->AC(current, k);
        if (x != previous && W.FAtom->NA(x) != naHydrogen) step = x;
      }
      if (step == 0) break;
      previous = current;
      current = step;
    }
    if (marked[current] || hasBond(number[u], number[current])) continue;
    // The new bond is a copy of the crossing bond and so keeps its type; just its two ends are
    // replaced with B's numbering.
    TSingleBond bond = W.FBond->Data(b);
    bond.AT[0] = number[u];
    bond.AT[1] = number[current];
    B.FBond->Append(&bond, 1);
  }
  Rebuild(B);
  return true;
}

// Shrinks rings of 8 or more atoms by adjacent CH2 pairs, one atom at a time.
void ShrinkLargeRings(TSimpleMolecule& W) {
  // Each round merges one CH2 pair and so removes one atom, which guarantees an end. The ring
  // codes are worked out afresh each time, because the ring has become smaller.
  for (;;) {
    Rebuild(W);
    uint32_t found = 0;
    for (uint32_t b = 1; b <= W.FBond->NBonds() && found == 0; ++b) {
      const uint16_t a1 = W.FBond->AT(b, 1), a2 = W.FBond->AT(b, 2);
      const auto methylene = [&](uint16_t a) {
        return W.FAtom->NA(a) == naCarbon && W.GetNH(static_cast<int>(a)) == 2;
      };
      if (W.FBond->DB(b) > 8 && W.FBond->TB(b) == btSingle && methylene(a1) && methylene(a2)) found = b;
    }
    if (found == 0) return;
    const uint16_t low = std::min(W.FBond->AT(found, 1), W.FBond->AT(found, 2));
    const uint16_t high = std::max(W.FBond->AT(found, 1), W.FBond->AT(found, 2));
    // The bond between the pair goes first; otherwise the renumbering below would turn it into a
    // bond from low to itself.
    W.FBond->Delete(found, 1);
    for (uint32_t b = 1; b <= W.FBond->NBonds(); ++b)
      for (int k = 1; k <= 2; ++k) {
        uint16_t a = W.FBond->AT(b, k);
        // With low 3 and high 7, a bond end at 7 becomes 3, one at 8 becomes 7, and one at 5
        // stays. This matches the numbering once atom 7 is deleted.
        if (a == high) a = low;
        if (a > high) --a;
        W.FBond->SetAT(b, k, a);
      }
    W.FAtom->Delete(high, 1);
  }
}

void MarkAromaticBonds(TSimpleMolecule& W) {
  // StripFusedRingChain recognises its atoms by the btAromatic type, not by ring code, so this has
  // to run before it.
  for (uint32_t b = 1; b <= W.FBond->NBonds(); ++b)
    if (W.FBond->DB(b) == 2 || W.FBond->DB(b) == 3) W.FBond->SetTB(b, btAromatic);
}

void StripAllBenzo(TSimpleMolecule& W) {
  while (StripFusedRingChain(W, 4)) {
  }
}

// Fused benzo and five-membered carbocycles go while a Kekule form of the rest exists.
void StripFusedRings(TSimpleMolecule& W, TSimpleMolecule& B) {
  // On entry B must equal W, with aromatic bonds marked, as it is the fallback. Three attempts
  // follow, each milder than the last: strip both ring kinds, strip benzo rings alone, then strip
  // benzo rings one at a time.
  try {
    do StripAllBenzo(W);
    while (StripFusedRingChain(W, 3));
    if (W.AlternateBonds()) return;
    Copy(W, B);
    StripAllBenzo(W);
    if (W.AlternateBonds()) return;
    Copy(W, B);
    bool stripped = false, kekule = false;
    do {
      stripped = StripFusedRingChain(W, 4);
      kekule = W.AlternateBonds();
      if (kekule) {
        // The next round needs aromatic types again after AlternateBonds, so they are restored
        // before W is saved in B as the last form that passed.
        Rebuild(W);
        MarkAromaticBonds(W);
        Copy(B, W);
      }
    } while (stripped && kekule);
    if (kekule) return;
    Copy(W, B);
    W.AlternateBonds();
  } catch (...) {
    Copy(W, B);
  }
}

void GeneraliseElements(TSimpleMolecule& W, int32_t ElementMode) {
  for (uint32_t i = 1; i <= W.FAtom->NAtoms(); ++i) {
    const int na = W.FAtom->NA(i);
    if (na == naCarbon || na == naHydrogen) continue;
    int to = na;
    // The first matching class wins, so the order of the tests matters: silicon (14) becomes 5
    // before the hetero test is reached. An element that matches no class stays as it is.
    if (ElementMode == pemByClass) {
      if (TAtomArray::IsHalogen(na))
        to = 85;
      else if (TAtomArray::IsAlkalineOrEarthMetall(na))
        to = 87;
      else if (na == 5 || na == 14 || na == 32 || na == 33 || na == 51)
        to = 5;
      else if (TAtomArray::IsHetero(na))
        to = naNitrogen;
      else if (TAtomArray::IsLightMetall(na))
        to = 13;
      else if (TAtomArray::IsHeavyMetall(na))
        to = 93;
    } else if (ElementMode == pemAllNitrogen) {
      to = naNitrogen;
    }
    if (to == na) continue;
    W.FAtom->SetNA(i, static_cast<uint8_t>(to));
    // The valency follows the new element. Atoms whose element does not change skip this and keep
    // the valency they had.
    W.FAtom->SetNV(i, TAtomArray::ValencyOfAtom(to));
  }
}

}  // namespace

bool StripFusedRingChain(TSimpleMolecule& M, int32_t N) {
  Rebuild(M);
  const uint32_t n = M.FAtom->NAtoms();
  const auto bonds = AtomBonds(M);
  const auto aromaticAtom = [&](uint32_t a, size_t neighbours) {
    return bonds[a].size() == neighbours && std::all_of(bonds[a].begin(), bonds[a].end(), [&](uint16_t b) {
             return M.FBond->TB(b) == btAromatic;
           });
  };
  // A chain atom has exactly two bonds, both aromatic. A substituent or an explicit hydrogen adds
  // a third bond and so breaks the chain.
  const auto chainAtom = [&](uint32_t a) { return M.FAtom->NA(a) == naCarbon && aromaticAtom(a, 2); };
  std::vector<uint8_t> inChain(n + 1, 0);
  for (uint32_t start = 1; start <= n; ++start) {
    if (!chainAtom(start)) continue;
    std::fill(inChain.begin(), inChain.end(), 0);
    std::vector<uint16_t> chain{static_cast<uint16_t>(start)};
    inChain[start] = 1;
    for (size_t k = 0; k < chain.size(); ++k)
      for (uint16_t b : bonds[chain[k]]) {
        const uint16_t x = OtherAtom(M, b, chain[k]);
        if (inChain[x] || !chainAtom(x)) continue;
        inChain[x] = 1;
        chain.push_back(x);
      }
    // The whole connected run must have length N. In naphthalene each run has four atoms between
    // the two fusion atoms, so N 4 removes one and leaves a six-membered ring; benzene is one run
    // of six and is left alone.
    if (static_cast<int32_t>(chain.size()) != N) continue;
    std::set<uint16_t> ends;
    for (uint16_t a : chain)
      for (uint16_t b : bonds[a]) {
        const uint16_t x = OtherAtom(M, b, a);
        if (!inChain[x] && aromaticAtom(x, 3)) ends.insert(x);
      }
    if (ends.size() != 2) continue;
    std::vector<uint8_t> keep(n + 1, 0);
    for (uint32_t i = 1; i <= n; ++i) keep[i] = !inChain[i];
    TSimpleMolecule rest;
    ExtractAtoms(M, keep, rest);
    Rebuild(rest);
    Copy(M, rest);
    return true;
  }
  return false;
}

void MakeParentStructure(TSimpleMolecule& M, int32_t ElementMode, bool SideChains) {
  try {
    // Hydrogens go first because the stages below count neighbours and bonds. M is not written
    // again until every stage has finished, so a failure in between leaves it in this state.
    M.fastRemoveHydrogens(false, false);
    Rebuild(M);
    TSimpleMolecule B, W;
    if (SideChains)
      RemoveSideChains(M, B);
    else
      Copy(B, M);
    while (ContractMethyleneRuns(B)) {
    }
    Copy(W, B);
    ShrinkLargeRings(W);
    Rebuild(W);
    MarkAromaticBonds(W);
    Copy(B, W);
    StripFusedRings(W, B);
    GeneraliseElements(W, ElementMode);
    Copy(M, W);
    Rebuild(M);
  } catch (...) {
    // M keeps the state it had when the failure came.
  }
}

AnsiString ParentInChIKeyBlock(TSimpleMolecule& M) {
  MakeParentStructure(M, pemByClass, true);
  // This call is outside the try block of MakeParentStructure, so an exception raised here reaches
  // the caller, with M already reduced.
  const AnsiString key = M.calculateInChIKey();
  return key.empty() ? AnsiString() : key.substr(0, BlockLength);
}
