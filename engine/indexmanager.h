#pragma once
// The in-memory index of one open database: for each indexed field the value of every record (a
// structure's InChIKey, weight and screens, an integer, an upper-cased text line) and an order, the
// record numbers sorted by value, so that values are found by binary search without reading
// records. Value i of a store belongs to physical record i of the field's table. Records appended
// since the last rebuild of the orders form an unsorted tail that the ID lookups scan.
//
// The index takes no lock: its callers use it from one thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/int32list.h"
#include "core/virtarray.h"
#include "engine/ansistringlist.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/types.h"

class TFullEntryContent;
class TIndexRecordTest;
class TSimpleMolecule;
class TSingleEntry;
struct TIndexQuery;
class TStream;
class TStrings;
class Variant;

// Field types that are indexed.
inline constexpr int32_t ifStructure = 1, ifInteger = 5, ifText = 6;

// One record of a structure store; the same 52 bytes are written to the index file.
struct TStructureIndexRecord {
  char InChIKey[27];  // zero-padded; all zero without a key
  uint8_t Zero;
  float MolWeight;
  uint32_t Screens[5];  // all 0xFFFFFFFF: placeholder screens
};
static_assert(sizeof(TStructureIndexRecord) == 52);
static_assert(offsetof(TStructureIndexRecord, MolWeight) == 28);
static_assert(offsetof(TStructureIndexRecord, Screens) == 32);

// One index: the field, its store and its order. A structure store holds record i as item i, an
// integer or text store as item i - 1. The order may be shorter than the store.
struct TIndexDescriptor {
  int32_t FieldNo = 0;
  int32_t FieldType = 0;
  int32_t TableIndex = 0;
  int32_t Count = 0;
  std::unique_ptr<TVirtArray> Structures;  // type 1
  std::unique_ptr<TInt32List> Integers;    // type 5
  std::unique_ptr<TANSIStringList> Texts;  // type 6
  std::unique_ptr<TInt32List> Order = std::make_unique<TInt32List>();

  // Records the store holds room for (structure: array size, integer: list count, text: list count).
  int32_t StoreSize() const;
};

// Called after each order rebuilt: the number of indexes and the 1-based number of this one.
using TEnumerationProgressEvent = void (*)(int32_t NTotal, int32_t NCurrent);

class TIndexManager : public TObject {
 public:
  TIndexManager() = default;
  ~TIndexManager() override = default;
  TIndexManager(const TIndexManager&) = delete;
  TIndexManager& operator=(const TIndexManager&) = delete;

  // Construction and upkeep.
  // Rebuilds the indexes from the field list (a TFullDBContent): one empty index for every field
  // with the index flag that is neither an array nor a range and is a structure, integer or text
  // line; any other field loses its index flag. Dropped, when given, receives the positions of the
  // fields that lost it for their type.
  void EmptyIndexFields(TObject* AFieldContent, std::vector<int32_t>* Dropped = nullptr);
  // Presizes every store for RecordsToAdd more records; a failure restores every store to its count
  // and raises again.
  void ExpandCapacity(int32_t RecordsToAdd);
  // Appends the indexed values of record ED to every index of table TableIndex. A structure without
  // a key gets one computed when it has atoms.
  void ReadEntry(int32_t TableIndex, TFullEntryContent* ED);
  // ReadEntry in two halves, for records read on a worker thread: NoteEntry only reads the
  // descriptors' kinds (which change only when the index is rebuilt) and appends record ED's values
  // to Noted; AddNoted, on the index's own thread, appends the noted records in order and empties
  // Noted.
  struct TNotedValues {
    std::vector<TStructureIndexRecord> Structures;
    std::vector<int32_t> Integers;
    std::vector<AnsiString> Texts;
  };
  void NoteEntry(int32_t TableIndex, TFullEntryContent* ED, std::vector<TNotedValues>& Noted) const;
  void AddNoted(int32_t TableIndex, std::vector<TNotedValues>& Noted);
  // ReadEntry for a record that takes physical number EN, the records from EN on moving up by one:
  // when EN is not past the end, the new values move to EN and every order is rebuilt.
  void InsertEntry(int32_t EN, int32_t TableIndex, TFullEntryContent* ED);
  // Fits the stores to their counts and rebuilds every order.
  void SynchronizeAppended();
  // Removes the records listed in FDeleteList (repeats and numbers outside 1..Count are ignored);
  // false, nothing changed, when the list is empty.
  bool SynchronizeDeletedNew();
  // Takes the indexed values of physical record EN from EC (a TFullEntryContent); with Resort the
  // order of a changed index is sorted again. EConvertError "Illegal InChI key" for a key of a
  // length other than 0 or 27 (the fields before it keep their updates).
  void EditEntry(int32_t EN, TObject* EC, bool Resort);
  // Rebuilds every order from the whole store.
  void RecalculateEnumerators(bool IsDeleted, TEnumerationProgressEvent OnProgress);
  void FastAccessToFields();

