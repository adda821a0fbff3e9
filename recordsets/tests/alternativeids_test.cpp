// Alternative identifiers written into the records: the lists' header lines and counts, the direction
// the first record chooses, unknown identifiers, refusals that change nothing, every other value kept,
// the rebuilt cache and index, and a full disk part way.
#include "recordsets/alternativeids.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/rtl/filefaults.h"
#include "recordsets/tests/cataloguefixture.h"

namespace {

namespace fs = std::filesystem;

class AlternativeIDsTest : public testing::Test {
 protected:
  void SetUp() override {
    folder.Create(
        "cat", {{"CompoundID"}, {"AlternativeID"}, {"Name", ftv::ANSIString, 0, tfIndex}, {"MP", ftv::Real}});
    // Z1 .. Z3 in data file 0, Z4 and an identifier the lists lack in data file 1.
    const TFillRecord fill = [](TFullEntryContent& r, int32_t k) {
      r.EntryContent(0)->FMolecule = TTestDatabase::Chain(k % 4 + 1);
      SetText(r, "CompoundID", k == 5 ? "Z99" : "Z" + std::to_string(k));
      SetText(r, "AlternativeID", "old " + std::to_string(k));
      SetText(r, "Name", "name " + std::to_string(k) + std::string(static_cast<size_t>(k), '+'));
      r.ContentFromName("MP")->FR[0] = 1.5f * static_cast<float>(k);
    };
    folder.Write("cat", 0, 1, 3, fill);
    folder.Write("cat", 1, 4, 2, fill);
    delete folder.Open("cat").release();  // the cache and index of the database as it was
  }
  void Lists(const std::string& First, const std::string& Second) {
    std::ofstream(folder.Path("first.txt")) << First;
    std::ofstream(folder.Path("second.txt")) << Second;
  }
  void Assign() {
    AssignAlternativeIDs(folder.Path("cat.zov"), folder.Path("first.txt"), folder.Path("second.txt"),
                         nullptr);
  }
  // Every value of every record as text, AlternativeID apart.
  std::vector<std::string> Values(std::vector<std::string>* Alternative) {
    const auto db = folder.Open("cat");
    std::vector<std::string> values;
    for (int32_t n = 1; n <= db->NTotalPhysical(); ++n) {
      EXPECT_TRUE(db->ReadEntry(n));
      for (int32_t i = 0; i < db->FOneEntry->Count(); ++i) {
        TSingleEntry* value = db->FOneEntry->EntryContent(static_cast<uint32_t>(i));
        if (value == db->FOneEntry->ContentFromName("AlternativeID"))
          Alternative->push_back(value->FS[0]);
        else
          values.push_back(value->AsText());
      }
    }
    return values;
  }
  void ExpectRefused(const std::string& Message) {
    const auto before = Snapshot(folder.Folder());
    try {
      Assign();
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message(), Message);
    }
    EXPECT_EQ(Snapshot(folder.Folder()), before);
  }

  TCatalogueFolder folder;
};

// Header lines without "." are dropped; the first record's "Z" finds the searched list on either side,
// which is then searched ignoring case.
TEST_F(AlternativeIDsTest, TheFirstRecordChoosesTheDirectionAndUnknownIdentifiersEmptyTheValue) {
  std::vector<std::string> unused;
  const std::vector<std::string> before = Values(&unused);
  for (const bool swapped : {false, true}) {
    SCOPED_TRACE(swapped ? "values first" : "identifiers first");
    const std::string ids = "ID\nZ2\nz1\nZ3\nZ4\n", alternatives = "ALTID\nA.2\nA.1\nA.3\nA.4\n";
    if (swapped)
      Lists(alternatives, ids);
    else
      Lists(ids, alternatives);
    Assign();
    EXPECT_FALSE(fs::exists(folder.Path("cat.adb")));
    std::vector<std::string> alternative;
    EXPECT_EQ(Values(&alternative), before);
    EXPECT_EQ(alternative, (std::vector<std::string>{"A.1", "A.2", "A.3", "A.4", ""}));
  }
  // The reopened database rebuilt its cache and index when it closed.
  EXPECT_TRUE(fs::exists(folder.Path("cat.adb")));
  EXPECT_TRUE(fs::exists(folder.Path("cat.idx")));
}

TEST_F(AlternativeIDsTest, RefusalsChangeNothing) {
  Lists("ID\nZ1\nZ2\n", "A.1\nA.2\nA.3\n");
  ExpectRefused("Number of strings are different");
  Lists("Q.1\nQ.2\n", "A.1\nA.2\n");
  ExpectRefused("Bad ID numbers in the file");
  Lists("", "");
  ExpectRefused("Bad ID numbers in the file");
  Lists("ID\nZ1\n", "ALTID\nA.1\n");
  {
    const auto open = folder.Open("cat");
    ExpectRefused("The database \"" + folder.Path("cat.zov") + "\" is open; close it first.");
  }
  // Another program that writes the database holds its lock.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t writer = fork();
  if (writer == 0) {
    const auto open = folder.Open("cat");
    const char opened = open->FIsReadOnly ? 0 : 1;
    if (write(ready[1], &opened, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char opened = 0;
  ASSERT_EQ(read(ready[0], &opened, 1), 1);
  EXPECT_EQ(opened, 1);
  ExpectRefused("The database \"" + folder.Path("cat.zov") + "\" is in use by another program; close it there first.");
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
}

// The disk fills while data file 1 is written: the error names it, data file 0 has its new values and
// data file 1 its old ones, whole.
TEST_F(AlternativeIDsTest, AFullDiskLeavesTheDataFileBeingWrittenAsItWas) {
  Lists("ID\nZ1\nZ2\nZ3\nZ4\n", "A.1\nA.2\nA.3\nA.4\n");
  const std::string second = ReadBytes(folder.DataFile("cat", 1));
  {
    TScopedFileFaults faults;
    AddFileFault({TFileOperation::Write, "cat.001", ENOSPC, 0, kFailAlways, 5});
    try {
      Assign();
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_NE(e.Message().find("cat.001"), std::string::npos) << e.Message();
    }
  }
  EXPECT_EQ(ReadBytes(folder.DataFile("cat", 1)), second);
  std::vector<std::string> alternative;
  Values(&alternative);
  EXPECT_EQ(alternative, (std::vector<std::string>{"A.1", "A.2", "A.3", "old 4", "old 5"}));
}

}  // namespace
