// A chemist's work with the small buttons and larger windows of the form elements in the started
// program: a database of NCI structures with an atom-assigned peak table, an atom-assigned single
// value, a long text and an empty array opens from File > Open. The peak table's "Full screen"
// shows it beside the structure in a window inside the main window, where a click on an atom picks
// the first row holding it; in update mode (Alt+U) its "Dialog edit" edits the rows in a modal
// window, the atom button of the single value assigns atoms on the structure, the text button
// edits the text in the text window and the row buttons add and delete rows. What was kept is read
// back after the record is posted. The unit box of a mass converts the shown number while viewing
// and relabels it while editing; a File link's button hands its file to the desktop; a dialog
// plug-in found by the program's plug-in scan gives its field a button that calls it. Windows are grabbed to
// pictures (into ZARN_SCREENSHOT_DIR when it is set) to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/tests/startedprogram.h"
#include "core/ui/combsize.h"
#include "core/virtarray.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/arraygridmenu.h"
#include "forms/ui/basechild.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/fieldcontrols.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/navigator.h"
#include "forms/ui/specialstringgrid.h"
#include "forms/ui/textedit.h"
#include "molecule/atomarray.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/pictures.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/desktopopener.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/keys.h"
#include "platform/gui/menus.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/process.h"
#include "plugins/custdialog.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/viewform.h"
#include "shell/ui/mainform.h"
#include "spectra/ui/spectrumwindow.h"

using namespace gui_test;

namespace {

constexpr int32_t PeaksID = 5101, PkaID = 5102, NotesID = 5103, ImpuritiesID = 5104, CasID = 5105,
                  PubChemID = 5106, PhotoID = 5107, SpectrumID = 5108, MassID = 5109, DatasheetID = 5110,
                  SupplierID = 5111;

class ElementWindowsProgramTest : public StartedProgramTransferTest {
 protected:
  void SetUp() override {
    RegisterProgramServices();
    StartedProgramTransferTest::SetUp();
    MakeDatabase();
  }

  // Alt+U switches the window to update mode, as a user does.
  static bool SwitchedToUpdate(TMDIChild& Child) {
    PressKey(Child.ComboForm, 'U', {ssAlt});
    ProcessEvents();
    return Child.UpdateEnable();
  }

  std::string ShotPath(const std::string& Name) const {
    const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
    return (dir ? std::string(dir) : std::string(folder.Path().c_str())) + "/" + Name;
  }

