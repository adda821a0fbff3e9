// The ends of the document window's workers: what a failed job logs and shows, the index failure
// that closes the window, the progress window kept as a report or released, the window's check
// whether anything still runs, the loader's ranges and end codes, and the end of a print job.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/ui/showprocess.h"
#include "docwindow/ui/mdichildmessages.h"
#include "docwindow/ui/tests/workerwindow.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/gui/buttons.h"
#include "platform/gui/scrollbar.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "plugins/custgraf.h"
#include "plugins/customgraphics.h"
#include "printing/printform.h"
#include "transfer/ui/formdatamove.h"

using namespace gui_test;
using namespace worker_test;

namespace {

// The worker slots by kind.
enum TSlot { slSDF, slRDF, slCopy, slList, slLoadList, slSort, slCustom };

struct TEndCase {
  const char* Name;
  TSlot Slot;
  int32_t ErrCode;
  bool DisplayMessage;
  // The history line (%s: the worker's file); empty: none.
  const char* Story;
  // The box shown (%s: the worker's file); empty: none.
  const char* Box;
};

class WorkerEnd : public WorkerWindowTest, public testing::WithParamInterface<TEndCase> {
 protected:
  void Fill(TSlot Slot, TExportThread* Worker) {
    switch (Slot) {
      case slSDF:
        child->FThreadSDF = Worker;
        break;
      case slRDF:
        child->FThreadRDF = Worker;
        break;
      case slCopy:
        child->FThreadCopy = Worker;
        break;
      case slList:
        child->FThreadList = Worker;
        break;
      case slLoadList:
        // The load disables the window while it runs.
        child->SetEnabled(false);
        child->FThreadLoadList = Worker;
        break;
      case slSort:
        child->FThreadSort = Worker;
        break;
      case slCustom:
        child->FCustomListThread.push_back(Worker);
        break;
    }
  }
  bool Running(TSlot Slot) const {
    switch (Slot) {
      case slSDF:
        return child->FThreadSDF;
      case slRDF:
        return child->FThreadRDF;
      case slCopy:
        return child->FThreadCopy;
      case slList:
        return child->FThreadList;
      case slLoadList:
        return child->FThreadLoadList;
      case slSort:
        return child->FThreadSort;
      case slCustom:
        return !child->FCustomListThread.empty();
    }
    return false;
  }
};

TEST_P(WorkerEnd, ClearsItsSlotAndReportsAFailure) {
  const TEndCase& c = GetParam();
  child->SetDisplayMessage(c.DisplayMessage);
  TGatedWorker* worker = Worker("target.sdf", c.ErrCode);
  const AnsiString file = worker->FileName();
  Fill(c.Slot, worker);
  worker->Start();
  gate.Open();
  ASSERT_TRUE(chart_test::WaitUntil([&] { return !Running(c.Slot) && child->CloseFlag(); }));
  const std::string story = Story();
  if (*c.Story) {
    EXPECT_NE(story.find(Format(c.Story, file)), std::string::npos) << story;
  } else {
    EXPECT_EQ(story.find("fail"), std::string::npos) << story;
  }
  if (*c.Box) {
    EXPECT_EQ(Boxes(), std::vector<std::string>{Format(c.Box, file)});
  } else {
    EXPECT_TRUE(Boxes().empty());
  }
  EXPECT_TRUE(child->Enabled());
  EXPECT_TRUE(Open());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, WorkerEnd,
    testing::Values(
        TEndCase{"ACopyThatCannotCreateItsFile", slCopy, -2, true,
                 "Error during creation of file %s. Not enough disk space?", "Can not create file: %s."},
        TEndCase{"AnSDFExportWhoseDiskIsFull", slSDF, -1, true, "SDF export: command fails",
                 "Can not save to disk. Disk full?"},
        TEndCase{"AnRDExportLogsNothingButShowsTheBox", slRDF, -1, true, "",
                 "Can not save to disk. Disk full?"},
        TEndCase{"ASuccessfulListReportsNothing", slList, 0, true, "", ""},
        TEndCase{"AFailedListFile", slList, -1, true, "List save: command fails",
                 "Can not save to disk. Disk full?"},
        TEndCase{"AFailedSort", slSort, -2, true, "Sort database: command fails", "Can not create file: %s."},
        TEndCase{"AFailedListLoadOfAnAutomationCallShowsNoBox", slLoadList, -1, false,
                 "List import:command fails", ""},
        TEndCase{"AFailedCustomExport", slCustom, -1, true, "Error during export to custom format",
                 "Can not save to disk. Disk full?"}),
    [](const testing::TestParamInfo<TEndCase>& p) { return std::string(p.param.Name); });

// The index could not be loaded: the address cache and the index go, so that the next opening
// builds them, the box shows also for an automation call, and the window closes.
TEST_F(WorkerWindowTest, AnIndexFailureDeletesTheCacheAndTheIndexAndClosesTheWindow) {
  const AnsiString cache = base + ".adb", index = base + ".idx";
  const AnsiString fullName = child->Manager()->FullName();
  FileClose(FileCreate(cache));
  FileClose(FileCreate(index));
  child->SetDisplayMessage(false);
  TGatedWorker* worker = Worker("target.sdf", 0, nullptr, -1);
  child->FThreadSort = worker;
  worker->Start();
  gate.Open();
  // The close it posts runs with the end: the window is gone then.
  ASSERT_TRUE(chart_test::WaitUntil([&] { return !Open(); }));
  EXPECT_FALSE(FileExists(cache));
  EXPECT_FALSE(FileExists(index));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Error while load index file . Please try to re-load the " +
                                              fullName + " database."});
}

