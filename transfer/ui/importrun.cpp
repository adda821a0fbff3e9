/*
 * Imports the records of an SD or RD file into the database of one document window. Control runs
 * from the preparation, which may convert and then surveys the file, through the set-up of field
 * matching, structure keys and log, to the record loop and the closing summaries; the destructor
 * undoes what the steps left open. A record read into FSource gets a name for the log and a key,
 * is compared with stored structures, and is then appended, written over a match or skipped.
 * FManager->FOneEntry serves both for reading stored records and for writing the new one, so its
 * content changes between those steps.
 */
#include "transfer/ui/importrun.h"

#include <malloc.h>

#include <QTextDocument>
#include <chrono>

#include "core/filehelpers.h"
#include "core/int32list.h"
#include "core/programoptions.h"
#include "core/story.h"
#include "core/textfiles.h"
#include "core/textutils.h"
#include "core/ui/showprocess.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/editedmolecule.h"
#include "drawing/stereocompare.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/enginewindows.h"
#include "engine/sortkeys.h"
#include "forms/ui/textedit.h"
#include "platform/gui/application.h"
#include "platform/gui/followedtext.h"
#include "platform/gui/modal.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/threads.h"
#include "records/fullentrycontent.h"
#include "records/importfields.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/importcopies.h"
#include "transfer/importkeys.h"
#include "transfer/importlog.h"
#include "transfer/sdrdread.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/formidentical.h"

namespace {

constexpr int32_t sUpdateForbidden = 5046, sCannotAppend = 5021, sCannotSave = 5002, sImportDone = 25050,
                  sImportCancelled = 25049, sSDFile = 5544, sRDFile = 5545;
constexpr int32_t kReadBuffer = 65500;

AnsiString Separator() { return AnsiString(LogSeparatorLength, '-'); }

AnsiString Upper(const AnsiString& S) { return UpperCase(S); }

void EnableMainWindow(bool Value) {
  if (Application && Application->MainForm()) Application->MainForm()->SetEnabled(Value);
}

// The first field from index 1 on whose upper-case name begins with "ID", else the first that
// holds "ID"; -1 for none.
int32_t FindIDField(const TFullDBContent& Fields) {
  int32_t contains = -1;
  // Index 0 is passed over: the rest of the run uses that entry as the structure. With "CAS_ID" at
  // 1 and "IDNUMBER" at 2 the answer is 2, because a name that begins with "ID" wins over an
  // earlier one that merely holds it.
  for (int32_t i = 1; i < Fields.Count(); ++i) {
    const TSingleBase* f = Fields.SingleBase(i);
    if (!f) continue;
    const AnsiString name = Upper(f->FieldName);
    if (name.rfind("ID", 0) == 0) return i;
    if (contains < 0 && name.find("ID") != AnsiString::npos) contains = i;
  }
  return contains;
}

// Freed memory goes back to the system from every thread's arena, those of the import's worker
// threads included, which the allocator would otherwise keep for threads that have ended.
void ReturnFreedMemory() {
  malloc_trim(0);
  if (ImportMemoryReturnedHook) ImportMemoryReturnedHook();
}

}  // namespace

bool TImportRun::ExecuteRun(TMDIChild& Child, const AnsiString& FN, TImportFormat Format,
                            bool displayDialog) {
  // The run is a local object, so its destructor restores the cursor, the main window and the
  // files on each way out, an exception included.
  TImportRun run(Child, FN, Format);
  if (!run.Prepare()) return false;
  // SetUp sets Result to true at its start, so a user who backs out of the field matching ends the
  // command with true, while a failed Prepare ends it with false.
  if (!run.SetUp(displayDialog)) return run.Result;
  // The log is finished also when a record raises beyond its own guard.
  try {
    if (Format == TImportFormat::SD)
      run.RunSD();
    else
      run.RunRD();
  } catch (...) {
    run.Finish();
    throw;
  }
  run.Finish();
  return run.Result;
}

bool TImportRun::Execute(TMDIChild& Child, const AnsiString& FN, TImportFormat Format, bool displayDialog) {
  // The run lives and dies inside this call. Returning memory from within it would come too early,
  // as the records and buffers would still be allocated.
  const bool result = ExecuteRun(Child, FN, Format, displayDialog);
  // The import's records, key stores and read-ahead buffers are freed by now; the system gets the
  // memory back rather than the process keeping it for allocations that a finished import no longer
  // makes.
  ReturnFreedMemory();
  return result;
}

