// The upkeep of the index: building the indexes from the field list, appending, editing and
// removing records' values, and rebuilding the orders.
#include "engine/indexmanager.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "core/undef.h"
#include "engine/indexorders.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/guihooks.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "recordsets/sort/keyorders.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// Turns a refused resize into an exception, so no caller writes into a store that did not grow.
void ResizeStructures(TVirtArray& A, int32_t N) {
  if (!A.ReDim(static_cast<uint32_t>(N))) throw std::bad_alloc();
}

// The molecule's key up to its first zero byte: a key of another length than 27 is not a key.
std::string_view MoleculeKeyView(const TSimpleMolecule* M) {
  if (M == nullptr) return {};
  const std::string_view key = M->inChIKeyView();
  return key.substr(0, std::min(key.find('\0'), key.size()));
}
AnsiString MoleculeKey(const TSimpleMolecule* M) {
  return AnsiString(MoleculeKeyView(M));
}

// TIndexManager::SetStructure with the key as a view: an append sets one record without copying it.
void SetStructureRecord(TStructureIndexRecord& R, const TSimpleMolecule& M, std::string_view Key) {
  // The zeros mark a missing key, which StoredKeyView recognises by its first byte, and give
  // unused bytes a fixed value for the memcmp in EditEntry.
  std::memset(&R, 0, sizeof R);
  // A full key fills the field with no terminating zero, so readers have to pass the length.
  if (!Key.empty()) std::memcpy(R.InChIKey, Key.data(), std::min(Key.size(), sizeof R.InChIKey));
  R.MolWeight = M.MolWeight();
  for (int i = 1; i <= 5; ++i) R.Screens[i - 1] = M.Screens(i);
}

const TSimpleMolecule* MoleculeOf(const TSingleEntry* V) {
  return V != nullptr ? V->FMolecule.get() : nullptr;
}
// A field missing from the entry counts as undefined, so each record still gets a value and store
// positions keep matching record numbers.
int32_t IntegerOf(const TSingleEntry* V) {
  return V != nullptr ? V->FL[0] : UndefInteger;
}
AnsiString TextOf(const TSingleEntry* V) {
  // Upper-casing here makes the order and the lookups independent of case; a key to be looked up
  // has to be upper-cased the same way.
  return V != nullptr ? UpperCase(V->FS[0]) : AnsiString();
}

// Calls F with the value of a record and the comparison of values that the index's order follows.
template <class F>
void WithKeys(const TIndexDescriptor& D, const F& f) {
  // The kind of store is chosen once, outside the sort loops. F receives record numbers from 1:
  // structure items count from 1 as well, while integers and texts count from 0 and need r - 1.
  // The values may point into the store, which must not change while F runs.
  if (D.Structures) {
    const TVirtArray& store = *D.Structures;
    f([&store](int32_t r) { return reinterpret_cast<const char*>(store.ItemPtr(static_cast<uint32_t>(r))); },
      [](const char* a, const char* b) { return CompareStructureKeys27(a, b); });
  } else if (D.Integers) {
    const int32_t* values = D.Integers->List();
    f([values](int32_t r) { return values[r - 1]; }, CompareIntegerKeys);
  } else {
    const TANSIStringList& texts = *D.Texts;
    f([&texts](int32_t r) { return texts.View(r - 1); }, CompareTextKeys);
  }
}

}  // namespace

// The items the store has, which can exceed Count: growing a structure or integer store creates
// real items, while a text list only reserves capacity.
int32_t TIndexDescriptor::StoreSize() const {
  if (Structures) return static_cast<int32_t>(Structures->MaxIndex());
  if (Integers) return Integers->Count();
  return Texts ? Texts->Count() : 0;
}

