// Query preparation and the backtracking substructure search.

#include "drawing/matcher.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

#include "core/int32list.h"
#include "core/virtarray.h"
#include "drawing/editedmolecule.h"
#include "formats/sgroups.h"
#include "molecule/atomarray.h"
#include "molecule/bondarray.h"
#include "platform/rtl/classes.h"

// One move of the backtracking search: it either picks a structure atom for the start of a
// fragment or matches one query bond. The stereo conditions hang on the step that matches the last
// bond they need, so a wrong branch is dropped as soon as it can be judged.
struct TSubstructureMatcher::TStep {
  bool atomStep = false;          // the start atom of a query fragment
  uint16_t qb = 0;                // bond step: the query bond
  uint16_t a1 = 0;                // atom step: the atom; bond step: the atom reached already
  uint16_t a2 = 0;                // bond step: the other atom
  bool newAtom = false;           // bond step: a2 is reached by this bond
  std::vector<uint16_t> centres;  // stereocentres whose neighbours are all matched after this step
  std::vector<uint32_t> sides;    // cis/trans conditions complete after this step
};

// PrepareQuery records one of these for each pair of bonds at the two ends of a double bond whose
// geometry counts; StepChecks then demands the same side code from the matched structure bonds.
struct TSubstructureMatcher::TSide {
  uint16_t p, x, y;  // the double bond and a bond at each of its ends
  uint8_t scalar;    // side code of x and y about p in the query
};

namespace {

// A listing opens no further start atom once it holds this many embeddings. Search looks at the
// limit at step 0 only, so a list may end somewhat longer.
constexpr size_t MaxEmbeddings = 1024;
constexpr uint8_t asRingAromatic = 2;  // query atom flag: must sit in an aromatic ring

bool IsWedge(int tb) {
  return tb == btWedgeUp || tb == btWedgeDown;
}

// Works in place and makes the later tests blind to isotopes: a deuterium turns into code 1 with
// IZ 0 and so counts as a plain hydrogen from then on.
void FoldIsotopes(TSimpleMolecule& M) {
  for (uint32_t i = 1; i <= M.FAtom->NAtoms(); ++i) {
    if (M.FAtom->NA(i) == naDeuterium || M.FAtom->NA(i) == naTritium) M.FAtom->SetNA(i, 1);
    M.FAtom->SetIZ(i, 0);
  }
}

// Where FIOPT11 keeps isotopes, a hydrogen with a nonzero IZ fails this test and stays an atom of
// its own; after FoldIsotopes every hydrogen passes.
bool IsPlainHydrogen(const TSimpleMolecule& M, uint32_t i) {
  return M.FAtom->NA(i) == 1 && M.FAtom->IZ(i) == 0;
}

// Up and down wedges count here; btWedgeEither does not, as it fixes no side.
bool HasWedge(const TSimpleMolecule& M) {
  for (uint32_t b = 1; b <= M.FBond->NBonds(); ++b)
    if (IsWedge(M.FBond->TB(b))) return true;
  return false;
}

bool HasGroups(const TSimpleMolecule& M) {
  for (uint32_t i = 1; i <= M.FAtom->NAtoms(); ++i)
    if (M.FAtom->NA(i) == naGroup) return true;
  return false;
}

// Abbreviation groups written out in full, as matching compares them.
void ExpandGroups(TSimpleMolecule& M) {
  // Removing groups changes atoms and bonds, so the connection tables are rebuilt before anything
  // reads neighbours.
  RemoveGroups(M, false, true, nullptr);
  M.DefineConn();
}

// Topological classes by structure atom; 0 for the hydrogens that the class computation drops.
void StructureClasses(const TSimpleMolecule& S, std::vector<int32_t>& classes) {
  TEditedMolecule classMol, work;
  TLongListar computed(1);
  classMol.DefineAtomClasses(S, computed, work);
  const uint32_t n = S.FAtom->NAtoms();
  classes.assign(n + 1, 0);
  // The computed classes are numbered over the atoms left after plain hydrogens are skipped, so k
  // advances on those alone. For atoms H, C, O the classes of C and O are entries 1 and 2, and the
  // hydrogen keeps 0.
  uint32_t k = 0;
  for (uint32_t i = 1; i <= n; ++i) {
    if (IsPlainHydrogen(S, i)) continue;
    if (++k <= computed.MaxIndex()) classes[i] = computed.Data(k);
  }
}

// StepChecks lends neighbours a rank through this field while it asks for a descriptor, and sets
// it back to 0 afterwards.
void SetFragIndex(TAtomArray& atoms, uint32_t i, uint16_t v) {
  TSingleAtom a = atoms.Data(i);
  a.FragIndex = v;
  atoms.SetData(i, a);
}

}  // namespace

TSubstructureMatcher::TSubstructureMatcher() = default;
TSubstructureMatcher::~TSubstructureMatcher() = default;

// The options steer the preparation of the query as well as that of the structures, so they must
// be taken before PrepareQuery; a later change would compare a query and a structure prepared
// under different rules.
void TSubstructureMatcher::TakeOptions(const TSimpleMolecule& M) {
  FIOPT10 = M.FIOPT10;
  FIOPT11 = M.FIOPT11;
  FIOPT12 = M.FIOPT12;
  FIOPT13 = M.FIOPT13;
}

// ---------------------------------------------------------------------------------------------
// Helpers on molecules

uint8_t TSubstructureMatcher::SProduct(const TSimpleMolecule& Molecule, int BR, int I1, int I2) {
  const TBondArray& B = *Molecule.FBond;
  const TAtomArray& A = *Molecule.FAtom;
  const uint16_t b1 = B.AT(BR, 1), b2 = B.AT(BR, 2);
  // The end of a side bond that is not an end of BR; this expects both I1 and I2 to touch BR.
  auto far = [&](int bond) {
    const uint16_t x = B.AT(bond, 1), y = B.AT(bond, 2);
    return x == b1 || x == b2 ? y : x;
  };
  const double vx = A.RX(b2) - A.RX(b1), vy = A.RY(b2) - A.RY(b1);
  // The sign tells on which side of the bond an atom lies. With b1 at (0,0) and b2 at (1,0), far
  // atoms at y = 1 and y = -1 give 1 and -1, hence code 2; both at y = 1 give code 1.
  auto cross = [&](uint16_t a) { return vx * (A.RY(a) - A.RY(b1)) - vy * (A.RX(a) - A.RX(b1)); };
  const double c1 = cross(far(I1)), c2 = cross(far(I2));
  // An atom exactly on the line of the bond has no side, so code 0 stands for undecided.
  if (c1 == 0 || c2 == 0) return 0;
  return (c1 > 0) == (c2 > 0) ? 1 : 2;
}

int TSubstructureMatcher::findSProduct(const TSimpleMolecule& sm, int an1, int an2, int anConnectedTo1,
                                       int anConnectedTo2, int& BR) {
  // Looks up the bond between two atoms in either direction, 0 when there is none. Which one is
  // taken, first or last, matters only when two bonds join the same pair.
  auto find = [&](int x, int y, bool last) {
    int found = 0;
    for (uint32_t b = 1; b <= sm.FBond->NBonds(); ++b) {
      const int p = sm.FBond->AT(b, 1), q = sm.FBond->AT(b, 2);
      if ((p == x && q == y) || (p == y && q == x)) {
        found = static_cast<int>(b);
        if (!last) break;
      }
    }
    return found;
  };
  BR = find(an1, an2, true);
  const int i1 = find(an1, anConnectedTo1, false), i2 = find(an2, anConnectedTo2, false);
  // BR is set before these checks, so the caller gets the bond's number even when the side code is
  // 0 because a side bond is absent or DB is not 0.
  if (BR == 0 || i1 == 0 || i2 == 0 || sm.FBond->DB(BR) != 0) return 0;
  return SProduct(sm, BR, i1, i2);
}

// ---------------------------------------------------------------------------------------------
// Query preparation

int32_t TAtomTestClasses::Id(const TKey& Key) {
  // The size of the map is the next free number: new keys get 0, 1, 2 in order of arrival. A known
  // key keeps its number, since emplace leaves an existing entry alone.
  return FIds.emplace(Key, static_cast<int32_t>(FIds.size())).first->second;
}

// Bonds are numbered apart from atoms, so atom class 3 and bond class 3 have nothing to do with
// each other.
int32_t TAtomTestClasses::BondId(const std::array<int32_t, 4>& Key) {
  return FBondIds.emplace(Key, static_cast<int32_t>(FBondIds.size())).first->second;
}

// Query atoms with equal keys share one row of candidates, both as twins within a query and as
// classes across queries. A field newly read by the atom test must therefore enter the key too, or
// unlike atoms would get the same candidates. The options are part of it because matchers with
// different options may share one numbering.
TAtomTestClasses::TKey TSubstructureMatcher::AtomTestKey(size_t q) const {
  // Everything BuildMatrices reads of a query atom when it tries structure atoms for it.
  const TSingleAtom& a = FQAtoms[q];
  TAtomTestClasses::TKey key{};
  // The key is made of bytes, so wider counts are split: a hydrogen count of 258 is stored as 2
  // and 1.
  const uint8_t head[] = {a.NA,
                          a.NV,
                          static_cast<uint8_t>(a.NC),
                          static_cast<uint8_t>(a.IZ),
                          a.RL,
                          a.Special,
                          a.NB,
                          static_cast<uint8_t>(FQHydr[q] & 0xFF),
                          static_cast<uint8_t>(FQHydr[q] >> 8),
                          static_cast<uint8_t>(FQNB[q] & 0xFF),
                          static_cast<uint8_t>(FQNB[q] >> 8),
                          static_cast<uint8_t>(FIsolated[q] | FIOPT10 << 1 | FIOPT11 << 2 | CompareHard << 3 |
                                               FRejectAnyInStructure << 4)};
  std::copy(std::begin(head), std::end(head), key.begin());
  std::copy(std::begin(a.AList), std::end(a.AList), key.begin() + std::size(head));
  return key;
}

