// Sphere codes of atoms and the paths of atoms and atom groups.

#include "analysis/spherecodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/tests/spheretestsupport.h"
#include "drawing/editedmolecule.h"

namespace {

// The folder is made on the first call and shared by the tests of this file, so each test gives
// its code file a name of its own.
const ScratchFolder& Scratch() {
  static const ScratchFolder folder;
  return folder;
}

// The raw codes of atom c (no shift) of a prepared copy of m.
TAtomSphereCodes RawCodes(const TSimpleMolecule& m, int c, int maxSphere) {
  TEditedMolecule em;
  em.MoleculeCopy(&m);
  TSphereStructure work;
  // Prepare works on the edited copy, which keeps m as it was, and has to run before AtomCodes can
  // be asked for an atom.
  work.Prepare(em, false, true);
  return work.AtomCodes(c, maxSphere);
}

// Three spheres are asked for but a lone carbon fills only the first, so Depth is 1 and the codes
// past it stay 0.
TEST(SphereCodes, MethaneCarbonReachesOneSphere) {
  auto methane = MakeMolecule({{6}}, {});
  const TAtomSphereCodes codes = RawCodes(*methane, 1, 3);
  EXPECT_EQ(codes.Depth, 1);
  EXPECT_NE(codes.Codes[0], 0);
  EXPECT_EQ(codes.Codes[1], 0);
}

// Deuterium in place of a hydrogen gives the hydrogen's codes, isotope-sensitive file or not.
TEST(SphereCodes, DeuteriumGivesTheCodesOfHydrogen) {
  auto withH = MakeMolecule({{6}, {8}, {1}}, {{1, 2}, {2, 3}});
  auto withD = MakeMolecule({{6}, {8}, {135}}, {{1, 2}, {2, 3}});
  // The flag is part of the file name, so the two rounds do not share a code file. Only atom 3
  // differs between the molecules: element 1 against 135.
  for (int32_t isotopes : {0, sdIsotopes}) {
    auto codes = NewCodeFile(Scratch(), "d" + std::to_string(isotopes), sdValues | isotopes, 4, 1);
    EXPECT_EQ(CodesOf(*codes, *withH, {1, 2, 3}), CodesOf(*codes, *withD, {1, 2, 3}))
        << "isotope flag " << isotopes;
  }
}

// One expected shift of the first sphere code. The cases follow (5 + total charge) modulo 32:
// charge 0 gives 5, +1 gives 6, -5 gives 0, and -6 gives -1, which wraps to 31. With the total
// charge flag set the code is stored unshifted.
struct TShiftCase {
  const char* Name;
  std::vector<TAtomSpec> Ions;  // separate ions beside a methane carbon
  bool TotalChargeFlag;
  int Shift;  // -1: not shifted
};

class SphereCodeShift : public ::testing::TestWithParam<TShiftCase> {};

TEST_P(SphereCodeShift, FirstElementIsShiftedByTheTotalCharge) {
  const TShiftCase& c = GetParam();
  auto m = std::make_unique<TSimpleMolecule>();
  {
    auto built = MakeMolecule({{6}}, {});
    m->MoleculeCopy(built.get());
  }
  // The ions are appended without bonds, so they change the charge of the whole structure but not
  // the surroundings of carbon 1, whose raw code is the reference below.
  for (const TAtomSpec& ion : c.Ions) {
    TSingleAtom a;
    // AtomZero comes first because only the element, valency and charge are set afterwards.
    TAtomArray::AtomZero(a);
    a.NA = static_cast<uint8_t>(ion.Element);
    a.NV = TAtomArray::ValencyOfAtom(ion.Element);
    a.NC = static_cast<int8_t>(ion.Charge);
    m->FAtom->Append(&a, 1);
  }
  m->DefineConn();
  auto codes = NewCodeFile(Scratch(), std::string("shift-") + c.Name,
                           sdValues | (c.TotalChargeFlag ? sdTotalCharge : 0), 3, 1);
  const std::vector<int32_t> got = CodesOf(*codes, *m, {1});
  // Maximal sphere 3 gives four integers for one atom: the codes of three spheres and one more.
  ASSERT_EQ(got.size(), 4u);
  const auto raw = static_cast<uint32_t>(RawCodes(*m, 1, 3).Codes[0]);
  // The shift is done on unsigned values because bits may pass through the sign bit. A shift of 31
  // keeps just the lowest bit of the raw code and moves it to the top.
  const uint32_t expected = c.Shift < 0 ? raw : raw << c.Shift;
  EXPECT_EQ(static_cast<uint32_t>(got[0]), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SphereCodeShift,
    ::testing::Values(
        TShiftCase{"Neutral", {}, false, 5}, TShiftCase{"PlusOne", {{11, 1}}, false, 6},
        TShiftCase{"MinusFive", {{17, -1}, {17, -1}, {17, -1}, {17, -1}, {17, -1}}, false, 0},
        TShiftCase{"MinusSix", {{17, -1}, {17, -1}, {17, -1}, {17, -1}, {17, -1}, {17, -1}}, false, 31},
        TShiftCase{"TotalChargeFlag", {{11, 1}}, true, -1}),
    [](const auto& p) { return std::string(p.param.Name); });

// Two atoms with the same surroundings count once: the path holds the methyl code, not 0.
TEST(SphereCodes, EqualAtomsOfAGroupCountOnce) {
  auto propane = MakeMolecule({{6}, {6}, {6}}, {{1, 2}, {2, 3}});
  // With sdTotalCharge the codes are stored unshifted, so they can be compared directly with the
  // raw codes of RawCodes.
  auto codes = NewCodeFile(Scratch(), "propane", sdValues | sdTotalCharge, 3, 2);
  const std::vector<int32_t> got = CodesOf(*codes, *propane, {1, 3});
  const TAtomSphereCodes methyl = RawCodes(*propane, 1, 3);
  ASSERT_EQ(got.size(), 4u);
  // For a group of atoms the first integer holds the distance, here two bonds from atom 1 to atom
  // 3, and the sphere codes start at index 1. That is why got[s] is compared with Codes[s - 1].
  EXPECT_EQ(got[0], 2);
  for (int s = 1; s <= 3; ++s)
    EXPECT_EQ(got[static_cast<size_t>(s)], methyl.Codes[static_cast<size_t>(s - 1)]);
  // Needed beside the loop, which would also pass if the path and the methyl code were both 0.
  EXPECT_NE(got[1], 0);
}

// Word is the expected first integer of a path. Two atoms give their plain distance. More atoms
// give one field per pair, five bits apart, in the order 1-2, 1-3, 2-3 or 1-2, 1-3, 1-4, 2-3, 2-4,
// 3-4, with the last pair lowest. Atoms {1, 2, 4} are 1, 3 and 2 bonds apart: 1024 + 96 + 2 =
// 1122.
struct TDistanceCase {
  const char* Name;
  std::vector<int32_t> Atoms;
  uint32_t Word;
};

class SphereDistanceWord : public ::testing::TestWithParam<TDistanceCase> {};

// Butane 1-2-3-4 with a separate methane as atom 5.
TEST_P(SphereDistanceWord, PacksTheDistancesOfTheGroup) {
  const TDistanceCase& c = GetParam();
  auto m = MakeMolecule({{6}, {6}, {6}, {6}, {6}}, {{1, 2}, {2, 3}, {3, 4}});
  // The group size equals the length of the list, so the whole list forms one group and gives a
  // single path of 3 + 1 integers.
  auto codes = NewCodeFile(Scratch(), std::string("distance-") + c.Name, sdValues | sdTotalCharge, 3,
                           static_cast<int>(c.Atoms.size()));
  TInt32List list, result;
  for (int32_t a : c.Atoms) list.Add(a);
  codes->ReturnCodesForStructure(m.get(), &list, &result);
  ASSERT_EQ(result.Count(), 4);
  EXPECT_EQ(static_cast<uint32_t>(result.getAsLongint(0)), c.Word);
}

// A pair without a path between its atoms counts as 0xFFFF. It is not cut to five bits, so in a
// group of four it runs into the neighbouring fields: the last case comes to 0x7FFFFFFF.
INSTANTIATE_TEST_SUITE_P(
    Cases, SphereDistanceWord,
    ::testing::Values(
        TDistanceCase{"Bonded", {1, 2}, 1}, TDistanceCase{"ThreeBondsApart", {1, 4}, 3},
        TDistanceCase{"OtherFragment", {1, 5}, 0xFFFF},
        TDistanceCase{"ThreeAtoms", {1, 2, 4}, (1u << 10) | (3u << 5) | 2u},
        TDistanceCase{
            "FourAtoms", {1, 2, 3, 4}, (1u << 25) | (2u << 20) | (3u << 15) | (1u << 10) | (2u << 5) | 1u},
        TDistanceCase{"FourWithUnreachable",
                      {1, 2, 3, 5},
                      (1u << 25) | (2u << 20) | (0xFFFFu << 15) | (1u << 10) | (0xFFFFu << 5) | 0xFFFFu}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST(SphereCodes, ReturnCodesGivesMaximalSpherePlusOneIntegersAnAtom) {
  auto ethanol = MakeMolecule({{6}, {6}, {8}}, {{1, 2}, {2, 3}});
  auto codes = NewCodeFile(Scratch(), "ethanol", sdValues, 3, 1);
  // Four groups of one atom give 4 * (3 + 1) = 16 integers, and the path of group g starts at
  // index 4 * g. Atom 7 is outside the three atoms passed in, although ethanol with all its
  // hydrogens has nine, so the limit is the caller's structure.
  const std::vector<int32_t> got = CodesOf(*codes, *ethanol, {1, 2, 3, 7});
  ASSERT_EQ(got.size(), 16u);
  for (int g = 0; g < 3; ++g) {
    EXPECT_NE(got[static_cast<size_t>(4 * g)], 0) << "atom " << g + 1;
    // The path of a single atom has no distance word. Its codes start at index 0 and the integer
    // after the last sphere is 0.
    EXPECT_EQ(got[static_cast<size_t>(4 * g + 3)], 0) << "atom " << g + 1;
  }
  // An atom outside the structure gives zeros.
  EXPECT_EQ(std::vector<int32_t>(got.begin() + 12, got.end()), std::vector<int32_t>(4, 0));
}

// Three atoms do not divide into pairs, so nothing is computed, not even for the complete first
// pair. The 42 put in beforehand shows that the result list is neither cleared nor extended, and
// an empty atom list leaves it alone too.
TEST(SphereCodes, ReturnCodesLeavesTheListForAnIncompleteGroup) {
  auto propane = MakeMolecule({{6}, {6}, {6}}, {{1, 2}, {2, 3}});
  auto codes = NewCodeFile(Scratch(), "incomplete", sdValues, 3, 2);
  TInt32List list, result;
  list.Add(1);
  list.Add(2);
  list.Add(3);
  result.Add(42);
  codes->ReturnCodesForStructure(propane.get(), &list, &result);
  ASSERT_EQ(result.Count(), 1);
  EXPECT_EQ(result.getAsLongint(0), 42);
  TInt32List empty;
  codes->ReturnCodesForStructure(propane.get(), &empty, &result);
  EXPECT_EQ(result.Count(), 1);
}

// The caller's structure stays as it was: hydrogens are added to a copy only.
TEST(SphereCodes, ReturnCodesLeavesTheStructureUnchanged) {
  auto ethanol = MakeMolecule({{6}, {6}, {8}}, {{1, 2}, {2, 3}});
  auto codes = NewCodeFile(Scratch(), "unchanged", sdValues, 3, 1);
  // The codes are dropped on purpose: only what the call does to its argument matters here.
  CodesOf(*codes, *ethanol, {1});
  EXPECT_EQ(ethanol->FAtom->NAtoms(), 3u);
  EXPECT_EQ(ethanol->FBond->NBonds(), 2u);
}

}  // namespace
