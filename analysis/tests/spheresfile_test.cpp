// Code files: the header, reading and writing, copies, and the record accessors.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/tests/spheretestsupport.h"
#include "core/undef.h"
#include "drawing/editedmolecule.h"
#include "platform/rtl/pascalfile.h"

namespace {

// Made on first use and shared by all tests here, which keep apart by using different file names.
const ScratchFolder& Scratch() {
  static const ScratchFolder folder;
  return folder;
}

// Appending byte by byte keeps zeros, at which a string made from a plain C literal would end.
// Values above 127, such as 0x80, keep their bit pattern.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// Header is the seven bytes that follow the description: the atom count first, then the flags, and
// the maximal sphere as the fifth byte. It holds the values after limiting, which may differ from
// Sphere, AtomCount and Description above.
struct TPrepareCase {
  const char* Name;
  int32_t Description;
  int Sphere, AtomCount;
  std::string Header;  // the whole file after the description "ab"
  bool StructureFile;
};

class PrepareFile : public ::testing::TestWithParam<TPrepareCase> {};

TEST_P(PrepareFile, WritesTheHeaderWithinTheLimits) {
  const TPrepareCase& c = GetParam();
  const AnsiString name = Scratch().Name(std::string("prepare-") + c.Name);
  ASSERT_TRUE(TSpheresCodes::PrepareFile(name, "ab", c.Description, static_cast<uint8_t>(c.Sphere),
                                         static_cast<uint8_t>(c.AtomCount)));
  // The description is stored as a length byte followed by its characters. The whole file is
  // compared, so a byte after the header would fail the test.
  EXPECT_EQ(ScratchFolder::Read(name + ".cdg"), Bytes({2, 'a', 'b'}) + c.Header);
  EXPECT_EQ(std::filesystem::exists(name + ".sdg"), c.StructureFile);
}

// The flags are stored as adjusted. Three atoms with values, structures and isotopes ask for 4 + 1
// + 8 = 13, but the structure flag is dropped, which leaves 0x0C and no .sdg file. Without values
// an atom count of 2 becomes 1. Sphere limits of 0 and 12 are stored as 1 and 10.
INSTANTIATE_TEST_SUITE_P(Cases, PrepareFile,
                         ::testing::Values(TPrepareCase{"ValuesAndStructures", sdValues | sdStructures, 3, 1,
                                                        Bytes({1, 5, 0, 0, 3, 0, 0}), true},
                                           TPrepareCase{"SphereZeroBecomesOne", sdValues, 0, 1,
                                                        Bytes({1, 4, 0, 0, 1, 0, 0}), false},
                                           TPrepareCase{"SphereTwelveBecomesTen", sdValues | sdTotalCharge,
                                                        12, 1, Bytes({1, 0x14, 0, 0, 10, 0, 0}), false},
                                           TPrepareCase{"ThreeAtomsHaveNoStructures",
                                                        sdValues | sdStructures | sdIsotopes, 6, 3,
                                                        Bytes({3, 0x0C, 0, 0, 6, 0, 0}), false},
                                           TPrepareCase{"NoValuesMeansOneAtom", sdStructures, 4, 2,
                                                        Bytes({1, 1, 0, 0, 4, 0, 0}), true}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST(PrepareFileName, TakesTheDefaultExtensionOnlyWithoutOne) {
  // The folder name has a dot itself, so the test also shows that only the last part of the path
  // is searched for an extension.
  const AnsiString folder = Scratch().Name("names.d");
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(TSpheresCodes::PrepareFile(folder + "/plain", "", sdValues, 3, 1));
  EXPECT_TRUE(std::filesystem::exists(folder + "/plain.cdg"));
  ASSERT_TRUE(TSpheresCodes::PrepareFile(folder + "/shifts.nmr", "", sdValues | sdStructures, 3, 1));
  EXPECT_TRUE(std::filesystem::exists(folder + "/shifts.nmr"));
  // The code file keeps the extension it was given, while the structure file takes .sdg in its
  // place.
  EXPECT_TRUE(std::filesystem::exists(folder + "/shifts.sdg"));
  EXPECT_FALSE(TSpheresCodes::PrepareFile("", "", sdValues, 3, 1));
}

// Five records of 34 bytes (values and structures) behind a 40-character description.
std::unique_ptr<TSpheresCodes> FiveRecords(const std::string& name) {
  const AnsiString file = Scratch().Name(name);
  EXPECT_TRUE(TSpheresCodes::PrepareFile(file, std::string(40, 'd'), sdValues | sdStructures, 5, 1));
  auto t = std::make_unique<TSpheresCodes>(file, true);
  // Expanding is switched on for the one AnalizeCode call that adds the records and off again
  // before saving.
  t->SetExpandEnabled(true);
  TEditedMolecule em;
  TListar spheres(1);
  // A path of five codes becomes a chain of five records, one per sphere: record 1 holds code 11
  // and points to record 2, and record 5 holds code 15 and has no child.
  const int32_t path[] = {11, 12, 13, 14, 15};
  t->AnalizeCode(2.5f, 5, path, em, nullptr, spheres, 1);
  t->SetExpandEnabled(false);
  EXPECT_TRUE(t->SaveModified());
  return t;
}

TEST(CodeFile, RecordsFollowTheHeader) {
  auto t = FiveRecords("five");
  // 1 length byte + 40 characters + 7 header bytes = 48, and 48 + 5 * 34 = 218.
  EXPECT_EQ(std::filesystem::file_size(Scratch().Name("five.cdg")), 218u);
  TSpheresCodes read(Scratch().Name("five.cdg"), true);
  EXPECT_EQ(read.MaxIndex(), 5u);
  EXPECT_EQ(read.textDescription(), std::string(40, 'd'));
  EXPECT_EQ(read.MaxSphere(), 5);
  EXPECT_TRUE(read.hasStructure());
  EXPECT_TRUE(read.hasValues());
  EXPECT_EQ(read.NumberFirst(), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(read.Memory()), read.MemSize()),
            std::string(reinterpret_cast<char*>(t->Memory()), t->MemSize()));
  // Record 1 byte for byte: code 11, first child 2, one child, no fragment, 2.5 once.
  EXPECT_EQ(ScratchFolder::Read(Scratch().Name("five.cdg")).substr(48, 34),
            Bytes({11,   0, 0, 0, 2, 0, 0, 0,    1,    0, 0x01, 0,    0,    0x80, 0, 0, 0x20,
                   0x40, 0, 0, 0, 0, 0, 0, 0x20, 0x40, 0, 0,    0x20, 0x40, 1,    0, 0, 0}));
}

TEST(CodeFile, ShorterDescriptionEndsTheFileAfterTheLastRecord) {
  auto t = FiveRecords("shorter");
  t->SettextDescription("short");
  ASSERT_TRUE(t->SaveModified());
  // The header shrinks from 48 to 13 bytes, so the file shrinks from 218 to 183. If the 35 old
  // bytes stayed at the end, the file would no longer hold whole records and could not be opened
  // again.
  EXPECT_EQ(std::filesystem::file_size(Scratch().Name("shorter.cdg")), 1u + 5 + 7 + 5 * 34);
  TSpheresCodes read(Scratch().Name("shorter"), true);
  EXPECT_EQ(read.MaxIndex(), 5u);
  EXPECT_EQ(read.textDescription(), "short");
}

TEST(CodeFile, BadSizesRaise) {
  auto t = FiveRecords("bad");
  const std::string good = ScratchFolder::Read(Scratch().Name("bad.cdg"));
  // The cuts fall in different places: 217 bytes lack the end of the last record, 47 the last
  // header byte, 20 end inside the description, and 0 is an empty file, for which only the
  // exception type is checked.
  for (size_t cut : {good.size() - 1, size_t{47}, size_t{20}, size_t{0}}) {
    const AnsiString name = Scratch().Write("cut" + std::to_string(cut) + ".cdg", good.substr(0, cut));
    if (cut == 0) {
      EXPECT_THROW(TSpheresCodes(name, true), Exception);
      continue;
    }
    try {
      TSpheresCodes read(name, true);
      ADD_FAILURE() << "no error for " << cut << " bytes";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Bad filesize: " + name);
    }
  }
  // One byte too many is refused as well: the rest after the header must be an exact multiple of
  // the record size.
  const AnsiString longer = Scratch().Write("longer.cdg", good + "x");
  EXPECT_THROW(TSpheresCodes(longer, true), Exception);
}

// A header that building never writes opens within the limits it uses.
TEST(CodeFile, HeadersOutsideTheLimitsAreClamped) {
  // The first byte is an empty description, the second the atom count and the sixth the maximal
  // sphere. Zeros are raised to 1.
  const AnsiString zero = Scratch().Write("zero.cdg", Bytes({0, 0, 4, 0, 0, 0, 0, 0}));
  TSpheresCodes a(zero, true);
  EXPECT_EQ(a.MaxSphere(), 1);
  EXPECT_EQ(a.atomCount(), 1);
  // An atom count of 9 comes down to 4 and a sphere of 200 to 10. The sphere byte has to be taken
  // as unsigned: as a signed byte 200 would be -56 and end up at the lower limit.
  const AnsiString big = Scratch().Write("big.cdg", Bytes({0, 9, 4, 0, 0, 200, 0, 0}));
  TSpheresCodes b(big, true);
  EXPECT_EQ(b.MaxSphere(), 10);
  EXPECT_EQ(b.atomCount(), 4);
  // A file that does not exist raises nothing. It opens without records, with maximal sphere 3 and
  // groups of one atom.
  TSpheresCodes missing(Scratch().Name("missing"), true);
  EXPECT_EQ(missing.MaxIndex(), 0u);
  EXPECT_EQ(missing.MaxSphere(), 3);
  EXPECT_EQ(missing.atomCount(), 1);
}

TEST(CodeFile, AccessorsOutsideTheRecordsGiveUndefinedValues) {
  auto t = FiveRecords("outside");
  // Records are numbered from 1 to 5, so 0 and 6 are the nearest numbers outside on either side.
  for (uint32_t i : {0u, 6u}) {
    const TValueRecord v = t->GetData(i);
    EXPECT_EQ(v.Middle, UndefReal);
    EXPECT_EQ(v.Disp, UndefReal);
    EXPECT_EQ(v.MinValue, UndefReal);
    EXPECT_EQ(v.MaxValue, UndefReal);
    EXPECT_EQ(v.Nobs, UndefInteger);
    EXPECT_EQ(t->GetAddress(i), UndefInteger);
  }
  EXPECT_EQ(t->GetData(1).Middle, 2.5f);
  // No fragment was written: the molecule stays empty and the label as it was.
  auto m = MakeMolecule({{6}}, {});
  uint16_t label = 77;
  // The molecule comes in with one carbon to show that the call empties it even when the record
  // has no fragment.
  t->GetFragment(1, *m, label);
  EXPECT_EQ(m->FAtom->NAtoms(), 0u);
  EXPECT_EQ(label, 77);
}

TEST(CodeFile, TextDumpListsTheRecords) {
  auto t = FiveRecords("dump");
  AnsiString text;
  TextFile f;
  AssignText(f, &text);
  Rewrite(f);
  t->SaveAsText(f, true);
  // The file writes into the string text, so it is closed before the string is looked at.
  CloseFile(f);
  // The two counting lines take 19 and 10 characters, line ends included, which leaves 11 for "11
  // 2 1 2.50": code, first child, number of children and mean.
  EXPECT_EQ(text.substr(0, 40), "NFirstFragments=1\r\nNTotal=5\r\n11 2 1 2.50");
  // The last record of the chain shows -1 for a missing child and 0 children, then mean,
  // dispersion, minimum, maximum and number of observations.
  EXPECT_NE(text.find("15 -1 0 2.50 0.00 2.50 2.50 1\r\n"), AnsiString::npos);
}

TEST(CodeFile, CloneCopiesToAnotherFileOnly) {
  const AnsiString folder = Scratch().Name("clone.d");
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(TSpheresCodes::PrepareFile(folder + "/Tree", "copy me", sdValues | sdStructures, 3, 1));
  TSpheresCodes t(folder + "/Tree.cdg", true);
  std::filesystem::create_symlink(folder + "/Tree.cdg", folder + "/link.cdg");
  const std::string cwd = std::filesystem::current_path();
  // The working directory belongs to the whole process. The check before its restoration is an
  // EXPECT, so a failure there cannot leave later tests in this folder.
  std::filesystem::current_path(folder.c_str());
  EXPECT_EQ(t.Clone("./Tree.cdg"), nullptr);
  std::filesystem::current_path(cwd);
  // The same file is recognised through a link, and in the next check through a path with ".." and
  // without an extension. Comparing the names as text would miss both and let the copy overwrite
  // its source.
  EXPECT_EQ(t.Clone(folder + "/link.cdg"), nullptr);
  EXPECT_EQ(t.Clone(folder + "/../clone.d/Tree"), nullptr);
  // Differs from Tree.cdg only in case, which on a case-sensitive file system is another file, so
  // the copy has to go ahead and bring its .sdg file along.
  auto copy = t.Clone(folder + "/tree.cdg");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->textDescription(), "copy me");
  EXPECT_TRUE(std::filesystem::exists(folder + "/tree.sdg"));
  // A target that cannot be created gives a null result, not an exception.
  EXPECT_EQ(t.Clone(folder + "/no/such/folder/x.cdg"), nullptr);
}

}  // namespace
