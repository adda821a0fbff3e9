// The document window's SD, RD and JCAMP-LINK export commands over a fixture database: what they
// ask, the progress window they open, the thread they start in the window's slot and the file it
// writes.

#include "transfer/ui/exportcommands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/story.h"
#include "core/tests/scratchfolder.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "engine/tests/scriptedpasswords.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/tests/mainwindowdouble.h"
#include "platform/gui/application.h"
#include "platform/gui/modal.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/threads.h"
#include "transfer/sdfthread.h"
#include "transfer/ui/excelexport.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/formsdfexport.h"
#include "transfer/ui/formselectfield.h"

namespace {

// Opened in binary so that line ends stay as written, since the tests search for "\r\n". A file
// that cannot be opened gives an empty string, not an error.
std::string ReadFile(const AnsiString& Name) {
  std::ifstream in(Name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The search resumes one character after each hit, so overlapping matches count too: "$$$$" is
// found once in four dollar signs but twice in five.
size_t Occurrences(const std::string& Text, const std::string& Piece) {
  size_t n = 0;
  for (size_t at = Text.find(Piece); at != std::string::npos; at = Text.find(Piece, at + 1)) ++n;
  return n;
}

// What the progress window showed while the thread ran.
struct TProgressSeen {
  // Stays false when there was no progress window, which tells that case from a window with empty
  // labels.
  bool Found = false;
  std::string Caption, Source, Destination, Total;
  bool Visible = false, ConfirmCancel = false;
};

// A document window in a frame over a fixture database of five records, with scripted message
// boxes and the history log in the scratch folder.
class ExportCommandsTest : public testing::Test {
 protected:
  // The frame is made an MDI form and shown before the child window is created, and the main
  // window services and the history log are in place by then as well.
  void SetUp() override {
    frame = CreateForm<TForm>(Application);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(0, 0, 1000, 760);
    frame->Show();
    RegisterMainWindowServices(&main);
    StoryInitialize(folder.Name("story.txt"));
    child = new TMDIChild(OpenFixtureDatabase(MakeFixtureDatabase(folder.Path(), "work", 5)), 700, 500, false);
    gui_test::ProcessEvents();
  }
  // The hooks go first: an answer that no dialog used up holds a pointer to this fixture and would
  // otherwise be left for a later test. Only the frame is deleted here, not the child, and the
  // events are processed afterwards to finish what the deletion left pending.
  void TearDown() override {
    ClearModalHooks();
    StoryFinalize();
    RegisterMainWindowServices(nullptr);
    delete frame;
    gui_test::ProcessEvents();
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const TMessageBoxRequest& request : boxes->Requests()) texts.push_back(request.Text);
    return texts;
  }
  // The dialog is answered by Choose, then with OK (or Cancel when Choose returns false).
  void AnswerDialog(std::function<bool(TFormSDFExport&)> Choose) {
    // This only arms the answer, which runs inside the export command when its dialog opens, so it
    // has to be called before the command. Choose is copied into the hook, but locals that Choose
    // captures by reference must live until then. A modal form of another type leaves dialogShown
    // false and fails the test.
    gui_test::OnNextModal([this, Choose](TForm* form) {
      auto* dialog = dynamic_cast<TFormSDFExport*>(form);
      dialogShown = dialog != nullptr;
      ASSERT_NE(dialog, nullptr);
      gui_test::ClickModalButton(form, Choose(*dialog) ? mrOk : mrCancel);
    });
  }
  // Looks among the child's own components, so null means that the window has not been opened or
  // has already been freed.
  TFormDataMove* Progress() const {
    for (int32_t i = 0; i < child->ComponentCount(); ++i)
      if (auto* window = dynamic_cast<TFormDataMove*>(child->Components(i))) return window;
    return nullptr;
  }
  TProgressSeen SeeProgress() const {
    TProgressSeen seen;
    TFormDataMove* window = Progress();
    if (!window) return seen;
    // The values are matched by position and must keep the order in which TProgressSeen declares
    // its members; two captions swapped here would still compile.
    seen = {true,
            window->Caption(),
            window->LabelSource->Caption(),
            window->LabelDestination->Caption(),
            window->LabelTotal->Caption(),
            window->Visible(),
            window->ConfirmCancel()};
    return seen;
  }
  // Waits until the thread of Slot has ended and its progress window is gone.
  void WaitForTheEnd(TExportThread* const& Slot) {
    // Slot is a reference to the window's pointer, so the loop sees it become null; a copy would
    // never change and the wait would run into the 60 seconds. CheckSynchronize runs what the
    // thread hands to the main thread, and the event processing lets the progress window go. On a
    // timeout the assertion leaves only this helper, and the calling test continues.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Slot != nullptr || Progress() != nullptr) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline);
      CheckSynchronize(10);
      gui_test::ProcessEvents();
    }
  }
  AnsiString Target(const char* Name) const { return folder.Name(Name); }

  ScratchFolder folder;
  TMainWindowDouble main;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  // Built from boxes, so it has to be declared after it.
  TScopedMessageBoxPresenter scope{boxes};
  TForm* frame = nullptr;
  TMDIChild* child = nullptr;
  bool dialogShown = false;
};

TEST_F(ExportCommandsTest, AnSDExportWritesTheShownSetInTheBackground) {
  // The window shows records 4 and 2, in this order.
  TInt32List shown;
  shown.Add(4);
  shown.Add(2);
  child->ENumerator()->Assign(shown);
  child->ReReadSet();
  AnswerDialog([](TFormSDFExport& dialog) {
    dialog.ComboExportID->SetItemIndex(0);
    return true;
  });
  ExportSDF(*child, Target("out.sdf"), false, false, false, sdfNoSplit);
  EXPECT_TRUE(dialogShown);
  ASSERT_NE(child->FThreadSDF, nullptr);
  // Taken before the wait, which returns only when the progress window is gone.
  const TProgressSeen seen = SeeProgress();
  EXPECT_TRUE(seen.Found);
  EXPECT_EQ(seen.Caption, "SDF");
  EXPECT_EQ(seen.Source, "work");
  EXPECT_EQ(seen.Destination, "out.sdf");
  EXPECT_EQ(seen.Total, "2");
  EXPECT_TRUE(seen.Visible);
  EXPECT_TRUE(seen.ConfirmCancel);
  WaitForTheEnd(child->FThreadSDF);
  EXPECT_TRUE(Boxes().empty());

  const std::string sd = ReadFile(Target("out.sdf"));
  EXPECT_EQ(Occurrences(sd, "$$$$"), 2u);
  EXPECT_EQ(Occurrences(sd, "M  END"), 2u);
  // The preset leaves formula and molecular weight out and writes the user's fields.
  EXPECT_EQ(Occurrences(sd, ">  <SMILES>"), 2u);
  // The pattern spans the item's header and its whole value line, so 4 cannot match 14 or 42.
  // Comparing the two positions then shows that the file follows the window's order, 4 before 2,
  // and not the record numbers.
  const size_t four = sd.find(">  <Index>\r\n4\r\n"), two = sd.find(">  <Index>\r\n2\r\n");
  ASSERT_NE(four, std::string::npos) << sd;
  ASSERT_NE(two, std::string::npos);
  EXPECT_LT(four, two);
}

TEST_F(ExportCommandsTest, AChosenCommentFieldExportsTheStructureWithoutTheItem) {
  const std::string smiles = NCISampleRecord(1).Item("SMILES");
  // An empty text would turn the search below into one for a blank line, which could match without
  // any comment being written.
  ASSERT_FALSE(smiles.empty());
  AnswerDialog([](TFormSDFExport& dialog) {
    // Clears the preset selection first; with SMILES alone selected again below, the file must
    // hold no Index item either.
    dialog.BitDeselectAllClick(nullptr);
    TListItems& comments = dialog.ComboStructureComment->Items();
    for (int32_t i = 0; i < comments.Count(); ++i)
      if (comments.Strings(i) == "SMILES") dialog.ComboStructureComment->SetItemIndex(i);
    // Selected as well: the comment field is still not written as an item.
    TListItems& fields = dialog.ListExportFields->Items();
    for (int32_t i = 0; i < fields.Count(); ++i)
      if (fields.Strings(i) == "SMILES") dialog.ListExportFields->SetSelected(i, true);
    return true;
  });
  ExportSDF(*child, Target("comment.sdf"), false, false, false, sdfNoSplit);
  WaitForTheEnd(child->FThreadSDF);
  const std::string sd = ReadFile(Target("comment.sdf"));
  EXPECT_EQ(Occurrences(sd, "$$$$"), 5u);
  EXPECT_EQ(Occurrences(sd, "M  END"), 5u);
  EXPECT_EQ(sd.find("<SMILES>"), std::string::npos);
  EXPECT_EQ(sd.find("<Index>"), std::string::npos);
  // The first record's molfile carries its SMILES as a structure text.
  const size_t comment = sd.find("\r\n" + smiles + "\r\n");
  ASSERT_NE(comment, std::string::npos) << sd;
  // Each find gives the first hit in the file, so the text has to lie within the first molfile.
  // Written as a data item, it would come after "M  END".
  EXPECT_GT(comment, sd.find("V2000"));
  EXPECT_LT(comment, sd.find("M  END"));
}

TEST_F(ExportCommandsTest, NothingIsAskedOrWrittenWhenTheExportStopsEarly) {
  // A cancelled dialog.
  AnswerDialog([](TFormSDFExport&) { return false; });
  ExportSDF(*child, Target("cancelled.sdf"), false, false, false, sdfNoSplit);
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(child->FThreadSDF, nullptr);
  EXPECT_EQ(Progress(), nullptr);

  // Parts refused: the dialog does not come.
  dialogShown = false;
  boxes->Answer(mrNo);
  // This hook is expected to stay unused. It remains armed through the refused exports below as
  // well, so a dialog opened by any of them would set dialogShown; ClearModalHooks then removes
  // it.
  AnswerDialog([](TFormSDFExport&) { return false; });
  ExportSDF(*child, Target("parts.sdf"), false, false, false, 2);
  EXPECT_FALSE(dialogShown);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find("parts_1.sdf, parts_2.sdf"), std::string::npos);

