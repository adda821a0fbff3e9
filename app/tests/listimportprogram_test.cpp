// The started program loads a list of identifiers: a database of NCI structures with an indexed
// "ID" field opened from the command line, File > Import with "text file" and "Create a subset of
// matched records" in the list panel, the list's column connected to the key field in "Fields
// matching" by a drag, the "Data copy" window in its list layout, and the window showing exactly
// the matched records in the list's order. The error list and "list_bad.lst" are judged by Python
// from a dictionary over the database's identifiers (data/listimport_judge.py). With
// ZARN_SCREENSHOT_DIR set, the screen is saved at each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/mainwindowwalk.h"
#include "core/int32list.h"
#include "core/ui/graphmatch.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "engine/indexmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/threads.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "recordsets/binlist.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "shell/ui/formradiogroup.h"
#include "shell/ui/mainform.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/formmultimatch.h"
#include "transfer/ui/formselectfield.h"
#include "transfer/ui/tests/matchdrag.h"

namespace {

// These tests build a fixture database in a scratch folder, open it in the started program and
// drive File > Import and File > Export through the real menu items and dialogs. Everything hangs
// on one rule, that record k carries the identifier "NCI-k", so record numbers and list lines can
// be compared directly. Answers to dialogs are queued before the menu item is picked, because the
// dialogs run inside that pick. The copying itself runs in a thread, so each test then pumps
// synchronised calls and window events until the child's thread pointer is null, and compares the
// window's record numbers.
constexpr int32_t kRecords = 2000;

// The number is not padded, so record 7 is "NCI-7". The database, the judge's dictionary and the
// list all take their identifiers from here, which keeps them in step.
std::string IDOf(int32_t K) {
  std::ostringstream id;
  id << "NCI-" << K;
  return id.str();
}

// The three fixed fields, then the indexed text "ID" (record k: "NCI-k") and "SMILES".
AnsiString MakeCompounds(const AnsiString& Folder, int32_t Records = kRecords) {
  std::vector<std::unique_ptr<TSingleBase>> defs;
  for (const char* name : {"ID", "SMILES"}) {
    defs.push_back(std::make_unique<TSingleBase>());
    defs.back()->FieldName = name;
    defs.back()->FieldType = ftv::ANSIString;
    // The size is read after the push, so "ID" gets 4 and "SMILES" 5, following the three fixed
    // fields. Entry positions count from 0, which makes "ID" position 3 in the calls below.
    defs.back()->ThisID = static_cast<int32_t>(defs.size()) + 3;
  }
  // Must be set before the database is created from these definitions; the import test asserts
  // that field 3 is indexed before it goes on.
  defs[0]->TypeFlag = tfIndex;
  TList fields;
  // The list holds bare pointers while defs keeps ownership, so defs has to outlive the creation
  // of the database.
  for (auto& d : defs) fields.Add(d.get());
  auto db = CreateFixtureDatabase(Folder, "compounds", fields);
  const AnsiString base = db->BaseName();
  TFullEntryContent& e = *db->FOneEntry;
  for (int32_t k = 1; k <= Records; ++k) {
    const TNCIRecord& record = NCISampleRecord(k);
    // One entry object is reused for all records, so its five fields are cleared before the next
    // record is filled in.
    for (int32_t i = 0; i < 5; ++i) e.EntryContent(i)->EntryZero(false, "");
    e.EntryContent(0)->FMolecule = NCIStructure(record);
    e.EntryContent(3)->SetStringValue(IDOf(k));
    e.EntryContent(4)->SetStringValue(record.Item("SMILES"));
    // The returned number must equal k, or "NCI-k" would no longer name record k and the order
    // checks would compare the wrong records.
    EXPECT_EQ(db->AppendEntry(true), k);
  }
  // The database is released here so that the program can open the files afterwards by the
  // returned base name.
  db.reset();
  return base;
}

// 300 identifier lines under a header: 240 known ones in a shuffled order, 10 of them again later,
// and 50 that no record holds; some in lower case.
std::string MakeList() {
  // The fixed seed makes the list repeatable with a given standard library. The shuffled order may
  // differ between libraries, which does no harm as the judge works from the file written.
  std::mt19937 random(153);
  std::vector<int32_t> known(kRecords);
  for (int32_t k = 0; k < kRecords; ++k) known[static_cast<size_t>(k)] = k + 1;
  std::shuffle(known.begin(), known.end(), random);
  std::vector<std::string> lines;
  for (size_t i = 0; i < 240; ++i) lines.push_back(IDOf(known[i]));
  // Gives NCI-9000 to NCI-9049, well above the 2000 records, so none can match.
  for (size_t i = 0; i < 50; ++i) lines.push_back("NCI-" + std::to_string(9000 + i));
  std::shuffle(lines.begin(), lines.end(), random);
  // The repeats go in after the shuffle, at indexes 100, 120 and so on up to 280. Each insertion
  // lies behind the earlier ones, so they keep their places; the last finds 299 lines, and the
  // list ends with 240 + 50 + 10 = 300.
  for (size_t i = 0; i < 10; ++i)
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(100 + 20 * i), IDOf(known[i]));
  // Every seventh line, 43 in all, becomes "nci-...". This runs after the insertions, so the
  // repeats at indexes 140 and 280 are in lower case too.
  for (size_t i = 0; i < lines.size(); i += 7)
    std::transform(lines[i].begin(), lines[i].end(), lines[i].begin(), ::tolower);
  std::string text = "Identifier\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

using ProgramListImportTest = MainWindowWalkTest;

TEST_F(ProgramListImportTest, FileImportShowsTheRecordsOfAnIdentifierListInItsOrder) {
  const AnsiString base = MakeCompounds(folder.Path());
  TMDIChild* child = StartWithDatabase(base + ".zov", folder.Path());
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(child->ENumerator()->Count(), kRecords);
  ASSERT_TRUE(child->Manager()->IndexManager()->GetIsIndexField(3));
  const AnsiString list = folder.Write("ids.txt", MakeList());
  {
    // The inner scope closes the stream, so the file is complete on disk before Python reads it.
    std::ofstream ids(folder.Name("ids_db.txt"), std::ios::binary);
    for (int32_t k = 1; k <= kRecords; ++k) ids << IDOf(k) << "\r\n";
  }

  AnswerFileDialog(list, "text file", "listimport_1_import_dialog.png", [] {
    ASSERT_NE(MainZarnForm->FImportListRadio, nullptr);
    TRadioGroup* radio = MainZarnForm->FImportListRadio->RadioSelect;
    ASSERT_EQ(radio->Items()->Strings(0), "Create a subset of matched records");
    radio->SetItemIndex(0);
  });
  // An ASSERT inside the handler leaves just the handler, not the test. The flag stays false
  // unless the handler got as far as the drag, and is checked after the menu pick.
  bool connected = false;
  gui_test::OnNextModal([&connected](TForm* form) {
    auto* dialog = dynamic_cast<TFormMultiFieldsMatching*>(form);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Caption(), "Match up single database field with imported file one");
    ASSERT_EQ(dialog->ListFileContent->Items().Count(), 1);
    EXPECT_EQ(dialog->ListFileContent->Items().Strings(0), "Identifier");
    EXPECT_FALSE(dialog->BitOK->Enabled());
    // The row of "ID" is looked up by name; -1 remains if it is missing, and the assertion stops
    // the drag from using it.
    int32_t id = -1;
    for (int32_t i = 0; i < dialog->ListDBContent->Items().Count(); ++i)
      if (dialog->ListDBContent->Items().Strings(i) == "ID") id = i;
    ASSERT_GE(id, 0);
    DragMatchLine(dialog->GraphMatch, 0, id);
    // Read while the dialog is still open: the drag must have made "ID" (position 3) the key and
    // enabled the OK button, which was disabled before.
    connected = dialog->GetKeyMatchedField() == 3 && dialog->BitOK->Enabled();
    Shot("listimport_2_fields_matching.png");
    gui_test::ClickModalButton(form, mrOk);
  });
  gui_test::PickMenuItem(MainZarnForm->FileImportItem);
  EXPECT_TRUE(connected);
  TFormDataMove* progress = Progress(*child);
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->Caption(), "Select and sort records by loaded file");
  Shot("listimport_3_progress.png");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (child->FThreadLoadList != nullptr) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    // Runs the calls the thread has handed to the main thread; without this a thread waiting for
    // such a call would never finish and the loop would run into the deadline.
    CheckSynchronize(10);
    gui_test::ProcessEvents();
  }
  gui_test::ProcessEvents();
  progress = Progress(*child);
  ASSERT_NE(progress, nullptr);  // kept open as the report
  EXPECT_EQ(progress->LabelListFilename->Caption(), "ids.txt");
  EXPECT_EQ(progress->ListNumberItems->Caption(), "300");
  EXPECT_EQ(progress->LabelErrorReport->Caption(),
            "Displayed items cannot be matched with the ID field data. They are saved to the "
            "\"list_bad.lst\" file.");
  Shot("listimport_4_finished.png");

  const TProcessResult judged = Python(
      {std::string(ZARN_TEST_DATA_DIR) + "/listimport_judge.py", folder.Name("ids_db.txt"), list, "2"});
  ASSERT_EQ(judged.ExitCode, 0) << judged.Error;
  std::vector<int32_t> order;
  std::string bad, window;
  int32_t badLines = 0, repeats = 0;
  // The first word of a judge line gives its kind: the matched record numbers in order, one
  // rejected line, or one row expected in the error list.
  for (const std::string& line : Lines(judged.Output)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "order") {
      for (int32_t r; words >> r;) order.push_back(r);
    } else if (kind == "bad") {
      int32_t number = 0;
      std::string value;
      // The number is read just to step over it to the value, which holds no blanks.
      words >> number >> value;
      bad += value + "\r\n";
      ++badLines;
    } else if (kind == "window") {
      // Skips the seven characters of "window " and keeps the rest unsplit, since these rows
      // contain blanks.
      const std::string text = line.substr(7);
      window += text + "\n";
      repeats += text.starts_with("Key ") ? 1 : 0;
    }
  }
  EXPECT_EQ(order.size(), 240u);
  // 50 unknown identifiers plus 10 repeats; with the 240 matches they account for all 300 lines.
  EXPECT_EQ(badLines, 60);
  EXPECT_EQ(repeats, 10);
  std::vector<int32_t> shown;
  for (int32_t i = 0; i < child->ENumerator()->Count(); ++i)
    shown.push_back(child->ENumerator()->AsLongint(i));
  EXPECT_EQ(shown, order);
  std::string listed;
  for (int32_t i = 0; i < progress->ListError->Items().Count(); ++i)
    listed += std::string(progress->ListError->Items().Strings(i)) + "\n";
  EXPECT_EQ(listed, window);
  EXPECT_EQ(ScratchFolder::Read(folder.Name("list_bad.lst")), "Identifier\r\n" + bad);
  ASSERT_FALSE(boxes->Requests().empty());
  EXPECT_EQ(
      boxes->Requests().back().Text,
      "The file ids.txt has successfully been loaded into the database compounds. Found records have been "
      "selected and sorted.");
  EXPECT_TRUE(child->Enabled());
}

