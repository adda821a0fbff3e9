/*
 * Lets the user build an ordered list of sort fields with options for each and writes it to the
 * caller's list on OK. A field moves between ListDatabase and ListSorted, so it is in one of them
 * at a time and cannot be sorted by twice. The object of a row is a plain field index on the left
 * and a sort word, index plus flags, on the right. Handlers that change a list then call
 * ListDatabaseClick or ListSortedClick to bring labels, options and buttons in line with the new
 * selection.
 */
#include "recordsets/ui/sortlist.h"

#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <iterator>

#include "core/int32list.h"
#include "core/ui/formfit.h"
#include "platform/graphics/color.h"
#include "platform/gui/application.h"
#include "platform/gui/helpservice.h"
#include "records/singleentry.h"
#include "recordsets/sort/sortarray.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

constexpr int32_t HelpContext = 32;
// A sort word holds the field index in its low 16 bits and the sf flags above them: field 7 with a
// flag of value 1 gives 0x10007. The index must therefore fit in 16 bits.
constexpr uint32_t FieldIndexMask = 0xFFFF;
constexpr int FlagShift = 16;

TSpeedButton* NewSpeedButton(TForm* form, const char* caption, const char* hint, int32_t left, int32_t top) {
  auto* button = new TSpeedButton(form);
  button->SetParent(form);
  button->SetCaption(caption);
  button->SetBounds(left, top, 28, 25);
  button->SetHint(hint);
  button->SetShowHint(true);
  return button;
}

// Returns the list box and hands its two labels back through the reference parameters: the caption
// above it and, below it, the type of the selected field.
TListBox* NewList(TForm* form, const char* caption, int32_t left, TLabel*& label, TLabel*& typeLabel) {
  label = new TLabel(form);
  label->SetParent(form);
  label->SetCaption(caption);
  label->SetBounds(left, 8, 150, 16);
  auto* list = new TListBox(form);
  list->SetParent(form);
  list->SetBounds(left, 26, 170, 200);
  label->SetFocusControl(list);
  typeLabel = new TLabel(form);
  typeLabel->SetParent(form);
  // The size stays fixed because the caption changes with the selection and is empty at times.
  typeLabel->SetAutoSize(false);
  typeLabel->SetBounds(left, 230, 170, 16);
  typeLabel->Font()->SetColor(clBlue);
  return list;
}

TBitBtn* NewBitBtn(TForm* form, TBitBtnKind kind, const char* hint, int32_t top) {
  auto* button = new TBitBtn(form);
  button->SetParent(form);
  button->SetKind(kind);
  button->SetBounds(452, top, 80, 27);
  button->SetHint(hint);
  button->SetShowHint(true);
  return button;
}

}  // namespace

// An array field is refused whatever its type; a single field passes when its type is in the
// table.
bool FieldSortable(int32_t FieldType, int32_t ArraySize) {
  using namespace ftv;
  static constexpr int32_t Sortable[] = {Structure,  BruttoFormula, Real,    RealUnits,  Integer,
                                         ANSIString, Text,          Boolean, Calculated, Date};
  return ArraySize == 0 &&
         std::find(std::begin(Sortable), std::end(Sortable), FieldType) != std::end(Sortable);
}

