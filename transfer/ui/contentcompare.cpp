/*
 * Compares two windows in list order, the first record with the first, and reports the pairs whose
 * connected fields differ. CompareDatabaseContent shows the dialog and gives it to a TContentRun,
 * whose constructor copies the choices out; Run opens the log, calls Compare and shows the log in
 * a text window. Compare has one step for a pair, the lambda use, driven by the read-ahead Walk or
 * by a plain loop. Differing pairs get a bookmark in both windows and a log line, and the outcome
 * can be stored in a Boolean field on either side.
 */
#include "transfer/ui/contentcompare.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "analysis/ui/oversel.h"
#include "core/programoptions.h"
#include "core/story.h"
#include "core/ui/showprocess.h"
#include "docwindow/ui/mainwindowdisabled.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "forms/ui/textedit.h"
#include "platform/gui/application.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "transfer/contentdifferences.h"
#include "transfer/importlog.h"
#include "transfer/ui/messagepump.h"

namespace {

// A record that exists and cannot be read ends the run without "Success".
enum class TRunEnd { Complete, Cancelled, Unreadable };

// The field number a result box names, -1 when it is disabled or names none.
int32_t ResultField(TComboBox* Combo) {
  if (!Combo->Enabled()) return -1;
  const int32_t at = Combo->Items().IndexOf(Combo->Text());
  // The field number travels as the object of the list item, so the box can show names alone.
  return at >= 0 ? static_cast<int32_t>(ObjToInt(Combo->Items().Objects(at))) : -1;
}

// Stores the outcome in the record's Boolean field and writes the record.
void StoreResult(TDBManager& DB, int32_t Physical, int32_t Field, bool Identical) {
  // A negative field means that no result is wanted. ReadEntry has to come first, as it fills
  // FOneEntry, which is changed and written below.
  if (Field < 0 || !DB.ReadEntry(Physical)) return;
  if (TSingleEntry* entry = DB.FOneEntry->EntryContent(static_cast<uint32_t>(Field))) {
    // The record is written only if the entry took the value.
    if (entry->SetBooleanValue(Identical)) DB.EditEntry(Physical);
  }
}

class TContentRun {
 public:
  TContentRun(TMDIChild& Target, TMDIChild& Source, TFormSelectedOverride& Dialog)
      : FTarget(Target),
        FSource(Source),
        FT(*Target.Manager()),
        FS(*Source.Manager()),
        FPairs(Dialog.ConnectedFields()),
        FDifferences(FT, FS, Options(Dialog), FPairs) {
    FTargetResult = ResultField(Dialog.ComboResultDestination);
    FSourceResult = ResultField(Dialog.ComboResultSource);
  }

  void Run();

 private:
  // Does nothing without an open log, so callers need not ask; the comparison also runs when the
  // log could not be opened.
  void Write(const AnsiString& Text) {
    if (FLogOpen) LogWriteLine(Text, FLog);
  }
  // Static because the constructor calls it while the members are still being initialised.
  static TContentCompareOptions Options(TFormSelectedOverride& Dialog) {
    TContentCompareOptions o;
    o.IsCase = Dialog.CheckCase->Checked();
    o.IsRemove = Dialog.CheckRemove->Checked();
    if (Dialog.CheckUpTo->Checked()) o.UpTo = Dialog.EditUpTo->Text();
    o.Tautomer = Dialog.TautomerSearchType();
    o.Stereo = Dialog.StereoSearchType();
    o.Salt = Dialog.saltPartSearch();
    return o;
  }
  TRunEnd Compare(TFormShowProcess& Progress);
  void CloseLog();

