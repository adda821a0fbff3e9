#pragma once
// A search object: one query on one field of a database, asked record after record whether the
// record's value matches and how alike the two are. Each worker thread of a search has objects of
// its own, so an object keeps its scratch data between records and shares nothing.

#include <cstdint>
#include <memory>

#include "platform/rtl/types.h"

class TFullEntryContent;
class TSingleBase;
struct TIndexQuery;

// The kinds of search object, one class each; the search driver chooses its index pass, its
// reading and its thread count by them.
enum class TSearchKind {
  ExactStructure,
  Substructure,
  SimilarStructure,
  Label,
  BruttoFormula,
  Number,
  Calculated,
  Date,
  Spline,
  Array,
  Point,
  Simple,
  String,
  Link,
  List,
  Bool,
  Custom,
};

class TSearchObject : public TObject {
 public:
  // Keeps its own copy of the searched field's definition (SB may be nil: an empty definition).
  TSearchObject(const TSingleBase* SB, TSearchKind AKind);
  ~TSearchObject() override;
  TSearchObject(const TSearchObject&) = delete;
  TSearchObject& operator=(const TSearchObject&) = delete;

  // Whether field AFieldNumber of the record matches. RFactor, the likeness that orders hits (the
  // smaller first, the undefined real before all), is written before any test, so that a record
  // that is no hit still leaves a defined value. An empty value is no hit.
  virtual bool ExecuteSearch(TFullEntryContent& Data, int32_t AFieldNumber, float& RFactor) = 0;
  // What the database's index may answer of the query; a kind the index cannot serve leaves
  // Query as it is (kind Other).
  virtual void FillIndexQuery(TIndexQuery& Query) const;
  // Whether the structures of a record must be read with their connections and gross formula
  // worked out; a search that works out what it needs itself spares the reads that work.
  virtual bool NeedsStructureConnections() const { return true; }

  TSearchKind Kind() const { return FKind; }
  int32_t FieldNumber() const { return FFieldNumber; }
  void SetFieldNumber(int32_t v) { FFieldNumber = v; }
  const TSingleBase& SearchBase() const { return *FBase; }

 protected:
  std::unique_ptr<TSingleBase> FBase;
  int32_t FFieldNumber = 0;

 private:
  TSearchKind FKind;
};