// The reference points into the store, so it must not be kept across a resize.
const TStructureIndexRecord& TIndexManager::StructureRecord(const TIndexDescriptor& D, int32_t EN) {
  if (!D.Structures || !D.Structures->ValidIndex(static_cast<uint32_t>(EN)))
    throw EListError(Format("List index out of bounds (%d)", EN));
  return *reinterpret_cast<const TStructureIndexRecord*>(D.Structures->ItemPtr(static_cast<uint32_t>(EN)));
}

AnsiString TIndexManager::StoredKey(const TStructureIndexRecord& R) {
  return AnsiString(StoredKeyView(R));
}

std::string_view TIndexManager::StoredKeyView(const TStructureIndexRecord& R) {
  return R.InChIKey[0] == 0 ? std::string_view() : std::string_view(R.InChIKey, sizeof R.InChIKey);
}

void TIndexManager::SetStructure(TStructureIndexRecord& R, const TSimpleMolecule& M, const AnsiString& Key) {
  SetStructureRecord(R, M, Key);
}

// Replaces all indexes with empty ones, one for each flagged field that can have an index. It also
// edits the field list: array fields, range fields and fields of other types lose their index
// flag. FastAccess is not renewed here, so FastAccessToFields has to follow before lookups.
void TIndexManager::EmptyIndexFields(TObject* AFieldContent, std::vector<int32_t>* Dropped) {
  SynchronizeIfNeeded();
  FData.clear();
  auto* fields = dynamic_cast<TFullDBContent*>(AFieldContent);
  if (fields == nullptr) return;
  for (int32_t i = 0; i < fields->Count(); ++i) {
    TSingleBase* field = fields->GetItem(i);
    if (field == nullptr || (field->TypeFlag & tfIndex) == 0) continue;
    const int32_t type = field->FieldType;
    if (field->ArraySize != 0 || (field->TypeFlag & tfRange) != 0 ||
        (type != ifStructure && type != ifInteger && type != ifText)) {
      // Only fields of a type that cannot be indexed are reported; an array or range field of a
      // usable type loses its flag without being listed.
      if (Dropped && type != ifStructure && type != ifInteger && type != ifText) Dropped->push_back(i);
      // EditEntry throws for a flagged field that has no index, so the flag cannot stay.
      field->TypeFlag &= static_cast<uint8_t>(~tfIndex);
      continue;
    }
    TIndexDescriptor d;
    d.FieldNo = i;
    d.FieldType = type;
    d.TableIndex = field->FTableIndex;
    if (type == ifStructure)
      d.Structures = std::make_unique<TVirtArray>(0, sizeof(TStructureIndexRecord));
    else if (type == ifInteger)
      d.Integers = std::make_unique<TInt32List>();
    else
      d.Texts = std::make_unique<TANSIStringList>();
    FData.push_back(std::move(d));
    FHasIndexFields = true;
  }
}

// Makes room ahead of a known number of appends, so the stores need not grow step by step. Count
// stays as it is; the new structure and integer items are only spare room.
void TIndexManager::ExpandCapacity(int32_t RecordsToAdd) {
  try {
    for (TIndexDescriptor& d : FData) {
      const int32_t n = d.Count + RecordsToAdd;
      if (d.Structures)
        ResizeStructures(*d.Structures, n);
      else if (d.Integers)
        d.Integers->SetCount(n);
      else
        d.Texts->SetCapacity(n);
    }
  } catch (...) {
    // The failure may come after some stores have grown, so all of them are cut back to their
    // records before the exception goes on.
    for (TIndexDescriptor& d : FData) {
      if (d.Structures)
        d.Structures->ReDim(static_cast<uint32_t>(d.Count));
      else if (d.Integers)
        d.Integers->SetCount(d.Count);
      else
        d.Texts->SetCapacity(d.Count);
    }
    throw;
  }
}