// The parameter FN is the file's name and hides the member FN, which holds the number of records.
// Both name members start equal; only a conversion of line ends makes them differ.
TImportRun::TImportRun(TMDIChild& Child, const AnsiString& FN, TImportFormat Format)
    : FChild(Child), FManager(Child.Manager()), FFormat(Format), FPassedName(FN), FFileName(FN) {}

TImportRun::~TImportRun() {
  if (Screen) Screen->SetCursor(crDefault);
  EnableMainWindow(true);
  FChild.SetGlobalClose(0);
  // A progress window that noted conversion errors stays open for the user and is not deleted
  // here; otherwise the run still owns it and frees it.
  if (FProgress) {
    if (FProgress->IsErrorDetected())
      FProgress->SetToModal();
    else
      delete FProgress;
  }
  // With I/O checks off, a failing close cannot raise out of the destructor; the IOResult call
  // after the closes clears the error that may be left. CloseLog resets FLogOpen, so a log that
  // Finish closed is not closed twice.
  TIOCheckScope quiet(false);
  if (FLogOpen) CloseFile(FLog);
  if (FInOpen) CloseFile(FIn);
  if (FDupOpened) CloseFile(FDupFile);
  if (FBadOpened) CloseFile(FBadFile);
  IOResult();
  // The copy is deleted last because FIn may have been reading it until its close above.
  if (!FCopyName.empty()) DeleteFile(FCopyName);
}

void TImportRun::Log(const AnsiString& Text) {
  if (FLogOpen) LogWriteLine(Text, FLog);
}

void TImportRun::LogAndStory(const AnsiString& Text) {
  Log(Text);
  StoryAdd(&FChild, Text);
}

