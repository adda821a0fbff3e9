/*
 * Writes small SD records to a scratch file, loads them with SDFLoad or SDF3000Load and checks the
 * molecule, the error text and the line at which the reader stopped. AtomLine, BondLine and Counts
 * lay out the fixed columns, so a test spells out just the fields it is about. The fixture's Read
 * loads one record into a molecule that all reads of a test share; what a read gave must be
 * checked before the next one. The last test feeds damaged records, where coming back at all is
 * the result.
 */
#include "formats/sdfread.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/undef.h"
#include "formats/tests/molfiletestutil.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/stringlist.h"

namespace {

// An atom line: x, y, z, symbol and the fields from column 34 on.
std::string AtomLine(double x, double y, const std::string& symbol,
                     const std::string& rest = "  0  0  0  0  0  0") {
  // Coordinates, a blank and a two-letter symbol fill columns 0 to 32, so rest starts with the
  // third symbol column. In "  0  3" the first three characters are that column and the two of the
  // mass difference, and the next three are the charge code. The sixth number is the valence and
  // the tenth the mapping number.
  char buf[80];
  std::snprintf(buf, sizeof buf, "%10.4f%10.4f%10.4f %-2s", x, y, 0.0, symbol.c_str());
  return std::string(buf) + rest + "\r\n";
}

// Seven fields of three columns: the two atoms, type, stereo, an unused one, topology and a last
// one that stays 0.
std::string BondLine(int a1, int a2, int type, int stereo = 0, int topology = 0) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%3d%3d%3d%3d  0%3d  0\r\n", a1, a2, type, stereo, topology);
  return buf;
}

// texts fills the sixth field, the number of structure texts, each of which takes two lines
// further down. The atom list count stays 0 even where a list line follows.
std::string Counts(int atoms, int bonds, int texts = 0) {
  char buf[60];
  std::snprintf(buf, sizeof buf, "%3d%3d  0  0  0%3d  0  0  0  0999 V2000\r\n", atoms, bonds, texts);
  return buf;
}

const std::string kHeader = "ethanol\r\n  -ISIS-  -- test --\r\ncomment\r\n";

struct ReadResult {
  bool ok = false;
  AnsiString name, comment, error, nextLine;
};

class SdfReadTest : public ::testing::Test {
 protected:
  // Reads the first record of text; nextLine is the line the caller reads next.
  ReadResult Read(const std::string& text, bool keepCharges = false, bool readAll = false,
                  TStrings* lines = nullptr, TStrings* texts = nullptr) {
    TextFile f;
    AssignFile(f, scratch.Write("r.sdf", text));
    Reset(f);
    ReadResult r;
    r.ok = SDFLoad(mol, f, r.name, r.comment, texts, keepCharges, lines, readAll);
    r.error = mol.GetLastError();
    if (!Eof(f)) Readln(f, r.nextLine);
    CloseFile(f);
    return r;
  }

  MolfileScratch scratch;
  // Kept between reads, so a failed read must also clear what an earlier one left in it.
  TSimpleMolecule mol;
};

