// The document object's members on the window's record set: records by identifier, bookmarks,
// the list and its order, deletions and the searches a client starts. Record data leave only with
// the database's export right; deletions need the update switch on, which asks the edit password.
#include <algorithm>
#include <bit>
#include <memory>
#include <optional>
#include <vector>

#include "core/bytearrays.h"
#include "core/int32list.h"
#include "core/virtarray.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "engine/idrecords.h"
#include "forms/ui/navigator.h"
#include "molecule/drawingservices.h"
#include "platform/gui/scrollbar.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "shell/ui/zarndocobject.h"

namespace {

// The result of an import-like change that cannot start: the window is not in update mode.
constexpr int32_t IMPORT_NOEDITSTATE = 10;
// The window is in update mode, but the engine refused the deletion; DeleteSet then leaves the
// window's list as it was.
constexpr int32_t IMPORT_CANNOTEDIT = 9;

// The window's list was replaced or shortened: the navigator counts the new list (which clears the
// bookmarks), every grid row is read again and the current record is shown unmodified.
void ShowChangedList(TMDIChild& Window) {
  TZOVNavigator& navigator = *Window.DBNavigator();
  // The recount comes first because the last step shows whatever record the navigator holds as
  // current, and that must be taken against the new list.
  navigator.SetRecordCount(Window.ENumerator()->Count());
  Window.ScrollBase->SetVisible(false);
  Window.SetTableRowStart(10000000);
  Window.WriteModified(false);
  Window.RecordChanged(navigator.CurrentRecord());
}

}  // namespace

int32_t TZarnDocObject::OverrideDataID(const Variant& IDData, const Variant& OverrideData,
                                       int32_t FieldNumber, bool IsAppend, bool IsNonEmptyDataOverride) {
  if (!FDataBase) return -4;
  // The two switches go on in the opposite order to the client's: IsNonEmptyDataOverride before
  // IsAppend, with the field number last. All are plain values that convert to one another, so a
  // mix-up here would compile without an error.
  return FDataBase->OverrideDataByID(IDData, OverrideData, IsNonEmptyDataOverride, IsAppend, FieldNumber);
}

int32_t TZarnDocObject::AppendRecordID(const Variant& IDData, const AnsiString& ImportString, bool IsAddID,
                                       bool IsAppendUnique, bool IsCaseSensitive) {
  if (!FDataBase) return -4;
  // The three switches are handed on in reverse order, case sensitivity first and IsAddID last;
  // being all bool, they would be swapped silently by a careless edit.
  return FDataBase->AppendRecordByID(IDData, ImportString, IsCaseSensitive, IsAppendUnique, IsAddID);
}

int32_t TZarnDocObject::FindDataID(const Variant& IDDataFind) {
  return FDataBase ? FDataBase->FindIDField(IDDataFind) : -4;
}

Variant TZarnDocObject::GetDataID(const Variant& IDData, int32_t DataFieldNumber) {
  if (!FDataBase || !Engine()->ExportAccess()) return {};
  // The lookup has to come before the buffer is used: the value is taken from the engine's single
  // record buffer, not from a record of its own. A result of 0 or less gives an empty Variant.
  if (FDataBase->ReadEntryByID(IDData) <= 0) return {};
  TFullEntryContent& record = *Engine()->FOneEntry;
  // Fields count from 0 here, while records count from 1: with 5 fields, 0 to 4 are accepted and 5
  // gives an empty Variant.
  if (DataFieldNumber < 0 || DataFieldNumber >= record.Count()) return {};
  TSingleEntry* value = record.EntryContent(static_cast<uint32_t>(DataFieldNumber));
  return value ? value->VariantData() : Variant();
}

AnsiString TZarnDocObject::GetIDForEntry(int32_t PhysicalEntryN) {
  TDBManager* engine = Engine();
  if (!engine || PhysicalEntryN < 1 || PhysicalEntryN > engine->NTotalPhysical() || !engine->ExportAccess())
    return {};
  return GetID(*engine, PhysicalEntryN);
}

void TZarnDocObject::ShowFragment(const Variant& Data) {
  if (FDataBase) FDataBase->HighlightFragment(Data);
}

Variant TZarnDocObject::Get_StructureSelection() {
  Variant result;
  if (FDataBase && Engine()->ExportAccess()) FDataBase->PrepareStructureSelection(result);
  return result;
}

