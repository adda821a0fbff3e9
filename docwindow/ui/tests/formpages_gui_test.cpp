// The document window's form pages, built from the view form stored with the database: the pages
// and where their elements land, the zoom, elements of one field that mirror each other, a
// structure edit that the formula and weight elements follow before anything is saved, and an edit
// saved on the next move.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/tests/framewindow.h"
#include "drawing/drawmolecule.h"
#include "editor/ui/bfwin.h"
#include "editor/ui/implpomekinternal.h"
#include "editor/ui/pomekinternal.h"
#include "editor/ui/sedial.h"
#include "editor/ui/structed.h"
#include "engine/dbmanager.h"
#include "formats/molfiletext.h"
#include "forms/proplist.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/navigator.h"
#include "forms/ui/propertystrings.h"
#include "forms/ui/tests/mainwindowdouble.h"
#include "molecule/atomarray.h"
#include "molecule/formula.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/process.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/viewform.h"

using namespace gui_test;

namespace {

const char* const NCISample = "/usr/share/RDKit/Data/NCI/first_200.props.sdf";

// The molfile of the sample's record Index (0-based).
std::string SampleMolfile(int Index) {
  std::ifstream in(NCISample, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  size_t start = 0;
  for (int i = 0; i < Index; ++i) start = text.find('\n', text.find("$$$$", start)) + 1;
  const std::string record = text.substr(start, text.find("$$$$", start) - start);
  return record.substr(0, record.find("M  END") + 7);
}

// Element counts of a formula written "C7 H6 O2" or "C7H6O2".
std::map<std::string, int> ElementCounts(const std::string& Formula) {
  std::map<std::string, int> counts;
  for (size_t i = 0; i < Formula.size();) {
    if (!std::isupper(static_cast<unsigned char>(Formula[i]))) {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < Formula.size() && std::islower(static_cast<unsigned char>(Formula[j]))) ++j;
    const std::string element = Formula.substr(i, j - i);
    size_t k = j;
    while (k < Formula.size() && std::isdigit(static_cast<unsigned char>(Formula[k]))) ++k;
    counts[element] += k > j ? std::stoi(Formula.substr(j, k - j)) : 1;
    i = k;
  }
  return counts;
}

std::vector<int32_t> Box(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  return {Left, Top, Width, Height};
}

struct TJudged {
  std::string Formula;
  double Weight = 0;
};

// RDKit's formula and average molecular weight of a molfile.
TJudged RDKitJudgement(const std::string& Molfile) {
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {"-c",
                       "import sys\n"
                       "from rdkit import Chem\n"
                       "from rdkit.Chem import Descriptors, rdMolDescriptors\n"
                       "m = Chem.MolFromMolBlock(sys.stdin.read())\n"
                       "print(rdMolDescriptors.CalcMolFormula(m), Descriptors.MolWt(m))\n"};
  options.InputText = Molfile;
  options.CaptureOutput = true;
  const TProcessResult result = RunProcess(options);
  EXPECT_EQ(result.ExitCode, 0);
  TJudged judged;
  std::istringstream(result.Output) >> judged.Formula >> judged.Weight;
  return judged;
}

TSingleForm Element(int32_t FieldID, int32_t Page, int32_t X, int32_t Y, int32_t W, int32_t H) {
  TSingleForm element;
  element.FFieldID = FieldID;
  element.FPageNumber = Page;
  element.X = X;
  element.Y = Y;
  element.W = W;
  element.H = H;
  return element;
}

// A document window inside a main window; the tests open it.
class DocumentWindowTest : public frame_window_test::FrameWindowTest {
 protected:
  TDataControl* Control(uint32_t Index) const {
    return dynamic_cast<TDataControl*>(child->ViewForm()->GetData(Index).FControlStore);
  }
  // What turning the update switch on does to the engine, the navigator and the form.
  void UpdateOn() {
    child->Manager()->FIsUpdateEnabled = true;
    child->Navigator->SetCanUpdate(true);
    child->SetFormCanModify(true);
  }

  TMDIChild* child = nullptr;
};

class FormPagesTest : public DocumentWindowTest {
 protected:
  void SetUp() override {
    DocumentWindowTest::SetUp();
    base = MakeFixtureDatabase(folder.Path(), "pages", 6);
    StoreForms();
    Open();
  }

  // The database's first form "Pages" gets three pages: the structure with its formula and weight,
  // the text field and a label on the first, the text field again on the second, and the number on
  // a page 5 the form lacks; a second form "Small" has one page.
  void StoreForms() {
    auto db = OpenFixtureDatabase(base);
    smilesID = db->FDBContent->SBFromName("SMILES")->ThisID;
    indexID = db->FDBContent->SBFromName("Index")->ThisID;
    TFormDescription form;
    form.SetFormName("Pages");
    form.SetPageName(0, "Main");
    form.SetPageName(1, "Second");
    form.SetPageName(2, "Third");
    for (const TSingleForm& element :
         {Element(1, 0, 0, 0, 304, 304), Element(2, 0, 304, 0, 200, 48), Element(3, 0, 304, 48, 200, 40),
          Element(smilesID, 0, 10, 310, 480, 50), Element(smilesID, 1, 10, 20, 100, 40),
          Element(indexID, 5, 515, 25, 101, 41)})
      form.SetData(form.DataCount() + 1, element);
    // A label of the form's own on the first page.
    TSingleForm label = Element(seLabel, 0, 520, 80, 240, 20);
    TForm scratch(nullptr);
    auto* text = new TLabel(&scratch);
    text->SetCaption("Sample of the NCI set");
    // As the form editor stores it: the element decides the place.
    label.FPropertyString = ControlToPropertyString(text);
    RemoveLayoutProperties(label.FPropertyString);
    form.SetData(form.DataCount() + 1, label);
    TFormDescription small;
    small.SetFormName("Small");
    small.SetPageName(0, "Only");
    small.SetData(1, Element(indexID, 0, 10, 10, 200, 40));
    db->FDBFormContent->SetItem(0, &form);
    db->FDBFormContent->SetItem(1, &small);
    db->FSelectedForm = "Pages";
    ASSERT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
  }
  void Open() {
    child = new TMDIChild(OpenFixtureDatabase(base), 1000, 780, false);
    child->Show();
    ProcessEvents();
    ASSERT_NE(child->ViewForm(), nullptr);
    ASSERT_EQ(child->ViewForm()->FormName(), "Pages");
  }
  TEdit* Edit(uint32_t Index) const { return dynamic_cast<TEdit*>(Control(Index)->MainControl()); }
  int32_t PageOf(uint32_t Index) const {
    for (int32_t p = 0; p < child->FormPages->PageCount(); ++p)
      if (Control(Index)->Parent()->Parent() == child->FormPages->Pages(p)) return p;
    return -1;
  }
  // Left, top, width and height of element Index.
  std::vector<int32_t> Bounds(uint32_t Index) const {
    const TDataControl* c = Control(Index);
    return Box(c->Left(), c->Top(), c->Width(), c->Height());
  }
  // The user types Text into element Index and goes on to the element Next.
  void TypeAndLeave(uint32_t Index, const AnsiString& Text, uint32_t Next) {
    Edit(Index)->SetFocus();
    ProcessEvents();
    Edit(Index)->SelectAll();
    TypeText(Edit(Index), Text);
    Edit(Next)->SetFocus();
    ProcessEvents();
  }

  AnsiString base;
  int32_t smilesID = 0, indexID = 0;
};

TEST_F(FormPagesTest, PagesAndElementsFollowTheStoredForm) {
  ASSERT_EQ(child->FormPages->PageCount(), 3);
  EXPECT_EQ(child->FormPages->Pages(0)->Caption(), "Main");
  EXPECT_EQ(child->FormPages->Pages(1)->Caption(), "Second");
  EXPECT_EQ(child->FormPages->Pages(2)->Caption(), "Third");
  const struct {
    uint32_t element;
    int32_t page;
  } places[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 0}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.element);
    ASSERT_NE(Control(place.element), nullptr);
    EXPECT_EQ(PageOf(place.element), place.page);
    EXPECT_TRUE(dynamic_cast<TScrollBox*>(Control(place.element)->Parent()) != nullptr);
  }
  EXPECT_EQ(Bounds(6), Box(515, 25, 101, 41));
  const TScrollBox* first = dynamic_cast<TScrollBox*>(Control(1)->Parent());
  const TLabel* label = nullptr;
  for (int32_t i = 0; i < first->ControlCount(); ++i)
    if (auto* l = dynamic_cast<TLabel*>(first->Controls(i))) label = l;
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Caption(), "Sample of the NCI set");
  EXPECT_EQ(label->Left(), 520);
  // The first record is shown.
  EXPECT_EQ(Edit(4)->Text(), Edit(5)->Text());
  EXPECT_FALSE(Edit(4)->Text().empty());
  EXPECT_EQ(Edit(6)->Text(), "1");

  // Another form takes the pages' places; the first form's elements keep no control.
  child->ComboForm->SetItemIndex(child->ComboForm->Items().IndexOf("Small"));
  child->ComboForm->Select();
  ProcessEvents();
  ASSERT_EQ(child->ViewForm()->FormName(), "Small");
  ASSERT_EQ(child->FormPages->PageCount(), 1);
  EXPECT_EQ(child->FormPages->Pages(0)->Caption(), "Only");
  EXPECT_EQ(Edit(1)->Text(), "1");
  TFormDescription* pages = child->Manager()->FDBFormContent->FindForm("Pages");
  for (uint32_t i = 1; i <= pages->DataCount(); ++i) EXPECT_EQ(pages->GetData(i).FControlStore, nullptr);
  child->ComboForm->SetItemIndex(child->ComboForm->Items().IndexOf("Pages"));
  child->ComboForm->Select();
  EXPECT_EQ(child->FormPages->PageCount(), 3);

  const char* shot = std::getenv("ZARN_SCREENSHOT_DIR");
  EXPECT_TRUE(GrabToPng(child, std::string(shot ? shot : folder.Path().c_str()) + "/formpages.png"));
}

