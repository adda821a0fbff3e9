#include "recordsets/ui/dbinfo.h"

#include <algorithm>
#include <memory>

#include "engine/dbmanager.h"
#include "platform/gui/application.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "records/singleentry.h"
#include "recordsets/ui/dbinfostrings.h"
#include "recordsets/ui/passdef.h"
#include "recordsets/ui/wipetext.h"
#include "schema/fielddef.h"

namespace {

TLabel* NewLabel(TForm* form, const AnsiString& caption, int32_t left, int32_t top, int32_t width = 0) {
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetCaption(caption);
  label->SetLeft(left);
  label->SetTop(top);
  if (width > 0) {
    label->SetAutoSize(false);
    label->SetWidth(width);
  }
  return label;
}

void SetHintOf(TControl* control, const char* hint) {
  control->SetHint(hint);
  control->SetShowHint(true);
}

TPasswordKind KindOfTag(int32_t tag) {
  return tag == 1 ? TPasswordKind::Open : tag == 2 ? TPasswordKind::Edit : TPasswordKind::Export;
}

}  // namespace

TFormDatabaseProperties::TFormDatabaseProperties(TComponent* AOwner, TDBManager* AManager)
    : TForm(AOwner), FManager(AManager) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(560);
  SetClientHeight(470);

  NewLabel(this, "The number of records", 12, 12);
  LabelNumberOfRecords = NewLabel(this, "", 170, 12, 100);
  NewLabel(this, "Creation date", 12, 32);
  LabelCreationDate = NewLabel(this, "", 170, 32, 200);
  NewLabel(this, "Last edit date", 12, 52);
  LabelEditDate = NewLabel(this, "", 170, 52, 200);
  NewLabel(this, "The number of data fields", 12, 72);
  LabelNumberOfFields = NewLabel(this, "", 170, 72, 100);

  TLabel* used = NewLabel(this, "Lists used", 12, 98);
  ListUsed = new TListBox(this);
  ListUsed->SetParent(this);
  ListUsed->SetBounds(12, 116, 160, 120);
  SetHintOf(ListUsed, "External list files are shown here");
  used->SetFocusControl(ListUsed);
  TLabel* fields = NewLabel(this, "Data fields", 184, 98);
  ListFields = new TListBox(this);
  ListFields->SetParent(this);
  ListFields->SetBounds(184, 116, 180, 120);
  SetHintOf(ListFields, "Click a field to get more information");
  ListFields->OnClick = [this](TObject* s) { ListFieldsClick(s); };
  fields->SetFocusControl(ListFields);

  NewLabel(this, "Field type:", 376, 116);
  LabelFieldType = NewLabel(this, "", 376, 134, 176);
  NewLabel(this, "Array dimension", 376, 158);
  LabelArraySize = NewLabel(this, "", 376, 176, 176);
  LabelAtomAssigned = NewLabel(this, "Assigned to atoms", 376, 200);
  LabelRange = NewLabel(this, "Range", 376, 220);

  const struct {
    TEdit** Edit;
    const char* Caption;
  } edits[] = {{&EditDescription, "De&scription"}, {&EditURLText, "URL &text"},       {&EditOwner, "O&wner"},
               {&EditCopyright, "&Copyright"},     {&EditURLAddress, "URL &address"}, {&EditMail, "E-&mail"}};
  int32_t top = 248;
  for (const auto& e : edits) {
    TLabel* label = NewLabel(this, e.Caption, 12, top + 4);
    auto* edit = new TEdit(this);
    edit->SetParent(this);
    edit->SetBounds(110, top, 254, 21);
    edit->OnChange = [this](TObject* s) { EditDescriptionChange(s); };
    label->SetFocusControl(edit);
    *e.Edit = edit;
    top += 26;
  }
  CheckRemoteOpen = new TCheckBox(this);
  CheckRemoteOpen->SetParent(this);
  CheckRemoteOpen->SetCaption("Protect from &remote opening");
  CheckRemoteOpen->SetBounds(12, top + 4, 250, 20);

  const struct {
    TButton** Button;
    const char* Caption;
    const char* Hint;
  } buttons[] = {{&ButtonOpenPassword, "Change &opening password...",
                  "|It is used to open database and browse through data"},
                 {&ButtonEditPassword, "Change e&diting password...", "|Enables ones to edit database"},
                 {&ButtonExportPassword, "Change &exporting password...",
                  "|Content of database can be loaded in published ASCII formats"}};
  for (int32_t i = 0; i < 3; ++i) {
    auto* button = new TButton(this);
    button->SetParent(this);
    button->SetCaption(buttons[i].Caption);
    button->SetTag(i + 1);
    button->SetBounds(376, 248 + 32 * i, 176, 25);
    SetHintOf(button, buttons[i].Hint);
    button->OnClick = [this](TObject* s) { ButtonOpenPasswordClick(s); };
    *buttons[i].Button = button;
  }

  BitOK = new TBitBtn(this);
  BitOK->SetParent(this);
  BitOK->SetKind(bkOK);
  BitOK->SetBounds(376, 400, 80, 27);
  BitOK->SetEnabled(false);
  SetHintOf(BitOK, "Click to save password changings");
  BitOK->OnClick = [this](TObject* s) { BitOKClick(s); };
  BitCancel = new TBitBtn(this);
  BitCancel->SetParent(this);
  BitCancel->SetKind(bkCancel);
  BitCancel->SetBounds(472, 400, 80, 27);
  SetHintOf(BitCancel, "Click to skip changes");

  if (FManager->FIsReadOnly)
    for (TButton* b : {ButtonOpenPassword, ButtonEditPassword, ButtonExportPassword}) b->SetEnabled(false);
  const TFullDBContent& content = *FManager->FDBContent;
  LabelNumberOfFields->SetCaption(IntToStr(content.Count()));
  LabelCreationDate->SetCaption(DateTimeToStr(FManager->FCreateDate));
  LabelEditDate->SetCaption(DateTimeToStr(FManager->FEditDate));
  LabelNumberOfRecords->SetCaption(IntToStr(FManager->NTotalPhysical()));
  SetCaption("Database information -  " + FManager->DatabaseName());

  for (int32_t i = 0; i < content.Count(); ++i) {
    const TSingleBase* field = content.GetItem(i);
    if (field == nullptr) continue;
    ListFields->Items().AddObject(field->FieldName, IntToObj(i));
    const AnsiString& list = field->ListName[1];
    if ((field->FieldType == ftv::RealUnits || field->FieldType == ftv::List) && !list.empty() &&
        ListUsed->Items().IndexOf(list) < 0)
      ListUsed->Items().Add(list);
  }
  if (ListFields->Items().Count() > 0) ListFields->SetItemIndex(0);
  ListFieldsClick(ListFields);

  // The edits' change handlers enable OK; filling them is no change of the user's.
  for (const auto& e : edits) (*e.Edit)->OnChange = nullptr;
  EditDescription->SetText(FManager->FDBDescription);
  EditURLText->SetText(FManager->FDBURLText);
  EditOwner->SetText(FManager->FDBOwner);
  EditCopyright->SetText(FManager->FDBCopyright);
  EditURLAddress->SetText(FManager->FDBURLAddress);
  EditMail->SetText(FManager->FEMail);
  CheckRemoteOpen->SetChecked(FManager->FProtectRemoteOpen);
  for (const auto& e : edits) (*e.Edit)->OnChange = [this](TObject* s) { EditDescriptionChange(s); };
  CheckRemoteOpen->OnClick = [this](TObject* s) { EditDescriptionChange(s); };
}

