// Ring perception: the smallest ring through a bond by a breadth-first wave over bonds, the
// aromaticity of five- and six-membered rings, the ring codes DB of all bonds and ring statistics.

#include "molecule/rings.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <set>
#include <vector>

#include "molecule/simplemolecule.h"

namespace {

uint16_t* Cells(TListar& list) {
  return reinterpret_cast<uint16_t*>(list.Memory());
}
const uint16_t* Cells(const TListar& list) {
  return reinterpret_cast<const uint16_t*>(list.Memory());
}

// The records of the bond table and of a bond connection table, 0-based: ring perception runs on
// every structure searched, so its loops address the records directly.
const TSingleBond* BondRecords(const TBondArray& bonds) {
  return reinterpret_cast<const TSingleBond*>(bonds.ItemPtr(1));
}
const TSingleBondConnection* ConnectionRecords(const TBondConnection& BK) {
  return reinterpret_cast<const TSingleBondConnection*>(BK.ItemPtr(1));
}
// Bond k (1..20) at an atom's connection record; 0 for another k.
uint16_t BondAt(const TSingleBondConnection& c, uint32_t k) {
  return k >= 1 && k <= 20 ? c.BN[k - 1] : 0;
}

// The lists of one wave; kept per thread so that repeated waves do not allocate.
struct TWaveLists {
  TListar PA{1}, PB{1}, OD{1}, CurBond{1}, CurAtom{1};
};

// All waves on a thread share this one set, so what a wave leaves in it lasts until the next one
// begins.
TWaveLists& OwnWaveLists(uint32_t cells) {
  thread_local TWaveLists lists;
  for (TListar* l : {&lists.PA, &lists.PB, &lists.OD, &lists.CurBond, &lists.CurAtom})
    EnsureListarCells(*l, cells);
  return lists;
}

// Whether the ring of `size` bonds (0-based array) is aromatic given the per-bond marks arom
// (0-based by bond number - 1).
bool RingIsAromatic(const TAtomArray& atoms, const TBondArray& bondTable, const uint16_t* ring, int size,
                    const uint16_t* arom) {
  // A ring bond counts as single or as double-like: double, aromatic, or marked by another ring.
  // Six-membered rings need at least three double-like bonds and no atom between two single bonds.
  // Five-membered rings need at least two and may have one such atom.
  if (size != 5 && size != 6) return false;
  const TSingleBond* bonds = BondRecords(bondTable);
  bool allAromatic = true;
  for (int k = 0; k < size; ++k) allAromatic = allAromatic && bonds[ring[k] - 1].TB == btAromatic;
  if (allAromatic) return true;

  int doubleLike = 0;
  uint16_t singleAtoms[12];  // both atoms of every single bond
  int nSingle = 0;
  for (int k = 0; k < size; ++k) {
    const uint16_t b = ring[k];
    const uint8_t tb = bonds[b - 1].TB;
    const bool marked = arom[b - 1] != 0;
    if (tb == btSingle && !marked) {
      singleAtoms[2 * nSingle] = bonds[b - 1].AT[0];
      singleAtoms[2 * nSingle + 1] = bonds[b - 1].AT[1];
      ++nSingle;
    } else if (tb == btDouble || tb == btAromatic || marked) {
      ++doubleLike;
    } else {
      // Another bond type, such as a triple bond, rules the ring out unless it is marked.
      return false;
    }
  }
  auto occurrences = [&](uint16_t atom) {
    int n = 0;
    for (int k = 0; k < 2 * nSingle; ++k) n += singleAtoms[k] == atom;
    return n;
  };
  if (size == 6) {
    if (doubleLike < 3) return false;
    for (int k = 0; k < 2 * nSingle; ++k)
      if (occurrences(singleAtoms[k]) > 1) return false;
    return true;
  }
  if (doubleLike < 2) return false;
  uint16_t twice = 0;
  for (int k = 0; k < 2 * nSingle; ++k) {
    const uint16_t atom = singleAtoms[k];
    if (occurrences(atom) < 2) continue;
    if (twice == 0) {
      twice = atom;
    } else if (atom != twice) {
      return false;
    }
  }
  // With no atom between two single bonds, the ring passes on two single and three double-like
  // bonds.
  if (twice == 0) return nSingle == 2;
  // In furan, two C=C and three single bonds leave the oxygen as the one atom touched twice, so it
  // is the oxygen that is tested here. A carbon passes with a negative charge, as in the
  // cyclopentadienyl anion.
  return IsPiDonorElement(atoms.NA(twice)) || (atoms.NA(twice) == 6 && atoms.NC(twice) < 0);
}

// Ring perception indexes atom records without further checks, so a bond naming atom 0 or one past
// the end must be caught first.
bool BondsAreValid(const TSimpleMolecule& m) {
  const uint32_t nAtoms = m.FAtom->NAtoms(), nBonds = m.FBond->NBonds();
  const TSingleBond* bonds = BondRecords(*m.FBond);
  for (uint32_t b = 0; b < nBonds; ++b) {
    const uint16_t a1 = bonds[b].AT[0], a2 = bonds[b].AT[1];
    if (a1 == 0 || a2 == 0 || a1 > nAtoms || a2 > nAtoms) return false;
  }
  return true;
}

// The per-molecule work of AllAboutCycles, kept per thread and reused.
struct TCycleWork {
  TBondConnection BK{1};
  TListar BondTested{1}, BondList{1}, Ar{1}, CycleDescription{1}, CycleAddress{1};
};

// The ring codes of the structure perceived last on this thread, with what they derive from: the
// bonds (atoms and types, in order), and the atom count, elements and charges. The layout perceives
// the same structure again and again while only its coordinates change; a structure that matches
// takes the codes kept.
class TPerceivedCodes {
 public:
  // The keys cover what the codes depend on; a new input to ring perception must join them, or
  // stale codes would be applied. Counts are compared first because the loops index the kept
  // arrays by them.
  bool Matches(const TSimpleMolecule& m) const {
    const uint32_t na = m.FAtom->NAtoms(), nb = m.FBond->NBonds();
    if (!FKept || na != FAtoms.size() || nb != FBonds.size()) return false;
    for (uint32_t a = 1; a <= na; ++a)
      if (FAtoms[a - 1] != AtomKey(m, a)) return false;
    for (uint32_t b = 1; b <= nb; ++b)
      if (FBonds[b - 1] != BondKey(m, b)) return false;
    return true;
  }
  void Keep(const TSimpleMolecule& m) {
    const uint32_t na = m.FAtom->NAtoms(), nb = m.FBond->NBonds();
    FAtoms.resize(na);
    FBonds.resize(nb);
    FCodes.resize(nb);
    for (uint32_t a = 1; a <= na; ++a) FAtoms[a - 1] = AtomKey(m, a);
    for (uint32_t b = 1; b <= nb; ++b) {
      FBonds[b - 1] = BondKey(m, b);
      FCodes[b - 1] = m.FBond->DB(b);
    }
    FKept = true;
  }
  void Apply(TSimpleMolecule& m) const {
    for (uint32_t b = 1; b <= FCodes.size(); ++b) m.FBond->SetDB(b, FCodes[b - 1]);
  }

