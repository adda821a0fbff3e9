/*
 * Takes a new record into the set first, then raises the navigator's count and the scroll range,
 * and only then goes to it, so its position already exists.
 */
#include "transfer/ui/listappend.h"

#include <algorithm>

#include "docwindow/ui/mdichild.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/gui/scrollbar.h"

void ListAppended(TMDIChild& Child, int32_t Physical) {
  Child.ENumerator()->AppendEntry(Physical);
  const int32_t count = Child.DBNavigator()->RecordCount() + 1;
  Child.DBNavigator()->SetRecordCount(count);
  Child.ScrollBase->SetMax(std::max(count, 1));
  Child.ScrollBase->SetVisible(count >= 2);
  if (Child.RecordChanged(count)) Child.DBNavigator()->SetCurrentRecord(count);
  Child.UpdateCaption(count);
}
