// The started program with database links: "source" shows a database-link field whose reference
// list names the database "target" (an integer, a text and a structure key) and "other", which lies
// beside the program. The user defines a link with the field's "..." button and picks the record
// in the target window, follows it with the jump button, and the main window finds a database that
// moved or asks where it went. Also the hand-overs posted to the main window: a structure to the
// query form, a window to show, and messages whose sender is gone. With ZARN_SCREENSHOT_DIR set,
// the screen is saved at the main steps.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/mainwindowwalk.h"
#include "app/tests/recordgridprogram.h"
#include "core/datafolders.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/navigator.h"
#include "forms/ui/refedit.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/streams.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "schema/listmaintain.h"
#include "schema/listservices.h"
#include "search/ui/queryservices.h"
#include "shell/ui/mainform.h"

using namespace gui_test;

namespace {

constexpr int32_t LinkField = 4;
constexpr int32_t TargetRecords = 3;
const int32_t TargetIDs[TargetRecords] = {101, 102, 103};
// The reference list's items.
enum : int32_t {
  itemID = 1,
  itemName,
  itemStructure,
  itemNoField,
  itemOwn,
  itemMoved,
  itemProgram,
  itemMissing
};

std::string LongName() {
  std::string name;
  for (int i = 0; i < 300; ++i) name += static_cast<char>('a' + i % 26);
  return name;
}

std::string LittleEndian(uint64_t Value, int Bytes) {
  std::string text;
  for (int i = 0; i < Bytes; ++i) text += static_cast<char>((Value >> (8 * i)) & 0xFF);
  return text;
}

class DatabaseLinksTest : public MainWindowWalkTest {
 protected:
  void SetUp() override {
    MainWindowWalkTest::SetUp();
    savedListServices = ListDialogServices();
    MakeTarget();
    MakeSource();
    folder.Write("program/readme.txt", "");
    SetProgramFilesFolder(folder.Name("program"));
    MakeFixtureDatabase(folder.Name("program"), "other", 3);
    folder.Write("lists/TARGETS.lrf", "1 target.zov\tID\r\n2 target.zov\tName\r\n3 target.zov\t" +
                                          structureName +
                                          "\r\n4 target.zov\tNoSuchField\r\n5 source.zov\tID\r\n"
                                          "6 moved/target.zov\tID\r\n7 gone/other.zov\t<Entry number>\r\n"
                                          "8 nowhere.zov\t<Entry number>\r\n");
    ASSERT_TRUE(Application->ShowMainForm());
    MainZarnForm->Show();
    MainZarnForm->FAllList->ScanDirectory(folder.Name("lists/"));
    source = StartWithDatabase(folder.Name("source.zov"), folder.Path());
    ASSERT_NE(source, nullptr);
    TDataControl* element = FormElement(*source, LinkField);
    ASSERT_NE(element, nullptr);
    editor = FindComponent<TRefEdit>(element);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(MainZarnForm->FAllList->GetListFromName("TARGETS"), nullptr);
    ASSERT_NE(editor->List(), nullptr);
  }
  void TearDown() override {
    RegisterListDialogServices(savedListServices);
    TCommonDialog::SetExecuteHook(nullptr);
    SetProgramFilesFolder("");
    MainWindowWalkTest::TearDown();
  }

