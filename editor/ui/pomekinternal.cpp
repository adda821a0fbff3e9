/*
 * Sets up a panel that hosts one structure editor and converts the few properties that need more
 * than plain forwarding. The constructor checks the owner, stands the panel on it and then shows
 * the editor inside. The visibility properties act directly on the editor's controls.
 */
#include "editor/ui/pomekinternal.h"

#include "editor/ui/runlabel.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/invalidcast.h"
#include "platform/rtl/variant.h"

namespace {

// The panel stands on its owner: anything but a windowed control is refused before anything is
// made.
TWinControl* WindowedOwner(TComponent* AOwner) {
  // A null owner also gives null here and is refused. The check runs in the base initializer,
  // hence before TPanel is constructed.
  auto* owner = dynamic_cast<TWinControl*>(AOwner);
  if (!owner) throw EInvalidCast("Invalid class typecast");
  return owner;
}

// True is -1, all 16 bits set, as in Automation's VARIANT_BOOL.
int16_t WordBool(bool Value) {
  return Value ? -1 : 0;
}

}  // namespace

TSEClassInternal::TSEClassInternal(TComponent* AOwner) : TPanel(WindowedOwner(AOwner)) {
  SetParent(static_cast<TWinControl*>(AOwner));
  SE = new TStructureEditorForm(this);
  SE->SetParent(this);
  SE->SetBorderStyle(bsNone);
  SE->SetLeft(0);
  SE->SetTop(0);
  SE->SetAlign(alClient);
  SE->Show();
}

Variant TSEClassInternal::Molecule() const {
  return SE->Molecule();
}

void TSEClassInternal::SetMolecule(const Variant& Value) {
  SE->SetMolecule(Value);
}

int16_t TSEClassInternal::VisibleRunLabel() const {
  return WordBool(SE->RLInfo->Visible());
}

void TSEClassInternal::SetVisibleRunLabel(int16_t Value) {
  SE->RLInfo->SetVisible(Value != 0);
}

int16_t TSEClassInternal::VisibleChiral() const {
  return WordBool(SE->CheckBoxChiral->Visible());
}

void TSEClassInternal::SetVisibleChiral(int16_t Value) {
  SE->CheckBoxChiral->SetVisible(Value != 0);
}
