#include "engine/unflushedfiles.h"

#include "platform/rtl/filehandles.h"

TUnflushedFiles::~TUnflushedFiles() {
  CloseAll();
}

void TUnflushedFiles::Take(TUnflushedFiles& Other) {
  FHandles.insert(FHandles.end(), Other.FHandles.begin(), Other.FHandles.end());
  Other.FHandles.clear();
}

bool TUnflushedFiles::Flush() {
  if (FFailed) return false;
  if (FHandles.empty()) return true;
  FFailed = !FileFlushAll(FHandles);
  CloseAll();
  return !FFailed;
}

void TUnflushedFiles::CloseAll() {
  for (const int handle : FHandles) FileClose(handle);
  FHandles.clear();
}