  // Three records of IDs 101 to 103, names "alpha", "beta" and one of 300 characters, each with its
  // structure; ID and Name are indexed.
  void MakeTarget() {
    const auto id = Field("ID", ftv::Integer, 4), name = Field("Name", ftv::ANSIString, 5);
    TList fields;
    fields.Add(id.get());
    fields.Add(name.get());
    std::unique_ptr<TDBManager> db = CreateFixtureDatabase(folder.Path(), "target", fields);
    structureName = db->FDBContent->GetItem(0)->FieldName;
    const std::string names[TargetRecords] = {"alpha", "beta", LongName()};
    TFullEntryContent& entry = *db->FOneEntry;
    for (int32_t k = 0; k < TargetRecords; ++k) {
      std::unique_ptr<TDrawMolecule> structure = FixtureStructure(k + 10);
      codes[k] = static_cast<uint32_t>(structure->UnC1()) |
                 (uint64_t{static_cast<uint32_t>(structure->UnC2())} << 32);
      entry.EntryContent(0)->FMolecule = std::move(structure);
      entry.ContentFromID(4)->FL[0] = TargetIDs[k];
      entry.ContentFromID(5)->FS[0] = names[k];
      ASSERT_EQ(db->AppendEntry(true), k + 1);
    }
  }
  // One record with a structure and an empty link, which the view form shows.
  void MakeSource() {
    const auto link = Field("Link", ftv::DatabaseLink, LinkField), id = Field("ID", ftv::Integer, 5);
    link->ListName[1] = "TARGETS";
    TList fields;
    fields.Add(link.get());
    fields.Add(id.get());
    std::unique_ptr<TDBManager> db = CreateFixtureDatabase(folder.Path(), "source", fields);
    db->FOneEntry->EntryContent(0)->FMolecule = FixtureStructure(3);
    db->FOneEntry->ContentFromID(5)->FL[0] = 1;
    ASSERT_EQ(db->AppendEntry(true), 1);
    // The view form shows the link below its default elements.
    ShowFieldLarge(*db, LinkField, 300, 26);
  }
  static std::unique_ptr<TSingleBase> Field(const char* Name, int32_t Type, int32_t ID) {
    auto field = std::make_unique<TSingleBase>();
    field->FieldName = Name;
    field->FieldType = Type;
    field->ThisID = ID;
    field->TypeFlag = Type == ftv::DatabaseLink ? 0 : tfIndex;
    return field;
  }

  // The reference list's choice dialog picks Item.
  void PickInList(int32_t Item) {
    TListDialogServices services = ListDialogServices();
    services.SelectValue = [Item](TListMain&, TObject*, int32_t& id) {
      id = Item;
      return true;
    };
    RegisterListDialogServices(std::move(services));
  }
  static void Deliver() {
    Application->ProcessMessages();
    ProcessEvents();
  }
  TMDIChild* Target() const { return MainZarnForm->FindOpenDatabase(folder.Name("target.zov")); }
  static int32_t CurrentPhysical(TMDIChild& Child) {
    return Child.ENumerator()->LogicalToPhysical(Child.DBNavigator()->CurrentRecord());
  }
  // The main window's File, Edit, Tools and Window menus and its toolbar show.
  static bool MainCommandsShown() {
    return MainZarnForm->File1->Visible() && MainZarnForm->Edit1->Visible() &&
           MainZarnForm->Tools1->Visible() && MainZarnForm->Window1->Visible() &&
           MainZarnForm->PanelTool->Visible();
  }
  static bool MainCommandsHidden() {
    return !MainZarnForm->File1->Visible() && !MainZarnForm->Edit1->Visible() &&
           !MainZarnForm->Tools1->Visible() && !MainZarnForm->Window1->Visible() &&
           !MainZarnForm->PanelTool->Visible();
  }
  // The link request of the target database through key field KeyField, answered into Answer.
  void Request(const std::string& KeyField, std::string& Answer, bool& Called) {
    Called = false;
    MainZarnForm->LinkRequest(folder.Name("target.zov"), KeyField, source,
                              [&Answer, &Called](TObject* Stream) {
                                Called = true;
                                Answer = "none";
                                if (auto* memory = dynamic_cast<TMemoryStream*>(Stream)) {
                                  Answer.assign(static_cast<size_t>(memory->Size()), '\0');
                                  memory->ReadBuffer(Answer.data(), memory->Size());
                                }
                              });
    ProcessEvents();
  }

