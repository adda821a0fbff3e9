/*
 * Lets the user pick one field, or an ordered list of fields, from those a caller's format can
 * take. Items move between an offered and a selected list with their object, which holds the field
 * number or a special constant; the texts serve for display and for matching names. The pointer to
 * the caller's result list decides the mode: with it, OK writes the chosen numbers there in list
 * order; without it, the caller asks for the current item of the left list. Changes to the lists
 * are followed by a refresh of the type captions, the button states or both. Format options are
 * read through the getters after the dialog closes.
 */
#include "transfer/ui/formselectfield.h"

#include "core/int32list.h"
#include "core/ui/formfit.h"
#include "platform/gui/application.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/messages.h"
#include "platform/rtl/regional.h"
#include "platform/rtl/stringlist.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

constexpr uint32_t WM_CLOSE = 0x0010;
constexpr char kMatchItem[] = "<match>";
constexpr char kRecordNumbersItem[] = "<record numbers>";
// The identifier columns whose presence sets up string search, in the order they are chosen.
constexpr const char* kIdentifierFields[] = {"COMPOUNDID", "COMPOUNDOLD", "CAS_REGISTRY", "MOLNAME"};
// Parallel to the items of ComboDelimiter: entry 4 here is the fifth item there, CR LF. Reordering
// or extending one requires the same change in the other, and in the bound checked by
// GetSpecialData.
constexpr const char* kDelimiters[] = {"\t", ";", ",", " ", "\r\n"};

// The parent doubles as owner, so the form releases its controls and no destructor code is needed.
template <class T>
T* Make(TWinControl* parent, int32_t left, int32_t top, int32_t width, int32_t height) {
  auto* control = new T(parent);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

TLabel* MakeLabel(TWinControl* parent, const AnsiString& caption, int32_t left, int32_t top) {
  auto* label = Make<TLabel>(parent, left, top, 150, 13);
  label->SetCaption(caption);
  return label;
}

TSpeedButton* MakeSpeed(TWinControl* parent, const AnsiString& caption, const AnsiString& hint, int32_t top) {
  auto* button = Make<TSpeedButton>(parent, 186, top, 25, 25);
  button->SetCaption(caption);
  button->SetHint(hint);
  button->SetShowHint(true);
  return button;
}

// An empty item list is allowed; the ID field combo starts that way and is filled by FillIDFields.
TComboBox* MakeCombo(TWinControl* parent, int32_t top, std::initializer_list<const char*> items) {
  auto* combo = Make<TComboBox>(parent, 400, top, 160, 21);
  combo->SetStyle(csDropDownList);
  for (const char* item : items) combo->Items().Add(item);
  return combo;
}

TCheckBox* MakeCheck(TWinControl* parent, const AnsiString& caption, int32_t top) {
  auto* check = Make<TCheckBox>(parent, 400, top, 165, 17);
  check->SetCaption(caption);
  return check;
}

// Index must be a valid position, so callers check the item index or the count first.
int32_t ItemObject(TListBox* List, int32_t Index) {
  return static_cast<int32_t>(ObjToInt(List->Items().Objects(Index)));
}

}  // namespace

// The steps depend on each other: the lists need their controls, the string search setup moves
// items that FillFields has added, and UpdateButtons comes last so that it sees the final contents
// of both lists. ASelectedList stays the caller's and may be null, which means single selection.
TFormSelectField::TFormSelectField(TComponent* AOwner, const TFullDBContent* DBContent, bool AIsInteger,
                                   bool AIsFloat, bool AIsDate, bool AIsRange, bool AIsArray, bool AIsExcel,
                                   bool AIsAccess, TInt32List* ASelectedList, bool CanAddMatch,
                                   bool SelectDelimiters, bool SelectFieldNames, bool isJet)
    : TForm(AOwner), FDBContent(DBContent), FSelectedList(ASelectedList), FCanAddMatch(CanAddMatch) {
  SetCaption("Fields selection");
  SetPosition(poScreenCenter);
  SetBorderStyle(bsDialog);
  SetClientWidth(570);
  SetClientHeight(300);
  CreateControls();
  FillFields(AIsInteger, AIsFloat, AIsDate, AIsRange, AIsArray, AIsExcel, AIsAccess, isJet);
  FillIDFields();
  if (ListFields->Items().Count() > 0) ListFields->SetItemIndex(0);
  ShowTypes();
  Label5->SetVisible(SelectDelimiters);
  ComboDelimiter->SetVisible(SelectDelimiters);
  ComboDelimiter->SetItemIndex(0);
  // Hidden for Access, but hiding does not change the check mark, and GetSpecialData reports the
  // mark.
  CheckSaveFieldNames->SetVisible(SelectFieldNames && !AIsAccess);
  LabelDecimalSeparator->SetVisible(SelectFieldNames);
  ComboDecimalSeparator->SetVisible(SelectFieldNames);
  ComboDecimalSeparator->SetItemIndex(0);
  SetUpStringSearch();
  UpdateButtons();
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    FormMouseDown(Sender, Button, Shift, X, Y);
  };
}

