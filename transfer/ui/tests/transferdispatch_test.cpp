// File > Export and File > Import as they reach a document window: each transfer code runs its
// command after the export right or the bookmark question, codes without a command do nothing, a
// running worker is not started twice, the all-files SD import over a folder, and a view form
// imported into a read-only database.

#include "transfer/ui/transferdispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/enumerator.h"
#include "engine/tests/scriptedpasswords.h"
#include "forms/ui/navigator.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/threads.h"
#include "schema/tableview.h"
#include "schema/viewform.h"
#include "transfer/exportthread.h"
#include "transfer/ui/exportcommands.h"
#include "transfer/ui/formsdfexport.h"
#include "transfer/ui/formselectfield.h"
#include "transfer/ui/tests/importwindow.h"
#include "transfer/ui/transfercodes.h"

namespace {

// The text is compared in full, so a change of the wording in the import command has to be made
// here too.
constexpr char kBookmarkQuestion[] =
    "All previous bookmarks and sorting data will be removed during this operation. Continue?";

// Builds an RD file from Count sample records beginning at index First, each a molfile followed by
// one SMILES item. Lines end in a bare line feed; a caller that wants CRLF converts the result.
std::string RDFileText(int32_t First, int32_t Count) {
  std::string text = "$RDFILE 1\n$DATM 12/19/2026 10:00:00\n";
  for (int32_t k = First; k < First + Count; ++k) {
    std::string molfile = NCISampleRecord(k).Molfile;
    // The $DTYPE line has to begin on a line of its own, so a molfile without a final line end
    // gets one. back() requires that the molfile is not empty.
    if (molfile.back() != '\n') molfile += '\n';
    text += "$MFMT\n" + molfile + "$DTYPE ROOT:SMILES\n$DATUM " + NCISampleRecord(k).Item("SMILES") + "\n";
  }
  return text;
}

// Joins Count sample records beginning at index First, with CRLF line ends already in place. Tests
// that add up records rely on Count: SDFileText(3, 2) holds two.
std::string SDFileText(int32_t First, int32_t Count) {
  std::string text;
  for (int32_t k = First; k < First + Count; ++k) text += NCISDRecord(k);
  return WithCRLF(text);
}

// A worker that is never started: it only stands in a slot of the window.
class TDispatchIdleWorker : public TExportThread {
 public:
  TDispatchIdleWorker(const AnsiString& FileName, TDBManager* Manager)
      : TExportThread(FileName, Manager, nullptr, nullptr) {}

