// The engine's own searches over whole record lists: the structures of another database as
// substructures, the similarity of one molecule to every record, a text search, the InChIKey
// comparison of the database comparison, and the named record lists and index removal.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "analysis/commoncodes.h"
#include "core/int32list.h"
#include "core/undef.h"
#include "engine/bulkreads.h"
#include "engine/dbmanager.h"
#include "engine/screenedmatch.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

namespace {

// Counts of records between two progress reports. A report also runs waiting messages and reads
// the cancel flag, so a larger step searches faster but answers Cancel later.
constexpr int32_t VisualEvery = 10;
constexpr int32_t SimilarEvery = 100;
constexpr int32_t TextEvery = 10;
// The first block of an InChIKey has 14 characters and encodes the skeleton without
// stereochemistry.
constexpr size_t SkeletonKeyLength = 14;

// Orders the list and the values together by value, highest first, undefined values last; equal
// values keep their order.
void OrderByValueDescending(TInt32List& List, TFloatListar& Values, int32_t Count) {
  // Values counts from 1 and List from 0, hence the q + 1 on one side only. Both are copied out
  // first, because writing in place would overwrite entries that later steps still have to fetch.
  const auto n = static_cast<size_t>(Count);
  std::vector<float> values(n);
  for (size_t q = 0; q < n; ++q) values[q] = Values.Data(static_cast<uint32_t>(q + 1));
  const std::vector<uint32_t> order = DescendingOrder(values);
  std::vector<int32_t> records(n);
  for (size_t q = 0; q < n; ++q) records[q] = List.getAsLongint(static_cast<int32_t>(order[q]));
  for (size_t q = 0; q < n; ++q) {
    Values.PutData(static_cast<uint32_t>(q + 1), values[order[q]]);
    List.setAsLongint(static_cast<int32_t>(q), records[q]);
  }
}

// The positions of a list (0-based) in ascending order of their record numbers.
std::vector<int32_t> PhysicalOrder(const TInt32List& List) {
  // The list itself stays as it is: for records {30, 10, 20} the result is {1, 2, 0}. Callers read
  // the records in ascending order and can still tell where each one stood in the list.
  std::vector<int32_t> order(static_cast<size_t>(List.Count()));
  for (int32_t i = 0; i < List.Count(); ++i) order[static_cast<size_t>(i)] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&List](int32_t A, int32_t B) { return List.getAsLongint(A) < List.getAsLongint(B); });
  return order;
}

// Here a and b are the code counts of the two sides and c the codes they share. Metric 0 is
// Tanimoto: a = 10, b = 8, c = 6 gives 6 / 12 = 0.5. Metric 2 is the cosine: a = 9, b = 4, c = 3
// gives 3 / 6 = 0.5. Any other metric gives 0, as does a side without codes, which also keeps both
// divisors above zero.
float SimilarityOf(const TVirtArray& Query, const TVirtArray* Codes, int32_t SimilarityMetric) {
  static const TVirtArray none(0, 8);
  int32_t a = 0, b = 0, c = 0;
  CountCommonCodes(Query, Codes ? *Codes : none, a, b, c, 1, static_cast<int32_t>(Query.MaxIndex()));
  if (a <= 0 || b <= 0) return 0;
  if (SimilarityMetric == 0) return static_cast<float>(static_cast<double>(c) / (a + b - c));
  if (SimilarityMetric == 2) return static_cast<float>(c / std::sqrt(static_cast<double>(a) * b));
  return 0;
}

}  // namespace