TFormSelectField::~TFormSelectField() = default;

void TFormSelectField::CreateControls() {
  ListFields = Make<TListBox>(this, 8, 24, 170, 220);
  Label1 = MakeLabel(this, "&Database fields", 8, 8);
  Label1->SetFocusControl(ListFields);
  ListSelected = Make<TListBox>(this, 219, 24, 170, 220);
  Label2 = MakeLabel(this, "&Selected fields", 219, 8);
  Label2->SetFocusControl(ListSelected);
  Label3 = MakeLabel(this, "Type:", 8, 252);
  LabelType = Make<TLabel>(this, 40, 252, 138, 13);
  Label4 = MakeLabel(this, "Type:", 219, 252);
  LabelTypeSelected = Make<TLabel>(this, 251, 252, 138, 13);
  for (TLabel* label : {LabelType, LabelTypeSelected}) label->Font()->SetColor(clBlue);
  // Shared by both lists: a click in either can change which moves are possible and which type is
  // shown.
  const auto listClick = [this](TObject*) {
    ShowTypes();
    UpdateButtons();
  };
  ListFields->OnClick = listClick;
  ListSelected->OnClick = listClick;
  ListFields->OnDblClick = [this](TObject*) {
    // A double click accepts the field only in single selection; when a list is being collected it
    // does nothing here.
    if (!FSelectedList && ListFields->ItemIndex() >= 0) SetModalResult(mrOk);
  };

  SpeedMoveRight = MakeSpeed(this, ">", "Select the field in database", 40);
  SpeedMoveRight->OnClick = [this](TObject* Sender) { SpeedMoveRightClick(Sender); };
  SpeedMoveLeft = MakeSpeed(this, "<", "Remove the field from selection", 70);
  SpeedMoveLeft->OnClick = [this](TObject* Sender) { SpeedMoveLeftClick(Sender); };
  SpeedMoveUp = MakeSpeed(this, "^", "Click to move up", 110);
  SpeedMoveUp->OnClick = [this](TObject* Sender) { SpeedMoveUpClick(Sender); };
  SpeedMoveDown = MakeSpeed(this, "v", "Click to move down", 140);
  SpeedMoveDown->OnClick = [this](TObject* Sender) { SpeedMoveDownClick(Sender); };
  SpeedSelectAll = MakeSpeed(this, ">>", "Select all fields", 180);
  SpeedSelectAll->OnClick = [this](TObject* Sender) { SpeedSelectAllClick(Sender); };
  SpeedDeselectAll = MakeSpeed(this, "<<", "Deselect all", 210);
  SpeedDeselectAll->OnClick = [this](TObject* Sender) { SpeedDeselectAllClick(Sender); };

  Label6 = MakeLabel(this, "Text separator", 400, 8);
  EditTextSeparator = Make<TEdit>(this, 400, 24, 25, 21);
  EditTextSeparator->SetMaxLength(1);
  EditTextSeparator->SetText("|");
  Label5 = MakeLabel(this, "Text delimiter", 400, 52);
  ComboDelimiter =
      MakeCombo(this, 68, {"Tab (#09)", "Semicolon (;)", "Comma (,)", "Space ( )", "<CR><LF> (#13+#10)"});
  CheckSaveFieldNames = MakeCheck(this, "Export field names", 96);
  CheckSaveFieldNames->SetChecked(true);
  LabelDecimalSeparator = MakeLabel(this, "Decimal separator", 400, 120);
  ComboDecimalSeparator = MakeCombo(this, 136, {". <dot>", ", <comma>", "regional settings"});
  LabelIDFieldCaption = MakeLabel(this, "ID field name", 400, 164);
  ComboIDFieldNames = MakeCombo(this, 180, {});
  CheckStringSearch = MakeCheck(this, "Enable string search", 208);
  CheckBinary = MakeCheck(this, "&Binary save", 230);
  CheckMetafile = MakeCheck(this, "Save structures as metafiles in addition to OLE-objects", 252);
  // The optional controls start hidden, and the constructor or the later setup shows those that
  // apply. The element type is spelled out because a braced list of different pointer types has no
  // common type to deduce.
  for (TControl* hidden : std::initializer_list<TControl*>{
           Label5, ComboDelimiter, CheckSaveFieldNames, LabelDecimalSeparator, ComboDecimalSeparator,
           LabelIDFieldCaption, ComboIDFieldNames, CheckStringSearch, CheckBinary, CheckMetafile})
    hidden->SetVisible(false);

  BitOK = Make<TBitBtn>(this, 400, 270, 75, 25);
  BitOK->SetKind(bkOK);
  BitOK->OnClick = [this](TObject* Sender) { BitOKClick(Sender); };
  BitCancel = Make<TBitBtn>(this, 485, 270, 75, 25);
  BitCancel->SetKind(bkCancel);
}

