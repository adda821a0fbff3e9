#include "transfer/rdfthread.h"

#include "core/int32list.h"

TRDFThread::TRDFThread(const AnsiString& ARDFFileName, TDBManager* AManager, const TInt32List* APhysicalNo,
                       const TInt32List& AListExported, int32_t ASCommentNo, int32_t ASIndexNo,
                       TDataMoveWindow* AFormMove)
    : TExportThread(ARDFFileName, AManager, APhysicalNo, AFormMove),
      FListFieldExported(std::make_unique<TInt32List>()),
      FSCommentNo(ASCommentNo),
      FSIndexNo(ASIndexNo) {
  FListFieldExported->Assign(AListExported);
}

TRDFThread::~TRDFThread() = default;

void TRDFThread::Transfer() {
  FErrCode = 0;
}

AnsiString TRDFThread::GetFieldName(int32_t Index) {
  (void)Index;
  return FTemporaryString;
}