  TListDialogServices savedListServices;
  AnsiString structureName;
  uint64_t codes[TargetRecords] = {};
  TMDIChild* source = nullptr;
  TRefEdit* editor = nullptr;
};

TEST_F(DatabaseLinksTest, TheUserDefinesALinkInTheOtherWindowAndFollowsItWithOneClick) {
  ASSERT_TRUE(MainCommandsShown());
  // Alone, the window gets no link at once: no window to pick in, nothing hidden.
  std::string answer;
  bool called = false;
  MainZarnForm->LinkRequest(folder.Name("source.zov"), "ID", source,
                            [&called](TObject* Stream) { called = Stream == nullptr; });
  EXPECT_TRUE(called);
  EXPECT_TRUE(MainCommandsShown());
  EXPECT_TRUE(source->Enabled());

  ASSERT_NE(OpenFromFileMenu(folder.Name("target.zov")), nullptr);
  TMDIChild* target = Target();
  MainZarnForm->BringDatabaseToTop(folder.Name("source.zov"));
  ProcessEvents();
  // Update mode, as the window's switch turns it on; the link editor shows its "..." button.
  Click(source->rxSwitchUpdate);
  ProcessEvents();
  ASSERT_TRUE(source->UpdateEnable());
  ASSERT_TRUE(editor->ButtonEditLink()->Visible());

  // "..." and the list's item "target.zov ID": the target window offers its records.
  PickInList(itemID);
  Click(editor->ButtonEditLink());
  Deliver();
  ASSERT_EQ(MainZarnForm->LinkList(), std::vector<TMDIChild*>{target});
  EXPECT_TRUE(target->LinkState());
  EXPECT_TRUE(target->ButtonDefineLink->Visible());
  EXPECT_TRUE(MainCommandsHidden());
  EXPECT_FALSE(source->Enabled());
  EXPECT_FALSE(source->Visible());
  EXPECT_TRUE(target->Visible());
  Shot("links_1_link_mode.png");
  // "Cancel link definition" restores every window and leaves the link as it was.
  Click(target->ButtonCancelLink);
  Deliver();
  EXPECT_TRUE(MainCommandsShown());
  EXPECT_TRUE(source->Enabled());
  EXPECT_TRUE(source->Visible());
  EXPECT_FALSE(target->LinkState());
  EXPECT_EQ(editor->getLinkValue(), "");

  // Again, record 2 picked: "Create link for current record" stores the link.
  Click(editor->ButtonEditLink());
  Deliver();
  ASSERT_TRUE(target->LinkState());
  target->DBNavigator()->Clickulator(2);
  ProcessEvents();
  Click(target->ButtonDefineLink);
  Deliver();
  EXPECT_TRUE(MainCommandsShown());
  EXPECT_TRUE(source->Enabled());
  EXPECT_TRUE(source->Visible());
  EXPECT_TRUE(target->Visible());
  EXPECT_EQ(std::string(editor->getLinkValue()), LittleEndian(102, 4));
  EXPECT_TRUE(editor->Modified());

  // Saved and viewed again: the jump button moves the target window back to record 2.
  editor->Edit()->SetText("beta");
  Click(source->Navigator->Button(nbPost));
  ProcessEvents();
  Click(source->rxSwitchUpdate);
  ProcessEvents();
  ASSERT_FALSE(source->UpdateEnable());
  ASSERT_TRUE(editor->ButtonJumpToLink()->Visible());
  EXPECT_EQ(std::string(editor->getLinkValue()), LittleEndian(102, 4));
  target->DBNavigator()->Clickulator(1);
  ProcessEvents();
  Click(editor->ButtonJumpToLink());
  Deliver();
  EXPECT_EQ(CurrentPhysical(*target), 2);
  // Tiled side by side.
  EXPECT_EQ(target->Top(), source->Top());
  EXPECT_NE(target->Left(), source->Left());
  Shot("links_2_followed.png");
}

TEST_F(DatabaseLinksTest, EachKeyKindGivesItsBytesAndFindsItsRecord) {
  ASSERT_NE(OpenFromFileMenu(folder.Name("target.zov")), nullptr);
  TMDIChild* target = Target();
  const std::string longName = LongName();
  const struct {
    const char* Name;
    std::string KeyField;
    int32_t Record;
    std::string Golden;  // the stream: length byte and value
    const char* KeyAfter;
  } kinds[] = {
      {"integer", "ID", 3, "\x04" + LittleEndian(103, 4), "ID"},
      {"structure", structureName, 2, "\x08" + LittleEndian(codes[1], 8), structureName.c_str()},
      {"text", "Name", 2, std::string(1, '\x04') + "beta", "Name"},
      {"text of 300 characters", "Name", 3, "\xFF" + longName.substr(0, 255), "Name"},
      {"no such field", "NoSuchField", 3, "\x04" + LittleEndian(3, 4), "<Entry number>"},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.Name);
    std::string answer;
    bool called = false;
    Request(kind.KeyField, answer, called);
    // The target is the active window: only it is offered.
    ASSERT_EQ(MainZarnForm->LinkList(), std::vector<TMDIChild*>{target});
    target->DBNavigator()->Clickulator(kind.Record);
    ProcessEvents();
    Click(target->ButtonDefineLink);
    ProcessEvents();
    ASSERT_TRUE(called);
    EXPECT_EQ(answer, kind.Golden);
    EXPECT_EQ(LinkKeyFieldName(), kind.KeyAfter);
    EXPECT_TRUE(MainCommandsShown());
    // Followed from record 1, it moves to the record again.
    target->DBNavigator()->Clickulator(1);
    ProcessEvents();
    MainZarnForm->JumpToLinkedRecord(folder.Name("target.zov"), kind.KeyAfter, source, answer.substr(1));
    ProcessEvents();
    EXPECT_EQ(CurrentPhysical(*target), kind.Record);
  }
  // A value whose form does not fit the key field: the windows are arranged, nothing is sought.
  target->DBNavigator()->Clickulator(1);
  MainZarnForm->JumpToLinkedRecord(folder.Name("target.zov"), "ID", source, LittleEndian(103, 8));
  MainZarnForm->JumpToLinkedRecord(folder.Name("target.zov"), structureName, source, LittleEndian(103, 4));
  ProcessEvents();
  EXPECT_EQ(CurrentPhysical(*target), 1);
  EXPECT_EQ(target->Top(), source->Top());

