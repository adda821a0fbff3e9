// The document window's datasets: the mark popup that marks ranges and every n-th record, marks
// handed in by automation clients, named record sets in the set combo (window sets as lists of
// physical numbers, stored sets as key values in the database's ".plm" file), the set-algebra
// dialog and the stored datasets window.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

#include "core/int32list.h"
#include "core/story.h"
#include "core/ui/sgsel.h"
#include "core/virtarray.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "engine/indexmanager.h"
#include "forms/navmarks.h"
#include "forms/ui/navigator.h"
#include "forms/ui/textedit.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/inputquery.h"
#include "platform/gui/menus.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/guihooks.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "records/singleentry.h"
#include "recordsets/permlist.h"
#include "recordsets/ui/listmanager.h"
#include "recordsets/ui/setmanipulate.h"
#include "recordsets/ui/setname.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// The mark popup's items: the tag says what an item does.
constexpr int32_t TagToEnd = 1, TagToStart = 2, TagCustomStep = 16;
// One fixed-interval item of the mark popup. SetDatasetHooks builds the menu item from Caption and
// Tag, and PopupSelectPopup finds Step again by Tag alone, so a new entry needs a tag that no
// other item, range or custom, already has.
struct TStepItem {
  int32_t Tag;
  int32_t Step;
  const char* Caption;
};
// Tag 13 stands for step 5, which in a set of 17 records marks 5, 10 and 15.
constexpr TStepItem StepItems[] = {{10, 2, "2 record"}, {11, 3, "3 record"}, {12, 4, "4 record"},
                                   {13, 5, "5 record"}, {14, 8, "8 record"}, {15, 10, "10  record"}};
// The range items mark this many records beyond the current one one by one; whole words of marks
// are set past them.
constexpr int32_t RangeReach = 32;

// The combo's object slots own their lists through raw pointers: code that removes an item or
// replaces its object has to delete the list first. A slot may hold null.
TInt32List* ListOfItem(const TStrings& Items, int32_t Index) {
  return Items.Objects(Index).As<TInt32List>();
}

}  // namespace

// With messages switched off the report is dropped, and the records that were found are still
// used.
void TMDIChild::ShowSetLoadProblems(const AnsiString& Caption, const TStrings& Values) {
  if (!FDisplayMessage) return;
  // A report the user reads beside the window; it frees itself when closed.
  auto* window = CreateForm<TFormTextEdit>(Application);
  window->SetAutoFree(true);
  window->SetCaption(Caption);
  window->MemoText->Lines().SetText(Values.Text());
  window->Show();
}

// Every popup item shares one handler, which tells them apart by the tag of its Sender.
void TMDIChild::SetDatasetHooks() {
  const auto add = [this](const char* Caption, int32_t Tag) {
    TMenuItem* item =
        NewItem(Caption, scNone, false, true, [this](TObject* Sender) { PopupSelectPopup(Sender); });
    item->SetTag(Tag);
    PopupSelect->Items()->Add(item);
  };
  add("Select from current position to &end", TagToEnd);
  add("Select from current position to &start", TagToStart);
  for (const TStepItem& step : StepItems) add(step.Caption, step.Tag);
  add("custom record...", TagCustomStep);
  SpeedSaveSet->OnClick = [this](TObject* Sender) { SpeedSaveSetClick(Sender); };
  SpeedManipulateSet->OnClick = [this](TObject* Sender) { SpeedManipulateSetClick(Sender); };
  ComboSetNames->OnChange = [this](TObject* Sender) { ComboSetNamesChange(Sender); };
}

