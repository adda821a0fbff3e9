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
#include "core/virtarray.h"
#include "docwindow/mainservices.h"
#include "docwindow/ui/mdichild.h"
#include "editor/ui/structw.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/navigator.h"
#include "forms/ui/tests/mainwindowdouble.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "plugins/custdata.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/plugintypes.h"
#include "schema/tableview.h"
#include "schema/viewform.h"

using namespace gui_test;

namespace {

// The fixture's text and number fields.
constexpr int32_t StructureID = 1, SmilesID = 4, IndexID = 5;

// The database's first form becomes one page with an element for each field of IDs, one under
// the other, and is the selected form.
void StoreForm(TDBManager& db, std::initializer_list<int32_t> IDs, int32_t Height) {
  // Elements are stacked with a gap of 10: with Height 50 the tops are 10, 70, 130 and so on. The
  // order of IDs decides the element numbers by which the tests find their controls.
  TFormDescription form;
  form.SetFormName("Laid");
  form.SetPageName(0, "Main");
  int32_t top = 10;
  for (int32_t id : IDs) {
    TSingleForm element;
    element.FFieldID = id;
    element.X = 10;
    element.Y = top;
    element.W = 400;
    element.H = Height;
    top += Height + 10;
    // Elements count from 1, so DataCount() + 1 is the first free number and the element is
    // appended.
    form.SetData(form.DataCount() + 1, element);
  }
  // Replaces the first form and selects it by name. Saving is needed because the window under test
  // opens the database with another engine and sees just what is on disk.
  db.FDBFormContent->SetItem(0, &form);
  db.FSelectedForm = form.FormName();
  ASSERT_TRUE(db.SaveDBFile("", db.FCurrentDataVersion));
}

// Index is the element's number in the form, from 1. The result is null when the stored control is
// not a TDataControl, which the callers check before use.
TDataControl* ControlOf(const TMDIChild& Child, uint32_t Index) {
  return dynamic_cast<TDataControl*>(Child.ViewForm()->GetData(Index).FControlStore);
}

// The stored bytes of each value of physical record EN, read by an engine of its own.
std::vector<std::string> StoredValues(const AnsiString& Base, int32_t EN) {
  auto db = OpenFixtureDatabase(Base);
  // EXPECT is used because ASSERT cannot leave a function that returns a value. After a failed
  // read the function goes on and returns whatever the entry holds.
  EXPECT_TRUE(db->ReadEntry(EN));
  std::vector<std::string> values;
  for (int32_t i = 0; i < db->FOneEntry->Count(); ++i) {
    TMemoryStream stream;
    db->FOneEntry->EntryContent(static_cast<uint32_t>(i))->SaveToStream(stream);
    // Built from pointer and length, so zero bytes inside a value are kept and a comparison covers
    // the whole value.
    values.emplace_back(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  }
  return values;
}

// The history log's lines so far.
std::string StoryText(const AnsiString& File) {
  // The log must be closed before the file is loaded and opened again afterwards, or the following
  // steps of the test would have no open log to write to.
  StoryClose();
  TStringList lines;
  lines.LoadFromFile(File);
  StoryOpen();
  return lines.Text();
}

class RecordCycleTest : public testing::Test {
 protected:
  // The database gets its final forms and tables first, then the stored bytes of record 2 are
  // taken as the reference, and the window opens last. A changed order would let the window work
  // on a form that lacks the expected elements.
  void SetUp() override {
    frame = CreateForm<TForm>(Application);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 1100, 800);
    frame->Show();
    RegisterMainWindowServices(&main);
    StoryInitialize(folder.Path() + "story.txt");
    base = MakeFixtureDatabase(folder.Path(), "cycle", 10);
    // The engine is a temporary that ends with this statement, so the next helper opens the saved
    // file afresh.
    StoreForm(*OpenFixtureDatabase(base), {SmilesID, IndexID}, 50);
    AddSecondFormAndTable();
    before = StoredValues(base, 2);
    child = new TMDIChild(OpenFixtureDatabase(base), 700, 500, false);
    Layout();
    // What turning the update switch on does to the engine, the navigator and the form.
    child->Manager()->FIsUpdateEnabled = true;
    child->Navigator->SetCanUpdate(true);
    child->SetFormCanModify(true);
    // Brings the window to record 2, the one whose bytes were just kept. Nothing has been edited
    // yet, so this step leaves the record as it was.
    child->Navigator->Clickulator(-TZOVNavigator::cdNext);
    ASSERT_EQ(child->Navigator->CurrentRecord(), 2);
  }
  void TearDown() override {
    StoryFinalize();
    RegisterMainWindowServices(nullptr);
    // The frame goes after the log and the services are shut down, and the events still queued are
    // handled before the next test starts.
    delete frame;
    ProcessEvents();
  }

  // A form and a table "Second" beside the database's first ones.
  void AddSecondFormAndTable() {
    auto db = OpenFixtureDatabase(base);
    TFormDescription form;
    // The copy differs from the first form in its name alone, so switching to it keeps the same
    // elements. FSelectedForm is not touched, and the window still opens on "Laid".
    form.Assign(*db->FDBFormContent->GetItem(0));
    form.SetFormName("Second");
    db->FDBFormContent->Add(&form);
    TTableDescription table;
    table.Assign(*db->FDBTableContent->GetItem(0));
    table.SetTableName("Second");
    db->FDBTableContent->Add(&table);
    ASSERT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
  }
  // The window's page: an element for the text field "SMILES" and one for the integer field
  // "Index", which report their edits to the window.
  void Layout() {
    // The numbers follow the order in which SetUp passes the fields to StoreForm: SMILES first,
    // Index second.
    smiles = ControlOf(*child, 1);
    index = ControlOf(*child, 2);
    ASSERT_NE(smiles, nullptr);
    ASSERT_NE(index, nullptr);
  }
  // The user types Text into an element's edit, replacing what it shows, and goes on to the next
  // element.
  void TypeAndLeave(TDataControl* control, const AnsiString& Text) {
    // The window is shown and its events handled first, since a control must be visible to take
    // the focus.
    child->Show();
    ProcessEvents();
    Edit(control)->SetFocus();
    ProcessEvents();
    Edit(control)->SelectAll();
    TypeText(Edit(control), Text);
    // Moving the focus to the other element is what makes the edited one report its change. Tests
    // that only type skip this step and rely on the save to pick the text up.
    Edit(control == smiles ? index : smiles)->SetFocus();
    ProcessEvents();
  }
  // One more element on the page, for the field FieldID, showing the current record.
  TDataControl* AddElement(int32_t FieldID, int32_t Top) {
    TFormDescription* form = child->ViewForm();
    // Starts from a copy of the first element, so position and width are inherited; field, top and
    // height are then replaced. A structure gets 150 in height, other fields 50.
    TSingleForm element = form->GetData(1);
    element.FFieldID = FieldID;
    element.Y = Top;
    element.H = FieldID == StructureID ? 150 : 50;
    auto* control = new TDataControl(smiles->Parent(), child->Manager(), element);
    // The control is made here and not by the window, so its change report has to be connected by
    // hand.
    control->OnChange = [this](TObject* Sender) { child->DataControlChanged(Sender); };
    // The control goes into the element before the element goes into the form, because the window
    // finds its controls through the form's data.
    element.FControlStore = control;
    form->SetData(form->DataCount() + 1, element);
    // Fills the new control with the current record; until then it has been given no value to
    // show.
    child->ShowFormData(form, child->Navigator->CurrentRecord());
    return control;
  }
  // Null when the element's main control is not a plain edit, as with a structure.
  TEdit* Edit(TDataControl* control) { return dynamic_cast<TEdit*>(control->MainControl()); }
  std::string Story() { return StoryText(folder.Path() + "story.txt"); }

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
    // The window's entry already holds record 3 here. It serves just to tell which field stands at
    // position i, a layout that all records share.
    const TSingleEntry* entry = child->Manager()->FOneEntry->EntryContent(static_cast<uint32_t>(i));
    // Some positions may have no field definition, hence the null check; their bytes must stay
    // equal too.
    if (entry->FSingleField && entry->FSingleField->ThisID == SmilesID)
      EXPECT_NE(after[i], before[i]);
    else
      EXPECT_EQ(after[i], before[i]) << "value " << i;
  }
  // Going back reads record 2 again, so the text now comes from the saved record and not from the
  // earlier typing.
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
  // Typed without selecting first: any change of the text will do here, its value is not looked
  // at.
  TypeText(Edit(smiles), "X");
  AnsiString message;
  // The answer has to be queued before the click, because the box opens and waits inside the
  // navigator's call. The pointer receives the text it showed.
  AnswerNextMessageBox(mrOk, &message);
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  EXPECT_EQ(message, "Update is forbidden! Please, turn update mode to ON to save changes.");
  EXPECT_EQ(child->Navigator->CurrentRecord(), 2);
  EXPECT_TRUE(child->Modified());
  EXPECT_EQ(StoredValues(base, 2), before);
}

