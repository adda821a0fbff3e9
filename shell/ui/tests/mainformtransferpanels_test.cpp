// The options panels of File > Export and File > Import: what each entry shows, and where the
// choices go: the SD file's type, hydrogens and titles into the written file, the JCAMP-LINK
// switch alone at its entry, and the duplicates choice into the program's option.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/programoptions.h"
#include "formats/inchiintf.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/threads.h"
#include "shell/ui/formradiogroup.h"
#include "platform/gui/testing/filedialogs.h"
#include "shell/ui/tests/transferdialogfixture.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/formsdfexport.h"
#include "transfer/ui/openbabel.h"

using namespace gui_test;

namespace {

std::vector<std::string> Lines(const AnsiString& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The names of the panel's visible controls.
std::vector<std::string> Shown(TFormRadioGroup& Panel) {
  std::vector<std::string> shown;
  const std::pair<const char*, TControl*> controls[] = {
      {"radio", Panel.RadioSelect},           {"label", Panel.Label1},
      {"limit", Panel.ComboNExported},        {"link", Panel.CheckJCAMPHeader},
      {"hydrogens", Panel.CheckAddHydrogens}, {"id", Panel.CheckAddID}};
  for (const auto& [name, control] : controls)
    if (control->Visible()) shown.push_back(name);
  return shown;
}

std::vector<std::string> Items(TRadioGroup* Radio) {
  std::vector<std::string> items;
  for (int32_t i = 0; i < Radio->Items()->Count(); ++i) items.push_back(Radio->Items()->Strings(i));
  return items;
}

struct SDChoiceCase {
  const char* name;
  int32_t type;  // 0 without "M  END" (ChemBase), 1 with it
  bool hydrogens, id;
};

class SDChoicesTest : public TransferDialogTest, public testing::WithParamInterface<SDChoiceCase> {};

TEST_P(SDChoicesTest, ThePanelsChoicesReachTheWrittenSDFile) {
  const SDChoiceCase& c = GetParam();
  TMainZarnForm* form = Open();
  TMDIChild* child = Window(form, "db", 3);
  ASSERT_NE(child, nullptr);
  const AnsiString target = folder.Path() + "/out.sdf";
  Script([&](TOpenDialog& d) {
    // The SD file's entry follows the new database's: its type, the record limit and the two
    // switches.
    d.SetFilterIndex(2);
    d.DoShow();
    TFormRadioGroup* panel = form->FExportListRadio;
    EXPECT_NE(panel, nullptr);
    if (!panel) return false;
    EXPECT_TRUE(d.PanelRoom()->Visible());
    EXPECT_EQ(Shown(*panel), (std::vector<std::string>{"radio", "label", "limit", "hydrogens", "id"}));
    EXPECT_EQ(panel->RadioSelect->Caption(), "Type of SD file");
    EXPECT_EQ(Items(panel->RadioSelect), (std::vector<std::string>{"Do not add >M END (ChemBase compatible)",
                                                                   "Add >M END (ISIS/Host compatible)"}));
    EXPECT_EQ(panel->RadioSelect->ItemIndex(), 1);
    panel->RadioSelect->SetItemIndex(c.type);
    panel->CheckAddHydrogens->SetChecked(c.hydrogens);
    panel->CheckAddID->SetChecked(c.id);
    d.SetFileName(target);
    d.DoClose();
    EXPECT_EQ(form->FExportListRadio, nullptr);
    EXPECT_FALSE(d.PanelRoom()->Visible());
    return true;
  });
  // The record number field gives the titles.
  OnNextModal([](TForm* Form) {
    auto* fields = dynamic_cast<TFormSDFExport*>(Form);
    ASSERT_NE(fields, nullptr);
    TListItems& ids = fields->ComboExportID->Items();
    for (int32_t i = 0; i < ids.Count(); ++i)
      if (ids.Strings(i) == "Index") fields->ComboExportID->SetItemIndex(i);
    ClickModalButton(Form, mrOk);
  });
  PickMenuItem(form->FileExportItem);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (child->FThreadSDF) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    CheckSynchronize(10);
    ProcessEvents();
  }
  const std::vector<std::string> lines = Lines(target);
  ASSERT_FALSE(lines.empty());
  int32_t ends = 0, hydrogens = 0, records = 0;
  std::vector<std::string> titles{lines[0]};
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "M  END") ++ends;
    // An atom line: three coordinates of ten columns, a blank, the element.
    if (lines[i].size() >= 34 && lines[i].compare(31, 3, "H  ") == 0) ++hydrogens;
    if (lines[i] == "$$$$") {
      ++records;
      if (i + 1 < lines.size()) titles.push_back(lines[i + 1]);
    }
  }
  EXPECT_EQ(records, 3);
  EXPECT_EQ(ends, c.type == 1 ? 3 : 0);
  EXPECT_EQ(hydrogens > 0, c.hydrogens);
  // The record numbers stand right-aligned as the integer field shows them.
  for (std::string& title : titles) title = Trim(title);
  if (c.id) {
    EXPECT_EQ(titles, (std::vector<std::string>{"1", "2", "3"}));
  } else {
    EXPECT_NE(titles[0], "1");
  }
}

