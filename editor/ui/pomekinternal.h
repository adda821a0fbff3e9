#pragma once
// The host panel of the structure editor: a panel that creates one editor window inside itself,
// borderless and filling it, and passes the editor's properties, events and methods through under
// the same names. Any window places a structure editor on itself by creating this panel.

#include <cstdint>

#include "editor/ui/implpomekinternal.h"
#include "platform/gui/extctrls.h"

class TSEClassInternal : public TPanel {
 public:
  // The owner is the windowed control the panel stands on; another owner raises EInvalidCast and
  // creates nothing.
  explicit TSEClassInternal(TComponent* AOwner);

  // The hosted editor window, owned by the panel; callers reach its controls directly.
  TStructureEditorForm* SE = nullptr;

  TxEditType EditType() const { return SE->EditType(); }
  void SetEditType(TxEditType Value) { SE->SetEditType(Value); }
  TxActivateType ActivateType() const { return SE->ActivateType(); }
  void SetActivateType(TxActivateType Value) { SE->SetActivateType(Value); }
  const AnsiString& FileName() const { return SE->FileName(); }
  void SetFileName(const AnsiString& Value) { SE->SetFileName(Value); }
  bool Modified() const { return SE->Modified(); }
  void SetModified(bool Value) { SE->SetModified(Value); }
  bool ShowNew() const { return SE->ShowNew(); }
  void SetShowNew(bool Value) { SE->SetShowNew(Value); }
  bool CanDeactivate() const { return SE->CanDeactivate(); }
  void SetCanDeactivate(bool Value) { SE->SetCanDeactivate(Value); }
  bool ActiveState() const { return SE->ActiveState(); }
  void SetActiveState(bool Value) { SE->SetActiveState(Value); }

  // The editor window's own event slots: the editor calls them with itself as Sender.
  const TNotifyEvent& OnModify() const { return SE->OnModify; }
  void SetOnModify(TNotifyEvent Value) { SE->OnModify = std::move(Value); }
  const TNotifyEvent& OnOKClick() const { return SE->OnOKClick; }
  void SetOnOKClick(TNotifyEvent Value) { SE->OnOKClick = std::move(Value); }
  const TNotifyEvent& OnCancelClick() const { return SE->OnCancelClick; }
  void SetOnCancelClick(TNotifyEvent Value) { SE->OnCancelClick = std::move(Value); }
  const TNewClick& OnNewClick() const { return SE->OnNewClick; }
  void SetOnNewClick(TNewClick Value) { SE->OnNewClick = std::move(Value); }
  const TRecordChange& OnRecordChange() const { return SE->OnRecordChange; }
  void SetOnRecordChange(TRecordChange Value) { SE->OnRecordChange = std::move(Value); }

  AnsiString Structure_MOL() const { return SE->Structure_MOL(); }
  void SetStructure_MOL(const AnsiString& Value) { SE->SetStructure_MOL(Value); }
  AnsiString Structure_JCAMP() const { return SE->Structure_JCAMP(); }
  void SetStructure_JCAMP(const AnsiString& Value) { SE->SetStructure_JCAMP(Value); }
  AnsiString Structure_SMD() const { return SE->Structure_SMD(); }
  void SetStructure_SMD(const AnsiString& Value) { SE->SetStructure_SMD(Value); }
  AnsiString Structure_HIN() const { return SE->Structure_HIN(); }
  void SetStructure_HIN(const AnsiString& Value) { SE->SetStructure_HIN(Value); }
  AnsiString Structure_JME() const { return SE->Structure_JME(); }
  // Rebuilds the canvas molecule and repaints; the modified state and the scale stay.
  void SetStructure_JME(const AnsiString& Value) { SE->SetStructure_JME(Value); }
  int32_t Structure_WMF() const { return SE->Structure_WMF(); }
  Variant Molecule() const;
  void SetMolecule(const Variant& Value);
  int32_t DataCount() const { return SE->DataCount(); }
  void SetDataCount(int32_t Value) { SE->SetDataCount(Value); }
  int32_t CurrentRecord() const { return SE->CurrentRecord(); }
  void SetCurrentRecord(int32_t Value) { SE->SetCurrentRecord(Value); }
  // The running information label and the Chiral box: -1 visible, 0 hidden; any other value
  // written means visible.
  int16_t VisibleRunLabel() const;
  void SetVisibleRunLabel(int16_t Value);
  int16_t VisibleChiral() const;
  void SetVisibleChiral(int16_t Value);

  void MakeActive(bool IsActive, bool IsCancel) { SE->MakeActive(IsActive, IsCancel); }
  void PasteFromClipboard() { SE->PasteFromClipboard(); }
  void CopyToClipboard(TxTextFormatID StrFormat) { SE->CopyToClipboard(StrFormat); }
  void SetDatabaseCommunication(int32_t TotalCount, int32_t CurrentRecord) {
    SE->SetDatabaseCommunication(TotalCount, CurrentRecord);
  }
  void PrintOut() { SE->PrintOut(); }
  void PrintPreview() { SE->PrintPreview(); }
  bool SaveFile() { return SE->SaveFile(); }
  bool SaveAsFile(const AnsiString& StrFileName, const AnsiString& StrFormatName) {
    return SE->SaveAsFile(StrFileName, StrFormatName);
  }
  void AcceptChanges(bool IsStrModified) { SE->AcceptChanges(IsStrModified); }
  void ActivateTemplate() { SE->ActivateTemplate(); }
  // Has no effect; the interface keeps it for its callers.
  void ChangeCounter(int16_t /*bLock*/) {}
};
