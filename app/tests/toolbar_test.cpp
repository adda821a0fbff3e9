// The started program's toolbar: each button runs its command with its history line, the
// document-window buttons only for a document window; the internal clipboard's thumbnails added
// from files and from a structure control, deleted through their menu and dragged onto a structure
// field; the database labels opening the database's page and mail through the desktop opener. With
// ZARN_SCREENSHOT_DIR set, the toolbar with its thumbnails and labels is saved as a picture.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/tests/documentmenus.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/navigator.h"
#include "platform/gui/buttons.h"
#include "platform/gui/desktopopener.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/menus.h"
#include "platform/gui/modal.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/osfilename.h"
#include "printing/dbprintforms.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "search/ui/sbuild.h"
#include "spectra/dataicons.h"
#include "spectra/splinespectrum.h"
#include "spectra/ui/paintdata.h"

using namespace gui_test;

namespace {

class ToolbarTest : public DocumentMenusTest {
 protected:
  void SetUp() override {
    DocumentMenusTest::SetUp();
    SetDesktopOpener([this](const AnsiString& URL) {
      opened.push_back(URL);
      return true;
    });
  }
  void TearDown() override {
    SetDesktopOpener(nullptr);
    DocumentMenusTest::TearDown();
  }
  TMDIChild* Open(const char* Name, int32_t Count) {
    std::filesystem::create_directory(std::string(folder.Name(Name)));
    return OpenThroughFileMenu(MakeFixtureDatabase(folder.Name(Name), Name, Count) + ".zov");
  }
  // The next open dialog takes FileName through its entry for "*.<Extension>" files.
  static void PickFile(const AnsiString& FileName, const std::string& Extension) {
    TCommonDialog::SetExecuteHook([FileName, Extension](TCommonDialog* Dialog) {
      auto* open = static_cast<TOpenDialog*>(Dialog);
      const AnsiString filter = open->Filter();
      std::vector<std::string> parts;
      for (size_t at = 0;;) {
        const size_t bar = filter.find('|', at);
        parts.push_back(filter.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos) break;
        at = bar + 1;
      }
      int32_t index = 0;
      for (size_t i = 1; i < parts.size() && index == 0; i += 2)
        if (parts[i] == "*." + Extension) index = static_cast<int32_t>(i / 2 + 1);
      EXPECT_GT(index, 0) << "no entry for *." << Extension << " in " << filter;
      open->SetFilterIndex(index);
      open->SetFileName(FileName);
      return true;
    });
  }
  // SpeedAdd with the file chosen in its dialog.
  void AddFile(const AnsiString& FileName, const std::string& Extension = "mol") {
    PickFile(FileName, Extension);
    Click(MainZarnForm->SpeedAdd);
    TCommonDialog::SetExecuteHook(nullptr);
    ProcessEvents();
  }
  static std::vector<int32_t> Lefts() {
    std::vector<int32_t> lefts;
    for (TPaintData* item : MainZarnForm->CashItems()) lefts.push_back(item->Left());
    return lefts;
  }
  // An item of the thumbnail's menu, chosen as the user does.
  static void ChooseThumbnailItem(TPaintData* Thumbnail, const AnsiString& Caption) {
    TMenuItem* items = Thumbnail->PopupMenu()->Items();
    TMenuItem* chosen = nullptr;
    for (int32_t i = 0; i < items->Count(); ++i)
      if (items->Items(i)->Caption() == Caption) chosen = items->Items(i);
    ASSERT_NE(chosen, nullptr) << Caption;
    Thumbnail->PopupMenu()->OnPopup(Thumbnail->PopupMenu());
    PickMenuItem(chosen);
    ProcessEvents();
  }
  static THighlightStructure* StructureControl(TMDIChild& Child) {
    for (uint32_t i = 1; Child.ViewForm() && i <= Child.ViewForm()->DataCount(); ++i)
      if (auto* control = dynamic_cast<TDataControl*>(Child.ViewForm()->GetData(i).FControlStore))
        if (auto* structure = dynamic_cast<THighlightStructure*>(control->MainControl())) return structure;
    return nullptr;
  }
  // A modal window of the next command: its caption, closed with Cancel.
  static void CancelNextModal(std::string* Caption) {
    OnNextModal([Caption](TForm* Form) {
      *Caption = Form->Caption();
      Form->SetModalResult(mrCancel);
    });
  }
  // The number of lines of the history log holding Text.
  int32_t StoryLines(const std::string& Text) {
    const std::string story = Story();
    int32_t count = 0;
    for (size_t at = story.find(Text); at != std::string::npos; at = story.find(Text, at + 1)) ++count;
    return count;
  }
  std::vector<AnsiString> opened;
};

TEST_F(ToolbarTest, EachButtonRunsItsCommand) {
  // File > New and File > Open: their dialogs show and are cancelled.
  int32_t dialogs = 0;
  TCommonDialog::SetExecuteHook([&dialogs](TCommonDialog*) {
    ++dialogs;
    return false;
  });
  Click(MainZarnForm->SpeedNew);
  Click(MainZarnForm->SpeedOpen);
  EXPECT_EQ(dialogs, 2);
  TCommonDialog::SetExecuteHook(nullptr);
  EXPECT_EQ(StoryLines("New database|Create a new database: - command executed"), 1);
  // The button's own line, then File > Open's.
  EXPECT_EQ(StoryLines("Open a database|Open a database: - command executed"), 2);

  TMDIChild* first = Open("first", 4);
  TMDIChild* second = Open("second", 3);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(MainZarnForm->ActiveMDIChild(), second);
  // Export and Import show their file dialogs.
  for (TSpeedButton* button : {MainZarnForm->SpeedExport, MainZarnForm->SpeedImport}) {
    ASSERT_TRUE(button->Enabled()) << button->Name();
    dialogs = 0;
    TCommonDialog::SetExecuteHook([&dialogs](TCommonDialog*) {
      ++dialogs;
      return false;
    });
    Click(button);
    TCommonDialog::SetExecuteHook(nullptr);
    EXPECT_EQ(dialogs, 1) << button->Name();
  }
  EXPECT_EQ(StoryLines("Export: - command executed"), 1);
  EXPECT_EQ(StoryLines("Import: - command executed"), 1);

  // Find shows the query form for the active database.
  ASSERT_TRUE(MainZarnForm->SpeedSearchFind->Enabled());
  Click(MainZarnForm->SpeedSearchFind);
  ASSERT_NE(FormSearch, nullptr);
  EXPECT_TRUE(FormSearch->Visible());
  FormSearch->Hide();
  ProcessEvents();
  // Edit form and Edit table open their editors on the active window's form and table.
  std::string caption;
  ASSERT_TRUE(MainZarnForm->SpeedEditForm->Enabled());
  CancelNextModal(&caption);
  Click(MainZarnForm->SpeedEditForm);
  EXPECT_EQ(caption, "Form editing");
  caption.clear();
  ASSERT_TRUE(MainZarnForm->SpeedEditTable->Enabled());
  CancelNextModal(&caption);
  Click(MainZarnForm->SpeedEditTable);
  EXPECT_EQ(caption, "Table editing");
  // Edit fields, in update mode, opens the field definitions.
  EXPECT_FALSE(MainZarnForm->SpeedEditFields->Enabled());
  second->rxSwitchUpdate->SetStateOn(true);
  ProcessEvents();
  ASSERT_TRUE(second->UpdateEnable());
  MainZarnForm->UpdateMenuItems(nullptr);
  ASSERT_TRUE(MainZarnForm->SpeedEditFields->Enabled());
  EXPECT_FALSE(MainZarnForm->SpeedSearchFind->Enabled());
  caption.clear();
  CancelNextModal(&caption);
  Click(MainZarnForm->SpeedEditFields);
  EXPECT_FALSE(caption.empty());
  EXPECT_EQ(PendingModalHooks(), 0);
  EXPECT_EQ(MainZarnForm->FindOpenDatabase(second->Manager()->FullName()), second);

  // The tiles: one above the other, then side by side.
  ASSERT_TRUE(MainZarnForm->SpeedTileH->Enabled());
  Click(MainZarnForm->SpeedTileH);
  EXPECT_EQ(first->Left(), second->Left());
  EXPECT_NE(first->Top(), second->Top());
  Click(MainZarnForm->SpeedTileV);
  EXPECT_EQ(first->Top(), second->Top());
  EXPECT_NE(first->Left(), second->Left());
  EXPECT_EQ(StoryLines("Tile database windows horizontally: - command executed"), 2);
  EXPECT_EQ(StoryLines("Tile database windows vertically: - command executed"), 2);

  // Another kind of child window active: the four document-window buttons do nothing.
  auto* other = new TForm(MainZarnForm);
  other->SetFormStyle(fsMDIChild);
  other->SetCaption("Other");
  other->Show();
  ProcessEvents();
  ASSERT_EQ(MainZarnForm->ActiveMDIChild(), other);
  bool modal = false;
  OnNextModal([&modal](TForm* Form) {
    modal = true;
    Form->SetModalResult(mrCancel);
  });
  for (TSpeedButton* button : {MainZarnForm->SpeedEditFields, MainZarnForm->SpeedSearchFind,
                               MainZarnForm->SpeedEditForm, MainZarnForm->SpeedEditTable}) {
    EXPECT_FALSE(button->Enabled()) << button->Name();
    button->OnClick(button);
    ProcessEvents();
  }
  EXPECT_FALSE(modal);
  EXPECT_FALSE(FormSearch->Visible());
  ClearModalHooks();
  delete other;
  ProcessEvents();
}

TEST_F(ToolbarTest, ThumbnailsStandInARowAndLeaveThroughTheirMenu) {
  TMDIChild* child = Open("cash", 3);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(MainZarnForm->SpeedAdd->Enabled());
  const int32_t start = MainZarnForm->SpeedAdd->Left() + MainZarnForm->SpeedAdd->Width() + 4;
  for (const char* name : {"first.mol", "second.mol", "third.mol"})
    AddFile(folder.Write(name, NCISampleRecord(1).Molfile));
  ASSERT_EQ(Lefts(), (std::vector<int32_t>{start, start + 20, start + 40}));
  for (TPaintData* item : MainZarnForm->CashItems()) {
    EXPECT_EQ(item->Width(), 16);
    EXPECT_EQ(item->Height(), 16);
    EXPECT_EQ(item->Top(), (MainZarnForm->PanelTool->Height() - 16) / 2);
    EXPECT_TRUE(item->Visible());
    EXPECT_NE(dynamic_cast<TStructureIcon*>(item->Data()), nullptr);
  }
  // A file is named after the file.
  EXPECT_EQ(MainZarnForm->CashItems()[1]->FileName(), folder.Name("second.mol"));

  // The middle one leaves: the third moves 20 pixels left.
  TPaintData* third = MainZarnForm->CashItems()[2];
  ChooseThumbnailItem(MainZarnForm->CashItems()[1], "&Delete");
  ASSERT_EQ(MainZarnForm->CashItems().size(), 2u);
  EXPECT_EQ(MainZarnForm->CashItems()[1], third);
  EXPECT_EQ(Lefts(), (std::vector<int32_t>{start, start + 20}));
  EXPECT_EQ(StoryLines(" is about to be deleted from speedbar"), 1);
  EXPECT_EQ(StoryLines(" - " + folder.Name("second.mol") + ":  is about to be deleted from speedbar"), 1);

  // A structure from the document window's structure control is named after the current record.
  child->DBNavigator()->Clickulator(2);
  ProcessEvents();
  THighlightStructure* structure = StructureControl(*child);
  ASSERT_NE(structure, nullptr);
  TMenuItem* add = nullptr;
  for (int32_t i = 0; i < structure->PopupMenu()->Items()->Count(); ++i)
    if (structure->PopupMenu()->Items()->Items(i)->Caption() == "Add to data cache")
      add = structure->PopupMenu()->Items()->Items(i);
  ASSERT_NE(add, nullptr);
  PickMenuItem(add);
  ASSERT_EQ(MainZarnForm->CashItems().size(), 3u);
  TPaintData* added = MainZarnForm->CashItems()[2];
  EXPECT_EQ(added->Left(), start + 40);
  EXPECT_EQ(added->FileName(), child->TitleCurrentEntry());
  EXPECT_EQ(added->Hint(), "Chemical structure - " + child->TitleCurrentEntry());
  auto* icon = dynamic_cast<TStructureIcon*>(added->Data());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Molecule()->FAtom->NAtoms(), structure->Molecule()->FAtom->NAtoms());
  EXPECT_EQ(StoryLines("Graphics Chemical structure - " + child->TitleCurrentEntry() +
                       " has been added successfully to speedbar"),
            1);
  EXPECT_EQ(StoryLines(" has been added successfully to speedbar"), 4);

