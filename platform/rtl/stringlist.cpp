/*
 * Implements string lists in two layers. The base class builds searches, text conversion,
 * name=value pairs and stream loading on a few virtual calls such as Get, GetCount, Insert and
 * Delete; the derived class stores string and object pairs and overrides many of these operations
 * to work on its items directly. Edits to the stored items run between Changing and Changed, and
 * an update counter in the base holds these events back during a batch. While the sorted flag is
 * set, Find supplies the position for added strings and relies on the items being in
 * CompareStrings order.
 */
#include "platform/rtl/stringlist.h"

#include <cstdio>

#include "platform/rtl/ansi.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"

namespace {

// NUL is not blank, so the scans in SetDelimitedTextWith stop at it; bytes from 0x80 up are not
// blank either, whether char is signed or not.
bool IsBlank(char c) {
  return c >= 1 && c <= ' ';
}

}  // namespace

// ---- TStrings ----

void TStrings::Error(const char* format, int32_t value) {
  char buf[128];
  // Formats without a %d are fine too: the extra argument is ignored, and such callers pass 0.
  std::snprintf(buf, sizeof buf, format, value);
  throw EStringListError(buf);
}

TObjSlot TStrings::GetObject(int32_t /*index*/) const {
  return nullptr;
}

// Default for lists that can only insert and delete. The object must be read before Delete, since
// the slot goes away with the string.
void TStrings::Put(int32_t index, const AnsiString& s) {
  const TObjSlot object = GetObject(index);
  Delete(index);
  InsertObject(index, s, object);
}

// Together with GetObject returning nil, this lets a list without object slots accept AddObject
// and InsertObject; the object is simply dropped.
void TStrings::PutObject(int32_t /*index*/, TObjSlot /*object*/) {}

int32_t TStrings::Add(const AnsiString& s) {
  const int32_t result = GetCount();
  Insert(result, s);
  return result;
}

int32_t TStrings::AddObject(const AnsiString& s, TObjSlot object) {
  const int32_t result = Add(s);
  PutObject(result, object);
  return result;
}

void TStrings::InsertObject(int32_t index, const AnsiString& s, TObjSlot object) {
  Insert(index, s);
  PutObject(index, object);
}