void TFormSelectField::FillFields(bool AIsInteger, bool AIsFloat, bool AIsDate, bool AIsRange, bool AIsArray,
                                  bool AIsExcel, bool AIsAccess, bool isJet) {
  // Added first, so it heads the list, and it is offered even when there is no field list at all.
  if (FCanAddMatch) ListFields->Items().AddObject(kMatchItem, IntToObj(sfMatchItem));
  if (FDBContent == nullptr) return;
  for (int32_t i = 0; i < FDBContent->Count(); ++i) {
    const TSingleBase* field = FDBContent->GetItem(i);
    if (field == nullptr) continue;
    const int32_t type = field->FieldType;
    bool offered = false;
    // For Excel and Access the type, range and array flags are not consulted; scalar fields are
    // offered unless their type is excluded here.
    if (AIsExcel || AIsAccess) {
      offered = field->ArraySize == 0 && type != ftv::Object && type != ftv::Record &&
                type != ftv::PackedArray && type < ftv::PluginData;
    } else {
      switch (type) {
        case ftv::BruttoFormula:
        case ftv::ANSIString:
        case ftv::List:
        case ftv::Text:
          offered = true;
          break;
        case ftv::Date:
          offered = AIsDate;
          break;
        case ftv::Real:
        case ftv::Calculated:
          offered = AIsFloat;
          break;
        case ftv::Integer:
          offered = AIsInteger;
          break;
        default:
          break;
      }
      // Arrays need the caller's consent and an ArraySize of exactly 1. With AIsArray set, a text
      // field of ArraySize 1 is offered and one of ArraySize 3 is not.
      if (offered && field->ArraySize != 0) offered = AIsArray && field->ArraySize == 1;
      // A field that is both an array and a range has to pass both tests.
      if (offered && (field->TypeFlag & tfRange) != 0) offered = AIsRange;
    }
    // Makes a difference only after the Excel and Access branch, since the switch above never
    // offers a structure.
    if (isJet && type == ftv::Structure) offered = false;
    if (offered) ListFields->Items().AddObject(field->FieldName, IntToObj(i));
  }
}

