/*
 * Lets the user pick one database field from a combo box. SetData comes first and filters the
 * fields for one of two purposes; SetRadioVisible may follow to add the choice of duplicate
 * treatment, and SelectedField gives the answer. Rows and field indexes differ because unsuitable
 * fields are skipped, so the index travels as the object of the combo item.
 */
#include "recordsets/ui/singlefieldselect.h"

#include "engine/dbmanager.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/mainqueue.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "recordsets/ui/fielddialogstrings.h"
#include "recordsets/ui/fieldkinds.h"
#include "recordsets/ui/placecontrol.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

TFormSelectSingleField::TFormSelectSingleField(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Select a database field");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(300);
  SetClientHeight(97);
  Label1 = PlaceLabel(this, this, "Select a field to find and remove duplicates", 8, 8, 284);
  ComboFields = PlaceControl<TComboBox>(this, this, 8, 28, 284, 24);
  ComboFields->SetStyle(csDropDownList);
  RadioMarkAll = PlaceControl<TRadioButton>(this, this, 8, 60, 284, 20);
  RadioMarkAll->SetCaption("Mark &a random subset of duplicates");
  // This row overlaps the buttons placed at 64, so it stays hidden until SetRadioVisible moves
  // them down.
  RadioMarkAll->SetVisible(false);
  RadioSubset = PlaceControl<TRadioButton>(this, this, 8, 82, 284, 20);
  RadioSubset->SetCaption("Make a &random subset of unique records");
  RadioSubset->SetChecked(true);
  RadioSubset->SetVisible(false);
  BitOK = PlaceButton(this, this, bkOK, 112, 64);
  BitCancel = PlaceButton(this, this, bkCancel, 207, 64);
}

TFormSelectSingleField::~TFormSelectSingleField() {
  // Drops a Close that SetData may have queued, which would otherwise run on a destroyed form.
  RemoveMainThreadWork(this);
}

void TFormSelectSingleField::SetData(const TDBManager& DM, bool IsReal) {
  ComboFields->Clear();
  const TFullDBContent* fields = DM.FDBContent.get();
  // A database without a field list counts as empty, so the loops below do not touch the null
  // pointer.
  const int32_t count = fields ? fields->Count() : 0;
  if (IsReal) {
    // If fields 3 to 5 are text, real and real, row 0 carries 4 and row 1 carries 5.
    for (int32_t i = 3; i < count; ++i) {
      const TSingleBase* field = fields->GetItem(i);
      if (field && (field->FieldType == ftReal || field->FieldType == ftRealUnits) && field->ArraySize == 0)
        ComboFields->Items().AddObject(field->FieldName, IntToObj(i));
    }
    if (ComboFields->Items().Count() > 0) {
      ComboFields->SetItemIndex(0);
      return;
    }
    MessageDlg(GetResString(sNoRealField), mtError, {mbOK});
    // Posted, so that a modal run that starts after this call ends at once.
    QueueMainThreadWork(TMainThreadWork::Message, this, [this] { Close(); });
    return;
  }
  int32_t beginsWithID = -1, containsID = -1;
  for (int32_t i = 0; i < count; ++i) {
    const TSingleBase* field = fields->GetItem(i);
    if (!field ||
        !(field->FieldType == ftInteger || field->FieldType == ftTextLine || field->FieldType == ftStructure))
      continue;
    const int32_t row = ComboFields->Items().AddObject(field->FieldName, IntToObj(i));
    const AnsiString upper = UpperCase(field->FieldName);
    // The first name that begins with ID wins, but the last that contains it: Pid, IDA, IDB
    // selects IDA, while Pid, Grid selects Grid.
    if (beginsWithID < 0 && upper.starts_with("ID")) beginsWithID = row;
    if (upper.find("ID") != AnsiString::npos) containsID = row;
  }
  if (ComboFields->Items().Count() > 0)
    ComboFields->SetItemIndex(beginsWithID >= 0 ? beginsWithID : std::max(containsID, 0));
}

int32_t TFormSelectSingleField::SelectedField() const {
  const int32_t row = ComboFields->ItemIndex();
  return row >= 0 ? static_cast<int32_t>(ObjToInt(ComboFields->Items().Objects(row))) : -1;
}

void TFormSelectSingleField::SetRadioVisible() {
  RadioMarkAll->SetVisible(true);
  RadioSubset->SetVisible(true);
  // With the constructor's sizes, 82 + 20 + 8 puts the buttons at 110; the client area then ends 8
  // below them.
  const int32_t top = RadioSubset->Top() + RadioSubset->Height() + 8;
  BitOK->SetTop(top);
  BitCancel->SetTop(top);
  SetClientHeight(top + BitOK->Height() + 8);
}