TStructureIndexRecord TIndexManager::StructureValue(TSingleEntry* Value) {
  // The value is made first: a key that cannot be computed leaves this index without the record.
  TStructureIndexRecord r{};
  if (TSimpleMolecule* m = Value != nullptr ? Value->FMolecule.get() : nullptr) {
    // The key is computed only for a molecule that has atoms and no key yet, and it stays with the
    // molecule. A structure without atoms is stored with an empty key.
    if (m->inChIKeyView().empty() && m->FAtom->NAtoms() > 0) m->calculateInChIKey();
    SetStructureRecord(r, *m, MoleculeKeyView(m));
  }
  return r;
}

// Adds one value behind the last record. Growing to 2 * Count + 2 keeps resizes rare: the first
// record makes room for 4, the fifth for 12.
void TIndexManager::AppendStructure(TIndexDescriptor& D, const TStructureIndexRecord& R) {
  ++D.Count;
  if (D.Structures->MaxIndex() < static_cast<uint32_t>(D.Count))
    ResizeStructures(*D.Structures, 2 * D.Count + 2);
  D.Structures->PutItem(static_cast<uint32_t>(D.Count), &R);
}

void TIndexManager::AppendInteger(TIndexDescriptor& D, int32_t Value) {
  ++D.Count;
  // SetCount creates the spare slots as items, so D.Count and not the list's own count tells where
  // the records end.
  if (D.Integers->Count() < D.Count) D.Integers->SetCount(2 * D.Count + 2);
  D.Integers->setAsLongint(D.Count - 1, Value);
}

void TIndexManager::AppendText(TIndexDescriptor& D, const AnsiString& Text) {
  ++D.Count;
  // Only capacity may grow here, since add places the text behind the last existing one.
  if (D.Texts->Capacity() < D.Count) D.Texts->SetCapacity(2 * D.Count + 2);
  D.Texts->add(Text);
}

// Adds a record's values to the indexes of one table without touching their orders. Clearing
// FAppendSynchronize marks the orders as incomplete; SynchronizeAppended sets it again, and until
// then IDPresent finds the new records by scanning the end of the store.
void TIndexManager::ReadEntry(int32_t TableIndex, TFullEntryContent* ED) {
  FAppendSynchronize = false;
  for (TIndexDescriptor& d : FData) {
    if (d.TableIndex != TableIndex) continue;
    TSingleEntry* value = ED->EntryContent(static_cast<uint32_t>(d.FieldNo));
    if (d.Structures)
      AppendStructure(d, StructureValue(value));
    else if (d.Integers)
      AppendInteger(d, IntegerOf(value));
    else
      AppendText(d, TextOf(value));
  }
}

// Works out a record's index values and collects them without changing any index. Repeated calls
// add further records in sequence. Noted[i] belongs to FData[i], so the indexes must stay the same
// until AddNoted has taken the values.
void TIndexManager::NoteEntry(int32_t TableIndex, TFullEntryContent* ED,
                              std::vector<TNotedValues>& Noted) const {
  Noted.resize(FData.size());
  for (size_t i = 0; i < FData.size(); ++i) {
    const TIndexDescriptor& d = FData[i];
    if (d.TableIndex != TableIndex) continue;
    TSingleEntry* value = ED->EntryContent(static_cast<uint32_t>(d.FieldNo));
    if (d.Structures)
      Noted[i].Structures.push_back(StructureValue(value));
    else if (d.Integers)
      Noted[i].Integers.push_back(IntegerOf(value));
    else
      Noted[i].Texts.push_back(TextOf(value));
  }
}

// Appends the collected values one index after another. Each list is in record order, so the
// stores end up as if ReadEntry had been called for each record.
void TIndexManager::AddNoted(int32_t TableIndex, std::vector<TNotedValues>& Noted) {
  for (size_t i = 0; i < FData.size() && i < Noted.size(); ++i) {
    TIndexDescriptor& d = FData[i];
    if (d.TableIndex != TableIndex) continue;
    FAppendSynchronize = false;
    for (const TStructureIndexRecord& r : Noted[i].Structures) AppendStructure(d, r);
    for (int32_t v : Noted[i].Integers) AppendInteger(d, v);
    for (const AnsiString& t : Noted[i].Texts) AppendText(d, t);
  }
  // Emptied so that the next NoteEntry does not bring the same records in again.
  Noted.clear();
}

