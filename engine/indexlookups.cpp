// The queries of the index: values and sort keys of records, lookups of values and IDs in the
// orders, and the check of a record read from disk against the index.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "analysis/nonreallocateselect.h"
#include "core/undef.h"
#include "engine/indexmanager.h"
#include "engine/indexorders.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "records/fullentrycontent.h"
#include "recordsets/sort/keyorders.h"
#include "recordsets/sort/sortarray.h"

namespace {

// Index counts from 0, so callers pass the record number less one.
void CheckItem(int32_t Index, int32_t Count) {
  if (Index < 0 || Index >= Count) throw EListError(Format("List index out of bounds (%d)", Index));
}

// The 12-byte sort key whose words are the first 12 bytes of Bytes, zero-padded.
TSortData KeyOfBytes(std::string_view Bytes) {
  // The zeros matter for short texts: "ABC" gives a first word of the bytes 41 42 43 00 and two
  // zero words, so equal texts always give equal keys.
  char padded[sizeof(TSortData)] = {};
  std::memcpy(padded, Bytes.data(), std::min(Bytes.size(), sizeof padded));
  TSortData key;
  std::memcpy(key.data(), padded, sizeof padded);
  return key;
}

// The stored key's characters up to its first zero, at most Length of them.
std::string_view KeyText(const TStructureIndexRecord& R, size_t Length) {
  const std::string_view key(R.InChIKey, Length);
  // Without a zero, find gives npos and min brings it back to the full length.
  return key.substr(0, std::min(key.find('\0'), key.size()));
}

}  // namespace

// Finds the index of a field through FastAccess, which holds descriptor numbers from 1 and 0 for
// none. The last test catches a table that was not refreshed after the indexes changed: the
// caller's message is thrown instead of another field's values being used.
const TIndexDescriptor* TIndexManager::FastDescriptor(int32_t FieldNo, const char* Mismatch) const {
  const int32_t n = FieldNo >= 0 && FieldNo < FastAccess.Count() ? FastAccess.getAsLongint(FieldNo) : 0;
  if (n < 1 || n > DescriptorCount() || Descriptor(n).FieldNo != FieldNo) throw Exception(Mismatch);
  return &Descriptor(n);
}

// Searches FData itself, so unlike FastDescriptor it does not depend on FastAccessToFields having
// run.
const TIndexDescriptor* TIndexManager::FirstDescriptor(int32_t FieldNo) const {
  for (const TIndexDescriptor& d : FData)
    if (d.FieldNo == FieldNo) return &d;
  return nullptr;
}

bool TIndexManager::GetIsIndexField(int32_t FieldNo) const {
  return FirstDescriptor(FieldNo) != nullptr;
}

bool TIndexManager::HasIDField() const {
  return std::any_of(FData.begin(), FData.end(), [](const TIndexDescriptor& d) {
    return d.FieldType == ifInteger || d.FieldType == ifText;
  });
}

// Texts come back as the index holds them, with a..z upper-cased. An undefined integer and a field
// without an index both give an empty text, as does a structure index.
AnsiString TIndexManager::GetString(int32_t FieldNumber, int32_t EntryNumber) {
  SynchronizeIfNeeded();
  const TIndexDescriptor* d = FirstDescriptor(FieldNumber);
  if (d == nullptr) return {};
  if (d->Texts) return d->Texts->getString(EntryNumber - 1);
  if (!d->Integers) return {};
  const int32_t v = d->Integers->getAsLongint(EntryNumber - 1);
  return v == UndefInteger ? AnsiString() : IntToStr(v);
}

// Puts the indexed values of record EN into an entry without reading the record. A molecule
// receives its weight, key and screens but no atoms; fields the entry lacks are passed over.
void TIndexManager::FillEntryContent(int32_t EN, TObject* EC) {
  SynchronizeIfNeeded();
  auto* content = dynamic_cast<TFullEntryContent*>(EC);
  if (content == nullptr) return;
  for (const TIndexDescriptor& d : FData) {
    TSingleEntry* value = content->EntryContent(static_cast<uint32_t>(d.FieldNo));
    if (value == nullptr) continue;
    if (d.Structures) {
      const TStructureIndexRecord& r = StructureRecord(d, EN);
      TSimpleMolecule* m = value->FMolecule.get();
      if (m == nullptr) continue;
      m->SetMolWeight(r.MolWeight);
      m->SetinChIKey(StoredKey(r));
      for (int i = 1; i <= 5; ++i) m->SetScreens(i, r.Screens[i - 1]);
    } else if (d.Integers) {
      value->FL[0] = d.Integers->getAsLongint(EN - 1);
    } else {
      CheckItem(EN - 1, d.Texts->Count());
      value->FS[0] = d.Texts->getString(EN - 1);
    }
  }
}

