#pragma once
// The document window as the query form sees it: the window's database, record list and
// navigator, the record sets a search leaves and the display of its hits on the shown record.

#include <cstdint>
#include <memory>
#include <vector>

#include "search/recordsource.h"
#include "search/ui/queryservices.h"

class TMDIChild;
class TZOVNavigator;

// The window's navigator, whose marks a search sets.
class TWindowSearchNavigator : public TSearchNavigator {
 public:
  explicit TWindowSearchNavigator(TMDIChild& Child) : FChild(Child) {}
  const TVirtArray& Marks() const override;
  void ReadExternalBookmarks(const TVirtArray* Value, int32_t NRec) override;
  void SetRecordCount(int32_t Value) override;
  int32_t CurrentRecord() const override;
  void Clickulator(int32_t Value) override;

 private:
  TMDIChild& FChild;
};

class TWindowSearchDocument : public TSearchDocument {
 public:
  explicit TWindowSearchDocument(TMDIChild& Child);
  AnsiString DatabaseName() const override;
  bool CanUpdate() const override;
  TFullDBContent* DBContent() const override;
  TListMaintain* ValueLists() const override;
  int32_t ShownRecords() const override;
  int32_t TotalRecords() const override;
  bool IsSorted() const override;
  bool HasBookmarks() const override;
  const TSearchRecordSource& Manager() const override { return FRecords; }
  TFullEntryContent* EntryContent() const override;
  std::vector<int32_t> ENumerator() const override;
  void AssignList(const std::vector<int32_t>& List) override;
  TSearchNavigator* Navigator() const override { return &FNavigator; }
  void SaveBookmarksInSet() override;
  void SetExternalRF(const TFloatListar& RF) override;
  bool SearchExecuted() const override;
  void SetSearchExecuted(bool Value) override;
  void SetTableRowStart(int32_t Value) override;
  void RecordChanged(int32_t Record) override;
  void DisplayLabel(TSimpleMolecule* Query) override;
  void DisplayLabel(TGlobalSpectrumWindow* Spectrum) override;
  void BringToFront() override;
  void FindData(int32_t FieldNumber, int32_t Row) override;
  std::weak_ptr<void> AliveToken() const override { return FAlive; }

 private:
  TMDIChild& FChild;
  TDatabaseRecordSource FRecords;
  mutable TWindowSearchNavigator FNavigator;
  std::shared_ptr<void> FAlive = std::make_shared<int>(0);
};

// Makes the query form find the search side of every document window.
void RegisterWindowSearchDocuments();
