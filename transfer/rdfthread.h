#pragma once
// RD file export in the background: a file header, then per record the structure as an embedded
// molfile and one datum per chosen field, further chemical-structure fields as embedded molfiles.
// An existing target is replaced only once the new file is complete.

#include <cstdint>
#include <memory>

#include "platform/rtl/types.h"
#include "transfer/exportthread.h"

class TInt32List;

class TRDFThread : public TExportThread {
 public:
  // Created suspended (Start starts it). APhysicalNo: the physical record numbers to export (nil:
  // the whole database in physical order); AListExported: one cell per field, non-zero = exported,
  // cell 0 the structure (copied). ASCommentNo: the comment field of the command (not written);
  // ASIndexNo: the ID field, used when > 0.
  TRDFThread(const AnsiString& ARDFFileName, TDBManager* AManager, const TInt32List* APhysicalNo,
             const TInt32List& AListExported, int32_t ASCommentNo, int32_t ASIndexNo,
             TDataMoveWindow* AFormMove);
  ~TRDFThread() override;

 protected:
  void Transfer() override;

 private:
  // The name of field Index, read from the engine's field list on the main thread.
  AnsiString GetFieldName(int32_t Index);

  std::unique_ptr<TInt32List> FListFieldExported;
  int32_t FSCommentNo;
  int32_t FSIndexNo;
  AnsiString FTemporaryString;
};