  // One record of NCI structure 1 with three peaks (atoms {1, 2}, {2, 3} and {3}), the pKa 4.5 on
  // atom 1, a note and no impurities; a form with the structure and the four elements.
  void MakeDatabase() {
    TSingleBase peaks, pka, notes, impurities, cas, pubchem, photo, spectrum, mass, datasheet, supplier;
    peaks.FieldName = "Peaks";
    peaks.FieldType = ftv::Real;
    peaks.ArraySize = 2;
    peaks.TypeFlag = tfAtomAssigned;
    peaks.ColomnDescription[1] = "Shift";
    peaks.ColomnDescription[2] = "Intensity";
    peaks.ThisID = PeaksID;
    pka.FieldName = "pKa";
    pka.FieldType = ftv::Real;
    pka.TypeFlag = tfAtomAssigned;
    pka.ThisID = PkaID;
    notes.FieldName = "Notes";
    notes.FieldType = ftv::Text;
    notes.ThisID = NotesID;
    impurities.FieldName = "Impurities";
    impurities.FieldType = ftv::Real;
    impurities.ArraySize = 1;
    impurities.ThisID = ImpuritiesID;
    cas.FieldName = "CAS number";
    cas.FieldType = ftv::ANSIString;
    cas.ThisID = CasID;
    pubchem.FieldName = "PubChem CID";
    pubchem.FieldType = ftv::ANSIString;
    pubchem.ThisID = PubChemID;
    photo.FieldName = "Photo";
    photo.FieldType = ftv::Picture;
    photo.ThisID = PhotoID;
    spectrum.FieldName = "IR spectrum";
    spectrum.FieldType = ftv::Real;
    spectrum.ArraySize = 2;
    spectrum.ThisID = SpectrumID;
    // The mass in grams, its unit list beside the database.
    folder.Write("MASS.lde", "1 1 0 g\r\n2 1000 0 mg\r\n");
    mass.FieldName = "Mass";
    mass.FieldType = ftv::RealUnits;
    mass.ListName[1] = "MASS";
    mass.ThisID = MassID;
    datasheet.FieldName = "Datasheet";
    datasheet.FieldType = ftv::FileLink;
    datasheet.ThisID = DatasheetID;
    supplier.FieldName = "Supplier";
    supplier.FieldType = ftv::ANSIString;
    supplier.ThisID = SupplierID;
    TList fields;
    for (TSingleBase* f :
         {&peaks, &pka, &notes, &impurities, &cas, &pubchem, &photo, &spectrum, &mass, &datasheet, &supplier})
      fields.Add(f);
    auto db = CreateFixtureDatabase(folder.Path(), "elements", fields);
    ASSERT_NE(db, nullptr);
    zov = db->FullName();
    TFullEntryContent& record = *db->FOneEntry;
    record.EntryContent(0)->FMolecule = NCIStructure(NCISampleRecord(1));
    ASSERT_TRUE(record.ContentFromName("Peaks")->ContentFromText(
        "7.26 1    ##atoms: 1 2\r\n2.35 3    ##atoms: 2 3\r\n1.2 0.5    ##atoms: 3"));
    TSingleEntry* value = record.ContentFromName("pKa");
    value->FR[0] = 4.5f;
    value->FAAss = std::make_unique<TListar>(1);
    value->FAAss->PutData(1, 1);
    ASSERT_TRUE(record.ContentFromName("Notes")->ContentFromText("Recrystallised from ethanol."));
    ASSERT_TRUE(record.ContentFromName("PubChem CID")->ContentFromText("2244 \"free acid\""));
    ASSERT_TRUE(record.ContentFromName("IR spectrum")->ContentFromText("400 0.5\r\n1000 1\r\n1700 0.2"));
    TSingleEntry* weighed = record.ContentFromName("Mass");
    ASSERT_NE(weighed, nullptr);
    weighed->FR[0] = 12.5f;
    weighed->FUnitMeasure[0] = 1;
    sheet = folder.Write("datasheet.pdf", "%PDF-1.4\n");
    ASSERT_TRUE(record.ContentFromName("Datasheet")->ContentFromText(sheet.c_str()));
    ASSERT_EQ(db->AppendEntry(true), 1);
    TFormDescription form;
    form.SetFormName("Elements");
    form.SetPageName(0, "Record");
    auto element = [](int32_t FieldID, int32_t X, int32_t Y, int32_t W, int32_t H) {
      TSingleForm e;
      e.FFieldID = FieldID;
      e.FRealStyle = 2;
      e.X = X;
      e.Y = Y;
      e.W = W;
      e.H = H;
      return e;
    };
    form.SetData(1, element(db->FDBContent->SingleBase(0)->ThisID, 4, 4, 260, 250));
    form.SetData(2, element(PeaksID, 270, 4, 300, 130));
    form.SetData(3, element(PkaID, 270, 140, 200, 45));
    form.SetData(4, element(NotesID, 4, 260, 260, 90));
    form.SetData(5, element(ImpuritiesID, 270, 190, 200, 100));
    form.SetData(6, element(CasID, 480, 140, 150, 45));
    form.SetData(7, element(PubChemID, 480, 190, 150, 45));
    form.SetData(8, element(PhotoID, 4, 360, 200, 120));
    TSingleForm plot = element(SpectrumID, 210, 360, 360, 160);
    plot.FPictureStyle = 1;
    form.SetData(9, plot);
    form.SetData(10, element(MassID, 580, 4, 170, 45));
    form.SetData(11, element(DatasheetID, 580, 60, 170, 70));
    form.SetData(12, element(SupplierID, 480, 245, 150, 45));
    db->FDBFormContent->SetItem(0, &form);
    db->FSelectedForm = "Elements";
    ASSERT_TRUE(db->SaveDBFile("", db->FCurrentDataVersion));
  }

