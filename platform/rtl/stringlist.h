#pragma once
// TStrings, the abstract list of 8-bit strings with an objects slot per string, and
// TStringList, its sorted/unsorted implementation.
//
// The objects slot (TObjSlot) holds nothing, an object, or an integer. Code that keeps integers
// in the slot uses IntToObj/ObjToInt, which round-trip any pointer-sized integer; only real
// objects are ever freed by a list that owns its objects.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/rtl/blocklist.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/types.h"

class TStream;

class TObjSlot {
 public:
  constexpr TObjSlot() = default;
  constexpr TObjSlot(std::nullptr_t) {}  // NOLINT: nil converts as in the original code
  TObjSlot(TObject* object)
      : FValue(reinterpret_cast<intptr_t>(object)), FIsObject(object != nullptr) {}  // NOLINT
  static constexpr TObjSlot FromInt(intptr_t value) {
    TObjSlot slot;
    slot.FValue = value;
    return slot;
  }

  bool IsObject() const { return FIsObject; }
  bool IsInt() const { return !FIsObject && FValue != 0; }
  bool IsNil() const { return FValue == 0; }
  explicit operator bool() const { return FValue != 0; }
  // The object, or nullptr when the slot holds an integer or nothing.
  TObject* Object() const { return FIsObject ? reinterpret_cast<TObject*>(FValue) : nullptr; }
  template <class T>
  T* As() const {
    return dynamic_cast<T*>(Object());
  }
  // The integer; an object slot gives the object's address, as a cast of the pointer would.
  intptr_t AsInt() const { return FValue; }
  // Slots are equal when their values are, as pointer comparison in the original code.
  friend bool operator==(const TObjSlot& a, const TObjSlot& b) { return a.FValue == b.FValue; }

 private:
  intptr_t FValue = 0;
  bool FIsObject = false;
};
using TStringsObject = TObjSlot;

inline TObjSlot IntToObj(intptr_t value) {
  return TObjSlot::FromInt(value);
}
inline intptr_t ObjToInt(const TObjSlot& slot) {
  return slot.AsInt();
}

using TNotifyEvent = std::function<void(TObject* sender)>;

class TStrings : public TObject {
 public:
  TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;

  // Element access (raise "List index out of bounds (%d)" for a bad index).
  AnsiString Strings(int32_t index) const { return Get(index); }
  void SetStrings(int32_t index, const AnsiString& s) { Put(index, s); }
  TObjSlot Objects(int32_t index) const { return GetObject(index); }
  void SetObjects(int32_t index, TObjSlot object) { PutObject(index, object); }
  int32_t Count() const { return GetCount(); }

  virtual int32_t Add(const AnsiString& s);
  virtual int32_t AddObject(const AnsiString& s, TObjSlot object);
  void Append(const AnsiString& s) { Add(s); }
  virtual void Insert(int32_t index, const AnsiString& s) = 0;
  virtual void InsertObject(int32_t index, const AnsiString& s, TObjSlot object);
  virtual void Delete(int32_t index) = 0;
  virtual void Clear() = 0;
  virtual void Exchange(int32_t index1, int32_t index2);
  virtual void Move(int32_t curIndex, int32_t newIndex);
  virtual int32_t IndexOf(const AnsiString& s) const;
  virtual int32_t IndexOfName(const AnsiString& name) const;
  virtual int32_t IndexOfObject(TObjSlot object) const;
  virtual void Assign(const TStrings& source);  // strings and objects
  virtual void AddStrings(const TStrings& strings);
  bool Equals(const TStrings& strings) const;

