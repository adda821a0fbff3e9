/*
 * Drives SDFSave and StructureToMolfile with small hand-built molecules and compares the text they
 * produce, down to columns and line endings, with fixed expectations. Each test fills a molecule
 * through AddAtom and AddBond and either goes through the fixture's Save, which writes a scratch
 * file and returns its bytes, or receives the text directly from StructureToMolfile. Two tests
 * also feed the output back through SDFLoad. SDFSave leaves out the closing "M  END" line, so
 * those tests append it before reading.
 */
#include "formats/sdfwrite.h"

#include <gtest/gtest.h>

#include <string>

#include "core/int32list.h"
#include "formats/sdfread.h"
#include "formats/tests/molfiletestutil.h"
#include "molecule/drawingservices.h"
#include "molecule/grouplib.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/stringlist.h"

namespace {

// Appends one atom. Atom numbers start at 1, so the new atom's number equals the new count, and
// ReDim has to make room before SetData stores it. The valence starts at the element's default; a
// test that needs another one sets it afterwards.
void AddAtom(TSimpleMolecule& mol, int na, float x, float y, int charge = 0) {
  const uint32_t n = mol.FAtom->NAtoms() + 1;
  mol.FAtom->ReDim(n);
  TSingleAtom atom{};
  TAtomArray::AtomZero(atom);
  atom.NA = static_cast<uint8_t>(na);
  atom.NV = TAtomArray::ValencyOfAtom(na);
  atom.RX = x;
  atom.RY = y;
  atom.NC = static_cast<int8_t>(charge);
  mol.FAtom->SetData(n, atom);
}

// Appends a bond from a1 to a2, both 1-based atom numbers. For a wedge the order matters: a1 is
// the narrow end. Neighbour data is not updated here, so tests that depend on it call DefineConn
// once all bonds are in.
void AddBond(TSimpleMolecule& mol, int a1, int a2, int tb) {
  const uint32_t n = mol.FBond->NBonds() + 1;
  mol.FBond->ReDim(n);
  TSingleBond bond{};
  TBondArray::BondZero(bond);
  bond.TB = static_cast<uint8_t>(tb);
  bond.AT[0] = static_cast<uint16_t>(a1);
  bond.AT[1] = static_cast<uint16_t>(a2);
  mol.FBond->SetData(n, bond);
}

// C-C-O(-) with a wedged N(+) at the first carbon; every bond 1 long.
void MakeGolden(TSimpleMolecule& mol) {
  AddAtom(mol, 6, 0, 0);
  AddAtom(mol, 6, 1, 0);
  AddAtom(mol, 8, 1.5f, -0.866f, -1);
  AddAtom(mol, 7, -0.5f, -0.866f, 1);
  // The charged nitrogen gets valence 4 in place of its default. StructureToMolfile shows it as
  // the 4 near the end of the N line, while the atom lines of SDFSave do not carry it.
  mol.FAtom->SetNV(4, 4);
  AddBond(mol, 1, 2, 1);
  AddBond(mol, 2, 3, 1);
  AddBond(mol, 1, 4, btWedgeUp);
  mol.DefineConn();
}

class SdfWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TDrawingServices services;
    // Counts its calls so that a test can prove the writer asked for the calculation. The lambda
    // captures the fixture, which is why TearDown registers empty services before the fixture goes
    // away.
    services.CalculateAllIndeces = [this](TSimpleMolecule&) {
      ++checks;
      return true;
    };
    RegisterDrawingServices(services);
  }
  void TearDown() override { RegisterDrawingServices({}); }

  // Writes m to w.sdf, replacing what an earlier call left there, and returns the raw bytes. The
  // file is closed before it is read back. The writer's return value goes to result only when the
  // caller passes a pointer.
  std::string Save(TSimpleMolecule& m, const AnsiString& name = "", const AnsiString& comment = "",
                   bool v2000 = true, TStrings* texts = nullptr, bool* result = nullptr) {
    TextFile f;
    AssignFile(f, scratch.Name("w.sdf"));
    Rewrite(f);
    const bool ok = SDFSave(m, f, name, comment, texts, 0, v2000);
    if (result) *result = ok;
    CloseFile(f);
    return MolfileScratch::Read(scratch.Name("w.sdf"));
  }

  MolfileScratch scratch;
  TSimpleMolecule mol;
  int checks = 0;
};