TEST_F(FormPagesTest, ZoomScalesFromTheDesignAndReturnsExactly) {
  for (int step = 0; step < 5; ++step) PressKey(child->SliderZoom, VK_RIGHT);
  ASSERT_EQ(child->SliderZoom->Value(), 150);
  EXPECT_EQ(Bounds(5), Box(15, 30, 150, 60));
  // Halves go to the even neighbour: 772.5, 37.5, 151.5 and 61.5.
  EXPECT_EQ(Bounds(6), Box(772, 38, 152, 62));
  EXPECT_EQ(Bounds(1), Box(0, 0, 456, 456));
  for (int step = 0; step < 8; ++step) PressKey(child->SliderZoom, VK_LEFT);
  ASSERT_EQ(child->SliderZoom->Value(), 70);
  EXPECT_EQ(Bounds(5), Box(7, 14, 70, 28));
  Click(child->Speed100);
  EXPECT_EQ(child->SliderZoom->Value(), 100);
  for (uint32_t i = 1; i <= 6; ++i) {
    const TSingleForm design = child->ViewForm()->GetData(i);
    EXPECT_EQ(Bounds(i), Box(design.X, design.Y, design.W, design.H)) << "element " << i;
  }
}

TEST_F(FormPagesTest, TwoElementsOfOneFieldMirrorEachOther) {
  UpdateOn();
  TypeAndLeave(4, "CCO", 6);
  EXPECT_EQ(Edit(5)->Text(), "CCO");
  EXPECT_TRUE(child->Modified());
  child->FormPages->SetActivePageIndex(1);
  ProcessEvents();
  TypeAndLeave(5, "CCN", 6);
  EXPECT_EQ(Edit(4)->Text(), "CCN");
}