bool TImportRun::Prepare() {
  if (FManager->FTemporaryDatabase) throw EInOutError(GetResString(sTemporaryDatabase));
  FChild.SaveModifications();
  if (!FileExists(FPassedName)) {
    if (FChild.DisplayMessage()) MessageDlg("Can not open file " + FPassedName, mtError, {mbOK});
    return false;
  }
  if (IsUnixTextFile(FPassedName, false)) {
    // A copy of its own in the temporary folder: nothing beside the source is touched.
    FCopyName = CreateImportCopyFile();
    if (FCopyName.empty()) {
      if (FChild.DisplayMessage()) ShowFileMessage(3, FPassedName);
      return false;
    }
    auto* show = new TFormShowProcess(&FChild);
    FChild.FSM = show;
    show->SetCaption("File conversion to DOS format");
    show->Show();
    EnableMainWindow(false);
    // Zero means success; another value is the code ShowFileMessage turns into a message. The main
    // window is disabled only for the length of this call, and the destructor would enable it
    // again if the call raised.
    const int32_t result = ConvertUnixLineEnds(
        FPassedName, FCopyName,
        [this](TObject* sender, int32_t total, int32_t current, bool& cancelled) {
          FChild.ProgressCallback(sender, total, current, cancelled);
        });
    EnableMainWindow(true);
    // The document window's pointer is cleared before the window it points to is deleted, so a
    // later progress call cannot reach a freed form.
    FChild.FSM = nullptr;
    delete show;
    if (result != 0) {
      if (FChild.DisplayMessage()) ShowFileMessage(result, FPassedName);
      return false;
    }
    // From here on the copy is read, while messages and the log head go on naming FPassedName.
    FFileName = FCopyName;
  }
  if (!FChild.UpdateEnable()) {
    const AnsiString text = GetResString(sUpdateForbidden);
    if (FChild.DisplayMessage()) MessageDlg(text, mtInformation, {mbOK});
    StoryAdd(&FChild, text);
    return false;
  }
  // The survey, in a progress window without numbers.
  if (Screen) Screen->SetCursor(crHourGlass);
  auto* show = new TFormShowProcess(&FChild);
  FChild.FSM = show;
  show->ProgressBar1->SetVisible(false);
  show->LabelTotal->SetVisible(false);
  show->Label2->SetVisible(false);
  show->Label3->SetCaption(FFormat == TImportFormat::SD ? "Please wait while the SD file is being analyzed"
                                                        : "Please wait while the RD file is being analyzed");
  show->Label3->SetVisible(true);
  show->SetCaption("File analyzing");
  show->SetConfirmCancel(true);
  show->Show();
  show->BringToFront();
  EnableMainWindow(false);
  bool cancelled = false;
  if (FFormat == TImportFormat::SD) {
    // A repaint costs more than a record: the window catches up a few times a second.
    std::chrono::steady_clock::time_point shown{};
    const auto progress = [show, &shown, &cancelled](int32_t n, bool& cancel) {
      const auto now = std::chrono::steady_clock::now();
      if (now - shown < std::chrono::milliseconds(40)) return;
      shown = now;
      // The answer goes both to the reader, which is to stop, and to the local flag, which later
      // tells a cancelled survey from a file without records.
      cancel = cancelled = show->Progress(100000000, n);
      if (Application) Application->ProcessMessages();
    };
    FSourceFields = ReadSDFileFields(FFileName, FN, false, progress);
    // The molfile's chiral flag has a field of its own.
    if (FSourceFields && FSourceFields->FindField("CHIRAL", -1) < 0) {
      // FindField did not find the name, so the fields are compared once more in upper case; a
      // field called "Chiral" then counts as present and no second one is added.
      bool found = false;
      for (int32_t i = 0; i < FSourceFields->Count() && !found; ++i)
        found = FSourceFields->SingleBase(i) && Upper(FSourceFields->SingleBase(i)->FieldName) == "CHIRAL";
      if (!found) {
        TSingleBase chiral;
        chiral.FieldName = "CHIRAL";
        chiral.FieldType = ftv::Boolean;
        // The identifier is one more than the number of fields before the addition: with five
        // fields the new one gets 6 and stands at index 5.
        chiral.ThisID = FSourceFields->Count() + 1;
        FSourceFields->Add(&chiral);
      }
    }
  } else {
    FSourceFields = ReadRDFileFields(FFileName, FN, [show](TObject* s, int32_t t, int32_t c, bool& cancel) {
      show->ProgressDisplay(s, t, c, cancel);
    });
    // The RD reader's outcome is taken from the count: a negative FN stands for a cancelled
    // survey.
    cancelled = FN < 0;
  }
  EnableMainWindow(true);
  FChild.FSM = nullptr;
  delete show;
  if (Screen) Screen->SetCursor(crDefault);
  // A cancelled survey ends without a message, since the user asked for it; only a survey that ran
  // through and gave no fields is reported.
  if (!FSourceFields && !cancelled) ReportNoRecord();
  return FSourceFields != nullptr;
}

void TImportRun::ReportNoRecord() {
  const AnsiString text = Format("No record could be read from file %s: nothing was imported.", FPassedName);
  StoryAdd(&FChild, text);
  // SetUp, which otherwise opens the log, is not reached on this path, so the log is opened and
  // given its short head here.
  FLogName = ProgramOptions().ImportLogFileName;
  FLogOpen = LogFileOpen(FLogName, "", FLog);
  Log(Format("Import source file: %s", FPassedName));
  Log(Format("Import destination database: %s",
             FManager->FDir + FManager->DatabaseName() + "." + ProgramOptions().DBExtension));
  Log("");
  Log(text);
  // The log must be closed before the results window opens: FLogText does not exist on this path,
  // so the window loads the text from the file.
  CloseLog();
  if (FChild.DisplayMessage()) MessageDlg(text, mtError, {mbOK});
  ShowResults();
}

void TImportRun::CloseLog() {
  if (!FLogOpen) return;
  // Like every write of the log, the last one fails quietly.
  TIOCheckScope quiet(false);
  CloseFile(FLog);
  IOResult();
  FLogOpen = false;
}