  // Index files (one per table, little-endian): a 20-byte header (magic, version, time stamp, table
  // index), then for each index of the table its field number, field type, count, values, order
  // length and order.
  // Writes the indexes of table TableIndex through an atomic replacement; a failure leaves the old
  // file. Without an index of that table: no file (an old one is deleted), true unless HasIndex.
  bool CreateIndexFile(const AnsiString& FileName, int32_t TableIndex, bool HasIndex);
  // Appends the indexes of a file written by CreateIndexFile (or an older version) for a table of
  // NEntry records, checking every count, length, record number and field against AFieldContent
  // (the TFullDBContent the indexes belong to). False when the file is missing while HasIndex, is
  // older than EditDate, or anything in it does not fit; the indexes read from it are then removed.
  bool LoadIndexFile(const AnsiString& FileName, int32_t NEntry, TDateTime EditDate, bool HasIndex,
                     TObject* AFieldContent);
  // The sections of the files loaded so far, each of the right record count, that name a field
  // AFieldContent gives no index of that type: (field position, the section's field type).
  const std::vector<std::pair<int32_t, int32_t>>& UnfitSections() const { return FUnfitSections; }
  // Tests the magic and the time stamp (not earlier than EditDate) at the stream's position; the
  // version goes to DVer.
  bool ReadHeader(TStream& FF, int32_t& DVer, TDateTime EditDate);

  // Queries on values and IDs.
  bool GetIsIndexField(int32_t FieldNo) const;
  // Some integer or text-line field has an index.
  bool HasIDField() const;
  // The indexed value as text: the stored text, or the integer in decimal ("" when undefined); ""
  // for a structure index or a field without one.
  AnsiString GetString(int32_t FieldNumber, int32_t EntryNumber);
  // Sets the indexed values of record EN into EC (a TFullEntryContent) without reading the record.
  void FillEntryContent(int32_t EN, TObject* EC);
  // The 12-byte sort keys (and text forms) of records EntryList[k] (k + 1 without a list), k from
  // StartIndex to NCount - 1, into SortData: a TVirtArray or a TNonreallocateSelect's data gets the
  // key as item k + 1, a TInt32List the key's first word as item k, a TANSIStringList the text form
  // as item k. Exception "Logic error" for a field without an index.
  void FillSortData(const TInt32List* EntryList, TObject* SortData, int32_t StartIndex, int32_t FieldNo,
                    int32_t NCount, bool stereoSearch) const;
  // The run of sorted positions holding V (-1, -1 when none) and the index's own order, which the
  // caller only reads.
  void FindValue(int32_t FieldNo, const Variant& V, int32_t& FromIndex, int32_t& ToIndex,
                 const TInt32List*& ListEntries) const;
  void ReturnValue(int32_t FieldNo, int32_t ItemNo, Variant& V) const;
  // The physical number of a record holding ID V (the sorted part first, then the unsorted tail in
  // record order), 0 when none.
  int32_t IDPresent(const Variant& V, int32_t IDFieldNo) const;
  // The physical numbers of the IDs of DataList that are present, in list order (owned by the
  // caller); the others go to ProblemList when given.
  std::unique_ptr<TInt32List> GetPhysicalList(int32_t IDFieldNo, const TStrings* DataList,
                                              TStrings* ProblemList) const;
  // Whether the indexed values of record ED agree with those stored for record EN.
  bool CompareContent(int32_t EN, TFullEntryContent* ED, bool& MWDiffer) const;

  // Structure lookups (indexstructures.cpp). A key is used only when it is exactly 27 characters long.
  // The structure index is that of field 0; the first structure index the first of type 1.
  // The 27 stored key characters of record entryNo in the index of fieldNo (zeros without a key);
  // "" when the field has no structure index.
  AnsiString getInChiKey(int32_t entryNo, int32_t fieldNo) const;
  // Whether record EN's key in the first structure index equals InChIKey (without stereo: in its
  // first 14 characters).
  bool ExactStructuresIdentical(int32_t EN, const AnsiString& InChIKey, bool useStereo) const;
  // A record holding InChIKey in the structure index (sorted part first, then the tail), 0 when none.
  int32_t StructurePresent(const AnsiString& InChIKey) const;
  // Appends every record holding InChIKey: the sorted run in order, then the tail's in record order.
  void StructureIndexes(const AnsiString& InChIKey, TInt32List& recnoList) const;
  // The records whose structure key or indexed text equals the trimmed indexValue into recList:
  // the first record of a structure found, else -1 (texts found are in recList).
  int32_t idSearch(const AnsiString& indexValue, TInt32List& recList);
  // Whether record EN's screens hold every bit of the query screens.
  bool SubstructureMightPresent(int32_t EN, const uint32_t (&screens)[5]) const;
  // Whether record 1 holds placeholder screens (all bits set).
  bool IsTemporaryScreens() const;
  // The first record from fromIndex on with placeholder screens, -1 when none.
  int32_t FindBadScreens(int32_t fromIndex) const;
  void SaveStructureScreens(int32_t entryNo, const uint32_t (&screens)[5]);
  // Structures occurring more than once by their 27 stored key characters: within this index
  // (externalIM nil or this; false), or between this index and externalIM as pairs (true when every
  // duplicate key occurs once on each side, the pairs sorted by this index's records; false, both
  // lists sorted on their own, otherwise).
  bool getStrDubliList(TIndexManager* externalIM, TInt32List& dubliListThis, TInt32List* dubliListExternal);