  static TSpeedButton* Button(TDataControl& element, const char* Hint) {
    for (int32_t i = 0; i < element.ComponentCount(); ++i)
      if (auto* b = dynamic_cast<TSpeedButton*>(element.Components(i)); b && b->Hint() == Hint) return b;
    return nullptr;
  }
  template <class T>
  static T* Part(TForm& window) {
    for (int32_t i = 0; i < window.ComponentCount(); ++i)
      if (auto* part = dynamic_cast<T*>(window.Components(i))) return part;
    return nullptr;
  }
  static TBaseChild* SingleEntryChild() {
    for (int32_t i = 0; i < MainZarnForm->MDIChildCount(); ++i)
      if (auto* window = dynamic_cast<TBaseChild*>(MainZarnForm->MDIChildren(i))) return window;
    return nullptr;
  }
  // A click on the atom where the structure draws it.
  static void ClickAtom(THighlightStructure& structure, uint32_t Atom) {
    ProcessEvents();
    const TSimpleMolecule& m = *structure.Molecule();
    const TPoint p = {TSimpleMolecule::XRoundForDC(m.FAtom->RX(Atom)),
                      TSimpleMolecule::YRoundForDC(m.FAtom->RY(Atom))};
    MouseMove(&structure, p.X, p.Y);
    MouseDown(&structure, p.X, p.Y);
    MouseUp(&structure, p.X, p.Y);
    ProcessEvents();
  }
  static void RightClick(TSpecialStringGrid& grid, int32_t col, int32_t row) {
    grid.Popup()->ClosePopup();
    const TRect cell = grid.CellRect(col, row);
    Click(&grid, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2, mbRight);
  }
  // Closes a window of the element's own; true when that freed it.
  static bool ClosedAndFreed(TBaseChild& Window) {
    bool freed = false;
    Window.OnDestroy = [&](TObject*) { freed = true; };
    Window.Close();
    ProcessEvents();
    return freed;
  }
  static std::vector<uint16_t> Atoms(const TListar* List) {
    std::vector<uint16_t> atoms;
    for (uint32_t i = 1; List && i <= List->MaxIndex(); ++i) atoms.push_back(List->Data(i));
    return atoms;
  }

  // The desktop's opener keeps what it is handed in opened.
  void RecordOpened() {
    SetDesktopOpener([this](const AnsiString& URL) {
      opened.push_back(URL);
      return true;
    });
  }

  AnsiString zov, sheet;
  std::vector<AnsiString> opened;
};

TEST_F(ElementWindowsProgramTest, FullScreenShowsTheTableBesideTheStructureAndAClickedAtomPicksItsRow) {
  MainZarnForm->Show();
  TMDIChild* child = OpenFromFileMenu(zov);
  ASSERT_NE(child, nullptr);
  child->SetBounds(0, 0, 760, 560);
  TDataControl* element = FormElement(*child, PeaksID);
  ASSERT_NE(element, nullptr);
  auto* peaks = dynamic_cast<TSpecialStringGrid*>(element->MainControl());
  ASSERT_NE(peaks, nullptr);
  ASSERT_EQ(peaks->RowCount(), 4);

  RightClick(*peaks, 1, 1);
  ASSERT_TRUE(peaks->MenuItem(gmFullScreen)->Enabled());
  // Viewing only: the rows are not edited here.
  EXPECT_FALSE(peaks->MenuItem(gmDialogEdit)->Enabled());
  PickMenuItem(peaks->MenuItem(gmFullScreen));
  ProcessEvents();
  TBaseChild* window = SingleEntryChild();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->FormStyle(), fsMDIChild);
  EXPECT_FALSE(window->PanelControl->Visible());
  window->SetBounds(10, 10, 640, 360);
  auto* structure = Part<THighlightStructure>(*window);
  auto* grid = Part<TSpecialStringGrid>(*window);
  ASSERT_NE(structure, nullptr);
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(Part<TSplitter>(*window), nullptr);
  EXPECT_LT(structure->Left() + structure->Width(), grid->Left());
  EXPECT_EQ(grid->Cells(1, 0), "Shift");
  EXPECT_EQ(grid->Cells(1, 3), "1.20");
  EXPECT_EQ(grid->PopupMenu(), nullptr);