void TStrings::Exchange(int32_t index1, int32_t index2) {
  BeginUpdate();
  try {
    // String and object of the first item are copied out first, because the Put and PutObject
    // calls below overwrite them.
    const AnsiString tempString = Get(index1);
    const TObjSlot tempObject = GetObject(index1);
    Put(index1, Get(index2));
    PutObject(index1, GetObject(index2));
    Put(index2, tempString);
    PutObject(index2, tempObject);
  } catch (...) {
    // The update counter has to be lowered on a failure as well, or the list would stay in its
    // updating state and send no more events.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// newIndex counts positions after the item has been taken out: moving 0 to 2 in A, B, C deletes A,
// leaving B, C, and inserts it at 2, giving B, C, A.
void TStrings::Move(int32_t curIndex, int32_t newIndex) {
  if (curIndex == newIndex) return;
  BeginUpdate();
  try {
    const AnsiString tempString = Get(curIndex);
    const TObjSlot tempObject = GetObject(curIndex);
    Delete(curIndex);
    InsertObject(newIndex, tempString, tempObject);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

int TStrings::CompareStrings(const AnsiString& s1, const AnsiString& s2) const {
  return AnsiCompareText(s1, s2);
}

int32_t TStrings::IndexOf(const AnsiString& s) const {
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i) {
    if (CompareStrings(Get(i), s) == 0) return i;
  }
  return -1;
}

// Only the part before the first separator is compared, and lines without a separator never match,
// so the name "a" finds "a=b=c" but not "a".
int32_t TStrings::IndexOfName(const AnsiString& name) const {
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i) {
    const AnsiString s = Get(i);
    const std::size_t p = s.find(FNameValueSeparator);
    if (p != AnsiString::npos && CompareStrings(s.substr(0, p), name) == 0) return i;
  }
  return -1;
}

// Slots compare by value, so searching for nil finds the first item with an empty slot.
int32_t TStrings::IndexOfObject(TObjSlot object) const {
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i) {
    if (GetObject(i) == object) return i;
  }
  return -1;
}

void TStrings::Assign(const TStrings& source) {
  // Without this test, assigning a list to itself would clear the source before it is copied.
  if (&source == this) return;
  BeginUpdate();
  try {
    Clear();
    AddStrings(source);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::AddStrings(const TStrings& strings) {
  BeginUpdate();
  try {
    // The count is read once, so an unsorted list added to itself doubles instead of growing while
    // the loop chases its end.
    const int32_t count = strings.GetCount();
    for (int32_t i = 0; i < count; ++i) AddObject(strings.Get(i), strings.GetObject(i));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Compares with the strings' own operator rather than CompareStrings, so a list's case setting
// plays no part. Objects are not compared.
bool TStrings::Equals(const TStrings& strings) const {
  const int32_t count = GetCount();
  if (count != strings.GetCount()) return false;
  for (int32_t i = 0; i < count; ++i) {
    if (Get(i) != strings.Get(i)) return false;
  }
  return true;
}

AnsiString TStrings::GetTextStr() const {
  const int32_t count = GetCount();
  std::size_t size = 0;
  // The 2 is for the CR LF that follows every item, the last included: "a" and "b" need 6 bytes.
  for (int32_t i = 0; i < count; ++i) size += Get(i).size() + 2;
  AnsiString result;
  result.reserve(size);
  for (int32_t i = 0; i < count; ++i) {
    result += Get(i);
    result += "\r\n";
  }
  return result;
}

// A break ends a line rather than separating two, so "a\r\n" gives one item and "a\r\n\r\nb" gives
// "a", "" and "b". This makes the output of GetTextStr load back without an extra empty item.
void TStrings::SetTextStr(const AnsiString& text) {
  BeginUpdate();
  try {
    Clear();
    std::size_t p = 0;
    const std::size_t n = text.size();
    while (p < n) {
      std::size_t start = p;
      while (p < n && text[p] != '\r' && text[p] != '\n') ++p;
      Add(text.substr(start, p - start));
      if (p < n && text[p] == '\r') ++p;
      if (p < n && text[p] == '\n') ++p;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

AnsiString TStrings::DelimitedTextWith(char delimiter, char quote) const {
  const int32_t count = GetCount();
  // A lone empty string is written as a pair of quotes, since plain empty text already stands for
  // a list with no items.
  if (count == 1 && Get(0).empty()) return AnsiString(2, quote);
  AnsiString result;
  for (int32_t i = 0; i < count; ++i) {
    const AnsiString s = Get(i);
    bool needsQuotes = false;
    for (char c : s) {
      // The cast keeps bytes from 0x80 up, negative where char is signed, from counting as control
      // characters.
      if (static_cast<unsigned char>(c) <= ' ' || c == quote || c == delimiter) {
        needsQuotes = true;
        break;
      }
    }
    if (i > 0) result += delimiter;
    result += needsQuotes ? AnsiQuotedStr(s, quote) : s;
  }
  return result;
}

// Outside quotes a blank ends an item just as the delimiter does: with a comma, "a b,c" gives "a",
// "b" and "c". A NUL outside quotes ends the whole text, while inside quotes it is kept as data.
void TStrings::SetDelimitedTextWith(const AnsiString& text, char delimiter, char quote) {
  BeginUpdate();
  try {
    Clear();
    const std::size_t n = text.size();
    std::size_t p = 0;
    while (p < n && IsBlank(text[p])) ++p;
    while (p < n && text[p] != '\0') {
      AnsiString s;
      if (text[p] == quote) {
        // A quoted item: doubled quotes stand for one; an unclosed quote takes the rest.
        ++p;
        while (p < n) {
          if (text[p] == quote) {
            if (p + 1 < n && text[p + 1] == quote) {
              s += quote;
              p += 2;
              continue;
            }
            ++p;
            break;
          }
          s += text[p++];
        }
      } else {
        const std::size_t start = p;
        while (p<n&& static_cast<unsigned char>(text[p])> ' ' && text[p] != delimiter) ++p;
        s = text.substr(start, p - start);
      }
      Add(s);
      while (p < n && IsBlank(text[p])) ++p;
      if (p < n && text[p] == delimiter) {
        // A delimiter in the last position is followed by one more, empty item: "a," gives "a" and
        // "". The outer loop ends there and would not add it.
        if (p + 1 == n) Add(AnsiString());
        do {
          ++p;
        } while (p < n && IsBlank(text[p]));
      }
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

AnsiString TStrings::CommaText() const {
  return DelimitedTextWith(',', '"');
}
void TStrings::SetCommaText(const AnsiString& text) {
  SetDelimitedTextWith(text, ',', '"');
}
AnsiString TStrings::DelimitedText() const {
  return DelimitedTextWith(FDelimiter, FQuoteChar);
}
void TStrings::SetDelimitedText(const AnsiString& text) {
  SetDelimitedTextWith(text, FDelimiter, FQuoteChar);
}

AnsiString TStrings::Names(int32_t index) const {
  const AnsiString s = Get(index);
  const std::size_t p = s.find(FNameValueSeparator);
  return p == AnsiString::npos ? AnsiString() : s.substr(0, p);
}

// A missing name and a pair with an empty value both give "".
AnsiString TStrings::Values(const AnsiString& name) const {
  const int32_t i = IndexOfName(name);
  return i < 0 ? AnsiString() : ValueFromIndex(i);
}

void TStrings::SetValues(const AnsiString& name, const AnsiString& value) {
  int32_t i = IndexOfName(name);
  if (!value.empty()) {
    // A new pair starts as an empty line at the end, which the Put below then fills.
    if (i < 0) i = Add(AnsiString());
    Put(i, name + FNameValueSeparator + value);
  } else if (i >= 0) {
    Delete(i);
  }
}

// Splits at the first separator, so "a=b=c" gives "b=c". The negative index that a failed name
// search returns gives "".
AnsiString TStrings::ValueFromIndex(int32_t index) const {
  if (index < 0) return AnsiString();
  const AnsiString s = Get(index);
  const std::size_t p = s.find(FNameValueSeparator);
  return p == AnsiString::npos ? AnsiString() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(int32_t index, const AnsiString& value) {
  if (!value.empty()) {
    // A negative index appends a line. Names finds no name in it, so the value "x" is stored as
    // "=x".
    if (index < 0) index = Add(AnsiString());
    Put(index, Names(index) + FNameValueSeparator + value);
  } else if (index >= 0) {
    Delete(index);
  }
}

void TStrings::LoadFromStream(TStream& stream) {
  const int64_t size = stream.Size() - stream.Position();
  AnsiString text;
  if (size > 0) {
    text.resize(static_cast<std::size_t>(size));
    // Read may deliver fewer bytes than asked for; the second resize cuts the text to what
    // arrived.
    text.resize(static_cast<std::size_t>(stream.Read(text.data(), size)));
  }
  SetTextStr(text);
}

void TStrings::SaveToStream(TStream& stream) const {
  const AnsiString text = GetTextStr();
  stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void TStrings::LoadFromFile(const AnsiString& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

void TStrings::SaveToFile(const AnsiString& fileName) const {
  AtomicReplace(fileName, [this](TStream& stream) { SaveToStream(stream); });
}

void TStrings::BeginUpdate() {
  // The hook runs only for the outermost call and before the counter rises, because TStringList's
  // Changing stays silent unless UpdateCount is 0.
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  // Lowered first, so that Changed sees 0 and fires when the outermost batch ends. Each
  // BeginUpdate needs exactly one EndUpdate.
  --FUpdateCount;
  if (FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool /*updating*/) {}

// ---- TStringList ----

TStringList::~TStringList() {
  // The handlers are dropped first, so nothing that happens while the objects are freed can call
  // them for a list being destroyed.
  OnChange = nullptr;
  OnChanging = nullptr;
  const std::vector<Item> items = FItems.TakeAll();
  if (FOwnsObjects) {
    for (const Item& item : items) FreeObject(item.FObject);
  }
}

void TStringList::FreeObject(TObjSlot object) const {
  // Object gives nullptr for an integer or empty slot, and deleting nullptr does nothing, so
  // integers kept in slots are left alone.
  delete object.Object();
}

void TStringList::CheckIndex(int32_t index) const {
  if (index < 0 || index >= GetCount()) Error("List index out of bounds (%d)", index);
}

const AnsiString& TStringList::Strings(int32_t index) const {
  CheckIndex(index);
  return FItems[index].FString;
}

TObjSlot TStringList::GetObject(int32_t index) const {
  CheckIndex(index);
  return FItems[index].FObject;
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

// A batch thus gives one OnChanging at its start and one OnChange at its end, however many items
// it touched.
void TStringList::SetUpdateState(bool updating) {
  if (updating) {
    Changing();
  } else {
    Changed();
  }
}

int TStringList::CompareStrings(const AnsiString& s1, const AnsiString& s2) const {
  return FCaseSensitive ? AnsiCompareStr(s1, s2) : AnsiCompareText(s1, s2);
}

// Needs items in CompareStrings order. On a miss, index is where s belongs: "b" in a, c gives 1.
// With dupAccept the search goes on leftwards after a hit, so "b" in a, b, b, c ends at 1, the
// first of the equals.
bool TStringList::Find(const AnsiString& s, int32_t& index) const {
  bool result = false;
  int32_t l = 0;
  int32_t h = GetCount() - 1;
  while (l <= h) {
    const int32_t i = static_cast<int32_t>(static_cast<uint32_t>(l + h) >> 1);
    const int c = CompareStrings(FItems[i].FString, s);
    if (c < 0) {
      l = i + 1;
    } else {
      h = i - 1;
      if (c == 0) {
        result = true;
        // Here h is already i - 1, so setting l to i ends the loop with index at the hit. One hit
        // is enough when equal strings are not accepted.
        if (FDuplicates != dupAccept) l = i;
      }
    }
  }
  index = l;
  return result;
}

// The searches and the text below read the items in place, without the copies of Get.
int32_t TStringList::IndexOf(const AnsiString& s) const {
  int32_t result;
  if (FSorted) return Find(s, result) ? result : -1;
  const int32_t count = GetCount();
  for (result = 0; result < count; ++result) {
    if (CompareStrings(FItems[result].FString, s) == 0) return result;
  }
  return -1;
}

// A linear scan even when the list is sorted, since the order is that of whole lines, not of
// names.
int32_t TStringList::IndexOfName(const AnsiString& name) const {
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i) {
    const AnsiString& s = FItems[i].FString;
    const std::size_t p = s.find(NameValueSeparator());
    if (p != AnsiString::npos && CompareStrings(s.substr(0, p), name) == 0) return i;
  }
  return -1;
}

AnsiString TStringList::GetTextStr() const {
  const int32_t count = GetCount();
  std::size_t size = 0;
  for (int32_t i = 0; i < count; ++i) size += FItems[i].FString.size() + 2;
  AnsiString result;
  result.reserve(size);
  for (int32_t i = 0; i < count; ++i) {
    result += FItems[i].FString;
    result += "\r\n";
  }
  return result;
}

int32_t TStringList::Add(const AnsiString& s) {
  return AddObject(s, nullptr);
}

int32_t TStringList::AddObject(const AnsiString& s, TObjSlot object) {
  // The count serves as the append position of an unsorted list; for a sorted one Find replaces it
  // with the insertion point. Duplicates are checked only when sorted.
  int32_t result = GetCount();
  if (FSorted && Find(s, result)) {
    // The existing index is returned and the new object is neither stored nor freed, so it stays
    // with the caller.
    if (FDuplicates == dupIgnore) return result;
    if (FDuplicates == dupError) Error("String list does not allow duplicates", 0);
  }
  InsertItem(result, s, object);
  return result;
}

void TStringList::Insert(int32_t index, const AnsiString& s) {
  InsertObject(index, s, nullptr);
}

void TStringList::InsertObject(int32_t index, const AnsiString& s, TObjSlot object) {
  // A position chosen by the caller could break the order Find depends on; sorted lists take new
  // strings through Add and AddObject.
  if (FSorted) Error("Operation not allowed on sorted list", 0);
  if (index < 0 || index > GetCount()) Error("List index out of bounds (%d)", index);
  InsertItem(index, s, object);
}

// From empty, the capacity runs 4, 8, 12, 28, 44, 60, 76, 95: small fixed steps first, then a
// quarter more each time.
void TStringList::Grow() {
  int32_t delta = 4;
  if (FCapacity > 64) {
    delta = FCapacity / 4;
  } else if (FCapacity > 8) {
    delta = 16;
  }
  SetCapacity(FCapacity + delta);
}

// Checks neither index nor order; AddObject and InsertObject do so before calling.
void TStringList::InsertItem(int32_t index, const AnsiString& s, TObjSlot object) {
  Changing();
  if (GetCount() == FCapacity) Grow();
  FItems.Insert(index, Item{s, object});
  Changed();
}

void TStringList::Delete(int32_t index) {
  CheckIndex(index);
  Changing();
  // The item leaves the list before its object is freed, so a destructor that looks at the list no
  // longer finds it there.
  const TObjSlot object = FItems.Erase(index).FObject;
  if (FOwnsObjects) FreeObject(object);
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list fires no events.
  if (FItems.Empty()) return;
  Changing();
  const std::vector<Item> items = FItems.TakeAll();
  FCapacity = 0;
  if (FOwnsObjects) {
    for (const Item& item : items) FreeObject(item.FObject);
  }
  Changed();
}

void TStringList::Exchange(int32_t index1, int32_t index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  Changing();
  std::swap(FItems[index1], FItems[index2]);
  Changed();
}

// Replaces the string in place, so unlike the base version the object stays in its slot untouched.
void TStringList::Put(int32_t index, const AnsiString& s) {
  if (FSorted) Error("Operation not allowed on sorted list", 0);
  CheckIndex(index);
  Changing();
  FItems[index].FString = s;
  Changed();
}

// Allowed on a sorted list, as the order depends on the strings alone.
void TStringList::PutObject(int32_t index, TObjSlot object) {
  CheckIndex(index);
  Changing();
  FItems[index].FObject = object;
  Changed();
}

void TStringList::SetCapacity(int32_t newCapacity) {
  // Capacity may not fall below the count; InsertItem relies on this when it grows the list only
  // at equality.
  if (newCapacity < GetCount() || newCapacity > TList::MaxListSize) {
    Error("List capacity out of bounds (%d)", newCapacity);
  }
  FItems.Reserve(newCapacity);
  FCapacity = newCapacity;
}

void TStringList::Sort() {
  // The lambda matches the template overload of CustomSort exactly, so that one is chosen over the
  // function pointer version.
  CustomSort([](TStringList* list, int32_t index1, int32_t index2) {
    return list->CompareStrings(list->FItems[index1].FString, list->FItems[index2].FString);
  });
}

void TStringList::CustomSort(TStringListSortCompare compare) {
  if (FSorted || FItems.Size() < 2) return;
  Changing();
  FItems.Consolidate();
  QuickSort(0, GetCount() - 1, compare);
  Changed();
}

void TStringList::SetSorted(bool value) {
  if (FSorted == value) return;
  // Sorting must come before the flag is set, because CustomSort returns at once on a sorted list.
  // Switching the flag off leaves the items as they are.
  if (value) Sort();
  FSorted = value;
}

void TStringList::SetCaseSensitive(bool value) {
  if (FCaseSensitive == value) return;
  FCaseSensitive = value;
  // A sorted list is re-sorted under the new order, so that Find keeps working.
  if (FSorted) {
    // Cleared for the moment, or CustomSort would return without doing anything.
    FSorted = false;
    Sort();
    FSorted = true;
  }
}
