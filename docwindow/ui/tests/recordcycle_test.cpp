// The document window's record cycle: an edited record is saved on every move away from it, an
// edit that cannot be saved stays with its reason, and Cancel brings the stored record back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/story.h"
#include "core/tests/scratchfolder.h"
#include "docwindow/mainservices.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/viewform.h"

using namespace gui_test;

namespace {

class TMainWindowDouble : public TMainWindowServices {
 public:
  int32_t ClientWidth() const override { return 1000; }
  int32_t ClientHeight() const override { return 700; }
  int32_t ToolPanelHeight() const override { return 40; }
  int32_t StatusBarHeight() const override { return 20; }
  void SetStatusPanel(int32_t, int32_t, const AnsiString&) override {}
  void PostMessage(uint32_t, intptr_t, intptr_t) override {}
  void AddToCash(TObject*) override {}
  void SaveGraphic(TObject*) override {}
  TObject* GetSelectedTemplate(TObject*) override { return nullptr; }
  bool CannotUpdate() const override { return false; }
  void SetCannotUpdate(bool) override {}
  void Lists1Click(TObject*) override {}
};

constexpr int32_t SmilesID = 4711, IndexID = 4712;

// The stored bytes of each value of physical record EN, read by an engine of its own.
std::vector<std::string> StoredValues(const AnsiString& Base, int32_t EN) {
  auto db = OpenFixtureDatabase(Base);
  EXPECT_TRUE(db->ReadEntry(EN));
  std::vector<std::string> values;
  for (int32_t i = 0; i < db->FOneEntry->Count(); ++i) {
    TMemoryStream stream;
    db->FOneEntry->EntryContent(static_cast<uint32_t>(i))->SaveToStream(stream);
    values.emplace_back(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  }
  return values;
}

class RecordCycleTest : public testing::Test {
 protected:
  void SetUp() override {
    frame = CreateForm<TForm>(Application);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 1100, 800);
    frame->Show();
    RegisterMainWindowServices(&main);
    StoryInitialize(folder.Path() + "story.txt");
    base = MakeFixtureDatabase(folder.Path(), "cycle", 10);
    before = StoredValues(base, 2);
    child = new TMDIChild(OpenFixtureDatabase(base), 700, 500, false);
    Layout();
    child->Manager()->FIsUpdateEnabled = true;
    child->Navigator->Clickulator(-TZOVNavigator::cdNext);
    ASSERT_EQ(child->Navigator->CurrentRecord(), 2);
  }
  void TearDown() override {
    StoryFinalize();
    RegisterMainWindowServices(nullptr);
    delete frame;
    ProcessEvents();
  }

  // The form's pages as the window lays them out: one page with an element for the text field
  // "SMILES" and one for the integer field "Index".
  void Layout() {
    TFullDBContent& fields = *child->Manager()->FDBContent;
    fields.SBFromName("SMILES")->ThisID = SmilesID;
    fields.SBFromName("Index")->ThisID = IndexID;
    auto* page = new TTabSheet(child->FormPages);
    page->SetPageControl(child->FormPages);
    TFormDescription* form = child->ViewForm();
    ASSERT_NE(form, nullptr);
    TFormDescription laid;
    laid.SetFormName(form->FormName());
    laid.SetPageName(0, "Main");
    int32_t top = 10;
    for (int32_t id : {SmilesID, IndexID}) {
      TSingleForm element;
      element.FFieldID = id;
      element.FRealStyle = 2;
      element.X = 10;
      element.Y = top;
      element.W = 400;
      element.H = 50;
      top += 60;
      auto* control = new TDataControl(page, child->Manager(), element);
      element.FControlStore = control;
      laid.SetData(laid.DataCount() + 1, element);
      (id == SmilesID ? smiles : index) = control;
    }
    form->Assign(laid);
  }
  // What the element's change report does when the user leaves it: Post and Cancel become usable.
  void ReportChange() {
    child->Navigator->SetCanUpdate(true);
    child->Navigator->SetIsModified(true);
  }
  TEdit* Edit(TDataControl* control) { return dynamic_cast<TEdit*>(control->MainControl()); }
  std::string Story() {
    StoryClose();
    TStringList lines;
    lines.LoadFromFile(folder.Path() + "story.txt");
    StoryOpen();
    return lines.Text();
  }

  ScratchFolder folder;
  TMainWindowDouble main;
  TForm* frame = nullptr;
  AnsiString base;
  std::vector<std::string> before;
  TMDIChild* child = nullptr;
  TDataControl* smiles = nullptr;
  TDataControl* index = nullptr;
};

TEST_F(RecordCycleTest, AnEditIsSavedWhenTheUserMovesOnAndOnlyItsFieldChanges) {
  ASSERT_NE(Edit(smiles), nullptr);
  Edit(smiles)->SelectAll();
  TypeText(Edit(smiles), "CCO");
  EXPECT_TRUE(child->Modified());
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 3);
  EXPECT_NE(Story().find("modified data for physical entry 2 were saved to hard disk."), std::string::npos);
  const std::vector<std::string> after = StoredValues(base, 2);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    const TSingleEntry* entry = child->Manager()->FOneEntry->EntryContent(static_cast<uint32_t>(i));
    if (entry->FSingleField && entry->FSingleField->ThisID == SmilesID)
      EXPECT_NE(after[i], before[i]);
    else
      EXPECT_EQ(after[i], before[i]) << "value " << i;
  }
  child->Navigator->Clickulator(-TZOVNavigator::cdPrior);
  EXPECT_EQ(Edit(smiles)->Text(), "CCO");
}

