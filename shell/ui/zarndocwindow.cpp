// The document object's members on the window itself: its geometry, caption, state and switches,
// and the database's names and dates.
#include "core/programoptions.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "platform/gui/application.h"
#include "platform/gui/rxctrls.h"
#include "platform/rtl/datetime.h"
#include "shell/ui/mainform.h"
#include "shell/ui/zarndocobject.h"

namespace {

// Hides the window; when it was the active child of its frame, every other shown child is given
// the focus in turn, from the last to the first in the child order, so that the first ends with it.
void HideWindow(TMDIChild& Window) {
  // Without a main form no child counts as active, and the window is simply hidden.
  TForm* frame = MainZarnForm;
  // Asked before the hiding, because afterwards the frame may name another child as active.
  const bool active = frame && frame->ActiveMDIChild() == &Window;
  Window.SetVisible(false);
  if (!active) return;
  for (int32_t i = frame->MDIChildCount() - 1; i >= 0; --i) {
    TForm* child = frame->MDIChildren(i);
    // With the children A, Window and B in that order, B comes to the front first and A after it,
    // so A is left holding the focus.
    if (child != &Window && child->Visible()) child->BringToFront();
  }
}

AnsiString DatabaseExtension() {
  // The dot is put in front here, so DBExtension has to be kept without one.
  return "." + ProgramOptions().DBExtension;
}

}  // namespace

// The caption and geometry getters answer an empty text or 0 without a window, and their setters
// then do nothing, so the object can still be called after its window has closed.
AnsiString TZarnDocObject::Get_Caption() {
  return FDataBase ? FDataBase->Caption() : AnsiString();
}

void TZarnDocObject::Set_Caption(const AnsiString& Value) {
  if (FDataBase) FDataBase->SetCaption(Value);
}

int32_t TZarnDocObject::Get_Width() {
  return FDataBase ? FDataBase->Width() : 0;
}

void TZarnDocObject::Set_Width(int32_t Value) {
  if (FDataBase) FDataBase->SetWidth(Value);
}

int32_t TZarnDocObject::Get_Height() {
  return FDataBase ? FDataBase->Height() : 0;
}

void TZarnDocObject::Set_Height(int32_t Value) {
  if (FDataBase) FDataBase->SetHeight(Value);
}

int32_t TZarnDocObject::Get_Left() {
  return FDataBase ? FDataBase->Left() : 0;
}

void TZarnDocObject::Set_Left(int32_t Value) {
  if (FDataBase) FDataBase->SetLeft(Value);
}

int32_t TZarnDocObject::Get_Top() {
  return FDataBase ? FDataBase->Top() : 0;
}

void TZarnDocObject::Set_Top(int32_t Value) {
  if (FDataBase) FDataBase->SetTop(Value);
}

Variant TZarnDocObject::Get_Application() {
  if (!FDataBase) return {};
  return Variant::FromDispatch(FDataBase->FApplicationObject);
}

Variant TZarnDocObject::Get_Parent() {
  return Get_Application();
}

AnsiString TZarnDocObject::Get_FullName() {
  // The parts are joined without a separator, so FDir has to end in one. This getter and the next
  // two test the engine, not the window itself.
  return Engine() ? Engine()->FDir + Engine()->FName + DatabaseExtension() : AnsiString();
}

AnsiString TZarnDocObject::Get_Name() {
  return Engine() ? Engine()->FName + DatabaseExtension() : AnsiString();
}

AnsiString TZarnDocObject::Get_Path() {
  return Engine() ? Engine()->FDir : AnsiString();
}

bool TZarnDocObject::Get_ReadOnly() {
  // A document without a window answers as read-only.
  return !FDataBase || !FDataBase->UpdateEnable();
}

void TZarnDocObject::Set_ReadOnly(bool Value) {
  // Read-only is the window's update switch turned round: true sets the switch off. The getter
  // asks UpdateEnable, not the switch.
  if (FDataBase) FDataBase->rxSwitchUpdate->SetStateOn(!Value);
}

bool TZarnDocObject::Get_Saved() {
  // Asks Modified, while Get_modified asks EntryModified, so the two answers need not be opposites
  // while a window is open.
  return !FDataBase || !FDataBase->Modified();
}

bool TZarnDocObject::Get_Visible() {
  return !FDataBase || FDataBase->Visible();
}