 protected:
  void Transfer() override {}
};

// A window over a database of two records with update mode on, the keyboard modifiers released,
// the menu refreshes counted and the export fields dialog answered with OK.
class TransferDispatchTest : public ImportWindowTest {
 protected:
  // The order matters: the window must be open before its modifiers and update hook are set, and
  // the messages are counted last, so that whatever opening the window brought up is left out of
  // Boxes().
  void SetUp() override {
    ImportWindowTest::SetUp();
    OpenFilled(2);
    // Shift or Ctrl turns an SD import into an import of the whole folder, so a modifier left over
    // from earlier input would change what the tests do.
    HoldKeys({});
    child->FUpdateRequest = [this](TObject*) { ++refreshes; };
    opening = boxes->Requests().size();
    ASSERT_NE(child->ViewForm(), nullptr);
    ASSERT_NE(child->ViewTable(), nullptr);
  }
  void TearDown() override {
    // A test may have deleted the window already and set frame to null; HoldKeys sends its mouse
    // move to that window.
    if (frame) HoldKeys({});
    ImportWindowTest::TearDown();
  }
  // The modifiers GetKeyState reports from now on, as the last input event left them.
  void HoldKeys(TShiftState Shift) { gui_test::MouseMove(frame, 1, 1, Shift); }
  // The messages since the window opened.
  std::vector<TMessageBoxRequest> Requests() const {
    // The recorder keeps all requests, so the ones before the mark taken in SetUp are cut off
    // here.
    const std::vector<TMessageBoxRequest> all = boxes->Requests();
    return {all.begin() + static_cast<std::ptrdiff_t>(opening), all.end()};
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const TMessageBoxRequest& request : Requests()) texts.push_back(request.Text);
    return texts;
  }
  // Arms a hook for one dialog, so it is called again before each export that opens one. The two
  // kinds of field dialog are counted; the list form also gets all its fields selected, so that
  // the written file has every column. Any other modal form would be closed with OK but not
  // counted.
  void AnswerFieldDialog() {
    gui_test::OnNextModal([this](TForm* form) {
      // The comparison adds 1 for the SD and RD dialog and 0 for another form.
      fieldDialogs += dynamic_cast<TFormSDFExport*>(form) != nullptr;
      if (auto* fields = dynamic_cast<TFormSelectField*>(form)) {
        ++fieldDialogs;
        fields->SpeedSelectAllClick(nullptr);
      }
      gui_test::ClickModalButton(form, mrOk);
    });
  }
  // Returns once the SD, RD and list slots of the window are empty, and fails after 60 seconds.
  // FThreadCopy is not among them, so a test of the copy codes waits for itself. A timeout ends
  // only this helper and marks the test as failed; the calling test goes on.
  void WaitForWorkers() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (child->FThreadSDF || child->FThreadRDF || child->FThreadList) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline);
      // The wait has to serve the main thread itself: it runs the calls that workers queue for it,
      // and then the window's events. Merely sleeping would leave those calls undone and the slots
      // filled.
      CheckSynchronize(10);
      gui_test::ProcessEvents();
    }
    gui_test::ProcessEvents();
  }
  // Sets the password and also takes back the right the open database holds; with the right still
  // given there would be no prompt to test.
  void ProtectExport() {
    db()->SetPassword(TPasswordKind::Export, "Out");
    db()->FExportAccess = false;
  }

  // Number of message boxes requested before the test proper began.
  size_t opening = 0;
  // Calls of FUpdateRequest, the window's request to refresh the menus.
  int32_t refreshes = 0;
  // Field dialogs that were opened; some tests count any modal form here.
  int32_t fieldDialogs = 0;
};

// ---- export ----

struct TExportCase {
  const char* Name;
  int32_t Code;
  const char* Target;
  bool WritesRecords;   // the export right is asked first
  bool FieldDialog;     // the SD and RD exports ask what to write
  // Null means that no message may appear.
  const char* Box;      // the one message expected
  const char* Written;  // a text the written file holds; nullptr: no file
};

class TransferExportTest : public TransferDispatchTest, public testing::WithParamInterface<TExportCase> {
 protected:
  // Runs the case from start to finish, including its worker, so the files can be read when it
  // returns.
  void Export() {
    const TExportCase& c = GetParam();
    if (c.FieldDialog) AnswerFieldDialog();
    ProcessExport(*child, folder.Name(c.Target), c.Code, false, false, false, 2000000000);
    WaitForWorkers();
    // When the right is refused the dialog does not open, and the armed hook would otherwise stay
    // behind for a later form.
    ClearModalHooks();
  }
};

// Each code is run with the export right withdrawn and the correct password ready. Codes that
// write records prompt once. The view form, the table and the codes without a command go through
// without a prompt, because they hand out no records.
TEST_P(TransferExportTest, EachCodeReachesItsCommandOnceTheRightIsGiven) {
  const TExportCase& c = GetParam();
  ProtectExport();
  TScriptedPasswords passwords;
  passwords.Typed = {AnsiString("Out")};
  Export();
  // Asked once: the command itself finds the right given.
  EXPECT_EQ(passwords.Prompts.size(), c.WritesRecords ? 1u : 0u);
  EXPECT_EQ(fieldDialogs, c.FieldDialog ? 1 : 0);
  EXPECT_EQ(Boxes(), c.Box ? std::vector<std::string>{c.Box} : std::vector<std::string>{});
  if (c.Written) {
    EXPECT_NE(ImportFileText(folder.Name(c.Target)).find(c.Written), std::string::npos);
  } else {
    EXPECT_FALSE(FileExists(folder.Name(c.Target)));
  }
  // Exports leave the menus alone, whereas an import asks for one refresh.
  EXPECT_EQ(refreshes, 0);
}

