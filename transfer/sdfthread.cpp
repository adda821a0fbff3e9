#include "transfer/sdfthread.h"

#include "core/int32list.h"
#include "platform/rtl/stringlist.h"

TSDFThread::TSDFThread(const AnsiString& ASDFFileName, const AnsiString& filterFileName,
                       const AnsiString& AStereoFieldname, TDBManager* AManager, const TInt32List* APhysicalNo,
                       const TInt32List& AListExported, int32_t ASCommentNo, int32_t ASIndexNo,
                       int32_t ASChiralNo, TDataMoveWindow* AFormMove, bool MEnd, bool IsAppend,
                       bool addHydrogens, bool addIDNumber, uint8_t exportFlags, int32_t NRecordsMax)
    : TExportThread(ASDFFileName, AManager, APhysicalNo, AFormMove),
      FListFieldExported(std::make_unique<TInt32List>()),
      FSCommentNo(ASCommentNo),
      FSIndexNo(ASIndexNo),
      FSChiralNo(ASChiralNo),
      FStereoFieldname(AStereoFieldname),
      FMEnd(MEnd),
      FIsAppend(IsAppend),
      fAddhydrogens(addHydrogens),
      fAddID(addIDNumber),
      FNRecordsMax(NRecordsMax < 1 ? 1 : NRecordsMax),
      fExportFlags(exportFlags) {
  (void)filterFileName;
  FListFieldExported->Assign(AListExported);
}

TSDFThread::~TSDFThread() = default;

void TSDFThread::Transfer() {
  FErrCode = 0;
}

AnsiString TSDFThread::GetFieldName(int32_t Index) {
  (void)Index;
  return FTemporaryString;
}
