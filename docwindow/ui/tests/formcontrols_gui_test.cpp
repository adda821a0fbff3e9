// The document window answering the controls of its form pages on an NMR database of ethyl
// acetate: a click on an atom while viewing shows the assignment rows and multiplets of the atom, a
// spectrum loaded from a file is stored while editing and only laid over a shown one while viewing,
// a structure dragged from the data cache replaces the record's while editing, and the pages fit
// their auto-resizing controls to the room they have.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/virtarray.h"
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/tests/framewindow.h"
#include "drawing/drawmolecule.h"
#include "drawing/editedmolecule.h"
#include "engine/dbmanager.h"
#include "formats/molfiletext.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/commongrid.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/multipletcontrols.h"
#include "forms/ui/navigator.h"
#include "forms/ui/tests/multiplettest.h"
#include "molecule/atomarray.h"
#include "molecule/drawingservices.h"
#include "platform/gui/application.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/msgbox.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/viewform.h"
#include "spectra/dataicons.h"
#include "spectra/spectrum.h"
#include "spectra/ui/graphdlg.h"
#include "spectra/ui/paintdata.h"
#include "spectra/ui/spectrumwindow.h"

using namespace gui_test;
using namespace multiplet_test;

namespace {

constexpr int32_t StructureID = 1, SpectrumID = 4901, MultipletsID = 4902, ShiftsID = 4903,
                  CorrelationsID = 4904;
// The record buffer's values after the structure, the formula and the weight.
constexpr uint32_t SpectrumEntry = 3, MultipletsEntry = 4, ShiftsEntry = 5, CorrelationsEntry = 6;
// The menu item of a spectrum window that loads a file.
constexpr intptr_t LoadTag = 8;

std::vector<uint16_t> Atoms(const TListar& List) {
  std::vector<uint16_t> atoms;
  for (uint32_t i = 1; i <= List.MaxIndex(); ++i) atoms.push_back(List.GetData(i));
  return atoms;
}

std::unique_ptr<TListar> AtomList(const std::vector<uint16_t>& Atoms) {
  auto list = std::make_unique<TListar>(static_cast<uint32_t>(Atoms.size()));
  for (size_t i = 0; i < Atoms.size(); ++i) list->PutData(static_cast<uint32_t>(i + 1), Atoms[i]);
  return list;
}

TSingleForm Element(int32_t FieldID, int32_t X, int32_t Y, int32_t W, int32_t H, int32_t PictureStyle = 0,
                    bool Fit = false) {
  TSingleForm element;
  element.FFieldID = FieldID;
  element.FPictureStyle = PictureStyle;
  element.X = X;
  element.Y = Y;
  element.W = W;
  element.H = H;
  element.FFitPage = Fit;
  return element;
}

// The database's view forms, each of one page.
struct TFormSpec {
  const char* Name;
  std::vector<TSingleForm> Elements;
};

std::vector<TFormSpec> Forms() {
  TSingleForm plot = Element(MultipletsID, 4, 200, 470, 196, 1);
  plot.FRealStyle = static_cast<int32_t>(SpectrumEntry);  // the spectrum drawn under the multiplets
  return {
      {"Assignments",
       {Element(StructureID, 4, 4, 300, 240), Element(ShiftsID, 310, 4, 200, 160),
        Element(CorrelationsID, 520, 4, 200, 160)}},
      {"NMR",
       {Element(StructureID, 4, 4, 240, 190), Element(MultipletsID, 250, 4, 224, 190), plot,
        Element(SpectrumID, 480, 4, 300, 392, 1)}},
      {"One grows",
       {Element(StructureID, 10, 10, 200, 100, 0, true), Element(SpectrumID, 220, 10, 50, 20, 1)}},
      {"Two grow",
       {Element(StructureID, 0, 0, 200, 200, 0, true), Element(SpectrumID, 200, 0, 200, 100, 1, true)}},
      {"Alone", {Element(StructureID, 30, 30, 100, 100, 0, true)}},
  };
}

// Record 1: ethyl acetate with its spectrum, its multiplets (the quartet also of atom 1) and two
// assignment tables; record 2: the structure alone. Atoms: 1 acetyl CH3, 2 C=O, 3 =O, 4 O, 5 CH2,
// 6 CH3. The shifts give atom 5 to row 3 only and atom 6 to rows 3 and 4; atom 1 stands in the
// first row of both tables, atom 3 in none.
class FormControlsTest : public frame_window_test::FrameWindowTest {
 protected:
  void MakeDatabase(const char* SelectedForm) {
    TSingleBase spectrum, multiplets, shifts, correlations;
    spectrum.FieldName = "1H NMR spectrum";
    spectrum.FieldType = ftv::Real;
    spectrum.ArraySize = 2;
    spectrum.ColomnDescription[1] = "ppm";
    spectrum.ColomnDescription[2] = "I";
    spectrum.ThisID = SpectrumID;
    multiplets.FieldName = "1H NMR multiplets";
    multiplets.FieldType = ftv::NMRMultiplets;
    multiplets.ThisID = MultipletsID;
    for (TSingleBase* table : {&shifts, &correlations}) {
      table->FieldType = ftv::Real;
      table->ArraySize = 1;
      table->TypeFlag = tfAtomAssigned;
    }
    shifts.FieldName = "13C shifts";
    shifts.ThisID = ShiftsID;
    correlations.FieldName = "HMBC";
    correlations.ThisID = CorrelationsID;
    TList fields;
    for (TSingleBase* field : {&spectrum, &multiplets, &shifts, &correlations}) fields.Add(field);
    auto db = CreateFixtureDatabase(folder.Path(), "nmr", fields);
    ASSERT_NE(db, nullptr);
    base = folder.Name("nmr");
    TFullEntryContent& record = *db->FOneEntry;
    ASSERT_EQ(record.EntryContent(CorrelationsEntry)->FSingleField->ThisID, CorrelationsID);
    record.EntryContent(0)->FMolecule = EthylAcetateMolecule();
    TFloatListar x(0), y(0);
    SampleSpectrum(x, y);
    record.EntryContent(SpectrumEntry)->SetXYData({&x, &y});
    const std::vector<uint8_t> bytes = SampleBytes({1, 5});
    record.EntryContent(MultipletsEntry)->ReadCustomData(static_cast<int32_t>(bytes.size()), bytes.data());
    Fill(*record.EntryContent(ShiftsEntry), "20.9\r\n170.9\r\n60.5\r\n14.2", {{1}, {2}, {5, 6}, {6}});
    Fill(*record.EntryContent(CorrelationsEntry), "2.05\r\n4.12", {{1, 2}, {4}});
    ASSERT_EQ(db->AppendEntry(true), 1);
    for (uint32_t e : {SpectrumEntry, MultipletsEntry, ShiftsEntry, CorrelationsEntry})
      record.EntryContent(e)->EntryZero(false, "");
    record.EntryContent(0)->FMolecule = EthylAcetateMolecule();
    ASSERT_EQ(db->AppendEntry(true), 2);
    int32_t index = 0;
    for (const TFormSpec& spec : Forms()) {
      TFormDescription form;
      form.SetFormName(spec.Name);
      form.SetPageName(0, "Main");
      for (const TSingleForm& element : spec.Elements) form.SetData(form.DataCount() + 1, element);
      db->FDBFormContent->SetItem(index++, &form);
    }
    db->FSelectedForm = SelectedForm;
    ASSERT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
  }
  static std::unique_ptr<TDrawMolecule> EthylAcetateMolecule() {
    auto molecule = std::make_unique<TDrawMolecule>();
    EXPECT_TRUE(MolfileToStructure(molecule.get(), EthylAcetate, nullptr));
    molecule->DefineConn();
    molecule->DetermineFormula();
    DrawingServices().CalculateAllIndeces(*molecule);
    return molecule;
  }
  static void Fill(TSingleEntry& Value, const char* Rows, const std::vector<std::vector<uint16_t>>& Atoms) {
    ASSERT_TRUE(Value.ContentFromText(Rows));
    ASSERT_EQ(Value.FNRow, Atoms.size());
    for (size_t r = 0; r < Atoms.size(); ++r)
      Value.SetAssignment(static_cast<int32_t>(r + 1), AtomList(Atoms[r]).get());
  }
  void OpenWith(const char* SelectedForm) {
    MakeDatabase(SelectedForm);
    child = new TMDIChild(OpenFixtureDatabase(base), 1000, 760, false);
    child->Show();
    ProcessEvents();
    ASSERT_EQ(child->ViewForm()->FormName(), SelectedForm);
  }
  // What turning the update switch off does to the form: nothing can be edited, and the structure
  // reports atom clicks to the window.
  void Viewing() {
    child->Manager()->FIsUpdateEnabled = false;
    child->Navigator->SetCanUpdate(false);
    child->SetFormCanModify(false);
    THighlightStructure* structure = Structure();
    structure->SetHighlightAtom(true);
    structure->OnSelection = [this](TObject* Sender, uint16_t Key, TShiftState Shift, int32_t X, int32_t Y,
                                    uint16_t Atom, uint16_t Bond) {
      child->AtomSelected(Sender, Key, Shift, X, Y, Atom, Bond);
    };
  }
  // What turning the update switch on does to the form.
  void Editing() {
    child->Manager()->FIsUpdateEnabled = true;
    child->Navigator->SetCanUpdate(true);
    child->SetFormCanModify(true);
  }

