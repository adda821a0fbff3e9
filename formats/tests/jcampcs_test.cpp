/*
 * Pins the JCAMP-CS writer and reader to exact text and exact model values. One molecule with
 * isotopes, a radical, charges, a wedge and stereo marks is written and compared byte for byte,
 * then written again and read back; the other cases give awkward molecules to the writer or
 * hand-made blocks to the reader. The writer depends on the registered drawing services, so the
 * fixture registers a working set before each test, and it takes the time as an argument, so dates
 * stay fixed. Refused blocks are checked for what they leave untouched.
 */
#include "formats/jcampcs.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/tests/molfixture.h"
#include "molecule/drawingservices.h"
#include "molecule/grouplib.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/stringlist.h"

namespace {

using molfixture::AddAtom;
using molfixture::AddBond;

class JcampCsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The writer's structure check comes from this registration. It is renewed before each test
    // because WriterEdges replaces it with a check that throws, which would otherwise still be in
    // force for the next test.
    TDrawingServices services;
    services.CalculateAllIndeces = [](TSimpleMolecule& mol) {
      mol.DefineConn();
      mol.DetermineFormula();
      return mol.FAtom->NAtoms() > 0;
    };
    RegisterDrawingServices(std::move(services));
  }

  // A fixed moment, so that the date and time lines can be compared as text. The single digits
  // show the padding: 2026, 3, 7 is written 26:03:07 and 9, 5, 4 is written 09:05:04.
  static TDateTime Clock() { return EncodeDateTime(2026, 3, 7, 9, 5, 4, 0); }

  // The second line carries the file name of the running program, which depends on how the test
  // binary is called, so it is worked out at run time.
  static std::string Head() {
    return "##TITLE= CHEMICAL STRUCTURE\r\n##JCAMP-CS= 3.7 $$ " + ExtractFileName(ProgramFileName()) + "\r\n";
  }

  // N+ wedged from C1; C2 labelled 13C carries a radical; O- and D; C1 is R, C2=C5 is E.
  static void MakeGolden(TSimpleMolecule& mol) {
    // Atoms and bonds are numbered from 1 in the order of these calls. The setters below, the
    // expected tables and the read-back test refer to them by number, so the order must not
    // change.
    AddAtom(mol, 6, 0, 0);
    AddAtom(mol, 6, 1, 0);
    AddAtom(mol, 8, 1.5, -0.866);
    AddAtom(mol, 7, -0.5, -0.866);
    AddAtom(mol, 6, 1.5, 0.866);
    AddAtom(mol, naDeuterium, -0.5, 0.866);
    mol.FAtom->SetNC(3, -1);
    // Charge and valence belong together: with valence 4 and one single bond the nitrogen has 3
    // hydrogens left for the NH column.
    mol.FAtom->SetNC(4, 1);
    mol.FAtom->SetNV(4, 4);
    // A shift from the usual mass, not a mass number: 1 on a carbon is written as ^13C.
    mol.FAtom->SetIZ(2, 1);
    mol.FAtom->SetRL(2, 1);
    mol.FAtom->SetAStereo(1, 1);
    AddBond(mol, 1, 2, btSingle);
    AddBond(mol, 2, 3, btSingle);
    AddBond(mol, 1, 4, btWedgeUp);
    AddBond(mol, 2, 5, btDouble);
    AddBond(mol, 1, 6, btSingle);
    mol.FBond->SetBStereo(4, 1);
    // Comes last because the connections are worked out from the finished bonds.
    mol.DefineConn();
  }
};

