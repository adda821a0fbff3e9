// The update switch of the document window, turned with Alt+U as a user turns it: the checks that
// keep update mode off, what the window and the query form do in each mode, the upkeep of the
// index and the stored sets when it ends, and the guard of the commands that replace the set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "docwindow/ui/tests/workerwindow.h"
#include "engine/addresslists.h"
#include "engine/indexmanager.h"
#include "engine/tests/scriptedpasswords.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/navigator.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "recordsets/permlist.h"
#include "schema/viewform.h"
#include "search/ui/sbuild.h"
#include "search/ui/tests/querydoubles.h"

namespace {

using gui_test::PressKey;
using worker_test::TGatedWorker;
using worker_test::WorkerWindowTest;

// The first text is compared with a whole message box. The other two are searched for as parts of
// the history, so the lines there may hold more around them.
constexpr const char* SetToOn = "Update flag for database work is set to ON";
constexpr const char* SettledToOn = "Update flag for database work is settled to ON.";
constexpr const char* SettledToOff = "update database flag is settled to OFF.";

// Presses the shortcut in the window the base fixture opens, then reads the outcome from the
// switch, the window's update flag, the boxes shown and the history. A box and a history line are
// separate traces of one switching, and some cases expect neither.
class UpdateSwitchTest : public WorkerWindowTest {
 protected:
  // Alt+U pressed while the form combo has the focus.
  void AltU() {
    PressKey(child->ComboForm, 'U', {ssAlt});
    // Events are run before returning, so a test can check the window right after the call.
    gui_test::ProcessEvents();
  }
  // Reads the switch alone. UpdateEnable() is the window's own answer, and the tests check both
  // because a refused switching must leave the two in agreement.
  bool On() const { return child->rxSwitchUpdate->StateOn(); }
  bool Contains(const std::string& Text, const std::string& Part) const {
    return Text.find(Part) != std::string::npos;
  }
  // Elements are numbered from 1. Those without a data control in FControlStore are skipped, and a
  // window without a view form gives an empty list, so callers check that the list is not empty
  // before looping over it.
  std::vector<TDataControl*> Controls() const {
    std::vector<TDataControl*> controls;
    const TFormDescription* form = child->ViewForm();
    for (uint32_t i = 1; form && i <= form->DataCount(); ++i)
      if (auto* control = dynamic_cast<TDataControl*>(form->GetData(i).FControlStore))
        controls.push_back(control);
    return controls;
  }
  TScopedFileFaults faults;
};

TEST_F(UpdateSwitchTest, OpensOffAndAltUTurnsUpdateModeOnAndOff) {
  EXPECT_FALSE(On());
  EXPECT_FALSE(child->UpdateEnable());
  EXPECT_FALSE(child->Navigator->CanUpdate());
  EXPECT_EQ(child->rxSwitchUpdate->Hint(), "Turn ON to enable editing of database");
  AltU();
  EXPECT_TRUE(On());
  EXPECT_TRUE(child->UpdateEnable());
  EXPECT_TRUE(child->Navigator->CanUpdate());
  EXPECT_EQ(child->rxSwitchUpdate->Hint(), "Turn OFF to disable editing of database");
  // The list is compared as a whole, so any extra box on turning on fails here as well.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{SetToOn}));
  EXPECT_TRUE(Contains(Story(), SettledToOn));
  AltU();
  EXPECT_FALSE(On());
  EXPECT_FALSE(child->UpdateEnable());
  EXPECT_TRUE(Contains(Story(), SettledToOff));
}

TEST_F(UpdateSwitchTest, AReadOnlyDatabaseStaysOff) {
  // Set after the window has opened, so the refusal must come from a check made at the key press.
  child->Manager()->FIsReadOnly = true;
  const std::string before = Story();
  AltU();
  EXPECT_FALSE(On());
  EXPECT_FALSE(child->UpdateEnable());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Can not edit read only database"}));
  // Switched back without the switching-off procedure and its history line.
  EXPECT_EQ(Story(), before);
}

// Free is the number of free bytes reported for the disk; -1 stands for a size that cannot be
// told.
struct TDiskCase {
  const char* Name;
  int64_t Free;
  bool TurnsOn;
};

class UpdateSwitchDisk : public UpdateSwitchTest, public testing::WithParamInterface<TDiskCase> {};

TEST_P(UpdateSwitchDisk, TheLargestDataFileMustBeAbleToGrowByATenthAndAKilobyte) {
  // The largest data file: the last address of its list is its size.
  TAddressLists& lists = *child->Manager()->FFileList[0];
  ASSERT_NE(lists.Items(0), nullptr);
  const uint32_t last = lists.Items(0)->MaxIndex();
  // The size comes from the address list, not from the file on disk, so a large file is imitated
  // by one large last address.
  lists.PutAddress(0, last, 10'000'000);
  ASSERT_EQ(child->Manager()->GetMaxFileSize(), 10'000'000);
  SetDiskFree(GetParam().Free);
  AltU();
  EXPECT_EQ(On(), GetParam().TurnsOn);
  EXPECT_EQ(child->UpdateEnable(), GetParam().TurnsOn);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{GetParam().TurnsOn ? SetToOn : "Not enough disk space"}));
  // The made-up size is taken out again before the fixture closes the window.
  lists.PutAddress(0, last, 0);
}