int32_t TSubstructureMatcher::BondTestFields(size_t b) const {
  // Everything the bond test reads of a query bond.
  const TSingleBond& r = FQBonds[b];
  // TB, DB and Special have eight bits each, the two flags sit above them. TB 2, DB 0 and Special
  // 1 without flags give 2 + 65536 = 65538.
  return r.TB | r.DB << 8 | r.Special << 16 | (r.BEnumerator == 0xFFFF) << 24 | CompareHard << 25;
}

// Call this after PrepareQuery, which empties the class numbers and forgets the table. Only the
// address of Classes is kept; BuildMatrices compares it with the owner noted in the structure to
// see whether both speak of the same numbering.
void TSubstructureMatcher::ShareAtomTests(TAtomTestClasses& Classes) {
  FClasses = &Classes;
  FAtomClass.assign(FQAtoms.size(), -1);
  for (size_t q = 1; q < FQAtoms.size(); ++q) FAtomClass[q] = Classes.Id(AtomTestKey(q));
  // The bond's test fields with its ends' classes in order.
  FBondClass.assign(FQBonds.size(), -1);
  for (size_t b = 1; b < FQBonds.size(); ++b) {
    const TSingleBond& r = FQBonds[b];
    // A bond with an end out of range keeps class -1, which BuildMatrices reads as not shared.
    if (r.AT[0] < 1 || r.AT[0] >= FQAtoms.size() || r.AT[1] < 1 || r.AT[1] >= FQAtoms.size()) continue;
    FBondClass[b] = Classes.BondId({FAtomClass[r.AT[0]], FAtomClass[r.AT[1]], BondTestFields(b), 0});
  }
}

// One ring of three or more atoms alike, bonded by bonds alike, without stereo conditions.
bool TSubstructureMatcher::IsRingOfEquals() const {
  // As many bonds as atoms, two bonds at each atom and one fragment leave a single ring as the
  // only shape. Two separate triangles also have 6 atoms and 6 bonds, but they need two start
  // steps and are turned down.
  const size_t n = FQAtoms.size() - 1;
  if (n < 3 || FQBonds.size() - 1 != n || !FSides.empty() || FChiralityDetected) return false;
  size_t starts = 0;
  for (const TStep& st : FSteps) starts += st.atomStep;
  if (starts != 1) return false;  // one fragment
  for (size_t q = 1; q <= n; ++q)
    if (FQNB[q] != 2 || FQChirality[q] != 0 || AtomTestKey(q) != AtomTestKey(1)) return false;
  for (size_t b = 1; b <= n; ++b)
    if (BondTestFields(b) != BondTestFields(1)) return false;
  return true;
}

// Query atoms of one test key and stereo role are tried alike on every structure atom, and query
// bonds of one test between such atoms alike on every structure bond (either way round: a bond's
// row holds the bonds with one end taking each of its atoms).
void TSubstructureMatcher::FindTwins() {
  // Each atom and bond points to the lowest-numbered one that is tested alike, or to itself, so
  // BuildMatrices can reuse a row that it has filled already.
  const size_t n = FQAtoms.size();
  FAtomTwin.assign(n, 0);
  std::vector<TAtomTestClasses::TKey> keys(n);
  for (size_t q = 1; q < n; ++q) {
    keys[q] = AtomTestKey(q);
    FAtomTwin[q] = static_cast<uint16_t>(q);
    // Comparing just with atoms that are their own twin keeps the links from chaining: when atoms
    // 1, 3 and 5 are alike, both 3 and 5 point to 1.
    for (size_t p = 1; p < q; ++p)
      if (FAtomTwin[p] == p && keys[p] == keys[q] && (FQChirality[p] != 0) == (FQChirality[q] != 0)) {
        FAtomTwin[q] = static_cast<uint16_t>(p);
        break;
      }
  }
  const size_t nb = FQBonds.size();
  FBondTwin.assign(nb, 0);
  const auto ends = [&](size_t b) {
    const TSingleBond& r = FQBonds[b];
    const bool valid = r.AT[0] >= 1 && r.AT[0] < n && r.AT[1] >= 1 && r.AT[1] < n;
    return valid ? std::pair<uint16_t, uint16_t>{FAtomTwin[r.AT[0]], FAtomTwin[r.AT[1]]}
                 : std::pair<uint16_t, uint16_t>{0, 0};
  };
  for (size_t b = 1; b < nb; ++b) {
    FBondTwin[b] = static_cast<uint16_t>(b);
    const auto [x, y] = ends(b);
    // A bond with an end out of range reports 0 for its ends and stays its own twin.
    if (x == 0) continue;
    for (size_t c = 1; c < b; ++c) {
      const auto [u, v] = ends(c);
      if (FBondTwin[c] == c && ((u == x && v == y) || (u == y && v == x)) &&
          BondTestFields(c) == BondTestFields(b)) {
        FBondTwin[b] = static_cast<uint16_t>(c);
        break;
      }
    }
  }
}

// Whether the structure has a cycle of the query ring's length through distinct atoms that the
// query atoms may take, over bonds that fit the query bonds: exactly what the search finds for such
// a query. Each cycle is looked for from its lowest atom only.
bool TSubstructureMatcher::HasFittingRing() {
  // A depth-first walk without recursion: FPath holds the atom of each level and BQCounter the
  // next adjacency entry to try there. The rows of query atom 1 and query bond 1 serve for the
  // whole query because IsRingOfEquals found all of them alike. BuildMatrices must have run
  // before.
  const uint32_t n = static_cast<uint32_t>(FQAtoms.size() - 1);
  const uint8_t *atomOk = FT.AEQ[1], *bondOk = FT.BEQ[1];
  const uint16_t* list = FAtomList[1];
  FT.ASTested.assign(FS->Atoms.size(), 0);  // the atoms on the path
  FPath.resize(n);
  FT.BQCounter.resize(n);
  for (uint32_t c = 0; c < FAtomRef[1].Count; ++c) {
    const uint16_t start = list[c];
    uint32_t depth = 0;
    FPath[0] = start;
    FT.BQCounter[0] = FS->AdjStart[start];
    FT.ASTested[start] = 1;
    for (;;) {
      const uint16_t cur = FPath[depth];
      // The neighbours of this atom are used up, so it is freed for other paths and the walk steps
      // back; at depth 0 the start atom lies on no fitting ring.
      if (FT.BQCounter[depth] == FS->AdjStart[cur + 1]) {
        FT.ASTested[cur] = 0;
        if (depth == 0) break;
        --depth;
        continue;
      }
      const uint32_t i = FT.BQCounter[depth]++;
      const uint16_t sb = FS->AdjBond[i], t = FS->AdjAtom[i];
      if (!bondOk[sb]) continue;
      // The path is full, and just a bond back to the start closes it. For a query ring of six
      // this is depth 5. As the ring has three atoms or more, the closing bond is not the one the
      // walk left the start by.
      if (depth == n - 1) {
        if (t == start) {
          std::fill(FT.ASTested.begin(), FT.ASTested.end(), uint16_t{0});
          return true;
        }
        continue;
      }
      // Candidates come in ascending order, so a ring through a lower atom was looked for from
      // that atom already: ring 3-5-8 is found from 3, and the walk from 5 need not enter 3.
      if (t <= start || FT.ASTested[t] || !atomOk[t]) continue;
      FT.ASTested[t] = 1;
      FPath[++depth] = t;
      FT.BQCounter[depth] = FS->AdjStart[t];
    }
  }
  return false;
}