  // The labels beside the thumbnails, for the screenshot.
  child->Manager()->FDBDescription = "NCI sample compounds";
  child->Manager()->FDBURLAddress = "https://example.org/nci";
  child->Manager()->FDBURLText = "Sample home page";
  child->Manager()->FEMail = "owner@example.org";
  MainZarnForm->UpdateMenuItems(nullptr);
  Shot("toolbar-thumbnails-and-labels.png");

  // "Delete all" frees every thumbnail and leaves the rest of the panel; the next one starts after
  // SpeedAdd again.
  const int32_t controls = MainZarnForm->PanelTool->ControlCount();
  ChooseThumbnailItem(MainZarnForm->CashItems()[0], "Delete &all");
  EXPECT_TRUE(MainZarnForm->CashItems().empty());
  EXPECT_EQ(MainZarnForm->PanelTool->ControlCount(), controls - 3);
  EXPECT_TRUE(MainZarnForm->SpeedAdd->Visible());
  EXPECT_TRUE(MainZarnForm->LabelServer->Visible());
  int32_t thumbnails = 0;
  for (int32_t i = 0; i < MainZarnForm->ComponentCount(); ++i)
    thumbnails += dynamic_cast<TPaintData*>(MainZarnForm->Components(i)) != nullptr;
  EXPECT_EQ(thumbnails, 0);
  AddFile(folder.Name("third.mol"));
  EXPECT_EQ(Lefts(), std::vector<int32_t>{start});