  template <class T>
  T* Value(uint32_t Element) const {
    auto* control = dynamic_cast<TDataControl*>(child->ViewForm()->GetData(Element).FControlStore);
    return control && control->ComponentCount() > 0 ? dynamic_cast<T*>(control->Components(0)) : nullptr;
  }
  TDataControl* Control(uint32_t Element) const {
    return dynamic_cast<TDataControl*>(child->ViewForm()->GetData(Element).FControlStore);
  }
  THighlightStructure* Structure() const { return Value<THighlightStructure>(1); }
  void ClickAtom(uint32_t Atom) {
    THighlightStructure* structure = Structure();
    Grab(structure);  // painted: the atoms are where the user sees them
    const TEditedMolecule& m = *structure->Molecule();
    const int32_t x = TSimpleMolecule::XRoundForDC(m.FAtom->RX(Atom)),
                  y = TSimpleMolecule::YRoundForDC(m.FAtom->RY(Atom));
    MouseMove(structure, x, y);
    MouseDown(structure, x, y);
    MouseUp(structure, x, y);
    ProcessEvents();
  }
  // The window as the user sees it, the pointer moved off the atoms, kept as a picture when
  // pictures are asked for.
  void Keep(const char* Name) {
    MouseMove(Structure(), 2, 2);
    if (const char* dir = std::getenv("ZARN_SCREENSHOT_DIR")) {
      EXPECT_TRUE(GrabToPng(child, std::string(dir) + "/" + Name));
    }
  }

