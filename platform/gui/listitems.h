#pragma once
// The items of a list box or combo box: texts with an object slot each, kept here and mirrored
// into the control's widget, which hears of every change.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/rtl/stringlist.h"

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

class TListItems : public TStrings {
 public:
  explicit TListItems(IListItemsView* view) : FView(view) {}

  // Adds at the end, or at the sorted place when sorted; -1 when the control refused the item.
  int32_t Add(const AnsiString& text) override { return AddObject(text, nullptr); }
  int32_t AddObject(const AnsiString& text, TObjSlot object) override;
  void Insert(int32_t index, const AnsiString& text) override { InsertObject(index, text, nullptr); }
  void InsertObject(int32_t index, const AnsiString& text, TObjSlot object) override;
  void Delete(int32_t index) override;
  void Clear() override;
  void Exchange(int32_t a, int32_t b) override;

  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);

 protected:
  AnsiString Get(int32_t index) const override;
  int32_t GetCount() const override { return static_cast<int32_t>(FItems.size()); }
  TObjSlot GetObject(int32_t index) const override;
  void Put(int32_t index, const AnsiString& s) override;
  void PutObject(int32_t index, TObjSlot object) override;

 private:
  void CheckIndex(int32_t index) const;
  IListItemsView* FView;
  std::vector<std::pair<AnsiString, TObjSlot>> FItems;
  bool FSorted = false;
};
