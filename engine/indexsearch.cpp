// The index pass of a search: which records a search reads at all, decided from the index alone.
// A bit cleared here hides the record from the search, so every test keeps a record that can match.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/undef.h"
#include "engine/enginestrings.h"
#include "engine/indexmanager.h"
#include "engine/indexorders.h"
#include "engine/indexquery.h"
#include "engine/indexrecordtest.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "recordsets/sort/keyorders.h"

namespace {

// Record numbers start at 1 and go to ItemPtr as they are, unlike the test's FStructures[R - 1],
// which counts from 0.
const TStructureIndexRecord& RecordAt(const TIndexDescriptor& D, int32_t R) {
  return *reinterpret_cast<const TStructureIndexRecord*>(D.Structures->ItemPtr(static_cast<uint32_t>(R)));
}

int BitCount(const uint32_t (&Screens)[5]) {
  int n = 0;
  for (uint32_t w : Screens) n += std::popcount(w);
  return n;
}

}  // namespace

// NaN bounds leave Kind at None, which matches nothing; without that early return, 300 to NaN
// would fail both order tests and end as Equal, matching a weight of 300. Reversed bounds are
// meaningful: 200 to 500 gives Inside, while 500 to 200 gives Outside and matches 600 or 100 but
// not 300.
TWeightRange::TWeightRange(float AFrom, float ATo) : From(AFrom), To(ATo) {
  if (std::isnan(AFrom) || std::isnan(ATo)) return;
  const bool fromU = AFrom == UndefReal, toU = ATo == UndefReal;
  if (fromU && toU)
    Kind = Undefined;
  else if (toU)
    Kind = AtLeast;
  else if (fromU)
    Kind = AtMost;
  else if (AFrom < ATo)
    Kind = Inside;
  else if (AFrom > ATo)
    Kind = Outside;
  else
    Kind = Equal;
}

// Copies the query's words for a substring test alone, since the other kinds need just the screens
// and the bounds. Structures and Texts are borrowed pointers into the index, so the test must not
// outlive those stores.
TIndexRecordTest::TIndexRecordTest(TKind Kind, const TIndexQuery& Query, int32_t Records, int32_t Stored,
                                   const TStructureIndexRecord* Structures, const TANSIStringList* Texts,
                                   float From, float To)
    : FKind(Kind),
      FQuery(Kind == TKind::Substring ? Query : TIndexQuery{}),
      FRecords(Records),
      FStored(Stored),
      FStructures(Structures),
      FTexts(Texts),
      FWeights(From, To) {
  std::memcpy(FScreens, Query.Screens, sizeof FScreens);
  // Counted once here because Passes divides by it for each record: with 16 query bits, 25 record
  // bits and 18 in common, the similarity is 18 / sqrt(16 * 25) = 0.9.
  FQueryBits = BitCount(Query.Screens);
  // Similarity bounds arrive as percentages and are compared as fractions, so 80 to 100 becomes
  // 0.8 to 1.
  FLow = From / 100.0f;
  FHigh = To / 100.0f;
}

// Synchronizes before choosing, so callers read counts and stores after that step. Field 2 is also
// answered by the descriptor of field 0, whose structure records carry the weight; a field without
// a descriptor raises an exception.
const TIndexDescriptor& TIndexManager::SearchDescriptor(int32_t SearchFieldNo) {
  SynchronizeIfNeeded();
  for (const TIndexDescriptor& d : FData)
    if (d.FieldNo == SearchFieldNo || (d.FieldNo == 0 && SearchFieldNo == 2)) return d;
  throw Exception(Format(GetResString(sNotIndexField), SearchFieldNo));
}