// Works on a copy and leaves SMol alone. Returns 0 when ready, -1 for a null or empty query or one
// of nothing but hydrogens, -4 for a query without bonds and -3 when an exception ended the work.
// The state of the previous query is cleared first, so a failed call does not leave the old one
// searchable.
int TSubstructureMatcher::PrepareQuery(const TSimpleMolecule* SMol) {
  FIsQueryPrepare = false;
  FAtomClass.clear();
  FBondClass.clear();
  FClasses = nullptr;
  FRingOfEquals = false;
  FStatus = -1;
  FSteps.clear();
  FSides.clear();
  FQuery.reset();
  if (!SMol || SMol->FAtom->NAtoms() == 0) return -1;
  auto q = std::make_unique<TSimpleMolecule>();
  q->MoleculeCopy(SMol);
  q->DefineConn();
  if (q->FAtom->NAtoms() == 1 && q->FAtom->NA(1) == 1) return -1;
  try {
    if (HasGroups(*q)) ExpandGroups(*q);
    if (!FIOPT11) FoldIsotopes(*q);
    // This fills FQHydr and FQueryEnum, which RemoveRGroups later renumbers, so hydrogens have to
    // go first.
    RemoveQueryHydrogens(*q);
    if (q->FAtom->NAtoms() == 0) return -1;  // nothing but hydrogens
    if (FIOPT13 == sb_EqualDouble) TEditedMolecule::ATomBondChange(*q);
    std::fill(std::begin(FRadicalsNumbers), std::end(FRadicalsNumbers), 0);
    if (!fSaveRadicals) RemoveRGroups(*q);
    // The removals renumbered atoms and bonds; connections must be current before the rings are
    // perceived and the records copied.
    q->DefineConn();
    q->AllAboutCycles();
    const uint32_t n = q->FAtom->NAtoms(), nb = q->FBond->NBonds();

    // Both tables are 1-based like the molecule, with slot 0 unused. They are copies: the mark for
    // aromatic five-membered rings further down is set here and not in q.
    FQAtoms.assign(n + 1, TSingleAtom{});
    FQBonds.assign(nb + 1, TSingleBond{});
    for (uint32_t i = 1; i <= n; ++i) FQAtoms[i] = q->FAtom->Data(i);
    for (uint32_t b = 1; b <= nb; ++b) FQBonds[b] = q->FBond->Data(b);

    // Query adjacency in bond-number order.
    std::vector<std::vector<uint16_t>> bondsAt(n + 1);
    for (uint32_t b = 1; b <= nb; ++b) {
      bondsAt[FQBonds[b].AT[0]].push_back(static_cast<uint16_t>(b));
      bondsAt[FQBonds[b].AT[1]].push_back(static_cast<uint16_t>(b));
    }
    FQNB.assign(n + 1, 0);
    FIsolated.assign(n + 1, false);
    for (uint32_t i = 1; i <= n; ++i) {
      FQNB[i] = static_cast<uint16_t>(bondsAt[i].size());
      FIsolated[i] = bondsAt[i].empty();
    }

    // Stereocentres: the descriptor each wedge gives its start atom, neighbours by atom number.
    FQChirality.assign(n + 1, 0);
    FChiralityDetected = false;
    for (uint32_t b = 1; b <= nb; ++b) {
      if (!IsWedge(FQBonds[b].TB)) continue;
      const uint16_t a = FQBonds[b].AT[0];
      // The first wedge from an atom that yields a nonzero descriptor decides; later wedges from
      // the same atom are passed over.
      if (FQChirality[a] == 0) FQChirality[a] = q->SingleAtomicDescriptor(a, static_cast<int>(b), false);
      if (FQChirality[a] != 0) FChiralityDetected = true;
    }

    // Heavy-element counts for the formula filter.
    std::fill(std::begin(FFormula), std::end(FFormula), 0);
    for (uint32_t i = 1; i <= n; ++i) {
      const TSingleAtom& a = FQAtoms[i];
      // Left out are hydrogens, atom lists, the R-group codes 141 to 149 and codes above 202. They
      // do not ask for a heavy atom of one element, and counting them would let the filter reject
      // structures that match.
      if (a.NA == 1 || a.NA > 202 || (a.NA >= 141 && a.NA <= 149) ||
          (a.Special & (asAtomList | asNegatedList)))
        continue;
      ++FFormula[a.NA];
    }
    // Listing just the codes that occur keeps the filter short: a query of six carbons and one
    // oxygen leaves two comparisons per structure, for codes 6 and 8.
    FFormulaCodes.clear();
    for (uint16_t c = 2; c <= 202; ++c)
      if (FFormula[c] > 0) FFormulaCodes.push_back(c);

    // Search order: fragment by fragment, each walked from its start atom.
    std::vector<uint16_t> atomNo(n + 1, 0), bondNo(nb + 1, 0), stepOfBond(nb + 1, 0);
    FAtomOrder.assign(n + 1, 0);
    uint16_t atomCounter = 0, bondCounter = 0;
    // Fragments with more bonds are searched first: they reject sooner.
    std::vector<std::vector<uint16_t>> fragments;
    {
      std::vector<bool> seen(n + 1, false);
      for (uint32_t i = 1; i <= n; ++i) {
        if (seen[i]) continue;
        std::vector<uint16_t> frag{static_cast<uint16_t>(i)};
        seen[i] = true;
        // The list grows while it is walked, so it is indexed afresh in each round; it ends
        // holding all atoms connected to atom i.
        for (size_t k = 0; k < frag.size(); ++k)
          for (uint16_t b : bondsAt[frag[k]]) {
            const uint16_t o = FQBonds[b].AT[0] == frag[k] ? FQBonds[b].AT[1] : FQBonds[b].AT[0];
            if (!seen[o]) {
              seen[o] = true;
              frag.push_back(o);
            }
          }
        std::sort(frag.begin(), frag.end());
        fragments.push_back(std::move(frag));
      }
      // The size compared is the number of atoms; fragments of equal size stay in the order of
      // their lowest atoms.
      std::stable_sort(fragments.begin(), fragments.end(),
                       [](const auto& x, const auto& y) { return x.size() > y.size(); });
    }
    for (const auto& frag : fragments) {
      uint16_t start = frag[0];
      if (frag.size() > 2) {
        // An element other than carbon makes the better start, having fewer candidates in a
        // typical structure; between atoms of like preference the one with more bonds wins. In
        // C1-C2-O3 the start moves from 1 to 2 for the second bond, then to 3 for the oxygen. Ties
        // keep the lower number.
        auto preferred = [&](uint16_t a) { return FQAtoms[a].NA <= 200 && FQAtoms[a].NA != 6; };
        for (size_t k = 1; k < frag.size(); ++k) {
          const uint16_t p = frag[k];
          const bool more = FQNB[p] > FQNB[start], cp = preferred(start), pp = preferred(p);
          if ((more && !cp) || (pp && !cp) || (more && cp && pp)) start = p;
        }
      }
      // Positions count from 1, so 0 means that the atom has not been reached.
      atomNo[start] = ++atomCounter;
      TStep st;
      st.atomStep = true;
      st.a1 = start;
      FSteps.push_back(st);
      for (;;) {
        // Takes up the walk again at the lowest-numbered reached atom with an unused bond. The
        // fragment is connected, so this goes on until every bond has its step.
        uint16_t from = 0;
        for (uint16_t a : frag) {
          if (atomNo[a] == 0) continue;
          for (uint16_t b : bondsAt[a])
            if (bondNo[b] == 0) {
              from = a;
              break;
            }
          if (from) break;
        }
        if (from == 0) break;
        // Follows unused bonds from atom to atom until one closes on a reached atom or the chain
        // ends. A triangle 1-2-3 started at 1 gives the steps 1-2, 2-3 and 3-1, the last with
        // newAtom false.
        uint16_t cur = from;
        for (;;) {
          uint16_t bond = 0;
          for (uint16_t b : bondsAt[cur])
            if (bondNo[b] == 0) {
              bond = b;
              break;
            }
          if (bond == 0) break;
          bondNo[bond] = ++bondCounter;
          TStep bs;
          bs.qb = bond;
          bs.a1 = cur;
          bs.a2 = FQBonds[bond].AT[0] == cur ? FQBonds[bond].AT[1] : FQBonds[bond].AT[0];
          bs.newAtom = atomNo[bs.a2] == 0;
          // Taken before the push, so it is the index that this very step gets.
          stepOfBond[bond] = static_cast<uint16_t>(FSteps.size());
          FSteps.push_back(bs);
          if (!bs.newAtom) break;
          atomNo[bs.a2] = ++atomCounter;
          cur = bs.a2;
        }
      }
    }
    FAtomOrder = atomNo;

    // A stereocentre is checked at the step that matches the last of its bonds.
    for (uint32_t a = 1; a <= n; ++a) {
      // A centre has at least the bond of its wedge, so the step found is a bond step. With its
      // bonds matched at steps 1, 4 and 6 the check hangs on step 6, where all its query
      // neighbours are known.
      if (FQChirality[a] == 0) continue;
      uint16_t last = 0;
      for (uint16_t b : bondsAt[a]) last = std::max(last, stepOfBond[b]);
      FSteps[last].centres.push_back(static_cast<uint16_t>(a));
    }

    // Cis/trans: a double bond whose geometry counts relates every bond pair at its two ends.
    for (uint32_t p = 1; p <= nb; ++p) {
      // A Special above 2 marks a bond whose geometry counts. Two further bonds at either end give
      // 2 x 2 = 4 conditions.
      if (FQBonds[p].Special <= 2) continue;
      const uint16_t a1 = FQBonds[p].AT[0], a2 = FQBonds[p].AT[1];
      for (uint16_t x : bondsAt[a1]) {
        if (x == p) continue;
        for (uint16_t y : bondsAt[a2]) {
          if (y == p) continue;
          FSides.push_back(TSide{static_cast<uint16_t>(p), x, y, SProduct(*q, static_cast<int>(p), x, y)});
          // The condition reads the matches of all three bonds, so it waits for the latest of
          // them. The step stores an index, since FSides may still move in memory as it grows.
          const uint16_t last = std::max({stepOfBond[p], stepOfBond[x], stepOfBond[y]});
          FSteps[last].sides.push_back(static_cast<uint32_t>(FSides.size() - 1));
        }
      }
    }

    // A five-membered ring with an A atom and a double bond at every other ring atom is aromatic.
    for (uint32_t a = 1; a <= n; ++a) {
      if (FQAtoms[a].NA != naAnyAtom) continue;
      int five = 0;
      bool aromatic = false;
      for (uint16_t b : bondsAt[a]) {
        if (FQBonds[b].DB == 6) ++five;
        if (FQBonds[b].DB == 2 || FQBonds[b].DB == 3) aromatic = true;
      }
      // Goes on only with at least two bonds of ring code 6 at the atom and none of code 2 or 3,
      // which count as aromatic already.
      if (five < 2 || aromatic) continue;
      TBondConnection bk(n);
      q->DefineBondConnection(bk);
      TListar ring(WorkListSize);
      uint16_t size = 0;
      q->VaweBond(bondsAt[a][0], bk, size, ring);
      // The ring was traced from the atom's first bond; another size leaves the bonds as they are.
      if (size != 5) continue;
      bool all = true;
      for (int k = 1; k <= 5 && all; ++k) {
        const uint16_t first = FQBonds[ring.Data(k)].AT[0];
        if (first == a) continue;
        bool dbl = false;
        for (uint16_t b : bondsAt[first]) dbl = dbl || FQBonds[b].TB == btDouble;
        all = dbl;
      }
      if (all)
        for (int k = 1; k <= 5; ++k) FQBonds[ring.Data(k)].BEnumerator = 0xFFFF;
    }

    // Both calls compare the bond test fields, which include the 0xFFFF mark set just above, so
    // they must follow the aromatic pass. The ring test also needs the finished steps and side
    // conditions.
    FRingOfEquals = IsRingOfEquals();
    FindTwins();
    FQuery = std::move(q);
    // A query of unconnected atoms is complete, yet ends with -4 and FIsQueryPrepare false;
    // FragmentSearch and FragmentSearchPrepared raise the flag when they meet that status.
    FStatus = nb == 0 ? -4 : 0;
    FIsQueryPrepare = FStatus == 0;
    return FStatus;
  } catch (const std::exception&) {
    // Without FQuery the search methods return at once, so a half-built query is not used.
    FSteps.clear();
    FQuery.reset();
    FStatus = -3;
    return -3;
  }
}

