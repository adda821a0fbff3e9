// View forms in memory: pages, elements, the default form, the clean-up after a change of the field
// list, and the list of a database's forms.
#include "schema/viewform.h"

#include "platform/rtl/ansi.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "schema/dbcontent.h"

// Pages count from 0, and an index past the end gives an empty name.
AnsiString TFormDescription::GetPageName(uint32_t index) const {
  return index < FPages.size() ? FPages[index] : AnsiString();
}

void TFormDescription::SetPageName(uint32_t index, const AnsiString& value) {
  if (index < FPages.size()) {
    FPages[index] = value;
  } else {
    // Any index past the end adds exactly one page: with two pages, index 7 also sets the third.
    FPages.push_back(value);
  }
}

// Elements count from 1, unlike pages. Index 0 or one past the end gives a default element.
TSingleForm TFormDescription::GetData(uint32_t index) const {
  return index >= 1 && index <= DataCount() ? FFormData[index - 1] : TSingleForm{};
}

void TFormDescription::SetData(uint32_t index, const TSingleForm& value) {
  if (index >= 1 && index <= DataCount()) {
    FFormData[index - 1] = value;
  } else {
    // Index 0 appends too, as does any index above DataCount().
    FFormData.push_back(value);
  }
}

void TFormDescription::Assign(const TFormDescription& Value) {
  if (&Value == this) return;
  FFormName = Value.FFormName;
  FPages = Value.FPages;
  FFormData = Value.FFormData;
  FModified = Value.FModified;
}

void TFormDescription::CreateDefault() {
  struct TPlace {
    int32_t FieldID, X, Y, W, H;
  };
  // The first element fills 304 by 304; the other two stand to its right from x = 304, the third
  // starting at y = 48 where the second ends.
  constexpr TPlace kPlaces[] = {{1, 0, 0, 304, 304}, {2, 304, 0, 150, 48}, {3, 304, 48, 150, 40}};
  FPages.assign(1, "Default");
  FFormName = "Default";
  FFormData.clear();
  for (const TPlace& place : kPlaces) {
    TSingleForm element;
    element.FFieldID = place.FieldID;
    element.FHasRuler = false;
    element.X = place.X;
    element.Y = place.Y;
    element.W = place.W;
    element.H = place.H;
    FFormData.push_back(element);
  }
}

// The result tells only whether elements were removed; dropping unused pages does not count. With
// no field list or an empty one nothing is touched, as otherwise every element with a positive ID
// would go.
bool TFormDescription::RemoveUndefined(const TFullDBContent* DBContent) {
  if (FFormData.empty() || !DBContent || DBContent->Count() == 0) return false;
  bool removed = false;
  // Runs backwards so that an erase does not shift the elements still to be checked.
  for (size_t i = FFormData.size(); i-- > 0;) {
    const int32_t id = FFormData[i].FFieldID;
    if (id > 0 && !DBContent->SBFromID(id)) {
      FFormData.erase(FFormData.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    }
  }
  if (FPages.empty()) return removed;

  const auto pages = static_cast<int32_t>(FPages.size());
  // A page number outside the range counts as the first page.
  auto pageOf = [pages](const TSingleForm& e) {
    return e.FPageNumber < 0 || e.FPageNumber >= pages ? 0 : e.FPageNumber;
  };
  std::vector<bool> used(FPages.size(), false);
  for (const TSingleForm& e : FFormData) used[static_cast<size_t>(pageOf(e))] = true;
  // Holds the new page number plus 1, with 0 for an unused page. If only pages 0 and 2 of three
  // are used, it becomes {1, 0, 2}, and their elements move to pages 0 and 1.
  std::vector<int32_t> number(FPages.size(), 0);
  int32_t next = 0;
  for (size_t p = 0; p < used.size(); ++p)
    if (used[p]) number[p] = ++next;
  for (TSingleForm& e : FFormData) e.FPageNumber = number[static_cast<size_t>(pageOf(e))] - 1;
  for (size_t p = used.size(); p-- > 0;)
    if (!used[p]) FPages.erase(FPages.begin() + static_cast<std::ptrdiff_t>(p));
  return removed;
}

namespace {

std::unique_ptr<TFormDescription> CopyOf(const TFormDescription& source) {
  auto copy = std::make_unique<TFormDescription>();
  copy->Assign(source);
  return copy;
}

}  // namespace

void TFullFormContent::Add(const TFormDescription* FM) {
  // The list owns a copy. A null form still takes a place, as an empty slot.
  FItems.push_back(FM ? CopyOf(*FM) : nullptr);
}

void TFullFormContent::Delete(int32_t index) {
  // TList::Error throws, so the erase is not reached with a bad index.
  if (index < 0 || index >= Count()) TList::Error("List index out of bounds (%d)", index);
  FItems.erase(FItems.begin() + index);
}

void TFullFormContent::Clear() {
  FItems.clear();
}

void TFullFormContent::ClearItem(int32_t index) {
  // Frees the form but keeps its slot, so later indexes do not move as they do after Delete.
  if (index >= 0 && index < Count()) FItems[static_cast<size_t>(index)].reset();
}

TFormDescription* TFullFormContent::GetItem(int32_t index) const {
  return index >= 0 && index < Count() ? FItems[static_cast<size_t>(index)].get() : nullptr;
}

void TFullFormContent::SetItem(int32_t index, const TFormDescription* value) {
  if (index == Count()) {
    Add(value);
    return;
  }
  if (index < 0 || index > Count()) TList::Error("List index out of bounds (%d)", index);
  auto& slot = FItems[static_cast<size_t>(index)];
  if (!value) {
    slot.reset();
  } else if (slot) {
    // Copies into the existing object, so pointers obtained from GetItem stay valid.
    slot->Assign(*value);
  } else {
    slot = CopyOf(*value);
  }
}

void TFullFormContent::Assign(const TFullFormContent& OldForm) {
  if (&OldForm == this) return;
  // Frees the old forms, so pointers to them must not be used afterwards.
  Clear();
  for (const auto& form : OldForm.FItems) Add(form.get());
}

// Compares addresses, not contents; null finds the first empty slot.
int32_t TFullFormContent::GetItemIndex(const TFormDescription* Value) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)].get() == Value) return i;
  return -1;
}

// Ignores case and surrounding blanks and gives the first match, which the list still owns.
TFormDescription* TFullFormContent::FindForm(const AnsiString& FormName) const {
  const AnsiString name = UpperCase(Trim(FormName));
  for (const auto& form : FItems)
    if (form && UpperCase(Trim(form->FormName())) == name) return form.get();
  return nullptr;
}

void TFullFormContent::GetFormNames(TStrings* ListNames) const {
  if (!ListNames) return;
  ListNames->Clear();
  for (const auto& form : FItems)
    if (form) ListNames->AddObject(form->FormName(), form.get());
}