  // With no target given every other window is offered; cancelling calls the editor with none.
  ASSERT_NE(MainZarnForm->CreateMDIChild(folder.Name("program/other.zov")), nullptr);
  MainZarnForm->BringDatabaseToTop(folder.Name("source.zov"));
  std::string answer;
  bool called = false;
  MainZarnForm->LinkRequest("", "", source, [&](TObject* Stream) { called = Stream == nullptr; });
  ProcessEvents();
  EXPECT_EQ(MainZarnForm->LinkList().size(), 2u);
  Click(target->ButtonCancelLink);
  ProcessEvents();
  EXPECT_TRUE(called);
  EXPECT_TRUE(MainZarnForm->LinkList().empty());
  for (int32_t i = 0; i < MainZarnForm->MDIChildCount(); ++i) {
    auto* child = dynamic_cast<TMDIChild*>(MainZarnForm->MDIChildren(i));
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->Visible());
    EXPECT_FALSE(child->LinkState());
  }
}

TEST_F(DatabaseLinksTest, AMovedDatabaseIsFoundBesideTheDatabaseOrTheProgramAndAMissingOneAsked) {
  TListMain& list = *editor->List();
  // The editor shows a link as the record view does, then its jump button is pressed.
  auto jump = [&](int32_t Item, const std::string& Value) {
    editor->SetData(ftv::DatabaseLink, Item, source->Manager(), Value, "linked", &list);
    Click(editor->ButtonJumpToLink());
    Deliver();
  };
  ASSERT_TRUE(editor->ButtonJumpToLink()->Visible());
  // "moved/target.zov": the database beside this one.
  jump(itemMoved, LittleEndian(102, 4));
  ASSERT_NE(Target(), nullptr);
  EXPECT_EQ(CurrentPhysical(*Target()), 2);
  // "gone/other.zov": the database beside the program.
  jump(itemProgram, LittleEndian(2, 4));
  TMDIChild* other = MainZarnForm->FindOpenDatabase(folder.Name("program/other.zov"));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(CurrentPhysical(*other), 2);
  EXPECT_TRUE(boxes->Requests().empty());
  // "nowhere.zov": asked; No ends the command.
  boxes->Answer(mrNo);
  jump(itemMissing, LittleEndian(3, 4));
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text,
            "Database nowhere.zov was not found. Would you like to find it manually?");
  EXPECT_EQ(CurrentPhysical(*other), 2);
  // Yes, and the file chosen replaces the list's entry: the next jump goes there without asking.
  boxes->Answer(mrYes);
  const AnsiString chosen = folder.Name("program/other.zov");
  TCommonDialog::SetExecuteHook([chosen](TCommonDialog* dialog) {
    static_cast<TOpenDialog*>(dialog)->SetFileName(chosen);
    return true;
  });
  jump(itemMissing, LittleEndian(3, 4));
  TCommonDialog::SetExecuteHook(nullptr);
  EXPECT_EQ(boxes->Requests().size(), 2u);
  EXPECT_EQ(list.GetIDName(itemMissing), chosen + "\t<Entry number>");
  EXPECT_EQ(CurrentPhysical(*other), 3);
  jump(itemMissing, LittleEndian(1, 4));
  EXPECT_EQ(boxes->Requests().size(), 2u);
  EXPECT_EQ(CurrentPhysical(*other), 1);
}

