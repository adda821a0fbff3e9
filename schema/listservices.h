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

struct TListDialogServices {
  // "Create new list" offering the types: the list made there (already in the directory), or null.
  std::function<TListMain*(TListMaintain& directory, TObject* owner, TListSet types)> CreateNewList;
  // "Illegal list" for a field of the type whose list is missing: the list chosen, or null.
  std::function<TListMain*(TListMaintain& directory, TObject* owner, const AnsiString& fieldName,
                           int32_t fieldType)>
      SelectMissingList;
  // The editor of the list's type, ItemID chosen; true after OK with the chosen ID.
  std::function<bool(TListMain& list, TObject* owner, int32_t& itemID)> SelectValue;
};

void RegisterListDialogServices(TListDialogServices services);
const TListDialogServices& ListDialogServices();
