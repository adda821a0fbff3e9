// Stereo comparison under the atom mappings that the substructure matcher finds.

#include "drawing/stereocompare.h"

#include <algorithm>

#include "drawing/editedmolecule.h"
#include "molecule/atomarray.h"
#include "molecule/bondarray.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/exception.h"

namespace {

// A wedge code packs the far atom and the wedge direction into one enumerator value: far atom 7
// gives 17 for an up wedge and 30017 for a down wedge. Adding the base keeps the codes clear of
// the small values 0 to 3. An up code must stay below 30000 to be read back as up.
constexpr int WedgeCodeBase = 10;
constexpr int DownWedgeOffset = 30000;

bool IsWedge(int tb) {
  return tb == btWedgeUp || tb == btWedgeDown;
}

// Data hands out a copy of the atom record, so the changed copy has to be written back with
// SetData to take effect.
void SetFragIndex(TAtomArray& atoms, uint32_t i, uint16_t v) {
  TSingleAtom a = atoms.Data(i);
  a.FragIndex = v;
  atoms.SetData(i, a);
}

// The connections must be current before the split, and each piece then gets its own connections
// and ring data, which the descriptor code reads. The raw pointers in the list pass to the
// unique_ptrs, so the caller owns the fragments.
std::vector<std::unique_ptr<TSimpleMolecule>> Fragments(TSimpleMolecule& M) {
  M.DefineConn();
  TList list;
  M.CreateFragmentList(&list);
  std::vector<std::unique_ptr<TSimpleMolecule>> out;
  for (int32_t i = 0; i < list.Count(); ++i) {
    out.emplace_back(static_cast<TSimpleMolecule*>(list.Items(i)));
    out.back()->DefineConn();
    out.back()->AllAboutCycles();
  }
  return out;
}

// Wedges count once for the atom they start at (a further wedge there becomes a plain bond); any
// other atom with a stored mark counts once.
int CountStereoElements(TSimpleMolecule& m) {
  const uint32_t n = m.FAtom->NAtoms();
  std::vector<bool> counted(n + 1, false);
  int count = 0;
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b) {
    if (!IsWedge(m.FBond->TB(b))) continue;
    const uint16_t c = m.FBond->AT(b, 1);
    if (counted[c]) {
      // This changes the molecule, not just the count: afterwards at most one wedge starts at each
      // atom, which the later steps of StereoIdentical work with.
      m.FBond->SetTB(b, btSingle);
      continue;
    }
    counted[c] = true;
    ++count;
  }
  for (uint32_t i = 1; i <= n; ++i)
    if (!counted[i] && m.FAtom->AStereo(i) != 0) ++count;
  return count;
}

// Bonds to metals go, from the last to the first; the metal takes the electron pair's charge.
void BreakMetalBonds(TSimpleMolecule& m) {
  bool broken = false;
  // Running downwards means a deletion cannot renumber a bond that is still to be visited.
  for (uint32_t b = m.FBond->NBonds(); b >= 1; --b) {
    const uint16_t a1 = m.FBond->AT(b, 1), a2 = m.FBond->AT(b, 2);
    const bool m1 = TAtomArray::IsMetall(m.FAtom->NA(a1)), m2 = TAtomArray::IsMetall(m.FAtom->NA(a2));
    if (!m1 && !m2) continue;
    // One unit of charge moves per bond, whatever its type: Na-O becomes Na +1 and O -1, and a
    // metal with two such bonds ends at +2. Between two metals both blocks run and the changes
    // cancel, but the bond still goes.
    if (m1) {
      m.FAtom->SetNC(a1, m.FAtom->NC(a1) + 1);
      m.FAtom->SetNC(a2, m.FAtom->NC(a2) - 1);
    }
    if (m2) {
      m.FAtom->SetNC(a2, m.FAtom->NC(a2) + 1);
      m.FAtom->SetNC(a1, m.FAtom->NC(a1) - 1);
    }
    m.FBond->Delete(b, 1);
    broken = true;
  }
  // Connections, formula and rings only go stale when a bond was deleted.
  if (!broken) return;
  m.DefineConn();
  m.DetermineFormula();
  m.AllAboutCycles();
}