// With no password typed, a code that writes records must stop before its dialog, its message and
// its file. JCAMP shows this best: its message about not being available comes up when the right
// is given, but not here. The other codes behave as if no password were set.
TEST_P(TransferExportTest, ARefusedRightStopsEveryCodeThatWritesRecords) {
  const TExportCase& c = GetParam();
  ProtectExport();
  TScriptedPasswords passwords;  // the prompt is cancelled
  Export();
  EXPECT_EQ(passwords.Prompts.size(), c.WritesRecords ? 1u : 0u);
  if (c.WritesRecords) {
    EXPECT_EQ(fieldDialogs, 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(FileExists(folder.Name(c.Target)));
  } else {
    EXPECT_EQ(FileExists(folder.Name(c.Target)), c.Written != nullptr);
  }
}

// The written text is a fragment that proves the content: the set file line carries the record
// count 2 of the window, and the delimited files start with a header in which the tab or the comma
// can be told apart. Rows with neither a message nor a file are codes that must pass without any
// trace.
INSTANTIATE_TEST_SUITE_P(
    Codes, TransferExportTest,
    testing::Values(TExportCase{"SDFile", tcSDFile, "out.sdf", true, true, nullptr, "$$$$"},
                    TExportCase{"RDFile", tcRDFile, "out.rdf", true, true, nullptr, "$RDFILE 1"},
                    TExportCase{"JCAMPLink", tcJCAMP, "out.jc", true, false, sJCAMPExportNotAvailable,
                                nullptr},
                    TExportCase{"SetFile", tcSetFile, "out.lst", true, true, nullptr, "*E*        2"},
                    TExportCase{"TabText", tcTabText, "out.txt", true, true, nullptr,
                                "Brutto-formula\tMolecular weight\tSMILES\tIndex\r\n"},
                    TExportCase{"CommaText", tcCommaText, "out.csv", true, true, nullptr,
                                "Brutto-formula,Molecular weight,SMILES,Index\r\n"},
                    TExportCase{"ViewForm", tcViewForm, "out.vfm", false, false, nullptr, "SMILES"},
                    TExportCase{"Table", tcTable, "out.vtb", false, false, nullptr, "SMILES"},
                    TExportCase{"PrintTemplate", tcPrintTemplate, "out.ptp", false, false, nullptr, nullptr},
                    TExportCase{"Code18", 18, "out.18", false, false, nullptr, nullptr},
                    TExportCase{"Code19", 19, "out.19", false, false, nullptr, nullptr},
                    TExportCase{"UnknownCode", -1, "out.x", false, false, nullptr, nullptr},
                    TExportCase{"FormatPlugin", tcFirstPlugin, "out.plugin", false, false, nullptr, nullptr}),
    [](const testing::TestParamInfo<TExportCase>& p) { return std::string(p.param.Name); });

// The RD export has to come first. Update mode is on from SetUp and the SD export turns it off, so
// in the other order the check after the RD export could not pass.
TEST_F(TransferDispatchTest, AnSDExportTurnsUpdateModeOffAndAnRDExportLeavesIt) {
  AnswerFieldDialog();
  ProcessExport(*child, folder.Name("rd.rdf"), tcRDFile, false, false, false, 2000000000);
  WaitForWorkers();
  EXPECT_TRUE(child->UpdateEnable());
  AnswerFieldDialog();
  ProcessExport(*child, folder.Name("sd.sdf"), tcSDFile, false, false, false, 2000000000);
  WaitForWorkers();
  EXPECT_FALSE(child->UpdateEnable());
  EXPECT_EQ(fieldDialogs, 2);
}

TEST_F(TransferDispatchTest, AnExportWhoseWorkerRunsIsNotStartedAgain) {
  using TSlot = TExportThread* TMDIChild::*;
  // Slot k belongs to code k of the list below. FThreadCopy stands twice because the plain copy
  // and the version 2 copy share one slot, so either of them blocks the other.
  const TSlot kinds[] = {&TMDIChild::FThreadSDF, &TMDIChild::FThreadJCAMP, &TMDIChild::FThreadRDF,
                         &TMDIChild::FThreadCopy, &TMDIChild::FThreadCopy};
  const int32_t codes[] = {tcSDFile, tcJCAMP, tcRDFile, tcNewDatabase, tcVersion2Copy};
  for (size_t k = 0; k < 5; ++k) {
    auto* running = new TDispatchIdleWorker(folder.Name("running"), db());
    child->*kinds[k] = running;
    // Any dialog that opens here is a failure: it is counted, and cancelled so that the test does
    // not hang.
    gui_test::OnNextModal([this](TForm* form) {
      ++fieldDialogs;
      gui_test::ClickModalButton(form, mrCancel);
    });
    ProcessExport(*child, folder.Name("again"), codes[k], false, false, false, 2000000000);
    ClearModalHooks();
    EXPECT_EQ(child->*kinds[k], running) << codes[k];
    // The slot is emptied before the worker is deleted, so the window is not left with a pointer
    // to a dead object. The test owns the worker, since it was never started.
    child->*kinds[k] = nullptr;
    delete running;
  }
  EXPECT_EQ(fieldDialogs, 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(FileExists(folder.Name("again")));
  // The copy codes add .zov to the name they are given, so both names have to be absent.
  EXPECT_FALSE(FileExists(folder.Name("again.zov")));
}

// The copy codes write a new database of the shown records once the export right is given; a
// refused right writes nothing.
TEST_F(TransferDispatchTest, TheCopyCodesWriteANewDatabaseOnceTheRightIsGiven) {
  ProtectExport();
  {
    // The block ends this password script before the next one is set up. Nothing is typed in it,
    // so the prompt counts as cancelled.
    TScriptedPasswords refused;
    ProcessExport(*child, folder.Name("refused"), tcNewDatabase, false, false, false, 2000000000);
  }
  EXPECT_EQ(child->FThreadCopy, nullptr);
  EXPECT_FALSE(FileExists(folder.Name("refused.zov")));
  TScriptedPasswords passwords;
  // One password serves all four codes: the first copy gets the right, and the later ones find it
  // given.
  passwords.Typed = {AnsiString("Out")};
  for (int32_t code : {tcNewDatabase, tcVersion1Copy, tcVersion2Copy, tcVersion3Copy}) {
    const AnsiString target = folder.Name("copy" + std::to_string(code));
    ProcessExport(*child, target, code, false, false, false, 2000000000);
    // The copy runs in the background, and its slot is filled as soon as ProcessExport returns. An
    // empty slot here means the copy did not start, and the wait below would then pass at once.
    ASSERT_NE(child->FThreadCopy, nullptr) << code;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (child->FThreadCopy) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline);
      CheckSynchronize(10);
      gui_test::ProcessEvents();
    }
    // A database consists of at least a definition file and a first data file, so both are
    // checked.
    EXPECT_TRUE(FileExists(target + ".zov")) << code;
    EXPECT_TRUE(FileExists(target + ".000")) << code;
  }
  EXPECT_TRUE(Boxes().empty());
}

