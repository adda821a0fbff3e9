// Building code files from real structures (the NCI sample of Debian's rdkit-data package) with
// atom-assigned values, the sphere codes of those structures against a committed fixture, and
// damaged files.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/tests/spheretestsupport.h"
#include "core/undef.h"
#include "drawing/editedmolecule.h"
#include "formats/sdfwrite.h"
#include "molecule/tests/sdfixture.h"
#include "platform/rtl/process.h"

namespace {

// Tests reopen, overwrite and damage files in this shared folder by name, so a name used twice
// would mix two tests.
const ScratchFolder& Scratch() {
  static const ScratchFolder folder;
  return folder;
}

// The sample is read once, on first use. Callers get const structures and copy them before
// changing anything.
const std::vector<std::unique_ptr<TSimpleMolecule>>& Sample() {
  static const auto molecules = LoadSdFixture("/usr/share/RDKit/Data/NCI/first_200.props.sdf");
  return molecules;
}

// Reads the first count sample structures, with a value on every atom (or on every bonded pair
// with atom count 2) made from the element and the neighbour count.
TGetStructure SampleReader(int count, int& next) {
  // The reader keeps a reference to next, which has to outlive it. Making a reader sets next to 0,
  // so a build that should start further on sets it after this call.
  next = 0;
  return [count, &next](TSimpleMolecule& m, std::vector<TAtomPropertyEntry>& entries, int32_t& nProp,
                        int32_t atomCount) {
    const TSimpleMolecule& source = *Sample()[static_cast<size_t>(next)];
    m.MoleculeCopy(&source);
    nProp = 0;
    if (atomCount == 1) {
      // The size of entries is the limit: atoms past it get no value, and nProp tells how many
      // entries were filled.
      for (uint32_t a = 1; a <= m.FAtom->NAtoms() && nProp < static_cast<int32_t>(entries.size()); ++a) {
        TAtomPropertyEntry& e = entries[static_cast<size_t>(nProp++)];
        e.Atoms[0] = static_cast<uint16_t>(a);
        // Every seventh atom gets the undefined value, so builds also meet missing data. The
        // others get multiples of 0.25, which a float holds exactly: a carbon with three
        // neighbours gives 6 + 0.75 = 6.75.
        e.Value = a % 7 == 0 ? UndefReal : static_cast<float>(m.FAtom->NA(a)) + 0.25f * m.FAtom->NB(a);
      }
    } else {
      for (uint32_t b = 1; b <= m.FBond->NBonds() && nProp < static_cast<int32_t>(entries.size()); ++b) {
        TAtomPropertyEntry& e = entries[static_cast<size_t>(nProp++)];
        e.Atoms[0] = m.FBond->AT(b, 1);
        e.Atoms[1] = m.FBond->AT(b, 2);
        e.Value = static_cast<float>(m.FBond->TB(b)) * 1.5f;
      }
    }
    ++next;
    // Returns how many structures are left, and 0 ends the build. With count 2 the calls return 1
    // and then 0. The count is looked at only after a structure was delivered, so it has to be at
    // least 1 and no more than the sample holds.
    return count - next;
  };
}

std::unique_ptr<TSpheresCodes> Build(const std::string& name, int32_t description, int maxSphere,
                                     int atomCount, int structures) {
  auto t = NewCodeFile(Scratch(), name, description, maxSphere, atomCount);
  int next = 0;
  TEditedMolecule em;
  int progressCalls = 0;
  // EXPECT is used because an ASSERT cannot return from a function that gives back a value. The
  // reader refers to the local next, which is fine as it is used only during this call.
  EXPECT_TRUE(t->CreateIndeces(SampleReader(structures, next), &em,
                               [&](TObject*, int32_t, int32_t, bool&) { ++progressCalls; }));
  EXPECT_EQ(next, structures);
  // The progress callback runs once more than there are structures.
  EXPECT_EQ(progressCalls, structures + 1);
  return t;
}

// The raw bytes of all records, so comparing two files this way covers links, addresses and values
// at once.
std::string Records(const TSpheresCodes& t) {
  return std::string(reinterpret_cast<const char*>(t.Memory()), t.MemSize());
}

TEST(BuildCodeFile, RealStructuresGiveTheSameFilesEveryTime) {
  ASSERT_GE(Sample().size(), 40u);
  auto first = Build("run1", sdValues | sdStructures, 4, 1, 40);
  auto second = Build("run2", sdValues | sdStructures, 4, 1, 40);
  EXPECT_GT(first->MaxIndex(), 300u);
  EXPECT_EQ(ScratchFolder::Read(Scratch().Name("run1.cdg")), ScratchFolder::Read(Scratch().Name("run2.cdg")));
  EXPECT_EQ(ScratchFolder::Read(Scratch().Name("run1.sdg")), ScratchFolder::Read(Scratch().Name("run2.sdg")));
  TSpheresCodes reopened(Scratch().Name("run1"), true);
  // Read back from disk, the records equal those still in memory, so the build had saved all of
  // them.
  EXPECT_EQ(Records(reopened), Records(*first));
  EXPECT_EQ(reopened.NumberFirst(), first->NumberFirst());
  // Every record has a fragment with its centre atom among its atoms.
  for (uint32_t i = 1; i <= reopened.MaxIndex(); ++i) {
    TSimpleMolecule fragment;
    uint16_t centre = 0;
    reopened.GetFragment(static_cast<int32_t>(i), fragment, centre);
    ASSERT_GT(fragment.FAtom->NAtoms(), 0u) << "record " << i;
    // The centre is a one-based atom number within the fragment, not within the structure it was
    // taken from.
    ASSERT_GE(centre, 1);
    ASSERT_LE(centre, fragment.FAtom->NAtoms());
  }
}

// Continuing a build in a file read back gives the records of one build over all structures.
TEST(BuildCodeFile, BuildingOnARereadFileAddsToIt) {
  auto whole = Build("whole", sdValues, 5, 1, 30);
  auto part = Build("part", sdValues, 5, 1, 15);
  TSpheresCodes reopened(Scratch().Name("part"), true);
  int next = 0;
  TEditedMolecule em;
  auto reader = SampleReader(30, next);
  // Set after SampleReader, which resets it to 0. The reader then delivers structures 16 to 30 and
  // returns 14 down to 0, so the two parts together cover the same 30 structures in the same order
  // as the single build.
  next = 15;
  ASSERT_TRUE(reopened.CreateIndeces(reader, &em, nullptr));
  EXPECT_EQ(Records(reopened), Records(*whole));
}

TEST(BuildCodeFile, PairsOfAtomsAndFilesWithoutValues) {
  // With an atom count of 2 the reader gives one value for each bonded pair instead of one for
  // each atom.
  auto pairs = Build("pairs", sdValues | sdTotalCharge, 6, 2, 20);
  EXPECT_GT(pairs->MaxIndex(), 100u);
  EXPECT_GT(pairs->GetData(1).Nobs, 0);
  auto plain = Build("plain", sdStructures, 3, 1, 10);
  EXPECT_GT(plain->MaxIndex(), 50u);
  EXPECT_FALSE(plain->hasValues());
  // One length byte, four characters of description and seven header bytes come before the
  // records. A record without values takes 14 bytes; with values it takes 34.
  EXPECT_EQ(ScratchFolder::Read(Scratch().Name("plain.cdg")).size(), 1 + 4 + 7 + 14 * plain->MaxIndex());
}

// The fragments, written as molfiles, read in RDKit with the atom counts we stored.
TEST(BuildCodeFile, FragmentsReadInRDKitWithTheirAtoms) {
  auto t = Build("rdkit", sdValues | sdStructures, 3, 1, 12);
  std::string sdf;
  std::vector<uint32_t> atoms;
  // Every third record is enough for the check; atoms keeps the counts in the order in which the
  // fragments are written.
  for (uint32_t i = 1; i <= t->MaxIndex(); i += 3) {
    TSimpleMolecule fragment;
    uint16_t centre = 0;
    t->GetFragment(static_cast<int32_t>(i), fragment, centre);
    AnsiString molfile;
    StructureToMolfile(&fragment, nullptr, true, molfile);
    sdf += molfile + "$$$$\r\n";
    atoms.push_back(fragment.FAtom->NAtoms());
  }
  const AnsiString file = Scratch().Write("fragments.sdf", sdf);
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  // RDKit must not change what it counts: removeHs=False keeps explicit hydrogens, and
  // sanitize=False accepts fragments whose valences look odd once they are cut out. With -c the
  // file path arrives as sys.argv[1].
  options.Arguments = {"-c",
                       "import sys\n"
                       "from rdkit import Chem, RDLogger\n"
                       "RDLogger.DisableLog('rdApp.*')\n"
                       "for m in Chem.SDMolSupplier(sys.argv[1], sanitize=False, removeHs=False):\n"
                       "    print(m.GetNumAtoms() if m else -1)\n",
                       file};
  options.CaptureOutput = true;
  const TProcessResult r = RunProcess(options);
  ASSERT_EQ(r.ExitCode, 0);
  std::istringstream judged(r.Output);
  for (size_t k = 0; k < atoms.size(); ++k) {
    int count = 0;
    ASSERT_TRUE(judged >> count);
    // An unreadable fragment prints -1, which becomes 4294967295 here and cannot match, and it
    // still takes a line, so later counts stay beside their own fragments.
    EXPECT_EQ(static_cast<uint32_t>(count), atoms[k]) << "fragment " << k;
  }
}

// A code file that cannot be written leaves the previous one and reports the failure.
TEST(BuildCodeFile, AFailedWriteKeepsThePreviousFile) {
  auto t = Build("kept", sdValues, 4, 1, 1);
  const std::string before = ScratchFolder::Read(Scratch().Name("kept.cdg"));
  // The first file has to be well below the 4096-byte limit set later, and the second build well
  // above it, so that only the second write can fail.
  ASSERT_LT(before.size(), 2000u);
  int next = 0;
  TEditedMolecule em;
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process when a write passes the size limit. Ignored, it lets the
  // write fail with an error that the code can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool built = t->CreateIndeces(SampleReader(20, next), &em, nullptr);
  // Limit and handler are put back before any result is checked, so neither a failed check nor a
  // later test runs under them.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(built);
  // Shows that the records really outgrew the limit, so the refusal came from the write and not
  // from a build that added nothing.
  EXPECT_GT(t->MemSize(), 4096u);
  EXPECT_EQ(ScratchFolder::Read(Scratch().Name("kept.cdg")), before);
}

TEST(BuildCodeFile, DamagedFilesGiveErrorsNotCrashes) {
  auto t = Build("damaged", sdValues | sdStructures, 3, 1, 5);
  // Both files are read into strings now, because the last part of the test builds into the same
  // files again.
  const std::string codes = ScratchFolder::Read(Scratch().Name("damaged.cdg"));
  const std::string fragments = ScratchFolder::Read(Scratch().Name("damaged.sdg"));
  // Truncated code files.
  for (size_t cut = 0; cut < codes.size(); cut += 7) {
    const AnsiString name = Scratch().Write("cut.cdg", codes.substr(0, cut));
    try {
      TSpheresCodes read(name, true);
      // A cut file may open only if it ends after a whole record: 12 bytes of header plus a
      // multiple of 34. In steps of 7 the first such cut is 182 = 12 + 5 * 34. Every other length
      // has to raise.
      EXPECT_TRUE(cut >= 12 && (cut - 12) % 34 == 0) << cut;
    } catch (const Exception&) {
    }
  }
  // Truncated and scrambled structure files, and records pointing anywhere.
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    // The length runs from 0 to the full size, both included, so an empty and an uncut fragment
    // file are possible. Odd rounds also replace about one byte in 13.
    std::string damaged = fragments.substr(0, random() % (fragments.size() + 1));
    if (round % 2)
      for (char& c : damaged)
        if (random() % 13 == 0) c = static_cast<char>(random());
    Scratch().Write("scrambled.cdg", codes);
    Scratch().Write("scrambled.sdg", damaged);
    TSpheresCodes read(Scratch().Name("scrambled"), true);
    // Every third round also sends record 1 to a random address, negative ones included.
    if (round % 3 == 0) read.SetAddress(1, static_cast<int32_t>(random()));
    for (uint32_t i = 1; i <= read.MaxIndex(); ++i) {
      TSimpleMolecule m;
      uint16_t centre = 0;
      // Nothing is expected of the result: the loop passes when each call returns without an
      // exception or a crash.
      read.GetFragment(static_cast<int32_t>(i), m, centre);
    }
  }
  // Links that point anywhere: building goes on one record at a time, and reading stays inside.
  TSpheresCodes links(Scratch().Name("damaged"), true);
  for (uint32_t i = 1; i <= links.MaxIndex(); i += 2) {
    TCodeRecord r;
    links.GetRecord(i, r);
    // Every other record gets a random link and a random 16-bit count, so intact and broken links
    // stand side by side.
    r.AddrNext = static_cast<int32_t>(random());
    r.NumObsNext = static_cast<uint16_t>(random());
    links.SetRecord(i, r);
  }
  int next = 0;
  TEditedMolecule em;
  EXPECT_TRUE(links.CreateIndeces(SampleReader(3, next), &em, nullptr));
}

