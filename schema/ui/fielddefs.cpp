/*
 * Builds the dialog that defines or edits one database field, and writes the result back when the
 * entries pass the checks. The constructor creates the controls, copies the given field into the
 * working copy FSField and shows it; the first showing then applies the rules of the selected
 * type. After that the event handlers keep the controls consistent, with FSettingFlags muting them
 * while code changes a control. BitOKClick reads the controls into FSField, checks it and then
 * touches the field list. A failed check clears FCanClose, which makes FormCloseQuery keep the
 * dialog open.
 */
#include "schema/ui/fielddefs.h"

#include <cmath>

#include "core/ui/formfit.h"
#include "platform/gui/application.h"
#include "platform/gui/inputquery.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/plugintypes.h"

namespace {

// These numbers are compared with the type numbers that also index FieldTypeTable, so they must
// agree with the rows of that table.
constexpr int32_t ftReal = 3, ftRealUnits = 4, ftInteger = 5, ftBoolean = 9, ftDate = 14;
// Default column names. They fill both the column box and ArrayItemNameStore, and a field's own
// non-empty names replace them in ShowDefinition.
constexpr const char* ColumnNames[MaxArrayColumns] = {"X", "Y", "Z", "V4", "V5", "V6", "V7", "V8", "V9"};
constexpr const char* IndexWarning = "A field with Array and/or Range flags can not be indexed";
// Both widths follow from the layout: 8 + 290 + 8 = 306 with the left groups alone, and 306 + 200
// + 8 = 514 with the list group beside them.
constexpr int32_t NarrowWidth = 306, WideWidth = 514;

// Owner and parent have different jobs: the owner frees the control when it is destroyed itself,
// the parent displays it and is the origin of its coordinates. A control in a group box therefore
// has the box as parent but the form as owner.
template <class T>
T* Make(TWinControl* parent, TComponent* owner, int32_t x, int32_t y, int32_t w, int32_t h) {
  T* c = new T(owner);
  c->SetParent(parent);
  c->SetBounds(x, y, w, h);
  return c;
}

// The label sizes itself to its caption, so a width of 0 is passed. The focus control is the one
// that the caption's & shortcut jumps to; null is passed for labels that lead nowhere.
TLabel* MakeLabel(TWinControl* parent, TComponent* owner, const AnsiString& caption, int32_t x, int32_t y,
                  TWinControl* focus) {
  TLabel* l = Make<TLabel>(parent, owner, x, y, 0, 13);
  l->SetAutoSize(true);
  l->SetCaption(caption);
  l->SetFocusControl(focus);
  return l;
}

// Turns the ListBase value of a field type into the kinds of list that such a field may use. Any
// value other than 1, 2 or 3 allows every kind, which is also what BitListNewClick gets when it
// passes 0 for a plug-in type.
TListSet ListKinds(int32_t listBase) {
  switch (listBase) {
    case 1:
      return {ltSimple, ltParent};
    case 2:
      return {ltEnumerated};
    case 3:
      return {ltDBReference};
    default:
      return {ltAny};
  }
}

// The low and high texts of a default: split at the first "..." with a range, else the whole text
// and "1".
void DefaultParts(const AnsiString& text, bool range, AnsiString& low, AnsiString& high) {
  // With a range, "2...8" gives "2" and "8". Without one the whole text becomes low and high is
  // the number "1", so a caller can parse both parts in either case and the outcome rests on low.
  // With several separators the rest stays in high: "1...2...3" gives "1" and "2...3".
  const size_t dots = range ? text.find("...") : AnsiString::npos;
  if (dots == AnsiString::npos) {
    low = text;
    high = "1";
  } else {
    low = text.substr(0, dots);
    high = text.substr(dots + 3);
  }
}

}  // namespace