  // The export right refused (asked without a face to ask).
  child->Manager()->SetPassword(TPasswordKind::Export, "Out");
  // With a password set and the access flag off, the manager has an export right that nobody has
  // been granted yet.
  child->Manager()->FExportAccess = false;
  {
    TMessageBoxSilencer silent;
    ExportSDF(*child, Target("refused.sdf"), false, false, false, sdfNoSplit);
    ExportRDF(*child, Target("refused.rdf"));
  }
  EXPECT_FALSE(dialogShown);
  ClearModalHooks();
  // Both parts.sdf and parts_1.sdf are looked for, so neither an undivided file nor a first part
  // may have been written.
  for (const char* name : {"cancelled.sdf", "parts.sdf", "parts_1.sdf", "refused.sdf", "refused.rdf"})
    EXPECT_FALSE(FileExists(Target(name))) << name;
}

TEST_F(ExportCommandsTest, AFailedExportIsToldWhenItsThreadEnds) {
  const AnsiString target = folder.Name("missing/out.sdf");
  AnswerDialog([](TFormSDFExport&) { return true; });
  ExportSDF(*child, target, false, false, false, sdfNoSplit);
  // The missing folder does not stop the command: the thread still starts, and the message is
  // expected only after it has ended.
  ASSERT_NE(child->FThreadSDF, nullptr);
  WaitForTheEnd(child->FThreadSDF);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Can not create file: " + target + "."}));
  EXPECT_FALSE(FileExists(target));
}