// Drawn hydrogens turn into a count on the atom that carries them, kept in FQHydr. FQueryEnum maps
// the number of each drawn atom to an atom that stays; its sign is passed on to the embeddings.
void TSubstructureMatcher::RemoveQueryHydrogens(TSimpleMolecule& q) {
  // A wedge drawn to a hydrogen keeps its centre: it moves onto a bond that stays.
  for (uint32_t b = 1; b <= q.FBond->NBonds(); ++b)
    if (IsWedge(q.FBond->TB(b)) &&
        (IsPlainHydrogen(q, q.FBond->AT(b, 1)) || IsPlainHydrogen(q, q.FBond->AT(b, 2)))) {
      q.EnumerateHydrogenStereobonds();
      q.DefineConn();
      break;
    }
  TListar hydr(1);
  TLongListar enumeration(1);
  TEditedMolecule::RemoveHydrogen(q, &hydr, &enumeration, FIOPT11);
  const uint32_t n = q.FAtom->NAtoms();
  FQHydr.assign(n + 1, 0);
  // The count list may be shorter than the atom list; atoms beyond it keep 0.
  for (uint32_t i = 1; i <= n && i <= hydr.MaxIndex(); ++i) FQHydr[i] = hydr.Data(i);
  FQueryEnum.resize(enumeration.MaxIndex());
  for (uint32_t i = 1; i <= enumeration.MaxIndex(); ++i) FQueryEnum[i - 1] = enumeration.Data(i);
}

// Strips R-group atoms that hang on one single bond and notes in FRadicalsNumbers the atom each
// was attached to, so that GetRadicalMatch can name the attachment point after a search. FQHydr
// and FQueryEnum are renumbered along with the atoms and must stay in step with them.
void TSubstructureMatcher::RemoveRGroups(TSimpleMolecule& q) {
  q.DefineConn();
  const uint32_t n = q.FAtom->NAtoms();
  std::vector<int32_t> newNum(n + 1, 0), carrier(10, 0);
  std::vector<bool> drop(n + 1, false);
  for (uint32_t i = 1; i <= n; ++i) {
    const int code = q.FAtom->NA(i);
    // An R-group atom with two bonds or more, or with none, remains part of the query.
    if (code < 141 || code > 149 || q.FAtom->NB(i) != 1) continue;
    const uint16_t nb = q.FAtom->AC(i, 1);
    for (uint32_t b = 1; b <= q.FBond->NBonds(); ++b)
      if ((q.FBond->AT(b, 1) == i || q.FBond->AT(b, 2) == i) && q.FBond->TB(b) == btSingle &&
          q.FAtom->NA(nb) < 141) {
        drop[i] = true;
        // Codes 141 to 149 give the numbers 1 to 9. When a number is drawn twice, the later atom's
        // carrier is kept.
        carrier[code - 140] = nb;
      }
  }
  int32_t next = 0;
  // Closes the gaps: dropping atom 2 of 4 gives the new numbers 1, 0, 2, 3.
  for (uint32_t i = 1; i <= n; ++i)
    if (!drop[i]) newNum[i] = ++next;
  if (next == static_cast<int32_t>(n)) return;
  for (int k = 1; k <= 9; ++k) FRadicalsNumbers[k] = carrier[k] ? newNum[carrier[k]] : 0;
  std::vector<TSingleAtom> atoms;
  std::vector<TSingleBond> bonds;
  std::vector<uint16_t> hydr(1, 0);
  for (uint32_t i = 1; i <= n; ++i)
    if (!drop[i]) {
      atoms.push_back(q.FAtom->Data(i));
      hydr.push_back(i < FQHydr.size() ? FQHydr[i] : 0);
    }
  for (uint32_t b = 1; b <= q.FBond->NBonds(); ++b) {
    TSingleBond r = q.FBond->Data(b);
    // Bonds to a dropped atom go as well, so both new numbers below are above 0.
    if (drop[r.AT[0]] || drop[r.AT[1]]) continue;
    r.AT[0] = static_cast<uint16_t>(newNum[r.AT[0]]);
    r.AT[1] = static_cast<uint16_t>(newNum[r.AT[1]]);
    bonds.push_back(r);
  }
  q.FAtom->ReDim(static_cast<uint32_t>(atoms.size()));
  for (uint32_t i = 0; i < atoms.size(); ++i) q.FAtom->SetData(i + 1, atoms[i]);
  q.FBond->ReDim(static_cast<uint32_t>(bonds.size()));
  for (uint32_t b = 0; b < bonds.size(); ++b) q.FBond->SetData(b + 1, bonds[b]);
  FQHydr = std::move(hydr);
  // Drawn atoms now name the renumbered ones; a removed R-group atom names its carrier.
  for (int32_t& e : FQueryEnum) {
    const size_t a = static_cast<size_t>(std::abs(e));
    if (a == 0) continue;
    e = drop[a] ? 0 : (e > 0 ? newNum[a] : -newNum[a]);
  }
  q.DefineConn();
}

int TSubstructureMatcher::GetRadicalMatch(int Index) const {
  // Answers from the assignment that the last search left behind. 0 stands for a number outside 1
  // to 9, an R-group that the query does not have, or no match so far.
  if (Index < 1 || Index > 9) return 0;
  const int q = FRadicalsNumbers[Index];
  return q > 0 && static_cast<size_t>(q) < FT.AQTested.size() ? FT.AQTested[static_cast<size_t>(q)] : 0;
}

// ---------------------------------------------------------------------------------------------
// The search

// The wedges that the listing of embeddings reads as single bonds.
void TSubstructureMatcher::ListingWedges(TSimpleMolecule& S) const {
  // ListsAlike tests the same condition to decide whether tables prepared for single searches can
  // serve a listing, so the two must change together.
  for (uint32_t b = 1; b <= S.FBond->NBonds(); ++b) {
    const int tb = S.FBond->TB(b);
    if (tb == btWedgeEither || (FIOPT12 == ss_Ignore && IsWedge(tb))) S.FBond->SetTB(b, btSingle);
  }
}

// Changes S in place and ends with FS on the matcher's own tables. The cheap rejections come
// first, because perceiving rings and laying out tables cost more than counting elements; false
// means that the structure was ruled out or cannot match.
bool TSubstructureMatcher::PrepareStructure(TSimpleMolecule& S, bool forAll) {
  S.DefineConn();
  if (FIOPT13 == sb_EqualDouble && TEditedMolecule::ATomBondChange(S)) S.DefineConn();
  if (!FIOPT11) FoldIsotopes(S);
  // A structure short of the query's elements is passed over before its rings are perceived.
  if (!FormulaFilterDone && !FormulaFits(S)) return false;
  // So is one without wedges for a query whose stereocentres count: a centre is matched only at
  // the start of a wedge.
  if (!forAll && FChiralityDetected && !ignoreStereo && !IncludedList && !HasWedge(S)) return false;
  // Has to come before the layout, which notes where wedges start.
  if (forAll) ListingWedges(S);
  // Ring codes are always recomputed: a copied molecule may carry stale codes and flags.
  S.AllAboutCycles();
  LayOutStructure(S, FOwn);
  FS = &FOwn;
  return true;
}

// Copies the molecule into flat 1-based tables that the search reads without going through the
// molecule. The vectors keep their memory from one structure to the next, so whatever a previous
// structure left must be cleared or overwritten here.
void TSubstructureMatcher::LayOutStructure(const TSimpleMolecule& S, TMatchStructure& T) {
  const uint32_t ns = S.FAtom->NAtoms(), nsb = S.FBond->NBonds();
  T.Atoms.resize(ns + 1);
  T.Bonds.resize(nsb + 1);
  // Whole records are copied in one block, which relies on the items lying one after another in
  // memory.
  if (ns > 0) std::memcpy(&T.Atoms[1], S.FAtom->ItemPtr(1), ns * sizeof(TSingleAtom));
  if (nsb > 0) std::memcpy(&T.Bonds[1], S.FBond->ItemPtr(1), nsb * sizeof(TSingleBond));
  // Only the codes of the structure laid out before need clearing: the other counts are 0.
  for (uint8_t c : T.Codes) T.Count[c] = 0;
  T.Codes.clear();
  for (uint32_t i = 1; i <= ns; ++i)
    if (T.Count[T.Atoms[i].NA]++ == 0) T.Codes.push_back(T.Atoms[i].NA);
  // Groups the atoms by code, ascending within a group: codes 6, 8, 6 for atoms 1 to 3 give ByCode
  // 1, 3, 2 with starts 0 and 2. A code that is absent may keep an old start, but its Count of 0
  // makes its range empty.
  T.CodeStart.resize(256);
  uint32_t next[256];
  uint32_t start = 0;
  for (uint8_t c : T.Codes) {
    T.CodeStart[c] = next[c] = start;
    start += static_cast<uint32_t>(T.Count[c]);
  }
  T.ByCode.resize(ns);
  for (uint32_t i = 1; i <= ns; ++i) T.ByCode[next[T.Atoms[i].NA]++] = static_cast<uint16_t>(i);
  // Class rows describe the structure laid out before, so they are dropped, and the owner is
  // cleared to let the next matcher claim these tables.
  T.ClassSpan.clear();
  T.ClassAtoms.clear();
  T.ClassRows.clear();
  T.ClassOwner = nullptr;
  T.BondClassSpan.clear();
  T.BondClassRows.clear();

  // Counts go in one slot late, so that the running sum turns AdjStart[a] into the first entry of
  // atom a and AdjStart[a + 1] into its end. Bonds 1-2 and 2-3 give 0, 0, 1, 3, 4: atom 2 owns
  // entries 1 and 2.
  T.AdjStart.assign(ns + 2, 0);
  for (uint32_t b = 1; b <= nsb; ++b) {
    ++T.AdjStart[T.Bonds[b].AT[0] + 1];
    ++T.AdjStart[T.Bonds[b].AT[1] + 1];
  }
  for (uint32_t i = 1; i <= ns + 1; ++i) T.AdjStart[i] += T.AdjStart[i - 1];
  T.AdjBond.resize(2 * nsb + 1);
  T.AdjAtom.resize(2 * nsb + 1);
  thread_local std::vector<uint32_t> fill;  // cursors
  fill.assign(T.AdjStart.begin(), T.AdjStart.end());
  T.Hydr.assign(ns + 1, 0);
  T.Unsat.assign(ns + 1, 0);
  T.WedgeStart.assign(ns + 1, 0);
  T.RingArom.assign(ns + 1, 0);
  T.AnyWedge = false;
  // Through plain pointers: the byte tables written here would otherwise make every table's start
  // be loaded again after each write.
  uint32_t* const cursor = fill.data();
  uint16_t *const adjBond = T.AdjBond.data(), *const adjAtom = T.AdjAtom.data(), *const hydr = T.Hydr.data();
  uint8_t *const unsat = T.Unsat.data(), *const ringArom = T.RingArom.data();
  const TSingleAtom* const atoms = T.Atoms.data();
  bool anyWedge = false;
  for (uint32_t b = 1; b <= nsb; ++b) {
    const TSingleBond& r = T.Bonds[b];
    const bool unsaturated = r.TB == btDouble || r.TB == btTriple, aromatic = r.DB == 2 || r.DB == 3;
    for (int e = 0; e < 2; ++e) {
      // Each bond is entered at both its ends. Bonds run upwards, so an atom's entries lie in
      // bond-number order.
      const uint16_t a = r.AT[e], o = r.AT[1 - e];
      adjBond[cursor[a]] = static_cast<uint16_t>(b);
      adjAtom[cursor[a]++] = o;
      if (atoms[o].NA == 1) ++hydr[a];
      if (unsaturated) unsat[a] = 1;
      if (aromatic) ringArom[a] = 1;
    }
    // Just the atom where a wedge starts may be matched to a stereocentre, so the other end is not
    // noted.
    if (IsWedge(r.TB)) T.WedgeStart[r.AT[0]] = anyWedge = true;
  }
  T.AnyWedge = anyWedge;
}