  // Atom 3 is held by the second and the third row: the second is picked and its atoms lit.
  ClickAtom(*structure, 3);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_TRUE(grid->ShowSelection());
  EXPECT_EQ(Atoms(&structure->Highlight()), std::vector<uint16_t>({2, 3}));
  EXPECT_TRUE(GrabToPng(window, ShotPath("program_array_full_screen.png")));
  Shot("program_array_full_screen_screen.png");
  // Atom 5 is in no row: nothing is selected or lit.
  ClickAtom(*structure, 5);
  EXPECT_FALSE(grid->ShowSelection());
  EXPECT_EQ(structure->Highlight().MaxIndex(), 0u);

  // Closing the window frees it.
  EXPECT_TRUE(ClosedAndFreed(*window));
  EXPECT_EQ(SingleEntryChild(), nullptr);
  EXPECT_FALSE(child->Modified());
}

TEST_F(ElementWindowsProgramTest, ButtonsAndDialogEditChangeTheRecordOnOkOnly) {
  MainZarnForm->Show();
  TMDIChild* child = OpenFromFileMenu(zov);
  ASSERT_NE(child, nullptr);
  child->SetBounds(0, 0, 760, 560);
  ASSERT_TRUE(SwitchedToUpdate(*child));
  TDataControl* peaksElement = FormElement(*child, PeaksID);
  TDataControl* pka = FormElement(*child, PkaID);
  TDataControl* notes = FormElement(*child, NotesID);
  TDataControl* impurities = FormElement(*child, ImpuritiesID);
  ASSERT_TRUE(peaksElement && pka && notes && impurities);
  auto* peaks = dynamic_cast<TSpecialStringGrid*>(peaksElement->MainControl());
  ASSERT_NE(peaks, nullptr);

  // "Dialog edit": a modal window that keeps its buttons and 200 pixels; Cancel, then OK.
  for (bool ok : {false, true}) {
    bool shown = false;
    OnNextModal([&](TForm* form) {
      auto* window = dynamic_cast<TBaseChild*>(form);
      ASSERT_NE(window, nullptr);
      shown = true;
      EXPECT_TRUE(window->Modal());
      EXPECT_TRUE(window->PanelControl->Visible());
      window->SetBounds(window->Left(), window->Top(), 100, 100);
      ProcessEvents();
      EXPECT_GE(window->Width(), 273);
      EXPECT_GE(window->Height(), 297);
      window->SetBounds(window->Left(), window->Top(), 620, 380);
      auto* grid = Part<TSpecialStringGrid>(*window);
      ASSERT_NE(grid, nullptr);
      ASSERT_NE(Part<THighlightStructure>(*window), nullptr);
      grid->SetRow(1);
      grid->SetCol(2);
      TypeText(grid, "12");
      PressKey(grid, VK_RETURN);
      EXPECT_EQ(grid->Cells(2, 1), "12");
      if (ok) {
        EXPECT_TRUE(GrabToPng(window, ShotPath("program_array_dialog_edit.png")));
      }
      Click(ok ? window->BitOK : window->BitCancel);
    });
    RightClick(*peaks, 1, 1);
    ASSERT_TRUE(peaks->MenuItem(gmDialogEdit)->Enabled());
    PickMenuItem(peaks->MenuItem(gmDialogEdit));
    ProcessEvents();
    ASSERT_TRUE(shown);
    EXPECT_EQ(peaks->Cells(2, 1), ok ? "12" : "1.00") << (ok ? "OK" : "Cancel");
    EXPECT_EQ(peaksElement->IsModified(), ok);
  }

  // The atom button of the single value: atoms 1 and 4 end up assigned after OK; Cancel keeps {1}.
  TSpeedButton* atomButton = Button(*pka, "Click to edit atom assignment");
  ASSERT_NE(atomButton, nullptr);
  for (bool ok : {false, true}) {
    OnNextModal([&](TForm* form) {
      auto* window = dynamic_cast<TBaseChild*>(form);
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(window->Caption(), "Atom assignment for pKa");
      auto* structure = Part<THighlightStructure>(*window);
      ASSERT_NE(structure, nullptr);
      window->SetBounds(window->Left(), window->Top(), 480, 360);
      EXPECT_EQ(Atoms(&structure->Highlight()), std::vector<uint16_t>({1}));
      ClickAtom(*structure, 4);
      EXPECT_EQ(Atoms(&structure->Highlight()), std::vector<uint16_t>({1, 4}));
      if (ok) {
        EXPECT_TRUE(GrabToPng(window, ShotPath("program_atom_assignment.png")));
        Shot("program_atom_assignment_screen.png");
      }
      Click(ok ? window->BitOK : window->BitCancel);
    });
    Click(atomButton);
    ProcessEvents();
    EXPECT_EQ(Atoms(pka->AtomData()), ok ? std::vector<uint16_t>({1, 4}) : std::vector<uint16_t>({1}));
  }
  // The atom button of the array opens its modal window.
  bool arrayWindow = false;
  OnNextModal([&](TForm* form) {
    auto* window = dynamic_cast<TBaseChild*>(form);
    arrayWindow = window && Part<TSpecialStringGrid>(*window) && Part<THighlightStructure>(*window);
    Click(window->BitCancel);
  });
  Click(Button(*peaksElement, "Click to edit atom assignment"));
  ProcessEvents();
  EXPECT_TRUE(arrayWindow);

  // The text button edits the note in the text window.
  OnNextModal([&](TForm* form) {
    auto* window = dynamic_cast<TFormTextEdit*>(form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Caption(), "Text edition for Notes");
    window->MemoText->SetText("Recrystallised from ethanol, twice.");
    EXPECT_TRUE(GrabToPng(window, ShotPath("program_text_edition.png")));
    PickMenuItem(window->UpdateAndReturn1);
  });
  Click(Button(*notes, "Click to edit at full screen"));
  ProcessEvents();
  EXPECT_EQ(notes->MainControl()->Text(), "Recrystallised from ethanol, twice.");

  // Row buttons: the empty array shows its grid with one row; deleting a peak asks first.
  auto* empty = dynamic_cast<TCommonGrid*>(impurities->MainControl());
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->Visible());
  const size_t asked = boxes->Requests().size();
  Click(Button(*impurities, "Click to delete selected row"));
  EXPECT_EQ(boxes->Requests().size(), asked);
  Click(Button(*impurities, "Click to add new row"));
  EXPECT_TRUE(empty->Visible());
  EXPECT_EQ(empty->RowCount(), empty->FixedRows() + 1);
  peaks->SetRow(3);
  boxes->Answer(mrNo);
  Click(Button(*peaksElement, "Click to delete selected row"));
  EXPECT_EQ(peaks->RowCount(), 4);
  boxes->Answer(mrYes);
  Click(Button(*peaksElement, "Click to delete selected row"));
  EXPECT_EQ(peaks->RowCount(), 3);
  ASSERT_EQ(boxes->Requests().size(), asked + 2);
  EXPECT_EQ(boxes->Requests().back().Text, "Selected row will be deleted irrecoverably. Really delete?");
  Shot("program_element_buttons.png");

  // Posted and read back: the edited peaks, the assignment and the note were kept.
  Click(child->DBNavigator()->Button(nbPost));
  ProcessEvents();
  EXPECT_FALSE(child->Modified());
  TDBManager& db = *child->Manager();
  ASSERT_TRUE(db.ReadEntry(1));
  TSingleEntry* stored = db.FOneEntry->ContentFromName("Peaks");
  ASSERT_EQ(stored->NRow(), 2);
  EXPECT_NE(stored->AsText().find("12"), AnsiString::npos) << stored->AsText();
  EXPECT_EQ(Atoms(db.FOneEntry->ContentFromName("pKa")->FAAss.get()), std::vector<uint16_t>({1, 4}));
  EXPECT_NE(db.FOneEntry->ContentFromName("Notes")->AsText().find("ethanol, twice."), AnsiString::npos);
}

