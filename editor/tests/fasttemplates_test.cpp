// The fast-template store on files in a folder of the test's own: golden bytes of two entries,
// damaged stores (a cut tail is cut off, anything else is kept byte for byte), adding after a
// failed start, deleting (also when the rewrite fails) and loading a template scaled.
#include "editor/fasttemplates.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/tests/golden.h"
#include "molecule/simplemolecule.h"
#include "molecule/tests/molbuilder.h"
#include "platform/rtl/files.h"

namespace {

// The low byte is the key's letter; the high byte holds the modifiers: 0x40 Ctrl, 0x20 Shift, 0x80
// Alt.
constexpr uint16_t CtrlE = 0x4045, CtrlShiftP = 0x6050, AltX = 0x8058;

// A new folder for one test, removed with all its contents when the object goes.
class TScratchFolder {
 public:
  TScratchFolder() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string. If it fails,
    // FPath stays empty and the destructor has nothing to remove.
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "zarn-ftempl-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) FPath = pattern;
  }
  ~TScratchFolder() {
    // With an error code, a file system error during the cleanup does not throw out of the
    // destructor.
    std::error_code ec;
    if (!FPath.empty()) std::filesystem::remove_all(FPath, ec);
  }
  std::string Name(const std::string& name) const { return FPath + "/" + name; }
  // Counts the direct entries of the folder; the delete tests use it to see that no second file
  // stays beside the store.
  size_t FileCount() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(FPath)) ++n;
    return n;
  }

 private:
  std::string FPath;
};

// Files of this process may not grow beyond Bytes while in scope.
class TFileSizeLimit {
 public:
  // The signal is ignored before the limit is lowered: a write beyond the limit then fails with an
  // error instead of ending the test process.
  explicit TFileSizeLimit(rlim_t Bytes) : FHandler(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &FOld);
    rlimit small = FOld;
    // Only the soft limit is lowered. The hard limit stays, which is what allows the destructor to
    // raise the soft one again.
    small.rlim_cur = Bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FHandler);
  }

 private:
  rlimit FOld{};
  void (*FHandler)(int);
};

void Ethanol(TSimpleMolecule& m) {
  Fill(m, {{6, 4, 0, 0}, {6, 4, 26, -15}, {8, 2, 52, 0}}, {{1, 2}, {2, 3}});
}
void Cyclopropane(TSimpleMolecule& m) {
  Fill(m, {{6, 4, 0, 0}, {6, 4, 30, 0}, {6, 4, 15, -26}}, {{1, 2}, {2, 3}, {3, 1}});
}
void Chloromethane(TSimpleMolecule& m) {
  Fill(m, {{6, 4, 0, 0}, {17, 1, 30, 0}}, {{1, 2}});
}

// One whole entry as the store holds it.
std::string Entry(uint16_t HotKey, uint16_t Atom, uint16_t Bond, void (*Make)(TSimpleMolecule&)) {
  TSimpleMolecule m;
  Make(m);
  std::vector<uint8_t> record;
  m.CreateMolecularRecord(record);
  std::string e;
  // The six header bytes, low byte first: Ctrl+E with atom 3 and bond 0 gives 45 40 03 00 00 00 in
  // hex. The molecule record follows directly.
  for (const uint16_t v : {HotKey, Atom, Bond}) {
    e.push_back(static_cast<char>(v & 0xFF));
    e.push_back(static_cast<char>(v >> 8));
  }
  return e + std::string(record.begin(), record.end());
}

// Whole entries from which the tests put store files together; the size of one is also the offset
// of what follows it. E1 and E3 name an atom and leave the bond 0, E2 names a bond and leaves the
// atom 0.
const std::string E1 = Entry(CtrlE, 3, 0, Ethanol);
const std::string E2 = Entry(CtrlShiftP, 0, 2, Cyclopropane);
const std::string E3 = Entry(AltX, 2, 0, Chloromethane);
// Two atoms, a bond from atom 1 to atom 9: whole, but no structure.
const std::string BondToAMissingAtom = std::string("\x41\x40\0\0\0\0", 6) +
                                       std::string("\x02\0\x01\0\0\0\0\0\0\0\0\0\0\0\0", 15) +
                                       std::string("\0\0\0\0\0\0\x06\0\0\0\0\0\0\x06", 14) +
                                       std::string("\x01\x24\x10\0", 4);  // single bond 1-9