void TZarnDocObject::Set_Visible(bool Value) {
  if (!FDataBase) return;
  if (Value) {
    FDataBase->SetVisible(true);
  } else {
    // Goes through HideWindow so that an active window hands the focus on to another shown child.
    HideWindow(*FDataBase);
  }
}

bool TZarnDocObject::Get_Enabled() {
  return !FDataBase || FDataBase->Enabled();
}

void TZarnDocObject::Set_Enabled(bool Value) {
  if (FDataBase) FDataBase->SetEnabled(Value);
}

bool TZarnDocObject::Get_Locked() {
  return FDataBase && FDataBase->Locked();
}

void TZarnDocObject::Set_Locked(bool Value) {
  if (FDataBase) FDataBase->WriteLocked(Value);
}

int32_t TZarnDocObject::Get_WinHandle() {
  return FDataBase ? static_cast<int32_t>(FDataBase->Handle()) : 0;
}

void TZarnDocObject::Activate() {
  if (!FDataBase) return;
  FDataBase->SetVisible(true);
  FDataBase->BringToFront();
  // The window is shown first because a hidden one cannot take the focus; CanFocus still guards
  // against other obstacles, such as a disabled window.
  if (FDataBase->CanFocus()) FDataBase->SetFocus();
}

// Each branch sets the window state before showing, so the window appears in its new state at
// once. States 2, 6 and 7 all minimise, but only 2 uses the activating Show; 4, 5 and 8 leave the
// state as it is. A number outside 0 to 9 changes nothing.
void TZarnDocObject::ChangeVisibleState(int32_t State) {
  if (!FDataBase) return;
  TMDIChild& window = *FDataBase;
  switch (State) {
    case 0:
      HideWindow(window);
      break;
    case 1:
    case 9:
      window.SetWindowState(wsNormal);
      window.Show();
      break;
    case 2:
      window.SetWindowState(wsMinimized);
      window.Show();
      break;
    case 6:
    case 7:
      window.SetWindowState(wsMinimized);
      window.ShowNoActivate();
      break;
    case 3:
      window.SetWindowState(wsMaximized);
      window.Show();
      break;
    case 5:
      window.Show();
      break;
    case 4:
    case 8:
      window.ShowNoActivate();
      break;
    default:
      break;
  }
}

void TZarnDocObject::Close() {
  if (!FDataBase) return;
  // Without the window's reference closing asks nothing about clients; the window's close
  // protocol may still keep it open, and the object then goes on serving it.
  FDataBase->ForgetZarnDoc();
  FDataBase->Close();
  // Handles the messages still waiting, among them those the closing has posted, before the caller
  // goes on. Handlers run inside this call, so a reference to the window must not be used after
  // it.
  Application->ProcessMessages();
}

bool TZarnDocObject::Get_AutomationWarning() {
  return !FDataBase || FDataBase->AutomationWarning();
}

void TZarnDocObject::Set_AutomationWarning(bool Value) {
  if (!FDataBase) return;
  FDataBase->SetAutomationWarning(Value);
  // One property drives two switches of the window; the getter reads back only the first.
  FDataBase->SetDisplayMessage(Value);
}

bool TZarnDocObject::Get_DisplayProgress() {
  return !FDataBase || FDataBase->FDisplayProgress;
}

void TZarnDocObject::Set_DisplayProgress(bool Value) {
  if (FDataBase) FDataBase->FDisplayProgress = Value;
}

void TZarnDocObject::LockVisualUpdates(bool Lock) {
  if (FDataBase) FDataBase->SetLockedControls(Lock);
}

bool TZarnDocObject::Get_modified() {
  return FDataBase && FDataBase->EntryModified();
}

// The argument is not read: assigning either value clears the entry's mark.
void TZarnDocObject::Set_modified(bool) {
  if (FDataBase) FDataBase->SetEntryModified(false);
}

TDateTime TZarnDocObject::Get_EditDate() {
  // Without an engine the current time stands in, so two calls can then give different dates.
  return Engine() ? Engine()->FEditDate : Now();
}

void TZarnDocObject::Set_EditDate(TDateTime) {}

bool TZarnDocObject::Get_LoadState() {
  return Engine() && Engine()->FIsLoadState;
}

bool TZarnDocObject::Get_ExportProtection() {
  // True means that the export right is held, the same right ExportSDF demands before it writes.
  return Engine() && Engine()->ExportAccess();
}