 private:
  // The cast to uint8_t confines a negative charge to the high byte: element 7 with charge -1
  // gives 0xFF07.
  static uint16_t AtomKey(const TSimpleMolecule& m, uint32_t a) {
    return static_cast<uint16_t>(m.FAtom->NA(a) | static_cast<uint8_t>(m.FAtom->NC(a)) << 8);
  }
  // A bond of type 1 from atom 1 to atom 2 gives 0x100020001. The same bond stored the other way
  // round gives another key and so counts as a change.
  static uint64_t BondKey(const TSimpleMolecule& m, uint32_t b) {
    return m.FBond->AT(b, 1) | uint64_t{m.FBond->AT(b, 2)} << 16 | uint64_t{m.FBond->TB(b)} << 32;
  }
  bool FKept = false;
  std::vector<uint16_t> FAtoms;
  std::vector<uint64_t> FBonds;
  std::vector<uint8_t> FCodes;
};

// The wave of VaweBond; bonds marked in Chain (by bond number), when given, are not entered.
void Wave(const TSimpleMolecule& m, uint16_t BondN, const TBondConnection& BK, uint16_t& RingSize,
          TListar& BondList, TListar* PAExt, TListar* PBExt, TListar* ODExt, TListar* CurBondExt,
          TListar* CurAtomExt, const uint8_t* Chain) {
  // A breadth-first wave leaves the first atom of BondN, without using BondN, until it reaches the
  // second; the path back plus BondN is a smallest ring. RingSize stays 0 when BondN is out of
  // range or no ring is found.
  RingSize = 0;
  const uint32_t nBonds = m.FBond->NBonds();
  if (BondN == 0 || BondN > nBonds) return;
  const uint32_t cells = m.ListarSize();
  TWaveLists* own = nullptr;
  if (!PAExt || !PBExt || !ODExt || !CurBondExt || !CurAtomExt) own = &OwnWaveLists(cells);
  auto pick = [cells](TListar* ext, TListar& fallback) -> uint16_t* {
    TListar& l = ext ? *ext : fallback;
    EnsureListarCells(l, cells);
    return Cells(l);
  };
  // The front (atoms, bonds they were reached through) and the next front.
  uint16_t* frontAtom = pick(PAExt, own ? own->PA : *PAExt);
  uint16_t* frontBond = pick(PBExt, own ? own->PB : *PBExt);
  uint16_t* od = pick(ODExt, own ? own->OD : *ODExt);
  uint16_t* nextBond = pick(CurBondExt, own ? own->CurBond : *CurBondExt);
  uint16_t* nextAtom = pick(CurAtomExt, own ? own->CurAtom : *CurAtomExt);

  // For each bond reached, od holds the bond before it on the path; 0 means not reached. BondN
  // gets a nonzero value so that the wave cannot enter it.
  std::memset(od, 0, nBonds * sizeof(uint16_t));
  od[BondN - 1] = 0xFFFF;
  const TSingleBond* bonds = BondRecords(*m.FBond);
  const TSingleBondConnection* lists = ConnectionRecords(BK);
  const uint16_t target = bonds[BondN - 1].AT[1];
  frontAtom[0] = bonds[BondN - 1].AT[0];
  frontBond[0] = BondN;
  uint32_t frontLen = 1;
  uint16_t hit = 0;
  uint32_t level = 0;
  while (hit == 0) {
    ++level;
    uint32_t nextLen = 0;
    for (uint32_t i = 0; i < frontLen; ++i) {
      const uint16_t atom = frontAtom[i];
      const uint16_t via = frontBond[i];
      const TSingleBondConnection& at = lists[atom - 1];
      const int nb = at.NB;
      for (int k = 1; k <= nb; ++k) {
        const uint16_t b = BondAt(at, static_cast<uint32_t>(k));
        if (b == via || b == 0 || b > nBonds || od[b - 1] != 0 || (Chain != nullptr && Chain[b] != 0))
          continue;
        // Each bond is entered once, so the wave ends even among many cycles.
        od[b - 1] = via;
        const uint16_t a1 = bonds[b - 1].AT[0];
        nextAtom[nextLen] = a1 == atom ? bonds[b - 1].AT[1] : a1;
        nextBond[nextLen] = b;
        ++nextLen;
      }
    }
    if (nextLen == 0) return;
    // All hits in one front lie at the same distance, so whichever is taken gives the same ring
    // size.
    for (uint32_t j = 0; j < nextLen; ++j)
      if (nextAtom[j] == target) hit = nextBond[j];
    std::swap(frontAtom, nextAtom);
    std::swap(frontBond, nextBond);
    frontLen = nextLen;
  }

  // In a triangle of bonds 1 (atoms 1-2), 2 (2-3) and 3 (3-1), the wave for bond 1 takes bond 3 at
  // level 1 and bond 2 at level 2, where it reaches atom 2. The size is 3 and the list 1, 2, 3.
  RingSize = static_cast<uint16_t>(level + 1);
  EnsureListarCells(BondList, RingSize);
  uint16_t* list = Cells(BondList);
  list[0] = BondN;
  uint16_t b = hit;
  for (uint32_t k = 1; k <= level; ++k) {
    list[k] = b;
    b = od[b - 1];
  }
  // Puts the ring in a standard order, lowest bond first and then the lower of its neighbours,
  // whichever bond the wave began from. 4, 7, 2, 9 is rotated to 2, 9, 4, 7 and, as 7 < 9, turned
  // into 2, 7, 4, 9.
  std::rotate(list, std::min_element(list, list + RingSize), list + RingSize);
  if (RingSize > 2 && list[RingSize - 1] < list[1]) std::reverse(list + 1, list + RingSize);
}

}  // namespace