  AnsiString base;
  TMDIChild* child = nullptr;
};

// ---- Atom clicks while viewing ----

constexpr auto CaseName = [](const auto& info) { return std::string(info.param.Name); };

struct TAtomCase {
  const char* Name;
  uint16_t Atom;
  std::vector<uint16_t> Lit;
  TColor Colour;
  // The data row (1-based) each table selects; 0 for a table that shows no selection.
  int32_t ShiftsRow, CorrelationsRow;
};

class AtomClicks : public FormControlsTest, public testing::WithParamInterface<TAtomCase> {};

TEST_P(AtomClicks, TablesSelectTheRowsOfTheAtomAndTheStructureLightsThem) {
  const TAtomCase& c = GetParam();
  OpenWith("Assignments");
  Viewing();
  auto* shifts = Value<TCommonGrid>(2);
  auto* correlations = Value<TCommonGrid>(3);
  ASSERT_NE(shifts, nullptr);
  ASSERT_NE(correlations, nullptr);
  ASSERT_TRUE(shifts->Showing());
  ClickAtom(c.Atom);
  EXPECT_EQ(Atoms(Structure()->Highlight()), c.Lit);
  if (!c.Lit.empty()) {
    EXPECT_EQ(Structure()->ColorHighlight(), c.Colour);
  }
  for (const auto& [grid, row] :
       {std::pair{shifts, c.ShiftsRow}, std::pair{correlations, c.CorrelationsRow}}) {
    SCOPED_TRACE(grid == shifts ? "shifts" : "correlations");
    EXPECT_EQ(grid->ShowSelection(), row > 0);
    if (row > 0) {
      EXPECT_EQ(grid->Row(), grid->FixedRows() + row - 1);
    }
    EXPECT_EQ(grid->Col(), grid->FixedCols());
  }
  if (std::string(c.Name) == "AtomOfOneRow") Keep("docwindow_atom_click_rows.png");
}

INSTANTIATE_TEST_SUITE_P(Cases, AtomClicks,
                         testing::Values(TAtomCase{"AtomOfOneRow", 5, {5, 6}, clYellow, 3, 0},
                                         TAtomCase{"FirstRowThatHoldsTheAtom", 6, {5, 6}, clYellow, 3, 0},
                                         TAtomCase{"AtomOfBothTablesAlone", 1, {1}, clAqua, 1, 1},
                                         TAtomCase{"AtomOfNoRow", 3, {}, clAqua, 0, 0}),
                         CaseName);

TEST_F(FormControlsTest, AtomClicksPickTheMultipletOfTheAtom) {
  OpenWith("NMR");
  Viewing();
  auto* list = Value<TMultipletListBox>(2);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Items().Count(), 3);  // by shift: the triplet, the singlet, the quartet
  // Atom 5 belongs to the quartet alone: its atoms light up.
  ClickAtom(5);
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(Atoms(Structure()->Highlight()), (std::vector<uint16_t>{1, 5}));
  EXPECT_EQ(Structure()->ColorHighlight(), clYellow);
  Keep("docwindow_multiplets_atom_click.png");
  // Atom 1 is the singlet's first.
  ClickAtom(1);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(Atoms(Structure()->Highlight()), (std::vector<uint16_t>{1}));
  // An atom of no multiplet keeps the list's selection and lights nothing.
  ClickAtom(3);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_TRUE(Structure()->Highlight().MaxIndex() == 0);
  EXPECT_EQ(list->AtomAssignment().MaxIndex(), 0u);
}

