// The one-pass build of a database's address cache and index: the files it writes, its progress and
// cancel, and the open that then reads the cache instead of the records.
#include "recordsets/addresscachebuild.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/engineservices.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"

namespace {

namespace fs = std::filesystem;

class AddressCacheBuildTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterPrintFormStore([] { return std::make_unique<TNamedForms>(); });
    for (int32_t f : {kNameField, kCountField}) d.db.FDBContent->GetItem(f)->TypeFlag |= tfIndex;
    d.db.FDBContent->GetItem(kCountField)->TypeFlag |= tfAutoIncrement;
    d.db.FDBFormContent = std::make_unique<TFullFormContent>();
    d.db.FDBTableContent = std::make_unique<TFullTableContent>();
    d.db.FDBPrintFormContent = std::make_unique<TNamedForms>();
    d.db.FCreateDate = 46000.5;
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
    fs::remove(d.db.BaseName() + "_1.dbp");  // the main table only
  }
  void TearDown() override {
    SetBuildAddressCacheHook(nullptr);
    SetReopenDatabaseHook(nullptr);
    RegisterPrintFormStore(nullptr);
  }

  std::string Base() const { return d.db.BaseName(); }
  std::unique_ptr<TDBManager> Open() {
    return std::make_unique<TDBManager>(nullptr, nullptr, Base(), nullptr, "", false, false);
  }
  // The file entries of the cache: N, then per file A, 4 and the addresses, as numbers.
  std::vector<int32_t> Entries() const {
    const std::string bytes = ReadBytes(Base() + ".adb");
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x43\xA7\x1B\x2B", 4));
    size_t at = 12;
    int32_t values = 0;
    std::memcpy(&values, &bytes[at], 4);
    at += 4;
    for (int32_t i = 0; i < values; ++i) at += 5 + static_cast<uint8_t>(bytes[at + 4]);
    std::vector<int32_t> entries((bytes.size() - at) / 4);
    std::memcpy(entries.data(), &bytes[at], entries.size() * 4);
    return entries;
  }
  // The entry of one data file as the cache holds it: A, the item size, the addresses.
  static std::vector<int32_t> Entry(const std::vector<int32_t>& Addresses) {
    std::vector<int32_t> entry{static_cast<int32_t>(Addresses.size()), 4};
    entry.insert(entry.end(), Addresses.begin(), Addresses.end());
    return entry;
  }

  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TTestDatabase d;
};

// Data files .000, .001 and .003: the pass reads the first two (N = 2) and reports after each number
// probed, the missing .002 included.
TEST_F(AddressCacheBuildTest, BuildsTheConsecutiveDataFilesAndReportsEachProbe) {
  const auto file0 = d.WriteFile(0, 0, 1, 3), file1 = d.WriteFile(0, 1, 4, 2);
  d.WriteFile(0, 3, 6, 1);
  std::vector<std::pair<int32_t, int32_t>> calls;
  const double before = Now();
  EXPECT_TRUE(WriteAllIndexFile(Base(), [&](TObject* Sender, int32_t Total, int32_t Current, bool&) {
    EXPECT_EQ(Sender, nullptr);
    calls.emplace_back(Total, Current);
  }));
  EXPECT_EQ(calls, (std::vector<std::pair<int32_t, int32_t>>{{2, 1}, {2, 2}, {2, 3}}));
  std::vector<int32_t> expected{2};
  for (const auto* file : {&file0, &file1}) {
    const std::vector<int32_t> entry = Entry(*file);
    expected.insert(expected.end(), entry.begin(), entry.end());
  }
  EXPECT_EQ(Entries(), expected);
  double time = 0;
  std::memcpy(&time, ReadBytes(Base() + ".adb").data() + 4, 8);
  EXPECT_GE(time, before);
  EXPECT_TRUE(fs::exists(Base() + ".idx"));
}

// Records whose contents are 100 and 250 bytes long give 0, 104, 358; an empty data file gives the
// single address 0.
TEST_F(AddressCacheBuildTest, AddressesAreTheRunningSumOfTheRecordSizes) {
  TFullEntryContent writer(d.db.FDBContent.get(), nullptr, 0, 0);
  const auto sized = [&](int32_t Length) {
    for (size_t pad = 0; pad < 400; ++pad) {
      TTestDatabase::Fill(writer, 1, false);
      writer.EntryContent(kNameField)->FS[0] = std::string(pad, 'n');
      TMemoryStream s;
      if (writer.SaveToStream(s, 0) == Length) return;
    }
    FAIL() << "no record of " << Length << " bytes";
  };
  File f;
  AssignFile(f, d.Path(0, 0));
  Rewrite(f, 1);
  sized(100);
  EXPECT_EQ(writer.SaveToFile(f, 0), 104);
  sized(250);
  EXPECT_EQ(writer.SaveToFile(f, 0), 254);
  CloseFile(f);
  WriteBytes(d.Path(0, 1), "");
  EXPECT_TRUE(WriteAllIndexFile(Base(), nullptr));
  EXPECT_EQ(Entries(), (std::vector<int32_t>{2, 3, 4, 0, 104, 358, 1, 4, 0}));
}