// The one atom of a fragment of one atom: element and charge match.
bool SameLoneAtom(const TSimpleMolecule& a, const TSimpleMolecule& b) {
  return a.FAtom->NAtoms() == 1 && b.FAtom->NAtoms() == 1 && a.FAtom->NA(1) == b.FAtom->NA(1) &&
         a.FAtom->NC(1) == b.FAtom->NC(1);
}

// Works on copies because removing hydrogens changes a molecule. An oxygen drawn with its two
// hydrogens then equals a bare oxygen atom.
bool SameLoneAtomWithoutHydrogens(const TSimpleMolecule& a, const TSimpleMolecule& b) {
  TSimpleMolecule x, y;
  x.MoleculeCopy(&a);
  y.MoleculeCopy(&b);
  TEditedMolecule::RemoveHydrogen(x, nullptr, nullptr, true);
  TEditedMolecule::RemoveHydrogen(y, nullptr, nullptr, true);
  return SameLoneAtom(x, y);
}

// With chainOnly a bond counts only when its DB is below 2, the same test that picks acyclic
// double bonds elsewhere here.
bool TouchesBondOfType(const TSimpleMolecule& m, uint16_t atom, int type, bool chainOnly) {
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b)
    if ((m.FBond->AT(b, 1) == atom || m.FBond->AT(b, 2) == atom) && m.FBond->TB(b) == type &&
        (!chainOnly || m.FBond->DB(b) < 2))
      return true;
  return false;
}

}  // namespace

bool HasStereoInformation(const TSimpleMolecule& Molecule, int32_t Flags) {
  const TAtomArray& A = *Molecule.FAtom;
  const TBondArray& B = *Molecule.FBond;
  // Only the marks 1 and 2 count, whatever the flags; a higher stored value is not enough on its
  // own.
  for (uint32_t i = 1; i <= A.NAtoms(); ++i)
    if (A.AStereo(i) == 1 || A.AStereo(i) == 2) return true;
  for (uint32_t b = 1; b <= B.NBonds(); ++b)
    if (B.BStereo(b) == 1 || B.BStereo(b) == 2) return true;
  for (uint32_t b = 1; b <= B.NBonds(); ++b) {
    const int tb = B.TB(b);
    if (IsWedge(tb)) return true;
    // An end with a single neighbour, such as the oxygen of C=O or an undrawn CH2 end, cannot give
    // two configurations.
    if ((Flags & scDoubleBonds) && tb == btDouble && B.DB(b) < 2 && A.NB(B.AT(b, 1)) >= 2 &&
        A.NB(B.AT(b, 2)) >= 2)
      return true;
    if ((Flags & scStoredMarks) && tb == btWedgeEither) return true;
  }
  return false;
}