// FoundList receives 1-based positions in ThisEntryList, not record numbers, and is not cleared
// first. Hits arrive in record order: if both records of {40, 7} match, 2 is added before 1.
// Cancelling while the fragments are read adds nothing; cancelling the search itself keeps the
// hits found so far.
void TDBManager::MultiStructureSearch(TDBManager* Source, const TInt32List* SourceEntryList,
                                      const TInt32List* ThisEntryList, TInt32List* FoundList, bool IsVisual) {
  if (!Source || !SourceEntryList || !ThisEntryList || !FoundList) return;
  // Edits still waiting in a batch are written first in both databases, since the readers below
  // work on the stored records.
  if (FEditBatch && !WriteEditBatch()) return;
  if (Source->FEditBatch && !Source->WriteEditBatch()) return;
  std::unique_ptr<TMainWindowDisabled> disabled;
  std::unique_ptr<TEngineProcessWindow> window;
  if (IsVisual && EngineHasMainWindow()) {
    disabled = std::make_unique<TMainWindowDisabled>();
    window = ShowEngineProcess(nullptr, "Read fragments", SourceEntryList->Count());
  }
  // Every 10 records the bar moves on and the cancel flag is read.
  const auto cancelled = [&window](int32_t Done) {
    // Without a window nothing can cancel, so a silent search runs to its end.
    if (!window || Done % VisualEvery != 0) return false;
    window->SetNTotal(Done);
    EngineProcessMessages();
    return window->IsCancelled();
  };
  bool stop = false;
  std::vector<TScreenedQuery> queries;
  {
    TBulkReader reader(*Source, true);
    const std::vector<int32_t> order = PhysicalOrder(*SourceEntryList);
    for (size_t p = 0; p < order.size() && !stop; ++p) {
      if (reader.Read(SourceEntryList->getAsLongint(order[p]))) {
        // Source records that cannot be read, or whose structure has no atoms, give no query.
        if (TSimpleMolecule* structure = reader.Structure(); structure && structure->FAtom->NAtoms() > 0) {
          TScreenedQuery q;
          if (PrepareScreenedQuery(q, structure)) queries.push_back(std::move(q));
        }
      }
      stop = cancelled(static_cast<int32_t>(p + 1));
    }
  }
  if (stop || queries.empty()) return;
  if (window) window->NewPrepare("Substructure search", ThisEntryList->Count());
  TBulkReader reader(*this, true);
  TScreenedMatch match;
  const std::vector<int32_t> order = PhysicalOrder(*ThisEntryList);
  for (size_t p = 0; p < order.size(); ++p) {
    const int32_t record = ThisEntryList->getAsLongint(order[p]);
    // The structure is read only if Hit calls the function, and a record that cannot be read hands
    // it nullptr.
    if (match.Hit(FIM.get(), record, queries,
                  [&] { return reader.Read(record) ? reader.Structure() : nullptr; }))
      FoundList->Add(order[p] + 1);
    if (cancelled(static_cast<int32_t>(p + 1))) break;
  }
}

// EL is rewritten twice: first in ascending record order, the order in which codes are stored and
// compared, and finally by similarity. RF runs beside it from index 1 and is only ever enlarged,
// so entries past n are left over from before. On false, EL may already be reordered and RF partly
// filled.
bool TDBManager::SimilarSearch(TSimpleMolecule* SM, TFloatListar* RF, TInt32List* EL,
                               int32_t SimilarityMetric, bool SaveInCache) {
  if (!SM || !RF || !EL) return false;
  if (FEditBatch && !WriteEditBatch()) return false;
  const std::vector<int32_t> records = AscendingRecords(*this, EL);
  for (size_t q = 0; q < records.size(); ++q) EL->setAsLongint(static_cast<int32_t>(q), records[q]);
  const auto n = static_cast<int32_t>(records.size());
  if (RF->MaxIndex() < static_cast<uint32_t>(n)) RF->ReDim(static_cast<uint32_t>(n));
  // The stored codes serve only the list they were collected for.
  const bool cached = FSimilaritiesStore->Count() == n && FSimilaritiesRecords == records;
  // A search over another list drops the stored codes even when SaveInCache is false.
  if (!cached) {
    FSimilaritiesStore->Clear();
    FSimilaritiesRecords.clear();
  }
  static const TVirtArray none(0, 8);
  const TVirtArray& query = SM->FragmentCodeList() ? *SM->FragmentCodeList() : none;
  if (cached) {
    // The stored codes are only read: every core takes a part of the list.
    ForEachRange(records.size(), [&](size_t From, size_t To) {
      // Each q writes only its own entry q + 1, and RF has its full size already, so the ranges
      // never touch the same value.
      for (size_t q = From; q < To; ++q)
        RF->PutData(
            static_cast<uint32_t>(q + 1),
            SimilarityOf(query,
                         static_cast<const TVirtArray*>(FSimilaritiesStore->Items(static_cast<int32_t>(q))),
                         SimilarityMetric));
    });
  } else {
    TScanWindow window(*this, true, n);
    TRecordWalk walk(*this, false);
    // One slot for each place J in a batch: the first callback fills it, the second moves it to
    // list position Q.
    std::vector<float> similarity(walk.Batch());
    std::vector<std::unique_ptr<TVirtArray>> kept(SaveInCache ? walk.Batch() : 0);
    const bool done = walk.RunStructures(
        records,
        [&](const TStructureView& View, size_t J) {
          const TVirtArray* codes = View.Codes;
          similarity[J] = SimilarityOf(query, codes, SimilarityMetric);
          // A record without codes stores an empty array, so that item q of the store still
          // belongs to record q.
          if (SaveInCache) kept[J] = codes ? codes->Clone() : std::make_unique<TVirtArray>(0, 8);
        },
        [&](size_t Q, size_t J, bool Read) {
          // One unreadable record ends the whole search with false.
          if (!Read) return false;
          if (SaveInCache) FSimilaritiesStore->Add(kept[J].release());
          RF->PutData(static_cast<uint32_t>(Q + 1), similarity[J]);
          return (Q + 1) % SimilarEvery != 0 || !window.Step(static_cast<int32_t>(Q + 1));
        });
    if (!done) {
      // A partial store must not remain, as its items would no longer cover the whole list.
      FSimilaritiesStore->Clear();
      FSimilaritiesRecords.clear();
      return false;
    }
  }
  // Set only after a complete pass, and in ascending order. A later call sorts its EL the same way
  // before comparing, so the list reordered below still finds its codes.
  if (SaveInCache && !cached) FSimilaritiesRecords = records;
  OrderByValueDescending(*EL, *RF, n);
  return true;
}

