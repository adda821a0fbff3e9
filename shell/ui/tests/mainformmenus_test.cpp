// The main window's commands in every situation a user meets: windows, a locked window, prints and
// other work running, print templates and their ticks, and the hint that describes a template.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "docwindow/ui/mdichild.h"
#include "editor/ui/ghint.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/helpservice.h"
#include "platform/gui/keys.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "printing/dbprintforms.h"
#include "printing/printform.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "search/ui/sbuild.h"
#include "shell/ui/mainform.h"
#include "shell/ui/tests/mainformfixture.h"
#include "transfer/exportthread.h"
#include "transfer/ui/formdatamove.h"

using namespace gui_test;

namespace {

// Work that never starts: the menus only look whether a window has it.
class TIdleJob : public TExportThread {
 public:
  TIdleJob(const AnsiString& FileName, TDBManager* Engine, TDataMoveWindow* Window)
      : TExportThread(FileName, Engine, nullptr, Window) {}

 protected:
  void Transfer() override {}
};

TFullPrintFormContent& PrintForms(TMDIChild* Child) {
  return dynamic_cast<TDBPrintForms&>(*Child->Manager()->FDBPrintFormContent).Forms;
}

// The template entries of the File menu: caption, and a "*" when ticked.
std::vector<std::string> TemplateEntries(TMainZarnForm* form) {
  std::vector<std::string> entries;
  for (int32_t i = 0; i < form->FilePrintTemplatesItem->Count(); ++i) {
    TMenuItem* entry = form->FilePrintTemplatesItem->Items(i);
    if (entry->Tag() != 0) entries.push_back(entry->Caption() + (entry->Checked() ? " *" : ""));
  }
  return entries;
}

// The windows a situation is made of; the first is the active one unless the case activates
// another.
struct TSituation {
  TMainZarnForm* Form;
  std::vector<TMDIChild*> Windows;
  std::vector<std::unique_ptr<TThread>> Jobs;
  TIdleJob* Job(TMDIChild* Child) {
    auto* job = new TIdleJob("", Child->Manager(), nullptr);
    Jobs.emplace_back(job);
    return job;
  }
};

struct MenuCase {
  const char* name;
  std::vector<int> records;  // one database per window, with that many records
  std::function<void(TSituation&)> arrange;
  std::set<std::string> enabled;
};

// The entries the table looks at, by name.
std::map<std::string, TMenuItem*> Entries(TMainZarnForm* f) {
  return {{"Close", f->FileCloseItem},
          {"Delete", f->FileDeleteItem},
          {"Export", f->FileExportItem},
          {"Import", f->FileImportItem},
          {"Templates", f->FilePrintTemplatesItem},
          {"Print", f->FilePrintItem},
          {"EditTemplate", f->FileEditTemplateItem},
          {"DeleteTemplate", f->FileDeleteTemplateItem},
          {"Diversity", f->Diversity1},
          {"Similar", f->Findsimilarcompounds1},
          {"Cascade", f->WindowCascadeItem},
          {"Tile", f->WindowTileHorizontallyItem},
          {"Threads", f->WindowThreadsItem}};
}

// The toolbar buttons the table looks at, by name.
std::map<std::string, TSpeedButton*> Buttons(TMainZarnForm* f) {
  return {{"ExportButton", f->SpeedExport},       {"ImportButton", f->SpeedImport},
          {"CopyInChIButton", f->SpeedCopyInChI}, {"EditFieldsButton", f->SpeedEditFields},
          {"FindButton", f->SpeedSearchFind},     {"EditFormButton", f->SpeedEditForm},
          {"EditTableButton", f->SpeedEditTable}, {"TileButton", f->SpeedTileH}};
}

// Opens File > Print templates, as the user does, and chooses the template entry with that tag.
void ChooseTemplate(TMainZarnForm* form, intptr_t tag) {
  Q_EMIT form->File1->SubMenu()->aboutToShow();
  Q_EMIT form->FilePrintTemplatesItem->SubMenu()->aboutToShow();
  for (int32_t i = 0; i < form->FilePrintTemplatesItem->Count(); ++i)
    if (form->FilePrintTemplatesItem->Items(i)->Tag() == tag) {
      form->FilePrintTemplatesItem->Items(i)->Action()->trigger();
      break;
    }
  ProcessEvents();
}

class MenuSituationTest : public MainFormTest, public testing::WithParamInterface<MenuCase> {};

TEST_P(MenuSituationTest, TheCommandsFollowTheSituation) {
  const MenuCase& c = GetParam();
  TSituation s{Open(), {}, {}};
  // Every entry and button acts here, so that the states show what the situation allows.
  for (const auto& [name, item] : Entries(s.Form))
    if (!item->OnClick && item->Count() == 0) item->OnClick = [](TObject*) {};
  for (const auto& [name, button] : Buttons(s.Form))
    if (!button->OnClick) button->OnClick = [](TObject*) {};
  for (size_t i = 0; i < c.records.size(); ++i) {
    const AnsiString base = MakeFixtureDatabase(folder.Path(), "db" + std::to_string(i), c.records[i]);
    s.Windows.push_back(s.Form->CreateMDIChild(base + ".zov"));
    ASSERT_NE(s.Windows.back(), nullptr);
  }
  if (!s.Windows.empty()) {
    s.Windows.front()->BringToFront();
    s.Windows.front()->SetFocus();
  }
  ProcessEvents();
  // The first update chooses each database's first template, the next ticks it.
  PickMenuItem(s.Form->Window1);
  if (c.arrange) c.arrange(s);
  ProcessEvents();
  PickMenuItem(s.Form->File1);

  std::set<std::string> enabled;
  for (const auto& [name, item] : Entries(s.Form))
    if (item->Enabled()) enabled.insert(name);
  for (const auto& [name, button] : Buttons(s.Form))
    if (button->Enabled()) enabled.insert(name);
  EXPECT_EQ(enabled, c.enabled);
  // Jobs go before their windows.
  for (TMDIChild* w : s.Windows) {
    w->FThreadPrint = nullptr;
    w->FThreadSDF = nullptr;
  }
}

// The buttons follow their menu entries; the form and table buttons need the window's selected
// view form and table view. A database with records opens for reading: deleting it and editing its
// fields wait for the update switch, and finding is offered.
const std::set<std::string> OneWindowAllows = {
    "Close",           "Export",     "Import",         "Templates",      "Print",        "EditTemplate",
    "DeleteTemplate",  "Diversity",  "Similar",        "Cascade",        "ExportButton", "ImportButton",
    "CopyInChIButton", "FindButton", "EditFormButton", "EditTableButton"};
const std::set<std::string> TwoWindowsAllow = {"Tile", "TileButton"};
const std::set<std::string> UpdateAllows = {"Delete", "EditFieldsButton"};

std::set<std::string> With(std::set<std::string> Base, const std::set<std::string>& Add,
                           const std::set<std::string>& Remove = {}) {
  Base.insert(Add.begin(), Add.end());
  for (const std::string& name : Remove) Base.erase(name);
  return Base;
}

// An empty database opens in update mode: it can be deleted, but not compared or printed.
const std::set<std::string> EmptyWindowAllows =
    With(With(OneWindowAllows, UpdateAllows, {"FindButton"}), {}, {"Diversity", "Similar", "Print"});

INSTANTIATE_TEST_SUITE_P(
    Situations, MenuSituationTest,
    testing::Values(
        MenuCase{"NoWindow", {}, nullptr, {}}, MenuCase{"OneWindow", {3}, nullptr, OneWindowAllows},
        MenuCase{"TwoWindows", {3, 3}, nullptr, With(OneWindowAllows, TwoWindowsAllow)},
        // One record is too few to compare.
        MenuCase{"OneRecord", {1}, nullptr, With(OneWindowAllows, {}, {"Diversity", "Similar"})},
        MenuCase{"EmptyDatabase", {0}, nullptr, EmptyWindowAllows},
        MenuCase{"LockedWindow",
                 {3},
                 [](TSituation& s) { s.Windows[0]->WriteLocked(true); },
                 {"EditTemplate", "DeleteTemplate", "Diversity", "Similar", "Cascade", "FindButton",
                  "EditFormButton", "EditTableButton"}},
        MenuCase{"UnlockedAgain",
                 {3},
                 [](TSituation& s) {
                   s.Windows[0]->WriteLocked(true);
                   s.Windows[0]->WriteLocked(false);
                 },
                 OneWindowAllows},
        // A print running in any window keeps every window from printing.
        MenuCase{"PrintRunningInTheOtherWindow",
                 {3, 3},
                 [](TSituation& s) { s.Windows[1]->FThreadPrint = s.Job(s.Windows[1]); },
                 With(OneWindowAllows, TwoWindowsAllow, {"Print"})},
        MenuCase{"PrintRunningInTheActiveWindow",
                 {3},
                 [](TSituation& s) { s.Windows[0]->FThreadPrint = s.Job(s.Windows[0]); },
                 With(OneWindowAllows, {"Threads"}, {"Print"})},
        MenuCase{"ExportRunning",
                 {3},
                 [](TSituation& s) { s.Windows[0]->FThreadSDF = s.Job(s.Windows[0]); },
                 With(OneWindowAllows, {"Threads"})},
        MenuCase{"UpdatesOn",
                 {3},
                 [](TSituation& s) {
                   AnswerNextMessageBox(mrOk);
                   s.Windows[0]->rxSwitchUpdate->SetStateOn(true);
                 },
                 With(OneWindowAllows, UpdateAllows, {"FindButton"})},
        MenuCase{"ReadOnlyDatabase",
                 {3},
                 [](TSituation& s) { s.Windows[0]->Manager()->FIsReadOnly = true; },
                 With(OneWindowAllows, {}, {"DeleteTemplate"})},
        // Without a template nothing can be printed, edited or deleted.
        MenuCase{"NoPrintForms",
                 {3},
                 [](TSituation& s) { PrintForms(s.Windows[0]).Clear(); },
                 With(OneWindowAllows, {}, {"Print", "EditTemplate", "DeleteTemplate"})}),
    [](const testing::TestParamInfo<MenuCase>& p) { return std::string(p.param.name); });

// F1 on a highlighted entry asks the help for the entry's topic; an entry of a submenu without a
// topic of its own takes its submenu's, and so does the submenu itself while nothing in it is
// highlighted. The entries are enabled here: menus highlight no disabled entry.
TEST_F(MainFormTest, F1OnAHighlightedEntryAsksForItsHelpTopic) {
  RegisterToolOptionsHandler([](TForm*) {});
  TMainZarnForm* form = Open();
  TMDIChild* child = form->CreateMDIChild(MakeFixtureDatabase(folder.Path(), "help", 3) + ".zov");
  ASSERT_NE(child, nullptr);
  // The Threads entries show while the window's search has run.
  child->SetSearchExecuted(true);
  ProcessEvents();
  // The first update chooses the database's first template, the next ticks it.
  PickMenuItem(form->Window1);
  Application->SetHelpFile(testing::TempDir() + "/nowhere/zarn_v3.hlp");
  std::vector<uintptr_t> contexts;
  SetHelpRequestObserver([&contexts](const THelpRequest& Request) { contexts.push_back(Request.Data); });
  const std::pair<TMenuItem*, uintptr_t> entries[] = {
      {form->FilePrintItem, 58},    {form->FilePrinterSetupItem, 65}, {form->FilePrintTemplatesItem, 90},
      {form->FileNewFormItem, 90},  {form->ToolOptionsItem, 6},       {form->Diversity1, 114},
      {form->WindowThreadsItem, 86}};
  for (const auto& [item, context] : entries) {
    SCOPED_TRACE(item->Name());
    contexts.clear();
    AnsiString text;
    AnswerNextMessageBox(mrOk, &text);
    HighlightMenuItem(item);
    ASSERT_TRUE(item->Enabled());
    PressMenuKey(VK_F1);
    EXPECT_EQ(contexts, std::vector<uintptr_t>{context});
    EXPECT_EQ(text, "No help is installed for zarn_v3.hlp.");
  }
  SetHelpRequestObserver(nullptr);
  child->SetSearchExecuted(false);
}

TEST_F(MainFormTest, TheThreadsMenuShowsTheActiveWindowsRunningWork) {
  TMainZarnForm* form = Open();
  TMDIChild* busy = form->CreateMDIChild(MakeFixtureDatabase(folder.Path(), "busy", 3) + ".zov");
  TMDIChild* idle = form->CreateMDIChild(MakeFixtureDatabase(folder.Path(), "idle", 3) + ".zov");
  ASSERT_NE(busy, nullptr);
  ASSERT_NE(idle, nullptr);
  TDBManager* engine = busy->Manager();
  auto* first = new TFormDataMove(nullptr, "busy", "plugin1.xyz", 3);
  auto* second = new TFormDataMove(nullptr, "busy", "plugin2.xyz", 3);
  first->SetCaption("Export to XYZ");
  second->SetCaption("Export to ABC");
  std::vector<std::unique_ptr<TThread>> jobs;
  const auto job = [&](const AnsiString& File, TDataMoveWindow* Window = nullptr) {
    auto* made = new TIdleJob(File, engine, Window);
    jobs.emplace_back(made);
    return made;
  };
  // The search starts first: started over a running loading and sort it would ask to stop them.
  busy->SetSearchExecuted(true);
  for (TExportThread* TMDIChild::*slot :
       {&TMDIChild::FThreadSDF, &TMDIChild::FThreadRDF, &TMDIChild::FThreadJCAMP, &TMDIChild::FThreadCopy,
        &TMDIChild::FThreadList, &TMDIChild::FThreadSort, &TMDIChild::FThreadExcel})
    busy->*slot = job("");
  busy->FThreadPrint = job("");
  busy->FThreadLoadList = job(folder.Path() + "/lists/picked.lst");
  busy->FCustomListThread = {job("", first), job("", second)};
  busy->BringToFront();
  busy->SetFocus();
  ProcessEvents();
  PickMenuItem(form->Window1);

  std::vector<std::string> shown;
  for (int32_t i = 0; i < form->WindowThreadsItem->Count(); ++i)
    if (TMenuItem* entry = form->WindowThreadsItem->Items(i);
        entry->Visible() && entry != form->ItemCustomThread)
      shown.push_back(entry->Caption());
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "SDF", "RDF", "JCAMP-LINK", "new database", "extraction file for database fields",
                       "Output to printer", "Extraction loading from file picked.lst.", "Sort the database",
                       "Search inside the database", "save database content in Excel format"}));
  EXPECT_TRUE(form->WindowThreadsItem->Enabled());
  // The format plug-in exports, each under its progress window's caption and tag 100 + its place.
  ASSERT_TRUE(form->ItemCustomThread->Visible());
  ASSERT_EQ(form->ItemCustomThread->Count(), 2);
  EXPECT_EQ(form->ItemCustomThread->Items(0)->Caption(), "Export to XYZ");
  EXPECT_EQ(form->ItemCustomThread->Items(0)->Tag(), 100);
  EXPECT_EQ(form->ItemCustomThread->Items(1)->Caption(), "Export to ABC");
  EXPECT_EQ(form->ItemCustomThread->Items(1)->Tag(), 101);

  // One plug-in export ended; another window without work shows nothing.
  busy->FCustomListThread.pop_back();
  PickMenuItem(form->Window1);
  ASSERT_EQ(form->ItemCustomThread->Count(), 1);
  idle->BringToFront();
  idle->SetFocus();
  ProcessEvents();
  PickMenuItem(form->Window1);
  for (int32_t i = 0; i < form->WindowThreadsItem->Count(); ++i)
    EXPECT_FALSE(form->WindowThreadsItem->Items(i)->Visible()) << form->WindowThreadsItem->Items(i)->Name();
  EXPECT_FALSE(form->WindowThreadsItem->Enabled());

  for (TExportThread* TMDIChild::*slot :
       {&TMDIChild::FThreadSDF, &TMDIChild::FThreadRDF, &TMDIChild::FThreadJCAMP, &TMDIChild::FThreadCopy,
        &TMDIChild::FThreadList, &TMDIChild::FThreadLoadList, &TMDIChild::FThreadSort, &TMDIChild::FThreadExcel})
    busy->*slot = nullptr;
  busy->FThreadPrint = nullptr;
  busy->FCustomListThread.clear();
  jobs.clear();
  delete first;
  delete second;
}