// The sphere codes of real structures, held in a committed fixture so that every stored code stays
// as it is. ZARN_WRITE_SPHERE_FIXTURE=1 writes the fixture anew from the current code.
TEST(SphereCodeFixture, RealStructuresKeepTheirCodes) {
  std::string text;
  // Two sphere limits and two flag settings over 36 structures give 144 lines. Their order is part
  // of the fixture, so changing these loops means writing it anew.
  for (int maxSphere : {3, 6})
    for (int32_t flags : {0, sdTotalCharge}) {
      auto t = NewCodeFile(Scratch(), "fixture" + std::to_string(maxSphere) + std::to_string(flags),
                           sdValues | flags, maxSphere, 1);
      for (size_t k = 0; k < 36; ++k) {
        const TSimpleMolecule& m = *Sample()[k];
        TInt32List list, result;
        // Each atom is a group of its own, so a structure of 10 atoms gives 40 codes at maximal
        // sphere 3 and 70 at 6.
        for (uint32_t a = 1; a <= m.FAtom->NAtoms(); ++a) list.Add(static_cast<int32_t>(a));
        t->ReturnCodesForStructure(&m, &list, &result);
        text += "sphere " + std::to_string(maxSphere) + (flags ? " total-charge" : "") + " structure " +
                std::to_string(k + 1) + ":";
        for (int32_t i = 0; i < result.Count(); ++i) {
          char hex[16];
          std::snprintf(hex, sizeof hex, " %08x", static_cast<uint32_t>(result.getAsLongint(i)));
          text += hex;
        }
        text += "\n";
      }
    }
  const std::string fixture = std::string(ZARN_TEST_DATA_DIR) + "/spherecodes.txt";
  // The temporary stream closes at the end of this statement, so the read below sees the complete
  // file. In such a run the text is compared with itself and the test passes.
  if (std::getenv("ZARN_WRITE_SPHERE_FIXTURE")) std::ofstream(fixture, std::ios::binary) << text;
  const std::string expected = ScratchFolder::Read(fixture);
  ASSERT_FALSE(expected.empty()) << fixture;
  std::istringstream want(expected), got(text);
  std::string a, b;
  int line = 0;
  while (std::getline(want, a)) {
    ++line;
    ASSERT_TRUE(std::getline(got, b));
    EXPECT_EQ(b, a) << "line " << line;
  }
  // The loop follows the fixture's lines, so extra lines in the new text would go unnoticed
  // without this check.
  EXPECT_FALSE(std::getline(got, b));
}

}  // namespace
