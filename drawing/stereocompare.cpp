// Stereo comparison under the atom mappings that the substructure matcher finds.

#include "drawing/stereocompare.h"

#include <memory>
#include <vector>

#include "drawing/editedmolecule.h"
#include "molecule/atomarray.h"
#include "molecule/bondarray.h"
#include "molecule/simplemolecule.h"

namespace {

bool IsWedge(int tb) { return tb == btWedgeUp || tb == btWedgeDown; }

void SetFragIndex(TAtomArray& atoms, uint32_t i, uint16_t v) {
  TSingleAtom a = atoms.Data(i);
  a.FragIndex = v;
  atoms.SetData(i, a);
}

// A hydrogen-free copy with its bonds to metals broken (the metal keeps the electron pair's charge).
std::unique_ptr<TSimpleMolecule> Normalised(const TSimpleMolecule& source) {
  auto m = std::make_unique<TSimpleMolecule>();
  m->MoleculeCopy(&source);
  m->DefineConn();
  bool broken = false;
  for (uint32_t b = m->FBond->NBonds(); b >= 1; --b) {
    const uint16_t a1 = m->FBond->AT(b, 1), a2 = m->FBond->AT(b, 2);
    const bool m1 = TAtomArray::IsMetall(m->FAtom->NA(a1)), m2 = TAtomArray::IsMetall(m->FAtom->NA(a2));
    if (!m1 && !m2) continue;
    if (m1) {
      m->FAtom->SetNC(a1, m->FAtom->NC(a1) + 1);
      m->FAtom->SetNC(a2, m->FAtom->NC(a2) - 1);
    }
    if (m2) {
      m->FAtom->SetNC(a2, m->FAtom->NC(a2) + 1);
      m->FAtom->SetNC(a1, m->FAtom->NC(a1) - 1);
    }
    m->FBond->Delete(b, 1);
    broken = true;
  }
  if (broken) m->DefineConn();
  TEditedMolecule::RemoveHydrogen(*m, nullptr, nullptr, true);
  m->AllAboutCycles();
  return m;
}

// The first wedge starting at every atom (0: none).
std::vector<uint16_t> WedgeAt(const TSimpleMolecule& m) {
  std::vector<uint16_t> w(m.FAtom->NAtoms() + 1, 0);
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b)
    if (IsWedge(m.FBond->TB(b)) && w[m.FBond->AT(b, 1)] == 0) w[m.FBond->AT(b, 1)] = static_cast<uint16_t>(b);
  return w;
}

int CountStereoElements(const TSimpleMolecule& m, const std::vector<uint16_t>& wedges) {
  int n = 0;
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i)
    if (wedges[i] != 0 || m.FAtom->AStereo(i) != 0) ++n;
  return n;
}

// Pairs of neighbours of atom i in one topological class; a centre with one or two such pairs
// only has a configuration relative to other centres (ring cis/trans), more pairs none.
int EquivalentPairs(const TSimpleMolecule& m, uint32_t i, const std::vector<int32_t>& classes) {
  const int nb = m.FAtom->NB(i);
  if (nb <= 2) return 1;
  int pairs = 0;
  for (int k = 1; k <= nb; ++k)
    for (int l = k + 1; l <= nb; ++l)
      if (classes[m.FAtom->AC(i, k)] == classes[m.FAtom->AC(i, l)]) ++pairs;
  return pairs;
}

// The neighbour of a (other than b) first in the order of rank.
uint16_t FirstNeighbour(const TSimpleMolecule& m, uint16_t a, uint16_t b, const std::vector<int32_t>& rank) {
  uint16_t best = 0;
  for (int k = 1; k <= m.FAtom->NB(a); ++k) {
    const uint16_t x = m.FAtom->AC(a, k);
    if (x != b && (best == 0 || rank[x] < rank[best])) best = x;
  }
  return best;
}