TEST_F(MainFormTest, PrintTemplatesAreTickedByTheirLettersAndDigitsOnly) {
  TMainZarnForm* form = Open();
  TMDIChild* child = form->CreateMDIChild(MakeFixtureDatabase(folder.Path(), "forms", 3) + ".zov");
  ASSERT_NE(child, nullptr);
  TDBManager* engine = child->Manager();
  TFullPrintFormContent& forms = PrintForms(child);
  ASSERT_EQ(forms.Count(), 2);
  TPrintFormDescription extra;
  extra.FormName = "Summary (A4)";
  forms.Add(&extra);
  ProcessEvents();

  // Blanks, punctuation and letter case do not count; the first match is ticked.
  engine->FSelectedPrintForm = " summary - a4!";
  PickMenuItem(form->File1);
  EXPECT_EQ(TemplateEntries(form),
            (std::vector<std::string>{"Default_Form", "Default_Table", "Summary (A4) *"}));
  EXPECT_EQ(form->FilePrintTemplatesItem->Items(6)->Tag(), 2);
  EXPECT_EQ(form->FilePrintTemplatesItem->Items(6)->GroupIndex(), 100);
  // Letters outside ASCII are no letters here: "D\xE9fault" reads "dfault".
  engine->FSelectedPrintForm =
      "D\xE9"
      "fault_Form";
  PickMenuItem(form->File1);
  EXPECT_EQ(TemplateEntries(form),
            (std::vector<std::string>{"Default_Form", "Default_Table", "Summary (A4)"}));
  // A choice that names no template gives way to the first, ticked at the next update.
  EXPECT_EQ(engine->FSelectedPrintForm, "Default_Form");
  PickMenuItem(form->File1);
  EXPECT_EQ(TemplateEntries(form),
            (std::vector<std::string>{"Default_Form *", "Default_Table", "Summary (A4)"}));

  // Choosing an entry ticks it alone and makes it the database's choice.
  ChooseTemplate(form, 2);
  EXPECT_EQ(engine->FSelectedPrintForm, "Default_Table");
  EXPECT_EQ(TemplateEntries(form),
            (std::vector<std::string>{"Default_Form", "Default_Table *", "Summary (A4)"}));
  PickMenuItem(form->File1);
  EXPECT_EQ(TemplateEntries(form),
            (std::vector<std::string>{"Default_Form", "Default_Table *", "Summary (A4)"}));
}

