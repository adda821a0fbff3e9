// Real structures (the SD samples of Debian's rdkit-data package) read by SDFLoad agree with RDKit's
// reading of the same files, and what the writers make of them reads back in Open Babel with the
// same atoms, bonds, charges and isotopes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "formats/sdfread.h"
#include "formats/sdfwrite.h"
#include "formats/tests/molfiletestutil.h"
#include "molecule/drawingservices.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/process.h"

namespace {

// The paths are absolute and nothing is skipped when one is missing: the RDKit test then fails on
// the script's exit code.
const char* const kCorpus[] = {
    "/usr/share/RDKit/Data/NCI/first_200.props.sdf",
    "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf",
    "/usr/share/RDKit/Projects/DbCLI/testData/bzr.sdf",
    "/usr/share/RDKit/Contrib/Fastcluster/testdata/cdk2.sdf",
};

// Deuterium and tritium have element numbers of their own here, while RDKit reports hydrogen with
// isotope 2 or 3. Together with MassNumber they read as "1:0:2" and "1:0:3".
int AtomicNumber(uint8_t na) {
  return na == naDeuterium || na == naTritium ? 1 : na;
}

// Mass number of an atom, 0 for the natural mixture.
int MassNumber(const TSingleAtom& a) {
  if (a.NA == naDeuterium) return 2;
  if (a.NA == naTritium) return 3;
  if (a.IZ == 0 || a.IZ == -128) return 0;
  // The offset is added to the rounded atomic mass: carbon's 12.011 gives 12, and an offset of 1
  // makes 13.
  return static_cast<int>(std::lround(TAtomArray::MassOfAtom(a.NA))) + a.IZ;
}

int BondOrder(uint8_t tb) {
  // Wedges are tested first, since the next line would hand on their own type number or 0. Types 1
  // to 4 stay, 4 being aromatic, and anything above is 0 as in the RDKit script.
  if (tb == btSingle || tb == btWedgeUp || tb == btWedgeDown || tb == btWedgeEither) return 1;
  return tb <= 4 ? tb : 0;
}

// A bond's atoms, lower number first (the reader may turn a wedge round).
std::string Pair(const TSimpleMolecule& m, uint32_t b) {
  const uint16_t a1 = m.FBond->AT(b, 1), a2 = m.FBond->AT(b, 2);
  return std::to_string(std::min(a1, a2)) + "-" + std::to_string(std::max(a1, a2));
}

std::string PairText(int a1, int a2) {
  return std::to_string(std::min(a1, a2)) + "-" + std::to_string(std::max(a1, a2));
}

// "Z:charge:mass ..." for the atoms, then "a-b:order ..." for the bonds.
std::string Describe(const TSimpleMolecule& m) {
  // The blanks must match the script's print exactly, as whole lines are compared: a carbon bonded
  // to an O- gives "6:0:0 8:-1:0 ; 1-2:1", and a molecule without atoms gives ";".
  std::ostringstream s;
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) {
    const TSingleAtom a = m.FAtom->Data(i);
    s << AtomicNumber(a.NA) << ':' << int(a.NC) << ':' << MassNumber(a) << ' ';
  }
  s << ';';
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b)
    s << ' ' << Pair(m, b) << ':' << BondOrder(m.FBond->TB(b));
  return s.str();
}

// Standard output is what the tests parse; the error stream is kept for the failure message.
TProcessResult RunTool(const AnsiString& program, std::vector<AnsiString> arguments) {
  TProcessOptions options;
  options.Program = program;
  options.Arguments = std::move(arguments);
  options.CaptureOutput = true;
  options.CaptureError = true;
  return RunProcess(options);
}