// The order of the passes matters. Stored marks are copied first, wedges then fill only atoms
// still at 0, and either-bonds come last and may overwrite both. Connections and ring data must be
// current.
void PrepareStereoEnumerators(TSimpleMolecule& Molecule, int32_t Flags) {
  TAtomArray& A = *Molecule.FAtom;
  TBondArray& B = *Molecule.FBond;
  const bool marks = Flags & scStoredMarks;
  for (uint32_t i = 1; i <= A.NAtoms(); ++i) {
    const int s = A.AStereo(i);
    A.SetAEnumerator(i, static_cast<uint16_t>(s > 2 && !marks ? 0 : s));
  }
  for (uint32_t b = 1; b <= B.NBonds(); ++b) {
    const int tb = B.TB(b);
    const uint16_t c = B.AT(b, 1);
    // A stored mark wins over the wedge, and a centre that already got its value from one wedge is
    // not analysed again.
    if (!IsWedge(tb) || A.AEnumerator(c) != 0) continue;
    uint16_t rs = 0;
    Molecule.AnalizeRS(c, rs, false);
    // No R or S could be assigned, for instance at a ring atom with two equal branches, so the
    // wedge itself is recorded and compared geometrically later.
    if (rs == 0)
      rs = static_cast<uint16_t>(B.AT(b, 2) + WedgeCodeBase + (tb == btWedgeDown ? DownWedgeOffset : 0));
    A.SetAEnumerator(c, rs);
  }
  if (marks)
    for (uint32_t b = 1; b <= B.NBonds(); ++b) {
      if (B.TB(b) != btWedgeEither) continue;
      const uint16_t ends[2] = {B.AT(b, 1), B.AT(b, 2)};
      // Next to an acyclic double bond the either-bond leaves that bond's geometry open rather
      // than a centre's, so neither end is marked. The double bond pass below honours it.
      if (TouchesBondOfType(Molecule, ends[0], btDouble, true) ||
          TouchesBondOfType(Molecule, ends[1], btDouble, true))
        continue;
      for (uint16_t a : ends)
        if (!TouchesBondOfType(Molecule, a, btDouble, false) && (A.NB(a) == 3 || A.NB(a) == 4))
          A.SetAEnumerator(a, 3);
    }
  for (uint32_t b = 1; b <= B.NBonds(); ++b) {
    const int s = B.BStereo(b);
    B.SetBEnumerator(b, static_cast<uint16_t>(s > 2 ? 0 : s));
  }
  if (Flags & scDoubleBonds)
    for (uint32_t b = 1; b <= B.NBonds(); ++b) {
      // Only acyclic double bonds without a stored mark are analysed.
      if (B.TB(b) != btDouble || B.DB(b) >= 2 || B.BEnumerator(b) != 0) continue;
      // An either-bond at one end leaves the geometry undefined, so the descriptor stays 0.
      if (TouchesBondOfType(Molecule, B.AT(b, 1), btWedgeEither, false) ||
          TouchesBondOfType(Molecule, B.AT(b, 2), btWedgeEither, false))
        continue;
      uint16_t ze = 0;
      Molecule.AnalizeZE(static_cast<uint16_t>(b), ze);
      B.SetBEnumerator(b, ze);
    }
}