TEST_F(MainFormTest, TheHintOfATemplateTellsItsRecordsPerPageAndItsFields) {
  TMainZarnForm* form = Open();
  form->SetBounds(0, 0, 800, 600);
  TMDIChild* child = form->CreateMDIChild(MakeFixtureDatabase(folder.Path(), "catalogue", 3) + ".zov");
  ASSERT_NE(child, nullptr);
  TPrintFormDescription& grid = *PrintForms(child).GetItem(0);
  grid.NumberColumns = 2;
  grid.NumberRows = 3;
  // Besides the default fields: the record number, a field the database no longer has and SMILES.
  for (const int32_t id : {0, 99, 4}) {
    TSinglePrintForm item;
    item.FFieldID = id;
    grid.SetData(grid.DataCount() + 1, item);
  }
  ProcessEvents();
  // The pointer rests on the template's entry in File > Print templates.
  Mouse->NoteCursorPos(TPoint{100, 120});
  Q_EMIT form->File1->SubMenu()->aboutToShow();
  Q_EMIT form->FilePrintTemplatesItem->SubMenu()->aboutToShow();
  TMenuItem* entry = form->FilePrintTemplatesItem->Items(5);
  ASSERT_EQ(entry->Caption(), "Default_Form");
  entry->Action()->hover();
  ProcessEvents();
  ASSERT_NE(form->MenuHint, nullptr);
  EXPECT_EQ(form->PrintTemplate, &grid);
  EXPECT_EQ(form->MenuHint->BoundsRect(), (TRect{150, 120, 400, 320}));
  EXPECT_TRUE(GrabToPng(form->MenuHint.get(), ScreenshotPath("zarn_template_hint.png")));

  // What the hint writes, line by line.
  const std::vector<AnsiString> lines = form->TemplateHintLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Print form Default_Form:");
  EXPECT_EQ(lines[1], "Number of database entries per page: 6 (2*3).");
  EXPECT_EQ(lines[2], "Database fields included:");
  std::vector<AnsiString> fields(lines.begin() + 3, lines.end());
  EXPECT_EQ(fields, (std::vector<AnsiString>{"Structure", "Brutto-formula", "Molecular weight", "Numeration",
                                             "SMILES"}));

  // Another entry, or the menu closing, takes the hint away.
  form->FileNewFormItem->Action()->hover();
  EXPECT_EQ(form->MenuHint, nullptr);
  EXPECT_EQ(form->PrintTemplate, nullptr);
  entry->Action()->hover();
  EXPECT_NE(form->MenuHint, nullptr);
  Q_EMIT form->FilePrintTemplatesItem->SubMenu()->aboutToHide();
  EXPECT_EQ(form->MenuHint, nullptr);
}