TEST_F(ElementWindowsProgramTest, APastedPictureAndTheSpectrumOpenInWindowsFreedWhenClosed) {
  MainZarnForm->Show();
  TMDIChild* child = OpenFromFileMenu(zov);
  ASSERT_NE(child, nullptr);
  child->SetBounds(0, 0, 760, 560);
  ASSERT_TRUE(SwitchedToUpdate(*child));
  TDataControl* photo = FormElement(*child, PhotoID);
  TDataControl* spectrum = FormElement(*child, SpectrumID);
  ASSERT_TRUE(photo && spectrum);
  auto* image = dynamic_cast<TNImage*>(photo->MainControl());
  ASSERT_NE(image, nullptr);

  // A picture on the clipboard: the menu's Paste takes it, Full screen shows it in a child window.
  TBitmap bitmap;
  bitmap.SetSize(160, 90);
  bitmap.Canvas()->Brush()->SetColor(clNavy);
  bitmap.Canvas()->FillRect(Rect(0, 0, 160, 90));
  bitmap.Canvas()->Brush()->SetColor(clYellow);
  bitmap.Canvas()->FillRect(Rect(20, 20, 80, 60));
  Clipboard()->Assign(&bitmap);
  TPopupMenu* menu = image->PopupMenu();
  ASSERT_NE(menu, nullptr);
  Click(image, 10, 10, mbRight);
  ASSERT_TRUE(menu->Items()->Items(piPicturePaste)->Enabled());
  PickMenuItem(menu->Items()->Items(piPicturePaste));
  menu->ClosePopup();
  EXPECT_EQ(image->Picture()->Width(), 160);
  EXPECT_TRUE(child->Modified());
  Click(image, 10, 10, mbRight);
  ASSERT_TRUE(menu->Items()->Items(piPictureFullScreen)->Enabled());
  PickMenuItem(menu->Items()->Items(piPictureFullScreen));
  menu->ClosePopup();
  ProcessEvents();
  TBaseChild* window = SingleEntryChild();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->FormStyle(), fsMDIChild);
  auto* shown = Part<TNImage>(*window);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Picture()->Width(), 160);
  Shot("program_picture_full_screen.png");
  EXPECT_TRUE(GrabToPng(window, ShotPath("program_picture_full_screen_window.png")));
  EXPECT_TRUE(ClosedAndFreed(*window));

  // The spectrum's own menu: its full-screen window holds a copy and is freed when closed.
  auto* plot = dynamic_cast<TGlobalSpectrumWindow*>(spectrum->MainControl());
  ASSERT_NE(plot, nullptr);
  Click(plot, plot->Width() / 2, plot->Height() / 2, mbRight);
  TMenuItem* fullScreen = nullptr;
  for (int32_t i = 0; plot->PopupMenu() && i < plot->PopupMenu()->Items()->Count(); ++i)
    if (plot->PopupMenu()->Items()->Items(i)->Tag() == 17) fullScreen = plot->PopupMenu()->Items()->Items(i);
  ASSERT_NE(fullScreen, nullptr);
  EXPECT_TRUE(fullScreen->Visible());
  PickMenuItem(fullScreen);
  plot->PopupMenu()->ClosePopup();
  ProcessEvents();
  window = SingleEntryChild();
  ASSERT_NE(window, nullptr);
  auto* copy = Part<TGlobalSpectrumWindow>(*window);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, plot);
  window->SetBounds(20, 20, 480, 300);
  Shot("program_spectrum_full_screen.png");
  EXPECT_TRUE(ClosedAndFreed(*window));
  EXPECT_EQ(SingleEntryChild(), nullptr);
}