// The query's heavy elements, each as often as in the query, are all in the structure.
bool TSubstructureMatcher::FormulaFits() const {
  // A query with six carbons fails here on a structure with five. More atoms than needed are no
  // obstacle.
  for (uint16_t c : FFormulaCodes)
    if (FFormula[c] > FS->Count[c]) return false;
  return true;
}

bool TSubstructureMatcher::FormulaFits(const TSimpleMolecule& S) const {
  // Counts straight from the molecule, so PrepareStructure can ask before any table exists.
  if (FFormulaCodes.empty()) return true;
  int count[256] = {};
  for (uint32_t i = 1; i <= S.FAtom->NAtoms(); ++i) ++count[S.FAtom->NA(i)];
  for (uint16_t c : FFormulaCodes)
    if (FFormula[c] > count[c]) return false;
  return true;
}

// False comes from one case alone: under sb_EqualDouble, in a molecule without groups, a bond of
// code 1, 2 or above 8 joins atoms whose NC values have opposite signs, such as +1 and -1.
bool TSubstructureMatcher::PreparationIsStable(const TSimpleMolecule& Molecule1) const {
  if (FIOPT13 != sb_EqualDouble || HasGroups(Molecule1)) return true;
  for (uint32_t b = 1; b <= Molecule1.FBond->NBonds(); ++b) {
    const int tb = Molecule1.FBond->TB(b);
    if (tb != 1 && tb != 2 && tb <= 8) continue;
    const int c1 = Molecule1.FAtom->NC(Molecule1.FBond->AT(b, 1));
    const int c2 = Molecule1.FAtom->NC(Molecule1.FBond->AT(b, 2));
    if ((c1 > 0 && c2 < 0) || (c1 < 0 && c2 > 0)) return false;
  }
  return true;
}

void TSubstructureMatcher::PrepareStructureTables(TSimpleMolecule& Molecule1, TMatchStructure& S,
                                                  bool ForListing) const {
  // Prepares a structure once for many queries, so no query's formula is tested here. Without
  // groups Molecule1 itself is altered and S points to it: it must outlive S and stay unchanged
  // meanwhile. With groups the work is done on a copy that S owns.
  S.FIOPT11 = FIOPT11;
  S.FIOPT13 = FIOPT13;
  // Set to true at the very end, so an empty molecule or an exception leaves tables that the
  // searches refuse.
  S.Usable = false;
  S.Molecule = &Molecule1;
  S.Expanded.reset();
  if (Molecule1.FAtom->NAtoms() == 0) return;
  try {
    if (HasGroups(Molecule1)) {
      S.Expanded = std::make_unique<TSimpleMolecule>();
      S.Expanded->MoleculeCopy(&Molecule1);
      S.Molecule = S.Expanded.get();
      ExpandGroups(*S.Molecule);
      if (S.Molecule->FAtom->NAtoms() == 0) return;
    }
    TSimpleMolecule& m = *S.Molecule;
    m.DefineConn();
    if (FIOPT13 == sb_EqualDouble && TEditedMolecule::ATomBondChange(m)) m.DefineConn();
    if (!FIOPT11) FoldIsotopes(m);
    if (ForListing) ListingWedges(m);
    m.AllAboutCycles();
    LayOutStructure(m, S);
    S.Usable = true;
  } catch (const std::exception&) {
    S.Usable = false;
  }
}

bool TSubstructureMatcher::FragmentSearchPrepared(TMatchStructure& S, TVirtArray* BondLabel) {
  // A query without bonds is complete as it stands and is admitted here.
  if (FStatus == -4 && FQuery) FIsQueryPrepare = true;
  if (!FIsQueryPrepare || !FQuery || !S.Usable) return false;
  try {
    // FS is lent to the caller's tables for this search and set back on both ways out, the normal
    // one and the exception.
    FS = &S;
    const bool found = (FormulaFilterDone || FormulaFits()) && SearchTables(*S.Molecule, BondLabel);
    FS = &FOwn;
    return found;
  } catch (const std::exception&) {
    FS = &FOwn;
    return false;
  }
}

