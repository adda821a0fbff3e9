// Print forms in memory: items, defaults, clean-up, drawing order and the list of a database's forms.
#include "printing/printform.h"

#include <algorithm>
#include <utility>

#include "platform/rtl/ansi.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/dbcontent.h"

// Starts from the general item defaults and changes five of them. X, Y and H stay 0, as a new
// column is given only a width.
void TPrintFormDescription::ZeroSingleTable(TSinglePrintForm& SF) {
  SF = TSinglePrintForm{};
  SF.W = 50;
  SF.FHasBorder = false;
  SF.FIncludeFieldName = false;
  SF.FIsTransparent = true;
  SF.FDataAlignment = palCenter;
}

// Returns a copy, so changing the result does not change the form; SetData puts it back.
TSinglePrintForm TPrintFormDescription::GetData(uint32_t index) const {
  return index >= 1 && index <= DataCount() ? FFormData[index - 1] : TSinglePrintForm{};
}

void TPrintFormDescription::SetData(uint32_t index, const TSinglePrintForm& value) {
  if (index >= 1 && index <= DataCount()) {
    FFormData[index - 1] = value;
  } else {
    // The index is not kept when appending: with three items, index 0 and index 7 both make item
    // 4.
    FFormData.push_back(value);
  }
}

// Copying is deleted for this class, so the list's copies are made through here. A new field must
// be added to this list or it is lost in each copy.
void TPrintFormDescription::AssignTo(const TPrintFormDescription& Source) {
  if (&Source == this) return;
  FormName = Source.FormName;
  FFormData = Source.FFormData;
  NumberColumns = Source.NumberColumns;
  NumberRows = Source.NumberRows;
  LeftMargin = Source.LeftMargin;
  RightMargin = Source.RightMargin;
  TopMargin = Source.TopMargin;
  BottomMargin = Source.BottomMargin;
  HDistance = Source.HDistance;
  VDistance = Source.VDistance;
  HasHeader = Source.HasHeader;
  HasBorder = Source.HasBorder;
  HasPageNumbers = Source.HasPageNumbers;
  HasDateTime = Source.HasDateTime;
  FIsPortrait = Source.FIsPortrait;
  IsTable = Source.IsTable;
  IsRowFilling = Source.IsRowFilling;
}

namespace {

struct TBox {
  int32_t FieldID, X, Y, W, H;
};

// Sets every page property except the name and the items, so a form that is reused keeps nothing
// of its earlier layout.
void SetPage(TPrintFormDescription& form, int32_t columns, int32_t rows, float hDistance, float vDistance,
             bool border, bool table) {
  form.NumberColumns = columns;
  form.NumberRows = rows;
  form.LeftMargin = 1.0f;
  form.RightMargin = 0.3f;
  form.TopMargin = 0.3f;
  form.BottomMargin = 0.3f;
  form.HDistance = hDistance;
  form.VDistance = vDistance;
  form.HasHeader = true;
  form.HasBorder = border;
  form.HasPageNumbers = true;
  form.HasDateTime = true;
  form.FIsPortrait = true;
  form.IsTable = table;
  form.IsRowFilling = true;
}

}  // namespace

void TPrintFormDescription::CreateDefaultForm() {
  FormName = GetResString(4396);
  SetPage(*this, 3, 4, 0.02f, 0.02f, false, false);
  // Field 1 fills a square of 320; fields 2 and 3 share the row of height 30 below it, 200 + 120 =
  // 320 wide.
  constexpr TBox kBoxes[] = {{1, 0, 0, 320, 320}, {2, 0, 320, 200, 30}, {3, 200, 320, 120, 30}};
  FFormData.clear();
  for (const TBox& box : kBoxes) {
    TSinglePrintForm item;
    item.FFieldID = box.FieldID;
    item.X = box.X;
    item.Y = box.Y;
    item.W = box.W;
    item.H = box.H;
    FFormData.push_back(item);
  }
  // Index 0 is the item of field 1, pushed first. The other two keep the defaults: name shown,
  // font height 16.
  FFormData[0].FIncludeFieldName = false;
  FFormData[0].FFontHeight = 20;
}

void TPrintFormDescription::CreateDefaultTable() {
  FormName = GetResString(4397);
  SetPage(*this, 4, 30, 0.1f, 0.0f, true, true);
  // Pairs of field and width; field 0 is the record number. Positions and heights stay 0.
  constexpr std::pair<int32_t, int32_t> kColumns[] = {{0, 15}, {2, 75}, {3, 30}};
  FFormData.clear();
  for (const auto& [field, width] : kColumns) {
    TSinglePrintForm item;
    item.FFieldID = field;
    item.W = width;
    item.FFontHeight = 14;
    FFormData.push_back(item);
  }
}