TEST_F(JcampCsTest, WritesGoldenBlock) {
  TSimpleMolecule mol;
  MakeGolden(mol);
  TStringList extra;
  extra.Add("##CAS NAME= golden");
  AnsiString text;
  StructureToJCAMPCS(&mol, &extra, text, Clock());
  // The wider extent is spread over 30000 steps: x runs from -0.5 to 1.5, so the factor is 2 /
  // 30000 = 0.0000667 and atom 1 gets 0.5 / 2 * 30000 = 7500. The y axis is turned: atom 5 lies
  // 1.732 above the lowest atom and gets 30000 - 25980 = 4020. Only atom 4, the far end of the
  // wedge, has a fifth column. The formula counts deuterium as H: 1 + 3 + 2 hydrogens and the D
  // make H7.
  const std::string expected = Head() +
                               "##CAS NAME= golden\r\n"
                               "##DATE= 26:03:07\r\n"
                               "##TIME= 09:05:04\r\n"
                               "##MOLFORM= C3 H7 N O \r\n"
                               "##ATOMLIST=\r\n"
                               "$$ AN      AS    NH\r\n"
                               "    1      C      1\r\n"
                               "    2   ^13C       \r\n"
                               "    3      O       \r\n"
                               "    4      N      3\r\n"
                               "    5      C      2\r\n"
                               "    6    ^2H       \r\n"
                               "##BONDLIST=\r\n"
                               "$$ AN1   AN2   BT\r\n"
                               "     1     2   S\r\n"
                               "     2     3   S\r\n"
                               "     1     4   S  $$UP\r\n"
                               "     2     5   D\r\n"
                               "     1     6   S\r\n"
                               "##CHARGE=\r\n"
                               "$$  CH    AN\r\n"
                               "    -1     3\r\n"
                               "    +1     4\r\n"
                               "##RADICAL=\r\n"
                               "$$  UE  AN\r\n"
                               "     1   2\r\n"
                               "##STEREOCENTER=\r\n"
                               "$$  AN    SD\r\n"
                               "     1     R\r\n"
                               "##STEREOPAIR=\r\n"
                               "$$ AN1   AN2    SD\r\n"
                               "     2     5      E\r\n"
                               "##MAX_RASTER= 30000\r\n"
                               "##XY_RASTER_FACTOR= 0.0000667\r\n"
                               "##XY_RASTER= \r\n"
                               "$$  AN     X     Y     Z\r\n"
                               "     1  7500 17010     0\r\n"
                               "     2 22500 17010     0\r\n"
                               "     3 30000 30000     0\r\n"
                               "     4     0 30000     0     1\r\n"
                               "     5 30000  4020     0\r\n"
                               "     6     0  4020     0\r\n"
                               "##END=\r\n";
  EXPECT_EQ(text, expected);

  AnsiString again;
  // A second run must give the same bytes, which fails if writing alters the molecule or the extra
  // lines in a way that shows in the output.
  StructureToJCAMPCS(&mol, &extra, again, Clock());
  EXPECT_EQ(again, text);
}

TEST_F(JcampCsTest, WriterEdges) {
  // Old content shows that the text is cleared even when there is nothing to write.
  AnsiString text = "old";
  TSimpleMolecule empty;
  StructureToJCAMPCS(&empty, nullptr, text, Clock());
  EXPECT_EQ(text, "");
  StructureToJCAMPCS(nullptr, nullptr, text, Clock());
  EXPECT_EQ(text, "");

  // All atoms at one point: range 1; methane's four hydrogens in the NH column.
  TSimpleMolecule mol;
  AddAtom(mol, 6, 2, 2);
  StructureToJCAMPCS(&mol, nullptr, text, Clock());
  // There is no extent to divide by, so range 1 gives 1 / 30000 = 0.0000333.
  EXPECT_NE(text.find("##XY_RASTER_FACTOR= 0.0000333\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n    1      C      4\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n     1     0 30000     0\r\n"), std::string::npos) << text;
  // A year of the new century counts from 2000.
  EXPECT_NE(text.find("##DATE= 26:03:07\r\n"), std::string::npos);
  // Without a charged atom the whole section is left out, heading included.
  EXPECT_EQ(text.find("##CHARGE"), std::string::npos);

  // A failing structure check leaves the text empty.
  TDrawingServices failing;
  // The text still holds the methane block here, so the empty result proves that it was cleared.
  // The exception must not reach the caller.
  failing.CalculateAllIndeces = [](TSimpleMolecule&) -> bool { throw Exception("check failed"); };
  RegisterDrawingServices(std::move(failing));
  StructureToJCAMPCS(&mol, nullptr, text, Clock());
  EXPECT_EQ(text, "");
}

