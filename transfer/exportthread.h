#pragma once
// The frame of the transfer threads: a worker that walks the records of one open database in the
// background (all records 1..N in physical order, or the physical numbers of a list), reads each
// with its own file handles (or from the index), reports progress and non-fatal errors into a
// "Data copy" window, and can be cancelled from it. Each transfer derives from it and writes only
// its own loop (Transfer).
//
// The window, the engine's field list and its address arrays are touched only on the main thread
// through Synchronize; values cross in the fields written before the call and read after it. The
// thread frees itself once its end handler (OnTerminate, run on the main thread) has run.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/int32list.h"
#include "core/virtarray.h"
#include "engine/dbmanager.h"
#include "platform/rtl/threads.h"
#include "platform/rtl/types.h"
#include "records/fullentrycontent.h"
#include "transfer/datamovewindow.h"

// The text posted for a record that could not be read (with its physical number).
inline constexpr char sRecordNotRead[] = "Record %d could not be read";

class TExportThread : public TThread {
 public:
  // Created suspended, at a priority lower than normal. AFileName (the target, may be empty) is
  // made absolute here, so that the thread does not depend on the current folder; AListEntries
  // (nil: every record) is copied here, so that the caller may change or free it after the start.
  TExportThread(const AnsiString& AFileName, TDBManager* AManager, const TInt32List* AListEntries,
                TDataMoveWindow* AFormMove);
  ~TExportThread() override;

  const AnsiString& FileName() const { return FFileName; }
  // 0 success; -1 a write failed (or the work broke off); -2 the target was not created or opened,
  // or a source record was not read. Each transfer states which it sets.
  int32_t ErrCode() const { return FErrCode; }
  TDataMoveWindow* FormMove() const { return FFormMove; }
  // -1: the database's address cache and index must be rebuilt.
  int32_t baseError() const { return FBaseError; }

 protected:
  // Set-up on the main thread, the transfer's loop, then the folder restored. An exception that
  // escapes the loop ends the work with FErrCode -1 (unless it is already negative), so that the
  // end handler never reports success for a half-written target.
  void Execute() final;
  // The transfer's own loop; set FErrCode before returning.
  virtual void Transfer() = 0;

  // The database's physical record count.
  int32_t GetPhysicalCount() const;
  // Reads physical record EN into EC; false when it could not be read, which is also posted to the
  // window's error list (sRecordNotRead) so that the user sees what is missing.
  bool ReadRecord(TFullEntryContent& EC, int32_t EN);
  // Reports FIndex to the window (waiting while the window asks whether to cancel) and takes back
  // the priority and the cancel request.
  void ShowProgress();
  // Shows a non-fatal error in the window.
  void PostError(const AnsiString& Text);
  // Finds physical record EN: Entry becomes its number within the data file FESStore, whose record
  // offsets of the needed tables are then loaded (on the main thread when another file is needed).
  // False when the record has no place in the data files.
  bool LocateRecord(int32_t EN, int32_t& Entry);
  // The offset of record Entry of data file FESStore in table Table's file; -1 when unknown.
  int64_t RecordOffset(int32_t Table, int32_t Entry) const;
  // The handle of table Table's data file FESStore, opened shared for reading and kept while the
  // records read lie in that file (all tables' handles change together); -1 when it cannot be
  // opened. SourceSize: that file's size.
  int SourceHandle(int32_t Table);
  int64_t SourceSize(int32_t Table) const { return FSourceSizes[Table]; }
  // The stored record of record Entry of data file FESStore in table Table (its length word, then
  // Length bytes of values), read through a read-ahead buffer of the table, since records lie one
  // after another; nil when it cannot be read. Valid until the next read of that table.
  const uint8_t* ReadBlock(int32_t Table, int32_t Entry, int32_t& Length);
  // Physical record EN into EC through the read-ahead buffers of the needed tables, for records taken
  // in their files' order; a record the read-ahead cannot give (one appended since its data file
  // was opened) is read from the files as they are now (ReadRecord). Decode: structures' atoms and
  // bonds are decoded.
  bool ReadRecordAhead(TFullEntryContent& EC, int32_t EN, bool Decode);
  // Closes the handles and frees the read-ahead buffers.
  void CloseSourceFiles();

  AnsiString FInitialDirStore;
  AnsiString FFileName;
  AnsiString FDir, FName;
  AnsiString FErrorName;
  TDBManager* FManagerBase;
  std::unique_ptr<TInt32List> FListEntries;
  std::unique_ptr<TFullEntryContent> FEntry;
  int32_t FIndex = 0;
  int32_t FErrCode = 0;
  int32_t FTotalNumber = 0;
  TDataMoveWindow* FFormMove;
  int32_t FTemporaryInteger = 0, FTemporaryInteger1 = 0;
  // The physical numbers held by the data file whose address arrays are loaded, and its number.
  int32_t FEntryStartRange = 0, FEntryEndRange = -1;
  int32_t FESStore = -1;
  // Per table, the offsets of the records in the loaded data file (1-based).
  std::array<std::unique_ptr<TLongListar>, MaxTables> FileAddresses;
  int32_t FBaseError = 0;
  // The tables whose data files ReadRecord reads; set by each transfer's constructor.
  std::array<bool, MaxTables> FTableDataNeeded{true, false, false, false};
  // Every field the thread needs is in the index: records are filled from it, no data file is read.
  bool FAllIndex = false;

 private:
  void SetUp();
  void DoShowProgress();
  // On the main thread: the addresses of the data file that holds physical record EN.
  void LoadAddresses(int32_t EN);
  bool ReadTables(TFullEntryContent& EC, int32_t EN);
  void RestoreDirectory();
  // The Length + 4 bytes at Offset of table Table's source file, through its read-ahead buffer.
  const uint8_t* ReadAhead(int32_t Table, int64_t Offset, int64_t Length);

  // Per table: the read-ahead bytes, the data file and offset they come from.
  struct TAhead {
    std::vector<uint8_t> Bytes;
    int32_t File = -1;
    int64_t Start = 0;
  };
  std::array<TAhead, MaxTables> FAhead;
  std::array<int, MaxTables> FSources{-1, -1, -1, -1};
  std::array<int64_t, MaxTables> FSourceSizes{};
  int32_t FSourceFile = -1;
};
