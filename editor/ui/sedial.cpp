#include "editor/ui/sedial.h"

#include "editor/ui/pomekinternal.h"
#include "editor/ui/structed.h"
#include "platform/gui/application.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/variant.h"

TFormSEDialog* FormSEDialog = nullptr;

namespace {

constexpr int32_t SStructureEditor = 2567;

}  // namespace

TFormSEDialog::TFormSEDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName("FormSEDialog");
  SetCaption(GetResString(SStructureEditor));
  SetClientWidth(705);
  SetClientHeight(468);
  SetBorderIcons(biSystemMenu | biMaximize);
  SetPosition(poScreenCenter);

  SEActive = new TSEClassInternal(this);
  TEditStructure* canvas = SEActive->SE->StructureWindow1;
  canvas->Font()->SetHeight(-14);
  canvas->SetLineSpacing(ls_Large);
  SEActive->SetParent(this);
  SEActive->SetActivateType(atxNone);
  SEActive->SetActiveState(false);
  SEActive->SetAlign(alClient);
  SEActive->SetCanDeactivate(false);
  SEActive->SetEditType(etInplaceStructure);
  SetKeyPreview(true);
  SEActive->SetShowNew(false);
  SEActive->SetBounds(0, 0, 574, 449);
  SEActive->SetOnCancelClick([this](TObject* Sender) { CancelRelay(Sender); });
  SEActive->SetOnModify([this](TObject* Sender) { ModifyRelay(Sender); });
  SEActive->SetOnNewClick([this](TObject* Sender, bool& CanAdd) { NewRelay(Sender, CanAdd); });
  SEActive->SetOnOKClick([this](TObject* Sender) { OKRelay(Sender); });
  SEActive->SetOnRecordChange([this](TObject* Sender, int32_t NewRecord, bool& CanChange) {
    RecordChangeRelay(Sender, NewRecord, CanChange);
  });
  // The editor lays out its button row with New once and ends without it.
  SEActive->SetShowNew(true);
  SEActive->SetShowNew(false);
  SEActive->MakeActive(true, true);

  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnKeyDown = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
  OnResize = [this](TObject* Sender) { FormResize(Sender); };
}

TFormSEDialog::~TFormSEDialog() {
  // The editor's events no longer reach the relays while the dialog goes.
  SEActive->SetOnCancelClick(nullptr);
  SEActive->SetOnModify(nullptr);
  SEActive->SetOnNewClick(nullptr);
  SEActive->SetOnOKClick(nullptr);
  SEActive->SetOnRecordChange(nullptr);
  if (FormSEDialog == this) FormSEDialog = nullptr;
}

template <class F>
void TFormSEDialog::Bind(TBoundHandler<F>& Slot, TComponent* HandlerOwner, F Value) {
  Slot.Handler = std::move(Value);
  Slot.Owner = Slot.Handler ? HandlerOwner : nullptr;
  if (Slot.Owner) Slot.Owner->FreeNotification(this);
}

void TFormSEDialog::Notification(TComponent* AComponent, TOperation Operation) {
  TForm::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  auto drop = [AComponent](auto& Slot) {
    if (Slot.Owner != AComponent) return;
    Slot.Handler = nullptr;
    Slot.Owner = nullptr;
  };
  drop(FOnModify);
  drop(FOnOKClick);
  drop(FOnCancelClick);
  drop(FOnRecordChange);
  if (FOnNew.Owner == AComponent && FOnNew.Handler) SetOnNewClick(nullptr, nullptr);
}

void TFormSEDialog::SetOnModify(TComponent* HandlerOwner, TNotifyEvent Value) {
  Bind(FOnModify, HandlerOwner, std::move(Value));
}

void TFormSEDialog::SetOnOKClick(TComponent* HandlerOwner, TNotifyEvent Value) {
  Bind(FOnOKClick, HandlerOwner, std::move(Value));
}

void TFormSEDialog::SetOnCancelClick(TComponent* HandlerOwner, TNotifyEvent Value) {
  Bind(FOnCancelClick, HandlerOwner, std::move(Value));
}

void TFormSEDialog::SetOnNewClick(TComponent* HandlerOwner, TNewNotify Value) {
  Bind(FOnNew, HandlerOwner, std::move(Value));
  SEActive->SetShowNew(static_cast<bool>(FOnNew.Handler));
}

void TFormSEDialog::SetOnRecordChange(TComponent* HandlerOwner, TRecordChangeNotify Value) {
  Bind(FOnRecordChange, HandlerOwner, std::move(Value));
}

Variant TFormSEDialog::Molecule() const {
  return SEActive->Molecule();
}

void TFormSEDialog::SetMolecule(const Variant& Value) {
  SEActive->SetMolecule(Value);
}

bool TFormSEDialog::Modified() const {
  return SEActive->Modified();
}

void TFormSEDialog::SetModified(bool Value) {
  SEActive->SetModified(Value);
}

bool TFormSEDialog::IsQuery() const {
  return SEActive->EditType() == etInplaceQuery;
}

void TFormSEDialog::SetIsQuery(bool Value) {
  SEActive->SetEditType(Value ? etInplaceQuery : etInplaceStructure);
}

void TFormSEDialog::SetDBCommunication(TComponent* HandlerOwner, TRecordChangeNotify AOnRecordChange,
                                       int32_t ATotal, int32_t ACurrent) {
  SetOnRecordChange(HandlerOwner, std::move(AOnRecordChange));
  if (FOnRecordChange.Handler)
    SEActive->SetDatabaseCommunication(ATotal, ACurrent);
  else
    SEActive->SetDatabaseCommunication(0, 0);
}

void TFormSEDialog::ClearNotifications() {
  SetOnRecordChange(nullptr, nullptr);
  SetOnNewClick(nullptr, nullptr);
  SetOnModify(nullptr, nullptr);
  SetCaption(GetResString(SStructureEditor));
  SetMolecule(Variant());
  SetModified(false);
  SEActive->SetDatabaseCommunication(0, 0);
}

void TFormSEDialog::OKRelay(TObject*) {
  if (FOnOKClick.Handler) FOnOKClick.Handler(this);
  SetModalResult(mrOk);
}

void TFormSEDialog::CancelRelay(TObject*) {
  if (FOnCancelClick.Handler) FOnCancelClick.Handler(this);
  SetModalResult(mrCancel);
}

void TFormSEDialog::ModifyRelay(TObject*) {
  if (FOnModify.Handler) FOnModify.Handler(this);
}

void TFormSEDialog::NewRelay(TObject*, bool& CanAdd) {
  if (FOnNew.Handler) FOnNew.Handler(this, CanAdd);
}

void TFormSEDialog::RecordChangeRelay(TObject*, int32_t NewRecord, bool& CanChange) {
  if (FOnRecordChange.Handler) FOnRecordChange.Handler(this, NewRecord, CanChange);
}

void TFormSEDialog::FormShow(TObject*) {
  SEActive->SE->RadioFragment->SetChecked(true);
  // The focus goes to the panel once the dialog shows.
  SetActiveControl(SEActive);
}

void TFormSEDialog::FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  SEActive->SE->FormKeyDown(Sender, Key, Shift);
}

void TFormSEDialog::FormResize(TObject*) {
  SEActive->SetWidth(ClientWidth());
  SEActive->SetHeight(ClientHeight());
}

void CreateFormSEDialog() {
  try {
    FormSEDialog = CreateForm<TFormSEDialog>(Application);
  } catch (const std::exception&) {
    FormSEDialog = nullptr;
  }
}