// Works on a hydrogen-free copy. A wedge is marked when its centre has neighbours of equal class,
// then bonds outside rings that are not marked are deleted, and marked wedges still connected
// share a group. In 1,4-dimethylcyclohexane each substituted carbon sees two equivalent ring
// neighbours, so both wedges are marked and the ring joins them into group 1.
bool FindRelativeStereoGroups(const TSimpleMolecule& Molecule, TListar& Groups) {
  const uint32_t nb = Molecule.FBond->NBonds();
  // The array only grows, so entries left from an earlier, larger molecule are cleared as well.
  if (Groups.MaxIndex() < nb) Groups.ReDim(nb);
  for (uint32_t b = 1; b <= Groups.MaxIndex(); ++b) Groups.PutData(b, 0);
  TEditedMolecule work;
  work.MoleculeCopy(&Molecule);
  work.DefineConn();
  work.EnumerateHydrogenStereobonds();
  TEditedMolecule::RemoveHydrogen(work, nullptr, nullptr, true);
  work.DefineConn();
  work.AllAboutCycles();
  TEditedMolecule classWork;
  TLongListar classes(1);
  work.DefineAtomClasses(work, classes, classWork);
  TAtomArray& A = *work.FAtom;
  TBondArray& B = *work.FBond;
  for (uint32_t b = 1; b <= B.NBonds(); ++b) B.SetBEnumerator(b, 0);
  for (uint32_t i = 1; i <= A.NAtoms(); ++i) A.SetAEnumerator(i, A.AStereo(i) != 0 ? 1 : 0);
  const auto classOf = [&](uint16_t a) { return a <= classes.MaxIndex() ? classes.Data(a) : 0; };
  bool marked = false;
  for (uint32_t b = 1; b <= B.NBonds(); ++b) {
    if (!IsWedge(B.TB(b))) continue;
    const uint16_t c = B.AT(b, 1);
    const int n = A.NB(c);
    int pairs = 0;
    // With one or two neighbours there is nothing to rank, so the wedge is always marked.
    if (n <= 2) {
      pairs = 1;
    } else {
      for (int j = 1; j <= n; ++j)
        for (int k = j + 1; k <= n; ++k)
          if (classOf(A.AC(c, j)) == classOf(A.AC(c, k))) ++pairs;
    }
    // Three neighbours of one class already make three pairs, and such a centre is dropped. One or
    // two pairs, at most two sets of twins, keep it as a relative centre.
    if (pairs > 2) {
      A.SetAEnumerator(c, 0);
    } else if (pairs > 0) {
      // The bond carries its own number because the deletions below renumber the bonds; the number
      // is needed again to fill Groups.
      B.SetBEnumerator(b, static_cast<uint16_t>(b));
      marked = true;
    } else if (n > 2) {
      A.SetAEnumerator(c, 1);
    }
  }
  if (!marked) return false;
  // What stays are the ring systems and the marked wedges.
  for (uint32_t b = B.NBonds(); b >= 1; --b)
    if (B.BEnumerator(b) == 0 && B.DB(b) <= 2) B.Delete(b, 1);
  work.DefineConn();
  work.DetermineFormula();
  bool formed = false;
  int group = 0;
  TListar fragment(std::max<uint32_t>(A.NAtoms(), 1));
  for (uint32_t b = 1; b <= B.NBonds(); ++b) {
    if (B.BEnumerator(b) == 0) continue;
    ++group;
    uint16_t count = 0;
    bool test = false;
    work.MakeFragment(count, fragment, B.AT(b, 1), 0, test);
    std::vector<bool> inFragment(A.NAtoms() + 1, false);
    for (uint32_t k = 1; k <= count; ++k) inFragment[fragment.Data(k)] = true;
    // Setting the start atom explicitly guarantees that bond b itself is grouped and cleared in
    // the loop below.
    inFragment[B.AT(b, 1)] = true;
    // Starting at b is enough, since every marked bond before it has been cleared. Clearing also
    // keeps a wedge from opening a second group. A group may hold a single wedge.
    for (uint32_t x = b; x <= B.NBonds(); ++x) {
      const uint16_t original = B.BEnumerator(x);
      if (original == 0 || !inFragment[B.AT(x, 1)]) continue;
      if (original <= Groups.MaxIndex()) Groups.PutData(original, static_cast<uint16_t>(group));
      B.SetBEnumerator(x, 0);
      formed = true;
    }
  }
  return formed;
}

std::vector<std::unique_ptr<TEditedMolecule>> PrepareStereoQueries(
    const TSimpleMolecule& Molecule, int32_t Flags,
    std::vector<std::unique_ptr<TSimpleMolecule>>& Fragments) {
  TSimpleMolecule copy;
  copy.MoleculeCopy(&Molecule);
  TEditedMolecule::RemoveHydrogen(copy, nullptr, nullptr, true);
  // The parameter hides the function of the same name, hence the leading colons.
  Fragments = ::Fragments(copy);
  std::vector<std::unique_ptr<TEditedMolecule>> queries;
  for (auto& f : Fragments) {
    // The descriptors must be taken before the wedges are made plain below, since they are read
    // from the wedge types.
    PrepareStereoEnumerators(*f, Flags);
    auto q = std::make_unique<TEditedMolecule>();
    q->FIOPT12 = ss_Ignore;
    q->FIOPT13 = sb_EqualDouble;
    q->FIOPT10 = false;
    q->FIOPT11 = false;
    // The query is matched without stereo: its stereo bonds are plain while it is prepared.
    std::vector<uint8_t> types(f->FBond->NBonds() + 1, 0);
    for (uint32_t b = 1; b <= f->FBond->NBonds(); ++b) {
      types[b] = static_cast<uint8_t>(f->FBond->TB(b));
      if (types[b] >= btWedgeUp && types[b] <= btWedgeEither) f->FBond->SetTB(b, btSingle);
    }
    q->PrepareQuery(f.get(), false);
    // The real types come back because FindRelativeStereoGroups and the descriptor comparison read
    // the fragment's wedges afterwards.
    for (uint32_t b = 1; b <= f->FBond->NBonds(); ++b) f->FBond->SetTB(b, types[b]);
    queries.push_back(std::move(q));
  }
  return queries;
}