TEST_F(ElementWindowsProgramTest, ADoubleClickOnAnIdentifierOpensItsPageAndAnEmptyCasFieldSearchesTheKey) {
  RecordOpened();
  MainZarnForm->Show();
  TMDIChild* child = OpenFromFileMenu(zov);
  ASSERT_NE(child, nullptr);
  TDataControl* pubchem = FormElement(*child, PubChemID);
  TDataControl* cas = FormElement(*child, CasID);
  ASSERT_TRUE(pubchem && cas);
  EXPECT_EQ(pubchem->MainControl()->Tag(), 3);
  EXPECT_EQ(cas->MainControl()->Tag(), 1);
  DblClick(pubchem->MainControl());
  ProcessEvents();
  DblClick(cas->MainControl());
  ProcessEvents();
  Shot("program_web_search.png");
  SetDesktopOpener(nullptr);

  // Open Babel's InChIKey of the record's structure.
  TProcessOptions options;
  options.Program = "/usr/bin/obabel";
  options.Arguments = {"-imol", "-oinchikey"};
  options.InputText = NCISampleRecord(1).Molfile;
  options.CaptureOutput = true;
  const TProcessResult babel = RunProcess(options);
  ASSERT_EQ(babel.ExitCode, 0);
  const std::string key = babel.Output.substr(0, babel.Output.find_first_of(" \t\r\n"));
  ASSERT_EQ(key.size(), 27u) << babel.Output;
  const std::string query = key + "%20CAS%20Formula";
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "https://pubchem.ncbi.nlm.nih.gov/compound/2244%20%22free%20acid%22");
  EXPECT_EQ(opened[1],
            "https://www.google.com#newwindow=1&output=search&sclient=psy-ab&q=" + query + "&oq=" + query);
  EXPECT_EQ(Clipboard()->AsText(), "2244 \"free acid\"");
}

