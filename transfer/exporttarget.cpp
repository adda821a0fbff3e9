#include "transfer/exporttarget.h"

#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"

TExportTarget::~TExportTarget() {
  Abandon();
}

bool TExportTarget::Open(const AnsiString& FileName, bool IsAppend, int32_t BufferSize) {
  Abandon();
  TIOCheckScope noRaise(false);
  IOResult();
  FTarget = FileName;
  FTempName.clear();
  FFailed = false;
  const bool exists = FileExists(FileName);
  if (exists && !IsAppend) {
    FTempName = CreateTempFile(ExtractFilePath(FileName), "." + ExtractFileName(FileName) + ".", ".tmp");
    if (FTempName.empty()) return false;
  }
  AssignFile(FFile, FTempName.empty() ? FileName : FTempName);
  SetTextBuf(FFile, BufferSize);
  if (exists && IsAppend)
    Append(FFile);
  else
    Rewrite(FFile);
  FOpen = IOResult() == 0;
  if (!FOpen && !FTempName.empty()) DeleteFile(FTempName);
  return FOpen;
}

bool TExportTarget::WritesOk() {
  if (!FFailed && InOutRes() != 0) FFailed = true;
  return !FFailed;
}

bool TExportTarget::Complete() {
  if (!FOpen) return false;
  TIOCheckScope noRaise(false);
  bool ok = WritesOk();
  CloseFile(FFile);
  ok = IOResult() == 0 && ok;
  FOpen = false;
  if (FTempName.empty()) return ok;
  if (ok) {
    const int handle = FileOpen(FTempName, fmOpenRead);
    ok = handle >= 0 && FileFlush(handle);
    if (handle >= 0) FileClose(handle);
  }
  ok = ok && ReplaceFileWith(FTempName, FTarget);
  if (!ok) DeleteFile(FTempName);
  FTempName.clear();
  return ok;
}

void TExportTarget::Abandon() {
  if (!FOpen) return;
  TIOCheckScope noRaise(false);
  CloseFile(FFile);
  IOResult();
  FOpen = false;
  if (!FTempName.empty()) DeleteFile(FTempName);
  FTempName.clear();
}
