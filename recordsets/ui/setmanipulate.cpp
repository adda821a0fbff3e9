/*
 * Runs the dialog that combines two datasets, drawn from one database or from two, into a new
 * record list. FormCreate must have made the three lists before SetData, which gathers the
 * datasets, fills the list boxes and, for two databases, offers the ID fields. FailedCheck guards
 * the OK button, and GetFinalList computes the result from the state of the controls, so it has to
 * run while the dialog still exists. Row 0 of both list boxes is the full set; the rows below it
 * come from the caller's lists, and their objects point to record lists that the list boxes do not
 * own.
 */
#include "recordsets/ui/setmanipulate.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "engine/dbmanager.h"
#include "engine/indexmanager.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/guihooks.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/strtable.h"
#include "recordsets/setoperations.h"
#include "recordsets/setstrings.h"

namespace {

constexpr char CurrentSetName[] = "<currrent set>";

template <class T>
T* NewControl(TWinControl* parent, TComponent* owner, int32_t left, int32_t top, int32_t width,
              int32_t height) {
  auto* control = new T(owner);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

TLabel* NewLabel(TForm* form, const char* caption, int32_t left, int32_t top) {
  auto* label = NewControl<TLabel>(form, form, left, top, 190, 16);
  label->SetCaption(caption);
  return label;
}

// Record numbers start at 1: a count of 3 gives 1, 2, 3, and a count of 0 leaves the list empty.
void FillFull(TInt32List& list, int32_t count) {
  list.Clear();
  list.SetCapacity(count);
  for (int32_t r = 1; r <= count; ++r) list.Add(r);
}

// The field type of a database's field, 0 when there is none.
int32_t FieldType(TDBManager* manager, int32_t field) {
  TStringList fields;
  manager->GetFieldNames(fields);
  // The type sits in the low 16 bits of the object value, so the mask drops whatever the upper
  // bits hold. A field of -1, as IDField returns without a choice, fails the range test and yields
  // 0.
  return field >= 0 && field < fields.Count() ? static_cast<int32_t>(ObjToInt(fields.Objects(field)) & 0xFFFF)
                                              : 0;
}

// Moves the record lists of the searches from a database's search store into its datasets.
void TakeSearchStore(TDBManager* manager, TStrings* data) {
  TStringList& store = *manager->FSearchStore;
  for (int32_t i = 0; i < store.Count(); ++i) {
    data->AddObject(store.Strings(i), store.Objects(i));
    // Emptied before Clear, so that the store holds no pointer to a list that now belongs to data.
    store.SetObjects(i, nullptr);
  }
  store.Clear();
}

// Takes the dialog's current set out of a list of datasets and frees it.
void RemoveCurrent(TStrings* data, TInt32List*& current) {
  if (current == nullptr) return;
  const int32_t i = data->IndexOfObject(current);
  if (i >= 0) {
    // The slot is emptied first, so that deleting the row cannot touch the record list, which is
    // deleted separately below.
    data->SetObjects(i, nullptr);
    data->Delete(i);
  }
  // Also reached when the list no longer holds the set. The null pointer then makes a second call
  // do nothing.
  delete current;
  current = nullptr;
}

}  // namespace

TFormSetManipulate::TFormSetManipulate(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Data set manipulation");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(640);
  SetClientHeight(270);
  LabelA = NewLabel(this, "Dataset &A", 8, 8);
  ListBoxA = NewControl<TListBox>(this, this, 8, 26, 200, 150);
  LabelA->SetFocusControl(ListBoxA);
  LabelB = NewLabel(this, "Dataset &B", 216, 8);
  ListBoxB = NewControl<TListBox>(this, this, 216, 26, 200, 150);
  LabelB->SetFocusControl(ListBoxB);
  LabelIDA = NewLabel(this, "ID &field", 8, 184);
  ComboIDA = NewControl<TComboBox>(this, this, 8, 202, 200, 24);
  ComboIDA->SetStyle(csDropDownList);
  LabelIDA->SetFocusControl(ComboIDA);
  LabelIDB = NewLabel(this, "ID f&ield", 216, 184);
  ComboIDB = NewControl<TComboBox>(this, this, 216, 202, 200, 24);
  ComboIDB->SetStyle(csDropDownList);
  LabelIDB->SetFocusControl(ComboIDB);
  LabelDatabaseA = NewLabel(this, "", 8, 234);
  LabelDatabaseB = NewLabel(this, "", 216, 234);
  ShowPairing(false);
  RadioOperation = NewControl<TRadioGroup>(this, this, 424, 8, 208, 210);
  RadioOperation->SetCaption("Operation");
  // The position of a caption is the operation code that FailedCheck compares and GetFinalList
  // passes on, so this order has to match the op constants.
  for (const char* item : {"Not A (&1)", "Not B (&2)", "A - B (&3)", "B - A (&4)", "A + B (&5)",
                           "A and B (common records) (&6)", "A xor B   (different records) (&7)"})
    RadioOperation->Items()->Add(item);
  RadioOperation->SetItemIndex(0);
  BitOK = NewControl<TBitBtn>(this, this, 424, 234, 100, 25);
  BitOK->SetKind(bkOK);
  BitOK->OnClick = [this](TObject* s) { BitOKClick(s); };
  BitCancel = NewControl<TBitBtn>(this, this, 532, 234, 100, 25);
  BitCancel->SetKind(bkCancel);
  OnCreate = [this](TObject* s) { FormCreate(s); };
}

TFormSetManipulate::~TFormSetManipulate() {
  FormDestroy(this);
}

void TFormSetManipulate::FormCreate(TObject*) {
  FListFullA = std::make_unique<TInt32List>();
  FListFullB = std::make_unique<TInt32List>();
  FOtherSetList = std::make_unique<TInt32List>();
}

// Takes the temporary current sets back out of the caller's lists, which must therefore outlive
// the dialog. The null tests cover a dialog destroyed without SetData.
void TFormSetManipulate::FormDestroy(TObject*) {
  if (FDataA != nullptr) RemoveCurrent(FDataA, FCurrentA);
  if (FDataB != nullptr) RemoveCurrent(FDataB, FCurrentB);
}

// The full lists come first, because their counts decide whether a current set is a real subset.
// The list boxes come last, when the current sets and search results are already in the datasets.
// With one database DataA and DataB are the same list, so side B adds nothing to it. Call this
// once per dialog, since FCurrentA and FCurrentB hold one list each.
void TFormSetManipulate::SetData(TDBManager* AManagerA, TDBManager* AManagerB, TStrings* DataA,
                                 TStrings* DataB, const TInt32List* AEnumeratorA,
                                 const TInt32List* AEnumeratorB) {
  FManagerA = AManagerA;
  FManagerB = AManagerB;
  FDataA = DataA;
  FDataB = DataB;
  FIsIdentical = FManagerA == FManagerB;
  FillFull(*FListFullA, FManagerA->NTotalPhysical());
  FillFull(*FListFullB, FManagerB->NTotalPhysical());
  const auto addCurrent = [](const TInt32List* enumerator, const TInt32List& full, TStrings* data,
                             TInt32List*& current) {
    // With 10 records a current set of 4 is added, but one of 10 is not, since row 0 already
    // offers the full set.
    if (enumerator == nullptr || enumerator->Count() >= full.Count()) return;
    current = new TInt32List();
    current->SetCapacity(enumerator->Count());
    // Copied, so that later changes to the window's enumerator do not reach the set.
    for (int32_t i = 0; i < enumerator->Count(); ++i) current->Add(enumerator->getAsLongint(i));
    data->AddObject(CurrentSetName, current);
  };
  addCurrent(AEnumeratorA, *FListFullA, FDataA, FCurrentA);
  if (!FIsIdentical) addCurrent(AEnumeratorB, *FListFullB, FDataB, FCurrentB);
  TakeSearchStore(FManagerA, FDataA);
  if (!FIsIdentical) TakeSearchStore(FManagerB, FDataB);
  FillList(ListBoxA, FListFullA.get(), FDataA, FCurrentA);
  // With one database FCurrentB is still null, so side B starts on the full set while side A may
  // start on the current one.
  FillList(ListBoxB, FListFullB.get(), FDataB, FCurrentB);
  if (FIsIdentical) return;
  ShowPairing(true);
  FillIDFields(ComboIDA, FManagerA);
  FillIDFields(ComboIDB, FManagerB);
  for (TDBManager* manager : {FManagerA, FManagerB})
    if (manager->IndexManager() != nullptr) manager->IndexManager()->FastAccessToFields();
  LabelDatabaseA->SetCaption(FManagerA->DatabaseName());
  LabelDatabaseB->SetCaption(FManagerB->DatabaseName());
}

void TFormSetManipulate::ShowPairing(bool Visible) {
  for (TControl* control : std::initializer_list<TControl*>{LabelIDA, ComboIDA, LabelIDB, ComboIDB,
                                                            LabelDatabaseA, LabelDatabaseB})
    control->SetVisible(Visible);
}

void TFormSetManipulate::FillList(TListBox* List, TInt32List* Full, TStrings* Data, TInt32List* Current) {
  List->Items().Clear();
  List->Items().AddObject(GetResString(sFullSet), Full);
  int32_t selected = 0;
  for (int32_t i = 0; i < Data->Count(); ++i) {
    // The returned row is kept rather than i, because the full set already takes a row above.
    const int32_t at = List->Items().AddObject(Data->Strings(i), Data->Objects(i));
    if (Current != nullptr && Data->Objects(i) == TObjSlot(Current)) selected = at;
  }
  List->SetItemIndex(selected);
}

// Preselects the first field that starts with ID, else the last one with ID further in, else row
// 0. Names are compared in upper case: GridNo, Paid and idMol give idMol, and without idMol the
// choice is Paid. A database without an index manager leaves the combo box empty, so IDField
// returns -1 for it.
void TFormSetManipulate::FillIDFields(TComboBox* Combo, TDBManager* Manager) {
  Combo->Items().Clear();
  const TIndexManager* index = Manager->IndexManager();
  if (index == nullptr) return;
  TStringList fields;
  Manager->GetFieldNames(fields);
  int32_t startsWithID = -1, containsID = -1;
  for (int32_t field = 0; field < fields.Count(); ++field) {
    const auto type = ObjToInt(fields.Objects(field)) & 0xFFFF;
    if ((type != ifInteger && type != ifText) || !index->GetIsIndexField(field)) continue;
    const AnsiString name = fields.Strings(field);
    // The object carries the field number, since rows and field numbers drift apart when fields
    // are skipped.
    const int32_t at = Combo->Items().AddObject(name, IntToObj(field));
    const size_t id = AnsiUpperCase(name).find("ID");
    if (id == 0 && startsWithID < 0) startsWithID = at;
    if (id != std::string::npos && id > 0) containsID = at;
  }
  if (Combo->Items().Count() > 0)
    Combo->SetItemIndex(startsWithID >= 0 ? startsWithID : std::max(containsID, 0));
}

int32_t TFormSetManipulate::IDField(TComboBox* Combo) {
  const int32_t i = Combo->ItemIndex();
  return i < 0 ? -1 : static_cast<int32_t>(ObjToInt(Combo->Items().Objects(i)));
}

TInt32List* TFormSetManipulate::SelectedList(TListBox* List) {
  const int32_t i = List->ItemIndex();
  return i < 0 ? nullptr : List->Items().Objects(i).As<TInt32List>();
}

int32_t TFormSetManipulate::FindInOtherSet(const TInt32List& List, int32_t ItemNo,
                                           const TIndexManager* ThisIndex,
                                           const TIndexManager* OtherIndex) const {
  if (ThisIndex == nullptr || OtherIndex == nullptr) return FindRecordInList(List, ItemNo);
  // The direction follows from the index pointer: if ThisIndex belongs to A, the item's ID field
  // is the one chosen for A and the other side uses B's; otherwise the two are swapped.
  const bool fromA = ThisIndex == FManagerA->IndexManager();
  // The leading :: reaches the free function of the same name, which the member would otherwise
  // hide.
  return ::FindInOtherSet(List, ItemNo, *ThisIndex, IDField(fromA ? ComboIDA : ComboIDB), *OtherIndex,
                          IDField(fromA ? ComboIDB : ComboIDA));
}

std::unique_ptr<TInt32List> TFormSetManipulate::GetFinalList() {
  TBusyCursor busy;
  // Stands in for a side without a selection, so that the operation gets a valid empty list.
  static const TInt32List none;
  const TInt32List* a = SelectedList(ListBoxA);
  const TInt32List* b = SelectedList(ListBoxB);
  // Stays empty for one database. For two, fromA tells which database the item comes from and so
  // which index is passed first.
  TRecordMatch match;
  if (!FIsIdentical) {
    match = [this](const TInt32List& list, int32_t item, bool fromA) {
      const TIndexManager* indexA = FManagerA->IndexManager();
      const TIndexManager* indexB = FManagerB->IndexManager();
      return FindInOtherSet(list, item, fromA ? indexA : indexB, fromA ? indexB : indexA);
    };
  }
  return SetOperationResult(RadioOperation->ItemIndex(), a ? *a : none, b ? *b : none, FListFullA->Count(),
                            FListFullB->Count(), match, *FOtherSetList);
}

// Returns the string number of the first rule that fails, so the order decides which warning
// appears. Not A and Not B need no partner, which is why the rules on equal datasets and missing
// ID fields begin at opAMinusB.
int TFormSetManipulate::FailedCheck() {
  const int32_t operation = RadioOperation->ItemIndex();
  // One database offers the same datasets on both sides.
  if (FIsIdentical && operation >= opAMinusB && ListBoxA->ItemIndex() == ListBoxB->ItemIndex())
    return sSameDatasets;
  // Row 0 is the full set, whose complement would have no records.
  if ((ListBoxA->ItemIndex() == 0 && operation == opNotA) ||
      (ListBoxB->ItemIndex() == 0 && operation == opNotB))
    return sInversionOfFullSet;
  if (FIsIdentical) return 0;
  const int32_t fieldA = IDField(ComboIDA), fieldB = IDField(ComboIDB);
  if (operation >= opAMinusB && (fieldA < 0 || fieldB < 0)) return sNoIDField;
  // Records are paired by equal IDs, so an integer field cannot be matched with a text field.
  if (fieldA >= 0 && fieldB >= 0 && FieldType(FManagerA, fieldA) != FieldType(FManagerB, fieldB))
    return sIDTypesDiffer;
  // Refused even when both ID fields are in order: the result is one list of record numbers, which
  // cannot tell two databases apart.
  if (operation == opAPlusB) return sAPlusBOfTwoDatabases;
  return 0;
}

void TFormSetManipulate::BitOKClick(TObject*) {
  const int failed = FailedCheck();
  if (failed == 0) return;
  MessageDlg(GetResString(failed), mtWarning, {mbOK});
  // Cancels the result of the OK button, so that the modal run goes on and the user can correct
  // the choice.
  SetModalResult(mrNone);
}