// A worker that listed errors leaves its progress window as a report with OK on top; a clean
// worker's window goes.
TEST_F(WorkerWindowTest, AProgressWindowWithErrorsStaysAsAReportAndACleanOneGoes) {
  auto* listed = new TFormDataMove(child, "work", "target.sdf", 5);
  listed->Show();
  auto* clean = new TFormDataMove(child, "work", "clean.sdf", 5);
  clean->Show();
  const HWND cleanHandle = clean->Handle();
  TGatedWorker* first = Worker("target.sdf", 0, listed);
  first->Errors = {"Record 3: the structure could not be written", "Record 4: the name is too long"};
  TGatedWorker* second = Worker("clean.sdf", 0, clean);
  child->FThreadSDF = first;
  child->FThreadRDF = second;
  first->Start();
  second->Start();
  gate.Open();
  ASSERT_TRUE(chart_test::WaitUntil([&] {
    return !child->FThreadSDF && !child->FThreadRDF && TWinControl::FindControl(cleanHandle) == nullptr;
  }));
  ProcessEvents();
  EXPECT_TRUE(listed->Visible());
  EXPECT_TRUE(listed->BitOK->Visible());
  EXPECT_FALSE(listed->BitCancel->Visible());
  EXPECT_EQ(listed->ListError->Items().Count(), 2);
  EXPECT_TRUE(Boxes().empty());
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  EXPECT_TRUE(GrabToPng(listed, std::string(dir ? dir : folder.Path().c_str()) + "/worker-report.png"));
  Click(listed->BitOK);
  ProcessEvents();
}

// Ending one of two workers leaves the window busy: the other still runs.
TEST_F(WorkerWindowTest, AWorkerEndingBesideAnotherLeavesTheWindowBusy) {
  TGatedWorker* copy = Worker("copy.zov");
  TGatedPrintWorker* print = PrintWorker(&second);
  child->FThreadCopy = copy;
  child->FThreadPrint = print;
  copy->Start();
  print->Start();
  ASSERT_TRUE(child->CloseFlag());
  gate.Open();
  ASSERT_TRUE(chart_test::WaitUntil([&] { return child->FThreadCopy == nullptr; }));
  ::ProcessMessages();
  EXPECT_FALSE(child->CloseFlag());
  second.Open();
  ASSERT_TRUE(chart_test::WaitUntil([&] { return child->FThreadPrint == nullptr && child->CloseFlag(); }));
}

// {5A4E0109-...}: a graphics plug-in kind whose library the print job keeps loaded.
const TGUID kPrintGraphic{0x5A4E0109u, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};

// The end of a print job frees the copies made for it and lets its graphics plug-ins go.
TEST_F(WorkerWindowTest, APrintJobsEndFreesItsStoresAndReleasesItsPlugins) {
  TCustomGraphicRecord record;
  record.FDataID = kPrintGraphic;
  record.FDLLName = ZARN_TEST_LIBRARY;
  record.FIsMetafile = true;
  CustomGraphicRegistry->Append(record);
  RegisterGraphicPlugins();
  TCustomGraphics* graphics = FindCustomGraphics(kPrintGraphic);
  ASSERT_NE(graphics, nullptr);
  auto form = std::make_unique<TPrintFormDescription>();
  TSinglePrintForm text, picture;
  picture.FPictureStyle = 100;
  picture.FPictureID = kPrintGraphic;
  form->SetData(1, text);
  form->SetData(2, picture);
  child->LoadPrintGraphics(*form);
  EXPECT_NE(graphics->Handle(), nullptr);
  EXPECT_EQ(graphics->LoadCount(), 1);
  child->PrintFormStore = std::move(form);
  child->PrintListStore = std::make_unique<TInt32List>();
  TGatedPrintWorker* print = PrintWorker();
  child->FThreadPrint = print;
  print->Start();
  gate.Open();
  ASSERT_TRUE(chart_test::WaitUntil([&] { return child->FThreadPrint == nullptr; }));
  EXPECT_EQ(child->PrintFormStore, nullptr);
  EXPECT_EQ(child->PrintListStore, nullptr);
  EXPECT_EQ(graphics->Handle(), nullptr);
  EXPECT_EQ(graphics->LoadCount(), 0);
  EXPECT_TRUE(Boxes().empty());
  FreeCustomGraphicsList();
  CustomGraphicRegistry->Clear();
}

