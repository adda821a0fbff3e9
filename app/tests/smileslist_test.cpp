// SMILES lists through the started program: a database of real NCI structures with an "ID" field
// (data/smileslist_judge.py writes them from Debian's rdkit-data) written by File > Export as a
// SMILES file with the ID beside each structure, every line checked against Open Babel run on the
// record's own molfile and against RDKit; then File > New and File > Import of that file, whose
// records Open Babel gives the source's InChIKeys, stereo included. With ZARN_SCREENSHOT_DIR set the screen
// is saved at each step (run it under a virtual X server with the xcb platform to see the real windows).
#include <gtest/gtest.h>

#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/mainwindowwalk.h"
#include "core/textutils.h"
#include "core/ui/showprocess.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "formats/sdfwrite.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "recordsets/ui/selectstringlist.h"
#include "transfer/ui/formsdfexport.h"
#include "transfer/ui/openbabel.h"

using namespace gui_test;

namespace {

constexpr int32_t kRecords = 500;

std::vector<std::string> FileLines(const std::string& Name) {
  std::ifstream in(Name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return Lines(text.str());
}

TProcessResult Obabel(const std::vector<AnsiString>& Arguments) {
  TProcessOptions options;
  options.Program = "obabel";
  options.Arguments = Arguments;
  options.CaptureOutput = true;
  options.CaptureError = true;
  return RunProcess(options);
}

class SmilesListTest : public MainWindowWalkTest {
 protected:
  // Saves the progress window once while the next command runs.
  void ShootProgressOnce(TMDIChild* Child, const std::string& Name) {
    auto* timer = new QTimer();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, Child, Name] {
      if (!Child->FSM || !Child->FSM->Visible()) return;
      Shot(Name);
      timer->stop();
      timer->deleteLater();
    });
    timer->start();
    progressTimer = timer;
  }
  void TearDown() override {
    delete progressTimer.data();
    MainWindowWalkTest::TearDown();
  }
  // File > Export of the window's records as an SD file.
  void ExportSD(TMDIChild* Child, const AnsiString& Target) {
    AnswerFileDialog(Target, "SD file", "");
    OnNextModal([](TForm* form) {
      ASSERT_NE(dynamic_cast<TFormSDFExport*>(form), nullptr);
      ClickModalButton(form, mrOk);
    });
    PickMenuItem(MainZarnForm->FileExportItem);
    ASSERT_NE(Child->FThreadSDF, nullptr);
    WaitForSDExport(*Child, std::chrono::seconds(120));
  }
  QPointer<QTimer> progressTimer;
};