// SDFSave centres the drawing and turns the y axis over. The golden x values run from -0.5 to 1.5,
// so 0.5 is subtracted and atom 1 lands at -0.5; y runs from -0.866 to 0, so atom 1 becomes -(0 +
// 0.433) = -0.433. In the charge column -1 is written as 5 and +1 as 3.
TEST_F(SdfWriteTest, SDFSaveWritesGoldenBytes) {
  MakeGolden(mol);
  EXPECT_EQ(Save(mol),
            "\r\n"
            "  -ISIS-  -- Pomek -- \r\n"
            "\r\n"
            "  4  3  0  0  0  0  0  0  0  0999 V2000\r\n"
            "   -0.5000   -0.4330    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
            "    0.5000   -0.4330    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
            "    1.0000    0.4330    0.0000 O   0  5  0  0  0  0  0  0  0  0  0  0\r\n"
            "   -1.0000    0.4330    0.0000 N   0  3  0  0  0  0  0  0  0  0  0  0\r\n"
            "  1  2  1  0  0  0  0\r\n"
            "  2  3  1  0  0  0  0\r\n"
            "  1  4  1  1  0  0  0\r\n"
            "M  CHG  2   3  -1   4   1\r\n");
  // A name without a comment leaves the program line empty; the older form has 63-column atoms.
  const std::string old = Save(mol, "name", "", false);
  EXPECT_EQ(old.substr(0, 55), "name\r\n\r\n\r\n  4  3  0  0  0  0  0  0  0  0  0\r\n   -0.5000");
  EXPECT_NE(old.find(" C   0  0  0     0  0  0  0  0  0\r\n"), std::string::npos);
  EXPECT_EQ(old.find("M  CHG"), std::string::npos);
}

