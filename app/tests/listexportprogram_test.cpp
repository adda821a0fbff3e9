// The started program writes a delimited list: a database of NCI structures with five data fields
// opened from the command line, File > Export with "tab delimited text", the fields chosen in
// "Fields selection", the "Data copy" window while the list is written in the background, and the
// file read back by Python's csv module against the values the engine holds
// (data/listexport_judge.py). With ZARN_SCREENSHOT_DIR set, the screen is saved at each step (run it
// under a virtual X server with the xcb platform to see the real windows).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/mainwindowwalk.h"
#include "core/undef.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "molecule/formula.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/threads.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "shell/ui/mainform.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/formselectfield.h"

namespace {

constexpr int32_t kRecords = 2000;

// The three fixed fields, then "SMILES", "Index" and "AMW" from the NCI sample's items: five data
// fields beside the structure.
AnsiString MakeCompounds(const AnsiString& Folder) {
  std::vector<std::unique_ptr<TSingleBase>> defs;
  for (const auto& [name, type] : std::vector<std::pair<const char*, int32_t>>{
           {"SMILES", ftv::ANSIString}, {"Index", ftv::Integer}, {"AMW", ftv::Real}}) {
    defs.push_back(std::make_unique<TSingleBase>());
    defs.back()->FieldName = name;
    defs.back()->FieldType = type;
    defs.back()->ThisID = static_cast<int32_t>(defs.size()) + 3;
  }
  TList fields;
  for (auto& d : defs) fields.Add(d.get());
  auto db = CreateFixtureDatabase(Folder, "compounds", fields);
  const AnsiString base = db->BaseName();
  TFullEntryContent& e = *db->FOneEntry;
  for (int32_t k = 1; k <= kRecords; ++k) {
    const TNCIRecord& record = NCISampleRecord(k);
    for (int32_t i = 0; i < 6; ++i) e.EntryContent(i)->EntryZero(false, "");
    e.EntryContent(0)->FMolecule = NCIStructure(record);
    e.EntryContent(3)->SetStringValue(record.Item("SMILES"));
    e.EntryContent(4)->SetIntegerValue(k);
    e.EntryContent(5)->SetSingleValue(std::stof(record.Item("AMW")));
    EXPECT_EQ(db->AppendEntry(true), k);
  }
  db.reset();
  return base;
}

// The header and, per record, the values the engine holds, for the judge.
void WriteExpected(TDBManager& DB, const AnsiString& FileName) {
  std::ofstream out(FileName, std::ios::binary);
  out << "Brutto-formula\tMolecular weight\tSMILES\tIndex\tAMW\n";
  TFullEntryContent content(DB.FDBContent.get(), DB.FAllList, 0, 0);
  for (int32_t k = 1; k <= DB.NTotalPhysical(); ++k) {
    ASSERT_TRUE(DB.ReadExternalContent(k, &content));
    out << FormulaToString(*content.EntryContent(1)->FFormula) << '\t'
        << RealToText(content.EntryContent(2)->AsSingle()) << '\t' << content.EntryContent(3)->AsString()
        << '\t' << content.EntryContent(4)->AsInteger() << '\t'
        << RealToText(content.EntryContent(5)->AsSingle()) << '\n';
  }
}

using ProgramListExportTest = MainWindowWalkTest;

TEST_F(ProgramListExportTest, FileExportWritesATabDelimitedListThatPythonReads) {
  const AnsiString base = MakeCompounds(folder.Path());
  TMDIChild* child = StartWithDatabase(base + ".zov", folder.Path());
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(child->ENumerator()->Count(), kRecords);
  Shot("list_1_database_open.png");

  AnswerFileDialog(folder.Name("compounds"), "tab delimited text", "list_2_export_dialog.png");
  bool chosen = false;
  gui_test::OnNextModal([&chosen](TForm* form) {
    auto* dialog = dynamic_cast<TFormSelectField*>(form);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Caption(), "Fields selection");
    EXPECT_TRUE(dialog->ComboDelimiter->Visible());
    EXPECT_TRUE(dialog->ComboDecimalSeparator->Visible());
    EXPECT_TRUE(dialog->CheckSaveFieldNames->Checked());
    EXPECT_FALSE(dialog->BitOK->Enabled());
    gui_test::Click(dialog->SpeedSelectAll);
    Shot("list_3_fields_selection.png");
    chosen = dialog->BitOK->Enabled();
    gui_test::ClickModalButton(form, mrOk);
  });
  gui_test::PickMenuItem(MainZarnForm->FileExportItem);
  EXPECT_TRUE(chosen);
  ASSERT_NE(child->FThreadList, nullptr);
  TFormDataMove* progress = Progress(*child);
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->Caption(), "extraction file for database fields");
  EXPECT_EQ(progress->LabelDestination->Caption(), "compounds.txt");
  // Seen once the thread has reported some records, unless it is done before.
  while (child->FThreadList != nullptr && progress->LabelCurrent->Caption() == "1") {
    CheckSynchronize(10);
    gui_test::ProcessEvents();
  }
  Shot("list_4_progress.png");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
  while (child->FThreadList != nullptr || Progress(*child) != nullptr) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    CheckSynchronize(10);
    gui_test::ProcessEvents();
  }
  Shot("list_5_done.png");
  EXPECT_TRUE(boxes->Requests().empty()) << boxes->Requests()[0].Text;

  const AnsiString expected = folder.Name("expected.tsv");
  WriteExpected(*child->Manager(), expected);
  const TProcessResult judged = Python({std::string(ZARN_TEST_DATA_DIR) + "/listexport_judge.py",
                                        folder.Name("compounds.txt"), "tab", expected, "1,4"});
  EXPECT_EQ(judged.ExitCode, 0) << judged.Output << judged.Error;
  EXPECT_EQ(judged.Output.substr(0, judged.Output.find('\n')), "rows 2000 columns 5");
}

}  // namespace