TEST_F(RecordCycleTest, AnUnreadableNumberStopsTheSaveWithTheFieldsName) {
  Edit(index)->SelectAll();
  // The field is an integer, so this text cannot be converted. The save must stop before it writes
  // any value of the record, which the byte comparison at the end confirms.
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
  // Taken before typing, as the expected text after Cancel.
  const AnsiString stored = Edit(smiles)->Text();
  TypeAndLeave(smiles, "CCO");
  child->Navigator->Clickulator(-TZOVNavigator::cdCancel);
  EXPECT_EQ(Edit(smiles)->Text(), stored);
  EXPECT_FALSE(child->Modified());
  EXPECT_NE(Story().find("all changes for physical entry 2 were cancelled."), std::string::npos);
  // Moving on after Cancel must find nothing left to save; a forgotten modified flag would show
  // here as changed bytes.
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  EXPECT_EQ(StoredValues(base, 2), before);
}

TEST_F(RecordCycleTest, PostSavesAndStays) {
  TypeAndLeave(smiles, "CCN");
  child->Navigator->Clickulator(-TZOVNavigator::cdPost);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 2);
  // Window and navigator each keep their own modified state, and Post has to clear both.
  EXPECT_FALSE(child->Modified());
  EXPECT_FALSE(child->Navigator->IsModified());
  EXPECT_NE(StoredValues(base, 2), before);
}