TEST_F(MainFormTest, TheToolbarShowsTheActiveDatabasesDescriptionLinkAndOwner) {
  TMainZarnForm* form = Open();
  form->SetBounds(0, 0, 900, 600);
  TMDIChild* plain = form->CreateMDIChild(MakeFixtureDatabase(folder.Path(), "plain", 2) + ".zov");
  TMDIChild* described = form->CreateMDIChild(MakeFixtureDatabase(folder.Path(), "described", 2) + ".zov");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(described, nullptr);
  TDBManager& engine = *described->Manager();
  engine.FDBDescription = "Building blocks of the synthesis lab";
  engine.FDBURLAddress = "https://example.org/blocks";
  engine.FDBURLText = "example.org/blocks";
  engine.FEMail = "owner@example.org";
  ProcessEvents();
  PickMenuItem(form->File1);
  EXPECT_EQ(form->LabelDescription->Caption(), "Building blocks of the synthesis lab");
  EXPECT_EQ(form->LabelServer->Caption(), "example.org/blocks");
  EXPECT_EQ(form->LabelContact->Caption(), "E-mail: owner@example.org");
  const int32_t right = form->PanelTool->ClientWidth() - 4;
  for (TLabel* label : {form->LabelDescription, form->LabelServer, form->LabelContact})
    EXPECT_TRUE(label->Visible()) << label->Name();
  EXPECT_EQ(form->LabelDescription->Left() + form->LabelDescription->Width(), right);
  EXPECT_EQ(form->LabelContact->Left() + form->LabelContact->Width(), right);
  EXPECT_EQ(form->LabelServer->Left() + form->LabelServer->Width(), form->LabelContact->Left() - 4);
  EXPECT_TRUE(GrabToPng(form->PanelTool, ScreenshotPath("zarn_toolbar_labels.png")));

  // A link text without an address is no link; a database without them shows none.
  engine.FDBURLAddress.clear();
  PickMenuItem(form->File1);
  EXPECT_FALSE(form->LabelServer->Visible());
  plain->BringToFront();
  plain->SetFocus();
  ProcessEvents();
  PickMenuItem(form->File1);
  for (TLabel* label : {form->LabelDescription, form->LabelServer, form->LabelContact})
    EXPECT_FALSE(label->Visible()) << label->Name();
}

