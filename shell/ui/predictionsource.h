#pragma once
// The records of a document window read one after another for a new prediction code file: each
// gives its structure and the atom-assigned values of one of its fields.

#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/spheres.h"
#include "engine/readahead.h"
#include "platform/graphics/geometry.h"
#include "records/fullentrycontent.h"

class TDBManager;
class TSimpleMolecule;
class TSingleEntry;

class TPredictionRecordSource {
 public:
  // Records: physical record numbers in the window's order; FieldSphereNumber: the field whose
  // values are taken (its place in the field list; -1: none).
  TPredictionRecordSource(TDBManager& Engine, std::vector<int32_t> Records, int32_t FieldSphereNumber);
  // The data file kept open between the reads is closed.
  ~TPredictionRecordSource();
  TPredictionRecordSource(const TPredictionRecordSource&) = delete;
  TPredictionRecordSource& operator=(const TPredictionRecordSource&) = delete;

  // The code file builder's read procedure: the next record's structure into SMol (empty when the
  // record does not read) and its values into StrProp; the records still to read.
  int32_t NextPredictionStructure(TSimpleMolecule& SMol, std::vector<TAtomPropertyEntry>& StrProp,
                                  int32_t& NProp, int32_t ACount);
  // Whether a data file is open now.
  bool FileOpen() const { return FELast >= 0 && FFile >= 0; }

 private:
  // Record EN from the read-ahead's block: its values decoded with the structure closed, the
  // structure decoded once, straight into SMol. False, nothing decoded, when the block does not
  // hold the record whole or the first field is no single structure; else Read tells whether the
  // record was read.
  bool ReadFromBlock(int32_t EN, TSimpleMolecule& SMol, bool& Read);

  TDBManager& FMC;
  std::vector<int32_t> FRecords;
  std::unique_ptr<TFullEntryContent> FContent;
  std::vector<TFullEntryContent::TValueSpan> FSpans;  // where the last block-read record's values lie
  // Records in ascending order are read a block of neighbours at a time.
  TQuickReadAhead FReadAhead;
  int FFile = -1;
  int32_t FCount = 0;
  int32_t FRemain = 0;
  int32_t FELast = -1;
  int32_t FFieldSphereNumber = -1;
};

// Appends the entries of Value (a single value or every row of an array) for a structure of
// NAtoms atoms, ACount atoms an entry, while NProp stays below the builder's limit: a defined value
// whose atom list names ACount atoms (with ACount 1, each listed atom inside the structure apart).
void AddAtomProperties(const TSingleEntry& Value, uint32_t NAtoms, int32_t ACount,
                       std::vector<TAtomPropertyEntry>& StrProp, int32_t& NProp);

// Where the Count-th result window of a run stands: Count caption heights from the screen's top
// left corner, or that corner when a window of Width and Height would not fit on the screen there.
TPoint PredictionWindowPlace(int32_t Count, int32_t CaptionHeight, int32_t Width, int32_t Height,
                             int32_t ScreenWidth, int32_t ScreenHeight);
