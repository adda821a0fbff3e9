// File > Export: which entries the dialog offers in each situation of the document window, the
// code each position stands for, and the target name the export gets (its extension, the overwrite
// question, no copy onto an open database).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "formats/inchiintf.h"
#include "platform/gui/msgdialog.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/msgbox.h"
#include "shell/ui/formradiogroup.h"
#include "shell/ui/tests/transferdialogfixture.h"
#include "transfer/ui/exportcommands.h"
#include "transfer/ui/openbabel.h"

using namespace gui_test;

namespace {

struct ExportCase {
  const char* name;
  int32_t records;
  bool forms, tables;
  std::function<void(TransferDialogTest&, TMDIChild*)> arrange;
  std::vector<int32_t> codes;  // empty: no dialog
};

// The identifier lists follow the JCAMP-LINK entry for a window with records, each while its tool is
// there: the converter for SMILES, the InChI library for the other two.
std::vector<int32_t> WithLists(std::vector<int32_t> Codes, bool Records) {
  if (!Records) return Codes;
  std::vector<int32_t> lists;
  if (OpenBabelAvailable()) lists.push_back(tcSMILES);
  if (InChILibraryLoaded()) lists.insert(lists.end(), {tcInChI, tcInChIKey});
  auto at = Codes.begin();
  while (at != Codes.end() && (*at == tcNewDatabase || *at == tcSDFile || *at == tcRDFile || *at == tcJCAMP))
    ++at;
  Codes.insert(at, lists.begin(), lists.end());
  return Codes;
}

class ExportEntriesTest : public TransferDialogTest, public testing::WithParamInterface<ExportCase> {};

TEST_P(ExportEntriesTest, TheDialogOffersWhatTheWindowCanExportNowInItsOrder) {
  const ExportCase& c = GetParam();
  TMainZarnForm* form = Open();
  TMDIChild* child = Window(form, "db", c.records, c.forms, c.tables);
  ASSERT_NE(child, nullptr);
  if (c.arrange) c.arrange(*this, child);
  const std::vector<int32_t> codes = WithLists(c.codes, c.records > 0);
  const TTransferDialogSeen& seen = Script([](TOpenDialog&) { return false; });
  PickMenuItem(form->FileExportItem);
  EXPECT_EQ(seen.Shown, !codes.empty());
  if (!codes.empty()) {
    EXPECT_EQ(seen.Filter, FilterOf(codes, ExportEntry));
  }
  EXPECT_EQ(form->FExportCodes, codes);
  // The positions of the JCAMP-LINK and list entries are kept for their panels.
  for (const auto& [code, kept] :
       {std::pair{tcJCAMP, form->FJCAMPSaveIndex}, std::pair{tcSMILES, form->FSmilesSaveIndex},
        std::pair{tcInChI, form->fInChISaveIndex}, std::pair{tcInChIKey, form->fInChIKeySaveIndex}}) {
    int32_t position = -1;
    for (size_t i = 0; i < codes.size(); ++i)
      if (codes[i] == code) position = static_cast<int32_t>(i) + 1;
    EXPECT_EQ(kept, position) << code;
  }
}

const std::vector<int32_t> Everything = {tcNewDatabase,  tcSDFile,       tcRDFile,        tcJCAMP,
                                         tcSetFile,      tcTabText,      tcCommaText,     tcViewForm,
                                         tcTable,        tcPrintTemplate, tcExcel,        tcVersion1Copy,
                                         tcVersion2Copy, tcVersion3Copy};
// The copies into another database, offered while no copy runs.
const std::vector<int32_t> Copies = {tcVersion1Copy, tcVersion2Copy, tcVersion3Copy};

std::vector<int32_t> Join(std::vector<int32_t> A, const std::vector<int32_t>& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

INSTANTIATE_TEST_SUITE_P(
    Situations, ExportEntriesTest,
    testing::Values(ExportCase{"RecordsAndASet", 3, true, true, nullptr, Everything},
                    ExportCase{"NoRecords", 0, true, true, nullptr, {tcViewForm, tcTable, tcPrintTemplate}},
                    ExportCase{"NoRecordsNorFormsNorTables", 0, false, false, nullptr, {tcPrintTemplate}},
                    ExportCase{"NoViewForm", 3, false, true, nullptr,
                               Join({tcNewDatabase, tcSDFile, tcRDFile, tcJCAMP, tcSetFile, tcTabText, tcCommaText, tcTable, tcPrintTemplate, tcExcel}, Copies)},
                    ExportCase{"NoTable", 3, true, false, nullptr,
                               Join({tcNewDatabase, tcSDFile, tcRDFile, tcJCAMP, tcSetFile, tcTabText, tcCommaText, tcViewForm, tcPrintTemplate, tcExcel}, Copies)},
                    ExportCase{"NoRecordsNoTable", 0, true, false, nullptr, {tcViewForm, tcPrintTemplate}},
                    ExportCase{"SDExportRunning",
                               3,
                               true,
                               true,
                               [](TransferDialogTest& Test, TMDIChild* Child) {
                                 Test.Busy(Child, &TMDIChild::FThreadSDF);
                               },
                               Join({tcNewDatabase, tcRDFile, tcJCAMP, tcSetFile, tcTabText, tcCommaText, tcViewForm, tcTable, tcPrintTemplate, tcExcel}, Copies)},
                    ExportCase{"RDExportRunning",
                               3,
                               true,
                               true,
                               [](TransferDialogTest& Test, TMDIChild* Child) {
                                 Test.Busy(Child, &TMDIChild::FThreadRDF);
                               },
                               Join({tcNewDatabase, tcSDFile, tcJCAMP, tcSetFile, tcTabText, tcCommaText, tcViewForm, tcTable, tcPrintTemplate, tcExcel}, Copies)},
                    ExportCase{"SDAndRDExportsRunning",
                               3,
                               true,
                               true,
                               [](TransferDialogTest& Test, TMDIChild* Child) {
                                 Test.Busy(Child, &TMDIChild::FThreadSDF);
                                 Test.Busy(Child, &TMDIChild::FThreadRDF);
                               },
                               Join({tcNewDatabase, tcJCAMP, tcSetFile, tcTabText, tcCommaText, tcViewForm, tcTable, tcPrintTemplate, tcExcel}, Copies)},
                    ExportCase{"JCAMPExportRunning",
                               3,
                               true,
                               true,
                               [](TransferDialogTest& Test, TMDIChild* Child) {
                                 Test.Busy(Child, &TMDIChild::FThreadJCAMP);
                               },
                               Join({tcNewDatabase, tcSDFile, tcRDFile, tcSetFile, tcTabText, tcCommaText, tcViewForm, tcTable, tcPrintTemplate, tcExcel}, Copies)},
                    // A running copy takes the copy entries away, a running list export the list entries.
                    ExportCase{"CopyAndListRunning", 3, true, true,
                               [](TransferDialogTest& Test, TMDIChild* Child) {
                                 Test.Busy(Child, &TMDIChild::FThreadCopy);
                                 Test.Busy(Child, &TMDIChild::FThreadList);
                               },
                               {tcSDFile, tcRDFile, tcJCAMP, tcViewForm, tcTable, tcPrintTemplate, tcExcel}},
                    ExportCase{"InChILibraryLoaded", 3, true, true,
                               [](TransferDialogTest&, TMDIChild*) { ASSERT_TRUE(LoadInChILibrary()); },
                               Everything}),
    [](const testing::TestParamInfo<ExportCase>& p) { return std::string(p.param.name); });

// The entry stands disabled then; the command itself still says why.
TEST_F(TransferDialogTest, WithoutADocumentWindowTheExportWarnsAndShowsNoDialog) {
  TMainZarnForm* form = Open();
  PickMenuItem(form->File1);
  EXPECT_FALSE(form->FileExportItem->Enabled());
  const TTransferDialogSeen& seen = Script([](TOpenDialog&) { return false; });
  AnsiString text;
  AnswerNextMessageBox(mrClose, &text);
  form->FileExportItemClick(form->FileExportItem);
  EXPECT_EQ(text, "No database opened-nothing to export.");
  EXPECT_FALSE(seen.Shown);
}

// The window exported from is the active document window; the dialog opens where the last export
// went.
// The window exported from is the active document window; the dialog opens where the last export
// went.
TEST_F(TransferDialogTest, TheExportReadsTheActiveWindowAndOpensInTheLastExportsFolder) {
  TMainZarnForm* form = Open();
  TMDIChild* empty = Window(form, "empty", 0);
  ASSERT_NE(Window(form, "full", 3), nullptr);
  std::filesystem::create_directory(folder.Path() + "/out");
  const std::vector<int32_t> everything = WithLists(Everything, true);
  const int32_t viewForm =
      static_cast<int32_t>(std::find(everything.begin(), everything.end(), tcViewForm) - everything.begin()) +
      1;
  const TTransferDialogSeen& seen = Script([&](TOpenDialog& d) {
    d.SetFilterIndex(viewForm);
    d.SetFileName(folder.Path() + "/out/form");
    return true;
  });
  PickMenuItem(form->FileExportItem);
  EXPECT_EQ(seen.Filter, FilterOf(everything, ExportEntry));
  EXPECT_EQ(seen.InitialDir, "");
  EXPECT_EQ(form->FExportDirectory, folder.Path() + "/out/");
  empty->BringToFront();
  ProcessEvents();
  Script([](TOpenDialog&) { return false; });
  PickMenuItem(form->FileExportItem);
  EXPECT_EQ(seen.Filter, FilterOf({tcViewForm, tcTable, tcPrintTemplate}, ExportEntry));
  EXPECT_EQ(seen.InitialDir, folder.Path() + "/out/");
}

// Without the converter (none beside the program, an empty search path) neither dialog offers
// SMILES files.
TEST_F(TransferDialogTest, WithoutTheConverterNoSmilesEntryIsOffered) {
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", "", 1);
  ForgetOpenBabel();
  TMainZarnForm* form = Open();
  TMDIChild* child = Window(form, "db", 0);
  ASSERT_NE(child, nullptr);
  Script([](TOpenDialog&) { return false; });
  PickMenuItem(form->FileImportItem);
  const std::vector<int32_t> imports = form->FImportCodes;
  ASSERT_NE(Window(form, "full", 3), nullptr);
  Script([](TOpenDialog&) { return false; });
  PickMenuItem(form->FileExportItem);
  setenv("PATH", path.c_str(), 1);
  ForgetOpenBabel();
  EXPECT_NE(std::find(imports.begin(), imports.end(), tcSDFile), imports.end());
  EXPECT_EQ(std::find(imports.begin(), imports.end(), tcSMILES), imports.end());
  EXPECT_NE(std::find(form->FExportCodes.begin(), form->FExportCodes.end(), tcSDFile),
            form->FExportCodes.end());
  EXPECT_EQ(std::find(form->FExportCodes.begin(), form->FExportCodes.end(), tcSMILES),
            form->FExportCodes.end());
  EXPECT_EQ(form->FSmilesSaveIndex, -1);
}

struct TargetCase {
  const char* name;
  int32_t position;  // in the dialog of a window with 3 records, before the lists; -1 the SMILES list
  const char* typed;
  const char* exported;  // the name the export gets
  const char* reached;   // what the export then does: the first window it shows, or the file
};

class ExportTargetTest : public TransferDialogTest, public testing::WithParamInterface<TargetCase> {};

// Each position gives its entry's extension to a name typed without another, and the export of the
// code the position stands for runs on that name.
TEST_P(ExportTargetTest, ThePositionsEntryGivesTheNameItsExtensionAndItsExport) {
  const TargetCase& c = GetParam();
  TMainZarnForm* form = Open();
  TMDIChild* child = Window(form, "db", 3);
  ASSERT_NE(child, nullptr);
  // The lists stand between the JCAMP-LINK entry and the view form.
  const std::vector<int32_t> lists = WithLists({}, true);
  const int32_t position =
      c.position < 0 ? 5 : c.position + (c.position >= 5 ? static_cast<int32_t>(lists.size()) : 0);
  Script([&](TOpenDialog& d) {
    d.SetFilterIndex(position);
    d.SetFileName(folder.Path() + "/" + c.typed);
    return true;
  });
  const AnsiString exported = folder.Path() + "/" + c.exported;
  AnsiString reached = "nothing";
  OnNextModal([&](TForm* Form) {
    reached = IsMessageDialog(Form) ? MessageDialogText(Form) : Form->Caption();
    Form->SetModalResult(mrCancel);
  });
  PickMenuItem(form->FileExportItem);
  if (reached == "nothing" && FileExists(exported)) reached = "written";
  EXPECT_EQ(reached, c.reached);
  EXPECT_NE(Log().find("content will be exported to " + exported + "."), std::string::npos) << Log();
}

INSTANTIATE_TEST_SUITE_P(
    Names, ExportTargetTest,
    testing::Values(TargetCase{"SDFile", 2, "out", "out.sdf", "Select fields to export "},
                    TargetCase{"SDFileTypedWithItsExtension", 2, "out.SDF", "out.SDF",
                               "Select fields to export "},
                    TargetCase{"RDFile", 3, "out.sdf", "out.sdf.rdf", "Select fields to export "},
                    TargetCase{"JCAMPLinkTypedAsJdx", 4, "out.jdx", "out.jdx.jc", sJCAMPExportNotAvailable},
                    TargetCase{"JCAMPLink", 4, "out.jc", "out.jc", sJCAMPExportNotAvailable},
                    TargetCase{"SmilesFile", -1, "out", "out.smi", "Select item"},
                    TargetCase{"SetFile", 5, "out", "out.lst", "Fields selection"},
                    TargetCase{"TabText", 6, "out", "out.txt", "Fields selection"},
                    TargetCase{"CommaTextTypedAsTxt", 7, "out.txt", "out.txt.csv", "Fields selection"},
                    TargetCase{"ViewForm", 8, "out", "out.vfm", "written"},
                    TargetCase{"Table", 9, "out", "out.vtb", "written"}),
    [](const testing::TestParamInfo<TargetCase>& p) { return std::string(p.param.name); });

struct OverwriteCase {
  const char* name;
  int32_t position;     // SD file 2, RD file 3
  const char* limit;    // typed into the panel at the SD position (nullptr: left as it is)
  bool typedThenMoved;  // the limit was typed at the SD position, the dialog closed at Position
  bool exists;          // the target exists
  bool asked;
};

class OverwriteQuestionTest : public TransferDialogTest, public testing::WithParamInterface<OverwriteCase> {};

// The question comes only when the file exists and the export will not split into part files.
TEST_P(OverwriteQuestionTest, TheQuestionComesOnlyWhenNoSplitWillHappen) {
  const OverwriteCase& c = GetParam();
  TMainZarnForm* form = Open();
  ASSERT_NE(Window(form, "db", 3), nullptr);
  const AnsiString target = folder.Path() + (c.position == 2 ? "/out.sdf" : "/out.rdf");
  if (c.exists) std::ofstream(target) << "old";
  Script([&](TOpenDialog& d) {
    // The limit is typed at the SD file's entry.
    d.SetFilterIndex(2);
    d.DoShow();
    if (c.limit) form->FExportListRadio->ComboNExported->SetText(c.limit);
    if (c.typedThenMoved) d.DoTypeChange(c.position);
    d.SetFileName(target);
    d.DoClose();
    return true;
  });
  auto presenter = std::make_shared<TScriptedMessageBoxPresenter>();
  presenter->Answer(mrNo);
  const auto before = SetMessageBoxPresenter(presenter);
  if (!c.asked) CancelNextModal();
  PickMenuItem(form->FileExportItem);
  SetMessageBoxPresenter(before);
  const std::vector<TMessageBoxRequest> asked = presenter->Requests();
  const bool question =
      !asked.empty() && asked[0].Text == "File " + ExtractFileName(target) + " already exists. Overwrite?";
  EXPECT_EQ(question, c.asked);
  if (question) {
    EXPECT_EQ(asked[0].DlgType, mtConfirmation);
  }
  // No stops the export before anything is written.
  EXPECT_EQ(Log().find("content will be exported to") == std::string::npos, c.asked);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, OverwriteQuestionTest,
    testing::Values(OverwriteCase{"NewFile", 2, nullptr, false, false, false},
                    OverwriteCase{"ExistingFileUnlimited", 2, nullptr, false, true, true},
                    OverwriteCase{"ExistingFileSplitInParts", 2, "2", false, true, false},
                    OverwriteCase{"ExistingFileLimitAsLargeAsTheRecords", 2, "3", false, true, true},
                    // An RD file is never split: a limit typed for the SD file does not spare it the
                    // question.
                    OverwriteCase{"ExistingRDFileAfterALimitForTheSDFile", 3, "2", true, true, true}),
    [](const testing::TestParamInfo<OverwriteCase>& p) { return std::string(p.param.name); });

// A copy into a new database names the database without extension; an open one (the same file
// after resolving the path) is refused.
TEST_F(TransferDialogTest, ACopyOntoAnOpenDatabaseIsRefused) {
  TMainZarnForm* form = Open();
  TMDIChild* child = Window(form, "open", 3);
  ASSERT_NE(child, nullptr);
  struct {
    AnsiString typed;
    bool refused;
  } cases[] = {{folder.Path() + "/open.zov", true},
               {folder.Path() + "/open", true},
               {folder.Path() + "/./open.zov", true},
               {folder.Path() + "/other.zov", false}};
  for (auto& c : cases) {
    for (int32_t code : {tcNewDatabase, tcVersion1Copy, tcVersion2Copy, tcVersion3Copy}) {
      AnsiString name = c.typed;
      // The existing definition file is to be overwritten; the refusal follows.
      auto presenter = std::make_shared<TScriptedMessageBoxPresenter>();
      presenter->Answer(mrYes);
      presenter->Answer(mrOk);
      const auto before = SetMessageBoxPresenter(presenter);
      EXPECT_EQ(form->ExportTargetAccepted(*child, name, code), !c.refused) << c.typed << " " << code;
      SetMessageBoxPresenter(before);
      const std::vector<TMessageBoxRequest> shown = presenter->Requests();
      if (c.refused) {
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().Text, "Cannot export to the open database");
        EXPECT_EQ(shown.back().DlgType, mtError);
      } else {
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(name, folder.Path() + "/other");
      }
    }
  }
  // Other entries may write beside the database under its name.
  AnsiString sdf = folder.Path() + "/open";
  EXPECT_TRUE(form->ExportTargetAccepted(*child, sdf, tcSDFile));
  EXPECT_EQ(sdf, folder.Path() + "/open.sdf");
}

}  // namespace