TEST_F(SdfReadTest, ReadsAtomsBondsAndPropertiesAndStopsAfterMEnd) {
  const std::string text = kHeader + Counts(5, 4) + AtomLine(0, 0, "C", "  0  3  0  0  0  0") +
                           AtomLine(1.5, 0.5, "cl") + AtomLine(2, 1, "N", "  0  0  0  0  0 15") +
                           AtomLine(3, 1, "O", "  2  4  0  0  0  0") + AtomLine(4, 1, "C") +
                           BondLine(1, 2, 1) + BondLine(2, 3, 2, 0, 1) + BondLine(3, 4, 1, 1) +
                           BondLine(4, 5, 1, 6, 2) +
                           "M  CHG  2   3  -1   5   1\r\nM  RAD  1   5   2\r\nM  ISO  1   1  13\r\n"
                           "M  APO  1   2   1\r\nM  END\r\n> <ID>\r\n1\r\n\r\n$$$$\r\n";
  TStringList lines;
  const ReadResult r = Read(text, false, false, &lines);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.name, "ethanol");
  EXPECT_EQ(r.comment, "comment");
  EXPECT_EQ(r.nextLine, "> <ID>");  // the caller reads the data items
  // Three header lines, the counts line, five atoms, four bonds and five property lines make 18;
  // the APO line and "M  END" are among the five.
  EXPECT_EQ(lines.Count(), 3 + 1 + 5 + 4 + 5);
  const TAtomArray& A = *mol.FAtom;
  ASSERT_EQ(A.NAtoms(), 5u);
  EXPECT_EQ(A.NA(1), 6);
  EXPECT_EQ(A.IZ(1), 1);  // 13 - 12: the ISO line replaces the atom block's mass difference
  EXPECT_EQ(A.NC(1), 1);  // the CHG line leaves unlisted atoms alone
  EXPECT_EQ(A.NA(2), 17);
  EXPECT_TRUE(A.RC(2));
  EXPECT_FLOAT_EQ(A.RX(2), 1.5f);
  EXPECT_FLOAT_EQ(A.RY(2), -0.5f);  // stored negated
  EXPECT_EQ(A.NC(3), -1);
  EXPECT_EQ(A.IZ(4), 0);      // cleared at the first ISO line
  EXPECT_EQ(A.RadVal(4), 1);  // charge code 4
  EXPECT_EQ(A.NC(5), 1);
  EXPECT_EQ(A.RadVal(5), 1);
  const TBondArray& B = *mol.FBond;
  ASSERT_EQ(B.NBonds(), 4u);
  EXPECT_EQ(B.TB(2), 2);
  // Topology codes come out exchanged: ring is 1 in the file and 2 here, chain is 2 in the file
  // and 1 here.
  EXPECT_EQ(B.Special(2), 2);  // ring topology
  EXPECT_EQ(B.TB(3), 1);       // a wedge at an atom of two neighbours means nothing: made plain
  EXPECT_EQ(B.Special(4), 1);  // chain topology
}

TEST_F(SdfReadTest, BondStereoGivesWedgeTypes) {
  for (const auto& [stereo, tb] :
       {std::pair{1, btWedgeUp}, {6, btWedgeDown}, {4, btWedgeEither}, {0, btSingle}}) {
    const ReadResult r = Read(kHeader + Counts(4, 3) + AtomLine(0, 0, "C") + AtomLine(1, 0, "F") +
                              AtomLine(-1, 0.5, "Cl") + AtomLine(-1, -0.5, "Br") + BondLine(1, 2, 1, stereo) +
                              BondLine(1, 3, 1) + BondLine(1, 4, 1) + "M  END\r\n");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(mol.FBond->TB(1), tb) << stereo;
  }
}

