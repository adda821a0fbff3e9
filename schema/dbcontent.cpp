// The field list: its slots, lookups, field matching and the dialog entry points.
#include "schema/dbcontent.h"

#include <algorithm>
#include <utility>

#include "core/int32list.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "plugins/custdialog.h"

namespace {

constexpr int32_t ftBruttoFormula = 2;
constexpr int32_t ftReal = 3;
constexpr int32_t ftDate = 14;

// The name that always means the structure field.
constexpr char kMainStructure[] = "MAINSTRUCTURE";
// The button text of a dialog plug-in that gives none.
constexpr char kDialogButtonText[] = "Click to display dialog";

std::unique_ptr<TSingleBase> CopyOf(const TSingleBase& source) {
  auto copy = std::make_unique<TSingleBase>();
  copy->Assign(&source);
  return copy;
}

// The type doubles as ThisID, so SBFromID finds a fixed field by its type number. ZeroData runs
// first, as it would otherwise wipe the values set here.
std::unique_ptr<TSingleBase> FixedField(int32_t nameID, int32_t type, uint8_t flag) {
  auto field = std::make_unique<TSingleBase>();
  field->ZeroData();
  field->FieldName = GetResString(nameID);
  field->FieldType = type;
  field->ThisID = type;
  field->TypeFlag = flag;
  return field;
}

// Names that match across databases: blanks cut at both ends, a to z upper-cased.
AnsiString MatchName(const AnsiString& name) {
  return UpperCase(Trim(name));
}

// The object is created on first use, so a registration made during static initialization works
// whatever the order of the source files.
TContentDialogServices& Services() {
  static TContentDialogServices services;
  return services;
}

}  // namespace

// The order is a rule of the whole list: FindField answers 0 for structure and 1 for formula
// without looking, and the loops over user fields start at 3.
TFullDBContent::TFullDBContent() {
  FItems.push_back(FixedField(4200, ftStructure, tfIndex));
  FItems.push_back(FixedField(4201, ftBruttoFormula, 0));
  FItems.push_back(FixedField(4202, ftReal, 0));
}

TFullDBContent::~TFullDBContent() = default;

void TFullDBContent::Assign(const TFullDBContent& OldList) {
  // Without this test, assigning a list to itself would clear the source before it is copied.
  if (&OldList == this) return;
  Clear();
  for (const auto& item : OldList.FItems) Add(item.get());
  primaryFieldName = OldList.primaryFieldName;
  parentFieldName = OldList.parentFieldName;
}

// The caller keeps ownership of SB. It may even be an item of this list, since the copy is
// finished before the vector grows.
void TFullDBContent::Add(const TSingleBase* SB) {
  FItems.push_back(SB ? CopyOf(*SB) : nullptr);
}

// Closes the gap, so later fields move down by one and positions stored elsewhere no longer fit.
// ClearItem keeps the positions instead.
void TFullDBContent::Delete(int32_t index) {
  if (index < 0 || index >= Count()) TList::Error("List index out of bounds (%d)", index);
  FItems.erase(FItems.begin() + index);
}

void TFullDBContent::ClearItem(int32_t index) {
  if (index >= 0 && index < Count()) FItems[static_cast<size_t>(index)].reset();
}

// The fixed fields go too. Position-based rules hold again only once they have been added back, as
// Assign does by copying every slot.
void TFullDBContent::Clear() {
  FItems.clear();
}

TSingleBase* TFullDBContent::GetItem(int32_t index) const {
  return index >= 0 && index < Count() ? FItems[static_cast<size_t>(index)].get() : nullptr;
}

void TFullDBContent::SetItem(int32_t index, const TSingleBase* value) {
  if (index == Count()) {
    Add(value);
    return;
  }
  if (index < 0 || index > Count()) TList::Error("List index out of bounds (%d)", index);
  auto& slot = FItems[static_cast<size_t>(index)];
  if (!value) {
    slot.reset();
  } else if (slot) {
    // An occupied slot is overwritten in place, so a pointer obtained from GetItem stays valid and
    // shows the new values. Emptying the slot frees the object and ends such pointers.
    slot->Assign(value);
  } else {
    slot = CopyOf(*value);
  }
}

// Compares addresses, not contents: a copy of a field is not found. A null Value gives the first
// empty slot, or -1 if there is none.
int32_t TFullDBContent::GetItemIndex(const TSingleBase* Value) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)].get() == Value) return i;
  return -1;
}

TSingleBase* TFullDBContent::SBFromName(const AnsiString& FName) const {
  for (const auto& item : FItems)
    if (item && AnsiSameText(item->FieldName, FName)) return item.get();
  return nullptr;
}

TSingleBase* TFullDBContent::SBFromID(int32_t AID) const {
  for (const auto& item : FItems)
    if (item && item->ThisID == AID) return item.get();
  return nullptr;
}

// The special cases come before the name search. Type structure gives 0 whatever the name, and the
// reserved name gives 0 whatever the type. Type formula gives 1 and also ignores the name. The
// weight field has no such shortcut and is found by its name.
int32_t TFullDBContent::FindField(const AnsiString& FieldName, int32_t FieldType) const {
  if (FItems.empty()) return -1;
  if (FieldType == ftStructure || AnsiSameText(FieldName, kMainStructure)) return 0;
  if (FieldType == ftBruttoFormula) return 1;
  for (int32_t i = 0; i < Count(); ++i) {
    const TSingleBase* item = FItems[static_cast<size_t>(i)].get();
    if (item && AnsiSameText(item->FieldName, FieldName) && (FieldType == -1 || item->FieldType == FieldType))
      return i;
  }
  return -1;
}