// ---- import ----

struct TImportCase {
  const char* Name;
  int32_t Code;
  const char* Source;
  int32_t Records;  // records added
  int32_t Forms;    // view forms added
  int32_t Tables;   // tables added
  // Null means that no message may appear.
  const char* Box;
  const char* Story;  // a line the history log gets
};

class TransferImportTest : public TransferDispatchTest, public testing::WithParamInterface<TImportCase> {
 protected:
  // Writes one source per format and then takes the counts that the tests compare with. The counts
  // come last, so whatever the preparation does to the window is part of the starting point.
  void SetUp() override {
    TransferDispatchTest::SetUp();
    WriteSD("in.sdf", SDFileText(3, 2));
    WriteSD("in.rdf", WithCRLF(RDFileText(5, 3)));
    WriteSD("in.jc", "##TITLE=spectrum\r\n##END=\r\n");
    WriteSD("in.smi", "CCO ethanol\nc1ccccc1 benzene\n");
    // The form and the table are saved from the window itself, so their fields exist in the
    // database they are imported into.
    ASSERT_TRUE(child->ViewForm()->SaveToTextFile(db()->FDBContent.get(), folder.Name("in.vfm")));
    ASSERT_TRUE(child->ViewTable()->SaveToTextFile(db()->FDBContent.get(), folder.Name("in.vtb")));
    records = db()->NTotalPhysical();
    forms = child->ComboForm->Items().Count();
    tables = child->ComboTable->Items().Count();
  }
  void Import() { ProcessImport(*child, folder.Name(GetParam().Source), GetParam().Code, -1); }
  // Besides the counts, no field matching may have been asked for: a refused import has to stop
  // before it looks at the file's fields.
  void ExpectNothingChanged() {
    EXPECT_EQ(db()->NTotalPhysical(), records);
    EXPECT_EQ(child->ComboForm->Items().Count(), forms);
    EXPECT_EQ(child->ComboTable->Items().Count(), tables);
    EXPECT_EQ(matchings, 0);
  }