bool CompareUnderMapping(TSimpleMolecule& m1, const std::vector<uint16_t>& w1, TSimpleMolecule& m2,
                         const std::vector<uint16_t>& w2, const TEmbedding& e, int32_t flags,
                         const std::vector<int32_t>& classes) {
  const uint32_t n = m1.FAtom->NAtoms();
  const bool strict = flags & scStrict;
  for (uint32_t j = 1; j <= m2.FAtom->NAtoms(); ++j) SetFragIndex(*m2.FAtom, j, 0);
  for (uint32_t i = 1; i <= n; ++i) SetFragIndex(*m2.FAtom, static_cast<uint32_t>(e[i - 1]), static_cast<uint16_t>(i));
  bool same = true, mirrored = true, relSame = true, relMirrored = true;
  for (uint32_t i = 1; i <= n && (same || mirrored); ++i) {
    const uint32_t j = static_cast<uint32_t>(e[i - 1]);
    const int s1 = m1.FAtom->AStereo(i), s2 = m2.FAtom->AStereo(j);
    if ((flags & scStoredMarks) && s1 != s2) same = mirrored = false;
    const int pairs = EquivalentPairs(m1, i, classes);
    if (pairs > 2) continue;
    const bool relative = pairs > 0;
    int c = 0, d = 0;
    if (w1[i] != 0 || w2[j] != 0) {
      // Parities with the neighbours of both atoms ranked by the first molecule's numbers.
      if (w1[i] != 0) c = m1.SingleAtomicDescriptor(static_cast<int>(i), w1[i], false);
      if (w2[j] != 0) d = m2.SingleAtomicDescriptor(static_cast<int>(j), w2[j], true);
    } else {
      c = s1 <= 2 ? s1 : 0;
      d = s2 <= 2 ? s2 : 0;
    }
    if (c == 0 && d == 0) continue;
    if (c == 0 || d == 0) {
      if (strict) same = mirrored = relSame = relMirrored = false;
      continue;
    }
    bool& keepSame = relative ? relSame : same;
    bool& keepMirrored = relative ? relMirrored : mirrored;
    if (c != d) keepSame = false;
    if (c == d) keepMirrored = false;
  }
  bool result = (same || ((flags & scMirrorIdentical) && mirrored)) && (relSame || relMirrored);
  if (result && (flags & scDoubleBonds)) {
    std::vector<int32_t> rank1(n + 1), rank2(m2.FAtom->NAtoms() + 1, 0x7FFFFFFF);
    for (uint32_t i = 1; i <= n; ++i) {
      rank1[i] = static_cast<int32_t>(i);
      rank2[static_cast<uint32_t>(e[i - 1])] = static_cast<int32_t>(i);
    }
    for (uint32_t b = 1; b <= m1.FBond->NBonds() && result; ++b) {
      if (m1.FBond->TB(b) != btDouble || m1.FBond->DB(b) >= 2) continue;
      const uint16_t a1 = m1.FBond->AT(b, 1), a2 = m1.FBond->AT(b, 2);
      const uint16_t j1 = static_cast<uint16_t>(e[a1 - 1]), j2 = static_cast<uint16_t>(e[a2 - 1]);
      int b2 = 0;
      for (uint32_t x = 1; x <= m2.FBond->NBonds() && b2 == 0; ++x) {
        const uint16_t p = m2.FBond->AT(x, 1), q = m2.FBond->AT(x, 2);
        if ((p == j1 && q == j2) || (p == j2 && q == j1)) b2 = static_cast<int>(x);
      }
      if (b2 == 0) continue;
      if ((flags & scStoredMarks) && m1.FBond->BStereo(b) != m2.FBond->BStereo(static_cast<uint32_t>(b2))) {
        result = false;
        break;
      }
      const uint16_t n1 = FirstNeighbour(m1, a1, a2, rank1), n2 = FirstNeighbour(m1, a2, a1, rank1);
      if (n1 == 0 || n2 == 0) continue;
      int br = 0;
      const int c = TEditedMolecule::findSProduct(m1, a1, a2, n1, n2, br);
      const int d = TEditedMolecule::findSProduct(m2, j1, j2, static_cast<int>(e[n1 - 1]),
                                                       static_cast<int>(e[n2 - 1]), br);
      if ((strict || (c != 0 && d != 0)) && c != d) result = false;
    }
  }
  for (uint32_t j = 1; j <= m2.FAtom->NAtoms(); ++j) SetFragIndex(*m2.FAtom, j, 0);
  return result;
}

}  // namespace

