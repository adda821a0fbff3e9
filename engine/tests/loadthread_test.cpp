// The background loader: the main table's files after the first ones are scanned on a worker
// thread and reported one file at a time; damaged records, a synchronous load, a stopped loader and
// the end of loading that raises.
#include "engine/loadthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/enginewindows.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/threads.h"

namespace {

// File 0 holds more records than the open scans beyond its first file, so the rest is loaded in
// the background.
constexpr int32_t kFirstFile = 101;

class LoadThreadTest : public testing::Test {
 protected:
  void SetUp() override {
    UseNamedForms(d.db);
    d.db.FCreateDate = 46000.5;
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
    EngineWindows().PostCloseRequest = [this](TObject*) { ++closeRequests; };
  }
  void TearDown() override {
    EngineWindows().PostCloseRequest = nullptr;
    RegisterPrintFormStore(nullptr);
  }

  // Main-table and sub-table files 0 .. Last: 101 records, then Count records each, numbered
  // through. The open scans files 0 and 1, the loader the others.
  void WriteFiles(int32_t Last = 3, int32_t Count = 5) {
    int32_t first = 1;
    for (int32_t n = 0; n <= Last; ++n) {
      const int32_t count = n == 0 ? kFirstFile : Count;
      offsets.push_back(d.WriteFile(0, n, first, count));
      d.WriteFile(1, n, first, count);
      first += count;
    }
  }
  // The third record of main-table file N gets a negative length.
  void DamageThirdRecord(int32_t N) {
    std::string bytes = ReadBytes(d.Path(0, N));
    std::memcpy(&bytes[static_cast<size_t>(offsets[static_cast<size_t>(N)][2])], "\xFF\xFF\xFF\xFF", 4);
    WriteBytes(d.Path(0, N), bytes);
  }
  std::unique_ptr<TDBManager> Open(bool Sync = false) {
    auto db = std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, "", Sync, false);
    db->FOnCountChange = [this](int32_t s, int32_t f) { reports.emplace_back(s, f); };
    return db;
  }
  // Runs the loader's synchronized steps until it has ended.
  static void Finish(TDBManager& db) {
    while (db.FLoaderRunning) CheckSynchronize(20);
  }
  std::string Question() const {
    return "Error while loading database " + d.Path(0, 2) + ". Repair file content?";
  }
  // Record r reads back as record k was written.
  static void ExpectRecord(TDBManager& db, int32_t r, int32_t k) {
    ASSERT_TRUE(db.ReadEntry(r)) << r;
    EXPECT_EQ(db.FOneEntry->EntryContent(kCountField)->FL[0], k);
    EXPECT_EQ(db.FOneEntry->EntryContent(kNoteField)->FS[0], "note " + std::to_string(k));
  }

  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TTestDatabase d;
  std::vector<std::vector<int32_t>> offsets;
  std::vector<std::pair<int32_t, int32_t>> reports;
  int closeRequests = 0;
};

using Reports = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(LoadThreadTest, LaterFilesAreScannedInTheBackgroundAndReportedOneByOne) {
  WriteFiles();
  const auto db = Open();
  EXPECT_TRUE(db->FIsLoadState);
  EXPECT_NE(db->FLoadThreadStore, nullptr);
  EXPECT_EQ(db->FNFileLoaded, 1);
  EXPECT_EQ(db->NTotalPhysical(), 106);
  Finish(*db);
  EXPECT_EQ(reports, (Reports{{107, 111}, {112, 116}, {-1, -6}}));
  EXPECT_FALSE(db->FIsLoadState);
  EXPECT_EQ(db->FLoadThreadStore, nullptr);
  EXPECT_EQ(db->NTotalPhysical(), 116);
  for (int32_t r : {1, 106, 107, 116}) ExpectRecord(*db, r, r);
  EXPECT_TRUE(boxes->Requests().empty());
}