  int32_t records = 0, forms = 0, tables = 0;
};

// One refresh is expected for each code, including the ones without a command and the ones whose
// file is missing, because the refresh follows the dispatch and not its success.
TEST_P(TransferImportTest, EachCodeReachesItsCommandAndTheMenusFollow) {
  const TImportCase& c = GetParam();
  Import();
  EXPECT_EQ(db()->NTotalPhysical(), records + c.Records);
  EXPECT_EQ(child->ComboForm->Items().Count(), forms + c.Forms);
  EXPECT_EQ(child->ComboTable->Items().Count(), tables + c.Tables);
  EXPECT_EQ(Boxes(), c.Box ? std::vector<std::string>{c.Box} : std::vector<std::string>{});
  if (c.Story) {
    EXPECT_NE(Story().find(c.Story), std::string::npos) << Story();
  }
  EXPECT_EQ(refreshes, 1);
}

// Two conditions lead to the question, and each is tested alone: first a bookmark in the normal
// order, then a changed order without bookmarks. Answering No has to leave records, forms, tables
// and menus as they were.
TEST_P(TransferImportTest, MarkedOrSortedRecordsAskFirstAndNoStops) {
  child->SetRecordBookmark(1, true);
  ASSERT_GT(child->DBNavigator()->BookmarkCount(), 0);
  boxes->Answer(mrNo);
  Import();
  EXPECT_EQ(Boxes(), std::vector<std::string>{kBookmarkQuestion});
  ExpectNothingChanged();

  // The bookmark is removed first, otherwise the second question could still be due to it and not
  // to the order.
  child->SetRecordBookmark(1, false);
  // The window holds records 1 and 2, so showing 2 before 1 is enough to count as sorted.
  TInt32List reversed;
  reversed.Add(2);
  reversed.Add(1);
  child->ENumerator()->Assign(reversed);
  child->ReReadSet();
  ASSERT_EQ(child->DBNavigator()->BookmarkCount(), 0);
  boxes->Answer(mrNo);
  Import();
  // Boxes() gathers all messages since SetUp, so the first question is still in the list.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{kBookmarkQuestion, kBookmarkQuestion}));
  ExpectNothingChanged();
  EXPECT_EQ(refreshes, 0);
}

