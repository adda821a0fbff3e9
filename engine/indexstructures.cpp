// Structure lookups by InChIKey, the screens of the structure index, and duplicate structures
// within one database or between two.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "core/textutils.h"
#include "engine/indexmanager.h"
#include "engine/indexorders.h"
#include "recordsets/sort/keyorders.h"

namespace {

// Keys are handled as fixed-size fields of this length, without relying on a terminator.
constexpr size_t KeyLength = sizeof(TStructureIndexRecord::InChIKey);

// Reads the key from the record's first bytes, so InChIKey must remain the first member of
// TStructureIndexRecord.
const char* KeyAt(const TIndexDescriptor& D, int32_t Record) {
  return reinterpret_cast<const char*>(D.Structures->ItemPtr(static_cast<uint32_t>(Record)));
}

bool SameKey(const TIndexDescriptor& D, int32_t Record, const char* Key) {
  return std::memcmp(KeyAt(D, Record), Key, KeyLength) == 0;
}

// A sorted position holding Key, found by halving (the first equal position met); -1 when none.
int32_t FindKeyPosition(const TIndexDescriptor& D, const char* Key) {
  // Only the sorted part is searched; records appended after the last rebuild are the caller's
  // concern. With equal keys at positions 1 to 3 of 5, the first probe (0 + 4) / 2 = 2 already
  // matches and is returned, so a caller wanting the whole run must widen it both ways.
  const int32_t* order = D.Order->List();
  int32_t lo = 0, hi = D.Order->Count() - 1;
  while (lo <= hi) {
    const int32_t mid = (lo + hi) / 2;
    const int c = CompareStructureKeys27(KeyAt(D, order[mid]), Key);
    if (c == 0) return mid;
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return -1;
}

// A record with such screens passes every substructure screen, because masking the query's bits
// with all ones leaves them unchanged.
bool AllBitsSet(const uint32_t (&Screens)[5]) {
  return std::all_of(std::begin(Screens), std::end(Screens), [](uint32_t w) { return w == 0xFFFFFFFFu; });
}

void SortList(TInt32List& List) {
  std::sort(List.List(), List.List() + List.Count());
}

}  // namespace

// Accepts only the descriptor found for field 0, whereas FirstStructureIndex takes the first one
// holding structures, whatever its field.
const TIndexDescriptor* TIndexManager::StructureIndex() const {
  const TIndexDescriptor* d = FirstDescriptor(0);
  return d != nullptr && d->Structures ? d : nullptr;
}

const TIndexDescriptor* TIndexManager::FirstStructureIndex() const {
  for (const TIndexDescriptor& d : FData)
    if (d.Structures) return &d;
  return nullptr;
}

// Synchronization comes first because it may change the counts compared next. The order can lag
// behind the store after appends, and a rebuild is done only when the two counts differ.
void TIndexManager::CompleteOrder(TIndexDescriptor& D) {
  SynchronizeIfNeeded();
  if (D.Order->Count() != D.StoreSize()) RecalculateEnumerators(false, nullptr);
}

AnsiString TIndexManager::getInChiKey(int32_t entryNo, int32_t fieldNo) const {
  const TIndexDescriptor* d = FirstDescriptor(fieldNo);
  if (d == nullptr || !d->Structures) return {};
  return AnsiString(StructureRecord(*d, entryNo).InChIKey, KeyLength);
}

// Without useStereo only the first 14 characters count, the InChIKey block that encodes the
// connectivity, so keys differing just in later characters are identical here. With it the whole
// key must match. No structure index means false.
bool TIndexManager::ExactStructuresIdentical(int32_t EN, const AnsiString& InChIKey, bool useStereo) const {
  const TIndexDescriptor* d = FirstStructureIndex();
  if (d == nullptr) return false;
  const std::string_view stored(StructureRecord(*d, EN).InChIKey, KeyLength);
  if (useStereo) return stored == InChIKey;
  return stored.substr(0, 14) == std::string_view(InChIKey).substr(0, 14);
}

// Halves through the sorted part, then scans the appended records one by one: with 100 sorted and
// a Count of 103, records 101 to 103 are compared directly. The length check keeps the fixed-size
// comparisons inside the string. Returns 0 for no match, as record numbers start at 1; among
// duplicates the record returned need not be the lowest.
int32_t TIndexManager::StructurePresent(const AnsiString& InChIKey) const {
  const TIndexDescriptor* d = StructureIndex();
  if (d == nullptr || InChIKey.size() != KeyLength) return 0;
  const int32_t p = FindKeyPosition(*d, InChIKey.data());
  if (p >= 0) return d->Order->getAsLongint(p);
  for (int32_t r = d->Order->Count() + 1; r <= d->Count; ++r)
    if (SameKey(*d, r, InChIKey.data())) return r;
  return 0;
}

// Adds to recnoList without clearing it. Matches from the sorted part come first, in sort order,
// followed by those among the appended records, so the numbers need not ascend.
void TIndexManager::StructureIndexes(const AnsiString& InChIKey, TInt32List& recnoList) const {
  const TIndexDescriptor* d = StructureIndex();
  if (d == nullptr || InChIKey.size() != KeyLength) return;
  const int32_t* order = d->Order->List();
  const int32_t sorted = d->Order->Count();
  const int32_t p = FindKeyPosition(*d, InChIKey.data());
  if (p >= 0) {
    // FindKeyPosition may land anywhere in a run of equal keys. If it returns 5 and positions 4 to
    // 6 are equal, first becomes 4 and last 6; the bounds are tested before each neighbour is
    // read.
    int32_t first = p, last = p;
    while (first > 0 && SameKey(*d, order[first - 1], InChIKey.data())) --first;
    while (last < sorted - 1 && SameKey(*d, order[last + 1], InChIKey.data())) ++last;
    for (int32_t i = first; i <= last; ++i) recnoList.Add(order[i]);
  }
  for (int32_t r = sorted + 1; r <= d->Count; ++r)
    if (SameKey(*d, r, InChIKey.data())) recnoList.Add(r);
}

// Tries the trimmed text as a structure key and, if that finds nothing, as a whole entry of each
// text index. The return value is a record number only for a key match; text matches are delivered
// through recList while the result is -1.
int32_t TIndexManager::idSearch(const AnsiString& indexValue, TInt32List& recList) {
  AnsiString text = indexValue;
  TrimBlanks(text);
  recList.Clear();
  if (text.empty()) return -1;
  StructureIndexes(text, recList);
  if (recList.Count() > 0) return recList.getAsLongint(0);
  // A record matching in several text indexes is added once for each of them.
  for (TIndexDescriptor& d : FData) {
    if (!d.Texts) continue;
    // The lookup sees only the sorted part, so a lagging order is completed first. The list
    // pointer is fetched after this, since a rebuild may change the list.
    if (d.Order->Count() != d.Texts->Count()) CompleteOrder(d);
    const int32_t* order = d.Order->List();
    int32_t first = -1, last = -1;
    IndexRunLookup(
        d.Order->Count(), [&](int32_t p) { return CompareTextKeys(d.Texts->View(order[p] - 1), text); },
        first, last);
    for (int32_t i = first; i >= 0 && i <= last; ++i) recList.Add(order[i]);
  }
  return -1;
}

// Requires each query bit to be set in the record: query bits 0110 pass against 0111 but not
// against 0101. Passing doesn't prove a match, and without an index nothing can be ruled out,
// hence true.
bool TIndexManager::SubstructureMightPresent(int32_t EN, const uint32_t (&screens)[5]) const {
  const TIndexDescriptor* d = FirstStructureIndex();
  if (d == nullptr) return true;
  const TStructureIndexRecord& r = StructureRecord(*d, EN);
  for (int k = 0; k < 5; ++k)
    if ((screens[k] & r.Screens[k]) != screens[k]) return false;
  return true;
}

// Judges by record 1 alone, which stands for the whole index.
bool TIndexManager::IsTemporaryScreens() const {
  const TIndexDescriptor* d = FirstStructureIndex();
  if (d == nullptr || d->Count < 1 || d->Structures->MaxIndex() < 1) return false;
  return AllBitsSet(StructureRecord(*d, 1).Screens);
}

int32_t TIndexManager::FindBadScreens(int32_t fromIndex) const {
  for (const TIndexDescriptor& d : FData) {
    if (!d.Structures || d.Structures->MaxIndex() == 0) continue;
    // Room reserved past the records holds no screens.
    const int32_t size = std::min(static_cast<int32_t>(d.Structures->MaxIndex()), d.Count);
    // A start below 1 is raised to 1, so 0 scans from the first record. The first non-empty
    // structure store decides the answer; later ones aren't consulted.
    for (int32_t r = std::max(fromIndex, 1); r <= size; ++r)
      if (AllBitsSet(StructureRecord(d, r).Screens)) return r;
    return -1;
  }
  return -1;
}

// Overwrites the screens in place in each structure index. The sorted order is unaffected, because
// it depends on the key and not on the screens.
void TIndexManager::SaveStructureScreens(int32_t entryNo, const uint32_t (&screens)[5]) {
  for (TIndexDescriptor& d : FData) {
    if (!d.Structures) continue;
    auto& r = const_cast<TStructureIndexRecord&>(StructureRecord(d, entryNo));
    std::copy(std::begin(screens), std::end(screens), r.Screens);
  }
}

bool TIndexManager::getStrDubliList(TIndexManager* externalIM, TInt32List& dubliListThis,
                                    TInt32List* dubliListExternal) {
  dubliListThis.Clear();
  if (dubliListExternal != nullptr) dubliListExternal->Clear();
  const TIndexDescriptor* own = StructureIndex();
  if (own == nullptr) return false;
  // Records appended since the last rebuild are compared too: the order is completed first.
  CompleteOrder(const_cast<TIndexDescriptor&>(*own));
  const int32_t* a = own->Order->List();
  const int32_t na = own->Order->Count();
  dubliListThis.SetCapacity(na);
  if (externalIM == nullptr || externalIM == this) {
    // Equal keys are neighbours in the order, so comparing each with its predecessor is enough.
    // The first record of a run is left out: records 4, 7 and 9 sharing a key yield 7 and 9.
    for (int32_t p = 1; p < na; ++p)
      if (SameKey(*own, a[p], KeyAt(*own, a[p - 1]))) dubliListThis.Add(a[p]);
    return false;
  }
  // Stays true while each shared key has exactly one record on either side, which makes entry k of
  // both lists a pair.
  bool result = true;
  const TIndexDescriptor* other = externalIM->StructureIndex();
  if (other == nullptr || na == 0) return true;
  externalIM->CompleteOrder(const_cast<TIndexDescriptor&>(*other));
  const int32_t* b = other->Order->List();
  const int32_t nb = other->Order->Count();
  auto addExternal = [dubliListExternal](int32_t r) {
    if (dubliListExternal != nullptr) dubliListExternal->Add(r);
  };
  int32_t i = 0, j = 0;
  // Walks both orders together, advancing the side with the smaller key. For own keys A, B, B and
  // external keys B, C, A is skipped, the first B pairs with the external B, and the second B is
  // added to the own list alone, clearing result.
  while (i < na && j < nb) {
    const char* key = KeyAt(*own, a[i]);
    const int c = CompareStructureKeys27(key, KeyAt(*other, b[j]));
    if (c < 0) {
      ++i;
    } else if (c > 0) {
      ++j;
    } else {
      dubliListThis.Add(a[i]);
      addExternal(b[j]);
      for (; i + 1 < na && SameKey(*own, a[i + 1], key); ++i) {
        dubliListThis.Add(a[i + 1]);
        result = false;
      }
      for (; j + 1 < nb && SameKey(*other, b[j + 1], key); ++j) {
        addExternal(b[j + 1]);
        result = false;
      }
      ++i;
      ++j;
    }
  }
  // Pairs are sorted as units by own record number, so (9, 2) and (4, 5) become (4, 5) and (9, 2).
  // Sorting the lists separately would lose the pairing; that is done only when there is none to
  // keep.
  if (result && dubliListExternal != nullptr) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    pairs.reserve(static_cast<size_t>(dubliListThis.Count()));
    for (int32_t k = 0; k < dubliListThis.Count(); ++k)
      pairs.emplace_back(dubliListThis.getAsLongint(k), dubliListExternal->getAsLongint(k));
    std::sort(pairs.begin(), pairs.end());
    for (int32_t k = 0; k < dubliListThis.Count(); ++k) {
      dubliListThis.setAsLongint(k, pairs[static_cast<size_t>(k)].first);
      dubliListExternal->setAsLongint(k, pairs[static_cast<size_t>(k)].second);
    }
  } else {
    SortList(dubliListThis);
    if (dubliListExternal != nullptr) SortList(*dubliListExternal);
  }
  return result;
}
