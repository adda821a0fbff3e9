/*
 * Keeps a structure window's molecule, display options and size in step, and handles its life as a
 * paste window. Most setters write into the molecule and ask for a repaint; replacing or refilling
 * the molecule sets FFirstRun, which leaves the fitting to the next paint. Size changes go through
 * Resize, which refits at once if automatic scaling is on. A paste window is deleted by a message
 * to its target, with FSelf telling whether it still exists.
 */
#include "editor/ui/structw.h"

#include <algorithm>

#include "platform/gui/application.h"
#include "platform/gui/menus.h"
#include "platform/rtl/msgbox.h"

namespace {

TStructurePopupBuilder& PopupBuilder() {
  // A static inside the function is built on first use, so a builder can be set at any point of
  // start-up.
  static TStructurePopupBuilder builder;
  return builder;
}

constexpr uint32_t WM_SIZE = 0x0005;

}  // namespace

void SetStructurePopupBuilder(TStructurePopupBuilder Builder) {
  PopupBuilder() = std::move(Builder);
}

TStructureWindow::TStructureWindow(TComponent* AOwner)
    : TAutoSizeWindow(AOwner),
      FMolecule(std::make_unique<TEditedMolecule>()),
      FSelf(std::make_shared<TStructureWindow*>(this)) {
  SetParentColor(false);
  SetParentFont(false);
  SetParentShowHint(false);
  SetBounds(Left(), Top(), 100, 100);
  OnKeyDown = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) { PasteKeyDown(Sender, Key, Shift); };
  SetPaintHint([this](TObject*, TCanvas* Canvas) { PaintStructure(Canvas); });
  SetColor(FMolecule->FReferenceColor[rcBackground]);
  Font()->SetLogFont(FMolecule->StructureLogFont());
  // A menu that is already there is kept. Otherwise the registered builder makes it, and without
  // one the window builds its own.
  if (PopupMenu() == nullptr) {
    if (PopupBuilder())
      PopupBuilder()(*this);
    else
      CreatePopupMenu();
  }
  // The window opens its menu itself, only where a right click asks for it.
  if (PopupMenu()) PopupMenu()->SetAutoPopup(false);
  SetAutoRescalePicture(true);
}

TStructureWindow::~TStructureWindow() {
  // Dropping FSelf makes the weak references in queued free messages expire, so a window destroyed
  // some other way is not deleted again.
  FSelf.reset();
  if (TStructureWindow* target = PasteTarget()) target->FIsChild = false;
}

// A window counts as a paste window when its parent is itself a structure window; any other
// parent, or none, gives nullptr.
TStructureWindow* TStructureWindow::PasteTarget() const {
  return dynamic_cast<TStructureWindow*>(Parent());
}

void TStructureWindow::FillMolecule(const TSimpleMolecule& Source) {
  FMolecule->MoleculeCopy(&Source);
  TEditedMolecule work;
  work.CalculateAllIndeces(*FMolecule);
  FFirstRun = true;
}

void TStructureWindow::ReadMolecule(TObject* ParMol) {
  auto* source = dynamic_cast<TSimpleMolecule*>(ParMol);
  if (source == nullptr) return;
  // Only the pointer to the source is kept here; the window shows its own copy and does not own
  // the source.
  FParentMolecule = source;
  FillMolecule(*source);
  Invalidate();
}

void TStructureWindow::SetMolecule(std::unique_ptr<TEditedMolecule> Molecule) {
  if (!Molecule) return;
  // The options must be copied before the move, which destroys the old molecule. The highlight is
  // then reset because its number referred to that molecule.
  Molecule->CopyAllOptions(FMolecule.get());
  FMolecule = std::move(Molecule);
  SetHighlight(THighlight{});
  FFirstRun = true;
  FFontInstalled = false;
  Invalidate();
}

void TStructureWindow::Clear() {
  // Read before clearing, so that emptying an already empty window does not report a change.
  const bool hadAtoms = FMolecule->FAtom->NAtoms() > 0;
  FMolecule->ClearMolecule();
  Invalidate();
  if (hadAtoms) SetIsModified(true);
}

void TStructureWindow::RescaleStructure() {
  if (!FAutoRescalePicture) return;
  FFirstRun = true;
  Invalidate();
}

void TStructureWindow::CheckSyntax() {
  if (FMolecule->CheckSyntax()) {
    MessageDlg("No error was found", mtInformation, {mbOK});
    return;
  }
  BringToFront();
  if (CanFocus()) SetFocus();
  // Repaints at once, so the colour boxes are on the screen while the message box waits. They are
  // cleared and painted away after it closes.
  Repaint();
  MessageDlg("Probable errors are labelled with color boxes", mtError, {mbOK});
  FMolecule->FAtom->ClearBColor();
  Repaint();
}

