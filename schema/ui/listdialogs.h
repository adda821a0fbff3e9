#pragma once
// Hands the list model its dialogs: "Create new list", "Illegal list", the list editors, the
// database references and "Tools for lists". The program's start-up and the test programs that
// show them call it once.

#include <cstdint>

#include "platform/rtl/types.h"

class TListMain;

void RegisterListDialogs();

// The editor of the list's type with ItemID chosen; after OK with a change the list takes the
// edited content and is written to its file. True after OK, with the chosen ID.
bool SelectListValue(TListMain& list, TObject* owner, int32_t& itemID);
