// The main road of a chemist through the started program, each step checked from outside: File >
// New and File > Import of real NCI structures with three data items of their own (an identifier, a
// two-line text, a number; data/mainroad_judge.py writes them from Debian's rdkit-data), whose
// values the table and the view form then show; Search > Find... with query structures typed into
// the query form's structure window and pasted into it as a molfile, whose hits are those of RDKit's
// HasSubstructMatch; a structure typed into record 7 that stays there with its formula and weight,
// also after the database is opened again; the editor's Rings button; File > Export, which RDKit
// and Open Babel read back with the source's InChIKeys. ZARN_MAIN_ROAD_RECORDS sets the number of
// structures; with ZARN_SCREENSHOT_DIR set the screen is saved at each step (run it under a virtual
// X server with the xcb platform to see the real windows).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/mainwindowwalk.h"
#include "core/ui/sgsel.h"
#include "core/virtarray.h"
#include "docwindow/ui/mdichild.h"
#include "editor/ui/bfwin.h"
#include "editor/ui/implpomekinternal.h"
#include "editor/ui/pomekinternal.h"
#include "editor/ui/sedial.h"
#include "editor/ui/shortspeedbutton.h"
#include "editor/ui/structed.h"
#include "editor/ui/structw.h"
#include "editor/ui/temdlg.h"
#include "engine/dbmanager.h"
#include "formats/inchikey.h"
#include "formats/tests/molfiletestutil.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/navigator.h"
#include "molecule/formula.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/inputquery.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/threads.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/tableview.h"
#include "schema/viewform.h"
#include "search/advancedsearch.h"
#include "search/ui/labelthread.h"
#include "search/ui/queryservices.h"
#include "search/ui/sbuild.h"
#include "transfer/ui/formsdfexport.h"

using namespace gui_test;

namespace {

constexpr int32_t StructureID = 1, FormulaID = 2, WeightID = 3;
constexpr const char* Phenol = "c1ccccc1O";

int32_t RecordCount() {
  const char* count = std::getenv("ZARN_MAIN_ROAD_RECORDS");
  return count ? std::max(500, std::atoi(count)) : 600;
}

AnsiString Judge() {
  return AnsiString(ZARN_TEST_DATA_DIR) + "/mainroad_judge.py";
}

std::vector<std::string> Split(const std::string& Line, char Delimiter) {
  std::vector<std::string> parts;
  std::istringstream in(Line);
  for (std::string part; std::getline(in, part, Delimiter);) parts.push_back(part);
  return parts;
}

std::string BondText(const TVirtArray* Labels, uint32_t NBonds) {
  std::string text;
  for (uint32_t b = 1; Labels && b <= NBonds; ++b)
    if (GetVirtArrayBit(Labels, b)) text += (text.empty() ? "" : " ") + std::to_string(b);
  return text;
}

// The item of a structure window's popup menu with this caption.
TMenuItem* PopupItem(TStructureWindow* Window, const AnsiString& Caption) {
  TMenuItem* root = Window->PopupMenu()->Items();
  for (int32_t i = 0; i < root->Count(); ++i)
    if (root->Items(i)->Caption() == Caption) return root->Items(i);
  return nullptr;
}

// Opens the window's popup menu with the right mouse button and chooses Caption.
void ChoosePopupItem(TStructureWindow* Window, const AnsiString& Caption) {
  MouseDown(Window, 4, 4, mbRight);
  MouseUp(Window, 4, 4, mbRight);
  ProcessEvents();
  TMenuItem* item = PopupItem(Window, Caption);
  ASSERT_NE(item, nullptr) << Caption;
  ASSERT_TRUE(item->Visible() && item->Enabled()) << Caption;
  PickMenuItem(item);
  ProcessEvents();
}

// Types Text into the input box of the popup's "Parse Smile/InChI...".
void TypeStructure(TStructureWindow* Window, const AnsiString& Text) {
  OnNextModal([Text](TForm* box) {
    TEdit* edit = InputQueryEdit(box);
    ASSERT_NE(edit, nullptr);
    edit->SetText("");
    TypeText(edit, Text);
    ClickModalButton(box, mrOk);
  });
  ChoosePopupItem(Window, "Parse Smile/InChI...");
}

// A molfile on the clipboard, as a drawing program puts it there, pasted through the popup.
void PasteMolfile(TStructureWindow* Window, const AnsiString& Molfile) {
  Clipboard()->Clear();
  Clipboard()->SetAsBytes(RegisterClipboardFormat("MDL_MOL"), Molfile + '\0');
  ChoosePopupItem(Window, "P&aste");
}

class MainRoadTest : public MainWindowWalkTest {
 protected:
  void TearDown() override {
    if (FormSearch) FormSearch->Hide();
    MainWindowWalkTest::TearDown();
  }

