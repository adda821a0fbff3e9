#pragma once
// The modal "Structure Editor" dialog through which the data forms, the query form and the main
// window edit a structure or a query. One instance, made at start-up, serves every edit: a caller
// clears it, sets its caption, record navigation, query mode and molecule, shows it modally and
// reads the molecule back after OK. The dialog relays the editor's OK and Cancel to its modal
// result and its record navigation and New button to the caller.

#include <cstdint>

#include "editor/ui/implpomekinternal.h"
#include "platform/gui/forms.h"

class TSEClassInternal;

using TNewNotify = TNewClick;
using TRecordChangeNotify = TRecordChange;

// A caller's handler together with the component whose method it is: the dialog drops it when that
// component is destroyed, so a handler left set by an earlier caller never runs on a dead window.
// A handler without an owner stays until it is replaced.
template <class F>
struct TBoundHandler {
  F Handler;
  TComponent* Owner = nullptr;
};

class TFormSEDialog : public TForm {
 public:
  explicit TFormSEDialog(TComponent* AOwner);
  ~TFormSEDialog() override;

  // The host panel; callers call its ActivateTemplate directly.
  TSEClassInternal* SEActive = nullptr;

  // The caller's handlers, each bound to HandlerOwner (nullptr: to nothing). They are called with
  // the dialog as Sender.
  const TNotifyEvent& OnModify() const { return FOnModify.Handler; }
  void SetOnModify(TComponent* HandlerOwner, TNotifyEvent Value);
  const TNotifyEvent& OnOKClick() const { return FOnOKClick.Handler; }
  void SetOnOKClick(TComponent* HandlerOwner, TNotifyEvent Value);
  const TNotifyEvent& OnCancelClick() const { return FOnCancelClick.Handler; }
  void SetOnCancelClick(TComponent* HandlerOwner, TNotifyEvent Value);
  const TNewNotify& OnNewClick() const { return FOnNew.Handler; }
  // A handler shows the editor's New button; none hides it.
  void SetOnNewClick(TComponent* HandlerOwner, TNewNotify Value);
  const TRecordChangeNotify& OnRecordChange() const { return FOnRecordChange.Handler; }
  void SetOnRecordChange(TComponent* HandlerOwner, TRecordChangeNotify Value);

  // The editor's molecule in its variant form; writing it loads it unmodified and rescaled.
  Variant Molecule() const;
  void SetMolecule(const Variant& Value);
  bool Modified() const;
  void SetModified(bool Value);
  // Query drawing (etInplaceQuery) or structure drawing (etInplaceStructure).
  bool IsQuery() const;
  void SetIsQuery(bool Value);
  bool InfoVisible() const { return true; }

  // Record navigation over ATotal records at ACurrent with the caller's handler; without a handler
  // navigation is off whatever the counts.
  void SetDBCommunication(TComponent* HandlerOwner, TRecordChangeNotify AOnRecordChange, int32_t ATotal,
                          int32_t ACurrent);
  // Ready for a new caller: no record, New, modify handlers, the default caption, an empty
  // unmodified molecule, navigation off. The OK and Cancel handlers stay.
  void ClearNotifications();
  // Has no effect; the interface keeps it for its callers.
  void readStructureDisplayOptions() {}

  void FormShow(TObject* Sender);
  // Every key that reaches the dialog goes to the editor's keyboard table.
  void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void FormResize(TObject* Sender);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  template <class F>
  void Bind(TBoundHandler<F>& Slot, TComponent* HandlerOwner, F Value);
  void OKRelay(TObject* Sender);
  void CancelRelay(TObject* Sender);
  void ModifyRelay(TObject* Sender);
  void NewRelay(TObject* Sender, bool& CanAdd);
  void RecordChangeRelay(TObject* Sender, int32_t NewRecord, bool& CanChange);

  TBoundHandler<TNotifyEvent> FOnModify;
  TBoundHandler<TNotifyEvent> FOnOKClick;
  TBoundHandler<TNotifyEvent> FOnCancelClick;
  TBoundHandler<TNewNotify> FOnNew;
  TBoundHandler<TRecordChangeNotify> FOnRecordChange;
};

// The dialog made at start-up; nullptr when making it failed, so every caller tests it.
extern TFormSEDialog* FormSEDialog;
// Makes FormSEDialog, owned by the application; a failure leaves it nullptr and the program runs
// without the editor dialog.
void CreateFormSEDialog();