TEST_F(SdfReadTest, ChargeCodesValencesAndSymbols) {
  struct Case {
    std::string symbol, rest;
    int na, charge, radical, valence;
  };
  // The listed codes up to 8 give the charge 4 - code: 1 gives 3, 5 gives -1 and 8 gives -4. Code
  // 9 leaves the charge at 0 and sets two unpaired electrons. In the valence field 15 stands for
  // zero, 5 is taken as it is, and 0 or nothing leaves the element's default.
  const Case cases[] = {
      {"C", "  0  1  0  0  0  0", 6, 3, 0, 4},
      {"C", "  0  2  0  0  0  0", 6, 2, 0, 4},
      {"C", "  0  3  0  0  0  0", 6, 1, 0, 4},
      {"C", "  0  5  0  0  0  0", 6, -1, 0, 4},
      {"C", "  0  7  0  0  0  0", 6, -3, 0, 4},
      {"C", "  0  8  0  0  0  0", 6, -4, 0, 4},
      {"C", "  0  9  0  0  0  0", 6, 0, 2, 4},
      {"N", "  0  0  0  0  0 15", 7, 0, 0, 0},
      {"N", "  0  0  0  0  0  5", 7, 0, 0, 5},
      {"Br", "", 35, 0, 0, 1},
      {"D", "", 135, 0, 0, 1},
      {"Q", "", 214, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const ReadResult r = Read(kHeader + Counts(1, 0) + AtomLine(0, 0, c.symbol, c.rest) + "M  END\r\n");
    ASSERT_TRUE(r.ok) << c.symbol << c.rest << r.error;
    EXPECT_EQ(mol.FAtom->NA(1), c.na) << c.symbol << c.rest;
    EXPECT_EQ(mol.FAtom->NC(1), c.charge) << c.symbol << c.rest;
    EXPECT_EQ(mol.FAtom->RadVal(1), c.radical) << c.symbol << c.rest;
    EXPECT_EQ(mol.FAtom->NV(1), c.valence) << c.symbol << c.rest;
  }
  // Three "*" atoms are R1, R2 and R3; an unknown symbol is "A" and the failure is told.
  ReadResult r = Read(kHeader + Counts(4, 0) + AtomLine(0, 0, "*") + AtomLine(1, 0, "*") +
                      AtomLine(2, 0, "Xy") + AtomLine(3, 0, "*") + "M  END\r\n");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(mol.FAtom->NA(1), 141);
  EXPECT_EQ(mol.FAtom->NA(2), 142);
  EXPECT_EQ(mol.FAtom->NA(3), naAnyAtom);
  // Stars are numbered by themselves, so the third is R3 although it is atom 4.
  EXPECT_EQ(mol.FAtom->NA(4), 143);
  EXPECT_EQ(r.error, "Illegal atomic symbol- Xy");
}

TEST_F(SdfReadTest, ShortHeadersAndRecordsWithoutMolecule) {
  const std::string body = Counts(1, 0) + AtomLine(0, 0, "C") + "M  END\r\n";
  // The record starts straight at its counts line; the reader must recognise that line instead of
  // counting off three header lines.
  ReadResult r = Read(body);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.name, "");
  EXPECT_EQ(r.comment, "");
  EXPECT_EQ(mol.FAtom->NAtoms(), 1u);
  r = Read("only a name\r\n" + body);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.name, "only a name");
  EXPECT_EQ(r.comment, "");
  EXPECT_EQ(mol.FAtom->NAtoms(), 1u);

  for (const std::string first : {">  <ID>", "$$$$"}) {
    r = Read(first + "\r\n1\r\n");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(mol.FAtom->NAtoms(), 0u);
    EXPECT_EQ(r.nextLine, first);  // the file position did not move
  }
}

