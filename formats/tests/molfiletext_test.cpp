/*
 * Checks the readers that take a molfile from a string: the line-based one for V2000 and V3000
 * text, and the two for text whose line breaks were lost. Most tests edit a valid text with
 * Replace, read it and compare the atoms, bonds, titles and last error that result. The line-based
 * reader must leave the molecule alone when it fails, while the flat reader keeps what it has read
 * and also cuts each record off the caller's text. Reading can add a hydrogen at a random place,
 * so the test that compares coordinates across reads fixes the random seed and releases it at the
 * end.
 */
#include "formats/molfiletext.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/sdfwrite.h"
#include "molecule/drawingservices.h"
#include "molecule/randomsource.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"

namespace {

// Benzene with a methyl on atom 1 carrying a charge, an alias and a radical in the properties block,
// written with CR LF; the SD data items follow "M  END".
const std::string kToluene =
    "toluene\r\n"
    "  -ISIS-  program line\r\n"
    "comment line\r\n"
    "  7  7  0  0  0  0  0  0  0  0999 V2000\r\n"
    "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
    "    0.0000    1.5000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
    "   -1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
    "   -1.2990   -0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
    "    0.0000   -1.5000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
    "    1.2990   -0.7500    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
    "    2.5981    1.5000    0.0000 C   1  0  0  0  0  0  0  0  0  4  0  0\r\n"
    "  1  2  2  0  0  0  0\r\n"
    "  2  3  1  0  0  0  0\r\n"
    "  3  4  2  0  0  0  0\r\n"
    "  4  5  1  0  0  0  0\r\n"
    "  5  6  2  0  0  0  0\r\n"
    "  6  1  1  0  0  0  0\r\n"
    "  1  7  1  1  0  0  0\r\n"
    "M  CHG  1   6   1\r\n"
    "A    7\r\n"
    "Methyl-label-long\r\n"
    "M  RAD  1   4   2\r\n"
    "M  END\r\n"
    ">  <ID>\r\n"
    "42\r\n"
    "\r\n";

// The search goes on behind the inserted text, so a replacement that contains the pattern does not
// loop. It also means that one pass turns four blanks into two, not one, and a caller who wants
// single blanks must repeat the call. The pattern must not be empty, and one that does not occur
// leaves the text as it was.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
  return s;
}

// Each item is followed by a bar, so empty items and their number stay visible: "name" and two
// empty lines give "name|||".
std::string Joined(const TStringList& list) {
  std::string s;
  for (int32_t k = 0; k < list.Count(); ++k) s += list[k] + "|";
  return s;
}

// The parts of a molecule the readers fill.
std::string Describe(const TSimpleMolecule& mol) {
  // Makes one string per molecule, so that two reads can be compared in a single check that prints
  // both on failure. Only the two low bits of RL go in, and names, labels and the last error stay
  // out.
  std::string s;
  for (uint32_t i = 1; i <= mol.FAtom->NAtoms(); ++i) {
    const TSingleAtom a = mol.FAtom->Data(i);
    s += std::to_string(a.NA) + "/" + std::to_string(a.NC) + "/" + std::to_string(a.NV) + "/" +
         std::to_string(a.IZ) + "/" + std::to_string(a.RL & 3) + "/" + std::to_string(a.AEnumerator) + "/" +
         FloatToStr(a.RX) + "," + FloatToStr(a.RY) + " ";
  }
  for (uint32_t b = 1; b <= mol.FBond->NBonds(); ++b)
    s += std::to_string(mol.FBond->AT(b, 1)) + "-" + std::to_string(mol.FBond->AT(b, 2)) + ":" +
         std::to_string(mol.FBond->TB(b)) + " ";
  return s;
}