// A cancel, during the pass or at its last report, leaves neither file, also none from before.
TEST_F(AddressCacheBuildTest, ACancelLeavesNoCacheAndNoIndex) {
  for (int32_t n = 0; n < 3; ++n) d.WriteFile(0, n, 10 * n, 2);
  for (const int32_t at : {2, 4}) {
    WriteBytes(Base() + ".adb", "old");
    WriteBytes(Base() + ".idx", "old");
    EXPECT_FALSE(WriteAllIndexFile(Base(), [at](TObject*, int32_t, int32_t Current, bool& Cancelled) {
      Cancelled = Current == at;
    })) << at;
    EXPECT_FALSE(fs::exists(Base() + ".adb")) << at;
    EXPECT_FALSE(fs::exists(Base() + ".idx")) << at;
  }
}

// The database named with its definition file's extension or without: the same files.
TEST_F(AddressCacheBuildTest, TheExtensionOfTheNameMakesNoDifference) {
  d.WriteFile(0, 0, 1, 4);
  EXPECT_TRUE(WriteAllIndexFile(Base() + ".zov", nullptr));
  const std::string withExtension = ReadBytes(Base() + ".adb");
  EXPECT_TRUE(WriteAllIndexFile(Base(), nullptr));
  const std::string without = ReadBytes(Base() + ".adb");
  ASSERT_EQ(withExtension.size(), without.size());
  EXPECT_EQ(withExtension.substr(12), without.substr(12));  // all but the time
}

// A write that falls short leaves no cache, and the open scans.
TEST_F(AddressCacheBuildTest, AShortWriteLeavesNoCache) {
  d.WriteFile(0, 0, 1, 4);
  {
    TScopedFileFaults faults;
    AddFileFault({TFileOperation::Write, "chem.adb", ENOSPC, 0, kFailAlways, 3});
    EXPECT_TRUE(WriteAllIndexFile(Base(), nullptr));
  }
  EXPECT_FALSE(fs::exists(Base() + ".adb"));
  EXPECT_FALSE(fs::exists(Base() + ".idx"));
  EXPECT_FALSE(Open()->FFromFileLoaded);
}

// Through the engine's open: the first open builds and is repeated; the repeated open reads no
// record, and every read agrees with the index built in the pass. An auto-increment field goes on
// after the highest value stored.
TEST_F(AddressCacheBuildTest, TheOpenBuildsOnceAndTheRepeatedOpenReadsTheCache) {
  for (int32_t n = 0; n < 3; ++n) d.WriteFile(0, n, 1 + 20 * n, 20, n == 1);
  RegisterAddressCacheBuild();
  std::vector<AnsiString> reopened;
  SetReopenDatabaseHook([&](const AnsiString& Name) { reopened.push_back(Name); });
  try {
    Open();
    ADD_FAILURE() << "the open is not repeated";
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "");
  }
  EXPECT_EQ(reopened, std::vector<AnsiString>{Base()});
  const auto db = Open();
  EXPECT_TRUE(db->FFromFileLoaded);
  EXPECT_EQ(db->FRecordReads.load(), 0);
  ASSERT_EQ(db->NTotalPhysical(), 60);
  for (int32_t r = 1; r <= 60; ++r) {
    ASSERT_TRUE(db->ReadEntry(r)) << r;
    EXPECT_EQ(db->FOneEntry->EntryContent(kCountField)->FL[0], r);
  }
  EXPECT_FALSE(db->FIsReadOnly);
  db->IndexManager()->FastAccessToFields();
  EXPECT_EQ(db->IndexManager()->IDPresent(37, kCountField), 37);
  TSingleEntry* count = db->FOneEntry->EntryContent(kCountField);
  count->EntryZero(true, "");
  EXPECT_EQ(count->FL[0], 61);
}

// A record that cannot be read ends its file's addresses short of the file: the repeated open
// refuses the cache, scans, and offers the repair.
TEST_F(AddressCacheBuildTest, ADamagedRecordLeadsTheRepeatedOpenToTheRepair) {
  const auto at = d.WriteFile(0, 0, 1, 5);
  std::string bytes = ReadBytes(d.Path(0, 0));
  std::memcpy(&bytes[static_cast<size_t>(at[3])], "\xFF\xFF\xFF\xFF", 4);
  WriteBytes(d.Path(0, 0), bytes);
  EXPECT_TRUE(WriteAllIndexFile(Base(), nullptr));
  EXPECT_EQ(Entries(), (std::vector<int32_t>{1, 4, 4, at[0], at[1], at[2], at[3]}));
  boxes->Answer(mrNo);
  const auto db = Open();
  EXPECT_FALSE(db->FFromFileLoaded);
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text, "Error while loading database " + Base() + ". Repair file content?");
}

}  // namespace