TEST_F(FormControlsTest, AtomClicksOnAFormWithoutTablesLightNothing) {
  OpenWith("One grows");
  Viewing();
  Structure()->ReadAssignment(nullptr, AtomList({2, 4}).get());
  ClickAtom(5);
  EXPECT_EQ(Structure()->Highlight().MaxIndex(), 0u);
}

// ---- Spectra loaded from files ----

class SpectrumLoads : public FormControlsTest {
 protected:
  void SetUp() override {
    FormControlsTest::SetUp();
    // Fifty points of a line at 3 ppm.
    std::ofstream file(folder.Name("line.asc").c_str(), std::ios::binary);
    for (int32_t i = 0; i < 50; ++i) {
      const double x = 2.5 + 0.02 * i, d = (x - 3.0) / 0.05;
      file << x << ' ' << 100 / (1 + d * d) << "\r\n";
    }
    TCommonDialog::SetExecuteHook([this](TCommonDialog* d) {
      auto* dialog = static_cast<TOpenDialog*>(d);
      dialog->SetFileName(folder.Name("line.asc"));
      dialog->SetFilterIndex(1);
      ++dialogs;
      return true;
    });
  }
  void TearDown() override {
    TCommonDialog::SetExecuteHook(nullptr);
    FormControlsTest::TearDown();
  }
  TGlobalSpectrumWindow* Window() const { return Value<TGlobalSpectrumWindow>(4); }
  // The user picks Load in the window's menu.
  void PickLoad() {
    TGlobalSpectrumWindow* window = Window();
    window->UpdatePopupMenu(window->PopupMenu());
    TMenuItem* load = nullptr;
    for (int32_t i = 0; i < window->PopupMenu()->Items()->Count(); ++i)
      if (window->PopupMenu()->Items()->Items(i)->Tag() == LoadTag)
        load = window->PopupMenu()->Items()->Items(i);
    ASSERT_NE(load, nullptr);
    ASSERT_TRUE(load->Visible());
    PickMenuItem(load);
    ProcessEvents();
  }
  // The points of the window's main spectrum.
  int32_t MainPoints() const {
    TFloatListar x(0), y(0);
    TFloatListar* lists[] = {&x, &y};
    return Window()->GetXYData(lists, 2) ? static_cast<int32_t>(x.MaxIndex()) : -1;
  }
  // The stored rows of the spectrum of physical record EN, read by an engine of its own.
  int32_t StoredRows(int32_t EN) {
    auto db = OpenFixtureDatabase(base);
    EXPECT_TRUE(db->ReadEntry(EN));
    return db->FOneEntry->EntryContent(SpectrumEntry)->FNRow;
  }