TEST(MolfileToStructure, ReadsAllLineBreaksAlikeWithTitlesAndProperties) {
  SetMoleculeRandomSeed(7);  // the added hydrogen lands on the same place in every read
  TSimpleMolecule crlf;
  TStringList titles;
  // Must not appear in the result: the list is refilled, not added to.
  titles.Add("stale");
  ASSERT_TRUE(MolfileToStructure(&crlf, kToluene, &titles)) << crlf.GetLastError();
  // The titles come as first, third and second header line, followed by the lines behind "M  END",
  // including the empty one that closes the data item.
  EXPECT_EQ(Joined(titles), "toluene|comment line|  -ISIS-  program line|>  <ID>|42||");
  const TAtomArray& A = *crlf.FAtom;
  // The nitrogen that the charge line makes a pyridinium ion gets its hydrogen as atom 8.
  ASSERT_EQ(A.NAtoms(), 8u);
  EXPECT_EQ(crlf.FBond->NBonds(), 8u);
  EXPECT_EQ(A.NA(8), 1);
  // Bond 8 is the one made for the added hydrogen, running from the nitrogen, atom 6.
  EXPECT_EQ(crlf.FBond->AT(8, 1), 6);
  EXPECT_EQ(A.NA(6), 7);
  EXPECT_EQ(A.NC(6), 1);
  EXPECT_EQ(A.NV(6), 3);  // the charge line leaves the valence as it is
  // From the mass difference column of the atom line, the 1 behind the symbol.
  EXPECT_EQ(A.IZ(7), 1);
  EXPECT_EQ(A.AEnumerator(7), 4);  // a mapping number is always taken
  // The label is cut to ten characters.
  EXPECT_EQ(A.ANum(7), "Methyl-lab");
  // The radical code 2 in the properties block is one unpaired electron in the model.
  EXPECT_EQ(A.RadVal(4), 1);
  EXPECT_EQ(crlf.FBond->TB(7), btWedgeUp);
  // The model's y axis points the other way: 1.5 in the text becomes -1.5.
  EXPECT_FLOAT_EQ(A.RY(2), -1.5f);
  EXPECT_EQ(crlf.GetLastError(), "");

  // The same text with LF alone and with CR alone must give the same molecule, coordinates of the
  // added hydrogen included.
  for (const char* eol : {"\n", "\r"}) {
    TSimpleMolecule other;
    ASSERT_TRUE(MolfileToStructure(&other, Replace(kToluene, "\r\n", eol), nullptr));
    EXPECT_EQ(Describe(other), Describe(crlf));
  }
  // Gives up the fixed seed so that later tests do not run on it.
  SetMoleculeRandomSeed(std::nullopt);
}

TEST(MolfileToStructure, ShortHeaderAndSymbols) {
  // The counts line as second line: the titles get the first line and two empty ones.
  const std::string text =
      "name\n"
      "  5  4  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    0.0000    0.0000 C   0  0\n"
      "    1.0000    0.0000    0.0000 *   0  0\n"
      "    2.0000    0.0000    0.0000 cl  0  5\n"
      "    3.0000    0.0000    0.0000 *   0  0\n"
      "    4.0000    0.0000    0.0000 Qz  0  0\n"
      "  1  2  1  0\n  1  3  1  0\n  1  4  7  0\n  1  5  1  0\n";
  TSimpleMolecule mol;
  // The older message must be replaced by the one from this read.
  mol.SetLastError("older failure");
  TStringList titles;
  ASSERT_TRUE(MolfileToStructure(&mol, text, &titles));
  EXPECT_EQ(Joined(titles), "name|||");
  // An unknown symbol is reported but does not fail the read; the atom is kept as naAnyAtom, so a
  // true result does not mean an empty error text.
  EXPECT_EQ(mol.GetLastError(), "5-th atom: illegal atom symbol: Qz");
  const TAtomArray& A = *mol.FAtom;
  ASSERT_EQ(A.NAtoms(), 5u);
  // Asterisks are numbered as they come: the first becomes 141, the second, atom 4, becomes 142.
  EXPECT_EQ(A.NA(2), 141);
  EXPECT_EQ(A.NA(3), 17);
  // The charge column holds a code, not a charge: 5 stands for 4 - 5 = -1. The symbol "cl" is
  // found despite its lower case.
  EXPECT_EQ(A.NC(3), -1);
  EXPECT_EQ(A.NA(4), 142);
  EXPECT_EQ(A.NA(5), naAnyAtom);
  EXPECT_EQ(mol.FBond->TB(3), btDoubleOrAromatic);  // accepted by the text reader
}