// Unlike MultiStructureSearch, this returns record numbers, in ascending order. foundList is
// emptied before enumerator is read, so the two must be different lists. A cancelled search
// answers false but leaves its hits in foundList.
bool TDBManager::textSearch(const AnsiString& query, const TInt32List* enumerator, TInt32List* foundList,
                            const TDisplayRecCancelEvent& progress) {
  if (!foundList) return false;
  foundList->Clear();
  if (!enumerator || !FDBContent) return false;
  if (FEditBatch && !WriteEditBatch()) return false;
  const std::vector<int32_t> records = AscendingRecords(*this, enumerator);
  // The text fields after the structure, formula and weight, not arrays.
  std::vector<int32_t> fields;
  for (int32_t f = 3; f < FDBContent->Count(); ++f) {
    const TSingleBase* field = FDBContent->GetItem(f);
    if (field && field->FTableIndex == 0 && field->ArraySize == 0 &&
        (field->FieldType == ftv::ANSIString || field->FieldType == ftv::Text))
      fields.push_back(f);
  }
  TBulkReader reader(*this, true);
  bool cancel = false;
  const auto total = static_cast<int32_t>(records.size());
  for (int32_t p = 0; p < total && !cancel; ++p) {
    // The callback may set cancel, which is tested before the next record is read.
    if (progress && p % TextEvery == 0) progress(nullptr, total, p + 1, cancel);
    if (cancel) break;
    TFullEntryContent* record = reader.Read(records[static_cast<size_t>(p)]);
    if (!record) continue;
    for (const int32_t f : fields) {
      TSingleEntry* value = record->ContentFromBase(FDBContent->GetItem(f));
      // Only the value is turned to capitals; query is compared as given, so one with lowercase
      // letters finds nothing.
      if (value && AnsiUpperCase(value->AsString()).find(query) != AnsiString::npos) {
        foundList->Add(records[static_cast<size_t>(p)]);
        // One matching field is enough, and the record is added once.
        break;
      }
    }
  }
  return !cancel && foundList->Count() > 0;
}

// With compareNeed set, the true returned is no match yet: no key is stored, and the caller has to
// compare the structures. Otherwise the result is final.
bool TDBManager::compareInChIKey(int32_t entryNo, int32_t fieldNo, int32_t stereoSearchType,
                                 const AnsiString& inChIKeySource, const AnsiString& inChIKeySourceInvert,
                                 bool& compareNeed) {
  AnsiString key = FIM ? FIM->getInChiKey(entryNo, fieldNo) : AnsiString();
  // The key ends at its first zero byte, otherwise padding would make equal keys differ.
  key.erase(std::find(key.begin(), key.end(), '\0'), key.end());
  compareNeed = key.empty();
  if (compareNeed) return true;
  // Type -1 ignores stereochemistry by comparing the first 14 characters, so the inverted key is
  // not needed.
  if (stereoSearchType == -1)
    return std::string_view(key).substr(0, SkeletonKeyLength) ==
           std::string_view(inChIKeySource).substr(0, SkeletonKeyLength);
  return key == inChIKeySource || (!inChIKeySourceInvert.empty() && key == inChIKeySourceInvert);
}

// The running number keeps names apart when a field is searched again: "Name_1", then "Name_2".
// Without a field the name is just "_3".
void TDBManager::AddSearchData(int32_t FieldNo, std::unique_ptr<TInt32List> SL) {
  const TSingleBase* field = FDBContent ? FDBContent->GetItem(FieldNo) : nullptr;
  ++FSearchStoreCount;
  FSearchStore->AddObject((field ? field->FieldName : AnsiString()) + "_" + IntToStr(FSearchStoreCount),
                          SL.release());
}

// Afterwards compareInChIKey finds no key and asks for a structure comparison.
void TDBManager::DeleteIndexManager() {
  FIM.reset();
  FIndexDeleted = true;
}