// Lists every scalar, non-range integer or string field, independently of what ListFields offers,
// and preselects a likely identifier. The first name starting with "ID" wins; otherwise the last
// one containing it; otherwise the first item. For "Name", "CompoundID", "IDCode" the items are 0,
// 1 and 2, and item 2 is chosen. An empty combo gets -1.
void TFormSelectField::FillIDFields() {
  if (FDBContent == nullptr) return;
  int32_t first = -1, elsewhere = -1;
  for (int32_t i = 0; i < FDBContent->Count(); ++i) {
    const TSingleBase* field = FDBContent->GetItem(i);
    if (field == nullptr || (field->FieldType != ftv::Integer && field->FieldType != ftv::ANSIString) ||
        field->ArraySize != 0 || (field->TypeFlag & tfRange) != 0)
      continue;
    const int32_t item = ComboIDFieldNames->Items().AddObject(field->FieldName, IntToObj(i));
    const size_t at = AnsiUpperCase(field->FieldName).find("ID");
    if (at == 0 && first < 0)
      first = item;
    else if (at != AnsiString::npos && at > 0)
      elsewhere = item;
  }
  const int32_t chosen = first >= 0                               ? first
                         : elsewhere >= 0                         ? elsewhere
                         : ComboIDFieldNames->Items().Count() > 0 ? 0
                                                                  : -1;
  ComboIDFieldNames->SetItemIndex(chosen);
}

// Works in two passes: first all four names are looked up, and only if each is present does
// anything change. The early return therefore leaves the lists as FillFields made them.
void TFormSelectField::SetUpStringSearch() {
  int32_t found[4];
  for (size_t k = 0; k < 4; ++k) {
    found[k] = -1;
    for (int32_t i = 0; i < ListFields->Items().Count() && found[k] < 0; ++i)
      if (AnsiUpperCase(ListFields->Items().Strings(i)) == kIdentifierFields[k] &&
          ItemObject(ListFields, i) != sfMatchItem)
        found[k] = ItemObject(ListFields, i);
    if (found[k] < 0) return;
  }
  CheckStringSearch->SetVisible(true);
  CheckStringSearch->SetChecked(true);
  // Several items must be selectable at once here, because the selection in this list marks the
  // searchable fields.
  ListSelected->SetMultiSelect(true);
  // Positions shift with each move, so every field is searched again by its number. Going through
  // the names in their fixed order also gives the selected list that order.
  for (size_t k = 0; k < 4; ++k)
    for (int32_t i = 0; i < ListFields->Items().Count(); ++i)
      if (ItemObject(ListFields, i) == found[k]) {
        MoveItem(ListFields, i, ListSelected);
        break;
      }
  // MOLNAME is moved along with the others but left unselected, so getSearchableField returns the
  // other three unless the user changes the selection.
  for (int32_t i = 0; i < ListSelected->Items().Count(); ++i)
    ListSelected->SetSelected(i, AnsiUpperCase(ListSelected->Items().Strings(i)) != "MOLNAME");
  if (ListFields->Items().Count() > 0) ListFields->SetItemIndex(0);
  ShowTypes();
}

// The special constants are tested before the field list is asked, as they are not field numbers.
// A null field list or a null entry gives an empty name.
AnsiString TFormSelectField::TypeName(int32_t Object) const {
  if (Object == sfRecordNumbersItem) return "record number";
  if (Object == sfMatchItem) return "Search result matching";
  const TSingleBase* field = FDBContent ? FDBContent->GetItem(Object) : nullptr;
  return field ? field->FieldInfo().Name : AnsiString();
}

void TFormSelectField::ShowTypes() {
  const int32_t offered = ListFields->ItemIndex();
  LabelType->SetCaption(offered >= 0 ? TypeName(ItemObject(ListFields, offered)) : AnsiString());
  const int32_t chosen = ListSelected->ItemIndex();
  LabelTypeSelected->SetCaption(chosen >= 0 ? TypeName(ItemObject(ListSelected, chosen)) : AnsiString());
}

// Text and object are copied before the deletion, after which Index would refer to the next item
// or to none. The item is appended at the end of the target, so a field moved back does not return
// to its former place.
void TFormSelectField::MoveItem(TListBox* From, int32_t Index, TListBox* To) {
  const AnsiString text = From->Items().Strings(Index);
  const TObjSlot object = From->Items().Objects(Index);
  From->Items().Delete(Index);
  To->Items().AddObject(text, object);
}