// Record numbers in window order, so comparing the result checks both membership and sequence.
std::vector<int32_t> Shown(TMDIChild& Child) {
  std::vector<int32_t> shown;
  for (int32_t i = 0; i < Child.ENumerator()->Count(); ++i) shown.push_back(Child.ENumerator()->AsLongint(i));
  return shown;
}

void ShowAll(TMDIChild& Child) {
  TInt32List all;
  for (int32_t k = 1; k <= Child.Manager()->NTotalPhysical(); ++k) all.Add(k);
  Child.SetList(all);
}

// A set file written by File > Export and read by File > Import gives the set it was written from;
// a record list file chosen as a set file becomes the set only when its numbers fit the database.
TEST_F(ProgramListImportTest, SetFilesAndRecordListFilesComeBackThroughTheFileDialogs) {
  // With 200 records, 201 is the first number that does not fit, which the last part relies on.
  const AnsiString base = MakeCompounds(folder.Path(), 200);
  TMDIChild* child = StartWithDatabase(base + ".zov", folder.Path());
  ASSERT_NE(child, nullptr);
  TInt32List picked;
  // Deliberately not ascending, so a set that came back sorted by record number would fail.
  for (int32_t r : {7, 3, 150, 5}) picked.Add(r);
  child->SetList(picked);

  AnswerFileDialog(folder.Name("picked"), "set file", "");
  gui_test::OnNextModal([](TForm* form) {
    auto* dialog = dynamic_cast<TFormSelectField*>(form);
    ASSERT_NE(dialog, nullptr);
    for (int32_t i = 0; i < dialog->ListFields->Items().Count(); ++i)
      if (dialog->ListFields->Items().Strings(i) == "ID") dialog->ListFields->SetItemIndex(i);
    gui_test::Click(dialog->SpeedMoveRight);
    gui_test::ClickModalButton(form, mrOk);
  });
  gui_test::PickMenuItem(MainZarnForm->FileExportItem);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // Unlike the list import above, this waits for the progress window to go as well. The deadline
  // also covers the import further down, so both share the 120 seconds.
  while (child->FThreadList != nullptr || Progress(*child) != nullptr) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    CheckSynchronize(10);
    gui_test::ProcessEvents();
  }
  ASSERT_TRUE(FileExists(folder.Name("picked.lst")));

  // Replaces the four records first; otherwise the final comparison would pass even if the import
  // changed nothing.
  ShowAll(*child);
  AnswerFileDialog(folder.Name("picked.lst"), "Set file", "", [] {
    ASSERT_NE(MainZarnForm->FImportListRadio, nullptr);
    MainZarnForm->FImportListRadio->RadioSelect->SetItemIndex(0);
  });
  gui_test::OnNextModal([](TForm* form) {
    auto* dialog = dynamic_cast<TFormMultiFieldsMatching*>(form);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->ComboDelimiter->Visible());
    // The key is already connected when the dialog opens, so no drag is needed here.
    EXPECT_EQ(dialog->GetKeyMatchedField(), 3);
    gui_test::ClickModalButton(form, mrOk);
  });
  gui_test::PickMenuItem(MainZarnForm->FileImportItem);
  while (child->FThreadLoadList != nullptr || Progress(*child) != nullptr) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    CheckSynchronize(10);
    gui_test::ProcessEvents();
  }
  EXPECT_EQ(Shown(*child), (std::vector<int32_t>{7, 3, 150, 5}));

  TInt32List fits, beyond;
  for (int32_t r : {9, 2}) fits.Add(r);
  for (int32_t r : {9, 201}) beyond.Add(r);
  ASSERT_TRUE(WriteBinListFile(folder.Name("fits.bls"), "compounds", "", "", fits, nullptr));
  ASSERT_TRUE(WriteBinListFile(folder.Name("beyond.bls"), "compounds", "", "", beyond, nullptr));
  // The order matters: "beyond.bls" comes first and must leave 7, 3, 150, 5 in place, with not
  // even its valid record 9 taken over. "fits.bls" then replaces the set with 9, 2.
  for (const char* name : {"beyond.bls", "fits.bls"}) {
    AnswerFileDialog(folder.Name(name), "Set file", "");
    gui_test::PickMenuItem(MainZarnForm->FileImportItem);
    gui_test::ProcessEvents();
    const std::vector<int32_t> expected =
        name == std::string("fits.bls") ? std::vector<int32_t>{9, 2} : std::vector<int32_t>{7, 3, 150, 5};
    EXPECT_EQ(Shown(*child), expected) << name;
  }
}

}  // namespace