  // The data control of the selected view form that shows the field.
  TDataControl* ControlOf(int32_t FieldID) const {
    for (uint32_t i = 1; i <= child->ViewForm()->DataCount(); ++i) {
      const TSingleForm element = child->ViewForm()->GetData(i);
      if (element.FFieldID == FieldID) return dynamic_cast<TDataControl*>(element.FControlStore);
    }
    return nullptr;
  }
  THighlightStructure* ShownStructure() const {
    TDataControl* control = ControlOf(StructureID);
    return control ? dynamic_cast<THighlightStructure*>(control->MainControl()) : nullptr;
  }
  // The record as the user asks for it: its number typed into the navigator.
  void GoTo(int32_t Record) {
    child->DBNavigator()->Edit()->SetText(IntToStr(Record));
    ProcessEvents();
    ASSERT_EQ(child->DBNavigator()->CurrentRecord(), Record);
  }
  // The table's cell of the field in the row of the shown record.
  AnsiString Cell(int32_t FieldID) const {
    const int32_t row = child->DBNavigator()->CurrentRecord() - child->TableRowStart() + 1;
    const TSingleBase* field = child->Manager()->FDBContent->SBFromID(FieldID);
    for (int32_t c = 0; field && c < child->GridData->ColCount(); ++c)
      if (child->GridData->Cells(c, 0) == field->FieldName) return child->GridData->Cells(c, row);
    ADD_FAILURE() << "no column for field " << FieldID;
    return {};
  }
  int32_t FieldID(const char* Name) const {
    const TSingleBase* field = child->Manager()->FDBContent->SBFromName(Name);
    return field ? field->ThisID : 0;
  }
  // The record shown: its structure's InChIKey, formula and weight as the form shows them.
  struct TShown {
    std::string Key, Formula, Weight;
  };
  TShown Shown() const {
    TShown shown;
    if (THighlightStructure* structure = ShownStructure()) {
      TSimpleMolecule copy;
      copy.MoleculeCopy(structure->Molecule());
      GetInChIKey(copy, shown.Key, false);
    }
    if (TDataControl* formula = ControlOf(FormulaID))
      if (auto* window = dynamic_cast<TFormulaDrawWindow*>(formula->MainControl()))
        shown.Formula = FormulaToString(window->Formula());
    if (TDataControl* weight = ControlOf(WeightID))
      if (auto* edit = dynamic_cast<TEdit*>(weight->MainControl())) shown.Weight = edit->Text();
    return shown;
  }

  // Search > Find... over the window's structure field.
  void OpenQueryForm() {
    ASSERT_NO_FATAL_FAILURE(FindInWindow(child));
    const int32_t field = FormSearch->ListFields->Items().IndexOf(GetResString(4200));
    ASSERT_GE(field, 0);
    FormSearch->ListFields->SetItemIndex(field);
    FormSearch->ListFieldsClick(FormSearch->ListFields);
    ASSERT_EQ(FormSearch->PageControl1->ActivePage(), FormSearch->QueryStructure);
  }
  // Execute as a fragment search, run to its end: the window's records the search marked.
  std::set<int32_t> Execute() {
    FormSearch->StructureSearchType->SetItemIndex(0);
    return ExecuteQuery();
  }
  void WaitForLabels() {
    for (int guard = 0; guard < 500 && !FormSearch->LabelThread()->IsWaiting(); ++guard) CheckSynchronize(10);
    CheckSynchronize(10);
    ProcessEvents();
  }

