/*
 * Passes each request on to the wrapped window and uses the component free notification to forget
 * that window when it is destroyed.
 */
#include "transfer/ui/comparedocuments.h"

#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"

TMDIChildCompareDocument::TMDIChildCompareDocument(TMDIChild* Child) : TComponent(nullptr), FChild(Child) {
  if (FChild) FChild->FreeNotification(this);
}

TMDIChildCompareDocument::~TMDIChildCompareDocument() {
  // Takes back the registration, so that the window does not notify an adapter that is gone.
  if (FChild) FChild->RemoveFreeNotification(this);
}

void TMDIChildCompareDocument::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FChild) FChild = nullptr;
}

// Ask this first: DatabaseName, Manager, RecordList and the moving methods use FChild without
// testing it for null.
bool TMDIChildCompareDocument::Alive() const {
  return FChild && !FChild->Destroying() && FChild->Manager() && FChild->ENumerator();
}

TObject* TMDIChildCompareDocument::Window() const {
  return FChild;
}

AnsiString TMDIChildCompareDocument::DatabaseName() const {
  return FChild->Manager()->DatabaseName();
}

TDBManager* TMDIChildCompareDocument::Manager() const {
  return FChild->Manager();
}

const TInt32List& TMDIChildCompareDocument::RecordList() const {
  return *FChild->ENumerator();
}

void TMDIChildCompareDocument::ReplaceRecordList(const TInt32List& List) {
  FChild->SetList(List);
}

void TMDIChildCompareDocument::MoveTo(int32_t Record) {
  // A record number outside 1 to RecordCount is ignored, for example one kept from before the list
  // became shorter.
  if (Record >= 1 && Record <= FChild->DBNavigator()->RecordCount())
    FChild->DBNavigator()->Clickulator(Record);
}

void TMDIChildCompareDocument::BringToFront() {
  FChild->BringToFront();
}

// The adapter is shared, but it does not keep the window alive.
std::shared_ptr<TCompareDocument> CompareDocumentOf(TMDIChild* Child) {
  return std::make_shared<TMDIChildCompareDocument>(Child);
}
