// The edit and export rights of a database: granted without asking when no password of the kind is
// set, else asked for once; a right given once stays for the engine's life and, for this run, for
// every engine of the same database.
#include <mutex>
#include <set>
#include <utility>

#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/enginewindows.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

// The databases (by canonical definition path) whose rights were given in this run.
std::mutex gGrantedLock;
std::set<std::pair<AnsiString, TPasswordKind>>& Granted() {
  static std::set<std::pair<AnsiString, TPasswordKind>> granted;
  return granted;
}

}  // namespace

bool TDBManager::HasPassword(TPasswordKind Kind) const {
  return !PasswordEmpty(StoredPassword(Kind));
}

void TDBManager::SetPassword(TPasswordKind Kind, const AnsiString& Text) {
  StoredPassword(Kind) = StorePassword(Text, Kind, FCreateDate);
}

bool TDBManager::CheckPassword(TPasswordKind Kind, const AnsiString& Text) const {
  return ::CheckPassword(StoredPassword(Kind), Text, Kind, FCreateDate);
}

const TPasswordStore& TDBManager::StoredPassword(TPasswordKind Kind) const {
  return Kind == TPasswordKind::Open   ? PasswordOpen
         : Kind == TPasswordKind::Edit ? PasswordEdit
                                       : PasswordImport;
}

TPasswordStore& TDBManager::StoredPassword(TPasswordKind Kind) {
  return Kind == TPasswordKind::Open   ? PasswordOpen
         : Kind == TPasswordKind::Edit ? PasswordEdit
                                       : PasswordImport;
}

bool TDBManager::EditAccess() {
  return AskAccess(TPasswordKind::Edit, FEditAccess);
}

bool TDBManager::ExportAccess() {
  return AskAccess(TPasswordKind::Export, FExportAccess);
}

bool TDBManager::AskAccess(TPasswordKind Kind, bool& Right) {
  if (Right) return true;
  if (!HasPassword(Kind)) return Right = true;
  const std::pair<AnsiString, TPasswordKind> key{ExpandFileName(BaseName()), Kind};
  {
    std::lock_guard<std::mutex> lock(gGrantedLock);
    if (Granted().count(key) > 0) return Right = true;
  }
  // Without a face to ask (a call driven by automation) the right is refused.
  if (MessageBoxesSilenced()) return false;
  const bool edit = Kind == TPasswordKind::Edit;
  const AnsiString operation = GetResString(edit ? sOperationEdit : sOperationExport);
  AnsiString typed;
  const bool answered =
      AskEnginePassword(Format(GetResString(sRestrictedAccess), FName, operation, operation), typed);
  Right = answered && CheckPassword(Kind, typed);
  if (Right) {
    std::lock_guard<std::mutex> lock(gGrantedLock);
    Granted().insert(key);
  } else if (answered || edit) {
    MessageDlg(Format(GetResString(sIncorrectPassword), operation, ""), mtError, {mbOK}, 0);
  }
  return Right;
}