void TImportRun::ShowResults() {
  // The window outlives the run. It frees itself on closing, so the run keeps no pointer to it,
  // and the handler set below captures the window and not the run.
  auto* results = new TFormTextEdit(Application);
  results->SetCaption("Import results");
  results->SetAutoFree(true);
  if (FLogText)
    FLogText->LoadInto(*results->MemoText);
  else
    results->MemoText->Lines().LoadFromFile(LogFileFullName(FLogName));
  // A long import's log makes a document of hundreds of megabytes, built on a worker thread: as
  // the user closes the window, which frees it, the memo lets go of that document (an empty one in
  // its place spares reading the whole text back, as emptying the text would) and the system gets
  // the memory back.
  results->OnClose = [results, close = results->OnClose](TObject* Sender, TCloseAction& Action) {
    // The handler that was there before runs first and may change Action; if the window is not
    // going to be freed, its text stays.
    if (close) close(Sender, Action);
    if (Action != caFree) return;
    results->MemoText->TakeDocument(new QTextDocument);
    ReturnFreedMemory();
  };
  results->SetPosition(poDefaultPosOnly);
  results->Show();
  results->BringToFront();
}

bool TImportRun::SetUp(bool displayDialog) {
  Result = true;
  // Mode 1 appends without a duplicate check, 2 overwrites the first match, 3 skips the record,
  // and other values ask the user. The dialog's "all" answers change FMode for the rest of the
  // run.
  FMode = ProgramOptions().ImportDouplicated;
  FMatch = std::make_unique<TInt32List>();
  FCandidates = std::make_unique<TInt32List>();
  FAux = std::make_unique<TEditedMolecule>();
  // Mode 1 needs no keys, so FKeys stays null and later code tests for it. The size passed counts
  // stored and incoming records: 1000 stored and 200 in the file give 1200.
  if (FMode != 1) FKeys = NewImportKeyStore(FManager->NTotalPhysical() + FN);
  TFullDBContent* fields = FManager->FDBContent.get();
  bool ok = true;
  int32_t start = -1;
  // No records and exactly three fields mark a database that has no fields of its own yet. Here
  // start stays -1, so no stored keys are read.
  if (FManager->NTotalPhysical() == 0 && fields->Count() == 3) {
    // A new database takes the file's fields, each matching itself.
    ok = FManager->ChangeContent(*FSourceFields);
    for (int32_t i = 0; i < FManager->FDBContent->Count(); ++i) FMatch->Add(i);
  } else {
    const AnsiString ext = FFormat == TImportFormat::SD ? ProgramOptions().SDFExtension : ProgramOptions().RDFExtension;
    const AnsiString filter =
        GetResString(FFormat == TImportFormat::SD ? sSDFile : sRDFile) + " (*." + ext + ")|*." + ext;
    AnsiString logName;
    // FMatch receives, for each source field, the index of its destination field. The
    // displayDialog argument counts for SD only; RD passes true.
    ok = FSourceFields->ManualFieldMatch(fields, FFileName, FManager->DatabaseName(), filter, FMatch.get(), true,
                                         FDupName, FBadName, logName,
                                         FFormat == TImportFormat::SD ? displayDialog : true);
    // The source lines are kept only if a duplicates or bad-records file was named; a null FLines
    // switches the copying off.
    if (!FDupName.empty() || !FBadName.empty()) FLines = std::make_unique<TStringList>();
    if (FKeys && FManager->NTotalPhysical() > 0) start = 0;
  }
  if (!ok) return false;
  if (FKeys && start >= 0 && start < FManager->NTotalPhysical()) {
    if (Screen) Screen->SetCursor(crHourGlass);
    // The stored records' structure keys, from the index when the structure field has one.
    ok = FManager->FillSortData(nullptr, FKeys->Keys(), 0, start, false, true, -1);
    if (Screen) Screen->SetCursor(crDefault);
  }
  // The store is told the number of stored records even when that is zero and nothing was filled
  // in.
  if (FKeys) FKeys->KeysFilled(FManager->NTotalPhysical());
  if (!ok) return false;

  FFocused = Screen ? Screen->ActiveForm() : nullptr;
  FChild.SetGlobalClose(2);
  try {
    FProgress = new TFormDataMove(&FChild, ExtractFileName(FFileName), FManager->DatabaseName(), FN);
    FProgress->SetConfirmCancel(true);
    FProgress->Show();
    EnableMainWindow(false);
    if (Application) Application->ProcessMessages();
  } catch (const std::exception&) {
    // The import goes on without its progress window, which is why uses of FProgress test it for
    // null.
    FProgress = nullptr;
  }
  {
    TIOCheckScope quiet(false);
    AssignFile(FIn, FFileName);
    // The larger buffer has to be set between AssignFile and Reset, as a text file's buffer must
    // not be changed once it is open.
    SetTextBuf(FIn, kReadBuffer);
    Reset(FIn);
    if (IOResult() != 0) {
      // Not openable: said by name, and the command ends with false.
      if (FChild.DisplayMessage()) MessageDlg("Can not open file " + FPassedName, mtError, {mbOK});
      Result = false;
      return false;
    }
    FInOpen = true;
  }
  FSource = std::make_unique<TFullEntryContent>(FSourceFields.get(), FManager->FAllList, 0, 0);

  FSourceID = FindIDField(*FSourceFields);
  FDatabaseID = FindIDField(*FManager->FDBContent);
  if (FFormat == TImportFormat::RD)
    for (int32_t i = 0; i < FSourceFields->Count(); ++i) {
      const TSingleBase* f = FSourceFields->SingleBase(i);
      if (!f) continue;
      const AnsiString name = Upper(f->FieldName);
      const size_t at = name.find("ID");
      // The loop does not stop at a match, so the last fitting field wins, unlike in FindIDField,
      // where the first one does.
      if (at == 0) FBadID1 = i;
      else if (at != AnsiString::npos) FBadID2 = i;
    }

  // The log head.
  FLogName = ProgramOptions().ImportLogFileName;
  FLogOpen = LogFileOpen(FLogName, "", FLog);
  if (FLogOpen) FLogText = std::make_unique<TFollowedTextFile>(LogFileFullName(FLogName), LogStampWindow);
  FReachedLog = true;
  // Now counts in days, so the factor turns it into milliseconds: half a day becomes 43200000.
  // Finish subtracts this value to get the elapsed time.
  FStartTicks = static_cast<uint64_t>(Now() * 86400000.0);
  if (FFormat == TImportFormat::RD && FLogOpen) LogWriteSystemInfo(FLog);
  Log(Format("Import source file: %s", FPassedName));
  Log(Format("Import destination database: %s", FManager->FDir + FManager->DatabaseName() + "." +
                                                   ProgramOptions().DBExtension));
  Log("");
  if (FLogOpen) LogWriteImportOptions(FMode, FLog);
  Log(Separator());
  Log("");
  Log(Format("The number of records in the source file: %d", FN));
  Log(Separator());
  Log("");
  Log(Format("Fields detected in %s file:", FFormat == TImportFormat::SD ? "SD" : "RD"));
  for (int32_t i = 0; i < FSourceFields->Count(); ++i)
    if (const TSingleBase* f = FSourceFields->SingleBase(i))
      Log(Format("%s type of %s", "<" + f->FieldName + ">", BuiltInFieldType(f->FieldType).Name));
  Log("");
  Log("Data import schema");
  Log(ExtractFileName(FPassedName) + "\t" + FManager->DatabaseName());
  for (int32_t i = 0; i < FSourceFields->Count() && i < FMatch->Count(); ++i) {
    const int32_t d = FMatch->getAsLongint(i);
    const TSingleBase* s = FSourceFields->SingleBase(i);
    // A source field without a valid destination index gives a null here and is left out of the
    // logged schema.
    const TSingleBase* t = d >= 0 && d < FManager->FDBContent->Count() ? FManager->FDBContent->SingleBase(d) : nullptr;
    if (s && t) Log(s->FieldName + "\t" + t->FieldName);
  }
  Log("");
  FBefore = FManager->NTotalPhysical();
  FManager->ExpandCapacity(FN);
  return true;
}

