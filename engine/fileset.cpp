// Whether an open database may be written: every file its definition names is there and reads as
// the definition says, and no other program or window writes it. Otherwise the open goes on
// read-only and the user is told why before anything could be written.
#include "core/story.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr char InUseText[] =
    "The database %s is in use by another program or window. It is opened read-only: nothing can be "
    "changed in it until the other one closes it.";
constexpr char InUseReplaceText[] =
    "The database %s is in use by another program or window and cannot be replaced now.";
constexpr char DamagedText[] =
    "The database %s is opened read-only: nothing is written into it until its files are whole "
    "again.";

AnsiString LockFileName(const AnsiString& Dir, const AnsiString& Name) {
  return Dir + "." + Name + ".lock";
}

}  // namespace

bool DatabaseInUse(const AnsiString& Base) {
  TFileLock probe;
  if (probe.Take(LockFileName(ExtractFilePath(Base), ExtractFileName(Base))) != TFileLock::TResult::Busy)
    return false;
  MessageDlg(Format(InUseReplaceText, Base), mtError, {mbOK}, 0);
  return true;
}

void TDBManager::TakeWriterLock() {
  const TFileLock::TResult taken = FWriterLock.Take(LockFileName(FDir, FName));
  if (taken == TFileLock::TResult::Taken) return;
  OpenReadOnlyFor(taken == TFileLock::TResult::Busy
                      ? Format(InUseText, BaseName())
                      : "The lock file " + LockFileName(FDir, FName) + " cannot be made. " +
                            Format(DamagedText, BaseName()));
}

void TDBManager::CheckFileSet() {
  // A sub-table whose data files are there needs its definition.
  for (int32_t t = 1; t < MaxTables; ++t) {
    const AnsiString definition = TableFileName(BaseName(), t, "dbp");
    if (!FFileList[t] && !FileExists(definition) && FileExists(DataFileName(t, 0)))
      FDamagedFiles.emplace_back(definition, "is missing");
  }
  // The main table's first data file is there wherever a later one or a sub-table's is.
  if (!FileExists(DataFileName(0, 0))) {
    bool expected = FileExists(DataFileName(0, 1));
    for (int32_t t = 1; t < MaxTables; ++t) expected = expected || FileExists(DataFileName(t, 0));
    if (expected) FDamagedFiles.emplace_back(DataFileName(0, 0), "is missing");
  }
  if (FDamagedFiles.empty()) return;
  AnsiString text;
  for (const auto& [file, what] : FDamagedFiles) text += "The file " + file + " " + what + ".\r\n";
  OpenReadOnlyFor(text + Format(DamagedText, BaseName()));
}

void TDBManager::OpenReadOnlyFor(const AnsiString& Reason) {
  FIsReadOnly = true;
  // A read-only open takes no lock and so never keeps a writer out.
  FWriterLock.Release();
  if (!FReadOnlyReason.empty()) return;
  FReadOnlyReason = Reason;
  StoryAdd(FOwner, Reason);
  MessageDlg(Reason, mtWarning, {mbOK}, 0);
}