  // Lines joined with CR LF after each; setting splits at CR LF, LF or CR.
  AnsiString Text() const { return GetTextStr(); }
  void SetText(const AnsiString& text) { SetTextStr(text); }
  AnsiString CommaText() const;
  void SetCommaText(const AnsiString& text);
  AnsiString DelimitedText() const;
  void SetDelimitedText(const AnsiString& text);
  char Delimiter() const { return FDelimiter; }
  void SetDelimiter(char c) { FDelimiter = c; }
  char QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char c) { FQuoteChar = c; }

  // name=value pairs
  char NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(char c) { FNameValueSeparator = c; }
  AnsiString Names(int32_t index) const;
  AnsiString Values(const AnsiString& name) const;
  void SetValues(const AnsiString& name, const AnsiString& value);  // "" deletes the pair
  AnsiString ValueFromIndex(int32_t index) const;
  void SetValueFromIndex(int32_t index, const AnsiString& value);

  // Raw bytes; the stream is read from its position to its end.
  virtual void LoadFromStream(TStream& stream);
  virtual void SaveToStream(TStream& stream) const;
  void LoadFromFile(const AnsiString& fileName);
  void SaveToFile(const AnsiString& fileName) const;  // replaces the file atomically

  void BeginUpdate();
  void EndUpdate();
  int32_t UpdateCount() const { return FUpdateCount; }

  virtual int32_t Capacity() const { return GetCount(); }
  virtual void SetCapacity(int32_t /*newCapacity*/) {}

 protected:
  virtual AnsiString Get(int32_t index) const = 0;
  virtual int32_t GetCount() const = 0;
  virtual TObjSlot GetObject(int32_t index) const;
  virtual void Put(int32_t index, const AnsiString& s);
  virtual void PutObject(int32_t index, TObjSlot object);
  virtual AnsiString GetTextStr() const;
  virtual void SetTextStr(const AnsiString& text);
  virtual void SetUpdateState(bool updating);
  virtual int CompareStrings(const AnsiString& s1, const AnsiString& s2) const;  // case-insensitive
  [[noreturn]] static void Error(const char* format, int32_t value);

 private:
  AnsiString DelimitedTextWith(char delimiter, char quote) const;
  void SetDelimitedTextWith(const AnsiString& text, char delimiter, char quote);

  int32_t FUpdateCount = 0;
  char FDelimiter = ',';
  char FQuoteChar = '"';
  char FNameValueSeparator = '=';
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
using TStringListSortCompare = int (*)(TStringList* list, int32_t index1, int32_t index2);

class TStringList : public TStrings {
 public:
  TStringList() = default;
  explicit TStringList(bool ownsObjects) : FOwnsObjects(ownsObjects) {}
  ~TStringList() override;

  // Without the copy of TStrings::Strings, for loops over large lists.
  const AnsiString& Strings(int32_t index) const;
  const AnsiString& operator[](int32_t index) const { return Strings(index); }

  int32_t Add(const AnsiString& s) override;
  int32_t AddObject(const AnsiString& s, TObjSlot object) override;
  void Insert(int32_t index, const AnsiString& s) override;
  void InsertObject(int32_t index, const AnsiString& s, TObjSlot object) override;
  void Delete(int32_t index) override;
  void Clear() override;
  void Exchange(int32_t index1, int32_t index2) override;
  int32_t IndexOf(const AnsiString& s) const override;
  int32_t IndexOfName(const AnsiString& name) const override;
  // Binary search of a sorted list: true when found; index is the match or the insertion point.
  virtual bool Find(const AnsiString& s, int32_t& index) const;
  virtual void Sort();
  void CustomSort(TStringListSortCompare compare);
  template <class Compare>
  void CustomSort(Compare&& compare) {
    if (FSorted || FItems.Size() < 2) return;
    Changing();
    FItems.Consolidate();
    QuickSort(0, Count() - 1, compare);
    Changed();
  }

  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates value) { FDuplicates = value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool value);
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool value) { FOwnsObjects = value; }
  int32_t Capacity() const override { return FCapacity; }
  void SetCapacity(int32_t newCapacity) override;

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  AnsiString Get(int32_t index) const override { return Strings(index); }
  int32_t GetCount() const override { return FItems.Size(); }
  TObjSlot GetObject(int32_t index) const override;
  AnsiString GetTextStr() const override;
  void Put(int32_t index, const AnsiString& s) override;
  void PutObject(int32_t index, TObjSlot object) override;
  void SetUpdateState(bool updating) override;
  int CompareStrings(const AnsiString& s1, const AnsiString& s2) const override;
  virtual void Changed();
  virtual void Changing();

 private:
  struct Item {
    AnsiString FString;
    TObjSlot FObject;
  };
  void Grow();
  void InsertItem(int32_t index, const AnsiString& s, TObjSlot object);
  void CheckIndex(int32_t index) const;
  void FreeObject(TObjSlot object) const;

  // Quicksort with the middle item as pivot; the pivot's index follows it through exchanges.
  template <class Compare>
  void QuickSort(int32_t l, int32_t r, Compare& compare) {
    int32_t i;
    do {
      i = l;
      int32_t j = r;
      int32_t p = static_cast<int32_t>(static_cast<uint32_t>(l + r) >> 1);
      do {
        while (i < r && compare(this, i, p) < 0) ++i;  // bounds as in ListQuickSort
        while (j > l && compare(this, j, p) > 0) --j;
        if (i <= j) {
          std::swap(FItems[i], FItems[j]);
          if (p == i) {
            p = j;
          } else if (p == j) {
            p = i;
          }
          ++i;
          --j;
        }
      } while (i <= j);
      if (l < j) QuickSort(l, j, compare);
      l = i;
    } while (i < r);
  }

  TBlockList<Item> FItems;
  int32_t FCapacity = 0;
  bool FSorted = false;
  TDuplicates FDuplicates = dupIgnore;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
};
