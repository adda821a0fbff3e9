// The converter bridge with Debian's obabel and with stand-ins for a converter that fails: the
// import's line rules, failures reported and passed over, cancel, bad input, no converter, a target
// that cannot be made, and a temporary folder left as it was found.
#include "transfer/ui/openbabel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "formats/sdfread.h"
#include "formats/sdfwrite.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/process.h"
#include "transfer/smilesline.h"

namespace {

// The two vectors run in parallel: one callback appends to both for each molecule, so index i
// describes the same molecule in Titles and in Formulas, in the order of delivery.
struct TImported {
  std::vector<std::string> Titles;
  std::vector<std::string> Formulas;
};

// Environment of one case: the temporary folder in the scratch folder, PATH as given.
class OpenBabelBridgeTest : public testing::Test {
 protected:
  // Points TMPDIR at an empty folder of the case's own, which lets TearDown tell any leftover from
  // files of other programs. ForgetOpenBabel follows every change of PATH in this fixture, so that
  // the next query answers for the new PATH and not for the previous one.
  void SetUp() override {
    std::filesystem::create_directory(folder.Name("tmp"));
    // getenv gives null for an unset variable, which a std::string cannot take, so unset is stored
    // as an empty string.
    savedTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("TMPDIR", folder.Name("tmp").c_str(), 1);
    ForgetOpenBabel();
  }
  void TearDown() override {
    // No file of the bridge stays behind, whatever the case did.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Name("tmp")));
    setenv("TMPDIR", savedTmp.c_str(), 1);
    // An empty saved value also stands for "was not set"; the variable is then removed instead of
    // staying behind with an empty value.
    if (savedTmp.empty()) unsetenv("TMPDIR");
    setenv("PATH", savedPath.c_str(), 1);
    ForgetOpenBabel();
    ASSERT_TRUE(OpenBabelAvailable());
  }
  // The stream is a temporary that ends with its statement, so the file is flushed and closed
  // before its name is handed out. Binary mode keeps line ends as given, and an existing file of
  // that name is overwritten, which lets cases reuse "one.smi".
  AnsiString Write(const std::string& Name, const std::string& Text) {
    std::ofstream(folder.Name(Name), std::ios::binary) << Text;
    return folder.Name(Name);
  }
  // A converter that answers -V and then runs Body on every conversion.
  void StandIn(const std::string& Body) {
    // A folder that already exists is no error here, so one case can call StandIn several times.
    std::filesystem::create_directory(folder.Name("bin"));
    const AnsiString script = Write(
        "bin/obabel", "#!/bin/sh\nif [ \"$1\" = -V ]; then echo 'stand-in'; exit 0; fi\n" + Body + "\n");
    // A file made by a stream has no execute permission, and without it the script could not be
    // started as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // PATH holds this folder alone, so the real converter cannot be picked up by mistake. The
    // script gets by without PATH: its shell has an absolute path and it uses shell built-ins.
    setenv("PATH", folder.Name("bin").c_str(), 1);
    ForgetOpenBabel();
  }
  // Collects titles and formulas in Into and returns the bridge's code. The import is cancelled
  // when the progress callback reports exactly CancelAt; the default -1 matches no progress value
  // from 0 up.
  int Import(const AnsiString& File, TImported& Into, AnsiString& Messages, int CancelAt = -1) {
    return ImportSmilesWithOpenBabel(
        nullptr, File,
        [CancelAt](TObject*, int32_t, int32_t Current, bool& Cancelled) { Cancelled = Current == CancelAt; },
        [&Into](TSimpleMolecule* Molecule) {
          Into.Titles.push_back(Molecule->JCAMPTitle());
          Into.Formulas.push_back(FormulaToString(Molecule->BFormula()));
        },
        &Messages);
  }
  // Exports Count copies of ethanol titled "n<i>".
  int ExportEthanol(const AnsiString& Target, int Count, int& Failed) {
    // Gets its ethanol by importing a one-line file through the bridge, then exports copies of it.
    // This needs a working converter even where only the export is of interest.
    AnsiString messages;
    const AnsiString source = Write("one.smi", "CCO\n");
    std::vector<std::unique_ptr<TSimpleMolecule>> kept;
    ImportSmilesWithOpenBabel(nullptr, source, nullptr, [&kept](TSimpleMolecule* Molecule) {
      // The molecule is copied, not kept by pointer, so the export below does not depend on how
      // long the bridge keeps its own.
      kept.push_back(std::make_unique<TSimpleMolecule>());
      kept.back()->MoleculeCopy(Molecule);
    });
    // Without an imported molecule kept.front() would be undefined, so the helper stops before the
    // export and leaves Failed untouched.
    if (kept.empty()) return -1;
    int i = 0;
    return ExportSmilesWithOpenBabel(
        nullptr, Target, Count, nullptr,
        [&](TSimpleMolecule* Molecule) {
          Molecule->MoleculeCopy(kept.front().get());
          // The title is set after the copy, so that one carried over from the source cannot
          // replace it. The counter is raised first: three structures are titled n1, n2 and n3.
          Molecule->SetJCAMPTitle("n" + std::to_string(++i));
        },
        &Failed);
  }