// An atom count no record has; read as it stands it would run over the entries behind it.
const std::string HugeCounts = std::string("\x42\x40\0\0\0\0", 6) + std::string("\xff\xff\x10\0", 4);

// Entry numbers start at 1 but the returned vector at 0, so entries[1] is entry 2.
std::vector<TFastTemplate> Entries(const TVirtArray& index) {
  std::vector<TFastTemplate> list;
  for (uint32_t i = 1; i <= index.MaxIndex(); ++i) list.push_back(GetFastTemplate(index, i));
  return list;
}

// Every test gets its own folder, a store path in it and an empty index. The folder is declared
// before the path because the path is made from it. No store file exists until Store or an append
// writes one.
class FastTemplateStore : public testing::Test {
 protected:
  std::string Store(const std::string& content) {
    WriteFileBytes(file, content);
    return file;
  }
  std::string Content() const { return ReadFileBytes(file); }

  TScratchFolder folder;
  const std::string file = folder.Name("FTempl.tdb");
  std::unique_ptr<TVirtArray> index = NewFastTemplates();
};

TEST_F(FastTemplateStore, TwoAddedEntriesMatchTheGoldenBytesAndLoadBack) {
  TSimpleMolecule ethanol, cyclopropane;
  Ethanol(ethanol);
  Cyclopropane(cyclopropane);
  ASSERT_TRUE(AppendFastTemplate(*index, CtrlE, ethanol, 3, 0, file));
  ASSERT_TRUE(AppendFastTemplate(*index, CtrlShiftP, cyclopropane, 0, 2, file));
  // E1 and E2 come from the same record writer as the store, so comparing with them alone would
  // miss a change of the record format. The committed bytes catch it.
  ExpectGoldenBytes("ftempl_two.tdb", Content());
  EXPECT_EQ(Content(), E1 + E2);
  const auto added = Entries(*index);
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[1].Offset, E1.size());

  auto loaded = NewFastTemplates();
  LoadFastTemplates(loaded.get(), file);
  const auto entries = Entries(*loaded);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].HotKey, CtrlE);
  EXPECT_EQ(entries[0].AtomNo, 3);
  EXPECT_EQ(entries[0].Offset, 0u);
  EXPECT_EQ(entries[1].HotKey, CtrlShiftP);
  EXPECT_EQ(entries[1].BondNo, 2);
  EXPECT_EQ(entries[1].Offset, E1.size());
  // The result is an entry number from 1; 0 means that no entry has the key.
  EXPECT_EQ(FindFastTemplate(CtrlShiftP, loaded.get()), 2);
  EXPECT_EQ(FindFastTemplate(AltX, loaded.get()), 0);
}

struct TDamagedStore {
  const char* Name;
  std::string Content;
  size_t Entries;     // indexed
  std::string After;  // the file after loading
};

class FastTemplateDamagedStore : public FastTemplateStore,
                                 public testing::WithParamInterface<TDamagedStore> {};

// Loading may change the file as well as the index, so both are checked.
TEST_P(FastTemplateDamagedStore, LoadsTheEntriesBeforeTheDamage) {
  Store(GetParam().Content);
  LoadFastTemplates(index.get(), file);
  EXPECT_EQ(index->MaxIndex(), GetParam().Entries);
  EXPECT_EQ(Content(), GetParam().After);
}

// The first two cases end inside the last entry: 20 bytes reach into its record, 4 do not even
// fill the six-byte header. In the others the index stops at the unreadable entry, and whole
// entries behind it are not indexed but stay in the file.
INSTANTIATE_TEST_SUITE_P(
    Stores, FastTemplateDamagedStore,
    testing::Values(TDamagedStore{"LastRecordCutShortIsCutOff", E1 + E2 + E3.substr(0, 20), 2, E1 + E2},
                    TDamagedStore{"LastHeaderCutShortIsCutOff", E1 + E2 + E3.substr(0, 4), 2, E1 + E2},
                    TDamagedStore{"HugeCountsInTheMiddleKeepEveryByte", E1 + HugeCounts + E2, 1,
                                  E1 + HugeCounts + E2},
                    TDamagedStore{"ABondToAMissingAtomInTheMiddleKeepsEveryByte",
                                  E1 + BondToAMissingAtom + E2, 1, E1 + BondToAMissingAtom + E2},
                    TDamagedStore{"AnUnreadableFirstEntryKeepsEveryByte", BondToAMissingAtom + E1, 0,
                                  BondToAMissingAtom + E1}),
    [](const testing::TestParamInfo<TDamagedStore>& i) { return i.param.Name; });

