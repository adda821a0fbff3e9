// The edit and export rights of a database: granted without asking when no password of the kind is
// set, else asked for once; a right given once stays for the engine's life and, for this run, for
// every engine of the same database.
#include <mutex>
#include <utility>
#include <vector>

#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/enginewindows.h"
#include "engine/grantedrights.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

std::mutex gGrantedLock;
std::vector<std::pair<AnsiString, TPasswordKind>>& Granted() {
  static std::vector<std::pair<AnsiString, TPasswordKind>> granted;
  return granted;
}

}  // namespace

bool GrantedInRun(const AnsiString& BaseName, TPasswordKind Kind) {
  std::lock_guard<std::mutex> lock(gGrantedLock);
  for (const auto& [name, kind] : Granted())
    if (kind == Kind && SameFileName(name, BaseName)) return true;
  return false;
}

void GrantInRun(const AnsiString& BaseName, TPasswordKind Kind) {
  if (GrantedInRun(BaseName, Kind)) return;
  std::lock_guard<std::mutex> lock(gGrantedLock);
  Granted().emplace_back(ExpandFileName(BaseName), Kind);
}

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
  if (GrantedInRun(BaseName(), Kind)) return Right = true;
  // Without a face to ask (a call driven by automation) the right is refused.
  if (MessageBoxesSilenced()) return false;
  const bool edit = Kind == TPasswordKind::Edit;
  const AnsiString operation = GetResString(edit ? sOperationEdit : sOperationExport);
  AnsiString typed;
  const bool answered =
      AskEnginePassword(Format(GetResString(sRestrictedAccess), FName, operation, operation), typed);
  Right = answered && CheckPassword(Kind, typed);
  if (Right) {
    GrantInRun(BaseName(), Kind);
  } else if (answered || edit) {
    MessageDlg(Format(GetResString(sIncorrectPassword), operation, ""), mtError, {mbOK}, 0);
  }
  return Right;
}