int DescriptorWithWedge(TSimpleMolecule& Molecule, int Centre, int WedgeType, bool UseEnumerator,
                        int FarAtom) {
  const int n = static_cast<int>(Molecule.FAtom->NAtoms());
  if (!IsWedge(WedgeType) || Centre < 1 || Centre > n || FarAtom < 1 || FarAtom > n) return 0;
  uint32_t bond = 0;
  // Direction counts: a wedge belongs to the atom it starts at, so a bond stored from FarAtom to
  // Centre is not accepted.
  for (uint32_t b = 1; b <= Molecule.FBond->NBonds() && bond == 0; ++b)
    if (Molecule.FBond->AT(b, 1) == Centre && Molecule.FBond->AT(b, 2) == FarAtom) bond = b;
  if (bond == 0) throw Exception("All bad");
  const uint8_t type = static_cast<uint8_t>(Molecule.FBond->TB(bond));
  Molecule.FBond->SetTB(bond, static_cast<uint8_t>(WedgeType));
  const int d = Molecule.SingleAtomicDescriptor(Centre, static_cast<int>(bond), UseEnumerator);
  // The type was changed only for this calculation; the next centre must see the drawing as it
  // was.
  Molecule.FBond->SetTB(bond, type);
  return d;
}

// Tries two hypotheses in one pass, that all centres agree and that all are inverted, and strikes
// out whichever a centre contradicts. Relative centres have their own pair of flags. Fragment2 is
// used as scratch space: its FragIndex values are overwritten and end at 0.
bool CompareStereoUnderMapping(const TSimpleMolecule& Fragment1, TSimpleMolecule& Fragment2,
                               const std::vector<int32_t>& Mapping, int32_t Flags,
                               const std::vector<int32_t>& Groups) {
  const uint32_t n1 = Fragment1.FAtom->NAtoms(), n2 = Fragment2.FAtom->NAtoms();
  const auto image = [&](uint32_t i) -> uint32_t {
    // For i = 0 the unsigned subtraction wraps to a huge number, so it too yields 0, meaning
    // unmapped.
    if (i - 1 >= Mapping.size()) return 0;
    const int32_t j = Mapping[i - 1];
    return j >= 1 && static_cast<uint32_t>(j) <= n2 ? static_cast<uint32_t>(j) : 0;
  };
  // Fragment2's neighbours are ranked in Fragment1's order.
  for (uint32_t j = 1; j <= n2; ++j) SetFragIndex(*Fragment2.FAtom, j, 0);
  for (uint32_t i = 1; i <= n1; ++i)
    if (image(i) != 0) SetFragIndex(*Fragment2.FAtom, image(i), static_cast<uint16_t>(i));
  // DescriptorWithWedge changes a bond type for a moment, and Fragment1 is const.
  TSimpleMolecule first;
  first.MoleculeCopy(&Fragment1);
  const bool strict = Flags & scStrict;
  bool same = true, mirrored = true, relSame = true, relMirrored = true;
  for (uint32_t i = 1; i <= n1 && (same || mirrored); ++i) {
    const uint32_t j = image(i);
    if (j == 0) continue;
    if ((Flags & scStoredMarks) && Fragment1.FAtom->AStereo(i) != Fragment2.FAtom->AStereo(j))
      same = mirrored = false;
    const int c = Fragment1.FAtom->AEnumerator(i), d = Fragment2.FAtom->AEnumerator(j);
    if (c == 0 && d == 0) continue;
    // Plain configurations: 1 against 2 rules out same, 1 against 1 rules out mirrored. Without
    // scStrict a centre described on one side only is passed over.
    if (c <= 2 && d <= 2) {
      if (!strict && (c == 0 || d == 0)) continue;
      if (c != d) same = false;
      if ((c == 1 && d != 2) || (c == 2 && d != 1)) mirrored = false;
    } else if (c == 3 || d == 3) {
      if (c != d) same = mirrored = false;
    } else if (c <= WedgeCodeBase || d <= WedgeCodeBase) {
      if ((c != 0 && d != 0) || strict) same = mirrored = false;
    } else {
      // Undoes the packing: 30017 gives a down wedge to atom 7, 17 an up wedge to atom 7.
      const auto wedgeOf = [](int code, int& type, int& far) {
        type = code >= DownWedgeOffset ? btWedgeDown : btWedgeUp;
        far = code - WedgeCodeBase - (code >= DownWedgeOffset ? DownWedgeOffset : 0);
      };
      int t1, f1, t2, f2;
      wedgeOf(c, t1, f1);
      wedgeOf(d, t2, f2);
      // The first descriptor ranks neighbours by atom number, the second by FragIndex, which holds
      // the mapped Fragment1 numbers. Both therefore use one ranking, and equal values mean equal
      // geometry.
      const int g = DescriptorWithWedge(first, static_cast<int>(i), t1, false, f1);
      const int h = DescriptorWithWedge(Fragment2, static_cast<int>(j), t2, true, f2);
      if (g <= 0 && h <= 0) continue;
      const bool grouped = i < Groups.size() && Groups[i] != 0;
      bool& keepSame = grouped ? relSame : same;
      bool& keepMirrored = grouped ? relMirrored : mirrored;
      if (g == h)
        keepMirrored = false;
      else
        keepSame = false;
    }
  }
  for (uint32_t j = 1; j <= n2; ++j) SetFragIndex(*Fragment2.FAtom, j, 0);
  // With one independent centre equal and another inverted, both hypotheses are gone and the
  // result is false. All independent centres inverted pass only with scMirrorIdentical, while
  // relative centres may all be inverted without any flag.
  bool result = (same || (mirrored && (Flags & scMirrorIdentical))) && (relSame || relMirrored);
  if (!result || !(Flags & scDoubleBonds)) return result;
  for (uint32_t b = 1; b <= Fragment1.FBond->NBonds(); ++b) {
    const uint32_t j1 = image(Fragment1.FBond->AT(b, 1)), j2 = image(Fragment1.FBond->AT(b, 2));
    if (j1 == 0 || j2 == 0) continue;
    uint32_t b2 = 0;
    // The bond is looked up in both directions, because the two fragments may store its ends in
    // opposite order.
    for (uint32_t x = 1; x <= Fragment2.FBond->NBonds() && b2 == 0; ++x) {
      const uint16_t p = Fragment2.FBond->AT(x, 1), q = Fragment2.FBond->AT(x, 2);
      if ((p == j1 && q == j2) || (p == j2 && q == j1)) b2 = x;
    }
    if (b2 == 0) continue;
    if ((Flags & scStoredMarks) && Fragment1.FBond->BStereo(b) != Fragment2.FBond->BStereo(b2)) return false;
    const int e1 = Fragment1.FBond->BEnumerator(b), e2 = Fragment2.FBond->BEnumerator(b2);
    // Under scStrict a described bond against an undescribed one is a difference; otherwise only
    // two described bonds can disagree here.
    if ((strict || (e1 != 0 && e2 != 0)) && e1 != e2) return false;
    // Even without scStrict, a stored mark on one side against no descriptor on the other is a
    // difference.
    if (!strict &&
        ((e1 == 0 && Fragment2.FBond->BStereo(b2) != 0) || (e2 == 0 && Fragment1.FBond->BStereo(b) != 0)))
      return false;
  }
  return true;
}