  // A file that does not read adds nothing and says so.
  const size_t before = Boxes().size();
  AddFile(folder.Write("broken.mol", "not a molfile\n"));
  EXPECT_EQ(MainZarnForm->CashItems().size(), 1u);
  const std::vector<std::string> said = Boxes(before);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), "Can not load file");
  // Cancelling the dialog adds nothing either.
  TCommonDialog::SetExecuteHook([](TCommonDialog*) { return false; });
  Click(MainZarnForm->SpeedAdd);
  TCommonDialog::SetExecuteHook(nullptr);
  EXPECT_EQ(MainZarnForm->CashItems().size(), 1u);
  EXPECT_EQ(Boxes().size(), before + said.size());
}

// A thumbnail dragged onto the form's structure in update mode replaces the structure.
TEST_F(ToolbarTest, AThumbnailDraggedOntoAStructureReplacesIt) {
  TMDIChild* child = Open("drop", 3);
  ASSERT_NE(child, nullptr);
  AddFile(folder.Write("dropped.mol", NCISampleRecord(5).Molfile));
  ASSERT_EQ(MainZarnForm->CashItems().size(), 1u);
  TPaintData* thumbnail = MainZarnForm->CashItems()[0];
  const uint32_t atoms = dynamic_cast<TStructureIcon*>(thumbnail->Data())->Molecule()->FAtom->NAtoms();
  THighlightStructure* structure = StructureControl(*child);
  ASSERT_NE(structure, nullptr);
  ASSERT_NE(structure->Molecule()->FAtom->NAtoms(), atoms);
  // Reading only: the drop is refused.
  Drag(thumbnail, {8, 8}, structure, {structure->Width() / 2, structure->Height() / 2});
  EXPECT_NE(structure->Molecule()->FAtom->NAtoms(), atoms);
  child->rxSwitchUpdate->SetStateOn(true);
  ProcessEvents();
  ASSERT_TRUE(child->UpdateEnable());
  Drag(thumbnail, {8, 8}, structure, {structure->Width() / 2, structure->Height() / 2});
  EXPECT_EQ(structure->Molecule()->FAtom->NAtoms(), atoms);
  EXPECT_EQ(StoryLines("Chemical structure was substituted by " + folder.Name("dropped.mol") + " structure"),
            1);
}