TEST(MolfileToStructure, FailuresLeaveTheMoleculeAsItWas) {
  // The three empty lines are the header; the counts line has to be the fourth. The variants below
  // each spoil one thing in this text.
  const std::string good =
      "\n\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    0.0000    0.0000 C   0  0\n"
      "    1.0000    0.0000    0.0000 O   0  0\n"
      "  1  2  1  0\n";
  const std::string bad[] = {
      Replace(good, "  1  2  1  0", "  0  2  1  0"),  // bond to atom 0
      Replace(good, "  1  2  1  0", "  1  3  1  0"),  // bond beyond the atoms
      Replace(good, "  1  2  1  0", "  1  2 12  0"),  // no such bond type
      Replace(good, "    1.0000    0.0000    0.0000 O", "    1.0000    0.0000    z.0000 O"),
      Replace(good, "  2  1  0  0  0", "1000  1  0  0  0"),
      Replace(good, "  1  2  1  0\n", ""),  // text ends inside the bond block
      "one line",
  };
  for (const std::string& text : bad) {
    TSimpleMolecule mol;
    // Each round starts from a molecule that was read properly, so there is content to lose if the
    // failing read touched it.
    ASSERT_TRUE(MolfileToStructure(&mol, good, nullptr));
    const std::string before = Describe(mol);
    TStringList titles;
    EXPECT_FALSE(MolfileToStructure(&mol, text, &titles)) << text;
    EXPECT_EQ(Describe(mol), before) << text;
    // The message is the same for each of these causes.
    EXPECT_EQ(mol.GetLastError(), "Error read chemical structure") << text;
  }
  TSimpleMolecule mol;
  // An empty text and a null molecule are refused by the return value.
  EXPECT_FALSE(MolfileToStructure(&mol, "", nullptr));
  EXPECT_FALSE(MolfileToStructure(nullptr, good, nullptr));
}

TEST(MolfileToStructure, ReadsTheWritersOutput) {
  TDrawingServices services;
  // The writer needs a structure check to be registered; this one only asks for at least one atom.
  services.CalculateAllIndeces = [](TSimpleMolecule& m) { return m.FAtom->NAtoms() > 0; };
  RegisterDrawingServices(std::move(services));
  TSimpleMolecule mol;
  ASSERT_TRUE(MolfileToStructure(&mol, kToluene, nullptr));
  AnsiString text;
  StructureToMolfile(&mol, nullptr, false, text);
  TSimpleMolecule back;
  ASSERT_TRUE(MolfileToStructure(&back, text, nullptr)) << text;
  // The charge now stands in the atom block, so the ammonium rule gives the nitrogen its hydrogen.
  ASSERT_EQ(back.FAtom->NAtoms(), 8u);
  EXPECT_EQ(back.FAtom->NA(8), 1);
  // Compares the seven atoms of the source text; the added hydrogen is checked by its element
  // alone, as no seed is fixed here.
  for (uint32_t i = 1; i <= 7; ++i) {
    EXPECT_EQ(back.FAtom->NA(i), mol.FAtom->NA(i)) << i;
    EXPECT_EQ(back.FAtom->NC(i), mol.FAtom->NC(i)) << i;
    EXPECT_EQ(back.FAtom->RadVal(i), mol.FAtom->RadVal(i)) << i;
  }
  for (uint32_t b = 1; b <= 7; ++b) EXPECT_EQ(back.FBond->TB(b), mol.FBond->TB(b)) << b;
}

