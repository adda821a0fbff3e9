// File > Import: which entries the dialog offers for the active document window (by whether its
// database takes records now and whether it shows any), and the entry of the last import chosen
// again when the dialog comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "formats/inchiintf.h"
#include "platform/gui/buttons.h"
#include "platform/rtl/msgbox.h"
#include "shell/ui/tests/transferdialogfixture.h"
#include "transfer/ui/openbabel.h"

using namespace gui_test;

namespace {

struct ImportCase {
  const char* name;
  int32_t records;
  std::function<void(TMDIChild*)> arrange;
  std::vector<int32_t> codes;  // empty: no dialog
  // The positions kept for the panel: SD, RD and JCAMP-LINK file.
  int32_t sd, rd, jcamp;
};

// The SMILES and InChI lists follow the JCAMP-LINK entry where records can come in, each while its
// tool is there.
std::vector<int32_t> WithLists(std::vector<int32_t> Codes) {
  const auto jcamp = std::find(Codes.begin(), Codes.end(), tcJCAMP);
  if (jcamp == Codes.end()) return Codes;
  std::vector<int32_t> lists;
  if (OpenBabelAvailable()) lists.push_back(tcSMILES);
  if (InChILibraryLoaded()) lists.push_back(tcInChI);
  Codes.insert(jcamp + 1, lists.begin(), lists.end());
  return Codes;
}
int32_t ListsOffered() {
  return static_cast<int32_t>(OpenBabelAvailable()) + static_cast<int32_t>(InChILibraryLoaded());
}

class ImportEntriesTest : public TransferDialogTest, public testing::WithParamInterface<ImportCase> {};

TEST_P(ImportEntriesTest, TheDialogOffersWhatTheWindowCanTakeInNowInItsOrder) {
  const ImportCase& c = GetParam();
  TMainZarnForm* form = Open();
  TMDIChild* child = Window(form, "db", c.records);
  ASSERT_NE(child, nullptr);
  if (c.arrange) c.arrange(child);
  const std::vector<int32_t> codes = WithLists(c.codes);
  const TTransferDialogSeen& seen = Script([](TOpenDialog&) { return false; });
  PickMenuItem(form->FileImportItem);
  EXPECT_EQ(seen.Shown, !codes.empty());
  if (!codes.empty()) {
    // With the update switch on the set file's entry reads "set".
    AnsiString filter = FilterOf(codes, ImportEntry);
    if (const size_t at = filter.find("Set file ("); child->UpdateEnable() && at != AnsiString::npos)
      filter.replace(at, 8, "set");
    EXPECT_EQ(seen.Filter, filter);
  }
  EXPECT_EQ(form->FImportCodes, codes);
  EXPECT_EQ(form->FSDFEditIndexStore, c.sd);
  EXPECT_EQ(form->FRDFEditIndexStore, c.rd);
  EXPECT_EQ(form->FJCAMPEditIndexStore, c.jcamp);
}

const std::vector<int32_t> Everything = {tcSDFile, tcRDFile, tcJCAMP, tcExcel, tcViewForm, tcTable, tcPrintTemplate};
const std::vector<int32_t> ViewsOnly = {tcViewForm, tcTable, tcPrintTemplate};
// Shown records can also be matched with a set file or a text list.
const std::vector<int32_t> EverythingAndLists = {tcSDFile,  tcRDFile,   tcJCAMP, tcSetFile,      tcVersion2Copy,
                                                 tcExcel,   tcViewForm, tcTable, tcPrintTemplate};
const std::vector<int32_t> ListsAndViews = {tcSetFile, tcVersion2Copy, tcViewForm, tcTable, tcPrintTemplate};

INSTANTIATE_TEST_SUITE_P(
    Situations, ImportEntriesTest,
    testing::Values(
        // A database with records opens for reading: only lists that pick records and its views
        // can come in.
        ImportCase{"RecordsUpdateOff", 3, nullptr, ListsAndViews, -1, -1, -1},
        ImportCase{"RecordsUpdateOn", 3, TransferDialogTest::UpdatesOn, EverythingAndLists, 1, 2, 3},
        // An empty one opens for update.
        ImportCase{"NoRecords", 0, nullptr, Everything, 1, 2, 3},
        ImportCase{"ReadOnlyDatabase", 0, [](TMDIChild* c) { c->Manager()->FIsReadOnly = true; }, ViewsOnly,
                   -1, -1, -1},
        ImportCase{"NoEditRight", 0, [](TMDIChild* c) { c->Manager()->FEditAccess = false; }, ViewsOnly, -1,
                   -1, -1},
        ImportCase{"InChILibraryLoaded", 0, [](TMDIChild*) { ASSERT_TRUE(LoadInChILibrary()); }, Everything,
                   1, 2, 3}),
    [](const testing::TestParamInfo<ImportCase>& p) { return std::string(p.param.name); });

TEST_F(TransferDialogTest, WithoutADocumentWindowTheImportShowsNoDialog) {
  TMainZarnForm* form = Open();
  const TTransferDialogSeen& seen = Script([](TOpenDialog&) { return false; });
  form->FileImportItemClick(form->FileImportItem);
  EXPECT_FALSE(seen.Shown);
}

// The entry of the last import comes preselected when it is offered again, else the first; the
// dialog opens in the last import's folder.
TEST_F(TransferDialogTest, TheLastImportsEntryIsPreselectedWhenOfferedAgain) {
  TMainZarnForm* form = Open();
  TMDIChild* child = Window(form, "db", 3);
  ASSERT_NE(child, nullptr);
  const AnsiString source = folder.Path() + "/missing.vtb";
  struct {
    std::function<void()> arrange;
    int32_t offered;  // the position the dialog comes with
    int32_t chosen;   // the position the user chooses (0: cancels)
    int32_t lastCode;
  } steps[] = {
      // First time: the first entry; the table is the fourth, after the two lists and the view form.
      {nullptr, 1, 4, tcTable},
      {nullptr, 4, 0, tcTable},
      // With updates on the table stands eighth after the identifier lists; the user takes the SD
      // file.
      {[&] { UpdatesOn(child); }, 8 + ListsOffered(), 1, tcSDFile},
      {nullptr, 1, 0, tcSDFile},
      // With updates off again the SD file is not offered: the first entry.
      {[&] {
         child->rxSwitchUpdate->SetStateOn(false);
         ProcessEvents();
       },
       1, 0, tcSDFile},
  };
  TMessageBoxSilencer silent;
  int32_t step = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(step++);
    if (s.arrange) s.arrange();
    const TTransferDialogSeen& seen = Script([&](TOpenDialog& d) {
      if (!s.chosen) return false;
      d.SetFilterIndex(s.chosen);
      d.SetFileName(source);
      // The SD import asks how its fields match.
      if (s.chosen == 1) CancelNextModal();
      return true;
    });
    PickMenuItem(form->FileImportItem);
    EXPECT_EQ(seen.FilterIndex, s.offered);
    EXPECT_EQ(form->FImportEnum, s.lastCode);
    EXPECT_EQ(seen.InitialDir, step == 1 ? AnsiString() : folder.Path() + "/");
  }
  EXPECT_NE(Log().find("content of file " + source + " will be imported to the database."),
            std::string::npos);
}

TEST_F(TransferDialogTest, TheToolbarButtonsOpenTheSameDialogs) {
  TMainZarnForm* form = Open();
  ASSERT_NE(Window(form, "db", 0), nullptr);
  form->UpdateMenuItems(nullptr);
  const TTransferDialogSeen& seen = Script([](TOpenDialog&) { return false; });
  Click(form->SpeedExport);
  EXPECT_EQ(seen.Filter, FilterOf({tcViewForm, tcTable, tcPrintTemplate}, ExportEntry));
  Click(form->SpeedImport);
  EXPECT_EQ(seen.Filter, FilterOf(WithLists(Everything), ImportEntry));
}

}  // namespace