// Loading must not create the missing file, and a null index is accepted by both loading and
// finding.
TEST_F(FastTemplateStore, AMissingStoreOrIndexLeavesNothing) {
  LoadFastTemplates(index.get(), file);
  EXPECT_EQ(index->MaxIndex(), 0u);
  EXPECT_FALSE(std::filesystem::exists(file));
  LoadFastTemplates(nullptr, file);
  EXPECT_EQ(FindFastTemplate(CtrlE, nullptr), 0);
}

// The index is empty here although the file is not. The new entry's offset must therefore come
// from the file's length; one worked out from the index would be 0 and point at the old bytes.
TEST_F(FastTemplateStore, AddingAfterAFailedStartAppendsBehindTheEarlierEntries) {
  const std::string before = BondToAMissingAtom + E1 + E2;
  Store(before);
  LoadFastTemplates(index.get(), file);
  ASSERT_EQ(index->MaxIndex(), 0u);
  TSimpleMolecule m;
  Chloromethane(m);
  ASSERT_TRUE(AppendFastTemplate(*index, AltX, m, 2, 0, file));
  EXPECT_EQ(Content(), before + E3);
  // The fourth entry in the file is number 1 in the index, since only readable or newly added
  // entries are counted.
  ASSERT_EQ(index->MaxIndex(), 1u);
  EXPECT_EQ(GetFastTemplate(*index, 1).Offset, before.size());
}

TEST_F(FastTemplateStore, AFailedAppendLeavesTheStoreAsItWas) {
  Store(E1 + E2);
  LoadFastTemplates(index.get(), file);
  TSimpleMolecule m;
  Chloromethane(m);
  {
    // Leaves room for eight bytes behind the old end, the header and two bytes of the record, so a
    // partly written entry has to be taken back.
    const TFileSizeLimit limit(E1.size() + E2.size() + 8);
    EXPECT_FALSE(AppendFastTemplate(*index, AltX, m, 2, 0, file));
  }
  EXPECT_EQ(Content(), E1 + E2);
  EXPECT_EQ(index->MaxIndex(), 2u);
}

TEST_F(FastTemplateStore, DeletingEntryTwoOfThreeMovesEntryThreeDown) {
  Store(E1 + E2 + E3);
  LoadFastTemplates(index.get(), file);
  ASSERT_EQ(index->MaxIndex(), 3u);
  // Taken before the delete, which changes the index. Entry 3 starts at E1 + E2 and must move down
  // by the size of E2.
  const uint32_t third = GetFastTemplate(*index, 3).Offset;
  ASSERT_TRUE(DeleteFastTemplate(*index, 2, file));
  EXPECT_EQ(Content(), E1 + E3);
  const auto entries = Entries(*index);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].HotKey, AltX);
  EXPECT_EQ(entries[1].Offset, third - E2.size());
  EXPECT_EQ(folder.FileCount(), 1u);
}

// The store remains as a file of length zero rather than being removed.
TEST_F(FastTemplateStore, DeletingTheOnlyEntryEmptiesTheFile) {
  Store(E1);
  LoadFastTemplates(index.get(), file);
  ASSERT_TRUE(DeleteFastTemplate(*index, 1, file));
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(Content(), "");
  EXPECT_EQ(index->MaxIndex(), 0u);
}

TEST_F(FastTemplateStore, ADeleteWhoseRewriteFailsLeavesTheStoreIntact) {
  Store(E1 + E2 + E3);
  LoadFastTemplates(index.get(), file);
  {
    // Without entry 3 the store still needs E1 + E2, more than the limit of E1 plus four bytes, so
    // the rewrite cannot finish.
    const TFileSizeLimit limit(E1.size() + 4);
    EXPECT_FALSE(DeleteFastTemplate(*index, 3, file));
  }
  EXPECT_EQ(Content(), E1 + E2 + E3);
  EXPECT_EQ(index->MaxIndex(), 3u);
  EXPECT_EQ(folder.FileCount(), 1u);  // no new file left behind
}

