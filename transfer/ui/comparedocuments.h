#pragma once
// A document window as the matching-records window knows it: its database, record list, navigator
// and front position, and whether it still exists. The windows that open the comparison dialogs pass
// their document windows through it.

#include <memory>

#include "analysis/ui/comparedocument.h"
#include "platform/gui/component.h"

class TMDIChild;

class TMDIChildCompareDocument : public TComponent, public TCompareDocument {
 public:
  explicit TMDIChildCompareDocument(TMDIChild* Child);
  ~TMDIChildCompareDocument() override;

  bool Alive() const override;
  TObject* Window() const override;
  AnsiString DatabaseName() const override;
  TDBManager* Manager() const override;
  const TInt32List& RecordList() const override;
  void ReplaceRecordList(const TInt32List& List) override;
  void MoveTo(int32_t Record) override;
  void BringToFront() override;

 protected:
  // The window's end: nothing more is asked of it.
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TMDIChild* FChild;
};

std::shared_ptr<TCompareDocument> CompareDocumentOf(TMDIChild* Child);