// For a file of 10,000,000 bytes the need is 10,000,000 + 1,000,000 + 1,024 = 11,001,024. Exactly
// that is enough, one byte less is not, and an unknown amount is refused like a full disk.
INSTANTIATE_TEST_SUITE_P(Free, UpdateSwitchDisk,
                         testing::Values(TDiskCase{"OneByteShort", 11'001'023, false},
                                         TDiskCase{"JustEnough", 11'001'024, true},
                                         TDiskCase{"Unknown", -1, false}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(UpdateSwitchTest, AWrongEditPasswordLeavesTheSwitchOff) {
  TScriptedPasswords passwords;
  passwords.Typed = {AnsiString("guess")};
  child->Manager()->SetPassword(TPasswordKind::Edit, "secret");
  // With the access withdrawn, the switch has to ask for the password.
  child->Manager()->FEditAccess = false;
  AltU();
  // One press asks once: a wrong answer ends the attempt, and the next press asks anew.
  EXPECT_EQ(passwords.Prompts.size(), 1u);
  EXPECT_FALSE(On());
  EXPECT_FALSE(child->UpdateEnable());
  EXPECT_FALSE(Contains(Story(), SettledToOn));
  // The right one opens it.
  passwords.Typed = {AnsiString("secret")};
  AltU();
  EXPECT_TRUE(On());
}

TEST_F(UpdateSwitchTest, ARunningExportTurnsTheSwitchBackOffAndIsNamed) {
  TGatedWorker* worker = Worker("out.sdf");
  // The window names the running process from this slot, so it is filled before the worker starts.
  child->FThreadSDF = worker;
  StartWorking(worker);
  AltU();
  EXPECT_FALSE(On());
  EXPECT_FALSE(child->UpdateEnable());
  // Through the switching-off procedure.
  EXPECT_TRUE(Contains(Story(), SettledToOff));
  EXPECT_FALSE(Contains(Story(), SettledToOn));
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{"The following process(es) is (are) running:\r\nExport to SDF file " +
                                      folder.Path() +
                                      "out.sdf\r\nYou can not edit content until the "
                                      "process(es) will be terminated"}));
  // The worker waits at the gate until here, so the export is sure to be running at the first
  // press. The slot must be empty before the second press, or the switch would fall back again.
  gate.Open();
  ASSERT_TRUE(chart_test::WaitUntil([this] { return child->FThreadSDF == nullptr; }));
  AltU();
  EXPECT_TRUE(On());
}

