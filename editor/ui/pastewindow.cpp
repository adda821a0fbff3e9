// Paste windows: a structure shown over a target structure window until the user adds it to the
// target, substitutes it for the target's structure or throws it away.
#include <algorithm>

#include "editor/ui/structw.h"
#include "platform/gui/application.h"
#include "platform/gui/keys.h"

// Called on the target: the new window becomes its child, which is how ClosePasteWindow later
// finds it among the controls.
TStructureWindow* TStructureWindow::OpenPasteWindow(const TSimpleMolecule& Source) {
  auto* w = new TStructureWindow(this);
  w->SetParent(this);
  w->SetAutoFontScale(true);
  w->SetEditEnable(false);
  w->SetSize_and_Move(true);
  w->SetAutoStructureScale(true);
  w->SetHighlightAtom(false);
  w->SetHighlightBond(false);
  w->SetEmptyNotify(false);
  w->SetMinSizeToShowHint(20);
  w->SetSizeDataHint(0);
  w->Font()->Assign(*Font());
  w->SetBounds(0, 0, 180, 150);
  w->Handle();
  w->Show();
  if (w->CanFocus()) w->SetFocus();
  w->FillMolecule(Source);
  FIsChild = true;
  return w;
}

// Going through screen coordinates gives this window's client corner in the target's own
// coordinates, say (40, 30), so the structure is added relative to where the window lies.
void TStructureWindow::AddToTarget(TStructureWindow& Target) {
  const TPoint origin = Target.ScreenToClient(ClientToScreen(Point(0, 0)));
  Target.FMolecule->AddMolecule(static_cast<float>(origin.X), static_cast<float>(origin.Y), 1, *FMolecule);
  Target.SetIsModified(true);
}

// Posted rather than deleted here, because the callers are still running inside this window's own
// handlers. The weak pointer lets the message find out that ClosePasteWindow has deleted the
// window in the meantime.
void TStructureWindow::PostFree(TStructureWindow& Target) {
  PostMessage(Target.Handle(), WM_FREEPASTEWINDOW, 0, 0, std::weak_ptr<TStructureWindow*>(FSelf));
}

void TStructureWindow::PasteKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  TStructureWindow* target = PasteTarget();
  const bool plain = !Shift.Contains(ssShift) && !Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl);
  if (target == nullptr || !plain || (Key != VK_INSERT && Key != VK_DELETE && Key != VK_SPACE)) {
    if (OnKeysDown) OnKeysDown(Sender, Key, Shift);
    return;
  }
  // Must be cleared before the focus moves: losing focus runs DoExit, which would otherwise add
  // the structure too, twice for Insert and even for Delete.
  FIsCopyEnabled = false;
  if (target->CanFocus()) target->SetFocus();
  if (Key == VK_INSERT) {
    AddToTarget(*target);
  } else if (Key == VK_SPACE) {
    target->FMolecule->MoleculeCopy(FMolecule.get());
    target->SetIsModified(true);
  }
  Hide();
  if (Application) Application->ProcessMessages();
  target->FFirstRun = true;
  target->Invalidate();
  // Posted only after ProcessMessages, which could otherwise handle the message and free this
  // window while the method is still running.
  PostFree(*target);
}

void TStructureWindow::DoExit() {
  TStructureWindow* target = PasteTarget();
  if (target == nullptr || !FIsCopyEnabled) {
    TAutoSizeWindow::DoExit();
    return;
  }
  // Focus going elsewhere keeps the structure: it joins the target where it lies.
  FIsCopyEnabled = false;
  AddToTarget(*target);
  target->Invalidate();
  TAutoSizeWindow::DoExit();
  PostFree(*target);
}

void TStructureWindow::ClosePasteWindow() {
  // Taking the focus makes a focused paste window run DoExit, so a structure not yet dealt with
  // joins the target before its window is deleted.
  if (CanFocus()) SetFocus();
  // Deleting and pumping messages can remove several controls at once, so the index is clamped
  // again: from 4, with 2 controls left, the next is min(3, 1) = 1.
  for (int32_t i = ControlCount() - 1; i >= 0; i = std::min(i - 1, ControlCount() - 1)) {
    if (auto* w = dynamic_cast<TStructureWindow*>(Controls(i))) {
      delete w;
      if (Application) Application->ProcessMessages();
    }
  }
  if (OnPasteLoadChange) OnPasteLoadChange(this);
}