// The query form's array page hands the spectrum it draws to the internal clipboard.
TEST_F(ToolbarTest, TheQueryFormsSpectrumJoinsTheThumbnails) {
  TSingleBase peaks;
  peaks.FieldName = "Peaks";
  peaks.FieldType = ftv::Real;
  peaks.ArraySize = 2;
  peaks.ThisID = 4;
  TList fields;
  fields.Add(&peaks);
  RegisterPrintForms();
  std::filesystem::create_directory(std::string(folder.Name("peaks")));
  {
    std::unique_ptr<TDBManager> db = CreateFixtureDatabase(folder.Name("peaks"), "peaks", fields);
    db->FOneEntry->EntryContent(0)->FMolecule = NCIStructure(NCISampleRecord(1));
    ASSERT_EQ(db->AppendEntry(true), 1);
  }
  TMDIChild* child = OpenThroughFileMenu(folder.Name("peaks/peaks.zov"));
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(MainZarnForm->SpeedSearchFind->Enabled());
  Click(MainZarnForm->SpeedSearchFind);
  ASSERT_TRUE(FormSearch->Visible());
  const int32_t field = FormSearch->ListFields->Items().IndexOf("Peaks");
  ASSERT_GE(field, 0);
  const TRect item = FormSearch->ListFields->ItemRect(field);
  Click(FormSearch->ListFields, item.Left + 10, (item.Top + item.Bottom) / 2);
  TStringGrid* grid = FormSearch->StringGridSpectrum;
  grid->SetRowCount(12);
  for (int32_t r = 1; r <= 11; ++r) {
    grid->SetCells(0, r, std::to_string(r * 100));
    grid->SetCells(1, r, std::to_string(r % 4));
  }
  const int32_t spline = FormSearch->ComboPicture->Items().IndexOf("Spline");
  ASSERT_GT(spline, 0);
  FormSearch->ComboPicture->SetItemIndex(spline);
  FormSearch->ComboPictureChange(FormSearch->ComboPicture);
  const TRect cell = grid->CellRect(0, 1);
  Click(grid, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2, mbRight);
  grid->PopupMenu()->ClosePopup();
  TMenuItem* add = nullptr;
  for (int32_t i = 0; i < grid->PopupMenu()->Items()->Count(); ++i)
    if (grid->PopupMenu()->Items()->Items(i)->Caption() == "&Add to cash")
      add = grid->PopupMenu()->Items()->Items(i);
  ASSERT_NE(add, nullptr);
  ASSERT_TRUE(add->Enabled());
  PickMenuItem(add);
  ASSERT_EQ(MainZarnForm->CashItems().size(), 1u);
  TPaintData* thumbnail = MainZarnForm->CashItems()[0];
  auto* spectrum = dynamic_cast<TSplineSpectrum*>(thumbnail->Data());
  ASSERT_NE(spectrum, nullptr);
  EXPECT_EQ(spectrum->XData().MaxIndex(), 11u);
  EXPECT_EQ(thumbnail->FileName(), child->TitleCurrentEntry());
  EXPECT_EQ(StoryLines(" has been added successfully to speedbar"), 1);
  FormSearch->Hide();
}