void TImportRun::ProgressStep() {
  // The same FSource is reused for each record. Without this a field that the next record lacks
  // would keep the value of the record before.
  for (int32_t i = 0; i < FSource->Count(); ++i) FSource->EntryContent(static_cast<uint32_t>(i))->EntryZero(false, "");
  if (FLines) FLines->Clear();
  FErrorFields.clear();
  ++FRecord;
  ShowProgress();
}

void TImportRun::ShowProgress() {
  if (!FProgress) return;
  FProgress->SetCurrentEntry(FRecord, FManager->NTotalPhysical() + 1);
  // Every tenth record, but no more often than the eye can follow: a repaint costs more than a
  // record; the last record is always shown.
  if (FRecord % 10 == 0 || FRecord == FN) {
    const auto now = std::chrono::steady_clock::now();
    if (now - FShown >= std::chrono::milliseconds(40) || FRecord == FN) {
      FProgress->DisplayCurrentEntry();
      FShown = now;
    }
  }
  ProcessPending();
}

void TImportRun::ProcessPending() {
  // Often enough for the window to answer at once, seldom enough to cost nothing per record.
  const auto now = std::chrono::steady_clock::now();
  if (now - FProcessed < std::chrono::milliseconds(5)) return;
  FProcessed = now;
  if (Application) Application->ProcessMessages();
}