// Yes keeps the damaged file for the repair at the end of loading: an empty slot keeps the later
// files' numbers, and their records follow the first file's. The repair's summary, raised by the end
// of loading, reaches the user through a message box, and the load state is cleared all the same.
TEST_F(LoadThreadTest, ADamagedRecordAnsweredYesIsRepairedAtTheEnd) {
  WriteFiles();
  DamageThirdRecord(2);
  boxes->Answer(mrYes);
  boxes->Answer(mrYes);
  const auto db = Open();
  Finish(*db);
  EXPECT_EQ(reports, (Reports{{107, 111}, {-1, -6}}));
  ASSERT_EQ(db->FFileList[0]->Count(), 4);
  EXPECT_EQ(db->FFileList[0]->Items(2), nullptr);
  EXPECT_NE(db->FFileList[0]->Items(3), nullptr);
  ExpectRecord(*db, 107, 112);  // file 3's first record follows file 1's
  const auto requests = boxes->Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].Text, Question());
  EXPECT_EQ(requests[1].Text, "Error while loading database " + d.db.BaseName() + ". Repair file content?");
  EXPECT_EQ(requests[2].Text,
            "Next file(s) were recovered \r\nchem.002\r\n Some data were substituted by zero values\r\n\r\n"
            "Empty records stand in for the damaged records:\r\nchem.002: 109");
  EXPECT_EQ(closeRequests, 1);
  EXPECT_FALSE(db->FIsLoadState);
  EXPECT_EQ(db->FLoadThreadStore, nullptr);
  EXPECT_TRUE(FileExists(d.Folder() + "/BAD_chem.002"));
}

TEST_F(LoadThreadTest, ADamagedRecordAnsweredNoEndsLoading) {
  WriteFiles();
  DamageThirdRecord(2);
  boxes->Answer(mrNo);
  const auto db = Open();
  Finish(*db);
  EXPECT_EQ(reports, (Reports{{-1, -3}}));
  EXPECT_EQ(db->FFileList[0]->Count(), 2);  // file 3 was not scanned
  ASSERT_GE(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text, Question());
  EXPECT_FALSE(db->FIsLoadState);
}

// The opener waits: nothing is asked, the damaged record ends loading, and the engine is loaded when
// the constructor returns.
TEST_F(LoadThreadTest, ASynchronousLoadAsksNothing) {
  WriteFiles();
  DamageThirdRecord(2);
  const auto db = Open(true);
  EXPECT_FALSE(db->FLoaderRunning);
  EXPECT_FALSE(db->FIsLoadState);
  EXPECT_EQ(db->FLoadThreadStore, nullptr);
  EXPECT_EQ(db->FFileList[0]->Count(), 2);
  for (const auto& r : boxes->Requests()) EXPECT_NE(r.Text, Question());
}

TEST_F(LoadThreadTest, ATerminatedLoaderGivesNoEndReport) {
  WriteFiles();
  const auto db = Open();
  db->FLoadThreadStore->Terminate();
  Finish(*db);
  for (const auto& r : reports) EXPECT_NE(r.first, -1);
  EXPECT_TRUE(db->FIsLoadState);  // only a closing window stops its loader
}

// An engine freed while its loader runs stops it first.
TEST_F(LoadThreadTest, FreeingTheEngineStopsItsLoader) {
  WriteFiles();
  Open().reset();
  EXPECT_TRUE(reports.empty());
}

// While the loader adds files, the main thread reads each record as it is reported and 8 worker
// threads read every record reported so far, through their own handles and contents.
TEST_F(LoadThreadTest, ThreadedReadersSeeOnlyWholeReportedRecords) {
  WriteFiles(12, 150);
  const auto db = Open();
  db->FOnCountChange = [&](int32_t s, int32_t f) {
    reports.emplace_back(s, f);
    for (int32_t r = s; s > 0 && r <= f; ++r) {
      ASSERT_TRUE(db->ReadEntry(r));
      ASSERT_EQ(db->FOneEntry->EntryContent(kCountField)->FL[0], r);
    }
  };
  std::atomic<int> wrong{0}, reads{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 8; ++w)
    workers.emplace_back([&, w] {
      TFullEntryContent content(db->FDBContent.get(), nullptr, 0, 0);
      int F = -1;
      int32_t ELast = -1;
      while (db->FLoaderRunning || reads < 100) {
        const int32_t total = db->NTotalPhysical();
        for (int32_t k = 1 + w; k <= total; k += 37) {
          const bool read = db->ReadQuickEntryInExternal(&content, F, k, ELast, false, 0);
          if (!read || content.EntryContent(kCountField)->FL[0] != k) ++wrong;
          ++reads;
        }
      }
      if (ELast >= 0) FileClose(F);
    });
  Finish(*db);
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(db->NTotalPhysical(), kFirstFile + 12 * 150);
  ASSERT_EQ(reports.size(), 12u);
  EXPECT_EQ(reports.back(), std::make_pair(-1, -6));
}

}  // namespace