TEST_F(SdfReadTest, FailuresGiveFalseWithTheirTexts) {
  struct Case {
    std::string text, error;
  };
  const std::string h = kHeader;
  // The texts are compared letter by letter, spelling included, so a changed message fails here.
  // Where something follows the dash it is the offending field; at the end of the file in the bond
  // block it is the last field read, here the 0 that closes the only bond line.
  const Case cases[] = {
      {h + Counts(1, 0) + "    abc       0.0000    0.0000 C   0  0  0  0  0  0\r\n", "Illegal X--coordinate"},
      {h + Counts(1, 0) + "    0.0000    1.2.3     0.0000 C   0  0  0  0  0  0\r\n", "Illegal Y-coordinate"},
      {h + Counts(1, 0) + AtomLine(0, 0, "C", "  x  0  0  0  0  0"), "Illegal isotope"},
      {h + Counts(1, 0) + AtomLine(0, 0, "C", "  0  y  0  0  0  0"), "Ilegal charge- y"},
      {h + Counts(1, 0) + AtomLine(0, 0, "C", "  0  0  0  0  0 -1"), "Illegal valency- -1"},
      {h + "abc  0  0  0  0  0  0  0  0  0999 V2000\r\n", "Illegal number of atoms- abc"},
      {h + Counts(2, 0) + AtomLine(0, 0, "C"), "Unexpected end of file"},
      {h + Counts(2, 2) + AtomLine(0, 0, "C") + AtomLine(1, 0, "C") + BondLine(1, 2, 1),
       "Unexpected end of file- 0"},
      {h + Counts(2, 2) + AtomLine(0, 0, "C") + AtomLine(1, 0, "C") + "  1  2  x  0\r\n" + BondLine(1, 2, 1) +
           "M  END\r\n",
       "Illegal bond's type- x"},
      {"name\r\n", "Unexpected end of file"},
  };
  for (const Case& c : cases) {
    const ReadResult r = Read(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
    // Atoms already read are dropped too, as in the case where just the second bond is missing.
    EXPECT_EQ(mol.FAtom->NAtoms(), 0u) << c.text;
  }
}

TEST_F(SdfReadTest, BadBondsAreLeftOutAndTold) {
  std::string text = kHeader + Counts(3, 3);
  for (int k = 0; k < 3; ++k) text += AtomLine(k, 0, "C");
  // Bond 2 names atom 9 of 3 and bond 3 has type 7. Both are numbers, so the bond is dropped and
  // the read goes on; a type that is no number, "x" in the test above, fails the whole read.
  text += BondLine(1, 2, 1) + BondLine(1, 9, 1) + BondLine(2, 3, 7) + "M  END\r\n";
  const ReadResult r = Read(text);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(mol.FBond->NBonds(), 1u);
  EXPECT_EQ(r.error, "Illegal atom's number in bond definition- 9\r\nIllegal bond's type- 7");
}

TEST_F(SdfReadTest, AtomListsAndStructureTexts) {
  // The list line says: atom 1, T for a negated list, three entries 7, 8 and 16. The two structure
  // texts follow, each a position line and a text line.
  std::string text = kHeader + Counts(2, 1, 2) + AtomLine(0, 0, "L") + AtomLine(1, 0, "C") +
                     BondLine(1, 2, 1) + "  1 T    3   7   8  16\r\n" +
                     "    1.5000   -2.2500\r\nfirst text\r\n" +
                     "       abc    0.0000\r\nsecond\r\nM  END\r\n";
  TStringList texts;
  const ReadResult r = Read(text, false, false, nullptr, &texts);
  ASSERT_TRUE(r.ok) << r.error;
  const TSingleAtom list = mol.FAtom->Data(1);
  EXPECT_EQ(list.NA, 6);
  EXPECT_EQ(list.Special & (asAtomList | asNegatedList), asNegatedList);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.AList), 3), "\x07\x08\x10");
  EXPECT_EQ(list.AList[3], 0);
  ASSERT_EQ(texts.Count(), 2);
  EXPECT_EQ(texts[0], "first text");
  // The position is packed in thousandths, x in the low 16 bits and y in the high ones: 1.5 gives
  // 1500, and -2.25 gives -2250, which is 63286 as 16 bits. Unlike an atom's y it keeps its sign.
  EXPECT_EQ(ObjToInt(texts.Objects(0)),
            static_cast<int32_t>((static_cast<uint32_t>(-2250 & 0xFFFF) << 16) | 1500));
  EXPECT_EQ(ObjToInt(texts.Objects(1)), UndefInteger);
}