  ScratchFolder folder;
  std::string savedTmp, savedPath;
};

TEST(SmilesLineTest, TheSeparatorIsTheFirstTabThenCommaThenSemicolonThenAnInnerBlank) {
  struct Case {
    const char* Line;
    const char* Smiles;
    const char* Title;
  };
  // The kind of separator outranks its position: "CCO;a,b" splits at the comma although the
  // semicolon comes first, giving "CCO;a" and "b", while "CCO;a b" has no comma and splits at the
  // semicolon. A line that begins with a blank stays whole, even with another blank further on.
  for (const Case& c : std::vector<Case>{{"CCO ethanol", "CCO", "ethanol"},
                                         {" CCO ethanol", " CCO ethanol", ""},
                                         {"CCO\tethanol;x", "CCO", "ethanol;x"},
                                         {"CCO,ethyl alcohol", "CCO", "ethyl alcohol"},
                                         {"CCO;a,b", "CCO;a", "b"},
                                         {"CCO;a b", "CCO", "a b"},
                                         {"CCO", "CCO", ""}}) {
    const TSmilesLine parts = SplitSmilesLine(c.Line);
    EXPECT_EQ(parts.Smiles, c.Smiles) << c.Line;
    EXPECT_EQ(parts.Title, c.Title) << c.Line;
  }
}

// A nitrogen +1 with a double and a single bond to oxygen, the single bond listed both ways; and a
// nitrogen +1 with three oxygens.
TEST(SmilesLineTest, TheSingleBondedOxygenOfANitroGroupIsChargedWhicheverAtomTheBondListsFirst) {
  // Builds a V2000 molfile in which atom 1 is carbon, atom 2 the charged nitrogen and atoms 3 and
  // up are oxygens; the bond lines passed in must use these numbers.
  const auto molfile = [](const std::string& Bonds, int Atoms, int BondCount) {
    std::string text = "\r\n  test\r\n\r\n";
    // The counts are fields of three characters, hence one blank less before a two-digit atom
    // count. The bond count has fixed padding and must stay a single digit.
    text += (Atoms < 10 ? "  " : " ") + std::to_string(Atoms) + "  " + std::to_string(BondCount) +
            "  0  0  0  0  0  0  0  0999 V2000\r\n";
    text += "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n";
    text += "    1.0000    0.0000    0.0000 N   0  3  0  0  0  0  0  0  0  0  0  0\r\n";
    // Each oxygen gets its own y, 0 for atom 3 and 1 for atom 4, so none coincide. The column
    // width holds only while o - 3 is a single digit.
    for (int o = 3; o <= Atoms; ++o)
      text += "    2.0000    " + std::to_string(o - 3) +
              ".0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\r\n";
    // The CHG line has one entry, atom 2 with charge +1, in agreement with charge code 3 in the
    // nitrogen's atom line.
    return text + Bonds + "M  CHG  1   2   1\r\nM  END\r\n";
  };
  struct Case {
    const char* Name;
    std::string Molfile;
    std::vector<int> Charges;  // of the oxygens
  };
  // The first two cases differ only in the last bond, written 2-4 or 4-2, and must give the same
  // charges. The third has two single-bonded oxygens on the nitrogen and must stay without any
  // oxygen charge.
  const std::vector<Case> cases{
      {"nitrogen first", molfile("  1  2  1  0\r\n  2  3  2  0\r\n  2  4  1  0\r\n", 4, 3), {0, -1}},
      {"oxygen first", molfile("  1  2  1  0\r\n  2  3  2  0\r\n  4  2  1  0\r\n", 4, 3), {0, -1}},
      {"three oxygens", molfile("  2  3  2  0\r\n  2  4  1  0\r\n  2  5  1  0\r\n", 5, 3), {0, 0, 0}},
  };
  for (const Case& c : cases) {
    AnsiString text = c.Molfile, name, comment;
    TextFile f;
    // The file reads from the string behind this pointer, so text has to outlive f.
    AssignText(f, &text);
    Reset(f);
    TSimpleMolecule molecule;
    ASSERT_TRUE(SDFLoad(molecule, f, name, comment, nullptr, true, nullptr, false)) << c.Name;
    CloseFile(f);
    molecule.DefineConn();
    FixNitroCharges(molecule);
    // Charges starts at the first oxygen, which is atom 3: o = 1 checks atom 4, the single-bonded
    // one, for -1 in the nitro cases.
    for (size_t o = 0; o < c.Charges.size(); ++o)
      EXPECT_EQ(molecule.FAtom->NC(static_cast<uint32_t>(o + 3)), c.Charges[o])
          << c.Name << ", oxygen " << o + 1;
  }
}

TEST_F(OpenBabelBridgeTest, LinesImportWithTheirTitlesAndALineThatDoesNotConvertIsReportedAndPassedOver) {
  ASSERT_TRUE(OpenBabelAvailable());
  const AnsiString file = Write(
      "list.smi", "CCO ethanol\n CCO ethanol\nCCO\tethanol;x\nC1CC\n\nc1ccccc1,benzene\nO=[N+]([O-])C nm\n");
  TImported imported;
  AnsiString messages;
  // RDKit reads each imported molecule as the SMILES of its line.
  std::string molfiles;
  // Lines that fail do not change the result code: it is obNoError, and the failures appear only
  // in the messages.
  EXPECT_EQ(ImportSmilesWithOpenBabel(
                nullptr, file, nullptr,
                [&](TSimpleMolecule* Molecule) {
                  imported.Titles.push_back(Molecule->JCAMPTitle());
                  imported.Formulas.push_back(FormulaToString(Molecule->BFormula()));
                  AnsiString molfile;
                  StructureToMolfile(Molecule, nullptr, false, molfile);
                  // The "$$$$" line ends a record, which makes the joined molfiles one SD file
                  // that RDKit can read in sequence.
                  molfiles += molfile + "$$$$\n";
                },
                &messages),
            obNoError);
  // The script compares canonical SMILES of the imported molecules with those of the four good
  // lines, in order, and prints the verdict first. If it fails to run, the output does not begin
  // with "True" and the captured error text explains why.
  TProcessOptions judge;
  judge.Program = "/usr/bin/python3";
  judge.Arguments = {"-c",
                     "import sys\nfrom rdkit import Chem\n"
                     "ms=[Chem.MolToSmiles(m) for m in Chem.SDMolSupplier(sys.argv[1])]\n"
                     "ss=[Chem.MolToSmiles(Chem.MolFromSmiles(s)) for s in sys.argv[2:]]\n"
                     "print(ms==ss, ms, ss)\n",
                     Write("imported.sdf", molfiles),
                     "CCO",
                     "CCO",
                     "c1ccccc1",
                     "O=[N+]([O-])C"};
  judge.CaptureOutput = true;
  judge.CaptureError = true;
  const TProcessResult judged = RunProcess(judge);
  EXPECT_EQ(judged.Output.substr(0, 4), "True") << judged.Output << judged.Error;
  // The line with a leading blank reaches the converter whole, which reads no SMILES in it.
  EXPECT_EQ(imported.Titles, (std::vector<std::string>{"ethanol", "ethanol;x", "benzene", "nm"}));
  EXPECT_EQ(imported.Formulas.front(), imported.Formulas[1]);
  EXPECT_NE(messages.find("Line 2 ( CCO ethanol) was not converted"), AnsiString::npos) << messages;
  EXPECT_NE(messages.find("Line 4 (C1CC) was not converted"), AnsiString::npos) << messages;
  EXPECT_EQ(messages.find("Line 5"), AnsiString::npos) << messages;
}

// The key of each imported molecule is Open Babel's key of its line: geometries and centres the
// SMILES gives stay, and a double bond it leaves open stays open.
TEST_F(OpenBabelBridgeTest, ImportedMoleculesKeepTheStereoTheirSmilesGiveAndNoMore) {
  ASSERT_TRUE(OpenBabelAvailable());
  ASSERT_TRUE(LoadInChILibrary());
  // The first three share one skeleton as cis, trans and unspecified, the next two are mirror
  // images, and the last has one trans and one cis bond in a single molecule. A bridge that loses
  // or invents stereo gives a different key for at least one of them.
  const std::vector<std::string> smiles{"OC(=O)/C=C\\C(=O)O", "OC(=O)/C=C/C(=O)O", "OC(=O)C=CC(=O)O",
                                        "C[C@H](N)O",         "C[C@@H](N)O",       "C/C=C/C=C\\C"};
  std::string text;
  for (const std::string& s : smiles) text += s + "\n";
  std::vector<std::string> keys;
  AnsiString messages;
  ASSERT_EQ(ImportSmilesWithOpenBabel(
                nullptr, Write("stereo.smi", text), nullptr,
                [&keys](TSimpleMolecule* Molecule) {
                  AnsiString key;
                  GetInChIKey(*Molecule, key, false);
                  keys.push_back(key);
                },
                &messages),
            obNoError);
  // Keys and lines are paired by index below, so one skipped line would shift every later
  // comparison.
  ASSERT_EQ(keys.size(), smiles.size()) << messages;
  for (size_t i = 0; i < smiles.size(); ++i) {
    TProcessOptions options;
    options.Program = "obabel";
    options.Arguments = {"-ismi", Write("one.smi", smiles[i] + "\n"), "-oinchikey"};
    options.CaptureOutput = true;
    options.CaptureError = true;
    // An InChIKey has 27 characters (14, 10 and 1, joined by two hyphens); the cut drops the line
    // end and whatever follows.
    const std::string expected = RunProcess(options).Output.substr(0, 27);
    EXPECT_EQ(keys[i], expected) << smiles[i];
  }
}

TEST_F(OpenBabelBridgeTest, CancellingTheImportGivesCode1AndRandomBytesImportNothing) {
  ASSERT_TRUE(OpenBabelAvailable());
  TImported imported;
  AnsiString messages;
  // Cancelling when progress reports 2 keeps the two molecules already delivered, a and b; c never
  // reaches the callback.
  EXPECT_EQ(Import(Write("three.smi", "C a\nCC b\nCCC c\n"), imported, messages, 2), obCancelled);
  EXPECT_EQ(imported.Titles, (std::vector<std::string>{"a", "b"}));

  std::string bytes;
  // A fixed start value gives the same bytes on every run. The unsigned product wraps by
  // definition, and the shift takes higher bits because the low bits of such a generator repeat
  // quickly.
  unsigned seed = 154;
  for (int i = 0; i < 4000; ++i) bytes += static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
  TImported none;
  EXPECT_EQ(Import(Write("random.smi", bytes), none, messages), obNoError);
  EXPECT_TRUE(none.Titles.empty()) << none.Titles.size() << " molecules from random bytes";
  EXPECT_NE(messages.find("was not converted"), AnsiString::npos);
}

TEST_F(OpenBabelBridgeTest, ExportedLinesAreTheConvertersAndATargetThatCannotBeMadeGivesCode4) {
  ASSERT_TRUE(OpenBabelAvailable());
  // Starts at -1 so that the 0 expected later must have been written by the export.
  int failed = -1;
  const AnsiString target = folder.Name("out.smi");
  EXPECT_EQ(ExportEthanol(target, 3, failed), obNoError);
  EXPECT_EQ(failed, 0);
  std::ifstream in(target, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A tab separates SMILES and title and each line ends in CR LF; the file is read in binary mode
  // so that the CR is compared too.
  EXPECT_EQ(text, "CCO\tn1\r\nCCO\tn2\r\nCCO\tn3\r\n");
  EXPECT_EQ(ExportEthanol(folder.Name("no/such/folder/out.smi"), 3, failed), obWriteError);
}

TEST_F(OpenBabelBridgeTest, AConverterThatFailsOrWritesNothingMakesEveryStructureACountedFailure) {
  ASSERT_TRUE(OpenBabelAvailable());
  // The molecule is made with the real converter before the stand-in takes its place.
  for (const char* body : {"exit 1", "exit 0"}) {
    setenv("PATH", savedPath.c_str(), 1);
    ForgetOpenBabel();
    ASSERT_TRUE(OpenBabelAvailable());
    AnsiString messages;
    std::vector<std::unique_ptr<TSimpleMolecule>> kept;
    ASSERT_EQ(ImportSmilesWithOpenBabel(nullptr, Write("one.smi", "CCO\n"), nullptr,
                                        [&kept](TSimpleMolecule* Molecule) {
                                          kept.push_back(std::make_unique<TSimpleMolecule>());
                                          kept.back()->MoleculeCopy(Molecule);
                                        }),
              obNoError);
    ASSERT_EQ(kept.size(), 1u);
    StandIn(body);
    ASSERT_TRUE(OpenBabelAvailable());
    int failed = 0;
    const AnsiString target = folder.Name("failed.smi");
    EXPECT_EQ(ExportSmilesWithOpenBabel(
                  nullptr, target, 5, nullptr,
                  [&](TSimpleMolecule* Molecule) { Molecule->MoleculeCopy(kept.front().get()); }, &failed),
              obNotConverted)
        << body;
    // Each of the 5 requested structures is counted, and the target still exists, with no content.
    EXPECT_EQ(failed, 5) << body;
    EXPECT_EQ(std::filesystem::file_size(target), 0u) << body;
    EXPECT_EQ(OpenBabelMessage(obNotConverted, failed), "OB: 5 structures could not be converted");
    TImported imported;
    // Unlike the export, an import in which every line fails still returns obNoError; the failures
    // show in the messages alone.
    EXPECT_EQ(Import(Write("two.smi", "CCO a\nCC b\n"), imported, messages), obNoError) << body;
    EXPECT_TRUE(imported.Titles.empty()) << body;
    EXPECT_NE(messages.find("Line 2 (CC b) was not converted"), AnsiString::npos) << messages;
  }
}

TEST_F(OpenBabelBridgeTest, WithoutAConverterEveryCommandAnswersThatOpenBabelIsNotInstalled) {
  // With an empty PATH no converter is found by name. TearDown puts the saved value back.
  setenv("PATH", "", 1);
  ForgetOpenBabel();
  EXPECT_FALSE(OpenBabelAvailable());
  int failed = 0;
  TSimpleMolecule molecule;
  EXPECT_EQ(ExportSmilesWithOpenBabel(
                nullptr, folder.Name("x.smi"), 1, nullptr, [](TSimpleMolecule*) {}, &failed),
            obNotInstalled);
  EXPECT_EQ(ImportSmilesWithOpenBabel(nullptr, Write("x.smi", "C\n"), nullptr, [](TSimpleMolecule*) {}),
            obNotInstalled);
  EXPECT_EQ(ConvertMoleculeWithOpenBabel(nullptr, folder.Name("x.can"), "can", molecule), obNotInstalled);
  EXPECT_EQ(OpenBabelMessage(obNotInstalled), "OB is not installed");
  // The refusal comes before any output, so the conversion leaves no empty target behind.
  EXPECT_FALSE(std::filesystem::exists(folder.Name("x.can")));
}

}  // namespace