// Codes that must do nothing are pointed at in.sdf, which exists and would yield two records under
// the SD code; an unchanged count thus comes from the code and not from a missing file. The set
// file and the text list get a missing file on purpose, and their message shows the bare file name
// without its folder.
INSTANTIATE_TEST_SUITE_P(
    Codes, TransferImportTest,
    testing::Values(TImportCase{"SDFile", tcSDFile, "in.sdf", 2, 0, 0, nullptr, nullptr},
                    TImportCase{"RDFile", tcRDFile, "in.rdf", 3, 0, 0, nullptr, nullptr},
                    TImportCase{"JCAMPLink", tcJCAMP, "in.jc", 0, 0, 0, sJCAMPImportNotAvailable,
                                "JCAMP import: command fails"},
                    TImportCase{"ViewForm", tcViewForm, "in.vfm", 0, 1, 0, nullptr, nullptr},
                    TImportCase{"Table", tcTable, "in.vtb", 0, 0, 1, nullptr, nullptr},
                    TImportCase{"SetFile", tcSetFile, "missing.txt", 0, 0, 0, "Can not open file missing.txt",
                                nullptr},
                    TImportCase{"PrintTemplate", tcPrintTemplate, "in.sdf", 0, 0, 0, nullptr, nullptr},
                    TImportCase{"TextList", tcVersion2Copy, "missing.txt", 0, 0, 0,
                                "Can not open file missing.txt", nullptr},
                    TImportCase{"SMILES", tcSMILES, "in.smi", 2, 0, 0, nullptr, nullptr},
                    TImportCase{"InChIKey", tcInChIKey, "in.sdf", 0, 0, 0, nullptr, nullptr},
                    TImportCase{"Code18", 18, "in.sdf", 0, 0, 0, nullptr, nullptr},
                    TImportCase{"Code19", 19, "in.sdf", 0, 0, 0, nullptr, nullptr},
                    TImportCase{"FormatPlugin", tcFirstPlugin + 1, "in.sdf", 0, 0, 0, nullptr, nullptr},
                    TImportCase{"UnknownCode", -3, "in.sdf", 0, 0, 0, nullptr, nullptr}),
    [](const testing::TestParamInfo<TImportCase>& p) { return std::string(p.param.Name); });

// The database grows from 2 to 3 records after Yes. With messages switched off, the second import
// meets a bookmark again, yet goes ahead without a question and brings it to 4; the single box
// counted then is the one from the first import.
TEST_F(TransferDispatchTest, YesToTheBookmarkQuestionImportsAndAWindowWithoutMessagesDoesNotAsk) {
  child->SetRecordBookmark(1, true);
  boxes->Answer(mrYes);
  ProcessImport(*child, WriteSD("yes.sdf", SDFileText(3, 1)), tcSDFile, -1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{kBookmarkQuestion});
  EXPECT_EQ(db()->NTotalPhysical(), 3);

  child->SetRecordBookmark(2, true);
  child->SetDisplayMessage(false);
  ProcessImport(*child, WriteSD("quiet.sdf", SDFileText(4, 1)), tcSDFile, -1);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(db()->NTotalPhysical(), 4);
}

// The failures are looked up in the history log by their text. Both imports still ask for a
// refresh, and that is checked before the export so the count covers imports alone. The export
// fails because its target folder does not exist.
TEST_F(TransferDispatchTest, FailedTransfersLeaveTheirLineInTheHistoryLog) {
  ProcessImport(*child, folder.Name("missing.sdf"), tcSDFile, -1);
  ProcessImport(*child, folder.Name("missing.rdf"), tcRDFile, -1);
  EXPECT_EQ(refreshes, 2);
  ProcessExport(*child, folder.Name("missing/form.vfm"), tcViewForm, false, false, false, 2000000000);
  const std::string story = Story();
  EXPECT_NE(story.find("SDF import:command fails"), std::string::npos) << story;
  EXPECT_NE(story.find("RD failed"), std::string::npos) << story;
  EXPECT_NE(story.find("Can not save to disk. Disk full?"), std::string::npos) << story;
}

// In a temporary database the import raises before any message is shown. In a normal one with
// messages switched off it reports failure through its result alone, again without a box. The
// second call reuses the file written for the first, since arguments are evaluated before the call
// that throws.
TEST_F(TransferDispatchTest, JCAMPImportIntoATemporaryDatabaseRaises) {
  db()->FTemporaryDatabase = true;
  EXPECT_THROW(ProcessImport(*child, WriteSD("in.jc", "##END=\r\n"), tcJCAMP, -1), EInOutError);
  db()->FTemporaryDatabase = false;
  EXPECT_TRUE(Boxes().empty());
  child->SetDisplayMessage(false);
  EXPECT_FALSE(ImportJCAMP(*child, folder.Name("in.jc")));
  EXPECT_TRUE(Boxes().empty());
}