TSortList::TSortList(TComponent* AOwner, const TFullDBContent* AContent, TInt32List* AList)
    : TForm(AOwner), FDBContent(AContent), FList(AList) {
  SetCaption("Sort database");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(540);
  SetClientHeight(330);

  ListDatabase = NewList(this, "&Database fields", 8, LabelDatabase, LabelDatabaseType);
  ListDatabase->OnClick = [this](TObject* s) { ListDatabaseClick(s); };
  SpeedAdd = NewSpeedButton(this, ">", "Add a field to sort by", 186, 90);
  SpeedAdd->OnClick = [this](TObject* s) { SpeedAddClick(s); };
  SpeedRemove = NewSpeedButton(this, "<", "Remove a sort field", 186, 122);
  SpeedRemove->OnClick = [this](TObject* s) { SpeedRemoveClick(s); };
  ListSorted = NewList(this, "&Sorted fields", 222, LabelSorted, LabelSortedType);
  ListSorted->OnClick = [this](TObject* s) { ListSortedClick(s); };
  SpeedUp = NewSpeedButton(this, "Up", "Moving this field up will prioritise it in the sorting", 400, 90);
  SpeedUp->OnClick = [this](TObject* s) { SpeedUpClick(s); };
  SpeedDown =
      NewSpeedButton(this, "Dn", "Moving this field down will deprioritise it in the sorting", 400, 122);
  SpeedDown->OnClick = [this](TObject* s) { SpeedDownClick(s); };

  RadioSortType = new TRadioGroup(this);
  RadioSortType->SetParent(this);
  RadioSortType->SetCaption("Type of sorting");
  RadioSortType->Items()->Add("&Ascendent");
  RadioSortType->Items()->Add("D&escendent");
  RadioSortType->SetBounds(8, 254, 200, 66);
  RadioSortType->OnClick = [this](TObject* s) { RadioSortTypeClick(s); };
  CheckCase = new TCheckBox(this);
  CheckCase->SetParent(this);
  CheckCase->SetCaption("&Case-sensitive");
  CheckCase->SetBounds(222, 262, 170, 20);
  CheckCase->OnClick = [this](TObject* s) { CheckCaseClick(s); };
  CheckLength = new TCheckBox(this);
  CheckLength->SetParent(this);
  CheckLength->SetCaption("Sort by &length");
  CheckLength->SetBounds(222, 290, 170, 20);
  CheckLength->OnClick = [this](TObject* s) { CheckLengthClick(s); };

  BitOK = NewBitBtn(this, bkOK, "Sort database", 26);
  BitOK->OnClick = [this](TObject* s) { BitOKClick(s); };
  BitCancel = NewBitBtn(this, bkCancel, "Abort sorting", 62);
  BitHelp = NewBitBtn(this, bkHelp, "Display help information", 98);
  BitHelp->OnClick = [](TObject*) { WinHelp(Application->HelpFile(), HELP_CONTEXT, HelpContext); };

  OnShow = [this](TObject* s) { FormShow(s); };

  if (FDBContent == nullptr) {
    // Nothing to sort: the dialog ends as soon as it runs.
    QTimer::singleShot(0, Widget(), [this] { Close(); });
  } else {
    // Fields enter in ascending index order, which SpeedRemoveClick relies on when it puts one
    // back.
    for (int32_t i = 0; i < FDBContent->Count(); ++i) {
      const TSingleBase* field = FDBContent->GetItem(i);
      if (field != nullptr && FieldSortable(field->FieldType, field->ArraySize))
        ListDatabase->Items().AddObject(field->FieldName, IntToObj(i));
    }
  }
  if (ListDatabase->Items().Count() > 0) ListDatabase->SetItemIndex(0);
  // Called directly, so that the labels and buttons match the selection just made by code.
  ListDatabaseClick(ListDatabase);
  SpeedAdd->SetEnabled(ListDatabase->Items().Count() > 0);
  SpeedRemove->SetEnabled(false);
  BitOK->SetEnabled(false);
  ListSortedClick(ListSorted);
}

// Row must be a valid row of ListSorted; the callers rule out -1 first.
uint32_t TSortList::SortWord(int32_t Row) const {
  return static_cast<uint32_t>(ListSorted->Items().Objects(Row).AsInt());
}

int32_t TSortList::TypeOf(uint32_t FieldIndex) const {
  const TSingleBase* field = FDBContent ? FDBContent->GetItem(static_cast<int32_t>(FieldIndex)) : nullptr;
  return field ? field->FieldType : 0;
}

// Row -1 clears the label and keeps away from FDBContent, which is null when the dialog got no
// content.
void TSortList::ListDatabaseClick(TObject*) {
  const int32_t row = ListDatabase->ItemIndex();
  const TSingleBase* field =
      row < 0 ? nullptr
              : FDBContent->GetItem(static_cast<int32_t>(ListDatabase->Items().Objects(row).AsInt()));
  LabelDatabaseType->SetCaption(field ? field->FieldInfo().Name : AnsiString());
}

void TSortList::ListSortedClick(TObject*) {
  const int32_t row = ListSorted->ItemIndex();
  const int32_t last = ListSorted->Items().Count() - 1;
  // While FShowing is set, SetFlag ignores clicks that the updates below may trigger, so filling
  // the controls cannot write to the row's word.
  FShowing = true;
  if (row < 0) {
    LabelSortedType->SetCaption("");
    for (TControl* c :
         std::initializer_list<TControl*>{CheckCase, CheckLength, RadioSortType, SpeedUp, SpeedDown})
      c->SetEnabled(false);
  } else {
    const uint32_t word = SortWord(row);
    const uint32_t flags = word >> FlagShift;
    const TSingleBase* field = FDBContent->GetItem(static_cast<int32_t>(word & FieldIndexMask));
    LabelSortedType->SetCaption(field ? field->FieldInfo().Name : AnsiString());
    const int32_t type = TypeOf(word & FieldIndexMask);
    SpeedUp->SetEnabled(row > 0);
    SpeedDown->SetEnabled(row < last);
    // Letter case matters for both text types, length just for ANSIString. The check marks below
    // are set from the stored flags even when their box is disabled.
    CheckCase->SetEnabled(type == ftv::ANSIString || type == ftv::Text);
    CheckLength->SetEnabled(type == ftv::ANSIString);
    RadioSortType->SetEnabled(true);
    RadioSortType->SetItemIndex((flags & sfAscendent) != 0 ? 0 : 1);
    CheckCase->SetChecked((flags & sfCaseSensitive) != 0);
    CheckLength->SetChecked((flags & sfByLength) != 0);
  }
  FShowing = false;
}