TEST_F(SdfReadTest, ChargeNormalisationsAndOpenDoubleBonds) {
  // Dimethyl sulfoxide drawn charge-separated: S+ with four neighbours; the second one wedged stays.
  std::string dmso = kHeader + Counts(5, 4) + AtomLine(0, 0, "S", "  0  3  0  0  0  0") +
                     AtomLine(1, 0, "O", "  0  5  0  0  0  0") + AtomLine(-1, 0, "C") + AtomLine(0, 1, "C") +
                     AtomLine(0, -1, "C") + BondLine(1, 2, 1) + BondLine(1, 3, 1) + BondLine(1, 4, 1) +
                     BondLine(1, 5, 1) + "M  END\r\n";
  // Sulfur has code 3 (+1) and oxygen code 5 (-1). The reader cancels the two charges and makes
  // bond 1 double.
  ASSERT_TRUE(Read(dmso).ok);
  EXPECT_EQ(mol.FAtom->NC(1), 0);
  EXPECT_EQ(mol.FAtom->NC(2), 0);
  EXPECT_EQ(mol.FBond->TB(1), 2);
  ASSERT_TRUE(Read(dmso, true).ok);  // KeepCharges
  EXPECT_EQ(mol.FAtom->NC(1), 1);
  EXPECT_EQ(mol.FBond->TB(1), 1);

  // Methylammonium: three hydrogen atoms are added to the nitrogen.
  ASSERT_TRUE(Read(kHeader + Counts(2, 1) + AtomLine(0, 0, "N", "  0  3  0  0  0  0") + AtomLine(1, 0, "C") +
                   BondLine(1, 2, 1) + "M  END\r\n")
                  .ok);
  EXPECT_EQ(mol.FAtom->NAtoms(), 5u);
  EXPECT_EQ(mol.FAtom->NA(5), 1);
  EXPECT_EQ(mol.FAtom->NB(1), 4);

  // 2-butene with an open double bond: a neighbouring single bond becomes an either bond.
  ASSERT_TRUE(Read(kHeader + Counts(4, 3) + AtomLine(0, 0, "C") + AtomLine(1, 0.5, "C") +
                   AtomLine(2, 0, "C") + AtomLine(3, 0.5, "C") + BondLine(1, 2, 1) + BondLine(2, 3, 2, 3) +
                   BondLine(3, 4, 1) + "M  END\r\n")
                  .ok);
  EXPECT_EQ(mol.FBond->TB(1), btWedgeEither);
  // One neighbour is enough, so the bond on the other side stays plain; the double bond's own open
  // mark is cleared, the either bond now carrying it.
  EXPECT_EQ(mol.FBond->TB(3), 1);
  EXPECT_EQ(mol.FBond->BStereo(2), 0);
}

TEST_F(SdfReadTest, ChargeAndRadicalLinesAdjustValences) {
  // Gives back a copy of the atom, since the next call loads into the same molecule.
  auto one = [&](const std::string& symbol, const std::string& rest, const std::string& props) {
    EXPECT_TRUE(Read(kHeader + Counts(1, 0) + AtomLine(0, 0, symbol, rest) + props + "M  END\r\n").ok);
    return mol.FAtom->Data(1);
  };
  // A valence below the default is raised by the charge, at most to the default.
  EXPECT_EQ(one("N", "  0  0  0  0  0  2", "M  CHG  1   1   1\r\n").NV, 3);
  // 1 + 1 = 2 stays below nitrogen's default of 3, which the case above reaches with 2 + 1; carbon
  // starts at its default of 4 and gains nothing.
  EXPECT_EQ(one("N", "  0  0  0  0  0  1", "M  CHG  1   1   1\r\n").NV, 2);
  EXPECT_EQ(one("C", "  0  0  0  0  0  0", "M  CHG  1   1   1\r\n").NV, 4);
  EXPECT_EQ(one("C", "  0  0  0  0  0  2", "M  RAD  1   1   2\r\n").NV, 3);
  // RAD values: 2 one unpaired electron, 1 and 3 two, 0 and above 3 leave the atom alone.
  EXPECT_EQ(one("C", "", "M  RAD  1   1   2\r\n").RL & 3, 1);
  EXPECT_EQ(one("C", "", "M  RAD  1   1   3\r\n").RL & 3, 2);
  EXPECT_EQ(one("C", "", "M  RAD  1   1   0\r\n").RL & 3, 0);
  EXPECT_EQ(one("C", "", "M  RAD  1   1   4\r\n").RL & 3, 0);
  // Out-of-range atoms and unparsable pairs are skipped; the count limits the pairs.
  EXPECT_EQ(one("C", "", "M  CHG  2   5   1   x   2\r\n").NC, 0);
  // The count is 1, so the pair "1 3" is not read and -2 stands.
  EXPECT_EQ(one("C", "", "M  CHG  1   1  -2   1   3\r\n").NC, -2);
  EXPECT_EQ(one("C", "", "M  SUB  1   1  -2\r\n").Special, asExactSubstitution);
  EXPECT_EQ(one("C", "", "M  SUB  1   1   3\r\nM  UNS  1   1   1\r\n").Special, asUnsaturated);
}