  TMDIChild& FTarget;
  TMDIChild& FSource;
  TDBManager& FT;
  TDBManager& FS;
  // Declared before FDifferences, which is constructed from it.
  std::vector<std::pair<int32_t, int32_t>> FPairs;  // (target field, source field)
  TContentDifferences FDifferences;
  int32_t FTargetResult = -1, FSourceResult = -1;
  TextFile FLog;
  bool FLogOpen = false;
  int32_t FDiffering = 0;
  int32_t FStoppedAt = 0;
};

// May be called twice: the error path in Run calls it even if the log is closed already.
void TContentRun::CloseLog() {
  if (!FLogOpen) return;
  TIOCheckScope quiet(false);
  CloseFile(FLog);
  // With I/O checks off, a failed close raises nothing; this call fetches the error and clears it,
  // so that a later file operation does not meet it.
  IOResult();
  FLogOpen = false;
}

TRunEnd TContentRun::Compare(TFormShowProcess& Progress) {
  const TEnumerator& targetList = *FTarget.ENumerator();
  const TEnumerator& sourceList = *FSource.ENumerator();
  // Past the shorter database's end the comparison is complete.
  const int32_t count = std::min(targetList.Count(), sourceList.Count());
  // The physical numbers are collected beforehand, so Walk and the plain loop work on the same two
  // lists. Element 0 holds list position 1.
  std::vector<int32_t> targetRecords, sourceRecords;
  targetRecords.reserve(static_cast<size_t>(std::max(count, 0)));
  sourceRecords.reserve(targetRecords.capacity());
  for (int32_t i = 1; i <= count; ++i) {
    targetRecords.push_back(targetList.LogicalToPhysical(i));
    sourceRecords.push_back(sourceList.LogicalToPhysical(i));
  }
  TFullEntryContent target(FT.FDBContent.get(), FT.FAllList, 0, 0);
  TFullEntryContent source(FS.FDBContent.get(), FS.FAllList, 0, 0);
  TMessagePump pump(std::chrono::milliseconds(40));
  TRunEnd end = TRunEnd::Complete;
  // Record P + 1 of both windows; Ahead its differences when they were found ahead, else it is read
  // and compared here.
  const auto use = [&](size_t P, const AnsiString* Ahead) {
    const int32_t i = static_cast<int32_t>(P) + 1;
    AnsiString differ;
    if (Ahead) {
      differ = *Ahead;
    } else if (FT.ReadExternalContent(targetRecords[P], &target) &&
               FS.ReadExternalContent(sourceRecords[P], &source)) {
      // An empty text means that the two records do not differ.
      differ = FDifferences.Of(target, source);
    } else {
      Write(Format("Record %d could not be read", i));
      FStoppedAt = i;
      end = TRunEnd::Unreadable;
      // False stops whichever loop is calling; end tells Compare's caller why.
      return false;
    }
    if (!differ.empty()) {
      // Bookmarks take the list position i, while reading and storing take the physical number.
      FTarget.DBNavigator()->SetBookmark(i, true);
      FSource.DBNavigator()->SetBookmark(i, true);
      Write(Format("For record %d next data are differ: %s", i, differ));
      ++FDiffering;
    }
    StoreResult(FS, sourceRecords[P], FSourceResult, differ.empty());
    StoreResult(FT, targetRecords[P], FTargetResult, differ.empty());
    // A repaint costs far more than a record: the progress and the windows catch up a few times a
    // second, and at the last record.
    if (pump.Due() || i == targetList.Count()) {
      Progress.SetCurrentItem(i);
      Application->ProcessMessages();
      if (Progress.IsCancelled()) {
        // Noticed only when the messages have had their turn, so the pair just handled keeps its
        // bookmarks and stored result.
        end = TRunEnd::Cancelled;
        return false;
      }
    }
    return true;
  };
  // Pairs are read ahead on worker threads only while nothing is written between the reads.
  if (FTargetResult < 0 && FSourceResult < 0 && FDifferences.CanReadAhead()) {
    FDifferences.Walk(targetRecords, sourceRecords, use);
  } else {
    // The whole work is in the condition: use handles pair p, and its false ends the loop.
    for (size_t p = 0; p < targetRecords.size() && use(p, nullptr); ++p) {
    }
  }
  return end;
}

void TContentRun::Run() {
  FTarget.DBNavigator()->SetAllBookmarks(false);
  FSource.DBNavigator()->SetAllBookmarks(false);
  std::unique_ptr<TFormShowProcess> progress(CreateForm<TFormShowProcess>(&FTarget));
  progress->SetCaption("Compare data");
  progress->SetTotalItems(FTarget.ENumerator()->Count());
  progress->Show();
  // Declared after progress and therefore destroyed before it, when Run returns.
  const TMainWindowDisabled disabled;
  const TDateTime started = Now();
  const AnsiString logName = ProgramOptions().ImportLogFileName;
  FLogOpen = LogFileOpen(
      logName, Format("Compare content of databases %s and %s", FS.BaseName(), FT.BaseName()), FLog);
  try {
    if (FLogOpen) LogWriteSystemInfo(FLog);
    Write("");
    Write("");
    Write(Format("The number of records in the source file: %d", FTarget.ENumerator()->Count()));
    Write("");
    Write("Data compare schema");
    Write(FS.DatabaseName() + "\t" + FT.DatabaseName());
    for (const auto& [targetField, sourceField] : FPairs)
      Write(FS.FDBContent->GetItem(sourceField)->FieldName + "\t" +
            FT.FDBContent->GetItem(targetField)->FieldName);
    Write("");
    const TRunEnd end = Compare(*progress);
    Write("");
    if (end == TRunEnd::Cancelled)
      Write("Cancelled by user");
    else if (end == TRunEnd::Unreadable)
      Write(Format("Stopped at record %d", FStoppedAt));
    else
      Write("Success");
    Write("");
    Write("Log file closed on " + FormatDateTime("ddd dd.mm.yyyy \"at\" hh:nn:ss", Now()));
    Write("Elapsed time: " + FormatDateTime("h\"h\":nn\"m\":ss\"s\"", Now() - started));
    // The log must be closed before the summary is stamped into it by name and the text window
    // loads it.
    CloseLog();
    LogStampSummary(logName,
                    FDiffering > 0
                        ? Format("******************************        %d errors were detected!         "
                                 "*********************************",
                                 FDiffering)
                        : AnsiString(" "));
    // Not deleted here: the window stays open after the run, is owned by the target window and is
    // set to free itself.
    auto* results = new TFormTextEdit(&FTarget);
    results->SetCaption("Import results");
    results->SetAutoFree(true);
    results->MemoText->Lines().LoadFromFile(LogFileFullName(logName));
    results->SetPosition(poDefaultPosOnly);
    results->Show();
  } catch (const std::exception& e) {
    CloseLog();
    StoryAdd(&FTarget, e.what());
  }
  // Reached after a failure as well, since bookmarks may have been set before it.
  FTarget.SyncGridSelection();
  if (&FSource != &FTarget) FSource.SyncGridSelection();
}

// A result may be stored only where records may be written now.
bool Writable(const TDBManager& DB) {
  return DB.FIsUpdateEnabled && !DB.FIsReadOnly;
}

}  // namespace

void CompareDatabaseContent(TMDIChild& Target, TMDIChild& Source) {
  TDBManager* target = Target.Manager();
  TDBManager* source = Source.Manager();
  std::unique_ptr<TFormSelectedOverride> dialog(CreateForm<TFormSelectedOverride>(
      &Target, source->FDBContent.get(), target->FDBContent.get(), source->DatabaseName(),
      target->DatabaseName(), true, Writable(*source), Writable(*target)));
  // Leaving the dialog other than by OK changes nothing: the old bookmarks are cleared later, in
  // Run.
  if (dialog->ShowModal() != mrOk) return;
  TContentRun run(Target, Source, *dialog);
  run.Run();
}