  TMDIChild* child = nullptr;
};

TEST_F(MainRoadTest, ImportedItemsShowAStructureQueryFindsWhatRDKitFindsAndATypedStructureStays) {
  const int32_t records = RecordCount();
  const AnsiString source = folder.Name("nci.sdf");
  const TProcessResult made = Python({Judge(), "make", source, IntToStr(records)});
  ASSERT_EQ(made.ExitCode, 0) << made.Error;

  // File > New, File > Import.
  ASSERT_NO_FATAL_FAILURE(StartWithoutDatabase());
  child = NewDatabase("compounds.zov");
  ASSERT_NE(child, nullptr);
  ImportSDFile(source);
  ASSERT_EQ(child->Manager()->NTotalPhysical(), records);
  CloseImportResults();
  EXPECT_TRUE(boxes->Requests().empty()) << boxes->Requests()[0].Text;

  // The identifier and the number have columns of the table, the two-line text a page of the form.
  const int32_t id = FieldID("NSC_ID"), note = FieldID("NOTE"), heavy = FieldID("HEAVY_ATOMS");
  ASSERT_TRUE(id > 0 && note > 0 && heavy > 0);
  std::set<int32_t> columns;
  for (uint32_t c = 1; c <= child->ViewTable()->DataCount(); ++c)
    columns.insert(child->ViewTable()->GetData(c).FieldID);
  EXPECT_TRUE(columns.count(id) && columns.count(heavy));
  TDataControl* noteControl = ControlOf(note);
  ASSERT_NE(noteControl, nullptr);
  const TSingleForm noteElement = [&] {
    for (uint32_t i = 1; i <= child->ViewForm()->DataCount(); ++i)
      if (child->ViewForm()->GetData(i).FFieldID == note) return child->ViewForm()->GetData(i);
    return TSingleForm{};
  }();
  EXPECT_EQ(child->ViewForm()->GetPageName(static_cast<uint32_t>(noteElement.FPageNumber)), "NOTE");
  EXPECT_TRUE(noteElement.FFitPage);
  ASSERT_GT(child->FormPages->PageCount(), noteElement.FPageNumber);
  EXPECT_EQ(child->FormPages->Pages(noteElement.FPageNumber)->Caption(), "NOTE");

  // Records 1 and 500 show the source file's values.
  const TProcessResult values = Python({Judge(), "values", source, "1", "500"});
  ASSERT_EQ(values.ExitCode, 0) << values.Error;
  const std::vector<std::string> expected = Lines(values.Output);
  ASSERT_EQ(expected.size(), 2u);
  for (const auto& [record, line] : {std::pair{1, expected[0]}, std::pair{500, expected[1]}}) {
    ASSERT_NO_FATAL_FAILURE(GoTo(record));
    const std::vector<std::string> items = Split(line, '\t');
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(Cell(id), items[0]) << "record " << record;
    EXPECT_EQ(Cell(heavy), items[2]) << "record " << record;
    auto* memo = dynamic_cast<TMemo*>(noteControl->MainControl());
    ASSERT_NE(memo, nullptr);
    std::string text;
    for (const std::string& l : Lines(memo->Text())) text += (text.empty() ? "" : "|") + l;
    EXPECT_EQ(text, items[1]) << "record " << record;
    if (record == 500) {
      child->FormPages->SetActivePage(child->FormPages->Pages(noteElement.FPageNumber));
      Shot("mainroad_1_imported_record500.png");
      child->FormPages->SetActivePage(child->FormPages->Pages(0));
    }
  }

  // Search > Find...: the query structures as a user gives them, the hits those of RDKit.
  const TProcessResult judged = Python({Judge(), "hits", source});
  ASSERT_EQ(judged.ExitCode, 0) << judged.Error;
  const std::vector<std::string> rdkit = Lines(judged.Output);
  ASSERT_EQ(rdkit.size(), 4u);
  // Records where RDKit's aromaticity and this program's ring perception count different aromatic
  // bonds are left out (the rule of drawing/tests/matchcorpus_test.cpp).
  std::set<int32_t> incomparable;
  {
    const std::vector<std::string> counts = Split(rdkit[0], ' ');
    const auto structures = ReadSdFile(source);
    ASSERT_EQ(static_cast<int32_t>(structures.size()), records);
    ASSERT_EQ(static_cast<int32_t>(counts.size()), records + 1);
    for (int32_t r = 1; r <= records; ++r) {
      TSimpleMolecule work;
      work.MoleculeCopy(structures[static_cast<size_t>(r - 1)].get());
      work.DefineConn();
      work.AllAboutCycles();
      int ours = 0;
      for (uint32_t b = 1; b <= work.FBond->NBonds(); ++b)
        ours += work.FBond->DB(b) == 2 || work.FBond->DB(b) == 3;
      if (std::to_string(ours) != counts[static_cast<size_t>(r)]) incomparable.insert(r);
    }
    EXPECT_LT(incomparable.size(), static_cast<size_t>(records / 10));
  }
  // A search needs the Update switch off (Alt+U), as the window says when it is on.
  child->rxSwitchUpdate->SetStateOn(false);
  ASSERT_FALSE(child->UpdateEnable());
  ASSERT_NO_FATAL_FAILURE(OpenQueryForm());
  TStructureWindow* query = FormSearch->StructureWindow()->Window();
  ASSERT_TRUE(query->Visible());
  // Charges count, as the judge's rule has it (a pyridine is no quinolinium ion).
  if (!FormSearch->CheckCharge->Checked()) Click(FormSearch->CheckCharge);
  ASSERT_TRUE(FormSearch->CheckCharge->Checked());
  EXPECT_EQ(query->Parent(), FormSearch->QueryStructure);
  const TProcessResult acid = Python({Judge(), "molfile", "C(=O)O"});
  ASSERT_EQ(acid.ExitCode, 0) << acid.Error;
  struct TQuery {
    const char* Name;
    std::function<void()> Give;
    uint32_t Bonds;
  };
  const std::vector<TQuery> queries = {
      {"carboxyl", [&] { PasteMolfile(query, acid.Output); }, 2},
      {"benzene", [&] { TypeStructure(query, "c1ccccc1"); }, 6},
      {"pyridine", [&] { TypeStructure(query, "c1ccncc1"); }, 6},
  };
  for (const TQuery& q : queries) {
    SCOPED_TRACE(q.Name);
    ASSERT_NO_FATAL_FAILURE(q.Give());
    ASSERT_EQ(query->Molecule()->FBond->NBonds(), q.Bonds);
    std::set<int32_t> ours = Execute();
    const auto line = std::find_if(rdkit.begin(), rdkit.end(), [&](const std::string& l) {
      return l.rfind(std::string(q.Name) + " ", 0) == 0 || l == q.Name;
    });
    ASSERT_NE(line, rdkit.end());
    std::vector<std::string> numbers = Split(*line, ' ');
    std::set<int32_t> theirs;
    for (size_t i = 1; i < numbers.size(); ++i)
      if (!numbers[i].empty()) theirs.insert(std::stoi(numbers[i]));
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(child->DBNavigator()->BookmarkCount(), static_cast<int32_t>(ours.size()));
    for (const int32_t r : incomparable) {
      ours.erase(r);
      theirs.erase(r);
    }
    std::vector<int32_t> onlyOurs, onlyTheirs;
    std::set_difference(ours.begin(), ours.end(), theirs.begin(), theirs.end(), std::back_inserter(onlyOurs));
    std::set_difference(theirs.begin(), theirs.end(), ours.begin(), ours.end(),
                        std::back_inserter(onlyTheirs));
    EXPECT_TRUE(onlyOurs.empty() && onlyTheirs.empty())
        << ours.size() << " hits, RDKit " << theirs.size() << "; only ours "
        << testing::PrintToString(onlyOurs) << ", only RDKit's " << testing::PrintToString(onlyTheirs);
    // The first hit shown: the query's bonds are marked in its structure.
    ASSERT_FALSE(ours.empty());
    int32_t miss = 1;
    while (ours.count(miss)) ++miss;
    // The label thread takes a shown record only while it waits, as the window asks it once: the
    // hit is shown again until the thread was free to match it.
    THighlightStructure* shown = nullptr;
    std::string marked;
    for (int round = 0; round < 10 && marked.empty(); ++round) {
      WaitForLabels();
      ASSERT_NO_FATAL_FAILURE(GoTo(miss));
      WaitForLabels();
      ASSERT_NO_FATAL_FAILURE(GoTo(*ours.begin()));
      shown = ShownStructure();
      ASSERT_NE(shown, nullptr);
      WaitForLabels();
      marked = BondText(shown->BondLabels(), shown->Molecule()->FBond->NBonds());
    }
    EXPECT_EQ(static_cast<uint32_t>(Split(marked, ' ').size()), q.Bonds) << marked;
    Shot(std::string("mainroad_2_hits_") + q.Name + ".png");
  }
  // The atom-assignment page, which the form offers for an atom-assigned field (the file has none),
  // has its structure window too.
  TStructureWindow* assignment = FormSearch->AssignmentWindow()->Window();
  EXPECT_EQ(assignment->Parent(), FormSearch->QueryAtomAssigned);
  FormSearch->QueryAtomAssigned->SetTabVisible(true);
  FormSearch->PageControl1->SetActivePage(FormSearch->QueryAtomAssigned);
  ProcessEvents();
  EXPECT_TRUE(assignment->Visible() && assignment->Showing());
  Shot("mainroad_3_assignment_page.png");
  FormSearch->PageControl1->SetActivePage(FormSearch->QueryStructure);
  FormSearch->QueryAtomAssigned->SetTabVisible(false);
  FormSearch->Close();
  ProcessEvents();

  // A structure typed into record 7 in update mode stays with its formula and weight.
  child->rxSwitchUpdate->SetStateOn(true);
  ASSERT_TRUE(child->UpdateEnable());
  ASSERT_NO_FATAL_FAILURE(GoTo(7));
  const TShown before = Shown();
  TypeStructure(ShownStructure(), Phenol);
  const TShown typed = Shown();
  EXPECT_NE(typed.Key, before.Key);
  ASSERT_NO_FATAL_FAILURE(GoTo(8));
  ASSERT_NO_FATAL_FAILURE(GoTo(7));
  const TShown phenol = Shown();
  EXPECT_EQ(phenol.Key, typed.Key);
  EXPECT_EQ(phenol.Formula, "C6H6O");
  EXPECT_EQ(phenol.Weight, "94.11");
  // The record keeps the new structure's key.
  EXPECT_EQ(child->Manager()->FOneEntry->GetEntryContent(0)->FMolecule->inChIKey(), typed.Key);
  Shot("mainroad_4_record7_phenol.png");

  // The editor's Rings button opens its template window.
  bool templates = false;
  OnNextModal([&templates](TForm* dialog) {
    ProcessEvents();
    TStructureEditorForm& editor = *FormSEDialog->SEActive->SE;
    TShortSpeedButton* rings = nullptr;
    for (TShortSpeedButton* b : editor.ToolButtons)
      if (b->Tag() == 601) rings = b;
    ASSERT_NE(rings, nullptr);
    OnNextModal([&templates](TForm* window) {
      ProcessEvents();
      auto* shown = dynamic_cast<TTemplateDialog*>(window);
      templates = shown != nullptr && shown->Molecule() && shown->Molecule()->FAtom->NAtoms() > 0;
      Shot("mainroad_5_rings.png");
      if (shown) Click(shown->BitBtn1);
    });
    Click(rings);
    ProcessEvents();
    Click(editor.BitCancel);
    if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
  });
  DblClick(ShownStructure());
  ProcessEvents();
  EXPECT_TRUE(templates);

  // File > Export writes the records as RDKit and Open Babel read them.
  const AnsiString target = folder.Name("exported.sdf");
  AnswerFileDialog(target, "SD file", "");
  OnNextModal([](TForm* form) {
    ASSERT_NE(dynamic_cast<TFormSDFExport*>(form), nullptr);
    ClickModalButton(form, mrOk);
  });
  PickMenuItem(MainZarnForm->FileExportItem);
  ASSERT_NE(child->FThreadSDF, nullptr);
  WaitForSDExport(*child, std::chrono::seconds(120));
  const TProcessResult exported = Python(
      {std::string(ZARN_TEST_DATA_DIR) + "/firststeps_judge.py", source, target, std::string("7=") + Phenol});
  EXPECT_EQ(exported.ExitCode, 0) << exported.Output << exported.Error;
  const std::string counts = std::to_string(records);
  EXPECT_EQ(Lines(exported.Output).front(), "source " + counts + " rdkit " + counts + " obabel " + counts);

  // Closed and opened again, record 7 still holds the typed structure.
  PickMenuItem(MainZarnForm->FileCloseItem);
  ProcessEvents();
  ASSERT_EQ(MainZarnForm->FindOpenDatabase(folder.Name("compounds.zov")), nullptr);
  AnswerFileDialog(folder.Name("compounds.zov"), "Zarn", "");
  PickMenuItem(MainZarnForm->FileOpenItem);
  ProcessEvents();
  child = MainZarnForm->FindOpenDatabase(folder.Name("compounds.zov"));
  ASSERT_NE(child, nullptr);
  ASSERT_NO_FATAL_FAILURE(GoTo(7));
  const TShown reopened = Shown();
  EXPECT_EQ(reopened.Key, typed.Key);
  EXPECT_EQ(reopened.Formula, "C6H6O");
  EXPECT_EQ(reopened.Weight, "94.11");
  Shot("mainroad_6_reopened_record7.png");
  // The only message: the Update switch's when it was turned on.
  for (const auto& request : boxes->Requests())
    EXPECT_EQ(request.Text, "Update flag for database compounds is set to ON");
}

// A file that holds no record says so by name, in a message box and in the "Import results" log,
// and the database stays as it was; a truncated file keeps every record before its cut.
struct NoRecordCase {
  const char* Name;
  std::string Content;
};

class ImportWithoutRecordTest : public MainWindowWalkTest,
                                public testing::WithParamInterface<NoRecordCase> {};

TEST_P(ImportWithoutRecordTest, SaysSoAndLeavesTheDatabaseAsItWas) {
  const AnsiString file = folder.Write("input.sdf", GetParam().Content);
  ASSERT_NO_FATAL_FAILURE(StartWithoutDatabase());
  TMDIChild* child = NewDatabase("empty.zov");
  ASSERT_NE(child, nullptr);
  ImportSDFile(file);
  ASSERT_EQ(boxes->Requests().size(), 1u);
  const std::string text = boxes->Requests()[0].Text;
  EXPECT_NE(text.find(file), std::string::npos) << text;
  const std::vector<TFormTextEdit*> results = ImportResults();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]->Caption(), "Import results");
  EXPECT_NE(results[0]->MemoText->Text().find(text), std::string::npos) << results[0]->MemoText->Text();
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 0);
  EXPECT_EQ(child->Manager()->FDBContent->Count(), 3);
  EXPECT_TRUE(child->IsEmptyBase());
}

