// The query form's view of a document window.
#include "docwindow/ui/childsearch.h"

#include "core/int32list.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"

const TVirtArray& TWindowSearchNavigator::Marks() const { return FChild.Navigator->Marks(); }

void TWindowSearchNavigator::ReadExternalBookmarks(const TVirtArray* Value, int32_t NRec) {
  FChild.Navigator->ReadExternalBookmarks(Value, NRec);
}

// Goes through the window's private ShowNewListCount, open to this class as a friend, and not
// through the navigator's own SetRecordCount, so the scroll bar follows the new count together
// with the navigator.
void TWindowSearchNavigator::SetRecordCount(int32_t Value) { FChild.ShowNewListCount(Value); }

int32_t TWindowSearchNavigator::CurrentRecord() const { return FChild.Navigator->CurrentRecord(); }

void TWindowSearchNavigator::Clickulator(int32_t Value) { FChild.Navigator->Clickulator(Value); }

// Child.Manager() is dereferenced here, so the window must already own an engine when its search
// document is made. The methods below keep no copy of the window's state; they ask FChild again at
// each call.
TWindowSearchDocument::TWindowSearchDocument(TMDIChild& Child)
    : FChild(Child), FRecords(*Child.Manager()), FNavigator(Child) {}

AnsiString TWindowSearchDocument::DatabaseName() const { return FChild.Manager()->DatabaseName(); }
bool TWindowSearchDocument::CanUpdate() const { return FChild.Navigator->CanUpdate(); }
// The pointer is borrowed: the content stays in the engine's smart pointer, so the caller must not
// free it.
TFullDBContent* TWindowSearchDocument::DBContent() const { return FChild.Manager()->FDBContent.get(); }
TListMaintain* TWindowSearchDocument::ValueLists() const { return FChild.Manager()->FAllList; }
int32_t TWindowSearchDocument::ShownRecords() const { return FChild.Navigator->RecordCount(); }
int32_t TWindowSearchDocument::TotalRecords() const { return FChild.Manager()->NTotalPhysical(); }
bool TWindowSearchDocument::IsSorted() const { return FChild.ENumerator()->IsSorted(); }
bool TWindowSearchDocument::HasBookmarks() const { return FChild.Navigator->BookmarkCount() > 0; }
TFullEntryContent* TWindowSearchDocument::EntryContent() const { return FChild.Manager()->FOneEntry.get(); }

// List() gives the start of Count() consecutive numbers, which are copied out in list order. The
// caller holds its own vector, which a later AssignList does not change.
std::vector<int32_t> TWindowSearchDocument::ENumerator() const {
  const TEnumerator& list = *FChild.ENumerator();
  return std::vector<int32_t>(list.List(), list.List() + list.Count());
}

// The vector is first copied into a TInt32List, the type Assign takes. The count is shown only
// after Assign, so navigator and scroll bar are set for the list already in place; an empty vector
// gives a count of 0.
void TWindowSearchDocument::AssignList(const std::vector<int32_t>& List) {
  TInt32List list;
  for (const int32_t r : List) list.Add(r);
  FChild.ENumerator()->Assign(list);
  FChild.ShowNewListCount(list.Count());
}

void TWindowSearchDocument::SaveBookmarksInSet() { FChild.SaveBookmarksInSet(); }
void TWindowSearchDocument::SetExternalRF(const TFloatListar& RF) { FChild.SetExternalRF(RF); }
bool TWindowSearchDocument::SearchExecuted() const { return FChild.SearchExecuted(); }
void TWindowSearchDocument::SetSearchExecuted(bool Value) { FChild.SetSearchExecuted(Value); }
void TWindowSearchDocument::SetTableRowStart(int32_t Value) { FChild.SetTableRowStart(Value); }
void TWindowSearchDocument::RecordChanged(int32_t Record) { FChild.RecordChanged(Record); }
void TWindowSearchDocument::DisplayLabel(TSimpleMolecule* Query) { FChild.DisplayLabel(Query); }
void TWindowSearchDocument::DisplayLabel(TGlobalSpectrumWindow* Spectrum) { FChild.DisplayLabel(Spectrum); }
void TWindowSearchDocument::BringToFront() { FChild.BringToFront(); }
void TWindowSearchDocument::FindData(int32_t FieldNumber, int32_t Row) { FChild.FindData(FieldNumber, Row); }

// A document window is no TSearchDocument itself, so it answers with the one it owns; an object
// that implements the interface directly is returned as it is. Anything else, a null pointer
// included, gives null. Each TMDIChild constructor calls this, and the lambda captures nothing, so
// repeated registration ties it to no particular window.
void RegisterWindowSearchDocuments() {
  RegisterSearchDocumentFinder([](TObject* Window) -> TSearchDocument* {
    if (auto* child = dynamic_cast<TMDIChild*>(Window)) return &child->SearchDocument();
    return dynamic_cast<TSearchDocument*>(Window);
  });
}