TEST(MolfileToStructure, ReadsV3000Tables) {
  // The fourth line gives zero atoms; the real sizes stand in the COUNTS line. A bond line reads
  // number, type, first atom, second atom, so "2 2 2 3" is a double bond from atom 2 to atom 3.
  const std::string text =
      "v3\n  program\n\n  0  0  0     0  0            999 V3000\n"
      "M  V30 BEGIN CTAB\n"
      "M  V30 COUNTS 3 2 0 0 0\n"
      "M  V30 BEGIN ATOM\n"
      "M  V30 1 C 0 0 0 0\n"
      "M  V30 2 C 1.5 0 0 0 CHG=1\n"
      "M  V30 3 O 2 1 0 0 MASS=18\n"
      "M  V30 END ATOM\n"
      "M  V30 BEGIN BOND\n"
      "M  V30 1 1 1 2\n"
      "M  V30 2 2 2 3\n"
      "M  V30 END BOND\n"
      "M  V30 END CTAB\n"
      "M  END\n"
      "> <X>\n";
  TSimpleMolecule mol;
  TStringList titles;
  ASSERT_TRUE(MolfileToStructure(&mol, text, &titles)) << mol.GetLastError();
  ASSERT_EQ(mol.FAtom->NAtoms(), 3u);
  EXPECT_EQ(mol.FAtom->NC(2), 1);
  // MASS gives a mass number but the model keeps the shift: 18 - 16 = 2.
  EXPECT_EQ(mol.FAtom->IZ(3), 2);
  EXPECT_FLOAT_EQ(mol.FAtom->RY(3), -1.0f);
  EXPECT_EQ(mol.FBond->TB(2), btDouble);
  EXPECT_EQ(titles[titles.Count() - 1], "> <X>");

  AnsiString rest = "M  V30 BEGIN CTAB\nM  V30 COUNTS 1 0 0 0 0\nM  V30 BEGIN ATOM\nM  V30 1 N 0 0 0 0\n";
  TSimpleMolecule part;
  EXPECT_FALSE(ReadMolfileV3000Block(part, rest, nullptr, true));  // the text ends first
  // The block reader cuts the lines it uses off the text, so nothing is left once it has run out
  // of them.
  EXPECT_EQ(rest, "");
  // A count of 1000 is refused in the V3000 table too.
  rest = "M  V30 BEGIN CTAB\nM  V30 COUNTS 1000 0 0 0 0\nM  END\n";
  EXPECT_FALSE(ReadMolfileV3000Block(part, rest, nullptr, true));
}

TEST(MolfileText, SmallRoutines) {
  // CR LF counts as one break, and the last line needs none. The routine returns true only when
  // there was nothing left to cut, which is why the loop runs on false and still gets "d".
  AnsiString text = "a\r\nb\rc\nd", line;
  std::string lines;
  while (!CutFirstLine(text, line)) lines += line + "|";
  EXPECT_EQ(lines, "a|b|c|d|");
  EXPECT_EQ(line, "");

  uint16_t v = 7;
  // A blank field is a valid count of 0 and overwrites the old value; the largest count is 999,
  // three digits.
  EXPECT_TRUE(ParseMolfileCount("   ", v));
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(ParseMolfileCount(" 999", v));
  EXPECT_EQ(v, 999);
  EXPECT_FALSE(ParseMolfileCount("1000", v));
  EXPECT_FALSE(ParseMolfileCount("-1", v));
  EXPECT_FALSE(ParseMolfileCount("x", v));

  EXPECT_TRUE(IsCountsLineText("  6  6  0  0  0  0  0  0  0  0999 V2000"));
  // Neither a line with too few fields, nor one with a blank sixth field, nor free text with a
  // number in it passes for a counts line.
  EXPECT_FALSE(IsCountsLineText("  6  6  0  0  0  0  "));
  EXPECT_FALSE(IsCountsLineText("  6  6  0  0  0     0  0  0  0999"));
  EXPECT_FALSE(IsCountsLineText("benzene from a file, 2024"));
}

