/*
 * Checks how abbreviated groups such as COOH, each held as one atom, are expanded into real atoms
 * with matching G and "M  S.." lines, and how a written file is folded back. The group library
 * must be loaded before a group is looked up by name, so the fixture reloads it for each test.
 * Three tests call RemoveGroups directly, and the last goes through SDFSave, StructureToMolfile
 * and SDFLoad.
 */
#include "formats/sgroups.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/sdfread.h"
#include "formats/sdfwrite.h"
#include "formats/tests/molfiletestutil.h"
#include "molecule/grouplib.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/stringlist.h"

namespace {

class SGroupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops whatever library is loaded first, so that the indices used by a test come from the
    // file named here.
    FreeGroupLibrary();
    SetGroupLibraryFileName(ZARN_TARVIK_PATH);
    LoadGroupLibrary();
  }
  void TearDown() override { FreeGroupLibrary(); }

  // The group argument is a library index and goes with an atom whose NA is naGroup; other atoms
  // leave it at 0.
  void AddAtom(int na, float x, float y, uint16_t group = 0) {
    const uint32_t n = mol.FAtom->NAtoms() + 1;
    mol.FAtom->ReDim(n);
    TSingleAtom atom{};
    TAtomArray::AtomZero(atom);
    atom.NA = static_cast<uint8_t>(na);
    atom.NV = TAtomArray::ValencyOfAtom(na);
    atom.RX = x;
    atom.RY = y;
    atom.GroupID = group;
    mol.FAtom->SetData(n, atom);
  }
  void AddBond(int a1, int a2, int tb = 1) {
    const uint32_t n = mol.FBond->NBonds() + 1;
    mol.FBond->ReDim(n);
    TSingleBond bond{};
    TBondArray::BondZero(bond);
    bond.TB = static_cast<uint8_t>(tb);
    bond.AT[0] = static_cast<uint16_t>(a1);
    bond.AT[1] = static_cast<uint16_t>(a2);
    mol.FBond->SetData(n, bond);
  }
  // Ends each line with a bar, so one string comparison covers the content, the order and the
  // number of lines.
  static std::string Joined(const TStringList& lines) {
    std::string s;
    for (int32_t k = 0; k < lines.Count(); ++k) s += lines[k] + "|";
    return s;
  }

  TSimpleMolecule mol;
  MolfileScratch scratch;
};

TEST_F(SGroupsTest, ExpandsAGroupAndWritesItsLines) {
  const int32_t cooh = GroupLibIndex("COOH");
  ASSERT_GT(cooh, 0);
  AddAtom(6, 0, 0);
  AddAtom(naGroup, 1, 0, static_cast<uint16_t>(cooh));
  AddBond(1, 2);
  mol.DefineConn();
  TStringList lines;
  RemoveGroups(mol, true, false, &lines);
  // The G line names the group atom, 2, and its neighbour, 1. SAL then lists the three atoms the
  // group turned into: the carbon that keeps number 2 and the oxygens appended as 3 and 4.
  EXPECT_EQ(Joined(lines),
            "G   2  1|COOH|M  STY  1   1 SUP|M  SLB  1   1   1|M  SAL   1  3   2   3   4|M  SMT   1 COOH|");
  const TAtomArray& A = *mol.FAtom;
  ASSERT_EQ(A.NAtoms(), 4u);
  EXPECT_EQ(A.NA(2), 6);  // the attachment atom takes the group atom's place
  EXPECT_EQ(A.NA(3), 8);
  EXPECT_EQ(A.NA(4), 8);
  EXPECT_EQ(mol.FBond->NBonds(), 3u);
  EXPECT_EQ(A.NB(2), 3);
  EXPECT_FLOAT_EQ(A.RX(2), 1);  // placed at the group atom, with its bonds 1 long
  EXPECT_NEAR(mol.BondLength(2), 1.0, 1e-4);
}