TEST_F(ElementWindowsProgramTest, TheUnitBoxConvertsWhileViewingAndRelabelsWhileEditingAndTheFileLinkOpens) {
  RecordOpened();
  MainZarnForm->Show();
  TMDIChild* child = OpenFromFileMenu(zov);
  ASSERT_NE(child, nullptr);
  child->SetBounds(0, 0, 780, 560);
  TDataControl* mass = FormElement(*child, MassID);
  TDataControl* datasheet = FormElement(*child, DatasheetID);
  ASSERT_TRUE(mass && datasheet);
  TComboScaled* units = mass->UnitsCombo();
  ASSERT_NE(units, nullptr);
  ASSERT_EQ(units->Items().Count(), 3);
  EXPECT_EQ(units->Text(), "g");
  const TControl* number = mass->MainControl();
  EXPECT_EQ(number->Text(), "12.5");

  // Viewing: the number is shown in milligrams, the record is not changed.
  units->SetFocus();
  PressKey(units, VK_DOWN);
  ProcessEvents();
  EXPECT_EQ(units->Text(), "mg");
  EXPECT_EQ(number->Text(), "12500");
  EXPECT_FALSE(child->Modified());
  Shot("program_units_and_file_link.png");
  EXPECT_TRUE(GrabToPng(child, ShotPath("program_units_and_file_link_window.png")));
  // Back in grams, as stored.
  PressKey(units, VK_UP);
  ProcessEvents();
  EXPECT_EQ(units->Text(), "g");
  EXPECT_EQ(number->Text(), "12.5");

  // The File link's button hands the linked file to the desktop.
  auto* button = dynamic_cast<TButton*>(datasheet->MainControl());
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->Visible());
  Click(button);
  ProcessEvents();
  SetDesktopOpener(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind("file:", 0), 0u);
  EXPECT_NE(opened[0].find("datasheet.pdf"), AnsiString::npos) << opened[0];

  // Editing: the number stays and becomes milligrams.
  ASSERT_TRUE(SwitchedToUpdate(*child));
  mass = FormElement(*child, MassID);
  ASSERT_NE(mass, nullptr);
  units = mass->UnitsCombo();
  number = mass->MainControl();
  EXPECT_EQ(units->Text(), "g");
  EXPECT_EQ(number->Text(), "12.5");
  units->SetFocus();
  PressKey(units, VK_DOWN);
  ProcessEvents();
  EXPECT_EQ(units->Text(), "mg");
  EXPECT_EQ(number->Text(), "12.5");
  // Leaving the element tells the window of the change.
  auto* next = dynamic_cast<TWinControl*>(FormElement(*child, NotesID)->MainControl());
  ASSERT_NE(next, nullptr);
  next->SetFocus();
  ProcessEvents();
  EXPECT_TRUE(child->DBNavigator()->Button(nbPost)->Enabled());
  EXPECT_TRUE(child->Modified());
  Click(child->DBNavigator()->Button(nbPost));
  ProcessEvents();
  EXPECT_FALSE(child->Modified());
  TDBManager& db = *child->Manager();
  ASSERT_TRUE(db.ReadEntry(1));
  const TSingleEntry* stored = db.FOneEntry->ContentFromName("Mass");
  EXPECT_EQ(stored->FR[0], 12.5f);
  EXPECT_EQ(stored->FUnitMeasure[0], 2);
}

