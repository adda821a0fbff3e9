#include "engine/appendrun.h"

#include "engine/datachange.h"
#include "engine/dbmanager.h"
#include "engine/recordparts.h"
#include "platform/rtl/filehandles.h"

static_assert(std::tuple_size_v<TAppendRun::TEnds> == MaxTables);

const TIntentNote& TAppendRun::Note(const TDBManager& DB, int32_t FileNumber, const TEnds& Ends) {
  FNote.Appends.clear();
  for (int32_t t = 0; t < MaxTables; ++t)
    if (DB.FFileList[t]) FNote.Appends.push_back({t, FileNumber, Ends[static_cast<size_t>(t)]});
  return FNote;
}

bool TAppendRun::Continues(const TDBManager& DB, int32_t FileNumber, const TEnds& Ends) const {
  if (FFileNumber != FileNumber || FEnds != Ends || !DB.FIntentFile || FileNamesChanged() != FNamesChanged)
    return false;
  for (int32_t t = 0; t < MaxTables; ++t)
    if ((DB.FFileList[t] != nullptr) != (FHandles[static_cast<size_t>(t)] >= 0)) return false;
  return true;
}

bool TAppendRun::Start(TDBManager& DB, int32_t FileNumber, const TEnds& Ends) {
  Close();
  if (!BeginChange(DB, Note(DB, FileNumber, Ends))) return false;
  // Taken before the opens: a rename under way while a file is opened counts as after them.
  FNamesChanged = FileNamesChanged();
  bool opened = true;
  for (int32_t t = 0; t < MaxTables && opened; ++t) {
    if (!DB.FFileList[t]) continue;
    int& handle = FHandles[static_cast<size_t>(t)];
    handle = FileOpen(DB.DataFileName(t, FileNumber), fmOpenReadWrite);
    opened = handle >= 0;
  }
  if (!opened) {
    Close();
    if (!EndChange(DB)) LeaveChangeUnfinished(DB);
    return false;
  }
  FFileNumber = FileNumber;
  FEnds = Ends;
  return true;
}

bool TAppendRun::Append(TDBManager& DB, int32_t FileNumber, const TEnds& Ends, TRecordParts& Parts) {
  if (!Continues(DB, FileNumber, Ends)) {
    if (!Start(DB, FileNumber, Ends)) return false;
  } else if (DB.FEditBatch) {
    DB.FEditBatch->Changing();  // as BeginChange tells it of every other change
  }
  TEnds after = Ends;
  bool written = true;
  for (int32_t t = 0; t < MaxTables && written; ++t) {
    if (!DB.FFileList[t]) continue;
    const auto i = static_cast<size_t>(t);
    written = WriteAt(FHandles[i], Ends[i], Parts.Part[i]);
    after[i] += Parts.Part[i].Size();
  }
  const bool noted = written && DB.FIntentFile->Replace(Note(DB, FileNumber, after));
  if (noted) {
    FEnds = after;
    return true;
  }

  // A failed write may have written part of its bytes: every table is cut back.
  bool cut = true;
  for (int32_t t = 0; t < MaxTables; ++t) {
    const int handle = FHandles[static_cast<size_t>(t)];
    if (handle >= 0) cut = FileTruncate(handle, Ends[static_cast<size_t>(t)]) && cut;
  }
  Close();
  if (cut) {
    if (!EndChange(DB)) LeaveChangeUnfinished(DB);
    return false;
  }
  // The note of the ends before the append was replaced in part, maybe: the next open is to cut back.
  if (written) DB.FIntentFile->Write(Note(DB, FileNumber, Ends));
  LeaveChangeUnfinished(DB);
  return false;
}

void TAppendRun::Close() {
  for (int& handle : FHandles) {
    FileClose(handle);
    handle = -1;
  }
  FFileNumber = -1;
}

void EndAppends(TDBManager& DB) {
  if (DB.FAppendRun.Active() || DB.FUnflushed.Pending()) EndChange(DB);
}
