#pragma once
// The dialogs and editors that value lists open. The list model declares them here; the schema's
// window library registers them at start-up (RegisterListDialogs), and test programs register what
// they need. Without a registration the calls answer as a cancelled dialog.

#include <cstdint>
#include <functional>

#include "platform/rtl/types.h"
#include "schema/listtypes.h"

class TListMain;
class TListMaintain;
class TStringList;

struct TListDialogServices {
  // "Create new list" offering the types: the list made there (already in the directory), or null.
  std::function<TListMain*(TListMaintain& directory, TObject* owner, TListSet types)> CreateNewList;
  // "Illegal list" for a field of the type whose list is missing: the list chosen, or null.
  std::function<TListMain*(TListMaintain& directory, TObject* owner, const AnsiString& fieldName,
                           int32_t fieldType)>
      SelectMissingList;
  // The editor of the list's type, ItemID chosen; true after OK with the chosen ID.
  std::function<bool(TListMain& list, TObject* owner, int32_t& itemID)> SelectValue;
  // "Reference to databases" over the items of a reference list (see ExecuteDBReferenceListDialog).
  std::function<bool(TObject* owner, const AnsiString& caption, TStringList& items, int32_t& itemID,
                     bool& isModified)>
      ExecuteDBReferenceListDialog;
  // "Tools for lists" over the directory.
  std::function<void(TListMaintain& directory, TObject* owner)> EditAllLists;
};

void RegisterListDialogServices(TListDialogServices services);
const TListDialogServices& ListDialogServices();