// The unreadable bytes lie between indexed entries 1 and 2. Deleting entry 1 must move them down
// together with entry 2, not just copy what the index knows.
TEST_F(FastTemplateStore, DeletingBeforeUnreadableBytesKeepsThem) {
  Store(E1 + BondToAMissingAtom);
  LoadFastTemplates(index.get(), file);
  TSimpleMolecule m;
  Chloromethane(m);
  ASSERT_TRUE(AppendFastTemplate(*index, AltX, m, 2, 0, file));
  ASSERT_TRUE(DeleteFastTemplate(*index, 1, file));
  EXPECT_EQ(Content(), BondToAMissingAtom + E3);
  EXPECT_EQ(GetFastTemplate(*index, 1).Offset, BondToAMissingAtom.size());
}

TEST_F(FastTemplateStore, ANewShortcutIsWrittenIntoTheEntry) {
  Store(E1 + E2);
  LoadFastTemplates(index.get(), file);
  ASSERT_TRUE(WriteFastTemplateKey(*index, 2, AltX, file));
  // Only the key changes: atom, bond and record equal those of a freshly made entry.
  EXPECT_EQ(Content(), E1 + Entry(AltX, 0, 2, Cyclopropane));
  EXPECT_EQ(GetFastTemplate(*index, 2).HotKey, AltX);
}

// A lone atom has no bond length to scale by, so its coordinates are multiplied by 30.
// ReadFastTemplate takes an entry number and gives the stored coordinates to compare with;
// LoadFastTemplate takes the key.
TEST_F(FastTemplateStore, ASingleAtomTemplateIsScaledByThirty) {
  Store(E1 + Entry(AltX, 1, 0, [](TSimpleMolecule& m) { Fill(m, {{8, 2, 0.5f, -0.25f}}, {}); }));
  LoadFastTemplates(index.get(), file);
  TSimpleMolecule stored, loaded;
  uint16_t atom = 0, bond = 0;
  ASSERT_TRUE(ReadFastTemplate(*index, 2, stored, atom, bond, file));
  ASSERT_TRUE(LoadFastTemplate(AltX, index.get(), &loaded, atom, bond, file));
  EXPECT_EQ(atom, 1);
  EXPECT_EQ(bond, 0);
  ASSERT_EQ(loaded.FAtom->NAtoms(), 1u);
  EXPECT_EQ(loaded.FAtom->NA(1), 8);
  EXPECT_FLOAT_EQ(loaded.FAtom->RX(1), 30 * stored.FAtom->RX(1));
  EXPECT_FLOAT_EQ(loaded.FAtom->RY(1), 30 * stored.FAtom->RY(1));
  // With a stored coordinate of 0 the comparison with 30 times its value would prove nothing.
  EXPECT_NE(stored.FAtom->RX(1), 0.0f);
}

TEST_F(FastTemplateStore, ATemplateIsScaledToBondsOfThirtyAndAnUnreadableEntryGivesWayToTheNext) {
  // Ctrl+E stands on entries 1 and 3, with a different key between them.
  Store(E1 + E2 + Entry(CtrlE, 1, 0, Chloromethane));
  LoadFastTemplates(index.get(), file);
  ASSERT_EQ(index->MaxIndex(), 3u);
  // Entry 1 is damaged after the index was made: the next entry under Ctrl+E is loaded.
  ASSERT_LT(BondToAMissingAtom.size(), E1.size());
  // Zero bytes fill the damaged entry up to the size of E1, so the offsets already in the index
  // still fit the entries behind it. Content() is read before the write empties the file.
  WriteFileBytes(file, BondToAMissingAtom + std::string(E1.size() - BondToAMissingAtom.size(), '\0') +
                           Content().substr(E1.size()));
  TSimpleMolecule m;
  uint16_t atom = 0, bond = 0;
  ASSERT_TRUE(LoadFastTemplate(CtrlE, index.get(), &m, atom, bond, file));
  EXPECT_EQ(m.FAtom->NAtoms(), 2u);
  // Chlorine as the second atom shows that entry 3 was loaded; in entry 1 it was carbon.
  EXPECT_EQ(m.FAtom->NA(2), 17);
  EXPECT_EQ(atom, 1);
  EXPECT_NEAR(m.AverageBondLength(), 30.0f, 1e-3f);
  EXPECT_FALSE(LoadFastTemplate(0x4046, index.get(), &m, atom, bond, file));
}

}  // namespace