TEST_F(ExportCommandsTest, AWorkbookThatCannotBeMadeOrWrittenIsToldAndTheOlderOneStays) {
  // A hook answers one dialog only, so it is armed anew before each of the two exports.
  const auto chooseAll = [] {
    gui_test::OnNextModal([](TForm* form) {
      auto* dialog = dynamic_cast<TFormSelectField*>(form);
      ASSERT_NE(dialog, nullptr);
      gui_test::Click(dialog->SpeedSelectAll);
      gui_test::ClickModalButton(form, mrOk);
    });
  };
  const AnsiString missing = folder.Name("missing/out.xlsx");
  chooseAll();
  ExportExcel(*child, missing);
  ASSERT_NE(child->FThreadExcel, nullptr);
  WaitForTheEnd(child->FThreadExcel);
  const AnsiString old = Target("old.xlsx");
  // The temporary stream is closed at the end of this statement, so the old file is complete
  // before the export starts.
  std::ofstream(old, std::ios::binary) << "older workbook";
  {
    TScopedFileFaults faults;
    AddFileFault({TFileOperation::Flush, "old.xlsx", ENOSPC, 0, kFailAlways, 0});
    chooseAll();
    ExportExcel(*child, old);
    // The wait belongs inside this block: the faults end with it, and a thread still writing could
    // then succeed.
    WaitForTheEnd(child->FThreadExcel);
  }
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{"Can not create file: " + missing + ".", "Can not save to disk. Disk full?"}));
  EXPECT_EQ(ReadFile(old), "older workbook");
}