TEST_F(FormPagesTest, AStructureEditUpdatesFormulaAndWeightBeforeTheSave) {
  UpdateOn();
  CreateFormSEDialog();
  ASSERT_NE(FormSEDialog, nullptr);
  auto* structure = dynamic_cast<THighlightStructure*>(Control(1)->MainControl());
  auto* formula = dynamic_cast<TFormulaDrawWindow*>(Control(2)->MainControl());
  ASSERT_NE(structure, nullptr);
  ASSERT_NE(formula, nullptr);
  const uint32_t storedAtoms = structure->Molecule()->FAtom->NAtoms();
  // Sulphur, chlorine with nitro groups, bromine, phosphorus and iodine.
  for (int sample : {1, 2, 5, 9, 25}) {
    SCOPED_TRACE(sample);
    const std::string molfile = SampleMolfile(sample);
    TDrawMolecule drawn;
    ASSERT_TRUE(MolfileToStructure(&drawn, molfile, nullptr));
    OnNextModal([&](TForm*) {
      ProcessEvents();
      TStructureEditorForm* editor = FormSEDialog->SEActive->SE;
      editor->StructureWindow1->Molecule()->MoleculeCopy(&drawn);
      FormSEDialog->SetModified(true);
      Click(editor->BitOK);
    });
    structure->EditStructure(structure);
    const TJudged judged = RDKitJudgement(molfile);
    EXPECT_EQ(ElementCounts(FormulaToString(formula->Formula())), ElementCounts(judged.Formula));
    EXPECT_NEAR(StrToFloat(Edit(3)->Text()), judged.Weight, 0.05);
    EXPECT_EQ(child->CurrentStructure()->FAtom->NAtoms(), drawn.FAtom->NAtoms());
    EXPECT_TRUE(child->Modified());
    EXPECT_TRUE(child->Navigator->IsModified());
  }
  // Nothing is on disk yet; the move to the next record saves the last structure.
  const uint32_t lastAtoms = structure->Molecule()->FAtom->NAtoms();
  {
    auto db = OpenFixtureDatabase(base);
    ASSERT_TRUE(db->ReadEntry(1));
    EXPECT_EQ(db->FOneEntry->EntryContent(0)->FMolecule->FAtom->NAtoms(), storedAtoms);
  }
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  ASSERT_EQ(child->Navigator->CurrentRecord(), 2);
  auto db = OpenFixtureDatabase(base);
  ASSERT_TRUE(db->ReadEntry(1));
  EXPECT_EQ(db->FOneEntry->EntryContent(0)->FMolecule->FAtom->NAtoms(), lastAtoms);
  delete FormSEDialog;
  FormSEDialog = nullptr;
}