bool StereoIdentical(const TSimpleMolecule& Molecule1, const TSimpleMolecule& Molecule2, int32_t Flags) {
  // The flags are replaced, not extended, so scMirrorIdentical is dropped when stored marks are
  // compared.
  if (Flags & scStoredMarks) Flags = scStoredMarks | scDoubleBonds | scStrict;
  TEditedMolecule m1, m2;
  for (auto [from, to] : {std::pair{&Molecule1, &m1}, std::pair{&Molecule2, &m2}}) {
    to->MoleculeCopy(from);
    to->DefineConn();
    TEditedMolecule::CorrectStereoBond(*to);
    to->DefineConn();
    to->AllAboutCycles();
  }
  // The counts stand before the flag test on purpose of effect: both calls run in every mode, and
  // each reduces the surplus wedges of its molecule.
  if (CountStereoElements(m1) != CountStereoElements(m2) && (Flags & scStrict)) return false;
  const bool h1 = HasStereoInformation(m1, Flags), h2 = HasStereoInformation(m2, Flags);
  // Constitution is not checked here: two molecules without stereo match whatever their atoms, so
  // the caller must have compared the structures.
  if (!h1 && !h2) return true;
  if ((Flags & scStoredMarks) && h1 != h2) return false;
  BreakMetalBonds(m1);
  BreakMetalBonds(m2);

  std::vector<std::unique_ptr<TSimpleMolecule>> firsts;
  const auto queries = PrepareStereoQueries(m1, Flags, firsts);
  // Unlike the first molecule's fragments, these keep their drawn hydrogens, so a mapping may
  // leave atoms of the second fragment without a partner.
  auto seconds = Fragments(m2);
  std::vector<std::vector<uint8_t>> marks;
  for (auto& f : seconds) {
    PrepareStereoEnumerators(*f, Flags);
    std::vector<uint8_t> kept(f->FAtom->NAtoms() + 1, 0);
    for (uint32_t i = 1; i <= f->FAtom->NAtoms(); ++i) kept[i] = static_cast<uint8_t>(f->FAtom->AStereo(i));
    marks.push_back(std::move(kept));
  }
  std::vector<bool> taken(seconds.size(), false);
  for (size_t k = 0; k < firsts.size(); ++k) {
    TSimpleMolecule& f1 = *firsts[k];
    TEditedMolecule& query = *queries[k];
    TListar bondGroups(1);
    std::vector<int32_t> groups(f1.FAtom->NAtoms() + 1, 0);
    // Groups arrive per bond but are compared per centre, so each number moves to the atom its
    // wedge starts at.
    if (FindRelativeStereoGroups(f1, bondGroups))
      for (uint32_t b = 1; b <= f1.FBond->NBonds() && b <= bondGroups.MaxIndex(); ++b)
        if (bondGroups.Data(b) != 0) groups[f1.FBond->AT(b, 1)] = bondGroups.Data(b);
    bool matched = false;
    for (size_t j = 0; j < seconds.size() && !matched; ++j) {
      if (taken[j]) continue;
      TSimpleMolecule& f2 = *seconds[j];
      // Marked atoms would take no part in the embeddings.
      for (uint32_t i = 1; i <= f2.FAtom->NAtoms(); ++i) f2.FAtom->SetAStereo(i, 0);
      std::vector<TEmbedding> all;
      query.FindAllInsertions(f2, all, nullptr, false);
      // The marks go back before the comparison, which reads them under scStoredMarks.
      for (uint32_t i = 1; i <= f2.FAtom->NAtoms(); ++i) f2.FAtom->SetAStereo(i, marks[j][i]);
      if (all.empty()) {
        // Fragments without an embedding can still match as single atoms, which have no stereo to
        // compare.
        matched = SameLoneAtom(f2, query) || SameLoneAtomWithoutHydrogens(f2, f1);
      } else {
        // Symmetric fragments have several embeddings, and one that satisfies the stereo is
        // enough. Embeddings that leave an atom of f1 unmapped are skipped.
        for (const TEmbedding& e : all) {
          if (e.size() < f1.FAtom->NAtoms() ||
              std::any_of(e.begin(), e.end(), [](int32_t c) { return c <= 0; }))
            continue;
          if (CompareStereoUnderMapping(f1, f2, e, Flags, groups)) {
            matched = true;
            break;
          }
        }
      }
      // Each fragment of the second molecule serves once, so two equal fragments in the first need
      // two partners.
      if (matched) taken[j] = true;
    }
    if (!matched) return false;
  }
  return true;
}
