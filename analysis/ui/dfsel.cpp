/*
 * Lets the user check fields of two databases and hands their numbers back in two lists owned by
 * the caller. The constructor fills both check lists and throws EBadData when an argument is null
 * or a database has no suitable field. Each check updates BitOK, and BitOKClick writes the
 * results, so cancelling leaves the caller's lists as they were. When SameDatabase() holds, the
 * first list speaks for both sides.
 */
#include "analysis/ui/dfsel.h"

#include "analysis/ui/dialogparts.h"
#include "core/int32list.h"
#include "core/ui/formfit.h"
#include "engine/dbmanager.h"
#include "platform/gui/application.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

using twobase::Place;

namespace {

// Real, integer and text line fields that are not arrays: their values read back from a text line.
void FillStorableFields(TCheckListBox* List, const TDBManager& Manager) {
  // Each item carries its field index, since skipped fields make rows and indices differ: if field
  // 1 is an array, row 1 may hold field 2. Without content the list stays empty, which the
  // constructor then reports.
  const TFullDBContent* content = Manager.FDBContent.get();
  for (int32_t i = 0; content && i < content->Count(); ++i) {
    const TSingleBase* field = content->GetItem(i);
    if (field && field->ArraySize == 0 &&
        (field->FieldType == 3 || field->FieldType == 5 || field->FieldType == 6))
      List->Items().AddObject(field->FieldName, IntToObj(i));
  }
}

bool AnyChecked(const TCheckListBox* List) {
  for (int32_t i = 0; i < const_cast<TCheckListBox*>(List)->Items().Count(); ++i)
    if (List->Checked(i)) return true;
  return false;
}

// Earlier contents of Fields are dropped, and the numbers follow the order of the rows.
void CollectChecked(TCheckListBox* List, TInt32List& Fields) {
  Fields.Clear();
  for (int32_t i = 0; i < List->Items().Count(); ++i)
    if (List->Checked(i)) Fields.Add(twobase::ItemField(List, i));
}

}  // namespace

TTwoDatabaseSelection::TTwoDatabaseSelection(TComponent* AOwner, TDBManager* AManager1, TDBManager* AManager2,
                                             TInt32List* AList1, TInt32List* AList2)
    : TForm(AOwner), FListDB1(AList1), FListDB2(AList2), FManager1(AManager1), FManager2(AManager2) {
  // The pointers were only stored so far; this test must precede the first use of the managers
  // below.
  if (!AManager1 || !AManager2 || !AList1 || !AList2) throw EBadData("Bad initial data");
  SetName("TwoDatabaseSelection");
  SetCaption("Select fields to save");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(416);
  SetClientHeight(300);
  LabelFirstDatabase =
      Place<TLabel>(this, this, "LabelFirstDatabase", 8, 8, 196, 13, AManager1->DatabaseName());
  LabelSecondDatabase =
      Place<TLabel>(this, this, "LabelSecondDatabase", 212, 8, 196, 13, AManager2->DatabaseName());
  CheckDatabase1 = Place<TCheckListBox>(this, this, "CheckDatabase1", 8, 28, 196, 224);
  CheckDatabase2 = Place<TCheckListBox>(this, this, "CheckDatabase2", 212, 28, 196, 224);
  for (TCheckListBox* list : {CheckDatabase1, CheckDatabase2}) {
    list->SetHint("Check to select fields");
    list->SetShowHint(true);
    list->SetScrollWidth(512);
    // Both lists share one handler, because whether OK is allowed depends on the two together.
    list->OnClickCheck = [this](TObject* s) { CheckDatabase1ClickCheck(s); };
  }
  FillStorableFields(CheckDatabase1, *AManager1);
  FillStorableFields(CheckDatabase2, *AManager2);
  // Both lists need at least one field, even when the two managers stand for the same database.
  if (CheckDatabase1->Items().Count() == 0 || CheckDatabase2->Items().Count() == 0)
    throw EBadData("Fields, which can be stored as text, are absent");
  BitOK = Place<TBitBtn>(this, this, "BitOK", 120, 264, 82, 27);
  BitOK->SetKind(bkOK);
  BitOK->SetHint("Finish field selection");
  BitOK->SetEnabled(false);
  BitOK->OnClick = [this](TObject* s) { BitOKClick(s); };
  BitCancel = Place<TBitBtn>(this, this, "BitCancel", 212, 264, 82, 27);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetHint("Skip the command");
  OnShow = [this](TObject* s) { FormShow(s); };
}

void TTwoDatabaseSelection::CheckDatabase1ClickCheck(TObject*) {
  // OK needs a check in each list, or just in the first when both sides are one database.
  BitOK->SetEnabled(AnyChecked(CheckDatabase1) && (SameDatabase() || AnyChecked(CheckDatabase2)));
}

void TTwoDatabaseSelection::BitOKClick(TObject*) {
  CollectChecked(CheckDatabase1, *FListDB1);
  if (SameDatabase())
    FListDB2->Assign(*FListDB1);
  else
    CollectChecked(CheckDatabase2, *FListDB2);
}

void TTwoDatabaseSelection::FormShow(TObject*) {
  // OnShow can come more than once, but fitting is meant for the first time only; later it would
  // work on a form already fitted.
  if (!FFirstRun) return;
  FFirstRun = false;
  FitFormToControls(this, Screen->PixelsPerInch());
  // The width is read after the fitting, so it follows the list's final size. With the
  // constructor's positions it is 8 + 196 + 4 = 208, which leaves the second list, starting at
  // 212, out of view.
  if (SameDatabase()) SetClientWidth(CheckDatabase1->Left() + CheckDatabase1->Width() + 4);
}