  // The index pass of a search (indexsearch.cpp): bit r - 1 of IndexList for every record r that
  // may satisfy the query, from the index alone. SearchType 1 value lookup, 2 substructure screens,
  // 3 similarity prefilter; SearchFieldNo 2 a weight range AFrom..ATo. Exception 64837 for a field
  // without an index.
  void Search(const TIndexQuery& SearchObject, std::vector<bool>& IndexList, int32_t SearchType,
              int32_t SearchFieldNo, float AFrom, float ATo);
  // The records a value lookup (SearchType 1 where RecordTest gives no test) finds, ascending and each
  // once, for a search that the lookup answers alone. The same exception.
  std::vector<int32_t> LookupRecords(const TIndexQuery& SearchObject, int32_t SearchFieldNo);
  // The same pass as a test of single records (indexrecordtest.h) when it judges each record by its
  // own stored values: the screens, the similarity prefilter, the weight range, a substring; nil for
  // a lookup in an order. The same exception.
  std::unique_ptr<TIndexRecordTest> RecordTest(const TIndexQuery& SearchObject, int32_t SearchType,
                                               int32_t SearchFieldNo, float AFrom, float ATo);

  // The indexes, 1-based, in the order they were created.
  int32_t DescriptorCount() const { return static_cast<int32_t>(FData.size()); }
  TIndexDescriptor& Descriptor(int32_t N) { return FData[static_cast<size_t>(N - 1)]; }
  const TIndexDescriptor& Descriptor(int32_t N) const { return FData[static_cast<size_t>(N - 1)]; }
  bool HasIndexFields() const { return FHasIndexFields; }
  bool AppendSynchronized() const { return FAppendSynchronize; }

  // Record EN of a structure store; EListError outside the store.
  static const TStructureIndexRecord& StructureRecord(const TIndexDescriptor& D, int32_t EN);
  // The stored key as the molecule keeps it: the 27 bytes, or "" when the first is zero.
  static AnsiString StoredKey(const TStructureIndexRecord& R);
  // The same without a copy: a view of the record's bytes.
  static std::string_view StoredKeyView(const TStructureIndexRecord& R);

  TInt32List FDeleteList;
  TInt32List FastAccess;
  int32_t fDataVersion = 0;

 private:
  // The descriptor of FieldNo through FastAccess; nil when FastAccess names none.
  const TIndexDescriptor* FastDescriptor(int32_t FieldNo, const char* Mismatch) const;
  const TIndexDescriptor* FirstDescriptor(int32_t FieldNo) const;
  static void SortOrder(TIndexDescriptor& D);
  // The order of every record of the store, sorted afresh.
  static void RebuildOrder(TIndexDescriptor& D);
  // After records were removed from D's store: the old order with each remaining record's new
  // number (NewNumber[old], 0 for a removed record; one item per old record and item 0 unused)
  // when it is what RebuildOrder would give; false, the order spoilt for RebuildOrder, otherwise.
  static bool KeepOrderWithout(TIndexDescriptor& D, const std::vector<int32_t>& NewNumber);
  static void SetStructure(TStructureIndexRecord& R, const TSimpleMolecule& M, const AnsiString& Key);
  static TStructureIndexRecord StructureValue(TSingleEntry* Value);
  static void AppendStructure(TIndexDescriptor& D, const TStructureIndexRecord& R);
  static void AppendInteger(TIndexDescriptor& D, int32_t Value);
  static void AppendText(TIndexDescriptor& D, const AnsiString& Text);
  void SynchronizeIfNeeded() {
    if (!FAppendSynchronize) SynchronizeAppended();
  }

  // The index that the pass of a search of field SearchFieldNo reads, the appended records sorted
  // into its order first; exception 64837 when there is none.
  const TIndexDescriptor& SearchDescriptor(int32_t SearchFieldNo);
  // The descriptor of field 0 with a structure store; the first structure descriptor.
  const TIndexDescriptor* StructureIndex() const;
  const TIndexDescriptor* FirstStructureIndex() const;
  // The sorted run of InChIKey in D (-1, -1 when none).
  static void StructureRun(const TIndexDescriptor& D, const char* Key, int32_t& First, int32_t& Last);
  // Rebuilds an order that does not cover the whole store.
  void CompleteOrder(TIndexDescriptor& D);

  // Whether every indexed field of table Table has an index.
  bool HoldsEveryIndex(TObject* AFieldContent, int32_t Table) const;
  // One section of an index file; false when it does not fit.
  bool LoadSection(TStream& FF, int32_t Version, int32_t Table, int32_t NEntry, TObject* AFieldContent);

  std::vector<TIndexDescriptor> FData;
  std::vector<std::pair<int32_t, int32_t>> FUnfitSections;
  bool FHasIndexFields = false;
  bool FAppendSynchronize = false;
};