TEST_F(JcampCsTest, ReadsBackWhatWasWritten) {
  TSimpleMolecule mol;
  MakeGolden(mol);
  TStringList extra;
  extra.Add("##CAS NAME= golden");
  // Has no ## of its own, so it must come back as a continuation of the record above it.
  extra.Add("second line of the name");
  AnsiString text;
  StructureToJCAMPCS(&mol, &extra, text, Clock());

  TSimpleMolecule back;
  TStringList list;
  // Must be gone afterwards: a successful read replaces the content of the list.
  list.Add("stale");
  ASSERT_TRUE(JCAMPCSToStructure(&back, text, &list));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], "##CAS NAME= golden");
  EXPECT_EQ(list[1], "second line of the name");

  const TAtomArray& A = *back.FAtom;
  const TBondArray& B = *back.FBond;
  ASSERT_EQ(A.NAtoms(), 6u);
  ASSERT_EQ(B.NBonds(), 5u);
  const int elements[] = {6, 6, 8, 7, 6, 1};
  for (uint32_t i = 1; i <= 6; ++i) EXPECT_EQ(A.NA(i), elements[i - 1]) << i;
  EXPECT_EQ(A.IZ(2), 1);
  EXPECT_EQ(A.IZ(6), 1);  // deuterium comes back as hydrogen with its mass shift
  EXPECT_EQ(A.NC(3), -1);
  EXPECT_EQ(A.NC(4), 1);
  EXPECT_EQ(A.RL(2), 1);
  EXPECT_EQ(A.AStereo(1), 1);
  EXPECT_EQ(A.NV(4), 5);  // the ammonium's three hydrogens over its bond and charge
  EXPECT_EQ(back.GetImplicitNH(4), 3);
  EXPECT_EQ(A.NV(5), 4);
  // A wedge has a direction, so both ends are compared in order and not just as a pair.
  for (uint32_t b = 1; b <= 5; ++b) {
    EXPECT_EQ(B.TB(b), mol.FBond->TB(b)) << b;
    EXPECT_EQ(B.AT(b, 1), mol.FBond->AT(b, 1)) << b;
    EXPECT_EQ(B.AT(b, 2), mol.FBond->AT(b, 2)) << b;
  }
  EXPECT_EQ(B.BStereo(4), 1);
  // Coordinates come back shifted, not rescaled: raster times factor.
  for (uint32_t i = 1; i <= 6; ++i) {
    // Differences from atom 1 cancel the shift. The tolerance covers the rounding of the printed
    // factor: atom 3 lies 22500 steps to the right of atom 1, and 22500 * 0.0000667 is 1.50075
    // instead of 1.5.
    EXPECT_NEAR(A.RX(i) - A.RX(1), mol.FAtom->RX(i) - mol.FAtom->RX(1), 1e-3) << i;
    EXPECT_NEAR(A.RY(i) - A.RY(1), mol.FAtom->RY(i) - mol.FAtom->RY(1), 1e-3) << i;
  }
}

TEST_F(JcampCsTest, WritesGroupsExpandedAndKeepsTheCallersMolecule) {
  // Starting from an emptied library keeps the index of COOH independent of what was loaded
  // before.
  FreeGroupLibrary();
  SetGroupLibraryFileName(ZARN_TARVIK_PATH);
  LoadGroupLibrary();
  const int32_t cooh = GroupLibIndex("COOH");
  ASSERT_GT(cooh, 0);
  TSimpleMolecule mol;
  AddAtom(mol, 6, 0, 0);
  AddAtom(mol, naGroup, 1, 0);
  // A local copy of the record; the group number takes effect only through SetData.
  TSingleAtom g = mol.FAtom->Data(2);
  g.GroupID = static_cast<uint16_t>(cooh);
  mol.FAtom->SetData(2, g);
  AddBond(mol, 1, 2, btSingle);
  mol.DefineConn();
  AnsiString text;
  StructureToJCAMPCS(&mol, nullptr, text, Clock());
  FreeGroupLibrary();
  // The group appears as its own atoms: atom 4 is an oxygen with one hydrogen, and a double bond
  // joins atoms 3 and 2, though the molecule passed in has only two atoms.
  EXPECT_NE(text.find("\r\n    4      O      1\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n     3     2   D\r\n"), std::string::npos) << text;
  ASSERT_EQ(mol.FAtom->NAtoms(), 2u);
  ASSERT_EQ(mol.FBond->NBonds(), 1u);
  EXPECT_EQ(mol.FAtom->NA(2), naGroup);
  EXPECT_EQ(mol.FAtom->Data(2).GroupID, cooh);
}