void TStructureWindow::SetIsModified(bool v) {
  FIsModified = v;
  // OnModify fires at each call with true, even if the flag was already set; resetting the flag is
  // silent.
  if (v && OnModify) OnModify(this);
}

void TStructureWindow::SetAutoRescalePicture(bool v) {
  FAutoRescalePicture = v;
  FMolecule->SetAutoScaleStructure(v);
}

void TStructureWindow::SetBondLabels(const TVirtArray* value) {
  if (value == nullptr) {
    FBondLabels.reset();
    return;
  }
  // The window keeps its own copy and reuses the array it has. If allocation or copying throws,
  // the labels are dropped altogether. No repaint is asked for, so new marks show at the next
  // paint.
  try {
    if (!FBondLabels) FBondLabels = std::make_unique<TVirtArray>(value->MaxIndex(), 4);
    value->AssignTo(*FBondLabels);
  } catch (...) {
    FBondLabels.reset();
  }
}

void TStructureWindow::SetHiglightColor(const TLongListar* value) {
  if (value == nullptr) {
    FHighlightColor.reset();
  } else {
    if (!FHighlightColor) FHighlightColor = std::make_unique<TLongListar>(value->MaxIndex());
    value->AssignTo(*FHighlightColor);
  }
  Invalidate();
}

void TStructureWindow::SetReferenceColor(int Index, TColor v) {
  // ColorToRGB turns a system colour into a plain RGB value before the molecule stores it. Index
  // is not checked, so callers pass the rc constants.
  FMolecule->FReferenceColor[Index] = static_cast<TColor>(ColorToRGB(v));
  Invalidate();
}

void TStructureWindow::SetColorBack(TColor v) {
  SetColor(v);
  FMolecule->FReferenceColor[rcBackground] = static_cast<TColor>(ColorToRGB(v));
}

void TStructureWindow::SetShowHydrogen(TOption1Flags v) {
  FMolecule->FIOPT1 = v;
  Invalidate();
}

void TStructureWindow::SetShowStereoBond(bool v) {
  FMolecule->FIOPT2 = v;
  Invalidate();
}

void TStructureWindow::SetStereoNotes(TOption3Flags v) {
  FMolecule->FIOPT3 = v;
  Invalidate();
}

void TStructureWindow::SetShowNumbers(bool v) {
  FMolecule->FIOPT4 = v;
  Invalidate();
}

void TStructureWindow::SetLineSpacing(TOption5Flags v) {
  FMolecule->FIOPT5 = v;
  Invalidate();
}

void TStructureWindow::SetAutoStructureScale(bool v) {
  FMolecule->FIOPT8 = v;
  // The fitting is done in Resize, so a size message is posted instead of a plain repaint. OnSize
  // therefore fires too, even when the option is switched off.
  PostMessage(Handle(), WM_SIZE);
}

void TStructureWindow::SetAutoFontScale(bool v) {
  FMolecule->SetFontScaling(v);
  Invalidate();
}

void TStructureWindow::FitToClient() {
  const float W = static_cast<float>(ClientWidth()), H = static_cast<float>(ClientHeight());
  // Leaves 15% of the width free at each side and 10% of the height above and below: a 200 x 100
  // client area gives the box (30, 10) to (170, 90).
  FMolecule->RectResize(0.15f * W, 0.1f * H, 0.85f * W, 0.9f * H, false);
}

void TStructureWindow::Resize() {
  TAutoSizeWindow::Resize();
  if (FMolecule && FMolecule->FIOPT8 && FMolecule->FAtom->NAtoms() > 0) {
    FitToClient();
    Invalidate();
  }
  if (OnSize) OnSize(this);
}

void TStructureWindow::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SIZE:
      Resize();
      return;
    case WM_FREEPASTEWINDOW: {
      Message.Result = 0;
      // The pointer form of any_cast gives nullptr for data of another type, and lock fails once
      // the paste window is gone; in both cases nothing is deleted.
      const auto* ref = std::any_cast<std::weak_ptr<TStructureWindow*>>(&Message.Data);
      if (ref == nullptr) return;
      if (auto window = ref->lock()) {
        try {
          delete *window;
        } catch (...) {
          // A paste window that fails while it goes leaves the target as it is.
        }
      }
      return;
    }
    default:
      TAutoSizeWindow::WndProc(Message);
  }
}
