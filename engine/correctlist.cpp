/*
 * Carries the correction list from one run to the next: the constructor splits the last line off
 * the loaded list, and the destructor joins it on again. The opened databases stay in memory only.
 */
#include "engine/correctlist.h"

#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"

AnsiString CorrectListFileName() {
  return WritableProgramFileName("DBList.cnv");
}

TCorrectThread::TCorrectThread(const AnsiString& ListFileName) : FListFileName(ListFileName) {
  if (!FileExists(FListFileName)) return;
  try {
    FDataFileList.LoadFromFile(FListFileName);
  } catch (const std::exception&) {
    FDataFileList.Clear();
    return;
  }
  const int32_t count = FDataFileList.Count();
  if (count == 0) return;
  FCurrentFileName = FDataFileList.Strings(count - 1);
  FDataFileList.Delete(count - 1);
  // Runs backwards, so that a deletion shifts only entries already checked.
  for (int32_t i = FDataFileList.Count() - 1; i >= 0; --i)
    if (!FileExists(FDataFileList.Strings(i))) FDataFileList.Delete(i);
}

TCorrectThread::~TCorrectThread() {
  AnsiString text;
  for (int32_t i = 0; i < FDataFileList.Count(); ++i) text += FDataFileList.Strings(i) + "\r\n";
  // Added even when empty: after A and B, a blank third line keeps the next load from taking B as
  // the current file.
  text += FCurrentFileName + "\r\n";
  // An exception leaving a destructor would end the program.
  try {
    AtomicReplace(FListFileName,
                  [&](TStream& S) { S.WriteBuffer(text.data(), static_cast<int64_t>(text.size())); });
  } catch (const std::exception&) {
    // A folder without write access keeps the old list; nothing is reported.
  }
}

void TCorrectThread::SetOpenFileName(const AnsiString& AFileName) {
  for (int32_t i = 0; i < FOpenedList.Count(); ++i)
    if (SameFileName(FOpenedList.Strings(i), AFileName)) return;
  FOpenedList.Add(ExpandFileName(AFileName));
}