TEST_F(RecordCycleTest, ASubsetOfTheRecordsShowsInTheCaption) {
  TInt32List kept;
  for (int32_t physical : {2, 5, 7}) kept.Add(physical);
  // The list gives the physical record for each position, while the navigator knows just a count,
  // so both have to be set.
  child->ENumerator()->Assign(kept);
  child->Navigator->SetRecordCount(3);
  child->Navigator->Clickulator(-TZOVNavigator::cdFirst);
  EXPECT_EQ(child->Caption(), "cycle [1 out of 3(subset)]");
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  // Position 2 of the list 2, 5, 7 is physical record 5. The caption counts positions, the engine
  // physical records.
  EXPECT_EQ(child->Manager()->FLastReadEntry, 5);
}

// An edited record that is not saved yet: Post and Cancel are usable.
TEST_F(RecordCycleTest, ScreenshotOfAnEditedRecord) {
  child->SetBounds(0, 0, 700, 500);
  TypeAndLeave(smiles, "CCO");
  EXPECT_TRUE(child->Navigator->Button(nbPost)->Enabled());
  EXPECT_TRUE(child->Navigator->Button(nbCancel)->Enabled());
  // The picture goes to the folder named by this environment variable, or to the temporary folder
  // when it is not set.
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  const AnsiString path =
      IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + "docwindow_edited_record.png";
  EXPECT_TRUE(GrabToPng(child, path));
}

// Leaving an edited element reports it: Post and Cancel become usable, and the history says so.
TEST_F(RecordCycleTest, LeavingAnEditedElementEnablesPostAndCancel) {
  child->Show();
  ProcessEvents();
  // Checked before the edit, so that the enabled button further down is known to come from leaving
  // the element.
  EXPECT_FALSE(child->Navigator->Button(nbPost)->Enabled());
  TypeAndLeave(smiles, "CCO");
  EXPECT_TRUE(child->Navigator->Button(nbPost)->Enabled());
  EXPECT_TRUE(child->Navigator->Button(nbCancel)->Enabled());
  EXPECT_TRUE(child->Modified());
  EXPECT_NE(Story().find("data in the control SMILES has been modified"), std::string::npos);
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  EXPECT_NE(StoredValues(base, 2), before);
  // The move saved the edit, so there is nothing left to post.
  EXPECT_FALSE(child->Navigator->Button(nbPost)->Enabled());
}