TEST_F(UpdateSwitchTest, UpdateModeMakesTheFormEditableBusiesTheWindowForSearchesAndEmptiesTheSets) {
  TDocumentDouble document(child->Manager()->DatabaseName());
  // The finder refers to the local document, so it has to be taken out again before this test
  // returns.
  RegisterSearchDocumentFinder(
      [&](TObject* Window) -> TSearchDocument* { return Window == child ? &document : nullptr; });
  FormSearch = new TFormSearch(Application);
  FormSearch->AddChildToList(child);
  // The colour is kept for comparison, so the test does not depend on which colours the form uses.
  const TColor idle = FormSearch->EntryColor(0);
  // Without a saved set the combo would have nothing to lose, and the checks for an empty, hidden
  // combo below would prove nothing.
  child->SaveDataset("mine", "");
  ASSERT_TRUE(child->ComboSetNames->Visible());
  const std::vector<TDataControl*> controls = Controls();
  ASSERT_FALSE(controls.empty());
  for (TDataControl* control : controls) EXPECT_FALSE(control->CanModify());

  AltU();
  ASSERT_TRUE(On());
  for (TDataControl* control : controls) EXPECT_TRUE(control->CanModify());
  EXPECT_NE(FormSearch->EntryColor(0), idle);
  EXPECT_EQ(child->ComboSetNames->Items().Count(), 0);
  EXPECT_FALSE(child->ComboSetNames->Visible());
  EXPECT_FALSE(child->LabelSet->Visible());
  EXPECT_FALSE(child->CanChangeSet(true));
  // Refused without a word.
  EXPECT_EQ(Boxes().size(), 1u);

  AltU();
  for (TDataControl* control : controls) EXPECT_FALSE(control->CanModify());
  EXPECT_EQ(FormSearch->EntryColor(0), idle);
  EXPECT_TRUE(child->CanChangeSet(true));
  // The form goes first, while the document, the finder and the window it lists still exist.
  delete FormSearch;
  RegisterSearchDocumentFinder(nullptr);
}

struct TEditCase {
  const char* Name;
  TModalResult Answer;
  bool Saved;
};

class UpdateSwitchEdit : public UpdateSwitchTest, public testing::WithParamInterface<TEditCase> {};

TEST_P(UpdateSwitchEdit, TurningOffWithAnEditAsksWhetherToSave) {
  AltU();
  ASSERT_TRUE(On());
  // No field is changed: the modified flag alone is enough to bring up the question.
  child->WriteModified(true);
  // The answer is laid ready beforehand, because the box opens and closes within the key press.
  boxes->Answer(GetParam().Answer);
  AltU();
  EXPECT_FALSE(On());
  // The first box comes from turning on, the second is the question.
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1], "Data has been modified. Save?");
  EXPECT_EQ(Contains(Story(), "were saved to hard disk."), GetParam().Saved);
  // After No, update mode is off but the window still counts as modified: the edit is neither
  // saved nor dropped.
  EXPECT_EQ(child->Modified(), !GetParam().Saved);
}