TEST_F(SdfReadTest, V3000ConnectionTables) {
  // Keywords replace the columns: MASS is absolute, so 18 for oxygen is stored as 18 - 16 = 2;
  // VAL=-1 means valence zero, where V2000 writes 15; CFG=3 is the down wedge, where V2000 writes
  // 6.
  const std::string v3000 = kHeader +
                            "  0  0  0     0  0            999 V3000\r\n"
                            "M  V30 BEGIN CTAB\r\n"
                            "M  V30 COUNTS 3 2 0 0 0\r\n"
                            "M  V30 BEGIN ATOM\r\n"
                            "M  V30 1 C 0 0 0 0 CHG=1\r\n"
                            "M  V30 2 O 1.5 1 0 0 MASS=18 RAD=2\r\n"
                            "M  V30 3 N 2 0 0 0 VAL=-1\r\n"
                            "M  V30 END ATOM\r\n"
                            "M  V30 BEGIN BOND\r\n"
                            "M  V30 1 1 1 2 CFG=3\r\n"
                            "M  V30 2 2 2 3\r\n"
                            "M  V30 END BOND\r\n"
                            "M  V30 END CTAB\r\n"
                            "M  END\r\n> <ID>\r\n";
  ReadResult r = Read(v3000);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.nextLine, "> <ID>");
  const TAtomArray& A = *mol.FAtom;
  ASSERT_EQ(A.NAtoms(), 3u);
  EXPECT_EQ(A.NC(1), 1);
  EXPECT_EQ(A.IZ(2), 2);
  EXPECT_EQ(A.RadVal(2), 1);
  EXPECT_FLOAT_EQ(A.RY(2), -1.0f);
  EXPECT_EQ(A.NV(3), 0);
  ASSERT_EQ(mol.FBond->NBonds(), 2u);
  EXPECT_EQ(mol.FBond->TB(1), btWedgeDown);
  EXPECT_EQ(mol.FBond->TB(2), 2);

  std::string big = v3000;
  big.replace(big.find("COUNTS 3 2"), 10, "COUNTS 1000 2");
  r = Read(big);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Illegal number of atoms");
}

TEST_F(SdfReadTest, GroupLinesOfRGroupsAndMappingNumbers) {
  // A "G " line whose text is no library group but "R3" makes its atom the label R3.
  std::string text = kHeader + Counts(2, 1) + AtomLine(0, 0, "C") +
                     AtomLine(1, 0, "C", "  0  0  0  0  0  0  0  0  0  7") + BondLine(1, 2, 1) +
                     "G     1  2\r\nR3\r\nM  END\r\n";
  TStringList lines;
  ReadResult r = Read(text, false, false, &lines);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(mol.FAtom->NA(1), 143);
  EXPECT_EQ(mol.FAtom->NV(1), 0);
  EXPECT_EQ(mol.FAtom->AEnumerator(2), 0);  // mapping numbers only when asked for
  EXPECT_EQ(lines[lines.Count() - 1], "M  END");
  EXPECT_EQ(lines[lines.Count() - 2], "G     1  2");  // the group's text line is not handed on
  // With EnumeratorExport the mapping number is read and "G " lines are left alone.
  mol.SetEnumeratorExport(true);
  r = Read(text);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(mol.FAtom->NA(1), 6);
  EXPECT_EQ(mol.FAtom->AEnumerator(2), 7);
}