// A second element of the same field shows what was typed into the first as soon as the user
// leaves it, so that the save writes the new value whichever element comes last.
TEST_F(RecordCycleTest, ASecondElementOfTheFieldTakesTheEdit) {
  // The elements above end at 70 + 50 = 120, so 130 keeps the gap of 10. The copy is the last
  // element of the form and still shows the old text unless the edit reaches it, which could then
  // overwrite the new value in the save.
  TDataControl* copy = AddElement(SmilesID, 130);
  TypeAndLeave(smiles, "CCO");
  EXPECT_EQ(Edit(copy)->Text(), "CCO");
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  child->Navigator->Clickulator(-TZOVNavigator::cdPrior);
  EXPECT_EQ(Edit(smiles)->Text(), "CCO");
}

// The record's structure shown beside the edited text is written back unchanged, and a new record
// shows no bond labels of the previous one.
TEST_F(RecordCycleTest, TheShownStructureKeepsItsBytes) {
  TDataControl* element = AddElement(StructureID, 130);
  auto* structure = dynamic_cast<TStructureWindow*>(element->MainControl());
  ASSERT_NE(structure, nullptr);
  ASSERT_GT(structure->Molecule()->FAtom->NAtoms(), 0u);
  // The structure window is given a pointer to this local array. The move to the next record must
  // drop it, which the null check after the move tests.
  TVirtArray labels(2, 4);
  structure->SetBondLabels(&labels);
  Edit(smiles)->SelectAll();
  TypeText(Edit(smiles), "CCO");
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  EXPECT_EQ(structure->BondLabels(), nullptr);
  const std::vector<std::string> after = StoredValues(base, 2);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    const TSingleEntry* entry = child->Manager()->FOneEntry->EntryContent(static_cast<uint32_t>(i));
    // Compares every value that has a field definition other than SMILES. Entries without a
    // definition are passed over in this test.
    if (entry->FSingleField && entry->FSingleField->ThisID != SmilesID) {
      EXPECT_EQ(after[i], before[i]) << "value " << i;
    }
  }
}

TEST_F(RecordCycleTest, ChoosingTheSelectedFormAgainOnlySavesTheEdit) {
  TFormDescription* form = child->ViewForm();
  Edit(smiles)->SelectAll();
  TypeText(Edit(smiles), "CCO");
  // Selects without changing the item index, as when a user picks the entry that is already
  // chosen. The edit is saved, but the form object stays the same and the log names no new form.
  child->ComboForm->Select();
  EXPECT_EQ(child->ViewForm(), form);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 2);
  EXPECT_EQ(Edit(smiles)->Text(), "CCO");
  const std::string story = Story();
  EXPECT_NE(story.find("modified data for physical entry 2 were saved to hard disk."), std::string::npos);
  EXPECT_EQ(story.find("new form"), std::string::npos);
  EXPECT_NE(StoredValues(base, 2), before);
}

TEST_F(RecordCycleTest, ChoosingAnotherFormOrTableSelectsIt) {
  child->ComboForm->SetItemIndex(child->ComboForm->Items().IndexOf("Second"));
  child->ComboForm->Select();
  ASSERT_NE(child->ViewForm(), nullptr);
  EXPECT_EQ(child->ViewForm()->FormName(), "Second");
  EXPECT_EQ(child->Manager()->FSelectedForm, "Second");
  child->ComboTable->SetItemIndex(child->ComboTable->Items().IndexOf("Second"));
  child->ComboTable->Select();
  ASSERT_NE(child->ViewTable(), nullptr);
  EXPECT_EQ(child->ViewTable()->TableName(), "Second");
  EXPECT_EQ(child->Manager()->FSelectedTable, "Second");
  // The engine keeps the chosen names and this flag, so the choice is known outside the window's
  // own controls.
  EXPECT_TRUE(child->Manager()->FIsFormSelectionChanged);
  const std::string story = Story();
  EXPECT_NE(story.find("new form - Second was selected"), std::string::npos);
  EXPECT_NE(story.find("new table - Second was selected"), std::string::npos);
}

// A form change that cannot save the edit changes nothing.
TEST_F(RecordCycleTest, AFormChangeWaitsForAnEditThatCannotBeSaved) {
  TFormDescription* form = child->ViewForm();
  Edit(index)->SelectAll();
  TypeText(Edit(index), "twelve");
  // The unreadable number makes the save fail with a message box, which needs an answer or the
  // call below would wait for one.
  AnswerNextMessageBox(mrOk);
  child->ComboForm->SetItemIndex(child->ComboForm->Items().IndexOf("Second"));
  child->ComboForm->Select();
  EXPECT_EQ(child->ViewForm(), form);
  EXPECT_EQ(Story().find("new form"), std::string::npos);
}