// Copies values into whichever kind of container SortData turns out to be. Positions k run from
// StartIndex up to but not including NCount, which is an end and not a length: 2 and 5 fill items
// 3, 4 and 5. Without an EntryList, position k stands for record k + 1.
void TIndexManager::FillSortData(const TInt32List* EntryList, TObject* SortData, int32_t StartIndex,
                                 int32_t FieldNo, int32_t NCount, bool stereoSearch) const {
  const TIndexDescriptor* d = FirstDescriptor(FieldNo);
  if (d == nullptr) throw Exception("Logic error");
  auto* array = dynamic_cast<TVirtArray*>(SortData);
  auto* select = dynamic_cast<TNonreallocateSelect*>(SortData);
  auto* firstWords = dynamic_cast<TInt32List*>(SortData);
  auto* texts = dynamic_cast<TANSIStringList*>(SortData);
  const TVirtArray* keys = array != nullptr ? array : select != nullptr ? &select->Data() : nullptr;
  auto* sortArray = dynamic_cast<TSortArray*>(array);
  for (int32_t k = StartIndex; k < NCount; ++k) {
    const int32_t record = EntryList != nullptr ? EntryList->getAsLongint(k) : k + 1;
    TSortData key;
    std::string_view text;
    if (d->Structures) {
      const TStructureIndexRecord& r = StructureRecord(*d, record);
      key = KeyOfBytes(std::string_view(r.InChIKey, sizeof key));
      // The first 14 characters of an InChIKey cover the connectivity only, so without
      // stereoSearch stereoisomers get the same text.
      text = KeyText(r, stereoSearch ? sizeof r.InChIKey : 14);
    } else if (d->Integers) {
      // The unused words get one fixed value, so that only the integer itself can make two keys
      // differ.
      key = {d->Integers->getAsLongint(record - 1), UndefInteger, UndefInteger};
    } else {
      CheckItem(record - 1, d->Texts->Count());
      text = d->Texts->View(record - 1);
      key = KeyOfBytes(text);
    }
    const auto item = static_cast<uint32_t>(k + 1);
    // TSortArray is itself a TVirtArray, so it has to be tested before the general case.
    if (sortArray != nullptr) {
      sortArray->PutData(item, key);
    } else if (keys != nullptr) {
      // A store of other records takes as much of the key as its items hold; items past its end none.
      if (keys->ValidIndex(item))
        std::memcpy(keys->ItemPtr(item), key.data(), std::min<size_t>(keys->ItemSize(), sizeof key));
    } else if (firstWords != nullptr) {
      // An integer list has room for one word, so texts and structures that agree in their first
      // four bytes become equal here.
      firstWords->setAsLongint(k, key[0]);
    } else if (texts != nullptr && !d->Integers) {
      texts->setString(k, text);
    }
  }
}

// Gives the first and last position of a value in the index's order, not record numbers. With
// values 20, 30, 10 the order is 3, 1, 2; looking for 20 gives position 1, and order[1] is record
// 1. Both positions stay -1 when the value is missing or the index is one of structures.
void TIndexManager::FindValue(int32_t FieldNo, const Variant& V, int32_t& FromIndex, int32_t& ToIndex,
                              const TInt32List*& ListEntries) const {
  const TIndexDescriptor& d = *FastDescriptor(FieldNo, "Logic error A");
  const int32_t* order = d.Order->List();
  FromIndex = ToIndex = -1;
  if (d.Texts) {
    const AnsiString wanted = V.AsString();
    IndexRunLookup(
        d.Order->Count(), [&](int32_t p) { return CompareTextKeys(d.Texts->View(order[p] - 1), wanted); },
        FromIndex, ToIndex);
  } else if (d.Integers) {
    const int32_t wanted = V.AsInteger();
    const int32_t* values = d.Integers->List();
    IndexRunLookup(
        d.Order->Count(), [&](int32_t p) { return CompareIntegerKeys(values[order[p] - 1], wanted); },
        FromIndex, ToIndex);
  }
  // This is the index's own list: the caller must not free it or rely on it after the index
  // changes.
  ListEntries = d.Order.get();
}

