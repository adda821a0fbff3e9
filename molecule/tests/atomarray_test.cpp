// The atom and bond tables: clamping accessors, events and the matching rules.

#include "molecule/atomarray.h"

#include <gtest/gtest.h>

#include <vector>

#include "molecule/bondarray.h"

namespace {

// Checks the atom and bond tables through their 1-based accessors, then the static matching
// functions. The table tests build a small array, write values inside and outside the allowed
// range and read back what was stored, so the expected numbers are the storage rules themselves.
// Atom, ListAtom and Bond start from AtomZero or BondZero and set just the fields a case needs.
// The decision tables pass these records to AtomEquivalent and BondEquivalent, structure first and
// query second, and print the case's text when a row fails.
TEST(AtomArray, NewAtomsAreCarbonsNumberedInOrder) {
  TAtomArray atoms(3, 0);
  ASSERT_EQ(atoms.NAtoms(), 3u);
  for (uint32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(atoms.AEnumerator(i), i);
    EXPECT_EQ(atoms.NA(i), 6);
    EXPECT_EQ(atoms.NV(i), 4);
    EXPECT_EQ(atoms.AFColor(i), clDefaultColor);
    EXPECT_EQ(atoms.ABColor(i), clDefaultColor);
    EXPECT_EQ(atoms.NC(i), 0);
  }
}

// Bad values are handled differently by field. NC and NB move to the nearest limit (12 becomes 8,
// -9 becomes -7, 25 becomes 20), while NV and AStereo fall back to 0 (9 and 4 both read 0).
TEST(AtomArray, AccessorsClampAsStored) {
  TAtomArray atoms(1, 0);
  atoms.SetNC(1, 12);
  EXPECT_EQ(atoms.NC(1), 8);
  atoms.SetNC(1, -9);
  EXPECT_EQ(atoms.NC(1), -7);
  atoms.SetNV(1, 9);
  EXPECT_EQ(atoms.NV(1), 0);
  atoms.SetNV(1, 8);
  EXPECT_EQ(atoms.NV(1), 8);
  atoms.SetNB(1, 25);
  EXPECT_EQ(atoms.NB(1), 20);
  // RC and RL share the stored RL field: the flag adds 4 to the value, so 2 with the flag is
  // stored as 6. Setting RL must therefore keep a flag set earlier, and clearing the flag must
  // leave the 2 behind.
  atoms.SetRC(1, true);
  atoms.SetRL(1, 3);
  EXPECT_EQ(atoms.RL(1), 2);
  EXPECT_TRUE(atoms.RC(1));
  EXPECT_EQ(atoms.Data(1).RL, 6);
  atoms.SetRC(1, false);
  EXPECT_EQ(atoms.Data(1).RL, 2);
  EXPECT_EQ(atoms.RadVal(1), 2);
  atoms.SetAStereo(1, 4);
  EXPECT_EQ(atoms.AStereo(1), 0);
  atoms.SetAStereo(1, 3);
  EXPECT_EQ(atoms.AStereo(1), 3);
  atoms.SetANum(1, "123456789012");
  EXPECT_EQ(atoms.ANum(1), "1234567890");
  // Slots run from 1 to 20. Writes to 0 and 21 are dropped, and reading slot 21 gives 0.
  atoms.SetAC(1, 21, 5);
  atoms.SetAC(1, 0, 5);
  atoms.SetAC(1, 20, 7);
  EXPECT_EQ(atoms.AC(1, 20), 7);
  EXPECT_EQ(atoms.AC(1, 21), 0);
}

TEST(AtomArray, SymbolAndMass) {
  TAtomArray atoms(2, 0);
  // The list mark decides the symbol: atom 1 is still a carbon by number but reads "L".
  atoms.SetSpecial(1, asAtomList);
  EXPECT_EQ(atoms.AtomSymbol(1), "L");
  EXPECT_EQ(atoms.AtomSymbol(2), "C");
  EXPECT_EQ(atoms.AtomSymbol(0), "");
  EXPECT_EQ(atoms.AtomSymbol(3), "");
  // Symbols are matched without regard to this lower-case first letter, and an unknown symbol
  // leaves the element as it was, here 17.
  atoms.SetAtomSymbol(2, "cl");
  EXPECT_EQ(atoms.NA(2), 17);
  atoms.SetAtomSymbol(2, "Zz");
  EXPECT_EQ(atoms.NA(2), 17);
  atoms.SetAtomSymbol(9, "N");  // out of range: ignored

  atoms.SetNA(2, 6);
  // IZ is a whole-number offset from the element's average mass: 12.011 + 1 reads as 13.011.
  // Setting 13.0 gives offset 1 although the difference is 0.989. Mass 0 stores -128, which marks
  // the absence of an isotope, so the average mass is read again.
  atoms.SetIZ(2, 1);
  EXPECT_FLOAT_EQ(atoms.AtomMass(2), 13.011f);
  atoms.SetAtomMass(2, 13.0f);
  EXPECT_EQ(atoms.IZ(2), 1);
  atoms.SetAtomMass(2, 0);
  EXPECT_EQ(atoms.IZ(2), -128);
  EXPECT_FLOAT_EQ(atoms.AtomMass(2), 12.011f);
  atoms.SetAtomMass(2, 500.0f);  // difference beyond a ShortInt: unchanged
  EXPECT_EQ(atoms.IZ(2), -128);
  atoms.SetNA(2, 139);  // no mass: nothing read or written
  atoms.SetAtomMass(2, 13.0f);
  EXPECT_EQ(atoms.IZ(2), -128);
  EXPECT_EQ(atoms.AtomMass(2), 0);
  EXPECT_EQ(atoms.AtomMass(5), 0);
}

TEST(AtomArray, DeleteAndShrinkReportToTheOwner) {
  TAtomArray atoms(5, 0);
  std::vector<int> events;
  // The handler receives the index when one atom is deleted, and -1 when several go at once,
  // whether through Delete or through a shrinking ReDim.
  atoms.OnDelete = [&events](TObject*, int atom) { events.push_back(atom); };
  atoms.Delete(2, 1);
  atoms.Delete(1, 2);
  atoms.Delete(9, 1);  // nothing deleted, nothing reported
  atoms.ReDim(4);      // growing: no event
  atoms.ReDim(1);
  // Records 1 to 5 become 1, 3, 4, 5 after the first call (event 2), then 4, 5 after the second
  // (event -1). Growing to 4 and shrinking to 1 drops three records with a single -1 and leaves
  // the one numbered 4.
  EXPECT_EQ(events, (std::vector<int>{2, -1, -1}));
  EXPECT_EQ(atoms.NAtoms(), 1u);
  EXPECT_EQ(atoms.AEnumerator(1), 4);  // enumerators travel with the records
}

TEST(AtomArray, ClearColors) {
  TAtomArray atoms(2, 0);
  // Both colours are set first so that a clear which did nothing would fail.
  atoms.SetAFColor(1, 5);
  atoms.SetABColor(2, 7);
  atoms.ClearFColor();
  atoms.ClearBColor();
  EXPECT_EQ(atoms.AFColor(1), clDefaultColor);
  EXPECT_EQ(atoms.ABColor(2), clDefaultColor);
}

TEST(BondArray, NewBondsAndClamps) {
  TBondArray bonds(2, 0);
  EXPECT_EQ(bonds.TB(1), 1);
  EXPECT_EQ(bonds.BEnumerator(2), 2);
  EXPECT_EQ(bonds.BColor(1), clDefaultColor);
  // Each pair is the type written and the type read back. Type 11 is the highest one kept; 0 and
  // 12 turn into a single bond.
  const std::pair<int, int> types[] = {{0, 1}, {12, 1}, {11, 11}, {4, 4}};
  for (auto [in, out] : types) {
    bonds.SetTB(1, in);
    EXPECT_EQ(bonds.TB(1), out) << in;
  }
  bonds.SetSpecial(1, 7);
  EXPECT_EQ(bonds.Special(1), 0);
  bonds.SetSpecial(1, 6);
  EXPECT_EQ(bonds.Special(1), 6);
  bonds.SetBStereo(1, 4);
  EXPECT_EQ(bonds.BStereo(1), 0);
  // The second argument selects the bond's end, 1 or 2. An atom number of 0 or an end of 3 changes
  // nothing.
  bonds.SetAT(1, 1, 3);
  bonds.SetAT(1, 2, 0);  // ignored
  bonds.SetAT(1, 3, 9);  // ignored
  EXPECT_EQ(bonds.AT(1, 1), 3);
  EXPECT_EQ(bonds.AT(1, 2), 0);
  EXPECT_EQ(bonds.AT(1, 3), 0);
  bonds.SetBColor(2, 0);
  bonds.ClearColor();
  EXPECT_EQ(bonds.BColor(2), clDefaultColor);
}

TEST(BondArray, GetValence) {
  // Types 1 to 3 give their own number, an aromatic 4 counts as 1, and codes without an order,
  // such as 0, 35 and 255, give 0.
  const std::pair<int, int> cases[] = {{1, 1},  {2, 2},  {3, 3},  {4, 1},  {5, 1},  {6, 0},
                                       {7, 0},  {8, 0},  {9, 1},  {10, 1}, {11, 1}, {0, 0},
                                       {13, 2}, {24, 2}, {63, 2}, {52, 2}, {35, 0}, {255, 0}};
  for (auto [type, order] : cases)
    EXPECT_EQ(TBondArray::GetValence(static_cast<uint8_t>(type)), order) << type;
}

// NV stays 4 unless given, whatever the element. With CurrValence at 0 the atom then has four
// valences free, which the matching counts as hydrogens.
TSingleAtom Atom(int na, int nv = 4, int currValence = 0) {
  TSingleAtom a{};
  TAtomArray::AtomZero(a);
  a.NA = static_cast<uint8_t>(na);
  a.NV = static_cast<uint8_t>(nv);
  a.CurrValence = static_cast<uint8_t>(currValence);
  return a;
}

// Elements fill AList from the front, and matching stops at the first zero, so {7, 0, 16} offers
// nitrogen but not sulfur. NA stays carbon, so a comparison by NA instead of by list would show up
// in the rows.
TSingleAtom ListAtom(uint8_t special, std::initializer_list<int> elements) {
  TSingleAtom a = Atom(6);
  a.Special = special;
  int k = 0;
  for (int e : elements) a.AList[k++] = static_cast<uint8_t>(e);
  return a;
}

// The defaulted members let a row spell out just what it changes. Their order matters: a row that
// gives hydrogen counts must first write both flags.
struct AtomCase {
  const char* what;
  TSingleAtom structure, query;
  bool expected;
  bool rejectAny = false;
  bool unsaturated = false;
  uint16_t sHydr = 0, qHydr = 0;
};

TEST(AtomEquivalent, DecisionTable) {
  TSingleAtom charged = Atom(7);
  charged.NC = 1;
  TSingleAtom iso = Atom(6);
  iso.IZ = 1;
  TSingleAtom exactQ = Atom(6, 3);  // below carbon's valence: no implicit hydrogens allowed
  exactQ.Special = asExactSubstitution;
  exactQ.NB = 3;
  // Both candidates have the three neighbours the query has, so CurrValence decides: 4 - 3 leaves
  // one hydrogen and fails, 4 - 4 leaves none and passes.
  TSingleAtom threeNeighbours = Atom(6, 4, 3);
  threeNeighbours.NB = 3;
  TSingleAtom threeSaturated = Atom(6, 4, 4);
  threeSaturated.NB = 3;
  // The record holds just the query's wish. Whether the structure atom is unsaturated arrives as
  // the separate last argument.
  TSingleAtom unsat = Atom(6);
  unsat.Special = asUnsaturated;
  TSingleAtom sat = Atom(6);
  sat.Special = asSaturated;

  // Codes 211 to 214 stand for M, X, A and Q, and act as wildcards on the query side alone: a
  // structure atom 213 fails against nitrogen. In the last three rows the query demands 3
  // hydrogens: 4 - 1 = 3 passes, 4 - 2 = 2 fails, and 2 plus 1 explicit hydrogen passes.
  const AtomCase cases[] = {
      {"A matches carbon", Atom(6), Atom(213), true},
      {"A matches an A", Atom(213), Atom(213), true},
      {"A in the structure can be rejected", Atom(213), Atom(213), false, true},
      {"a structure A matches only a query A", Atom(213), Atom(7), false},
      {"R1 matches R5", Atom(145), Atom(141), true},
      {"R1 does not match carbon", Atom(6), Atom(141), false},
      {"Q does not match carbon", Atom(6), Atom(214), false},
      {"Q matches sulfur", Atom(16), Atom(214), true},
      {"M matches iron", Atom(26), Atom(211), true},
      {"M does not match carbon", Atom(6), Atom(211), false},
      {"X matches bromine", Atom(35), Atom(212), true},
      {"X does not match oxygen", Atom(8), Atom(212), false},
      {"negated list {N,O} matches S", Atom(16), ListAtom(asNegatedList, {7, 8}), true},
      {"negated list {N,O} rejects O", Atom(8), ListAtom(asNegatedList, {7, 8}), false},
      {"list {N,O} matches O", Atom(8), ListAtom(asAtomList, {7, 8}), true},
      {"list {N,O} rejects S", Atom(16), ListAtom(asAtomList, {7, 8}), false},
      {"list ends at the first zero", Atom(16), ListAtom(asAtomList, {7, 0, 16}), false},
      {"Pp matches only itself", Atom(137), Atom(6), false},
      {"Pp matches Pp", Atom(137), Atom(137), true},
      {"code 255 never matches", Atom(255), Atom(255), false},
      {"codes above 200 match only themselves", Atom(211), Atom(213), false},
      {"charge must agree", charged, Atom(7), false},
      {"isotope must agree", iso, Atom(6), false},
      {"exact substitution: hydrogens remain", threeNeighbours, exactQ, false},
      {"exact substitution: saturated", threeSaturated, exactQ, true},
      {"unsaturated wanted", Atom(6), unsat, false},
      {"unsaturated given", Atom(6), unsat, true, false, true},
      {"saturated wanted, unsaturated given", Atom(6), sat, false, false, true},
      {"demanded hydrogens present", Atom(6, 4, 1), Atom(6), true, false, false, 0, 3},
      {"demanded hydrogens missing", Atom(6, 4, 2), Atom(6), false, false, false, 0, 3},
      {"explicit hydrogens count", Atom(6, 4, 2), Atom(6), true, false, false, 1, 3},
  };
  for (const AtomCase& c : cases)
    EXPECT_EQ(TAtomArray::AtomEquivalent(c.structure, c.query, c.sHydr, c.qHydr, true, true, false,
                                         c.rejectAny, c.unsaturated),
              c.expected)
        << c.what;
}

TEST(AtomEquivalent, CompareHardAndSwitchedOffOptions) {
  TSingleAtom s = Atom(7);
  s.NC = 1;
  TSingleAtom q = Atom(7);
  EXPECT_FALSE(TAtomArray::AtomEquivalent(s, q, 0, 0, true, true, false, false, false));
  // Turning off the fifth argument makes the charge difference irrelevant; the records are the
  // same as in the failing call above.
  EXPECT_TRUE(TAtomArray::AtomEquivalent(s, q, 0, 0, false, true, false, false, false));
  TSingleAtom list = ListAtom(asAtomList, {7});
  TSingleAtom carbonList = ListAtom(asAtomList, {7});
  // With the seventh argument set, query features are compared literally. A list equals the same
  // list, but nitrogen no longer matches a list that contains it, nor carbon an A.
  EXPECT_TRUE(TAtomArray::AtomEquivalent(carbonList, list, 0, 0, false, false, true, false, false));
  EXPECT_FALSE(TAtomArray::AtomEquivalent(Atom(7), list, 0, 0, false, false, true, false, false));
  EXPECT_FALSE(TAtomArray::AtomEquivalent(Atom(6), Atom(213), 0, 0, false, false, true, false, false));
}

// The enumerator defaults to 1 because 0xFFFF makes a query bond count as aromatic whatever its
// TB. DB is the ring code: in the rows below 0 is a chain bond, 2 and 3 an aromatic ring, 6 and 7
// another ring.
TSingleBond Bond(int tb, int db = 0, int special = 0, uint16_t enumerator = 1) {
  TSingleBond b{};
  TBondArray::BondZero(b);
  b.TB = static_cast<uint8_t>(tb);
  b.DB = static_cast<uint8_t>(db);
  b.Special = static_cast<uint8_t>(special);
  b.BEnumerator = enumerator;
  return b;
}

TEST(BondEquivalent, DecisionTable) {
  struct Case {
    const char* what;
    TSingleBond s, q;
    // Query types 5, 7 and 8 accept single or double, double or aromatic, and any bond. The same
    // codes in the structure are no wildcards: a structure 5 matches a query 5 but not a query 1.
    bool expected;
  } cases[] = {
      {"any in a ring-only query rejects a chain bond", Bond(1), Bond(8, 0, 2), false},
      {"any in a ring-only query takes a ring bond", Bond(1, 7), Bond(8, 0, 2), true},
      {"ring code 5 means ring", Bond(1), Bond(8, 0, 5), false},
      {"chain-only query rejects a ring bond", Bond(1, 6), Bond(1, 0, 1), false},
      {"chain code 4 means chain", Bond(1, 6), Bond(1, 0, 4), false},
      {"a query ring bond needs a structure ring bond", Bond(1), Bond(1, 6), false},
      {"single does not match aromatic", Bond(4, 3), Bond(1), false},
      {"single does not match a single in an aromatic ring", Bond(1, 3), Bond(1), false},
      {"single matches a wedge", Bond(9), Bond(1), true},
      {"wedge query matches single", Bond(1), Bond(10), true},
      {"single or double matches single", Bond(1), Bond(5), true},
      {"single or double matches double", Bond(2), Bond(5), true},
      {"single or double rejects triple", Bond(3), Bond(5), false},
      {"aromatic matches ring code 2", Bond(1, 2), Bond(4), true},
      {"aromatic rejects a plain double", Bond(2), Bond(4), false},
      {"enumerator FFFF is aromatic", Bond(4), Bond(1, 0, 0, 0xFFFF), true},
      {"double or aromatic takes double", Bond(2), Bond(7), true},
      {"double or aromatic takes aromatic ring", Bond(1, 3), Bond(7), true},
      {"double or aromatic rejects single", Bond(1), Bond(7), false},
      {"structure query type differs", Bond(5), Bond(1), false},
      {"structure query type equal", Bond(5), Bond(5), true},
      {"double matches double", Bond(2, 7), Bond(2), true},
  };
  for (const Case& c : cases) EXPECT_EQ(TBondArray::BondEquivalent(c.s, c.q, false), c.expected) << c.what;
  EXPECT_TRUE(TBondArray::BondEquivalent(Bond(2, 3, 1), Bond(2, 3, 1), true));
  // The literal comparison drops the wedge tolerance that the table shows for types 9 and 10
  // against a single bond.
  EXPECT_FALSE(TBondArray::BondEquivalent(Bond(1), Bond(9), true));
}

}  // namespace