// Once the thread runs, what the menu refresh raises goes no further and the export goes on.
TEST_F(ExportCommandsTest, TheThreadRunsOnWhenTheMenuRefreshFails) {
  const TNotifyEvent before = Screen->OnActiveFormChange;
  Screen->OnActiveFormChange = [](TObject*) { throw Exception("menus"); };
  AnswerDialog([](TFormSDFExport&) { return true; });
  EXPECT_NO_THROW(ExportSDF(*child, Target("menus.sdf"), false, false, false, sdfNoSplit));
  // Put back before the assertion, which may leave the test, and before the wait, during which the
  // closing progress window can change the active form again.
  Screen->OnActiveFormChange = before;
  ASSERT_NE(child->FThreadSDF, nullptr);
  WaitForTheEnd(child->FThreadSDF);
  EXPECT_EQ(Occurrences(ReadFile(Target("menus.sdf")), "$$$$"), 5u);
}

TEST_F(ExportCommandsTest, TheExportRightIsAskedOnceBeforeTheFields) {
  child->Manager()->SetPassword(TPasswordKind::Export, "Out");
  child->Manager()->FExportAccess = false;
  TScriptedPasswords passwords;
  passwords.Typed = {AnsiString("Out")};
  size_t promptsAtDialog = 0;
  // Counts the prompts at the moment the dialog opens: 1 shows that the password was asked first,
  // while 0 would mean that the fields came before it.
  AnswerDialog([&](TFormSDFExport&) {
    promptsAtDialog = passwords.Prompts.size();
    return true;
  });
  ExportSDF(*child, Target("granted.sdf"), false, false, false, sdfNoSplit);
  EXPECT_EQ(promptsAtDialog, 1u);
  WaitForTheEnd(child->FThreadSDF);
  AnswerDialog([](TFormSDFExport&) { return true; });
  ExportRDF(*child, Target("granted.rdf"));
  WaitForTheEnd(child->FThreadRDF);
  // Still 1 after the RD export, so the right granted for the SD export holds for the other
  // command too.
  EXPECT_EQ(passwords.Prompts.size(), 1u);
  EXPECT_TRUE(FileExists(Target("granted.sdf")));
  EXPECT_TRUE(FileExists(Target("granted.rdf")));
}

TEST_F(ExportCommandsTest, AWindowWithoutRecordsExportsNothingAndAsksNothing) {
  child->ENumerator()->Assign(TInt32List());
  child->ReReadSet();
  AnswerDialog([](TFormSDFExport&) { return true; });
  // Parts are asked for here, yet with no records not even the question about them may appear.
  ExportSDF(*child, Target("empty.sdf"), false, false, false, 1);
  ExportRDF(*child, Target("empty.rdf"));
  EXPECT_FALSE(dialogShown);
  ClearModalHooks();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(child->FThreadSDF, nullptr);
  EXPECT_EQ(child->FThreadRDF, nullptr);
  EXPECT_FALSE(FileExists(Target("empty.sdf")));
  EXPECT_FALSE(FileExists(Target("empty.rdf")));
}

TEST_F(ExportCommandsTest, AnRDExportWritesItsFileThroughTheSameProgressWindow) {
  AnswerDialog([](TFormSDFExport&) { return true; });
  ExportRDF(*child, Target("out.rdf"));
  ASSERT_NE(child->FThreadRDF, nullptr);
  EXPECT_EQ(child->FThreadSDF, nullptr);
  const TProgressSeen seen = SeeProgress();
  // The RD export is expected to show the caption "SDF" as well, although its thread runs in a
  // slot of its own.
  EXPECT_EQ(seen.Caption, "SDF");
  EXPECT_EQ(seen.Total, "5");
  EXPECT_TRUE(seen.ConfirmCancel);
  WaitForTheEnd(child->FThreadRDF);
  const std::string rd = ReadFile(Target("out.rdf"));
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // file begins with the header.
  EXPECT_EQ(rd.rfind("$RDFILE 1\r\n", 0), 0u) << rd.substr(0, 40);
  EXPECT_EQ(Occurrences(rd, "$MFMT"), 5u);
  EXPECT_EQ(Occurrences(rd, "$DTYPE ROOT:SMILES"), 5u);
}

TEST_F(ExportCommandsTest, JCAMPExportTellsItIsNotAvailable) {
  ExportJCAMP(*child, Target("out.jc"), true);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"JCAMP-LINK export is not available."}));
  EXPECT_EQ(boxes->Requests()[0].DlgType, mtInformation);
  EXPECT_EQ(child->FThreadJCAMP, nullptr);
  EXPECT_EQ(Progress(), nullptr);
  child->SetDisplayMessage(false);
  ExportJCAMP(*child, Target("out.jc"), false);
  // Boxes gathers the requests of the whole test, so a count of 1 means that this second call
  // added none.
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_FALSE(FileExists(Target("out.jc")));
}

}  // namespace
