#pragma once
// A search object: one query on one field of a database, asked record after record whether the
// record's value matches and how alike the two are. Each worker thread of a search has objects of
// its own, so an object keeps its scratch data between records and shares nothing.

#include <cstdint>
#include <memory>

#include "platform/rtl/types.h"

class TFullEntryContent;
class TSingleBase;

class TSearchObject : public TObject {
 public:
  // Keeps its own copy of the searched field's definition (SB may be nil: an empty definition).
  explicit TSearchObject(const TSingleBase* SB);
  ~TSearchObject() override;
  TSearchObject(const TSearchObject&) = delete;
  TSearchObject& operator=(const TSearchObject&) = delete;

  // Whether field AFieldNumber of the record matches. RFactor, the likeness that orders hits (the
  // smaller first, the undefined real before all), is written before any test, so that a record
  // that is no hit still leaves a defined value. An empty value is no hit.
  virtual bool ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) = 0;

  int32_t FieldNumber() const { return FFieldNumber; }
  void SetFieldNumber(int32_t v) { FFieldNumber = v; }
  const TSingleBase& SearchBase() const { return *FBase; }

 protected:
  std::unique_ptr<TSingleBase> FBase;
  int32_t FFieldNumber = 0;
};
