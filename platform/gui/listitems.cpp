#include "platform/gui/listitems.h"

#include <algorithm>
#include <string>

#include "platform/rtl/exception.h"
#include "platform/gui/textorder.h"

void TListItems::CheckIndex(int32_t index) const {
  if (index < 0 || index >= Count())
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

const AnsiString& TListItems::Strings(int32_t index) const {
  CheckIndex(index);
  return FItems[static_cast<size_t>(index)].first;
}

void TListItems::SetStrings(int32_t index, const AnsiString& text) {
  CheckIndex(index);
  FItems[static_cast<size_t>(index)].first = text;
  FView->ItemChanged(index);
}

TObject* TListItems::Objects(int32_t index) const {
  CheckIndex(index);
  return FItems[static_cast<size_t>(index)].second;
}

void TListItems::SetObjects(int32_t index, TObject* object) {
  CheckIndex(index);
  FItems[static_cast<size_t>(index)].second = object;
}

int32_t TListItems::AddObject(const AnsiString& text, TObject* object) {
  if (!FView->ItemAdding(text)) return -1;
  int32_t index = Count();
  if (FSorted) {
    auto it = std::upper_bound(FItems.begin(), FItems.end(), text, [](const AnsiString& t, const auto& item) {
      return ListTextCompare(t, item.first) < 0;
    });
    index = static_cast<int32_t>(it - FItems.begin());
  }
  FItems.insert(FItems.begin() + index, {text, object});
  FView->ItemInserted(index, true);
  return index;
}

void TListItems::InsertObject(int32_t index, const AnsiString& text, TObject* object) {
  if (index < 0 || index > Count())
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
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

void TListItems::Move(int32_t from, int32_t to) {
  if (from == to) return;
  CheckIndex(from);
  CheckIndex(to);
  auto item = FItems[static_cast<size_t>(from)];
  Delete(from);
  InsertObject(to, item.first, item.second);
}

int32_t TListItems::IndexOf(const AnsiString& text) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (ListTextCompare(FItems[static_cast<size_t>(i)].first, text) == 0) return i;
  return -1;
}

int32_t TListItems::IndexOfObject(const TObject* object) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)].second == object) return i;
  return -1;
}

AnsiString TListItems::Text() const {
  AnsiString result;
  for (const auto& item : FItems) result += item.first + "\r\n";
  return result;
}

void TListItems::SetText(const AnsiString& text) {
  std::vector<AnsiString> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == AnsiString::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  Assign(lines);
}

void TListItems::Assign(const std::vector<AnsiString>& texts) {
  Clear();
  for (const auto& t : texts) Add(t);
}

void TListItems::Assign(const TListItems& other) {
  if (&other == this) return;
  Clear();
  for (const auto& item : other.FItems) AddObject(item.first, item.second);
}

void TListItems::SetSorted(bool value) {
  if (value == FSorted) return;
  FSorted = value;
  if (!value || FItems.empty()) return;
  auto items = FItems;
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return ListTextCompare(a.first, b.first) < 0; });
  Clear();
  for (const auto& item : items) {
    FItems.push_back(item);
    FView->ItemInserted(Count() - 1, true);
  }
}