bool TImportRun::CancelCheck() {
  // The flag is read before and after the messages are processed, because a click on Cancel is
  // noticed only while they are. Once set, FStop is never taken back here.
  if (FProgress && !FStop) FStop = FProgress->IsCancelled();
  ProcessPending();
  if (FProgress && !FStop) FStop = FProgress->IsCancelled();
  return FStop;
}

void TImportRun::IdentifyRecord() {
  FIDValue.clear();
  FIDName.clear();
  if (FSourceID >= 0) {
    FIDName = FSourceFields->SingleBase(FSourceID)->FieldName;
    if (TSingleEntry* e = FSource->EntryContent(static_cast<uint32_t>(FSourceID))) FIDValue = e->AsString();
    TrimBlanks(FIDValue);
  }
  // An ID of blanks counts as none after trimming, so record 17 is then logged as "number=17".
  if (FIDValue.empty()) {
    FIDName = "number";
    FIDValue = IntToStr(FRecord);
  }
}

// Works only on its two arguments and on no member of a run. A record without a molecule is left
// as it is; formula and weight are expected at indices 1 and 2 and are filled only if there are
// more than two fields.
void TImportRun::ComputeIndices(TFullEntryContent& Record, TEditedMolecule& Aux) {
  TSingleEntry* structure = Record.EntryContent(0);
  if (!structure || !structure->FMolecule) return;
  TDrawMolecule& mol = *structure->FMolecule;
  Aux.CalculateAllIndeces(mol);
  if (Record.Count() > 2) {
    if (TSingleEntry* formula = Record.EntryContent(1); formula->FFormula) *formula->FFormula = mol.BFormula();
    Record.EntryContent(2)->FR[0] = mol.MolWeight();
  }
}

int32_t TImportRun::DuplicateAction(int32_t& Target) {
  // Record numbers start at 1, so 0 means that no stored record was chosen.
  Target = 0;
  const int32_t total = FManager->NTotalPhysical();
  if (FMode == 1 || !FKeys || total < 1) return 0;
  const TDrawMolecule* mol = FSource->EntryContent(0)->FMolecule.get();
  // A record without a structure cannot be a duplicate and is appended.
  if (!mol) return 0;
  FKeys->FindCandidates(FKey, FCandidates.get(), total);

  // The key only proposes candidates; each is read and its structure compared, and a match in
  // either direction is enough. Going backwards keeps the indices right: when index 1 of three is
  // deleted, the item that moves into its place has been tested already.
  for (int32_t i = FCandidates->Count() - 1; i >= 0; --i) {
    bool same = false;
    if (FManager->ReadEntry(FCandidates->getAsLongint(i)))
      if (const TDrawMolecule* stored = FManager->FOneEntry->EntryContent(0)->FMolecule.get())
        same = StereoIdentical(*stored, *mol, scStoredMarks) || StereoIdentical(*mol, *stored, scStoredMarks);
    if (!same) FCandidates->Delete(i);
  }
  if (FCandidates->Count() == 0) return 0;
  if (FMode == 2 || FMode == 3) {
    Target = FCandidates->getAsLongint(0);
    return FMode;
  }
  std::unique_ptr<TFormIdentical> dialog(new TFormIdentical(&FChild, FSource.get(), FManager, FCandidates.get(),
                                                            ExtractFileName(FFileName), FManager->DatabaseName(),
                                                            &FLastSource, &FLastDestination));
  const int32_t answer = dialog->ShowModal();
  // The choice must be fetched before the dialog is destroyed on the next line.
  Target = dialog->SelectedDestination();
  dialog.reset();
  switch (answer) {
    case IdenticalOverwrite: return 2;
    case IdenticalSkip: return 3;
    // With mode 1 the next call returns at its top without a search. FKeys still exists, so Append
    // goes on adding keys.
    case IdenticalAppendAll: FMode = 1; return 0;
    case IdenticalOverwriteAll: FMode = 2; return 2;
    case IdenticalSkipAll: FMode = 3; return 3;
    // Cancel stops the run and also skips the current record, which is logged and counted as
    // skipped. Result stays true, so Finish reports a cancelled import and not a failed one.
    case mrCancel: FStop = true; return 3;
    default: return 0;
  }
}

