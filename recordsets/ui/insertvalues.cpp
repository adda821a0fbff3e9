#include "recordsets/ui/insertvalues.h"

#include "core/ui/formfit.h"
#include "platform/gui/application.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "recordsets/ui/fielddialogstrings.h"
#include "recordsets/ui/fieldkinds.h"
#include "recordsets/ui/placecontrol.h"

namespace {

// The substitution types that write into the text of a field.
constexpr int32_t InsertFirst = 2, AppendLast = 3;
constexpr int32_t AutoIncrement = 1;

bool Writable(intptr_t kind) {
  switch (kind) {
    case ftReal:
    case ftRealUnits:
    case ftInteger:
    case ftTextLine:
    case ftText:
    case ftBoolean:
    case ftDate:
      return true;
    default:
      return false;
  }
}

void ShowError(const AnsiString& text) {
  MessageDlg(text, mtError, {mbOK});
}

}  // namespace

TFormInsertValues::TFormInsertValues(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Change value of selected field in current dataset");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(470);
  SetClientHeight(250);
  LabelField = PlaceLabel(this, this, "&Field to change", 8, 8, 180);
  ListFields = PlaceControl<TListBox>(this, this, 8, 24, 180, 218);
  LabelField->SetFocusControl(ListFields);
  LabelValue = PlaceLabel(this, this, "&New value", 200, 8, 160);
  EditValue = PlaceControl<TEdit>(this, this, 200, 24, 262, 24);
  LabelValue->SetFocusControl(EditValue);
  RadioReplaceType = PlaceControl<TRadioGroup>(this, this, 200, 56, 262, 146);
  RadioReplaceType->SetCaption("Replace type");
  for (const char* item : {"&Assign this fixed value to all records", "Auto &increment above value",
                           "Insert at &first position (text fields)",
                           "Append to &last position (text fields)", "Increment current value of the field"})
    RadioReplaceType->Items()->Add(item);
  RadioReplaceType->SetItemIndex(0);
  BitOK = PlaceButton(this, this, bkOK, 282, 214);
  BitOK->SetModalResult(mrNone);  // closes only once the checks pass
  BitOK->OnClick = [this](TObject* s) { BitOKClick(s); };
  BitCancel = PlaceButton(this, this, bkCancel, 377, 214);
  OnShow = [this](TObject* s) { FormShow(s); };
}

void TFormInsertValues::FormShow(TObject*) {
  if (!FFirstRun) return;
  FitFormToControls(this, Screen->PixelsPerInch());
  FFirstRun = false;
}

void TFormInsertValues::SetFields(const TStrings& FieldList) {
  ListFields->Clear();
  for (int32_t i = 3; i < FieldList.Count(); ++i) {
    const intptr_t kind = ObjToInt(FieldList.Objects(i));
    if (Writable(kind)) ListFields->Items().AddObject(FieldList.Strings(i), IntToObj(kind));
  }
}

void TFormInsertValues::GetSettings(AnsiString& FieldName, AnsiString& NewValue, int32_t& ChangeType) const {
  const int32_t row = ListFields->ItemIndex();
  FieldName = row >= 0 ? ListFields->Items().Strings(row) : AnsiString();
  NewValue = EditValue->Text();
  ChangeType = RadioReplaceType->ItemIndex();
}

bool TFormInsertValues::SettingsAccepted() {
  const int32_t row = ListFields->ItemIndex();
  if (row < 0) {
    ShowError(GetResString(sSelectAField));
    return false;
  }
  const AnsiString name = ListFields->Items().Strings(row);
  const auto type = static_cast<int32_t>(ObjToInt(ListFields->Items().Objects(row)));
  const int32_t change = RadioReplaceType->ItemIndex();
  const AnsiString value = EditValue->Text();
  if ((change == InsertFirst || change == AppendLast) && !IsTextField(type)) {
    ShowError(GetResString(sInsertOnlyText));
    return false;
  }
  if (value.empty())
    return MessageDlg(Format(GetResString(sValueIsEmpty), name), mtConfirmation, {mbYes, mbNo}) != mrNo;
  const AnsiString typeName = BuiltInFieldType(type).Name;
  const auto notANumber = [&](const AnsiString& suffix) {
    ShowError(Format(GetResString(sNotANumber), value, typeName, typeName, suffix));
    return false;
  };
  switch (type) {
    case ftInteger: {
      int32_t number = 0;
      return TryStrToInt(value, number) || notANumber("");
    }
    case ftReal:
    case ftRealUnits: {
      double number = 0;
      return TryStrToFloat(value, number) || notANumber("");
    }
    case ftBoolean:
    case ftDate: {
      if (change == AutoIncrement) {
        ShowError(Format(GetResString(sCannotIncrement), typeName));
        return false;
      }
      if (type == ftBoolean) {
        const char first = UpperCase(value.substr(0, 1))[0];
        return first == 'T' || first == 'F' || notANumber("(TRUE or FALSE)");
      }
      TDateTime date = 0;
      return TryStrToDateTime(value, date) || notANumber("(like " + DateTimeToStr(Now()) + ")");
    }
    default:
      return true;
  }
}

void TFormInsertValues::BitOKClick(TObject*) {
  if (SettingsAccepted()) SetModalResult(mrOk);
}
