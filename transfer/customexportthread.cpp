/*
 * Passes records to a format plug-in one by one, after converting each to the plug-in's own field
 * layout. Transfer loads the library, builds the plug-in record and the inverse field matching
 * once, and leaves the loop to WriteRecords. FEntry and the plug-in record are reused for every
 * record. Once preparation has begun, FinalizeDataTransfer is called if the library has it,
 * whether the loop ended normally, by refusal or by exception.
 */
#include "transfer/customexportthread.h"

#include "platform/rtl/streams.h"
#include "plugins/probing.h"
#include "records/fullentrycontent.h"
#include "schema/dbcontent.h"

TCustomExportThread::TCustomExportThread(const AnsiString& AFileName, const AnsiString& ADLLName,
                                         TDBManager* AManager, const TInt32List* AListEntries,
                                         TDataMoveWindow* AFormMove, const TInt32List& AFieldMatch)
    : TExportThread(AFileName, AManager, AListEntries, AFormMove), FDLLName(ADLLName) {
  for (int32_t k = 0; k < AFieldMatch.Count(); ++k) FFieldMatch.Add(AFieldMatch.getAsLongint(k));
}

TCustomExportThread::~TCustomExportThread() = default;

void TCustomExportThread::Transfer() {
  FTotalNumber = FListEntries ? FListEntries->Count() : GetPhysicalCount();
  const std::unique_ptr<TInt32List> inverse = InverseMatch(FFieldMatch, FEntry->Count());
  HLibrary = std::make_unique<TFormatPluginLibrary>(FDLLName);
  TFormatPluginLibrary& library = *HLibrary;
  if (!library.Loaded()) {
    FErrCode = -2;
    return;
  }
  // The plug-in closes its file only when its transfer exports were looked up.
  bool prepared = false;
  try {
    // Declared before the record so that it is destroyed after it: the record is built on this
    // list's raw pointer.
    std::unique_ptr<TFullDBContent> fields;
    std::unique_ptr<TFullEntryContent> record;
    if (library.HasFieldExports()) {
      fields = PluginFieldList(library, FFileName, false, nullptr);
      record = std::make_unique<TFullEntryContent>(fields.get(), FManagerBase->FAllList, 0, 0);
    }
    if (record && !Terminated()) {
      // Set before PrepareFile is called, so a refusal there is still followed by
      // FinalizeDataTransfer.
      prepared = true;
      if (!library.PrepareFile || !library.WriteToFile || !library.FinalizeDataTransfer)
        FErrCode = -2;
      else if (!WriteRecords(library, *record, *inverse))
        FErrCode = -1;
    }
  } catch (...) {
    FErrCode = -1;
  }
  // Whatever happened, the plug-in may close its file.
  if (prepared && library.FinalizeDataTransfer && !library.FinalizeDataTransfer()) FErrCode = -1;
}

bool TCustomExportThread::WriteRecords(TFormatPluginLibrary& Library, TFullEntryContent& Record,
                                       const TInt32List& Inverse) {
  int32_t count = 0;
  if (!Library.PrepareFile(FFileName.c_str(), 0, &count)) return false;
  TMemoryStream stream;
  for (int32_t i = 1; i <= FTotalNumber; ++i) {
    const int32_t number = FListEntries ? FListEntries->getAsLongint(i - 1) : i;
    // A cancel by the user ends the export without an error.
    if (Terminated()) return true;
    if (!ReadRecord(*FEntry, number)) return false;
    // Every field is blanked first, since a field with no match receives nothing from the copy and
    // would keep the previous record's value.
    for (int32_t k = 0; k < Record.Count(); ++k)
      Record.GetEntryContent(static_cast<uint32_t>(k))->EntryZero(false, "");
    Record.CopyContent(FEntry.get(), &Inverse, nullptr);
    // The blocks go however the plug-in's call ends.
    TOwnedGlobalBlock structure, data;
    RecordToBlocks(Record, stream, *structure.Address(), *data.Address());
    const bool goOn = Library.WriteToFile(structure.Address(), data.Address());
    // Counts the record even when the plug-in has just refused it.
    FIndex = i;
    if (!goOn) return false;
    if (FIndex % 10 == 0 && !Terminated()) ShowProgress();
  }
  return true;
}