TEST_F(MainFormTest, AtomAssignedNumbersCountThroughTheirOwnFlagOrTheirRecordField) {
  TMainZarnForm* form = Open();
  TMDIChild* child = form->CreateMDIChild(MakeFixtureDatabase(folder.Path(), "shifts", 2) + ".zov");
  ASSERT_NE(child, nullptr);
  form->ToolCreatePredictItem->OnClick = [](TObject*) {};
  PickMenuItem(form->Tools1);
  EXPECT_EQ(form->CountAtomAssignedFields(nullptr), 0);
  EXPECT_FALSE(form->ToolCreatePredictItem->Enabled());

  TFullDBContent& fields = *child->Manager()->FDBContent;
  const int32_t first = fields.Count();
  const auto add = [&](const char* Name, int32_t Type, int32_t ID, uint8_t Flag, int32_t Parent) {
    TSingleBase field;
    field.FieldName = Name;
    field.FieldType = Type;
    field.ThisID = ID;
    field.TypeFlag = Flag;
    field.ParentID = Parent;
    fields.Add(&field);
  };
  add("Shift", 3, 20, tfAtomAssigned, 0);   // counted
  add("Peaks", 15, 21, tfAtomAssigned, 0);  // a record field: not a number itself
  add("Height", 4, 22, 0, 21);              // counted under its record field's name
  add("Orphan", 5, 23, 0, 99);              // its record field is gone
  add("Label", 6, 24, tfAtomAssigned, 0);   // not a number
  add("Plain", 5, 25, 0, 0);                // no flag
  fields.Add(nullptr);                      // an empty slot
  TStringList list;
  EXPECT_EQ(form->CountAtomAssignedFields(&list), 2);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Strings(0), "Shift");
  EXPECT_EQ(ObjToInt(list.Objects(0)), first);
  EXPECT_EQ(list.Strings(1), "Peaks");
  EXPECT_EQ(ObjToInt(list.Objects(1)), first + 2);
  PickMenuItem(form->Tools1);
  EXPECT_TRUE(form->ToolCreatePredictItem->Enabled());
  while (fields.Count() > first) fields.Delete(fields.Count() - 1);
}

