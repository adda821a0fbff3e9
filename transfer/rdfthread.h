#pragma once
// RD file export in the background: a file header, then per record the structure as an embedded
// molfile and one datum per chosen field, further chemical-structure fields as embedded molfiles.
// An existing target is replaced only once the new file is complete.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/types.h"
#include "transfer/exporttarget.h"
#include "transfer/exportthread.h"

class TInt32List;

class TRDFThread : public TExportThread {
 public:
  // Created suspended (Start starts it). APhysicalNo: the physical record numbers to export (nil:
  // the whole database in physical order); AListExported: one cell per field, non-zero = exported,
  // cell 0 the structure (copied). ASCommentNo: the comment field of the command, which an RD
  // file does not carry;
  // ASIndexNo: the ID field, used when > 0.
  TRDFThread(const AnsiString& ARDFFileName, TDBManager* AManager, const TInt32List* APhysicalNo,
             const TInt32List& AListExported, int32_t ASCommentNo, int32_t ASIndexNo,
             TDataMoveWindow* AFormMove);
  ~TRDFThread() override;

 protected:
  void Transfer() override;

 private:
  // Writes one record into Text; false when its structure cannot be written as a molfile.
  bool FormatRecord(int32_t EN, AnsiString& Text);

  std::unique_ptr<TInt32List> FListFieldExported;
  int32_t FSIndexNo;
  // The field names, read once from the engine's field list on the main thread.
  std::vector<AnsiString> FFieldNames;
  TExportTarget FTarget;
};