// The order of the steps matters. The controls come first because everything later reads or fills
// them, the type box must be filled before ShowDefinition can select an entry in it, and the
// handlers are attached last. Enabling and hiding by type is left to FirstShow, which calls
// ComboTypeChange.
TSingleFieldDefs::TSingleFieldDefs(TComponent* AOwner, TListMaintain* DLists, TSingleBase* SF,
                                   TFullDBContent* FullContent, int32_t ParentID, bool IsOld)
    : TForm(AOwner),
      FInput(SF),
      FFullContent(FullContent),
      FAllLists(DLists),
      FParentID(ParentID),
      FEditOld(IsOld) {
  if (!FullContent) throw EFullContent(GetResString(4197));
  SetCaption("Database field definition");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetShowHint(true);
  SetClientWidth(NarrowWidth);
  SetClientHeight(404);

  FieldName = Make<TEdit>(this, this, 80, 8, 218, 21);
  FieldName->SetHint("A unique field name should be entered here");
  LabelName = MakeLabel(this, this, "Field &name:", 8, 12, FieldName);

  GroupDescription = Make<TGroupBox>(this, this, 8, 36, 290, 184);
  GroupDescription->SetCaption("Field description");
  ComboType = Make<TComboBox>(GroupDescription, this, 80, 16, 200, 21);
  ComboType->SetStyle(csDropDownList);
  ComboType->SetDropDownCount(16);
  LabelType = MakeLabel(GroupDescription, this, "&Type:", 8, 20, ComboType);
  CheckArray = Make<TCheckBox>(GroupDescription, this, 8, 46, 80, 17);
  CheckArray->SetCaption("A&rray");
  CheckArray->SetHint("Check this box if this field is an array");
  EditSize = Make<TSpinEdit>(GroupDescription, this, 200, 44, 80, 22);
  EditSize->SetMinValue(1);
  EditSize->SetMaxValue(MaxArrayColumns);
  EditSize->SetValue(1);
  EditSize->SetHint("The number of columns in array. Do not forget to edit the column names!");
  LabelSize = MakeLabel(GroupDescription, this, "&Size:", 160, 48, EditSize);
  ComboArrayName = Make<TComboBox>(GroupDescription, this, 100, 74, 100, 21);
  ComboArrayName->SetStyle(csDropDownList);
  for (const char* name : ColumnNames) ComboArrayName->Items().Add(name);
  // The store holds a name for every possible column, while the box may list fewer, so the names
  // outlive a change of the array size.
  for (int32_t i = 0; i < MaxArrayColumns; i++) ArrayItemNameStore[i] = ColumnNames[i];
  ComboArrayName->SetHint("Select the name of a column and then click edit to change its name");
  LabelArrayName = MakeLabel(GroupDescription, this, "Colu&mn names", 8, 78, ComboArrayName);
  BitColomnName = Make<TBitBtn>(GroupDescription, this, 205, 72, 75, 25);
  BitColomnName->SetCaption("&Edit...");
  BitColomnName->SetHint("Click to edit the selected column name");
  CheckAtom = Make<TCheckBox>(GroupDescription, this, 8, 104, 160, 17);
  CheckAtom->SetCaption("Assigned to &atoms");
  // Lies at the same place as CheckAtom. ComboTypeChange shows this box for dates and the other
  // one for the remaining types, so one of the two is visible at a time.
  CheckSpecial = Make<TCheckBox>(GroupDescription, this, 8, 104, 200, 17);
  CheckSpecial->SetCaption("Warn user after date expired");
  CheckSpecial->SetVisible(false);
  CheckRange = Make<TCheckBox>(GroupDescription, this, 8, 128, 120, 17);
  CheckRange->SetCaption("Ran&ge");
  CheckRange->SetHint("Check if this field is a range");
  CheckIndex = Make<TCheckBox>(GroupDescription, this, 160, 128, 120, 17);
  CheckIndex->SetCaption("Index field");
  ComboTable = Make<TComboBox>(GroupDescription, this, 140, 152, 140, 21);
  ComboTable->SetStyle(csDropDownList);
  LabelStorage = MakeLabel(GroupDescription, this, "Storage to save &data", 8, 156, ComboTable);

  GroupFilling = Make<TGroupBox>(this, this, 8, 226, 290, 136);
  GroupFilling->SetCaption("Field filling");
  EditDefault = Make<TEdit>(GroupFilling, this, 80, 18, 200, 21);
  EditDefault->SetHint("Default field value for new records");
  LabelDefault = MakeLabel(GroupFilling, this, "&Default", 8, 22, EditDefault);
  DateEdit1 = Make<TDateTimePicker>(GroupFilling, this, 200, 18, 80, 21);
  DateEdit1->SetVisible(false);
  ComboInplaceList = Make<TComboBox>(GroupFilling, this, 80, 18, 200, 21);
  ComboInplaceList->SetStyle(csDropDownList);
  ComboInplaceList->SetVisible(false);
  EditMinimal = Make<TEdit>(GroupFilling, this, 80, 48, 200, 21);
  EditMinimal->SetHint("Minimum allowed value");
  LabelMinimal = MakeLabel(GroupFilling, this, "M&inimal", 8, 52, EditMinimal);
  EditMaximal = Make<TEdit>(GroupFilling, this, 80, 78, 200, 21);
  EditMaximal->SetHint("Maximum allowed value");
  LabelMaximal = MakeLabel(GroupFilling, this, "Ma&ximal", 8, 82, EditMaximal);
  CheckIncremented = Make<TCheckBox>(GroupFilling, this, 8, 110, 200, 17);
  CheckIncremented->SetCaption("A&uto incremented");
  CheckIncremented->SetHint("Check the box to have this field auto-incremented");

  // Covers the same area as GroupFilling; ComboTypeChange shows this group for calculated and
  // function types and the filling group for other built-in types.
  GroupEquation = Make<TGroupBox>(this, this, 8, 226, 290, 136);
  GroupEquation->SetCaption("&Equation");
  GroupEquation->SetVisible(false);
  MemoEquation = Make<TMemo>(GroupEquation, this, 8, 18, 274, 84);
  CheckEquation = Make<TCheckBox>(GroupEquation, this, 8, 110, 200, 17);
  CheckEquation->SetCaption("Display control as button");
  CheckEquation->SetHint("Shows button instead of label");

  GroupList = Make<TGroupBox>(this, this, 306, 8, 200, 354);
  GroupList->SetCaption("&List name");
  GroupList->SetVisible(false);
  ComboList = Make<TComboBox>(GroupList, this, 8, 18, 184, 21);
  ComboList->SetStyle(csDropDownList);
  BitListNew = Make<TBitBtn>(GroupList, this, 8, 46, 100, 25);
  BitListNew->SetCaption("Ne&w list...");
  LabelContent = MakeLabel(GroupList, this, "List content", 8, 78, nullptr);
  ListBox1 = Make<TListBox>(GroupList, this, 8, 94, 184, 226);
  MakeLabel(GroupList, this, "Type:", 8, 328, nullptr);
  LabelListType = MakeLabel(GroupList, this, "", 48, 328, nullptr);

  BitOK = Make<TBitBtn>(this, this, 8, 370, 88, 27);
  BitOK->SetKind(bkOK);
  BitCancel = Make<TBitBtn>(this, this, 109, 370, 88, 27);
  BitCancel->SetKind(bkCancel);
  BitHelp = Make<TBitBtn>(this, this, 210, 370, 88, 27);
  BitHelp->SetKind(bkHelp);

  // Taken before any handler runs, because range mode, the date picker and the in-place list
  // overwrite these properties and later restore them from here.
  FDefaultHint = EditDefault->Hint();
  FMinimalHint = EditMinimal->Hint();
  FMaximalHint = EditMaximal->Hint();
  FDefaultColor = EditDefault->Color();
  FDefaultWidth = EditDefault->Width();

  // An index field among the user's fields spends the automatic index rule.
  for (int32_t i = 3; i < FullContent->Count(); i++) {
    const TSingleBase* f = FullContent->GetItem(i);
    if (f && (f->TypeFlag & tfIndex)) FIndexAutoSet = true;
  }
  // All editing happens on this copy. SF itself stays unchanged until the checks in BitOKClick
  // have passed, so Cancel needs no undo.
  FSField = std::make_unique<TSingleBase>();
  if (SF) {
    FSField->Assign(SF);
  } else {
    FSField->ZeroData();
    FSField->FieldType = 6;
  }
  FIsChild = !SF && ParentID != 0;

  // An existing plug-in field is offered no built-in type, and below just the plug-in whose ID it
  // carries.
  const bool oldPlugin = SF && IsOld && SF->FieldType >= ftPluginType;
  for (int32_t t = 3; t <= LastBuiltInFieldType; t++) {
    const TSingleTypeDescription& d = FieldTypeTable[t];
    if (d.Enable != 1) continue;
    if (SF && IsOld) {
      if (oldPlugin) continue;
      if (!BuiltInFieldType(SF->FieldType).Conversion[static_cast<size_t>(t)]) continue;
    }
    // A new field inside a record can be neither a record itself nor a type without array support,
    // with dates as the exception. The reason shows in BitOKClick, which gives the children of an
    // array record an array size of at least 1.
    if (FIsChild && ((d.ArrayMax == 0 && t != ftDate) || t == ftRecord)) continue;
    ComboType->Items().AddObject(d.Name, IntToObj(t));
  }
  NStandard = ComboType->Items().Count();
  if (!FIsChild && !(SF && IsOld && !oldPlugin)) {
    int32_t position = 0;
    // The position advances for skipped plug-ins too, so the number stored with an entry refers to
    // the full plug-in chain and not to the box. The third plug-in gets ftPluginType + 2, and
    // PluginTypeGUID, which counts from 1, is later asked for number 3.
    for (schema::TCustomData* p = PluginFieldTypes; p; p = p->FNext, position++) {
      if (oldPlugin && !(p->FDataID == SF->FDLLID)) continue;
      ComboType->Items().AddObject(p->FFieldName, IntToObj(ftPluginType + position));
    }
  }
  ComboType->SetItemIndex(2);
  ShowDefinition();

  // The position in this box is the value stored as FTableIndex, so the entries must stay in this
  // order: 0 for the main table, then 1 to 3. The star marks an additional table that at least one
  // field already uses.
  ComboTable->Items().Add("* Main");
  for (int32_t n = 1; n <= 3; n++) {
    bool used = false;
    for (int32_t i = 0; i < FullContent->Count(); i++) {
      const TSingleBase* f = FullContent->GetItem(i);
      if (f && f->FTableIndex == n) used = true;
    }
    ComboTable->Items().Add(AnsiString(used ? "*" : "  ") + " Additional " + IntToStr(n));
  }
  ComboTable->SetItemIndex(IsOld && SF ? SF->FTableIndex : 0);

  // Attached after the controls have been filled, so the set-up above does not run these handlers
  // and cannot be mistaken for input by the user.
  ComboType->OnChange = [this](TObject* s) { ComboTypeChange(s); };
  CheckArray->OnClick = [this](TObject* s) { CheckArrayClick(s); };
  EditSize->OnChange = [this](TObject* s) { EditSizeChange(s); };
  CheckRange->OnClick = [this](TObject* s) { CheckRangeClick(s); };
  CheckIndex->OnClick = [this](TObject* s) { CheckIndexClick(s); };
  CheckIncremented->OnClick = [this](TObject* s) { CheckIncrementedClick(s); };
  FieldName->OnChange = [this](TObject* s) { FieldNameChange(s); };
  BitColomnName->OnClick = [this](TObject* s) { BitColomnNameClick(s); };
  ComboList->OnChange = [this](TObject* s) { ComboListChange(s); };
  BitListNew->OnClick = [this](TObject* s) { BitListNewClick(s); };
  EditDefault->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int32_t x, int32_t y) {
    EditDefaultMouseDown(s, b, sh, x, y);
  };
  EditDefault->OnDblClick = [this](TObject* s) { EditDefaultDblClick(s); };
  ComboInplaceList->OnExit = [this](TObject* s) { ComboInplaceListExit(s); };
  DateEdit1->OnChange = [this](TObject* s) { DateEdit1Change(s); };
  BitOK->OnClick = [this](TObject* s) { BitOKClick(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
}

TSingleFieldDefs::~TSingleFieldDefs() = default;

int32_t TSingleFieldDefs::SelectedType() const {
  const int32_t index = ComboType->ItemIndex();
  if (index < 0) return -1;
  const auto number = static_cast<int32_t>(ObjToInt(ComboType->Items().Objects(index)));
  // Plug-in types have no row in the built-in table, so their numbers collapse to 0. Callers test
  // for t > 0 before they look up BuiltInFieldType.
  return number >= ftPluginType ? 0 : number;
}

// Copies the working definition into the controls. It sets values and leaves the enabling of most
// controls to ComboTypeChange; FSettingFlags is raised so that the click and change handlers which
// test it ignore these assignments.
void TSingleFieldDefs::ShowDefinition() {
  const TSingleBase& f = *FSField;
  FSettingFlags = true;
  FieldName->SetText(f.FieldName);
  EditDefault->SetText(f.DefaultValue);
  EditMinimal->SetText(f.MinimalValue);
  EditMaximal->SetText(f.MaximalValue);
  MemoEquation->SetText(f.Equation);
  for (int32_t i = 0; i < MaxArrayColumns; i++) {
    // ColomnDescription counts columns from 1, the box and the store from 0, so description 1 goes
    // to slot 0. An empty description keeps the default name.
    const AnsiString& name = f.ColomnDescription[static_cast<size_t>(i) + 1];
    if (name.empty()) continue;
    ComboArrayName->Items().SetStrings(i, name);
    ArrayItemNameStore[static_cast<size_t>(i)] = name;
  }
  CheckAtom->SetChecked(f.TypeFlag & tfAtomAssigned);
  CheckRange->SetChecked(f.TypeFlag & tfRange);
  CheckIncremented->SetChecked(f.TypeFlag & tfAutoIncrement);
  CheckSpecial->SetChecked(f.TypeFlag & tfWarnExpired);
  CheckEquation->SetChecked(f.TypeFlag & tfButton);
  const bool indexable = CanBeIndexField(f.FieldType);
  CheckIndex->SetChecked((f.TypeFlag & tfIndex) && indexable);
  CheckIndex->SetEnabled(indexable);
  CheckArray->SetChecked(f.ArraySize != 0);
  if (f.ArraySize != 0) EditSize->SetValue(f.ArraySize);
  for (int32_t i = 0; i < ComboType->Items().Count(); i++) {
    const auto number = static_cast<int32_t>(ObjToInt(ComboType->Items().Objects(i)));
    // A plug-in's number depends on its position in the current chain, so a stored field is
    // matched by the GUID in FDLLID. Built-in types are matched by number. Without a match the
    // entry selected before the call stays selected.
    const bool same = f.FieldType >= ftPluginType
                          ? number >= ftPluginType && PluginTypeGUID(number - ftPluginType + 1) == f.FDLLID
                          : number == f.FieldType;
    if (same) ComboType->SetItemIndex(i);
  }
  FSettingFlags = false;
}

void TSingleFieldDefs::FormShow(TObject*) {
  FirstShow(Screen->PixelsPerInch());
}

// Runs once, however often the form is shown. The closing call to ComboTypeChange is what first
// applies the rules of the selected type, because the constructor attached the handlers after
// selecting it.
void TSingleFieldDefs::FirstShow(int32_t PixelsPerInch) {
  if (!FFirstRun) return;
  FFirstRun = false;
  FitFormToControls(this, PixelsPerInch);
  ComboTypeChange(ComboType);
}

void TSingleFieldDefs::SetDatePicker(bool show) {
  // Without this return a second call with true would save the date hint itself in FDateHint and
  // lose the hint to be restored, and would narrow nothing further but reset the picker to today.
  if (show == FDateShown) return;
  FDateShown = show;
  DateEdit1->SetVisible(show);
  if (show) {
    // The edit gives up room for the picker: with the layout above it shrinks to 200 - 80 - 4 =
    // 116, and the picker starts at 80 + 116 + 4 = 200. FSettingFlags keeps the picker's starting
    // date from being written into the default by DateEdit1Change.
    EditDefault->SetWidth(FDefaultWidth - DateEdit1->Width() - 4);
    DateEdit1->SetLeft(EditDefault->Left() + EditDefault->Width() + 4);
    FSettingFlags = true;
    DateEdit1->SetDate(Date());
    FSettingFlags = false;
    FDateHint = EditDefault->Hint();
    EditDefault->SetHint("Type the word 'Current' to use current date as the default");
  } else {
    EditDefault->SetWidth(FDefaultWidth);
    EditDefault->SetHint(FDateHint);
  }
}

// Applies the table row of the selected type to all controls. The picker is hidden first, which
// restores the width and hint of the default edit, and shown again for dates after SetRangeHints,
// so that the hint it saves is the one valid without the picker.
void TSingleFieldDefs::ComboTypeChange(TObject*) {
  const int32_t t = SelectedType();
  SetDatePicker(false);
  CheckSpecial->SetVisible(t == ftDate);
  CheckAtom->SetVisible(t != ftDate);
  CheckSpecial->SetEnabled(!CheckArray->Checked());
  if (t > 0) {
    const TSingleTypeDescription& d = BuiltInFieldType(t);
    const bool array = CheckArray->Checked();
    FSettingFlags = true;
    // ArrayMax has three cases: 0 means no array, 1 an array without a choice of columns, and a
    // larger value is the highest number of columns. The check box is cleared under FSettingFlags
    // so that CheckArrayClick does not answer with its message about the parent.
    if (d.ArrayMax == 0) {
      CheckArray->SetChecked(false);
      CheckArray->SetEnabled(false);
      const bool packed = t == ftPackedArray;
      EditSize->SetEnabled(false);
      LabelSize->SetEnabled(false);
      ComboArrayName->SetEnabled(packed);
      LabelArrayName->SetEnabled(packed);
      BitColomnName->SetEnabled(packed);
      // A packed array is not marked as an array but has exactly two named columns, so the box is
      // rebuilt with the first two names from the store.
      if (packed) {
        ComboArrayName->Items().Clear();
        ComboArrayName->Items().Add(ArrayItemNameStore[0]);
        ComboArrayName->Items().Add(ArrayItemNameStore[1]);
        ComboArrayName->SetItemIndex(0);
      }
    } else if (d.ArrayMax == 1) {
      CheckArray->SetEnabled(true);
      EditSize->SetEnabled(false);
      LabelSize->SetEnabled(false);
      ComboArrayName->SetEnabled(false);
      LabelArrayName->SetEnabled(false);
      BitColomnName->SetEnabled(false);
      // The maximum doubles as a mark for CheckArrayClick, which enables the column controls when
      // MaxValue is above 1.
      EditSize->SetMaxValue(1);
    } else {
      CheckArray->SetEnabled(true);
      EditSize->SetEnabled(array);
      LabelSize->SetEnabled(array);
      ComboArrayName->SetEnabled(array);
      LabelArrayName->SetEnabled(array);
      BitColomnName->SetEnabled(array);
      EditSize->SetMaxValue(d.ArrayMax);
      ComboArrayName->SetItemIndex(0);
    }
    FSettingFlags = false;
    CheckAtom->SetEnabled(d.AtomAss == 1);
    CheckIndex->SetEnabled(CanBeIndexField(t));
    CheckRange->SetEnabled(d.IsRange == 1);
    GroupList->SetVisible(d.ListBase != 0);
    if (d.ListBase != 0) {
      SetClientWidth(WideWidth);
      ComboList->Items().Clear();
      if (FAllLists) {
        TStringList names;
        FAllLists->GetListNames(names, ListKinds(d.ListBase));
        for (int32_t i = 0; i < names.Count(); i++)
          ComboList->Items().AddObject(names.Strings(i), names.Objects(i));
      }
      // FSField keeps the list chosen at the start or at the last OK, so switching to another type
      // and back selects it again. If the box does not hold it, the first entry is selected.
      // ComboListChange is then called directly to fill the content list for the new selection.
      const int32_t wanted = ComboList->Items().IndexOf(ListFileName(FSField->ListName[1]));
      ComboList->SetItemIndex(wanted >= 0 ? wanted : 0);
      ComboListChange(ComboList);
    } else {
      // Calculated from the group's present position and size, so it also fits after the form has
      // been scaled; in the unscaled layout it gives 8 + 290 + 8 = 306.
      SetClientWidth(GroupEquation->Left() + GroupEquation->Width() + 8);
    }
    SetRangeHints(CheckRange->Enabled() && CheckRange->Checked());
    if (t == ftDate) SetDatePicker(true);
    const bool equation = t == ftCalculated || t == ftFunction;
    GroupEquation->SetVisible(equation);
    CheckEquation->SetVisible(equation);
    GroupFilling->SetVisible(!equation);
  } else {
    // A plug-in type, or no selection, gets none of the built-in options. FieldsFromControls reads
    // none of them for a plug-in either.
    FSettingFlags = true;
    CheckArray->SetChecked(false);
    FSettingFlags = false;
    CheckArray->SetEnabled(false);
    for (TControl* c : std::initializer_list<TControl*>{EditSize, LabelSize, ComboArrayName, LabelArrayName,
                                                        BitColomnName, CheckAtom, CheckRange, CheckIndex})
      c->SetEnabled(false);
    GroupList->SetVisible(false);
    SetClientWidth(GroupEquation->Left() + GroupEquation->Width() + 8);
  }
  FillingRules();
}

// Decides which filling controls apply. Auto increment needs a type with limits and excludes range
// and array; an auto-incremented field has no minimum or maximum, and an array has no default.
// Disabled edits keep their text on screen, but FieldsFromControls stores them as empty.
void TSingleFieldDefs::FillingRules() {
  const int32_t t = SelectedType();
  if (t <= 0) {
    for (TControl* c : std::initializer_list<TControl*>{CheckIncremented, EditMinimal, LabelMinimal,
                                                        EditMaximal, LabelMaximal, EditDefault, LabelDefault})
      c->SetEnabled(false);
    return;
  }
  const TSingleTypeDescription& d = BuiltInFieldType(t);
  const bool m = d.MinMax != 0, def = d.Default != 0;
  const bool r = CheckRange->Checked() && CheckRange->Enabled();
  const bool a = CheckArray->Checked() && CheckArray->Enabled();
  CheckIncremented->SetEnabled(m && !r && !a);
  // Read after the box has been enabled or disabled just above, so a check mark left in a box that
  // no longer applies does not block the limits.
  const bool i = CheckIncremented->Checked() && CheckIncremented->Enabled();
  for (TControl* c : std::initializer_list<TControl*>{EditMinimal, LabelMinimal, EditMaximal, LabelMaximal})
    c->SetEnabled(m && !i);
  EditDefault->SetEnabled(def && !a);
  LabelDefault->SetEnabled(def && !a);
  LabelDefault->SetCaption(def && !a && i ? "First &default" : "&Default");
}

void TSingleFieldDefs::SetRangeHints(bool range) {
  if (range) {
    EditDefault->SetHint(GetResString(4188));
    EditMinimal->SetHint(GetResString(4189));
    EditMaximal->SetHint(GetResString(4189));
  } else {
    EditDefault->SetHint(FDateShown ? AnsiString("Type the word 'Current' to use current date as the default")
                                    : FDefaultHint);
    EditMinimal->SetHint(FMinimalHint);
    EditMaximal->SetHint(FMaximalHint);
  }
}

void TSingleFieldDefs::CheckArrayClick(TObject*) {
  if (FSettingFlags) return;
  // A field that belongs to a record takes its array state from that record, see the end of
  // BitOKClick. The box has already changed when this handler runs, so it is flipped back, with
  // FSettingFlags raised to stop the handler from calling itself.
  if (FSField->ParentID >= 1) {
    FSettingFlags = true;
    CheckArray->SetChecked(!CheckArray->Checked());
    FSettingFlags = false;
    MessageDlg("Array Flag is determined by parent. Please edit parent to change Array Flag", mtWarning,
               {mbOK});
    return;
  }
  CheckSpecial->SetEnabled(!CheckArray->Checked());
  const bool columns = CheckArray->Checked() && EditSize->MaxValue() > 1;
  EditSize->SetEnabled(columns);
  LabelSize->SetEnabled(columns);
  ComboArrayName->SetEnabled(columns);
  LabelArrayName->SetEnabled(columns);
  BitColomnName->SetEnabled(columns);
  if (columns) EditSizeChange(EditSize);
  FillingRules();
  // Index excludes array and range, and the latest click wins: here the index mark gives way,
  // while in CheckIndexClick array and range give way to it.
  if (CheckArray->Checked() && CheckIndex->Checked()) {
    MessageDlg(IndexWarning, mtWarning, {mbOK});
    FSettingFlags = true;
    CheckIndex->SetChecked(false);
    FSettingFlags = false;
  }
}

// Rebuilds the box from the store, so names survive shrinking: going from 3 columns to 2 and back
// to 3 shows the third name again, edited or not. The selection is kept while it still exists;
// with the third entry selected, a size of 2 moves it to the first.
void TSingleFieldDefs::EditSizeChange(TObject*) {
  const int32_t size = EditSize->Value();
  if (size <= 1) {
    ComboArrayName->SetEnabled(false);
    BitColomnName->SetEnabled(false);
    return;
  }
  ComboArrayName->SetEnabled(true);
  BitColomnName->SetEnabled(true);
  const int32_t kept = ComboArrayName->ItemIndex();
  ComboArrayName->Items().Clear();
  for (int32_t i = 0; i < size && i < MaxArrayColumns; i++)
    ComboArrayName->Items().Add(ArrayItemNameStore[static_cast<size_t>(i)]);
  ComboArrayName->SetItemIndex(kept >= 0 && kept < size ? kept : 0);
}

void TSingleFieldDefs::CheckRangeClick(TObject*) {
  if (FSettingFlags) return;
  FillingRules();
  SetRangeHints(CheckRange->Checked());
  if (CheckRange->Checked() && CheckIndex->Checked()) {
    MessageDlg(IndexWarning, mtWarning, {mbOK});
    FSettingFlags = true;
    CheckIndex->SetChecked(false);
    FSettingFlags = false;
  }
}

void TSingleFieldDefs::CheckIndexClick(TObject*) {
  if (FSettingFlags) return;
  // Once the user has decided about the index, FieldNameChange must not set the box again.
  FIndexAutoSet = true;
  if (!CheckIndex->Checked()) {
    fIsIndexChanged = true;
    return;
  }
  if (!CheckArray->Checked() && !CheckRange->Checked()) {
    fIsIndexChanged = true;
    return;
  }
  MessageDlg(IndexWarning, mtWarning, {mbOK});
  // The muted handlers do not react to these two changes, so their follow-up work, the hints, the
  // column controls and the filling rules, is done by hand below.
  FSettingFlags = true;
  CheckArray->SetChecked(false);
  CheckRange->SetChecked(false);
  FSettingFlags = false;
  SetRangeHints(false);
  CheckSpecial->SetEnabled(true);
  for (TControl* c :
       std::initializer_list<TControl*>{EditSize, LabelSize, ComboArrayName, LabelArrayName, BitColomnName})
    c->SetEnabled(false);
  FillingRules();
}

void TSingleFieldDefs::CheckIncrementedClick(TObject*) {
  if (FSettingFlags) return;
  FillingRules();
}

// Suggests an index for a new field whose name starts with "ID" in any case, so "id" and
// "Identity" both count. It happens at most once per dialog, and not at all if the user has
// touched the index box or the constructor found an indexed field.
void TSingleFieldDefs::FieldNameChange(TObject*) {
  if (FSettingFlags || FInput || FIndexAutoSet) return;
  if (AnsiUpperCase(FieldName->Text()).starts_with("ID")) {
    FIndexAutoSet = true;
    FSettingFlags = true;
    CheckIndex->SetChecked(true);
    FSettingFlags = false;
  }
}

void TSingleFieldDefs::BitColomnNameClick(TObject*) {
  const int32_t index = ComboArrayName->ItemIndex();
  if (index < 0) return;
  AnsiString name = ComboArrayName->Items().Strings(index);
  if (!InputQuery(GetResString(4180), Format("Edit name of column %s", name), name)) return;
  ComboArrayName->Items().SetStrings(index, name);
  ComboArrayName->SetItemIndex(index);
  // The store must be updated with the box, because EditSizeChange and the packed array case
  // rebuild the box from the store and would bring back the old name.
  ArrayItemNameStore[static_cast<size_t>(index)] = name;
}

// Shows the items and kind of the chosen list. Enumerated and database reference lists are shown
// from item 1, the others from item 2. A default that the list does not contain is cleared, and as
// ComboTypeChange calls this too, that also happens on first showing and on a change of type.
void TSingleFieldDefs::ComboListChange(TObject*) {
  ListBox1->Items().Clear();
  LabelListType->SetCaption("");
  const int32_t index = ComboList->ItemIndex();
  if (index < 0) return;
  auto* list = ComboList->Items().Objects(index).As<TListMain>();
  if (!list) return;
  const TListType type = list->ListType();
  const int32_t first = type == ltEnumerated || type == ltDBReference ? 1 : 2;
  for (int32_t i = first; i <= list->NumberItems(); i++) ListBox1->Items().Add(list->ListItem(i));
  LabelListType->SetCaption(ListTypeName(type));
  const AnsiString text = EditDefault->Text();
  if (!text.empty() && list->GetIDPosition(list->GetNameID(text)) < 1) EditDefault->SetText("");
}

void TSingleFieldDefs::BitListNewClick(TObject*) {
  if (!FAllLists) return;
  const int32_t t = SelectedType();
  if (t < 0) return;
  // A null result leaves the selection as it was. The new list is added at the end of the box,
  // selected, and shown through ComboListChange, since selecting it from code is not relied on to
  // do so.
  TListMain* list = FAllLists->CreateNewList(this, ListKinds(t > 0 ? BuiltInFieldType(t).ListBase : 0));
  if (!list) return;
  ComboList->Items().AddObject(list->ListName(), list);
  ComboList->SetItemIndex(ComboList->Items().Count() - 1);
  ComboListChange(ComboList);
}

// For types whose ListBase is 1 a click lays a drop-down list exactly over the default edit, so
// the value is picked and not typed. Its entries are copied from ListBox1, so ComboListChange must
// have filled that first. A default that is not in the list starts on the first entry.
void TSingleFieldDefs::EditDefaultMouseDown(TObject*, TMouseButton Button, TShiftState, int32_t, int32_t) {
  const int32_t t = SelectedType();
  if (t <= 0 || BuiltInFieldType(t).ListBase != 1 || Button == mbRight) return;
  ComboInplaceList->SetBounds(EditDefault->Left(), EditDefault->Top(), EditDefault->Width(),
                              EditDefault->Height());
  ComboInplaceList->Items().Clear();
  for (int32_t i = 0; i < ListBox1->Items().Count(); i++)
    ComboInplaceList->Items().Add(ListBox1->Items().Strings(i));
  const int32_t current = ComboInplaceList->Items().IndexOf(EditDefault->Text());
  ComboInplaceList->SetItemIndex(current >= 0 ? current : 0);
  EditDefault->SetColor(clBtnFace);
  ComboInplaceList->SetVisible(true);
  ComboInplaceList->BringToFront();
  ComboInplaceList->SetFocus();
}

void TSingleFieldDefs::ComboInplaceListExit(TObject*) {
  // Leaving the list is what accepts the choice. The test ignores an exit event that arrives when
  // the list is already hidden, which would otherwise copy its old text over the default.
  if (!ComboInplaceList->Visible()) return;
  EditDefault->SetText(ComboInplaceList->Text());
  ComboInplaceList->SetVisible(false);
  EditDefault->SetColor(FDefaultColor);
}

void TSingleFieldDefs::EditDefaultDblClick(TObject*) {
  const int32_t t = SelectedType();
  if (t == ftDate) EditDefault->SetText("Current");
  // Any text other than exactly "True", including an empty one, becomes "True"; a further double
  // click gives "False".
  if (t == ftBoolean) EditDefault->SetText(EditDefault->Text() == "True" ? "False" : "True");
}

void TSingleFieldDefs::DateEdit1Change(TObject*) {
  if (FSettingFlags) return;
  // The check on OK reads month/day/year whatever the locale, so the picker writes that form.
  const TDateTime date = DateEdit1->Date();
  // The quotes make the slashes literal, as a bare slash would be replaced by the date separator
  // of the locale. The fifth of March gives 3/5 and the four-digit year. A zero date clears the
  // default.
  EditDefault->SetText(date == 0 ? AnsiString() : FormatDateTime("m'/'d'/'yyyy", date));
}

// Reads the controls into FSField. A mark or text counts if its control is also enabled, so
// leftovers from a previously selected type stay on screen but are not stored. For a plug-in type,
// name, type number and GUID are written and the rest of the working copy is left as it is.
void TSingleFieldDefs::FieldsFromControls() {
  const int32_t index = ComboType->ItemIndex();
  if (index < 0) return;
  TSingleBase& f = *FSField;
  f.FieldName = FieldName->Text();
  const auto number = static_cast<int32_t>(ObjToInt(ComboType->Items().Objects(index)));
  if (number >= ftPluginType) {
    f.FieldType = ftPluginType;
    f.FDLLID = PluginTypeGUID(number - ftPluginType + 1);
    return;
  }
  f.DefaultValue = EditDefault->Enabled() ? EditDefault->Text() : AnsiString();
  f.MinimalValue = EditMinimal->Enabled() ? EditMinimal->Text() : AnsiString();
  f.MaximalValue = EditMaximal->Enabled() ? EditMaximal->Text() : AnsiString();
  // Cleared first so that no names remain from a longer array or another type. An array of size 1
  // stores no column names; a packed array stores two although its ArraySize is 0.
  for (AnsiString& name : f.ColomnDescription) name.clear();
  if (CheckArray->Checked() && CheckArray->Enabled()) {
    f.ArraySize = static_cast<uint8_t>(EditSize->Value());
    if (f.ArraySize > 1) {
      for (int32_t i = 0; i < f.ArraySize && i < ComboArrayName->Items().Count(); i++)
        f.ColomnDescription[static_cast<size_t>(i) + 1] = ComboArrayName->Items().Strings(i);
    }
  } else {
    f.ArraySize = 0;
  }
  if (number == ftPackedArray) {
    for (int32_t i = 0; i < 2 && i < ComboArrayName->Items().Count(); i++)
      f.ColomnDescription[static_cast<size_t>(i) + 1] = ComboArrayName->Items().Strings(i);
  }
  uint8_t flag = 0;
  const auto on = [](const TCheckBox* c) { return c->Checked() && c->Enabled(); };
  if (on(CheckAtom)) flag |= tfAtomAssigned;
  if (on(CheckRange)) flag |= tfRange;
  if (on(CheckIndex)) flag |= tfIndex;
  if (on(CheckIncremented)) flag |= tfAutoIncrement;
  // ComboTypeChange enables this box without regard to the type, so visibility is what ties the
  // flag to dates.
  if (CheckSpecial->Visible() && on(CheckSpecial)) flag |= tfWarnExpired;
  if (CheckEquation->Checked()) flag |= tfButton;
  f.TypeFlag = flag;
  f.FieldType = number;
  const int32_t list = ComboList->ItemIndex();
  // The list box keeps its last selection while the group is hidden, so the group's visibility
  // decides whether the type uses a list at all.
  const TListMain* chosen =
      GroupList->Visible() && list >= 0 ? ComboList->Items().Objects(list).As<TListMain>() : nullptr;
  // The list's folder and name, in the form the list directory looks lists up by.
  f.ListName[1] = chosen ? ExtractFilePath(chosen->FileName()) + chosen->ListName() : AnsiString();
  f.Equation = MemoEquation->Text();
  f.FTableIndex = ComboTable->ItemIndex();
}

// The OK button sets the modal result whatever its click handler finds, so clearing FCanClose is
// what keeps the form open. The focus moves to the control at fault if it can take it, since
// focusing a disabled or hidden control raises an exception.
bool TSingleFieldDefs::Fail(int32_t message, TWinControl* focus) {
  FCanClose = false;
  MessageDlg(GetResString(message), mtError, {mbOK});
  if (focus->CanFocus()) focus->SetFocus();
  return false;
}

// Each attempt starts afresh: FCanClose is set again and FSField is refilled from the controls.
// All checks come before the first change to the field list, so a failed check leaves that list as
// it was.
void TSingleFieldDefs::BitOKClick(TObject*) {
  FCanClose = true;
  FieldsFromControls();
  TSingleBase& f = *FSField;
  if (f.FieldName.empty()) {
    Fail(4183, FieldName);
    return;
  }
  for (int32_t i = 0; i < FFullContent->Count(); i++) {
    const TSingleBase* other = FFullContent->GetItem(i);
    // Names are compared without regard to case, so "Name" and "NAME" clash. The edited field is
    // skipped, otherwise it could not keep its own name.
    if (other && other != FInput && AnsiCompareText(other->FieldName, f.FieldName) == 0) {
      Fail(4196, FieldName);
      return;
    }
  }
  f.DefaultValue = Trim(f.DefaultValue);
  f.MinimalValue = Trim(f.MinimalValue);
  f.MaximalValue = Trim(f.MaximalValue);
  f.ListName[1] = Trim(f.ListName[1]);
  const int32_t t = f.FieldType;
  if ((t == 4 || t == 7) && f.ListName[1].empty()) {
    Fail(4195, ComboList);
    return;
  }
  const bool range = (f.TypeFlag & tfRange) != 0;
  if (!f.DefaultValue.empty()) {
    if (range && f.DefaultValue.find("...") == AnsiString::npos) {
      Fail(4190, EditDefault);
      return;
    }
    AnsiString low, high;
    // For a range both ends must parse: "2...x" fails on its second part. Without a range the
    // second part is "1", so the whole text decides.
    DefaultParts(f.DefaultValue, range, low, high);
    float r = 0;
    int32_t n = 0;
    bool b = false;
    TDateTime d = 0;
    if ((t == ftReal || t == ftRealUnits) && !(ParseDefaultReal(low, r) && ParseDefaultReal(high, r))) {
      Fail(4184, EditDefault);
      return;
    }
    if (t == ftInteger && !(ParseDefaultInteger(low, n) && ParseDefaultInteger(high, n))) {
      Fail(4185, EditDefault);
      return;
    }
    if (t == ftBoolean && !ParseDefaultBoolean(f.DefaultValue, b)) {
      Fail(4186, EditDefault);
      return;
    }
    if (t == ftDate && !ParseDefaultDate(f.DefaultValue, d)) {
      Fail(4187, EditDefault);
      return;
    }
  }
  const struct {
    const AnsiString& Text;
    int32_t RealMessage, IntegerMessage;
    TEdit* Edit;
  } limits[] = {{f.MinimalValue, 4191, 4192, EditMinimal}, {f.MaximalValue, 4193, 4194, EditMaximal}};
  for (const auto& limit : limits) {
    // An empty limit means that none is set. The edit travels with its text and messages so that
    // the focus goes to the entry that failed.
    if (limit.Text.empty()) continue;
    float r = 0;
    int32_t n = 0;
    if ((t == ftReal || t == ftRealUnits) && !ParseDefaultReal(limit.Text, r)) {
      Fail(limit.RealMessage, limit.Edit);
      return;
    }
    if (t == ftInteger && !ParseDefaultInteger(limit.Text, n)) {
      Fail(limit.IntegerMessage, limit.Edit);
      return;
    }
  }

  TSingleBase* stored = FInput;
  if (FInput) {
    FInput->Assign(FSField.get());
  } else {
    // The new ID is one above the largest in use: 1, 4 and 7 give 8, and an empty list gives 1.
    // Gaps are not filled. ID and parent must be set before Add, so that the list receives a
    // complete field.
    int32_t largest = 0;
    for (int32_t i = 0; i < FFullContent->Count(); i++) {
      const TSingleBase* other = FFullContent->GetItem(i);
      if (other && other->ThisID > largest) largest = other->ThisID;
    }
    f.ThisID = largest + 1;
    f.ParentID = FParentID;
    FFullContent->Add(FSField.get());
    stored = FFullContent->GetItem(FFullContent->Count() - 1);
  }
  // Brings the children in line with their record. They lose the atom flag; with a plain record
  // their array size becomes 0, and with an array record a size of 0 becomes 1 while larger sizes
  // stay. With a record of size 3, a child of size 0 gets 1 and a child of size 2 keeps 2.
  if (stored->FieldType == ftRecord) {
    for (int32_t i = 0; i < FFullContent->Count(); i++) {
      TSingleBase* child = FFullContent->GetItem(i);
      if (!child || child->ParentID != stored->ThisID) continue;
      child->TypeFlag &= static_cast<uint8_t>(~tfAtomAssigned);
      if (stored->ArraySize == 0)
        child->ArraySize = 0;
      else if (child->ArraySize == 0)
        child->ArraySize = 1;
    }
  }
}

// Vetoes a close by OK after a failed check and then sets the mark back, so one failure blocks one
// attempt. Cancel and other results pass.
void TSingleFieldDefs::FormCloseQuery(TObject*, bool& CanClose) {
  if (ModalResult() != mrOk || FCanClose) return;
  CanClose = false;
  FCanClose = true;
}

bool EditFieldDefinition(TComponent* AOwner, TListMaintain* DLists, TSingleBase* SF,
                         TFullDBContent* FullContent, int32_t ParentID, bool IsOld, bool* IndexChanged) {
  std::unique_ptr<TSingleFieldDefs> dialog(
      CreateForm<TSingleFieldDefs>(AOwner, DLists, SF, FullContent, ParentID, IsOld));
  const bool ok = dialog->ShowModal() == mrOk;
  // Read while the dialog still exists. After Cancel the caller's variable is left untouched, so
  // it should be initialised before the call.
  if (ok && IndexChanged) *IndexChanged = dialog->fIsIndexChanged;
  return ok;
}