TEST_F(FormPagesTest, AnEditInUpdateModeIsThereAfterReopening) {
  UpdateOn();
  TypeAndLeave(4, "c1ccccc1O", 6);
  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  ASSERT_EQ(child->Navigator->CurrentRecord(), 2);
  delete child;
  ProcessEvents();
  Open();
  ASSERT_EQ(child->Navigator->CurrentRecord(), 1);
  EXPECT_EQ(Edit(4)->Text(), "c1ccccc1O");
  EXPECT_EQ(Edit(5)->Text(), "c1ccccc1O");
}

TEST_F(FormPagesTest, StructureWindowsAskForTheRecordsAndMoveThroughThem) {
  auto* structure = dynamic_cast<THighlightStructure*>(Control(1)->MainControl());
  ASSERT_NE(structure, nullptr);
  ASSERT_TRUE(structure->SpecialCommand);
  int32_t code = scNavigationQuery, value = 0;
  structure->SpecialCommand(structure, code, value);
  EXPECT_EQ(code, 6);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 1);
  EXPECT_FALSE(child->Modified());
  code = scMoveRecord;
  value = -TZOVNavigator::cdLast;
  EXPECT_EQ(structure->SpecialCommand(structure, code, value), 1);
  EXPECT_EQ(child->Navigator->CurrentRecord(), 6);
  EXPECT_EQ(Edit(6)->Text(), "6");

  // The structure's own menu ends with the data cache.
  TMenuItem* items = structure->PopupMenu()->Items();
  ASSERT_GE(items->Count(), 2);
  EXPECT_EQ(items->Items(items->Count() - 2)->Caption(), "-");
  TMenuItem* cache = items->Items(items->Count() - 1);
  EXPECT_EQ(cache->Caption(), "Add to data cache");
  PickMenuItem(cache);
  EXPECT_EQ(main.Cached, std::vector<TObject*>{structure});
}