// ---- the SD files of a folder ----

// Records whether each field matching was to be shown, and answers it as the fixture does.
class TransferFolderTest : public TransferDispatchTest {
 protected:
  void SetUp() override {
    TransferDispatchTest::SetUp();
    TContentDialogServices recording = ContentDialogServices();
    // The lambda takes its copy of the fixture's function before the assignment replaces it.
    // Reading the member later, from inside the call, would make it call itself.
    recording.ManualFieldMatch = [this, inner = recording.ManualFieldMatch](
                                     TFullDBContent& Source, TFullDBContent* Destination, const AnsiString& A,
                                     const AnsiString& B, const AnsiString& C, TInt32List* Match,
                                     bool Options, AnsiString& Dup, AnsiString& Bad, AnsiString& Log,
                                     bool displayDialog) {
      shown.push_back(displayDialog);
      return inner(Source, Destination, A, B, C, Match, Options, Dup, Bad, Log, displayDialog);
    };
    RegisterContentDialogServices(recording);
    ProgramOptions().ImportDouplicated = 1;
  }
  AnsiString In(const std::string& Name) const { return sources.Name(Name); }
  void Write(const std::string& Name, const std::string& Text) const { WriteImportFile(In(Name), Text); }

  // Kept apart from the folder of the database, so that the folder import meets just the files a
  // test has written.
  ScratchFolder sources;
  // One entry for each matching, in the order of the files: true if the dialog was to be shown.
  std::vector<bool> shown;
};

// The chosen file only names the folder. Files are taken by their extension in either case, and
// skipped if imported_ occurs anywhere in the name, again in either case. So a.sdf brings 2
// records and B.SDF brings 1; the two marked files and notes.txt bring none.
TEST_F(TransferFolderTest, ShiftImportsEverySDFileNotImportedBeforeAndASecondRunNothing) {
  Write("a.sdf", SDFileText(3, 2));
  Write("B.SDF", SDFileText(5, 1));
  Write("broken.sdf", "");  // nothing to import: the import fails
  Write("old_Imported_f.sdf", SDFileText(8, 1));
  Write("IMPORTED_G.sdf", SDFileText(9, 1));
  Write("notes.txt", SDFileText(10, 1));

  HoldKeys({ssShift});
  ProcessImport(*child, In("notes.txt"), tcSDFile, -1);
  EXPECT_EQ(db()->NTotalPhysical(), 2 + 3);
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(shown[0]);
  // The matching is shown for the first file, and its answers then serve the rest of the folder
  // without a dialog.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), true), 1);
  // A successful import marks its file with the prefix, which is what keeps a second run from
  // taking it again. The failed file keeps its name and so remains due.
  for (const char* name : {"imported_a.sdf", "imported_B.SDF", "broken.sdf", "old_Imported_f.sdf",
                           "IMPORTED_G.sdf", "notes.txt"})
    EXPECT_TRUE(FileExists(In(name))) << name;
  for (const char* name : {"a.sdf", "B.SDF", "imported_broken.sdf"})
    EXPECT_FALSE(FileExists(In(name))) << name;
  EXPECT_NE(Story().find("SDF import:command fails"), std::string::npos);
  // One refresh for the whole folder, not one per file.
  EXPECT_EQ(refreshes, 1);

  // Ctrl does the same; only the failing file is tried again.
  shown.clear();
  HoldKeys({ssCtrl});
  // The chosen file bears the prefix itself, and even so it is neither imported again nor given a
  // second prefix.
  ProcessImport(*child, In("imported_a.sdf"), tcSDFile, -1);
  EXPECT_EQ(db()->NTotalPhysical(), 2 + 3);
  EXPECT_TRUE(FileExists(In("broken.sdf")));
  EXPECT_FALSE(FileExists(In("imported_imported_a.sdf")));

  // Without the keys the file chosen alone is imported, and it keeps its name.
  HoldKeys({});
  ProcessImport(*child, In("notes.txt"), tcSDFile, -1);
  EXPECT_EQ(db()->NTotalPhysical(), 2 + 3 + 1);
  EXPECT_TRUE(FileExists(In("notes.txt")));
}