bool TPrintFormDescription::RemoveUndefined(const TFullDBContent* DBContent) {
  // Without a field list nothing is removed, since otherwise every item with a field would go.
  if (FFormData.empty() || !DBContent || DBContent->Count() == 0) return false;
  bool removed = false;
  // Runs from the back so that erasing does not shift items still to be visited. The test comes
  // before the decrement, so the unsigned index ends cleanly at 0.
  for (size_t i = FFormData.size(); i-- > 0;) {
    const int32_t id = FFormData[i].FFieldID;
    if (id != 0 && !DBContent->SBFromID(id)) {
      FFormData.erase(FFormData.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    }
  }
  return removed;
}

void TPrintFormDescription::SortForm() {
  const size_t n = FFormData.size();
  if (n < 2) return;
  auto& items = FFormData;
  // Brings the transparent items to the front by exchanges, which can turn round the order within
  // a group: opaque A, opaque B, transparent C becomes C, B, A.
  for (size_t i = 0; i + 1 < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (!items[i].FIsTransparent && items[j].FIsTransparent) std::swap(items[i], items[j]);
  // b: the 1-based position of the last transparent item before an opaque one, 0 when none.
  size_t b = 0;
  // In a mixed list b equals the number of transparent items. When all items are of one kind it
  // stays 0 and the second byArea call below sorts the whole list.
  for (size_t i = 0; i + 1 < n; ++i)
    if (items[i].FIsTransparent && !items[i + 1].FIsTransparent) {
      b = i + 1;
      break;
    }
  // The exchange order of the drawing code, kept so that equal areas keep their drawing order.
  auto byArea = [&items](size_t first, size_t last) {
    // Worked out in 64 bits, as a box of 50000 by 50000 would overflow 32. Exchanges can also swap
    // equal areas: 1a, 1b, 2 becomes 2, 1b, 1a, so a stable sort would give another drawing order.
    auto area = [](const TSinglePrintForm& e) { return int64_t{e.W} * e.H; };
    for (size_t i = first; i < last; ++i)
      for (size_t j = i + 1; j <= last; ++j)
        if (area(items[i]) < area(items[j])) std::swap(items[i], items[j]);
  };
  // Groups of fewer than two items need no sorting, and the test keeps b - 1 from wrapping round
  // when b is 0.
  if (b > 1) byArea(0, b - 1);
  if (n - b >= 2) byArea(b, n - 1);
}

void TPrintFormDescription::MoveItemsToOrigin() {
  if (FFormData.empty()) return;
  // Start values above the coordinates in use, so the first item replaces them. The two minima may
  // come from different items: X values of -10 and 30 become 0 and 40, whatever the Y values are.
  int32_t minX = 1000000000, minY = 1000000000;
  for (const TSinglePrintForm& e : FFormData) {
    minX = std::min(minX, e.X);
    minY = std::min(minY, e.Y);
  }
  for (TSinglePrintForm& e : FFormData) {
    e.X -= minX;
    e.Y -= minY;
  }
}

namespace {

std::unique_ptr<TPrintFormDescription> CopyOf(const TPrintFormDescription& source) {
  auto copy = std::make_unique<TPrintFormDescription>();
  copy->AssignTo(source);
  return copy;
}

}  // namespace

void TFullPrintFormContent::Add(const TPrintFormDescription* FM) {
  FItems.push_back(FM ? CopyOf(*FM) : nullptr);
}

// Destroys the form and moves later entries down by one, so their indexes change. ClearItem keeps
// the entry and all indexes. TList::Error raises, so erase is not reached with a bad index.
void TFullPrintFormContent::Delete(int32_t index) {
  if (index < 0 || index >= Count()) TList::Error("List index out of bounds (%d)", index);
  FItems.erase(FItems.begin() + index);
}

void TFullPrintFormContent::Clear() {
  FItems.clear();
}

void TFullPrintFormContent::ClearItem(int32_t index) {
  if (index >= 0 && index < Count()) FItems[static_cast<size_t>(index)].reset();
}

// The list keeps ownership; the pointer is valid until its entry is deleted or emptied.
TPrintFormDescription* TFullPrintFormContent::GetItem(int32_t index) const {
  return index >= 0 && index < Count() ? FItems[static_cast<size_t>(index)].get() : nullptr;
}

void TFullPrintFormContent::SetItem(int32_t index, const TPrintFormDescription* value) {
  if (index == Count()) {
    Add(value);
    return;
  }
  if (index < 0 || index > Count()) TList::Error("List index out of bounds (%d)", index);
  auto& slot = FItems[static_cast<size_t>(index)];
  if (!value) {
    slot.reset();
  } else if (slot) {
    // Overwrites the form in place, so pointers handed out by GetItem or FindForm stay valid.
    slot->AssignTo(*value);
  } else {
    slot = CopyOf(*value);
  }
}

void TFullPrintFormContent::Assign(const TFullPrintFormContent& OldForm) {
  // Without this test Clear would destroy the source before it is copied.
  if (&OldForm == this) return;
  Clear();
  // Empty entries are copied as empty ones, which keeps the indexes equal in both lists.
  for (const auto& form : OldForm.FItems) Add(form.get());
}

// Compares addresses, not contents, so a copy of a form is not found. nullptr finds the first
// empty entry.
int32_t TFullPrintFormContent::GetItemIndex(const TPrintFormDescription* Value) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)].get() == Value) return i;
  return -1;
}

TPrintFormDescription* TFullPrintFormContent::FindForm(const AnsiString& FormName) const {
  const AnsiString name = UpperCase(Trim(FormName));
  for (const auto& form : FItems)
    if (form && UpperCase(Trim(form->FormName)) == name) return form.get();
  return nullptr;
}

// Each name carries a pointer to the list's own form, not a copy. Empty entries are skipped, so a
// position in ListNames can differ from the list index; GetItemIndex finds the index from the
// pointer.
void TFullPrintFormContent::GetFormNames(TStrings* ListNames) const {
  if (!ListNames) return;
  ListNames->Clear();
  for (const auto& form : FItems)
    if (form) ListNames->AddObject(form->FormName, form.get());
}
