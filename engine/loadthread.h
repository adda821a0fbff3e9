#pragma once
// The background loader: scans the main table's data files that the open left unscanned, one file at
// a time, while the document window is already in use. The thread reads through its own handle and
// record content; the engine's address lists, index and load state change only in its synchronized
// steps on the main thread, so the main thread and search threads may read the records already
// reported meanwhile.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/indexmanager.h"
#include "platform/rtl/threads.h"
#include "platform/rtl/types.h"

class TDBManager;
class TFullEntryContent;
class TLongListar;

// End codes of a data file.
inline constexpr int32_t LoadScanned = 0, LoadNoFile = -6, LoadTerminated = -5, LoadDamaged = -3,
                         LoadNoOpen = -2, LoadNoMemory = -1;

class TLoadThread : public TThread {
 public:
  // Starts at once and frees itself when it ends. FileLoaded: the last data file scanned while
  // opening; IsSync: the opener waits, nothing is asked and no count change is reported.
  TLoadThread(TDBManager* Manager, int32_t FileLoaded, int32_t TableIndex, bool IsSync);
  ~TLoadThread() override;

 protected:
  void Execute() override;

 private:
  // Terminated, or the engine is being freed.
  bool Stopped() const;
  void PrepareLoading();
  void AddAddresses();
  void AskRepair();
  void AddRecoverItem();
  void EndLoading();
  int32_t LoadDataFile(int32_t n);

  TDBManager* FManager;
  AnsiString FDir, FName;
  std::unique_ptr<TFullEntryContent> FEntry;
  int32_t FStartNo = 0, FFinalNo = 0;
  int32_t FICode = 0;
  int32_t FNFileLoaded;
  std::unique_ptr<TLongListar> FLAddr;
  bool FHasIndex = false;
  // The index values of the file just scanned, added with its addresses.
  std::vector<TIndexManager::TNotedValues> FNoted;
  AnsiString FFN;
  int32_t FN1 = 0;
  bool FDialogYes = false;
  int32_t FRecoverFileIndex = 0, FRecoverPosition = 0, FRecoverRecordNumber = 0, FRecoverResult = 0;
  int32_t FTableIndex;
  bool FIsSync;
};