TEST(SdfCorpus, RecordsReadAsRDKitReadsThem) {
  // Prints one line per record in the form of Describe. Without sanitizing, RDKit leaves charges
  // and bond types as the file has them; keeping the hydrogens leaves the atom numbers intact, and
  // + 1 turns RDKit's zero-based indices into the molecule's.
  const char* script =
      "import sys\n"
      "from rdkit import Chem\n"
      "for m in Chem.SDMolSupplier(sys.argv[1], sanitize=False, removeHs=False):\n"
      "    a = ' '.join('%d:%d:%d' % (x.GetAtomicNum(), x.GetFormalCharge(), x.GetIsotope()) for x in "
      "m.GetAtoms())\n"
      "    o = {Chem.BondType.SINGLE: 1, Chem.BondType.DOUBLE: 2, Chem.BondType.TRIPLE: 3, "
      "Chem.BondType.AROMATIC: 4}\n"
      "    b = ''.join(' %d-%d:%d' % (min(x.GetBeginAtomIdx(), x.GetEndAtomIdx()) + 1,\n"
      "                                max(x.GetBeginAtomIdx(), x.GetEndAtomIdx()) + 1, "
      "o.get(x.GetBondType(), 0))\n"
      "                for x in m.GetBonds())\n"
      "    print((a + ' ' if a else '') + ';' + b)\n";
  int molecules = 0;
  for (const char* path : kCorpus) {
    const TProcessResult r = RunTool("/usr/bin/python3", {"-c", script, path});
    ASSERT_EQ(r.ExitCode, 0) << r.Error;
    std::vector<bool> ok;
    // KeepCharges: the structures as drawn, without the reader's charge normalisations.
    std::vector<std::unique_ptr<TSimpleMolecule>> mols;
    {
      TextFile f;
      AssignFile(f, path);
      Reset(f);
      while (!Eof(f)) {
        auto mol = std::make_unique<TSimpleMolecule>();
        AnsiString name, comment;
        ok.push_back(SDFLoad(*mol, f, name, comment, nullptr, true, nullptr, false));
        // The molecule is not in the list yet, so size() + 1 is its own number.
        EXPECT_EQ(mol->GetLastError(), "") << path << " record " << mols.size() + 1;
        mols.push_back(std::move(mol));
        // SDFLoad stops behind "M  END"; without this the next turn would take the data items for
        // a header.
        SkipToRecordEnd(f);
      }
      CloseFile(f);
    }
    std::istringstream judged(r.Output);
    std::string expected;
    for (std::size_t k = 0; k < mols.size(); ++k) {
      ASSERT_TRUE(std::getline(judged, expected)) << path;
      EXPECT_TRUE(ok[k]) << path << " record " << k + 1;
      EXPECT_EQ(Describe(*mols[k]), expected) << path << " record " << k + 1;
      ++molecules;
    }
    // With the getline above this proves equal record counts: none missing, none left over.
    EXPECT_FALSE(std::getline(judged, expected)) << path;
  }
  // Keeps the test from passing on empty files.
  EXPECT_GT(molecules, 500);
}

// The description of every record of a file, read with KeepCharges.
std::vector<std::string> DescribeFile(const AnsiString& path) {
  std::vector<std::string> result;
  TextFile f;
  AssignFile(f, path);
  Reset(f);
  while (!Eof(f)) {
    TSimpleMolecule mol;
    AnsiString name, comment;
    EXPECT_TRUE(SDFLoad(mol, f, name, comment, nullptr, true, nullptr, false))
        << path << " " << result.size() + 1;
    // Open Babel may write the bonds in another order: they are compared as a sorted list.
    const std::string d = Describe(mol);
    // Only the part behind the semicolon is sorted; the atoms keep their order, since bonds refer
    // to them by number.
    std::istringstream bonds(d.substr(d.find(';') + 1));
    std::vector<std::string> sorted;
    for (std::string b; bonds >> b;) sorted.push_back(b);
    // Text order puts "10-11:1" before "2-3:1", which does no harm as both files are sorted alike.
    std::sort(sorted.begin(), sorted.end());
    std::string text = d.substr(0, d.find(';') + 1);
    for (const std::string& b : sorted) text += " " + b;
    result.push_back(text);
    SkipToRecordEnd(f);
  }
  CloseFile(f);
  return result;
}

// The same structures as V3000 connection tables (written by Open Babel) read as their V2000 originals.
TEST(SdfCorpus, V3000TablesReadAsTheirV2000Originals) {
  MolfileScratch scratch;
  for (const char* path : kCorpus) {
    const AnsiString v3000 = scratch.Name("v3000.sdf");
    const TProcessResult r = RunTool("obabel", {"-isdf", path, "-osdf", "-x3", "-O", v3000});
    ASSERT_EQ(r.ExitCode, 0) << r.Error;
    // Makes sure the converted file really holds V3000 tables; otherwise V2000 would be compared
    // with itself.
    ASSERT_NE(MolfileScratch::Read(v3000).find("M  V30 BEGIN CTAB"), std::string::npos);
    const std::vector<std::string> original = DescribeFile(path), converted = DescribeFile(v3000);
    ASSERT_EQ(original.size(), converted.size()) << path;
    for (std::size_t k = 0; k < original.size(); ++k)
      EXPECT_EQ(converted[k], original[k]) << path << " " << k + 1;
  }
}