INSTANTIATE_TEST_SUITE_P(Choices, SDChoicesTest,
                         testing::Values(SDChoiceCase{"ChemBaseWithHydrogensAndIDs", 0, true, true},
                                         SDChoiceCase{"IsisAsTheyAre", 1, false, false},
                                         SDChoiceCase{"IsisWithIDs", 1, false, true}),
                         [](const testing::TestParamInfo<SDChoiceCase>& p) {
                           return std::string(p.param.name);
                         });

// The JCAMP-LINK entry shows its LINK block switch alone, and closing there changes only the
// choice that switch makes.
TEST_F(TransferDialogTest, TheJCAMPLinkEntryShowsOnlyItsSwitchAndLeavesTheOtherChoices) {
  TMainZarnForm* form = Open();
  ASSERT_NE(Window(form, "db", 3), nullptr);
  Script([&](TOpenDialog& d) {
    d.DoShow();
    TFormRadioGroup* panel = form->FExportListRadio;
    panel->RadioSelect->SetItemIndex(0);
    panel->CheckAddHydrogens->SetChecked(true);
    panel->CheckAddID->SetChecked(true);
    panel->ComboNExported->SetText("5000");
    d.DoClose();
    return false;
  });
  PickMenuItem(form->FileExportItem);
  EXPECT_TRUE(form->FSDFChembaseCompartible);
  EXPECT_TRUE(form->fAddSDFHydrogens);
  EXPECT_TRUE(form->fAddIDNumber);
  EXPECT_EQ(form->FNExportedMax, 5000);

  Script([&](TOpenDialog& d) {
    d.DoShow();
    TFormRadioGroup* panel = form->FExportListRadio;
    d.DoTypeChange(form->FJCAMPSaveIndex);
    EXPECT_TRUE(d.PanelRoom()->Visible());
    EXPECT_EQ(Shown(*panel), std::vector<std::string>{"link"});
    EXPECT_TRUE(panel->CheckJCAMPHeader->Checked());
    panel->CheckJCAMPHeader->SetChecked(false);
    panel->CheckAddHydrogens->SetChecked(false);
    panel->ComboNExported->SetText("7");
    // The view form has no options: the room goes; back at the JCAMP-LINK entry it comes again.
    d.DoTypeChange(5);
    EXPECT_FALSE(d.PanelRoom()->Visible());
    d.DoTypeChange(form->FJCAMPSaveIndex);
    EXPECT_TRUE(d.PanelRoom()->Visible());
    d.DoClose();
    return false;
  });
  PickMenuItem(form->FileExportItem);
  EXPECT_FALSE(form->FSDFChembaseCompartible);
  EXPECT_TRUE(form->fAddSDFHydrogens);
  EXPECT_TRUE(form->fAddIDNumber);
  // The command starts every dialog without a limit.
  EXPECT_EQ(form->FNExportedMax, 2000000000);
}

