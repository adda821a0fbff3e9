// Whether an open database may be written: every file its definition names is there and reads as
// the definition says, and no other program or window writes it. Otherwise the open goes on
// read-only and the user is told why before anything could be written.
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>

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

AnsiString LockFileName(const AnsiString& Base) {
  return ExtractFilePath(Base) + "." + ExtractFileName(Base) + ".lock";
}

// The locks this program holds, by lock file: the engines of one program that open a database by
// one name share its lock (the program shows one window per database name); another name of the
// same files (a linked folder) reaches the lock as another program does.
std::shared_ptr<TFileLock> HeldLock(const AnsiString& FileName, TFileLock::TResult& Result) {
  static std::mutex guard;
  // A forked child inherits the map but is another program.
  static std::map<AnsiString, std::pair<pid_t, std::weak_ptr<TFileLock>>> held;
  const std::lock_guard<std::mutex> lock(guard);
  const AnsiString key = ExpandFileName(FileName);
  if (auto shared = held[key].second.lock(); shared && held[key].first == ::getpid()) {
    Result = TFileLock::TResult::Taken;
    return shared;
  }
  auto made = std::make_shared<TFileLock>();
  Result = made->Take(FileName);
  if (Result != TFileLock::TResult::Taken) return nullptr;
  held[key] = {::getpid(), made};
  return made;
}

}  // namespace

TReplacingLock::TReplacingLock(const AnsiString& Base) {
  TFileLock::TResult taken;
  FLock = HeldLock(LockFileName(Base), taken);
  FInUse = taken == TFileLock::TResult::Busy;
  if (FInUse) MessageDlg(Format(InUseReplaceText, Base), mtError, {mbOK}, 0);
}

TFileLock::TResult TDBManager::LockForWriting() {
  if (FWriterLock) return TFileLock::TResult::Taken;
  TFileLock::TResult taken;
  FWriterLock = HeldLock(LockFileName(BaseName()), taken);
  return taken;
}

void TDBManager::TakeWriterLock() {
  const TFileLock::TResult taken = LockForWriting();
  if (taken == TFileLock::TResult::Taken) return;
  OpenReadOnlyFor(taken == TFileLock::TResult::Busy
                      ? Format(InUseText, BaseName())
                      : "The lock file " + LockFileName(BaseName()) + " cannot be made. " +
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

void TDBManager::RefuseWritingFor(const AnsiString& File, const AnsiString& What) {
  FDamagedFiles.emplace_back(File, What);
  OpenReadOnlyFor("The file " + File + " " + What + ".\r\n" + Format(DamagedText, BaseName()));
}

void TDBManager::OpenReadOnlyFor(const AnsiString& Reason) {
  FIsReadOnly = true;
  // A read-only open takes no lock and so never keeps a writer out.
  FWriterLock.reset();
  if (!FReadOnlyReason.empty()) return;
  FReadOnlyReason = Reason;
  StoryAdd(FOwner, Reason);
  MessageDlg(Reason, mtWarning, {mbOK}, 0);
}

void TDBManager::DeleteLockFile() {
  if (!FWriterLock) return;
  DeleteFile(LockFileName(BaseName()));
}