// Marks the bonds that lie in no ring, by a depth-first walk. order is the time an atom was first
// reached, low the earliest order seen from it or the atoms below it. Chain is indexed by bond
// number; on false it is not filled, and the caller must reset it.
bool MarkChainBonds(const TSimpleMolecule& m, const TBondConnection& BK, std::vector<uint8_t>& Chain) {
  const uint32_t nAtoms = m.FAtom->NAtoms(), nBonds = m.FBond->NBonds();
  if (nAtoms > 0xFFFF || nBonds > 0xFFFF) return false;
  thread_local std::vector<uint32_t> order, low;
  thread_local std::vector<uint16_t> degree, via, next, stack;
  const TSingleBond* bonds = BondRecords(*m.FBond);
  const TSingleBondConnection* lists = ConnectionRecords(BK);
  degree.assign(nAtoms + 1, 0);
  for (uint32_t b = 0; b < nBonds; ++b) {
    const uint16_t a1 = bonds[b].AT[0], a2 = bonds[b].AT[1];
    // A connection record holds 20 bonds. With more, some would be missing from the walk, and a
    // ring bond could pass for a chain bond.
    if (a1 == 0 || a1 > nAtoms || a2 == 0 || a2 > nAtoms || ++degree[a1] > 20 || ++degree[a2] > 20)
      return false;
  }
  Chain.assign(nBonds + 1, 0);
  order.assign(nAtoms + 1, 0);  // 0: not reached yet
  low.assign(nAtoms + 1, 0);
  via.assign(nAtoms + 1, 0);   // the bond an atom was reached through
  next.assign(nAtoms + 1, 0);  // the atom's bonds looked at so far
  stack.clear();
  uint32_t time = 0;
  for (uint32_t root = 1; root <= nAtoms; ++root) {
    if (order[root] != 0) continue;
    order[root] = low[root] = ++time;
    stack.push_back(static_cast<uint16_t>(root));
    // The explicit stack replaces recursion, so a long chain of atoms cannot exhaust the call
    // stack.
    while (!stack.empty()) {
      const uint16_t u = stack.back();
      if (next[u] < lists[u - 1].NB) {
        const uint16_t b = BondAt(lists[u - 1], ++next[u]);
        // Compared by bond, not by atom: a second bond to the parent still closes a ring.
        if (b == via[u]) continue;
        const uint16_t a1 = bonds[b - 1].AT[0], v = a1 == u ? bonds[b - 1].AT[1] : a1;
        if (order[v] == 0) {
          order[v] = low[v] = ++time;
          via[v] = b;
          stack.push_back(v);
        } else {
          low[u] = std::min(low[u], order[v]);
        }
        continue;
      }
      stack.pop_back();
      if (via[u] == 0) continue;
      const uint16_t a1 = bonds[via[u] - 1].AT[0], parent = a1 == u ? bonds[via[u] - 1].AT[1] : a1;
      low[parent] = std::min(low[parent], low[u]);
      // Nothing below u leads back to the parent or above it, so no ring uses this bond. In a
      // chain 1-2-3, atom 3 has low 3 against its parent's order 2, and the bond is marked; a
      // further bond 3-1 lowers low to 1, and it is not.
      if (low[u] > order[parent]) Chain[via[u]] = 1;
    }
  }
  return true;
}

