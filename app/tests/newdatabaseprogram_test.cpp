// The program as it starts, with a database of 5,000 NCI structures opened from the command line:
// File > Export into a new database in parts of 2,000, each part opened through File > Open,
// Search > Sort... by a text field descending, and File > Delete of one part. With
// ZARN_SCREENSHOT_DIR set, the progress window and the sorted window are saved as pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/tests/startedprogram.h"
#include "core/tests/scratchfolder.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/gui/application.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/menus.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/threads.h"
#include "recordsets/ui/sortlist.h"
#include "shell/ui/formradiogroup.h"
#include "shell/ui/mainform.h"
#include "transfer/ui/formdatamove.h"

namespace {

// Takes one fixture database through export, opening, sorting and deletion, with worker threads
// doing the copy and the sort. Hooks answer the dialogs and answers queued beforehand the message
// boxes, while the main thread keeps serving the workers until they finish. The sorted order is
// checked against one that Python works out from the same texts. The stages build on each other:
// the export makes the parts that are opened, and the second of them is deleted at the end.
constexpr int32_t kRecords = 5000;

using ProgramNewDatabaseTest = StartedProgramTransferTest;

// The window's picture, when a screenshot folder is given.
void Picture(TControl* Control, const std::string& Name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  if (dir && Control) gui_test::GrabToPng(Control, std::string(dir) + "/" + Name);
}

// Polls on the main thread because workers hand calls over to it: CheckSynchronize runs them, and
// ProcessEvents lets the windows react. After 300 seconds the ASSERT fails the test but returns
// only from this function, so the caller goes on to its next check.
void WaitWhile(const std::function<bool()>& Busy) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
  while (Busy()) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    CheckSynchronize(10);
    gui_test::ProcessEvents();
  }
}

// Python's order of the texts, descending, letters compared as capitals.
std::vector<std::string> PythonSorted(const std::vector<std::string>& Texts, const std::string& Folder) {
  const std::string in = Folder + "/names.txt", out = Folder + "/sorted.txt";
  {
    std::ofstream file(in, std::ios::binary);
    for (const std::string& t : Texts) file << t << "\n";
  }
  // Each text ends in a newline, so the split leaves an empty last piece, which [:-1] drops. The
  // output is in capitals, so texts that differ only in case, such as c1 and C1, come out
  // identical and their order among themselves cannot fail the comparison.
  const std::string command = "/usr/bin/python3 -c \"import sys; n=open(sys.argv[1],'rb').read().split(b'\\n')[:-1]; "
                              "open(sys.argv[2],'wb').write(b''.join(x.upper()+b'\\n' for x in sorted(n, key=bytes.upper, reverse=True)))\" " +
                              in + " " + out;
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::vector<std::string> sorted;
  std::ifstream file(out, std::ios::binary);
  for (std::string line; std::getline(file, line);) sorted.push_back(line);
  return sorted;
}

