#pragma once
// The copy of a database's records into a new database whose definition the engine has written
// (TDBManager::CopyToNewBase): the numbered data files of every table the database uses are
// filled record after record, in the current layout (blocks copied as they are stored) or in the
// layout of an older program (records decoded and written again with the structure codes of that
// program). A copy may be split into part databases of NRecordsMax records each.
//
// A failure ends the copy with ErrCode -2 and deletes the files of the part being written and the
// definitions of the parts not reached; the parts finished before stay. The source is only read, with the thread's own handles.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/datafiles.h"
#include "platform/rtl/streams.h"
#include "transfer/exportthread.h"

class TEditedMolecule;

class TCopyThread : public TExportThread {
 public:
  // AFileName: the new database's path without extension. NRecordsMax: records a part (below 1:
  // one part).
  TCopyThread(const AnsiString& AFileName, TDBManager* AManager, const TInt32List* AListEntries,
              TDataMoveWindow* AFormMove, int32_t NRecordsMax);
  ~TCopyThread() override;

  // 0 the current layout; 1, 2, 3 those of the older programs. Set before the start.
  int32_t OldVersion() const { return FOldVersion; }
  void SetOldVersion(int32_t Value);

 protected:
  void Transfer() override;

 private:
  // A target data file, written through a buffer.
  class TTarget {
   public:
    ~TTarget();
    bool Create(const AnsiString& Name);
    bool Write(const void* Data, size_t Count);
    bool Close();
    bool IsOpen() const { return FHandle >= 0; }
    int64_t Size() const { return FSize; }

   private:
    bool Flush();
    int FHandle = -1;
    int64_t FSize = 0;
    std::vector<uint8_t> FBuffer;
  };

  bool Copy();
  // Copies physical record EN to the current target files; false when the copy must end.
  bool CopyRecord(int32_t EN);
  bool CopyBlocks(int32_t Entry);
  bool CopyDecoded(int32_t Entry, int32_t EN);
  // Creates data file FDataFileNumber of every needed table of the current part.
  bool CreateTargets();
  bool CloseTargets();
  // The structure codes of the older program for every structure value of the old-layout record.
  void RecalculateCodes();
  // The files of the current part (its definitions and its data files 0..FDataFileNumber) and the
  // definitions of the parts after it, which the copy did not reach.
  void DeletePartFiles();
  AnsiString PartName() const;

  int32_t FOldVersion = 0;
  int32_t FNRecordsMax;
  std::array<TTarget, MaxTables> FTargets;
  int32_t FDataFileNumber = 0;
  int32_t FRecordsInFile = 0;
  int32_t FPart = 1;
  std::array<bool, MaxTables> FTableRead{};
  std::unique_ptr<TFullEntryContent> FOldEntry;
  std::unique_ptr<TEditedMolecule> FMolecule;
  TMemoryStream FStream;
};