TEST_F(MainFormTest, TheWindowMenuListsTheOpenDocumentWindows) {
  TMainZarnForm* form = Open();
  TMDIChild* first = form->CreateMDIChild(MakeFixtureDatabase(folder.Path(), "first", 2) + ".zov");
  TMDIChild* second = form->CreateMDIChild(MakeFixtureDatabase(folder.Path(), "second", 3) + ".zov");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ProcessEvents();
  const auto listed = [&] {
    std::vector<std::string> entries;
    for (int32_t i = form->Window1->IndexOf(form->WindowThreadsItem) + 1; i < form->Window1->Count(); ++i)
      if (TMenuItem* entry = form->Window1->Items(i); entry->Visible() && !entry->IsLine())
        entries.push_back(entry->Caption() + (entry->Checked() ? " *" : ""));
    return entries;
  };
  PickMenuItem(form->Window1);
  EXPECT_EQ(listed(),
            (std::vector<std::string>{"&1 first [1 out of 2(all)]", "&2 second [1 out of 3(all)] *"}));
  // Choosing an entry brings its window to the front; the menus follow it.
  Q_EMIT form->Window1->SubMenu()->aboutToShow();
  form->Window1->Items(form->Window1->IndexOf(form->WindowThreadsItem) + 2)->Action()->trigger();
  ProcessEvents();
  EXPECT_EQ(form->ActiveMDIChild(), first);
  PickMenuItem(form->Window1);
  EXPECT_EQ(listed(),
            (std::vector<std::string>{"&1 first [1 out of 2(all)] *", "&2 second [1 out of 3(all)]"}));
}

TEST_F(MainFormTest, TheQueryFormShowsHowManyRecordsOfTheActiveWindowAreMarked) {
  TMainZarnForm* form = Open();
  FormSearch = new TFormSearch(Application);
  TMDIChild* child = form->CreateMDIChild(MakeFixtureDatabase(folder.Path(), "marked", 4) + ".zov");
  ASSERT_NE(child, nullptr);
  ProcessEvents();
  child->DBNavigator()->SetBookmark(1, true);
  child->DBNavigator()->SetBookmark(3, true);
  PickMenuItem(form->File1);
  EXPECT_EQ(FormSearch->LabelFoundRecords->Caption(), "2");
  // While a search runs its own count stands there.
  FormSearch->BitExecute->SetVisible(false);
  child->DBNavigator()->SetBookmark(4, true);
  PickMenuItem(form->File1);
  EXPECT_EQ(FormSearch->LabelFoundRecords->Caption(), "2");
  delete FormSearch;
}

}  // namespace