// The program's plug-in scan finds a dialog plug-in in the program's files folder; the field it
// names gets the custom-dialog button, which calls it with the main window's handle.
class ElementDialogPluginProgramTest : public ElementWindowsProgramTest {
 protected:
  void SetUp() override {
    const AnsiString plugins = folder.Name("plugins/");
    std::filesystem::create_directories(plugins.c_str());
    std::filesystem::copy_file(ZARN_DIALOG_PLUGIN, (plugins + "tp_formsdialog.so").c_str());
    SetProgramFilesFolder(plugins);
    ElementWindowsProgramTest::SetUp();
  }
  void TearDown() override {
    ElementWindowsProgramTest::TearDown();
    SetProgramFilesFolder("");
    CustomWindowRegistry->Clear();
  }
};

TEST_F(ElementDialogPluginProgramTest, TheScannedDialogPluginGivesItsFieldAButtonThatCallsIt) {
  MainZarnForm->Show();
  TMDIChild* child = OpenFromFileMenu(zov);
  ASSERT_NE(child, nullptr);
  child->SetBounds(0, 0, 780, 560);
  TDataControl* supplier = FormElement(*child, SupplierID);
  TDataControl* cas = FormElement(*child, CasID);
  ASSERT_TRUE(supplier && cas);
  TSpeedButton* custom = Button(*supplier, "Supplier details");
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->Tag(), 1);
  EXPECT_EQ(Button(*cas, "Supplier details"), nullptr);
  Shot("program_custom_dialog_button.png");
  EXPECT_TRUE(GrabToPng(supplier, ShotPath("program_custom_dialog_button_element.png")));

  // The test holds the library loaded to read what the call left in it.
  HMODULE plugin = LoadLibrary(folder.Name("plugins/tp_formsdialog.so"));
  ASSERT_NE(plugin, nullptr) << GetLibraryError();
  using TCount = int32_t (*)();
  auto parent = reinterpret_cast<TCount>(GetProcAddress(plugin, "DialogParent"));
  auto calls = reinterpret_cast<TCount>(GetProcAddress(plugin, "DialogCalls"));
  ASSERT_TRUE(parent && calls);
  Click(custom);
  ProcessEvents();
  EXPECT_EQ(calls(), 1);
  EXPECT_EQ(TWinControl::FindControl(static_cast<HWND>(parent())), MainZarnForm);
  FreeLibrary(plugin);
}

}  // namespace