std::string RandomBytes() {
  std::string bytes;
  uint32_t x = 2463534242u;
  for (int i = 0; i < 20000; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    bytes += static_cast<char>(x & 0xFF);
  }
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    File, ImportWithoutRecordTest,
    testing::Values(NoRecordCase{"RandomBytes", RandomBytes()}, NoRecordCase{"Empty", ""},
                    NoRecordCase{"TextWithoutARecord",
                                 "Dear colleague,\nthe structures follow tomorrow.\n\nRegards\n"}),
    [](const testing::TestParamInfo<NoRecordCase>& param) { return std::string(param.param.Name); });

TEST_F(MainWindowWalkTest, ATruncatedSDFileKeepsEveryRecordBeforeItsCut) {
  const AnsiString whole = folder.Name("whole.sdf");
  const TProcessResult made = Python({Judge(), "make", whole, "4"});
  ASSERT_EQ(made.ExitCode, 0) << made.Error;
  std::string text = ScratchFolder::Read(whole);
  // The fourth record loses its end in the middle of its atoms.
  size_t start = 0;
  for (int i = 0; i < 3; ++i) start = text.find("$$$$\n", start) + 5;
  text.resize(start + (text.size() - start) / 3);
  const AnsiString cut = folder.Write("cut.sdf", text);
  ASSERT_NO_FATAL_FAILURE(StartWithoutDatabase());
  TMDIChild* child = NewDatabase("cut.zov");
  ASSERT_NE(child, nullptr);
  ImportSDFile(cut);
  EXPECT_EQ(child->Manager()->NTotalPhysical(), 3);
  for (const auto& request : boxes->Requests())
    EXPECT_EQ(request.Text.find(cut), std::string::npos) << request.Text;
}

}  // namespace