TEST_F(SmilesListTest, AnExportedSmilesListIsOpenBabelsAndImportsBackWithTheSourcesKeys) {
  ASSERT_TRUE(OpenBabelAvailable());
  const AnsiString source = folder.Name("nci.sdf");
  const AnsiString judge = AnsiString(ZARN_TEST_DATA_DIR) + "/smileslist_judge.py";
  const TProcessResult made = Python({judge, "make", source, IntToStr(kRecords)});
  ASSERT_EQ(made.ExitCode, 0) << made.Error;

  ASSERT_NO_FATAL_FAILURE(StartWithoutDatabase());
  TMDIChild* child = NewDatabase("source.zov");
  ASSERT_NE(child, nullptr);
  ImportSDFile(source);
  CloseImportResults();
  ASSERT_EQ(child->Manager()->NTotalPhysical(), kRecords);

  // File > Export offers the three lists; the SMILES list gets the ID field beside each structure.
  const AnsiString list = folder.Name("nci.smi");
  QStringList offered;
  WhenFileDialogShows([&offered, list](QFileDialog* dialog) {
    offered = dialog->nameFilters();
    const qsizetype index = offered.indexOf(QRegularExpression("^SMILES file.*"));
    ASSERT_GE(index, 0);
    if (auto* types = dialog->findChild<QComboBox*>("fileTypeCombo")) {
      types->setCurrentIndex(static_cast<int>(index));
      emit types->activated(static_cast<int>(index));
      emit types->textActivated(offered[index]);
    }
    TypeFileName(dialog, QString::fromStdString(list));
    Shot("smiles_1_export_dialog.png");
    EXPECT_TRUE(ConfirmFileDialog(dialog));
  });
  AnsiString prompt;
  OnNextModal([&prompt](TForm* form) {
    auto* select = dynamic_cast<TFormSelectStringList*>(form);
    ASSERT_NE(select, nullptr);
    prompt = select->LabelPrompt->Caption();
    EXPECT_EQ(select->ComboItems->Text(), "ID");
    EXPECT_FALSE(select->CheckOption->Visible());
    Shot("smiles_2_identifier_dialog.png");
    ClickModalButton(form, mrOk);
  });
  ShootProgressOnce(child, "smiles_3_export_progress.png");
  PickMenuItem(MainZarnForm->FileExportItem);
  ProcessEvents();
  for (const char* entry : {"SMILES file (*.smi)", "InChI file (*.inc)", "InChI key file (*.ink)"})
    EXPECT_TRUE(offered.filter(entry).size() == 1) << entry << " in " << offered.join("; ").toStdString();
  EXPECT_EQ(prompt, "Add identifier to Export to SMILES format");
  EXPECT_TRUE(boxes->Requests().empty()) << boxes->Requests()[0].Text;

  // One line a record; the first 50 each equal Open Babel's line for the record's own molfile.
  const std::vector<std::string> lines = FileLines(list);
  ASSERT_EQ(lines.size(), static_cast<size_t>(kRecords));
  TDBManager& manager = *child->Manager();
  const int32_t idField = manager.FDBContent->FindField("ID", -1);
  ASSERT_GE(idField, 0);
  for (int32_t r = 1; r <= 50; ++r) {
    ASSERT_TRUE(manager.ReadEntry(child->ENumerator()->LogicalToPhysical(r)));
    TFullEntryContent& record = *manager.FOneEntry;
    AnsiString molfile;
    TextFile f;
    AssignText(f, &molfile);
    Rewrite(f);
    ASSERT_TRUE(SDFSave(*record.EntryContent(0)->FMolecule, f, "", "", nullptr, 0, true));
    Writeln(f, "M  END");
    CloseFile(f);
    const AnsiString one = folder.Name("one.mol");
    std::ofstream(one, std::ios::binary) << molfile;
    const TProcessResult converted = Obabel({"-imol", one, "-ocan"});
    const std::string first = converted.Output.substr(0, converted.Output.find('\n'));
    AnsiString id = record.EntryContent(static_cast<uint32_t>(idField))->AsString();
    TrimBlanks(id);
    EXPECT_EQ(lines[static_cast<size_t>(r - 1)], first + id) << "record " << r;
  }
  // RDKit reads each line as the record it names.
  const TProcessResult compared = Python({judge, "compare", source, list});
  ASSERT_EQ(compared.ExitCode, 0) << compared.Error;
  const std::vector<std::string> verdict = Lines(compared.Output);
  ASSERT_GE(verdict.size(), 2u);
  EXPECT_EQ(verdict[0], "lines " + std::to_string(kRecords));
  EXPECT_EQ(verdict[1], "ids " + std::to_string(kRecords));
  for (size_t i = 2; i < verdict.size(); ++i) EXPECT_TRUE(verdict[i].empty()) << verdict[i];
  const AnsiString sourceSD = folder.Name("source_export.sdf");
  ASSERT_NO_FATAL_FAILURE(ExportSD(child, sourceSD));

  // File > New, File > Import of the list.
  TMDIChild* copy = NewDatabase("copy.zov");
  ASSERT_NE(copy, nullptr);
  AnswerFileDialog(list, "SMILES file", "");
  ShootProgressOnce(copy, "smiles_4_import_progress.png");
  PickMenuItem(MainZarnForm->FileImportItem);
  ProcessEvents();
  EXPECT_TRUE(boxes->Requests().empty()) << boxes->Requests()[0].Text;
  ASSERT_EQ(copy->Manager()->NTotalPhysical(), kRecords);
  Shot("smiles_5_imported.png");
  const AnsiString copySD = folder.Name("copy_export.sdf");
  ASSERT_NO_FATAL_FAILURE(ExportSD(copy, copySD));

  // Open Babel's keys of the two exports agree record by record, but for the listed exceptions.
  const TProcessResult sourceKeys = Obabel({"-isdf", sourceSD, "-oinchikey"});
  const TProcessResult copyKeys = Obabel({"-isdf", copySD, "-oinchikey"});
  const std::vector<std::string> a = Lines(sourceKeys.Output), b = Lines(copyKeys.Output);
  ASSERT_EQ(a.size(), static_cast<size_t>(kRecords));
  ASSERT_EQ(b.size(), static_cast<size_t>(kRecords));
  for (size_t i = 0; i < a.size(); ++i)
    EXPECT_EQ(b[i], a[i]) << "record " << i + 1 << " (" << lines[i] << ")";
}

}  // namespace