INSTANTIATE_TEST_SUITE_P(Answer, UpdateSwitchEdit,
                         testing::Values(TEditCase{"Yes", mrYes, true}, TEditCase{"No", mrNo, false}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(UpdateSwitchTest, WithoutMessagesAnEditIsSavedWhenUpdateModeEnds) {
  AltU();
  // Turned off only after update mode is on, so the single box counted below is the one from
  // turning on. The save then happens as if Yes had been answered.
  child->SetDisplayMessage(false);
  child->WriteModified(true);
  AltU();
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Contains(Story(), "were saved to hard disk."));
  EXPECT_FALSE(child->Modified());
}

TEST_F(UpdateSwitchTest, AfterDeletionsTheIndexFilesAreRebuiltOtherwiseTheSortOrdersRecomputed) {
  TIndexManager* index = child->Manager()->FIM.get();
  ASSERT_NE(index, nullptr);
  ASSERT_GT(index->DescriptorCount(), 0);
  const AnsiString indexFile = child->Manager()->BaseName() + ".idx";
  // Descriptors are numbered from 1. The reference is used through both rounds, so it also relies
  // on the index keeping this descriptor in place while the files are rebuilt.
  TIndexDescriptor& first = index->Descriptor(1);
  const int32_t records = first.Count;
  ASSERT_GT(records, 1);

  // No deletion: the orders are sorted again, the files left alone.
  DeleteFile(indexFile);
  AltU();
  // Emptied by hand, so a full count afterwards can only come from a new sort.
  first.Order->Clear();
  AltU();
  EXPECT_EQ(first.Order->Count(), records);
  // The file was deleted before the round, so its absence shows that nothing was written.
  EXPECT_FALSE(FileExists(indexFile));

  // A deletion: the index files are written from the index.
  AltU();
  ASSERT_TRUE(child->DeleteCurrentRecord(child->Navigator));
  ASSERT_TRUE(child->Manager()->fTestDeleted);
  // The same emptying as before, but now the order stays empty: writing the files takes the place
  // of the sort instead of adding to it.
  first.Order->Clear();
  AltU();
  EXPECT_TRUE(FileExists(indexFile));
  // The deletion mark is cleared along with the rebuild, so it does not outlast the update session
  // that set it.
  EXPECT_FALSE(child->Manager()->fTestDeleted);
  EXPECT_EQ(first.Order->Count(), 0);
}

// LoadTime is in milliseconds and stands for how long the stored sets took to load.
struct TLoadCase {
  const char* Name;
  int64_t LoadTime;
  bool Reloaded;
};

class UpdateSwitchStoredSets : public UpdateSwitchTest, public testing::WithParamInterface<TLoadCase> {};

TEST_P(UpdateSwitchStoredSets, StoredSetsThatLoadedQuicklyComeBackWhenUpdateModeEnds) {
  TStringList values;
  values.Add("1");
  // The set goes to the stored lists only, so it can reach the combo just by being loaded from
  // there.
  child->PermanentLists()->AddSet("kept", "Index", values);
  // The time is set by hand, so the outcome does not hang on the speed of the machine. With 999
  // the set is loaded again and the combo shows it; with 1500 the combo stays empty and hidden.
  child->SetLoadTime(GetParam().LoadTime);
  AltU();
  ASSERT_EQ(child->ComboSetNames->Items().Count(), 0);
  AltU();
  ASSERT_FALSE(On());
  const TStrings& items = child->ComboSetNames->Items();
  EXPECT_EQ(items.Count(), GetParam().Reloaded ? 1 : 0);
  if (GetParam().Reloaded) {
    EXPECT_EQ(items.Strings(0), "kept");
  }
  EXPECT_EQ(child->ComboSetNames->Visible(), GetParam().Reloaded);
}

INSTANTIATE_TEST_SUITE_P(LoadTime, UpdateSwitchStoredSets,
                         testing::Values(TLoadCase{"Ms999", 999, true}, TLoadCase{"Ms1500", 1500, false}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(UpdateSwitchTest, AFallbackKeepsTheWindowSetsBehindTheStoredOnes) {
  TStringList values;
  values.Add("1");
  child->PermanentLists()->AddSet("kept", "Index", values);
  // A load time of zero makes the stored sets count as quick, so they are loaded again on the
  // fallback.
  child->SetLoadTime(0);
  child->SaveDataset("mine", "");
  TGatedWorker* worker = Worker("out.sdf");
  child->FThreadSDF = worker;
  StartWorking(worker);
  AltU();
  ASSERT_FALSE(On());
  const TStrings& items = child->ComboSetNames->Items();
  // The running export refuses the switching, yet the combo is filled anew: first the stored set,
  // then the one saved in this window, although that one was the only set saved through the
  // window.
  ASSERT_EQ(items.Count(), 2);
  EXPECT_EQ(items.Strings(0), "kept");
  EXPECT_EQ(items.Strings(1), "mine");
}

TEST_F(UpdateSwitchTest, CanChangeSetWithASortAndASearchRunningNamesOnlyTheSearch) {
  child->SetSearchExecuted(true);
  TGatedWorker* sort = Worker("sorted");
  child->FThreadSort = sort;
  StartWorking(sort);
  // The argument decides only whether a box explains the refusal; the answer is the same either
  // way.
  EXPECT_FALSE(child->CanChangeSet(false));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(child->CanChangeSet(true));
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{
                "Command \r\nSearch inside the database\r\n running now. It will result in set changing "
                "also. Terminate it (or wait for finishing) prior execution of the command."}));
  // With the search over, the sort still blocks the change and is now the one named.
  child->SetSearchExecuted(false);
  EXPECT_FALSE(child->CanChangeSet(true));
  EXPECT_TRUE(Contains(Boxes().back(), "\r\nSort the database\r\n"));
}

TEST_F(UpdateSwitchTest, ASearchStartTurnsUpdateModeOff) {
  AltU();
  ASSERT_TRUE(On());
  // No key is pressed here: marking the search as started ends update mode by itself.
  child->SetSearchExecuted(true);
  EXPECT_FALSE(On());
  EXPECT_FALSE(child->UpdateEnable());
  EXPECT_TRUE(child->SearchExecuted());
  // While the search runs, update mode stays off.
  AltU();
  EXPECT_FALSE(On());
  EXPECT_TRUE(Contains(Boxes().back(), "Search inside the database"));
}

struct TSearchOverLoadCase {
  const char* Name;
  TModalResult Answer;
  bool Searches;
};

class UpdateSwitchSearchOverLoad : public UpdateSwitchTest,
                                   public testing::WithParamInterface<TSearchOverLoadCase> {};

TEST_P(UpdateSwitchSearchOverLoad, ASearchOverARunningLoadingAsksToStopIt) {
  TGatedWorker* loading = Worker("list.txt");
  child->FThreadLoadList = loading;
  StartWorking(loading);
  boxes->Answer(GetParam().Answer);
  child->SetSearchExecuted(true);
  // With No the call has no effect: the search does not count as started, so the caller has to
  // read the state back.
  EXPECT_EQ(child->SearchExecuted(), GetParam().Searches);
  const std::string name = folder.Path() + "list.txt";
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{
                "Search for database work is about to be executed, but Extraction loading from file " + name +
                ". process is running now. The process can also change selection. Terminate Extraction "
                "loading from file " +
                name + ".?"}));
  // After No the loading keeps its slot, and there is no stop to wait for.
  if (!GetParam().Searches) {
    EXPECT_EQ(child->FThreadLoadList, loading);
    return;
  }
  // The loading stops without handing anything over, and its slot empties.
  ASSERT_TRUE(chart_test::WaitUntil([this] { return child->FThreadLoadList == nullptr; }));
  // The gate is never opened in this test, so the worker can leave only because it was told to
  // terminate.
  EXPECT_TRUE(traces.back()->SawTerminate);
  child->SetSearchExecuted(false);
  EXPECT_TRUE(child->CanChangeSet(false));
}