// Call it after any change to either list or its current item. Up needs an item above and Down one
// below: with three selected items, position 0 can only go down and position 2 only up.
void TFormSelectField::UpdateButtons() {
  const int32_t offered = ListFields->ItemIndex();
  const int32_t chosen = ListSelected->ItemIndex();
  const int32_t count = ListSelected->Items().Count();
  SpeedMoveRight->SetEnabled(offered >= 0 && offered < ListFields->Items().Count());
  SpeedMoveLeft->SetEnabled(chosen >= 0 && chosen < count);
  SpeedMoveUp->SetEnabled(chosen > 0 && chosen < count);
  SpeedMoveDown->SetEnabled(chosen >= 0 && chosen < count - 1);
  SpeedSelectAll->SetEnabled(ListFields->Items().Count() > 0);
  SpeedDeselectAll->SetEnabled(count > 0);
  // An empty selection blocks OK only when a list is to be returned.
  BitOK->SetEnabled(count > 0 || !FSelectedList);
  // The count is tested first, so item 0 is read only when it exists. The option shows while the
  // record numbers come first, alone or with one more field.
  CheckBinary->SetVisible((count == 1 || count == 2) && ItemObject(ListSelected, 0) == sfRecordNumbersItem);
}

void TFormSelectField::SpeedMoveRightClick(TObject*) {
  const int32_t index = ListFields->ItemIndex();
  if (index < 0) return;
  MoveItem(ListFields, index, ListSelected);
  const int32_t left = ListFields->Items().Count();
  // The item that slides into the gap becomes current, so repeated clicks move successive fields.
  // After the last of five is moved, index 4 is not below 4 and item 3 is taken; after the only
  // one, the result is -1, no current item.
  ListFields->SetItemIndex(index < left ? index : left - 1);
  ListSelected->SetItemIndex(ListSelected->Items().Count() - 1);
  ShowTypes();
  UpdateButtons();
}

void TFormSelectField::SpeedMoveLeftClick(TObject*) {
  const int32_t index = ListSelected->ItemIndex();
  if (index < 0) return;
  MoveItem(ListSelected, index, ListFields);
  const int32_t left = ListSelected->Items().Count();
  ListSelected->SetItemIndex(index < left ? index : left - 1);
  ListFields->SetItemIndex(ListFields->Items().Count() - 1);
  ShowTypes();
  UpdateButtons();
}

void TFormSelectField::SpeedMoveUpClick(TObject*) {
  const int32_t index = ListSelected->ItemIndex();
  if (index <= 0) return;
  // Exchange swaps the objects together with the texts, so the order written by BitOKClick
  // follows. The same field stays current, which is why its type caption needs no refresh.
  ListSelected->Items().Exchange(index, index - 1);
  ListSelected->SetItemIndex(index - 1);
  UpdateButtons();
}

void TFormSelectField::SpeedMoveDownClick(TObject*) {
  const int32_t index = ListSelected->ItemIndex();
  if (index < 0 || index >= ListSelected->Items().Count() - 1) return;
  ListSelected->Items().Exchange(index, index + 1);
  ListSelected->SetItemIndex(index + 1);
  UpdateButtons();
}

void TFormSelectField::SpeedSelectAllClick(TObject*) {
  while (ListFields->Items().Count() > 0) MoveItem(ListFields, 0, ListSelected);
  ListSelected->SetItemIndex(0);
  ShowTypes();
  UpdateButtons();
}

void TFormSelectField::SpeedDeselectAllClick(TObject*) {
  while (ListSelected->Items().Count() > 0) MoveItem(ListSelected, 0, ListFields);
  ListFields->SetItemIndex(0);
  ShowTypes();
  UpdateButtons();
}

// In single selection there is nothing to store, because the caller reads SelectedField. With an
// empty selection the result becomes mrCancel and the caller's list keeps its old contents;
// otherwise those contents are replaced.
void TFormSelectField::BitOKClick(TObject*) {
  if (!FSelectedList) return;
  if (ListSelected->Items().Count() == 0) {
    SetModalResult(mrCancel);
    return;
  }
  FSelectedList->Clear();
  for (int32_t i = 0; i < ListSelected->Items().Count(); ++i) FSelectedList->Add(ItemObject(ListSelected, i));
}

