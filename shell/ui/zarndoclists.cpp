// The document object's members on the value lists behind the database's list fields.
#include "core/undef.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/listmain.h"
#include "schema/listmaintain.h"
#include "shell/ui/zarndocobject.h"

// Finds a value list in one of two ways: by field index through FieldList, which takes the first
// unit pointer of that field's value in the engine's record buffer, or by list name through the
// engine's FAllList. Either way may end in null, which the members answer with an empty text, 0 or
// undefined values; Get_ListItemName hands it on to the static GetIDName. GetListItemID goes
// beyond lookup, as it can give a simple list a new name.
TListMain* TZarnDocObject::FieldList(int32_t Index) const {
  const TDBManager* engine = Engine();
  if (!engine || Index < 0 || Index >= engine->FOneEntry->Count()) return nullptr;
  const TSingleEntry* value = engine->FOneEntry->EntryContent(static_cast<uint32_t>(Index));
  return value ? value->FUnitPointer[0] : nullptr;
}

AnsiString TZarnDocObject::Get_ListName(int32_t ListIndex) {
  const TListMain* list = FieldList(ListIndex);
  return list ? list->FileName() : AnsiString();
}

int32_t TZarnDocObject::Get_ListItemCount(const AnsiString& ListItemIndex) {
  const TListMain* list =
      Engine() && Engine()->FAllList ? Engine()->FAllList->GetListFromName(ListItemIndex) : nullptr;
  return list ? list->NumberItems() : 0;
}

void TZarnDocObject::GetListItemInfo(const AnsiString& ListName, int32_t ItemIndex, int32_t& ListType,
                                     int32_t& ItemID, int32_t& ParentID, float& ACoeff, float& BCoeff,
                                     AnsiString& ItemName) {
  // Set before the lookup, so that an unknown list or an item out of range leaves defined values
  // and type 0.
  ListType = 0;
  ItemID = UndefInteger;
  ParentID = UndefInteger;
  ACoeff = UndefReal;
  BCoeff = UndefReal;
  ItemName.clear();
  const TListMain* list =
      Engine() && Engine()->FAllList ? Engine()->FAllList->GetListFromName(ListName) : nullptr;
  if (!list || ItemIndex < 1 || ItemIndex > list->NumberItems()) return;
  ItemName = list->GetContentName(ItemIndex);
  // Names are asked for from 1 but IDs from 0: item 3 has name 3 and ID 2.
  ItemID = list->GetContentID(ItemIndex - 1);
  switch (list->ListType()) {
    case ltSimple:
      ListType = 1;
      break;
    case ltParent:
      ListType = 2;
      ParentID = list->GetParentID(ItemID);
      break;
    case ltEnumerated:
      ListType = 3;
      list->GetABValue(ItemID, ACoeff, BCoeff);
      break;
    case ltAny:
      ListType = 4;
      break;
    default:
      break;
  }
}

AnsiString TZarnDocObject::Get_ListItemName(int32_t ItemIndex, int32_t IDListItem) {
  return TListMain::GetIDName(FieldList(ItemIndex), IDListItem);
}

int32_t TZarnDocObject::GetListItemID(int32_t ListItemIndex, const AnsiString& ListItemName) {
  TListMain* list = FieldList(ListItemIndex);
  if (!list) return UndefInteger;
  const int32_t id = list->GetNameID(ListItemName);
  // Only an ID above 0 counts as found.
  if (id > 0) return id;
  return list->ListType() == ltSimple ? list->SetName(ListItemName, UndefReal, UndefReal, true)
                                      : UndefInteger;
}