// After the record list changed, the window shows its current record again.
TEST_F(RecordCycleTest, ReReadSetShowsTheCurrentRecordOfTheNewList) {
  TInt32List kept;
  for (int32_t physical : {7, 8}) kept.Add(physical);
  child->ENumerator()->Assign(kept);
  child->Navigator->SetRecordCount(2);
  // Record 2 was shown before; with the new count the navigator stands at position 1, which is
  // physical record 7.
  ASSERT_EQ(child->Navigator->CurrentRecord(), 1);
  // Changing the list and the count does not by itself load a record; this call does. The
  // fixture's Index equals the record number, so 7 in the edit shows that the right record
  // arrived.
  child->ReReadSet();
  EXPECT_EQ(child->Manager()->FLastReadEntry, 7);
  EXPECT_EQ(Edit(index)->Text(), "7");
  EXPECT_EQ(child->Caption(), "cycle [1 out of 2(subset)]");
  EXPECT_TRUE(child->SpeedSaveSet->Enabled());
}

TEST_F(RecordCycleTest, MenuItemsFollowTheDatabasesState) {
  // These items are added by the test under the names that Edit1Click looks for. "Lists1", asked
  // for below, is not among them and has to come from the window itself.
  for (const char* name : {"Records1", "Deleteform1", "Retrieveall1"})
    child->Edit1->Add(NewItem(name, scNone, false, true, nullptr, name));
  const auto enabled = [this](const char* name) {
    for (int32_t i = 0; i < child->Edit1->Count(); ++i)
      if (child->Edit1->Items(i)->Name() == name) return child->Edit1->Items(i)->Enabled();
    // An unknown name also gives false, so the negative checks mean something only for items known
    // to exist, such as the three added above.
    return false;
  };
  child->Edit1Click(child->Edit1);
  EXPECT_TRUE(enabled("Records1"));
  EXPECT_TRUE(enabled("Deleteform1"));
  EXPECT_FALSE(enabled("Retrieveall1"));
  EXPECT_TRUE(enabled("Lists1"));
  child->Manager()->FIsUpdateEnabled = false;
  // A list of one record out of ten is a subset, so retrieving all records becomes possible, while
  // the switched-off update mode disables the record commands.
  TInt32List kept;
  kept.Add(2);
  child->ENumerator()->Assign(kept);
  child->Edit1Click(child->Edit1);
  EXPECT_FALSE(enabled("Records1"));
  EXPECT_TRUE(enabled("Retrieveall1"));
  EXPECT_TRUE(child->SpeedSaveSet->Enabled());
}