INSTANTIATE_TEST_SUITE_P(Answer, UpdateSwitchSearchOverLoad,
                         testing::Values(TSearchOverLoadCase{"Yes", mrYes, true},
                                         TSearchOverLoadCase{"No", mrNo, false}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(UpdateSwitchTest, LockingTurnsUpdateModeOffAndDisablesTheWindow) {
  AltU();
  ASSERT_TRUE(On());
  child->WriteLocked(true);
  EXPECT_FALSE(On());
  EXPECT_FALSE(child->UpdateEnable());
  EXPECT_FALSE(child->Enabled());
  // Unlocking gives the window back but does not restore update mode; the user has to turn it on
  // again.
  child->WriteLocked(false);
  EXPECT_TRUE(child->Enabled());
  EXPECT_FALSE(On());
}

TEST_F(UpdateSwitchTest, AWindowOfAnAutomationClientTurnsOnWithoutABoxOrAHistoryLine) {
  // Only the messages and the history differ for such a window; the switch and the update flag
  // change as usual.
  child->SetFromAutomation(true);
  AltU();
  EXPECT_TRUE(On());
  EXPECT_TRUE(child->UpdateEnable());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(Contains(Story(), SettledToOn));
}

TEST_F(UpdateSwitchTest, ScreenshotOfTheWindowInUpdateMode) {
  child->SetBounds(0, 0, 900, 600);
  AltU();
  ASSERT_TRUE(On());
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  // The picture goes to the folder named by the variable when it is set, otherwise to the test's
  // own scratch folder.
  const AnsiString path =
      IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : folder.Path()) + "docwindow_update_mode.png";
  EXPECT_TRUE(gui_test::GrabToPng(child, path));
}

}  // namespace