TFormDatabaseProperties::~TFormDatabaseProperties() {
  for (AnsiString& text : FNewPassword) WipeText(text);
}

void TFormDatabaseProperties::ListFieldsClick(TObject*) {
  LabelAtomAssigned->SetVisible(false);
  LabelRange->SetVisible(false);
  const int32_t row = ListFields->ItemIndex();
  const TSingleBase* field =
      row < 0 ? nullptr
              : FManager->FDBContent->GetItem(static_cast<int32_t>(ListFields->Items().Objects(row).AsInt()));
  if (field == nullptr) {
    LabelFieldType->SetCaption("");
    LabelArraySize->SetCaption("");
    return;
  }
  LabelFieldType->SetCaption(field->FieldInfo().Name);
  LabelArraySize->SetCaption(IntToStr(field->ArraySize));
  LabelAtomAssigned->SetVisible((field->TypeFlag & tfAtomAssigned) != 0);
  LabelRange->SetVisible((field->TypeFlag & tfRange) != 0);
}

void TFormDatabaseProperties::EditDescriptionChange(TObject*) {
  BitOK->SetEnabled(true);
}

void TFormDatabaseProperties::ButtonOpenPasswordClick(TObject* Sender) {
  const auto* button = dynamic_cast<TComponent*>(Sender);
  const int32_t tag = button ? button->Tag() : 0;
  if (tag < 1 || tag > 3) return;
  const TPasswordKind kind = KindOfTag(tag);
  // The engine keeps no password text: whether one exists and whether a typed one is right are
  // asked of it.
  const bool hasOld = FManager->HasPassword(kind);
  std::unique_ptr<TFormPasswordDefinition> form(CreateForm<TFormPasswordDefinition>(this, hasOld, tag));
  if (form->ShowModal() != mrOk) return;
  AnsiString old = form->OldPasswordName->Text();
  const bool accepted = !hasOld || FManager->CheckPassword(kind, old);
  WipeText(old);
  if (!accepted) {
    MessageDlg(GetResString(sOldPasswordIncorrect), mtError, {mbOK});
    return;
  }
  AnsiString& kept = FNewPassword[static_cast<size_t>(tag - 1)];
  WipeText(kept);
  kept = form->NewPasswordName->Text();
  FPasswordSet[static_cast<size_t>(tag - 1)] = true;
  BitOK->SetEnabled(true);
}

void TFormDatabaseProperties::BitOKClick(TObject*) {
  for (int32_t tag = 1; tag <= 3; ++tag) {
    const auto i = static_cast<size_t>(tag - 1);
    if (!FPasswordSet[i]) continue;
    FManager->SetPassword(KindOfTag(tag), FNewPassword[i]);
    WipeText(FNewPassword[i]);
    FPasswordSet[i] = false;
  }
  FManager->FDBDescription = EditDescription->Text();
  FManager->FDBCopyright = EditCopyright->Text();
  FManager->FDBOwner = EditOwner->Text();
  FManager->FDBURLAddress = EditURLAddress->Text();
  FManager->FDBURLText = EditURLText->Text();
  FManager->FEMail = EditMail->Text();
  FManager->FProtectRemoteOpen = CheckRemoteOpen->Checked();
  SetModalResult(mrOk);
}