TEST_F(SdfReadTest, V3000TableWithItsOwnHeader) {
  TextFile f;
  AssignFile(f, scratch.Write("v3.mol",
                              "name\r\n  prog\r\ncomment\r\n  0  0  0     0  0            999 V3000\r\n"
                              "M  V30 BEGIN CTAB\r\nM  V30 COUNTS 2 1 0 0 0\r\nM  V30 BEGIN ATOM\r\n"
                              "M  V30 1 C 0 0 0 0\r\nM  V30 2 Zz 1 0 0 0\r\nM  V30 END ATOM\r\n"
                              "M  V30 BEGIN BOND\r\nM  V30 1 1 1 5\r\nM  V30 END BOND\r\n"
                              "M  V30 END CTAB\r\nM  END\r\n"));
  Reset(f);
  AnsiString name, comment;
  ASSERT_TRUE(SDF3000Load(mol, f, name, comment, nullptr, false, nullptr, false));
  CloseFile(f);
  EXPECT_EQ(name, "name");
  EXPECT_EQ(comment, "comment");
  ASSERT_EQ(mol.FAtom->NAtoms(), 2u);
  EXPECT_EQ(mol.FAtom->NA(2), naAnyAtom);
  EXPECT_EQ(mol.FBond->NBonds(), 0u);  // the bond to a missing atom is left out and told
  // The bond message quotes the whole line, where the V2000 reader quotes just the atom number.
  EXPECT_EQ(mol.GetLastError(),
            "Illegal atomic symbol- Zz\r\nIllegal atom's number in bond definition- M  V30 1 1 1 5");
}

TEST_F(SdfReadTest, FilesWithoutMEndLeaveTheDataItemsToTheCaller) {
  // The data item's value looks like a charge line. The reader must stop at the line with ">", or
  // atom 1 would end up with charge 1.
  const std::string record =
      kHeader + Counts(1, 0) + AtomLine(0, 0, "C") + "> <CHG>\r\nM  CHG  1   1   1\r\n\r\n$$$$\r\n";
  ReadResult r = Read(record + record);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.nextLine, "> <CHG>");
  EXPECT_EQ(mol.FAtom->NC(1), 0);
  EXPECT_EQ(mol.mEndCode(), 1);
}

// Truncated and corrupted records of real structures give results or failures, never a fault.
TEST_F(SdfReadTest, TruncatedAndCorruptedRecordsAreSafe) {
  const std::string source = MolfileScratch::Read("/usr/share/RDKit/Data/NCI/first_200.props.sdf");
  ASSERT_FALSE(source.empty());
  const std::string record = source.substr(0, source.find("$$$$") + 6);
  for (std::size_t cut = 0; cut < record.size(); cut += 7) {
    TextFile f;
    AssignFile(f, scratch.Write("cut.sdf", record.substr(0, cut)));
    Reset(f);
    AnsiString name, comment;
    // The result is ignored, as a cut may still leave a whole molecule. mol is reused, so each
    // load also starts from what the one before left.
    SDFLoad(mol, f, name, comment, nullptr, false, nullptr, false);
    CloseFile(f);
  }
  // A fixed seed makes the damage the same in each run, so a failure can be repeated.
  std::mt19937 random(11);
  const char junk[] = " 0123456789-.xM\r\n>$*";
  for (int round = 0; round < 300; ++round) {
    std::string bad = record;
    // The - 1 keeps the terminating zero of junk out. Line ends among the characters can split a
    // line, and digits and signs alter counts and fields.
    for (int k = 0; k < 4; ++k) bad[random() % bad.size()] = junk[random() % (sizeof junk - 1)];
    TextFile f;
    AssignFile(f, scratch.Write("bad.sdf", bad));
    Reset(f);
    AnsiString name, comment;
    TStringList lines, texts;
    // Here the lists for lines and texts are passed as well, and readAll alternates, so those
    // paths meet damaged input too.
    SDFLoad(mol, f, name, comment, &texts, false, &lines, round % 2 == 0);
    CloseFile(f);
  }
}

}  // namespace