// Unlike SDFSave, this writer keeps the origin: y changes sign, but atom 1 stays at 0, 0. It also
// ends the text with "M  END" itself.
TEST_F(SdfWriteTest, StructureToMolfileWritesGoldenBytes) {
  MakeGolden(mol);
  AnsiString text;
  StructureToMolfile(&mol, nullptr, false, text);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(text,
            " \r\n"
            "  -ISIS-    -- zarn_formats_tests\r\n"
            " \r\n"
            "  4  3  0  0  0  0  0  0  0  0999 V2000\r\n"
            "    0.0000    0.0000    0.0000 C   0  0        0  0  0  0  0  0\r\n"
            "    1.0000    0.0000    0.0000 C   0  0        0  0  0  0  0  0\r\n"
            "    1.5000    0.8660    0.0000 O   0  5        0  0  0  0  0  0\r\n"
            "   -0.5000    0.8660    0.0000 N   0  3        0  4  0  0  0  0\r\n"
            "  1  2  1  0  0  0  0\r\n"
            "  2  3  1  0  0  0  0\r\n"
            "  1  4  1  1  0  0  0\r\n"
            "M  CHG  2   3  -1   4   1\r\n"
            "M  END\r\n");
  // Titles: name, comment, a counts-line template and extra property lines.
  TStringList titles;
  titles.Add("the name");
  titles.Add("the comment");
  // The third title shows through wherever the writer does not fill the counts line: columns 1-9
  // and 13-15 are overwritten, the others keep their x. Titles from the fourth on go in front of
  // the generated property lines.
  titles.Add("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
  titles.Add("M  ZZZ extra");
  StructureToMolfile(&mol, &titles, false, text);
  EXPECT_EQ(text.substr(0, 10), "the name\r\n");
  EXPECT_NE(text.find("\r\nthe comment\r\n  4  3  0xxx  0xxxxxxxxxxxxxxxxxxxxxxxx\r\n"), std::string::npos);
  EXPECT_NE(text.find("M  ZZZ extra\r\nM  CHG"), std::string::npos);
  // An empty molecule.
  TSimpleMolecule empty;
  StructureToMolfile(&empty, nullptr, false, text);
  EXPECT_EQ(text.substr(text.find("\r\n \r\n") + 5), "  0  0  0  0  0  0  0  0  0  0999 V2000\r\nM  END\r\n");
}

TEST_F(SdfWriteTest, PropertyLinesHoldEightPairs) {
  // Odd atoms get charge -1 and even ones +1. Nine charges overflow a line of eight pairs, so atom
  // 9 needs a second CHG line.
  for (int k = 0; k < 9; ++k) AddAtom(mol, 6, static_cast<float>(k), 0, k % 2 ? 1 : -1);
  AddAtom(mol, 6, 10, 0);
  // The RAD line holds the RL value plus one: 1 on atom 10 is written as 2, and 2 on atom 1 as 3.
  // Atoms are listed by number, not in the order they were set.
  mol.FAtom->SetRL(10, 1);
  mol.FAtom->SetRL(1, 2);
  mol.FAtom->SetSpecial(2, asExactSubstitution);
  mol.FAtom->SetRC(3, true);
  const std::string s = Save(mol);
  EXPECT_NE(s.find("M  APO  1   3   1\r\n"
                   "M  CHG  8   1  -1   2   1   3  -1   4   1   5  -1   6   1   7  -1   8   1\r\n"
                   "M  CHG  1   9  -1\r\n"
                   "M  RAD  2   1   3  10   2\r\n"
                   "M  SUB  1   2  -2\r\n"),
            std::string::npos)
      << s;
  // A charged radical gets code 0 and both lines in the V2000 form, code 4 in the older one.
  EXPECT_NE(s.find(" C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"), std::string::npos);
  EXPECT_NE(Save(mol, "", "", false).find(" C   0  9  0     0"), std::string::npos);
}

// The only bond is 30 long, so scaling divides by 30. SDFSave centres on x = 115 and gives -15 /
// 30 = -0.5; StructureToMolfile does not centre and gives 130 / 30 = 4.3333 and -100 / 30 =
// -3.3333. With scaling off, SDFSave still centres, hence -15.
TEST_F(SdfWriteTest, ScalingCentringAndLimits) {
  AddAtom(mol, 6, 100, 100);
  AddAtom(mol, 6, 130, 100);
  AddBond(mol, 1, 2, 1);
  std::string s = Save(mol);
  EXPECT_NE(s.find("   -0.5000    0.0000    0.0000 C "), std::string::npos);
  AnsiString text;
  StructureToMolfile(&mol, nullptr, false, text);
  EXPECT_NE(text.find("    4.3333   -3.3333    0.0000 C "), std::string::npos);
  mol.SetscaleCoor(false);
  s = Save(mol);
  EXPECT_NE(s.find("  -15.0000    0.0000    0.0000 C "), std::string::npos);

  TSimpleMolecule big;
  for (int k = 0; k < 1000; ++k) AddAtom(big, 6, static_cast<float>(k), 0);
  // Starts as true so that the check below proves the writer reported failure. Nothing may reach
  // the file either, not even the header lines.
  bool ok = true;
  EXPECT_EQ(Save(big, "", "", true, nullptr, &ok), "");
  EXPECT_FALSE(ok);
  StructureToMolfile(&big, nullptr, false, text);  // counts beyond three columns: no text
  EXPECT_EQ(text, "");
}

TEST_F(SdfWriteTest, StructureTextsAndAtomLists) {
  AddAtom(mol, 6, 0, 0);
  AddAtom(mol, 6, 1, 0);
  AddBond(mol, 1, 2, 1);
  // This is a copy, so the changed atom has to be stored again with SetData.
  TSingleAtom list = mol.FAtom->Data(2);
  list.Special = asNegatedList;
  list.AList[0] = 7;
  list.AList[1] = 8;
  mol.FAtom->SetData(2, list);
  TStringList texts;
  texts.AddObject("label",
                  IntToObj(static_cast<int32_t>((static_cast<uint32_t>(-2250 & 0xFFFF) << 16) | 1500)));
  // Not treated as a packed position, which would give 0.0010 and -32.7680; the expected line is
  // 0.0000 and -0.3000. The empty text is written as a single space, and that is what comes back.
  texts.AddObject("", IntToObj(static_cast<intptr_t>(static_cast<int32_t>(0x80000001u))));
  const std::string s = Save(mol, "n", "c", true, &texts);
  EXPECT_NE(s.find("  2  1  1  0  0  2  0  0  0  0999 V2000"), std::string::npos) << s;
  EXPECT_NE(s.find("    0.5000    0.0000    0.0000 L "), std::string::npos);
  EXPECT_NE(s.find("  2 T    2   7   8\r\n    1.5000   -2.2500\r\nlabel\r\n    0.0000   -0.3000\r\n \r\n"),
            std::string::npos)
      << s;

  // What was written reads back.
  TextFile f;
  AssignFile(f, scratch.Write("r.sdf", s + "M  END\r\n"));
  Reset(f);
  TSimpleMolecule back;
  AnsiString name, comment;
  TStringList backTexts;
  ASSERT_TRUE(SDFLoad(back, f, name, comment, &backTexts, false, nullptr, false));
  CloseFile(f);
  EXPECT_EQ(name, "n");
  EXPECT_EQ(comment, "c");
  EXPECT_EQ(back.FAtom->Data(2).Special, asNegatedList);
  ASSERT_EQ(backTexts.Count(), 2);
  EXPECT_EQ(ObjToInt(backTexts.Objects(0)), ObjToInt(texts.Objects(0)));
  EXPECT_EQ(backTexts[1], " ");
}

// Parities written for a wedged centre come back as a wedge that gives the same parity.
TEST_F(SdfWriteTest, ParitiesRoundTrip) {
  AddAtom(mol, 6, 0, 0);
  AddAtom(mol, 9, 1, 0);
  AddAtom(mol, 17, -0.5f, 0.866f);
  AddAtom(mol, 35, -0.5f, -0.866f);
  AddAtom(mol, 1, 0.3f, 0.5f);
  AddBond(mol, 1, 2, btWedgeUp);
  AddBond(mol, 1, 3, 1);
  AddBond(mol, 1, 4, 1);
  AddBond(mol, 1, 5, 1);
  mol.DefineConn();
  mol.SetCalculateAtomicStereodescriptors(true);
  TInt32List before;
  mol.CalculateAStereodescriptors(before);
  // A zero descriptor would let the later comparisons pass without testing any stereochemistry.
  ASSERT_NE(before.getAsLongint(0), 0);
  const std::string s = Save(mol);
  // Skips "V2000" and its line end, 7 characters, to take the 69 columns of the first atom line.
  // The parity is the three-column field at offset 39.
  const std::string firstAtom = s.substr(s.find("V2000\r\n") + 7, 69);
  EXPECT_EQ(std::stoi(firstAtom.substr(39, 3)), before.getAsLongint(0)) << firstAtom;

  // Written without the wedge, the parity alone gives a wedge again.
  std::string plain = s;
  // Clears only the stereo column of bond 1-2. If that bond line were absent, find would return
  // npos and replace would throw.
  plain.replace(plain.find("  1  2  1  1"), 12, "  1  2  1  0");
  TextFile f;
  AssignFile(f, scratch.Write("p.sdf", plain + "M  END\r\n"));
  Reset(f);
  TSimpleMolecule back;
  AnsiString name, comment;
  ASSERT_TRUE(SDFLoad(back, f, name, comment, nullptr, false, nullptr, false));
  CloseFile(f);
  int wedges = 0;
  // Either direction counts, since the reader may choose another bond for the wedge; the
  // descriptor comparison below decides whether the choice is right.
  for (uint32_t b = 1; b <= back.FBond->NBonds(); ++b)
    wedges += back.FBond->TB(b) == btWedgeUp || back.FBond->TB(b) == btWedgeDown;
  EXPECT_EQ(wedges, 1);
  TInt32List after;
  back.CalculateAStereodescriptors(after);
  EXPECT_EQ(after.getAsLongint(0), before.getAsLongint(0));
}

TEST_F(SdfWriteTest, EitherBondsAndPlainAtoms) {
  AddAtom(mol, 6, 0, 0);
  AddAtom(mol, 6, 1, 0);
  AddAtom(mol, 6, 2, 0);
  AddAtom(mol, naAnyAtom, 3, 0);
  AddBond(mol, 1, 2, btWedgeEither);
  AddBond(mol, 2, 3, 2);
  AddBond(mol, 3, 4, btSingleOrAromatic);
  AnsiString text;
  StructureToMolfile(&mol, nullptr, false, text);
  // The either wedge is written as a single bond with stereo 4, the double bond next to it gets
  // stereo 3, and btSingleOrAromatic becomes type 6.
  EXPECT_NE(text.find("  1  2  1  4  0  0  0\r\n  2  3  2  3  0  0  0\r\n  3  4  6  0"), std::string::npos)
      << text;
  EXPECT_NE(text.find(" A   0"), std::string::npos);
  // With the third argument true, the query features are replaced by plain ones: bond type 6
  // becomes 1 and the any-atom becomes C.
  StructureToMolfile(&mol, nullptr, true, text);
  EXPECT_NE(text.find("  3  4  1  0"), std::string::npos);
  EXPECT_NE(text.find("    3.0000    0.0000    0.0000 C   0"), std::string::npos);
}

}  // namespace