// Appends the record and then moves its values from the end to position EN; the records from EN on
// get numbers one higher.
void TIndexManager::InsertEntry(int32_t EN, int32_t TableIndex, TFullEntryContent* ED) {
  ReadEntry(TableIndex, ED);
  bool moved = false;
  for (TIndexDescriptor& d : FData) {
    // At EN equal to Count the value is already in place, and an EN below 1 leaves it at the end.
    if (d.TableIndex != TableIndex || EN < 1 || EN >= d.Count) continue;
    moved = true;
    if (d.Structures) {
      uint8_t* first = d.Structures->ItemPtr(static_cast<uint32_t>(EN));
      uint8_t* last = d.Structures->ItemPtr(static_cast<uint32_t>(d.Count)) + sizeof(TStructureIndexRecord);
      // Rotating by one item brings the last to the front of the range: with EN 2, A B C D X
      // becomes A X B C D.
      std::rotate(first, last - sizeof(TStructureIndexRecord), last);
    } else if (d.Integers) {
      d.Integers->Move(d.Count - 1, EN - 1);
    } else {
      // Copied out first, because Delete removes the only stored text.
      const AnsiString text = d.Texts->getString(d.Count - 1);
      d.Texts->Delete(d.Count - 1);
      d.Texts->insert(EN - 1, text);
    }
  }
  // The order still names the old record numbers. Scanning the end of the store cannot make up for
  // that, so the orders are rebuilt at once.
  if (moved) SynchronizeAppended();
}

// Ends a run of appends: removes spare room and brings all records into the orders.
void TIndexManager::SynchronizeAppended() {
  FAppendSynchronize = true;
  if (FData.empty()) return;
  for (TIndexDescriptor& d : FData) {
    // RebuildOrder numbers every item in the store, so spare items left here would enter the order
    // as records that do not exist.
    if (d.Structures)
      ResizeStructures(*d.Structures, d.Count);
    else if (d.Integers)
      d.Integers->SetCount(d.Count);
    else
      d.Texts->SetCapacity(d.Texts->Count());
  }
  RecalculateEnumerators(false, nullptr);
}

// Takes the records in FDeleteList out of every index and renumbers the rest without gaps. False
// means there was nothing to remove.
bool TIndexManager::SynchronizeDeletedNew() {
  if (FDeleteList.Count() == 0) return false;
  // Pending appends come first, because KeepOrderWithout can use only an order that covers all
  // records.
  SynchronizeIfNeeded();
  std::vector<int32_t> gone(FDeleteList.List(), FDeleteList.List() + FDeleteList.Count());
  std::sort(gone.begin(), gone.end());
  // A number listed twice would be counted twice in removed and make the new stores too small.
  gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
  for (TIndexDescriptor& d : FData) {
    // One pass over the records and the sorted list together; numbers outside 1..Count never match.
    auto next = std::lower_bound(gone.begin(), gone.end(), 1);
    int32_t kept = 0;
    auto structures = d.Structures ? std::make_unique<TVirtArray>(0, sizeof(TStructureIndexRecord)) : nullptr;
    auto integers = d.Integers ? std::make_unique<TInt32List>() : nullptr;
    auto texts = d.Texts ? std::make_unique<TANSIStringList>() : nullptr;
    // Only numbers from 1 to Count are counted: a sorted list of 0, 2, 9 with 5 records removes
    // one.
    const int32_t removed = static_cast<int32_t>(std::upper_bound(gone.begin(), gone.end(), d.Count) - next);
    // The new number of each old record, 0 for a removed one.
    std::vector<int32_t> renumber(static_cast<size_t>(d.Count) + 1, 0);
    if (structures) ResizeStructures(*structures, d.Count - removed);
    if (integers) integers->SetCapacity(d.Count - removed);
    if (texts) texts->SetCapacity(d.Count - removed);
    for (int32_t r = 1; r <= d.Count; ++r) {
      if (next != gone.end() && *next == r) {
        ++next;
        continue;
      }
      // Removing record 2 of 5 gives records 1 to 5 the new numbers 1, 0, 2, 3, 4.
      renumber[static_cast<size_t>(r)] = ++kept;
      if (structures)
        structures->PutItem(static_cast<uint32_t>(kept), d.Structures->ItemPtr(static_cast<uint32_t>(r)));
      else if (integers)
        integers->Add(d.Integers->getAsLongint(r - 1));
      else
        texts->add(d.Texts->View(r - 1));
    }
    // The new stores have to be in place before the order is checked, since it then reads values
    // by the new numbers.
    d.Structures = std::move(structures);
    d.Integers = std::move(integers);
    d.Texts = std::move(texts);
    d.Count = kept;
    // The old order without the removed records, unless a tie or a stale order needs the sort.
    if (!KeepOrderWithout(d, renumber)) RebuildOrder(d);
  }
  FDeleteList.Clear();
  return true;
}