// Only the structure atoms of a query atom's own code are tried where the code must be equal, and
// a query bond is tried only on the bonds at the structure atoms that its first atom may take.
// Each query atom gets a row over the structure atoms (which may take it) and their ascending list,
// each query bond a row over the structure bonds (which fit it); the rows and lists of shared
// classes live with the structure, the others in the matcher.
bool TSubstructureMatcher::BuildMatrices(bool forAll, bool useStereoFilter) {
  // Returns false as soon as one query atom or bond fits nothing, for then no match can exist. The
  // candidate lists are ascending, which HasFittingRing relies on.
  const uint32_t ns = static_cast<uint32_t>(FS->Atoms.size() - 1),
                 nq = static_cast<uint32_t>(FQAtoms.size() - 1);
  const uint32_t nsb = static_cast<uint32_t>(FS->Bonds.size() - 1),
                 nqb = static_cast<uint32_t>(FQBonds.size() - 1);
  // One byte per atom or bond plus an unused slot 0, so that rows are indexed by the numbers
  // themselves.
  const size_t atomRow = size_t{ns} + 1, bondRow = size_t{nsb} + 1;
  FAEQ.clear();
  FCand.clear();
  FAtomRef.resize(nq + 1);
  // The structure keeps the atoms of one numbering's classes.
  if (FS->ClassOwner == nullptr) FS->ClassOwner = FClasses;
  const bool shared = !FAtomClass.empty() && FS->ClassOwner == FClasses && !forAll;
  bool allShared = shared && !IncludedList;  // every query atom's candidates are its class's
  // The listing keeps a row of its own for every query atom; fixed atoms have rows of their own.
  const bool twins = !forAll && !IncludedList;
  for (uint32_t q = 1; q <= nq; ++q) {
    const TSingleAtom& qa = FQAtoms[q];
    TTableRef& ref = FAtomRef[q];
    if (IncludedList) {
      // The list fixes the match: its entry q - 1 names the one structure atom that query atom q
      // may take, and no atom test is made. An absent or out-of-range entry leaves the row empty.
      ref = {false, FAEQ.size(), static_cast<uint32_t>(FCand.size()), 0};
      FAEQ.resize(FAEQ.size() + atomRow, 0);
      if (q - 1 < static_cast<uint32_t>(IncludedList->Count())) {
        const int32_t s = IncludedList->getAsLongint(static_cast<int32_t>(q - 1));
        if (s >= 1 && static_cast<uint32_t>(s) <= ns) {
          FAEQ[ref.Row + static_cast<uint32_t>(s)] = 1;
          FCand.push_back(static_cast<uint16_t>(s));
        }
      }
      ref.Count = static_cast<uint32_t>(FCand.size()) - ref.First;
      continue;
    }
    const bool isolated = FIsolated[q];
    const bool centre = useStereoFilter && FQChirality[q] != 0;
    // An element (not a generic atom, list or R-group) matches only atoms of the same code.
    const bool sameCode = CompareHard || (qa.NA <= 200 && (qa.NA < 141 || qa.NA > 149) &&
                                          !(qa.Special & (asAtomList | asNegatedList)));
    // The atoms of a shared class were tried for an equal atom of another query already.
    const int32_t cls = shared && !centre ? FAtomClass[q] : -1;
    allShared = allShared && cls >= 0;
    // A negative Count marks a class not tried yet. A stored 0 is an answer too: the structure has
    // no such atom, and the next query with that class fails at once.
    if (cls >= 0 && static_cast<size_t>(cls) < FS->ClassSpan.size() && FS->ClassSpan[cls].Count >= 0) {
      const TMatchStructure::TSpan& span = FS->ClassSpan[cls];
      ref = {true, span.Row, span.First, static_cast<uint32_t>(span.Count)};
      if (span.Count == 0) return false;
      continue;
    }
    // The twin has a lower number, so its reference is filled in already.
    if (cls < 0 && twins && FAtomTwin[q] != q) {
      ref = FAtomRef[FAtomTwin[q]];
      continue;
    }
    std::vector<uint8_t>& rows = cls >= 0 ? FS->ClassRows : FAEQ;
    std::vector<uint16_t>& list = cls >= 0 ? FS->ClassAtoms : FCand;
    // Offsets are noted instead of pointers, because adding further rows may move the vectors in
    // memory.
    ref = {cls >= 0, rows.size(), static_cast<uint32_t>(list.size()), 0};
    rows.resize(rows.size() + atomRow, 0);
    uint8_t* row = rows.data() + ref.Row;
    const auto tryAtom = [&](uint32_t s) {
      const TSingleAtom& sa = FS->Atoms[s];
      // An atom with fewer bonds than the query atom cannot carry them all: three query bonds rule
      // out an atom with NB 2.
      if (!isolated && sa.NB < FQNB[q]) return;
      if ((qa.Special & asRingAromatic) && !FS->RingArom[s]) return;
      if (centre && !FS->WedgeStart[s]) return;
      if (forAll && sa.AStereo != 0) return;
      if (!TAtomArray::AtomEquivalent(sa, qa, FS->Hydr[s], FQHydr[q], FIOPT10, FIOPT11, CompareHard,
                                      FRejectAnyInStructure, !isolated && FS->Unsat[s]))
        return;
      row[s] = 1;
      list.push_back(static_cast<uint16_t>(s));
    };
    if (sameCode) {
      const uint32_t first = FS->CodeStart[qa.NA], end = first + static_cast<uint32_t>(FS->Count[qa.NA]);
      for (uint32_t k = first; k < end; ++k) tryAtom(FS->ByCode[k]);
    } else {
      for (uint32_t s = 1; s <= ns; ++s) tryAtom(s);
    }
    ref.Count = static_cast<uint32_t>(list.size()) - ref.First;
    if (cls >= 0) {
      if (FS->ClassSpan.size() <= static_cast<size_t>(cls)) FS->ClassSpan.resize(cls + 1);
      // Stored before the test for 0 below, so that a failure is remembered for later queries as
      // well.
      FS->ClassSpan[cls] = {ref.Row, ref.First, static_cast<int32_t>(ref.Count)};
    }
    if (ref.Count == 0) return false;
  }
  // The rows and lists stay where they are from here on.
  FT.AEQ.resize(nq + 1);
  FAtomList.resize(nq + 1);
  for (uint32_t q = 1; q <= nq; ++q) {
    const TTableRef& ref = FAtomRef[q];
    FT.AEQ[q] = (ref.Shared ? FS->ClassRows.data() : FAEQ.data()) + ref.Row;
    FAtomList[q] = (ref.Shared ? FS->ClassAtoms.data() : FCand.data()) + ref.First;
  }
  // A bond fits when one end may take the query bond's first atom and the other its second.
  FBEQ.clear();
  FBondRef.resize(nqb + 1);
  for (uint32_t qb = 1; qb <= nqb; ++qb) {
    const TSingleBond& qr = FQBonds[qb];
    const uint16_t q1 = qr.AT[0], q2 = qr.AT[1];
    if (q1 < 1 || q1 > nq || q2 < 1 || q2 > nq) return false;
    // The bonds of a shared class were found for an equal bond of another query already.
    const int32_t cls = allShared ? FBondClass[qb] : -1;
    TTableRef& ref = FBondRef[qb];
    if (cls >= 0 && static_cast<size_t>(cls) < FS->BondClassSpan.size() &&
        FS->BondClassSpan[cls].Count >= 0) {
      const TMatchStructure::TSpan& span = FS->BondClassSpan[cls];
      ref = {true, span.Row, 0, static_cast<uint32_t>(span.Count)};
      if (span.Count == 0) return false;
      continue;
    }
    if (cls < 0 && twins && FBondTwin[qb] != qb) {
      ref = FBondRef[FBondTwin[qb]];
      continue;
    }
    std::vector<uint8_t>& rows = cls >= 0 ? FS->BondClassRows : FBEQ;
    ref = {cls >= 0, rows.size(), 0, 0};
    rows.resize(rows.size() + bondRow, 0);
    uint8_t* row = rows.data() + ref.Row;
    const uint8_t *first = FT.AEQ[q1], *second = FT.AEQ[q2];
    const TSingleBond* sbonds = FS->Bonds.data();
    uint32_t count = 0;
    const uint32_t c1 = FAtomRef[q1].Count, c2 = FAtomRef[q2].Count;
    // Walking from the rarer end pays off when it has few candidates. With 30 structure bonds, 5
    // candidates give 20 < 30 and the walk is taken; 8 give 32 and all bonds are scanned.
    if (size_t{std::min(c1, c2)} * 4 < nsb) {
      // Few atoms may take one end: only the bonds at those atoms can fit.
      const bool fromFirst = c1 <= c2;
      const uint16_t* ends = FAtomList[fromFirst ? q1 : q2];
      const uint8_t* other = fromFirst ? second : first;
      const uint32_t* adjStart = FS->AdjStart.data();
      const uint16_t *adjBond = FS->AdjBond.data(), *adjAtom = FS->AdjAtom.data();
      for (uint32_t k = 0, n = fromFirst ? c1 : c2; k < n; ++k)
        for (uint32_t i = adjStart[ends[k]]; i < adjStart[ends[k] + 1]; ++i) {
          // A bond with both ends among the candidates turns up twice; the test of row[sb] keeps
          // it from being counted again.
          const uint16_t sb = adjBond[i];
          if (!other[adjAtom[i]] || row[sb] || !TBondArray::BondEquivalent(sbonds[sb], qr, CompareHard))
            continue;
          row[sb] = 1;
          ++count;
        }
    } else {
      for (uint32_t sb = 1; sb <= nsb; ++sb) {
        const uint16_t s1 = sbonds[sb].AT[0], s2 = sbonds[sb].AT[1];
        if (((first[s1] && second[s2]) || (first[s2] && second[s1])) &&
            TBondArray::BondEquivalent(sbonds[sb], qr, CompareHard)) {
          row[sb] = 1;
          ++count;
        }
      }
    }
    ref.Count = count;
    if (cls >= 0) {
      if (FS->BondClassSpan.size() <= static_cast<size_t>(cls)) FS->BondClassSpan.resize(cls + 1);
      FS->BondClassSpan[cls] = {ref.Row, 0, static_cast<int32_t>(ref.Count)};
    }
    if (ref.Count == 0) return false;
  }
  // Pointers are taken after the last bond row is added, when the vectors no longer move.
  FT.BEQ.resize(nqb + 1);
  for (uint32_t qb = 1; qb <= nqb; ++qb)
    FT.BEQ[qb] = (FBondRef[qb].Shared ? FS->BondClassRows.data() : FBEQ.data()) + FBondRef[qb].Row;
  return true;
}

// Runs the conditions that become complete at step k; on false the caller undoes the step. The
// check of centres writes FragIndex into the molecule for a moment, so threads searching at the
// same time need molecules of their own.
bool TSubstructureMatcher::StepChecks(size_t k, TAssignTables& T) const {
  const TStep& st = FSteps[k];
  TSimpleMolecule& S = *T.SMol;
  for (uint32_t i : st.sides) {
    const TSide& sd = FSides[i];
    if (SProduct(S, T.BQTested[sd.p], T.BQTested[sd.x], T.BQTested[sd.y]) != sd.scalar) return false;
  }
  // Cis/trans conditions above hold even with ignoreStereo; that flag switches off the centres
  // alone.
  if (st.centres.empty() || ignoreStereo) return true;
  const TMatchStructure& M = *T.Structure;
  TAtomArray& A = *S.FAtom;
  bool ok = true;
  for (uint16_t c : st.centres) {
    const uint16_t s = T.AQTested[c];
    // Neighbours are ranked by the query atom they are matched to, which makes the structure's
    // descriptor comparable with the one PrepareQuery took from the query's own numbering.
    for (uint32_t i = M.AdjStart[s]; i < M.AdjStart[s + 1]; ++i) {
      const uint16_t o = M.AdjAtom[i];
      // Neighbours outside the match (explicit hydrogens, or atoms where the query has its
      // implicit hydrogen) rank after all query neighbours.
      SetFragIndex(A, o, T.ASTested[o] != 0 ? T.ASTested[o] : 0xFFFF);
    }
    int want = FQChirality[c];
    // Swaps 1 and 2, so that the mirror image of the query is asked for.
    if (T.Inverted) want = 3 - want;
    ok = S.SingleAtomicDescriptor(s, 0, true) == want;
    // Ranks are cleared before the next centre, which may have neighbours in common with this one
    // and would otherwise read old ranks.
    for (uint32_t i = M.AdjStart[s]; i < M.AdjStart[s + 1]; ++i) SetFragIndex(A, M.AdjAtom[i], 0);
    if (!ok) break;
  }
  return ok;
}

// Makes the next possible assignment for step k, or returns false when none is left. BQCounter[k]
// remembers where to go on, so a second call after an undo gives the following candidate.
bool TSubstructureMatcher::TryStep(size_t k) {
  const TStep& st = FSteps[k];
  if (!st.atomStep) return DirectBondAss(k, FT);
  // A start atom carries no stereo checks: they wait for the bonds that complete them.
  const uint16_t* list = FAtomList[st.a1];
  for (uint32_t i = FT.BQCounter[k]; i < FAtomRef[st.a1].Count; ++i) {
    FT.BQCounter[k] = i + 1;
    const uint16_t s = list[i];
    if (FT.ASTested[s]) continue;
    FT.ASTested[s] = st.a1;
    FT.AQTested[st.a1] = s;
    return true;
  }
  return false;
}