#ifdef ZARN_FORMS_TEST_PLUGIN
// A form showing Reaction, Binary and plug-in values beside a text: saving an edit of the text
// writes each of those values back byte for byte.
class ValuesWithoutReadBackTest : public testing::Test {
 protected:
  // Inside this class SmilesID is 11 and hides the constant of the same name, 4, used by the tests
  // above.
  static constexpr int32_t SmilesID = 11, ReactionID = 12, BinaryID = 13, PluginID = 14;
  void SetUp() override {
    // The order matters: an empty registry, the library, its probe, then the field types made from
    // what was registered. The database comes later because one of its fields uses the plug-in's
    // type.
    CustomDataRegistry->Clear();
    library = LoadLibrary(ZARN_FORMS_TEST_PLUGIN);
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(ProbeDataPlugin(library, ZARN_FORMS_TEST_PLUGIN, 1, 1.0));
    RegisterPluginFieldTypes();
    frame = CreateForm<TForm>(Application);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 1100, 800);
    frame->Show();
    RegisterMainWindowServices(&main);
    StoryInitialize(folder.Path() + "story.txt");
    MakeDatabase();
    base = IncludeTrailingPathDelimiter(folder.Path()) + "kept";
    // The tests here stay on record 1, so its bytes are the reference, unlike record 2 in the
    // other fixture.
    before = StoredValues(base, 1);
    child = new TMDIChild(OpenFixtureDatabase(base), 700, 500, false);
    child->Manager()->FIsUpdateEnabled = true;
    child->SetFormCanModify(true);
    Layout();
    child->Show();
    ProcessEvents();
  }
  void TearDown() override {
    // The plug-in's window goes before its library.
    delete child;
    delete frame;
    ProcessEvents();
    StoryFinalize();
    RegisterMainWindowServices(nullptr);
    // Field types and registry entries are cleared while the library is still loaded, since
    // addresses inside it become invalid with FreeLibrary, which therefore comes last.
    ClearPluginFieldTypes();
    CustomDataRegistry->Clear();
    FreeLibrary(library);
  }
  static std::unique_ptr<TSingleBase> Field(const char* Name, int32_t Type, int32_t ID) {
    auto field = std::make_unique<TSingleBase>();
    field->FieldName = Name;
    field->FieldType = Type;
    field->ThisID = ID;
    // A plug-in field also needs the identifier of its data type; the other field types leave it
    // at its default.
    if (Type == ftv::PluginData) field->FDLLID = kWindowType;
    return field;
  }
  // Two records whose Reaction, Binary and plug-in values hold every byte value.
  void MakeDatabase() {
    std::vector<std::unique_ptr<TSingleBase>> fields;
    fields.push_back(Field("SMILES", ftv::ANSIString, SmilesID));
    fields.push_back(Field("Reaction", ftv::Reaction, ReactionID));
    fields.push_back(Field("Blob", ftv::Binary, BinaryID));
    fields.push_back(Field("Custom", ftv::PluginData, PluginID));
    TList list;
    for (auto& field : fields) list.Add(field.get());
    auto db = CreateFixtureDatabase(folder.Path(), "kept", list);
    std::vector<uint8_t> bytes(256);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
    for (int32_t k = 1; k <= 2; ++k) {
      TFullEntryContent& record = *db->FOneEntry;
      // Positions 0 to 2 belong to the structure, formula and mass, so the four fields take
      // positions 3 to 6 in the order they were listed.
      record.EntryContent(3)->FS[0] = k == 1 ? "CCO" : "CCN";
      uint8_t item[ReactionItemSize] = {static_cast<uint8_t>(k), 0, 0, 0, 1};
      record.EntryContent(4)->FRows->ReDim(0);
      record.EntryContent(4)->FRows->Append(item, 1);
      // The second row has bytes with the high bit set, which a detour through signed numbers or
      // text could alter.
      item[0] = 0xFF, item[3] = 0x80, item[4] = 2;
      record.EntryContent(4)->FRows->Append(item, 1);
      record.EntryContent(5)->ReadCustomData(static_cast<int32_t>(bytes.size()), bytes.data());
      // Starts k bytes in, so record 1 gets the 255 bytes 1 to 255 and record 2 the 254 bytes 2 to
      // 255. The plug-in value thus differs in length and content from the Blob, and a mix-up of
      // the two would show.
      record.EntryContent(6)->ReadCustomData(static_cast<int32_t>(bytes.size() - k), bytes.data() + k);
      ASSERT_EQ(db->AppendEntry(true), k);
    }
    StoreForm(*db, {SmilesID, ReactionID, BinaryID, PluginID}, 50);
  }
  void Layout() {
    smiles = ControlOf(*child, 1);
    ASSERT_NE(smiles, nullptr);
  }

  // Written into the plug-in field's definition to link it with the data type that the test
  // library supplies.
  static inline const TGUID kWindowType{0x5A4E0086u, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
  ScratchFolder folder;
  TMainWindowDouble main;
  HMODULE library = nullptr;
  TForm* frame = nullptr;
  AnsiString base;
  std::vector<std::string> before;
  TMDIChild* child = nullptr;
  TDataControl* smiles = nullptr;
};

TEST_F(ValuesWithoutReadBackTest, SurviveASaveByteForByte) {
  // Three fixed values and four fields make seven; the positions used below depend on this.
  ASSERT_EQ(before.size(), 7u);
  auto* edit = dynamic_cast<TEdit*>(smiles->MainControl());
  ASSERT_NE(edit, nullptr);
  ASSERT_EQ(edit->Text(), "CCO");
  edit->SelectAll();
  TypeText(edit, "CCC");
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  // Proves that a save took place. Without it, equal bytes could just mean that nothing was
  // written.
  ASSERT_NE(StoryText(folder.Path() + "story.txt")
                .find("modified data for physical entry 1 were saved to hard disk."),
            std::string::npos);
  const std::vector<std::string> after = StoredValues(base, 1);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_NE(after[3], before[3]);
  // Positions 4 to 6 are Reaction, Blob and Custom. Their elements were on the form during the
  // save, so the save has to keep the stored bytes even though the user touched none of them.
  for (size_t i : {4u, 5u, 6u}) EXPECT_EQ(after[i], before[i]) << "value " << i;
}
#endif

}  // namespace