// Changes ASCII letters only, as Python's bytes.upper does, so both sides of the comparison are
// folded alike.
std::string Upper(std::string Text) {
  for (char& c : Text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return Text;
}

TMenuItem* SearchItem(TMDIChild& Child, const char* Name) {
  TMenuItem* search = Child.Search1;
  for (int32_t i = 0; i < search->Count(); ++i)
    if (search->Items(i)->Name() == Name) return search->Items(i);
  return nullptr;
}

TEST_F(ProgramNewDatabaseTest, CopiesInPartsSortsAndDeletes) {
  // The services the program's start-up registers, the sort among them.
  RegisterProgramServices();
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "compounds", kRecords);
  TMDIChild* child = StartWithDatabase(base + ".zov", folder.Path());
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(child->ENumerator()->Count(), kRecords);

  // File > Export: "new database" with 2,000 records a part; the split question is answered Yes.
  const AnsiString target = folder.Name("parts");
  // Plays the user while the export dialog runs. Filter 1 is the new database choice, and the
  // records-per-part box is filled between DoShow and DoClose, while the dialog counts as open.
  TCommonDialog::SetExecuteHook([&](TCommonDialog* Dialog) {
    auto& d = dynamic_cast<TOpenDialog&>(*Dialog);
    EXPECT_EQ(d.Filter().substr(0, 19), "new database (*.zov");
    d.SetFilterIndex(1);
    d.DoShow();
    MainZarnForm->FExportListRadio->ComboNExported->SetText("2000");
    d.SetFileName(target);
    d.DoClose();
    return true;
  });
  boxes->Answer(mrYes);
  gui_test::PickMenuItem(MainZarnForm->FileExportItem);
  // The hook is shared by the dialogs and refers to locals; once cleared, it cannot answer a later
  // dialog.
  TCommonDialog::SetExecuteHook(nullptr);
  ASSERT_NE(child->FThreadCopy, nullptr);
  TFormDataMove* progress = Progress(*child);
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->Caption(), "new database");
  // Waits until the counter leaves 1, so that the picture shows a copy under way. The thread is
  // tested first, so the label is read only while the copy runs.
  while (child->FThreadCopy != nullptr && progress->LabelCurrent->Caption() == "1") {
    CheckSynchronize(10);
    gui_test::ProcessEvents();
  }
  Picture(progress, "program_copy_progress.png");
  WaitWhile([&] { return child->FThreadCopy != nullptr || Progress(*child) != nullptr; });
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_NE(boxes->Requests()[0].Text.find("maximally 2000 records"), std::string::npos);

  // File > Open opens each part.
  for (const auto& [part, count] : std::vector<std::pair<const char*, int32_t>>{{"parts_1", 2000}, {"parts_2", 2000}, {"parts_3", 1000}}) {
    TCommonDialog::SetExecuteHook([&](TCommonDialog* Dialog) {
      dynamic_cast<TOpenDialog&>(*Dialog).SetFileName(folder.Name(std::string(part) + ".zov"));
      return true;
    });
    gui_test::PickMenuItem(MainZarnForm->FileOpenItem);
    TCommonDialog::SetExecuteHook(nullptr);
    TMDIChild* opened = MainZarnForm->FindOpenDatabase(folder.Name(std::string(part) + ".zov"));
    ASSERT_NE(opened, nullptr) << part;
    // 5000 records at 2000 a part make 2000 + 2000 + 1000.
    EXPECT_EQ(opened->Manager()->NTotalPhysical(), count) << part;
  }

  // Search > Sort... by "SMILES" descending in the source's window.
  child->BringToFront();
  gui_test::ProcessEvents();
  TMenuItem* sort = SearchItem(*child, "Sort1");
  ASSERT_NE(sort, nullptr);
  EXPECT_EQ(sort->Caption(), "Sor&t...");
  bool sortDialog = false;
  // The handlers are called directly after each selection made from code. Item 1 of the sort type
  // is the descending order that the comparison below expects.
  gui_test::OnNextModal([&sortDialog](TForm* form) {
    auto* dialog = dynamic_cast<TSortList*>(form);
    ASSERT_NE(dialog, nullptr) << form->Caption();
    sortDialog = true;
    for (int32_t i = 0; i < dialog->ListDatabase->Items().Count(); ++i)
      if (dialog->ListDatabase->Items().Strings(i) == "SMILES") dialog->ListDatabase->SetItemIndex(i);
    dialog->ListDatabaseClick(dialog->ListDatabase);
    dialog->SpeedAddClick(dialog->SpeedAdd);
    dialog->RadioSortType->SetItemIndex(1);
    dialog->RadioSortTypeClick(dialog->RadioSortType);
    gui_test::ClickModalButton(form, mrOk);
  });
  gui_test::PickMenuItem(sort);
  EXPECT_TRUE(sortDialog);
  WaitWhile([&] { return child->FThreadSort != nullptr || Progress(*child) != nullptr; });
  // The split question gave one box and the sort adds at least one more; the last must report
  // success.
  ASSERT_GE(boxes->Requests().size(), 2u);
  EXPECT_EQ(boxes->Requests().back().Text, "Database compounds has been sorted successfully.");
  Picture(MainZarnForm, "program_sorted.png");
  std::vector<std::string> names, shown;
  TDBManager* db = child->Manager();
  for (int32_t en = 1; en <= kRecords; ++en) {
    ASSERT_TRUE(db->ReadEntry(en));
    // FOneEntry is refilled by each ReadEntry, so the text is copied out before the next read.
    // Record 1 lands at index 0.
    names.push_back(db->FOneEntry->ContentFromName("SMILES")->FS[0]);
  }
  TEnumerator* order = child->ENumerator();
  ASSERT_EQ(order->Count(), kRecords);
  // The enumerator gives 1-based record numbers for 0-based places: if place 0 holds record 42,
  // shown[0] is names[41] in capitals.
  for (int32_t i = 0; i < kRecords; ++i) shown.push_back(Upper(names[static_cast<size_t>(order->AsLongint(i) - 1)]));
  EXPECT_EQ(shown, PythonSorted(names, folder.Path()));

  // File > Delete of the second part, in update mode: two questions, then its files are gone and
  // the third part beside it is untouched.
  TMDIChild* second = MainZarnForm->FindOpenDatabase(folder.Name("parts_2.zov"));
  ASSERT_NE(second, nullptr);
  second->Manager()->FIsUpdateEnabled = true;
  second->BringToFront();
  gui_test::ProcessEvents();
  // The bytes are kept from before the deletion. The parts share the start of their names, so a
  // deletion that reached too far would show in this comparison.
  const std::string third = ScratchFolder::Read(folder.Name("parts_3.000"));
  // Boxes already shown are counted off, so the two deletion questions stand at asked and asked +
  // 1.
  const size_t asked = boxes->Requests().size();
  boxes->Answer(mrYes);
  boxes->Answer(mrYes);
  gui_test::PickMenuItem(MainZarnForm->FileDeleteItem);
  gui_test::ProcessEvents();
  ASSERT_EQ(boxes->Requests().size(), asked + 2);
  EXPECT_EQ(boxes->Requests()[asked].Text, "Warning! Database parts_2 will be physically deleted from disk. Continue?");
  EXPECT_FALSE(FileExists(folder.Name("parts_2.zov")));
  EXPECT_FALSE(FileExists(folder.Name("parts_2.000")));
  EXPECT_EQ(MainZarnForm->FindOpenDatabase(folder.Name("parts_2.zov")), nullptr);
  EXPECT_EQ(ScratchFolder::Read(folder.Name("parts_3.000")), third);
  EXPECT_TRUE(FileExists(folder.Name("parts_3.zov")));
}

}  // namespace