// At the SD file the import panel asks about duplicated structures and shows the two switches; at
// the RD file the switches go and the question stays; the choice becomes the program's option.
TEST_F(TransferDialogTest, TheImportPanelsDuplicatesChoiceBecomesTheOption) {
  TMainZarnForm* form = Open();
  TMDIChild* child = Window(form, "db", 3);
  ASSERT_NE(child, nullptr);
  UpdatesOn(child);
  ProgramOptions().ImportDouplicated = 4;
  Script([&](TOpenDialog& d) {
    d.DoShow();
    TFormRadioGroup* panel = form->FImportListRadio;
    EXPECT_NE(panel, nullptr);
    if (!panel) return false;
    EXPECT_TRUE(d.PanelRoom()->Visible());
    EXPECT_EQ(Items(panel->RadioSelect),
              (std::vector<std::string>{"Append", "Overwrite", "Skip", "Ask user"}));
    EXPECT_EQ(panel->RadioSelect->Columns(), 2);
    EXPECT_EQ(panel->RadioSelect->ItemIndex(), 3);
    EXPECT_EQ(panel->RadioSelect->Caption(), "Please select how to process duplicated structures");
    EXPECT_TRUE(panel->CheckAddHydrogens->Visible());
    EXPECT_TRUE(panel->CheckAddID->Visible());
    d.DoTypeChange(2);
    EXPECT_FALSE(panel->CheckAddHydrogens->Visible());
    EXPECT_FALSE(panel->CheckAddID->Visible());
    EXPECT_EQ(panel->RadioSelect->Caption(), "Please select how to process duplicated structures");
    EXPECT_TRUE(d.PanelRoom()->Visible());
    // A view form has no options.
    d.DoTypeChange(4);
    EXPECT_FALSE(d.PanelRoom()->Visible());
    EXPECT_EQ(panel->RadioSelect->Caption(), "Import options");
    d.DoTypeChange(2);
    panel->RadioSelect->SetItemIndex(2);
    d.DoClose();
    EXPECT_EQ(form->FImportListRadio, nullptr);
    return false;
  });
  PickMenuItem(form->FileImportItem);
  EXPECT_EQ(ProgramOptions().ImportDouplicated, 3);
  EXPECT_EQ(form->FRadioIndexStore, 2);
}

// A dialog that opens at an entry without options has no panel, nor gets one later.
TEST_F(TransferDialogTest, AnImportDialogOpenedAtTheViewFormHasNoPanel) {
  TMainZarnForm* form = Open();
  TMDIChild* child = Window(form, "db", 0);
  ASSERT_NE(child, nullptr);
  form->FImportEnum = tcViewForm;
  ProgramOptions().ImportDouplicated = 2;
  Script([&](TOpenDialog& d) {
    // After the SD, RD and JCAMP-LINK files, the lists whose tools are there and the workbook.
    EXPECT_EQ(d.FilterIndex(),
              5 + static_cast<int32_t>(OpenBabelAvailable()) + static_cast<int32_t>(InChILibraryLoaded()));
    d.DoShow();
    EXPECT_EQ(form->FImportListRadio, nullptr);
    d.DoTypeChange(1);
    EXPECT_EQ(form->FImportListRadio, nullptr);
    EXPECT_FALSE(d.PanelRoom()->Visible());
    d.DoClose();
    return false;
  });
  PickMenuItem(form->FileImportItem);
  EXPECT_EQ(ProgramOptions().ImportDouplicated, 2);
  EXPECT_EQ(form->FRadioIndexStore, -1);
}

// The user picks the filter entry at Position (1-based) from the dialog's type box.
void ChooseFilter(QFileDialog* Dialog, int Position) {
  auto* types = Dialog->findChild<QComboBox*>("fileTypeCombo");
  ASSERT_NE(types, nullptr);
  types->setCurrentIndex(Position - 1);
  Q_EMIT types->activated(Position - 1);
  Q_EMIT types->textActivated(types->itemText(Position - 1));
  ProcessEvents();
}

// What the shown dialog looked like at one entry.
struct TDialogLook {
  bool roomShown = false;
  bool roomBelowTheList = false;
  int dialogHeight = 0;
};