TEST_F(FormPagesTest, AnElementAskingForTheWholeRecordGetsEveryElementsValue) {
  UpdateOn();
  // The element that asks has the focus, so the edited one has reported its edit.
  TypeAndLeave(4, "CCCl", 6);
  ASSERT_TRUE(Control(6)->OnGetAllData);
  Control(6)->OnGetAllData(Control(6));
  EXPECT_EQ(child->Manager()->FOneEntry->ContentFromID(smilesID)->FS[0], "CCCl");
  EXPECT_EQ(child->Manager()->FOneEntry->ContentFromID(indexID)->FL[0], 1);
}

// A database with an atom-assigned number field "Shift", shown on three pages: the first holds a
// structure and the field, the second the field before a structure of its own, the third the
// field alone.
class AtomAssignedPagesTest : public DocumentWindowTest {
 protected:
  void SetUp() override {
    DocumentWindowTest::SetUp();
    CreateFormSEDialog();
    ASSERT_NE(FormSEDialog, nullptr);
    TSingleBase shift;
    shift.FieldName = "Shift";
    shift.FieldType = ftv::Real;
    shift.TypeFlag = tfAtomAssigned;
    shift.ThisID = ShiftID;
    TList fields;
    fields.Add(&shift);
    {
      auto db = CreateFixtureDatabase(folder.Path(), "assigned", fields);
      TSingleEntry* value = db->FOneEntry->ContentFromID(ShiftID);
      ASSERT_NE(value, nullptr);
      ASSERT_NE(value->FAAss, nullptr);
      TDrawMolecule& molecule = *db->FOneEntry->EntryContent(0)->FMolecule;
      ASSERT_TRUE(MolfileToStructure(&molecule, SampleMolfile(0), nullptr));
      molecule.DefineConn();
      molecule.DetermineFormula();
      value->FR[0] = 7.25f;
      value->FAAss->ReDim(2);
      value->FAAss->PutData(1, 2);
      value->FAAss->PutData(2, 5);
      for (int32_t k = 1; k <= 2; ++k) ASSERT_EQ(db->AppendEntry(true), k);
      TFormDescription form;
      form.SetFormName("Assigned");
      for (const char* page : {"First", "Second", "Third"}) form.SetPageName(form.PageCount(), page);
      for (const TSingleForm& element :
           {Element(1, 0, 0, 0, 300, 300), Element(ShiftID, 0, 310, 0, 200, 50),
            Element(ShiftID, 1, 10, 10, 200, 50), Element(1, 1, 10, 70, 300, 300),
            Element(ShiftID, 2, 10, 10, 200, 50)})
        form.SetData(form.DataCount() + 1, element);
      db->FDBFormContent->SetItem(0, &form);
      db->FSelectedForm = "Assigned";
      ASSERT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
    }
    child = new TMDIChild(OpenFixtureDatabase(folder.Path() + "/assigned"), 1000, 780, false);
    UpdateOn();
    child->Show();
    ProcessEvents();
  }
  void TearDown() override {
    DocumentWindowTest::TearDown();
    delete FormSEDialog;
    FormSEDialog = nullptr;
  }
  THighlightStructure* Structure(uint32_t Index) const {
    return dynamic_cast<THighlightStructure*>(Control(Index)->MainControl());
  }
  std::vector<uint16_t> Assignment(uint32_t Index) const {
    std::vector<uint16_t> atoms;
    const TListar* data = Control(Index)->AtomData();
    for (uint32_t i = 1; data && i <= data->MaxIndex(); ++i) atoms.push_back(data->GetData(i));
    return atoms;
  }
  // The user deletes atom Atom of the first page's structure in the structure editor.
  void DeleteAtom(uint32_t Atom) {
    OnNextModal([Atom](TForm*) {
      ProcessEvents();
      TStructureEditorForm* editor = FormSEDialog->SEActive->SE;
      editor->StructureWindow1->Molecule()->DeleteAtom(Atom);
      FormSEDialog->SetModified(true);
      Click(editor->BitOK);
    });
    Structure(1)->EditStructure(Structure(1));
  }