// The manager has to exist before the names are filled in, since FillStoredSetNames dereferences
// it. The time kept covers both steps, in milliseconds.
void TMDIChild::CreateStoredSets() {
  const auto start = std::chrono::steady_clock::now();
  OpenStoredSets();
  FillStoredSetNames();
  fLoadTime =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

void TMDIChild::OpenStoredSets() {
  // The manager holds key values, not record numbers; it calls back into the window to turn them
  // into physical numbers of this database. The callback captures the window, so it must not run
  // after the window is gone.
  FPermanentLists = std::make_unique<TPermanentListManager>(
      DBManager->BaseName() + ".plm",
      [this](const AnsiString& IDName, TStringList& DataList, TInt32List& PhysicalList) {
        PhysicalListForIDs(IDName, DataList, PhysicalList);
      });
}

// FStoredSetCount is the length of the block of stored sets at the front of the combo: an item is
// a stored set exactly when its index is below it. Code that adds or removes items in front must
// keep the two in step.
void TMDIChild::FillStoredSetNames() {
  // The stored sets stand in front of the window's own sets, replacing those listed before.
  TStrings& items = ComboSetNames->Items();
  // Item 0 is removed each time, because the rest move up: with a count of 2, the items A, B, X
  // shrink to X.
  for (; FStoredSetCount > 0 && items.Count() > 0; --FStoredSetCount) {
    delete ListOfItem(items, 0);
    items.Delete(0);
  }
  TStringList names;
  FPermanentLists->FillSetNames(names);
  // Inserting at the front from last to first keeps the order: for A and B, B goes in first and A
  // lands before it. The lists in the object slots now belong to the combo.
  for (int32_t i = names.Count() - 1; i >= 0; --i) items.InsertObject(0, names.Strings(i), names.Objects(i));
  FStoredSetCount = FPermanentLists->NumberOfLists();
  ComboSetNames->SetVisible(items.Count() > 0);
  LabelSet->SetVisible(items.Count() > 0);
}

void TMDIChild::ClearSetNames() {
  TStrings& items = ComboSetNames->Items();
  for (int32_t i = 0; i < items.Count(); ++i) {
    delete ListOfItem(items, i);
    items.SetObjects(i, nullptr);
  }
  items.Clear();
  // Without this reset, the next FillStoredSetNames would take window sets at the front for old
  // stored ones and delete them.
  FStoredSetCount = 0;
  ComboSetNames->SetVisible(false);
  LabelSet->SetVisible(false);
}

// The result is cleared first, so a database without an index manager or without the named field
// gives an empty list instead of an old one.
void TMDIChild::PhysicalListForIDs(const AnsiString& IDName, TStringList& DataList,
                                   TInt32List& PhysicalList) {
  PhysicalList.Clear();
  TIndexManager* index = DBManager->FIM.get();
  if (!index) return;
  index->FastAccessToFields();
  const int32_t field = DBManager->FDBContent->FindField(IDName, -1);
  if (field < 0) return;
  const std::unique_ptr<TInt32List> found = index->GetPhysicalList(field, &DataList, nullptr);
  for (int32_t i = 0; i < found->Count(); ++i) PhysicalList.Add(found->getAsLongint(i));
}

// Data row r shows record FTableRowStart + r - 1: with a start of 21, row 3 takes the mark of
// record 23.
void TMDIChild::SyncGridSelection() {
  for (int32_t r = 1; r <= GridDataRows(); ++r)
    GridData->SetSelection(static_cast<uint32_t>(r), Navigator->GetBookmark(FTableRowStart + r - 1));
}

void TMDIChild::SetRecordBookmark(int32_t Index, bool Value) {
  Navigator->SetBookmark(Index, Value);
  // The reverse mapping: with one fixed row and a start of 21, record 23 is in row 3. A record
  // outside the grid's rows only has its mark stored in the navigator.
  const int32_t row = Index + GridData->FixedRows() - FTableRowStart;
  if (row >= GridData->FixedRows() && row < GridData->RowCount()) SyncGridSelection();
}

// The marks are changed in bulk on a copy and handed back through ReadExternalBookmarks; the range
// items then set the marks near the current record singly. An empty set or no current record
// changes no marks.
void TMDIChild::PopupSelectPopup(TObject* Sender) {
  auto* item = dynamic_cast<TComponent*>(Sender);
  if (!item) return;
  TBusyCursor busy;
  const int32_t count = FEnumerator->Count();
  const int32_t current = Navigator->CurrentRecord();
  if (count > 0 && current > 0) {
    std::unique_ptr<TVirtArray> marks = Navigator->Marks().Clone();
    // Words count from 1 and hold 32 records each: record 32 is in word 1, record 33 in word 2.
    const auto word = static_cast<uint32_t>((current - 1) / 32 + 1);
    const auto fillWords = [&marks](uint32_t From, uint32_t To) {
      for (uint32_t w = From; w <= To && w <= marks->MaxIndex(); ++w) std::memset(marks->ItemPtr(w), 0xFF, 4);
    };
    int32_t step = 0;
    const auto tag = static_cast<int32_t>(item->Tag());
    if (tag == TagToEnd) {
      // From record 40 of 200, word 2 is left alone and words 3 onwards are filled, so records
      // from 65 are marked here. The loop below marks 40 to 72, which closes the gap up to 64 and
      // leaves the marks of 33 to 39 as they were.
      fillWords(word + 1, marks->MaxIndex());
      Navigator->ReadExternalBookmarks(marks.get(), count);
      for (int32_t r = current; r <= std::min(current + RangeReach, count); ++r)
        Navigator->SetBookmark(r, true);
    } else if (tag == TagToStart) {
      // In the first word this range is empty. From record 40 it fills records 1 to 32, and the
      // loop below marks 8 to 40, so 41 and later keep their marks.
      fillWords(1, word - 1);
      Navigator->ReadExternalBookmarks(marks.get(), count);
      for (int32_t r = std::max(1, current - RangeReach); r <= current; ++r) Navigator->SetBookmark(r, true);
    } else if (tag == TagCustomStep) {
      // Cancel changes nothing: the box's default would otherwise be taken as the answer.
      AnsiString value = "12";
      if (InputQuery("Set bookmark at each", "record number", value)) step = StrToIntDef(Trim(value), 0);
      // Text that is not a number becomes 0, and a step of 1 is refused as well; the marks then
      // stay unchanged.
      if (step < 2) step = 0;
    } else {
      for (const TStepItem& s : StepItems)
        if (s.Tag == tag) step = s.Step;
    }
    if (step >= 2) {
      // Step marks replace the earlier ones, whereas the range items add to them.
      std::memset(marks->Memory(), 0, marks->MemSize());
      for (int32_t r = step; r <= count; r += step)
        SetVirtArrayBit(marks.get(), static_cast<uint64_t>(r), true);
      Navigator->ReadExternalBookmarks(marks.get(), count);
    }
    // Marking must not move the user to another record, so the navigator is sent back if it has
    // moved.
    if (Navigator->CurrentRecord() != current) Navigator->Clickulator(current);
  }
  SyncGridSelection();
}

// The client passes a one-dimensional byte array with four bytes per record, lowest byte first.
// The numbers are positions in the current set, not physical numbers; an array of another shape or
// length sets no marks.
void TMDIChild::BookmarksFromVariant(const Variant& Value) {
  try {
    if (VarType(Value) == (varArray | varByte) && VarArrayDimCount(Value) == 1) {
      const int32_t length = VarArrayHighBound(Value, 1) - VarArrayLowBound(Value, 1) + 1;
      if (length > 0 && length % 4 == 0) {
        const int32_t count = FEnumerator->Count();
        TVirtArray marks(MarkWordCount(count), 4);
        Variant bytes = Value;
        const auto* data = static_cast<const uint8_t*>(VarArrayLock(bytes));
        for (int32_t i = 0; i < length / 4; ++i) {
          uint32_t position = 0;
          // The bytes 44, 1, 0, 0 give 44 + 256 = 300.
          for (int b = 0; b < 4; ++b) position |= uint32_t{data[i * 4 + b]} << (8 * b);
          const auto record = static_cast<int32_t>(position);
          // Positions from 2^31 up turn negative in the cast and fail this test together with 0
          // and those past the set.
          if (record >= 1 && record <= count) SetVirtArrayBit(&marks, static_cast<uint64_t>(record), true);
        }
        VarArrayUnlock(bytes);
        Navigator->ReadExternalBookmarks(&marks, count);
      }
    }
    SyncGridSelection();
  } catch (const std::exception&) {
    // A client's bad array changes nothing.
  }
}

void TMDIChild::SpeedSaveSetClick(TObject* /*Sender*/) {
  // Candidate key fields: the indexed integer and text line fields after the fixed ones.
  AnsiString keys;
  const TFullDBContent& fields = *DBManager->FDBContent;
  for (int32_t i = 3; DBManager->FIM && i < fields.Count(); ++i) {
    const TSingleBase* field = fields.GetItem(i);
    if (field && (field->FieldType == ftv::Integer || field->FieldType == ftv::ANSIString) &&
        DBManager->FIM->GetIsIndexField(i))
      keys += (keys.empty() ? "" : "\n") + field->FieldName;
  }
  AnsiString name;
  if (!AskSetName("Set name", "Define name", name, keys, FPermanentLists.get())) return;
  // What the dialog leaves in keys is now read as a single field name; when it is empty, only a
  // window set is made.
  SaveDataset(name, keys);
}

// The set always joins the combo as physical numbers; with an indexed key field it is also stored
// as that field's values. FStoredSetCount does not change, so the new item counts as a window set.
void TMDIChild::SaveDataset(AnsiString Name, const AnsiString& KeyField) {
  TStrings& items = ComboSetNames->Items();
  if (Name.empty()) Name = IntToStr(items.Count() + 1);
  auto copy = std::make_unique<TInt32List>();
  // A copy, so that later changes to the window's current list do not alter the saved set.
  copy->Assign(*FEnumerator);
  items.AddObject(Name, copy.release());
  const int32_t field = KeyField.empty() ? -1 : DBManager->FDBContent->FindField(KeyField, -1);
  if (field >= 3 && DBManager->FIM) {
    TStringList values;
    for (int32_t k = 0; k < FEnumerator->Count(); ++k)
      values.Add(DBManager->FIM->GetString(field, FEnumerator->getAsLongint(k)));
    FPermanentLists->AddSet(Name, DBManager->FDBContent->GetItem(field)->FieldName, values);
  }
  ComboSetNames->SetVisible(true);
  LabelSet->SetVisible(true);
  SpeedManipulateSet->SetEnabled(true);
}

// Null means that the index manager or the key field is absent. Values without a record are
// reported, but the list of those found is still returned, and the caller owns it.
std::unique_ptr<TInt32List> TMDIChild::LoadStoredSet(int32_t SetIndex) {
  TIndexManager* index = DBManager->FIM.get();
  const AnsiString key = FPermanentLists->GetFieldName(SetIndex);
  const int32_t field = DBManager->FDBContent->FindField(key, -1);
  if (!index || field < 0) return nullptr;
  TStringList values, problems;
  FPermanentLists->FillData(SetIndex, values);
  index->FastAccessToFields();
  std::unique_ptr<TInt32List> list = index->GetPhysicalList(field, &values, &problems);
  if (problems.Count() > 0)
    ShowSetLoadProblems(Format("Set load problem-records with below values of %s field cannot be found", key),
                        problems);
  return list;
}

// Callers save a pending edit first, because the edit belongs to a record of the old set. The
// enumerator takes the new list before the count and the rows are read from it.
void TMDIChild::ApplyRecordList(const TInt32List& List) {
  ClearRFactorColumn();
  FEnumerator->Assign(List);
  ShowNewListCount(FEnumerator->Count());
  ReReadSet();
  // Rows below a shorter list lose their numbers.
  ShowRowNumbersAndMarks();
}

void TMDIChild::ComboSetNamesChange(TObject* Sender) {
  TStrings& items = ComboSetNames->Items();
  const int32_t i = ComboSetNames->ItemIndex();
  if (i < 0 || i >= items.Count()) return;
  // A stored set is read from the file again, so that it names the records that hold its key
  // values now; the lists resolved at opening only serve the set-algebra dialog.
  const int32_t stored = i < FStoredSetCount ? FPermanentLists->NameExists(items.Strings(i)) : -1;
  std::unique_ptr<TInt32List> loaded;
  if (stored >= 0) {
    loaded = LoadStoredSet(stored);
    // A set that cannot be resolved leaves the window on its present records.
    if (!loaded) return;
  }
  const TInt32List* list = loaded ? loaded.get() : ListOfItem(items, i);
  if (!list || !SaveModifications()) return;
  ApplyRecordList(*list);
  StoryAdd(Sender, Format("current selection was used for new set generation, total number of entries in "
                          "new set: %d.",
                          FEnumerator->Count()));
  if (loaded) {
    // The old list goes only after the new one has been applied, and the slot then takes over the
    // fresh list, which the set-algebra dialog will also see.
    delete ListOfItem(items, i);
    items.SetObjects(i, loaded.release());
  }
  if (FUpdateRequest) FUpdateRequest(this);
}

// Case is ignored and the first match wins, so a stored set comes before a window set of the same
// name. An unknown name does nothing.
void TMDIChild::SetNameSelect(const AnsiString& Name) {
  TStrings& items = ComboSetNames->Items();
  for (int32_t i = 0; i < items.Count(); ++i) {
    if (!AnsiSameText(items.Strings(i), Name)) continue;
    ComboSetNames->SetItemIndex(i);
    ComboSetNamesChange(ComboSetNames);
    return;
  }
}

void TMDIChild::ManageStoredSets() {
  std::unique_ptr<TFormListManager> window(CreateForm<TFormListManager>(this));
  window->SetListManager(FPermanentLists.get(), [this](const AnsiString& Name) { SetNameSelect(Name); });
  window->ShowModal();
}

void TMDIChild::SpeedManipulateSetClick(TObject* /*Sender*/) {
  std::unique_ptr<TFormSetManipulate> dialog(CreateForm<TFormSetManipulate>(this));
  TStrings& items = ComboSetNames->Items();
  // Both operands come from this window: the same database, sets and current list are passed
  // twice.
  dialog->SetData(DBManager.get(), DBManager.get(), &items, &items, FEnumerator.get(), FEnumerator.get());
  // The lists of finished searches joined the datasets.
  ComboSetNames->SetVisible(items.Count() > 0);
  LabelSet->SetVisible(items.Count() > 0);
  if (dialog->ShowModal() != mrOk) return;
  const std::unique_ptr<TInt32List> result = dialog->GetFinalList();
  // A missing result or a refused save leaves the current set in place.
  if (!result || !SaveModifications()) return;
  ApplyRecordList(*result);
  RecordChanged(Navigator->CurrentRecord());
}