void TImportRun::GiveParentsARow(TFullEntryContent& Record) {
  const TFullDBContent& fields = *FManager->FDBContent;
  for (int32_t i = 0; i < Record.Count() && i < fields.Count(); ++i) {
    const TSingleBase* f = fields.SingleBase(i);
    TSingleEntry* e = Record.EntryContent(static_cast<uint32_t>(i));
    if (!f || !f->ParentID || !e || e->IsEmpty()) continue;
    for (int32_t p = 0; p < fields.Count(); ++p) {
      const TSingleBase* parent = fields.SingleBase(p);
      // ParentID refers to the parent's ThisID and not to its index, hence the search. Only an
      // array parent with no rows gets one; existing rows are left alone.
      if (!parent || parent->ThisID != f->ParentID) continue;
      if (parent->ArraySize > 0) {
        TSingleEntry* pe = Record.EntryContent(static_cast<uint32_t>(p));
        if (pe && pe->NRow() == 0) pe->AddEmptyRow();
      }
      break;
    }
  }
}

void TImportRun::Append() {
  Log(Format("Record %s=%s was appended", FIDName, FIDValue));
  TFullEntryContent& record = *FManager->FOneEntry;
  record.CopyContent(FSource.get(), FMatch.get(), [this](const AnsiString& s, const AnsiString& d) {
    if (FProgress) FProgress->ConversionErrorDetected(s, d);
  });
  GiveParentsARow(record);
  const int32_t en = FManager->AppendEntry(true);
  if (en >= 1) {
    // The new key lets later records of the same file be checked against this one: if records 3
    // and 8 hold the same structure, 8 finds 3.
    if (FKeys) FKeys->PutKey(en, FKey);
    ++FAppended;
    return;
  }
  LogAndStory(Format(GetResString(sCannotAppend), FRecord, ExtractFileName(FFileName)));
  // A false Result together with FStop is what makes Finish log a failed import.
  Result = false;
  FStop = true;
}

void TImportRun::Overwrite(int32_t Target) {
  // The duplicate check reads its candidates into FOneEntry too, so the target is read again
  // before fields are changed in it.
  FManager->ReadEntry(Target);
  TFullEntryContent& record = *FManager->FOneEntry;
  AnsiString databaseID;
  if (FDatabaseID >= 0)
    databaseID = FManager->FDBContent->SingleBase(FDatabaseID)->FieldName + "=" +
                 record.EntryContent(static_cast<uint32_t>(FDatabaseID))->AsString();
  Log(Format("Record %s=%s overwrote database record %s", FIDName, FIDValue, databaseID));
  record.SafeCopyContent(FSource.get(), FMatch.get(), [this](const AnsiString& s, const AnsiString& d) {
    if (FProgress) FProgress->ConversionErrorDetected(s, d);
  });
  if (FManager->EditEntry(Target)) {
    ++FOverwritten;
    return;
  }
  LogAndStory(GetResString(sCannotSave));
  FStop = true;
  Result = false;
}