void TZarnDocObject::Set_StructureSelection(const Variant& Value) {
  if (FDataBase) FDataBase->SelectStructures(Value);
}

void TZarnDocObject::RetrieveAll() {
  // Pending edits are saved before the list is replaced; when that does not succeed, the list
  // stays as it is.
  if (FDataBase && FDataBase->SaveModifications()) FDataBase->ExtractAllData();
}

void TZarnDocObject::reReadSet() {
  if (FDataBase) FDataBase->ReReadSet();
}

bool TZarnDocObject::Get_Bookmark(int32_t BookmarkIndex) {
  if (!FDataBase) return false;
  const TZOVNavigator& navigator = *FDataBase->DBNavigator();
  // The index is a position in the window's list, counted from 1, not a physical record number;
  // anything outside the list reads as not bookmarked.
  return BookmarkIndex >= 1 && BookmarkIndex <= navigator.RecordCount() &&
         navigator.GetBookmark(BookmarkIndex);
}

void TZarnDocObject::Set_Bookmark(int32_t BookmarkIndex, bool Value) {
  if (!FDataBase || BookmarkIndex < 1 || BookmarkIndex > FDataBase->DBNavigator()->RecordCount()) return;
  FDataBase->SetRecordBookmark(BookmarkIndex, Value);
}

void TZarnDocObject::ClearAllBookmarks() {
  if (!FDataBase) return;
  FDataBase->DBNavigator()->SetAllBookmarks(false);
  // The bookmarks were cleared in the navigator alone, so the grid's selection has to be brought
  // into line afterwards.
  FDataBase->SyncGridSelection();
}

void TZarnDocObject::SetBookmarks(const Variant& LogicalEList) {
  if (FDataBase) FDataBase->BookmarksFromVariant(LogicalEList);
}

Variant TZarnDocObject::Get_PhysicalEntryList() {
  Variant result;
  if (FDataBase) FDataBase->PhysicalListToVariant(result);
  return result;
}

void TZarnDocObject::Set_PhysicalEntryList(const Variant& Value) {
  if (FDataBase) FDataBase->PhysicalListFromVariant(Value);
}

Variant TZarnDocObject::Get_RFactorList() {
  Variant result;
  if (FDataBase) FDataBase->RFactorsToVariant(result);
  return result;
}

void TZarnDocObject::Set_RFactorList(const Variant& Value) {
  if (!FDataBase || VarIsEmpty(Value)) return;
  try {
    const std::optional<std::vector<int32_t>> bits = Int32ListFromVariant(Value);
    // One value is needed for each listed record: 3 values for a list of 4 are refused before
    // anything in the window has changed.
    if (!bits || static_cast<int64_t>(bits->size()) != FDataBase->ENumerator()->Count()) return;
    auto store = std::make_unique<TFloatListar>(static_cast<uint32_t>(bits->size()));
    // Each 32-bit integer carries the bit pattern of a float, not a number to convert: 1065353216
    // (0x3F800000) is stored as 1.0. The store counts from 1, the vector from 0.
    for (size_t i = 0; i < bits->size(); ++i)
      store->PutData(static_cast<uint32_t>(i + 1), std::bit_cast<float>((*bits)[i]));
    // The window is touched only from here on, after the conversion and the filling of the store,
    // which may throw. The old column goes before the new values are taken over.
    FDataBase->ClearRFactorColumn();
    FDataBase->TakeRFactors(std::move(store));
    FDataBase->ReReadSet();
    FDataBase->InsertRFactorColumn();
  } catch (const std::exception&) {
    // A client's array that cannot be taken changes nothing more.
  }
}

void TZarnDocObject::RemoveSorting() {
  if (!FDataBase) return;
  FDataBase->ENumerator()->RemoveSorting();
  FDataBase->ReReadSet();
}

int32_t TZarnDocObject::LogicalRecordCount() {
  return FDataBase ? FDataBase->ENumerator()->Count() : 0;
}

int32_t TZarnDocObject::DeleteSet() {
  if (!FDataBase) return -1;
  if (!FDataBase->UpdateEnable()) return IMPORT_NOEDITSTATE;
  TEnumerator& list = *FDataBase->ENumerator();
  if (list.Count() == 0) return 0;
  TInt32List deleted;
  // The physical numbers are copied first, since the window's list is itself shortened below and
  // could not serve as its own list of deletions.
  for (int32_t i = 0; i < list.Count(); ++i) deleted.Add(list.getAsLongint(i));
  // The database goes first: if it refuses, the window still lists every record.
  if (!Engine()->DeleteEntries(deleted)) return IMPORT_CANNOTEDIT;
  list.DeleteEntries(deleted);
  ShowChangedList(*FDataBase);
  Engine()->SetNewEditDate();
  return 0;
}

