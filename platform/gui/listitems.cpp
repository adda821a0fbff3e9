/*
 * Keeps texts and objects in one vector and tells the view of a change once the vector already
 * holds it, so the indexes in a notice fit the new state. ItemAdding is the exception: AddObject
 * asks it beforehand, and a refusal leaves the list as it was.
 */
#include "platform/gui/listitems.h"

#include <algorithm>

#include "platform/rtl/ansi.h"

void TListItems::CheckIndex(int32_t index) const {
  if (index < 0 || index >= Count()) Error("List index out of bounds (%d)", index);
}

AnsiString TListItems::Get(int32_t index) const {
  CheckIndex(index);
  return FItems[static_cast<size_t>(index)].first;
}

void TListItems::Put(int32_t index, const AnsiString& s) {
  CheckIndex(index);
  FItems[static_cast<size_t>(index)].first = s;
  FView->ItemChanged(index);
}

TObjSlot TListItems::GetObject(int32_t index) const {
  CheckIndex(index);
  return FItems[static_cast<size_t>(index)].second;
}

// The view gets no notice here, as the text stays the same.
void TListItems::PutObject(int32_t index, TObjSlot object) {
  CheckIndex(index);
  FItems[static_cast<size_t>(index)].second = object;
}

int32_t TListItems::AddObject(const AnsiString& text, TObjSlot object) {
  if (!FView->ItemAdding(text)) return -1;
  int32_t index = Count();
  if (FSorted) {
    // Sorted lists keep their texts in the order of the Windows list box: ignoring case.
    auto it = std::upper_bound(FItems.begin(), FItems.end(), text, [](const AnsiString& t, const auto& item) {
      return AnsiCompareText(t, item.first) < 0;
    });
    // upper_bound places an equal text after those already there: adding "b" to "a", "B", "c"
    // gives index 2.
    index = static_cast<int32_t>(it - FItems.begin());
  }
  FItems.insert(FItems.begin() + index, {text, object});
  FView->ItemInserted(index, true);
  return index;
}

void TListItems::InsertObject(int32_t index, const AnsiString& text, TObjSlot object) {
  // An index equal to Count() is valid here and appends, which CheckIndex would reject. The item
  // goes exactly where asked, even in a sorted list.
  if (index < 0 || index > Count()) Error("List index out of bounds (%d)", index);
  FItems.insert(FItems.begin() + index, {text, object});
  FView->ItemInserted(index, false);
}

void TListItems::Delete(int32_t index) {
  CheckIndex(index);
  FItems.erase(FItems.begin() + index);
  FView->ItemDeleted(index);
}

void TListItems::Clear() {
  FItems.clear();
  FView->ItemsCleared();
}

void TListItems::Exchange(int32_t a, int32_t b) {
  CheckIndex(a);
  CheckIndex(b);
  std::swap(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]);
  FView->ItemChanged(a);
  FView->ItemChanged(b);
}

void TListItems::SetSorted(bool value) {
  if (value == FSorted) return;
  FSorted = value;
  if (!value || FItems.empty()) return;
  // Sorts a copy, because Clear empties FItems along with the view. The stable sort keeps texts
  // that differ only in case in their earlier order.
  auto items = FItems;
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return AnsiCompareText(a.first, b.first) < 0; });
  Clear();
  for (const auto& item : items) {
    // Pushed directly instead of through AddObject, so that ItemAdding is not asked again about
    // items the list already had. Adding them one by one keeps Count() in step with each notice.
    FItems.push_back(item);
    FView->ItemInserted(Count() - 1, true);
  }
}