// Benzene as molfile text with its line breaks turned into blanks.
std::string FlatBenzene(const std::string& name) {
  std::string s = name +
                  "\n  program\n\n  6  6  0  0  0  0  0  0  0  0999 V2000\n"
                  "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                  "    0.0000    1.5000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                  "   -1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                  "   -1.2990   -0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                  "    0.0000   -1.5000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                  "    1.2990   -0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                  "  1  2  2  0  0  0  0\n  2  3  1  0  0  0  0\n  3  4  2  0  0  0  0\n"
                  "  4  5  1  0  0  0  0\n  5  6  2  0  0  0  0\n  6  1  1  6  0  0  0\n"
                  "M  END\n";
  // Each break becomes exactly one blank, so the fixed columns within the former lines keep their
  // widths.
  return Replace(s, "\n", " ");
}

TEST(FlatMolfile, SplitsRecordsAndChecksTheCounts) {
  AnsiString text = FlatBenzene("benzene") + "> <ID> 1 $$$$ " + FlatBenzene("second");
  TSimpleMolecule mol;
  ASSERT_TRUE(setMolfile(mol, text));
  EXPECT_EQ(mol.FAtom->NAtoms(), 6u);
  ASSERT_EQ(mol.FBond->NBonds(), 6u);
  EXPECT_EQ(mol.FBond->TB(1), btDouble);
  EXPECT_EQ(mol.FBond->TB(6), btWedgeDown);
  EXPECT_FLOAT_EQ(mol.FAtom->RY(2), -1.5f);
  // The first call took everything up to and including "$$$$", data item included; the blank
  // behind it stays in front of the next record.
  EXPECT_EQ(text, " " + FlatBenzene("second"));
  ASSERT_TRUE(setMolfile(mol, text));
  EXPECT_EQ(mol.FAtom->NAtoms(), 6u);
  EXPECT_EQ(text, " ");

  // Without the counts line the block is not trusted; what was read stays.
  text = Replace(FlatBenzene("benzene"), "  6  6  0  0  0  0  0  0  0  0999 V2000", "");
  EXPECT_FALSE(setMolfile(mol, text));
  EXPECT_EQ(mol.FAtom->NAtoms(), 6u);
  text = "no structure here. 1 2 3";
  EXPECT_FALSE(setMolfile(mol, text));
  // With no structure in it, the text is used up completely, so a caller looping over records
  // comes to an end.
  EXPECT_EQ(text, "");
}

TEST(FlatMolfile, WebText) {
  // Runs of blanks shortened and line breaks dropped.
  std::string web = FlatBenzene("benzene-from-web");
  while (web.find("  ") != std::string::npos) web = Replace(web, "  ", " ");
  TSimpleMolecule mol;
  ASSERT_TRUE(setWWWMolfile(mol, web));
  EXPECT_EQ(mol.FAtom->NAtoms(), 6u);
  ASSERT_EQ(mol.FBond->NBonds(), 6u);
  EXPECT_EQ(mol.FBond->TB(3), btDouble);
  // The last bond line ends in 6 1 1 6 0 0 0; its stereo code 6 is still found by word order once
  // the column widths are gone.
  EXPECT_EQ(mol.FBond->TB(6), btWedgeDown);
  EXPECT_FLOAT_EQ(mol.FAtom->RX(3), -1.299f);

  // A first short word of four characters cannot be the atom count.
  EXPECT_FALSE(setWWWMolfile(mol, Replace(web, "benzene-from-web", "ring")));
  // Bonds naming atoms that are not there are left out.
  ASSERT_TRUE(setWWWMolfile(mol, Replace(web, " 6 1 1 6 0 0 0 ", " 6 9 1 6 0 0 0 ")));
  // The bond from 6 to 9 is dropped and the other five remain, whereas MolfileToStructure refuses
  // the whole text for such a bond.
  EXPECT_EQ(mol.FBond->NBonds(), 5u);
}

}  // namespace