  int32_t dialogs = 0;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
};

TEST_F(SpectrumLoads, AnEmptyControlWhileEditingStoresTheSpectrum) {
  OpenWith("NMR");
  child->Navigator->Clickulator(2);
  ASSERT_EQ(Window()->Count(), 0);
  Editing();
  PickLoad();
  ASSERT_EQ(Window()->Count(), 1);
  EXPECT_EQ(MainPoints(), 50);
  EXPECT_TRUE(child->Modified());
  EXPECT_TRUE(boxes->Requests().empty());
  ASSERT_TRUE(child->SaveModifications());
  EXPECT_EQ(StoredRows(2), 50);
}

TEST_F(SpectrumLoads, AnEmptyControlWhileViewingRefusesTheLoad) {
  OpenWith("NMR");
  Viewing();
  child->Navigator->Clickulator(2);
  ASSERT_EQ(Window()->Count(), 0);
  // The menu offers no Load here; the window's handler still refuses when asked.
  Window()->OnLoadGraphic(Window());
  EXPECT_EQ(Window()->Count(), 0);
  EXPECT_FALSE(child->Modified());
  const auto requests = boxes->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Text, "Can not load - update mode is turned to OFF");
  EXPECT_EQ(requests[0].DlgType, mtError);
  EXPECT_NE(Story().find("Can not load - update mode is turned to OFF"), std::string::npos);
  // Without messages the history still says so.
  child->SetDisplayMessage(false);
  Window()->OnLoadGraphic(Window());
  EXPECT_EQ(boxes->Requests().size(), 1u);
}

TEST_F(SpectrumLoads, AShownSpectrumWhileViewingGetsTheNewOneLaidOverInBlue) {
  OpenWith("NMR");
  Viewing();
  ASSERT_EQ(Window()->Count(), 1);
  const TColor own = Window()->Spectrum(0)->Color();
  PickLoad();
  ASSERT_EQ(Window()->Count(), 2);
  EXPECT_EQ(Window()->Spectrum(0)->Color(), own);
  EXPECT_EQ(Window()->Spectrum(1)->Color(), clBlue);
  EXPECT_FALSE(child->Modified());
  EXPECT_TRUE(boxes->Requests().empty());
  EXPECT_NE(Story().find("array 1H NMR spectrum was added to view"), std::string::npos);
  Keep("docwindow_spectrum_overlay.png");
}

// While editing over a shown spectrum the user chooses: Cancel, add in blue, or replace.
TEST_F(SpectrumLoads, AShownSpectrumWhileEditingAsksWhatToDo) {
  OpenWith("NMR");
  Editing();
  AnsiString caption;
  OnNextModal([&](TForm* f) {
    caption = f->Caption();
    ClickModalButton(f, mrCancel);
  });
  PickLoad();
  EXPECT_EQ(caption, "New graphic is about to be added");
  EXPECT_EQ(Window()->Count(), 1);
  EXPECT_EQ(MainPoints(), 1801);

  OnNextModal([](TForm* f) {
    auto* ask = dynamic_cast<TFormNewGraphic*>(f);
    ASSERT_NE(ask, nullptr);
    ask->RadioType->SetItemIndex(1);
    ClickModalButton(f, mrOk);
  });
  PickLoad();
  ASSERT_EQ(Window()->Count(), 2);
  EXPECT_EQ(Window()->Spectrum(1)->Color(), clBlue);
  EXPECT_FALSE(child->Modified());

  OnNextModal([](TForm* f) { ClickModalButton(f, mrOk); });  // "&Replace main graphic" is preset
  PickLoad();
  EXPECT_EQ(Window()->Count(), 2);
  EXPECT_EQ(MainPoints(), 50);
  EXPECT_TRUE(child->Modified());
  EXPECT_NE(Story().find("array was substituted by new array: 1H NMR spectrum."), std::string::npos);
  ASSERT_TRUE(child->SaveModifications());
  EXPECT_EQ(StoredRows(1), 50);
}

