#pragma once
// The record-by-record comparison of two databases over pairs of fields ("Database content"): the
// text that names the field pairs whose values differ in one pair of records, and a walk that reads
// and compares the pairs ahead on worker threads where that gives exactly what a plain loop of reads
// on the calling thread gives.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/rtl/types.h"

class TDBManager;
class TFullEntryContent;

struct TContentCompareOptions {
  bool IsCase = false;
  bool IsRemove = false;
  AnsiString UpTo;  // the length limit of texts; empty for none
  int32_t Tautomer = 0, Stereo = -1, Salt = -1;
};

class TContentDifferences {
 public:
  // Pairs: (target field, source field).
  TContentDifferences(const TDBManager& Target, const TDBManager& Source,
                      const TContentCompareOptions& Options, std::vector<std::pair<int32_t, int32_t>> Pairs);

  // "(source field-target field)" for every pair whose values differ, joined by ", "; empty when
  // all are identical. The weights compared with structures are the records' field 2.
  AnsiString Of(TFullEntryContent& Target, TFullEntryContent& Source) const;

  // Whether Walk may read ahead: both databases keep every field in their main table and are neither
  // busy nor holding unwritten edits, their fields decode and compare as plain values on any thread,
  // and no structure comparison needs more of a structure than its stored head.
  bool CanReadAhead() const;

  // Record P of the lists (of equal length) in their order: Ahead is its difference text (the pair
  // was read and compared ahead), nil when the pair could not be read ahead. False stops the walk.
  using TUse = std::function<bool(size_t P, const AnsiString* Ahead)>;
  // Reads and compares each pair ahead, Batch pairs at a time over several threads (CanReadAhead
  // must hold and neither database may change meanwhile); false when Use stopped it.
  bool Walk(const std::vector<int32_t>& TargetRecords, const std::vector<int32_t>& SourceRecords,
            const TUse& Use, size_t Batch = 32768) const;

 private:
  const TDBManager& FTarget;
  const TDBManager& FSource;
  TContentCompareOptions FOptions;
  std::vector<std::pair<int32_t, int32_t>> FPairs;
};
