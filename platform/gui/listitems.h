#pragma once
// The items of a list box, combo box or radio group: texts with an object slot each, kept here
// and mirrored into the control's widget.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/rtl/types.h"

class TListItems;

// What a list control shows of its items; the items tell it of every change.
class IListItemsView {
 public:
  virtual ~IListItemsView() = default;
  // Added is true for an item added by Add (at the end or at its sorted place), false for Insert.
  virtual void ItemInserted(int32_t index, bool added) = 0;
  virtual void ItemDeleted(int32_t index) = 0;
  virtual void ItemChanged(int32_t index) = 0;
  virtual void ItemsCleared() = 0;
  // False refuses a new item (a control that caps its item count).
  virtual bool ItemAdding(const AnsiString& text) {
    (void)text;
    return true;
  }
};

class TListItems {
 public:
  explicit TListItems(IListItemsView* view) : FView(view) {}
  TListItems(const TListItems&) = delete;
  TListItems& operator=(const TListItems&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const AnsiString& Strings(int32_t index) const;
  const AnsiString& operator[](int32_t index) const { return Strings(index); }
  void SetStrings(int32_t index, const AnsiString& text);
  TObject* Objects(int32_t index) const;
  void SetObjects(int32_t index, TObject* object);
  // Integers kept in the object slot, as the VCL's code often does.
  intptr_t ObjectInts(int32_t index) const { return reinterpret_cast<intptr_t>(Objects(index)); }
  void SetObjectInts(int32_t index, intptr_t value) { SetObjects(index, reinterpret_cast<TObject*>(value)); }

  // Adds at the end, or at the sorted place when sorted; -1 when the control refused the item.
  int32_t Add(const AnsiString& text) { return AddObject(text, nullptr); }
  int32_t AddObject(const AnsiString& text, TObject* object);
  void Insert(int32_t index, const AnsiString& text) { InsertObject(index, text, nullptr); }
  void InsertObject(int32_t index, const AnsiString& text, TObject* object);
  void Delete(int32_t index);
  void Clear();
  void Exchange(int32_t a, int32_t b);
  void Move(int32_t from, int32_t to);
  int32_t IndexOf(const AnsiString& text) const;
  int32_t IndexOfObject(const TObject* object) const;
  // All texts joined by CR LF, each one ended; setting splits at CR LF, LF or CR.
  AnsiString Text() const;
  void SetText(const AnsiString& text);
  void Assign(const std::vector<AnsiString>& texts);
  void Assign(const TListItems& other);
  void BeginUpdate() { ++FUpdate; }
  void EndUpdate() {
    if (FUpdate > 0) --FUpdate;
  }

  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);

 private:
  void CheckIndex(int32_t index) const;
  IListItemsView* FView;
  std::vector<std::pair<AnsiString, TObject*>> FItems;
  bool FSorted = false;
  int32_t FUpdate = 0;
};
