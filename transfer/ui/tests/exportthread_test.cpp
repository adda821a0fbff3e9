// The transfer thread frame over a real database of two data files, with the "Data copy" window.

#include "transfer/exportthread.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/threads.h"
#include "schema/fielddef.h"
#include "transfer/ui/formdatamove.h"

namespace {

// What a test thread saw, kept by the test: the thread frees itself.
struct TVisitLog {
  std::vector<int32_t> Values;              // the "Index" value of each record read, -1 when it was not read
  std::vector<int32_t> Files;               // the data file whose addresses were loaded for it
  int32_t ThrowAt = 0;                      // the record after which the loop raises
  int32_t AppendAt = 0;                     // the record after which the main thread appends a record
  int32_t RaiseAt = 0;                      // the record after which the user moves the slider to "High"
  std::vector<TThreadPriority> Priorities;  // the thread's priority after each report
  int32_t EndCalls = 0;
  int32_t ErrCode = 0;
  std::atomic<bool> Freed{false};
};

class TVisitThread : public TExportThread {
 public:
  TVisitThread(TDBManager* DB, const TInt32List* List, TDataMoveWindow* Window, TVisitLog& Log,
               bool AllIndex = false)
      : TExportThread("", DB, List, Window), FLog(Log) {
    FAllIndex = AllIndex;
    OnTerminate = [this](TObject*) {
      ++FLog.EndCalls;
      FLog.ErrCode = ErrCode();
    };
  }
  ~TVisitThread() override { FLog.Freed = true; }

 protected:
  void Transfer() override {
    for (int32_t i = 0; i < FTotalNumber && !Terminated(); ++i) {
      const int32_t en = FListEntries ? FListEntries->AsLongint(i) : i + 1;
      const bool read = ReadRecord(*FEntry, en);
      FLog.Values.push_back(read ? FEntry->ContentFromName("Index")->FL[0] : -1);
      FLog.Files.push_back(FESStore);
      FIndex = i + 1;
      if (en == FLog.ThrowAt) throw Exception("broken");
      if (en == FLog.AppendAt) Synchronize([this] { AppendRecord(*FManagerBase, 99); });
      if (en == FLog.RaiseAt) Synchronize([this] { FFormMove->SetPriority(tpHigher); });
      ShowProgress();
      FLog.Priorities.push_back(Priority());
    }
    FErrCode = 0;
  }

 public:
  static void AppendRecord(TDBManager& DB, int32_t Index) {
    DB.FOneEntry->ContentFromName("SMILES")->FS[0] = "C";
    DB.FOneEntry->ContentFromName("Index")->FL[0] = Index;
    ASSERT_GT(DB.AppendEntry(true), 0);
  }

 private:
  TVisitLog& FLog;
};

class ExportThreadTest : public ::testing::Test {
 protected:
  // Records 1..6 in data file 0 and 7..10 in data file 1; record k holds Index k.
  void SetUp() override {
    const AnsiString base = MakeFixtureDatabase(folder.Path(), "fix", 6);
    {
      auto db = OpenFixtureDatabase(base);
      ASSERT_TRUE(db->AddDataFile());
      for (int32_t k = 7; k <= 10; ++k) TVisitThread::AppendRecord(*db, k);
    }
    db = OpenFixtureDatabase(base);
    ASSERT_EQ(db->NTotalPhysical(), 10);
    ASSERT_EQ(db->FileEntryCount(1), 4);
  }

  // Starts the thread and runs the main thread's work until it has freed itself.
  static void Run(TVisitThread* thread, TVisitLog& log) {
    thread->Start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!log.Freed && std::chrono::steady_clock::now() < deadline) {
      CheckSynchronize(10);
      gui_test::ProcessEvents();
    }
    ASSERT_TRUE(log.Freed);
  }

  ScratchFolder folder;
  std::unique_ptr<TDBManager> db;
};

TEST_F(ExportThreadTest, VisitsTheListedRecordsInOrderWithItsOwnHandles) {
  auto list = std::make_unique<TInt32List>();
  for (int32_t en : {9, 2, 7, 8, 3, 10}) list->Add(en);
  TVisitLog log;
  auto* thread = new TVisitThread(db.get(), list.get(), nullptr, log);
  list.reset();  // the caller's list may go once the thread exists
  const int64_t engineReads = db->FRecordReads;
  Run(thread, log);
  EXPECT_EQ(log.Values, (std::vector<int32_t>{9, 2, 7, 8, 3, 10}));
  // The address arrays are loaded again only where a record lies in the other data file.
  EXPECT_EQ(log.Files, (std::vector<int32_t>{1, 0, 1, 1, 0, 1}));
  EXPECT_EQ(db->FRecordReads, engineReads);
  EXPECT_EQ(log.EndCalls, 1);
  EXPECT_EQ(log.ErrCode, 0);
}