// Returns null when the query can't be judged from one record's stored values; Search then turns
// to LookupRecords for search type 1. The checks run in order, so a substructure or similarity
// search is settled before the weight case, which looks at the field number and not at the search
// type.
std::unique_ptr<TIndexRecordTest> TIndexManager::RecordTest(const TIndexQuery& SearchObject,
                                                            int32_t SearchType, int32_t SearchFieldNo,
                                                            float AFrom, float ATo) {
  const TIndexDescriptor& d = SearchDescriptor(SearchFieldNo);
  const int32_t n = d.Order->Count();
  // Records past the order (none after the synchronization) get no bit.
  const int32_t records = std::min(n, d.StoreSize());
  const TIndexQuery& q = SearchObject;
  using K = TIndexRecordTest::TKind;
  const auto make = [&](K Kind) {
    // An empty store gives a null pointer, which Passes doesn't touch because Stored is then 0 and
    // it returns first. Otherwise the address of record 1 serves as the start of an array.
    const auto* structures = d.Structures && records > 0
                                 ? reinterpret_cast<const TStructureIndexRecord*>(&RecordAt(d, 1))
                                 : nullptr;
    return std::make_unique<TIndexRecordTest>(Kind, q, n, records, structures, d.Texts.get(), AFrom, ATo);
  };
  if (SearchType == 2 && d.Structures && q.Kind == TIndexQueryKind::Substructure) return make(K::Screens);
  // A query without screen bits would make the similarity's divisor 0, so it gets the kind that
  // passes no record.
  if (SearchType == 3 && d.Structures && q.Kind == TIndexQueryKind::SimilarStructure)
    return make(BitCount(q.Screens) <= 0 ? K::Nothing : K::Similarity);
  if (SearchFieldNo == 2 && d.Structures) return make(K::Weight);
  if (SearchType == 1 && d.Texts && q.Kind == TIndexQueryKind::String && !q.ExactStringInQuery)
    return make(K::Substring);
  return nullptr;
}

// Sets bit r - 1 for record r. The list is sized to the order's count and starts all false, and it
// stays so when there is no record test and the search type is not 1.
void TIndexManager::Search(const TIndexQuery& SearchObject, std::vector<bool>& IndexList, int32_t SearchType,
                           int32_t SearchFieldNo, float AFrom, float ATo) {
  const int32_t n = SearchDescriptor(SearchFieldNo).Order->Count();
  IndexList.assign(static_cast<size_t>(n), false);
  if (const auto records = RecordTest(SearchObject, SearchType, SearchFieldNo, AFrom, ATo)) {
    for (int32_t r = 1; r <= n; ++r)
      if (records->Passes(r)) IndexList[static_cast<size_t>(r - 1)] = true;
  } else if (SearchType == 1) {
    for (const int32_t r : LookupRecords(SearchObject, SearchFieldNo))
      IndexList[static_cast<size_t>(r - 1)] = true;
  }
}

// Finds records through the sorted order instead of testing them one by one: each lookup yields a
// run of neighbouring positions, and order[p] turns a position into a record number. The result is
// ascending and free of duplicates.
std::vector<int32_t> TIndexManager::LookupRecords(const TIndexQuery& SearchObject, int32_t SearchFieldNo) {
  const TIndexDescriptor& d = SearchDescriptor(SearchFieldNo);
  const int32_t* order = d.Order->List();
  const int32_t n = d.Order->Count();
  const TIndexQuery& q = SearchObject;
  std::vector<int32_t> records;
  // The test returns the sign of the entry at sorted position p against the wanted value, 0
  // meaning a match, and must agree with the order's sorting. When nothing matches, first stays
  // negative and the loop adds nothing.
  auto mark = [&](const auto& test) {
    int32_t first = -1, last = -1;
    IndexRunLookup(n, test, first, last);
    for (int32_t p = first; p >= 0 && p <= last; ++p) records.push_back(order[p]);
  };
  if (d.Structures && q.Kind == TIndexQueryKind::ExactStructure) {
    // The zero fill pads a short query key and the capped copy cuts a long one, so the comparison
    // has a full-size buffer to read.
    char key[sizeof(TStructureIndexRecord::InChIKey)] = {};
    std::memcpy(key, q.InChIKey.data(), std::min(q.InChIKey.size(), sizeof key));
    mark([&](int32_t p) { return CompareStructureKeys14(RecordAt(d, order[p]).InChIKey, key); });
  } else if (d.Integers && q.Kind == TIndexQueryKind::Number) {
    const int32_t* values = d.Integers->List();
    mark([&](int32_t p) {
      const int32_t v = values[order[p] - 1];
      // Both limits are included: for 10 to 20, the value 9 gives -1, 10 and 20 give 0, and 21
      // gives 1, so one lookup returns the whole range.
      return v < q.MinValueInteger ? -1 : (v > q.MaxValueInteger ? 1 : 0);
    });
  } else if (d.Texts && q.Kind == TIndexQueryKind::String) {
    for (const AnsiString& text : q.Strings)
      mark([&](int32_t p) { return CompareTextKeys(d.Texts->View(order[p] - 1), text); });
  }
  // Several query texts may find one record.
  std::sort(records.begin(), records.end());
  records.erase(std::unique(records.begin(), records.end()), records.end());
  return records;
}