TEST_F(RecordCycleTest, MovingWithoutAnEditWritesNothing) {
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 3);
  EXPECT_EQ(Story().find("were saved"), std::string::npos);
  EXPECT_EQ(StoredValues(base, 2), before);
}

TEST_F(RecordCycleTest, WithUpdateOffTheEditStaysAndTheNavigatorToo) {
  child->Manager()->FIsUpdateEnabled = false;
  TypeText(Edit(smiles), "X");
  AnsiString message;
  AnswerNextMessageBox(mrOk, &message);
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  EXPECT_EQ(message, "Update is forbidden! Please, turn update mode to ON to save changes.");
  EXPECT_EQ(child->Navigator->CurrentRecord(), 2);
  EXPECT_TRUE(child->Modified());
  EXPECT_EQ(StoredValues(base, 2), before);
}

TEST_F(RecordCycleTest, AnUnreadableNumberStopsTheSaveWithTheFieldsName) {
  Edit(index)->SelectAll();
  TypeText(Edit(index), "twelve");
  AnsiString message;
  AnswerNextMessageBox(mrOk, &message);
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  EXPECT_EQ(message, "Bad value(s) in data control: Index.");
  EXPECT_EQ(child->Navigator->CurrentRecord(), 2);
  EXPECT_NE(Story().find("Bad value(s) in data control: Index."), std::string::npos);
  EXPECT_EQ(StoredValues(base, 2), before);
}

TEST_F(RecordCycleTest, CancelShowsTheStoredRecordAgain) {
  const AnsiString stored = Edit(smiles)->Text();
  Edit(smiles)->SelectAll();
  TypeText(Edit(smiles), "CCO");
  ReportChange();
  child->Navigator->Clickulator(-TZOVNavigator::cdCancel);
  EXPECT_EQ(Edit(smiles)->Text(), stored);
  EXPECT_FALSE(child->Modified());
  EXPECT_NE(Story().find("all changes for physical entry 2 were cancelled."), std::string::npos);
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  EXPECT_EQ(StoredValues(base, 2), before);
}

TEST_F(RecordCycleTest, PostSavesAndStays) {
  Edit(smiles)->SelectAll();
  TypeText(Edit(smiles), "CCN");
  ReportChange();
  child->Navigator->Clickulator(-TZOVNavigator::cdPost);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 2);
  EXPECT_FALSE(child->Modified());
  EXPECT_FALSE(child->Navigator->IsModified());
  EXPECT_NE(StoredValues(base, 2), before);
}

TEST_F(RecordCycleTest, ASubsetOfTheRecordsShowsInTheCaption) {
  TInt32List kept;
  for (int32_t physical : {2, 5, 7}) kept.Add(physical);
  child->ENumerator()->Assign(kept);
  child->Navigator->SetRecordCount(3);
  child->Navigator->Clickulator(-TZOVNavigator::cdFirst);
  EXPECT_EQ(child->Caption(), "cycle [1 out of 3(subset)]");
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  EXPECT_EQ(child->Manager()->FLastReadEntry, 5);
}

// An edited record that is not saved yet: Post and Cancel are usable.
TEST_F(RecordCycleTest, ScreenshotOfAnEditedRecord) {
  child->SetBounds(0, 0, 700, 500);
  child->Show();
  Edit(smiles)->SelectAll();
  TypeText(Edit(smiles), "CCO");
  ReportChange();
  ProcessEvents();
  EXPECT_TRUE(child->Navigator->Button(nbPost)->Enabled());
  EXPECT_TRUE(child->Navigator->Button(nbCancel)->Enabled());
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  const AnsiString path =
      IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + "docwindow_edited_record.png";
  EXPECT_TRUE(GrabToPng(child, path));
}

}  // namespace
