#pragma once
// The export of a database's records through a format plug-in, in the background: each record is
// copied into the plug-in's record layout through the field matching and handed to the plug-in's
// WriteToFile as a structure block and a data block. The thread loads the plug-in's library itself.

#include <cstdint>
#include <memory>

#include "core/int32list.h"
#include "transfer/exportthread.h"
#include "transfer/formatplugins.h"

class TCustomExportThread : public TExportThread {
 public:
  // AFieldMatch: for each field of the plug-in record, the database field matched to it or -1
  // (copied). ErrCode ends 0 (also when the user cancelled), -1 when the plug-in refused PrepareFile,
  // WriteToFile or FinalizeDataTransfer or a record could not be read, -2 when the library did not
  // load or lacks an export.
  TCustomExportThread(const AnsiString& AFileName, const AnsiString& ADLLName, TDBManager* AManager,
                      const TInt32List* AListEntries, TDataMoveWindow* AFormMove,
                      const TInt32List& AFieldMatch);
  ~TCustomExportThread() override;

  const AnsiString& DLLName() const { return FDLLName; }

 protected:
  void Transfer() override;

 private:
  // The loop over the records; false when it stopped on a refusal or a record not read.
  bool WriteRecords(TFormatPluginLibrary& Library, TFullEntryContent& Record, const TInt32List& Inverse);

  std::unique_ptr<TFormatPluginLibrary> HLibrary;
  AnsiString FDLLName;
  TInt32List FFieldMatch;
};