// Chain must have one cell more than there are bonds and come from MarkChainBonds for the same
// structure, or be all zero.
void SmallestRingOffChains(const TSimpleMolecule& m, uint16_t BondN, const TBondConnection& BK,
                           uint16_t& RingSize, TListar& BondList, const std::vector<uint8_t>& Chain) {
  Wave(m, BondN, BK, RingSize, BondList, nullptr, nullptr, nullptr, nullptr, nullptr, Chain.data());
}

void TSimpleMolecule::VaweBond(uint16_t BondN, const TBondConnection& BK, uint16_t& RingSize,
                               TListar& BondList, TListar* PAExt, TListar* PBExt, TListar* ODExt,
                               TListar* CurBondExt, TListar* CurAtomExt) const {
  Wave(*this, BondN, BK, RingSize, BondList, PAExt, PBExt, ODExt, CurBondExt, CurAtomExt, nullptr);
}

bool TSimpleMolecule::Aromatic(uint16_t CycleSize, const TListar& BondList, const TListar& Arom) const {
  if (CycleSize != 5 && CycleSize != 6) return false;
  return RingIsAromatic(*FAtom, *FBond, Cells(BondList), CycleSize, Cells(Arom));
}

// Sets the ring codes, from those kept on this thread if the structure matches, and raises
// fCyclePassed. Without bonds it returns with the flag as it was.
void TSimpleMolecule::AllAboutCycles() {
  if (FBond->NBonds() == 0) return;
  thread_local TCycleWork work;
  thread_local TPerceivedCodes last;
  if (BondsAreValid(*this)) {
    if (last.Matches(*this)) {
      last.Apply(*this);
    } else {
      AllAboutCyclesExternal(work.BK, work.BondTested, work.BondList, work.Ar, work.CycleDescription,
                             work.CycleAddress);
      last.Keep(*this);
    }
  } else {
    // With an invalid bond this call returns 0 before it touches the codes, and nothing is kept
    // for later.
    AllAboutCyclesExternal(work.BK, work.BondTested, work.BondList, work.Ar, work.CycleDescription,
                           work.CycleAddress);
  }
  fCyclePassed = true;
}