TEST_F(JcampCsTest, ReaderLabelsAndColumns) {
  // Mixes CR, CR LF and LF, puts an empty line inside a table and has ## in the middle of lines,
  // where it starts no record. Without an end record the last record runs to the end of the text.
  const std::string block =
      "some header\n"
      "##TITLE= test\r"
      "##ATOMLIST=\r\n"
      "$$ AN AS NH\n"
      "1 Cl\n"
      "\n"
      "2 C 3 $$ 7 ## not a record\n"
      "3 ^15N 2\n"
      "##BONDLIST=\n"
      "1 2 S\n"
      "2 3 k\n"
      "3 3 S\n"
      "1 3 x\n"
      "##ENDING NOTE= kept\n"
      "continued ## here\n"
      "##XY_RASTER_FACTOR= 2\n"
      "##XY_RASTER=\n"
      "1 1 1 0\n"
      "2 2 1 0.5\n"
      "3 1.5 2 0\n"
      "##CAS NAME= x\n"
      "more\n";
  TSimpleMolecule mol;
  TStringList list;
  ASSERT_TRUE(JCAMPCSToStructure(&mol, block, &list));
  const TAtomArray& A = *mol.FAtom;
  const TBondArray& B = *mol.FBond;
  ASSERT_EQ(A.NAtoms(), 3u);
  EXPECT_EQ(A.NA(1), 17);  // two-letter symbols are tried first
  EXPECT_EQ(A.NA(2), 6);
  EXPECT_EQ(A.NA(3), 7);
  EXPECT_EQ(A.IZ(3), 1);
  ASSERT_EQ(B.NBonds(), 2u);  // a bond to itself and an unknown letter are dropped
  EXPECT_EQ(B.TB(2), btSingleOrAromatic);
  // The factor record is not the raster; the raster is multiplied by it, y turned.
  EXPECT_FLOAT_EQ(A.RX(3), 3.0f);
  EXPECT_FLOAT_EQ(A.RY(3), -4.0f);
  // Without wedge comments the out-of-plane atom gets a wedge from its busiest neighbour.
  EXPECT_EQ(B.TB(1), btWedgeUp);
  EXPECT_EQ(B.AT(1, 1), 1);
  EXPECT_EQ(B.AT(1, 2), 2);
  // A label that merely contains END is an ordinary record; reading goes on behind it.
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list[0], "##ENDING NOTE= kept");
  EXPECT_EQ(list[1], "continued ## here");
  EXPECT_EQ(list[2], "##CAS NAME= x");
  EXPECT_EQ(list[3], "more");
}

