// Records by the value of the database's identifier field, for the window's automation object:
// moving to one, reading one, and changing one through the engine.
#include "docwindow/mainservices.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/enumerator.h"
#include "engine/idrecords.h"
#include "forms/ui/navigator.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/strtable.h"

namespace {

// Codes of the calls by identifier, beside the engine's own.
constexpr int32_t idEditRefused = -7;   // the shown record's edit cannot be saved
constexpr int32_t idReadOnly = -14;     // the database cannot be changed
constexpr int32_t idOutsideList = -15;  // the record exists but the window does not list it

}  // namespace

int32_t TMDIChild::FindIDField(const Variant& IDData) {
  if (!SaveModifications()) return idEditRefused;
  int32_t result = FindWithID(*DBManager, IDData);
  if (result <= 0) return result;
  const int32_t logical = FEnumerator->PhysicalToLogical(result, nullptr);
  if (logical < 1)
    result = idOutsideList;
  else
    Navigator->Clickulator(logical);
  if (TMainWindowServices* main = MainWindowServices())
    main->PostMessage(WM_SHOWDOCUMENT, 0, static_cast<intptr_t>(Handle()));
  return result;
}

int32_t TMDIChild::ReadEntryByID(const Variant& IDData) {
  const int32_t physical = FindWithID(*DBManager, IDData);
  if (physical > 0) DBManager->ReadEntry(physical);
  return physical;
}

int32_t TMDIChild::AppendRecordByID(const Variant& IDData, const AnsiString& Data, bool CaseSensitive,
                                    bool AppendUnique, bool AddID) {
  if (DBManager->FTemporaryDatabase) throw EInOutError(GetResString(sTemporaryDatabase));
  // Any client in the process may call: the edit password guards these changes as it guards the
  // user's.
  if (DBManager->FIsReadOnly || !DBManager->EditAccess()) return idReadOnly;
  if (!SaveModifications()) return idEditRefused;
  return AppendRecordID(*DBManager, IDData, Data, AddID, AppendUnique, CaseSensitive);
}

int32_t TMDIChild::OverrideDataByID(const Variant& IDData, const Variant& Data, bool IsNonEmptyOverride,
                                    bool IsAppend, int32_t FieldNumber) {
  if (DBManager->FIsReadOnly || !DBManager->EditAccess()) return idReadOnly;
  if (!SaveModifications()) return idEditRefused;
  return OverrideWithID(*DBManager, IDData, Data, FieldNumber, IsAppend, IsNonEmptyOverride);
}
