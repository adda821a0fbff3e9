#pragma once
// A document window as the matching-records window sees it, standing alone: a record list that
// replacements change, the moves of its navigator and its turns at the front, and its end.

#include <string>
#include <vector>

#include "analysis/ui/comparedocument.h"
#include "core/int32list.h"
#include "platform/rtl/classes.h"

class TCompareDocumentDouble : public TCompareDocument {
 public:
  // Records 1 .. Count in physical order.
  TCompareDocumentDouble(const AnsiString& Name, int32_t Count, TDBManager* AManager = nullptr)
      : FName(Name), FManager(AManager) {
    for (int32_t i = 1; i <= Count; ++i) FList.Add(i);
  }
  bool Alive() const override { return FAlive; }
  TObject* Window() const override { return const_cast<TObject*>(&FWindow); }
  AnsiString DatabaseName() const override { return FName; }
  TDBManager* Manager() const override { return FManager; }
  const TInt32List& RecordList() const override { return FList; }
  void ReplaceRecordList(const TInt32List& List) override { FList.Assign(List); }
  void MoveTo(int32_t Record) override { Moves.push_back(Record); }
  void BringToFront() override { ++Fronts; }

  std::vector<int32_t> List() const {
    return std::vector<int32_t>(FList.List(), FList.List() + FList.Count());
  }
  void Close() { FAlive = false; }

  std::vector<int32_t> Moves;
  int32_t Fronts = 0;

 private:
  AnsiString FName;
  TDBManager* FManager;
  TInt32List FList;
  TObject FWindow;
  bool FAlive = true;
};
