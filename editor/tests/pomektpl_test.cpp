// The predefined template file as the build writes it: a plain sequence of molecule records whose
// first record holds the rings of the short ring buttons, every fragment sound, readable by RDKit
// and drawn without clashes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "drawing/layoutclashes.h"
#include "formats/sdfwrite.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/process.h"
#include "platform/rtl/streams.h"

namespace {

const ScratchFolder& Scratch() {
  static const ScratchFolder folder;
  return folder;
}

struct TRecords {
  std::vector<std::unique_ptr<TSimpleMolecule>> Molecules;
  int64_t Bytes = 0;  // taken by the records read
};

TRecords ReadRecords() {
  TRecords r;
  const int f = FileOpen(ZARN_POMEK_TPL, fmOpenRead | fmShareDenyNone);
  EXPECT_GE(f, 0) << ZARN_POMEK_TPL;
  if (f < 0) return r;
  for (;;) {
    auto m = std::make_unique<TSimpleMolecule>();
    const int n = m->LoadFromShareFile(f, true, true);
    if (n <= 0) break;
    r.Bytes += n;
    r.Molecules.push_back(std::move(m));
  }
  FileClose(f);
  return r;
}

// The connected fragments of a molecule, in the order of their lowest atoms.
std::vector<std::unique_ptr<TSimpleMolecule>> Fragments(const TSimpleMolecule& m) {
  std::vector<std::unique_ptr<TSimpleMolecule>> list;
  std::vector<bool> seen(m.FAtom->NAtoms() + 1, false);
  for (uint32_t a = 1; a <= m.FAtom->NAtoms(); ++a) {
    if (seen[a]) continue;
    TListar numbers(m.ListarSize());
    auto f = m.ExtractFragment(static_cast<uint16_t>(a), &numbers);
    for (uint32_t b = 1; b <= m.FAtom->NAtoms(); ++b) seen[b] = seen[b] || numbers.GetData(b) != 0;
    list.push_back(std::move(f));
  }
  return list;
}

// Atoms closer than half the mean bond length, or bonds that cross.
int Clashes(const TSimpleMolecule& m) {
  return CountLayoutClashes(m, false, m.FBond->NBonds() > 0 ? m.AverageBondLength() / 4 : 0.25f);
}

TEST(PomekTpl, ReadsRecordAfterRecordToItsEnd) {
  const TRecords r = ReadRecords();
  ASSERT_EQ(r.Molecules.size(), 6u);
  EXPECT_EQ(r.Bytes, GetFileSize(ZARN_POMEK_TPL));
  for (const auto& m : r.Molecules) EXPECT_GT(m->FAtom->NAtoms(), 0u);
  // The amino-acid record holds the highest atom number the dialog names.
  EXPECT_GE(r.Molecules[5]->FAtom->NAtoms(), 196u);
  EXPECT_EQ(Fragments(*r.Molecules[5]).size(), 20u);
}

struct TShortRing {
  const char* name;
  uint16_t number;  // the atom and the bond the editor attaches at
  uint32_t size;
  int doubleBonds;
};

class PomekTplShortRings : public testing::TestWithParam<TShortRing> {};

TEST_P(PomekTplShortRings, AtomAndBondLieInTheirRing) {
  const TShortRing& p = GetParam();
  const TRecords r = ReadRecords();
  ASSERT_FALSE(r.Molecules.empty());
  const TSimpleMolecule& m = *r.Molecules[0];
  TListar numbers(m.ListarSize());
  const auto ring = m.ExtractFragment(p.number, &numbers);
  ASSERT_TRUE(ring);
  EXPECT_EQ(ring->FAtom->NAtoms(), p.size);
  EXPECT_EQ(ring->FBond->NBonds(), p.size);  // a single ring
  int doubles = 0;
  for (uint32_t b = 1; b <= ring->FBond->NBonds(); ++b) doubles += ring->FBond->TB(b) == btDouble;
  EXPECT_EQ(doubles, p.doubleBonds);
  ASSERT_LE(p.number, m.FBond->NBonds());
  EXPECT_NE(numbers.GetData(m.FBond->AT(p.number, 1)), 0);
  EXPECT_NE(numbers.GetData(m.FBond->AT(p.number, 2)), 0);
}

INSTANTIATE_TEST_SUITE_P(Record1, PomekTplShortRings,
                         testing::Values(TShortRing{"Cyclobutane", 18, 4, 0},
                                         TShortRing{"Cyclopentane", 13, 5, 0},
                                         TShortRing{"Cyclohexane", 7, 6, 0}, TShortRing{"Benzene", 1, 6, 3}),
                         [](const testing::TestParamInfo<TShortRing>& i) {
                           return std::string(i.param.name);
                         });

TEST(PomekTpl, EveryFragmentIsSoundReadableByRDKitAndDrawnWithoutClashes) {
  TRecords r = ReadRecords();
  ASSERT_EQ(r.Molecules.size(), 6u);
  // Every fragment as a record of an SD file, written by the program's SD writer.
  const AnsiString file = Scratch().Name("fragments.sdf");
  TextFile out;
  AssignFile(out, file);
  Rewrite(out);
  std::vector<std::string> names;
  std::vector<uint32_t> atoms;
  for (size_t k = 0; k < r.Molecules.size(); ++k) {
    // Fragments lie apart from each other too.
    EXPECT_EQ(Clashes(*r.Molecules[k]), 0) << "record " << k + 1;
    auto list = Fragments(*r.Molecules[k]);
    for (size_t f = 0; f < list.size(); ++f) {
      const std::string name = "record " + std::to_string(k + 1) + " fragment " + std::to_string(f + 1);
      TSimpleMolecule& frag = *list[f];
      EXPECT_EQ(Clashes(frag), 0) << name;
      EXPECT_TRUE(CheckStructure(frag)) << name;
      ASSERT_TRUE(SDFSave(frag, out, name, "", nullptr, 0, true)) << name;
      Writeln(out, "M  END");
      Writeln(out, "$$$$");
      names.push_back(name);
      atoms.push_back(frag.FAtom->NAtoms());
    }
  }
  CloseFile(out);
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {"-c",
                       "import sys\n"
                       "from rdkit import Chem\n"
                       "for m in Chem.SDMolSupplier(sys.argv[1], removeHs=False):\n"
                       "    if m is None:\n"
                       "        print('error -')\n"
                       "        continue\n"
                       "    cip = Chem.FindMolChiralCenters(m, useLegacyImplementation=False)\n"
                       "    print(m.GetNumAtoms(), ''.join(c for _, c in cip) or '-')\n",
                       file};
  options.CaptureOutput = true;
  const TProcessResult judged = RunProcess(options);
  // DeleteFile(file);
  ASSERT_EQ(judged.ExitCode, 0);
  std::istringstream lines(judged.Output);
  std::map<std::string, std::string> labels;
  for (size_t i = 0; i < names.size(); ++i) {
    std::string count, cip;
    ASSERT_TRUE(lines >> count >> cip) << names[i];
    EXPECT_EQ(count, std::to_string(atoms[i])) << names[i];
    labels[names[i]] = cip;
  }
  // The wedged rings: trans pairs of centres have like descriptors (R,R or S,S), cis pairs unlike.
  for (const auto& [name, trans] : std::map<std::string, bool>{{"record 2 fragment 3", true},
                                                               {"record 2 fragment 4", false},
                                                               {"record 2 fragment 5", true},
                                                               {"record 2 fragment 6", false}}) {
    const std::string& cip = labels[name];
    ASSERT_EQ(cip.size(), 2u) << name;
    EXPECT_EQ(cip[0] == cip[1], trans) << name << ": " << cip;
  }
}

}  // namespace