// Matches the step's query bond to the next free structure bond at the atom already assigned to
// a1. On true the tables hold the new match; on false they are as before, apart from the counter.
bool TSubstructureMatcher::DirectBondAss(size_t Step, TAssignTables& T) const {
  const TStep& st = FSteps[Step];
  const uint16_t s1 = T.AQTested[st.a1];
  if (st.atomStep || s1 == 0) return false;
  const TMatchStructure& M = *T.Structure;
  const uint8_t* bondOk = T.BEQ[st.qb];
  const uint8_t* atomOk = T.AEQ[st.a2];
  const uint32_t begin = M.AdjStart[s1], end = M.AdjStart[s1 + 1];
  for (uint32_t i = begin + T.BQCounter[Step]; i < end; ++i) {
    // Moved on before the tests and kept relative to the atom's first entry, so a retry starts at
    // the bond after this one.
    T.BQCounter[Step] = i - begin + 1;
    const uint16_t sb = M.AdjBond[i], s2 = M.AdjAtom[i];
    if (T.BSTested[sb] || !bondOk[sb]) continue;
    // A bond to a new atom needs a free atom that fits; a bond that closes a ring must lead to the
    // very atom that a2 is matched to.
    if (st.newAtom) {
      if (T.ASTested[s2] || !atomOk[s2]) continue;
      T.ASTested[s2] = st.a2;
      T.AQTested[st.a2] = s2;
    } else if (T.AQTested[st.a2] != s2) {
      continue;
    }
    T.BSTested[sb] = st.qb;
    T.BQTested[st.qb] = sb;
    if (StepChecks(Step, T)) return true;
    UndoAss(Step, T);
  }
  return false;
}

// Takes back exactly what the step assigned. Steps must be undone in reverse order, because a bond
// step builds on the atom that an earlier step matched.
void TSubstructureMatcher::UndoAss(size_t Step, TAssignTables& T) const {
  const TStep& st = FSteps[Step];
  if (st.atomStep) {
    // The structure side is found through the query side and is therefore cleared first.
    T.ASTested[T.AQTested[st.a1]] = 0;
    T.AQTested[st.a1] = 0;
    return;
  }
  T.BSTested[T.BQTested[st.qb]] = 0;
  T.BQTested[st.qb] = 0;
  if (st.newAtom) {
    T.ASTested[T.AQTested[st.a2]] = 0;
    T.AQTested[st.a2] = 0;
  }
}

void TSubstructureMatcher::ClearAss(TAssignTables& T) const {
  T.AQTested.assign(FQAtoms.size(), 0);
  T.BQTested.assign(FQBonds.size(), 0);
  T.ASTested.assign(T.Structure->Atoms.size(), 0);
  T.BSTested.assign(T.Structure->Bonds.size(), 0);
  // One entry more than there are steps: Search zeroes the counter of the following step even
  // after the last one.
  T.BQCounter.assign(FSteps.size() + 1, 0);
}

size_t TSubstructureMatcher::SearchSteps() const {
  return FSteps.size();
}

// Gives the query atom of a start step, and 0 for a bond step or an index past the end.
int TSubstructureMatcher::StepAtom(size_t Step) const {
  return Step < FSteps.size() && FSteps[Step].atomStep ? FSteps[Step].a1 : 0;
}

// Index is the 1-based number of an atom as drawn; the result keeps its sign and is 0 outside the
// list.
int TSubstructureMatcher::QueryAtom(int Index) const {
  return Index >= 1 && static_cast<size_t>(Index) <= FQueryEnum.size()
             ? FQueryEnum[static_cast<size_t>(Index - 1)]
             : 0;
}

// The query's centres are tried inverted as well under ss_Replace. Without a wedge in the
// structure no centre could fit either way, so the second pass is spared.
bool TSubstructureMatcher::TriesMirrorImage(const TMatchStructure& S) const {
  return FIOPT12 == ss_Replace && FChiralityDetected && !ignoreStereo && S.AnyWedge;
}

// Hands out the tables for a caller that drives the steps itself with DirectBondAss and UndoAss. T
// points into both row vectors and into S, so these must outlive it and the vectors must not be
// resized.
bool TSubstructureMatcher::EquivalenceTables(const TMatchStructure& S, TAssignTables& T,
                                             std::vector<uint8_t>& AtomRows, std::vector<uint8_t>& BondRows) {
  if (!FQuery || (!FIsQueryPrepare && FStatus != -4) || !S.Usable) return false;
  FS = &S;
  const bool fits = (FormulaFilterDone || FormulaFits()) && BuildMatrices(true, false);
  FS = &FOwn;
  if (!fits) return false;
  // The listing keeps every row of its own, query atom after query atom.
  AtomRows.assign(FAEQ.begin(), FAEQ.end());
  BondRows.assign(FBEQ.begin(), FBEQ.end());
  const size_t atomRow = S.Atoms.size(), bondRow = S.Bonds.size();
  T.AEQ.assign(FQAtoms.size(), nullptr);
  T.BEQ.assign(FQBonds.size(), nullptr);
  // Listing mode gives each query atom a row of its own, one after another. With 10 structure
  // atoms a row has 11 bytes, and that of query atom 3 starts at 22.
  for (size_t q = 1; q < FQAtoms.size(); ++q) T.AEQ[q] = AtomRows.data() + (q - 1) * atomRow;
  for (size_t b = 1; b < FQBonds.size(); ++b) T.BEQ[b] = BondRows.data() + (b - 1) * bondRow;
  T.Structure = &S;
  T.SMol = S.Molecule;
  T.Inverted = false;
  ClearAss(T);
  return true;
}

TEmbedding TSubstructureMatcher::MakeEmbedding() const {
  TEmbedding e(FQueryEnum.size());
  // One entry per drawn atom. A negative number passes its sign on to the match, and a 0 left by a
  // removed R-group reads slot 0, which stays 0.
  for (size_t i = 0; i < FQueryEnum.size(); ++i) {
    const int32_t q = FQueryEnum[i];
    e[i] = q > 0 ? FT.AQTested[static_cast<size_t>(q)]
                 : -static_cast<int32_t>(FT.AQTested[static_cast<size_t>(-q)]);
  }
  return e;
}

// Reports bond steps and skips start atoms. The search counts per step, so the counters are first
// rearranged by query bond number, the form in which the event receives them.
void TSubstructureMatcher::Notify(size_t k, bool test, const TSimpleMolecule& S,
                                  const TNoticeAssignEvent& note) {
  const TStep& st = FSteps[k];
  if (st.atomStep) return;
  FBQCounter.assign(FQBonds.size(), 0);
  for (size_t j = 0; j < FSteps.size(); ++j)
    if (!FSteps[j].atomStep) FBQCounter[FSteps[j].qb] = FT.BQCounter[j];
  note(st.qb, test, FBQCounter, FT.AQTested, FT.BSTested, FT.BQTested, FT.ASTested, *FQuery, S);
}

// Backtracks without recursion: k is the number of steps assigned. Without All it stops at the
// first match and leaves it in FT, where GetQSMatch, GetBQMatch and the bond labels read it. With
// All it records each match and goes on.
bool TSubstructureMatcher::Search(TSimpleMolecule& S, std::vector<TEmbedding>* All, bool removeEquivalent,
                                  const std::vector<int32_t>* classes, const TNoticeAssignEvent* note,
                                  const std::function<bool(const TEmbedding&)>* accept) {
  const size_t n = FSteps.size();
  FT.Structure = FS;
  FT.SMol = &S;
  ClearAss(FT);
  std::set<std::vector<int32_t>> keys;
  // Takes in the embeddings of an earlier pass, so that the mirror-image pass adds no equivalent
  // of them.
  if (removeEquivalent && All)
    for (const TEmbedding& e : *All) {
      std::vector<int32_t> key;
      for (int32_t c : e)
        key.push_back(c > 0 && static_cast<size_t>(c) < classes->size() ? (*classes)[c] : 0);
      std::sort(key.begin(), key.end());
      keys.insert(std::move(key));
    }
  size_t k = 0;
  bool found = false;
  uint64_t steps = 0;
  for (;;) {
    if (k == n) {
      found = true;
      if (!All) return true;
      TEmbedding e = MakeEmbedding();
      bool add = true;
      if (removeEquivalent) {
        std::vector<int32_t> key;
        for (int32_t c : e)
          key.push_back(c > 0 && static_cast<size_t>(c) < classes->size() ? (*classes)[c] : 0);
        // Sorting makes the key independent of which query atom took which place. If atoms 4 and 7
        // have classes 2 and 5, the embeddings 4, 7 and 7, 4 both give 2, 5, and the second is not
        // added.
        std::sort(key.begin(), key.end());
        add = keys.insert(std::move(key)).second;
      }
      if (add) {
        All->push_back(std::move(e));
        if (accept && (*accept)(All->back())) {
          FAccepted = true;
          return true;
        }
      }
      // Undoes the last step to look for its next alternative. A prepared query has at least its
      // start step, so k is 1 or more here.
      --k;
      UndoAss(k, FT);
      continue;
    }
    if (k == 0 && All && All->size() >= MaxEmbeddings) break;
    // StepLimit 0 means no limit. Once the limit is passed a single search answers false without
    // having decided; a listing keeps what it has and reports whether a match turned up.
    if (StepLimit != 0 && ++steps > StepLimit) return All != nullptr && found;
    const bool assigned = TryStep(k);
    if (note) Notify(k, assigned, S, *note);
    if (assigned) {
      ++k;
      // A step entered from below begins again at its first candidate.
      FT.BQCounter[k] = 0;
    } else {
      FT.BQCounter[k] = 0;
      if (k == 0) break;
      // The counter of the earlier step is left alone, so that step goes on with its next
      // candidate once its match is undone.
      --k;
      UndoAss(k, FT);
    }
  }
  return found;
}

// A structure with groups is searched written out in full and then put back from a copy. One
// without groups comes back as the preparation left it, for instance with isotopes folded.
bool TSubstructureMatcher::FragmentSearch(TSimpleMolecule& Molecule1, TVirtArray* BondLabel) {
  if (FStatus == -4 && FQuery) FIsQueryPrepare = true;
  if (!FIsQueryPrepare || !FQuery || Molecule1.FAtom->NAtoms() == 0) return false;
  if (HasGroups(Molecule1)) {
    TSimpleMolecule keep;
    keep.MoleculeCopy(&Molecule1);
    bool found = false;
    try {
      ExpandGroups(Molecule1);
      found = Molecule1.FAtom->NAtoms() > 0 && SearchPrepared(Molecule1, BondLabel);
    } catch (const std::exception&) {
      found = false;
    }
    Molecule1.MoleculeCopy(&keep);
    return found;
  }
  return SearchPrepared(Molecule1, BondLabel);
}