  static constexpr int32_t ShiftID = 4;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter boxScope{boxes};
};

TEST_F(AtomAssignedPagesTest, AssignmentsLightTheirPagesStructureAndFollowARenumbering) {
  ASSERT_NE(Structure(1), nullptr);
  ASSERT_NE(Structure(4), nullptr);
  // The structure on the element's own page, even one placed after it; else the form's first.
  EXPECT_EQ(Control(2)->StructureConnected(), Structure(1));
  EXPECT_EQ(Control(3)->StructureConnected(), Structure(4));
  EXPECT_EQ(Control(5)->StructureConnected(), Structure(1));
  const std::vector<uint16_t> stored{2, 5};
  for (uint32_t i : {2u, 3u, 5u}) EXPECT_EQ(Assignment(i), stored) << "element " << i;

  // Deleting atom 1 moves every later atom down by one.
  DeleteAtom(1);
  const std::vector<uint16_t> renumbered{1, 4};
  for (uint32_t i : {2u, 3u, 5u}) EXPECT_EQ(Assignment(i), renumbered) << "element " << i;
  EXPECT_TRUE(boxes->Requests().empty());
  EXPECT_TRUE(child->Modified());

  // Deleting an assigned atom drops it, and the user is told.
  DeleteAtom(1);
  const std::vector<uint16_t> dropped{3};
  for (uint32_t i : {2u, 3u, 5u}) EXPECT_EQ(Assignment(i), dropped) << "element " << i;
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text, StrAssignmentTruncated);

  child->Navigator->Clickulator(-TZOVNavigator::cdNext);
  ASSERT_EQ(child->Navigator->CurrentRecord(), 2);
  auto db = OpenFixtureDatabase(folder.Path() + "/assigned");
  ASSERT_TRUE(db->ReadEntry(1));
  const TSingleEntry* saved = db->FOneEntry->ContentFromID(ShiftID);
  ASSERT_NE(saved->FAAss, nullptr);
  ASSERT_EQ(saved->FAAss->MaxIndex(), 1u);
  EXPECT_EQ(saved->FAAss->GetData(1), 3);
}

// While editing the structure toggles the clicked atom; while viewing the click goes to the
// window, which lights only what a shown grid or multiplet list holds: here none does.
TEST_F(AtomAssignedPagesTest, TheUpdateSwitchDecidesWhereAClickOnAnAtomGoes) {
  THighlightStructure* structure = Structure(1);
  const auto click = [structure](uint16_t Atom) {
    structure->OnSelection(structure, 0, {}, 0, 0, Atom, 0);
    std::vector<uint16_t> lit;
    for (uint32_t i = 1; i <= structure->Highlight().MaxIndex(); ++i)
      lit.push_back(structure->Highlight().GetData(i));
    return lit;
  };
  child->rxSwitchUpdate->SetStateOn(true);
  EXPECT_FALSE(structure->HighlightAtom());
  EXPECT_EQ(click(2), std::vector<uint16_t>{2});
  child->rxSwitchUpdate->SetStateOn(false);
  EXPECT_TRUE(structure->HighlightAtom());
  EXPECT_EQ(click(3), std::vector<uint16_t>{});
}

TEST_F(AtomAssignedPagesTest, TheAtomButtonKeepsToTheRightEdgeUnderTheZoom) {
  TSpeedButton* button = nullptr;
  for (int32_t k = 0; k < Control(2)->ControlCount(); ++k)
    if (auto* b = dynamic_cast<TSpeedButton*>(Control(2)->Controls(k))) button = b;
  ASSERT_NE(button, nullptr);
  const int32_t fromRight = Control(2)->Width() - button->Left();
  for (int step = 0; step < 5; ++step) PressKey(child->SliderZoom, VK_RIGHT);
  EXPECT_EQ(Control(2)->Width(), 300);
  EXPECT_EQ(Control(2)->Width() - button->Left(), fromRight);
  Click(child->Speed100);
  EXPECT_EQ(Control(2)->Width(), 200);
  EXPECT_EQ(Control(2)->Width() - button->Left(), fromRight);
}

}  // namespace