void TFormSelectField::FormShow(TObject*) {
  if (!FFirstRun) return;
  FFirstRun = false;
  // Nothing to choose from: the dialog closes as soon as it shows.
  if (FDBContent == nullptr || FDBContent->Count() == 0) PostMessage(Handle(), WM_CLOSE);
  const int32_t ppi = Screen->PixelsPerInch();
  if (ppi != 96) FitFormToControls(this, ppi);
  if (FSelectedList)
    BitOK->SetEnabled(false);
  else
    SetClientWidth(ListFields->Left() + ListFields->Width() + 4);
}

// A right click on the form's own surface with Shift and Ctrl held adds the record numbers item at
// the top of the offered list. The flag allows this once per dialog, even if the item has since
// been moved; a click while the list is empty does not use it up.
void TFormSelectField::FormMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int32_t, int32_t) {
  if (Button != mbRight || !Shift.Contains(ssShift) || !Shift.Contains(ssCtrl)) return;
  if (FAlredyBinary || ListFields->Items().Count() == 0) return;
  FAlredyBinary = true;
  ListFields->Items().InsertObject(0, kRecordNumbersItem, IntToObj(sfRecordNumbersItem));
}

// Handles the close message itself by calling Close; everything else goes to the base class.
void TFormSelectField::WndProc(TMessage& Message) {
  if (Message.Msg == WM_CLOSE)
    Close();
  else
    TForm::WndProc(Message);
}

// Meant for single selection. It may return the match or record numbers constant instead of a
// field number, and -1 when no item is current.
int32_t TFormSelectField::SelectedField() const {
  const int32_t index = ListFields->ItemIndex();
  return index >= 0 ? ItemObject(ListFields, index) : -1;
}

void TFormSelectField::GetSpecialData(AnsiString& Delimiter, bool& DisplayFields) const {
  const int32_t index = ComboDelimiter->ItemIndex();
  // An index outside the table, such as -1 for no choice, falls back to the tab.
  Delimiter = kDelimiters[index >= 0 && index < 5 ? index : 0];
  DisplayFields = CheckSaveFieldNames->Checked();
}

char TFormSelectField::TextSeparator() const {
  const AnsiString text = EditTextSeparator->Text();
  // An emptied edit gives the same character that it is preset with.
  return text.empty() ? '|' : text[0];
}

char TFormSelectField::DecimalSeparator() const {
  switch (ComboDecimalSeparator->ItemIndex()) {
    case 1:
      return ',';
    case 2:
      // Looked up when the getter is called, not when the dialog is built.
      return RegionalDecimalSeparator();
    default:
      return '.';
  }
}

// The visibility acts as the switch: until EnableIDNumber(true) is called the result is -1,
// although FillIDFields has already chosen an item.
int32_t TFormSelectField::IDFieldIndex() const {
  if (!ComboIDFieldNames->Visible() || ComboIDFieldNames->ItemIndex() < 0) return -1;
  return static_cast<int32_t>(ObjToInt(ComboIDFieldNames->Items().Objects(ComboIDFieldNames->ItemIndex())));
}

// The previous contents of fieldList are always dropped, so an unchecked box yields an empty list.
// Each name comes with its field number as the object.
void TFormSelectField::getSearchableField(TStrings& fieldList) const {
  fieldList.Clear();
  if (!CheckStringSearch->Checked()) return;
  for (int32_t i = 0; i < ListSelected->Items().Count(); ++i)
    if (ListSelected->Selected(i))
      fieldList.AddObject(ListSelected->Items().Strings(i), ListSelected->Items().Objects(i));
}

void TFormSelectField::EnableIDNumber(bool Value) {
  LabelIDFieldCaption->SetVisible(Value);
  ComboIDFieldNames->SetVisible(Value);
}

// Changes only the visibility; the check mark, which getSearchableField reads, stays as it was.
void TFormSelectField::EnableStringSearch(bool Value) {
  CheckStringSearch->SetVisible(Value);
}