void TImportRun::CopyRecord(TextFile& F, bool& Opened, const AnsiString& Name) {
  if (!FLines || Name.empty()) return;
  TIOCheckScope quiet(false);
  if (!Opened) {
    AssignFile(F, Name);
    Rewrite(F);
    // Opened stays false after a failure, so the next copied record tries to create the file
    // again.
    if (IOResult() != 0) return;
    Opened = true;
    if (FFormat == TImportFormat::RD) {
      Writeln(F, "$RDFILE 1");
      Writeln(F, "$DATM " + FormatDateTime("m/d/yyyy hh:nn:ss", Now()));
    }
  }
  int32_t count = FLines->Count();
  // An RD record's lines end with the next record's "$MFMT" line, which is not its own.
  if (FFormat == TImportFormat::RD) {
    if (count > 0 && Upper(FLines->Strings(count - 1)).rfind("$MFMT", 0) == 0) --count;
    Writeln(F, FRDHeader);
  }
  for (int32_t i = 0; i < count; ++i) Writeln(F, FLines->Strings(i));
  // Flushed after each record, so that the lines written so far do not wait in the buffer until
  // the end of a long import.
  Flush(F);
  IOResult();
}

void TImportRun::Skip() {
  Log(Format("Record %s=%s was skipped", FIDName, FIDValue));
  ++FSkipped;
  CopyRecord(FDupFile, FDupOpened, FDupName);
}

void TImportRun::StoreRecord() {
  if (ImportStoreRecordHook) ImportStoreRecordHook(FRecord);
  IdentifyRecord();
  // The key the stored records have: their structure's InChIKey, made once here.
  if (FKeys) {
    TSingleEntry* structure = FSource->EntryContent(0);
    // FKeysMade means the key was already calculated for this record, and the work is not
    // repeated. FKey must be set before the switch below, as both the duplicate check and Append
    // use it.
    if (!FKeysMade) structure->inchiKeyCalculate();
    FKey = SortKeyOf(structure, *FSource, TSortKeyKind::Record, false, -1);
  }
  int32_t target = 0;
  switch (DuplicateAction(target)) {
    case 2: Overwrite(target); break;
    case 3: Skip(); break;
    default: Append(); break;
  }
  // Logged after the action's own line, because the text refers to the record above it.
  if (!FErrorFields.empty())
    Log(Format("     for above record error(s) were detected during read data in the fields: %s", FErrorFields));
}

void TImportRun::Finish() {
  FManager->SetNewEditDate();
  // The fields a new database adopted from the file get their columns and pages.
  if (FChild.IsEmptyBase()) FChild.ChangeDefaultFormTable();
  FChild.SetIsEmptyBase(false);
  FChild.ExtractAllData();
  Log("");
  const AnsiString read = FFileName;
  // Three endings: no stop is a finished import, a stop with Result still true is a cancelled one,
  // and a stop with Result false is a failure. The failure is added to FBad, so the summary
  // reports an error even if no record was bad.
  if (!FStop) {
    LogAndStory(Format(GetResString(sImportDone), read));
  } else if (Result) {
    LogAndStory(Format(GetResString(sImportCancelled), read));
  } else {
    Log("***************   Import failed  ********************");
    ++FBad;
  }
  if (FLogOpen) {
    // The SD log has the system information at its end; the RD log got it in its head.
    if (FFormat == TImportFormat::SD)
      LogWriteSystemInfo(FLog);
    else
      Log("");
    Log("Log file closed on " + FormatDateTime("ddd dd.mm.yyyy \"at\" hh:nn:ss", Now()));
    // The difference in milliseconds is turned back into days for FormatDateTime: 90000 ms give
    // "0h:01m:30s".
    const double elapsed = (static_cast<double>(static_cast<uint64_t>(Now() * 86400000.0) - FStartTicks)) / 86400000.0;
    Log("Elapsed time: " + FormatDateTime("h\"h\":nn\"m\":ss\"s\"", elapsed));
    CloseLog();
  }
  // The summaries go into the log by file name, so they follow CloseLog, and the results window
  // opens only after the last of them.
  LogStampSummary(FLogName,
                  FBad > 0 ? Format("******************************        %d errors were detected!         "
                                    "*********************************",
                                    FBad)
                           : AnsiString(" "));
  LogStampSummary(FLogName, Format("Statistics: \r\nappended: %d\r\noverwritten: %d\r\nskipped: %d\r\nbad records: %d\r\n",
                                   FAppended, FOverwritten, FSkipped, FBad));
  LogStampSummary(FLogName, Format("The number of records in the destination database:\r\nbefore the import: "
                                   "%d\r\nafter the import: %d",
                                   FBefore, FManager->NTotalPhysical()));
  ShowResults();
}