TEST_F(ToolbarTest, TheLabelsOpenTheDatabasesPageAndMailThroughTheDesktop) {
  TMDIChild* child = Open("labels", 2);
  ASSERT_NE(child, nullptr);
  TDBManager& engine = *child->Manager();
  const std::string dir = std::string(folder.Name("labels"));
  folder.Write("labels/www.example.org", "<html>beside</html>");
  folder.Write("outside.html", "<html>outside</html>");
  folder.Write("labels/run.html", "#!/bin/sh\n");
  ::chmod(OsFileName(folder.Name("labels/run.html")).c_str(), 0755);
  engine.FDBURLText = "More";
  engine.FEMail = "owner@example.org";
  const auto clickServer = [&](const AnsiString& Address) {
    engine.FDBURLAddress = Address;
    MainZarnForm->UpdateMenuItems(nullptr);
    EXPECT_TRUE(MainZarnForm->LabelServer->Visible()) << Address;
    Click(MainZarnForm->LabelServer);
  };

  // A file beside the database comes before the address of the same name.
  clickServer("www.example.org");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "file://" + dir + "/www.example.org");
  clickServer("https://example.org/page?id=1");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], "https://example.org/page?id=1");
  EXPECT_TRUE(Boxes().empty());

  // Other schemes, a path out of the folder and an executable file are refused with one message.
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "../outside.html", "run.html"}) {
    const size_t before = Boxes().size();
    clickServer(address);
    EXPECT_EQ(opened.size(), 2u) << address;
    EXPECT_EQ(Boxes().size(), before + 1) << address;
  }

  // The contact label writes to the database's address; a malformed one is refused.
  MainZarnForm->UpdateMenuItems(nullptr);
  EXPECT_EQ(MainZarnForm->LabelContact->Caption(), "E-mail: owner@example.org");
  Click(MainZarnForm->LabelContact);
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[2], "mailto:owner@example.org");
  for (const char* address : {"a@b?c", "a b@c", "a@b@c"}) {
    const size_t before = Boxes().size();
    engine.FEMail = address;
    MainZarnForm->UpdateMenuItems(nullptr);
    Click(MainZarnForm->LabelContact);
    EXPECT_EQ(opened.size(), 3u) << address;
    EXPECT_EQ(Boxes().size(), before + 1) << address;
  }

  // Resized, the labels still end 4 pixels from the panel's right edge.
  engine.FEMail = "owner@example.org";
  engine.FDBDescription = "A small sample";
  MainZarnForm->UpdateMenuItems(nullptr);
  for (int32_t width : {900, 1150}) {
    MainZarnForm->SetWidth(width);
    ProcessEvents();
    const int32_t right = MainZarnForm->PanelTool->ClientWidth() - 4;
    EXPECT_EQ(MainZarnForm->LabelContact->Left() + MainZarnForm->LabelContact->Width(), right) << width;
    EXPECT_EQ(MainZarnForm->LabelDescription->Left() + MainZarnForm->LabelDescription->Width(), right)
        << width;
    EXPECT_EQ(MainZarnForm->LabelServer->Left() + MainZarnForm->LabelServer->Width(),
              MainZarnForm->LabelContact->Left() - 4)
        << width;
  }

  // Without a document window neither label does anything.
  child->Close();
  ProcessEvents();
  ASSERT_EQ(MainZarnForm->MDIChildCount(), 0);
  const size_t boxesBefore = Boxes().size();
  MainZarnForm->LabelServerClick(MainZarnForm->LabelServer);
  MainZarnForm->LabelContactClick(MainZarnForm->LabelContact);
  EXPECT_EQ(opened.size(), 3u);
  EXPECT_EQ(Boxes().size(), boxesBefore);
}

}  // namespace