// The total of 3 shows that e.Sdf was imported once and the file with the prefix was passed over.
// The rename must not overwrite an existing file, so the name stays and the history log says why;
// the other file's text is compared to prove it is untouched.
TEST_F(TransferFolderTest, AnImportedFileWhosePrefixedNameIsTakenKeepsItsName) {
  Write("e.Sdf", SDFileText(6, 1));
  Write("imported_e.Sdf", SDFileText(7, 1));
  const std::string taken = ImportFileText(In("imported_e.Sdf"));
  HoldKeys({ssShift});
  ProcessImport(*child, In("e.Sdf"), tcSDFile, -1);
  EXPECT_EQ(db()->NTotalPhysical(), 2 + 1);
  EXPECT_TRUE(FileExists(In("e.Sdf")));
  EXPECT_EQ(ImportFileText(In("imported_e.Sdf")), taken);
  const std::string story = Story();
  EXPECT_NE(story.find(In("e.Sdf") + " keeps its name: " + In("imported_e.Sdf") + " exists already"),
            std::string::npos)
      << story;
}

// ---- a view form into a read-only database ----

TEST_F(TransferDispatchTest, AViewFormImportedIntoAReadOnlyDatabaseIsShownButNotSaved) {
  // The form is saved to text before the database becomes read-only, so the import has a valid
  // source.
  const AnsiString vfm = folder.Name("form.vfm");
  ASSERT_TRUE(child->ViewForm()->SaveToTextFile(db()->FDBContent.get(), vfm));
  const AnsiString definition = folder.Name("work." + ProgramOptions().DBExtension);
  // The definition file is kept as text, and the comparison at the end shows that the import wrote
  // nothing to it. The check for an empty text guards against comparing two failed reads.
  const std::string before = ImportFileText(definition);
  ASSERT_FALSE(before.empty());
  db()->FIsReadOnly = true;

  ProcessImport(*child, vfm, tcViewForm, -1);
  TFormDescription* shown = child->ViewForm();
  ASSERT_NE(shown, nullptr);
  // The new form has to be the same object in three places: the window's current form, the entry
  // selected in the combo box and the form list of the database.
  EXPECT_EQ(child->ComboForm->Text(), shown->FormName());
  EXPECT_EQ(child->ComboForm->Items().Objects(child->ComboForm->ItemIndex()).Object(), shown);
  EXPECT_EQ(db()->FDBFormContent->FindForm(shown->FormName()), shown);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "Can not save form " + shown->FormName() +
                            " because of database work is located at a read-only device");
  EXPECT_EQ(Requests()[0].DlgType, mtInformation);
  EXPECT_EQ(ImportFileText(definition), before);
  // The flag is put back before TearDown closes the window.
  db()->FIsReadOnly = false;
}

// Looks for the imported table in a freshly opened database, since the one in memory would hold it
// even if nothing had been saved.
TEST_F(TransferDispatchTest, AnImportedViewOfAWritableDatabaseIsKeptInItsDefinition) {
  const AnsiString vtb = folder.Name("table.vtb");
  ASSERT_TRUE(child->ViewTable()->SaveToTextFile(db()->FDBContent.get(), vtb));
  ProcessImport(*child, vtb, tcTable, -1);
  TTableDescription* shown = child->ViewTable();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(child->ComboTable->Text(), shown->TableName());
  EXPECT_TRUE(Boxes().empty());
  // The name is copied because the description goes away with the window on the next line.
  const AnsiString name = shown->TableName();
  delete frame;
  // Tells TearDown that the window is gone; it would otherwise send it a mouse move.
  frame = nullptr;
  // Lets whatever the closing window has left in the event queue finish before the same files are
  // opened again.
  gui_test::ProcessEvents();
  const auto reopened = OpenFixtureDatabase(folder.Name("work"));
  EXPECT_NE(reopened->FDBTableContent->FindTable(name), nullptr) << name;
}

}  // namespace