bool TSubstructureMatcher::SearchPrepared(TSimpleMolecule& Molecule1, TVirtArray* BondLabel) {
  try {
    return PrepareStructure(Molecule1, false) && SearchTables(Molecule1, BondLabel);
  } catch (const std::exception&) {
    return false;
  }
}

bool TSubstructureMatcher::SearchTables(TSimpleMolecule& Molecule1, TVirtArray* BondLabel) {
  try {
    const bool stereo = FChiralityDetected && !ignoreStereo;
    // With stereo in force, the rows of centres admit just atoms where a wedge starts.
    if (!BuildMatrices(false, stereo)) return false;
    // This shortcut answers yes or no without assigning query atoms, so it is barred when labels,
    // a step limit or fixed atoms are wanted.
    if (FRingOfEquals && AnswerOnly && !BondLabel && StepLimit == 0 && !IncludedList) return HasFittingRing();
    FT.Inverted = false;
    bool found = Search(Molecule1, nullptr, false, nullptr, nullptr);
    // The mirror image is tried only after the query as drawn has failed; the same rows serve both
    // passes.
    if (!found && TriesMirrorImage(*FS)) {
      FT.Inverted = true;
      found = Search(Molecule1, nullptr, false, nullptr, nullptr);
    }
    if (found && BondLabel) {
      const uint32_t words = Molecule1.FBond->NBonds() / 32 + 1;
      if (BondLabel->MaxIndex() < words) BondLabel->ReDim(words);
      // Old labels are wiped first, since the loop below only sets bits.
      std::fill(BondLabel->Memory(), BondLabel->Memory() + BondLabel->MemSize(), uint8_t{0});
      for (size_t b = 1; b < FT.BQTested.size(); ++b) {
        const uint32_t sb = FT.BQTested[b];
        if (sb == 0) continue;
        // Bond numbers start at 1 and so do the words: bond 33 sets bit 0 of word 2.
        uint32_t* word = reinterpret_cast<uint32_t*>(BondLabel->ItemPtr((sb - 1) / 32 + 1));
        *word |= uint32_t{1} << ((sb - 1) % 32);
      }
    }
    return found;
  } catch (const std::exception&) {
    return false;
  }
}

void TSubstructureMatcher::FindAllInsertions(TSimpleMolecule& Molecule1, std::vector<TEmbedding>& All,
                                             bool removeEquivalent, const TNoticeAssignEvent& NoteEvent) {
  // The list is emptied before the checks, so an unprepared query or an empty structure gives no
  // embeddings rather than old ones.
  All.clear();
  if (!FQuery || Molecule1.FAtom->NAtoms() == 0) return;
  if (!FIsQueryPrepare && FStatus != -4) return;
  // The preparation expands groups, flattens wedges and folds isotopes in the molecule itself,
  // hence the copy.
  TSimpleMolecule keep;
  keep.MoleculeCopy(&Molecule1);
  try {
    if (HasGroups(Molecule1)) ExpandGroups(Molecule1);
    if (Molecule1.FAtom->NAtoms() > 0 && PrepareStructure(Molecule1, true))
      ListInsertions(Molecule1, All, removeEquivalent, NoteEvent ? &NoteEvent : nullptr, nullptr);
  } catch (const std::exception&) {
    return;
  }
  Molecule1.MoleculeCopy(&keep);
}

// Tells whether some embedding passes Test. With suitable prepared tables the listing stops at the
// first one accepted; otherwise all embeddings are listed before they are tested.
bool TSubstructureMatcher::AnyInsertion(TSimpleMolecule& Molecule1, TMatchStructure* Prepared,
                                        const std::function<bool(const TEmbedding&)>& Test) {
  std::vector<TEmbedding> all;
  if (Prepared == nullptr || !ListsAlike(*Prepared)) {
    FindAllInsertions(Molecule1, all, false);
    return std::any_of(all.begin(), all.end(), Test);
  }
  if (!FQuery || (!FIsQueryPrepare && FStatus != -4)) return false;
  try {
    FS = Prepared;
    const bool accepted = (FormulaFilterDone || FormulaFits()) &&
                          ListInsertions(*Prepared->Molecule, all, false, nullptr, &Test);
    FS = &FOwn;
    return accepted;
  } catch (const std::exception&) {
    FS = &FOwn;
    return false;
  }
}

// The listing prepares the structure as a single search does, but for the wedges it turns single.
bool TSubstructureMatcher::ListsAlike(const TMatchStructure& S) const {
  if (!S.Usable) return false;
  const TBondArray& bonds = *S.Molecule->FBond;
  for (uint32_t b = 1; b <= bonds.NBonds(); ++b) {
    const int tb = bonds.TB(b);
    if (tb == btWedgeEither || (FIOPT12 == ss_Ignore && IsWedge(tb))) return false;
  }
  return true;
}

// The result tells whether accept took an embedding, not whether there are any: without accept it
// is false even when All has been filled.
bool TSubstructureMatcher::ListInsertions(TSimpleMolecule& S, std::vector<TEmbedding>& All,
                                          bool removeEquivalent, const TNoticeAssignEvent* note,
                                          const std::function<bool(const TEmbedding&)>* accept) {
  if (!BuildMatrices(true, false)) return false;
  std::vector<int32_t> classes;
  // Classes cost a computation of their own and are read only when equivalents are removed.
  if (removeEquivalent) StructureClasses(S, classes);
  FT.Inverted = false;
  FAccepted = false;
  Search(S, &All, removeEquivalent, &classes, note, accept);
  // Unlike a single search, a listing makes the mirror pass even if the first one found
  // embeddings, and adds to the same list.
  if (!FAccepted && TriesMirrorImage(*FS)) {
    FT.Inverted = true;
    Search(S, &All, removeEquivalent, &classes, note, accept);
  }
  return FAccepted;
}

// Index is the number of the atom as drawn. Returns -1 when there is nothing to look up: an index
// outside the query, no search so far, or an atom that went with its R-group.
int TSubstructureMatcher::GetQSMatch(int Index) const {
  if (Index < 1 || static_cast<size_t>(Index) > FQueryEnum.size() || FT.AQTested.empty()) return -1;
  const int32_t q = FQueryEnum[static_cast<size_t>(Index - 1)];
  const size_t a = static_cast<size_t>(std::abs(q));
  if (a == 0 || a >= FT.AQTested.size()) return -1;
  return q > 0 ? FT.AQTested[a] : -static_cast<int>(FT.AQTested[a]);
}

// Gives the place at which the search reaches a drawn atom, counted from 1 at the first start
// atom; it is known once the query is prepared, before any search.
int TSubstructureMatcher::GetAtomEnumeration(int Index) const {
  if (Index < 1 || static_cast<size_t>(Index) > FQueryEnum.size()) return -1;
  const int32_t q = FQueryEnum[static_cast<size_t>(Index - 1)];
  const size_t a = static_cast<size_t>(std::abs(q));
  if (a == 0 || a >= FAtomOrder.size()) return -1;
  return q > 0 ? FAtomOrder[a] : -static_cast<int>(FAtomOrder[a]);
}

// Takes the bond's number in the prepared query, after hydrogens and R-groups were removed; unlike
// the atom lookups it does not translate from the drawing.
int TSubstructureMatcher::GetBQMatch(int Index) const {
  if (Index < 1 || static_cast<size_t>(Index) >= FT.BQTested.size()) return -1;
  return FT.BQTested[static_cast<size_t>(Index)];
}

void TSubstructureMatcher::GetConnectedAtomBond(int RNumber, TSimpleMolecule& SMol,
                                                std::vector<int32_t>& Bonds, std::vector<int32_t>& Atoms,
                                                bool& HasHydrogen) const {
  std::fill(Bonds.begin(), Bonds.end(), 0);
  std::fill(Atoms.begin(), Atoms.end(), 0);
  const int m = GetRadicalMatch(RNumber);
  // Without a match the zeroed lists are the answer, and HasHydrogen keeps the value that the
  // caller gave it.
  if (m <= 0 || static_cast<uint32_t>(m) > SMol.FAtom->NAtoms()) return;
  // R-groups of lower numbers on the same match take the free bonds before this one.
  int wanted = 1;
  // If R1 and R2 sit on the same atom, R2 starts with wanted 2: it passes over the first free
  // bond, which belongs to R1, and takes the second.
  for (int k = 1; k < RNumber; ++k)
    if (GetRadicalMatch(k) == m) ++wanted;
  const uint16_t centre = static_cast<uint16_t>(m);
  for (int j = 1; j <= SMol.FAtom->NB(centre); ++j) {
    const uint16_t far = SMol.FAtom->AC(centre, j);
    uint32_t bond = 0;
    for (uint32_t b = 1; b <= SMol.FBond->NBonds() && bond == 0; ++b) {
      const uint16_t a1 = SMol.FBond->AT(b, 1), a2 = SMol.FBond->AT(b, 2);
      if ((a1 == centre && a2 == far) || (a2 == centre && a1 == far)) bond = b;
    }
    // A bond that the query itself is matched to is not free for an R-group.
    if (bond == 0 || (bond < FT.BSTested.size() && FT.BSTested[bond] != 0)) continue;
    if (--wanted > 0) continue;
    // Empty vectors are given one element; longer ones keep their length, with the answer in the
    // first place.
    if (Bonds.empty()) Bonds.resize(1);
    if (Atoms.empty()) Atoms.resize(1);
    Bonds[0] = static_cast<int32_t>(bond);
    Atoms[0] = far;
    break;
  }
  HasHydrogen = SMol.GetNH(m) > 0;
}
