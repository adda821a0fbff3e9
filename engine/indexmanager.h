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
#include <vector>

#include "core/int32list.h"
#include "core/virtarray.h"
#include "engine/ansistringlist.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/types.h"

class TFullEntryContent;
class TSimpleMolecule;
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
  // line; any other field loses its index flag.
  void EmptyIndexFields(TObject* AFieldContent);
  // Presizes every store for RecordsToAdd more records; a failure restores every store to its count
  // and raises again.
  void ExpandCapacity(int32_t RecordsToAdd);
  // Appends the indexed values of record ED to every index of table TableIndex. A structure without
  // a key gets one computed when it has atoms.
  void ReadEntry(int32_t TableIndex, TFullEntryContent* ED);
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

  TInt32List FDeleteList;
  TInt32List FastAccess;
  int32_t fDataVersion = 0;

 private:
  // The descriptor of FieldNo through FastAccess; nil when FastAccess names none.
  const TIndexDescriptor* FastDescriptor(int32_t FieldNo, const char* Mismatch) const;
  const TIndexDescriptor* FirstDescriptor(int32_t FieldNo) const;
  static void SortOrder(TIndexDescriptor& D);
  static void SetStructure(TStructureIndexRecord& R, const TSimpleMolecule& M, const AnsiString& Key);
  void SynchronizeIfNeeded() {
    if (!FAppendSynchronize) SynchronizeAppended();
  }

  std::vector<TIndexDescriptor> FData;
  bool FHasIndexFields = false;
  bool FAppendSynchronize = false;
};