TEST_F(DatabaseLinksTest, AStructureGoesToTheQueryFormAWindowIsShownAndGoneSendersAreIgnored) {
  // A double-click on the form's structure: the query form with that structure, the first database
  // chosen.
  auto* structure = FindComponent<THighlightStructure>(source);
  ASSERT_NE(structure, nullptr);
  ASSERT_GT(structure->Molecule()->FAtom->NAtoms(), 0u);
  DblClick(structure);
  Deliver();
  ASSERT_TRUE(FormSearch->Visible());
  EXPECT_EQ(FormSearch->ListDatabases->ItemIndex(), 0);
  EXPECT_EQ(FormSearch->StructureWindow()->Window()->Molecule()->FAtom->NAtoms(),
            structure->Molecule()->FAtom->NAtoms());
  Shot("links_3_structure_to_query.png");
  FormSearch->Hide();

  // A window moved by ID for an automation client is shown.
  ASSERT_NE(OpenFromFileMenu(folder.Name("target.zov")), nullptr);
  TMDIChild* target = Target();
  target->Hide();
  EXPECT_EQ(target->FindIDField(Variant(103)), 3);
  Deliver();
  EXPECT_TRUE(target->Visible());

  // Each message for a control or window destroyed before delivery is dropped.
  auto* gone = new TRefEdit(source);
  const auto handle = static_cast<intptr_t>(gone->Handle());
  auto* goneWindow = new TForm(Application);
  const auto windowHandle = static_cast<intptr_t>(goneWindow->Handle());
  for (const uint32_t message : {WM_DEFINELINK, WM_FOLLOWLINK, WM_SEARCHSTRUCTURE})
    MainZarnForm->PostMessage(message, message == WM_SEARCHSTRUCTURE ? handle : 0,
                              message == WM_SEARCHSTRUCTURE ? 0 : handle);
  MainZarnForm->PostMessage(WM_SHOWDOCUMENT, 0, windowHandle);
  delete gone;
  delete goneWindow;
  Deliver();
  EXPECT_TRUE(MainZarnForm->LinkList().empty());
  EXPECT_TRUE(MainCommandsShown());
  EXPECT_TRUE(boxes->Requests().empty());
}

}  // namespace