TDialogLook Look(QFileDialog* Dialog, TWinControl* Room, const std::string& Shot) {
  ProcessEvents();
  TDialogLook look;
  QWidget* room = Room->Widget();
  look.roomShown = room->isVisible() && room->parentWidget() == Dialog;
  // The list shows as a list or with details.
  QWidget* list = Dialog->findChild<QWidget*>("listView");
  if (list && !list->isVisible()) list = Dialog->findChild<QWidget*>("treeView");
  if (list && look.roomShown)
    look.roomBelowTheList =
        room->mapTo(Dialog, QPoint(0, 0)).y() > list->mapTo(Dialog, QPoint(0, list->height())).y();
  look.dialogHeight = Dialog->height();
  EXPECT_TRUE(Dialog->grab().save(QString::fromStdString(Shot), "PNG")) << Shot;
  return look;
}

TEST_F(TransferDialogTest, TheExportDialogShowsItsPanelBelowTheFileList) {
  TMainZarnForm* form = Open();
  ASSERT_NE(Window(form, "db", 3), nullptr);
  std::vector<TDialogLook> looks;
  WhenFileDialogShows([&](QFileDialog* dialog) {
    dialog->resize(720, 460);
    dialog->setDirectory(QString::fromStdString(folder.Path()));
    TWinControl* room = form->SaveDialog1->PanelRoom();
    looks.push_back(Look(dialog, room, ScreenshotPath("export_dialog_sd.png")));
    if (TFormRadioGroup* panel = form->FExportListRadio)
      GrabToPng(panel, ScreenshotPath("export_panel_sd.png"));
    ChooseFilter(dialog, form->FJCAMPSaveIndex);
    looks.push_back(Look(dialog, room, ScreenshotPath("export_dialog_jcamp.png")));
    ChooseFilter(dialog, 5);
    looks.push_back(Look(dialog, room, ScreenshotPath("export_dialog_viewform.png")));
    dialog->reject();
  });
  PickMenuItem(form->FileExportItem);
  ASSERT_EQ(looks.size(), 3u);
  EXPECT_TRUE(looks[0].roomShown);
  EXPECT_TRUE(looks[0].roomBelowTheList);
  EXPECT_TRUE(looks[1].roomShown);
  EXPECT_FALSE(looks[2].roomShown);
  // The dialog gives the panel's room back without the file list shrinking or growing.
  EXPECT_LT(looks[2].dialogHeight, looks[1].dialogHeight);
  EXPECT_EQ(form->FExportListRadio, nullptr);
}

TEST_F(TransferDialogTest, TheImportDialogShowsItsPanelBelowTheFileList) {
  TMainZarnForm* form = Open();
  TMDIChild* child = Window(form, "db", 0);
  ASSERT_NE(child, nullptr);
  std::vector<TDialogLook> looks;
  std::vector<bool> switches;
  WhenFileDialogShows([&](QFileDialog* dialog) {
    dialog->resize(720, 460);
    dialog->setDirectory(QString::fromStdString(folder.Path()));
    ASSERT_NE(form->FImportDialogHandle, nullptr);
    TWinControl* room = form->FImportDialogHandle->PanelRoom();
    looks.push_back(Look(dialog, room, ScreenshotPath("import_dialog_sd.png")));
    TFormRadioGroup* panel = form->FImportListRadio;
    ASSERT_NE(panel, nullptr);
    GrabToPng(panel, ScreenshotPath("import_panel_sd.png"));
    switches.push_back(panel->CheckAddHydrogens->Showing());
    ChooseFilter(dialog, 2);
    looks.push_back(Look(dialog, room, ScreenshotPath("import_dialog_rd.png")));
    switches.push_back(panel->CheckAddHydrogens->Showing());
    dialog->reject();
  });
  PickMenuItem(form->FileImportItem);
  ASSERT_EQ(looks.size(), 2u);
  EXPECT_TRUE(looks[0].roomShown);
  EXPECT_TRUE(looks[0].roomBelowTheList);
  EXPECT_TRUE(looks[1].roomShown);
  EXPECT_EQ(switches, (std::vector<bool>{true, false}));
  EXPECT_EQ(form->FImportListRadio, nullptr);
}

}  // namespace