// Atoms and bonds as Open Babel reads them, in its CML output.
std::vector<std::string> OpenBabelDescriptions(const AnsiString& path) {
  const TProcessResult r = RunTool("obabel", {"-isdf", path, "-ocml"});
  EXPECT_EQ(r.ExitCode, 0) << r.Error;
  std::vector<std::string> result;
  const std::string& cml = r.Output;
  // The leading blank ties the match to a whole attribute name. For "order" the value starts 5 + 3
  // = 8 characters on, past the blank, the equals sign and the quote; an absent attribute gives an
  // empty string.
  auto attribute = [](const std::string& tag, const std::string& name) {
    const std::size_t at = tag.find(" " + name + "=\"");
    if (at == std::string::npos) return std::string();
    const std::size_t from = at + name.size() + 3;
    return tag.substr(from, tag.find('"', from) - from);
  };
  std::size_t pos = 0;
  while ((pos = cml.find("<molecule", pos)) != std::string::npos) {
    const std::size_t end = cml.find("</molecule>", pos);
    const std::string block = cml.substr(pos, end - pos);
    // Goes on from the closing tag, which the search for an opening molecule tag does not match.
    pos = end;
    std::ostringstream s;
    std::size_t t = 0;
    // The blank after the name keeps the atomArray tag out, and ++t below keeps the same atom from
    // being found again.
    while ((t = block.find("<atom ", t)) != std::string::npos) {
      const std::string tag = block.substr(t, block.find('>', t) - t);
      const std::string charge = attribute(tag, "formalCharge"), iso = attribute(tag, "isotope");
      s << attribute(tag, "elementType") << ':' << (charge.empty() ? "0" : charge) << ':'
        << (iso.empty() ? "0" : iso) << ' ';
      ++t;
    }
    s << ';';
    t = 0;
    while ((t = block.find("<bond ", t)) != std::string::npos) {
      const std::string tag = block.substr(t, block.find('>', t) - t);
      std::string atoms = attribute(tag, "atomRefs2");
      // "a7 a8" becomes "7 8", ready to be split at the blank.
      std::erase(atoms, 'a');
      const std::size_t blank = atoms.find(' ');
      s << ' ' << PairText(std::stoi(atoms.substr(0, blank)), std::stoi(atoms.substr(blank + 1))) << ':'
        << attribute(tag, "order");
      ++t;
    }
    result.push_back(s.str());
  }
  return result;
}

// Like Describe, but with element symbols, because CML names the element in elementType.
std::string DescribeForOpenBabel(const TSimpleMolecule& m) {
  std::ostringstream s;
  for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) {
    const TSingleAtom a = m.FAtom->Data(i);
    s << TAtomArray::SymbolOfAtom(a.NA) << ':' << int(a.NC) << ':' << MassNumber(a) << ' ';
  }
  s << ';';
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b)
    s << ' ' << Pair(m, b) << ':' << BondOrder(m.FBond->TB(b));
  return s.str();
}

TEST(SdfCorpus, OpenBabelReadsWhatTheWritersWrite) {
  // A stub that reports success without calculating anything is registered while the writers run;
  // the empty set below takes it away again.
  RegisterDrawingServices({.CalculateAllIndeces = [](TSimpleMolecule&) { return true; }});
  MolfileScratch scratch;
  std::vector<std::unique_ptr<TSimpleMolecule>> mols;
  for (const char* path : kCorpus)
    for (auto& m : ReadSdFile(path)) mols.push_back(std::move(m));
  // Some isotopes and radicals as well: every 7th molecule gets a carbon-13.
  for (std::size_t k = 0; k < mols.size(); k += 7)
    for (uint32_t i = 1; i <= mols[k]->FAtom->NAtoms(); ++i)
      if (mols[k]->FAtom->NA(i) == 6) {
        // The offset of 1 shows up as 12 + 1 = 13 in both descriptions; break leaves the other
        // carbons alone.
        mols[k]->FAtom->SetIZ(i, 1);
        break;
      }
  TextFile f;
  AssignFile(f, scratch.Name("sdfsave.sdf"));
  Rewrite(f);
  AnsiString texts;
  for (auto& m : mols) {
    ASSERT_TRUE(SDFSave(*m, f, m->MoleculeName(), "", nullptr, 0, true));
    // SDFSave ends before "M  END", so the test adds it; the text from StructureToMolfile needs
    // the "$$$$" alone.
    Writeln(f, "M  END");
    Writeln(f, "$$$$");
    AnsiString text;
    StructureToMolfile(m.get(), nullptr, false, text);
    texts += text + "$$$$\r\n";
  }
  CloseFile(f);
  const AnsiString textsPath = scratch.Write("text.sdf", texts);
  RegisterDrawingServices({});

  for (const AnsiString& written : {scratch.Name("sdfsave.sdf"), textsPath}) {
    const std::vector<std::string> judged = OpenBabelDescriptions(written);
    ASSERT_EQ(judged.size(), mols.size()) << written;
    for (std::size_t k = 0; k < mols.size(); ++k) {
      std::string ours = DescribeForOpenBabel(*mols[k]);
      std::string theirs = judged[k];
      // Aromatic bonds come back in a Kekule form: only their presence is compared.
      EXPECT_EQ(ours.substr(0, ours.find(';')), theirs.substr(0, theirs.find(';')))
          << written << " " << k + 1;
      std::istringstream a(ours.substr(ours.find(';') + 1)), b(theirs.substr(theirs.find(';') + 1));
      std::string x, y;
      // Bonds are compared in the order written, and a surplus on either side fails.
      while (a >> x) {
        ASSERT_TRUE(b >> y) << written << " " << k + 1;
        // For an aromatic or unknown order the last digit goes on both sides: "3-4:4" and "3-4:2"
        // both become "3-4:".
        if (x.back() == '4' || x.back() == '0') x.pop_back(), y.pop_back();
        EXPECT_EQ(x, y) << written << " " << k + 1;
      }
      EXPECT_FALSE(b >> y) << written << " " << k + 1;
    }
  }
}

}  // namespace