TEST_F(JcampCsTest, ReaderCommentsStereoAndScaling) {
  // What follows $$ in a bond line can outrank the letter: 5 and EITHER decide the type although
  // both lines say S. Charge and radical lines give the value first and the atom second; the
  // charge for atom 3000 is passed over.
  const std::string block =
      "##ATOMLIST=\n1 C\n2 C\n3 O\n4 N\n"
      "##BONDLIST=\n1 2 S $$ 5\n1 3 S $$EITHER\n2 4 D\n"
      "##STEREOCENTER=\n1 S\n2 RS\n"
      "##STEREOPAIR=\n2 4 Z\n1 3 E\n"
      "##CHARGE=\n+1 4\n-1 3000\n"
      "##RADICAL=\n2 2\n3 2\n"
      "##XY_RASTER=\n1 0 0 0\n2 300 0 0\n3 0 300 0\n4 300 300 0\n"
      "##END=\n"
      "##ATOMLIST=\n1 S\n";
  TSimpleMolecule mol;
  ASSERT_TRUE(JCAMPCSToStructure(&mol, block, nullptr));
  const TAtomArray& A = *mol.FAtom;
  const TBondArray& B = *mol.FBond;
  ASSERT_EQ(A.NAtoms(), 4u);  // nothing behind the end record
  EXPECT_EQ(B.TB(1), btAromatic);
  EXPECT_EQ(B.TB(2), btWedgeEither);
  EXPECT_EQ(A.AStereo(1), 2);
  EXPECT_EQ(A.AStereo(2), 3);
  // Stereo pairs find their bond by its two atoms: 2 4 is the third bond line, 1 3 the second.
  EXPECT_EQ(B.BStereo(3), 2);
  EXPECT_EQ(B.BStereo(2), 1);
  EXPECT_EQ(A.NC(4), 1);
  EXPECT_EQ(A.RL(2), 1);
  // The line "3 2" names atom 2 again; its 3 is not an atom number.
  EXPECT_EQ(A.RL(3), 0);
  // No factor: x and y together spread over -300..300 are brought to 0..1000/30.
  EXPECT_FLOAT_EQ(A.RX(2), 600.0f * 500 / (600 * 30));
  // Atom 3 has y -300, the lowest value on either axis, and lands on 0. Atom 1 has y 0, which is
  // 300 above that: 300 * 500 / 18000, about 8.33.
  EXPECT_FLOAT_EQ(A.RY(3), 0.0f);
  EXPECT_FLOAT_EQ(A.RY(1), 300.0f * 500 / (600 * 30));  // y runs from -300 to 0
}

TEST_F(JcampCsTest, ReaderFailures) {
  TSimpleMolecule mol;
  AddAtom(mol, 8, 0, 0);
  TStringList list;
  list.Add("kept");
  EXPECT_FALSE(JCAMPCSToStructure(nullptr, "##ATOMLIST=\n1 C\n", nullptr));
  EXPECT_FALSE(JCAMPCSToStructure(&mol, "", &list));
  EXPECT_EQ(list.Count(), 1);
  // In turn: no record at all, an atom symbol hidden behind $$, bonds without atoms, and a bond to
  // an atom that is not listed.
  const char* bad[] = {"no records at all\n1 C\n", "##ATOMLIST=\n1 $$ C\n", "##BONDLIST=\n1 2 S\n",
                       "##ATOMLIST=\n1 C\n##BONDLIST=\n1 9 S\n"};
  for (const char* text : bad) {
    EXPECT_FALSE(JCAMPCSToStructure(&mol, text, &list)) << text;
    // The oxygen from the start of the test must survive each refused text.
    ASSERT_EQ(mol.FAtom->NAtoms(), 1u) << text;
    EXPECT_EQ(mol.FAtom->NA(1), 8) << text;
  }
  // Numbers beyond every range are taken without harm; a bond beyond 16-bit atom numbers is dropped.
  EXPECT_TRUE(JCAMPCSToStructure(&mol, "##ATOMLIST=\n1 C\n##BONDLIST=\n1 70000 S\n", nullptr));
  // Unlike the bond to atom 9 above, which fails the whole read, this one is left out and the read
  // succeeds.
  EXPECT_EQ(mol.FBond->NBonds(), 0u);
  EXPECT_TRUE(JCAMPCSToStructure(&mol,
                                 "##ATOMLIST=\n1 C 1e300\n##STEREOCENTER=\n99999999999 R\n"
                                 "##XY_RASTER=\n1 1e400 -1e400 nan\n##XY_RASTER_FACTOR= 1e-300\n",
                                 nullptr));
}

}  // namespace