// Returns the number of rings stored. Waves from bonds not yet covered collect the rings, the
// aromaticity test is repeated until nothing changes, and the codes are written last, since they
// depend on the final aromatic flags.
int TSimpleMolecule::AllAboutCyclesExternal(TBondConnection& BK, TListar& BondTested, TListar& BondList,
                                            TListar& Ar, TListar& CycleDescription, TListar& CycleAddress,
                                            TListar* PAExt, TListar* PBExt, TListar* ODExt,
                                            TListar* CurBondExt, TListar* CurAtomExt) {
  const uint32_t nBonds = FBond->NBonds();
  if (nBonds == 0 || !BondsAreValid(*this)) return 0;
  const uint32_t cells = ListarSize() + 1;
  if (BK.MaxIndex() < FAtom->NAtoms()) BK.ReDim(FAtom->NAtoms());
  DefineBondConnection(BK);
  for (TListar* l : {&BondTested, &BondList, &Ar}) EnsureListarCells(*l, cells);
  EnsureListarCells(CycleAddress, MaxStoredRings + 1);
  EnsureListarCells(CycleDescription, std::min<uint32_t>(MaxRingStore, 64));
  TWaveLists* own = nullptr;
  if (!PAExt || !PBExt || !ODExt || !CurBondExt || !CurAtomExt) own = &OwnWaveLists(cells);
  TListar& pa = PAExt ? *PAExt : own->PA;
  TListar& pb = PBExt ? *PBExt : own->PB;
  TListar& od = ODExt ? *ODExt : own->OD;
  TListar& curBond = CurBondExt ? *CurBondExt : own->CurBond;
  TListar& curAtom = CurAtomExt ? *CurAtomExt : own->CurAtom;

  uint16_t* tested = Cells(BondTested);
  uint16_t* ar = Cells(Ar);
  for (uint32_t b = 1; b <= nBonds; ++b) {
    FBond->SetDB(b, 0);
    ar[b - 1] = 0;
    tested[b - 1] = 0;
  }

  thread_local std::vector<uint16_t> sizes;
  thread_local std::vector<uint8_t> flagged;
  sizes.clear();
  flagged.clear();
  // Offsets are 1-based, and each ring ends where the next begins: a ring of six followed by one
  // of five gives 1, 7, 12.
  Cells(CycleAddress)[0] = 1;
  uint32_t stored = 0;  // cells of CycleDescription in use
  // The pointers are fetched on each call because CycleDescription is resized while rings are
  // added.
  auto ring = [&](size_t k) { return Cells(CycleDescription) + (Cells(CycleAddress)[k] - 1); };
  auto markAromatic = [&](const uint16_t* bonds, int size) {
    for (int k = 0; k < size; ++k) ar[bonds[k] - 1] = 1;
  };

  thread_local std::vector<uint8_t> chain;
  // All zeros means that no bond is known to be a chain bond, so none is skipped.
  if (!MarkChainBonds(*this, BK, chain)) chain.assign(nBonds + 1, 0);
  for (uint32_t b = 1; b <= nBonds; ++b) {
    if (tested[b - 1] != 0) continue;
    if (chain[b] != 0) {
      tested[b - 1] = 1;
      continue;
    }
    uint16_t size = 0;
    // A ring through b never crosses a chain bond: the wave is kept from the side chains.
    Wave(*this, static_cast<uint16_t>(b), BK, size, BondList, &pa, &pb, &od, &curBond, &curAtom,
         chain.data());
    // The ring store and its Word offsets bound what can be kept.
    if (size > 0 && sizes.size() < MaxStoredRings && stored + size < MaxRingStore) {
      EnsureListarCells(CycleDescription,
                        std::min<uint32_t>(MaxRingStore, std::max(2 * (stored + size), 64u)));
      std::memcpy(Cells(CycleDescription) + stored, Cells(BondList), size * sizeof(uint16_t));
      stored += size;
      Cells(CycleAddress)[sizes.size() + 1] = static_cast<uint16_t>(stored + 1);
      sizes.push_back(size);
      const uint16_t* bonds = ring(sizes.size() - 1);
      // ar holds just the marks of rings found so far, so a ring can fail here and pass in the
      // repeated test below.
      const bool aromatic = RingIsAromatic(*FAtom, *FBond, bonds, size, ar);
      flagged.push_back(aromatic ? 1 : 0);
      if (aromatic) markAromatic(bonds, size);
      // Bonds of a stored ring start no wave of their own, so a ring made up wholly of such bonds
      // is not looked for.
      for (int k = 0; k < size; ++k) tested[bonds[k] - 1] = 1;
    }
    tested[b - 1] = 1;
  }

  // A ring fused to an aromatic ring, with the shared bond drawn single, becomes aromatic once its
  // neighbour has marked that bond.
  for (bool changed = true; changed;) {
    // A flag goes from 0 to 1 and is not reset, so the repetition ends.
    changed = false;
    for (size_t k = 0; k < sizes.size(); ++k) {
      if (flagged[k]) continue;
      if (RingIsAromatic(*FAtom, *FBond, ring(k), sizes[k], ar)) {
        flagged[k] = 1;
        markAromatic(ring(k), sizes[k]);
        changed = true;
      }
    }
  }

  // Plain rings are coded before aromatic ones, so that an aromatic code overwrites a plain one on
  // a shared bond. Among plain rings the smaller wins: a bond shared by rings of five and six gets
  // 6, not 7.
  for (size_t k = 0; k < sizes.size(); ++k) {
    if (flagged[k]) continue;
    const uint8_t code = static_cast<uint8_t>(std::min<int>(sizes[k] + 1, 255));
    const uint16_t* bonds = ring(k);
    for (int j = 0; j < sizes[k]; ++j) {
      const uint8_t db = FBond->DB(bonds[j]);
      if (db == 0 || db > code) FBond->SetDB(bonds[j], code);
    }
  }
  for (size_t k = 0; k < sizes.size(); ++k) {
    if (!flagged[k]) continue;
    const uint16_t* bonds = ring(k);
    for (int j = 0; j < sizes[k]; ++j) {
      // On a bond shared by aromatic rings of both sizes the 2 of the five-membered ring stands,
      // in whichever order the rings come.
      if (sizes[k] == 5) {
        FBond->SetDB(bonds[j], 2);
      } else if (FBond->DB(bonds[j]) != 2) {
        FBond->SetDB(bonds[j], 3);
      }
    }
  }
  return static_cast<int>(sizes.size());
}