bool TFullDBContent::hasNotifyDates(TInt32List* specialList) const {
  bool found = false;
  for (int32_t i = 3; i < Count(); ++i) {
    const TSingleBase* item = FItems[static_cast<size_t>(i)].get();
    if (!item || item->FieldType != ftDate || (item->TypeFlag & tfWarnExpired) == 0) continue;
    // Without a list the first hit settles the answer. With one, the scan runs to the end and
    // keeps entries that were already in the list.
    if (!specialList) return true;
    specialList->Add(i);
    found = true;
  }
  return found;
}

// An index outside the list or an empty slot is silently ignored. The change is made on a copy and
// stored through SetItem, which leaves the field object where it is.
void TFullDBContent::SetProtectedFlag(int32_t Index, bool Value) {
  const TSingleBase* item = GetItem(Index);
  if (!item) return;
  TSingleBase changed;
  changed.Assign(item);
  changed.TypeFlag = Value ? (changed.TypeFlag | tfProtected) : (changed.TypeFlag & ~tfProtected);
  SetItem(Index, &changed);
}

void TFullDBContent::AutoFieldMatch(const TFullDBContent& DestinationContent, TInt32List& SourceToDestination,
                                    bool ignoreFieldTypes) const {
  // The result is as long as the longer list. With 5 source and 7 destination fields it has 7
  // entries, and the last two stay -1 because no source field belongs to them.
  const int32_t n = std::max(Count(), DestinationContent.Count());
  SourceToDestination.Clear();
  for (int32_t i = 0; i < n; ++i) SourceToDestination.Add(-1);
  for (int32_t i = 0; i < 3 && i < n; ++i) SourceToDestination.setAsLongint(i, i);
  if (Count() <= 3 || DestinationContent.Count() <= 3) return;
  for (int32_t s = 3; s < Count(); ++s) {
    const TSingleBase* source = GetItem(s);
    if (!source) continue;
    const AnsiString name = MatchName(source->FieldName);
    for (int32_t d = 3; d < DestinationContent.Count(); ++d) {
      const TSingleBase* destination = DestinationContent.GetItem(d);
      if (!destination || MatchName(destination->FieldName) != name) continue;
      // A type mismatch does not end the search: a later destination field of the same name can
      // still match. The first one that passes both tests wins.
      if (!ignoreFieldTypes && !source->TypeIdentical(destination)) continue;
      SourceToDestination.setAsLongint(s, d);
      break;
    }
  }
}

void TFullDBContent::BindDialogPlugins() {
  constexpr int32_t kBuffer = 1000;
  const int32_t records = CustomWindowCount();
  // Plug-in records are numbered from 1. The buffers are zeroed anew on each pass, so no text
  // carries over from the previous record.
  for (int32_t n = 1; n <= records; ++n) {
    // Each buffer holds the texts of up to kBuffer characters and their terminating zero.
    char library[kBuffer + 1] = {}, database[kBuffer + 1] = {}, field[kBuffer + 1] = {},
                           reserved[kBuffer + 1] = {};
    int32_t fieldType = 0, arraySize = 0, reserved1 = 0, reserved2 = 0;
    bool isRange = false, isAtomAssigned = false;
    if (!GetCustomWindowInfo(n, kBuffer, library, database, field, reserved, fieldType, arraySize, reserved1,
                             reserved2, isRange, isAtomAssigned))
      continue;
    const AnsiString fieldName(field);
    // A record without a field name would otherwise bind to every unnamed field.
    if (fieldName.empty()) continue;
    AnsiString button = Trim(reserved);
    if (button.empty()) button = kDialogButtonText;
    // Every field of that name is bound. If two records name the same field, the later one
    // overwrites the earlier, and fields that no record names keep what they had.
    for (auto& item : FItems) {
      if (!item || !AnsiSameText(item->FieldName, fieldName)) continue;
      item->FDialogDLLName = library;
      item->FButtonGlyph = button;
    }
  }
}

bool TFullDBContent::EditContent(TObject* AOwner, TListMaintain* AllLists, const TEditAction& EditAction,
                                 int32_t ANRec) {
  const auto& dialog = ContentDialogServices().EditContent;
  // An unregistered dialog is an empty std::function, and calling one throws. Testing it first
  // turns that case into a plain false.
  return dialog && dialog(*this, AOwner, AllLists, EditAction, ANRec);
}

bool TFullDBContent::ManualFieldMatch(TFullDBContent* DestinationContent, const AnsiString& SourceName,
                                      const AnsiString& DestinationName, const AnsiString& FilterString,
                                      TInt32List* SourceToDestination, bool DisplayDoublyOptions,
                                      AnsiString& DupFileName, AnsiString& BadFileName,
                                      AnsiString& LogFileName, bool displayDialog) {
  // An empty list returns before the file names are touched, so they keep the caller's values.
  // LogFileName is never cleared here and reaches the dialog as given.
  if (FItems.empty()) return false;
  DupFileName.clear();
  BadFileName.clear();
  const auto& dialog = ContentDialogServices().ManualFieldMatch;
  return dialog &&
         dialog(*this, DestinationContent, SourceName, DestinationName, FilterString, SourceToDestination,
                DisplayDoublyOptions, DupFileName, BadFileName, LogFileName, displayDialog);
}

// Replaces both dialogs at once: a registration that fills in only one leaves the other
// unregistered, even if it was set before.
void RegisterContentDialogServices(TContentDialogServices services) {
  Services() = std::move(services);
}

const TContentDialogServices& ContentDialogServices() {
  return Services();
}