void TIndexManager::ReturnValue(int32_t FieldNo, int32_t ItemNo, Variant& V) const {
  const TIndexDescriptor& d = *FastDescriptor(FieldNo, "Logic error B");
  if (d.Texts) {
    CheckItem(ItemNo - 1, d.Texts->Count());
    V = d.Texts->getString(ItemNo - 1);
  } else if (d.Integers) {
    // An undefined integer is returned as UndefInteger here, where GetString gives an empty text.
    V = d.Integers->getAsLongint(ItemNo - 1);
  } else {
    throw Exception("Illegal field type");
  }
}

// Gives the physical number of a record holding V, or 0. A field without an index is a normal 0;
// an exception comes only from a field table that no longer matches the indexes. When several
// records share the value, the first one in the order is given.
int32_t TIndexManager::IDPresent(const Variant& V, int32_t IDFieldNo) const {
  if (IDFieldNo < 0 || IDFieldNo >= FastAccess.Count() || FastAccess.getAsLongint(IDFieldNo) <= 0) return 0;
  const TIndexDescriptor& d = *FastDescriptor(IDFieldNo, "Logic error B");
  const int32_t* order = d.Order->List();
  // Appended records are in the store at once but enter the order only when it is rebuilt. With
  // 100 records ordered and a Count of 103, the order is searched first and then records 101 to
  // 103 are compared one by one.
  const int32_t sorted = d.Order->Count();
  int32_t first = -1, last = -1;
  if (d.Texts) {
    const AnsiString wanted = V.AsString();
    IndexRunLookup(
        sorted, [&](int32_t p) { return CompareTextKeys(d.Texts->View(order[p] - 1), wanted); }, first, last);
    if (first >= 0) return order[first];
    for (int32_t r = sorted + 1; r <= d.Count; ++r)
      if (d.Texts->View(r - 1) == wanted) return r;
  } else if (d.Integers) {
    const int32_t wanted = V.AsInteger();
    const int32_t* values = d.Integers->List();
    IndexRunLookup(
        sorted, [&](int32_t p) { return CompareIntegerKeys(values[order[p] - 1], wanted); }, first, last);
    if (first >= 0) return order[first];
    for (int32_t r = sorted + 1; r <= d.Count; ++r)
      if (values[r - 1] == wanted) return r;
  }
  return 0;
}

// The numbers keep the sequence of DataList, and a text listed twice gives its record twice.
// Without a ProblemList the texts not found are lost, so result positions match DataList only when
// everything was found. ProblemList is cleared first and so must not be DataList itself.
std::unique_ptr<TInt32List> TIndexManager::GetPhysicalList(int32_t IDFieldNo, const TStrings* DataList,
                                                           TStrings* ProblemList) const {
  auto result = std::make_unique<TInt32List>();
  if (ProblemList != nullptr) ProblemList->Clear();
  if (DataList == nullptr) return result;
  for (int32_t i = 0; i < DataList->Count(); ++i) {
    const AnsiString text = DataList->Strings(i);
    const int32_t r = IDPresent(Variant(text), IDFieldNo);
    if (r > 0)
      result->Add(r);
    else if (ProblemList != nullptr)
      ProblemList->Add(text);
  }
  return result;
}

// Compares an entry with the index value by value and stops at the first difference. Values are
// fetched by record number, so an order that is out of date does no harm.
bool TIndexManager::CompareContent(int32_t EN, TFullEntryContent* ED, bool& MWDiffer) const {
  MWDiffer = false;
  for (const TIndexDescriptor& d : FData) {
    const TSingleEntry* value = ED->EntryContent(static_cast<uint32_t>(d.FieldNo));
    if (d.Structures) {
      const std::string_view stored = StoredKeyView(StructureRecord(d, EN));
      const TSimpleMolecule* m = value != nullptr ? value->FMolecule.get() : nullptr;
      // A record without a molecule agrees only with an empty stored key.
      if (!(m != nullptr ? m->isInChIIdentical(stored, true) : stored.empty())) return false;
    } else if (d.Integers) {
      if (d.Integers->getAsLongint(EN - 1) != (value != nullptr ? value->FL[0] : UndefInteger)) return false;
    } else {
      CheckItem(EN - 1, d.Texts->Count());
      // The index holds upper-cased texts and the entry the original ones, so the comparison has
      // to ignore case.
      if (AnsiCompareText(value != nullptr ? std::string_view(value->FS[0]) : std::string_view(),
                          d.Texts->View(EN - 1)) != 0)
        return false;
    }
  }
  return true;
}