// Brings the index values of record EN in line with an edited entry. Fields are handled in turn,
// so an exception leaves those before it updated. Without Resort a changed value can leave its
// order unsorted, and the caller has to see to the sorting before lookups.
void TIndexManager::EditEntry(int32_t EN, TObject* EC, bool Resort) {
  SynchronizeIfNeeded();
  auto* content = dynamic_cast<TFullEntryContent*>(EC);
  if (content == nullptr) return;
  for (int32_t i = 0; i < content->Count(); ++i) {
    TSingleEntry* value = content->EntryContent(static_cast<uint32_t>(i));
    const TSingleBase* field = value != nullptr ? value->FSingleField : nullptr;
    if (field == nullptr || (field->TypeFlag & tfIndex) == 0) continue;
    auto it =
        std::find_if(FData.begin(), FData.end(), [i](const TIndexDescriptor& d) { return d.FieldNo == i; });
    // A flagged field without an index means that the field list and FData no longer agree.
    if (it == FData.end()) throw Exception("Logic error");
    TIndexDescriptor& d = *it;
    bool changed = false;
    if (d.Structures) {
      const TSimpleMolecule* m = MoleculeOf(value);
      const TStructureIndexRecord& stored = StructureRecord(d, EN);
      const AnsiString storedKey = StoredKey(stored);
      const bool identical = m != nullptr ? m->isInChIIdentical(storedKey, true) : storedKey.empty();
      if (!identical) {
        // The key is taken as the molecule has it; unlike StructureValue, nothing is computed
        // here.
        const AnsiString key = MoleculeKey(m);
        // Checked before anything is stored, so a key of the wrong length leaves the old structure
        // value in place.
        if (!key.empty() && key.size() != sizeof stored.InChIKey) throw EConvertError("Illegal InChI key");
        TStructureIndexRecord r{};
        if (m != nullptr) SetStructure(r, *m, key);
        // A structure without a key is never "identical": only a record that differs is resorted.
        changed = std::memcmp(&r, &stored, sizeof r) != 0;
        // stored refers to the very item replaced here, so the comparison has to come first.
        if (changed) d.Structures->PutItem(static_cast<uint32_t>(EN), &r);
      }
    } else if (d.Integers) {
      const int32_t v = IntegerOf(value);
      if (d.Integers->getAsLongint(EN - 1) != v) {
        changed = true;
        d.Integers->setAsLongint(EN - 1, v);
      }
    } else {
      if (EN < 1 || EN > d.Texts->Count()) throw EListError(Format("List index out of bounds (%d)", EN - 1));
      // Cut before comparing, so that a text over the limit is judged by the part that gets
      // stored.
      const AnsiString text = TextOf(value).substr(0, MaxANSIStringLength);
      if (d.Texts->View(EN - 1) != text) {
        changed = true;
        d.Texts->setString(EN - 1, text);
      }
    }
    if (Resort && changed) SortOrder(d);
  }
}