TEST_F(SGroupsTest, NumbersFromTheLastAtomAndLabelsRGroups) {
  const int32_t me = GroupLibIndex("Me");
  AddAtom(141, 0, 0);
  AddAtom(6, 1, 0);
  AddAtom(141, 2, 0);
  AddAtom(naGroup, 3, 0, static_cast<uint16_t>(me));
  AddBond(1, 2);
  AddBond(2, 3);
  AddBond(2, 4);
  // Together with atom 4 this makes eight Me groups, on atoms 4 to 11. With the two atoms of NA
  // 141 there are ten entries, enough to split the STY list into lines of eight and two.
  for (int k = 0; k < 7; ++k) {
    AddAtom(naGroup, 4.0f + static_cast<float>(k), 1, static_cast<uint16_t>(me));
    AddBond(2, 5 + k);
  }
  mol.DefineConn();
  TStringList lines;
  RemoveGroups(mol, false, false, &lines);
  const std::string s = Joined(lines);
  // Numbering runs down from the last atom: atom 11 is entry 1, atom 4 is entry 8, atom 3 is entry
  // 9 and atom 1 is entry 10. The letters follow the same order, so atom 3 is R1a and atom 1 is
  // R1b.
  EXPECT_EQ(s.substr(0, 22), "G  11  2|Me|G  10  2|M");
  EXPECT_NE(s.find("G   3  2|R1a|G   1  2|R1b|"), std::string::npos) << s;
  EXPECT_NE(s.find("M  STY  8   1 SUP   2 SUP   3 SUP   4 SUP   5 SUP   6 SUP   7 SUP   8 SUP|M  STY  2   9 "
                   "SUP  10 SUP|"),
            std::string::npos)
      << s;
  EXPECT_NE(s.find("M  SLB  2   9   9  10  10|"), std::string::npos);
  EXPECT_NE(s.find("M  SAL   9  1   3|M  SMT   9 R1a|"), std::string::npos);
  EXPECT_EQ(mol.FAtom->NA(3), 141);  // labels stay
}

TEST_F(SGroupsTest, SemipolarBondsOfGroups) {
  const int32_t no2 = GroupLibIndex("NO2");
  ASSERT_GT(no2, 0);
  AddAtom(6, 0, 0);
  AddAtom(naGroup, 1, 0, static_cast<uint16_t>(no2));
  AddBond(1, 2);
  mol.DefineConn();
  // With the third argument true, NO2 expands to two N=O double bonds without charges. The lines
  // are optional, so null is passed here.
  RemoveGroups(mol, false, true, nullptr);
  int charged = 0, doubles = 0;
  for (uint32_t i = 1; i <= mol.FAtom->NAtoms(); ++i) charged += mol.FAtom->NC(i) != 0;
  for (uint32_t b = 1; b <= mol.FBond->NBonds(); ++b) doubles += mol.FBond->TB(b) == 2;
  EXPECT_EQ(charged, 0);
  EXPECT_EQ(doubles, 2);
}

// The writers expand the groups for the file and leave the caller's molecule as it was; the reader
// collapses them again.
TEST_F(SGroupsTest, WritersRestoreTheMoleculeAndTheReaderCollapsesGroups) {
  const int32_t cooh = GroupLibIndex("COOH");
  AddAtom(6, 0, 0);
  AddAtom(6, -1, 0);
  AddAtom(naGroup, 1, 0, static_cast<uint16_t>(cooh));
  AddBond(1, 2);
  AddBond(1, 3);
  mol.DefineConn();
  TextFile f;
  AssignFile(f, scratch.Name("g.sdf"));
  Rewrite(f);
  ASSERT_TRUE(SDFSave(mol, f, "", "", nullptr, 0, true));
  // SDFSave does not write this line, and the same file is read back below.
  Writeln(f, "M  END");
  CloseFile(f);
  EXPECT_EQ(mol.FAtom->NAtoms(), 3u);
  EXPECT_EQ(mol.FAtom->NA(3), naGroup);
  EXPECT_EQ(mol.FBond->NBonds(), 2u);
  const std::string written = MolfileScratch::Read(scratch.Name("g.sdf"));
  // COOH replaces one atom by three and brings two bonds of its own: 3 - 1 + 3 = 5 atoms and 2 + 2
  // = 4 bonds.
  EXPECT_NE(written.find("  5  4  0"), std::string::npos);
  EXPECT_NE(written.find("G   3  1\r\nCOOH\r\nM  STY  1   1 SUP\r\n"), std::string::npos) << written;

  AnsiString text;
  StructureToMolfile(&mol, nullptr, false, text);
  EXPECT_EQ(mol.FAtom->NAtoms(), 3u);
  EXPECT_NE(text.find("M  SMT   1 COOH\r\nM  END\r\n"), std::string::npos);

  TSimpleMolecule back;
  AnsiString name, comment;
  // f still carries the name g.sdf, so this reopens the file written above for reading.
  Reset(f);
  ASSERT_TRUE(SDFLoad(back, f, name, comment, nullptr, false, nullptr, false)) << back.GetLastError();
  CloseFile(f);
  ASSERT_EQ(back.FAtom->NAtoms(), 3u);
  EXPECT_EQ(back.FAtom->NA(3), naGroup);
  // The index can be compared directly because the same library stays loaded from writing to
  // reading.
  EXPECT_EQ(back.FAtom->Data(3).GroupID, cooh);
  EXPECT_EQ(back.FBond->NBonds(), 2u);
}

}  // namespace