// ---- Structures dropped from the data cache ----

class StructureDrops : public FormControlsTest {
 protected:
  void SetUp() override {
    FormControlsTest::SetUp();
    cache = CreateForm<TForm>(Application);
    cache->SetBounds(0, 870, 120, 60);
    thumbnail = new TPaintData(cache);
    thumbnail->SetParent(cache);
    thumbnail->SetBounds(10, 10, 16, 16);
    cache->Show();
  }
  void TearDown() override {
    delete cache;
    FormControlsTest::TearDown();
  }
  void Hold(const TObject* Data, const AnsiString& FileName) {
    thumbnail->SetData(Data);
    thumbnail->SetFileName(FileName);
  }
  void Drop() { Drag(thumbnail, TPoint{8, 8}, Structure(), TPoint{100, 100}); }

  TForm* cache = nullptr;
  TPaintData* thumbnail = nullptr;
};

TEST_F(StructureDrops, ADroppedStructureReplacesTheRecordsOnlyWhileEditing) {
  OpenWith("NMR");
  const std::unique_ptr<TDrawMolecule> dropped = FixtureStructure(3);
  TStructureIcon icon;
  icon.SetMolecule(dropped.get());
  Hold(&icon, "/data/sample.mol");
  ASSERT_EQ(Structure()->Molecule()->FAtom->NAtoms(), 6u);
  ASSERT_NE(dropped->FAtom->NAtoms(), 6u);
  Viewing();

  bool accept = true;
  child->StructureDragOver(Structure(), thumbnail, 1, 1, dsDragMove, accept);
  EXPECT_FALSE(accept) << "viewing";
  Drop();
  EXPECT_EQ(Structure()->Molecule()->FAtom->NAtoms(), 6u);
  EXPECT_FALSE(child->Modified());

  Editing();
  child->StructureDragOver(Structure(), thumbnail, 1, 1, dsDragMove, accept);
  EXPECT_TRUE(accept);
  Drop();
  const TAtomArray& atoms = *Structure()->Molecule()->FAtom;
  ASSERT_EQ(atoms.NAtoms(), dropped->FAtom->NAtoms());
  for (uint32_t i = 1; i <= atoms.NAtoms(); ++i) EXPECT_EQ(atoms.AEnumerator(i), 0) << i;
  EXPECT_TRUE(child->Modified());
  EXPECT_NE(Story().find("Chemical structure was substituted by /data/sample.mol structure"),
            std::string::npos);
  ASSERT_TRUE(child->SaveModifications());
  auto db = OpenFixtureDatabase(base);
  ASSERT_TRUE(db->ReadEntry(1));
  EXPECT_EQ(db->FOneEntry->EntryContent(0)->FMolecule->FAtom->NAtoms(), dropped->FAtom->NAtoms());
}

TEST_F(StructureDrops, OtherThumbnailsAreRefused) {
  OpenWith("NMR");
  Editing();
  TFloatListar x(0), y(0);
  SampleSpectrum(x, y);
  TSingleEntry value(nullptr, ftv::Real, 2, false, false, nullptr);
  value.SetXYData({&x, &y});
  const std::unique_ptr<TSpectrum> spectrum = value.CreateSpectrum(stSpline);
  ASSERT_NE(spectrum, nullptr);
  Hold(spectrum.get(), "spectrum.asc");
  bool accept = true;
  child->StructureDragOver(Structure(), thumbnail, 1, 1, dsDragMove, accept);
  EXPECT_FALSE(accept);
  child->StructureDragDrop(Structure(), thumbnail, 1, 1);
  child->StructureDragDrop(Structure(), child, 1, 1);
  EXPECT_EQ(Structure()->Molecule()->FAtom->NAtoms(), 6u);
  EXPECT_FALSE(child->Modified());
}