// Sorts the record numbers by the values they stand for; the values stay where they are. The
// numbers already in the list are used, so it must name the right records beforehand.
void TIndexManager::SortOrder(TIndexDescriptor& D) {
  TInt32List& order = *D.Order;
  if (order.Count() <= 1) return;
  int32_t* list = order.List();
  const int32_t last = order.Count() - 1;
  WithKeys(D, [list, last](const auto& valueOf, const auto& compare) {
    IndexOrderSort(list, 0, last, valueOf, compare);
  });
}

// Starts again from 1 to n, so it also mends an order that is incomplete or names wrong records.
void TIndexManager::RebuildOrder(TIndexDescriptor& D) {
  const int32_t n = D.StoreSize();
  D.Order->SetCount(n);
  int32_t* list = D.Order->List();
  for (int32_t i = 0; i < n; ++i) list[i] = i + 1;
  SortOrder(D);
}

// Tries to carry the old order over a deletion and so save a sort. NewNumber is indexed by old
// record number, with 0 for a removed one and element 0 unused. The list is rewritten in place, so
// after false it may be half converted and the caller must rebuild it.
bool TIndexManager::KeepOrderWithout(TIndexDescriptor& D, const std::vector<int32_t>& NewNumber) {
  TInt32List& order = *D.Order;
  const auto oldCount = static_cast<int32_t>(NewNumber.size()) - 1;
  if (order.Count() != oldCount) return false;
  int32_t* list = order.List();
  int32_t kept = 0;
  for (int32_t i = 0; i < oldCount; ++i) {
    const int32_t r = list[i];
    if (r < 1 || r > oldCount) return false;
    // kept never passes i, so no entry is overwritten before it is read. The order 3, 1, 2 without
    // record 2 becomes 2, 1, because record 3 is now number 2.
    if (NewNumber[static_cast<size_t>(r)] != 0) list[kept++] = NewNumber[static_cast<size_t>(r)];
  }
  // Another count than the store's means that the old order did not cover the records.
  if (kept != D.StoreSize()) return false;
  // Strictly ascending keys leave a sort no choice: rebuilding would give this very order.
  bool ascending = true;
  WithKeys(D, [list, kept, &ascending](const auto& valueOf, const auto& compare) {
    // Stops at the first tie or descent; either one sends the caller to a full sort.
    for (int32_t i = 1; i < kept && ascending; ++i)
      ascending = compare(valueOf(list[i - 1]), valueOf(list[i])) < 0;
  });
  order.SetCount(kept);
  return ascending;
}

// Rebuilds every order from the stores. The progress call comes after each index, with the total
// first and the number finished second.
void TIndexManager::RecalculateEnumerators(bool /*IsDeleted*/, TEnumerationProgressEvent OnProgress) {
  if (FData.empty()) return;
  const TBusyCursor busy;
  const int32_t total = DescriptorCount();
  for (int32_t k = 1; k <= total; ++k) {
    TIndexDescriptor& d = Descriptor(k);
    RebuildOrder(d);
    if (OnProgress != nullptr) OnProgress(total, k);
  }
}

// Builds the table from field number to descriptor number that FastDescriptor and IDPresent use.
// Indexes on fields 2 and 5 give 0, 0, 1, 0, 0, 2. It has to run again whenever indexes are added,
// removed or reordered.
void TIndexManager::FastAccessToFields() {
  int32_t highest = -1;
  for (const TIndexDescriptor& d : FData) highest = std::max(highest, d.FieldNo);
  // Cleared first so that no entry of the earlier table survives; without indexes, highest stays
  // -1 and the table is empty.
  FastAccess.Clear();
  FastAccess.SetCount(highest + 1);
  for (int32_t k = 1; k <= DescriptorCount(); ++k) FastAccess.setAsLongint(Descriptor(k).FieldNo, k);
}