// Reads the codes in DB, so ring perception must have run on the present bonds. The bonds are
// tested rather than the ring: aromatic codes gained through neighbouring rings count too.
bool TSimpleMolecule::IsAromaticRing(const TInt32List& RingBonds, const TBondConnection* /*BK*/) const {
  const int n = RingBonds.Count();
  if (n != 5 && n != 6) return false;
  for (int k = 0; k < n; ++k) {
    const int32_t b = RingBonds.getAsLongint(k);
    if (b < 1 || static_cast<uint32_t>(b) > FBond->NBonds()) return false;
    const uint8_t db = FBond->DB(static_cast<uint32_t>(b));
    if (db != 2 && db != 3) return false;
  }
  return true;
}

// Counts the different rings found by a wave from each bond; the aromatic counts rest on the DB
// codes already set. NCondenced is also an input: -1 on entry skips the count of fused systems and
// stays -1.
void TSimpleMolecule::CyclesCalculate(int& NTotalCycles, int& NAromFive, int& NAromSix,
                                      int& NCondenced) const {
  NTotalCycles = NAromFive = NAromSix = 0;
  const uint32_t nBonds = FBond->NBonds();
  std::vector<std::vector<uint16_t>> rings;
  if (nBonds > 0 && BondsAreValid(*this)) {
    TBondConnection bk(std::max<uint32_t>(FAtom->NAtoms(), 1));
    DefineBondConnection(bk);
    TListar list(ListarSize());
    std::set<std::vector<uint16_t>> seen;
    for (uint32_t b = 1; b <= nBonds; ++b) {
      uint16_t size = 0;
      VaweBond(static_cast<uint16_t>(b), bk, size, list);
      if (size == 0) continue;
      // Sorted bond numbers identify a ring, so one found from several bonds is counted once.
      // Naphthalene's 11 bonds yield two different lists.
      std::vector<uint16_t> ringBonds(Cells(list), Cells(list) + size);
      std::sort(ringBonds.begin(), ringBonds.end());
      if (seen.insert(ringBonds).second) rings.push_back(std::move(ringBonds));
    }
  }
  NTotalCycles = static_cast<int>(rings.size());
  TInt32List ringList;
  for (const auto& ringBonds : rings) {
    ringList.Clear();
    for (uint16_t b : ringBonds) ringList.Add(b);
    if (!IsAromaticRing(ringList, nullptr)) continue;
    if (ringBonds.size() == 5) {
      ++NAromFive;
    } else {
      ++NAromSix;
    }
  }
  if (NCondenced == -1) return;
  // Fused systems: groups of at least two rings joined through shared bonds.
  std::vector<size_t> parent(rings.size());
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&parent](size_t r) {
    while (parent[r] != r) r = parent[r] = parent[parent[r]];
    return r;
  };
  // A ring that meets a bond already claimed by an earlier ring joins that ring's group. Rings
  // that share just an atom stay apart.
  std::vector<int32_t> firstRingOfBond(nBonds + 1, -1);
  for (size_t r = 0; r < rings.size(); ++r)
    for (uint16_t b : rings[r]) {
      if (firstRingOfBond[b] < 0) {
        firstRingOfBond[b] = static_cast<int32_t>(r);
      } else {
        parent[root(r)] = root(static_cast<size_t>(firstRingOfBond[b]));
      }
    }
  // Group sizes collect at the representatives. Naphthalene gives one group of two, so the result
  // is 1; biphenyl gives two groups of one, so it is 0.
  std::vector<int> members(rings.size(), 0);
  for (size_t r = 0; r < rings.size(); ++r) ++members[root(r)];
  NCondenced = static_cast<int>(std::count_if(members.begin(), members.end(), [](int n) { return n >= 2; }));
}