bool HasStereoInformation(const TSimpleMolecule& Molecule, int32_t Flags) {
  const TAtomArray& A = *Molecule.FAtom;
  const TBondArray& B = *Molecule.FBond;
  for (uint32_t i = 1; i <= A.NAtoms(); ++i)
    if (A.AStereo(i) == 1 || A.AStereo(i) == 2) return true;
  for (uint32_t b = 1; b <= B.NBonds(); ++b)
    if (B.BStereo(b) == 1 || B.BStereo(b) == 2) return true;
  for (uint32_t b = 1; b <= B.NBonds(); ++b) {
    const int tb = B.TB(b);
    if (IsWedge(tb)) return true;
    if ((Flags & scDoubleBonds) && tb == btDouble && B.DB(b) < 2 && A.NB(B.AT(b, 1)) >= 2 && A.NB(B.AT(b, 2)) >= 2)
      return true;
    if ((Flags & scStoredMarks) && tb == btWedgeEither) return true;
  }
  return false;
}

bool StereoIdentical(const TSimpleMolecule& Molecule1, const TSimpleMolecule& Molecule2, int32_t Flags) {
  if (Flags & scStoredMarks) Flags |= scStrict | scDoubleBonds;
  auto m1 = Normalised(Molecule1);
  auto m2 = Normalised(Molecule2);
  const std::vector<uint16_t> w1 = WedgeAt(*m1), w2 = WedgeAt(*m2);
  if ((Flags & scStrict) && CountStereoElements(*m1, w1) != CountStereoElements(*m2, w2)) return false;
  const bool h1 = HasStereoInformation(*m1, Flags), h2 = HasStereoInformation(*m2, Flags);
  if (!h1 && !h2) return true;
  if ((Flags & scStoredMarks) && h1 != h2) return false;
  if (m1->FAtom->NAtoms() != m2->FAtom->NAtoms() || m1->FBond->NBonds() != m2->FBond->NBonds()) return false;
  if (m1->FAtom->NAtoms() == 0) return true;

  // Map the first molecule onto the second with stereo and stored marks set aside.
  TSimpleMolecule queryCopy, target;
  queryCopy.MoleculeCopy(m1.get());
  target.MoleculeCopy(m2.get());
  for (TSimpleMolecule* m : {&queryCopy, &target}) {
    for (uint32_t b = 1; b <= m->FBond->NBonds(); ++b)
      if (m->FBond->TB(b) >= btWedgeUp) m->FBond->SetTB(b, btSingle);
    for (uint32_t i = 1; i <= m->FAtom->NAtoms(); ++i) m->FAtom->SetAStereo(i, 0);
    m->DefineConn();
  }
  TEditedMolecule query;
  query.FIOPT10 = true;
  query.FIOPT11 = false;
  query.FIOPT12 = ss_Ignore;
  query.FIOPT13 = sb_EqualDouble;
  query.SetignoreStereo(true);
  const int status = query.PrepareQuery(&queryCopy, false);
  if (status != 0 && status != -4) return false;
  std::vector<TEmbedding> all;
  query.FindAllInsertions(target, all, nullptr, false);
  // The first molecule is free of hydrogens, so the classes number its atoms as they stand.
  TEditedMolecule classWork;
  TLongListar computed(1);
  query.DefineAtomClasses(*m1, computed, classWork);
  std::vector<int32_t> classes(m1->FAtom->NAtoms() + 1, 0);
  for (uint32_t i = 1; i < classes.size() && i <= computed.MaxIndex(); ++i) classes[i] = computed.Data(i);
  for (const TEmbedding& e : all) {
    if (e.size() != m1->FAtom->NAtoms()) continue;
    if (CompareUnderMapping(*m1, w1, *m2, w2, e, Flags, classes)) return true;
  }
  return false;
}