// ---- Pages fitted to their room ----

class PageFitting : public FormControlsTest {
 protected:
  TScrollBox* Box() const {
    TTabSheet* page = child->FormPages->Pages(0);
    for (int32_t i = 0; i < page->ControlCount(); ++i)
      if (auto* box = dynamic_cast<TScrollBox*>(page->Controls(i))) return box;
    return nullptr;
  }
  // The page's box takes the size as when the window is resized.
  void Resize(int32_t Width, int32_t Height) {
    TScrollBox* box = Box();
    box->SetAlign(alNone);
    box->SetBounds(0, 0, Width, Height);
    ProcessEvents();
  }
  std::vector<int32_t> Bounds(uint32_t Element) const {
    const TDataControl* c = Control(Element);
    return {c->Left(), c->Top(), c->Width(), c->Height()};
  }
};

TEST_F(PageFitting, OneAutoResizingControlGrowsIntoTheRoomLeft) {
  OpenWith("One grows");
  Resize(504, 304);
  // Growth 500 - 270 - 2 = 228 across and 300 - 110 - 2 = 188 down; the spectrum beyond the
  // structure's right edge moves across, its top stays.
  EXPECT_EQ(Bounds(1), (std::vector<int32_t>{10, 10, 428, 288}));
  EXPECT_EQ(Bounds(2), (std::vector<int32_t>{448, 10, 50, 20}));
  EXPECT_EQ(child->SliderZoom->Value(), 100);
  // A zoomed page is set back to actual size first; a smaller box gives the design back.
  child->SliderZoom->SetValue(150);
  Resize(304, 204);
  EXPECT_EQ(child->SliderZoom->Value(), 100);
  EXPECT_EQ(Bounds(1), (std::vector<int32_t>{10, 10, 228, 188}));
  EXPECT_EQ(Bounds(2), (std::vector<int32_t>{248, 10, 50, 20}));
  Resize(250, 100);
  EXPECT_EQ(Bounds(1), (std::vector<int32_t>{10, 10, 200, 100}));
  EXPECT_EQ(Bounds(2), (std::vector<int32_t>{220, 10, 50, 20}));
}

TEST_F(PageFitting, TwoAutoResizingControlsZoomThePageUp) {
  OpenWith("Two grow");
  Resize(804, 304);
  // Scales 800 / 400 and 300 / 200: the smaller one.
  EXPECT_EQ(child->SliderZoom->Value(), 150);
  EXPECT_EQ(Bounds(1), (std::vector<int32_t>{0, 0, 300, 300}));
  EXPECT_EQ(Bounds(2), (std::vector<int32_t>{300, 0, 300, 150}));
  // After a zoom the page still follows its size, and is never shrunk.
  Resize(1204, 404);
  EXPECT_EQ(child->SliderZoom->Value(), 200);
  Resize(404, 150);
  EXPECT_EQ(child->SliderZoom->Value(), 200);
}

TEST_F(PageFitting, AControlAloneFillsItsPage) {
  OpenWith("Alone");
  Resize(404, 304);
  TScrollBox* box = Box();
  EXPECT_EQ(Bounds(1), (std::vector<int32_t>{0, 0, box->ClientWidth() - 4, box->ClientHeight() - 4}));
  EXPECT_GT(box->ClientWidth(), 300);
}

TEST_F(PageFitting, AControlsOwnLayoutIsKeptInTheViewForm) {
  OpenWith("One grows");
  TFormDescription* form = child->ViewForm();
  TSingleForm moved = form->GetData(2);
  moved.X = 400;
  moved.W = 10;
  form->SetData(2, moved);
  ASSERT_FALSE(child->FormModified());
  Control(2)->OnFormModify(Control(2));
  EXPECT_TRUE(child->FormModified());
  const TSingleForm kept = form->GetData(2);
  EXPECT_EQ(kept.X, 220);
  EXPECT_EQ(kept.W, 50);
  EXPECT_EQ(kept.FControlStore, Control(2));
  EXPECT_EQ(form->GetData(1).X, 10);
}

}  // namespace
