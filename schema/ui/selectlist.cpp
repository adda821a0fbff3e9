/*
 * Lets the user replace a field's missing list: one box holds the candidate lists, the other shows
 * the items of the chosen one. The first showing fills the candidates by field type, selects the
 * first and runs the click handler, which alone sets the content box and the OK button. Making a
 * new list adds it as a candidate, selects it and closes the dialog with OK, so SelectedList gives
 * the result in both cases.
 */
#include "schema/ui/selectlist.h"

#include "core/ui/formfit.h"
#include "platform/gui/application.h"

namespace {

// Measure units for real-with-units fields (type 4), else simple lists and hierarchies.
TListSet AvailableTypes(int32_t fieldType) {
  return fieldType == 4 ? TListSet{ltEnumerated} : TListSet{ltSimple, ltParent};
}

// Simple lists and hierarchies for list fields (type 7), else measure units.
TListSet NewListTypes(int32_t fieldType) {
  return fieldType == 7 ? TListSet{ltSimple, ltParent} : TListSet{ltEnumerated};
}

}  // namespace

TFormSelectList::TFormSelectList(TComponent* AOwner, TListMaintain* AllList, const AnsiString& FieldName,
                                 int32_t FieldType)
    : TForm(AOwner), FAllList(AllList), FFieldType(FieldType) {
  SetCaption("Illegal list");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(408);
  SetClientHeight(233);

  LabelNotFound = new TLabel(this);
  LabelNotFound->SetParent(this);
  LabelNotFound->SetCaption("List file was not found for the field");
  LabelNotFound->SetLeft(8);
  LabelNotFound->SetTop(8);
  LabelField = new TLabel(this);
  LabelField->SetParent(this);
  // An ampersand in a field name shows as itself instead of underlining the next letter.
  LabelField->SetShowAccelChar(false);
  LabelField->SetCaption(FieldName + ".");
  // The three labels read as one line, each placed 4 pixels after the measured width of the one
  // before, so a caption must be set before its width is read.
  LabelField->SetLeft(LabelNotFound->Left() + LabelNotFound->Width() + 4);
  LabelField->SetTop(8);
  LabelSelect = new TLabel(this);
  LabelSelect->SetParent(this);
  LabelSelect->SetCaption("Please, select new list");
  LabelSelect->SetLeft(LabelField->Left() + LabelField->Width() + 4);
  LabelSelect->SetTop(8);

  LabelAvailable = new TLabel(this);
  LabelAvailable->SetParent(this);
  LabelAvailable->SetCaption("&Available lists");
  LabelAvailable->SetBounds(8, 32, 80, 13);
  ListAvailable = new TListBox(this);
  ListAvailable->SetParent(this);
  ListAvailable->SetBounds(8, 48, 145, 177);
  ListAvailable->OnClick = [this](TObject* sender) { ListAvailableClick(sender); };
  LabelAvailable->SetFocusControl(ListAvailable);
  LabelContent = new TLabel(this);
  LabelContent->SetParent(this);
  LabelContent->SetCaption("List content");
  LabelContent->SetBounds(160, 32, 80, 13);
  ListContent = new TListBox(this);
  ListContent->SetParent(this);
  ListContent->SetBounds(160, 48, 153, 177);

  BitOK = new TBitBtn(this);
  BitOK->SetParent(this);
  BitOK->SetKind(bkOK);
  BitOK->SetBounds(324, 48, 75, 25);
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(this);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetBounds(324, 80, 75, 25);
  BitNew = new TButton(this);
  BitNew->SetParent(this);
  BitNew->SetCaption("&New...");
  BitNew->SetBounds(324, 120, 75, 25);
  BitNew->OnClick = [this](TObject* sender) { BitNewClick(sender); };

  OnShow = [this](TObject* sender) { FormShow(sender); };
}

TListMain* TFormSelectList::SelectedList() const {
  const int32_t index = ListAvailable->ItemIndex();
  // The list pointer travels as the object of the box entry; with nothing selected the index is
  // negative and there is no entry to read.
  return index < 0 ? nullptr : ListAvailable->Items().Objects(index).As<TListMain>();
}

void TFormSelectList::FormShow(TObject*) {
  FirstShow(Screen->PixelsPerInch());
}

void TFormSelectList::FirstShow(int32_t PixelsPerInch) {
  // A second showing must not add the same names again.
  if (!FFirstRun) return;
  FFirstRun = false;
  if (FAllList) {
    TStringList names;
    FAllList->GetListNames(names, AvailableTypes(FFieldType));
    for (int32_t i = 0; i < names.Count(); ++i) ListAvailable->Items().AddObject(names[i], names.Objects(i));
  }
  if (ListAvailable->Items().Count() > 0) ListAvailable->SetItemIndex(0);
  // Called directly so that the content and OK match the initial selection; with no candidates it
  // still runs and leaves OK disabled.
  ListAvailableClick(ListAvailable);
  FitFormToControls(this, PixelsPerInch);
}

void TFormSelectList::ListAvailableClick(TObject*) {
  TListMain* list = SelectedList();
  // Closing with OK needs a list to give back.
  BitOK->SetEnabled(list != nullptr);
  // Cleared before the null check, so no items of an earlier choice stay.
  ListContent->Items().Clear();
  if (!list) return;
  // List items count from 1: three items are read as 1, 2 and 3.
  for (int32_t i = 1; i <= list->NumberItems(); ++i) ListContent->Items().Add(list->ListItem(i));
}

void TFormSelectList::BitNewClick(TObject*) {
  if (!FAllList) return;
  TListMain* list = FAllList->CreateNewList(this, NewListTypes(FFieldType));
  // Without a new list the dialog stays open with its selection unchanged.
  if (!list) return;
  ListAvailable->SetItemIndex(ListAvailable->Items().AddObject(list->ListName(), list));
  ListAvailableClick(ListAvailable);
  SetModalResult(mrOk);
}
