// The record loop of the SD import and the command itself.

#include <algorithm>
#include <thread>

#include "core/programoptions.h"
#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/editedmolecule.h"
#include "engine/dbmanager.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "transfer/inchikeypool.h"
#include "transfer/ui/importahead.h"
#include "transfer/ui/importcommands.h"
#include "transfer/ui/importrun.h"
#include "transfer/ui/sdrecordreader.h"

TImportAheadOptions& ImportAheadOptions() {
  // The options are made on the first call and then shared by reference, so a change made through
  // this function holds for the later imports of the process.
  static TImportAheadOptions options = [] {
    // The count may be 0 when the system does not tell it, which is handled like one core: both
    // numbers are 0 and records are read in turn. With 8 cores the first number is 2 and the
    // second 6.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // A structure's keys take several times the work of its codes and screens.
    return TImportAheadOptions{cores > 1 ? std::clamp(cores / 4, 1, 4) : 0,
                               cores > 1 ? std::clamp(cores * 3 / 4, 1, 16) : 0, InChIKeyWorkerProgram()};
  }();
  return options;
}

void TImportRun::RunSD() {
  if (QuickTemporaryImport) {
    FAux->SetDummyScreens(true);
    FManager->FTemporaryDatabase = true;
    if (FChild.SpeedConvertTemporary) FChild.SpeedConvertTemporary->SetVisible(true);
  }
  if (ImportAheadOptions().Threads > 0)
    RunSDAhead();
  else
    RunSDInTurn();
}

bool TImportRun::StoreSDRecord(TSDRecord& R) {
  // The record lends its text to the members that StoreRecord and CopyRecord work on, and the
  // swaps after the try block hand it back. No return may come between the two pairs, or the
  // record would go on with the wrong buffers.
  std::swap(FSource, R.Source);
  std::swap(FLines, R.Lines);
  FErrorFields = R.ErrorFields;
  FRecord = R.Number;
  FKeysMade = R.KeysMade;
  bool check = R.BadText.empty();
  try {
    if (check) {
      StoreRecord();
    } else {
      Log(R.BadText);
      ++FBad;
      CopyRecord(FBadFile, FBadOpened, FBadName);
    }
  } catch (const std::exception& e) {
    // An exception costs only this record: it is logged, counted as bad and copied to the bad
    // file, and the loop goes on. The result is still true then, since it tells only that the
    // reader found no bad text.
    Log(CannotLoadText("number=" + IntToStr(FRecord), AnsiString(e.what())));
    ++FBad;
    CopyRecord(FBadFile, FBadOpened, FBadName);
  }
  std::swap(FSource, R.Source);
  std::swap(FLines, R.Lines);
  return check;
}

void TImportRun::RunSDInTurn() {
  TSDRecordReader reader(FIn, *FSourceFields, FManager->FAllList, FLines != nullptr);
  const std::unique_ptr<TSDRecord> r = reader.NewRecord();
  while (!FStop && reader.More()) {
    // One record object serves the whole loop, so before the read it still carries the number of
    // the record before.
    FRecord = r->Number + 1;
    ShowProgress();
    reader.Read(*r, FRecord, FAux.get());
    if (StoreSDRecord(*r)) CancelCheck();
    if (r->EndsFile) break;
  }
}

void TImportRun::RunSDAhead() {
  const TImportAheadOptions& options = ImportAheadOptions();
  // The keys a key worker makes are those the writer stores for a structure of the current form.
  const TSingleEntry* stored = FManager->FOneEntry ? FManager->FOneEntry->EntryContent(0) : nullptr;
  // Without an entry 0, or when it is written in one of the old forms 1 to 3, no key workers are
  // started.
  const bool currentForm = stored && (stored->FOldVersionWrite < 1 || stored->FOldVersionWrite > 3);
  std::unique_ptr<TInChIKeyPool> pool;
  if (options.KeyWorkers > 0 && currentForm) {
    try {
      pool = std::make_unique<TInChIKeyPool>(options.KeyWorkerProgram, options.KeyWorkers);
    } catch (const EInChIKeyWorkerError& e) {
      // A pool that cannot start is only noted in the story; the import goes on with a null pool.
      StoryAdd(&FChild, e.Message());
    }
  }
  TSDRecordReader reader(FIn, *FSourceFields, FManager->FAllList, FLines != nullptr);
  TImportAhead::TStages stages = SDReadAheadStages(reader, QuickTemporaryImport);
  stages.PoolFailed = [this](const AnsiString& text) { StoryAdd(&FChild, text); };
  stages.Waiting = [] {
    if (Application) Application->ProcessMessages();
  };
  // The reader is declared before this object and is therefore destroyed after it.
  TImportAhead ahead(std::move(stages), options.Threads, std::move(pool));
  while (!FStop) {
    TSDRecord* r = ahead.Next();
    if (!r) break;
    FRecord = r->Number;
    ShowProgress();
    const bool check = StoreSDRecord(*r);
    // The flag is copied before Done() gives the record back, because r is not to be touched after
    // that.
    const bool last = r->EndsFile;
    ahead.Done();
    if (check) CancelCheck();
    if (last) break;
  }
}

bool ImportSDF(TMDIChild& Child, const AnsiString& FN, bool displayDialog) {
  return TImportRun::Execute(Child, FN, TImportFormat::SD, displayDialog);
}
