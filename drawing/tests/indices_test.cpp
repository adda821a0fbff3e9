/*
 * Checks that the identity data computed by CalculateAllIndeces follows the structure and not the
 * way it is drawn: explicit hydrogens, salts drawn bonded or as ions, and abbreviation groups must
 * not change the codes. Identity runs the computation, which stores its results in the molecule,
 * and takes a snapshot that tests compare with another molecule's. Records decodes the packed
 * structure-code records where a test needs mass or charge. The tests with groups need the group
 * library set up first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "drawing/editedmolecule.h"
#include "molecule/drawingservices.h"
#include "molecule/grouplib.h"
#include "molecule/tests/molbuilder.h"

namespace {

// Holds copies of the bytes, so a snapshot stays valid when the molecule is computed again.
// Screens counts from 0 here, but from 1 in the molecule.
struct TIdentity {
  int32_t UnC1, UnC2;
  std::vector<uint8_t> Codes, Records;
  uint32_t Screens[5];
};

// MaxIndex counts items, so itemSize must be the list's own: 8 for fragment codes, 13 for records.
// An empty list skips memcpy, which must not be given a null pointer even for zero bytes.
std::vector<uint8_t> Bytes(const TVirtArray& list, size_t itemSize) {
  std::vector<uint8_t> out(list.MaxIndex() * itemSize);
  if (!out.empty()) std::memcpy(out.data(), list.Memory(), out.size());
  return out;
}

// Writes the results into m itself. A new work object per call keeps settings from one computation
// out of the next. The return value is dropped, so a failure shows only in the codes.
TIdentity Identity(TSimpleMolecule& m, int dataVersion = 2) {
  TEditedMolecule work;
  work.SetDataVersion(static_cast<uint8_t>(dataVersion));
  work.CalculateAllIndeces(m);
  TIdentity id{m.UnC1(), m.UnC2(), Bytes(*m.FragmentCodeList(), 8), Bytes(*m.StrCodes(), 13), {}};
  for (int k = 1; k <= 5; ++k) id.Screens[k - 1] = m.Screens(k);
  return id;
}

// Screens are not compared; a test that depends on them has to check them itself.
void ExpectSameCodes(const TIdentity& a, const TIdentity& b) {
  EXPECT_EQ(a.UnC1, b.UnC1);
  EXPECT_EQ(a.UnC2, b.UnC2);
  EXPECT_EQ(a.Codes, b.Codes);
  EXPECT_EQ(a.Records, b.Records);
}

// A decoded record, not an image of the stored one: alignment pads this struct beyond the 13
// packed bytes, so it can't be copied over as a whole.
struct TRecord {
  int32_t Code1, Code2;
  float Mass;
  int8_t Charge;
};

std::vector<TRecord> Records(const TSimpleMolecule& m) {
  std::vector<TRecord> out;
  const TVirtArray& list = *m.StrCodes();
  for (uint32_t i = 1; i <= list.MaxIndex(); ++i) {
    // Record i starts at (i - 1) * 13, with the codes at offsets 0 and 4, the mass at 8 and the
    // charge at 12. Record 2 starts at byte 13, which is unaligned, hence memcpy.
    const uint8_t* p = list.Memory() + (i - 1) * 13;
    TRecord r;
    std::memcpy(&r.Code1, p, 4);
    std::memcpy(&r.Code2, p + 4, 4);
    std::memcpy(&r.Mass, p + 8, 4);
    r.Charge = static_cast<int8_t>(p[12]);
    out.push_back(r);
  }
  return out;
}

// Only the hydroxyl hydrogen becomes an atom, number 4; those on the carbons stay implicit in both
// forms.
std::unique_ptr<TSimpleMolecule> Ethanol(bool explicitOH) {
  if (explicitOH) return Make({{6, 4}, {6, 4}, {8, 2}, {1, 1}}, {{1, 2}, {2, 3}, {3, 4}});
  return Make({{6, 4}, {6, 4}, {8, 2}}, {{1, 2}, {2, 3}});
}

// Builds a chain of carbons ending in oxygen: carbons = 2 gives atoms C1, C2, O3 and bonds 1-2 and
// 2-3. Connections are defined once, after the last bond is in.
std::unique_ptr<TSimpleMolecule> Alcohol(int carbons) {
  auto m = std::make_unique<TSimpleMolecule>();
  for (int i = 1; i <= carbons + 1; ++i) {
    TSingleAtom rec{};
    TAtomArray::AtomZero(rec);
    rec.NA = static_cast<uint8_t>(i <= carbons ? 6 : 8);
    rec.NV = static_cast<uint8_t>(i <= carbons ? 4 : 2);
    rec.RX = 30.0f * static_cast<float>(i);
    m->FAtom->Append(&rec, 1);
    if (i > 1) {
      TSingleBond b{};
      TBondArray::BondZero(b);
      b.AT[0] = static_cast<uint16_t>(i - 1);
      b.AT[1] = static_cast<uint16_t>(i);
      b.TB = 1;
      m->FBond->Append(&b, 1);
    }
  }
  m->DefineConn();
  return m;
}

TEST(StructureIdentity, ExplicitHydrogenChangesNothing) {
  auto implicitH = Ethanol(false), explicitH = Ethanol(true);
  const TIdentity a = Identity(*implicitH), b = Identity(*explicitH);
  ExpectSameCodes(a, b);
  EXPECT_NE(a.UnC1, 0);
  EXPECT_NE(a.UnC2, 0);
  // One fragment, so one record of 13 bytes.
  EXPECT_EQ(a.Records.size(), 13u);
  // The caller's molecule keeps its atoms.
  EXPECT_EQ(explicitH->FAtom->NAtoms(), 4u);
  for (int dataVersion : {0, 1}) {
    const TIdentity c = Identity(*implicitH, dataVersion), d = Identity(*explicitH, dataVersion);
    ExpectSameCodes(c, d);
    // Checking c is enough for the records, as d was just found equal; the screens are checked for
    // c alone.
    EXPECT_TRUE(c.Records.empty());
    for (uint32_t w : c.Screens) EXPECT_EQ(w, 0u);
  }
}

TEST(StructureIdentity, EqualFragmentsGiveOneRecord) {
  auto two = Make({{8, 2}, {8, 2}}, {});
  auto one = Make({{8, 2}}, {});
  Identity(*two);
  Identity(*one);
  const std::vector<TRecord> records = Records(*two);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(two->UnC1(), records[0].Code1);
  EXPECT_EQ(two->UnC2(), records[0].Code2);
  EXPECT_EQ(two->UnC1(), one->UnC1());
  // Two waters give the mass of one, 15.999 + 2 * 1.008 = 18.015, so the implicit hydrogens are
  // counted and the repeated fragment isn't added.
  EXPECT_NEAR(records[0].Mass, 18.015, 0.01);
  EXPECT_EQ(records[0].Charge, 0);
}

TEST(StructureIdentity, SaltsNormaliseAlike) {
  // Acetate C1 C2 O3 O4 with sodium 5: bonded to O4, or as two ions.
  auto bonded = Make({{6, 4}, {6, 4}, {8, 2}, {8, 2}, {11, 1}}, {{1, 2}, {2, 3, 2}, {2, 4}, {4, 5}});
  auto ions = Make({{6, 4}, {6, 4}, {8, 2}, {8, 2}, {11, 1}}, {{1, 2}, {2, 3, 2}, {2, 4}});
  ions->FAtom->SetNC(4, -1);
  ions->FAtom->SetNC(5, 1);
  const TIdentity a = Identity(*bonded), b = Identity(*ions);
  ExpectSameCodes(a, b);
  const std::vector<TRecord> records = Records(*ions);
  // Acetate comes first and sodium second; the charges and masses below rely on that order.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Charge, -1);
  EXPECT_EQ(records[1].Charge, 1);
  EXPECT_NEAR(records[0].Mass, 60.05, 0.01);  // the acetate's lost proton is counted back
  EXPECT_NEAR(records[1].Mass, 22.99, 0.01);
}

TEST(StructureIdentity, EmptyMoleculeAndDummyScreens) {
  TSimpleMolecule empty;
  // Nonzero values are planted first, to show that the call clears old results even when it
  // returns false.
  empty.SetUnC1(5);
  empty.SetScreens(1, 7);
  TEditedMolecule work;
  EXPECT_FALSE(work.CalculateAllIndeces(empty));
  EXPECT_EQ(empty.UnC1(), 0);
  EXPECT_EQ(empty.Screens(1), 0u);

  auto m = Ethanol(false);
  work.SetDummyScreens(true);
  EXPECT_TRUE(work.CalculateAllIndeces(*m));
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(m->Screens(k), 0xFFFFFFFFu);
}

TEST(StructureIdentity, UniqueSymbolOfSingleAtoms) {
  TEditedMolecule m;
  Fill(m, {{11, 1}}, {});
  m.FAtom->SetNC(1, 1);
  TBondConnection bk(1);
  EXPECT_EQ(m.MakeUniqueSymbol(bk), 1);
  Fill(m, {{6, 4}}, {});
  EXPECT_EQ(m.MakeUniqueSymbol(bk), 0);
}

TEST(StructureIdentity, HomologuesShareCodes) {
  TEditedMolecule work;
  int32_t c1[3], c2[3];
  float mw[3];
  for (int n = 2; n <= 4; ++n) {
    auto m = Alcohol(n);
    // The last argument decides whether the contracted molecule is written back. With false the
    // input keeps its n + 1 atoms. Slot n - 2 holds ethanol, propanol and butanol in turn.
    work.calculateHomologIndeces(*m, true, false, c1[n - 2], c2[n - 2], mw[n - 2], false);
    EXPECT_EQ(m->FAtom->NAtoms(), static_cast<uint32_t>(n + 1));
  }
  EXPECT_EQ(c1[0], c1[1]);
  EXPECT_EQ(c1[1], c1[2]);
  EXPECT_EQ(c2[0], c2[2]);
  EXPECT_NEAR(mw[0], 32.04, 0.01);  // methanol
  // The contracted molecule replaces the input when asked.
  auto butanol = Alcohol(4);
  // This overwrites slot 0 of the arrays, so the comparison with ethanol further down uses c1[1],
  // the value from propanol.
  work.calculateHomologIndeces(*butanol, true, false, c1[0], c2[0], mw[0], true);
  EXPECT_EQ(butanol->FAtom->NAtoms(), 2u);
  // Ethanol itself is not its homologue skeleton.
  auto ethanol = Alcohol(2);
  EXPECT_NE(Identity(*ethanol).UnC1, c1[1]);
}

TEST(StructureIdentity, RegisteredServiceIsTheRealOne) {
  auto m = Ethanol(true);
  // Goes through the registered service instead of a TEditedMolecule, and with the explicit
  // hydrogen, so matching the direct result on the implicit form also needs the normalisation to
  // run.
  ASSERT_TRUE(DrawingServices().CalculateAllIndeces(*m));
  auto n = Ethanol(false);
  const TIdentity expected = Identity(*n);
  EXPECT_EQ(m->UnC1(), expected.UnC1);
  EXPECT_EQ(m->UnC2(), expected.UnC2);
  EXPECT_EQ(Bytes(*m->StrCodes(), 13), expected.Records);
}

}  // namespace

namespace {

// Benzoic acid, in full or with a COOH abbreviation group (atom 7).
void BenzoicAcid(TSimpleMolecule& m, bool group) {
  if (group)
    Fill(m, {{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {naGroup, 1}},
         {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}, {2, 7}});
  else
    Fill(m, {{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {8, 2}, {8, 2}},
         {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}, {2, 7}, {7, 8, 2}, {7, 9}});
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) {
    // Gives each atom a grid point of its own; with integer division, atom 5 lands on (2, 1).
    m.FAtom->SetRX(i, static_cast<float>(i % 3));
    m.FAtom->SetRY(i, static_cast<float>(i / 3));
  }
  if (group) {
    TSingleAtom g = m.FAtom->Data(7);
    // The index is looked up by name in the group library, so its file name must be set before
    // this runs.
    g.GroupID = static_cast<uint16_t>(GroupLibIndex("COOH"));
    m.FAtom->SetData(7, g);
  }
}

// Frees the library before naming the file, so that one loaded earlier in the same process isn't
// used in its place. This is done once for the suite, not before each test.
class GroupIdentity : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    FreeGroupLibrary();
    SetGroupLibraryFileName(ZARN_TARVIK_PATH);
  }
  static void TearDownTestSuite() { FreeGroupLibrary(); }
};

TEST_F(GroupIdentity, GroupsCountAsTheirFullStructure) {
  TSimpleMolecule full, abbreviated;
  BenzoicAcid(full, false);
  BenzoicAcid(abbreviated, true);
  ExpectSameCodes(Identity(abbreviated), Identity(full));
  EXPECT_EQ(abbreviated.FAtom->NA(7), naGroup);  // the caller keeps its group

  // The codes of a molecule that holds a group: expanded for the computation, given back after.
  TEditedMolecule withGroup, expanded;
  BenzoicAcid(withGroup, true);
  BenzoicAcid(expanded, false);
  // Each table is sized for its own molecule, 7 atoms against 9, and must be filled by
  // DefineBondConnection before the symbols are made.
  TBondConnection bk(withGroup.ListarSize()), bkFull(expanded.ListarSize());
  withGroup.DefineBondConnection(bk);
  expanded.DefineBondConnection(bkFull);
  EXPECT_EQ(withGroup.MakeUniqueSymbol(bk), expanded.MakeUniqueSymbol(bkFull));
  EXPECT_EQ(withGroup.MakeSecondSymbol(bk), expanded.MakeSecondSymbol(bkFull));
  EXPECT_EQ(Bytes(*withGroup.FragmentCodeList(), 8), Bytes(*expanded.FragmentCodeList(), 8));
  // Seven atoms and not nine: the expansion must be undone once the codes are made.
  EXPECT_EQ(withGroup.FAtom->NAtoms(), 7u);
  EXPECT_EQ(withGroup.FAtom->NA(7), naGroup);
}

}  // namespace