// Moves the selected field to the end of the sort order, ascending and with the other flags off.
// The word and the name are taken before the row is deleted.
void TSortList::SpeedAddClick(TObject*) {
  const int32_t row = ListDatabase->ItemIndex();
  if (row < 0) return;
  const auto index = static_cast<uint32_t>(ListDatabase->Items().Objects(row).AsInt());
  const uint32_t word = index + (sfAscendent << FlagShift);
  ListSorted->SetItemIndex(ListSorted->Items().AddObject(ListDatabase->Items().Strings(row), IntToObj(word)));
  ListDatabase->Items().Delete(row);
  const int32_t left = ListDatabase->Items().Count();
  // The selection stays at the same position, which now holds the next field, so repeated clicks
  // add one field after another. After removing row 3 of 4, three rows are left and row 2 is
  // selected.
  if (left > 0) ListDatabase->SetItemIndex(row < left ? row : left - 1);
  ListDatabaseClick(ListDatabase);
  SpeedAdd->SetEnabled(left > 0);
  SpeedRemove->SetEnabled(true);
  BitOK->SetEnabled(true);
  ListSortedClick(ListSorted);
}

// Gives the field back to ListDatabase and drops its flags, so adding it again starts from
// ascending order.
void TSortList::SpeedRemoveClick(TObject*) {
  const int32_t row = ListSorted->ItemIndex();
  if (row < 0) return;
  const uint32_t index = SortWord(row) & FieldIndexMask;
  TListItems& fields = ListDatabase->Items();
  // Finds the place that restores the database order: with indexes 1, 4 and 9 in the list, field 6
  // goes in at row 2, before 9.
  int32_t at = 0;
  while (at < fields.Count() && static_cast<uint32_t>(fields.Objects(at).AsInt()) <= index) ++at;
  fields.InsertObject(at, ListSorted->Items().Strings(row), IntToObj(index));
  // Nothing is selected when the list was empty before the insertion; without a selection
  // SpeedAddClick would do nothing.
  if (ListDatabase->ItemIndex() < 0) ListDatabase->SetItemIndex(0);
  ListDatabaseClick(ListDatabase);
  ListSorted->Items().Delete(row);
  const int32_t left = ListSorted->Items().Count();
  if (left > 0) ListSorted->SetItemIndex(row < left ? row : left - 1);
  BitOK->SetEnabled(left > 0);
  SpeedRemove->SetEnabled(left > 0);
  SpeedAdd->SetEnabled(true);
  ListSortedClick(ListSorted);
}

// The selection follows the moved field, so repeated clicks carry it further. The refresh then
// disables Up or Down when the field reaches an end.
void TSortList::Exchange(int32_t Row, int32_t Other) {
  ListSorted->Items().Exchange(Row, Other);
  ListSorted->SetItemIndex(Other);
  ListSortedClick(ListSorted);
}

void TSortList::SpeedUpClick(TObject*) {
  const int32_t row = ListSorted->ItemIndex();
  if (row > 0) Exchange(row, row - 1);
}

void TSortList::SpeedDownClick(TObject*) {
  const int32_t row = ListSorted->ItemIndex();
  // The bounds are tested here as well as in the button states, so that Exchange gets two valid
  // rows.
  if (row >= 0 && row < ListSorted->Items().Count() - 1) Exchange(row, row + 1);
}

// Sets or clears one flag in the selected row's word and leaves the field index and the other
// flags as they are. Flag is the unshifted sf value.
void TSortList::SetFlag(uint32_t Flag, bool Value) {
  const int32_t row = ListSorted->ItemIndex();
  if (FShowing || row < 0) return;
  uint32_t word = SortWord(row);
  const uint32_t bit = Flag << FlagShift;
  word = Value ? (word | bit) : (word & ~bit);
  ListSorted->Items().SetObjects(row, IntToObj(word));
}

void TSortList::RadioSortTypeClick(TObject*) {
  SetFlag(sfAscendent, RadioSortType->ItemIndex() == 0);
}

void TSortList::CheckCaseClick(TObject*) {
  SetFlag(sfCaseSensitive, CheckCase->Checked());
}

void TSortList::CheckLengthClick(TObject*) {
  SetFlag(sfByLength, CheckLength->Checked());
}

// Writes the sort words from top to bottom, so the first element has the highest priority. The
// caller's list keeps its old content on Cancel, and with a null list nothing is written. The OK
// button is disabled while ListSorted is empty, so a click on it delivers at least one word.
void TSortList::BitOKClick(TObject*) {
  if (FList == nullptr) return;
  FList->Clear();
  FList->SetCapacity(ListSorted->Items().Count());
  for (int32_t row = 0; row < ListSorted->Items().Count(); ++row)
    FList->Add(static_cast<int32_t>(SortWord(row)));
}

void TSortList::FormShow(TObject*) {
  // Fits the form on its first showing; later ones keep the size it has.
  if (!FFirstRun) return;
  FitFormToControls(this, Screen->PixelsPerInch());
  FFirstRun = false;
}