int32_t TZarnDocObject::InvertSet() {
  if (!FDataBase) return 0;
  TEnumerator& list = *FDataBase->ENumerator();
  // One slot more than there are records, so that a physical number is its own index; slot 0 stays
  // unused.
  std::vector<bool> listed(static_cast<size_t>(Engine()->NTotalPhysical()) + 1, false);
  for (int32_t i = 0; i < list.Count(); ++i) {
    const int32_t physical = list.getAsLongint(i);
    if (physical >= 1 && static_cast<size_t>(physical) < listed.size())
      listed[static_cast<size_t>(physical)] = true;
  }
  TInt32List others;
  // With 5 physical records and a list of 4, 2, this collects 1, 3, 5. The result is in ascending
  // physical order, whatever order the list had before.
  for (size_t physical = 1; physical < listed.size(); ++physical)
    if (!listed[physical]) others.Add(static_cast<int32_t>(physical));
  list.Assign(others);
  ShowChangedList(*FDataBase);
  return 0;
}

bool TZarnDocObject::DeleteRecord(int32_t PhysicalRecordNo) {
  if (!FDataBase || !FDataBase->UpdateEnable()) return false;
  const int32_t logical = FDataBase->ENumerator()->PhysicalToLogical(PhysicalRecordNo, nullptr);
  // A record outside the window's current list is refused, even if its number exists in the
  // database.
  if (logical < 1) return false;
  TZOVNavigator& navigator = *FDataBase->DBNavigator();
  navigator.Clickulator(logical);
  // The deletion below acts on the current record, so a move that did not arrive must stop here,
  // or a different record would be deleted.
  if (navigator.CurrentRecord() != logical) return false;
  if (!FDataBase->DeleteCurrentRecord(nullptr)) return false;
  navigator.SetRecordCount(navigator.RecordCount() - 1);
  // The grid's rows would still show the deleted record.
  FDataBase->AfterDelete(nullptr);
  return true;
}

void TZarnDocObject::StructureSearch(const Variant& Structure, int32_t SearchType, bool) {
  if (FDataBase) FDataBase->StartStructureSearch(Structure, SearchType);
}

bool TZarnDocObject::SimilarSearch(const Variant& ChemicalStructure) {
  TDrawMolecule molecule;
  try {
    molecule.VariantToMolecule(ChemicalStructure);
  } catch (const std::exception&) {
    return false;
  }
  if (DrawingServices().CalculateAllIndeces) DrawingServices().CalculateAllIndeces(molecule);
  // Without a window the answer tells only that the structure could be read.
  if (!FDataBase) return true;
  FDataBase->ClearRFactorColumn();
  // The engine orders the list it is given by similarity; the values are not kept, so the window's
  // list goes only into ascending order, as the engine leaves it before ordering.
  TEnumerator& list = *FDataBase->ENumerator();
  TInt32List searched;
  for (int32_t i = 0; i < list.Count(); ++i) searched.Add(list.getAsLongint(i));
  // A negative count is raised to 0 before the cast; -1 would otherwise become a size of
  // 4294967295.
  TFloatListar values(static_cast<uint32_t>(std::max(FDataBase->DBNavigator()->RecordCount(), 0)));
  const bool done = Engine()->SimilarSearch(&molecule, &values, &searched, 0, true);
  // Done before the result is checked, so the window's list loses its sorting also when the search
  // fails; only the rereading depends on success.
  list.RemoveSorting();
  if (!done) return false;
  FDataBase->ReReadSet();
  return true;
}

void TZarnDocObject::MultiStructureSearch(Variant& StructureList, int32_t SearchType, int32_t SearchParam1,
                                          int32_t SearchParam2, int32_t SearchParam3, bool DisplayProgress) {
  if (!FDataBase) return;
  // Set before the search starts, since the search call itself does not receive the choice. It is
  // the window's own flag and keeps this value after the call.
  FDataBase->FDisplayProgress = DisplayProgress;
  FDataBase->MultiSearchFromVariant(StructureList, SearchType, SearchParam1, SearchParam2, SearchParam3);
}