// The loader's window over a database whose records it has not reported yet.
class LoaderWindowTest : public WorkerWindowTest {
 protected:
  int32_t Records() const override { return 0; }
};

// The loader reports 1..500, then 501..800: the list, the navigator and the scroll bar grow, and
// the marks made meanwhile stay.
TEST_F(LoaderWindowTest, ReportedRangesGrowTheListAndKeepTheMarks) {
  TCountChangeEvent report = child->Manager()->FOnCountChange;
  report(1, 500);
  EXPECT_EQ(child->ENumerator()->Count(), 500);
  EXPECT_EQ(child->Navigator->RecordCount(), 500);
  EXPECT_EQ(child->ScrollBase->Max(), 500);
  EXPECT_TRUE(child->ScrollBase->Visible());
  for (int32_t r : {1, 250, 500}) child->Navigator->SetBookmark(r, true);
  report(501, 800);
  EXPECT_EQ(child->ENumerator()->Count(), 800);
  EXPECT_EQ(child->ENumerator()->LogicalToPhysical(800), 800);
  EXPECT_EQ(child->Navigator->RecordCount(), 800);
  EXPECT_EQ(child->ScrollBase->Max(), 800);
  EXPECT_EQ(child->Navigator->BookmarkCount(), 3);
  for (int32_t r : {1, 250, 500}) EXPECT_TRUE(child->Navigator->GetBookmark(r)) << r;
  EXPECT_FALSE(child->Navigator->GetBookmark(501));
  EXPECT_NE(child->Caption().find("out of 800"), std::string::npos) << child->Caption();
  // A close waiting meanwhile keeps waiting.
  ::ProcessMessages();
  EXPECT_FALSE(child->CloseFlag());
}

struct TLoaderEndCase {
  const char* Name;
  int32_t Code;
  const char* Text;  // empty: nothing reported
};

class LoaderEnd : public LoaderWindowTest, public testing::WithParamInterface<TLoaderEndCase> {};

TEST_P(LoaderEnd, ReportsItsCodeOnce) {
  const TLoaderEndCase& c = GetParam();
  child->Manager()->FOnCountChange(-1, c.Code);
  const std::string story = Story();
  if (*c.Text) {
    EXPECT_NE(story.find(std::string("entry scanning - ") + c.Text), std::string::npos) << story;
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.Text});
  } else {
    EXPECT_EQ(story.find("entry scanning"), std::string::npos) << story;
    EXPECT_TRUE(Boxes().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, LoaderEnd,
                         testing::Values(TLoaderEndCase{"Terminated", -5, "Terminated by user"},
                                         TLoaderEndCase{"InputOutputError", -3, "I/O error"},
                                         TLoaderEndCase{"ShareViolationNamesTheDatabase", -2,
                                                        "Can not open existed file - work. Share violation?"},
                                         TLoaderEndCase{"LowMemory", -1, "Low memory."},
                                         TLoaderEndCase{"ANormalEndSaysNothing", 0, ""},
                                         TLoaderEndCase{"NoMoreFilesSaysNothing", -6, ""}),
                         [](const testing::TestParamInfo<TLoaderEndCase>& p) {
                           return std::string(p.param.Name);
                         });

}  // namespace

namespace {

// The end of loading enables the set buttons for the marks, and deleting them in update mode only.
TEST_F(WorkerWindowTest, TheLoadersEndEnablesTheSetButtonsOfTheMarks) {
  child->Navigator->SetBookmark(2, true);
  for (bool update : {true, false}) {
    SCOPED_TRACE(update ? "update on" : "update off");
    child->Manager()->FIsUpdateEnabled = update;
    child->SpeedMakeSet->SetEnabled(false);
    child->SpeedDeleteList->SetEnabled(false);
    child->LoaderTerminated(nullptr);
    EXPECT_TRUE(child->SpeedMakeSet->Enabled());
    EXPECT_EQ(child->SpeedDeleteList->Enabled(), update);
  }
}

// Long synchronous operations report through the window's progress window, whose Cancel they
// hear; without one they never stop.
TEST_F(WorkerWindowTest, TheProgressHandlerAsksTheWindowsProgressWindowForCancel) {
  bool cancelled = true;
  child->ProgressCallback(child, 10, 3, cancelled);
  EXPECT_FALSE(cancelled);
  auto* progress = new TFormShowProcess(child);
  progress->Show();
  child->FSM = progress;
  child->ProgressCallback(child, 10, 4, cancelled);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(progress->LabelCurrent->Caption(), "4");
  Click(progress->BitBtn1);
  child->ProgressCallback(child, 10, 5, cancelled);
  EXPECT_TRUE(cancelled);
  child->FSM = nullptr;
  delete progress;
}

}  // namespace
