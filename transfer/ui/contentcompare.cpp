#include "transfer/ui/contentcompare.h"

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
#include "transfer/importlog.h"
#include "transfer/ui/messagepump.h"

namespace {

// A record that exists and cannot be read ends the run without "Success".
enum class TRunEnd { Complete, Cancelled, Unreadable };

// The field number a result box names, -1 when it is disabled or names none.
int32_t ResultField(TComboBox* Combo) {
  if (!Combo->Enabled()) return -1;
  const int32_t at = Combo->Items().IndexOf(Combo->Text());
  return at >= 0 ? static_cast<int32_t>(ObjToInt(Combo->Items().Objects(at))) : -1;
}

float Weight(const TFullEntryContent& Record) {
  TSingleEntry* entry = Record.EntryContent(2);
  return entry ? entry->AsSingle() : 0.0f;
}

// Stores the outcome in the record's Boolean field and writes the record.
void StoreResult(TDBManager& DB, int32_t Physical, int32_t Field, bool Identical) {
  if (Field < 0 || !DB.ReadEntry(Physical)) return;
  if (TSingleEntry* entry = DB.FOneEntry->EntryContent(static_cast<uint32_t>(Field))) {
    if (entry->SetBooleanValue(Identical)) DB.EditEntry(Physical);
  }
}

class TContentRun {
 public:
  TContentRun(TMDIChild& Target, TMDIChild& Source, TFormSelectedOverride& Dialog)
      : FTarget(Target), FSource(Source), FT(*Target.Manager()), FS(*Source.Manager()) {
    FIsCase = Dialog.CheckCase->Checked();
    FIsRemove = Dialog.CheckRemove->Checked();
    if (Dialog.CheckUpTo->Checked()) FUpTo = Dialog.EditUpTo->Text();
    FTautomer = Dialog.TautomerSearchType();
    FStereo = Dialog.StereoSearchType();
    FSalt = Dialog.saltPartSearch();
    FTargetResult = ResultField(Dialog.ComboResultDestination);
    FSourceResult = ResultField(Dialog.ComboResultSource);
    FPairs = Dialog.ConnectedFields();
  }

  void Run();

 private:
  void Write(const AnsiString& Text) {
    if (FLogOpen) LogWriteLine(Text, FLog);
  }
  TRunEnd Compare(TFormShowProcess& Progress);
  void CloseLog();

  TMDIChild& FTarget;
  TMDIChild& FSource;
  TDBManager& FT;
  TDBManager& FS;
  bool FIsCase = false, FIsRemove = false;
  AnsiString FUpTo;
  int32_t FTautomer = 0, FStereo = -1, FSalt = -1;
  int32_t FTargetResult = -1, FSourceResult = -1;
  std::vector<std::pair<int32_t, int32_t>> FPairs;  // (target field, source field)
  TextFile FLog;
  bool FLogOpen = false;
  int32_t FDiffering = 0;
  int32_t FStoppedAt = 0;
};

void TContentRun::CloseLog() {
  if (!FLogOpen) return;
  TIOCheckScope quiet(false);
  CloseFile(FLog);
  IOResult();
  FLogOpen = false;
}

TRunEnd TContentRun::Compare(TFormShowProcess& Progress) {
  TFullEntryContent target(FT.FDBContent.get(), FT.FAllList, 0, 0);
  TFullEntryContent source(FS.FDBContent.get(), FS.FAllList, 0, 0);
  const TEnumerator& targetList = *FTarget.ENumerator();
  const TEnumerator& sourceList = *FSource.ENumerator();
  TMessagePump pump(std::chrono::milliseconds(40));
  for (int32_t i = 1; i <= targetList.Count(); ++i) {
    // Past the shorter database's end the comparison is complete.
    if (i > sourceList.Count()) return TRunEnd::Complete;
    const int32_t targetPhysical = targetList.LogicalToPhysical(i);
    const int32_t sourcePhysical = sourceList.LogicalToPhysical(i);
    if (!FT.ReadExternalContent(targetPhysical, &target) ||
        !FS.ReadExternalContent(sourcePhysical, &source)) {
      Write(Format("Record %d could not be read", i));
      FStoppedAt = i;
      return TRunEnd::Unreadable;
    }
    AnsiString differ;
    for (const auto& [targetField, sourceField] : FPairs) {
      TSingleEntry* t = target.EntryContent(static_cast<uint32_t>(targetField));
      TSingleEntry* s = source.EntryContent(static_cast<uint32_t>(sourceField));
      if (t && s &&
          t->DataIdentical(s, FIsCase, FIsRemove, FUpTo, FTautomer, FStereo, FSalt, Weight(target),
                           Weight(source)))
        continue;
      if (!differ.empty()) differ += ", ";
      differ += "(" + FS.FDBContent->GetItem(sourceField)->FieldName + "-" +
                FT.FDBContent->GetItem(targetField)->FieldName + ")";
    }
    if (!differ.empty()) {
      FTarget.DBNavigator()->SetBookmark(i, true);
      FSource.DBNavigator()->SetBookmark(i, true);
      Write(Format("For record %d next data are differ: %s", i, differ));
      ++FDiffering;
    }
    StoreResult(FS, sourcePhysical, FSourceResult, differ.empty());
    StoreResult(FT, targetPhysical, FTargetResult, differ.empty());
    // A repaint costs far more than a record: the progress and the windows catch up a few times a
    // second, and at the last record.
    if (pump.Due() || i == targetList.Count()) {
      Progress.SetCurrentItem(i);
      Application->ProcessMessages();
      if (Progress.IsCancelled()) return TRunEnd::Cancelled;
    }
  }
  return TRunEnd::Complete;
}

void TContentRun::Run() {
  FTarget.DBNavigator()->SetAllBookmarks(false);
  FSource.DBNavigator()->SetAllBookmarks(false);
  std::unique_ptr<TFormShowProcess> progress(CreateForm<TFormShowProcess>(&FTarget));
  progress->SetCaption("Compare data");
  progress->SetTotalItems(FTarget.ENumerator()->Count());
  progress->Show();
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
    CloseLog();
    LogStampSummary(logName,
                    FDiffering > 0
                        ? Format("******************************        %d errors were detected!         "
                                 "*********************************",
                                 FDiffering)
                        : AnsiString(" "));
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
  if (dialog->ShowModal() != mrOk) return;
  TContentRun run(Target, Source, *dialog);
  run.Run();
}