TEST_F(ExportThreadTest, WithoutAListVisitsEveryRecordInPhysicalOrder) {
  TVisitLog log;
  Run(new TVisitThread(db.get(), nullptr, nullptr, log), log);
  EXPECT_EQ(log.Values, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(log.EndCalls, 1);
}

TEST_F(ExportThreadTest, WithEveryFieldInTheIndexNoDataFileIsRead) {
  // "Index" becomes an indexed field; the data files go once the database is open.
  const AnsiString base = db->BaseName();
  for (int32_t i = 0; i < db->FDBContent->Count(); ++i)
    if (db->FDBContent->GetItem(i)->FieldName == "Index") db->FDBContent->GetItem(i)->TypeFlag |= tfIndex;
  ASSERT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
  db = OpenFixtureDatabase(base);
  ASSERT_NE(db->IndexManager(), nullptr);
  ASSERT_TRUE(std::filesystem::remove(db->DataFileName(0, 0).c_str()));
  ASSERT_TRUE(std::filesystem::remove(db->DataFileName(0, 1).c_str()));
  auto list = std::make_unique<TInt32List>();
  for (int32_t en : {10, 1, 7}) list->Add(en);
  TVisitLog log;
  Run(new TVisitThread(db.get(), list.get(), nullptr, log, true), log);
  EXPECT_EQ(log.Values, (std::vector<int32_t>{10, 1, 7}));
  // Without the index the same records cannot be read.
  TVisitLog files;
  Run(new TVisitThread(db.get(), list.get(), nullptr, files), files);
  EXPECT_EQ(files.Values, (std::vector<int32_t>{-1, -1, -1}));
}

TEST_F(ExportThreadTest, AnUnreadableRecordIsListedAndTheCountGoesOn) {
  // Record 10 is cut off its data file.
  const AnsiString file1 = db->DataFileName(0, 1);
  std::filesystem::resize_file(file1.c_str(), std::filesystem::file_size(file1.c_str()) - 8);
  auto* window = new TFormDataMove(Application, "fix", "", 10);
  window->Show();
  TVisitLog log;
  Run(new TVisitThread(db.get(), nullptr, window, log), log);
  EXPECT_EQ(log.Values, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, -1}));
  ASSERT_TRUE(window->IsErrorDetected());
  ASSERT_EQ(window->ListError->Items().Count(), 1);
  EXPECT_EQ(window->ListError->Items().Strings(0), "Record 10 could not be read");
  EXPECT_EQ(window->LabelCurrent->Caption(), "10");
  EXPECT_EQ(window->ProgressBar1->Position(), 100);
  EXPECT_TRUE(window->ShowPriority());
  delete window;
}

TEST_F(ExportThreadTest, AnExceptionInTheLoopEndsWithAFailureAndOneEndCall) {
  TVisitLog log;
  log.ThrowAt = 4;
  Run(new TVisitThread(db.get(), nullptr, nullptr, log), log);
  EXPECT_EQ(log.Values.size(), 4u);
  EXPECT_EQ(log.ErrCode, -1);
  EXPECT_EQ(log.EndCalls, 1);
}

TEST_F(ExportThreadTest, CancelInTheWindowStopsAtTheNextReport) {
  auto* window = new TFormDataMove(Application, "fix", "", 10);
  window->Show();
  window->Close();  // a running window only hides and asks to stop
  EXPECT_FALSE(window->Visible());
  TVisitLog log;
  Run(new TVisitThread(db.get(), nullptr, window, log), log);
  EXPECT_EQ(log.Values.size(), 1u);
  delete window;
}

TEST_F(ExportThreadTest, AWholeDatabaseWalkFollowsAppendsAndNeverRunsAboveNormal) {
  auto* window = new TFormDataMove(Application, "fix", "", 10);
  window->Show();
  TVisitLog log;
  log.AppendAt = 3;
  log.RaiseAt = 2;
  Run(new TVisitThread(db.get(), nullptr, window, log), log);
  EXPECT_EQ(log.Values.size(), 11u);
  EXPECT_EQ(log.Values.back(), 99);
  EXPECT_EQ(window->TotalEntry(), 11);
  EXPECT_EQ(window->LabelTotal->Caption(), "11");
  // Lower than normal from the start; "High" on the slider gives normal.
  ASSERT_EQ(log.Priorities.size(), 11u);
  EXPECT_EQ(log.Priorities[0], tpLower);
  for (size_t i = 1; i < log.Priorities.size(); ++i) EXPECT_EQ(log.Priorities[i], tpNormal) << i;
  delete window;
}

}  // namespace
